// Every screen in every language the build has a catalogue for, checked as
// a reader would: each text that can be
// seen stands inside its field (a button's face, a dialog's body or title
// bar, the panel column, the drawing area), no two texts overlap, no text
// runs into a button it does not label, and none is cut. The German screens
// are held by the golden screens; this is the check for a translation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/info_dialogs.h"
#include "dialogs/parameter_dialog.h"
#include "dialogs/particle_dialog.h"
#include "dialogs/view_dialog.h"
#include "files/file_dialogs.h"
#include "layout_check.h"
#include "program_fixture.h"
#include "sim/scene.h"
#include "tests/support/faulty_file_system.h"
#include "ui/main_screen.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

using test::Dialog;
using test::layoutFaults;

struct TranslatedScreens : ::testing::TestWithParam<Language> {
    test::ProgramFixture f{GetParam()};
    std::vector<DrawnText> drawn;
    fs::path dir;
    int checked = 0;

    void SetUp() override {
        f.g.setTextListener([this](const DrawnText& t) { drawn.push_back(t); });
        dir = fs::temp_directory_path() / ("kf-translated-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        f.app.currentDirectory = dir.string();
        // Everything a screen shows from start-up on, the first screen too.
        drawn.clear();
        drawFirstScreen(f.app);
    }
    void TearDown() override {
        f.g.setTextListener({});
        f.tp.setFiles(hostFileSystem());
        fs::remove_all(dir);
    }

    // Checks the screen the next time the program waits for the mouse.
    void checkWhenWaiting(const std::string& what, Dialog dialog) {
        f.tp.events.push_back([this, what, dialog](MouseDriver&) {
            ++checked;
            EXPECT_EQ(layoutFaults(f.app, drawn, dialog), "") << what;
        });
    }
};

TEST_P(TranslatedScreens, MainScreenWithEveryName) {
    EXPECT_EQ(layoutFaults(f.app, drawn, {}), "") << "first screen";
    // The longest names and the other view: electron, platinum, oblique.
    SimulationState& s = f.app.sim;
    s.particle = particleTable(1);
    s.nucleus = nucleusTable(3);
    setView(s, Perspective::oblique);
    s.p = -231;
    clearDrawingArea(f.app);
    drawScene(f.app);
    f.drawLines(1, 3);
    EXPECT_EQ(layoutFaults(f.app, drawn, {}), "") << "electron, platinum, oblique";
    for (int i = 1; i <= nucleusCount; ++i) {
        s.nucleus = nucleusTable(i);
        drawStatusPanel(f.app);
        clearDrawingArea(f.app);
        drawScene(f.app);
        EXPECT_EQ(layoutFaults(f.app, drawn, {}), "") << utf8FromCp437(s.nucleus.name);
    }
}

TEST_P(TranslatedScreens, QuitInfoHelpAndNotice) {
    f.clickedMenu(8);
    checkWhenWaiting("quit", test::dialogOf(layout::quit));
    f.tp.click(layout::quit, "Nein");
    confirmQuit(f.app);

    f.clickedMenu(5);
    checkWhenWaiting("info", test::dialogOf(layout::info));
    f.tp.click(layout::info, "Okay");
    showInfoDialog(f.app);

    f.clickedMenu(6);
    checkWhenWaiting("help", test::dialogOf(layout::help));
    f.tp.click(layout::help, "Okay");
    showHelpDialog(f.app);

    checkWhenWaiting("notice", test::dialogOf(layout::notice));
    f.tp.click(layout::notice, "Okay");
    showNotice(f.app);
    EXPECT_EQ(checked, 4);
}

TEST_P(TranslatedScreens, ParameterDialogForBothParticlesAndViews) {
    for (int particle = 1; particle <= particleCount; ++particle) {
        for (const Perspective view : {Perspective::top, Perspective::oblique}) {
            f.app.sim.particle = particleTable(particle);
            setView(f.app.sim, view);
            f.clickedMenu(3);
            checkWhenWaiting("parameters, particle " + std::to_string(particle), test::dialogOf(layout::parameters));
            f.tp.click(layout::parameters, "Okay");
            showParameterDialog(f.app);
        }
    }
    EXPECT_EQ(checked, 2 * particleCount);
}

TEST_P(TranslatedScreens, ParticleDialogWithEveryChoiceInRoomForFourNuclei) {
    f.clickedMenu(4);
    const Dialog dialog = test::dialogOf(layout::particle);
    checkWhenWaiting("particles as opened", dialog);
    f.tp.click(layout::particle, "Elektron");
    checkWhenWaiting("electron chosen", dialog);
    for (int i = 1; i <= nucleusCount; ++i) {
        f.tp.click(layout::particle.button(layout::particleButton::firstNucleus + i - 1).rect);
        checkWhenWaiting("nucleus " + std::to_string(i) + " chosen", dialog);
    }
    f.tp.click(layout::particle, "Abbruch");
    showParticleDialog(f.app);
    EXPECT_EQ(checked, 2 + nucleusCount);
}

TEST_P(TranslatedScreens, ViewDialogBothWays) {
    const Dialog dialog = test::dialogOf(layout::view);
    f.clickedMenu(2);
    checkWhenWaiting("view as opened", dialog);
    f.tp.click(layout::view, "schräg");
    checkWhenWaiting("oblique chosen", dialog);
    f.tp.click(layout::view, "von oben");
    checkWhenWaiting("top chosen again", dialog);
    f.tp.click(layout::view, "Abbruch");
    showViewDialog(f.app);
    EXPECT_EQ(checked, 3);
}

TEST_P(TranslatedScreens, FileDialogsAndEveryErrorBox) {
    saveSlot(f.app, 2);
    const std::string record = "\x81" + std::string(24, '\0');
    { std::ofstream(dir / "Kernflug.003", std::ios::binary) << record; }
    fs::create_directory(dir / "Kernflug.004");

    f.clickedMenu(7);
    checkWhenWaiting("file dialog", test::dialogOf(layout::file));
    f.tp.click(layout::file, "Zurück");
    showFileDialog(f.app);

    for (const SlotDirection direction : {SlotDirection::load, SlotDirection::save}) {
        checkWhenWaiting("slot chooser", test::dialogOf(layout::slots));
        f.tp.click(layout::slots, "Zurück");
        showSlotChooser(f.app, direction);
    }

    const Dialog box = test::dialogOf(layout::fileError);
    // The boxes name the slot by the label of its button, clicked last.
    const auto slotClicked = [&](int slot) {
        defineButtons(f.app, layout::slots);
        f.app.selectedButton = static_cast<std::uint8_t>(9 + slot);
    };
    slotClicked(5);
    checkWhenWaiting("not found", box);
    f.tp.click(layout::fileError, "Okay");
    loadSlot(f.app, 5);

    slotClicked(3);
    checkWhenWaiting("damaged", box);
    f.tp.click(layout::fileError, "Okay");
    loadSlot(f.app, 3);

    slotClicked(4);
    checkWhenWaiting("not saved", box);
    f.tp.click(layout::fileError, "Okay");
    saveSlot(f.app, 4);

    FaultyFileSystem faulty(hostFileSystem());
    faulty.failOn(FileOp::read, 1, EIO);
    f.tp.setFiles(faulty);
    slotClicked(2);
    checkWhenWaiting("not read", box);
    f.tp.click(layout::fileError, "Okay");
    loadSlot(f.app, 2);
    EXPECT_EQ(checked, 7);
}

// German too: the reference layout passes the same check.
std::vector<Language> everyLanguage() {
    std::vector<Language> languages = {Language::german};
    for (const Catalogue& c : translationCatalogues()) languages.push_back(Language{c.language});
    return languages;
}

// The code as the test's name: letters and digits as they are, anything
// else ("pt_BR", "sr@latin") as _ and its hex value, so no two codes give
// the same name.
std::string testName(const ::testing::TestParamInfo<Language>& info) {
    std::string name;
    for (const unsigned char c : std::string(info.param.code)) {
        if (std::isalnum(c)) {
            name += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02X", c);
            name += hex;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedScreens, ::testing::ValuesIn(everyLanguage()), testName);

}  // namespace
}  // namespace kf
