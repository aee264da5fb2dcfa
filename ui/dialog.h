#pragma once
// Opening and closing a modal dialog: the saved background, frame, shadow,
// title bar and the pointer's confinement.
#include "core/ui_state.h"

namespace kf {

struct App;

// A screen of the layout table, which is noted as shown while it is open.
void openDialog(App& app, const layout::DialogLayout& screen);
void closeDialog(App& app, const layout::DialogLayout& screen);

}  // namespace kf
