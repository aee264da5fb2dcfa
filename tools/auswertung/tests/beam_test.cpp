#include "tools/auswertung/beam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/thomson.h"

namespace kf {
namespace {

BeamSetup smallBeam(long particles, std::uint64_t seed = 7) {
    BeamSetup setup;
    setup.particles = particles;
    setup.seed = seed;
    return setup;
}

TEST(Beam, ImpactParametersFillTheAreaAndRepeatWithTheSeed) {
    const BeamSetup setup = smallBeam(40000);
    double sumSquares = 0;
    long inner = 0;
    for (long i = 0; i < setup.particles; ++i) {
        const double b = beamImpactFm(setup, i);
        ASSERT_GE(b, 0.0);
        ASSERT_LT(b, setup.radiusFm);
        sumSquares += b * b;
        if (b < setup.radiusFm / 2) ++inner;
        ASSERT_EQ(b, beamImpactFm(setup, i));
    }
    // Uniform over the disc: <b^2> = R^2 / 2, a quarter inside R / 2
    // (statistical error about 0.3 % and 0.2 % here).
    EXPECT_NEAR(sumSquares / setup.particles / (setup.radiusFm * setup.radiusFm), 0.5, 0.005);
    EXPECT_NEAR(static_cast<double>(inner) / setup.particles, 0.25, 0.006);
    EXPECT_NE(beamImpactFm(setup, 5), beamImpactFm(smallBeam(40000, 8), 5));
}

// Each particle is the line "Start" would draw at that p: the same class
// as the angle the evaluation of that line gives.
TEST(Beam, EachParticleIsTheProgramsLine) {
    for (const ParticleType& particle : {particleTable(2), particleTable(1)}) {
        BeamSetup setup = smallBeam(1000);
        setup.particle = particle;
        setup.nucleus = nucleusTable(2);
        BeamRunner runner(setup);
        for (long i = 0; i < 30; ++i) {
            BeamCounts one;
            runner.run(i, i + 1, one);
            const LineEvaluation line = evaluateLine({particle, setup.nucleus, setup.vx, beamImpactFm(setup, i), 1.0});
            ASSERT_EQ(one.done, 1);
            EXPECT_EQ(one.passes, static_cast<double>(line.simulated.passes)) << i;
            if (!line.simulated.angleDeg) {
                EXPECT_EQ(one.hitNucleus + one.bound, 1) << i;
                continue;
            }
            const int c = beamClassOf(*line.simulated.angleDeg);
            EXPECT_EQ(one.nucleus[c], 1) << i << ": " << *line.simulated.angleDeg;
            EXPECT_EQ(one.imprecise[c], isImprecise(line.simulated) ? 1 : 0) << i;
        }
    }
}

void expectSameCounts(const BeamCounts& a, const BeamCounts& b) {
    EXPECT_EQ(a.nucleus, b.nucleus);
    EXPECT_EQ(a.imprecise, b.imprecise);
    EXPECT_EQ(a.thomson, b.thomson);
    EXPECT_EQ(a.done, b.done);
    EXPECT_EQ(a.passes, b.passes);
    EXPECT_EQ(a.hitNucleus, b.hitNucleus);
    EXPECT_EQ(a.bound, b.bound);
    EXPECT_EQ(a.thomsonLargestDeg, b.thomsonLargestDeg);
}

// The page splits the beam over its workers in chunks of changing size;
// the counts must not depend on it.
TEST(Beam, TheSplitDoesNotChangeTheCounts) {
    BeamSetup setup = smallBeam(800);
    setup.particle = particleTable(1);
    const BeamCounts one = runBeam(setup, 1);
    expectSameCounts(one, runBeam(setup, 5));
    BeamCounts pieces, second;
    BeamRunner a(setup), b(setup);
    a.run(0, 17, pieces);
    b.run(17, 500, second);
    a.run(500, 800, pieces);
    addCounts(pieces, second);
    expectSameCounts(one, pieces);
    double total = one.hitNucleus + one.bound;
    for (double n : one.nucleus) total += n;
    EXPECT_EQ(total, 800);
}

TEST(Beam, FormRefusesWhatCannotRun) {
    struct Case {
        long particles;
        double radius;
        std::uint64_t seed;
        bool refused;
    };
    const Case cases[] = {
        {100, 231, 0, false}, {1'000'000, 0.5, beamMaxSeed, false},
        {99, 231, 1, true},   {1'000'001, 231, 1, true},
        {-5, 231, 1, true},   {1000, 231.01, 1, true},
        {1000, 0, 1, true},   {1000, -3, 1, true},
        {1000, NAN, 1, true}, {1000, 231, beamMaxSeed + 1, true},
    };
    for (const Case& c : cases) {
        BeamSetup setup;
        setup.particles = c.particles;
        setup.radiusFm = c.radius;
        setup.seed = c.seed;
        EXPECT_EQ(beamSetupProblem(setup).has_value(), c.refused) << c.particles << ' ' << c.radius << ' ' << c.seed;
    }
    BeamSetup wide;
    wide.radiusFm = 300;
    EXPECT_NE(beamSetupProblem(wide)->find("231 fm"), std::string::npos);
}

// The positive sphere's turn, integrated step by step in units of the
// atom's radius and the start speed: d^2r/dt^2 = eps r inside, 0 outside,
// eps = k z Z e^2 / (m v0^2 R) = k z Z e^2 / (2 E R). Leapfrog with a step
// of 1e-5 radii.
double integratedTurnDeg(double eps, double x) {
    double px = -1.5, py = x, vx = 1, vy = 0;
    const double dt = 1e-5;
    auto ax = [&](double qx, double qy) { return qx * qx + qy * qy < 1 ? eps * qx : 0.0; };
    auto ay = [&](double qx, double qy) { return qx * qx + qy * qy < 1 ? eps * qy : 0.0; };
    while (px < 1.5) {
        vx += ax(px, py) * dt / 2;
        vy += ay(px, py) * dt / 2;
        px += vx * dt;
        py += vy * dt;
        vx += ax(px, py) * dt / 2;
        vy += ay(px, py) * dt / 2;
    }
    return std::atan2(vy, vx) * 180 / std::numbers::pi;
}

TEST(Thomson, LargestTurnIsATinyFractionOfADegree) {
    const ParticleType alpha = particleTable(2);
    const double radius = atomRadiusFm(79);
    // Gold at vx 50: 9.5 MeV, p v = 19 MeV; 2 * 79 * 1.44 MeV fm / (19 MeV * 144,000 fm) rad.
    const double largest = thomsonLargestDeg(alpha, 79, 9.5, radius);
    EXPECT_NEAR(largest, 2 * 79 * 1.44 / (19 * 144000.0) * 180 / std::numbers::pi, 1e-12);
    EXPECT_NEAR(largest, 0.004765, 0.000001);
    const double eps = largest * std::numbers::pi / 180;
    for (double x : {0.2, 1 / std::sqrt(2.0), 0.95})
        EXPECT_NEAR(thomsonDeflectionDeg(alpha, 79, 9.5, radius, x * radius), integratedTurnDeg(eps, x), 2e-3 * largest)
            << x;
    EXPECT_NEAR(thomsonDeflectionDeg(alpha, 79, 9.5, radius, radius / std::sqrt(2.0)), largest, 1e-15);
    EXPECT_EQ(thomsonDeflectionDeg(alpha, 79, 9.5, radius, radius), 0.0);
    // An electron of the atom: asin(m_e / m_alpha).
    EXPECT_NEAR(electronKickLimitDeg(), 0.007855, 0.000001);
}

TEST(Thomson, TheBeamStaysInTheFirstClass) {
    const BeamCounts counts = runBeam(smallBeam(2000));
    EXPECT_EQ(counts.thomson[0], 2000);
    EXPECT_EQ(shareBeyond90(counts.thomson, counts.done), 0.0);
    EXPECT_GT(shareBeyond90(counts.nucleus, counts.done), 0.01);
    EXPECT_LT(counts.thomsonLargestDeg, 0.0001);
}

}  // namespace
}  // namespace kf
