#pragma once
// Opening and closing a modal dialog: the saved background, frame, shadow,
// title bar and the pointer's confinement.
#include <memory>

#include "platform/surface.h"

namespace kf {

struct App;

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
};

void openDialog(App& app, int x1, int y1, int x2, int y2);
void closeDialog(App& app, int x1, int y1);

}  // namespace kf
