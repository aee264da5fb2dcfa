#pragma once
// A directory search for one pattern with the rules of the DOS find-first
// call: ordinary files only, '*' and '?' within the name and the extension,
// letters compared without regard to case. Hidden files (dot files),
// directories and special files are not found.
#include <string>
#include <string_view>

namespace kf {

// The pattern is a path whose last component may hold wildcards.
bool dosFindFirst(const std::string& pattern);

// The name rule alone, for one file name against one pattern component.
bool dosNameMatches(std::string_view pattern, std::string_view name);

}  // namespace kf
