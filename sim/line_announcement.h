#pragma once
// "Start" with a word for a screen reader: the line is drawn, then what it
// did is said, with the numbers the evaluation tool gives for it.
#include "core/texts.h"
#include "platform/text.h"
#include "sim/line_outcome.h"

namespace kf {

struct App;

void startLine(App& app);

// "Linie 3: α-Teilchen an Gold, Stoßparameter 25 fm, Streuwinkel 106,8°,
// kleinster Abstand 66,2 fm", in the language given.
Text lineEndText(Language language, int number, const LineSetup& setup, const LineOutcome& outcome);

}  // namespace kf
