// Passes per second of the integrator on the benchmark lines, the same
// source built natively and for the web, so that the two can be compared
// in one run. Natively it prints one JSON line; in the browser the page
// calls kf::bench::integratorRate by its exported (mangled) name.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_lines.h"
#include "sim/trajectory.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define KF_EXPORT_CPP EMSCRIPTEN_KEEPALIVE
#else
#define KF_EXPORT_CPP
#endif

namespace {

const kf::bench::BenchLine* const lines[] = {&kf::bench::defaultAlpha, &kf::bench::slowElectron,
                                             &kf::bench::slowElectronOblique};

}  // namespace

namespace kf::bench {

// Runs the line again and again for about `seconds`; passes per second.
// Its name is in the program's namespace, so the web build instruments it
// for suspending as it does the program's own line command; the pass loop
// it reaches is left alone in both.
KF_EXPORT_CPP double watchedIntegratorRate(int line, double seconds, int watchNearest);

KF_EXPORT_CPP double integratorRate(int line, double seconds) { return watchedIntegratorRate(line, seconds, 0); }

// The same with the nearest approach watched, as when a line is drawn for a
// screen reader.
KF_EXPORT_CPP double watchedIntegratorRate(int line, double seconds, int watchNearest) {
    const Watch watch = watchNearest ? Watch::nearest : Watch::none;
    kf::bench::BenchApp bench;
    kf::bench::setUpLine(bench.app, *lines[line]);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    long passes = 0;
    double elapsed = 0;
    do {
        kf::prepareTrajectory(bench.app);
        passes += kf::traceTrajectory(bench.app, maxTracePasses, watch).passes;
        elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    } while (elapsed < seconds);
    return static_cast<double>(passes) / elapsed;
}

}  // namespace kf::bench

#ifndef __EMSCRIPTEN__
int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    std::printf("{");
    for (int i = 0; i < 3; ++i)
        std::printf("%s\"%s\": %.0f", i ? ", " : "", lines[i]->key, kf::bench::integratorRate(i, seconds));
    std::printf(", \"electron-watched\": %.0f", kf::bench::watchedIntegratorRate(1, seconds, 1));
    std::printf("}\n");
}
#endif
