#pragma once
// The global button table, drawing a button and the modal click loop.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/text.h"

namespace kf {

struct App;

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

void defineButton(App& app, int id, std::string_view label, std::uint8_t pressed,
                  int x1, int y1, int x2, int y2);
void drawButton(App& app, int id);
void waitForButton(App& app, int first, int last);

// a + (b - a) div 2 in 16-bit signed arithmetic, truncating toward zero.
std::int16_t midpoint(int a, int b);

}  // namespace kf
