#include "dialogs/info_dialogs.h"

#include <initializer_list>

#include "core/app.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/mouse.h"

namespace kf {

namespace {

// The common ending: one "Okay" centred under the text, and nothing but a
// click on it closes the dialog.
void waitForOkay(App& app, const layout::DialogLayout& screen) {
    app.gfx.setTextJustify(leftText, topText);
    placeButtons(app, screen);
    mouseShow(app);
    waitForButton(app, layout::okayButton, layout::okayButton);
    closeDialog(app, screen);
}

// The texts' centre column leaves out the shadow.
int textCentre(const layout::DialogLayout& screen) { return midpoint(screen.frame.x1, screen.frame.x2 - 3); }

// One catalogue text, its rows at the given screen rows.
void writeRows(App& app, int x, const char* text, std::initializer_list<int> rows) {
    const Text shown = tr(app, text);
    int i = 0;
    for (const int y : rows) app.gfx.outTextXY(x, y, textRow(shown, i++));
}

}  // namespace

void showInfoDialog(App& app) {
    openDialog(app, layout::info);
    const int c = textCentre(layout::info);
    writeRows(app, c, "Facharbeit im\nLEISTUNGSKURS PHYSIK", {131, 143});
    writeRows(app, c,
              "Thema: \"Simulation der\nBewegung von α-Teilchen\nbzw. Elektronen im\nelektrischen Feld eines\n"
              "Atomkerns\"",
              {167, 179, 191, 203, 215});
    writeRows(app, c, "Programmiert von\ndem Kernflug-Team", {235, 255});
    writeRows(app, c, "Freie Software für\nden Physikunterricht", {275, 295});
    writeRows(app, c, "Version 1.0", {311});
    waitForOkay(app, layout::info);
}

void showHelpDialog(App& app) {
    Surface& g = app.gfx;
    openDialog(app, layout::help);
    const int c = textCentre(layout::help);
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
    waitForOkay(app, layout::help);
}

void showNotice(App& app) {
    openDialog(app, layout::notice);
    const int c = textCentre(layout::notice);
    writeRows(app, c, "!Achtung!", {66});
    writeRows(app, c, "Diese Option steht jetzt\nleider nicht zur Verfügung!", {80, 94});
    waitForOkay(app, layout::notice);
}

}  // namespace kf
