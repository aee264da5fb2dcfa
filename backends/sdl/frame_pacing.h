#pragma once
// When the window shows the picture again while the program draws. Every
// present holds the program up for as long as the renderer takes, and with
// a software renderer at full screen that can be longer than a display
// refresh. Counted from the end of the last present, and spaced at least as
// far as the last one took, presenting never takes more than half of the
// time: a slow renderer shows fewer frames, and the waits of `delay` keep
// their pace.
#include <algorithm>
#include <chrono>

namespace kf {

class FramePacing {
public:
    using Clock = std::chrono::steady_clock;

    // A display that does not say how often it refreshes is taken for 60 Hz.
    static constexpr int defaultRefreshHz = 60;

    // The display's refresh rate in Hz; 0 or less for unknown.
    void setRefreshRate(int hz) {
        refresh_ = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / (hz > 0 ? hz : defaultRefreshHz)));
        gap_ = refresh_;
    }

    // True when a changed picture should be shown at `now`; false skips the
    // frame, and the picture is shown at a later call.
    bool due(Clock::time_point now) const { return now - lastEnd_ >= gap_; }

    // A present that ran from `start` to `end`.
    void presented(Clock::time_point start, Clock::time_point end) {
        lastEnd_ = end;
        gap_ = std::max(refresh_, end - start);
    }

    Clock::duration gap() const { return gap_; }

private:
    Clock::duration refresh_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / defaultRefreshHz));
    Clock::duration gap_ = refresh_;
    Clock::time_point lastEnd_{};
};

}  // namespace kf
