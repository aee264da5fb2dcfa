#pragma once
// What a beam shows: its title, the table for the terminal, the CSV for a
// spreadsheet and the chart as SVG text, the same in the tool and the page.
#include <ostream>
#include <string>

#include "tools/auswertung/beam.h"

namespace kf {

// "α-Teilchen an Gold, vx = 50 % (E = 9,5 MeV), 100000 Teilchen, Radius 231 fm, Saat 1913"
// In the language of t; the page's are German.
std::string beamTitle(const BeamSetup& setup, const ToolTexts& t = {});

void writeBeamTable(std::ostream& out, const BeamSetup& setup, const BeamCounts& counts, const ToolTexts& t = {});
// One row per 2.5-degree class: the counts of the nucleus, of them the
// "ungenau" ones, and of Thomson's atom; comma separated, decimal point.
// The Thomson column is empty for the electron (see thomsonApplies).
void writeBeamCsv(std::ostream& out, const BeamSetup& setup, const BeamCounts& counts);

// Two panels side by side: the nucleus's classes per solid angle on a
// logarithmic axis with the fitted law and Geiger and Marsden's counts,
// and the counts of the nucleus and of Thomson's atom per 10-degree
// class. Presentation attributes only (no style attribute or element), so
// that a page whose policy forbids inline styles shows it.
std::string beamChartSvg(const BeamSetup& setup, const BeamCounts& counts, const ToolTexts& t = {});

}  // namespace kf
