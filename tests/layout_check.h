#pragma once
// Where the texts of a screen stand: every text that can be seen inside its
// field (a button's face, a dialog's body or title bar, the panel column,
// the drawing area), none overlapping another or running into a button it
// does not label. For the checks of translated screens.
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/layout.h"
#include "platform/surface.h"

namespace kf::test {

struct Box {
    int x1, y1, x2, y2;  // inclusive
    bool contains(const Box& b) const { return b.x1 >= x1 && b.x2 <= x2 && b.y1 >= y1 && b.y2 <= y2; }
    bool meets(const Box& b) const { return b.x1 <= x2 && b.x2 >= x1 && b.y1 <= y2 && b.y2 >= y1; }
};

inline Box boxOf(const DrawnText& t) {
    return {t.left, t.top, t.left + 8 * static_cast<int>(t.text.size()) - 1, t.top + 7};
}

inline std::ostream& operator<<(std::ostream& out, const DrawnText& t) {
    return out << '"' << utf8FromCp437(t.text) << "\" at (" << t.left << ", " << t.top << ")";
}

// A text can be seen when every pixel of its glyphs still shows its colour
// and that colour differs from what lies around them: a text drawn over, or
// rubbed out by writing it again in the background's colour, cannot.
inline bool visible(const Surface& g, const DrawnText& t) {
    std::map<int, int> around;
    for (std::size_t i = 0; i < t.text.size(); ++i) {
        const std::uint8_t* glyph = fontGlyphs[static_cast<std::uint8_t>(t.text[i])];
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                const int x = t.left + 8 * static_cast<int>(i) + col, y = t.top + row;
                if (!Surface::onScreen(x, y)) return false;
                if (glyph[row] & (0x80 >> col)) {
                    if (g.getPixel(x, y) != t.colour) return false;
                } else {
                    ++around[g.getPixel(x, y)];
                }
            }
        }
    }
    int most = -1, count = -1;
    for (const auto& [colour, n] : around) {
        if (n > count) most = colour, count = n;
    }
    return most != t.colour;
}

inline bool underline(const Text& text) { return text.find_first_not_of('_') == Text::npos; }

// Two texts that meet only where they put the same characters in the same
// cells are one text, drawn again in part (a name written anew behind its
// caption).
inline bool sameWhereTheyMeet(const DrawnText& a, const DrawnText& b) {
    if (a.top != b.top || (b.left - a.left) % 8 != 0) return false;
    const DrawnText& first = a.left <= b.left ? a : b;
    const DrawnText& second = a.left <= b.left ? b : a;
    const std::size_t offset = static_cast<std::size_t>((second.left - first.left) / 8);
    for (std::size_t i = offset; i < first.text.size() && i - offset < second.text.size(); ++i) {
        if (first.text[i] != second.text[i - offset]) return false;
    }
    return true;
}

struct Dialog {
    Box rect{0, 0, -1, -1};
    int firstButton = 0, lastButton = 0;
    bool open() const { return rect.x2 >= rect.x1; }
};

// A screen of the layout table as the check sees it.
inline Dialog dialogOf(const layout::DialogLayout& screen) {
    const layout::Rect& f = screen.frame;
    return {{f.x1, f.y1, f.x2, f.y2}, screen.firstId(), screen.lastId()};
}

// What is wrong with the screen as it stands, one line a fault.
inline std::string layoutFaults(const App& app, const std::vector<DrawnText>& drawn, const Dialog& dialog) {
    const Surface& g = app.gfx;
    std::vector<DrawnText> shown;
    for (const DrawnText& t : drawn) {
        if (t.text.empty() || !visible(g, t)) continue;
        bool again = false;
        for (const DrawnText& s : shown)
            again = again || (s.left == t.left && s.top == t.top && s.text == t.text && s.colour == t.colour);
        if (!again) shown.push_back(t);
    }

    std::vector<Box> buttons;
    for (int id = 1; id <= 8; ++id) {
        const Button& b = app.buttons[id];
        buttons.push_back({b.x1, b.y1, b.x2, b.y2});
    }
    if (dialog.open()) {
        for (int id = dialog.firstButton; id <= dialog.lastButton; ++id) {
            const Button& b = app.buttons[id];
            buttons.push_back({b.x1, b.y1, b.x2, b.y2});
        }
    }

    std::ostringstream faults;
    std::vector<int> labelOf(shown.size(), -1);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const DrawnText& t = shown[i];
        const Box box = boxOf(t);
        const int cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
        Box field;
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            const Box& b = buttons[k];
            if (cx >= b.x1 && cx <= b.x2 && cy >= b.y1 && cy <= b.y2) labelOf[i] = static_cast<int>(k);
        }
        const Box& d = dialog.rect;
        if (labelOf[i] >= 0) {
            const Box& b = buttons[static_cast<std::size_t>(labelOf[i])];
            field = {b.x1 + 3, b.y1 + 3, b.x2 - 3, b.y2 - 3};
        } else if (dialog.open() && cx >= d.x1 && cx <= d.x2 && cy >= d.y1 && cy <= d.y2) {
            field =
                cy < d.y1 + 20 ? Box{d.x1, d.y1, d.x2 - 3, d.y1 + 19} : Box{d.x1 + 4, d.y1 + 20, d.x2 - 7, d.y2 - 6};
        } else if (cx < 165) {
            field = {2, 2, 164, 477};
        } else {
            field = {167, 6, 633, 473};
        }
        if (!field.contains(box)) faults << t << " runs past its field\n";
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            if (static_cast<int>(k) != labelOf[i] && buttons[k].meets(box)) faults << t << " runs into a button\n";
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const DrawnText& a = shown[i];
            const DrawnText& b = shown[j];
            // An underline lies one row below its title, on purpose.
            if ((underline(a.text) || underline(b.text)) && a.left == b.left && std::abs(a.top - b.top) == 1) continue;
            if (boxOf(a).meets(boxOf(b)) && !sameWhereTheyMeet(a, b)) faults << a << " overlaps " << b << "\n";
        }
    }
    return faults.str();
}

}  // namespace kf::test
