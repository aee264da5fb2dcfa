#pragma once
// The window program's pace on a PC without a graphics driver: a line with
// delay 5 in full screen at 1920x1080, Mesa's software renderer, the X
// server and the program held to two cores, timed against what the delay
// asks for.
#include <string>

namespace kf::bench {

struct WindowFigures {
    std::string skipped;  // why nothing was measured; empty when it was
    int runs = 0;
    std::string cpus;      // the two cores, as taskset takes them
    double lineMs = 0;     // click on "Start" to the line's last frame (median)
    double nominalMs = 0;  // passes x 5 ms
    long passes = 0;
    double framesPerSecond = 0;  // while the line was drawn (median)
    double cores = 0;            // processor time of program and X server over the line's time (median)
};

// `cpus` as taskset -c takes it ("2,3"); empty for the first two this
// process may run on. `program` is the window program to measure, empty
// for the one built with the benchmark. Throws std::runtime_error when a
// run goes wrong.
WindowFigures measureWindowPacing(int runs, std::string cpus, std::string program);

}  // namespace kf::bench
