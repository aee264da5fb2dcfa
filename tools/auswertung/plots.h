#pragma once
// The two plots as PNG files, drawn by PLplot through its cairo driver.
#include <string>
#include <vector>

#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/report.h"

namespace kf {

// Both return an empty text on success, otherwise a German message; the
// file then does not exist or is unchanged.
std::string plotAnglesOverP(const std::string& path, const std::string& title,
                            const std::vector<LineEvaluation>& lines);
std::string plotScattering(const std::string& path, const std::string& title, const ScatteringTable& table);

}  // namespace kf
