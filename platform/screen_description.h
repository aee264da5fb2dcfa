#pragma once
// What the screen means, for a backend that can tell a screen reader: the
// status panel's values, the buttons that can be pressed now, the open
// dialog and the entry field. The program hands it over whenever it waits
// for input; the picture itself stays the only thing it draws.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace kf {

struct DescribedRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // screen pixels, edges included
};

struct DescribedButton {
    int id = 0;
    Text label;
    DescribedRect rect;
    Text note;  // what the dialog writes beside it, on its rows
};

struct DescribedField {
    bool open = false;
    Text label;  // the status panel's row it edits
    Text text;   // what has been typed so far
    DescribedRect rect;
};

// A value picked with the pointer along one row: the pointer's column
// minus origin is the value, and the left button takes it, the right one
// keeps the old one.
struct DescribedPick {
    bool open = false;
    Text label;
    int value = 0;
    int origin = 0;
    int x1 = 0, x2 = 0, y = 0;  // where the pointer may go
};

struct ScreenDescription {
    // The status panel, row by row: a label and its value.
    std::vector<std::pair<Text, Text>> status;
    // Counts the dialogs opened so far: a new number is a new dialog.
    int dialogNumber = 0;
    bool dialogOpen = false;
    Text dialogTitle;
    std::vector<Text> dialogTexts;  // top to bottom
    // The buttons the program waits on, by id.
    std::vector<DescribedButton> buttons;
    int cancelButton = 0;  // the id Escape stands for; 0: none
    DescribedField field;
    DescribedPick pick;
};

enum class Urgency { polite, assertive };

struct PlacedText {
    Text text;
    int x = 0, y = 0;  // its first character's cell
};

// The texts a dialog draws, kept character by character where they land,
// so that a text erased by writing it again in the body's colour and the
// one written in its place read as the screen shows them.
class DialogTextCells {
public:
    void clear() { cells_.clear(); }
    // A text as the surface puts it: left edge x, top row y, 8 pixels a
    // character. Written in the erasing colour it takes those cells away.
    void write(int x, int y, const Text& text, bool erases);
    // The texts inside the rectangle and outside every one of the
    // excluded ones, a row at a time; characters 8 pixels apart join.
    std::vector<PlacedText> inside(const DescribedRect& area, const std::vector<DescribedRect>& excluded) const;

private:
    std::map<std::pair<int, int>, char> cells_;  // (row, column) -> character
};

}  // namespace kf
