// kf_beam_rate: the beam's particles per second natively, on one thread and
// on several, against the integrator's floor, for bench/web/beam_bench.py,
// which sets the page's figures beside them. Prints one JSON object.
//
//   kf_beam_rate [THREADS...]     (default 1 2 4 8, as far as the machine has cores)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_lines.h"
#include "bench/integrator_bench.h"
#include "tools/auswertung/beam.h"

namespace {

struct Rate {
    double particlesPerSecond;
    double passesPerSecond;
    double seconds;
};

Rate beamRate(long particles, unsigned threads) {
    kf::BeamSetup setup;  // alpha, gold, vx 50, radius 231 fm
    setup.particles = particles;
    const auto t0 = std::chrono::steady_clock::now();
    const kf::BeamCounts counts = kf::runBeam(setup, threads);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return {counts.done / seconds, counts.passes / seconds, seconds};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<unsigned> threads;
    for (int i = 1; i < argc; ++i) threads.push_back(static_cast<unsigned>(std::atoi(argv[i])));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (threads.empty())
        for (unsigned t : {1u, 2u, 4u, 8u})
            if (t <= cores) threads.push_back(t);

    const double floor = kf::bench::floorPassesPerSecond(kf::bench::defaultAlpha, 1.0);
    std::printf("{\"cores\": %u, \"floorPassesPerSecond\": %.0f, \"threads\": {", cores, floor);
    for (std::size_t i = 0; i < threads.size(); ++i) {
        // Enough particles for a second or two on any of them.
        const Rate r = beamRate(50'000 * static_cast<long>(threads[i]), threads[i]);
        std::printf("%s\"%u\": {\"particlesPerSecond\": %.0f, \"passesPerSecond\": %.0f}", i ? ", " : "", threads[i],
                    r.particlesPerSecond, r.passesPerSecond);
    }
    const unsigned eight = std::min(8u, cores);
    const Rate million = beamRate(1'000'000, eight);
    std::printf("}, \"millionThreads\": %u, \"millionSeconds\": %.3f}\n", eight, million.seconds);
}
