// Every German text in the tool's sources is a key of a catalogue (the
// tool's or, for a name from the tables, the program's), so that it is
// printed in every language the tool speaks; only the words of its own CSV
// are German in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/source_literals.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

TEST(ToolTexts, EveryGermanTextIsCatalogued) {
    std::set<std::string> keys;
    for (const Catalogue& c : auswertungCatalogues())
        for (const Translation& t : c.texts) keys.insert(t.german);
    for (const CatalogueEntry& entry : textCatalogue()) keys.insert(entry.german);
    ASSERT_FALSE(keys.empty());
    // A CSV row of headings ("Nr,Farbe,Teilchen,...\n", ",Datei\n") and the
    // CSV's words.
    const auto csvRow = [](const std::string& text) {
        const std::size_t newline = text.find('\n');
        return text.find(',') != std::string::npos && text.find(", ") == std::string::npos &&
               (newline == std::string::npos || newline + 1 == text.size());
    };
    const std::set<std::string> csvWords = {"ungenau (Energiefehler über 1 %)", "keine klassische Bahn"};
    const fs::path tool = fs::path(KF_AUSWERTUNG_TESTDATA).parent_path();
    for (const auto& file : fs::directory_iterator(tool)) {
        if (file.path().extension() != ".cpp") continue;
        for (const auto& [line, text] : test::sourceLiterals(file.path())) {
            if (!test::looksGerman(text) || keys.count(text) || csvWords.count(text)) continue;
            if (csvRow(text)) continue;
            ADD_FAILURE() << file.path().filename().string() << ":" << line << ": \"" << text << "\"";
        }
    }
}

}  // namespace
}  // namespace kf
