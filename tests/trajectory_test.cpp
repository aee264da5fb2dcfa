#include "sim/trajectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "core/app.h"
#include "tests/test_platform.h"

namespace kf {
namespace {

// Also notes the surface's generation whenever the window could look at it.
struct CountingPlatform : test::TestPlatform {
    void progress() override {
        ++progressCalls;
        generationAtProgress.push_back(surface().generation());
    }
    void delayMs(unsigned milliseconds) override {
        TestPlatform::delayMs(milliseconds);
        generationAtDelay.push_back(surface().generation());
    }
    long progressCalls = 0;
    std::vector<std::uint64_t> generationAtProgress;
    std::vector<std::uint64_t> generationAtDelay;
};

// Strictly rising: the window was told of new pixels before every look.
bool rising(const std::vector<std::uint64_t>& generations) {
    return std::adjacent_find(generations.begin(), generations.end(), std::greater_equal<>()) == generations.end();
}

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

class TrajectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDefaultState(app.sim);
        app.maxX = 639;
        app.maxY = 479;
        // Cyan everywhere, so the black default line shows.
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) app.gfx.putPixel(x, y, 3);
    }

    TraceResult run() {
        prepareTrajectory(app);
        storeLineRecord(app);
        return traceTrajectory(app);
    }

    void useElectron() { app.sim.particle = particleTable(1); }
    void useObliqueView() { setView(app.sim, Perspective::oblique); }

    std::vector<Point> pixelsOf(int colour) const {
        std::vector<Point> found;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                if (app.gfx.getPixel(x, y) == colour) found.push_back({x, y});
        return found;
    }

    // The bottom-most pixel of a colour: where a line entering from below
    // first becomes visible.
    Point lowestPixelOf(int colour) const {
        Point lowest{-1, -1};
        for (const Point& pt : pixelsOf(colour))
            if (pt.y > lowest.y) lowest = pt;
        return lowest;
    }

    CountingPlatform tp;
    App app{tp};
};

TEST_F(TrajectoryTest, DefaultLine) {
    const TraceResult r = run();
    EXPECT_EQ(r.end, TraceEnd::leftArea);
    EXPECT_EQ(r.passes, 982);
    EXPECT_EQ((Point{r.endX, r.endY}), (Point{633, 330}));
    EXPECT_EQ((Point{r.lastX, r.lastY}), (Point{633, 330}));

    EXPECT_EQ(lowestPixelOf(0), (Point{425, 468}));
    for (const Point& pt : pixelsOf(0)) {
        EXPECT_GE(pt.x, 425);
        EXPECT_LE(pt.x, 633);
        EXPECT_GT(pt.y, 283 - 1);  // repelled before it gets near the nucleus
    }

    EXPECT_EQ(app.sim.chargeFactor, 1250.0);
    EXPECT_EQ(app.sim.lines[1], (LineRecord{0, 50.0, 25.0, 1250.0, 1.0, 79}));
    advanceNextLine(app);
    advanceLineColour(app);
    EXPECT_EQ(app.sim.nextLine, 2);
    EXPECT_EQ(app.sim.lineColour, 1);
}

// The first point plotted is the point of the first pass, drawn by the
// second.
TEST_F(TrajectoryTest, EntryPoints) {
    struct Case {
        bool electron;
        double p;
        Point first;
    };
    const Case cases[] = {
        {false, 25.0, {425, 468}},   {true, 25.0, {425, 470}}, {false, 231.0, {631, 468}},
        {false, -231.0, {169, 468}}, {false, 0.0, {400, 468}}, {true, -231.0, {169, 470}},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.electron) useElectron();
        app.sim.p = c.p;
        prepareTrajectory(app);
        storeLineRecord(app);
        const TraceResult r = traceTrajectory(app, 2);
        EXPECT_EQ(r.end, TraceEnd::passLimit);
        EXPECT_EQ((Point{r.lastX, r.lastY}), c.first) << "electron " << c.electron << " p " << c.p;
        EXPECT_EQ(pixelsOf(0), std::vector<Point>{c.first});
        EXPECT_EQ(app.sim.chargeFactor, c.electron ? -625.0 : 1250.0);
        EXPECT_EQ(app.sim.lines[1].chargeFactor, app.sim.chargeFactor);
    }
}

TEST_F(TrajectoryTest, HeadOnAlphaTurnsBackBelowTheNucleus) {
    app.sim.p = 0.0;
    const TraceResult r = run();
    EXPECT_EQ(r.end, TraceEnd::leftArea);
    EXPECT_EQ((Point{r.endX, r.endY}), (Point{400, 493}));
    const std::vector<Point> line = pixelsOf(0);
    int top = screenHeight;
    for (const Point& pt : line) {
        EXPECT_EQ(pt.x, 400);
        top = std::min(top, pt.y);
    }
    EXPECT_EQ(top, 293);  // 59 pixels below the centre
    for (int y = 293; y < screenHeight; ++y) EXPECT_EQ(app.gfx.getPixel(400, y), 0) << y;
}

TEST_F(TrajectoryTest, ObliqueViewStartsWithAnIsolatedPoint) {
    useObliqueView();
    prepareTrajectory(app);
    const TraceResult start = traceTrajectory(app, 3);
    EXPECT_EQ((Point{start.lastX, start.lastY}), (Point{364, 359}));
    SetUp();
    useObliqueView();
    const TraceResult r = run();
    EXPECT_EQ(r.end, TraceEnd::leftArea);
    ASSERT_EQ(app.gfx.getPixel(364, 359), 0);
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            if (dx == 0 && dy == 0) continue;
            EXPECT_NE(app.gfx.getPixel(364 + dx, 359 + dy), 0) << dx << "," << dy;
        }
    }
    // The rest climbs into view from the bottom edge.
    int lowestOther = -1;
    for (const Point& pt : pixelsOf(0)) {
        if (!(pt == Point{364, 359})) lowestOther = std::max(lowestOther, pt.y);
    }
    EXPECT_EQ(lowestOther, 479);
}

TEST_F(TrajectoryTest, DelayIsPerPass) {
    app.sim.delay = 3;
    const std::uint64_t before = app.gfx.generation();
    const TraceResult r = run();
    EXPECT_EQ(tp.delayed, 3ul * static_cast<unsigned long>(r.passes));
    // Every pass after the first puts a pixel on the screen, and the wait
    // after it sees the screen changed.
    ASSERT_EQ(tp.generationAtDelay.size(), static_cast<std::size_t>(r.passes));
    EXPECT_EQ(tp.generationAtDelay.front(), before);
    EXPECT_TRUE(rising({tp.generationAtDelay.begin() + 1, tp.generationAtDelay.end()}));

    SetUp();
    tp.delayed = 0;
    run();
    EXPECT_EQ(tp.delayed, 0ul);
}

TEST_F(TrajectoryTest, StaleViewValuesDoNotLeakIntoTheNextLine) {
    app.sim.viewV = std::numeric_limits<double>::quiet_NaN();
    app.sim.viewU = 1e300;
    app.sim.viewW = -1e300;
    const TraceResult r = run();
    EXPECT_EQ(r.passes, 982);
    EXPECT_EQ(lowestPixelOf(0), (Point{425, 468}));
}

// Runs that cannot be integrated end at once and draw nothing; the stop
// tests see NaN as "inside", so these must be caught separately.
TEST_F(TrajectoryTest, DegenerateRunsEndAtOnce) {
    struct Case {
        const char* what;
        double posAlong, posAcross, vx, p;
        TraceEnd end;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"exactly at the nucleus", 0.0, 0.0, 50.0, 0.0, TraceEnd::nonFinite},
        {"r squared underflows", 1e-200, 1e-200, 50.0, 0.0, TraceEnd::nonFinite},
        {"vx NaN", -23.4, 2.5, nan, 25.0, TraceEnd::nonFinite},
        {"absurd p", -23.4, 1e299, 50.0, 1e300, TraceEnd::leftArea},
        {"absurd vx", -23.4, 2.5, 1e300, 25.0, TraceEnd::leftArea},
    };
    for (const Case& c : cases) {
        SetUp();
        app.sim.vx = c.vx;
        app.sim.p = c.p;
        prepareTrajectory(app);
        app.sim.posAlong = c.posAlong;
        app.sim.posAcross = c.posAcross;
        const TraceResult r = traceTrajectory(app);
        EXPECT_EQ(r.end, c.end) << c.what;
        EXPECT_EQ(r.passes, 1) << c.what;
        EXPECT_FALSE(r.plotted) << c.what;
        EXPECT_TRUE(pixelsOf(0).empty()) << c.what;
    }
}

TEST_F(TrajectoryTest, PassLimit) {
    app.sim.delay = 1;
    prepareTrajectory(app);
    const TraceResult r = traceTrajectory(app, 500);
    EXPECT_EQ(r.end, TraceEnd::passLimit);
    EXPECT_EQ(r.passes, 500);
    EXPECT_EQ(tp.delayed, 500ul);
}

TEST_F(TrajectoryTest, ARunThatNeverLeavesEndsAtTheCap) {
    app.sim.timeScale = 0.0;  // the projectile never moves
    const TraceResult r = run();
    EXPECT_EQ(r.end, TraceEnd::passLimit);
    EXPECT_EQ(r.passes, maxTracePasses);
    EXPECT_EQ(pixelsOf(0), (std::vector<Point>{{425, 468}}));
    // The window is given its chance to show progress throughout.
    EXPECT_GE(tp.progressCalls, maxTracePasses / 1024 - 1);
    EXPECT_LE(tp.progressCalls, maxTracePasses / 1024);
    EXPECT_TRUE(rising(tp.generationAtProgress));
}

TEST(LineAdvanceTest, RingOfSlots) {
    test::TestPlatform tp;
    App app(tp);
    const std::pair<int, int> steps[] = {{1, 2}, {49, 50}, {50, 1}};
    for (auto [from, to] : steps) {
        app.sim.nextLine = static_cast<std::uint8_t>(from);
        advanceNextLine(app);
        EXPECT_EQ(app.sim.nextLine, to) << from;
    }
}

TEST(LineAdvanceTest, ColourSequencePerNucleus) {
    // The sequences of the four nuclei the program is made for, by Z; any
    // other entry of the table is held to what they have in common.
    const std::map<int, std::vector<int>> sequences = {
        {29, {0, 1, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15}},  // Kupfer, 6
        {47, {0, 1, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15}},  // Silber, 8
        {78, {0, 1, 4, 5, 6, 9, 10, 11, 13, 14, 15}},      // Platin, 12
        {79, {0, 1, 4, 5, 6, 9, 10, 11, 12, 13, 15}},      // Gold, 14
    };
    test::TestPlatform tp;
    App app(tp);
    for (int n = 1; n <= nucleusCount; ++n) {
        app.sim.nucleus = nucleusTable(n);
        SCOPED_TRACE(app.sim.nucleus.name);
        app.sim.lineColour = 0;
        std::vector<int> seen;
        do {
            seen.push_back(app.sim.lineColour);
            advanceLineColour(app);
        } while (app.sim.lineColour != 0 && seen.size() <= 16);
        EXPECT_EQ(app.sim.lineColour, 0) << "repeats";
        // Never the nucleus's own colour, nor the drawing area's cyan.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), app.sim.nucleus.colour), 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 3), 0);
        if (const auto known = sequences.find(app.sim.nucleus.z); known != sequences.end()) {
            EXPECT_EQ(seen, known->second);
        }
    }
}

TEST(TrajectoryMathTest, RoundHalfEven) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {467.5, 468},
        {632.5, 632},
        {0.49999, 0},
        {-2106.0, -2106},
        {1e12, roundLimit},
        {-1e300, -roundLimit},
        {inf, roundLimit},
        {-inf, -roundLimit},
        {nan, roundLimit},
        {roundLimit - 0.5, roundLimit},
        {3e9, roundLimit},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(roundHalfEven(value), expected) << value;
}

TEST(TrajectoryMathTest, ForceTerms) {
    SimulationState s;
    setDefaultState(s);
    s.chargeFactor = 1250.0;
    s.posAlong = 3.0;
    s.posAcross = 4.0;
    EXPECT_EQ(vectorLength(3.0, 4.0), 5.0);
    EXPECT_DOUBLE_EQ(coulombTerm(s), 79 * 1250.0 / 25);
    EXPECT_DOUBLE_EQ(acceleration(s, s.posAlong), 3950.0 / 10 * 3 / 5);  // away from the nucleus
    EXPECT_DOUBLE_EQ(acceleration(s, s.posAcross), 3950.0 / 10 * 4 / 5);

    s.particle = particleTable(1);
    s.chargeFactor = -625.0;
    EXPECT_DOUBLE_EQ(acceleration(s, s.posAlong), 79 * -625.0 / 25 / 0.0015 * 3 / 5);  // towards it
}

}  // namespace
}  // namespace kf
