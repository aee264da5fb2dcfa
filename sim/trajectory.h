#pragma once
// The integrator: start values, one pixel per pass, the stop tests, and
// moving the line number and colour on.
namespace kf {

struct App;
struct SimulationState;

// Passes after which a run that never leaves the drawing area is ended
// (a bound electron orbit, a time scale of 0). Slow electrons that orbit the
// nucleus until a close pass kicks them out can take millions of passes;
// the longest escape found in sweeps of some 300,000 electron starts (all
// four nuclei, both views, vx 1..100, p -231..231) took 25,936,059 passes
// (copper, vx 18, p +-108). The cap leaves room above that while a
// capped run still ends within about two seconds.
constexpr long maxTracePasses = 40'000'000;

// How a run ended.
enum class TraceEnd {
    leftArea,   // a stop test fired
    nonFinite,  // the projectile hit the nucleus or a value overflowed
    passLimit,  // the pass limit was reached without leaving
};

// What a run did, for callers that want to know (tests, benchmarks).
struct TraceResult {
    long passes = 0;
    TraceEnd end = TraceEnd::leftArea;
    bool plotted = false;  // whether any pixel was put
    int lastX = 0;         // the last pixel put
    int lastY = 0;
    int endX = 0;  // the point of the final pass, tested but never plotted
    int endY = 0;
    // With Watch::nearest: the least distance from the nucleus, in model
    // units, of the start and of the point after every pass.
    double nearest = 0.0;
};

// What a run looks at on the way besides drawing. The nearest approach is
// one comparison a pass, which only the callers that want it pay for.
enum class Watch { none, nearest };

void prepareTrajectory(App& app);
void storeLineRecord(App& app);
// passLimit is there for callers that want only the start of a line.
TraceResult traceTrajectory(App& app, long passLimit = maxTracePasses, Watch watch = Watch::none);
void advanceNextLine(App& app);
void advanceLineColour(App& app);

double vectorLength(double a, double b);
double coulombTerm(const SimulationState& state);
double acceleration(const SimulationState& state, double c);

// Values beyond this (and NaN) round to +-roundLimit, so coordinates far
// off the screen stay far off the screen instead of overflowing. Large
// enough to be off any surface, small enough that x + radius and the like
// cannot overflow either.
constexpr int roundLimit = 1 << 20;

// Nearest integer, halves to the even neighbour, clamped to +-roundLimit
// (NaN gives +roundLimit).
//
// Adding and taking away 1.5 * 2^52 leaves the integer nearest to any value
// under 2^51 in magnitude, halves to the even neighbour: at that size the
// doubles are the integers, and the sum is rounded like any other. In
// round-to-nearest, which the program never leaves, that is exactly
// std::nearbyint, without its library call: two calls a pass made the
// compiler spill the integrator's position around them, on the chain from
// one pass to the next. Inline, so the benchmark's loops round as the
// integrator does.
inline int roundHalfEven(double value) {
    if (!(value < roundLimit)) return roundLimit;  // also NaN
    if (value <= -roundLimit) return -roundLimit;
    constexpr double shift = 0x1.8p52;
    return static_cast<int>((value + shift) - shift);
}

}  // namespace kf
