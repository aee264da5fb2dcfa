#include "dialogs/info_dialogs.h"

#include <initializer_list>

#include "core/app.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/mouse.h"

namespace kf {

namespace {

// The common ending: one "Okay" centred under the text, and nothing but a
// click on it closes the dialog. The centre column leaves out the shadow.
void waitForOkay(App& app, int x1, int y1, int x2, int okayTop) {
    app.gfx.setTextJustify(leftText, topText);
    const int c = midpoint(x1, x2 - 3);
    defineButton(app, 9, tr(app, "Okay"), 0, c - 37, okayTop, c + 37, okayTop + 19);
    drawButton(app, 9);
    mouseShow(app);
    waitForButton(app, 9, 9);
    closeDialog(app, x1, y1);
}

// One catalogue text, its rows at the given screen rows.
void writeRows(App& app, int x, const char* text, std::initializer_list<int> rows) {
    const Text shown = tr(app, text);
    int i = 0;
    for (const int y : rows) app.gfx.outTextXY(x, y, textRow(shown, i++));
}

}  // namespace

void showInfoDialog(App& app) {
    constexpr int x1 = 302, y1 = 105, x2 = 502, y2 = 355;
    openDialog(app, x1, y1, x2, y2);
    const int c = midpoint(x1, x2 - 3);
    writeRows(app, c, "Facharbeit im\nLEISTUNGSKURS PHYSIK", {131, 143});
    writeRows(app, c,
              "Thema: \"Simulation der\nBewegung von α-Teilchen\nbzw. Elektronen im\nelektrischen Feld eines\n"
              "Atomkerns\"",
              {167, 179, 191, 203, 215});
    writeRows(app, c, "Programmiert von\ndem Kernflug-Team", {235, 255});
    writeRows(app, c, "Freie Software für\nden Physikunterricht", {275, 295});
    writeRows(app, c, "Version 1.0", {311});
    waitForOkay(app, x1, y1, x2, 328);
}

void showHelpDialog(App& app) {
    constexpr int x1 = 250, y1 = 30, x2 = 568, y2 = 425;
    Surface& g = app.gfx;
    openDialog(app, x1, y1, x2, y2);
    const int c = midpoint(x1, x2 - 3);
    // The underscores lie one row below the title and underline it.
    const Text title = tr(app, "Zur Benutzung des Programms KERNFLUG");
    g.outTextXY(c, 54, title);
    g.outTextXY(c, 55, Text(title.size(), '_'));

    g.setTextJustify(leftText, topText);
    // sic: "STRART" (for "START") is kept as the help has always shown it.
    writeRows(app, 258,
              "STRART  : Zeichnet die Flugbahn des\n         Streuteilchens mit den ein-\n"
              "         gestellten Parametern.",
              {80, 92, 104});
    // sic: "Äanderung" (for "Änderung") is kept as the help has always shown it.
    writeRows(app, 258, "ANSICHT : Erlaubt die Äanderung der\n         Perspektive.", {128, 140});
    writeRows(app, 258,
              "FAKTOREN: Eingabe der Parameter des\n         Streuteilchens per Tastatur\n         bzw. per Maus.",
              {164, 176, 188});
    writeRows(app, 258, "PARTIKEL: Sie können das Streuteil-\n         chen und den Kern auswählen.", {212, 224});
    writeRows(app, 258, "INFO    : Eine kurze Information zum\n         Programm wird eingeblendet.", {248, 260});
    writeRows(app, 258, "HILFE   : Diese Hilfe erscheint.", {284});
    // sic: lower-case "ihre" after "Sie" is kept as the help has always shown it.
    writeRows(app, 258,
              "DATEI   : Sie können ihre simulierten\n         Flugbahnen abspeichern und\n         wieder laden.",
              {308, 320, 332});
    writeRows(app, 258, "BEENDEN : Hiermit kehren Sie zur DOS-\n         Oberfläche zurück.", {356, 368});

    g.setTextJustify(centreText, topText);
    writeRows(app, c, "Viel Spaß noch beim \"Simulieren\"!", {384});
    waitForOkay(app, x1, y1, x2, 398);
}

void showNotice(App& app) {
    constexpr int x1 = 170, y1 = 40, x2 = 420, y2 = 134;
    openDialog(app, x1, y1, x2, y2);
    const int c = midpoint(x1, x2 - 3);
    writeRows(app, c, "!Achtung!", {66});
    writeRows(app, c, "Diese Option steht jetzt\nleider nicht zur Verfügung!", {80, 94});
    waitForOkay(app, x1, y1, x2, 107);
}

}  // namespace kf
