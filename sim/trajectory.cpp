#include "sim/trajectory.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app.h"

namespace kf {

namespace {

// The force terms as free functions of the position, so the pass loop
// works on locals with exactly the operations of the public functions.
inline double lengthOf(double a, double b) { return std::sqrt(a * a + b * b); }

inline double coulombAt(double z, double chargeFactor, double r) { return z * chargeFactor / (r * r); }

inline double accelerationAt(double coulomb, double massFactor, double c, double r) {
    return coulomb / massFactor * c / r;
}

constexpr long progressInterval = 1024;

// The smaller of two distances, a NaN ignored. Natively std::min is one
// instruction; in the browser its compare and select cost the pass loop a
// tenth of its speed, where fmin, which ignores a NaN the same way, costs
// nothing measurable (and natively would be a library call).
inline double nearer(double a, double b) {
#ifdef __EMSCRIPTEN__
    return __builtin_fmin(a, b);
#else
    return std::min(a, b);
#endif
}

}  // namespace

}  // namespace kf

// The pass loop proper. It lives outside namespace kf on purpose: the web
// build instruments the program's functions (kf::*) so that they can
// suspend at a wait, and this loop never waits; kept out of line, it stays
// as the compiler made it.
namespace {

struct PassLoop {
    double sinA = 0, cosA = 0, z = 0, chargeFactor = 0, massFactor = 0, dt = 0;
    int colour = 0;
    long passLimit = 0;
    double posAlong = 0, posAcross = 0, velAlong = 0, velAcross = 0, viewU = 0, viewV = 0, viewW = 0;
    long passes = 0;
    // Each pass plots the point the previous pass computed; there is none
    // on the first pass (it would be on row 234 - 10 * 234, far above the
    // screen).
    int plotX = 0, plotY = 0;
    bool pointWaiting = false;
    kf::TraceEnd end{};
    bool ended = false;
    double nearest = 0;  // with watchNearest
};

// The passes up to blockEnd, or fewer when the line ends. Works on locals:
// the pixel stores could alias the loop's record, the locals they cannot.
template <bool watchNearest>
[[gnu::noinline]] void runPassBlock(PassLoop& loop, kf::Surface& surface, long blockEnd) {
    using kf::accelerationAt, kf::coulombAt, kf::lengthOf, kf::nearer, kf::roundHalfEven;
    const double sinA = loop.sinA, cosA = loop.cosA, z = loop.z;
    const double chargeFactor = loop.chargeFactor, massFactor = loop.massFactor, dt = loop.dt;
    const int colour = loop.colour;
    const long passLimit = loop.passLimit;
    double posAlong = loop.posAlong, posAcross = loop.posAcross;
    double velAlong = loop.velAlong, velAcross = loop.velAcross;
    double viewU = loop.viewU, viewV = loop.viewV, viewW = loop.viewW;
    long passes = loop.passes;
    int plotX = loop.plotX, plotY = loop.plotY;
    bool pointWaiting = loop.pointWaiting;
    double nearest = loop.nearest;

    kf::PixelPlotter plotter(surface);
    while (passes < blockEnd) {
        ++passes;

        const double r = lengthOf(posAlong, posAcross);
        // The distance the pass starts at: the start, then the point of
        // each pass before it. A NaN (a hit) leaves the nearest as it was.
        if constexpr (watchNearest) nearest = nearer(nearest, r);
        const double coulomb = coulombAt(z, chargeFactor, r);
        velAlong = velAlong + accelerationAt(coulomb, massFactor, posAlong, r) * dt;
        velAcross = velAcross + accelerationAt(coulomb, massFactor, posAcross, r) * dt;
        posAlong = posAlong + velAlong * dt;
        posAcross = posAcross + velAcross * dt;
        viewU = posAlong * cosA - posAcross * sinA;
        viewV = posAcross * cosA + posAlong * sinA;
        viewW = viewU * cosA + viewW * sinA;

        // Plotted after the step rather than before: nothing looks at the
        // screen in between (the first thing that can is the wait), and
        // the pixel's address is then known long before the next position
        // needs the registers.
        if (pointWaiting) plotter.put(plotX, plotY, colour);

        if (10 * viewU + kf::scene::nucleusY <= -25 || 10 * viewU >= 228 || 10 * viewV - kf::scene::nucleusY >= -1 ||
            10 * viewV + kf::scene::nucleusY <= 1) {
            loop.end = kf::TraceEnd::leftArea;
            loop.ended = true;
            break;
        }
        // At r = 0 the force is 0/0; a near miss can overflow. Either
        // leaves NaN or infinity in the view, which no stop test catches.
        if (!std::isfinite(viewU + viewV + viewW)) {
            loop.end = kf::TraceEnd::nonFinite;
            loop.ended = true;
            break;
        }
        if (passes >= passLimit) {
            loop.end = kf::TraceEnd::passLimit;
            loop.ended = true;
            break;
        }
        plotX = roundHalfEven(kf::scene::pixelsPerUnit * viewV + kf::scene::nucleusX);
        plotY = roundHalfEven(kf::scene::nucleusY - kf::scene::pixelsPerUnit * viewW);
        pointWaiting = true;
    }

    loop.posAlong = posAlong;
    loop.posAcross = posAcross;
    loop.velAlong = velAlong;
    loop.velAcross = velAcross;
    loop.viewU = viewU;
    loop.viewV = viewV;
    loop.viewW = viewW;
    loop.passes = passes;
    loop.plotX = plotX;
    loop.plotY = plotY;
    loop.pointWaiting = pointWaiting;
    loop.nearest = nearest;
}

}  // namespace

namespace kf {

double vectorLength(double a, double b) { return lengthOf(a, b); }

double coulombTerm(const SimulationState& state) {
    return coulombAt(state.nucleus.z, state.chargeFactor, vectorLength(state.posAlong, state.posAcross));
}

double acceleration(const SimulationState& state, double c) {
    return accelerationAt(coulombTerm(state), state.particle.massFactor, c,
                          vectorLength(state.posAlong, state.posAcross));
}

void prepareTrajectory(App& app) {
    SimulationState& s = app.sim;
    s.chargeFactor = s.particle.charge * physics::chargeFactorPerCharge;
    if (s.particle.charge == -1) {
        s.posAlong = physics::electronStart;
        s.velAlong = s.vx * physics::electronSpeedFactor;
        s.timeStep = s.timeScale / physics::electronStepDivisor;
    } else {
        s.posAlong = physics::alphaStart;
        s.velAlong = s.vx;
        s.timeStep = s.timeScale / physics::alphaStepDivisor;
    }
    s.posAcross = s.p / 10.0;
    s.sceneDepth = scene::sceneDepth;
    s.velAcross = 0.0;
}

void storeLineRecord(App& app) {
    SimulationState& s = app.sim;
    s.lines[s.nextLine] = {s.lineColour, s.vx, s.p, s.chargeFactor, s.timeScale, s.nucleus.z};
}

TraceResult traceTrajectory(App& app, long passLimit, Watch watch) {
    SimulationState& state = app.sim;
    Platform& platform = app.platform;

    PassLoop loop;
    loop.sinA = std::sin(state.viewAngle);
    loop.cosA = std::cos(state.viewAngle);
    loop.z = state.nucleus.z;
    loop.chargeFactor = state.chargeFactor;
    loop.massFactor = state.particle.massFactor;
    loop.dt = state.timeStep;
    loop.colour = state.lineColour;
    loop.passLimit = passLimit;
    loop.posAlong = state.posAlong;
    loop.posAcross = state.posAcross;
    loop.velAlong = state.velAlong;
    loop.velAcross = state.velAcross;
    loop.viewU = state.viewU;
    loop.viewV = state.viewV;
    loop.viewW = state.sceneDepth;
    loop.nearest = std::numeric_limits<double>::infinity();
    const auto passBlock = watch == Watch::nearest ? runPassBlock<true> : runPassBlock<false>;

    // The passes run in blocks that make no call: a pass each when every
    // pass waits, else up to the next progress call. Each block makes its
    // pixels known to the surface when it ends; then come the wait and the
    // progress call, in the order and number of one of each per pass and
    // per progressInterval passes.
    const unsigned delay = state.delay;
    const long block = delay > 0 ? 1 : progressInterval;
    while (!loop.ended) {
        passBlock(loop, app.gfx, (loop.passes / block + 1) * block);
        if (delay > 0) platform.delayMs(delay);
        if (!loop.ended && loop.passes % progressInterval == 0) platform.progress();
    }

    state.posAlong = loop.posAlong;
    state.posAcross = loop.posAcross;
    state.velAlong = loop.velAlong;
    state.velAcross = loop.velAcross;
    state.viewU = loop.viewU;
    state.viewV = loop.viewV;
    state.viewW = loop.viewW;
    TraceResult result;
    result.end = loop.end;
    // The loop ends before a new point is rounded, so the point waiting is
    // the one the last pass plotted.
    result.plotted = loop.pointWaiting;
    result.lastX = loop.plotX;
    result.lastY = loop.plotY;
    result.passes = loop.passes;
    result.endX = roundHalfEven(scene::pixelsPerUnit * loop.viewV + scene::nucleusX);
    result.endY = roundHalfEven(scene::nucleusY - scene::pixelsPerUnit * loop.viewW);
    // The point of the last pass, which no pass started from.
    if (watch == Watch::nearest) result.nearest = std::min(loop.nearest, lengthOf(loop.posAlong, loop.posAcross));
    return result;
}

void advanceNextLine(App& app) {
    SimulationState& s = app.sim;
    if (s.nextLine < lineSlots) {
        s.nextLine = static_cast<std::uint8_t>(s.nextLine + 1);
    } else {
        s.nextLine = 1;
        s.linesWrapped = true;
    }
}

void advanceLineColour(App& app) {
    SimulationState& s = app.sim;
    const int colour = s.lineColour;
    const int nucleusColour = s.nucleus.colour;
    int next;
    if (colour == 1)
        next = 4;
    else if (colour == 6 || colour == 7 || colour == 8)
        next = 9;
    else if (colour == 15)
        next = 0;
    else if (colour == nucleusColour - 1)
        next = nucleusColour + 1;
    else
        next = colour + 1;
    s.lineColour = static_cast<std::uint8_t>(next);
}

}  // namespace kf
