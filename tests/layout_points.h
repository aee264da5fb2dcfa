#pragma once
// Script lines and pointer reports made from the layout table, for the runs
// that must move rather than click, or check where the pointer came back to.
#include <string>

#include "core/layout.h"

namespace kf::test {

inline std::string centreOf(const layout::Rect& r) {
    return std::to_string(r.centreX()) + " " + std::to_string(r.centreY());
}

// "move X Y" to the middle of a button.
inline std::string moveTo(const layout::Rect& r) { return "move " + centreOf(r) + "\n"; }

// What `pointer` prints with the pointer visible in the middle of a button.
inline std::string pointerOn(const layout::Rect& r) { return "pointer " + centreOf(r) + " visible\n"; }

inline const layout::Rect& menuButton(const char* german) { return layout::menu.named(german).rect; }

}  // namespace kf::test
