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

#include "core/layout.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "platform/window_geometry.h"
#include "tests/xvfb_harness.h"

namespace kf {
namespace {

using window::pictureRect;
using window::Rect;

// ---- the arithmetic of the picture in the window --------------------------

TEST(WindowGeometry, PictureIsTheLargest4To3RectangleCentredInTheWindow) {
    struct Case {
        int w, h;
        Rect expected;
        int whole, render;  // wholeScale, renderScale
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}, 1, 1},
        {1280, 960, {0, 0, 1280, 960}, 2, 2},
        {1920, 1080, {240, 0, 1440, 1080}, 0, 3},
        {1280, 800, {107, 0, 1066, 800}, 0, 2},  // the width rounded down, then centred
        {1024, 768, {0, 0, 1024, 768}, 0, 2},
        {1366, 768, {171, 0, 1024, 768}, 0, 2},
        {1279, 960, {0, 0, 1279, 959}, 0, 2},  // one pixel short of 2x: the height rounded down too
        {1281, 960, {0, 0, 1280, 960}, 2, 2},  // a spare column: 2x, centred
        {2000, 1500, {0, 0, 2000, 1500}, 0, 4},
        {1000, 1000, {0, 125, 1000, 750}, 0, 2},  // tall: bars above and below
        {320, 480, {0, 120, 320, 240}, 0, 1},     // below 1x: still the largest fit, scaled down
        {640, 100, {253, 0, 133, 100}, 0, 1},
        {0, 480, {0, 0, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        const Rect r = pictureRect(c.w, c.h);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h;
        EXPECT_EQ(window::wholeScale(r), c.whole) << c.w << "x" << c.h;
        EXPECT_EQ(window::renderScale(r), c.render) << c.w << "x" << c.h;
    }
}

TEST(WindowGeometry, WindowPositionsMapOntoScreenPixelsAndBack) {
    const Rect twice = {320, 60, 1280, 960};
    struct Case {
        double px, py;
        window::Point expected;
    };
    const Case cases[] = {
        {320, 60, {0, 0}},        {321.9, 61.9, {0, 0}}, {322, 62, {1, 1}},    {1599.5, 1019.5, {639, 479}},
        {0, 0, {0, 0}},  // on the bars: the nearest edge pixel
        {1900, 1070, {639, 479}}, {1000, 10, {340, 0}},  {-50, 500, {0, 220}},
    };
    for (const Case& c : cases) EXPECT_EQ(window::screenPixelAt(twice, c.px, c.py), c.expected) << c.px << "," << c.py;

    // 1366x768: 1.6 window pixels a screen pixel, from x 171.
    const Rect wide = pictureRect(1366, 768);
    EXPECT_EQ(window::screenPixelAt(wide, 171, 0), (window::Point{0, 0}));
    EXPECT_EQ(window::screenPixelAt(wide, 172.5, 1.5), (window::Point{0, 0}));
    EXPECT_EQ(window::screenPixelAt(wide, 172.7, 1.7), (window::Point{1, 1}));
    EXPECT_EQ(window::screenPixelAt(wide, 1194.5, 767.5), (window::Point{639, 479}));
    EXPECT_EQ(window::screenPixelAt(wide, 1195, 400), (window::Point{639, 250}));

    // Every screen pixel has window pixels of its own from 1x up, and the
    // window pixel a warped pointer goes to maps back onto it.
    for (const Rect& r : {twice, pictureRect(640, 480), pictureRect(1000, 700), pictureRect(2000, 1500), wide,
                          pictureRect(1280, 800), pictureRect(660, 500)})
        for (int sy = 0; sy < 480; sy += 7)
            for (int sx = 0; sx < 640; sx += 3) {
                const window::Point centre = window::pixelCentre(r, sx, sy);
                ASSERT_TRUE(window::onPicture(r, centre.x, centre.y));
                ASSERT_EQ(window::screenPixelAt(r, centre.x + 0.5, centre.y + 0.5), (window::Point{sx, sy}))
                    << r.w << "x" << r.h << ": " << sx << "," << sy;
            }
    EXPECT_FALSE(window::onPicture(twice, 319.9, 500));
    EXPECT_FALSE(window::onPicture(twice, 1600, 500));
    EXPECT_FALSE(window::onPicture(wide, 170.9, 500));
    EXPECT_FALSE(window::onPicture(wide, 1195, 500));
}

TEST(WindowGeometry, TwiceTheSizeWhereTheDesktopHoldsIt) {
    EXPECT_EQ(window::initialScale(1600, 1200), 2);
    EXPECT_EQ(window::initialScale(1920, 1040), 2);
    EXPECT_EQ(window::initialScale(1280, 960), 1);  // no room for the title bar
    EXPECT_EQ(window::initialScale(1366, 740), 1);
    EXPECT_EQ(window::initialScale(1024, 2000), 1);
}

// ---- the window program under Xvfb -----------------------------------------

class WindowSmoke : public test::XvfbTest {
protected:
    // What the user sees after the input commands of `script`, the
    // pointer included: the window puts its pointer on the same pixel.
    std::vector<std::uint8_t> headlessShot(const std::string& script, const std::vector<std::string>& args = {}) {
        const test::RunResult run = folder.runScript(script + "shot expected.png\n", args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::uint8_t> shown;
        int w = 0, h = 0;
        EXPECT_TRUE(readPngAsIndices(folder.path("expected.png").string(), shown, w, h));
        return shown;
    }

    // Clicks the middle of a button of the layout table through the X server.
    void click(const layout::DialogLayout& screen, std::string_view german) {
        const layout::Rect& r = screen.find(german)->rect;
        click(r.centreX(), r.centreY());
    }
    // Clicks the screen pixel (x, y) through the X server.
    void click(int x, int y) {
        const window::Point at = window::pixelCentre(picture(), x, y);
        xdotool({"mousemove", "--window", windowId, std::to_string(at.x), std::to_string(at.y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        xdotool({"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
};

TEST_F(WindowSmoke, ShowsTheFirstScreenAndEndsWhenAskedToQuit) {
    // What the headless runner sees of the first screen.
    const std::vector<std::uint8_t> expected = headlessShot("");

    ASSERT_TRUE(startProgram()) << "no window";
    EXPECT_EQ(windowW, 1280);  // twice the size on a 1600x1200 desktop
    EXPECT_EQ(windowH, 960);

    const test::ScreenDifference difference = waitForScreen(expected);
    EXPECT_TRUE(difference.none()) << difference.describe();

    // SDL turns SIGTERM into the same quit event as closing the window.
    program.signal(SIGTERM);
    const test::RunResult ended = program.wait(15);
    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(ended.status, 0) << ended.err;
}

TEST_F(WindowSmoke, SpeaksTheDesktopsLanguage) {
    const std::vector<std::uint8_t> expected = headlessShot("", {"--sprache", "en"});
    ASSERT_TRUE(startProgram({"LANGUAGE=en_GB:de", "LANG=en_GB.UTF-8"})) << "no window";
    const test::ScreenDifference difference = waitForScreen(expected);
    EXPECT_TRUE(difference.none()) << difference.describe();
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(15).status, 0);
}

TEST_F(WindowSmoke, TypedKeysReachTheProgram) {
    // "Faktoren", "delay", 3, Enter, "Okay": the status panel shows d = 3.
    const std::vector<std::uint8_t> expected =
        headlessShot("klick Faktoren\nklick delay\ntype 3\nkey Enter\nklick Okay\n");

    ASSERT_TRUE(startProgram()) << "no window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(layout::menu, "Faktoren");
    click(layout::parameters, "delay");
    xdotool({"type", "3"});
    xdotool({"key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    click(layout::parameters, "Okay");
    const test::ScreenDifference difference = waitForScreen(expected);
    EXPECT_TRUE(difference.none()) << difference.describe();
}

// Started where there is no display (over ssh, from cron), the program
// reports the graphics error of a machine without a graphics adapter
// instead of running on in a window nobody can see.
TEST(WindowProgram, WithoutADisplayEndsWithTheGraphicsError) {
#ifndef KF_WINDOW_BIN
    GTEST_SKIP() << "the window program is not built";
#else
    const test::Fixture folder;
    const test::RunResult run = test::runProgram(
        "/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", KF_WINDOW_BIN},
        folder.dir(), 20, {"ASAN_OPTIONS=detect_leaks=0", "LANGUAGE=de"});
    EXPECT_FALSE(run.timedOut) << "still running without a display";
    EXPECT_EQ(run.status, 254) << run.err;
    EXPECT_NE(run.out.find("ACHTUNG! Es ist der Grafikfehler Nr. 2 aufgetreten:\n"
                           "    - Es ist kein grafikfähiger Adapter vorhanden!\n"),
              std::string::npos)
        << run.out;
#endif
}

TEST_F(WindowSmoke, ClicksReachTheProgram) {
    ASSERT_TRUE(startProgram()) << "no window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(layout::menu, "Beenden");
    click(layout::quit, "Ja");
    const test::RunResult ended = program.wait(15);
    EXPECT_FALSE(ended.timedOut) << "the quit dialog did not take the clicks";
    EXPECT_EQ(ended.status, 0) << ended.err;
}

}  // namespace
}  // namespace kf
