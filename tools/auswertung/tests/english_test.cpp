// The tool in every language it has a catalogue for: what a person reads
// is in that language with its decimal separator, the figures are the
// German run's, the CSV is the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/headless_harness.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {
namespace {

const std::string threeLines = std::string(KF_AUSWERTUNG_TESTDATA) + "/drei-linien.001";

// Words of the German texts that English and French have not; whole words, case as
// written, so that "--kern" and "Kernflug" do not count. The German names
// of the nuclei are values one may type and the English help names them.
const char* const germanWords[] = {
    "Kern",    "Teilchen",  "Linie",   "Linien",   "Datei",        "Dateien", "Streuwinkel", "Stoßparameter",
    "ungenau", "gebunden",  "exakt",   "Summe",    "Hinweis",      "Farbe",   "Klasse",      "Programm",
    "Strahl",  "Zählrate",  "schwarz", "blau",     "über",         "und",     "mit",         "der",
    "die",     "das",       "nicht",   "ist",      "keine",        "Aufruf",  "Bild",        "Vorlage",
    "fehlt",   "Tabelle",   "Schüsse", "Elektron", "leer",         "Angaben", "Optionen",    "Befehl",
    "Folie",   "Ablenkung", "Hilfe",   "Thomsons", "Rückgabewert",
};

std::vector<std::string> germanWordsIn(const std::string& text) {
    std::vector<std::string> found;
    for (const char* word : germanWords) {
        // \b does not know UTF-8 letters; ASCII letters and the umlauts'
        // bytes around a word mean it is part of another.
        const std::regex whole(std::string("(^|[^A-Za-z\\x80-\\xff])") + word + "($|[^A-Za-z\\x80-\\xff])");
        if (std::regex_search(text, whole)) found.push_back(word);
    }
    return found;
}

// The languages of po/auswertung, as the environment asks for them.
std::vector<std::string> toolLocales() {
    std::vector<std::string> locales;
    for (const Catalogue& c : auswertungCatalogues()) locales.push_back(std::string(c.language) + ".UTF-8");
    return locales;
}

// The figures in the order they stand, a decimal comma read as a point, as
// is the narrow no-break space that French puts between groups of digits.
std::vector<std::string> figures(const std::string& text) {
    std::vector<std::string> found;
    const std::regex figure("[0-9]+(([.,]|\xe2\x80\xaf)[0-9]+)*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), figure); it != std::sregex_iterator(); ++it) {
        std::string f = std::regex_replace(it->str(), std::regex("\xe2\x80\xaf"), ".");
        for (char& c : f)
            if (c == ',') c = '.';
        found.push_back(f);
    }
    return found;
}

test::RunResult runIn(const char* lang, const std::vector<std::string>& args, const test::Fixture& folder) {
    return test::runProgram(KF_AUSWERTUNG_BIN, args, folder.dir(), 60,
                            {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", std::string("LANG=") + lang});
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
    std::vector<std::string> args;
    bool sameFigures;  // the help is worded afresh, everything else keeps its figures
};

TEST(ToolLanguages, OutputHasNoGermanWordsAndTheGermanFigures) {
    test::Fixture folder(false);
    const std::string folderPath = folder.dir().string();
    folder.writeFile("ohne-titel.txt", "aufgabe Frage?\n");
    folder.writeFile("falscher-eintrag.txt", "titel T\nbild x.png\n");
    const Case cases[] = {
        {{"--help"}, false},
        {{"tabelle", threeLines}, true},
        {{"tabelle", threeLines, threeLines}, true},
        {{"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "50", "--p", "-40:40:20"}, true},
        {{"reihe", "--teilchen", "elektron", "--kern", "Kupfer", "--vx", "30", "--p", "0:10:10"}, true},
        {{"reihe", threeLines}, true},
        {{"streuung", "--teilchen", "alpha", "--kern", "Silber", "--vx", "40"}, true},
        {{"streuung", "--teilchen", "elektron", "--kern", "Platin", "--vx", "30"}, true},
        {{"geiger-marsden"}, true},
        {{"geiger-marsden", "--kern", "Silber", threeLines}, true},
        {{"strahl", "--anzahl", "1000"}, true},
        {{"strahl", "--teilchen", "elektron", "--kern", "Kupfer", "--anzahl", "1000"}, true},
        // Errors and their hint.
        {{}, true},
        {{"unsinn"}, true},
        {{"tabelle", "fehlt.001"}, true},
        {{"tabelle", folderPath}, true},
        {{"reihe", "--teilchen", "proton", "--kern", "Gold", "--vx", "50", "--p", "0:1:1"}, true},
        {{"reihe", "--teilchen", "alpha", "--kern", "Messing", "--vx", "50", "--p", "0:1:1"}, true},
        {{"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "500", "--p", "0:1:1"}, true},
        {{"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "50", "--p", "-231:231:0.001"}, true},
        {{"reihe", "--teilchen", "alpha", "--kern", "Gold", "--vx", "50"}, true},
        {{"reihe", threeLines, "--vx", "50"}, true},
        {{"strahl", "--radius", "300"}, true},
        {{"strahl", "--anzahl", "5"}, true},
        {{"strahl", "--bild", "x.png"}, true},
        {{"geiger-marsden", "--kern", "Kupfer"}, true},
        {{"zusammenfuegen", "a"}, true},
        {{"bild", threeLines}, true},
        {{"bild", threeLines, "x.pdf", "--skalierung", "2"}, true},
        {{"blatt", "fehlt.txt", threeLines, "x.pdf"}, true},
        {{"blatt", "ohne-titel.txt", threeLines, "x.pdf"}, true},
        {{"blatt", "falscher-eintrag.txt", threeLines, "x.pdf"}, true},
        {{"tabelle", threeLines, "--csv=ja"}, true},
    };
    ASSERT_FALSE(toolLocales().empty());
    for (const std::string& locale : toolLocales()) {
        for (const Case& c : cases) {
            std::string command = locale + ": ";
            for (const std::string& a : c.args) command += a + " ";
            const test::RunResult foreign = runIn(locale.c_str(), c.args, folder);
            const test::RunResult german = runIn("de_DE.UTF-8", c.args, folder);
            EXPECT_EQ(foreign.status, german.status) << command;
            EXPECT_NE(foreign.out + foreign.err, german.out + german.err) << command;
            EXPECT_EQ(germanWordsIn(foreign.out + foreign.err), std::vector<std::string>{})
                << command << "\n"
                << foreign.out << foreign.err;
            if (c.sameFigures) {
                EXPECT_EQ(figures(foreign.out), figures(german.out)) << command;
                EXPECT_EQ(figures(foreign.err), figures(german.err)) << command;
            }
        }
    }
}

// The decimal separator is the catalogue's (German's a comma) in the text
// tables; the figures themselves are the same.
TEST(ToolLanguages, DecimalSeparatorOfTheCatalogue) {
    test::Fixture folder(false);
    const std::vector<std::string> args = {"tabelle", threeLines};
    EXPECT_NE(runIn("de_DE.UTF-8", args, folder).out.find("106,82"), std::string::npos);
    for (const Catalogue& c : auswertungCatalogues()) {
        const std::string out = runIn((std::string(c.language) + ".UTF-8").c_str(), args, folder).out;
        EXPECT_NE(out.find(std::string("106") + c.decimal + "82"), std::string::npos) << c.language << "\n" << out;
    }
}

TEST(ToolLanguages, CsvIsTheSameInEveryLanguage) {
    test::Fixture folder(false);
    const std::vector<std::string> commands[] = {
        {"tabelle", threeLines, "--csv"},
        {"tabelle", threeLines, threeLines, "--csv"},
        {"reihe", "--teilchen", "elektron", "--kern", "Kupfer", "--vx", "30", "--p", "0:10:10", "--csv"},
        {"streuung", "--teilchen", "alpha", "--kern", "Gold", "--vx", "50", "--csv"},
        {"geiger-marsden", "--csv"},
        {"strahl", "--anzahl", "1000", "--csv"},
    };
    for (const auto& args : commands) {
        const test::RunResult german = runIn("de_AT.UTF-8", args, folder);
        for (const std::string& locale : toolLocales()) {
            const test::RunResult foreign = runIn(locale.c_str(), args, folder);
            ASSERT_EQ(foreign.status, 0) << locale << " " << args[0] << foreign.err;
            EXPECT_EQ(foreign.out, german.out) << locale << " " << args[0];
            EXPECT_EQ(foreign.err, german.err) << locale << " " << args[0];
        }
    }
}

TEST(ToolLanguages, BeamChartInEnglish) {
    test::Fixture folder(false);
    for (const char* particle : {"alpha", "elektron"}) {
        const test::RunResult english = runIn(
            "en_US.UTF-8", {"strahl", "--teilchen", particle, "--anzahl", "1000", "--bild", "strahl.svg"}, folder);
        ASSERT_EQ(english.status, 0) << english.err;
        const std::string svg = fileText(folder.path("strahl.svg"));
        EXPECT_NE(svg.find("scattering angle φ"), std::string::npos);
        EXPECT_EQ(germanWordsIn(svg), std::vector<std::string>{}) << particle;
    }
}

// The screen and the paper drawing carry the program's texts and the
// tool's labels: English ones differ from the German, which stay as they were.
TEST(ToolLanguages, PicturesInTheLanguageOfTheEnvironment) {
    test::Fixture folder(false);
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--druck", "--nur-feld"}}) {
        std::map<std::string, std::string> pictures;
        for (const char* lang : {"en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "C"}) {
            std::vector<std::string> args = {"bild", threeLines, "bild.png"};
            args.insert(args.end(), options.begin(), options.end());
            ASSERT_EQ(runIn(lang, args, folder).status, 0) << lang;
            pictures[lang] = fileText(folder.path("bild.png"));
        }
        EXPECT_NE(pictures["en_US.UTF-8"], pictures["de_DE.UTF-8"]);
        EXPECT_NE(pictures["fr_FR.UTF-8"], pictures["de_DE.UTF-8"]);
        EXPECT_NE(pictures["fr_FR.UTF-8"], pictures["en_US.UTF-8"]);
        EXPECT_EQ(pictures["C"], pictures["de_DE.UTF-8"]);
    }
}

// The names of every language are taken in every language, beside the
// German ones.
TEST(ToolLanguages, TranslatedNamesAsAliases) {
    test::Fixture folder(false);
    const auto series = [&](const char* particle, const char* nucleus) {
        return runIn("de_DE.UTF-8",
                     {"reihe", "--teilchen", particle, "--kern", nucleus, "--vx", "40", "--p", "0:20:20"}, folder);
    };
    for (const auto& [german, english] :
         {std::pair{"Kupfer", "copper"}, {"Silber", "Silver"}, {"Platin", "PLATINUM"}}) {
        const test::RunResult byGerman = series("elektron", german);
        ASSERT_EQ(byGerman.status, 0) << byGerman.err;
        EXPECT_EQ(series("electron", english).out, byGerman.out) << english;
    }
    EXPECT_EQ(series("elektron", "Argent").out, series("elektron", "Silber").out) << "French";
    const test::RunResult silver = runIn("en_US.UTF-8", {"geiger-marsden", "--kern", "silver", "--csv"}, folder);
    EXPECT_EQ(silver.out, runIn("en_US.UTF-8", {"geiger-marsden", "--kern", "Silber", "--csv"}, folder).out);
}

// German is the default: for the C locale, for a language without a
// catalogue, and where LANGUAGE puts it before English.
TEST(ToolLanguages, GermanUnlessALanguageWithACatalogueIsAskedFor) {
    test::Fixture folder(false);
    const std::vector<std::string> args = {"tabelle", threeLines};
    const std::string german = runIn("de_DE.UTF-8", args, folder).out;
    ASSERT_TRUE(german.starts_with("Nr  Farbe")) << german;
    for (const char* lang : {"C", "POSIX", "qq_QQ.UTF-8", ""}) EXPECT_EQ(runIn(lang, args, folder).out, german) << lang;
    const test::RunResult listed =
        test::runProgram(KF_AUSWERTUNG_BIN, args, folder.dir(), 60,
                         {"LANGUAGE=qq:de:en", "LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8"});
    EXPECT_EQ(listed.out, german);
    const test::RunResult english = test::runProgram(KF_AUSWERTUNG_BIN, args, folder.dir(), 60,
                                                     {"LANGUAGE=", "LC_ALL=en_GB.UTF-8", "LANG=de_DE.UTF-8"});
    EXPECT_TRUE(english.out.starts_with("No  Colour")) << english.out;
}

}  // namespace
}  // namespace kf
