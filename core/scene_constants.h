#pragma once
// What the program, the evaluation tool, the icon maker, the soak script and
// the tests share about the scene and its physics: where the nucleus
// stands, how model units become pixels, the constants of the integrator,
// the limits of the parameters, and the tables of projectiles and nuclei.
// Each is defined here once; loops run over the tables, never to a count
// of their own.
#include <cstddef>
#include <cstdint>

namespace kf {

// The scene on the 640x480 screen.
namespace scene {
inline constexpr int nucleusX = 400;  // screen column of the nucleus
inline constexpr int nucleusY = 234;  // its row, also the depth of the scene
inline constexpr double sceneDepth = 234.0;
inline constexpr int pixelsPerUnit = 10;  // a model unit is 10 fm, 1 fm is one pixel
// The drawing area inside its frame.
inline constexpr int areaLeft = 167, areaTop = 6, areaRight = 633, areaBottom = 473;
// The start marker's row above the bottom of the screen (maxY - 8).
inline constexpr int markerRise = 8;
}  // namespace scene

// The integrator's constants and the limits the parameter dialog applies.
namespace physics {
inline constexpr double chargeFactorPerCharge = 625.0;
inline constexpr double vmax = 3.0e7;                               // m/s, the 100 % of vx
inline constexpr double electronStart = -23.6, alphaStart = -23.4;  // starting posAlong, model units
inline constexpr double electronSpeedFactor = 10.0;
inline constexpr double electronStepDivisor = 100000.0, alphaStepDivisor = 1000.0;
inline constexpr double maxImpactParameter = 231.0;  // fm, either side
inline constexpr double minVx = 1.0, maxVx = 100.0;  // per cent of vmax
inline constexpr int maxDelay = 5;                   // ms a pass
}  // namespace physics

struct ParticleData {
    std::int8_t charge;
    const char* name;  // the German name, the catalogue's key
    double massFactor;
    double energyFactor;  // MeV at vx 10 %: ekin = vx * energyFactor / 10
};

// particleTable[1..]: the electron, then the alpha particle.
inline constexpr ParticleData particleData[] = {
    {-1, "Elektron", 0.0015, 0.26},
    {2, "α-Teilchen", 10.0, 1.9},
};

struct NucleusData {
    std::uint8_t z;
    const char* name;  // the German name, the catalogue's key
    std::uint16_t colour;
    std::uint16_t radius;  // drawn, in pixels
    // The atom's radius in fm, for Thomson's atom in the evaluation tool:
    // half the distance of neighbouring atoms in the metal (all five are
    // face-centred cubic). C. Kittel, Introduction to Solid State Physics,
    // 8th ed., chapter 1, the nearest-neighbour distances of the elements: Cu 2.56, Ag 2.89, Pt 2.77, Au 2.88,
    // Pb 3.50 angstrom; the same follows from the metal's density and
    // molar mass (tools/auswertung/tests/thomson_test.cpp).
    double atomRadiusFm;
};

// nucleusTable[1..], lightest first. The particle dialog has a row of
// buttons for four; that is the one place a fifth needs room made for it.
// A test build may put a table of its own in (KF_NUCLEUS_TABLE names the
// file that defines nucleusData).
#ifdef KF_NUCLEUS_TABLE
#include KF_NUCLEUS_TABLE
#else
inline constexpr NucleusData nucleusData[] = {
    {29, "Kupfer", 6, 6, 128'000.0},
    {47, "Silber", 8, 9, 144'500.0},
    {78, "Platin", 12, 15, 138'500.0},
    {79, "Gold", 14, 16, 144'000.0},
};
#endif

// What start-up chooses: the alpha particle at gold.
inline constexpr std::int8_t defaultCharge = 2;
inline constexpr std::uint8_t defaultZ = 79;

inline constexpr int particleCount = static_cast<int>(std::size(particleData));
inline constexpr int nucleusCount = static_cast<int>(std::size(nucleusData));

// The table's row for an atomic number, or none.
constexpr const NucleusData* nucleusDataForZ(int z) {
    for (const NucleusData& n : nucleusData)
        if (n.z == z) return &n;
    return nullptr;
}

}  // namespace kf
