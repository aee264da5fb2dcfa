#include "tools/auswertung/reality.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kf {
namespace {

TEST(Reality, RutherfordInMeVAndFm) {
    const ParticleType& alpha = particleTable(2);
    const ParticleType& electron = particleTable(1);
    // a = |zZ| 1.44 / (p v); tan(theta/2) = a / b; r_min = a (1/sin(theta/2) +- 1).
    const struct {
        const ParticleType& particle;
        int z;
        double energy, p;
        double angle, closest;
    } cases[] = {
        // The program's first line: 9.5 MeV at 25 fm from gold.
        {alpha, 79, 9.5, 25, 51.19, 39.69},
        // Head on, the particle stops at d = zZ 1.44 / E and comes back.
        {alpha, 79, 9.5, 0, 180.0, 158 * 1.44 / 9.5},
        // The sign of p does not matter.
        {alpha, 29, 19.0, -100, 2 * std::atan(58 * 1.44 / 38 / 100) * 180 / M_PI, 0},
        // The electron, relativistic: p v = T (T + 2 m) / (T + m).
        {electron, 79, 1.3, 120, 59.26, 69.80},
        // Attracted head on, it passes through the centre.
        {electron, 29, 2.6, 0, 180.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto orbit = realOrbit(c.particle, c.z, c.energy, c.p);
        ASSERT_TRUE(orbit);
        EXPECT_NEAR(orbit->angleDeg, c.angle, 0.01) << c.z << " " << c.energy << " " << c.p;
        if (c.closest > 0 || c.p == 0) {
            EXPECT_NEAR(orbit->closestApproachFm, c.closest, 0.01) << c.p;
        }
    }
    EXPECT_NEAR(momentumTimesSpeed(electron, 1.3), 1.3 * 2.322 / 1.811, 1e-12);
    EXPECT_DOUBLE_EQ(momentumTimesSpeed(alpha, 9.5), 19.0);
    // A fast electron has p v close to its total energy, a slow one 2 T.
    EXPECT_NEAR(momentumTimesSpeed(electron, 1000.0) / 1000.5, 1.0, 1e-3);
    EXPECT_NEAR(momentumTimesSpeed(electron, 1e-4) / 2e-4, 1.0, 1e-3);
}

TEST(Reality, WavelengthAndSommerfeldParameter) {
    // Checked by hand: p c = sqrt(T (T + 2 m c^2)), lambda = h c / p c,
    // beta = p c / (T + m c^2), eta = |zZ| alpha / beta.
    const struct {
        const ParticleType& particle;
        int z;
        double energy, wavelength, eta;
    } cases[] = {
        {particleTable(1), 79, 1.3, 713.6, 0.601},  // the electron's start value at gold
        {particleTable(1), 29, 1.3, 713.6, 0.221},
        {particleTable(1), 79, 0.026, 7511, 1.875},  // vx 1, the slowest the dialog takes
        {particleTable(1), 79, 2.6, 404.0, 0.584},   // vx 100
        {particleTable(2), 79, 9.5, 4.654, 16.18},   // the alpha particle's start value
        {particleTable(2), 29, 19.0, 3.291, 4.21},
    };
    for (const auto& c : cases) {
        const auto wave = waveMeasures(c.particle, c.z, c.energy);
        ASSERT_TRUE(wave);
        EXPECT_NEAR(wave->wavelengthFm / c.wavelength, 1.0, 2e-3) << c.z << " " << c.energy;
        EXPECT_NEAR(wave->sommerfeld / c.eta, 1.0, 2e-3) << c.z << " " << c.energy;
    }
    EXPECT_FALSE(waveMeasures(particleTable(1), 79, 0.0));
    EXPECT_FALSE(hasClassicalOrbit(particleTable(1)));
    EXPECT_TRUE(hasClassicalOrbit(particleTable(2)));
}

TEST(Reality, NoValueWithoutAnEnergy) {
    EXPECT_FALSE(realOrbit(particleTable(2), 79, 0.0, 25));
    EXPECT_FALSE(realOrbit(particleTable(2), 79, NAN, 25));
    EXPECT_FALSE(realOrbit(particleTable(2), 79, 9.5, INFINITY));
    // No charge: a straight line past the nucleus.
    ParticleType neutral = particleTable(2);
    neutral.charge = 0;
    const auto straight = realOrbit(neutral, 79, 9.5, -25);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->angleDeg, 0.0);
    EXPECT_EQ(straight->closestApproachFm, 25.0);
}

}  // namespace
}  // namespace kf
