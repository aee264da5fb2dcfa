// The menu commands' dialogs in whole headless runs: each one closes
// without a trace, and the ones that change the drawing change it right.
#include <gtest/gtest.h>

#include "headless_harness.h"
#include "layout_points.h"
#include "screen_checks.h"

namespace kf {
namespace {

using Dump = std::vector<std::uint8_t>;

using test::at;
// Menu buttons and the dialog buttons used below, by their centres.
constexpr const char* start = "klick Start\n";
constexpr const char* ansicht = "klick Ansicht\n";
constexpr const char* faktoren = "klick Faktoren\n";
constexpr const char* partikel = "klick Partikel\n";

struct DialogRuns : ::testing::Test {
    test::Fixture fixture;
    Dump dump(const std::string& name) const { return fixture.readDump(name); }
    // Everything but the start marker's band, whose colour a replay leaves
    // one step on.
    static void expectSameBesideMarker(const Dump& a, const Dump& b) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (y < 466 || y > 474) {
                    ASSERT_EQ(at(a, x, y), at(b, x, y)) << x << "," << y;
                }
    }
};

TEST_F(DialogRuns, EveryDialogClosesWithoutATrace) {
    // Each opened from the menu; the pointer goes back to the menu button.
    struct Case {
        const char* name;
        const char* menu;
        const char* close;
    };
    const Case cases[] = {
        {"Info", "Info", "klick Okay\n"},
        {"Hilfe", "Hilfe", "klick Okay\n"},
        {"Faktoren", "Faktoren", "klick Okay\n"},
        {"Partikel Abbruch", "Partikel", "klick Elektron\nklick Kupfer\nklick Abbruch\n"},
        {"Ansicht Abbruch", "Ansicht", "klick schräg\nklick Abbruch\n"},
        {"Datei Zurück", "Datei", "klick Zurück\n"},
        {"Datei Laden Zurück", "Datei", "klick Laden\nklick Zurück\n"},
    };
    for (const Case& c : cases) {
        const std::string script = std::string(start) + start + "dump before.bin\nklick " + c.menu + "\n" + c.close +
                                   "dump after.bin\npointer\n";
        const auto result = fixture.runScript(script);
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(dump("after.bin"), dump("before.bin")) << c.name;
        EXPECT_EQ(result.out, test::pointerOn(test::menuButton(c.menu))) << c.name;
    }
}

TEST_F(DialogRuns, ElectronAndCopperThenStart) {
    fixture.runScript(std::string(start) + partikel + "klick Elektron\nklick Kupfer\nklick Okay\n" +
                      "dump chosen.bin\n" + start + "dump line.bin\n");
    const Dump chosen = dump("chosen.bin"), line = dump("line.bin");
    EXPECT_EQ(at(chosen, 397, 231), 6) << "copper disc";
    EXPECT_EQ(at(chosen, 389, 225), 3) << "radius 6 only";
    EXPECT_EQ(at(chosen, 425, 468), 3) << "the earlier line is gone";
    EXPECT_EQ(at(chosen, 424, 471), 0) << "marker of radius 1";
    EXPECT_EQ(at(chosen, 423, 471), 3);
    EXPECT_EQ(at(line, 425, 470), 0) << "the electron's first point";
    EXPECT_EQ(at(line, 425, 468), 0);
}

TEST_F(DialogRuns, ViewChangeReplaysEveryLineInOrder) {
    const std::string typeP = "klick \"p (Zahl)\"\n";
    const std::string okay = "klick Okay\n";
    const std::string script = std::string(start) + faktoren + typeP + "type -100\nkey Enter\n" + okay + start +
                               faktoren + typeP + "type 100\nkey Enter\n" + okay + start + "dump top.bin\n" + ansicht +
                               "klick schräg\nklick Okay\ndump oblique.bin\n" + ansicht +
                               "klick \"von oben\"\nklick Okay\ndump topAgain.bin\n";
    const auto result = fixture.runScript(script);
    ASSERT_EQ(result.status, 0) << result.err;
    const Dump top = dump("top.bin"), oblique = dump("oblique.bin");
    EXPECT_EQ(at(oblique, 607, 259), 0) << "oblique x axis end";
    EXPECT_EQ(at(oblique, 400, 138), 0) << "oblique z axis end";
    EXPECT_EQ(at(oblique, 300, 468), 3) << "the top-view line at p = -100 is gone";
    EXPECT_EQ(at(top, 300, 468), 1);
    expectSameBesideMarker(top, dump("topAgain.bin"));
}

}  // namespace
}  // namespace kf
