#pragma once
// One line, run through the program's own integrator and set beside the
// exact Coulomb orbit from the same start.
#include <optional>
#include <vector>

#include "core/simulation_state.h"
#include "sim/line_outcome.h"
#include "tools/auswertung/orbit.h"
#include "tools/auswertung/reality.h"

namespace kf {

enum class SimulatedEnd {
    leftArea,
    bound,       // still inside after the integrator's pass limit
    hitNucleus,  // the step landed on the nucleus or overflowed
};

struct SimulatedLine {
    SimulatedEnd end = SimulatedEnd::leftArea;
    long passes = 0;
    std::optional<double> angleDeg;  // only for a line that left
    int exitX = 0;                   // the point of the last pass, in screen pixels (top view)
    int exitY = 0;
    double closestApproachFm = 0.0;
    double energyChange = 0.0;  // (E_exit - E_start) / |E_start|
};

struct ExactLine {
    std::optional<double> angleDeg;  // empty: bound, never leaves
    double closestApproachFm = 0.0;
};

struct LineEvaluation {
    LineSetup setup;
    double ekin = 0.0;  // MeV, as the status panel shows it for this vx
    SimulatedLine simulated;
    ExactLine exact;
    double rutherfordDeg = 0.0;
    // A real projectile at the displayed energy and p; empty for a nucleus
    // the program does not know (a file may carry any atomic number) and
    // for the electron, which has no classical orbit (see wave).
    std::optional<RealOrbit> real;
    std::optional<WaveMeasures> wave;  // for a known nucleus
    bool classical = true;             // the particle has a classical orbit at all
};

// Above this relative energy error a line is marked "ungenau": the fixed
// time step is too coarse where the line passes close to the nucleus.
constexpr double impreciseEnergyChange = 0.01;
// A change that is not finite counts as well.
bool isImprecise(const SimulatedLine& line);

// The top view; vx must not be 0 (the program draws no line for it).
LineEvaluation evaluateLine(const LineSetup& setup);

// The two curves beside a line, without running the integrator: the exact
// orbit's angle (empty when it never leaves) and Rutherford's, as
// evaluateLine gives them.
struct CurvePoint {
    std::optional<double> exactDeg;
    double rutherfordDeg = 0.0;
};
CurvePoint exactCurvePoint(const LineSetup& setup);

struct ScreenPoint {
    double x = 0.0;  // screen column, not rounded
    double y = 0.0;  // screen row
};

// The points the program plots for this line in the view turned by
// viewAngleDeg (0 above, 15 oblique), in order, before they are rounded
// to pixels. Many lie off the screen.
std::vector<ScreenPoint> integratorPoints(const LineSetup& setup, int viewAngleDeg);

// The same for many lines, spread over the machine's cores; the order of
// the results is the order of the setups.
std::vector<LineEvaluation> evaluateLines(const std::vector<LineSetup>& setups);

}  // namespace kf
