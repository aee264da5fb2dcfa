#pragma once
// The layout table as a backend may use it without seeing the program's
// state: the button a German label names on the screen shown now, and the
// whole table as JSON for tools and tests that click by label.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kf {

struct App;

Platform::ButtonSpot findButton(const App& app, std::string_view germanLabel);

}  // namespace kf
