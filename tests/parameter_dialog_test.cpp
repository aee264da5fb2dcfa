// "Faktoren": typed values with their limits, p picked with the mouse, and
// the notice in the oblique view.
#include "dialogs/parameter_dialog.h"

#include <gtest/gtest.h>

#include "program_fixture.h"

namespace kf {
namespace {

TEST(NumberFromText, WholeTextMustBeADecimalNumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    for (const Case& c :
         {Case{"12.5", true, 12.5}, Case{"-231", true, -231}, Case{"+5", true, 5}, Case{".5", true, 0.5},
          Case{"5.", true, 5}, Case{".", true, 0}, Case{"0", true, 0}, Case{"1-2", false, 0}, Case{"1.2.3", false, 0},
          Case{"-", false, 0}, Case{"+-1", false, 0}, Case{"", false, 0}}) {
        const auto value = numberFromText(c.text);
        EXPECT_EQ(value.has_value(), c.ok) << c.text;
        if (c.ok && value) {
            EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
        }
    }
}

struct ParameterDialog : test::ProgramFixture, ::testing::Test {
    static constexpr int okay = 10, vx = 11, ekin = 12, delay = 13, pNumber = 14, pMouse = 15;
    void press(int id) { tp.click(layout::parameters.button(id).rect); }
    // Opens the dialog from the menu, types one value per (button, keys) pair, closes it.
    void edit(std::initializer_list<std::pair<int, const char*>> edits) {
        for (const auto& [id, keys] : edits) {
            press(id);
            tp.type(cp437(keys));
        }
        press(okay);
        clickedMenu(3);
        showParameterDialog(app);
    }
    int markerColumn() const {
        for (int x = 167; x <= 633; ++x)
            if (g.getPixel(x, 471) != 3) return x + 2;  // the disc of radius 2 starts two left of its centre
        return -1;
    }
};

TEST_F(ParameterDialog, VxLimitsAndEkinFollows) {
    struct Case {
        const char* keys;
        double vx;
    };
    for (const Case& c : {Case{"1\r", 1}, Case{"100\r", 100}, Case{"0.5\r", 100}, Case{"100.5\r", 100},
                          Case{"0\r", 100}, Case{"-5\r", 100}, Case{"50\r", 50}}) {
        edit({{vx, c.keys}});
        EXPECT_DOUBLE_EQ(app.sim.vx, c.vx) << c.keys;
        EXPECT_DOUBLE_EQ(app.sim.ekin, app.sim.vx * 1.9 / 10) << c.keys;
    }
    app.sim.particle = particleTable(1);
    app.sim.ekin = 9.5;
    edit({{vx, "\x1b"}});  // even a cancelled edit recomputes Ekin
    EXPECT_NEAR(app.sim.ekin, 1.3, 1e-12);
}

TEST_F(ParameterDialog, EkinLimitsPerParticle) {
    edit({{ekin, "19\r"}});
    EXPECT_NEAR(app.sim.vx, 100, 1e-9);
    edit({{ekin, "20\r"}, {ekin, "1\r"}});
    EXPECT_DOUBLE_EQ(app.sim.ekin, 19);
    app.sim.particle = particleTable(1);
    edit({{ekin, "0.26\r"}});
    EXPECT_DOUBLE_EQ(app.sim.ekin, 0.26);
    EXPECT_NEAR(app.sim.vx, 10, 1e-9);
    edit({{ekin, "2,6\r"}, {ekin, "2.7\r"}});
    EXPECT_DOUBLE_EQ(app.sim.ekin, 2.6);
}

TEST_F(ParameterDialog, DelayIsTruncatedAndNonsenseKeepsIt) {
    struct Case {
        const char* keys;
        int delay;
    };
    for (const Case& c : {Case{"4.9\r", 4}, Case{"5\r", 5}, Case{"5.1\r", 5}, Case{"-1\r", 5}, Case{"1-2\r", 5},
                          Case{"0\r", 0}, Case{"\r", 0}}) {
        edit({{delay, c.keys}});
        EXPECT_EQ(app.sim.delay, c.delay) << c.keys;
    }
}

TEST_F(ParameterDialog, PTypedMovesTheMarker) {
    edit({{pNumber, "231\r"}});
    EXPECT_DOUBLE_EQ(app.sim.p, 231);
    EXPECT_EQ(markerColumn(), 631);
    edit({{pNumber, "231.5\r"}, {pNumber, "1.2.3\r"}});
    EXPECT_DOUBLE_EQ(app.sim.p, 231);
    EXPECT_EQ(markerColumn(), 631);
    edit({{pNumber, "12,5\r"}});
    EXPECT_DOUBLE_EQ(app.sim.p, 12.5);
    edit({{pNumber, "-231\r"}});
    EXPECT_EQ(markerColumn(), 169);
}

TEST_F(ParameterDialog, PickPWithTheMouse) {
    // Left button takes the column.
    press(pMouse);
    tp.events.push_back([this](MouseDriver& m) {
        EXPECT_EQ(m.x(), 425);
        EXPECT_EQ(m.y(), 469);
        EXPECT_TRUE(m.visible());
        m.hostMove(500, 300);  // only row 469 is allowed
    });
    tp.events.push_back([this](MouseDriver& m) {
        EXPECT_EQ(m.y(), 469);
        EXPECT_EQ(markerColumn(), 500);
        m.hostButton(0, true);
    });
    tp.up();
    press(okay);
    clickedMenu(3);
    const auto pointerBefore = std::pair(tp.mouse().x(), tp.mouse().y());
    showParameterDialog(app);
    EXPECT_DOUBLE_EQ(app.sim.p, 100);
    EXPECT_EQ(std::pair(tp.mouse().x(), tp.mouse().y()), pointerBefore);

    // Right button keeps p and puts the marker back.
    press(pMouse);
    tp.move(40, 469);  // stops at column 169
    tp.events.push_back([this](MouseDriver& m) {
        EXPECT_EQ(m.x(), 169);
        m.hostButton(1, true);
    });
    tp.up(1);
    press(okay);
    clickedMenu(3);
    showParameterDialog(app);
    EXPECT_DOUBLE_EQ(app.sim.p, 100);
    EXPECT_EQ(markerColumn(), 500);
}

TEST_F(ParameterDialog, MouseStartColumnRoundsHalfToEven) {
    struct Case {
        double p;
        int column;
    };
    for (const Case& c : {Case{12.5, 412}, Case{13.5, 414}, Case{12.7, 413}, Case{-0.5, 400}}) {
        app.sim.p = c.p;
        press(pMouse);
        tp.down();
        tp.up();
        press(okay);
        clickedMenu(3);
        showParameterDialog(app);
        EXPECT_DOUBLE_EQ(app.sim.p, c.column - 400) << c.p;
    }
}

TEST_F(ParameterDialog, ObliqueViewShowsTheNoticeAndReopensTitledOkay) {
    setView(app.sim, Perspective::oblique);
    press(pMouse);
    tp.click(layout::notice, "Okay");
    tp.events.push_back([this](MouseDriver&) {
        // The reopened dialog's title reads '" Okay "': eight cells centred on 334.
        int minX = 640, maxX = -1;
        for (int y = 26; y < 34; ++y)
            for (int x = 170; x <= 495; ++x)
                if (g.getPixel(x, y) == 15) minX = std::min(minX, x), maxX = std::max(maxX, x);
        EXPECT_GE(minX, 302);
        EXPECT_LE(maxX, 365);
    });
    press(okay);
    clickedMenu(3);
    showParameterDialog(app);
    EXPECT_DOUBLE_EQ(app.sim.p, 25);
}

TEST_F(ParameterDialog, ClosingRestoresTheScreen) {
    const auto before = screen();
    edit({});
    EXPECT_EQ(screen(), before);
    EXPECT_TRUE(tp.mouse().visible());
}

}  // namespace
}  // namespace kf
