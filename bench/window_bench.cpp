#include "bench/window_bench.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/bench_lines.h"
#include "bench/integrator_bench.h"
#include "core/layout.h"
#include "platform/window_geometry.h"

extern char** environ;

namespace kf::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int screenW = 1920, screenH = 1080;
constexpr int delay = 5;
// The program presents at once when it starts to wait for input and then
// shows nothing until the next event: this long without a frame, it waits.
constexpr auto settled = std::chrono::milliseconds(400);
constexpr auto lineEnded = std::chrono::milliseconds(1500);

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::optional<std::string> findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// A child with the environment of this process and `extra` on top; its
// stdout and stderr go to /dev/null, or stderr to a pipe.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    void start(const std::vector<std::string>& argv, const std::vector<std::string>& extra, const fs::path& dir,
               bool pipeStderr = false) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (std::none_of(extra.begin(), extra.end(),
                             [&](const std::string& x) { return x.rfind(name + "=", 0) == 0; }))
                env.push_back(entry);
        }
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        int err[2] = {-1, -1};
        if (pipeStderr && pipe(err) != 0) fail(std::string("pipe: ") + std::strerror(errno));
        pid_ = fork();
        if (pid_ < 0) fail(std::string("fork: ") + std::strerror(errno));
        if (pid_ == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(pipeStderr ? err[1] : null, 2);
            if (chdir(dir.c_str()) != 0) _exit(126);
            execve(args[0], args.data(), envp.data());
            _exit(127);
        }
        if (pipeStderr) {
            close(err[1]);
            errFd_ = err[0];
        }
    }

    // Waits for the end; the exit status, -1 when killed.
    int wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waitpid(pid_, nullptr, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
            pid_ = -1;
        }
        if (errFd_ >= 0) close(errFd_);
        errFd_ = -1;
    }

    pid_t pid() const { return pid_; }
    int stderrFd() const { return errFd_; }

private:
    pid_t pid_ = -1;
    int errFd_ = -1;
};

// The first two cores this process may run on, as taskset -c takes them.
std::string firstTwoCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return "0,1";
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    if (cpus.size() < 2) return "";
    return std::to_string(cpus[0]) + "," + std::to_string(cpus[1]);
}

// utime + stime of a process and all its threads, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return utime + stime;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The X server with openbox and the window program on it, each held to
// the two cores; the hand (xdotool) is not.
class Desktop {
public:
    Desktop(std::string cpus, fs::path dir) : cpus_(std::move(cpus)), dir_(std::move(dir)) {
        for (const char* name : {"Xvfb", "openbox", "xdotool", "taskset", "timeout"}) {
            const auto found = findTool(name);
            if (!found) throw Missing(std::string(name) + " is not installed");
            tools_.push_back(*found);
        }
        for (int n = 200 + getpid() % 300;; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            display_ = ":" + std::to_string(n);
            break;
        }
        server_.start({tool("taskset"), "-c", cpus_, tool("Xvfb"), display_, "-screen", "0",
                       std::to_string(screenW) + "x" + std::to_string(screenH) + "x24", "-nolisten", "tcp"},
                      {}, dir_);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!fs::exists("/tmp/.X11-unix/X" + display_.substr(1))) {
            if (Clock::now() > deadline) fail("Xvfb did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        windowManager_.start({tool("taskset"), "-c", cpus_, tool("openbox"), "--sm-disable"}, {"DISPLAY=" + display_},
                             dir_);
        if (hand({"search", "--sync", "--class", "openbox"}).empty()) fail("openbox did not start");
    }

    ~Desktop() {
        stopProgram();
        windowManager_.stop();
        server_.stop();
    }

    struct Missing : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Starts the program with the software renderer and its frame log, and
    // switches it to full screen.
    void startProgram(const std::string& program) {
        program_.start({tool("taskset"), "-c", cpus_, program},
                       {"DISPLAY=" + display_, "LIBGL_ALWAYS_SOFTWARE=1", "KF_FRAME_LOG=1"}, dir_, true);
        reader_ = std::thread([this] { readFrames(program_.stderrFd()); });
        std::istringstream ids(hand({"search", "--sync", "--onlyvisible", "--name", "^Kernflug$"}));
        if (!(ids >> window_)) fail("the window did not show");
        waitUntilSettled();
        hand({"windowactivate", "--sync", window_});
        hand({"key", "alt+Return"});
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (hand({"getwindowgeometry", "--shell", window_}).find("WIDTH=1920\nHEIGHT=1080") == std::string::npos) {
            if (Clock::now() > deadline) fail("the window did not go to full screen");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        waitUntilSettled();
    }

    void stopProgram() {
        program_.stop();
        if (reader_.joinable()) reader_.join();
    }

    // Runs xdotool and returns what it printed.
    std::string hand(std::vector<std::string> args) {
        args.insert(args.begin(), {tool("timeout"), "20", tool("xdotool")});
        int out[2];
        if (pipe(out) != 0) fail("pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            setenv("DISPLAY", display_.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        return text;
    }

    // Moves to screen pixel (x, y) of the full-screen picture and clicks.
    void click(int x, int y) {
        moveTo(x, y);
        hand({"click", "1"});
        waitUntilSettled();
    }
    // To the middle of a button of the layout table.
    void moveTo(const layout::DialogLayout& screen, std::string_view german) {
        const layout::Rect& r = screen.find(german)->rect;
        moveTo(r.centreX(), r.centreY());
    }
    void click(const layout::DialogLayout& screen, std::string_view german) {
        const layout::Rect& r = screen.find(german)->rect;
        click(r.centreX(), r.centreY());
    }
    void moveTo(int x, int y) {
        const window::Point at = window::pixelCentre(window::pictureRect(screenW, screenH), x, y);
        hand({"mousemove", std::to_string(at.x), std::to_string(at.y)});
        waitUntilSettled();
    }
    void type(const std::string& keys) {
        hand({"key", keys});
        waitUntilSettled();
    }

    void waitUntilSettled() {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto [count, last] = frames();
            (void)count;
            if (Clock::now() - last > settled) return;
            if (Clock::now() > deadline) fail("the program did not come to rest");
        }
    }

    // How many frames were shown so far, and when the last one came.
    std::pair<std::size_t, Clock::time_point> frames() {
        std::lock_guard<std::mutex> lock(mutex_);
        return {frameCount_, lastFrame_};
    }

    pid_t programPid() const { return program_.pid(); }
    pid_t serverPid() const { return server_.pid(); }

private:
    std::string tool(const std::string& name) const {
        for (const std::string& t : tools_)
            if (fs::path(t).filename() == name) return t;
        return name;
    }

    // Stamps every frame line the moment it arrives.
    void readFrames(int fd) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            const Clock::time_point now = Clock::now();
            pending.append(buffer, static_cast<std::size_t>(n));
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
                if (pending.compare(0, 6, "frame ") == 0) {
                    ++frameCount_;
                    lastFrame_ = now;
                }
        }
    }

    std::string cpus_;
    fs::path dir_;
    std::vector<std::string> tools_;
    std::string display_;
    std::string window_;
    Child server_, windowManager_, program_;
    std::thread reader_;
    std::mutex mutex_;
    std::size_t frameCount_ = 0;
    Clock::time_point lastFrame_ = Clock::now();
};

}  // namespace

WindowFigures measureWindowPacing(int runs, std::string cpus, std::string program) {
    WindowFigures f;
#ifdef KF_WINDOW_BIN
    if (program.empty()) program = KF_WINDOW_BIN;
#endif
    if (program.empty()) {
        f.skipped = "the window program is not built";
        return f;
    }
    if (cpus.empty()) cpus = firstTwoCpus();
    if (cpus.empty()) {
        f.skipped = "this process may run on one core only";
        return f;
    }
    f.cpus = cpus;
    f.runs = runs;
    f.passes = passesOf(defaultAlpha);
    f.nominalMs = static_cast<double>(f.passes) * delay;

    char name[] = "/tmp/kernflug-window-bench.XXXXXX";
    if (mkdtemp(name) == nullptr) fail(std::string("mkdtemp: ") + std::strerror(errno));
    const fs::path dir(name);
    fs::copy_file(fs::path(KF_DATA_DIR) / "VGA16.BGI", dir / "VGA16.BGI");
    std::vector<double> lines, rates, cores;
    try {
        Desktop desktop(cpus, dir);
        desktop.startProgram(program);
        // "Faktoren", the delay field, 5, Enter, "Okay".
        desktop.click(layout::menu, "Faktoren");
        desktop.click(layout::parameters, "delay");
        desktop.type(std::to_string(delay));
        desktop.type("Return");
        desktop.click(layout::parameters, "Okay");
        desktop.moveTo(layout::menu, "Start");
        for (int i = 0; i < runs; ++i) {
            const long ticksBefore = cpuTicks(desktop.programPid()) + cpuTicks(desktop.serverPid());
            const std::size_t framesBefore = desktop.frames().first;
            const Clock::time_point clicked = Clock::now();
            desktop.hand({"click", "1"});
            const auto deadline = clicked + std::chrono::seconds(120);
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const auto [count, last] = desktop.frames();
                if (count > framesBefore && last > clicked && Clock::now() - last > lineEnded) break;
                if (Clock::now() > deadline) fail("the line did not end within 120 s");
            }
            const auto [count, last] = desktop.frames();
            const double seconds = std::chrono::duration<double>(last - clicked).count();
            const long ticks = cpuTicks(desktop.programPid()) + cpuTicks(desktop.serverPid()) - ticksBefore;
            lines.push_back(seconds * 1000);
            rates.push_back(static_cast<double>(count - framesBefore) / seconds);
            cores.push_back(static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds);
            if (lines.back() < 0.9 * f.nominalMs)
                fail("the line took " + std::to_string(lines.back()) + " ms: the delay was not set to 5");
        }
    } catch (const Desktop::Missing& missing) {
        f.skipped = missing.what();
    } catch (...) {
        fs::remove_all(dir);
        throw;
    }
    fs::remove_all(dir);
    f.lineMs = median(lines);
    f.framesPerSecond = median(rates);
    f.cores = median(cores);
    return f;
}

}  // namespace kf::bench
