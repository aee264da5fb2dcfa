// The program logic built with lead (Z = 82) added to the nucleus table, and
// nothing else changed: the tables, the start-up choice, the scene, the
// line colours, loading a file drawn at lead and the particle dialog all
// take the fifth nucleus. What it does not get by itself: room in the
// particle dialog, whose fixed layout (the German screen, which may not
// move) holds four nucleus buttons, and the translations of its name.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/particle_dialog.h"
#include "files/file_dialogs.h"
#include "sim/scene.h"
#include "sim/trajectory.h"
#include "tests/layout_check.h"
#include "tests/program_fixture.h"
#include "ui/main_screen.h"

namespace kf {
namespace {

TEST(FifthNucleus, TheTablesAndStartUpTakeIt) {
    ASSERT_EQ(nucleusCount, 5);
    const auto lead = nucleusForZ(82);
    ASSERT_TRUE(lead.has_value());
    EXPECT_EQ(lead->name, cp437("Blei"));
    EXPECT_EQ(nucleusIndexOf(*lead), 5);
    EXPECT_EQ(nucleusTable(5).radius, 17);
    EXPECT_THROW(nucleusTable(6), std::out_of_range);

    test::ProgramFixture f;
    EXPECT_EQ(f.app.sim.nucleus.z, 79) << "start-up still chooses gold";
}

TEST(FifthNucleus, SceneLinesAndColoursFollowTheTable) {
    test::ProgramFixture f;
    f.app.sim.nucleus = nucleusTable(5);
    clearDrawingArea(f.app);
    drawScene(f.app);
    EXPECT_EQ(f.g.getPixel(scene::nucleusX, scene::nucleusY + 17), 13);
    EXPECT_EQ(f.g.getPixel(scene::nucleusX, scene::nucleusY + 18), 3);
    // Its colour is left out of the line colours: 12 goes on to 14.
    f.app.sim.lineColour = 12;
    advanceLineColour(f.app);
    EXPECT_EQ(f.app.sim.lineColour, 14);
    simulateLine(f.app);
    EXPECT_EQ(f.app.sim.lines[1].z, 82);
}

TEST(FifthNucleus, AFileDrawnAtLeadLoadsAsLead) {
    test::ProgramFixture f;
    LineRecord record{0, 50.0, 25.0, 1250.0, 1.0, 82};
    replayRecords(f.app, {record});
    EXPECT_EQ(f.app.sim.nucleus.name, cp437("Blei"));
    EXPECT_EQ(f.app.sim.nucleus.colour, 13);
}

TEST(FifthNucleus, TheParticleDialogOffersItButHasNoRoomForIt) {
    test::ProgramFixture f;
    f.clickedMenu(4);
    std::vector<DrawnText> drawn;
    f.g.setTextListener([&](const DrawnText& t) { drawn.push_back(t); });
    std::string faults;
    f.tp.events.push_back(
        [&](MouseDriver&) { faults = test::layoutFaults(f.app, drawn, test::dialogOf(layout::particle)); });
    f.tp.click(layout::particle.button(layout::lastNucleusButton).rect);  // the fifth, under the fourth
    f.tp.click(layout::particle, "Okay");
    showParticleDialog(f.app);
    f.g.setTextListener({});
    EXPECT_EQ(f.app.sim.nucleus.z, 82);
    // The fifth button stands where the dialog's last lines are.
    EXPECT_NE(faults.find("runs into a button"), std::string::npos) << faults;
    // Its name is a text of the catalogue, with a button's room, so the
    // catalogue's test asks every translation for it.
    const CatalogueEntry* name = catalogueEntry("Blei");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->maxLength, 8u);
}

}  // namespace
}  // namespace kf
