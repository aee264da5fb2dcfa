#pragma once
// The program's 48-pixel icon as palette indices, row by row, made at build
// time from the icon the desktop menu shows.
#include <cstdint>

namespace kf {

inline constexpr int windowIconSize = 48;
extern const std::uint8_t windowIcon[windowIconSize * windowIconSize];

}  // namespace kf
