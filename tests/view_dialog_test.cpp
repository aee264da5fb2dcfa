// "Ansicht": the view taken over on "Okay", and the stored lines drawn again
// in table order without the plotting pause.
#include "dialogs/view_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <vector>

#include "program_fixture.h"
#include "screen_checks.h"
#include "sim/line_command.h"
#include "sim/scene.h"
#include "ui/main_screen.h"

namespace kf {
namespace {

using test::sameRegion;
using test::showsText;

struct ViewDialog : test::ProgramFixture, ::testing::Test {
    enum { okay = 9, cancel, fromAbove, oblique };

    void choose(std::initializer_list<int> ids) {
        for (int id : ids) tp.click(layout::view.button(id).rect);
    }
    void run() {
        clickedMenu(2);
        showViewDialog(app);
    }
    void whileOpen(std::function<void()> check) {
        tp.events.push_back([check](MouseDriver&) { check(); });
    }
    // p changed as the parameter dialog changes it, marker included.
    void setP(double p) {
        drawStartMarker(app, app.sim.p, p);
        app.sim.p = p;
    }
    int countColour(int colour) const {
        int n = 0;
        for (int y = 6; y <= 473; ++y)
            for (int x = panelRight + 3; x <= 633; ++x) n += g.getPixel(x, y) == colour;
        return n;
    }
};

TEST_F(ViewDialog, ObliqueWithoutLinesRedrawsTheSceneOnly) {
    // A full table whose numbering has started again: nothing below nextLine.
    for (int i = 1; i <= lineSlots; ++i) app.sim.lines[i] = {4, 50.0, -150.0, 1250.0, 1.0, 79};
    const LineTable lines = app.sim.lines;
    g.setColor(4);
    g.line(250, 460, 250, 100);  // only a clear removes this

    choose({oblique, okay});
    run();

    EXPECT_EQ(app.sim.viewName, cp437("schräg"));
    EXPECT_EQ(app.sim.viewAngleDeg, 15);
    EXPECT_EQ(app.sim.viewAngle, 15 * std::numbers::pi / 180);
    EXPECT_EQ(app.sim.nextLine, 1);
    EXPECT_EQ(app.sim.lines.slots, lines.slots);
    EXPECT_DOUBLE_EQ(app.sim.p, 25);
    EXPECT_EQ(countColour(4), 0) << "no line replayed, the old one cleared";
    // Oblique axes; the top view's vertical y axis is gone.
    for (auto [x, y] : {std::pair(607, 259), std::pair(425, 102), std::pair(400, 138)}) {
        EXPECT_EQ(g.getPixel(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(g.getPixel(400, 50), 3);
    EXPECT_TRUE(tp.mouse().visible());

    choose({fromAbove, okay});
    run();
    EXPECT_EQ(app.sim.viewName, cp437("oben"));
    EXPECT_EQ(app.sim.viewAngle, 0.0);
    EXPECT_EQ(g.getPixel(400, 50), 0);
    EXPECT_EQ(g.getPixel(607, 259), 3);
}

TEST_F(ViewDialog, StoredLinesAreReplayedInOrderWithoutDelay) {
    // Lines 2 and 3 share a path, so the one drawn last owns its pixels.
    setP(-100);
    simulateLine(app);
    setP(120);
    simulateLine(app);
    simulateLine(app);
    const auto drawn = screen();
    const LineTable lines = app.sim.lines;
    const int colourAfterLast = app.sim.lineColour;
    ASSERT_EQ(app.sim.nextLine, 4);

    setP(-40);
    app.sim.vx = 80;
    app.sim.delay = 3;
    const unsigned long waited = tp.delayed;

    choose({okay});
    run();

    EXPECT_EQ(tp.delayed, waited) << "replayed without the plotting pause";
    EXPECT_EQ(app.sim.delay, 3);
    EXPECT_EQ(app.sim.nextLine, 4);
    EXPECT_EQ(app.sim.lines.slots, lines.slots);
    EXPECT_DOUBLE_EQ(app.sim.vx, 50);
    EXPECT_DOUBLE_EQ(app.sim.p, 120);
    EXPECT_EQ(app.sim.lineColour, colourAfterLast);
    // Same view, same lines, same order: the drawing area as it was (above
    // the marker row, where the marker colour runs one ahead).
    EXPECT_TRUE(sameRegion(drawn, screen(), panelRight + 3, 6, 633, 460));
    EXPECT_TRUE(tp.mouse().visible());
}

// The start marker (rows 469..473) is drawn at other moments while lines
// are drawn and while they are replayed; all else must be equal.
::testing::AssertionResult sameBesideMarker(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (auto above = sameRegion(a, b, 0, 0, 639, 468); !above) return above;
    return sameRegion(a, b, 0, 474, 639, 479);
}

TEST_F(ViewDialog, AWrappedRingReplaysAllFiftyLinesOldestFirst) {
    drawLines(1, 50);
    ASSERT_EQ(app.sim.nextLine, 1);
    const auto fifty = screen();
    const LineTable lines = app.sim.lines;
    choose({okay});
    run();
    EXPECT_TRUE(sameBesideMarker(fifty, screen()));
    EXPECT_EQ(app.sim.nextLine, 1);
    EXPECT_EQ(app.sim.lines.slots, lines.slots);

    // Lines 51..53 take the places of 1..3; the 50 kept are 4..53, and the
    // screen shows them as if only they had been drawn.
    drawLines(51, 53);
    const LineTable wrapped = app.sim.lines;
    choose({okay});
    run();
    EXPECT_EQ(app.sim.nextLine, 4);
    EXPECT_EQ(app.sim.lines.slots, wrapped.slots);
    EXPECT_DOUBLE_EQ(app.sim.p, pOfLine(53)) << "the last line replayed is the newest";

    test::ProgramFixture only;
    only.app.sim.nextLine = 4;
    only.app.sim.lineColour = lines[4].colour;
    only.drawLines(4, 53);
    EXPECT_TRUE(sameBesideMarker(only.screen(), screen()));
}

TEST_F(ViewDialog, ChoicesRewriteOnlyTheCurrentName) {
    choose({oblique, fromAbove, oblique});
    whileOpen([&] {
        EXPECT_TRUE(showsText(g, 182, 114, leftText, topText, cp437("vorher: oben  ")));
        EXPECT_TRUE(showsText(g, 182, 126, leftText, topText, cp437("jetzt : schräg")));
    });
    choose({fromAbove});
    whileOpen([&] { EXPECT_TRUE(showsText(g, 182, 126, leftText, topText, cp437("jetzt : oben  "))); });
    choose({cancel});
    run();
}

TEST_F(ViewDialog, AbbruchChangesNothing) {
    simulateLine(app);
    const auto before = screen();
    const SimulationState s = app.sim;
    choose({oblique, cancel});
    clickedMenu(2);
    const int pointerX = tp.mouse().x(), pointerY = tp.mouse().y();
    showViewDialog(app);

    EXPECT_TRUE(sameRegion(before, screen(), 0, 0, 639, 479));
    EXPECT_EQ(tp.mouse().x(), pointerX);
    EXPECT_EQ(tp.mouse().y(), pointerY);
    EXPECT_EQ(app.sim.viewName, s.viewName);
    EXPECT_EQ(app.sim.viewAngleDeg, s.viewAngleDeg);
    EXPECT_EQ(app.sim.viewAngle, s.viewAngle);
    EXPECT_EQ(app.sim.nextLine, s.nextLine);
    EXPECT_EQ(app.sim.lineColour, s.lineColour);
}

}  // namespace
}  // namespace kf
