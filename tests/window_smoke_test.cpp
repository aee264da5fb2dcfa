// The window program under a virtual X server: what it shows, what reaches
// it, how it ends. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/png_writer.h"
#include "platform/sdl/window_geometry.h"
#include "platform/surface.h"
#include "tests/headless_harness.h"

namespace kf {
namespace {

using window::pictureRect;
using window::Rect;

// ---- the arithmetic of the picture in the window --------------------------

TEST(WindowGeometry, PictureIsAWholeMultipleCentredInTheWindow) {
    struct Case {
        int w, h;
        Rect expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1279, 960, {319, 240, 640, 480}},   // not quite 2x: 1x with bars
        {1920, 1080, {320, 60, 1280, 960}},  // wide: bars left and right too
        {2000, 1000, {360, 20, 1280, 960}},  // 3x fits across, only 2x down
        {3000, 2000, {220, 40, 2560, 1920}},
        {320, 480, {0, 120, 320, 240}},      // below 1x: the largest 4:3 fit
        {640, 100, {253, 0, 133, 100}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(pictureRect(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(WindowGeometry, WindowPositionsMapOntoScreenPixelsAndBack) {
    const Rect twice = pictureRect(1920, 1080);  // {320, 60, 1280, 960}
    struct Case {
        double px, py;
        window::Point expected;
    };
    const Case cases[] = {
        {320, 60, {0, 0}},        {321.9, 61.9, {0, 0}},    {322, 62, {1, 1}},
        {1599.5, 1019.5, {639, 479}},
        {0, 0, {0, 0}},           // on the bars: the nearest edge pixel
        {1900, 1070, {639, 479}}, {1000, 10, {340, 0}},     {-50, 500, {0, 220}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window::screenPixelAt(twice, c.px, c.py), c.expected) << c.px << "," << c.py;

    // At whole scales every screen pixel has window pixels of its own.
    for (const Rect& r : {twice, pictureRect(640, 480), pictureRect(1000, 700), pictureRect(2000, 1500)})
        for (const window::Point p : {window::Point{0, 0}, window::Point{83, 60}, window::Point{639, 479},
                                      window::Point{320, 240}}) {
            const window::Point centre = window::pixelCentre(r, p.x, p.y);
            EXPECT_TRUE(window::onPicture(r, centre.x, centre.y));
            // A warped pointer lands on whole window pixels.
            EXPECT_EQ(window::screenPixelAt(r, centre.x + 0.5, centre.y + 0.5), p)
                << r.w << ": " << p.x << "," << p.y;
        }
    EXPECT_FALSE(window::onPicture(twice, 319.9, 500));
    EXPECT_FALSE(window::onPicture(twice, 1600, 500));
}

TEST(WindowGeometry, TwiceTheSizeWhereTheDesktopHoldsIt) {
    EXPECT_EQ(window::initialScale(1600, 1200), 2);
    EXPECT_EQ(window::initialScale(1920, 1040), 2);
    EXPECT_EQ(window::initialScale(1280, 960), 1);  // no room for the title bar
    EXPECT_EQ(window::initialScale(1366, 740), 1);
    EXPECT_EQ(window::initialScale(1024, 2000), 1);
}

// ---- the window program under Xvfb -----------------------------------------

std::optional<std::string> findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class WindowSmoke : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "xdotool", "import", "timeout"}) {
            const auto found = findTool(tool);
            if (!found) {
                missing_ = std::string(tool) + " is not installed";
                return;
            }
            tools_[tool] = *found;
        }
        // A display number of our own: free of sockets and lock files.
        for (int attempt = 0, n = 100 + getpid() % 500; attempt < 20; ++attempt, ++n) {
            if (exists("/tmp/.X11-unix/X" + std::to_string(n)) || exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            server_ = new test::ChildProcess;
            server_->start(tools_["Xvfb"], {":" + std::to_string(n), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"},
                           "/", {}, false);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (server_->running() && !exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (server_->running() && exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                display_ = ":" + std::to_string(n);
                return;
            }
            stopServer();
        }
        missing_ = "Xvfb did not start";
    }

    static void TearDownTestSuite() { stopServer(); }

    // Xvfb removes its socket and lock file only when it may end by itself.
    static void stopServer() {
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

    test::RunResult tool(const std::string& name, std::vector<std::string> args, double seconds = 20) {
        args.insert(args.begin(), {std::to_string(static_cast<int>(seconds)), tools_[name]});
        return test::runProgram(tools_["timeout"], args, folder.dir(), seconds + 5, {"DISPLAY=" + display_});
    }

    // Starts the program and finds its window; false when it did not show.
    bool startProgram() {
#ifdef KF_WINDOW_BIN
        // The system's display libraries (D-Bus, X) keep memory to the end on
        // purpose; in a sanitizer build that would be reported as our leak.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
        program.start(KF_WINDOW_BIN, {}, folder.dir(), {"DISPLAY=" + display_, asanOptions});
#endif
        const test::RunResult found = tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Kernflug"});
        std::istringstream ids(found.out);
        if (!(ids >> windowId)) return false;
        const test::RunResult geometry = tool("xdotool", {"getwindowgeometry", "--shell", windowId});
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
        return windowW > 0 && windowH > 0;
    }

    // The screen pixels as the window shows them, read back from the X
    // server and mapped to palette indices (-1 for any other colour).
    std::vector<int> shownScreen() {
        std::vector<int> screen;
        if (tool("import", {"-window", "root", "-depth", "8", "rgb:root.rgb"}).status != 0) return screen;
        const std::string root = folder.readFile("root.rgb");
        if (root.size() != 1600u * 1200u * 3u) return screen;
        const Rect picture = pictureRect(windowW, windowH);
        screen.resize(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const window::Point at = window::pixelCentre(picture, x, y);
                const std::size_t i = (static_cast<std::size_t>(windowY + at.y) * 1600 + windowX + at.x) * 3;
                const std::uint32_t rgb = static_cast<std::uint32_t>(static_cast<unsigned char>(root[i])) << 16 |
                                          static_cast<std::uint32_t>(static_cast<unsigned char>(root[i + 1])) << 8 |
                                          static_cast<unsigned char>(root[i + 2]);
                int index = -1;
                for (int c = 0; c < 16; ++c)
                    if (palette[c] == rgb) index = c;
                screen[static_cast<std::size_t>(y * 640 + x)] = index;
            }
        return screen;
    }

    // How far the window's picture is from what the headless runner shows.
    struct ScreenDifference {
        int pixels = -1;  // -1: no screenshot
        int left = 640, top = 480, right = -1, bottom = -1;
        bool none() const { return pixels == 0; }
        std::string describe() const {
            return std::to_string(pixels) + " pixels differ in " + std::to_string(left) + ".." +
                   std::to_string(right) + " x " + std::to_string(top) + ".." + std::to_string(bottom);
        }
    };

    // What the user sees after the input commands of `script`, the
    // pointer included: the window puts its pointer on the same pixel.
    std::vector<std::uint8_t> headlessShot(const std::string& script) {
        const test::RunResult run = folder.runScript(script + "shot expected.png\n");
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::uint8_t> shown;
        int w = 0, h = 0;
        EXPECT_TRUE(readPngAsIndices(folder.path("expected.png").string(), shown, w, h));
        return shown;
    }

    // The picture may take a moment to come; waits up to 15 s for it.
    ScreenDifference waitForScreen(const std::vector<std::uint8_t>& expected) {
        ScreenDifference d;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        do {
            const std::vector<int> shown = shownScreen();
            if (shown.size() == expected.size()) {
                d = ScreenDifference{};
                d.pixels = 0;
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < 640; ++x) {
                        const std::size_t i = static_cast<std::size_t>(y * 640 + x);
                        if (shown[i] == expected[i]) continue;
                        ++d.pixels;
                        d.left = std::min(d.left, x);
                        d.top = std::min(d.top, y);
                        d.right = std::max(d.right, x);
                        d.bottom = std::max(d.bottom, y);
                    }
                if (d.none()) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (std::chrono::steady_clock::now() < deadline);
        return d;
    }

    // Clicks the screen pixel (x, y) through the X server.
    void click(int x, int y) {
        const window::Point at = window::pixelCentre(pictureRect(windowW, windowH), x, y);
        tool("xdotool", {"mousemove", std::to_string(windowX + at.x), std::to_string(windowY + at.y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tool("xdotool", {"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    static inline test::ChildProcess* server_ = nullptr;
    static inline std::string display_;
    static inline std::string missing_;
    static inline std::map<std::string, std::string> tools_;

    test::Fixture folder;
    test::ChildProcess program;
    std::string windowId;
    int windowX = 0, windowY = 0, windowW = 0, windowH = 0;
};

TEST_F(WindowSmoke, ShowsTheFirstScreenAndEndsWhenAskedToQuit) {
    // What the headless runner sees of the first screen.
    const std::vector<std::uint8_t> expected = headlessShot("");

    ASSERT_TRUE(startProgram()) << "no window";
    EXPECT_EQ(windowW, 1280);  // twice the size on a 1600x1200 desktop
    EXPECT_EQ(windowH, 960);

    const ScreenDifference difference = waitForScreen(expected);
    EXPECT_TRUE(difference.none()) << difference.describe();

    // SDL turns SIGTERM into the same quit event as closing the window.
    program.signal(SIGTERM);
    const test::RunResult ended = program.wait(15);
    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(ended.status, 0) << ended.err;
}

TEST_F(WindowSmoke, TypedKeysReachTheProgram) {
    // "Faktoren", "delay", 3, Enter, "Okay": the status panel shows d = 3.
    const std::vector<std::uint8_t> expected =
        headlessShot("click 43 45\nclick 215 139\ntype 3\nkey Enter\nclick 334 292\n");

    ASSERT_TRUE(startProgram()) << "no window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(43, 45);
    click(215, 139);
    tool("xdotool", {"type", "3"});
    tool("xdotool", {"key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    click(334, 292);
    const ScreenDifference difference = waitForScreen(expected);
    EXPECT_TRUE(difference.none()) << difference.describe();
}

TEST_F(WindowSmoke, ClicksReachTheProgram) {
    ASSERT_TRUE(startProgram()) << "no window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(123, 105);  // "Beenden"
    click(349, 232);  // "Ja"
    const test::RunResult ended = program.wait(15);
    EXPECT_FALSE(ended.timedOut) << "the quit dialog did not take the clicks";
    EXPECT_EQ(ended.status, 0) << ended.err;
}

}  // namespace
}  // namespace kf
