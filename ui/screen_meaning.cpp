#include "ui/screen_meaning.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/app.h"
#include "ui/main_screen.h"

namespace kf {

namespace {

DescribedRect rectOf(const Button& b) { return {b.x1, b.y1, b.x2, b.y2}; }

// What the status panel shows, as label and value, in its order.
Text trimmed(const Text& t) { return t.substr(std::min(t.find_first_not_of(' '), t.size())); }

std::vector<std::pair<Text, Text>> statusRows(const App& app) {
    const SimulationState& s = app.sim;
    const auto withUnit = [&app](double value, std::string_view unit) {
        return realToText(value) + ' ' + tr(app, unit);
    };
    return {
        {tr(app, "Teilchen"), trName(app, s.particle.name)},
        {tr(app, "Atomkern"), trName(app, s.nucleus.name)},
        {tr(app, "Ansicht"), trName(app, s.viewName)},
        {tr(app, "Geschwindigkeit vx"), withUnit(s.vx, "%")},
        {tr(app, "kinetische Energie E"), withUnit(s.ekin, "MeV")},
        {tr(app, "Verzögerung/Delay d"), trimmed(intToText(s.delay))},
        {tr(app, "Stoßparameter p"), withUnit(s.p, "fm")},
        {tr(app, "Maximalgeschw. vmax"), tr(app, "3.0E7 m/s")},
        {tr(app, "Linien (max. %s), nächste Linie", {trimmed(intToText(lineSlots))}), trimmed(intToText(s.nextLine))},
    };
}

// The buttons that go back without doing anything: Escape stands for them.
// A box with nothing but "Okay" is closed by it, and so is a dialog without
// a way back but its "Okay" (Faktoren, whose values are taken one by one).
// The labels are the ones the buttons were given, in the language shown.
int cancelButtonOf(const App& app, int first, int last) {
    constexpr std::array<std::string_view, 3> cancelling = {"Abbruch", "Zurück", "Nein"};
    if (first == last && app.meaning.dialogOpen) return first;
    for (int id = first; id <= last; ++id)
        for (std::string_view label : cancelling)
            if (app.buttons[id].label == tr(app, label)) return id;
    if (app.meaning.dialogOpen)
        for (int id = first; id <= last; ++id)
            if (app.buttons[id].label == tr(app, "Okay")) return id;
    return 0;
}

}  // namespace

void noteDialogOpened(App& app, int x1, int y1, int x2, int y2) {
    if (!app.platform.describesScreen()) return;
    ScreenMeaning& m = app.meaning;
    ++m.dialogNumber;
    m.dialogOpen = true;
    // The body, below the title bar; the title is the button clicked last.
    m.dialogArea = {x1, y1 + 20, x2, y2};
    const int id = app.selectedButton;
    m.dialogTitle = (id >= 1 && id <= buttonCount) ? app.buttons[id].label : Text();
    m.dialogText.clear();
    m.definedFirst = 1;
    m.definedLast = 0;
    // A text that changes is erased by writing it again in the body's white.
    app.gfx.setTextListener([&m](const DrawnText& t) { m.dialogText.write(t.left, t.top, t.text, t.colour == 15); });
}

void noteDialogClosed(App& app) {
    if (!app.platform.describesScreen()) return;
    app.gfx.setTextListener({});
    app.meaning.dialogOpen = false;
    app.meaning.dialogText.clear();
}

namespace {

// Buttons first..last can be pressed, or none when first > last; their
// labels are theirs, not the dialog's texts.
ScreenDescription descriptionOf(const App& app, int first, int last) {
    const ScreenMeaning& m = app.meaning;
    ScreenDescription d;
    d.status = statusRows(app);
    d.dialogNumber = m.dialogNumber;
    d.dialogOpen = m.dialogOpen;
    std::vector<DescribedRect> labels;
    for (int id = first; id <= last; ++id) {
        const Button& b = app.buttons[id];
        d.buttons.push_back({id, b.label, rectOf(b), {}});
        labels.push_back(rectOf(b));
    }
    if (m.dialogOpen) {
        d.dialogTitle = m.dialogTitle;
        for (int id = m.definedFirst; id <= m.definedLast; ++id) labels.push_back(rectOf(app.buttons[id]));
        for (const PlacedText& t : m.dialogText.inside(m.dialogArea, labels)) {
            d.dialogTexts.push_back(t.text);
            // A text on a button's rows, right of it, says what the button is for.
            for (DescribedButton& b : d.buttons)
                if (b.rect.y1 <= t.y && t.y + 7 <= b.rect.y2 && t.x > b.rect.x2)
                    b.note += (b.note.empty() ? Text() : Text(", ")) + t.text;
        }
    }
    if (first <= last) d.cancelButton = cancelButtonOf(app, first, last);
    d.field = m.field;
    d.pick = m.pick;
    return d;
}

}  // namespace

void describeScreen(App& app, int first, int last) {
    if (!app.platform.describesScreen()) return;
    if (app.meaning.dialogOpen) {
        app.meaning.definedFirst = first;
        app.meaning.definedLast = last;
    }
    app.platform.describeScreen(descriptionOf(app, first, last));
}

void describeField(App& app, const DescribedField& field) {
    if (!app.platform.describesScreen()) return;
    app.meaning.field = field;
    app.platform.describeScreen(descriptionOf(app, 1, 0));
    if (!field.open) app.meaning.field = {};
}

void describePick(App& app, const DescribedPick& pick) {
    if (!app.platform.describesScreen()) return;
    app.meaning.pick = pick;
    app.platform.describeScreen(descriptionOf(app, 1, 0));
    if (!pick.open) app.meaning.pick = {};
}

}  // namespace kf
