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

const layout::DialogLayout& screen = layout::particle;
using namespace layout::particleButton;
constexpr int lastNucleus = layout::lastNucleusButton;
const layout::Rect& rectOf(int id) { return screen.button(id).rect; }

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
    openDialog(app, screen);

    const int x = midpoint(screen.frame.x1, screen.frame.x2 - 3);
    g.outTextXY(x, 66, tr(app, "Bitte wählen Sie:"));
    const Text warning = tr(app, "(Mit \"OKAY\" gehen alte Linien\nund Zeichnungen verloren!)");
    g.outTextXY(x, 80, textRow(warning, 0));
    g.outTextXY(x, 92, textRow(warning, 1));

    placeButtons(app, screen);

    // The charges and atomic numbers stand beside their buttons, on the
    // buttons' middle rows.
    g.setTextJustify(leftText, vCentreText);
    const auto middleRow = [](const layout::Rect& r) { return midpoint(r.y2, r.y1); };
    g.outTextXY(258, middleRow(rectOf(electron)), tr(app, "Ladung in e: ") + chargeText(particleTable(1)));
    g.outTextXY(258, middleRow(rectOf(alpha)), tr(app, "Ladung in e: ") + chargeText(particleTable(2)));

    g.setTextJustify(leftText, topText);
    g.outTextXY(captionX, 159, tr(app, "urspr. Teilchen: ") + trName(app, s.particle.name));
    g.outTextXY(captionX, particleRow, tr(app, particleCaption) + trName(app, s.particle.name));
    g.line(178, 188, 409, 188);

    g.setTextJustify(leftText, vCentreText);
    for (int i = 1; i <= nucleusCount; ++i) {
        const int row = middleRow(rectOf(firstNucleus + i - 1));
        g.outTextXY(258, row, tr(app, "Ordnungszahl:") + std::to_string(nucleusTable(i).z));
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
        waitForButton(app, screen.firstId(), screen.lastId());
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
            closeDialog(app, screen);
            clearDrawingArea(app);
            drawScene(app);
            drawStartMarker(app, s.p, s.p);
            drawStatusPanel(app);
            return;
        } else if (id == cancel) {
            closeDialog(app, screen);
            return;
        }
    }
}

}  // namespace kf
