#include "tools/auswertung/beam_law.h"

#include <cmath>
#include <numbers>

#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/reality.h"

namespace kf {

namespace {

// The class the model's exact orbit at this p leaves in; -1 for one that
// never leaves.
int exactClass(const BeamSetup& setup, double p) {
    const CurvePoint point = exactCurvePoint({setup.particle, setup.nucleus, setup.vx, p, 1.0});
    return point.exactDeg ? beamClassOf(*point.exactDeg) : -1;
}

double exactAngleDeg(const BeamSetup& setup, double p) {
    const CurvePoint point = exactCurvePoint({setup.particle, setup.nucleus, setup.vx, p, 1.0});
    return point.exactDeg ? *point.exactDeg : 180.0;
}

// The share u1 - u0 of the beam's area (u = (p / R)^2) goes to the classes
// its ends fall in; an interval whose ends differ is halved until the
// boundary between them is pinned to far below a particle's share.
void share(const BeamSetup& setup, double u0, double u1, int c0, int c1, std::array<double, beamClasses>& out) {
    if (c0 == c1 || u1 - u0 < 1e-13) {
        if (c0 >= 0) out[c0] += (c0 == c1 ? 1.0 : 0.5) * (u1 - u0);
        if (c1 >= 0 && c1 != c0) out[c1] += 0.5 * (u1 - u0);
        return;
    }
    const double middle = (u0 + u1) / 2;
    const int c = exactClass(setup, setup.radiusFm * std::sqrt(middle));
    share(setup, u0, middle, c0, c, out);
    share(setup, middle, u1, c, c1, out);
}

double coulombStrength(const BeamSetup& setup) {
    return std::fabs(static_cast<double>(setup.particle.charge) * setup.nucleus.z) * coulombMeVfm;
}

}  // namespace

double kineticForMomentumTimesSpeed(const ParticleType& particle, double pv) {
    if (particle.charge != -1) return pv / 2.0;
    // T (T + 2 m) / (T + m) = pv, the positive root of T^2 + (2 m - pv) T - pv m = 0.
    const double m = electronRestMeV, b = 2.0 * m - pv;
    return (-b + std::sqrt(b * b + 4.0 * pv * m)) / 2.0;
}

BeamEnergies beamEnergies(const BeamSetup& setup) {
    BeamEnergies e;
    e.panelMeV = setup.vx * energyFactor(setup.particle) / 10.0;
    e.realB90Fm = coulombStrength(setup) / momentumTimesSpeed(setup.particle, e.panelMeV);
    // The exact orbit turns less the wider it passes; halve the p range
    // around 90 degrees. Where even the widest line of the drawing area
    // turns beyond 90 degrees, that width stands in for it.
    double lo = 0.0, hi = physics::maxImpactParameter;
    if (exactAngleDeg(setup, hi) >= 90.0) {
        e.modelB90Fm = hi;
        e.modelB90AtEdge = true;
    } else {
        for (int i = 0; i < 60; ++i) {
            const double middle = (lo + hi) / 2;
            (exactAngleDeg(setup, middle) >= 90.0 ? lo : hi) = middle;
        }
        e.modelB90Fm = (lo + hi) / 2;
    }
    e.modelMeV = kineticForMomentumTimesSpeed(setup.particle, coulombStrength(setup) / e.modelB90Fm);
    return e;
}

double realShareBeyond90(const BeamSetup& setup, const BeamEnergies& energies) {
    const double r = energies.realB90Fm / setup.radiusFm;
    return std::min(1.0, r * r);
}

std::array<double, beamClasses> realExpectedCounts(const BeamSetup& setup, const BeamEnergies& energies) {
    std::array<double, beamClasses> out{};
    const auto within = [&](double angleDeg) {
        const double half = angleDeg * std::numbers::pi / 360.0;
        const double b = angleDeg >= 180.0 ? 0.0 : energies.realB90Fm * std::cos(half) / std::sin(half);
        const double u = std::min(b, setup.radiusFm) / setup.radiusFm;
        return u * u;  // the share of the beam turned beyond angleDeg
    };
    for (int i = 0; i < beamClasses; ++i)
        out[i] = static_cast<double>(setup.particles) * (within(i * beamClassDeg) - within((i + 1) * beamClassDeg));
    return out;
}

std::array<double, beamClasses> modelExpectedCounts(const BeamSetup& setup, double done) {
    std::array<double, beamClasses> out{};
    constexpr int steps = 64;
    int before = exactClass(setup, 0.0);
    for (int i = 0; i < steps; ++i) {
        const double u0 = static_cast<double>(i) / steps, u1 = static_cast<double>(i + 1) / steps;
        const int after = exactClass(setup, setup.radiusFm * std::sqrt(u1));
        share(setup, u0, u1, before, after, out);
        before = after;
    }
    for (double& n : out) n *= done;
    return out;
}

bool BeamAgreement::agrees() const { return classes > 0 && chiSquare <= classes + 3.0 * std::sqrt(2.0 * classes); }

BeamAgreement beamAgreement(const std::array<double, beamClasses>& counts,
                            const std::array<double, beamClasses>& expected) {
    BeamAgreement a;
    for (int i = 0; i < beamClasses; ++i) {
        if (!(expected[i] >= 5.0)) continue;
        const double d = counts[i] - expected[i];
        ++a.classes;
        a.chiSquare += d * d / expected[i];
        if (std::fabs(d) <= 2.0 * std::sqrt(expected[i])) ++a.withinTwoSigma;
    }
    return a;
}

}  // namespace kf

namespace kf {

BeamLaw beamLaw(const BeamSetup& setup) {
    BeamLaw law;
    law.energies = beamEnergies(setup);
    law.modelShare = modelExpectedCounts(setup, 1.0);
    law.realCounts = realExpectedCounts(setup, law.energies);
    law.realApplies = hasClassicalOrbit(setup.particle);
    return law;
}

}  // namespace kf
