#include "tools/auswertung/orbit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kf {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double infinity = std::numeric_limits<double>::infinity();

double length(Vec2 v) { return std::hypot(v.along, v.across); }

// An angle brought into (0, 2 pi]: how far the orbit has to turn to get
// there, never 0, because the start itself lies on no border.
double turnTo(double angle) {
    double t = std::fmod(angle, twoPi);
    if (t <= 0.0) t += twoPi;
    return t;
}

bool inside(double value, double low, double high) {
    // The borders are solved in closed form; allow for the last bits.
    const double slack = 1e-9 * (1.0 + std::max(std::fabs(low), std::fabs(high)));
    return value >= low - slack && value <= high + slack;
}

// How far along a ray from the start (inside the box) the border lies.
double rayToBorder(Vec2 start, Vec2 direction, const StopBox& box) {
    double t = infinity;
    if (direction.along > 0) t = std::min(t, (box.alongMax - start.along) / direction.along);
    if (direction.along < 0) t = std::min(t, (box.alongMin - start.along) / direction.along);
    if (direction.across > 0) t = std::min(t, (box.acrossMax - start.across) / direction.across);
    if (direction.across < 0) t = std::min(t, (box.acrossMin - start.across) / direction.across);
    return t;
}

ExactOrbit straightLine(Vec2 start, Vec2 velocity, const StopBox& box) {
    ExactOrbit orbit;
    const double speed2 = velocity.along * velocity.along + velocity.across * velocity.across;
    orbit.energy = speed2 / 2.0;
    orbit.angularMomentum = start.along * velocity.across - start.across * velocity.along;
    const double r0 = length(start);
    if (speed2 == 0.0) {
        orbit.closestApproach = r0;
        return orbit;
    }
    const double tExit = rayToBorder(start, velocity, box);
    const double tNearest =
        std::clamp(-(start.along * velocity.along + start.across * velocity.across) / speed2, 0.0, tExit);
    orbit.closestApproach =
        length({start.along + tNearest * velocity.along, start.across + tNearest * velocity.across});
    orbit.exit = OrbitExit{{start.along + tExit * velocity.along, start.across + tExit * velocity.across}, velocity};
    return orbit;
}

// No angular momentum: the motion stays on the ray from the nucleus through
// the start. A repelled projectile turns at r = K / E; an attracted one
// reaches the nucleus and, as the limit of small impact parameters, comes
// back out along the same ray, up to r = K / E if it is bound.
ExactOrbit radialOrbit(Vec2 start, Vec2 velocity, double k, double energy, const StopBox& box) {
    ExactOrbit orbit;
    orbit.energy = energy;
    const double r0 = length(start);
    const Vec2 out{start.along / r0, start.across / r0};
    const double radialSpeed = velocity.along * out.along + velocity.across * out.across;
    const double toBorder = rayToBorder({0.0, 0.0}, out, box);

    double reach = infinity;
    if (k > 0) {
        orbit.closestApproach = radialSpeed < 0 ? k / energy : r0;
    } else {
        const bool escapesAtOnce = radialSpeed >= 0 && energy >= 0;
        orbit.closestApproach = escapesAtOnce ? r0 : 0.0;
        if (energy < 0) reach = k / energy;
    }
    if (toBorder > reach) return orbit;  // falls back and forth inside the box

    const double speed = std::sqrt(std::max(0.0, 2.0 * (energy - k / toBorder)));
    orbit.exit = OrbitExit{{toBorder * out.along, toBorder * out.across}, {speed * out.along, speed * out.across}};
    return orbit;
}

}  // namespace

StopBox topViewBox() { return StopBox{-25.9, 22.8, -23.3, 23.3}; }

double rutherfordAngleDeg(double k, double speed, double impactParameter) {
    if (k == 0.0) return 0.0;
    const double b = std::fabs(impactParameter);
    if (b == 0.0) return 180.0;
    return 2.0 * std::atan(std::fabs(k) / (speed * speed * b)) * 180.0 / pi;
}

ExactOrbit followExactOrbit(Vec2 start, Vec2 velocity, double k, const StopBox& box) {
    if (k == 0.0) return straightLine(start, velocity, box);

    const double r0 = length(start);
    const double speed = length(velocity);
    const double energy = speed * speed / 2.0 + k / r0;
    const double h = start.along * velocity.across - start.across * velocity.along;
    if (std::fabs(h) <= 1e-12 * r0 * speed) return radialOrbit(start, velocity, k, energy, box);

    // The Laplace-Runge-Lenz vector over mu gives the eccentricity vector,
    // and r = l / (1 + e . r^) with l = h^2 / mu the whole orbit; for a
    // repelled projectile mu and l are negative and so is 1 + e . r^.
    const double mu = -k;
    const double ex = h * velocity.across / mu - start.along / r0;
    const double ey = -h * velocity.along / mu - start.across / r0;
    const double l = h * h / mu;
    const double e = std::hypot(ex, ey);
    const double omega = std::atan2(ey, ex);
    const double phi0 = std::atan2(start.across, start.along);
    const double turn = h > 0 ? 1.0 : -1.0;  // the polar angle grows with h

    ExactOrbit orbit;
    orbit.energy = energy;
    orbit.angularMomentum = h;
    orbit.eccentricity = e;

    // An open orbit runs out to its asymptote; a closed one is searched over
    // one revolution, after which it repeats.
    double limit = twoPi;
    if (e >= 1.0) {
        const double gamma = std::acos(-1.0 / e);
        limit = std::min(turnTo(turn * (omega + gamma - phi0)), turnTo(turn * (omega - gamma - phi0)));
    }

    // Each border x = c is a line; on the conic, l cos(phi) = c (1 + e . r^)
    // is a cos(phi) + b sin(phi) = c, solved in closed form.
    struct Border {
        bool along;
        double c;
    };
    const Border borders[4] = {
        {true, box.alongMin}, {true, box.alongMax}, {false, box.acrossMin}, {false, box.acrossMax}};
    double bestTurn = infinity;
    Vec2 bestPoint;
    for (const Border& border : borders) {
        const double c = border.c;
        const double a = border.along ? l - c * ex : -c * ex;
        const double b = border.along ? -c * ey : l - c * ey;
        const double rr = std::hypot(a, b);
        if (rr == 0.0) continue;
        const double ratio = c / rr;
        if (std::fabs(ratio) > 1.0 + 1e-12) continue;
        const double alpha = std::atan2(b, a);
        const double beta = std::acos(std::clamp(ratio, -1.0, 1.0));
        for (double phi : {alpha + beta, alpha - beta}) {
            const double q = 1.0 + ex * std::cos(phi) + ey * std::sin(phi);
            if (!(l * q > 0.0)) continue;  // the other branch of the hyperbola
            const double r = l / q;
            const Vec2 point{r * std::cos(phi), r * std::sin(phi)};
            const bool onBorder = border.along ? inside(point.across, box.acrossMin, box.acrossMax)
                                               : inside(point.along, box.alongMin, box.alongMax);
            if (!onBorder) continue;
            const double t = turnTo(turn * (phi - phi0));
            if (t >= limit || t >= bestTurn) continue;
            bestTurn = t;
            bestPoint = point;
        }
    }

    const double periapsis = mu > 0 ? l / (1.0 + e) : l / (1.0 - e);
    const double periapsisAngle = mu > 0 ? omega : omega + pi;
    if (bestTurn == infinity) {
        orbit.closestApproach = std::min(periapsis, r0);
        return orbit;
    }

    const double rExit = length(bestPoint);
    const bool passes = turnTo(turn * (periapsisAngle - phi0)) <= bestTurn;
    orbit.closestApproach = std::min({r0, rExit, passes ? periapsis : infinity});
    // From h x v = mu (e + r^).
    const Vec2 radial{bestPoint.along / rExit, bestPoint.across / rExit};
    orbit.exit = OrbitExit{bestPoint, {-mu * (ey + radial.across) / h, mu * (ex + radial.along) / h}};
    return orbit;
}

}  // namespace kf
