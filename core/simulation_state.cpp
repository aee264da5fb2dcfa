#include "core/simulation_state.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

namespace kf {

namespace {

// The tables as the program holds them, made from the shared data once.
const std::array<ParticleType, particleCount>& particles() {
    static const std::array<ParticleType, particleCount> table = [] {
        std::array<ParticleType, particleCount> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const ParticleData& d = particleData[i];
            t[i] = {d.charge, truncated(cp437(d.name), 10), d.massFactor};
        }
        return t;
    }();
    return table;
}

const std::array<NucleusType, nucleusCount>& nuclei() {
    static const std::array<NucleusType, nucleusCount> table = [] {
        std::array<NucleusType, nucleusCount> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const NucleusData& d = nucleusData[i];
            t[i] = {d.z, truncated(cp437(d.name), 6), d.colour, d.radius};
        }
        return t;
    }();
    return table;
}

}  // namespace

const ParticleType& particleTable(int index) {
    if (index < 1 || index > particleCount) throw std::out_of_range("particleTable index");
    return particles()[static_cast<std::size_t>(index - 1)];
}

const NucleusType& nucleusTable(int index) {
    if (index < 1 || index > nucleusCount) throw std::out_of_range("nucleusTable index");
    return nuclei()[static_cast<std::size_t>(index - 1)];
}

void setDefaultState(SimulationState& state) {
    state = SimulationState{};
    setView(state, Perspective::top);
    state.particle = particleTable(particleIndexOf({defaultCharge, {}, 0.0}));
    state.nucleus = defaultNucleus();
    state.vx = 50.0;
    state.timeScale = 1.0;
    state.p = 25.0;
    state.sceneDepth = scene::sceneDepth;
    state.delay = 0;
    state.lineColour = 0;
    restartLineTable(state);
    state.ekin = state.vx * energyFactor(state.particle) / 10;
    state.lines[state.nextLine] = {state.lineColour,   state.vx,        state.p,
                                   state.chargeFactor, state.timeScale, state.nucleus.z};
}

void setView(SimulationState& state, Perspective view) {
    state.viewName = viewName(view);
    state.viewAngleDeg = view == Perspective::top ? 0 : 15;
    // The product first, as the angle has always been formed.
    state.viewAngle = state.viewAngleDeg * std::numbers::pi / 180;
}

bool isTopView(const SimulationState& state) { return state.viewAngleDeg == 0; }

Perspective currentView(const SimulationState& state) {
    return isTopView(state) ? Perspective::top : Perspective::oblique;
}

const Text& viewName(Perspective view) {
    static const Text top = truncated(cp437("oben"), 6);
    static const Text oblique = truncated(cp437("schräg"), 6);
    return view == Perspective::top ? top : oblique;
}

void restartLineTable(SimulationState& state) {
    state.nextLine = 1;
    state.linesWrapped = false;
}

std::vector<int> drawnLinePositions(const SimulationState& state) {
    // A nextLine outside the table (never left by the program) reads no
    // position outside it.
    const int next = std::clamp(static_cast<int>(state.nextLine), 1, lineSlots + 1);
    std::vector<int> positions;
    if (!state.linesWrapped) {
        for (int i = 1; i < next; ++i) positions.push_back(i);
        return positions;
    }
    const int oldest = next > lineSlots ? 1 : next;
    for (int k = 0; k < lineSlots; ++k) positions.push_back((oldest - 1 + k) % lineSlots + 1);
    return positions;
}

double energyFactor(const ParticleType& particle) {
    return particleData[static_cast<std::size_t>(particleIndexOf(particle) - 1)].energyFactor;
}

const ParticleType& particleForChargeFactor(double chargeFactor) {
    return chargeFactor == particleData[0].charge * physics::chargeFactorPerCharge ? particleTable(1)
                                                                                   : particleTable(2);
}

int particleIndexOf(const ParticleType& particle) {
    for (int i = 1; i <= particleCount; ++i)
        if (particleTable(i).charge == particle.charge) return i;
    return particleCount;
}

int nucleusIndexOf(const NucleusType& nucleus) {
    for (int i = 1; i <= nucleusCount; ++i)
        if (nucleusTable(i).z == nucleus.z) return i;
    for (int i = 1; i <= nucleusCount; ++i)
        if (nucleusTable(i).colour == nucleus.colour && nucleusTable(i).radius == nucleus.radius) return i;
    return nucleusCount;
}

const NucleusType& defaultNucleus() { return nucleusTable(defaultNucleusIndex()); }

int defaultNucleusIndex() {
    static const int index = nucleusIndexOf({defaultZ, {}, 0, 0});
    return index;
}

std::optional<NucleusType> nucleusForZ(int z) {
    for (const NucleusType& nucleus : nuclei())
        if (nucleus.z == z) return nucleus;
    return std::nullopt;
}

}  // namespace kf
