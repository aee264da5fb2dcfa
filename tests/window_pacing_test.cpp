// When the window shows the picture while a line is drawn: at most once a
// display refresh, counted from the end of the last present, and never so
// often that presenting takes more than half of the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "backends/sdl/frame_pacing.h"

namespace kf {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Clock = FramePacing::Clock;

const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);

TEST(FramePacing, AFrameIsDueOneRefreshAfterTheLastPresentEnded) {
    struct Case {
        int hz;
        microseconds refresh;
    };
    const Case cases[] = {{60, microseconds(16667)}, {144, microseconds(6944)}, {0, microseconds(16667)}};
    for (const Case& c : cases) {
        FramePacing pacing;
        pacing.setRefreshRate(c.hz);
        EXPECT_TRUE(pacing.due(t0)) << "the first frame waits for nothing";
        const Clock::time_point end = t0 + milliseconds(3);
        pacing.presented(t0, end);
        EXPECT_FALSE(pacing.due(end)) << c.hz << " Hz";
        EXPECT_FALSE(pacing.due(end + c.refresh - microseconds(10))) << c.hz << " Hz";
        EXPECT_TRUE(pacing.due(end + c.refresh + microseconds(10))) << c.hz << " Hz";
    }
}

// A present that takes longer than a refresh counts from its end, and the
// next waits as long as it took.
TEST(FramePacing, ASlowPresentIsFollowedByAsLongAPause) {
    FramePacing pacing;
    pacing.presented(t0, t0 + milliseconds(30));
    const Clock::time_point end = t0 + milliseconds(30);
    EXPECT_FALSE(pacing.due(t0 + milliseconds(46))) << "16 ms after the start of a 30 ms present";
    EXPECT_FALSE(pacing.due(end + milliseconds(29)));
    EXPECT_TRUE(pacing.due(end + milliseconds(30)));

    // Once presents are fast again, so is the pace.
    pacing.presented(end + milliseconds(30), end + milliseconds(32));
    EXPECT_TRUE(pacing.due(end + milliseconds(32) + microseconds(16700)));
}

// A line with delay 5 asks at every step: whatever a present costs, the
// window shows at most 60 frames a second and spends at most half the time
// presenting, so the waits between the steps keep the line's pace.
TEST(FramePacing, ALineWithDelay5SkipsFramesWherePresentingIsSlow) {
    for (const int costMs : {1, 10, 16, 17, 23, 40, 90}) {
        FramePacing pacing;
        const milliseconds cost(costMs);
        const Clock::time_point end = t0 + std::chrono::seconds(5);
        Clock::time_point now = t0;
        int frames = 0;
        Clock::duration presenting{};
        while (now < end) {
            if (pacing.due(now)) {
                pacing.presented(now, now + cost);
                now += cost;
                presenting += cost;
                ++frames;
            }
            now += milliseconds(5);
        }
        const double seconds = std::chrono::duration<double>(now - t0).count();
        EXPECT_LE(frames / seconds, 60.5) << costMs << " ms a present";
        EXPECT_LE(std::chrono::duration<double>(presenting).count() / seconds, 0.5 + 0.01) << costMs << " ms";
        // Frames are skipped, never more than that needs: one present,
        // then a pause as long as a refresh or as the present, then the
        // next step that asks.
        const double period = std::max(16.667, static_cast<double>(costMs)) + costMs + 5;
        EXPECT_GE(frames / seconds, 1000.0 / period - 1) << costMs << " ms";
    }
}

}  // namespace
}  // namespace kf
