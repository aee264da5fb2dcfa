#pragma once
// The nuclei of the program's table as the tool's texts name them, in table
// order, so that a nucleus added to the table is named everywhere at once.
#include <string>
#include <vector>

#include "tools/auswertung/tool_texts.h"

namespace kf {

// Items as a sentence lists them, the joining words the language's own:
// "29, 47, 78 oder 79".
std::string listInSentence(const ToolTexts& t, const std::vector<std::string>& items);

// "29, 47, 78 oder 79".
std::string knownAtomicNumbers(const ToolTexts& t);
// "Kupfer, Silber, Platin oder Gold", in the language of t.
std::string knownNucleusNames(const ToolTexts& t);
// The values --kern takes, as a usage line shows them: "Kupfer|Silber|Platin|Gold".
std::string nucleusChoices(const ToolTexts& t);

}  // namespace kf
