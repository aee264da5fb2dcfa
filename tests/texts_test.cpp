// The catalogue of texts and its translations: every text the program's
// screens show is in the catalogue, every translation is complete, has no
// more rows than the German and keeps within each row's length, and the
// German texts come out as they always were.
#include "core/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app.h"
#include "source_literals.h"
#include "test_platform.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> rowsOf(const std::string& text) {
    std::vector<std::string> rows(1);
    for (const char c : text) {
        if (c == '\n')
            rows.emplace_back();
        else
            rows.back() += c;
    }
    return rows;
}

// Characters on the screen, with a value of `valueLength` for each "%s".
std::size_t shownLength(const std::string& utf8Row, std::size_t valueLength) {
    Text row = cp437(utf8Row);
    std::size_t values = 0;
    for (std::size_t at = row.find("%s"); at != Text::npos; at = row.find("%s", at + 2)) ++values;
    return row.size() - 2 * values + values * valueLength;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(Catalogue, GermanTextsFitAndComeOutUnchanged) {
    std::set<std::string> seen;
    for (const CatalogueEntry& entry : textCatalogue()) {
        SCOPED_TRACE(entry.german);
        EXPECT_TRUE(seen.insert(entry.german).second) << "twice in the catalogue";
        for (const std::string& row : rowsOf(entry.german))
            EXPECT_LE(shownLength(row, entry.maxValue), entry.maxLength);
        EXPECT_EQ(translate(Language::german, entry.german), cp437(entry.german));
        EXPECT_EQ(utf8FromCp437(cp437(entry.german)), entry.german) << "a character without a code page 437 code";
        if (entry.maxLength == offScreen) {
            EXPECT_EQ(rowsOf(entry.german).size(), 1u) << "a screen reader has no rows";
        }
    }
}

// Every language of po/kernflug: every entry translated, drawable by the
// font, in no more rows than the German and each row within its length,
// with the same values; and nothing translated that the catalogue does not
// have, so a German text changed without its translations fails here.
TEST(Catalogue, EveryLanguageIsCompleteAndKeepsToTheLengths) {
    ASSERT_FALSE(translationCatalogues().empty());
    for (const Catalogue& catalogue : translationCatalogues()) {
        SCOPED_TRACE(std::string("po/kernflug/") + catalogue.language + ".po");
        const Language language{catalogue.language};
        EXPECT_TRUE(catalogue.decimal == '.' || catalogue.decimal == ',');
        std::map<std::string, std::string> texts;
        for (const Translation& t : catalogue.texts) texts[t.german] = t.foreign;
        for (const CatalogueEntry& entry : textCatalogue()) {
            SCOPED_TRACE(entry.german);
            const auto found = texts.find(entry.german);
            ASSERT_NE(found, texts.end()) << "not translated";
            const std::string& text = found->second;
            EXPECT_EQ(utf8FromCp437(cp437(text)), text) << "a character without a code page 437 code";
            EXPECT_LE(rowsOf(text).size(), rowsOf(entry.german).size()) << "more rows than the screen has";
            for (const std::string& row : rowsOf(text))
                EXPECT_LE(shownLength(row, entry.maxValue), entry.maxLength) << row;
            EXPECT_EQ(countOf(text, "%s"), countOf(entry.german, "%s")) << "the values differ";
            EXPECT_EQ(translate(language, entry.german), cp437(text));
        }
        for (const auto& [german, text] : texts) EXPECT_NE(catalogueEntry(german), nullptr) << "stale: " << german;
    }
}

std::vector<fs::path> programPoFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(KF_SOURCE_DIR) / "po" / "kernflug"))
        if (entry.path().extension() == ".po") files.push_back(entry.path());
    return files;
}

// A translator reads the lengths from the .po files' comments; they must be
// the catalogue's.
TEST(Catalogue, ThePoFilesCommentsGiveTheCataloguesLengths) {
    for (const fs::path& path : programPoFiles()) {
        SCOPED_TRACE(path.string());
        std::ifstream in(path);
        ASSERT_TRUE(in);
        std::string line, comment, id;
        bool inId = false;
        int entries = 0;
        const auto check = [&] {
            if (id.empty()) return;
            ++entries;
            const CatalogueEntry* entry = catalogueEntry(id);
            ASSERT_NE(entry, nullptr) << id;
            std::string expected = "#. at most " + std::to_string(entry->maxLength) + " characters a row";
            if (entry->maxValue) expected += ", \"%s\" counted as " + std::to_string(entry->maxValue);
            if (entry->maxLength == offScreen)
                expected = "#. read out by a screen reader, not on the screen: no length limit";
            EXPECT_EQ(comment, expected) << id;
        };
        const auto unquoted = [](const std::string& l) {
            std::string out;
            for (std::size_t i = l.find('"') + 1; i + 1 < l.size(); ++i) {
                if (l[i] == '\\') {
                    ++i;
                    out += l[i] == 'n' ? '\n' : l[i];
                } else {
                    out += l[i];
                }
            }
            return out;
        };
        while (std::getline(in, line)) {
            if (line.rfind("#.", 0) == 0) comment = line;
            if (line.rfind("msgid ", 0) == 0) {
                id = unquoted(line);
                inId = true;
            } else if (inId && !line.empty() && line[0] == '"') {
                id += unquoted(line);
            } else if (line.rfind("msgstr ", 0) == 0) {
                check();
                inId = false;
                id.clear();
                comment.clear();
            }
        }
        EXPECT_EQ(entries, static_cast<int>(textCatalogue().size()));
    }
}

TEST(Catalogue, ValuesAndRowsOfAnEntry) {
    test::TestPlatform tp;
    App app(tp);
    EXPECT_EQ(tr(app, "Die %s konnte\nnicht gefunden werden!", {cp437("Datei 5")}),
              cp437("Die Datei 5 konnte\nnicht gefunden werden!"));
    app.language = Language{"en"};
    const Text shown = tr(app, "Die %s konnte\nnicht gefunden werden!", {cp437("File 5")});
    EXPECT_EQ(textRow(shown, 0), cp437("File 5 could"));
    EXPECT_EQ(textRow(shown, 1), cp437("not be found!"));
    EXPECT_EQ(textRow(shown, 2), "");
    EXPECT_EQ(trName(app, cp437("Platin")), cp437("Platinum"));
    EXPECT_EQ(trName(app, cp437("no such name")), cp437("no such name"));
}

// The literals of the files that draw or tell a screen reader: each is a
// catalogue key, or one of the few that are no text (formats, characters
// typed, file names).
TEST(Catalogue, EveryLiteralOnTheScreenIsCatalogued) {
    // ", " joins the texts a dialog writes beside a button into its description.
    const std::set<std::string> noText = {"%2d", "%.3f", "+,-.0123456789", "*.BGI", "/", ".", ", "};
    const fs::path root(KF_SOURCE_DIR);
    std::vector<fs::path> files = {root / "files/file_dialogs.cpp", root / "files/file_announcements.cpp",
                                   root / "shell/startup.cpp",      root / "shell/graphics_startup.cpp",
                                   root / "sim/scene.cpp",          root / "sim/line_announcement.cpp",
                                   root / "core/runtime_error.cpp"};
    for (const char* folder : {"ui", "dialogs"}) {
        for (const auto& entry : fs::directory_iterator(root / folder))
            if (entry.path().extension() == ".cpp") files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        for (const auto& [line, literal] : test::sourceLiterals(file)) {
            if (noText.count(literal)) continue;
            EXPECT_NE(catalogueEntry(literal), nullptr) << file.filename() << ":" << line << ": \"" << literal << "\"";
        }
    }
}

// Beyond the drawing code: a German literal anywhere in the program's
// sources (the backends and the start-up included) is a catalogue key.
TEST(Catalogue, EveryGermanLiteralOfTheProgramIsCatalogued) {
    const fs::path root(KF_SOURCE_DIR);
    for (const char* folder : {"platform", "core", "ui", "sim", "dialogs", "files", "shell", "backends/headless",
                               "backends/sdl", "backends/web"}) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            for (const auto& [line, literal] : test::sourceLiterals(entry.path()))
                if (test::looksGerman(literal) && !catalogueEntry(literal))
                    ADD_FAILURE() << folder << "/" << entry.path().filename().string() << ":" << line << ": \""
                                  << literal << "\"";
        }
    }
}

struct Environment {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
};

const Environment* current = nullptr;
const char* fakeGetenv(const char* name) {
    const std::string n = name;
    if (n == "LANGUAGE") return current->language;
    if (n == "LC_ALL") return current->lcAll;
    if (n == "LC_MESSAGES") return current->lcMessages;
    if (n == "LANG") return current->lang;
    return nullptr;
}

// Against catalogues of its own (English and French), not the build's.
TEST(Language, FollowsTheEnvironmentAsGettextDoes) {
    const Catalogue spoken[] = {{"en", '.', {}}, {"fr", ',', {}}};
    const Language en{"en"}, fr{"fr"}, de = Language::german;
    const Environment cases[] = {
        {nullptr, nullptr, nullptr, nullptr, de},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", de},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", en},
        {nullptr, nullptr, nullptr, "en", en},
        {nullptr, nullptr, nullptr, "fr_CA.UTF-8", fr},
        {nullptr, nullptr, nullptr, "es_ES.UTF-8", de},  // no catalogue: German
        {nullptr, nullptr, nullptr, "eng", de},
        {nullptr, nullptr, "en_US.UTF-8", "de_DE.UTF-8", en},
        {nullptr, "de_AT.UTF-8", "en_US.UTF-8", "en_US.UTF-8", de},
        {"en:de", nullptr, nullptr, "de_DE.UTF-8", en},
        {"es:fr:en", nullptr, nullptr, "de_DE.UTF-8", fr},
        {"de", nullptr, nullptr, "en_US.UTF-8", de},
        {"es", nullptr, nullptr, "en_US.UTF-8", en},
        {"en", "C", nullptr, nullptr, de},  // C ignores LANGUAGE, as gettext does
        {"", "", "", "en_IE@euro", en},
    };
    for (const Environment& e : cases) {
        current = &e;
        SCOPED_TRACE(std::string(e.language ? e.language : "-") + " " + (e.lcAll ? e.lcAll : "-") + " " +
                     (e.lcMessages ? e.lcMessages : "-") + " " + (e.lang ? e.lang : "-"));
        EXPECT_EQ(languageFromEnvironment(fakeGetenv, spoken), e.expected);
    }
    EXPECT_EQ(languageNamed("fr", spoken), fr);
    EXPECT_EQ(languageNamed("de", spoken), de);
    EXPECT_EQ(languageNamed("es", spoken), std::nullopt);
    EXPECT_EQ(languageNamed("EN", spoken), std::nullopt);
}

}  // namespace
}  // namespace kf
