#include "bench/bench_lines.h"

#include <numbers>

namespace kf::bench {

void setUpLine(App& app, const BenchLine& line) {
    SimulationState& s = app.sim;
    setDefaultState(s);
    s.particle = particleTable(line.electron ? 1 : 2);
    s.nucleus = nucleusTable(line.nucleus);
    s.viewAngleDeg = static_cast<std::int16_t>(line.viewAngleDeg);
    s.viewAngle = line.viewAngleDeg * std::numbers::pi / 180;
    s.vx = line.vx;
    s.p = line.p;
}

}  // namespace kf::bench
