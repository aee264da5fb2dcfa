#include "tools/auswertung/reality.h"

#include <cmath>
#include <numbers>

namespace kf {

double momentumTimesSpeed(const ParticleType& particle, double kineticMeV) {
    if (particle.charge != -1) return 2.0 * kineticMeV;
    // (pc)^2 = T (T + 2 m c^2), v / c = pc / (T + m c^2), so p v = (pc)^2 / E_total.
    const double total = kineticMeV + electronRestMeV;
    return kineticMeV * (kineticMeV + 2.0 * electronRestMeV) / total;
}

std::optional<WaveMeasures> waveMeasures(const ParticleType& particle, int z, double kineticMeV) {
    if (!(kineticMeV > 0.0) || !std::isfinite(kineticMeV)) return std::nullopt;
    const double rest = particle.charge == -1 ? electronRestMeV : alphaRestMeV;
    const double pc = std::sqrt(kineticMeV * (kineticMeV + 2.0 * rest));
    const double beta = pc / (kineticMeV + rest);
    return WaveMeasures{planckMeVfm / pc, std::fabs(static_cast<double>(particle.charge) * z) * fineStructure / beta};
}

bool hasClassicalOrbit(const ParticleType& particle) { return particle.charge != -1; }

std::optional<RealOrbit> realOrbit(const ParticleType& particle, int z, double kineticMeV, double impactFm) {
    if (!(kineticMeV > 0.0) || !std::isfinite(kineticMeV) || !std::isfinite(impactFm)) return std::nullopt;
    const double strength = std::fabs(static_cast<double>(particle.charge) * z) * coulombMeVfm;
    const double a = strength / momentumTimesSpeed(particle, kineticMeV);
    const double b = std::fabs(impactFm);
    RealOrbit orbit;
    if (strength == 0.0) {
        orbit.closestApproachFm = b;
        return orbit;
    }
    const double half = b == 0.0 ? std::numbers::pi / 2 : std::atan(a / b);
    orbit.angleDeg = 2.0 * half * 180.0 / std::numbers::pi;
    const double repelled = particle.charge * z > 0 ? 1.0 : -1.0;
    orbit.closestApproachFm = a * (1.0 / std::sin(half) + repelled);
    return orbit;
}

}  // namespace kf
