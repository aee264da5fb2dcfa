// Every screen in English, checked as a reader would: each text that can be
// seen stands inside its field (a button's face, a dialog's body or title
// bar, the panel column, the drawing area), no two texts overlap, no text
// runs into a button it does not label, and none is cut. The German screens
// are held by the golden screens; this is the check for a translation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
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
#include "program_fixture.h"
#include "sim/scene.h"
#include "tests/support/faulty_file_system.h"
#include "ui/main_screen.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

struct Box {
    int x1, y1, x2, y2;  // inclusive
    bool contains(const Box& b) const { return b.x1 >= x1 && b.x2 <= x2 && b.y1 >= y1 && b.y2 <= y2; }
    bool meets(const Box& b) const { return b.x1 <= x2 && b.x2 >= x1 && b.y1 <= y2 && b.y2 >= y1; }
};

Box boxOf(const DrawnText& t) { return {t.left, t.top, t.left + 8 * static_cast<int>(t.text.size()) - 1, t.top + 7}; }

std::ostream& operator<<(std::ostream& out, const DrawnText& t) {
    return out << '"' << utf8FromCp437(t.text) << "\" at (" << t.left << ", " << t.top << ")";
}

// A text can be seen when every pixel of its glyphs still shows its colour
// and that colour differs from what lies around them: a text drawn over, or
// rubbed out by writing it again in the background's colour, cannot.
bool visible(const Surface& g, const DrawnText& t) {
    std::map<int, int> around;
    for (std::size_t i = 0; i < t.text.size(); ++i) {
        const std::uint8_t* glyph = fontGlyphs[static_cast<std::uint8_t>(t.text[i])];
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                const int x = t.left + 8 * static_cast<int>(i) + col, y = t.top + row;
                if (!Surface::onScreen(x, y)) return false;
                if (glyph[row] & (0x80 >> col)) {
                    if (g.getPixel(x, y) != t.colour) return false;
                } else {
                    ++around[g.getPixel(x, y)];
                }
            }
        }
    }
    int most = -1, count = -1;
    for (const auto& [colour, n] : around) {
        if (n > count) most = colour, count = n;
    }
    return most != t.colour;
}

bool underline(const Text& text) { return text.find_first_not_of('_') == Text::npos; }

// Two texts that meet only where they put the same characters in the same
// cells are one text, drawn again in part (a name written anew behind its
// caption).
bool sameWhereTheyMeet(const DrawnText& a, const DrawnText& b) {
    if (a.top != b.top || (b.left - a.left) % 8 != 0) return false;
    const DrawnText& first = a.left <= b.left ? a : b;
    const DrawnText& second = a.left <= b.left ? b : a;
    const std::size_t offset = static_cast<std::size_t>((second.left - first.left) / 8);
    for (std::size_t i = offset; i < first.text.size() && i - offset < second.text.size(); ++i) {
        if (first.text[i] != second.text[i - offset]) return false;
    }
    return true;
}

struct Dialog {
    Box rect{0, 0, -1, -1};
    int firstButton = 0, lastButton = 0;
    bool open() const { return rect.x2 >= rect.x1; }
};

// What is wrong with the screen as it stands, one line a fault.
std::string layoutFaults(const App& app, const std::vector<DrawnText>& drawn, const Dialog& dialog) {
    const Surface& g = app.gfx;
    std::vector<DrawnText> shown;
    for (const DrawnText& t : drawn) {
        if (t.text.empty() || !visible(g, t)) continue;
        bool again = false;
        for (const DrawnText& s : shown)
            again = again || (s.left == t.left && s.top == t.top && s.text == t.text && s.colour == t.colour);
        if (!again) shown.push_back(t);
    }

    std::vector<Box> buttons;
    for (int id = 1; id <= 8; ++id) {
        const Button& b = app.buttons[id];
        buttons.push_back({b.x1, b.y1, b.x2, b.y2});
    }
    if (dialog.open()) {
        for (int id = dialog.firstButton; id <= dialog.lastButton; ++id) {
            const Button& b = app.buttons[id];
            buttons.push_back({b.x1, b.y1, b.x2, b.y2});
        }
    }

    std::ostringstream faults;
    std::vector<int> labelOf(shown.size(), -1);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const DrawnText& t = shown[i];
        const Box box = boxOf(t);
        const int cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
        Box field;
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            const Box& b = buttons[k];
            if (cx >= b.x1 && cx <= b.x2 && cy >= b.y1 && cy <= b.y2) labelOf[i] = static_cast<int>(k);
        }
        const Box& d = dialog.rect;
        if (labelOf[i] >= 0) {
            const Box& b = buttons[static_cast<std::size_t>(labelOf[i])];
            field = {b.x1 + 3, b.y1 + 3, b.x2 - 3, b.y2 - 3};
        } else if (dialog.open() && cx >= d.x1 && cx <= d.x2 && cy >= d.y1 && cy <= d.y2) {
            field =
                cy < d.y1 + 20 ? Box{d.x1, d.y1, d.x2 - 3, d.y1 + 19} : Box{d.x1 + 4, d.y1 + 20, d.x2 - 7, d.y2 - 6};
        } else if (cx < 165) {
            field = {2, 2, 164, 477};
        } else {
            field = {167, 6, 633, 473};
        }
        if (!field.contains(box)) faults << t << " runs past its field\n";
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            if (static_cast<int>(k) != labelOf[i] && buttons[k].meets(box)) faults << t << " runs into a button\n";
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const DrawnText& a = shown[i];
            const DrawnText& b = shown[j];
            // An underline lies one row below its title, on purpose.
            if ((underline(a.text) || underline(b.text)) && a.left == b.left && std::abs(a.top - b.top) == 1) continue;
            if (boxOf(a).meets(boxOf(b)) && !sameWhereTheyMeet(a, b)) faults << a << " overlaps " << b << "\n";
        }
    }
    return faults.str();
}

struct TranslatedScreens : ::testing::TestWithParam<Language> {
    test::ProgramFixture f{GetParam()};
    std::vector<DrawnText> drawn;
    fs::path dir;
    int checked = 0;

    void SetUp() override {
        f.g.textObserver = [this](const DrawnText& t) { drawn.push_back(t); };
        dir = fs::temp_directory_path() / ("kf-translated-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        f.app.currentDirectory = dir.string();
        // Everything a screen shows from start-up on, the first screen too.
        drawn.clear();
        drawFirstScreen(f.app);
    }
    void TearDown() override {
        f.g.textObserver = nullptr;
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
    checkWhenWaiting("quit", {{302, 160, 502, 250}, 11, 12});
    f.tp.click(452, 232);
    confirmQuit(f.app);

    f.clickedMenu(5);
    checkWhenWaiting("info", {{302, 105, 502, 355}, 9, 9});
    f.tp.click(400, 337);
    showInfoDialog(f.app);

    f.clickedMenu(6);
    checkWhenWaiting("help", {{250, 30, 568, 425}, 9, 9});
    f.tp.click(407, 407);
    showHelpDialog(f.app);

    checkWhenWaiting("notice", {{170, 40, 420, 134}, 9, 9});
    f.tp.click(293, 116);
    showNotice(f.app);
    EXPECT_EQ(checked, 4);
}

TEST_P(TranslatedScreens, ParameterDialogForBothParticlesAndViews) {
    for (int particle = 1; particle <= particleCount; ++particle) {
        for (const Perspective view : {Perspective::top, Perspective::oblique}) {
            f.app.sim.particle = particleTable(particle);
            setView(f.app.sim, view);
            f.clickedMenu(3);
            checkWhenWaiting("parameters, particle " + std::to_string(particle), {{170, 20, 498, 310}, 10, 15});
            f.tp.click(334, 292);
            showParameterDialog(f.app);
        }
    }
    EXPECT_EQ(checked, 2 * particleCount);
}

TEST_P(TranslatedScreens, ParticleDialogWithEveryChoice) {
    f.clickedMenu(4);
    const Dialog dialog{{170, 40, 420, 358}, 9, 16};
    checkWhenWaiting("particles as opened", dialog);
    f.tp.click(215, 118);  // the electron
    checkWhenWaiting("electron chosen", dialog);
    for (int i = 1; i <= nucleusCount; ++i) {
        f.tp.click(215, 204 + 25 * (i - 1));
        checkWhenWaiting("nucleus " + std::to_string(i) + " chosen", dialog);
    }
    f.tp.click(370, 340);
    showParticleDialog(f.app);
    EXPECT_EQ(checked, 2 + nucleusCount);
}

TEST_P(TranslatedScreens, ViewDialogBothWays) {
    const Dialog dialog{{170, 40, 340, 166}, 9, 12};
    f.clickedMenu(2);
    checkWhenWaiting("view as opened", dialog);
    f.tp.click(292, 99);
    checkWhenWaiting("oblique chosen", dialog);
    f.tp.click(215, 99);
    checkWhenWaiting("top chosen again", dialog);
    f.tp.click(292, 148);
    showViewDialog(f.app);
    EXPECT_EQ(checked, 3);
}

TEST_P(TranslatedScreens, FileDialogsAndEveryErrorBox) {
    saveSlot(f.app, 2);
    const std::string record = "\x81" + std::string(24, '\0');
    { std::ofstream(dir / "Kernflug.003", std::ios::binary) << record; }
    fs::create_directory(dir / "Kernflug.004");

    f.clickedMenu(7);
    checkWhenWaiting("file dialog", {{170, 40, 374, 178}, 10, 12});
    f.tp.click(272, 160);
    showFileDialog(f.app);

    for (const SlotDirection direction : {SlotDirection::load, SlotDirection::save}) {
        checkWhenWaiting("slot chooser", {{170, 40, 420, 340}, 9, 18});
        f.tp.click(293, 322);
        showSlotChooser(f.app, direction);
    }

    const Dialog box{{170, 40, 374, 134}, 9, 9};
    // The boxes name the slot by the label of its button, clicked last.
    const auto slotClicked = [&](int slot) {
        defineButton(f.app, 9 + slot, tr(f.app, "Datei %s", {std::to_string(slot)}), 0, 178, 25 * slot + 59, 252,
                     25 * slot + 78);
        f.app.selectedButton = static_cast<std::uint8_t>(9 + slot);
    };
    slotClicked(5);
    checkWhenWaiting("not found", box);
    f.tp.click(270, 116);
    loadSlot(f.app, 5);

    slotClicked(3);
    checkWhenWaiting("damaged", box);
    f.tp.click(270, 116);
    loadSlot(f.app, 3);

    slotClicked(4);
    checkWhenWaiting("not saved", box);
    f.tp.click(270, 116);
    saveSlot(f.app, 4);

    FaultyFileSystem faulty(hostFileSystem());
    faulty.failOn(FileOp::read, 1, EIO);
    f.tp.setFiles(faulty);
    slotClicked(2);
    checkWhenWaiting("not read", box);
    f.tp.click(270, 116);
    loadSlot(f.app, 2);
    EXPECT_EQ(checked, 7);
}

// German too: the reference layout passes the same check.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedScreens, ::testing::Values(Language::german, Language::english),
                         [](const auto& info) { return info.param == Language::german ? "de" : "en"; });

}  // namespace
}  // namespace kf
