#include "core/simulation_state.h"

#include <gtest/gtest.h>

#include <iterator>
#include <numbers>
#include <set>
#include <vector>

namespace kf {
namespace {

TEST(SimulationStateTest, DefaultsReplaceWhateverWasThere) {
    SimulationState s;
    s.viewAngleDeg = 15;
    s.viewAngle = 0.26;
    s.chargeFactor = -625.0;
    s.posAlong = 3.0;
    s.viewW = 7.0;
    s.nextLine = 17;
    s.linesWrapped = true;
    s.lines[30] = {5, 1.0, 2.0, 3.0, 4.0, 29};
    setDefaultState(s);

    EXPECT_EQ(s.viewName, "oben");
    EXPECT_EQ(s.viewAngleDeg, 0);
    EXPECT_EQ(s.viewAngle, 0.0);
    EXPECT_EQ(s.particle.charge, 2);
    EXPECT_EQ(s.particle.name, "\xE0-Teilchen");
    EXPECT_EQ(s.nucleus.z, 79);
    EXPECT_EQ(s.nucleus.name, "Gold");
    EXPECT_EQ(s.vx, 50.0);
    EXPECT_EQ(s.p, 25.0);
    EXPECT_EQ(s.timeScale, 1.0);
    EXPECT_EQ(s.sceneDepth, 234.0);
    EXPECT_EQ(s.delay, 0);
    EXPECT_EQ(s.lineColour, 0);
    EXPECT_EQ(s.nextLine, 1);
    EXPECT_FALSE(s.linesWrapped);
    EXPECT_DOUBLE_EQ(s.ekin, 9.5);
    EXPECT_EQ(s.chargeFactor, 0.0);
    EXPECT_EQ(s.posAlong, 0.0);
    EXPECT_EQ(s.viewW, 0.0);
    EXPECT_EQ(s.lines[1], (LineRecord{0, 50.0, 25.0, 0.0, 1.0, 79}));
    for (int i = 2; i <= lineSlots; ++i) EXPECT_EQ(s.lines[i], LineRecord{}) << "slot " << i;
}

TEST(SimulationStateTest, Tables) {
    EXPECT_EQ(particleTable(1).charge, -1);
    EXPECT_EQ(particleTable(1).name, "Elektron");
    EXPECT_EQ(particleTable(1).massFactor, 0.0015);
    EXPECT_EQ(particleTable(2).charge, 2);
    EXPECT_EQ(particleTable(2).massFactor, 10.0);

    // The four nuclei the program is made for lead the table; whatever
    // follows them must keep to what the program relies on of every entry.
    struct Row {
        int z;
        const char* name;
        int colour;
        int radius;
    };
    const Row rows[] = {{29, "Kupfer", 6, 6}, {47, "Silber", 8, 9}, {78, "Platin", 12, 15}, {79, "Gold", 14, 16}};
    ASSERT_GE(nucleusCount, static_cast<int>(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const NucleusType& n = nucleusTable(static_cast<int>(i) + 1);
        EXPECT_EQ(n.z, row.z);
        EXPECT_EQ(n.name, row.name);
        EXPECT_EQ(n.colour, row.colour);
        EXPECT_EQ(n.radius, row.radius);
    }
    std::set<int> colours;
    for (int i = 1; i <= nucleusCount; ++i) {
        const NucleusType& n = nucleusTable(i);
        SCOPED_TRACE(n.name);
        const auto found = nucleusForZ(n.z);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->name, n.name);
        EXPECT_EQ(n.name, truncated(cp437(nucleusData[i - 1].name), 6)) << "longer than its room";
        if (i > 1) {
            EXPECT_GT(n.z, nucleusTable(i - 1).z) << "lightest first";
        }
        EXPECT_TRUE(colours.insert(n.colour).second) << "two nuclei in one colour";
        // The drawing area is cyan (3); a nucleus drawn in it would vanish.
        EXPECT_NE(n.colour, 3);
        EXPECT_LT(n.colour, 16);
    }
    EXPECT_THROW(nucleusTable(nucleusCount + 1), std::out_of_range);
    EXPECT_EQ(nucleusTable(defaultNucleusIndex()).name, "Gold");
    EXPECT_EQ(defaultNucleus().z, 79);
    EXPECT_THROW(nucleusTable(0), std::out_of_range);
    EXPECT_THROW(particleTable(3), std::out_of_range);
}

TEST(SimulationStateTest, LookupsByValue) {
    EXPECT_EQ(particleForChargeFactor(-625.0).name, "Elektron");
    EXPECT_EQ(particleForChargeFactor(1250.0).charge, 2);
    EXPECT_EQ(particleForChargeFactor(0.0).charge, 2);  // the start-up record
    EXPECT_EQ(particleForChargeFactor(-625.0000001).charge, 2);

    EXPECT_EQ(nucleusForZ(47)->name, "Silber");
    EXPECT_FALSE(nucleusForZ(80).has_value());
    EXPECT_FALSE(nucleusForZ(0).has_value());
    EXPECT_FALSE(nucleusForZ(79 + 256).has_value());

    // The entry a nucleus came from, by Z; after a file gave gold a Z the
    // table lacks, by the colour and radius it kept.
    for (int i = 1; i <= nucleusCount; ++i) EXPECT_EQ(nucleusIndexOf(nucleusTable(i)), i);
    NucleusType changed = *nucleusForZ(79);
    changed.z = 80;
    EXPECT_EQ(nucleusTable(nucleusIndexOf(changed)).z, 79);
    for (int i = 1; i <= particleCount; ++i) EXPECT_EQ(particleIndexOf(particleTable(i)), i);

    EXPECT_EQ(energyFactor(particleTable(2)), 1.9);
    EXPECT_EQ(energyFactor(particleTable(1)), 0.26);
    EXPECT_DOUBLE_EQ(50 * energyFactor(particleTable(1)) / 10, 1.3);
}

TEST(SimulationStateTest, DrawnLinesOldestFirst) {
    const auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    const auto concat = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        int nextLine;
        bool wrapped;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {1, false, {}},
        {4, false, {1, 2, 3}},
        {50, false, range(1, 49)},
        {1, true, range(1, 50)},
        {4, true, concat(range(4, 50), {1, 2, 3})},
        {50, true, concat({50}, range(1, 49))},
    };
    for (const Case& c : cases) {
        SimulationState s;
        s.nextLine = static_cast<std::uint8_t>(c.nextLine);
        s.linesWrapped = c.wrapped;
        EXPECT_EQ(drawnLinePositions(s), c.positions) << c.nextLine << (c.wrapped ? " wrapped" : "");
    }

    SimulationState s;
    s.nextLine = 9;
    s.linesWrapped = true;
    restartLineTable(s);
    EXPECT_EQ(s.nextLine, 1);
    EXPECT_TRUE(drawnLinePositions(s).empty());
}

TEST(SimulationStateTest, OneOperationSetsTheView) {
    SimulationState s;
    setDefaultState(s);
    EXPECT_TRUE(isTopView(s));
    setView(s, Perspective::oblique);
    EXPECT_EQ(s.viewName, cp437("schräg"));
    EXPECT_EQ(s.viewAngleDeg, 15);
    EXPECT_EQ(s.viewAngle, 15 * std::numbers::pi / 180);
    EXPECT_FALSE(isTopView(s));
    EXPECT_EQ(currentView(s), Perspective::oblique);
    setView(s, Perspective::top);
    EXPECT_EQ(s.viewName, cp437("oben"));
    EXPECT_EQ(s.viewAngleDeg, 0);
    EXPECT_EQ(s.viewAngle, 0.0);
    EXPECT_TRUE(isTopView(s));
}

}  // namespace
}  // namespace kf
