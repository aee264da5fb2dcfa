#pragma once
// The one-line numeric entry field over the status panel (rows k = 1..4).
#include "platform/text.h"

namespace kf {

struct App;

void clearNumericField(App& app, int k);
void frameNumericField(App& app, int k, bool active);
Text readNumericField(App& app, int k);

}  // namespace kf
