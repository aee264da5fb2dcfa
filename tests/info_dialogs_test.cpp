// The info, help and notice dialogs: their titles and texts, and that only a
// click on "Okay" closes them and gives the screen back as it was.
#include "dialogs/info_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "screen_checks.h"

namespace kf {
namespace {

using test::sameRegion;
using test::showsText;

struct Case {
    const char* name;
    void (*show)(App&);
    const layout::DialogLayout& screen;
    const char* title;
};

const Case dialogs[] = {
    {"info", showInfoDialog, layout::info, "Info"},
    {"help", showHelpDialog, layout::help, "Hilfe"},
    {"notice", showNotice, layout::notice, "p (Maus)"},
};

struct InfoDialogs : test::ProgramFixture, ::testing::Test {
    // As the command loop or the parameter dialog leave things before the
    // dialog opens.
    void openedBy(const Case& c) {
        if (std::string(c.name) == "notice") {
            defineButtons(app, layout::parameters);
            clickedMenu(layout::parameterButton::pMouse);
        } else {
            clickedMenu(std::string(c.name) == "info" ? layout::menuButton::info : layout::menuButton::help);
        }
    }
    // Something recognisable everywhere, so any pixel left behind shows.
    void paintScreen() {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) g.putPixel(x, y, (x / 3 + y * 5) % 16);
    }
    void whileOpen(std::function<void()> check) {
        tp.events.push_back([check](MouseDriver&) { check(); });
    }
};

TEST_F(InfoDialogs, OnlyAClickOnOkayClosesAndTheScreenComesBack) {
    for (const Case& c : dialogs) {
        SCOPED_TRACE(c.name);
        paintScreen();
        openedBy(c);
        const auto before = screen();
        const int pointerX = tp.mouse().x(), pointerY = tp.mouse().y();
        const layout::Rect& frame = c.screen.frame;
        const layout::Rect& okayRect = c.screen.named("Okay").rect;

        tp.click(frame.x1 + 40, frame.y1 + 30);           // on the text, not on a button
        tp.move(okayRect.centreX(), okayRect.centreY());  // pressed on "Okay", released beside it
        tp.down();
        tp.move(okayRect.x2 + 1, okayRect.centreY());
        tp.up();
        whileOpen([&] { EXPECT_EQ(g.getPixel(frame.x1 + 10, frame.y1 + 30), 15) << "still open"; });
        tp.click(okayRect);
        c.show(app);

        EXPECT_TRUE(tp.events.empty());
        EXPECT_TRUE(sameRegion(before, screen()));
        EXPECT_EQ(tp.mouse().x(), pointerX);
        EXPECT_EQ(tp.mouse().y(), pointerY);
        EXPECT_TRUE(tp.mouse().visible());
        EXPECT_EQ(app.selectedButton, 9);
        // "Okay" stands centred under the texts, which leave out the shadow.
        const Button& okay = app.buttons[9];
        EXPECT_EQ(okay.label, "Okay");
        EXPECT_EQ(midpoint(okay.x1, okay.x2), midpoint(frame.x1, frame.x2 - 3));
    }
}

TEST_F(InfoDialogs, TitleBarCarriesTheLabelClickedLast) {
    for (const Case& c : dialogs) {
        SCOPED_TRACE(c.name);
        openedBy(c);
        whileOpen([&] {
            EXPECT_TRUE(showsText(g, midpoint(c.screen.frame.x1, c.screen.frame.x2), c.screen.frame.y1 + 6, centreText,
                                  topText, cp437("\" ") + cp437(c.title) + cp437(" \""), 15, 1));
        });
        tp.click(c.screen, "Okay");
        c.show(app);
    }
}

TEST_F(InfoDialogs, InfoTextsAndCreditsFitTheBody) {
    clickedMenu(5);
    whileOpen([&] {
        const std::pair<int, const char*> lines[] = {{131, "Facharbeit im"},
                                                     {143, "LEISTUNGSKURS PHYSIK"},
                                                     {167, "Thema: \"Simulation der"},
                                                     {179, "Bewegung von α-Teilchen"},
                                                     {191, "bzw. Elektronen im"},
                                                     {203, "elektrischen Feld eines"},
                                                     {215, "Atomkerns\""},
                                                     {235, "Programmiert von"}};
        for (const auto& [y, text] : lines) EXPECT_TRUE(showsText(g, 400, y, centreText, topText, cp437(text)));
        // The credit lines are black on white and keep clear of the blue frame.
        for (int y : {255, 275, 295, 311}) {
            int ink = 0;
            for (int row = y; row < y + 8; ++row) {
                for (int x = 302; x <= 499; ++x) {
                    const int colour = g.getPixel(x, row);
                    if (x < 305 || x > 496) {
                        EXPECT_EQ(colour, 1) << x << "," << row;
                    } else {
                        ink += colour == 0;
                        EXPECT_TRUE(colour == 0 || colour == 15) << x << "," << row;
                    }
                }
            }
            EXPECT_GT(ink, 0) << "credit line at " << y;
        }
    });
    tp.click(layout::info, "Okay");
    showInfoDialog(app);
}

TEST_F(InfoDialogs, HelpTextIsExactWithItsIndents) {
    clickedMenu(6);
    whileOpen([&] {
        // Title and underline overlap by a row: compare them together.
        Surface ref;
        ref.setFillStyle(1, 15);
        ref.bar(250, 50, 565, 70);
        ref.setColor(0);
        ref.setTextJustify(centreText, topText);
        ref.outTextXY(407, 54, cp437("Zur Benutzung des Programms KERNFLUG"));
        ref.outTextXY(407, 55, Text(36, '_'));
        for (int y = 50; y <= 70; ++y)
            for (int x = 259; x <= 555; ++x) ASSERT_EQ(g.getPixel(x, y), ref.getPixel(x, y)) << x << "," << y;

        const std::pair<int, const char*> lines[] = {{80, "STRART  : Zeichnet die Flugbahn des"},
                                                     {92, "         Streuteilchens mit den ein-"},
                                                     {104, "         gestellten Parametern."},
                                                     {128, "ANSICHT : Erlaubt die Äanderung der"},
                                                     {140, "         Perspektive."},
                                                     {164, "FAKTOREN: Eingabe der Parameter des"},
                                                     {176, "         Streuteilchens per Tastatur"},
                                                     {188, "         bzw. per Maus."},
                                                     {212, "PARTIKEL: Sie können das Streuteil-"},
                                                     {224, "         chen und den Kern auswählen."},
                                                     {248, "INFO    : Eine kurze Information zum"},
                                                     {260, "         Programm wird eingeblendet."},
                                                     {284, "HILFE   : Diese Hilfe erscheint."},
                                                     {308, "DATEI   : Sie können ihre simulierten"},
                                                     {320, "         Flugbahnen abspeichern und"},
                                                     {332, "         wieder laden."},
                                                     {356, "BEENDEN : Hiermit kehren Sie zur DOS-"},
                                                     {368, "         Oberfläche zurück."}};
        for (const auto& [y, text] : lines) EXPECT_TRUE(showsText(g, 258, y, leftText, topText, cp437(text)));
        EXPECT_TRUE(showsText(g, 407, 384, centreText, topText, cp437("Viel Spaß noch beim \"Simulieren\"!")));
    });
    tp.click(layout::help, "Okay");
    showHelpDialog(app);
}

TEST_F(InfoDialogs, NoticeTexts) {
    defineButtons(app, layout::parameters);
    clickedMenu(layout::parameterButton::pMouse);
    whileOpen([&] {
        EXPECT_TRUE(showsText(g, 293, 66, centreText, topText, cp437("!Achtung!")));
        EXPECT_TRUE(showsText(g, 293, 80, centreText, topText, cp437("Diese Option steht jetzt")));
        EXPECT_TRUE(showsText(g, 293, 94, centreText, topText, cp437("leider nicht zur Verfügung!")));
    });
    tp.click(layout::notice, "Okay");
    showNotice(app);
    EXPECT_EQ(g.horizontalJustify(), leftText);
}

}  // namespace
}  // namespace kf
