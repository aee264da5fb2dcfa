#include "sim/line_command.h"

#include "core/app.h"
#include "sim/line_outcome.h"
#include "sim/scene.h"
#include "sim/trajectory.h"
#include "ui/main_screen.h"
#include "ui/mouse.h"

namespace kf {

void simulateLine(App& app, LineOutcome* outcome) {
    SimulationState& s = app.sim;
    if (s.vx == 0.0) return;
    prepareTrajectory(app);
    storeLineRecord(app);
    const LineStart start = lineStartOf(s);
    // The pointer stays hidden for the whole line; drawStartMarker's own
    // hide and show nest inside.
    mouseHide(app);
    drawStartMarker(app, s.p, s.p);
    const TraceResult run = traceTrajectory(app, maxTracePasses, outcome ? Watch::nearest : Watch::none);
    if (outcome) *outcome = lineOutcomeOf(start, s, run);
    advanceNextLine(app);
    advanceLineColour(app);
    drawMainFrame(app);
    drawStatusPanel(app);
    mouseShow(app);
}

void replayLine(App& app, int slot) {
    SimulationState& s = app.sim;
    const LineRecord& record = s.lines[slot];
    s.previousP = s.p;
    s.nextLine = static_cast<std::uint8_t>(slot);
    s.lineColour = record.colour;
    s.vx = record.vx;
    s.p = record.p;
    s.timeScale = record.timeScale;
    simulateLine(app);
    drawStartMarker(app, s.previousP, s.p);
}

}  // namespace kf
