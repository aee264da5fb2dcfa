// kernflug_bench: the integrator against its floor, then the whole program
// through kernflug-headless and the window program's pace on two cores,
// printed as one table.
//
//   kernflug_bench [--runs=N] [--no-program] [--no-integrator] [--no-window]
//                  [--window-cpus=A,B] [--window-program=PATH] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_lines.h"
#include "bench/integrator_bench.h"
#include "bench/program_bench.h"
#include "bench/window_bench.h"

namespace kf::bench {
namespace {

// Keeps every repetition's time per iteration and shows only progress, so
// that the figures can come out together in one table at the end.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                errors[name] = run.error_message;
                continue;
            }
            nsPerIteration[name].push_back(run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations));
        }
    }

    // Median over the repetitions; 0 when the benchmark did not run.
    double medianNs(const std::string& name) const {
        const auto it = nsPerIteration.find(name);
        if (it == nsPerIteration.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> nsPerIteration;
    std::map<std::string, std::string> errors;
};

std::string format(const char* fmt, double a, double b = 0, double c = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

void row(const std::string& figure, const std::string& measured, const std::string& reference,
         const std::string& result, const std::string& goal) {
    std::cout << "| " << figure << " | " << measured << " | " << reference << " | " << result << " | " << goal
              << " |\n";
}

const char* verdict(bool met) { return met ? "met" : "NOT met"; }

void integratorRows(const CollectingReporter& reporter) {
    for (const BenchLine* line : integratorLines) {
        const long passes = passesOf(*line);
        auto nsPerPass = [&](Variant v) { return reporter.medianNs(integratorBenchmarkName(*line, v)) / passes; };
        const double physics = nsPerPass(Variant::physics), floor = nsPerPass(Variant::floor);
        const double stops = nsPerPass(Variant::stopTests), plot = nsPerPass(Variant::plot);
        const double real = nsPerPass(Variant::integrator);
        if (real == 0 || floor == 0) continue;
        const std::string name = std::string(line->description) + ", " + std::to_string(passes) + " passes";
        const double ratio = floor / real;
        row("integrator: " + name, format("%.1f M passes/s (%.2f ns/pass)", 1e3 / real, real),
            format("floor %.1f M passes/s (%.2f ns/pass)", 1e3 / floor, floor), format("%.3f of floor", ratio),
            std::string(">= 0.90 of floor: ") + verdict(ratio >= 0.9));
        if (physics > 0 && stops > 0 && plot > 0)
            row("what stands between, " + std::string(line->key) + " (ns/pass)",
                format("plot %+.2f, stop tests %+.2f, delay and progress tests %+.2f", plot - stops, stops - floor,
                       real - plot),
                format("view terms %+.2f (inside the floor)", floor - physics),
                format("%.3f of the physics-only loop", physics / real), "");
    }
}

void programRows(const ProgramFigures& f) {
    const std::string median = "median of " + std::to_string(f.runs) + " runs";
    auto ms = [](double v) { return format("%.1f ms", v); };
    auto beyond = [&](const std::string& figure, double measured, double integration, double rest, long passes) {
        const std::string reference =
            integration > 0
                ? "integration " + ms(integration) + format(" (49 lines of %.0f passes)", static_cast<double>(passes))
                : "-";
        row(figure + " (" + median + ")", ms(measured), reference, ms(rest) + " beyond",
            std::string("< 50 ms beyond: ") + verdict(rest < 50));
    };
    beyond("start-up to the first input wait", f.startup, 0, f.startup, 0);
    beyond("49 x Start, slow electron, oben", f.starts, f.topLines, f.startsBeyond, f.topPasses);
    beyond("Ansicht -> schräg, replaying the 49 lines", f.view, f.obliqueLines, f.viewBeyond, f.obliquePasses);
    beyond("Sichern, 49-line slot", f.save, 0, f.save, 0);
    beyond("Laden, 49-line slot (replayed schräg)", f.load, f.obliqueLines, f.loadBeyond, f.obliquePasses);
    const double ratio = f.pacedLine / static_cast<double>(f.pacedPasses);
    row("pacing: --real-time, delay 1, default line (" + median + ")", ms(f.pacedLine),
        format("%.0f passes x 1 ms", static_cast<double>(f.pacedPasses)), format("%.4f", ratio),
        std::string("1.00 .. 1.02: ") + verdict(ratio >= 1.0 && ratio <= 1.02));
    const double mib = static_cast<double>(f.peakRss) / 1024;
    row("peak resident size over the 49-line session (largest of " + std::to_string(f.runs) + " runs)",
        format("%.1f MiB", mib), format("%.0f KiB", static_cast<double>(f.peakRss)), "-",
        std::string("< 20 MiB: ") + verdict(mib < 20));
}

void windowRow(const WindowFigures& f) {
    const std::string figure = "window pacing: delay 5, default line, full screen 1920x1080, LIBGL_ALWAYS_SOFTWARE=1";
    if (!f.skipped.empty()) {
        row(figure, "skipped: " + f.skipped, "-", "-", "<= 1.05");
        return;
    }
    const double ratio = f.lineMs / f.nominalMs;
    row(figure + ", taskset -c " + f.cpus + " (median of " + std::to_string(f.runs) + " runs)",
        format("%.0f ms, %.0f frames/s, %.2f cores", f.lineMs, f.framesPerSecond, f.cores),
        format("%.0f passes x 5 ms = %.0f ms", static_cast<double>(f.passes), f.nominalMs), format("%.3f", ratio),
        std::string("<= 1.05: ") + verdict(ratio <= 1.05));
}

}  // namespace
}  // namespace kf::bench

int main(int argc, char** argv) {
    using namespace kf::bench;
    int runs = 5;
    bool program = true, integrator = true, window = true;
    std::string windowCpus, windowProgram;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strcmp(argv[i], "--no-program") == 0)
            program = false;
        else if (std::strcmp(argv[i], "--no-integrator") == 0)
            integrator = false;
        else if (std::strcmp(argv[i], "--no-window") == 0)
            window = false;
        else if (std::strncmp(argv[i], "--window-cpus=", 14) == 0)
            windowCpus = argv[i] + 14;
        else if (std::strncmp(argv[i], "--window-program=", 17) == 0)
            windowProgram = argv[i] + 17;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;

    CollectingReporter reporter;
    if (integrator) {
        std::cerr << "integrator benchmarks ...\n";
        registerIntegratorBenchmarks(0.2, 5);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const auto& [name, message] : reporter.errors) std::cerr << name << ": " << message << '\n';
    }
    ProgramFigures figures;
    if (program) {
        std::cerr << "whole program, " << runs << " runs of each script ...\n";
        try {
            figures = measureProgram(runs);
        } catch (const std::exception& error) {
            std::cerr << "kernflug_bench: " << error.what() << '\n';
            return 1;
        }
    }
    WindowFigures windowFigures;
    if (window) {
        std::cerr << "window pacing on two cores, " << std::min(runs, 3) << " lines ...\n";
        try {
            windowFigures = measureWindowPacing(std::min(runs, 3), windowCpus, windowProgram);
        } catch (const std::exception& error) {
            std::cerr << "kernflug_bench: " << error.what() << '\n';
            return 1;
        }
    }

    std::cout << "\n| Figure | Measured | Reference | Result | Goal |\n|---|---|---|---|---|\n";
    if (integrator) integratorRows(reporter);
    if (program) programRows(figures);
    if (window) windowRow(windowFigures);
    benchmark::Shutdown();
    return reporter.errors.empty() ? 0 : 1;
}
