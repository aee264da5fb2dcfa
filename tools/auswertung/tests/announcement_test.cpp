// What a screen reader hears when a line ends, gathered while the line is
// drawn, against what `tabelle` says of the same line saved to a file.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files/slot_format.h"
#include "files/slot_io.h"
#include "sim/line_announcement.h"
#include "tests/headless_harness.h"
#include "tests/program_fixture.h"
#include "tools/auswertung/cli.h"

namespace kf {
namespace {

struct Case {
    int particle, nucleus;
    double vx, p;
    Perspective view;
};

std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

TEST(LineAnnouncement, SaysWhatTabelleGivesForTheLine) {
    const Case cases[] = {
        {2, 4, 50, 25, Perspective::top},      // the default line
        {2, 1, 80, -100, Perspective::top},    // a wide one, at copper
        {2, 3, 50, 0, Perspective::top},       // straight back
        {1, 2, 30, 10, Perspective::top},      // an electron round silver
        {1, 1, 18, 108, Perspective::top},     // the longest line, some 26 million passes
        {2, 4, 50, 25, Perspective::oblique},  // told as from above, like the table
    };
    test::Fixture folder(false);
    for (const Case& c : cases) {
        test::ProgramFixture f;
        f.tp.describes = true;
        f.app.sim.particle = particleTable(c.particle);
        f.app.sim.nucleus = nucleusTable(c.nucleus);
        f.app.sim.vx = c.vx;
        f.app.sim.p = c.p;
        setView(f.app.sim, c.view);
        SCOPED_TRACE(utf8FromCp437(f.app.sim.nucleus.name) + " p " + std::to_string(c.p));
        startLine(f.app);
        ASSERT_EQ(f.tp.announcements.size(), 1u);
        const std::string said = utf8FromCp437(f.tp.announcements[0].first);

        const std::string file = folder.path("Kernflug.001").string();
        ASSERT_TRUE(saveSlotFile(hostFileSystem(), file, recordsToSave(f.app.sim)).ok());
        std::ostringstream out, err;
        ASSERT_EQ(runAuswertung({"tabelle", file, "--csv"}, out, err, hostFileSystem()), exitDone) << err.str();
        std::istringstream rows(out.str());
        std::string heading, row;
        std::getline(rows, heading);
        std::getline(rows, row);
        const std::vector<std::string> names = csvFields(heading), values = csvFields(row);
        const auto value = [&](const std::string& name) {
            for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
                if (names[i] == name) return std::stod(values[i]);
            ADD_FAILURE() << "no column " << name;
            return 0.0;
        };
        const auto inSentence = [](double v) { return utf8FromCp437(numberInSentence(Language::german, v, 1)); };
        const std::string expected = "Streuwinkel " + inSentence(value("Winkel Simulation in Grad")) +
                                     "°, kleinster Abstand " + inSentence(value("rmin Simulation in fm")) + " fm";
        EXPECT_TRUE(said.ends_with(expected)) << said << "\ntabelle: " << row;
    }
}

}  // namespace
}  // namespace kf
