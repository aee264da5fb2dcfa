// "Partikel": the choice shown while the dialog is open, what "Okay" takes
// over and starts afresh, and that "Abbruch" leaves everything alone.
#include "dialogs/particle_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "program_fixture.h"
#include "screen_checks.h"
#include "sim/line_command.h"
#include "ui/main_screen.h"

namespace kf {
namespace {

using test::sameRegion;
using test::showsText;

struct ParticleDialog : test::ProgramFixture, ::testing::Test {
    enum { okay = 9, cancel, electron, alpha, copper, silver, platinum, gold };

    // The dialog's buttons are defined only when it opens, so the clicks are
    // queued by position.
    void choose(std::initializer_list<int> ids) {
        for (int id : ids) tp.click(layout::particle.button(id).rect);
    }
    void run() {
        clickedMenu(4);
        showParticleDialog(app);
    }
    void whileOpen(std::function<void()> check) {
        tp.events.push_back([check](MouseDriver&) { check(); });
    }
    // Two lines drawn and a mark in the drawing area that only a clear removes.
    void drawSomething() {
        simulateLine(app);
        app.sim.p = -120;
        simulateLine(app);
        g.setFillStyle(1, 13);
        g.bar(560, 40, 600, 80);
    }
};

TEST_F(ParticleDialog, OkayWithoutChoiceStartsTheDrawingAfresh) {
    const test::ProgramFixture fresh;
    app.sim.p = 25;
    drawSomething();
    app.sim.p = 25;
    app.sim.lineColour = 5;
    app.sim.nextLine = 7;
    app.sim.linesWrapped = true;
    const LineTable lines = app.sim.lines;

    choose({okay});
    run();

    EXPECT_EQ(app.sim.particle.name, cp437("α-Teilchen"));
    EXPECT_EQ(app.sim.nucleus.name, cp437("Gold"));
    EXPECT_EQ(app.sim.lineColour, 0);
    EXPECT_EQ(app.sim.nextLine, 1);
    EXPECT_FALSE(app.sim.linesWrapped) << "the table starts again at 1";
    EXPECT_EQ(app.sim.lines.slots, lines.slots) << "records stay until overwritten";
    // Cleared, scene and marker redrawn, status panel with "nächste Linie: 1":
    // the drawing area and the panel as start-up draws them.
    EXPECT_TRUE(sameRegion(fresh.screen(), screen(), panelRight + 3, 6, 633, 473));
    EXPECT_TRUE(sameRegion(fresh.screen(), screen(), 2, 125, panelRight, 433));
    EXPECT_TRUE(tp.mouse().visible());
}

TEST_F(ParticleDialog, ElectronAndCopperAreTakenOver) {
    choose({electron, copper, okay});
    run();

    const ParticleType& e = particleTable(1);
    EXPECT_EQ(app.sim.particle.name, e.name);
    EXPECT_EQ(app.sim.particle.charge, e.charge);
    EXPECT_EQ(app.sim.particle.massFactor, e.massFactor);
    const NucleusType& cu = nucleusTable(1);
    EXPECT_EQ(app.sim.nucleus.name, cu.name);
    EXPECT_EQ(app.sim.nucleus.z, cu.z);
    EXPECT_EQ(app.sim.nucleus.colour, cu.colour);
    EXPECT_EQ(app.sim.nucleus.radius, cu.radius);

    // A brown disc of radius 6 where the gold one of radius 16 was.
    EXPECT_EQ(g.getPixel(394, 234), 6);
    EXPECT_EQ(g.getPixel(393, 234), 3);
    EXPECT_EQ(g.getPixel(400, 240), 6);
    EXPECT_EQ(g.getPixel(400, 241), 3);
    // The electron's marker of radius 1 at column 425.
    EXPECT_EQ(g.getPixel(426, 471), 0);
    EXPECT_EQ(g.getPixel(427, 471), 3);
    EXPECT_EQ(g.getPixel(425, 473), 3);
}

TEST_F(ParticleDialog, EveryNucleusButtonPicksItsEntryInRoomForFourNuclei) {
    for (int i = 1; i <= nucleusCount; ++i) {
        choose({copper + i - 1, okay});
        run();
        EXPECT_EQ(app.sim.nucleus.z, nucleusTable(i).z);
    }
    choose({alpha, okay});
    run();
    EXPECT_EQ(app.sim.particle.charge, 2);
}

TEST_F(ParticleDialog, ChoicesChangeOnlyTheCurrentLinesInRoomForFourNuclei) {
    choose({alpha, electron, gold, silver});
    whileOpen([&] {
        EXPECT_TRUE(showsText(g, 258, 119, leftText, vCentreText, cp437("Ladung in e: -1")));
        EXPECT_TRUE(showsText(g, 258, 144, leftText, vCentreText, cp437("Ladung in e:  2")));
        const std::pair<int, const char*> numbers[] = {
            {205, "Ordnungszahl:29"}, {230, "Ordnungszahl:47"}, {255, "Ordnungszahl:78"}, {280, "Ordnungszahl:79"}};
        for (const auto& [y, text] : numbers) EXPECT_TRUE(showsText(g, 258, y, leftText, vCentreText, cp437(text)));
        // The names are erased to the full length of the longest one.
        EXPECT_TRUE(showsText(g, 182, 159, leftText, topText, cp437("urspr. Teilchen: α-Teilchen")));
        EXPECT_TRUE(showsText(g, 182, 175, leftText, topText, cp437("momentanes Teil: Elektron  ")));
        EXPECT_TRUE(showsText(g, 182, 295, leftText, topText, cp437("urspr. Atomkern: Gold  ")));
        EXPECT_TRUE(showsText(g, 182, 311, leftText, topText, cp437("momentaner Kern: Silber")));
    });
    choose({cancel});
    run();
}

TEST_F(ParticleDialog, AbbruchAfterChoicesChangesNothing) {
    drawSomething();
    const auto before = screen();
    const SimulationState s = app.sim;
    choose({electron, copper, platinum, cancel});
    clickedMenu(4);
    const int pointerX = tp.mouse().x(), pointerY = tp.mouse().y();
    showParticleDialog(app);

    EXPECT_TRUE(tp.events.empty());
    EXPECT_TRUE(sameRegion(before, screen()));
    EXPECT_EQ(tp.mouse().x(), pointerX);
    EXPECT_EQ(tp.mouse().y(), pointerY);
    EXPECT_TRUE(tp.mouse().visible());
    EXPECT_EQ(app.sim.particle.name, s.particle.name);
    EXPECT_EQ(app.sim.nucleus.name, s.nucleus.name);
    EXPECT_EQ(app.sim.lineColour, s.lineColour);
    EXPECT_EQ(app.sim.nextLine, s.nextLine);
    EXPECT_EQ(app.sim.lines.slots, s.lines.slots);
}

}  // namespace
}  // namespace kf
