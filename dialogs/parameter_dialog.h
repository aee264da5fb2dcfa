#pragma once
// "Faktoren": vx, Ekin, delay and p typed in the status panel, or p picked
// with the mouse along the bottom of the drawing area.
#include <optional>

#include "platform/text.h"

namespace kf {

struct App;

void showParameterDialog(App& app);

// A decimal number as a whole: an optional sign, digits, optionally a point
// and digits; at least one digit or the point after the sign. Anything else
// is no number.
std::optional<double> numberFromText(const Text& text);

}  // namespace kf
