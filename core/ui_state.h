#pragma once
// The records of the user interface that the program's context holds: the
// button table, the open dialog's saved background and pointer, and what the
// mouse driver last reported.
#include <array>
#include <cstdint>
#include <memory>

#include "core/layout.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace kf {

struct Button {
    Text label;  // at most 8 characters
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint8_t pressed = 0;
};

constexpr int buttonCount = 18;

// Entries 1..18.
struct ButtonTable {
    std::array<Button, buttonCount> entries{};
    Button& operator[](int id) { return entries.at(static_cast<std::size_t>(id - 1)); }
    const Button& operator[](int id) const { return entries.at(static_cast<std::size_t>(id - 1)); }
};

struct PointerPosition {
    int x = 0;
    int y = 0;
};

struct DialogState {
    std::unique_ptr<Image> background;  // held only while a dialog is open
    PointerPosition savedPointer;
    PointerPosition outerSavedPointer;
    // Dialogs open now; the one background buffer allows no more than one.
    int openCount = 0;
    // The buttons of the open dialog; none while the main menu is shown.
    const layout::DialogLayout* shown = nullptr;
};

struct MouseState {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t buttons = 0;       // from the last mouseReadState
    std::uint16_t pressButtons = 0;  // from the last mouseReadPresses
};

}  // namespace kf
