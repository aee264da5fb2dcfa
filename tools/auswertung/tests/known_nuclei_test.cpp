// The nuclei as the tool's texts list them: the joining words of each
// language, and every entry of the table in its order.
#include "tools/auswertung/known_nuclei.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/simulation_state.h"

namespace kf {
namespace {

TEST(KnownNuclei, AListInASentence) {
    const ToolTexts german, english{Language{"en"}};
    struct Case {
        std::vector<std::string> items;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"29"}, "29", "29"},
        {{"Gold", "Silber"}, "Gold oder Silber", "Gold or Silber"},
        {{"29", "47", "78", "79"}, "29, 47, 78 oder 79", "29, 47, 78 or 79"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listInSentence(german, c.items), c.german);
        EXPECT_EQ(listInSentence(english, c.items), c.english);
    }
}

TEST(KnownNuclei, EveryEntryOfTheTableInOrder) {
    for (const ToolTexts t : {ToolTexts{}, ToolTexts{Language{"en"}}}) {
        std::vector<std::string> names, numbers;
        for (int i = 1; i <= nucleusCount; ++i) {
            names.push_back(t.name(nucleusTable(i).name));
            numbers.push_back(std::to_string(int{nucleusTable(i).z}));
        }
        EXPECT_EQ(knownNucleusNames(t), listInSentence(t, names));
        EXPECT_EQ(knownAtomicNumbers(t), listInSentence(t, numbers));
        std::istringstream choices(nucleusChoices(t));
        std::vector<std::string> chosen;
        for (std::string name; std::getline(choices, name, '|');) chosen.push_back(name);
        EXPECT_EQ(chosen, names);
    }
    EXPECT_EQ(nucleusChoices(ToolTexts{Language{"en"}}).substr(0, 13), "Copper|Silver");
}

}  // namespace
}  // namespace kf
