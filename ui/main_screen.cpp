#include "ui/main_screen.h"

#include <cstdio>
#include <string>

#include "core/app.h"
#include "ui/buttons.h"

namespace kf {

void drawMainFrame(App& app) {
    Surface& g = app.gfx;
    const int maxX = app.maxX, maxY = app.maxY;
    // The order decides the colour where lines meet.
    g.setColor(15);
    g.line(panelLeft, panelTop, panelLeft, maxY);
    g.line(panelLeft, panelTop, maxX - 1, panelTop);
    g.line(maxX - 4, panelTop + 4, maxX - 4, maxY - 4);
    g.line(panelRight + 1, maxY - 4, maxX - 4, maxY - 4);
    g.line(panelLeft + 1, panelTop + 1, panelLeft + 1, maxY - 1);
    g.line(panelLeft + 1, panelTop + 1, maxX - 2, panelTop + 1);
    g.line(maxX - 5, panelTop + 5, maxX - 5, maxY - 5);
    g.line(panelRight + 2, maxY - 5, maxX - 5, maxY - 5);
    g.setColor(8);
    g.line(maxX, panelTop, maxX, maxY);
    g.line(panelLeft, maxY, maxX - 1, maxY);
    g.line(panelRight + 1, panelTop + 4, maxX - 4, panelTop + 4);
    g.line(panelRight + 1, panelTop + 4, panelRight + 1, maxY - 4);
    g.line(maxX - 1, panelTop + 1, maxX - 1, maxY - 1);
    g.line(panelLeft + 1, maxY - 1, maxX - 2, maxY - 1);
    g.line(panelRight + 2, panelTop + 5, maxX - 5, panelTop + 5);
    g.line(panelRight + 2, panelTop + 5, panelRight + 2, maxY - 5);
    g.setFillStyle(1, 7);
    g.bar(panelRight, panelTop + 2, maxX - 2, panelTop + 3);
    g.bar(panelRight, maxY - 3, maxX - 2, maxY - 2);
    g.bar(maxX - 3, panelTop + 3, maxX - 2, maxY - 3);
}

namespace {

// The etched separator across the panel column: two dark rows, then two
// light ones, starting at row top. Leaves colour 15.
void drawEtchedSeparator(Surface& g, int top) {
    g.setColor(8);
    g.line(panelLeft + 1, top, panelRight, top);
    g.line(panelLeft, top + 1, panelRight, top + 1);
    g.setColor(15);
    g.line(panelLeft + 2, top + 2, panelRight + 1, top + 2);
    g.line(panelLeft + 2, top + 3, panelRight, top + 3);
}

}  // namespace

void drawMenuPanel(App& app) {
    Surface& g = app.gfx;
    g.setFillStyle(1, 7);
    g.bar(panelLeft + 2, panelTop + 2, panelRight, panelTop + 125);
    drawEtchedSeparator(g, 121);
}

void drawCreditsBox(App& app) {
    Surface& g = app.gfx;
    g.setFillStyle(1, 7);
    g.bar(panelLeft + 2, 438, panelRight, app.maxY - 2);
    drawEtchedSeparator(g, 434);
    g.setColor(0);
    g.setTextJustify(centreText, topText);
    const int x = midpoint(panelLeft + 4, panelRight - 4);
    g.outTextXY(x, 440, tr(app, "Facharbeit in Physik"));
    g.outTextXY(x, 454, tr(app, "Das Kernflug-Team"));
    g.outTextXY(x, 468, tr(app, "Version 1.0"));
}

void clearDrawingArea(App& app) {
    app.gfx.setFillStyle(1, 3);
    app.gfx.bar(panelRight + 3, panelTop + 6, app.maxX - 6, app.maxY - 6);
}

namespace {

void textLeft(Surface& g, int x, int y, const Text& text) { g.outTextXY(panelLeft + x, y, text); }

void textRight(Surface& g, int x, int y, const Text& text) {
    g.setTextJustify(rightText, topText);
    g.outTextXY(panelLeft + x, y, text);
    g.setTextJustify(leftText, topText);
}

}  // namespace

void drawStatusPanel(App& app) {
    Surface& g = app.gfx;
    const SimulationState& s = app.sim;
    g.setFillStyle(1, 7);
    g.bar(panelLeft + 2, panelTop + 125, panelRight, 433);
    g.setColor(0);

    // The title's underline is as long as the title, one row lower.
    const Text title = tr(app, "Ausgangswerte:");
    textLeft(g, 5, 136, title);
    textLeft(g, 5, 137, Text(title.size(), '_'));
    textLeft(g, 7, 156, tr(app, "Teilchen:"));
    textLeft(g, 83, 156, trName(app, s.particle.name));
    textLeft(g, 7, 172, tr(app, "Atomkern:"));
    textLeft(g, 83, 172, trName(app, s.nucleus.name));
    textLeft(g, 7, 193, tr(app, "Ansicht: ") + trName(app, s.viewName));
    textLeft(g, 7, 213, tr(app, "Geschwindigkeit:"));
    textLeft(g, 13, 227, tr(app, "vx="));
    textRight(g, 130, 227, realToText(s.vx));
    textLeft(g, 138, 227, tr(app, "%"));
    textLeft(g, 7, 247, tr(app, "kinetische Energie:"));
    textLeft(g, 13, 261, tr(app, "E ="));
    textRight(g, 130, 261, realToText(s.ekin));
    textLeft(g, 138, 261, tr(app, "MeV"));
    textLeft(g, 7, 281, tr(app, "Verzögerung/Delay:"));
    textLeft(g, 13, 295, tr(app, "d ="));
    textRight(g, 130, 295, intToText(s.delay));
    textLeft(g, 7, 315, tr(app, "Stoßparameter:"));
    textLeft(g, 13, 329, tr(app, "p ="));
    textRight(g, 130, 329, realToText(s.p));
    textLeft(g, 138, 329, tr(app, "fm"));
    textLeft(g, 7, 349, tr(app, "Maximalgeschw.:"));
    textLeft(g, 13, 363, tr(app, "vmax= 3.0E7 m/s"));
    // One text: the number stands in the German row where it always stood
    // (x 111, and "):" at 127).
    textLeft(g, 7, 383, tr(app, "Linien (max. %s):", {intToText(lineSlots)}));
    textLeft(g, 10, 397, tr(app, "nächste Linie:"));
    textLeft(g, 130, 397, intToText(s.nextLine));

    g.setTextJustify(leftText, topText);
}

// A value exactly halfway between two thousandths goes the way the C
// library's conversion takes it (to the nearer binary value, ties to even).
Text realToText(double value) {
    if (value == 0.0) value = 0.0;  // a typed "-0" is no negative value
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return truncated(buffer, 255);
}

Text intToText(std::int16_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%2d", static_cast<int>(value));
    return Text(buffer);
}

}  // namespace kf
