#pragma once
// What a line does when it is run from above, pass by pass: how it ends,
// its scattering angle and its closest approach to the nucleus. The
// program tells these when a line is drawn, and the evaluation tool puts
// them in its tables: one computation, so both give the same numbers.
#include <functional>
#include <optional>

#include "core/simulation_state.h"
#include "sim/trajectory.h"

namespace kf {

// What a line is made with, as the program has it when the line is drawn.
struct LineSetup {
    ParticleType particle;
    NucleusType nucleus;
    double vx = 0.0;  // % of vmax
    double p = 0.0;   // fm
    double timeScale = 1.0;
};

// The setup of the line the state would draw next.
LineSetup lineSetupOf(const SimulationState& state);

// A position or velocity in the model's units (lengths in 10 fm).
struct Vec2 {
    double along = 0.0;   // along the beam
    double across = 0.0;  // across it, in the direction of p
};

struct LineStart {
    Vec2 position;
    Vec2 velocity;
    double k = 0.0;  // the force constant
};

struct LineOutcome {
    LineStart start;
    TraceEnd end = TraceEnd::leftArea;
    long passes = 0;
    std::optional<double> angleDeg;  // only for a line that left
    int exitX = 0;                   // the point of the last pass, in screen pixels
    int exitY = 0;
    double closestApproachFm = 0.0;
    double energyChange = 0.0;  // (E_exit - E_start) / |E_start|
};

// Where a prepared state starts its line, and with which force constant.
LineStart lineStartOf(const SimulationState& state);

// Puts the setup into a state in its default otherwise, without a delay.
void applyLineSetup(SimulationState& state, const LineSetup& setup, Perspective view);

// The line in the top view; vx must not be 0 (no line is drawn for it).
// It takes as long as the line's passes without drawing; progress, when
// given, is called every so many passes (a page must not freeze meanwhile).
LineOutcome measureLine(const LineSetup& setup, const std::function<void()>& progress = {});

// What a run did, from where it started (lineStartOf after
// prepareTrajectory), the state it left and its result, traced with
// Watch::nearest. A line drawn from above gives what measureLine gives.
LineOutcome lineOutcomeOf(const LineStart& start, const SimulationState& after, const TraceResult& run);

// The angle in degrees (0..180) between a velocity and the beam direction.
double scatteringAngleDeg(Vec2 velocity);

// The force constant of the model: z * chargeFactor / massFactor.
double forceConstant(double z, double chargeFactor, double massFactor);

}  // namespace kf
