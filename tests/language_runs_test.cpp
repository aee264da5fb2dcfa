// The language of a whole run: `--sprache` chooses it, the screens follow,
// and the slot files do not: a file saved in English loads in German.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/texts.h"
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

// Every language the build has a catalogue for shows screens of its own;
// one without a catalogue is German, and the runner says so.
TEST(LanguageRuns, TheOptionChoosesTheScreensLanguage) {
    test::Fixture f;
    ASSERT_EQ(f.runScript("dump de.bin\n").status, 0);
    ASSERT_EQ(f.runScript("dump de2.bin\n", {"--sprache", "de"}).status, 0);
    EXPECT_EQ(f.readDump("de.bin"), f.readDump("de2.bin")) << "German is the default";
    std::set<std::vector<std::uint8_t>> screens = {f.readDump("de.bin")};
    for (const Catalogue& c : translationCatalogues()) {
        const std::string dump = std::string(c.language) + ".bin";
        ASSERT_EQ(f.runScript("dump " + dump + "\n", {"--sprache", c.language}).status, 0);
        EXPECT_TRUE(screens.insert(f.readDump(dump)).second) << c.language << " looks like another language";
    }

    const test::RunResult unknown = f.runScript("dump qq.bin\n", {"--sprache", "qq"});
    EXPECT_EQ(unknown.status, 0);
    EXPECT_NE(unknown.err.find("\"qq\", German instead"), std::string::npos) << unknown.err;
    EXPECT_EQ(f.readDump("qq.bin"), f.readDump("de.bin"));
    const test::RunResult usage = f.runScript("", {"--sprache"});
    EXPECT_EQ(usage.status, 2);
    std::string codes = "--sprache de";
    for (const Catalogue& c : translationCatalogues()) codes += std::string("|") + c.language;
    EXPECT_NE(usage.err.find(codes + "]"), std::string::npos) << usage.err;
}

}  // namespace
}  // namespace kf
