#include "sim/line_outcome.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app.h"
#include "platform/null_platform.h"

namespace kf {

namespace {

// No screen, no files, no waits: only the caller's progress, when given.
class ProgressOnly : public NullPlatform {
public:
    explicit ProgressOnly(const std::function<void()>& progress) : progress_(progress) {}
    void progress() override {
        if (progress_) progress_();
    }

private:
    const std::function<void()>& progress_;
};

double energyOf(Vec2 position, Vec2 velocity, double k) {
    return (velocity.along * velocity.along + velocity.across * velocity.across) / 2.0 +
           k / std::hypot(position.along, position.across);
}

}  // namespace

LineSetup lineSetupOf(const SimulationState& s) { return {s.particle, s.nucleus, s.vx, s.p, s.timeScale}; }

void applyLineSetup(SimulationState& s, const LineSetup& setup, Perspective view) {
    setDefaultState(s);
    s.particle = setup.particle;
    s.nucleus = setup.nucleus;
    s.vx = setup.vx;
    s.p = setup.p;
    s.timeScale = setup.timeScale;
    setView(s, view);
    s.delay = 0;
}

LineStart lineStartOf(const SimulationState& s) {
    return {{s.posAlong, s.posAcross},
            {s.velAlong, s.velAcross},
            forceConstant(s.nucleus.z, s.chargeFactor, s.particle.massFactor)};
}

LineOutcome lineOutcomeOf(const LineStart& start, const SimulationState& after, const TraceResult& run) {
    LineOutcome out;
    out.start = start;
    const Vec2 endPosition{after.posAlong, after.posAcross};
    const Vec2 endVelocity{after.velAlong, after.velAcross};
    out.end = run.end;
    out.passes = run.passes;
    out.exitX = run.endX;
    out.exitY = run.endY;
    if (run.end == TraceEnd::leftArea) out.angleDeg = scatteringAngleDeg(endVelocity);
    out.closestApproachFm = run.nearest * 10.0;
    const double startEnergy = energyOf(start.position, start.velocity, start.k);
    const double endEnergy = energyOf(endPosition, endVelocity, start.k);
    out.energyChange = startEnergy != 0.0 ? (endEnergy - startEnergy) / std::fabs(startEnergy) : 0.0;
    return out;
}

LineOutcome measureLine(const LineSetup& setup, const std::function<void()>& progress) {
    // A state and a screen of its own: the program's are left as they are.
    ProgressOnly platform(progress);
    App app(platform);
    applyLineSetup(app.sim, setup, Perspective::top);
    prepareTrajectory(app);
    const LineStart start = lineStartOf(app.sim);
    const TraceResult run = traceTrajectory(app, maxTracePasses, Watch::nearest);
    return lineOutcomeOf(start, app.sim, run);
}

double scatteringAngleDeg(Vec2 velocity) {
    return std::atan2(std::fabs(velocity.across), velocity.along) * 180.0 / std::numbers::pi;
}

double forceConstant(double z, double chargeFactor, double massFactor) { return z * chargeFactor / massFactor; }

}  // namespace kf
