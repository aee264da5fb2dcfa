#pragma once
// InitGraph and CloseGraph: the display driver file and the screen.
#include <string>

namespace kf {

class Platform;

// Graphics results as the BGI library numbers them.
enum : int {
    grOk = 0,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
};

// The name of the driver file autodetection looks for.
inline constexpr const char* driverFileName = "VGA16.BGI";

// With driver 0 (autodetect): looks for the driver file in driverPath (name
// compared without regard to case), checks its signature and opens the
// display. Returns the graphics result (0 or negative); mode is set to 2
// (640x480) on success.
int initGraph(Platform& platform, int& driver, int& mode, const std::string& driverPath);
void closeGraph(Platform& platform);

}  // namespace kf
