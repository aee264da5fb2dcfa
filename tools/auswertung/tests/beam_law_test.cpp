#include "tools/auswertung/beam_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/auswertung/beam_report.h"
#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/reality.h"
#include "tools/auswertung/thomson.h"

namespace kf {
namespace {

constexpr double pi = std::numbers::pi;

BeamSetup alphaAt(int nucleus, double vx) {
    BeamSetup setup;
    setup.nucleus = nucleusTable(nucleus);
    setup.vx = vx;
    return setup;
}

// The p at which the program's own integrator (not the exact orbit) turns
// the line by 90 degrees, by halving.
double integratorB90(const BeamSetup& setup) {
    double lo = 0.5, hi = 231.0;
    for (int i = 0; i < 30; ++i) {
        const double middle = (lo + hi) / 2;
        const LineEvaluation line = evaluateLine({setup.particle, setup.nucleus, setup.vx, middle, 1.0});
        (line.simulated.angleDeg.value_or(180.0) >= 90.0 ? lo : hi) = middle;
    }
    return (lo + hi) / 2;
}

// Rutherford's head-on distance d = 2 z Z 1.44 MeV fm / (2 E) for an
// alpha particle (z = 2, p v = 2 E); a real one turns by 90 degrees at
// b = d / 2 (tan 45 = 1).
TEST(BeamLaw, EnergiesOfTheModelAndOfTheRealParticle) {
    struct Case {
        int nucleus;
        double vx;
    };
    for (const Case c : {Case{4, 50}, Case{2, 30}, Case{1, 70}}) {
        const BeamSetup setup = alphaAt(c.nucleus, c.vx);
        const int z = setup.nucleus.z;
        const BeamEnergies e = beamEnergies(setup);
        EXPECT_DOUBLE_EQ(e.panelMeV, c.vx * 1.9 / 10);
        EXPECT_NEAR(e.realB90Fm, 2.0 * z * 1.44 / e.panelMeV / 2.0, 1e-9);
        const double b90 = integratorB90(setup);
        EXPECT_NEAR(e.modelB90Fm, b90, 0.05) << z;
        EXPECT_NEAR(e.modelMeV, 2.0 * z * 1.44 / (2.0 * b90), 0.01 * e.modelMeV) << z;
        EXPECT_FALSE(e.modelB90AtEdge);
    }
    // Gold at vx 50 %: the model turns at 33.5 fm like a real 3.4 MeV
    // alpha particle; a real 9.5 MeV one turns 0.27 % of the beam beyond
    // 90 degrees, (11.97 / 231)^2.
    const BeamSetup gold = alphaAt(4, 50);
    const BeamEnergies e = beamEnergies(gold);
    EXPECT_NEAR(e.modelB90Fm, 33.5, 0.05);
    EXPECT_NEAR(e.modelMeV, 2 * 79 * 1.44 / 67.0, 0.01);
    EXPECT_NEAR(realShareBeyond90(gold, e), std::pow(79 * 1.44 / 9.5 / 231, 2), 1e-12);
    EXPECT_NEAR(realShareBeyond90(gold, e), 0.00269, 0.00001);
}

TEST(BeamLaw, KineticEnergyFromMomentumTimesSpeed) {
    for (const ParticleType& particle : {particleTable(1), particleTable(2)})
        for (double mev : {0.026, 0.3, 1.3, 2.6, 19.0})
            EXPECT_NEAR(kineticForMomentumTimesSpeed(particle, momentumTimesSpeed(particle, mev)), mev, 1e-12 * mev);
}

// The real particle's classes against Rutherford's cross section
// (b90 / 2)^2 / sin^4(phi/2), integrated over each class's solid angle
// by the midpoint rule and cut where the beam's edge ends the rings.
TEST(BeamLaw, RealParticleClassesAreRutherfordsCrossSection) {
    const BeamSetup setup = alphaAt(4, 50);
    const BeamEnergies e = beamEnergies(setup);
    const auto expected = realExpectedCounts(setup, e);
    const double edgeDeg = 2.0 * std::atan(e.realB90Fm / setup.radiusFm) * 180.0 / pi;
    double total = 0;
    for (int i = 0; i < beamClasses; ++i) {
        const double lo = std::max(i * beamClassDeg, edgeDeg), hi = (i + 1) * beamClassDeg;
        double sigma = 0;
        constexpr int steps = 20000;
        for (int k = 0; k < steps && hi > lo; ++k) {
            const double phi = (lo + (k + 0.5) * (hi - lo) / steps) * pi / 180.0;
            sigma += std::pow(e.realB90Fm / 2, 2) / std::pow(std::sin(phi / 2), 4) * 2 * pi * std::sin(phi) *
                     (hi - lo) * pi / 180.0 / steps;
        }
        const double n = setup.particles * sigma / (pi * setup.radiusFm * setup.radiusFm);
        EXPECT_NEAR(expected[i], n, 1e-6 * setup.particles) << i;
        total += expected[i];
    }
    EXPECT_NEAR(total, setup.particles, 1e-6);
}

// The model's classes by brute force: the exact orbit's class at many
// evenly spread shares of the beam's area.
TEST(BeamLaw, ModelClassesAreTheExactOrbitsOverTheArea) {
    for (const ParticleType& particle : {particleTable(2), particleTable(1)}) {
        BeamSetup setup = alphaAt(3, 40);
        setup.particle = particle;
        setup.radiusFm = 120;
        const auto expected = modelExpectedCounts(setup, 1.0);
        std::array<double, beamClasses> sampled{};
        constexpr int samples = 200000;
        for (int k = 0; k < samples; ++k) {
            const double p = setup.radiusFm * std::sqrt((k + 0.5) / samples);
            const CurvePoint point = exactCurvePoint({setup.particle, setup.nucleus, setup.vx, p, 1.0});
            if (point.exactDeg) sampled[beamClassOf(*point.exactDeg)] += 1.0 / samples;
        }
        for (int i = 0; i < beamClasses; ++i) EXPECT_NEAR(expected[i], sampled[i], 2e-5) << particle.charge << ' ' << i;
    }
}

// The program's own beam agrees with its exact orbits; the same counts
// set against the real particle's law do not.
TEST(BeamLaw, TheBeamAgreesWithItsOwnLawAndNotWithTheRealOne) {
    BeamSetup setup = alphaAt(4, 50);
    setup.particles = 20000;
    const BeamCounts counts = runBeam(setup, 4);
    const BeamLaw law = beamLaw(setup);
    std::array<double, beamClasses> model{};
    for (int i = 0; i < beamClasses; ++i) model[i] = law.modelShare[i] * counts.done;
    const BeamAgreement own = beamAgreement(counts.nucleus, model);
    EXPECT_TRUE(own.agrees()) << own.chiSquare << " for " << own.classes;
    EXPECT_GE(own.withinTwoSigma, own.classes * 8 / 10);
    EXPECT_FALSE(beamAgreement(counts.nucleus, law.realCounts).agrees());
    EXPECT_EQ(beamAgreement({}, {}).classes, 0);
}

// Thomson's atom beside the real particle takes the panel's energy: 0.0048
// degrees at 9.5 MeV and gold's 1.44 angstrom, k z Z e^2 / (2 E R).
TEST(BeamLaw, FiguresNameTheirEnergies) {
    BeamSetup setup = alphaAt(4, 50);
    setup.particles = 1000;
    const BeamCounts counts = runBeam(setup, 2);
    const auto figures = beamFigures(setup, beamLaw(setup), counts);
    const auto value = [&](const std::string& label) {
        for (const BeamFigure& f : figures)
            if (f.label == label) return f.value;
        return std::string("(none)");
    };
    EXPECT_EQ(value("Die Kraft des Modells entspricht"), "E = 3,4 MeV (90° bei p = 33,5 fm)");
    EXPECT_EQ(value("über 90° gestreut, echtes α-Teilchen bei 9,5 MeV (Rutherford)"), "0,27 % (90° bei p = 12,0 fm)");
    const double thomson = 2 * 79 * 1.44 / (2 * 9.5 * 144000.0) * 180 / pi;
    EXPECT_NEAR(thomson, 0.0048, 0.00005);
    EXPECT_EQ(value("größte Ablenkung in Thomsons Atom bei 9,5 MeV"), "0,0048°");
    EXPECT_EQ(value("über 90° gestreut, Thomsons Atom bei 3,4 MeV"), "0 %");
}

}  // namespace
}  // namespace kf
