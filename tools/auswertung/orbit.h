#pragma once
// The exact Coulomb orbit: the conic through a start point with a start
// velocity under an acceleration K / r^2 along the radius, followed to where
// it first leaves a rectangle. Model units throughout: lengths in 10 fm,
// velocities and K as the integrator has them.
#include <optional>

#include "sim/line_outcome.h"

namespace kf {

// The rectangle whose border stops a run. A point on or beyond a border has
// left; the start must lie strictly inside.
struct StopBox {
    double alongMin = 0.0;
    double alongMax = 0.0;
    double acrossMin = 0.0;
    double acrossMax = 0.0;
};

// The stop tests of the top view, solved for the model coordinates:
// 10 u + 234 <= -25, 10 u >= 228, 10 v - 234 >= -1, 10 v + 234 <= 1.
StopBox topViewBox();

struct OrbitExit {
    Vec2 position;
    Vec2 velocity;
};

struct ExactOrbit {
    double energy = 0.0;           // v^2 / 2 + K / r
    double angularMomentum = 0.0;  // along * v_across - across * v_along
    double eccentricity = 0.0;     // 1 for the straight line of K = 0 is not meaningful; 0 there
    // Smallest distance from the nucleus on the way from the start to the
    // exit, or on the whole orbit when it never leaves. 0 for a projectile
    // aimed straight at an attracting nucleus.
    double closestApproach = 0.0;
    std::optional<OrbitExit> exit;  // empty: bound, the orbit stays inside the box for ever
};

// K > 0 repels, K < 0 attracts. With no angular momentum the path is a ray
// through the nucleus; an attracted projectile then takes the limit of ever
// smaller impact parameters and comes back along the way it came.
ExactOrbit followExactOrbit(Vec2 start, Vec2 velocity, double k, const StopBox& box);

// The asymptotic Rutherford angle in degrees: tan(theta/2) = |K| / (v0^2 b).
// b = 0 gives 180 unless K = 0.
double rutherfordAngleDeg(double k, double speed, double impactParameter);

}  // namespace kf
