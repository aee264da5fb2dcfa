// The language of a whole run: `--sprache` chooses it, the screens follow,
// and the slot files do not: a file saved in English loads in German.
#include <gtest/gtest.h>

#include <string>

#include "headless_harness.h"

namespace kf {
namespace {

// "Start" twice, then "Datei", "Sichern", slot 1.
const std::string drawAndSave = "klick Start\nklick Start\nklick Datei\nklick Sichern\nklick \"Datei 1\"\n";
// "Datei", "Laden", slot 1.
const std::string load = "klick Datei\nklick Laden\nklick \"Datei 1\"\ndump screen.bin\n";

TEST(LanguageRuns, SlotFilesAreTheSameInEveryLanguage) {
    test::Fixture german, english;
    ASSERT_EQ(german.runScript(drawAndSave, {"--sprache", "de"}).status, 0);
    ASSERT_EQ(english.runScript(drawAndSave, {"--sprache", "en"}).status, 0);
    ASSERT_EQ(german.readFile("Kernflug.001").size(), 2u * 26);
    EXPECT_EQ(english.readFile("Kernflug.001"), german.readFile("Kernflug.001"));

    // The English file, loaded by the German program, gives the German screen.
    test::Fixture reader;
    reader.writeFile("Kernflug.001", english.readFile("Kernflug.001"));
    ASSERT_EQ(reader.runScript(load).status, 0);
    ASSERT_EQ(german.runScript(load).status, 0);
    EXPECT_EQ(reader.readDump("screen.bin"), german.readDump("screen.bin"));
}

TEST(LanguageRuns, TheOptionChoosesTheScreensLanguage) {
    test::Fixture f;
    ASSERT_EQ(f.runScript("dump de.bin\n").status, 0);
    ASSERT_EQ(f.runScript("dump de2.bin\n", {"--sprache", "de"}).status, 0);
    ASSERT_EQ(f.runScript("dump en.bin\n", {"--sprache", "en"}).status, 0);
    EXPECT_EQ(f.readDump("de.bin"), f.readDump("de2.bin")) << "German is the default";
    EXPECT_NE(f.readDump("de.bin"), f.readDump("en.bin"));

    const test::RunResult wrong = f.runScript("", {"--sprache", "fr"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--sprache de|en"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace kf
