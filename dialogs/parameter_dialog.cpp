#include "dialogs/parameter_dialog.h"

#include <cstdlib>
#include <string>

#include "core/app.h"
#include "dialogs/info_dialogs.h"
#include "sim/scene.h"
#include "sim/trajectory.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/main_screen.h"
#include "ui/mouse.h"
#include "ui/numeric_field.h"
#include "ui/screen_meaning.h"

namespace kf {

std::optional<double> numberFromText(const Text& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t body = i;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    } else if (!digits) {
        return std::nullopt;
    }
    if (i != text.size() || i == body) return std::nullopt;
    return digits ? std::strtod(text.c_str(), nullptr) : 0.0;
}

namespace {

// Limits as they are applied; the limit lines on the dialog describe them
// loosely.
constexpr double minVx = physics::minVx, maxVx = physics::maxVx;
constexpr double minP = -physics::maxImpactParameter, maxP = physics::maxImpactParameter;
constexpr int maxDelay = physics::maxDelay;

// A text that is no number counts as 0 where the limits refuse 0 anyway.
double valueOf(const Text& text) { return numberFromText(text).value_or(0.0); }

const layout::DialogLayout& screen = layout::parameters;
using namespace layout::parameterButton;

void buildDialog(App& app) {
    Surface& g = app.gfx;
    openDialog(app, screen);

    const int x = midpoint(170, 495);
    const Text choose = tr(app, "Bitte auswählen und neuen Wert einge-\nben, aber folgende Grenzwerte beachten:");
    g.outTextXY(x, 46, textRow(choose, 0));
    g.outTextXY(x, 63, textRow(choose, 1));
    g.outTextXY(x, 210, tr(app, "Erlaubt sind: \"0\"-\"9\" \"-\" \"+\" \".\" \",\""));
    const Text keep = tr(app, "Bei [ESC] bzw. rechter Maustaste oder\nfalscher Eingabe bleibt der alte Wert.");
    g.outTextXY(x, 224, textRow(keep, 0));
    g.outTextXY(x, 238, textRow(keep, 1));
    const Text confirm = tr(app, "Die Eingabe mit [ENTER] bestätigen,\nbei \"p (Maus)\" mit linker Maustaste.");
    g.outTextXY(x, 252, textRow(confirm, 0));
    g.outTextXY(x, 266, textRow(confirm, 1));

    placeButtons(app, screen);

    g.setTextJustify(centreText, vCentreText);
    const int limitX = midpoint(260, 495);
    g.outTextXY(limitX, 90, tr(app, "0 % < vx ≤ 100 %"));
    g.outTextXY(limitX, 115,
                tr(app, app.sim.particle.charge == 2 ? "1.9 MeV < Ekin ≤ 19 MeV" : "0.26 MeV < Ekin ≤ 2.6 MeV"));
    g.outTextXY(limitX, 140, tr(app, "0 ≤ delay ≤ 5"));
    g.outTextXY(limitX, 165, tr(app, "-231.0 fm ≤ p ≤ 231.0 fm"));
    g.outTextXY(limitX, 190, tr(app, isTopView(app.sim) ? "p zw. linkem/rechtem Rand" : "nur unter Ansicht:\"OBEN\"!"));
    g.setTextJustify(leftText, topText);

    app.dialog.outerSavedPointer = app.dialog.savedPointer;
    mouseShow(app);
}

void editVx(App& app) {
    SimulationState& s = app.sim;
    const Text text = readNumericField(app, 1);
    const double value = valueOf(text);
    if (!text.empty() && minVx <= value && value <= maxVx) s.vx = value;
    s.ekin = s.particle.charge == 2 ? s.vx * 1.9 / 10 : s.vx * 0.26 / 10;
    drawStatusPanel(app);
}

void editEkin(App& app) {
    SimulationState& s = app.sim;
    const Text text = readNumericField(app, 2);
    const double value = valueOf(text);
    if (s.particle.charge == 2 && !text.empty() && 1.9 <= value && value <= 19) {
        s.ekin = value;
        s.vx = s.ekin / 1.9 * 10;
    } else if (s.particle.charge == -1 && !text.empty() && 0.26 <= value && value <= 2.6) {
        s.ekin = value;
        s.vx = s.ekin / 0.26 * 10;
    }
    drawStatusPanel(app);
}

// For delay and p a text that is no number keeps the old value, as the
// help lines promise; "0" itself is a number and is taken.
void editDelay(App& app) {
    SimulationState& s = app.sim;
    const std::optional<double> value = numberFromText(readNumericField(app, 3));
    if (value && 0 <= *value && *value <= maxDelay) s.delay = static_cast<std::uint8_t>(*value);
    drawStatusPanel(app);
}

void editP(App& app) {
    SimulationState& s = app.sim;
    const std::optional<double> value = numberFromText(readNumericField(app, 4));
    if (value && minP <= *value && *value <= maxP) {
        drawStartMarker(app, s.p, *value);
        s.p = *value;
    } else {
        drawStartMarker(app, s.p, s.p);
    }
    drawStatusPanel(app);
}

// The dialog steps aside and the pointer runs along row 469 above the start
// marker; the left button takes the column, the right one keeps p.
void pickPWithMouse(App& app) {
    SimulationState& s = app.sim;
    Surface& g = app.gfx;
    closeDialog(app, screen);
    mouseSetXRange(app, panelRight + 5, static_cast<std::uint16_t>(app.maxX - 8));
    mouseSetYRange(app, static_cast<std::uint16_t>(app.maxY - 10), static_cast<std::uint16_t>(app.maxY - 10));
    const int n = roundHalfEven(s.p);
    mouseSetPosition(app, static_cast<std::uint16_t>(n + 400), static_cast<std::uint16_t>(app.maxY - 10));
    mouseShow(app);

    int previous = n;
    int current = n;
    const auto pick = [&](bool open) {
        describePick(app, {open, tr(app, "p in fm"), current, 400, panelRight + 5, app.maxX - 8, app.maxY - 10});
    };
    pick(true);
    do {
        mouseReadState(app);
        if (app.mouse.x - 400 != previous) {
            mouseHide(app);
            clearNumericField(app, 4);
            current = app.mouse.x - 400;
            g.outTextXY(48, 330, intToText(static_cast<std::int16_t>(current)));
            drawStartMarker(app, previous, current);
            previous = current;
            mouseShow(app);
            pick(true);
        }
    } while (app.mouse.buttons != 1 && app.mouse.buttons != 2);
    pick(false);

    if (app.mouse.buttons == 1)
        s.p = current;
    else
        drawStartMarker(app, current, s.p);
    drawStatusPanel(app);

    // The reopened dialog saves this, so its "Okay" brings the pointer back
    // to where it stood before the first opening.
    app.mouse.x = static_cast<std::int16_t>(app.dialog.outerSavedPointer.x);
    app.mouse.y = static_cast<std::int16_t>(app.dialog.outerSavedPointer.y);
}

}  // namespace

void showParameterDialog(App& app) {
    buildDialog(app);
    for (;;) {
        waitForButton(app, screen.firstId(), screen.lastId());
        switch (app.selectedButton) {
            case okay:
                mouseHide(app);
                app.dialog.savedPointer = app.dialog.outerSavedPointer;
                closeDialog(app, screen);
                mouseShow(app);
                return;
            case vx: editVx(app); break;
            case ekin: editEkin(app); break;
            case delay: editDelay(app); break;
            case pNumber: editP(app); break;
            case pMouse:
                mouseHide(app);
                if (!isTopView(app.sim)) {
                    closeDialog(app, screen);
                    mouseShow(app);
                    showNotice(app);
                } else {
                    pickPWithMouse(app);
                }
                buildDialog(app);
                break;
            default: break;
        }
    }
}

}  // namespace kf
