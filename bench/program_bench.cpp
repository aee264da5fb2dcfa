#include "bench/program_bench.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "bench/bench_lines.h"
#include "bench/integrator_bench.h"

namespace kf::bench {

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// The menu buttons the scripts click.
constexpr const char* clickStart = "klick Start\n";
constexpr const char* clickView = "klick Ansicht\n";
constexpr const char* clickFactors = "klick Faktoren\n";
constexpr const char* clickParticle = "klick Partikel\n";
constexpr const char* clickFile = "klick Datei\n";

// Electron, copper, vx 18, p 105: the slow electron of the integrator
// benchmarks.
std::string slowElectronSetup() {
    return std::string(clickParticle) + "klick Elektron\nklick Kupfer\nklick Okay\n" + clickFactors +
           "klick vx\ntype 18\nkey Enter\n"
           "klick \"p (Zahl)\"\ntype 105\nkey Enter\n"
           "klick Okay\n";
}

// A `pointer` line is printed when the program next waits for input after
// everything before it, so the time between two of them is the time the
// commands between them took.
std::string sessionScript() {
    std::string s = "pointer\n" + slowElectronSetup() + "pointer\n";
    for (int i = 0; i < sessionLines; ++i) s += clickStart;
    s += "pointer\n";
    s += std::string(clickView) + "klick schräg\nklick Okay\n";
    s += "pointer\n";
    s += std::string(clickFile) + "klick Sichern\nklick \"Datei 1\"\n";
    s += "pointer\n";
    s += std::string(clickFile) + "klick Laden\nklick \"Datei 1\"\n";
    s += "pointer\n";
    return s;
}
constexpr int sessionMarkers = 6;

std::string pacingScript() {
    return std::string("pointer\n") + clickFactors +
           "klick delay\ntype 1\nkey Enter\n"
           "klick Okay\n"
           "pointer\n" +
           clickStart + "pointer\n";
}
constexpr int pacingMarkers = 3;

struct RunResult {
    std::vector<double> markers;  // ms after the fork of the program
    long peakRss = 0;             // KiB
    fs::path dir;
};

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// A fresh directory with the driver file, so the slot files land there.
fs::path makeRunDirectory() {
    char name[] = "/tmp/kernflug-bench.XXXXXX";
    if (mkdtemp(name) == nullptr) fail(std::string("mkdtemp: ") + std::strerror(errno));
    const fs::path dir(name);
    fs::copy_file(fs::path(KF_DATA_DIR) / "VGA16.BGI", dir / "VGA16.BGI");
    return dir;
}

RunResult runOnce(const std::string& script, bool realTime) {
    RunResult result;
    result.dir = makeRunDirectory();
    {
        std::ofstream file(result.dir / "script.txt", std::ios::binary);
        file << script;
        if (!file) fail("cannot write the script");
    }

    int out[2], report[2];
    if (pipe(out) != 0 || pipe(report) != 0) fail(std::string("pipe: ") + std::strerror(errno));
    const std::string reportFd = std::to_string(report[1]);
    const std::string errPath = (result.dir / "stderr.txt").string();
    std::vector<const char*> argv{"kf_peak_rss", reportFd.c_str(), KF_HEADLESS_BIN, "script.txt"};
    if (realTime) argv.push_back("--real-time");
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(result.dir.c_str()) != 0 || err < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) _exit(126);
        close(out[0]);
        close(out[1]);
        close(report[0]);
        close(err);
        execv(KF_PEAK_RSS_BIN, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(out[1]);
    close(report[1]);

    // Stamp every marker line the moment it arrives.
    std::vector<Clock::time_point> stamps;
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const Clock::time_point now = Clock::now();
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
            if (pending.compare(0, 8, "pointer ") == 0) stamps.push_back(now);
    }
    close(out[0]);

    std::string reportText;
    for (;;) {
        const ssize_t n = read(report[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reportText.append(buffer, static_cast<std::size_t>(n));
    }
    close(report[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}

    long long forkNs = 0;
    int childStatus = -1;
    std::istringstream(reportText) >> forkNs >> result.peakRss >> childStatus;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || reportText.empty() || !WIFEXITED(childStatus) ||
        WEXITSTATUS(childStatus) != 0) {
        std::ifstream err(errPath);
        std::ostringstream text;
        text << err.rdbuf();
        fail("kernflug-headless failed: " + text.str());
    }
    const Clock::time_point forked{std::chrono::nanoseconds(forkNs)};
    for (const Clock::time_point& t : stamps)
        result.markers.push_back(std::chrono::duration<double, std::milli>(t - forked).count());
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

ProgramFigures measureProgram(int runs) {
    ProgramFigures f;
    f.runs = runs;

    std::vector<double> startup, starts, view, save, load, paced;
    std::vector<double> topLines, obliqueLines, startsBeyond, viewBeyond, loadBeyond;
    for (int i = 0; i < runs; ++i) {
        RunResult r = runOnce(sessionScript(), false);
        if (r.markers.size() != sessionMarkers) fail("the session script did not reach its end");
        const auto slotSize = fs::file_size(r.dir / "Kernflug.001");
        if (slotSize != static_cast<std::uintmax_t>(sessionLines) * 26)
            fail("the session saved " + std::to_string(slotSize) + " bytes, not 49 records");
        const std::vector<double>& m = r.markers;
        startup.push_back(m[0]);
        starts.push_back(m[2] - m[1]);
        view.push_back(m[3] - m[2]);
        save.push_back(m[4] - m[3]);
        load.push_back(m[5] - m[4]);
        f.peakRss = std::max(f.peakRss, r.peakRss);
        fs::remove_all(r.dir);
        // Right after the run, so that both see the same machine.
        topLines.push_back(traceSeconds(slowElectron, sessionLines) * 1000);
        obliqueLines.push_back(traceSeconds(slowElectronOblique, sessionLines) * 1000);
        startsBeyond.push_back(starts.back() - topLines.back());
        viewBeyond.push_back(view.back() - obliqueLines.back());
        loadBeyond.push_back(load.back() - obliqueLines.back());
    }
    for (int i = 0; i < runs; ++i) {
        RunResult r = runOnce(pacingScript(), true);
        if (r.markers.size() != pacingMarkers) fail("the pacing script did not reach its end");
        paced.push_back(r.markers[2] - r.markers[1]);
        fs::remove_all(r.dir);
    }

    f.startup = median(startup);
    f.starts = median(starts);
    f.view = median(view);
    f.save = median(save);
    f.load = median(load);
    f.pacedLine = median(paced);
    f.pacedPasses = passesOf(defaultAlpha);

    f.topLines = median(topLines);
    f.obliqueLines = median(obliqueLines);
    f.startsBeyond = median(startsBeyond);
    f.viewBeyond = median(viewBeyond);
    f.loadBeyond = median(loadBeyond);
    f.topPasses = passesOf(slowElectron);
    f.obliquePasses = passesOf(slowElectronOblique);
    return f;
}

}  // namespace kf::bench
