#include "sim/line_outcome.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app.h"
#include "platform/null_platform.h"

namespace kf {

namespace {

constexpr long progressPasses = 1L << 16;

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

LineOutcome measureLine(const LineSetup& setup, const std::function<void()>& progress) {
    // A state and a screen of its own: the program's are left as they are.
    NullPlatform platform;
    App app(platform);
    applyLineSetup(app.sim, setup, Perspective::top);
    prepareTrajectory(app);
    const SimulationState& s = app.sim;
    LineOutcome out;
    out.start = lineStartOf(s);
    const LineStart& start = out.start;
    const double startEnergy = energyOf(start.position, start.velocity, start.k);

    // The integrator keeps its position and velocity in the state between
    // calls, so a run of one-pass calls is the same arithmetic as one long
    // run, and every pass can be looked at on the way.
    double nearest2 = start.position.along * start.position.along + start.position.across * start.position.across;
    TraceResult pass;
    long passes = 0;
    for (;;) {
        pass = traceTrajectory(app, 1);
        ++passes;
        nearest2 = std::min(nearest2, s.posAlong * s.posAlong + s.posAcross * s.posAcross);
        if (pass.end != TraceEnd::passLimit || passes >= maxTracePasses) break;
        if (progress && passes % progressPasses == 0) progress();
    }

    const Vec2 endPosition{s.posAlong, s.posAcross};
    const Vec2 endVelocity{s.velAlong, s.velAcross};
    out.end = pass.end;
    out.passes = passes;
    out.exitX = pass.endX;
    out.exitY = pass.endY;
    if (pass.end == TraceEnd::leftArea) out.angleDeg = scatteringAngleDeg(endVelocity);
    out.closestApproachFm = std::sqrt(nearest2) * 10.0;
    const double endEnergy = energyOf(endPosition, endVelocity, start.k);
    out.energyChange = startEnergy != 0.0 ? (endEnergy - startEnergy) / std::fabs(startEnergy) : 0.0;
    return out;
}

double scatteringAngleDeg(Vec2 velocity) {
    return std::atan2(std::fabs(velocity.across), velocity.along) * 180.0 / std::numbers::pi;
}

double forceConstant(double z, double chargeFactor, double massFactor) { return z * chargeFactor / massFactor; }

}  // namespace kf
