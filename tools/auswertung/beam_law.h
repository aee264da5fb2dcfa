#pragma once
// What the beam's counts are measured against: the energy the model's
// force stands for, a real particle at the energy the panel shows, the
// counts the exact orbits give each class, and whether the counts agree
// with those within their statistical errors.
#include <array>

#include "tools/auswertung/beam.h"

namespace kf {

// The model's integrator runs with a force and a speed of its own, and its
// alpha particle at gold, vx 50 % (9.5 MeV on the panel), turns by 90
// degrees at p = 33.5 fm, where a real 9.5 MeV alpha particle needs 12 fm.
// The energy its force stands for is the one at which a real particle
// turns by 90 degrees at the model's p: tan(theta/2) = |zZ| 1.44 MeV fm /
// (p v b) (Rutherford, Phil. Mag. (6) 21, 669 (1911)), so p v = |zZ| 1.44 MeV fm
// / b90.
struct BeamEnergies {
    double panelMeV = 0.0;    // the energy the status panel shows for vx
    double modelB90Fm = 0.0;  // p at which the model's exact orbit leaves the drawing area at 90 degrees
    double modelMeV = 0.0;    // the kinetic energy of a real particle that turns by 90 degrees there
    // Even the widest line turns beyond 90 degrees: modelB90Fm is that
    // width, and the energy is an upper bound.
    bool modelB90AtEdge = false;
    double realB90Fm = 0.0;  // p at which a real particle at panelMeV turns by 90 degrees
};

BeamEnergies beamEnergies(const BeamSetup& setup);

// The kinetic energy in MeV at which p v (see momentumTimesSpeed) is pv.
double kineticForMomentumTimesSpeed(const ParticleType& particle, double pvMeV);

// The share of a real beam at panelMeV turned beyond 90 degrees:
// (b90 / R)^2, all of it when b90 is wider than the beam.
double realShareBeyond90(const BeamSetup& setup, const BeamEnergies& energies);

// A real particle at panelMeV: the particles of this beam (all
// setup.particles of them) expected in each class by Rutherford's
// b(theta) = b90 cot(theta/2), up to the beam's radius.
std::array<double, beamClasses> realExpectedCounts(const BeamSetup& setup, const BeamEnergies& energies);

// The model: the particles expected in each class by the exact orbits
// (the conic from the integrator's start to the edge of the drawing
// area), for `done` particles of this beam.
std::array<double, beamClasses> modelExpectedCounts(const BeamSetup& setup, double done);

// A class with fewer counts than this has a statistical error above 30 %
// (sqrt(n) / n) and is marked.
constexpr double beamFewCounts = 10.0;

// Pearson's chi^2 of the counts against the expected counts, over the
// classes expected to hold at least 5 particles (below that the Poisson
// distribution is too skewed for it), and how many of those lie within two
// standard deviations sqrt(expected).
struct BeamAgreement {
    int classes = 0;
    int withinTwoSigma = 0;
    double chiSquare = 0.0;
    // chi^2 within three standard deviations sqrt(2 k) of its mean k.
    bool agrees() const;
};

BeamAgreement beamAgreement(const std::array<double, beamClasses>& counts,
                            const std::array<double, beamClasses>& expected);

}  // namespace kf

namespace kf {

// Everything a beam is set beside, worked out once for its setup.
struct BeamLaw {
    BeamEnergies energies;
    std::array<double, beamClasses> modelShare{};  // modelExpectedCounts for one particle
    std::array<double, beamClasses> realCounts{};  // realExpectedCounts
    bool realApplies = false;                      // the particle has a classical orbit (see hasClassicalOrbit)
};

BeamLaw beamLaw(const BeamSetup& setup);

}  // namespace kf
