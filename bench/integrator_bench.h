#pragma once
// Passes per second of the trajectory integrator, beside bare loops that
// do the same floating-point work with less and less around it.
#include <string>

#include "bench/bench_lines.h"

namespace kf::bench {

// From the bare arithmetic up to the real traceTrajectory. Each step adds
// one thing the integrator does besides integrating, so the differences
// say what the integrator pays for it.
enum class Variant {
    physics,     // force and semi-implicit Euler step only
    floor,       // + the view terms: every floating-point operation of a pass
    stopTests,   // + the four stop tests, the finiteness and pass-limit tests
    plot,        // + rounding and the pixel store (PixelPlotter)
    integrator,  // traceTrajectory itself (+ delay and progress checks)
};

inline constexpr Variant allVariants[] = {Variant::physics, Variant::floor, Variant::stopTests, Variant::plot,
                                          Variant::integrator};
inline constexpr const BenchLine* integratorLines[] = {&defaultAlpha, &slowElectron, &slowElectronOblique};

const char* variantName(Variant variant);
std::string integratorBenchmarkName(const BenchLine& line, Variant variant);

// Passes of the line, and the time `count` traceTrajectory runs of it in a
// row take here.
long passesOf(const BenchLine& line);
double traceSeconds(const BenchLine& line, int count);

void registerIntegratorBenchmarks(double minTime, int repetitions);

// Passes per second of the floor loop on the line, run again and again for
// about `seconds`: what the beam's particles per second are set against.
double floorPassesPerSecond(const BenchLine& line, double seconds);

}  // namespace kf::bench
