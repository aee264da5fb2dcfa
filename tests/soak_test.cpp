// A long random run of the whole program through kernflug-headless, with
// the runner checking the program's own rules at every input (KF_CHECK),
// and the runner's check itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "backends/headless/headless_platform.h"
#include "core/app.h"
#include "headless_harness.h"
#include "shell/state_checks.h"
#include "tools/soak_script.h"
#include "ui/mouse.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

long fromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

std::string corpusFile(const std::string& name) {
    std::ifstream in(fs::path(KF_SOURCE_DIR) / "fuzz/corpus/slot_replay" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What no dialog may ever cover and nothing but start-up draws: the menu
// panel with its eight raised buttons (no mouse button is held between two
// actions of the script), and the outer frame.
bool staysAsAtStartUp(int x, int y) {
    // Where the panels' ledges cross the frame's left edge, start-up leaves
    // the ledge's colour and every later frame redraw the frame's.
    if ((x <= 1 || x == 165 || x == 166) && ((y >= 121 && y <= 124) || (y >= 434 && y <= 437))) return false;
    if (x <= 164 && y <= 125) return true;
    if (y <= 5 || x <= 1 || x >= 634) return true;
    if (y >= 476 && x >= 165) return true;
    return (x == 165 || x == 166) && y >= 4 && y <= 475;
}

TEST(Soak, RandomRun) {
    soak::SoakOptions options;
    options.seed = static_cast<std::uint64_t>(fromEnvironment("KF_SOAK_SEED", 20261222));
    options.events = fromEnvironment("KF_SOAK_EVENTS", 10000);
    // Some 250 dumps at most, whatever the length.
    options.dumpEvery = static_cast<int>(std::max(40L, options.events / 4 / 250));
    options.slotsWithFiles = 2;
    options.emptySlot = 3;
    options.damagedSlot = 4;

    test::Fixture fixture;
    const std::string damaged = corpusFile("truncated");
    fixture.writeFile("Kernflug.001", corpusFile("alpha_gold_3_lines"));
    fixture.writeFile("Kernflug.002", corpusFile("electron_copper_2_lines"));
    fixture.writeFile("Kernflug.003", "");
    fixture.writeFile("Kernflug.004", damaged);

    soak::SoakStats stats;
    fixture.writeFile("script.txt", soak::makeSoakScript(options, &stats));
    const auto started = std::chrono::steady_clock::now();
    const test::RunResult run = test::runProgram(KF_HEADLESS_BIN, {"script.txt"}, fixture.dir(), 3600, {"KF_CHECK=1"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::ostringstream summary;
    summary << "soak seed " << options.seed << ": " << stats.events << " events (" << stats.keys << " keys), "
            << stats.starts << " starts, " << stats.dumps << " dumps, " << seconds << " s; dialogs:";
    for (const auto& [name, count] : stats.shown) summary << ' ' << name << '=' << count;
    std::cout << summary.str() << std::endl;
    SCOPED_TRACE(summary.str());

    ASSERT_FALSE(run.timedOut) << "hung";
    ASSERT_EQ(run.signal, 0) << "crashed: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.err.find("script ended"), std::string::npos) << "the program ended early: " << run.err;

    const std::vector<std::uint8_t> first = fixture.readDump("soak-0000.bin");
    for (long i = 1; i < stats.dumps; ++i) {
        const std::string name = "soak-" + std::string(i < 1000 ? (i < 100 ? (i < 10 ? "000" : "00") : "0") : "") +
                                 std::to_string(i) + ".bin";
        const std::vector<std::uint8_t> dump = fixture.readDump(name);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (staysAsAtStartUp(x, y)) {
                    ASSERT_EQ(dump[y * 640 + x], first[y * 640 + x]) << name << " at " << x << "," << y;
                }
    }

    for (const auto& entry : fs::directory_iterator(fixture.dir())) {
        const std::string name = entry.path().filename().string();
        if (name == "VGA16.BGI" || name == "script.txt" || name.rfind("soak-", 0) == 0) continue;
        ASSERT_EQ(name.rfind("Kernflug.00", 0), 0u) << "left behind: " << name;
        if (name == "Kernflug.004" && fixture.readFile(name) == damaged) continue;
        EXPECT_EQ(fs::file_size(entry.path()) % 26, 0u) << name;
    }

    // The generator's model is rough, but it must get everywhere.
    if (options.events >= 4000) {
        for (const char* dialog : {"quit", "file", "chooser", "loadError", "view", "param", "entry", "pickP", "notice",
                                   "particle", "info", "help"})
            EXPECT_GT(stats.shown[dialog], 0) << dialog;
    }
}

TEST(Soak, RunnerCheckCatchesABrokenRule) {
    // (The driver itself keeps its counter at 0 at most, so a pointer shown
    // once too often cannot be staged from here; one left hidden can.)
    struct Case {
        const char* what;
        void (*breakIt)(App&, MouseDriver&);
    };
    const Case cases[] = {
        {"nextLine 0", [](App& app, MouseDriver&) { app.sim.nextLine = 0; }},
        {"nextLine 51", [](App& app, MouseDriver&) { app.sim.nextLine = 51; }},
        {"mouse read with the pointer hidden", [](App&, MouseDriver& mouse) { mouse.hide(); }},
        {"two dialogs", [](App& app, MouseDriver&) { app.dialog.openCount = 2; }},
        {"dialog without background", [](App& app, MouseDriver&) { app.dialog.openCount = 1; }},
        {"dialog without its buttons",
         [](App& app, MouseDriver&) {
             app.dialog.openCount = 1;
             app.dialog.background = std::make_unique<Image>();
         }},
        {"buttons of no dialog", [](App& app, MouseDriver&) { app.dialog.shown = &layout::view; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        headless::HeadlessOptions options;
        options.check = true;
        headless::HeadlessPlatform platform(headless::parseScript("move 1 1\nmove 2 2\n"), out, options);
        App app(platform);
        app.sim.nextLine = 1;
        platform.setStateCheck([&app] { return checkProgramState(app); });
        platform.mouse().show();
        mouseReadState(app);  // all well so far
        c.breakIt(app, platform.mouse());
        EXPECT_THROW(mouseReadState(app), headless::CheckFailed);
    }
}

}  // namespace
}  // namespace kf
