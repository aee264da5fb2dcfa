#pragma once
// Thomson's atom: the atom's positive charge Z e spread evenly through a
// sphere of the atom's size, its Z electrons spread in it, so that outside
// it there is no field. A projectile passing through at distance b from the
// centre feels, on its nearly straight path, the field of the positive
// charge inside the sphere only (E = k Z e r / R^3), which turns it by
//
//     theta(b) = 2 k |z Z| e^2 / (p v R) * (b / R) sqrt(1 - b^2 / R^2)
//
// (the impulse across the path divided by the momentum), largest at
// b = R / sqrt 2: theta_max = k |z Z| e^2 / (p v R). Its mean over the
// atom's area is pi/4 theta_max, Rutherford's "theta_2" (Phil. Mag. (6) 21,
// 669, 1911). An electron of the atom is far lighter than an alpha
// particle and turns it by at most m_e / m_alpha = 1/7294 rad (0.008
// degrees) however close it passes.
#include "core/simulation_state.h"

namespace kf {

// Only the alpha particle goes through Thomson's atom as above: an electron
// is as light as the atom's own electrons, which can turn it by any angle,
// so the sphere's field says nothing about where it goes.
bool thomsonApplies(const ParticleType& particle);

// The atom's radius in fm, from the nucleus table (core/scene_constants.h,
// where it is cited); gold's for a nucleus the table lacks, which the
// program draws as gold.
double atomRadiusFm(int z);

// theta_max in degrees for this particle at the kinetic energy in MeV (as
// the status panel shows it) and the atom's radius.
double thomsonLargestDeg(const ParticleType& particle, int z, double kineticMeV, double radiusFm);

// theta(b) in degrees; 0 outside the atom.
double thomsonDeflectionDeg(const ParticleType& particle, int z, double kineticMeV, double radiusFm, double impactFm);

// The largest turn one of the atom's electrons can give an alpha particle,
// in degrees: asin(m_e / m_alpha).
double electronKickLimitDeg();

}  // namespace kf
