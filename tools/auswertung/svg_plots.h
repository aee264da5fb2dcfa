#pragma once
// The plots of the page as SVG text, without a plotting library: the angle
// over p of a file's lines beside their exact orbits and Rutherford's
// angle, and Geiger and Marsden's counts beside the law and the class's
// lines. The page shows them and turns them into PNG.
#include <string>
#include <vector>

#include "tools/auswertung/geiger_marsden.h"
#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {

// The exact orbit and Rutherford's angle over the whole beam, p from -231
// to 231 fm, for one setup (its p is ignored).
struct AngleCurve {
    LineSetup setup;
    std::vector<double> p;
    std::vector<CurvePoint> points;
};

// One curve for each particle, vx and time scale among the lines, in the
// order they first occur.
std::vector<AngleCurve> curvesForLines(const std::vector<LineEvaluation>& lines);

std::string anglesOverPSvg(const std::string& title, const std::vector<LineEvaluation>& lines,
                           const std::vector<AngleCurve>& curves, const ToolTexts& t = {});

// beamLabel names what the comparison's beam is (the class's lines). The
// beam's points carry their Poisson uncertainty as error bars; a class
// with few lines is drawn hollow, an empty class not at all.
std::string geigerMarsdenSvg(const std::string& title, const GeigerMarsdenComparison& comparison,
                             const std::string& beamLabel, const ToolTexts& t = {});

}  // namespace kf
