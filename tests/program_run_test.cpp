// Whole runs of the headless program: the first screen, "Start", the quit
// confirmation, clicks that are no clicks, and the start-up failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "headless_harness.h"
#include "layout_points.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "screen_checks.h"

namespace kf {
namespace {

using Dump = std::vector<std::uint8_t>;
using test::showsText;

using test::at;
struct ProgramRun : ::testing::Test {
    test::Fixture fixture;
    test::RunResult run(const std::string& script) { return fixture.runScript(script); }
    Dump dump(const std::string& name) const { return fixture.readDump(name); }
};

TEST_F(ProgramRun, FirstScreenIsComplete) {
    const auto result = run("pointer\ndump first.bin\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "pointer 83 60 visible\n");
    EXPECT_EQ(result.err, "script ended\n");
    const Dump d = dump("first.bin");

    struct Px {
        int x, y, c;
        const char* what;
    };
    for (const Px& p : {Px{0, 0, 15, "screen border"},
                        Px{639, 479, 8, "screen border"},
                        Px{165, 4, 8, "area frame"},
                        Px{635, 475, 15, "area frame"},
                        Px{100, 50, 7, "menu face"},
                        Px{100, 122, 8, "menu separator"},
                        Px{100, 124, 15, "menu separator"},
                        Px{150, 420, 7, "status face"},
                        Px{100, 435, 8, "credits separator"},
                        Px{6, 6, 7, "button corner keeps the face"},
                        Px{6, 7, 0, "button outline"},
                        Px{8, 8, 15, "raised"},
                        Px{78, 23, 8, "raised shadow"},
                        Px{160, 115, 7, "last button corner"},
                        Px{159, 114, 0, "last outline"},
                        Px{397, 229, 14, "gold disc"},
                        Px{399, 218, 14, "disc top"},
                        Px{399, 217, 3, "above the disc"},
                        Px{632, 234, 0, "x axis end"},
                        Px{633, 234, 3, "beyond the x axis"},
                        Px{400, 6, 0, "y axis end"},
                        Px{400, 234, 0, "centre pixel"},
                        Px{425, 471, 0, "marker"},
                        Px{423, 471, 0, "marker radius 2"},
                        Px{422, 471, 3, "beside the marker"},
                        Px{300, 300, 3, "drawing area"}}) {
        EXPECT_EQ(at(d, p.x, p.y), p.c) << p.what << " at " << p.x << "," << p.y;
    }
    // Label anchors: "Kern" centred on 400 with its bottom row at 214 (the y
    // axis runs through its third letter), "y" at (402, 6), status texts
    // left at their columns.
    EXPECT_TRUE(showsText(d, 384, 207, leftText, topText, "Ke", 14, 3));
    EXPECT_TRUE(showsText(d, 402, 6, leftText, topText, "y", 0, 3));
    EXPECT_TRUE(showsText(d, 5, 136, leftText, topText, "Ausgangswerte:", 0, 7));
    EXPECT_TRUE(showsText(d, 7, 156, leftText, topText, "Teilchen:", 0, 7));
    EXPECT_TRUE(showsText(d, 130, 227, rightText, topText, "50.000", 0, 7)) << "right-aligned at 130";
    EXPECT_TRUE(showsText(d, 130, 397, leftText, topText, " 1", 0, 7));
    EXPECT_TRUE(showsText(d, 43, 12, centreText, topText, "Start", 0, 7)) << "label centred on 43, top at y1 + 6";
    EXPECT_TRUE(showsText(d, 82, 454, centreText, topText, cp437("Das Kernflug-Team"), 0, 7));
}

TEST_F(ProgramRun, OneStartDrawsTheDefaultLine) {
    run("dump before.bin\nklick Start\ndump after.bin\n");
    const Dump before = dump("before.bin"), after = dump("after.bin");
    EXPECT_EQ(at(after, 425, 468), 0);
    EXPECT_EQ(at(after, 633, 330), 0);
    EXPECT_TRUE(showsText(after, 130, 397, leftText, topText, " 2", 0, 7));
    // The frame is whole again and the panel column unchanged but for the
    // number. (The frame's redraw also paints its own colours over the ends
    // of the panel separators in columns 0, 1 and 165.)
    for (int y = 0; y < 480; ++y)
        for (int x = 2; x < 640; ++x) {
            const bool area = (x >= 167 && x <= 633 && y >= 6 && y <= 473) || x == 165;
            const bool number = x >= 130 && x < 146 && y >= 397 && y < 405;
            if (!area && !number) {
                ASSERT_EQ(at(after, x, y), at(before, x, y)) << x << "," << y;
            }
        }
}

TEST_F(ProgramRun, ElevenStartsRunThroughTheGoldColours) {
    std::string script;
    for (int i = 1; i <= 12; ++i) script += "klick Start\ndump line" + std::to_string(i) + ".bin\n";
    run(script);
    const int colours[] = {0, 1, 4, 5, 6, 9, 10, 11, 12, 13, 15, 0};
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(at(dump("line" + std::to_string(i) + ".bin"), 425, 468), colours[i - 1]) << "line " << i;
    EXPECT_TRUE(showsText(dump("line12.bin"), 130, 397, leftText, topText, "13", 0, 7));
}

TEST_F(ProgramRun, QuitAnsweredNoLeavesEverythingAsItWas) {
    const auto result =
        run("klick Start\ndump before.bin\nklick Beenden\npointer\nklick Nein\npointer\ndump after.bin\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "pointer 402 205 visible\n" + test::pointerOn(test::menuButton("Beenden")));
    EXPECT_EQ(dump("after.bin"), dump("before.bin"));
}

TEST_F(ProgramRun, QuitAnsweredYesEndsWithZero) {
    const auto result = run("klick Beenden\nklick Ja\ndump never.bin\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(fixture.exists("never.bin"));
}

TEST_F(ProgramRun, PressDraggedOffAButtonIsNoClick) {
    const std::string onStart = test::moveTo(test::menuButton("Start"));
    run("dump before.bin\n" + onStart + "down left\nmove 300 300\nup left\ndump after.bin\n" +
        "move 300 300\ndown left\n" + onStart + "up left\ndump after2.bin\n");
    EXPECT_EQ(dump("after.bin"), dump("before.bin"));
    EXPECT_EQ(dump("after2.bin"), dump("before.bin"));
}

TEST_F(ProgramRun, StartUpFailures) {
    {
        test::Fixture empty(false);
        const auto result = empty.runScript("klick Start\n");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out,
                  "Konnte Grafiktreiber im aktuellen Pfad \"" + empty.dir().string() + "\" nicht finden!\n");
    }
    {
        test::Fixture broken(false);
        broken.writeFile("VGA16.BGI", "MZ not ours");
        const auto result = broken.runScript("klick Start\n");
        EXPECT_EQ(result.status, 256 - 4);
        EXPECT_EQ(result.out,
                  "ACHTUNG! Es ist der Grafikfehler Nr. 4 aufgetreten:\n"
                  "    - Das Grafiktreiber-Programm ist leider defekt!\n");
    }
}

TEST_F(ProgramRun, NoMouseShowsThreeLinesAndWaitsForOneKey) {
    const auto result = run("mouse none\ndump message.bin\nkey x\ndump never.bin\n");
    EXPECT_EQ(result.status, 0);
    const Dump d = dump("message.bin");
    const Text first = cp437("Leider ist keine Maus vorhanden.");
    EXPECT_TRUE(showsText(d, 319, 30, centreText, vCentreText, first, 15, 0));
    const Text second = cp437("Sie können das Programm nur mit einer Maus benützen!");
    EXPECT_TRUE(showsText(d, 319, 70, centreText, vCentreText, second, 15, 0));
    EXPECT_FALSE(fixture.exists("never.bin"));
}

TEST_F(ProgramRun, DeepFolderFindsItsDriverAndKeepsItsSlots) {
    const auto deep = fixture.dir() / "ein-ordner-mit-langem-namen" / "und-noch-einer-darunter";
    std::filesystem::create_directories(deep);
    ASSERT_GT(deep.string().size(), 32u);
    std::filesystem::copy_file(fixture.path("VGA16.BGI"), deep / "VGA16.BGI");
    std::ofstream(deep / "script.txt") << "klick Datei\nklick Sichern\nklick \"Datei 1\"\n";
    const auto result = test::runProgram(KF_HEADLESS_BIN, {"script.txt"}, deep);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(std::filesystem::file_size(deep / "Kernflug.001"), 26u);
}

}  // namespace
}  // namespace kf
