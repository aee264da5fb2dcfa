#pragma once
// The global button table, drawing a button and the modal click loop.
#include <cstdint>
#include <string_view>

#include "core/ui_state.h"

namespace kf {

struct App;

void defineButton(App& app, int id, std::string_view label, std::uint8_t pressed, int x1, int y1, int x2, int y2);
void drawButton(App& app, int id);
// Every button of a screen: defined with its label translated, drawn in
// the order of their ids, or both.
void defineButtons(App& app, const layout::DialogLayout& screen);
void drawButtons(App& app, const layout::DialogLayout& screen);
void placeButtons(App& app, const layout::DialogLayout& screen);
void waitForButton(App& app, int first, int last);

// a + (b - a) div 2 in 16-bit signed arithmetic, truncating toward zero.
std::int16_t midpoint(int a, int b);

}  // namespace kf
