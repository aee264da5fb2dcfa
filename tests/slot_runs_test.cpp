// Slot files across whole headless runs: what one run saves, the next one
// loads back to the same drawing; the error boxes name the slot.
#include <gtest/gtest.h>

#include <filesystem>

#include "headless_harness.h"
#include "screen_checks.h"

namespace kf {
namespace {

using Dump = std::vector<std::uint8_t>;
using test::showsText;

using test::at;
const std::string datei = "klick Datei\n";
const std::string laden = "klick Laden\n";
const std::string sichern = "klick Sichern\n";
std::string slot(int k) { return "klick \"Datei " + std::to_string(k) + "\"\n"; }
std::string typedP(const char* value) {
    return std::string("klick Faktoren\nklick \"p (Zahl)\"\ntype ") + value + "\nkey Enter\nklick Okay\n";
}

TEST(SlotRuns, WhatOneRunSavesTheNextLoadsBack) {
    test::Fixture fixture;
    const std::string lines = "klick Start\n" + typedP("-120") + "klick Start\n" + typedP("60") + "klick Start\n";
    auto result = fixture.runScript(lines + datei + sichern + slot(2) + "dump saved.bin\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(std::filesystem::file_size(fixture.path("Kernflug.002")), 78u);

    result = fixture.runScript(datei + laden + slot(2) + "dump loaded.bin\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const Dump saved = fixture.readDump("saved.bin"), loaded = fixture.readDump("loaded.bin");
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The marker band and the delay (a load sets it to 0, as it was) aside.
            if (y >= 466 && y <= 474) continue;
            ASSERT_EQ(at(loaded, x, y), at(saved, x, y)) << x << "," << y;
        }
    EXPECT_TRUE(showsText(loaded, 130, 397, leftText, topText, " 4", 0, 7));
}

TEST(SlotRuns, ErrorBoxesNameTheSlot) {
    test::Fixture fixture;
    fixture.writeFile("Kernflug.003", std::string(30, '\x81'));
    const auto result = fixture.runScript("klick Start\ndump before.bin\n" + datei + laden + slot(5) +
                                          "dump missing.bin\nklick Okay\n" + datei + laden + slot(3) +
                                          "dump damaged.bin\nklick Okay\ndump after.bin\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const Dump missing = fixture.readDump("missing.bin"), damaged = fixture.readDump("damaged.bin");
    EXPECT_TRUE(showsText(missing, 270, 66, centreText, topText, "!Fehler beim Laden!"));
    EXPECT_TRUE(showsText(missing, 270, 80, centreText, topText, "Die Datei 5 konnte"));
    EXPECT_TRUE(showsText(missing, 270, 94, centreText, topText, "nicht gefunden werden!"));
    EXPECT_TRUE(showsText(missing, 272, 46, centreText, topText, "\" Datei 5 \"", 15, 1)) << "title";
    EXPECT_TRUE(showsText(damaged, 270, 80, centreText, topText, "Die Datei 3 ist"));
    EXPECT_EQ(fixture.readDump("after.bin"), fixture.readDump("before.bin"));
    EXPECT_EQ(std::filesystem::file_size(fixture.path("Kernflug.003")), 30u);
}

}  // namespace
}  // namespace kf
