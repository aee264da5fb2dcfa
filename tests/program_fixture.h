#pragma once
// The program as start-up leaves it, in-process, for tests of one command.
#include <vector>

#include "core/app.h"
#include "shell/graphics_startup.h"
#include "shell/startup.h"
#include "sim/line_command.h"
#include "test_platform.h"
#include "ui/buttons.h"
#include "ui/mouse.h"

namespace kf::test {

struct ProgramFixture {
    TestPlatform tp;
    App app{tp};
    Surface& g = tp.surface();

    explicit ProgramFixture(Language language = Language::german) {
        app.language = language;
        app.maxX = 639;
        app.maxY = 479;
        mouseReset(app);
        mouseSetCursor(app, 8, 8, mouseCursorShape);
        mouseSetXRange(app, 0, 637);
        mouseSetYRange(app, 0, 477);
        mouseSetPosition(app, 83, 60);
        defineMenuButtons(app);
        setDefaultState(app.sim);
        drawFirstScreen(app);
        mouseShow(app);
    }

    // As if menu button id had just been clicked at its centre.
    void clickedMenu(int id) {
        const Button& b = app.buttons[id];
        app.selectedButton = static_cast<std::uint8_t>(id);
        app.mouse.x = midpoint(b.x1, b.x2);
        app.mouse.y = midpoint(b.y1, b.y2);
        tp.mouse().setPosition(app.mouse.x, app.mouse.y);
    }

    std::vector<std::uint8_t> screen() const { return {g.pixels(), g.pixels() + 640 * 480}; }

    // "Start" for the lines numbered first..last of a sequence in which each
    // line has its own p, so that a line in the wrong place or order shows.
    static double pOfLine(int n) { return -230 + 8.5 * (n - 1); }
    void drawLines(int first, int last) {
        for (int n = first; n <= last; ++n) {
            app.sim.p = pOfLine(n);
            simulateLine(app);
        }
    }
};

}  // namespace kf::test
