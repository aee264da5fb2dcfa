#include "tools/auswertung/line_evaluation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "core/app.h"
#include "platform/null_platform.h"
#include "sim/trajectory.h"

namespace kf {

namespace {

// The start position and velocity the integrator gives a line, in model units.
struct StartValues {
    Vec2 position;
    Vec2 velocity;
    double k = 0.0;
};

void applySetup(App& app, const LineSetup& setup, Perspective view = Perspective::top) {
    setDefaultState(app.sim);
    SimulationState& s = app.sim;
    s.particle = setup.particle;
    s.nucleus = setup.nucleus;
    s.vx = setup.vx;
    s.p = setup.p;
    s.timeScale = setup.timeScale;
    setView(s, view);
    s.delay = 0;
}

StartValues currentStart(const SimulationState& s) {
    return {{s.posAlong, s.posAcross},
            {s.velAlong, s.velAcross},
            forceConstant(s.nucleus.z, s.chargeFactor, s.particle.massFactor)};
}

double energyOf(Vec2 position, Vec2 velocity, double k) {
    return (velocity.along * velocity.along + velocity.across * velocity.across) / 2.0 +
           k / std::hypot(position.along, position.across);
}

}  // namespace

bool isImprecise(const SimulatedLine& line) { return !(std::fabs(line.energyChange) <= impreciseEnergyChange); }

LineEvaluation evaluateLine(const LineSetup& setup) {
    LineEvaluation result;
    result.setup = setup;
    result.ekin = setup.vx * energyFactor(setup.particle) / 10.0;

    NullPlatform platform;
    App app(platform);
    applySetup(app, setup);
    prepareTrajectory(app);
    const StartValues start = currentStart(app.sim);
    const double startEnergy = energyOf(start.position, start.velocity, start.k);

    // The integrator keeps its position and velocity in the state between
    // calls, so a run of one-pass calls is the same arithmetic as one long
    // run, and every pass can be looked at on the way.
    const SimulationState& s = app.sim;
    double nearest2 = start.position.along * start.position.along + start.position.across * start.position.across;
    TraceResult pass;
    long passes = 0;
    for (;;) {
        pass = traceTrajectory(app, 1);
        ++passes;
        nearest2 = std::min(nearest2, s.posAlong * s.posAlong + s.posAcross * s.posAcross);
        if (pass.end != TraceEnd::passLimit || passes >= maxTracePasses) break;
    }

    const Vec2 endPosition{s.posAlong, s.posAcross};
    const Vec2 endVelocity{s.velAlong, s.velAcross};
    SimulatedLine& sim = result.simulated;
    sim.passes = passes;
    sim.exitX = pass.endX;
    sim.exitY = pass.endY;
    switch (pass.end) {
        case TraceEnd::leftArea:
            sim.end = SimulatedEnd::leftArea;
            sim.angleDeg = scatteringAngleDeg(endVelocity);
            break;
        case TraceEnd::passLimit: sim.end = SimulatedEnd::bound; break;
        case TraceEnd::nonFinite: sim.end = SimulatedEnd::hitNucleus; break;
    }
    sim.closestApproachFm = std::sqrt(nearest2) * 10.0;
    const double endEnergy = energyOf(endPosition, endVelocity, start.k);
    sim.energyChange = startEnergy != 0.0 ? (endEnergy - startEnergy) / std::fabs(startEnergy) : 0.0;

    const ExactOrbit orbit = followExactOrbit(start.position, start.velocity, start.k, topViewBox());
    if (orbit.exit) result.exact.angleDeg = scatteringAngleDeg(orbit.exit->velocity);
    result.exact.closestApproachFm = orbit.closestApproach * 10.0;

    const double speed = std::hypot(start.velocity.along, start.velocity.across);
    result.rutherfordDeg = rutherfordAngleDeg(start.k, speed, start.position.across);
    if (nucleusForZ(setup.nucleus.z)) result.real = realOrbit(setup.particle, setup.nucleus.z, result.ekin, setup.p);
    return result;
}

std::vector<ScreenPoint> integratorPoints(const LineSetup& setup, int viewAngleDeg) {
    NullPlatform platform;
    App app(platform);
    applySetup(app, setup, viewAngleDeg == 0 ? Perspective::top : Perspective::oblique);
    prepareTrajectory(app);
    const SimulationState& s = app.sim;
    std::vector<ScreenPoint> points;
    // Each pass plots what the pass before it computed, so the point left
    // in the state after a pass is drawn only if the run goes on.
    for (long passes = 1;; ++passes) {
        const TraceResult pass = traceTrajectory(app, 1);
        if (pass.end != TraceEnd::passLimit || passes >= maxTracePasses) break;
        points.push_back({kf::scene::pixelsPerUnit * s.viewV + kf::scene::nucleusX,
                          kf::scene::nucleusY - kf::scene::pixelsPerUnit * s.viewW});
    }
    return points;
}

std::vector<LineEvaluation> evaluateLines(const std::vector<LineSetup>& setups) {
    std::vector<LineEvaluation> results(setups.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < setups.size(); i = next++) results[i] = evaluateLine(setups[i]);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>(cores, setups.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < count; ++i) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    return results;
}

}  // namespace kf
