// Buttons, the click rules of the modal loop, and opening and closing a dialog.
#include "ui/buttons.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/app.h"
#include "test_platform.h"
#include "ui/dialog.h"
#include "ui/mouse.h"

namespace kf {
namespace {

TEST(Midpoint, SixteenBitDivisionTruncatesTowardZero) {
    struct Case {
        int a, b, expected;
    };
    for (const Case& c : {Case{170, 495, 332}, Case{6, 80, 43}, Case{5, 0, 3}, Case{302, 499, 400}, Case{0, 639, 319},
                          Case{-7, 0, -4}}) {
        EXPECT_EQ(midpoint(c.a, c.b), c.expected) << c.a << "," << c.b;
    }
}

struct Buttons : ::testing::Test {
    test::TestPlatform tp;
    App app{tp};
    void SetUp() override {
        app.maxX = 639;
        app.maxY = 479;
        mouseReset(app);
        mouseShow(app);
        defineButtons(app, layout::menu);
        const layout::Rect& okay = layout::parameters.named("Okay").rect;
        defineButton(app, 9, "Okay", 0, okay.x1, okay.y1, okay.x2, okay.y2);
        // A second button overlapping the first on its right part.
        defineButton(app, 10, "Zweiter", 0, okay.x2 - 31, okay.y1, okay.x2 + 43, okay.y2);
    }
    std::vector<std::uint8_t> screen() const { return {tp.surface().pixels(), tp.surface().pixels() + 640 * 480}; }
};

TEST_F(Buttons, LabelIsCutToEightCharacters) {
    defineButton(app, 3, "Faktorenliste", 0, 0, 0, 74, 19);
    EXPECT_EQ(app.buttons[3].label, "Faktoren");
}

TEST_F(Buttons, RaisedAndPressedLook) {
    Surface& g = tp.surface();
    g.setFillStyle(1, 3);
    g.bar(0, 0, 100, 40);
    drawButton(app, 1);
    const layout::Rect& r = layout::menu.named("Start").rect;
    EXPECT_EQ(g.getPixel(r.x1, r.y1), 3) << "corner keeps the background";
    EXPECT_EQ(g.getPixel(r.x2, r.y2), 3);
    EXPECT_EQ(g.getPixel(r.x1, r.y1 + 1), 0);
    EXPECT_EQ(g.getPixel(r.x1 + 1, r.y1 + 1), 0);
    EXPECT_EQ(g.getPixel(r.x1 + 2, r.y1 + 2), 15);
    EXPECT_EQ(g.getPixel(r.x1 + 3, r.y1 + 3), 15);
    EXPECT_EQ(g.getPixel(r.x2 - 2, r.y2 - 2), 8);
    EXPECT_EQ(g.getPixel(r.x2 - 3, r.y2 - 3), 8);
    EXPECT_EQ(g.getPixel(r.x1 + 34, r.y1 + 9), 7);
    EXPECT_EQ(g.horizontalJustify(), leftText);

    app.buttons[1].pressed = 1;
    drawButton(app, 1);
    EXPECT_EQ(g.getPixel(r.x1 + 2, r.y1 + 2), 8);
    EXPECT_EQ(g.getPixel(r.x1 + 3, r.y1 + 3), 7);
    EXPECT_EQ(g.getPixel(r.x2 - 2, r.y2 - 2), 7);
    EXPECT_TRUE(tp.mouse().visible());
}

TEST_F(Buttons, ClickNeedsPressAndReleaseOnTheSameButton) {
    const layout::Rect& start = layout::menu.named("Start").rect;
    const layout::Rect& view = layout::menu.named("Ansicht").rect;
    // Pressed outside, dragged onto "Ansicht" and released there: nothing.
    tp.move(300, 300);
    tp.down();
    tp.move(view);
    tp.up();
    // Pressed on "Start", dragged off and released outside: cancelled.
    tp.move(start);
    tp.down();
    tp.move(300, 300);
    tp.up();
    // Pressed on "Start", off and back on, released on it: a click.
    tp.move(start);
    tp.down();
    tp.move(300, 300);
    tp.move(start.centreX() + 1, start.centreY() + 1);
    tp.up();
    waitForButton(app, 1, 8);
    EXPECT_EQ(app.selectedButton, 1);
    EXPECT_TRUE(tp.events.empty());
    EXPECT_EQ(app.buttons[1].pressed, 0);
}

TEST_F(Buttons, RightButtonHeldWithTheLeftIsIgnored) {
    tp.move(layout::menu.named("Start").rect);
    tp.down(1);
    tp.down(0);
    tp.up(0);
    tp.up(1);
    EXPECT_THROW(waitForButton(app, 1, 8), test::InputExhausted);
}

TEST_F(Buttons, HighestIdWinsAndOnlyTheRangeCounts) {
    const layout::Rect& okay = layout::parameters.named("Okay").rect;
    tp.click(okay.x2 - 10, okay.centreY());  // where the two overlap
    waitForButton(app, 9, 10);
    EXPECT_EQ(app.selectedButton, 10);
    tp.click(layout::menu, "Start");  // a menu button under the dialog
    tp.click(okay.x1 + 3, okay.centreY());
    waitForButton(app, 9, 9);
    EXPECT_EQ(app.selectedButton, 9);
}

TEST_F(Buttons, DialogTitlePointerAndExactRestore) {
    Surface& g = tp.surface();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) g.putPixel(x, y, (x * 7 + y * 3) % 16);
    tp.click(layout::menu, "Faktoren");
    waitForButton(app, 3, 3);
    const auto before = screen();
    const int pointerX = tp.mouse().x(), pointerY = tp.mouse().y();

    openDialog(app, layout::parameters);
    EXPECT_EQ(tp.mouse().x(), 334);
    EXPECT_EQ(tp.mouse().y(), 165);
    EXPECT_EQ(tp.mouse().minX(), 170);
    EXPECT_EQ(tp.mouse().maxY(), 310);
    EXPECT_EQ(g.color(), 0);
    EXPECT_EQ(g.horizontalJustify(), centreText);
    int minX = 640, maxX = -1;
    for (int y = 26; y < 34; ++y)
        for (int x = 170; x <= 495; ++x)
            if (g.getPixel(x, y) == 15) minX = std::min(minX, x), maxX = std::max(maxX, x);
    // '" Faktoren "' is twelve cells centred on 334: columns 286..381.
    EXPECT_GE(minX, 286);
    EXPECT_LE(maxX, 381);
    EXPECT_LT(minX, 294);
    EXPECT_EQ(g.getPixel(170, 20), 1);                         // title bar
    EXPECT_EQ(g.getPixel(300, 310), 0);                        // shadow
    EXPECT_EQ(g.getPixel(170, 310), before[310 * 640 + 170]);  // corner beside the shadow
    EXPECT_EQ(g.getPixel(200, 100), 15);                       // body
    EXPECT_FALSE(tp.mouse().visible());

    mouseShow(app);
    closeDialog(app, layout::parameters);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(tp.mouse().x(), pointerX);
    EXPECT_EQ(tp.mouse().y(), pointerY);
    EXPECT_EQ(tp.mouse().maxX(), 637);
    EXPECT_EQ(tp.mouse().maxY(), 477);
    EXPECT_TRUE(tp.mouse().visible());
}

}  // namespace
}  // namespace kf
