#include "tools/auswertung/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace kf {
namespace {

TableRow drawnRow(double energyChange) {
    TableRow row;
    row.number = 1;
    row.setup = {particleTable(2), nucleusTable(4), 50, 25, 1.0};
    LineEvaluation e;
    e.setup = row.setup;
    e.ekin = 9.5;
    e.simulated.angleDeg = 100.0;
    e.simulated.energyChange = energyChange;
    e.exact.angleDeg = 100.0;
    e.real = RealOrbit{51.19, 39.69};
    row.evaluation = e;
    return row;
}

// The marks the tables put on a line: none, "ungenau" above 1 % of energy
// error, and a dash for a value that is not a number.
TEST(Report, ImpreciseAndNonFiniteValues) {
    const struct {
        double change;
        bool imprecise;
        bool nonFinite;
        const char* shown;
    } cases[] = {
        {-0.0099, false, false, "-0,9900"}, {0.0101, true, false, "+1,0100"},
        {-0.5, true, false, "-50,0000"},    {NAN, true, true, "—"},
        {INFINITY, true, true, "—"},
    };
    for (const auto& c : cases) {
        const TableRow row = drawnRow(c.change);
        EXPECT_EQ(isImprecise(row.evaluation->simulated), c.imprecise) << c.change;
        EXPECT_EQ(hasNonFinite(row), c.nonFinite) << c.change;
        std::ostringstream text, csv;
        writeLineTable(text, {row});
        writeLineCsv(csv, {row});
        EXPECT_NE(text.str().find(c.shown), std::string::npos) << text.str();
        EXPECT_EQ(text.str().find("ungenau") != std::string::npos, c.imprecise) << text.str();
        EXPECT_EQ(csv.str().find("ungenau (Energiefehler über 1 %)") != std::string::npos, c.imprecise);
        // A spreadsheet gets an empty field rather than a dash.
        EXPECT_EQ(csv.str().find("—"), std::string::npos) << csv.str();
    }
    TableRow strange = drawnRow(0.0);
    strange.setup.p = NAN;
    EXPECT_TRUE(hasNonFinite(strange));
}

// The footnote on "θ real" belongs under a table that shows such a value:
// not under an electron's, which has only dashes there.
TEST(Report, RealFootnoteOnlyWithRealValues) {
    TableRow electron = drawnRow(0.0);
    electron.number = 2;
    electron.setup.particle = particleTable(1);
    electron.evaluation->setup = electron.setup;
    electron.evaluation->real.reset();
    electron.evaluation->classical = false;
    const std::string footnote = "θ real, rmin real: ein echtes α-Teilchen";
    const struct {
        std::vector<TableRow> rows;
        bool footnote;
    } cases[] = {
        {{electron}, false},
        {{drawnRow(0.0)}, true},
        {{drawnRow(0.0), electron}, true},
    };
    for (const auto& c : cases) {
        std::ostringstream text;
        writeLineTable(text, c.rows);
        EXPECT_EQ(text.str().find(footnote) != std::string::npos, c.footnote) << text.str();
        EXPECT_EQ(text.str().find("Elektron: θ real") != std::string::npos, c.rows.size() > 1 || !c.footnote)
            << text.str();
    }
}

}  // namespace
}  // namespace kf
