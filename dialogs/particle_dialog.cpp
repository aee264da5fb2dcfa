#include "dialogs/particle_dialog.h"

#include <cstdio>
#include <string>

#include "core/app.h"
#include "sim/scene.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/main_screen.h"
#include "ui/mouse.h"

namespace kf {

namespace {

constexpr int left = 170, top = 40, right = 420, bottom = 358;
constexpr int okay = 9, cancel = 10, electron = 11, alpha = 12;
// The nuclei's buttons, 13 on, one for each entry of the table in its order.
constexpr int firstNucleus = 13;
constexpr int lastNucleus = firstNucleus + nucleusCount - 1;
int nucleusButtonTop(int index) { return 195 + 25 * (index - 1); }

// The chosen names start behind their captions at x 182 (at 318 behind the
// German 17 characters).
constexpr int captionX = 182;
constexpr int particleRow = 175, nucleusRow = 311;
constexpr const char* particleCaption = "momentanes Teil: ";
constexpr const char* nucleusCaption = "momentaner Kern: ";
int nameX(const App& app, const char* caption) { return captionX + 8 * static_cast<int>(tr(app, caption).size()); }

Text chargeText(const ParticleType& particle) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%2d", static_cast<int>(particle.charge));
    return Text(buffer);
}

void buildDialog(App& app) {
    Surface& g = app.gfx;
    const SimulationState& s = app.sim;
    openDialog(app, left, top, right, bottom);

    const int x = midpoint(left, right - 3);
    g.outTextXY(x, 66, tr(app, "Bitte wählen Sie:"));
    const Text warning = tr(app, "(Mit \"OKAY\" gehen alte Linien\nund Zeichnungen verloren!)");
    g.outTextXY(x, 80, textRow(warning, 0));
    g.outTextXY(x, 92, textRow(warning, 1));

    defineButton(app, okay, tr(app, "Okay"), 0, 180, 331, 254, 350);
    defineButton(app, cancel, tr(app, "Abbruch"), 0, 333, 331, 407, 350);
    defineButton(app, electron, tr(app, "Elektron"), 0, 178, 109, 252, 128);
    defineButton(app, alpha, tr(app, "α-Teil."), 0, 178, 134, 252, 153);
    for (int i = 1; i <= nucleusCount; ++i) {
        const int y1 = nucleusButtonTop(i);
        defineButton(app, firstNucleus + i - 1, trName(app, nucleusTable(i).name), 0, 178, y1, 252, y1 + 19);
    }
    for (int id = okay; id <= lastNucleus; ++id) drawButton(app, id);

    // The charges and atomic numbers stand beside their buttons, on the
    // buttons' middle rows.
    g.setTextJustify(leftText, vCentreText);
    g.outTextXY(258, midpoint(128, 109), tr(app, "Ladung in e: ") + chargeText(particleTable(1)));
    g.outTextXY(258, midpoint(153, 134), tr(app, "Ladung in e: ") + chargeText(particleTable(2)));

    g.setTextJustify(leftText, topText);
    g.outTextXY(captionX, 159, tr(app, "urspr. Teilchen: ") + trName(app, s.particle.name));
    g.outTextXY(captionX, particleRow, tr(app, particleCaption) + trName(app, s.particle.name));
    g.line(178, 188, 409, 188);

    g.setTextJustify(leftText, vCentreText);
    for (int i = 1; i <= nucleusCount; ++i) {
        const int y1 = nucleusButtonTop(i);
        g.outTextXY(258, midpoint(y1 + 19, y1), tr(app, "Ordnungszahl:") + std::to_string(nucleusTable(i).z));
    }

    g.setTextJustify(leftText, topText);
    g.outTextXY(captionX, 295, tr(app, "urspr. Atomkern: ") + trName(app, s.nucleus.name));
    g.outTextXY(captionX, nucleusRow, tr(app, nucleusCaption) + trName(app, s.nucleus.name));
    g.line(178, 324, 409, 324);

    mouseShow(app);
}

// The old name is erased by writing it again in the dialog's white.
void replaceName(App& app, int row, const char* caption, const Text& old, const Text& chosen) {
    Surface& g = app.gfx;
    const int x = nameX(app, caption);
    g.setColor(15);
    g.outTextXY(x, row, trName(app, old));
    g.setColor(0);
    g.outTextXY(x, row, trName(app, chosen));
}

void takeOver(App& app, int particle, int nucleus) {
    SimulationState& s = app.sim;
    s.particle = particleTable(particle);
    s.nucleus = nucleusTable(nucleus);
    s.lineColour = 0;
    restartLineTable(s);
}

}  // namespace

void showParticleDialog(App& app) {
    SimulationState& s = app.sim;
    buildDialog(app);
    int particle = particleIndexOf(s.particle);
    int nucleus = nucleusIndexOf(s.nucleus);

    for (;;) {
        waitForButton(app, okay, lastNucleus);
        const int id = app.selectedButton;
        if (id == electron || id == alpha) {
            const int chosen = id == electron ? 1 : 2;
            replaceName(app, particleRow, particleCaption, particleTable(particle).name, particleTable(chosen).name);
            particle = chosen;
        } else if (id >= firstNucleus && id <= lastNucleus) {
            const int chosen = id - firstNucleus + 1;
            replaceName(app, nucleusRow, nucleusCaption, nucleusTable(nucleus).name, nucleusTable(chosen).name);
            nucleus = chosen;
        } else if (id == okay) {
            takeOver(app, particle, nucleus);
            closeDialog(app, left, top);
            clearDrawingArea(app);
            drawScene(app);
            drawStartMarker(app, s.p, s.p);
            drawStatusPanel(app);
            return;
        } else if (id == cancel) {
            closeDialog(app, left, top);
            return;
        }
    }
}

}  // namespace kf
