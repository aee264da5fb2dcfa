#include "tools/auswertung/line_evaluation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#include "core/app.h"
#include "platform/null_platform.h"
#include "sim/trajectory.h"

namespace kf {

namespace {

// One pass of the integrator, resumable: a run starts its depth
// coordinate from the scene depth, and in the oblique view each pass's
// depth takes in the one before, so the next call must start from where
// this one ended.
TraceResult traceStep(App& app) {
    const TraceResult pass = traceTrajectory(app, 1);
    app.sim.sceneDepth = app.sim.viewW;
    return pass;
}

}  // namespace

bool isImprecise(const SimulatedLine& line) { return !(std::fabs(line.energyChange) <= impreciseEnergyChange); }

LineEvaluation evaluateLine(const LineSetup& setup) {
    LineEvaluation result;
    result.setup = setup;
    result.ekin = setup.vx * energyFactor(setup.particle) / 10.0;

    const LineOutcome outcome = measureLine(setup);
    const LineStart& start = outcome.start;
    SimulatedLine& sim = result.simulated;
    sim.passes = outcome.passes;
    sim.exitX = outcome.exitX;
    sim.exitY = outcome.exitY;
    switch (outcome.end) {
        case TraceEnd::leftArea: sim.end = SimulatedEnd::leftArea; break;
        case TraceEnd::passLimit: sim.end = SimulatedEnd::bound; break;
        case TraceEnd::nonFinite: sim.end = SimulatedEnd::hitNucleus; break;
    }
    sim.angleDeg = outcome.angleDeg;
    sim.closestApproachFm = outcome.closestApproachFm;
    sim.energyChange = outcome.energyChange;

    const ExactOrbit orbit = followExactOrbit(start.position, start.velocity, start.k, topViewBox());
    if (orbit.exit) result.exact.angleDeg = scatteringAngleDeg(orbit.exit->velocity);
    result.exact.closestApproachFm = orbit.closestApproach * 10.0;

    const double speed = std::hypot(start.velocity.along, start.velocity.across);
    result.rutherfordDeg = rutherfordAngleDeg(start.k, speed, start.position.across);
    result.classical = hasClassicalOrbit(setup.particle);
    if (nucleusForZ(setup.nucleus.z)) {
        result.wave = waveMeasures(setup.particle, setup.nucleus.z, result.ekin);
        if (result.classical) result.real = realOrbit(setup.particle, setup.nucleus.z, result.ekin, setup.p);
    }
    return result;
}

CurvePoint exactCurvePoint(const LineSetup& setup) {
    NullPlatform platform;
    App app(platform);
    applyLineSetup(app.sim, setup, Perspective::top);
    prepareTrajectory(app);
    const LineStart start = lineStartOf(app.sim);
    CurvePoint point;
    const ExactOrbit orbit = followExactOrbit(start.position, start.velocity, start.k, topViewBox());
    if (orbit.exit) point.exactDeg = scatteringAngleDeg(orbit.exit->velocity);
    point.rutherfordDeg =
        rutherfordAngleDeg(start.k, std::hypot(start.velocity.along, start.velocity.across), start.position.across);
    return point;
}

std::vector<ScreenPoint> integratorPoints(const LineSetup& setup, int viewAngleDeg) {
    NullPlatform platform;
    App app(platform);
    applyLineSetup(app.sim, setup, viewAngleDeg == 0 ? Perspective::top : Perspective::oblique);
    prepareTrajectory(app);
    const SimulationState& s = app.sim;
    std::vector<ScreenPoint> points;
    // Each pass plots what the pass before it computed, so the point left
    // in the state after a pass is drawn only if the run goes on.
    for (long passes = 1;; ++passes) {
        const TraceResult pass = traceStep(app);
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
    for (std::size_t i = 1; i < count; ++i) {
        // A page without threads reports its cores all the same; there the
        // calling thread does all the work.
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& worker : workers) worker.join();
    return results;
}

}  // namespace kf
