#include "tools/auswertung/known_nuclei.h"

#include "core/simulation_state.h"

namespace kf {

namespace {

std::vector<std::string> names(const ToolTexts& t) {
    std::vector<std::string> out;
    for (int i = 1; i <= nucleusCount; ++i) out.push_back(t.name(nucleusTable(i).name));
    return out;
}

}  // namespace

std::string listInSentence(const ToolTexts& t, const std::vector<std::string>& items) {
    if (items.empty()) return {};
    std::string list = items.front();
    for (std::size_t i = 1; i < items.size(); ++i)
        list = i + 1 < items.size() ? t.tr("%s, %s", {list, items[i]}) : t.tr("%s oder %s", {list, items[i]});
    return list;
}

std::string knownAtomicNumbers(const ToolTexts& t) {
    std::vector<std::string> numbers;
    for (int i = 1; i <= nucleusCount; ++i) numbers.push_back(std::to_string(int{nucleusTable(i).z}));
    return listInSentence(t, numbers);
}

std::string knownNucleusNames(const ToolTexts& t) { return listInSentence(t, names(t)); }

std::string nucleusChoices(const ToolTexts& t) {
    std::string choices;
    for (const std::string& name : names(t)) choices += (choices.empty() ? "" : "|") + name;
    return choices;
}

}  // namespace kf
