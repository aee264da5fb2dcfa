#include "tools/auswertung/thomson.h"

#include <cmath>
#include <numbers>

#include "tools/auswertung/reality.h"

namespace kf {

namespace {

constexpr double degPerRad = 180.0 / std::numbers::pi;

// m_alpha / m_e (CODATA 2018: 7294.299 541 42).
constexpr double alphaPerElectronMass = 7294.29954142;

}  // namespace

bool thomsonApplies(const ParticleType& particle) { return particle.charge == 2; }

double atomRadiusFm(int z) {
    const NucleusData* known = nucleusDataForZ(z);
    return (known ? known : nucleusDataForZ(defaultZ))->atomRadiusFm;
}

double thomsonLargestDeg(const ParticleType& particle, int z, double kineticMeV, double radiusFm) {
    const double strength = std::fabs(static_cast<double>(particle.charge) * z) * coulombMeVfm;
    return strength / (momentumTimesSpeed(particle, kineticMeV) * radiusFm) * degPerRad;
}

double thomsonDeflectionDeg(const ParticleType& particle, int z, double kineticMeV, double radiusFm, double impactFm) {
    const double x = std::fabs(impactFm) / radiusFm;
    if (x >= 1.0) return 0.0;
    return thomsonLargestDeg(particle, z, kineticMeV, radiusFm) * 2.0 * x * std::sqrt(1.0 - x * x);
}

double electronKickLimitDeg() { return std::asin(1.0 / alphaPerElectronMass) * degPerRad; }

}  // namespace kf
