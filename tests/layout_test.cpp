// The layout table: every button where a click can reach it, apart from the
// others, and taking clicks up to its edges and no further.
#include "core/layout.h"

#include <gtest/gtest.h>

#include "core/app.h"
#include "test_platform.h"
#include "ui/buttons.h"
#include "ui/main_screen.h"
#include "ui/mouse.h"

namespace kf {
namespace {

using layout::ButtonPlace;
using layout::DialogLayout;
using layout::Rect;

bool meet(const Rect& a, const Rect& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }

// Inside the white body a dialog draws (below the title bar, clear of the
// frame and the shadow), or on the menu panel above its separator.
Rect usableArea(const DialogLayout& screen) {
    if (&screen == &layout::menu) return {panelLeft + 2, panelTop + 2, panelRight, 120};
    const Rect& f = screen.frame;
    return {f.x1 + 3, f.y1 + 20, f.x2 - 6, f.y2 - 6};
}

TEST(Layout, ButtonsLieInTheirScreenApartAndInIdOrder) {
    for (const DialogLayout* screen : layout::screens) {
        SCOPED_TRACE(screen->name);
        const Rect area = usableArea(*screen);
        for (std::size_t i = 0; i < screen->buttons.size(); ++i) {
            const ButtonPlace& b = screen->buttons[i];
            SCOPED_TRACE(b.germanLabel());
            EXPECT_TRUE(area.contains(b.rect.x1, b.rect.y1) && area.contains(b.rect.x2, b.rect.y2));
            EXPECT_LE(cp437(b.germanLabel()).size(), 8u) << "a button shows eight characters";
            EXPECT_GE(b.id, 1);
            EXPECT_LE(b.id, buttonCount);
            if (i > 0) {
                EXPECT_EQ(b.id, screen->buttons[i - 1].id + 1) << "ids one after the other";
            }
            for (std::size_t j = i + 1; j < screen->buttons.size(); ++j) {
                EXPECT_FALSE(meet(b.rect, screen->buttons[j].rect)) << screen->buttons[j].germanLabel();
                EXPECT_NE(b.germanLabel(), screen->buttons[j].germanLabel()) << "a label names one button";
            }
        }
    }
}

TEST(Layout, ScreensAreFoundByName) {
    for (const DialogLayout* screen : layout::screens) EXPECT_EQ(layout::screenNamed(screen->name), screen);
    EXPECT_EQ(layout::screenNamed("Ansicht"), nullptr);
    EXPECT_EQ(layout::slots.find("Datei 9")->id, layout::slotButton::back + 9);
    EXPECT_EQ(layout::slots.find("Datei %s"), nullptr);
    EXPECT_EQ(layout::particle.find(nucleusData[nucleusCount - 1].name)->id, layout::lastNucleusButton);
}

// A click just outside a button does nothing; one on its corner pixel counts.
TEST(Layout, EveryButtonTakesClicksToItsEdgesOnly) {
    for (const DialogLayout* screen : layout::screens) {
        SCOPED_TRACE(screen->name);
        test::TestPlatform tp;
        App app{tp};
        app.maxX = 639;
        app.maxY = 479;
        mouseReset(app);
        mouseShow(app);
        defineButtons(app, *screen);
        for (const ButtonPlace& b : screen->buttons) {
            SCOPED_TRACE(b.germanLabel());
            const Rect& r = b.rect;
            struct Corner {
                int x, y, outX, outY;
            };
            for (const Corner& c : {Corner{r.x1, r.y1, r.x1 - 1, r.y1}, Corner{r.x2, r.y2, r.x2, r.y2 + 1},
                                    Corner{r.x1, r.y2, r.x1, r.y2 + 1}, Corner{r.x2, r.y1, r.x2 + 1, r.y1}}) {
                tp.click(c.outX, c.outY);
                tp.click(c.x, c.y);
                app.selectedButton = 0;
                waitForButton(app, screen->firstId(), screen->lastId());
                EXPECT_EQ(app.selectedButton, b.id) << c.x << "," << c.y;
                EXPECT_TRUE(tp.events.empty()) << "taken at " << c.outX << "," << c.outY;
                tp.events.clear();
            }
        }
    }
}

}  // namespace
}  // namespace kf
