#pragma once
// What a real projectile does at the energy and impact parameter a line
// shows: Rutherford's hyperbola in MeV and fm, beside the model's own units.
#include <optional>

#include "core/simulation_state.h"

namespace kf {

// e^2 / (4 pi epsilon_0) in MeV fm.
constexpr double coulombMeVfm = 1.44;
// Rest energy of the electron in MeV.
constexpr double electronRestMeV = 0.511;

// h c in MeV fm, the alpha particle's rest energy in MeV and the fine
// structure constant (CODATA 2018).
constexpr double planckMeVfm = 1239.841984;
constexpr double alphaRestMeV = 3727.379;
constexpr double fineStructure = 1.0 / 137.035999;

// How far a real projectile is from a classical one: its de Broglie
// wavelength h / p and Sommerfeld's eta = |zZ| alpha / beta. An orbit makes
// sense only for eta >> 1 and a wavelength far below the impact parameter.
struct WaveMeasures {
    double wavelengthFm = 0.0;
    double sommerfeld = 0.0;
};

// Relativistic for both particles. Empty for an energy that is not
// positive and finite.
std::optional<WaveMeasures> waveMeasures(const ParticleType& particle, int z, double kineticMeV);

// The electron of the program (0.026 to 2.6 MeV) has eta below 2 and a
// wavelength of 400 fm or more at every energy: no classical orbit, only a
// distribution of directions (Mott scattering). The alpha particle has
// eta of 4 or more.
bool hasClassicalOrbit(const ParticleType& particle);

struct RealOrbit {
    double angleDeg = 0.0;  // asymptotic deflection
    double closestApproachFm = 0.0;
};

// p * v in MeV: 2 E for the alpha particle (slow enough for Newton); for
// the electron from the kinetic energy and the rest energy, relativistic.
double momentumTimesSpeed(const ParticleType& particle, double kineticMeV);

// The real deflection and closest approach for the nucleus z at this
// kinetic energy and impact parameter, to first order: tan(theta/2) =
// |zZ| 1.44 MeV fm / (p v b), and r_min = a (1/sin(theta/2) +- 1) with
// a = |zZ| 1.44 MeV fm / (p v), + for repulsion, - for attraction. Empty
// for an energy that is not positive and finite.
std::optional<RealOrbit> realOrbit(const ParticleType& particle, int z, double kineticMeV, double impactFm);

}  // namespace kf
