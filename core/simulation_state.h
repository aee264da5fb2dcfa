#pragma once
// Everything the simulation knows: the state record, the two constant
// tables and the ring of line records.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/scene_constants.h"
#include "platform/text.h"

namespace kf {

struct ParticleType {
    std::int8_t charge = 0;
    Text name;  // at most 10 characters
    double massFactor = 0.0;
};

struct NucleusType {
    std::uint8_t z = 0;
    Text name;  // at most 6 characters
    std::uint16_t colour = 0;
    std::uint16_t radius = 0;
};

struct LineRecord {
    std::uint8_t colour = 0;
    double vx = 0.0;
    double p = 0.0;
    double chargeFactor = 0.0;
    double timeScale = 0.0;
    std::uint8_t z = 0;
    bool operator==(const LineRecord&) const = default;
};

constexpr int lineSlots = 50;

// lines[1..50], used as a ring.
struct LineTable {
    std::array<LineRecord, lineSlots> slots{};
    LineRecord& operator[](int i) { return slots.at(static_cast<std::size_t>(i - 1)); }
    const LineRecord& operator[](int i) const { return slots.at(static_cast<std::size_t>(i - 1)); }
};

struct SimulationState {
    Text viewName;  // at most 6 characters
    std::int16_t viewAngleDeg = 0;
    double viewAngle = 0.0;
    double posAlong = 0.0;
    double posAcross = 0.0;
    double sceneDepth = 0.0;
    double viewU = 0.0;
    double viewV = 0.0;
    double viewW = 0.0;
    double velAcross = 0.0;
    double vx = 0.0;
    double p = 0.0;
    double previousP = 0.0;
    double chargeFactor = 0.0;
    double timeScale = 0.0;
    std::uint8_t lineColour = 0;
    std::uint8_t delay = 0;
    std::uint8_t savedDelay = 0;
    double ekin = 0.0;
    ParticleType particle;
    NucleusType nucleus;
    std::uint8_t nextLine = 1;
    // Set once the ring has gone past position 50 since the table last
    // started at position 1: every position then holds a line, the oldest
    // at nextLine, and a save or a redraw must take all 50 of them, not
    // the positions below nextLine.
    bool linesWrapped = false;
    LineTable lines;

    // Working values of one trajectory run, set by prepareTrajectory and
    // read by traceTrajectory; meaningless between runs.
    double velAlong = 0.0;
    double timeStep = 0.0;
};

// particleTable[1..particleCount] and nucleusTable[1..nucleusCount].
const ParticleType& particleTable(int index);
const NucleusType& nucleusTable(int index);

// The table entry a particle or nucleus was copied from: the particle by
// its charge, the nucleus by its atomic number, or, after a file replaced
// that number (a nucleus the table lacks), by the entry whose colour and
// radius (and name) it kept.
int particleIndexOf(const ParticleType& particle);
int nucleusIndexOf(const NucleusType& nucleus);

// The nucleus start-up chooses (gold), and its index in the table: what a
// list of the nuclei offers first.
const NucleusType& defaultNucleus();
int defaultNucleusIndex();

void setDefaultState(SimulationState& state);

enum class Perspective { top, oblique };

// The view is three fields that must agree: the name the panels show, the
// angle in degrees and the same in radians. This is the one place that sets
// them.
void setView(SimulationState& state, Perspective view);
bool isTopView(const SimulationState& state);
Perspective currentView(const SimulationState& state);
const Text& viewName(Perspective view);

// The line table begins again at position 1; what it holds stays until it
// is overwritten.
void restartLineTable(SimulationState& state);

// The table positions that hold the drawing, oldest line first: 1 to
// nextLine - 1 (none for nextLine 1), or once the ring has wrapped all 50
// from nextLine round to nextLine - 1.
std::vector<int> drawnLinePositions(const SimulationState& state);
double energyFactor(const ParticleType& particle);
const ParticleType& particleForChargeFactor(double chargeFactor);
std::optional<NucleusType> nucleusForZ(int z);

}  // namespace kf
