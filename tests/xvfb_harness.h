#pragma once
// The window program under a virtual X server, worked with xdotool as a
// user works it, and its picture read back from the server and compared
// with what the headless runner shows after the same input. Tests built on
// this are skipped where Xvfb, xdotool or ImageMagick's import is missing.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/layout.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "platform/window_geometry.h"
#include "tests/headless_harness.h"

namespace kf::test {

inline std::optional<std::string> findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

inline bool pathExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// How far a picture read back from the window is from the expected one.
struct ScreenDifference {
    int pixels = -1;    // screen pixels with any window pixel wrong; -1: no picture
    int barPixels = 0;  // window pixels around the picture that are not black
    int left = 640, top = 480, right = -1, bottom = -1;
    bool none() const { return pixels == 0 && barPixels == 0; }
    std::string describe() const {
        if (pixels < 0) return "no picture could be read from the window";
        std::string s = std::to_string(pixels) + " pixels differ";
        if (pixels > 0)
            s += " in " + std::to_string(left) + ".." + std::to_string(right) + " x " + std::to_string(top) + ".." +
                 std::to_string(bottom);
        if (barPixels > 0) s += ", " + std::to_string(barPixels) + " window pixels beside the picture not black";
        return s;
    }
};

// What the window showed, as captured from the X server.
struct WindowPicture {
    int w = 0, h = 0;
    std::string rgb;  // w * h * 3 bytes
    bool valid() const { return w > 0 && h > 0 && rgb.size() == static_cast<std::size_t>(w) * h * 3; }
    std::uint32_t at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
        return static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[i])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[i + 1])) << 8 |
               static_cast<unsigned char>(rgb[i + 2]);
    }
};

inline int paletteIndexOf(std::uint32_t rgb) {
    for (int c = 0; c < 16; ++c)
        if (palette[c] == rgb) return c;
    return -1;
}

// The screen pixels, first to last along one axis, that linear filtering
// can mix into window pixel `offset` of a picture `size` window pixels long,
// drawn at `scale` times `screenSize` and scaled down to `size`. Filtering
// mixes the two texels whose centres are nearest to the sample point; an
// eighth of a texel more allows for the renderer's rounding.
inline std::pair<int, int> filterReach(int offset, int size, int screenSize, int scale) {
    const int texels = scale * screenSize;
    const double u = (offset + 0.5) * texels / size;
    constexpr double slack = 0.125;
    const int first = std::max(0, static_cast<int>(std::floor(u - 1.5 - slack)) + 1);
    const int last = std::min(texels - 1, static_cast<int>(std::ceil(u + 0.5 + slack)) - 1);
    return {first / scale, last / scale};
}

// Every window pixel is compared, not one per screen pixel. A picture
// scaled by a whole factor shows each screen pixel as a block of one colour,
// and a blurred or misplaced one fails here. A picture scaled to an uneven
// size is filtered: a window pixel whose filter reaches screen pixels of one
// colour only must be exactly that colour, any other must lie, channel by
// channel, between the colours it reaches. So uniform areas are exact and an
// edge is blurred over no more than the filter's two window pixels.
inline ScreenDifference compareWithScreen(const WindowPicture& shown, const std::vector<std::uint8_t>& expected,
                                          std::vector<bool>* wrongPixels = nullptr) {
    ScreenDifference d;
    if (!shown.valid() || expected.size() != 640u * 480u) return d;
    const window::Rect rect = window::pictureRect(shown.w, shown.h);
    const bool whole = window::wholeScale(rect) > 0;
    const int scale = window::renderScale(rect);
    std::vector<std::pair<int, int>> columns(static_cast<std::size_t>(std::max(rect.w, 0)));
    for (int x = 0; x < rect.w; ++x) columns[static_cast<std::size_t>(x)] = filterReach(x, rect.w, 640, scale);
    auto withinReach = [&](int x, int y, std::uint32_t rgb) {
        const auto [left, right] = columns[static_cast<std::size_t>(x - rect.x)];
        const auto [top, bottom] = filterReach(y - rect.y, rect.h, 480, scale);
        int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
        for (int sy = top; sy <= bottom; ++sy)
            for (int sx = left; sx <= right; ++sx) {
                const std::uint32_t c = palette[expected[static_cast<std::size_t>(sy * 640 + sx)] & 0x0F];
                for (int k = 0; k < 3; ++k) {
                    const int v = static_cast<int>(c >> (16 - 8 * k) & 0xFF);
                    low[k] = std::min(low[k], v);
                    high[k] = std::max(high[k], v);
                }
            }
        // One level either way for the filter's fixed-point weights, where
        // colours are mixed at all.
        for (int k = 0; k < 3; ++k) {
            const int v = static_cast<int>(rgb >> (16 - 8 * k) & 0xFF);
            const int tolerance = low[k] == high[k] ? 0 : 1;
            if (v < low[k] - tolerance || v > high[k] + tolerance) return false;
        }
        return true;
    };
    std::vector<bool> local;
    std::vector<bool>& wrong = wrongPixels ? *wrongPixels : local;
    wrong.assign(640 * 480, false);
    d.pixels = 0;
    for (int y = 0; y < shown.h; ++y)
        for (int x = 0; x < shown.w; ++x) {
            const std::uint32_t rgb = shown.at(x, y);
            if (!window::onPicture(rect, x + 0.5, y + 0.5)) {
                if (rgb != 0) ++d.barPixels;
                continue;
            }
            const window::Point p = window::screenPixelAt(rect, x + 0.5, y + 0.5);
            const std::size_t i = static_cast<std::size_t>(p.y * 640 + p.x);
            if (wrong[i]) continue;
            if (whole ? palette[expected[i] & 0x0F] == rgb : withinReach(x, y, rgb)) continue;
            wrong[i] = true;
            ++d.pixels;
            d.left = std::min(d.left, p.x);
            d.top = std::min(d.top, p.y);
            d.right = std::max(d.right, p.x);
            d.bottom = std::max(d.bottom, p.y);
        }
    return d;
}

// The window's picture scaled back to 640x480 (one sample per screen
// pixel), colours outside the palette shown as light magenta.
inline std::vector<std::uint8_t> scaledBack(const WindowPicture& shown) {
    std::vector<std::uint8_t> out(640 * 480, 13);
    if (!shown.valid()) return out;
    const window::Rect rect = window::pictureRect(shown.w, shown.h);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const window::Point at = window::pixelCentre(rect, x, y);
            const int c = paletteIndexOf(shown.at(std::min(at.x, shown.w - 1), std::min(at.y, shown.h - 1)));
            out[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(c < 0 ? 13 : c);
        }
    return out;
}

// A window manager's close request (WM_DELETE_WINDOW), for a server that
// runs none. libX11 is there wherever the window program runs; it is loaded
// here so that the tests need not link it.
inline bool sendCloseRequest(const std::string& display, unsigned long window) {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11) return false;
    using OpenDisplay = void* (*)(const char*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using SendEvent = int (*)(void*, unsigned long, int, long, void*);
    using Flush = int (*)(void*);
    using CloseDisplay = int (*)(void*);
    const auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    const auto internAtom = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    const auto sendEvent = reinterpret_cast<SendEvent>(dlsym(x11, "XSendEvent"));
    const auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
    bool sent = false;
    if (openDisplay && internAtom && sendEvent && flush && closeDisplay) {
        if (void* dpy = openDisplay(display.c_str())) {
            // XClientMessageEvent, laid out as Xlib.h has it on LP64.
            struct {
                int type;
                unsigned long serial;
                int sendEvent;
                void* display;
                unsigned long window;
                unsigned long messageType;
                int format;
                long data[5];
            } message{};
            static_assert(sizeof(message) <= 192, "fits an XEvent");
            alignas(long) unsigned char event[192] = {};
            message.type = 33;  // ClientMessage
            message.display = dpy;
            message.window = window;
            message.messageType = internAtom(dpy, "WM_PROTOCOLS", 0);
            message.format = 32;
            message.data[0] = static_cast<long>(internAtom(dpy, "WM_DELETE_WINDOW", 0));
            message.data[1] = 0;  // CurrentTime
            std::memcpy(event, &message, sizeof message);
            sent = sendEvent(dpy, window, 0, 0, event) != 0;
            flush(dpy);
            closeDisplay(dpy);
        }
    }
    dlclose(x11);
    return sent;
}

class XvfbTest : public ::testing::Test {
public:
    // The server of a suite: a 1600x1200 screen without a window manager,
    // unless the suite starts another with its own SetUpTestSuite.
    static void SetUpTestSuite() { startServer(1600, 1200, false); }

    // With `windowManager`, openbox runs on the server, so that full screen
    // and the window manager's keys work as on a desktop.
    static void startServer(int width, int height, bool windowManager) {
        serverWidth = width;
        serverHeight = height;
        missing_.clear();
        std::vector<std::string> needed = {"Xvfb", "xdotool", "import", "timeout"};
        if (windowManager) needed.push_back("openbox");
        for (const std::string& name : needed) {
            const auto found = findTool(name);
            if (!found) {
                missing_ = std::string(name) + " is not installed";
                return;
            }
            tools_[name] = *found;
        }
        // A display number of our own: free of sockets and lock files.
        for (int attempt = 0, n = 100 + getpid() % 500; attempt < 20; ++attempt, ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (pathExists(socket) || pathExists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            server_ = new ChildProcess;
            server_->start(
                tools_["Xvfb"],
                {":" + std::to_string(n), "-screen", "0",
                 std::to_string(serverWidth) + "x" + std::to_string(serverHeight) + "x24", "-nolisten", "tcp"},
                "/", {}, false);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (server_->running() && !pathExists(socket) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (server_->running() && pathExists(socket)) {
                display_ = ":" + std::to_string(n);
                if (windowManager && !startWindowManager()) missing_ = "openbox did not start";
                return;
            }
            stopServer();
        }
        missing_ = "Xvfb did not start";
    }

    static bool startWindowManager() {
        windowManager_ = new ChildProcess;
        windowManager_->start(tools_["openbox"], {"--sm-disable"}, "/", {"DISPLAY=" + display_}, false);
        // Openbox's own window shows that it has taken the screen.
        const RunResult up =
            runProgram(tools_["timeout"], {"10", tools_["xdotool"], "search", "--sync", "--class", "openbox"}, "/", 15,
                       {"DISPLAY=" + display_});
        return up.status == 0 && windowManager_->running();
    }

    static void TearDownTestSuite() { stopServer(); }

    // Xvfb removes its socket and lock file only when it may end by itself.
    static void stopServer() {
        if (windowManager_ && windowManager_->pid() > 0) windowManager_->terminate(5);
        delete windowManager_;
        windowManager_ = nullptr;
        if (server_ && server_->pid() > 0) server_->terminate(5);
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
#ifndef KF_WINDOW_BIN
        GTEST_SKIP() << "the window program is not built";
#endif
        if (!missing_.empty()) GTEST_SKIP() << missing_;
    }

    RunResult tool(const std::string& name, std::vector<std::string> args, double seconds = 20) {
        args.insert(args.begin(), {std::to_string(static_cast<int>(seconds)), tools_[name]});
        return runProgram(tools_["timeout"], args, folder.dir(), seconds + 5, {"DISPLAY=" + display_});
    }

    RunResult xdotool(std::vector<std::string> args) { return tool("xdotool", std::move(args)); }

    // Starts the program in the fixture folder and finds its window; false
    // when it did not show.
    bool startProgram(std::vector<std::string> environment = {}) {
#ifdef KF_WINDOW_BIN
        // The system's display libraries (D-Bus, X) keep memory to the end on
        // purpose; in a sanitizer build that would be reported as our leak.
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
        environment.push_back("DISPLAY=" + display_);
        // The window follows the desktop's language; the pictures it is
        // compared with are German unless a test asks for another.
        const bool languageGiven = std::any_of(environment.begin(), environment.end(),
                                               [](const std::string& e) { return e.rfind("LANGUAGE=", 0) == 0; });
        if (!languageGiven) environment.push_back("LANGUAGE=de");
        program.start(KF_WINDOW_BIN, {}, folder.dir(), environment);
#endif
        const RunResult found = xdotool({"search", "--sync", "--onlyvisible", "--name", "Kernflug"});
        std::istringstream ids(found.out);
        if (!(ids >> windowId)) return false;
        readGeometry();
        return windowW > 0 && windowH > 0;
    }

    void readGeometry() {
        const RunResult geometry = xdotool({"getwindowgeometry", "--shell", windowId});
        std::istringstream lines(geometry.out);
        std::string line;
        while (std::getline(lines, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X") windowX = value;
            if (key == "Y") windowY = value;
            if (key == "WIDTH") windowW = value;
            if (key == "HEIGHT") windowH = value;
        }
    }

    window::Rect picture() const { return window::pictureRect(windowW, windowH); }

    // The window's content as the X server has it.
    WindowPicture capture() {
        WindowPicture shot;
        readGeometry();  // the size may have changed since the last look
        if (tool("import", {"-window", windowId, "-depth", "8", "rgb:window.rgb"}).status != 0) return shot;
        shot.rgb = folder.readFile("window.rgb");
        shot.w = windowW;
        shot.h = windowH;
        return shot;
    }

    // Waits until the window shows `expected`, at most `seconds`.
    ScreenDifference waitForScreen(const std::vector<std::uint8_t>& expected, double seconds = 15,
                                   WindowPicture* last = nullptr) {
        ScreenDifference d;
        WindowPicture shot;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        for (;;) {
            shot = capture();
            d = compareWithScreen(shot, expected);
            if (d.none() || std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        if (last) *last = std::move(shot);
        return d;
    }

    // Keeps the expected picture, the one shown and their difference in a
    // folder of its own that outlives the test; returns the folder.
    std::string keepPictures(const std::string& name, const std::vector<std::uint8_t>& expected,
                             const WindowPicture& shown) {
        if (failureDir_.empty()) {
            std::string templ = (std::filesystem::temp_directory_path() / "kernflug-window-XXXXXX").string();
            if (!mkdtemp(templ.data())) return "(no folder could be made)";
            failureDir_ = templ;
        }
        const std::vector<std::uint8_t> back = scaledBack(shown);
        // Light red where the window is wrong, dark grey for the rest of
        // the drawing, so the place is easy to find.
        std::vector<bool> wrong;
        compareWithScreen(shown, expected, &wrong);
        std::vector<std::uint8_t> difference(640 * 480, 0);
        for (std::size_t i = 0; i < difference.size(); ++i)
            difference[i] = !wrong.empty() && wrong[i] ? 12 : expected[i] == 0 ? 0 : 8;
        writeIndexedPng(failureDir_ + "/" + name + "-expected.png", expected.data(), 640, 480);
        writeIndexedPng(failureDir_ + "/" + name + "-shown.png", back.data(), 640, 480);
        writeIndexedPng(failureDir_ + "/" + name + "-difference.png", difference.data(), 640, 480);
        return failureDir_;
    }

    static inline int serverWidth = 0;
    static inline int serverHeight = 0;
    static inline ChildProcess* server_ = nullptr;
    static inline ChildProcess* windowManager_ = nullptr;
    static inline std::string display_;
    static inline std::string missing_;
    static inline std::map<std::string, std::string> tools_;

    Fixture folder;
    ChildProcess program;
    std::string windowId;
    int windowX = 0, windowY = 0, windowW = 0, windowH = 0;

private:
    std::string failureDir_;
};

// A session of input worked through the window and, for comparison, through
// the headless runner. Each step is one thing the hand does; after each the
// window must show what the headless runner shows after the same input, and
// the next step waits for that, so no input is sent before the program has
// taken the one before.
class Session {
public:
    explicit Session(XvfbTest& test) : test_(test) {}

    // The hand moves the pointer onto screen pixel (x, y).
    Session& move(int x, int y, std::string what = {}) {
        return add("move " + xy(x, y), what.empty() ? "move to " + xy(x, y) : what, [this, x, y](Runner& r) {
            const window::Point at = window::pixelCentre(r.test.picture(), x, y);
            r.test.xdotool({"mousemove", "--window", r.test.windowId, std::to_string(at.x), std::to_string(at.y)});
        });
    }

    // The hand moves by (dx, dy) screen pixels from where the system pointer
    // is; the pointer is then expected at (x, y).
    Session& nudge(int dx, int dy, int x, int y) {
        return add("move " + xy(x, y), "nudge by " + xy(dx, dy), [dx, dy](Runner& r) {
            const window::Rect rect = r.test.picture();
            r.test.xdotool(
                {"mousemove_relative", "--", std::to_string(dx * rect.w / 640), std::to_string(dy * rect.h / 480)});
        });
    }

    Session& down(std::string what = "press") {
        return add("down left", what, [](Runner& r) { r.test.xdotool({"mousedown", "1"}); });
    }
    Session& up(std::string what = "release") {
        return add("up left", what, [](Runner& r) { r.test.xdotool({"mouseup", "1"}); });
    }
    // The release sent without waiting for the picture: what the press
    // started (a slow line) still runs when the next step comes.
    Session& upWithoutWaiting(std::string what = "release") {
        steps_.push_back({"up left", std::move(what), [](Runner& r) { r.test.xdotool({"mouseup", "1"}); }, false});
        return *this;
    }
    Session& rightDown() {
        return add("down right", "right press", [](Runner& r) { r.test.xdotool({"mousedown", "3"}); });
    }
    Session& rightUp() {
        return add("up right", "right release", [](Runner& r) { r.test.xdotool({"mouseup", "3"}); });
    }

    Session& click(int x, int y, const std::string& what) {
        move(x, y, what + ": move");
        down(what + ": press");
        return up(what + ": release");
    }
    // To, or on, the middle of a button of the layout table; the step is
    // named by the label unless told otherwise.
    Session& move(const layout::DialogLayout& screen, std::string_view german, const std::string& what = {}) {
        const layout::Rect& r = screen.find(german)->rect;
        return move(r.centreX(), r.centreY(), what.empty() ? std::string(german) : what);
    }
    Session& click(const layout::DialogLayout& screen, std::string_view german, const std::string& what = {}) {
        const layout::Rect& r = screen.find(german)->rect;
        return click(r.centreX(), r.centreY(), what.empty() ? std::string(german) : what);
    }

    // Typed text, one key at a time; keysym names for the characters the
    // headless script writes differently.
    Session& type(const std::string& text) {
        for (const char c : text) {
            const std::string s(1, c);
            std::string keysym = s;
            if (c == ',') keysym = "comma";
            if (c == '.') keysym = "period";
            if (c == '-') keysym = "minus";
            if (c == '+') keysym = "plus";
            add("key " + s, "type " + s, [keysym](Runner& r) { r.test.xdotool({"key", keysym}); });
        }
        return *this;
    }
    Session& enter() {
        return add("key Enter", "Enter", [](Runner& r) { r.test.xdotool({"key", "Return"}); });
    }
    // Something done to the window that the headless runner has no input
    // for; the picture must stay as it was.
    Session& act(const std::string& what, std::function<void(XvfbTest&)> action) {
        return add("", what, [action](Runner& r) { action(r.test); });
    }

    // Input sent without waiting for the picture afterwards (the window
    // goes away, or what it shows is checked otherwise).
    Session& last(const std::string& what, std::function<void(XvfbTest&)> action) {
        steps_.push_back({"", what, [action](Runner& r) { action(r.test); }, false});
        return *this;
    }

    // Runs the session headless (a shot after every step), then in the
    // window, comparing after every step. Stops at the first difference
    // and reports it with the folder of pictures.
    void run(double secondsPerStep = 15) {
        std::string script;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            if (!steps_[i].headless.empty()) script += steps_[i].headless + "\n";
            if (steps_[i].compare) script += "shot " + shotName(i) + "\n";
        }
        const RunResult headless = headlessFolder_.runScript(script, {}, 120);
        ASSERT_EQ(headless.status, 0) << headless.err;

        Runner runner{test_};
        std::vector<std::uint8_t> previous;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            const Step& step = steps_[i];
            step.action(runner);
            if (!step.compare) continue;
            std::vector<std::uint8_t> expected;
            int w = 0, h = 0;
            ASSERT_TRUE(readPngAsIndices(headlessFolder_.path(shotName(i)).string(), expected, w, h));
            // A step that changes nothing visible cannot be waited for; a
            // moment lets the program take it before the next comes.
            if (expected == previous) std::this_thread::sleep_for(std::chrono::milliseconds(150));
            WindowPicture shown;
            const ScreenDifference d = test_.waitForScreen(expected, secondsPerStep, &shown);
            if (!d.none()) {
                const std::string name = "step" + std::to_string(i + 1);
                FAIL() << "step " << i + 1 << " (" << step.what << "): " << d.describe() << "; pictures " << name
                       << "-*.png in " << test_.keepPictures(name, expected, shown);
            }
            previous = std::move(expected);
        }
    }

    // The headless run's folder, for comparing the files it wrote.
    const Fixture& headlessFolder() const { return headlessFolder_; }

private:
    struct Runner {
        XvfbTest& test;
    };
    struct Step {
        std::string headless;
        std::string what;
        std::function<void(Runner&)> action;
        bool compare = true;
    };

    static std::string xy(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    static std::string shotName(std::size_t i) { return "step" + std::to_string(i + 1) + ".png"; }

    Session& add(std::string headless, std::string what, std::function<void(Runner&)> action) {
        steps_.push_back({std::move(headless), std::move(what), std::move(action), true});
        return *this;
    }

    XvfbTest& test_;
    Fixture headlessFolder_;
    std::vector<Step> steps_;
};

}  // namespace kf::test
