// The beam on native threads, for the tool and the benchmarks. Apart from
// beam.cpp because the page's module has no threads: it runs the same
// BeamRunner in one Web Worker each.
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tools/auswertung/beam.h"

namespace kf {

BeamCounts runBeam(const BeamSetup& setup, unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // Chunks small enough to share out evenly at the end, large enough that
    // taking one costs nothing beside its particles.
    constexpr long chunk = 256;
    std::atomic<long> next{0};
    std::vector<BeamCounts> parts(threads);
    auto work = [&](BeamCounts& counts) {
        BeamRunner runner(setup);
        for (long first = next.fetch_add(chunk); first < setup.particles; first = next.fetch_add(chunk))
            runner.run(first, std::min(first + chunk, setup.particles), counts);
    };
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i) workers.emplace_back(work, std::ref(parts[i]));
    work(parts[0]);
    for (std::thread& worker : workers) worker.join();
    BeamCounts total;
    for (const BeamCounts& part : parts) addCounts(total, part);
    return total;
}

}  // namespace kf
