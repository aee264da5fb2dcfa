// Whole screens of the program as it shows them, kept as pictures in
// tests/golden/ and compared pixel for pixel: the first screen, the default
// line, and every dialog as it opens. A difference leaves the picture the
// program drew and a picture of the differences in the build folder;
// KF_UPDATE_GOLDEN=1 makes the current pictures the kept ones (look at
// each before committing it).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/runtime_error.h"
#include "files/file_dialogs.h"
#include "headless_harness.h"
#include "platform/png_writer.h"
#include "platform/program_exit.h"
#include "platform/surface.h"
#include "program_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

// The menu buttons and the dialog buttons used below, by their centres.
const std::string start = "klick Start\n";
const std::string ansicht = "klick Ansicht\n";
const std::string faktoren = "klick Faktoren\n";
const std::string datei = "klick Datei\n";
const std::string laden = "klick Laden\n";
std::string slot(int k) { return "klick \"Datei " + std::to_string(k) + "\"\n"; }

struct Screen {
    const char* name;    // the picture is tests/golden/<name>.png
    std::string script;  // what brings the screen up, from start-up
    // Added to the test's name where the screen has room for no more than
    // it shows, so that a build with more rows can leave that test out.
    const char* limit = "";
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

// The slot choosers show slot 2 in use; slot 3 holds a damaged file, and
// slot 4 is a folder, which a save cannot replace.
const Screen screens[] = {
    {"first_screen", ""},
    {"default_line", start},
    {"ansicht", ansicht},
    {"faktoren", faktoren},
    {"partikel", "klick Partikel\n", "InRoomForFourNuclei"},
    {"info", "klick Info\n"},
    {"hilfe", "klick Hilfe\n"},
    {"datei", datei},
    {"datei_laden", datei + laden},
    {"datei_sichern", datei + "klick Sichern\n"},
    {"laden_nicht_gefunden", datei + laden + slot(5)},
    {"laden_beschaedigt", datei + laden + slot(3)},
    {"sichern_fehler", datei + "klick Sichern\n" + slot(4)},
    {"beenden", "klick Beenden\n"},
    // "p (Maus)" outside the top view: the notice, over the oblique scene.
    {"hinweis_p_maus", ansicht + "klick schräg\nklick Okay\n" + faktoren + "klick \"p (Maus)\"\n"},
};

bool updating() {
    const char* value = std::getenv("KF_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

// Matching pixels dimmed (black stays black, everything else dark grey),
// differing ones light red.
std::vector<std::uint8_t> differencePicture(const std::vector<std::uint8_t>& expected,
                                            const std::vector<std::uint8_t>& actual) {
    std::vector<std::uint8_t> out(actual.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = expected[i] != actual[i] ? 12 : actual[i] == 0 ? 0 : 8;
    return out;
}

// Compares a screen with tests/golden/<name>.png, or rewrites the picture
// under KF_UPDATE_GOLDEN=1.
void expectGolden(const std::string& name, const std::vector<std::uint8_t>& actual) {
    const fs::path kept = fs::path(KF_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
    if (updating()) {
        ASSERT_TRUE(writeIndexedPng(kept.string(), actual.data(), screenWidth, screenHeight)) << kept;
        std::cout << "rewrote " << kept.string() << "\n";
        return;
    }

    std::vector<std::uint8_t> expected;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsIndices(kept.string(), expected, w, h))
        << kept << " is missing or unreadable; KF_UPDATE_GOLDEN=1 writes it from the program";
    ASSERT_EQ(w, screenWidth);
    ASSERT_EQ(h, screenHeight);
    ASSERT_EQ(actual.size(), expected.size());

    // Pictures of an earlier failure would mislead.
    const fs::path out(KF_GOLDEN_OUT);
    const fs::path actualPng = out / (name + ".actual.png");
    const fs::path diffPng = out / (name + ".diff.png");
    fs::remove(actualPng);
    fs::remove(diffPng);

    std::size_t differing = 0;
    int firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i]) continue;
        if (differing++ == 0) {
            firstX = static_cast<int>(i % screenWidth);
            firstY = static_cast<int>(i / screenWidth);
        }
    }
    if (differing == 0) return;

    fs::create_directories(out);
    writeIndexedPng(actualPng.string(), actual.data(), screenWidth, screenHeight);
    writeIndexedPng(diffPng.string(), differencePicture(expected, actual).data(), screenWidth, screenHeight);
    ADD_FAILURE() << name << ": " << differing << " pixels differ from " << kept.string() << ", the first at ("
                  << firstX << ", " << firstY << ").\n  The program's picture: " << actualPng.string()
                  << "\n  The differences (light red): " << diffPng.string()
                  << "\n  If the change is meant, KF_UPDATE_GOLDEN=1 rewrites the kept picture.";
}

class GoldenScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(GoldenScreen, MatchesItsPicture) {
    const Screen& screen = GetParam();
    test::Fixture fixture;
    // One record, as start-up leaves the table, and a file a byte short of one.
    const std::string record(
        "\x00\x86\x00\x00\x00\x00\x48\x85\x00\x00\x00\x00\x48\x00\x00\x00\x00\x00\x00\x81"
        "\x00\x00\x00\x00\x00\x4F",
        26);
    fixture.writeFile("Kernflug.002", record);
    fixture.writeFile("Kernflug.003", record.substr(0, 25));
    fs::create_directory(fixture.path("Kernflug.004"));
    const test::RunResult run = fixture.runScript(screen.script + "dump screen.bin\n");
    ASSERT_EQ(run.status, 0) << run.err;
    expectGolden(screen.name, fixture.readDump("screen.bin"));
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreen, ::testing::ValuesIn(screens),
                         [](const auto& screen) { return std::string(screen.param.name) + screen.param.limit; });

// A read that fails part way through a load has no file that shows it on
// demand, so its box is brought up in-process, on a file layer that fails
// the second read: the first line stays drawn under the box.
TEST(GoldenBoxes, ReadErrorWhileLoading) {
    test::ProgramFixture f;
    const fs::path dir = fs::temp_directory_path() / ("kf-golden-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    f.app.currentDirectory = dir.string();
    f.drawLines(1, 2);
    saveSlot(f.app, 6);
    FaultyFileSystem faulty(hostFileSystem());
    faulty.failOn(FileOp::read, 2, EIO);
    f.tp.setFiles(faulty);

    std::vector<std::uint8_t> shown;
    f.tp.click(layout::file, "Laden");
    f.tp.click(layout::slots, "Datei 6");
    f.tp.events.push_back([&](MouseDriver&) { shown = f.screen(); });
    f.tp.click(layout::fileError, "Okay");
    f.clickedMenu(7);
    showFileDialog(f.app);
    f.tp.setFiles(hostFileSystem());
    fs::remove_all(dir);
    ASSERT_EQ(shown.size(), f.screen().size()) << "the box never waited for its button";
    expectGolden("laden_lesefehler", shown);
}

// A run-time error leaves graphics mode and says its number on the text
// screen; tests/golden/laufzeitfehler.txt holds what the console shows.
TEST(GoldenBoxes, RuntimeErrorOnTheTextScreen) {
    test::ProgramFixture f;
    int code = -1;
    try {
        runtimeError(f.app, errorHeapOverflow);
    } catch (const ProgramExit& exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, errorHeapOverflow);
    EXPECT_TRUE(f.tp.displayClosed);
    std::string console;
    for (const Text& line : f.tp.console) console += utf8FromCp437(line) + "\n";
    const fs::path kept = fs::path(KF_SOURCE_DIR) / "tests" / "golden" / "laufzeitfehler.txt";
    if (updating()) {
        std::ofstream(kept, std::ios::binary) << console;
        return;
    }
    std::ifstream in(kept, std::ios::binary);
    ASSERT_TRUE(in) << kept << " is missing; KF_UPDATE_GOLDEN=1 writes it from the program";
    EXPECT_EQ(console, std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace
}  // namespace kf
