// The atom's radius that Thomson's atom takes, worked out again from the
// metal itself: in a face-centred cubic crystal four atoms share the cube
// a^3, neighbours stand a / sqrt 2 apart, and an atom's radius is half of
// that.
#include "tools/auswertung/thomson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace kf {
namespace {

// Density at 20 degrees C in g/cm^3 (CRC Handbook of Chemistry and Physics,
// 97th ed., "Physical constants of inorganic compounds") and standard atomic
// weight in g/mol (IUPAC 2013).
struct Metal {
    double density;
    double molarMass;
};

const std::map<int, Metal> metals = {
    {29, {8.96, 63.546}}, {47, {10.5, 107.8682}}, {78, {21.45, 195.084}}, {79, {19.3, 196.96657}}, {82, {11.34, 207.2}},
};

double fccRadiusFm(const Metal& m) {
    constexpr double avogadro = 6.02214076e23;
    const double cubeCm3 = 4.0 * m.molarMass / (m.density * avogadro);
    const double latticeFm = std::cbrt(cubeCm3) * 1e13;
    return latticeFm / std::sqrt(2.0) / 2.0;
}

TEST(Thomson, EveryNucleusHasItsMetalsAtomRadius) {
    for (const NucleusData& n : nucleusData) {
        SCOPED_TRACE(n.name);
        const auto metal = metals.find(n.z);
        ASSERT_NE(metal, metals.end()) << "no density here to check its radius by";
        EXPECT_NEAR(atomRadiusFm(n.z), fccRadiusFm(metal->second), 0.005 * atomRadiusFm(n.z));
    }
    // A nucleus the table lacks is drawn as gold and takes gold's atom.
    EXPECT_EQ(atomRadiusFm(80), atomRadiusFm(79));
}

}  // namespace
}  // namespace kf
