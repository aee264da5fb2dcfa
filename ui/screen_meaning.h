#pragma once
// Telling the platform what the screen means, from the places that draw
// it: the dialog as it opens and closes, the buttons as the program waits
// on them, the entry field as it reads keys. Does nothing unless the
// platform describes the screen.
#include "platform/screen_description.h"

namespace kf {

struct App;

void noteDialogOpened(App& app, int x1, int y1, int x2, int y2);
void noteDialogClosed(App& app);
// Buttons first..last are the ones that can be pressed now.
void describeScreen(App& app, int first, int last);
// The entry field while it reads keys (no button can be pressed then),
// and once more with open false when it closes.
void describeField(App& app, const DescribedField& field);
// A pick with the pointer while it runs (nothing else can be pressed), and
// once more with open false when it ends.
void describePick(App& app, const DescribedPick& pick);

}  // namespace kf
