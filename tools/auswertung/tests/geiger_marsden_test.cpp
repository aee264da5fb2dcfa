#include "tools/auswertung/geiger_marsden.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kf {
namespace {

// The counts against a second published copy of Table II of H. Geiger and
// E. Marsden, "The Laws of Deflexion of α Particles through Large Angles",
// Phil. Mag. (6) 25, 604 (1913). The program's numbers were typed from the
// copy in J. E. Hasbun's Open Source Physics program gm_rutherApp (to
// "Intermediate Classical Mechanics with MATLAB Applications", Jones and
// Bartlett 2009; arrays deh, rsig1, rsig2, "Actual Data from H. Geiger &
// E. Marsden, Phil. Mag. Vol.25"). The copy below is another, independent
// one: a public lesson script's constant GM1, "Geiger & Marsden 1913,
// Table II" (found through a code search that does not name its
// repository), in its own order, 150 degrees first.
TEST(GeigerMarsden, CountsAsInASecondCopyOfTheTable) {
    const double angles[] = {150, 135, 120, 105, 75, 60, 45, 37.5, 30, 22.5, 15};
    const double gold[] = {33.1, 43.0, 51.9, 69.5, 211, 477, 1435, 3300, 7800, 27300, 132000};
    const double silver[] = {22.2, 27.4, 33.0, 47.3, 136, 320, 989, 1760, 5260, 20300, 105400};
    const auto& g = geigerMarsdenTable(Foil::gold);
    const auto& s = geigerMarsdenTable(Foil::silver);
    ASSERT_EQ(g.size(), std::size(angles));
    ASSERT_EQ(s.size(), std::size(angles));
    for (std::size_t i = 0; i < std::size(angles); ++i) {
        EXPECT_EQ(g[i].angleDeg, angles[i]);
        EXPECT_EQ(g[i].counts, gold[i]) << angles[i];
        EXPECT_EQ(s[i].angleDeg, angles[i]);
        EXPECT_EQ(s[i].counts, silver[i]) << angles[i];
    }
}

double sin4(double deg) { return std::pow(std::sin(deg * M_PI / 360), 4); }

// A round beam sampled from the law itself: impact parameters b evenly
// spaced, each weighted by b, deflected by tan(theta/2) = a / b. Compared
// with a "measurement" that is the law, every angle the factor is fitted
// over must come out at the law.
TEST(GeigerMarsden, AnIdealBeamMatchesTheLawAtEveryFittedAngle) {
    std::vector<WeightedLine> beam;
    const double a = 10.0, db = 0.002;
    for (double b = db / 2; b < 200.0; b += db) beam.push_back({2 * std::atan(a / b) * 180 / M_PI, b, false, 1});
    std::vector<Scintillations> law;
    for (const Scintillations& m : geigerMarsdenTable(Foil::gold)) law.push_back({m.angleDeg, 1.0 / sin4(m.angleDeg)});
    const GeigerMarsdenComparison c = compareWithGeigerMarsden(law, beam);
    ASSERT_EQ(c.rows.size(), law.size());
    int fitted = 0;
    for (const GeigerMarsdenRow& row : c.rows) {
        ASSERT_TRUE(row.beam) << row.measured.angleDeg;
        EXPECT_EQ(row.fitted, row.measured.angleDeg >= 30 && row.measured.angleDeg <= 150) << row.measured.angleDeg;
        if (!row.fitted) continue;
        ++fitted;
        EXPECT_NEAR(*row.beam / row.measured.counts, 1.0, 0.03) << row.measured.angleDeg;
        EXPECT_NEAR(row.law / row.measured.counts, 1.0, 1e-12) << row.measured.angleDeg;
    }
    EXPECT_EQ(fitted, 9);
}

TEST(GeigerMarsden, ClassesCentredOnTheAngleFittedOverThirtyToHundredFifty) {
    // Two lines at 60 degrees, one just outside the class, one marked
    // "ungenau" at 150 and the edge of 180; nothing near 90.
    const std::vector<WeightedLine> beam = {{58.0, 1.0, false, 1},
                                            {61.9, 3.0, false, 1},
                                            {62.5, 100.0, false, 1},
                                            {150.0, 2.0, true, 1},
                                            {180.0, 5.0, false, 1}};
    const std::vector<Scintillations> table = {{180, 10}, {150, 30}, {90, 80}, {60, 200}, {15, 9000}};
    const GeigerMarsdenComparison c = compareWithGeigerMarsden(table, beam);
    ASSERT_EQ(c.rows.size(), 5u);
    auto solid = [](double lo, double hi) {
        return 2 * M_PI * (std::cos(lo * M_PI / 180) - std::cos(hi * M_PI / 180));
    };
    EXPECT_EQ(c.rows[3].classFromDeg, 57.5);
    EXPECT_EQ(c.rows[3].classToDeg, 62.5);
    EXPECT_EQ(c.rows[3].beamCount, 2);
    EXPECT_EQ(c.rows[0].classToDeg, 180.0);
    EXPECT_EQ(c.rows[0].beamCount, 1);
    EXPECT_FALSE(c.rows[2].beam);
    EXPECT_TRUE(c.rows[1].beamImprecise);
    EXPECT_FALSE(c.rows[3].beamImprecise);
    // Only 60, 90 and 150 lie in the fitted range; 90 has no lines.
    EXPECT_FALSE(c.rows[0].fitted);
    EXPECT_FALSE(c.rows[4].fitted);
    double product = 1;
    for (int k : {1, 2, 3}) product *= table[k].counts * sin4(table[k].angleDeg);
    EXPECT_NEAR(c.lawFactor, std::cbrt(product), 1e-9);
    const double d60 = 4.0 / solid(57.5, 62.5), d150 = 2.0 / solid(147.5, 152.5);
    const double beamFactor = std::sqrt(200 / d60 * 30 / d150);
    EXPECT_NEAR(c.beamFactor, beamFactor, 1e-9 * beamFactor);
    ASSERT_TRUE(c.rows[3].beam);
    EXPECT_NEAR(*c.rows[3].beam, beamFactor * d60, 1e-9);
    // Poisson: two lines give the value over sqrt(2), and few of them.
    EXPECT_NEAR(*c.rows[3].beamError, *c.rows[3].beam / std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(c.rows[3].few());
    EXPECT_FALSE(c.rows[2].beamError);
    EXPECT_FALSE(c.rows[2].few());  // empty, not few
    ASSERT_TRUE(c.rows[0].beam);    // shown, though not fitted
    EXPECT_NEAR(*c.rows[0].beam, beamFactor * 5.0 / solid(177.5, 180), 1e-6);
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

LineSetup alphaAt(int nucleus, double vx, double p) { return {particleTable(2), nucleusTable(nucleus), vx, p, 1.0}; }

// The impact parameter at which the exact orbit of the setting leaves at
// angleDeg, by bisection (the angle falls with b over this range).
double impactAt(const LineSetup& setting, double angleDeg) {
    double lo = 0.01, hi = 150.0;
    for (int i = 0; i < 60; ++i) {
        LineSetup s = setting;
        s.p = (lo + hi) / 2;
        (*exactCurvePoint(s).exactDeg > angleDeg ? lo : hi) = s.p;
    }
    return (lo + hi) / 2;
}

// Seventeen hand-shot lines, p = 0, 10, ..., 160 fm: each stands for its
// ring of the beam, so the weight in a class is the beam area whose exact
// orbits end in it, not the weight of whichever line happens to land there.
TEST(GeigerMarsden, HandShotLinesStandForTheirRings) {
    std::vector<LineEvaluation> lines;
    for (int p = 0; p <= 160; p += 10) lines.push_back(evaluateLine(alphaAt(4, 50, p)));
    const std::vector<WeightedLine> beam = ringBeamLines(lines);
    double count = 0;
    for (const WeightedLine& w : beam) count += w.count;
    EXPECT_NEAR(count, 17.0, 1e-9);
    const LineSetup setting = alphaAt(4, 50, 0);
    for (const auto& [from, to] : {std::pair{102.5, 107.5}, {57.5, 62.5}, {147.5, 152.5}}) {
        double weight = 0;
        for (const WeightedLine& w : beam)
            if (w.angleDeg >= from && w.angleDeg < to) weight += w.weight;
        const double bOut = impactAt(setting, from), bIn = impactAt(setting, to);
        EXPECT_NEAR(weight, bOut * bOut - bIn * bIn, 0.03 * (bOut * bOut - bIn * bIn)) << from;
    }
    // Beside the law, the rings agree with the program's dense beam where
    // single lines would not.
    std::vector<LineSetup> dense;
    for (double p = 0.025; p < 165; p += 0.05) dense.push_back(alphaAt(4, 50, p));
    const auto& table = geigerMarsdenTable(Foil::gold);
    const GeigerMarsdenComparison rings = compareWithGeigerMarsden(table, beam);
    const GeigerMarsdenComparison reference = compareWithGeigerMarsden(table, roundBeamLines(evaluateLines(dense)));
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!rings.rows[i].fitted) continue;
        ASSERT_TRUE(rings.rows[i].beam) << table[i].angleDeg;
        EXPECT_NEAR(*rings.rows[i].beam / *reference.rows[i].beam, 1.0, 0.03) << table[i].angleDeg;
        // A few lines' worth each: far from the dense beam's hundreds.
        EXPECT_LT(rings.rows[i].beamCount, 3.0) << table[i].angleDeg;
        EXPECT_TRUE(rings.rows[i].few());
    }
}

TEST(GeigerMarsden, OneGroupForEachVxTheOtherLinesSaid) {
    const std::vector<ClassLine> lines = {
        {"a.001", 1, evaluateLine(alphaAt(4, 50, 25))},
        {"a.001", 2, evaluateLine({particleTable(1), nucleusTable(4), 50, 120, 1.0})},
        {"a.001", 3, evaluateLine(alphaAt(1, 50, 25))},
        {"a.001", 4, evaluateLine(alphaAt(1, 50, 40))},
        {"b.001", 1, evaluateLine(alphaAt(4, 80, -100))},
        {"b.001", 2, evaluateLine(alphaAt(4, 50, 40))},
    };
    const ClassComparison c = compareClassWithGeigerMarsden(lines, Foil::gold);
    ASSERT_EQ(c.groups.size(), 2u);
    EXPECT_EQ(groupHeading(c.groups[0]), "α-Teilchen an Gold, vx 50 %: 2 Linien aus 2 Dateien");
    EXPECT_EQ(groupHeading(c.groups[1]), "α-Teilchen an Gold, vx 80 %: 1 Linie");
    const std::vector<std::string> said = leftOutSentences(c, Foil::gold);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "Nicht gezählt: a.001, Linie 2, ein Elektron (Geiger und Marsden zählten α-Teilchen).");
    EXPECT_EQ(said[1], "Nicht gezählt: a.001, Linien 3, 4, an Kupfer (verglichen wird mit der Folie aus Gold).");
    // At silver every alpha line here is at another nucleus.
    const ClassComparison silver = compareClassWithGeigerMarsden(lines, Foil::silver);
    EXPECT_TRUE(silver.groups.empty());
    EXPECT_EQ(silver.leftOut.size(), 4u);
}

TEST(GeigerMarsden, TableTwoAsPrintedInEitherLanguage) {
    const TextTable german = geigerMarsdenTableII();
    ASSERT_EQ(german.rows.size(), 11u);
    EXPECT_EQ(german.rows[0], (std::vector<std::string>{"150", "22,2", "19,3", "33,1", "28,8"}));
    EXPECT_EQ(german.rows[7], (std::vector<std::string>{"37,5", "1760", "18,8", "3300", "35,2"}));
    const TextTable english = geigerMarsdenTableII({Language{"en"}});
    EXPECT_EQ(english.rows[10], (std::vector<std::string>{"15", "105400", "30.6", "132000", "38.3"}));
}

}  // namespace
}  // namespace kf
