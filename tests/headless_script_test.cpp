#include "backends/headless/headless_script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "backends/headless/headless_platform.h"
#include "platform/png_writer.h"
#include "tests/headless_harness.h"

namespace kf::headless {
namespace {

using Kind = CommandKind;

// ---- the parser -----------------------------------------------------------

TEST(ScriptParser, EveryCommand) {
    const Script s = parseScript(
        "# a comment\n"
        "\n"
        "move 10 -20\n"
        "  down right\r\n"
        "up middle\n"
        "click 5 6\n"
        "key Enter\n"
        "key esc\n"
        "key Backspace\n"
        "key Space\n"
        "key x\n"
        "key ß\n"
        "type Aä 1\n"
        "shot out/a b.png  \n"
        "dump screen.bin\n"
        "pointer\n"
        "   # an indented comment\n");
    EXPECT_TRUE(s.mousePresent);
    struct Expected {
        Kind kind;
        int x, y, button, key;
        const char* file;
        int line;
    };
    const Expected expected[] = {
        {Kind::move, 10, -20, 0, 0, "", 3},
        {Kind::down, 0, 0, 1, 0, "", 4},
        {Kind::up, 0, 0, 2, 0, "", 5},
        {Kind::move, 5, 6, 0, 0, "", 6},
        {Kind::down, 5, 6, 0, 0, "", 6},
        {Kind::up, 5, 6, 0, 0, "", 6},
        {Kind::key, 0, 0, 0, 13, "", 7},
        {Kind::key, 0, 0, 0, 27, "", 8},
        {Kind::key, 0, 0, 0, 8, "", 9},
        {Kind::key, 0, 0, 0, ' ', "", 10},
        {Kind::key, 0, 0, 0, 'x', "", 11},
        {Kind::key, 0, 0, 0, 0xE1, "", 12},
        {Kind::key, 0, 0, 0, 'A', "", 13},
        {Kind::key, 0, 0, 0, 0x84, "", 13},
        {Kind::key, 0, 0, 0, ' ', "", 13},
        {Kind::key, 0, 0, 0, '1', "", 13},
        {Kind::shot, 0, 0, 0, 0, "out/a b.png", 14},
        {Kind::dump, 0, 0, 0, 0, "screen.bin", 15},
        {Kind::pointer, 0, 0, 0, 0, "", 16},
    };
    ASSERT_EQ(s.commands.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ScriptCommand& c = s.commands[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.line, e.line);
        if (e.kind == Kind::move) {
            EXPECT_EQ(c.x, e.x);
            EXPECT_EQ(c.y, e.y);
        }
        if (e.kind == Kind::down || e.kind == Kind::up) {
            EXPECT_EQ(c.button, e.button);
        }
        if (e.kind == Kind::key) {
            EXPECT_EQ(c.key, e.key);
        }
        if (e.kind == Kind::shot || e.kind == Kind::dump) {
            EXPECT_EQ(c.file, e.file);
        }
    }
}

// A button by its German label, found only when the click is applied; two
// whole numbers are coordinates as with click.
TEST(ScriptParser, KlickTakesALabelOrCoordinates) {
    struct Case {
        const char* line;
        const char* label;
        int x, y;
    };
    for (const Case& c :
         {Case{"klick Start", "Start", 0, 0}, Case{"klick \"p (Zahl)\"  ", "p (Zahl)", 0, 0},
          Case{"klick von oben", "von oben", 0, 0}, Case{"klick schräg", "schräg", 0, 0},
          Case{"klick \" Okay \"", "Okay", 0, 0}, Case{"klick 43 15", "", 43, 15}, Case{"klick 43 x", "43 x", 0, 0}}) {
        const Script s = parseScript(c.line);
        ASSERT_EQ(s.commands.size(), 3u) << c.line;
        EXPECT_EQ(s.commands[0].kind, Kind::move);
        EXPECT_EQ(s.commands[0].label, c.label) << c.line;
        EXPECT_EQ(s.commands[0].x, c.x);
        EXPECT_EQ(s.commands[0].y, c.y);
        EXPECT_EQ(s.commands[1].kind, Kind::down);
        EXPECT_EQ(s.commands[2].kind, Kind::up);
        EXPECT_EQ(s.commands[2].label, "");
    }
}

TEST(ScriptParser, TypeKeepsEveryCharacterAfterTheFirstBlank) {
    const Script s = parseScript("type  a \n");
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].key, ' ');
    EXPECT_EQ(s.commands[1].key, 'a');
    EXPECT_EQ(s.commands[2].key, ' ');
}

TEST(ScriptParser, MouseNoneOnlyAsTheFirstCommand) {
    EXPECT_FALSE(parseScript("# no mouse\n\nmouse none\nkey a\n").mousePresent);
    EXPECT_TRUE(parseScript("").mousePresent);
    EXPECT_THROW(parseScript("key a\nmouse none\n"), ScriptError);
}

TEST(ScriptParser, BadLinesNameTheirLine) {
    const char* const bad[] = {
        "jump 1 2", "move 1",        "move 1 2 3",    "move a 2",   "move 1.5 2",     "click 1",    "down",
        "down top", "up left right", "key",           "key Tab",    "key ab",         "key a b",    "type",
        "type €",   "shot",          "dump   ",       "pointer 1",  "mouse",          "mouse some", "Move 1 2",
        "klick",    "klick   ",      "klick \"Start", "klick \"\"", "klick \"\"\"\"", "klick a\"b",
    };
    for (const char* line : bad) {
        try {
            parseScript(std::string("# first\nmove 0 0\n") + line + "\n");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), 3) << line;
            EXPECT_STRNE(error.what(), "") << line;
        }
    }
}

// ---- the timing, in-process -------------------------------------------------

class Timing : public ::testing::Test {
protected:
    void load(const std::string& text, HeadlessOptions options = {}) {
        platform = std::make_unique<HeadlessPlatform>(parseScript(text), out, options);
        MouseDriver& m = platform->mouse();
        m.reset();
        m.show();
    }
    MouseDriver& mouse() { return platform->mouse(); }
    struct Read {
        std::uint16_t buttons;
        int x, y;
    };
    Read readState() {
        Read r{};
        mouse().getState(r.buttons, r.x, r.y);
        return r;
    }
    Read readPresses() {
        Read r{};
        std::uint16_t count = 0;
        mouse().getPressInfo(0, r.buttons, count, r.x, r.y);
        return r;
    }

    std::ostringstream out;
    std::unique_ptr<HeadlessPlatform> platform;
};

TEST_F(Timing, EveryMouseReadAppliesOneInputCommand) {
    load("click 100 50\nmove 700 -5\n");
    Read r = readPresses();  // the move
    EXPECT_EQ(r.buttons, 0);
    r = readState();  // the press: held now
    EXPECT_EQ(r.buttons, 1);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 50);
    r = readPresses();  // the release; the press is still reported
    EXPECT_EQ(r.buttons, 0);
    EXPECT_EQ(r.x, 100);
    r = readState();  // the driver's range holds the pointer
    EXPECT_EQ(r.x, 639);
    EXPECT_EQ(r.y, 0);
    EXPECT_THROW(readState(), ScriptEnded);
}

TEST_F(Timing, OutputsWaitForTheNextReadAfterTheInputsBeforeThem) {
    load("move 10 10\npointer\nmove 20 30\npointer\npointer\n");
    EXPECT_EQ(out.str(), "");
    readState();
    EXPECT_EQ(out.str(), "");  // the program has not come back to a wait yet
    mouse().hide();
    readState();  // the pointer line, then the second move
    EXPECT_EQ(out.str(), "pointer 10 10 hidden\n");
    mouse().show();
    // The trailing outputs come before the script counts as used up.
    EXPECT_THROW(readState(), ScriptEnded);
    EXPECT_EQ(out.str(), "pointer 10 10 hidden\npointer 20 30 visible\npointer 20 30 visible\n");
}

TEST_F(Timing, KeyTestReportsOnlyKeysAlreadyApplied) {
    load("key a\nmove 1 1\nkey b\nkey c\n");
    EXPECT_FALSE(platform->keyPressed());
    EXPECT_EQ(platform->nextCommand(), 0u);
    readState();  // delivers 'a'
    EXPECT_TRUE(platform->keyPressed());
    EXPECT_TRUE(platform->keyPressed());
    EXPECT_EQ(platform->nextCommand(), 1u);

    // waitForKey: drop what is waiting, then block for one key. The
    // blocking read goes through the move to the script's next key.
    while (platform->keyPressed()) EXPECT_EQ(platform->readKey(), 'a');
    EXPECT_EQ(platform->readKey(), 'b');
    EXPECT_EQ(mouse().x(), 1);
    EXPECT_EQ(platform->readKey(), 'c');
    EXPECT_THROW(platform->readKey(), ScriptEnded);
}

TEST_F(Timing, ABlockingKeyReadAppliesOneCommandAtATime) {
    load("type ab\n");
    EXPECT_EQ(platform->readKey(), 'a');
    EXPECT_EQ(platform->keysWaiting(), 0u);
    EXPECT_EQ(platform->readKey(), 'b');
}

TEST_F(Timing, DumpAndShotShowTheSurfaceWithoutAndWithThePointer) {
    test::Fixture folder(false);
    const std::string dump = folder.path("screen.bin").string();
    const std::string shot = folder.path("screen.png").string();
    load("move 200 100\ndump " + dump + "\nshot " + shot + "\n");
    platform->surface().putPixel(200, 100, 4);
    platform->surface().putPixel(5, 5, 14);
    readState();
    EXPECT_FALSE(folder.exists("screen.bin"));
    EXPECT_THROW(readState(), ScriptEnded);

    const std::vector<std::uint8_t> pixels = folder.readDump("screen.bin");
    EXPECT_EQ(pixels[100 * 640 + 200], 4);
    EXPECT_EQ(pixels[5 * 640 + 5], 14);

    std::vector<std::uint8_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsIndices(shot, shown, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    std::vector<std::uint8_t> expected(640 * 480);
    composeScreen(platform->surface(), mouse(), expected.data());
    EXPECT_EQ(shown, expected);
    EXPECT_NE(shown, pixels);
}

TEST_F(Timing, AnOutputFileThatCannotBeWrittenIsAnError) {
    load("move 1 1\ndump /nonexistent-folder/x.bin\n");
    readState();
    try {
        readState();
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.line(), 2);
    }
}

TEST_F(Timing, DelaysAreCountedUnlessRealTime) {
    load("");
    const auto start = std::chrono::steady_clock::now();
    platform->delayMs(3'600'000);
    platform->delayMs(5);
    EXPECT_EQ(platform->delayedMs(), 3'600'005u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1));

    HeadlessOptions realTime;
    realTime.realTime = true;
    load("", realTime);
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) platform->delayMs(3);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
    EXPECT_EQ(platform->delayedMs(), 30u);
}

TEST_F(Timing, MouseNoneMeansNoDriver) {
    load("mouse none\n");
    EXPECT_EQ(mouse().reset(), 0);
}

// ---- the runner binary ------------------------------------------------------

TEST(HeadlessRunner, ScriptProblemsEndWithStatusTwo) {
    test::Fixture folder;
    const test::RunResult missing = test::runProgram(KF_HEADLESS_BIN, {"nothing.txt"}, folder.dir());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nothing.txt"), std::string::npos) << missing.err;

    const test::RunResult noArgs = test::runProgram(KF_HEADLESS_BIN, {}, folder.dir());
    EXPECT_EQ(noArgs.status, 2);
    EXPECT_NE(noArgs.err.find("usage"), std::string::npos);

    const test::RunResult bad = folder.runScript("move 1 1\nwiggle\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("script.txt:2:"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");
}

// A label is looked up on the screen shown when the click is applied, in
// German whatever the language shown; one that screen lacks stops the run.
TEST(HeadlessRunner, KlickFindsTheButtonOnTheScreenShown) {
    for (const char* language : {"de", "en"}) {
        test::Fixture folder;
        const test::RunResult run =
            folder.runScript("klick Faktoren\npointer\nklick Okay\npointer\nklick Beenden\nklick Ja\ndump never.bin\n",
                             {"--sprache", language});
        EXPECT_EQ(run.status, 0) << language << run.err;
        // The parameter dialog puts the pointer in its middle; its "Okay"
        // brings it back to "Faktoren".
        EXPECT_EQ(run.out, "pointer 334 165 visible\npointer 43 45 visible\n") << language;
        EXPECT_FALSE(folder.exists("never.bin"));
    }
    test::Fixture folder;
    const test::RunResult wrong = folder.runScript("klick Ansicht\nklick Start\n");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("script.txt:2: no button \"Start\" on screen \"view\" (its buttons: \"Okay\", "
                             "\"Abbruch\", \"von oben\", \"schräg\")"),
              std::string::npos)
        << wrong.err;
}

TEST(HeadlessRunner, LayoutIsPrintedAsJson) {
    const test::RunResult run = test::runProgram(KF_HEADLESS_BIN, {"--layout"}, std::filesystem::current_path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("{\"id\": 1, \"label\": \"Start\", \"rect\": [6, 6, 80, 25], \"centre\": [43, 15]}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"label\": \"Datei 9\""), std::string::npos);
}

TEST(HeadlessRunner, FirstScreenDumpShotAndPointer) {
    test::Fixture folder;
    const test::RunResult run = folder.runScript("pointer\ndump start.bin\nshot start.png\n");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "script ended\n");
    EXPECT_EQ(run.out, "pointer 83 60 visible\n");

    const std::vector<std::uint8_t> dump = folder.readDump("start.bin");
    std::vector<std::uint8_t> shot;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsIndices(folder.path("start.png").string(), shot, w, h));
    ASSERT_EQ(shot.size(), dump.size());
    // The two differ only under the pointer, the 16x16 box around its hot
    // spot (8, 8) at (83, 60).
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 640 + x);
            EXPECT_LE(dump[i], 15);
            if (dump[i] == shot[i]) continue;
            ++differing;
            EXPECT_TRUE(x >= 75 && x < 91 && y >= 52 && y < 68) << x << "," << y;
        }
    EXPECT_GT(differing, 50);
}

TEST(HeadlessRunner, ExitStatusIsTheProgramsOwn) {
    {
        // "Beenden", then "Ja": the pending dump is not carried out.
        test::Fixture folder;
        const test::RunResult run = folder.runScript("klick Beenden\nklick Ja\ndump never.bin\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(folder.exists("never.bin"));
    }
    // Graphics errors end with the negative result as the status byte.
    struct DriverCase {
        const char* file;
        const char* content;
        int status;
        const char* number;
    };
    for (const DriverCase& c : {DriverCase{"VGA16.BGI", "not a driver", 252, "Nr. 4 "},
                                DriverCase{"EGAVGA.BGI", "KFBGI1\r\n", 253, "Nr. 3 "}}) {
        test::Fixture folder(false);
        folder.writeFile(c.file, c.content);
        const test::RunResult run = folder.runScript("pointer\n");
        EXPECT_EQ(run.status, c.status) << c.file;
        EXPECT_NE(run.out.find(c.number), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    {
        // Without a mouse the program waits for one key and ends.
        test::Fixture folder;
        const test::RunResult run = folder.runScript("mouse none\nkey x\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace
}  // namespace kf::headless
