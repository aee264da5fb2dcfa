#pragma once
// The integrator: start values, one pixel per pass, the stop tests, and
// moving the line number and colour on.
namespace kf {

struct App;
struct SimulationState;

// Passes after which a run that never leaves the drawing area is ended.
// Every line that leaves on its own does so long before.
constexpr long maxTracePasses = 20'000'000;

void prepareTrajectory(App& app);
void storeLineRecord(App& app);
void traceTrajectory(App& app);
void advanceNextLine(App& app);
void advanceLineColour(App& app);

double vectorLength(double a, double b);
double coulombTerm(const SimulationState& state);
double acceleration(const SimulationState& state, double c);

// Nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

}  // namespace kf
