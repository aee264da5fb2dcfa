#include "sim/scene.h"

#include <cmath>

#include "core/app.h"
#include "sim/trajectory.h"
#include "ui/mouse.h"

namespace kf {

void drawStartMarker(App& app, double oldP, double newP) {
    const SimulationState& s = app.sim;
    Surface& gfx = app.gfx;
    const int radius = s.particle.charge == 2 ? 2 : 1;
    const int row = app.maxY - 8;

    gfx.setColor(3);
    gfx.setFillStyle(1, 3);
    mouseHide(app);
    // roundHalfEven clamps, so an absurd p from a loaded record only puts
    // the marker far off the screen.
    const int oldColumn = roundHalfEven(oldP + scene::nucleusX);
    gfx.pieSlice(oldColumn, row, 0, 360, radius);
    gfx.circle(oldColumn, row, radius);

    gfx.setColor(s.lineColour);
    gfx.setFillStyle(1, s.lineColour);
    const int newColumn = roundHalfEven(newP + scene::nucleusX);
    gfx.pieSlice(newColumn, row, 0, 360, radius);
    gfx.circle(newColumn, row, radius);
    mouseShow(app);
}

void drawScene(App& app) {
    drawStartMarker(app, app.sim.p, app.sim.p);

    const SimulationState& s = app.sim;
    Surface& gfx = app.gfx;
    const int radius = s.nucleus.radius;
    gfx.setColor(s.nucleus.colour);
    gfx.setFillStyle(1, s.nucleus.colour);
    mouseHide(app);
    gfx.pieSlice(scene::nucleusX, scene::nucleusY, 0, 360, radius);
    gfx.circle(scene::nucleusX, scene::nucleusY, radius);
    gfx.setTextJustify(centreText, bottomText);
    gfx.outTextXY(scene::nucleusX, scene::nucleusY - radius - 4, tr(app, "Kern"));

    gfx.setColor(0);
    const double sinA = std::sin(s.viewAngle);
    const double cosA = std::cos(s.viewAngle);
    const double a = 400 * cosA - 234 * sinA;
    const int tipX = roundHalfEven(a * cosA + s.sceneDepth * sinA);
    const int tipZ = roundHalfEven(234 * cosA + 400 * sinA);
    gfx.line(400, 234, tipX + 232, 634 - tipX);
    gfx.line(400, 234, 800 - tipX, tipZ - 228);
    gfx.line(400, 234, 400, 468 - tipZ);

    gfx.setTextJustify(leftText, topText);
    gfx.outTextXY(tipX + 224, 634 - tipX, tr(app, "x"));
    gfx.outTextXY(802 - tipX, tipZ - 228, tr(app, "y"));
    gfx.outTextXY(390, 468 - tipZ, tr(app, "z"));
    mouseShow(app);
}

}  // namespace kf
