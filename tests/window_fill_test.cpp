// Full screen on a projector's resolution: the picture fills the screen's
// height, sharp and evenly scaled, and the mouse still hits what it points
// at. Under a virtual X server with openbox, switched with Alt+Enter as a
// user does. Skipped where Xvfb, xdotool, import or openbox is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window_geometry.h"
#include "tests/xvfb_harness.h"

namespace kf {
namespace {

using test::Session;
using test::WindowPicture;
using test::XvfbTest;

// How much of one window pixel the black axis covers, on the cyan drawing
// area: 0 for cyan, 1 for black, in between where the filter mixed them.
double blackCover(const WindowPicture& shot, int x, int y) {
    constexpr double cyanGreen = 0xAA;
    const double green = static_cast<double>(shot.at(x, y) >> 8 & 0xFF);
    return (cyanGreen - green) / cyanGreen;
}

// The covers of the window pixels across a one-pixel line, at every window
// row (or column) along it; `across` gives the window pixel at a place along
// the line and an offset across it.
template <class At>
std::vector<double> widthsAlong(int from, int to, int centre, At across) {
    std::vector<double> widths;
    for (int along = from; along <= to; ++along) {
        double width = 0;
        for (int off = centre - 4; off <= centre + 4; ++off) width += across(along, off);
        widths.push_back(width);
    }
    return widths;
}

class FullScreen : public XvfbTest {
protected:
    // Waits until the window has the given size; false when it does not.
    bool waitForSize(int w, int h) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            readGeometry();
            if (windowW == w && windowH == h) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The window moved under the system pointer, which now points at
    // another screen pixel than before: the hand takes it back to (x, y),
    // where the pointer was.
    void handTo(int x, int y) {
        const window::Point at = window::pixelCentre(picture(), x, y);
        xdotool({"mousemove", "--window", windowId, std::to_string(at.x), std::to_string(at.y)});
    }

    // Into full screen and back with Alt+Enter, every main menu button and a
    // button of each dialog clicked at its scaled place on the way, the
    // picture after every step compared with the headless runner's.
    void lesson(const window::Rect& expected) {
        ASSERT_TRUE(startProgram()) << "no window";
        EXPECT_EQ(windowW, 640);  // no room for twice the size
        Session s(*this);
        s.act("Alt+Enter: full screen", [this, expected](XvfbTest&) {
            xdotool({"key", "alt+Return"});
            EXPECT_TRUE(waitForSize(serverWidth, serverHeight)) << windowW << "x" << windowH;
            EXPECT_EQ(picture(), expected);
            handTo(83, 60);
        });
        s.click(layout::menu, "Faktoren").click(layout::parameters, "Okay", "Faktoren: Okay");
        s.click(layout::menu, "Partikel").click(layout::particle, "Abbruch", "Partikel: Abbruch");
        s.click(layout::menu, "Ansicht").click(layout::view, "Okay", "Ansicht: Okay");
        s.click(layout::menu, "Info").click(layout::info, "Okay", "Info: Okay");
        s.click(layout::menu, "Hilfe").click(layout::help, "Okay", "Hilfe: Okay");
        s.click(layout::menu, "Datei").click(layout::file, "Zurück", "Datei: Zurück");
        s.click(layout::menu, "Beenden").click(layout::quit, "Nein", "Beenden: Nein");
        s.click(layout::menu, "Start");
        s.act("the axes' widths", [this](XvfbTest&) { checkAxes(); });
        s.act("Alt+Enter: back to the window", [this](XvfbTest&) {
            xdotool({"key", "alt+Return"});
            EXPECT_TRUE(waitForSize(640, 480)) << windowW << "x" << windowH;
            const layout::Rect& start = layout::menu.named("Start").rect;
            handTo(start.centreX(), start.centreY());
        });
        s.run();
    }

    // The vertical axis (column 400, rows 6..234) and the horizontal one
    // (row 234, columns 400..632), both black on cyan, away from their
    // labels and the nucleus. Every screen pixel is scaled by the same
    // factor, so a one-pixel line is equally wide all along, and as wide as
    // that factor says.
    void checkAxes() {
        const WindowPicture shot = capture();
        ASSERT_TRUE(shot.valid());
        const window::Rect r = picture();
        const double factor = static_cast<double>(r.w) / window::pictureWidth;
        auto toWindowX = [&](int sx) { return r.x + static_cast<int>(sx * factor); };
        auto toWindowY = [&](int sy) { return r.y + static_cast<int>(sy * factor); };
        const std::vector<double> vertical =
            widthsAlong(toWindowY(40), toWindowY(200), toWindowX(400),
                        [&](int along, int off) { return blackCover(shot, off, along); });
        const std::vector<double> horizontal =
            widthsAlong(toWindowX(440), toWindowX(600), toWindowY(234),
                        [&](int along, int off) { return blackCover(shot, along, off); });
        for (const auto* widths : {&vertical, &horizontal}) {
            const auto [thinnest, widest] = std::minmax_element(widths->begin(), widths->end());
            EXPECT_NEAR(*thinnest, factor, 0.2) << (widths == &vertical ? "vertical" : "horizontal");
            EXPECT_NEAR(*widest, factor, 0.2) << (widths == &vertical ? "vertical" : "horizontal");
            EXPECT_LT(*widest - *thinnest, 0.03) << (widths == &vertical ? "vertical" : "horizontal");
        }
    }
};

class WindowFullScreen1024 : public FullScreen {
public:
    static void SetUpTestSuite() { startServer(1024, 768, true); }
};

class WindowFullScreen1366 : public FullScreen {
public:
    static void SetUpTestSuite() { startServer(1366, 768, true); }
};

TEST_F(WindowFullScreen1024, FillsTheScreenAndTakesClicksWhereTheButtonsAre) { lesson({0, 0, 1024, 768}); }

// Wider than 4:3: black bars left and right, the picture centred between.
TEST_F(WindowFullScreen1366, FillsTheHeightCentredAndTakesClicksWhereTheButtonsAre) { lesson({171, 0, 1024, 768}); }

}  // namespace
}  // namespace kf
