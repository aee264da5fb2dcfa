#include "dialogs/view_dialog.h"

#include "core/app.h"
#include "sim/line_command.h"
#include "sim/scene.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/main_screen.h"
#include "ui/mouse.h"

namespace kf {

namespace {

const layout::DialogLayout& screen = layout::view;
using namespace layout::viewButton;

// The chosen name starts behind the caption at x 182 (at 246 behind the
// German 8 characters).
constexpr int captionX = 182, nameRow = 126;
int nameX(const App& app) { return captionX + 8 * static_cast<int>(tr(app, "jetzt : ").size()); }

void buildDialog(App& app) {
    Surface& g = app.gfx;
    openDialog(app, screen);

    const int x = midpoint(screen.frame.x1, screen.frame.x2 - 3);
    const Text choose = tr(app, "Bitte wählen Sie\neine Perspektive:");
    g.outTextXY(x, 66, textRow(choose, 0));
    g.outTextXY(x, 78, textRow(choose, 1));

    placeButtons(app, screen);

    g.outTextXY(captionX, 114, tr(app, "vorher: ") + trName(app, app.sim.viewName));
    g.outTextXY(captionX, nameRow, tr(app, "jetzt : ") + trName(app, app.sim.viewName));
}

// Every line of the drawing is drawn again in the new view, oldest first,
// without the plotting pause; the user's delay is back in force after each
// line.
void replayStoredLines(App& app) {
    SimulationState& s = app.sim;
    const std::uint8_t next = s.nextLine;
    for (int i : drawnLinePositions(s)) {
        s.savedDelay = s.delay;
        s.delay = 0;
        replayLine(app, i);
        mouseHide(app);
        s.delay = s.savedDelay;
        drawStatusPanel(app);
        mouseShow(app);
    }
    // Going round the whole ring brings nextLine back to where it was,
    // unless the last record was empty (loaded with vx 0): its replay draws
    // nothing and leaves nextLine one place behind.
    if (s.linesWrapped) s.nextLine = next;
}

}  // namespace

void showViewDialog(App& app) {
    SimulationState& s = app.sim;
    buildDialog(app);
    Perspective chosen = currentView(s);
    mouseShow(app);

    for (;;) {
        waitForButton(app, screen.firstId(), screen.lastId());
        switch (app.selectedButton) {
            case fromAbove:
            case oblique: {
                Surface& g = app.gfx;
                // The old name is erased by writing it again in the dialog's white.
                g.setColor(15);
                g.outTextXY(nameX(app), nameRow, trName(app, viewName(chosen)));
                chosen = app.selectedButton == fromAbove ? Perspective::top : Perspective::oblique;
                g.setColor(0);
                g.outTextXY(nameX(app), nameRow, trName(app, viewName(chosen)));
                break;
            }
            case cancel: closeDialog(app, screen); return;
            case okay:
                setView(s, chosen);
                closeDialog(app, screen);
                clearDrawingArea(app);
                drawScene(app);
                replayStoredLines(app);
                mouseHide(app);
                drawStatusPanel(app);
                mouseShow(app);
                return;
            default: break;
        }
    }
}

}  // namespace kf
