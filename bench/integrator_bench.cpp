#include "bench/integrator_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "sim/trajectory.h"

namespace kf::bench {

namespace {

// Makes the compiler compute v on every pass without adding an instruction
// (a value nothing reads would otherwise be computed once, after the loop).
inline void keep(double& v) {
#if defined(__x86_64__)
    asm volatile("" : "+x"(v));
#else
    benchmark::DoNotOptimize(v);
#endif
}

// What traceTrajectory starts from, taken after prepareTrajectory.
struct RunStart {
    double posAlong, posAcross, velAlong, velAcross, viewW;
    double z, chargeFactor, massFactor, dt, sinA, cosA;
    int colour;
};

RunStart startOf(const SimulationState& s) {
    return {s.posAlong,
            s.posAcross,
            s.velAlong,
            s.velAcross,
            s.sceneDepth,
            static_cast<double>(s.nucleus.z),
            s.chargeFactor,
            s.particle.massFactor,
            s.timeStep,
            std::sin(s.viewAngle),
            std::cos(s.viewAngle),
            s.lineColour};
}

struct RunEnd {
    double posAlong = 0, posAcross = 0, velAlong = 0, velAcross = 0;
    double viewU = 0, viewV = 0, viewW = 0;
    long passes = 0;
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The pass of traceTrajectory written out again, term for term, with the
// extras switched on by variant. physics and floor run a fixed number of
// passes, the others until a stop test fires.
template <Variant V>
RunEnd bareLoop(const RunStart& s, long fixedPasses, Surface& gfx) {
    PixelPlotter plotter(gfx);
    constexpr bool view = V != Variant::physics;
    constexpr bool stops = V == Variant::stopTests || V == Variant::plot;
    constexpr bool plot = V == Variant::plot;
    const double z = s.z, chargeFactor = s.chargeFactor, massFactor = s.massFactor, dt = s.dt;
    const double sinA = s.sinA, cosA = s.cosA;
    const int colour = s.colour;
    double posAlong = s.posAlong, posAcross = s.posAcross, velAlong = s.velAlong, velAcross = s.velAcross;
    double viewU = 0, viewV = 0, viewW = s.viewW;
    long passes = 0;
    int plotX = 0, plotY = 0;
    bool pointWaiting = false;
    for (;;) {
        ++passes;
        const double r = std::sqrt(posAlong * posAlong + posAcross * posAcross);
        const double coulomb = z * chargeFactor / (r * r);
        velAlong = velAlong + coulomb / massFactor * posAlong / r * dt;
        velAcross = velAcross + coulomb / massFactor * posAcross / r * dt;
        posAlong = posAlong + velAlong * dt;
        posAcross = posAcross + velAcross * dt;
        if constexpr (view) {
            viewU = posAlong * cosA - posAcross * sinA;
            viewV = posAcross * cosA + posAlong * sinA;
            viewW = viewU * cosA + viewW * sinA;
        }
        if constexpr (plot) {
            if (pointWaiting) plotter.put(plotX, plotY, colour);
        }
        if constexpr (stops) {
            if (10 * viewU + 234 <= -25 || 10 * viewU >= 228 || 10 * viewV - 234 >= -1 || 10 * viewV + 234 <= 1) break;
            if (!std::isfinite(viewU + viewV + viewW)) break;
            if (passes >= maxTracePasses) break;
        } else {
            if constexpr (view) keep(viewV);
            if (passes >= fixedPasses) break;
        }
        if constexpr (plot) {
            plotX = roundHalfEven(10 * viewV + 400);
            plotY = roundHalfEven(234 - 10 * viewW);
            pointWaiting = true;
        }
    }
    return {posAlong, posAcross, velAlong, velAcross, viewU, viewV, viewW, passes};
}

RunEnd runVariant(Variant variant, const RunStart& s, long passes, Surface& gfx) {
    switch (variant) {
        case Variant::physics: return bareLoop<Variant::physics>(s, passes, gfx);
        case Variant::floor: return bareLoop<Variant::floor>(s, passes, gfx);
        case Variant::stopTests: return bareLoop<Variant::stopTests>(s, passes, gfx);
        case Variant::plot: return bareLoop<Variant::plot>(s, passes, gfx);
        case Variant::integrator: break;
    }
    return {};
}

RunEnd traceOnce(App& app) {
    prepareTrajectory(app);
    const TraceResult r = traceTrajectory(app);
    const SimulationState& s = app.sim;
    return {s.posAlong, s.posAcross, s.velAlong, s.velAcross, s.viewU, s.viewV, s.viewW, r.passes};
}

// A bare loop that does not end where the integrator ends, bit for bit,
// does not do the same arithmetic and is no floor for it.
bool matches(Variant variant, const RunEnd& bare, const RunEnd& real) {
    bool same = bare.passes == real.passes && sameBits(bare.posAlong, real.posAlong) &&
                sameBits(bare.posAcross, real.posAcross) && sameBits(bare.velAlong, real.velAlong) &&
                sameBits(bare.velAcross, real.velAcross);
    if (variant != Variant::physics)
        same = same && sameBits(bare.viewU, real.viewU) && sameBits(bare.viewV, real.viewV) &&
               sameBits(bare.viewW, real.viewW);
    return same;
}

void integratorBenchmark(benchmark::State& state, const BenchLine* line, Variant variant) {
    BenchApp bench;
    App& app = bench.app;
    setUpLine(app, *line);
    app.gfx.clearDevice();
    const RunEnd real = traceOnce(app);
    const std::vector<std::uint8_t> realPixels(app.gfx.pixels(), app.gfx.pixels() + screenWidth * screenHeight);
    if (real.passes >= maxTracePasses) {
        state.SkipWithError("the line never leaves the drawing area");
        return;
    }

    if (variant == Variant::integrator) {
        for (auto _ : state) {
            prepareTrajectory(app);
            benchmark::DoNotOptimize(traceTrajectory(app));
        }
    } else {
        prepareTrajectory(app);
        const RunStart start = startOf(app.sim);
        app.gfx.clearDevice();
        if (!matches(variant, runVariant(variant, start, real.passes, app.gfx), real) ||
            (variant == Variant::plot && !std::equal(realPixels.begin(), realPixels.end(), app.gfx.pixels()))) {
            state.SkipWithError("the bare loop does not reproduce traceTrajectory");
            return;
        }
        for (auto _ : state) benchmark::DoNotOptimize(runVariant(variant, start, real.passes, app.gfx));
    }
    state.counters["passes"] = static_cast<double>(real.passes);
    state.counters["passes/s"] =
        benchmark::Counter(static_cast<double>(real.passes) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

const char* variantName(Variant variant) {
    switch (variant) {
        case Variant::physics: return "physics";
        case Variant::floor: return "floor";
        case Variant::stopTests: return "stop-tests";
        case Variant::plot: return "plot";
        case Variant::integrator: return "integrator";
    }
    return "?";
}

std::string integratorBenchmarkName(const BenchLine& line, Variant variant) {
    return std::string("integrator/") + line.key + "/" + variantName(variant);
}

long passesOf(const BenchLine& line) {
    BenchApp bench;
    setUpLine(bench.app, line);
    return traceOnce(bench.app).passes;
}

double traceSeconds(const BenchLine& line, int count) {
    BenchApp bench;
    setUpLine(bench.app, line);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) traceOnce(bench.app);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double floorPassesPerSecond(const BenchLine& line, double seconds) {
    BenchApp bench;
    setUpLine(bench.app, line);
    const long passes = traceOnce(bench.app).passes;
    prepareTrajectory(bench.app);
    const RunStart start = startOf(bench.app.sim);
    const auto t0 = std::chrono::steady_clock::now();
    long total = 0;
    double elapsed = 0;
    do {
        benchmark::DoNotOptimize(bareLoop<Variant::floor>(start, passes, bench.app.gfx));
        total += passes;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    } while (elapsed < seconds);
    return static_cast<double>(total) / elapsed;
}

void registerIntegratorBenchmarks(double minTime, int repetitions) {
    for (const BenchLine* line : integratorLines)
        for (Variant variant : allVariants)
            benchmark::RegisterBenchmark(integratorBenchmarkName(*line, variant).c_str(), integratorBenchmark, line,
                                         variant)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(minTime)
                ->Repetitions(repetitions);
}

}  // namespace kf::bench
