#include "ui/numeric_field.h"

#include <algorithm>
#include <string_view>

#include "core/app.h"
#include "ui/mouse.h"
#include "ui/screen_meaning.h"

namespace kf {

namespace {

constexpr std::string_view allowedChars = "+,-.0123456789";
constexpr char fullBlock = '\xDB';  // code page 437 "█"

int frameTop(int k) { return 34 * k + 189; }
int frameBottom(int k) { return 34 * k + 206; }
int textTop(int k) { return 34 * k + 194; }

DescribedField fieldOf(const App& app, int k, const Text& typed, bool open) {
    constexpr std::string_view rows[] = {"vx in %", "E in MeV", "delay", "p in fm"};
    return {open, tr(app, rows[std::clamp(k, 1, 4) - 1]), typed, {44, frameTop(k), 136, frameBottom(k)}};
}

}  // namespace

void clearNumericField(App& app, int k) {
    app.gfx.setFillStyle(1, 7);
    app.gfx.bar(45, 34 * k + 191, 135, 34 * k + 205);
    app.gfx.setColor(0);
}

void frameNumericField(App& app, int k, bool active) {
    Surface& g = app.gfx;
    g.setColor(active ? 0 : 7);
    const int top = frameTop(k), bottom = frameBottom(k);
    g.line(44, top, 44, bottom);
    g.line(44, top, 136, top);
    g.line(136, top, 136, bottom);
    g.line(44, bottom, 136, bottom);
}

Text readNumericField(App& app, int k) {
    Surface& g = app.gfx;
    const int textY = textTop(k);

    mouseHide(app);
    Text entryText;
    g.setTextJustify(leftText, topText);
    int column = 48;
    frameNumericField(app, k, true);

    for (;;) {
        describeField(app, fieldOf(app, k, entryText, true));
        char ch = static_cast<char>(app.platform.readKey());
        if (ch == static_cast<char>(keyEscape)) {
            describeField(app, fieldOf(app, k, Text(), false));
            frameNumericField(app, k, false);
            mouseShow(app);
            return Text();
        }
        if (ch == static_cast<char>(keyEnter)) break;
        if (ch == static_cast<char>(keyBackspace)) {
            column = std::max(48, column - 8);
            g.setColor(7);
            g.outTextXY(column, textY, Text(1, fullBlock));
            g.setColor(0);
            if (!entryText.empty()) entryText.pop_back();
            continue;
        }
        if (allowedChars.find(ch) == std::string_view::npos) continue;

        if (ch == ',') ch = '.';
        if (column == 48) {
            // The old value stays visible until the first accepted character.
            clearNumericField(app, k);
            entryText.clear();
        }
        g.outTextXY(column, textY, Text(1, ch));
        if (column >= 128) {
            // Full: every further character replaces the tenth.
            column = 128;
            g.setColor(7);
            g.outTextXY(120, textY, Text(2, fullBlock));
            g.setColor(0);
            if (!entryText.empty()) entryText.pop_back();
            g.outTextXY(120, textY, Text(1, ch));
        } else {
            column += 8;
        }
        entryText.push_back(ch);
    }

    describeField(app, fieldOf(app, k, entryText, false));
    frameNumericField(app, k, false);
    mouseShow(app);
    return entryText;
}

}  // namespace kf
