#pragma once
// Geiger and Marsden's counting rates of 1913 beside Rutherford's law and a
// beam of the program's lines, each compared at the angle it was measured.
#include <optional>
#include <ostream>
#include <vector>

#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {

struct Scintillations {
    double angleDeg;
    double counts;  // a counting rate per equal area of the screen, all angles on one relative scale
};

enum class Foil { silver, gold };

// The large-angle series of their Table II (150 down to 15 degrees), as
// published.
const std::vector<Scintillations>& geigerMarsdenTable(Foil foil);

// One line of a beam: where it left, and how much of a round beam it
// stands for (|p| for a beam of evenly spaced p).
struct WeightedLine {
    double angleDeg = 0.0;
    double weight = 0.0;
    bool imprecise = false;  // marked "ungenau"
};

// The lines that left the area, each weighted by |p|; the others have no
// angle to count.
std::vector<WeightedLine> roundBeamLines(const std::vector<LineEvaluation>& lines);

// Each measured angle is compared with the lines in a class centred on it,
// phi +- this, so that the class stands for the angle itself.
constexpr double comparisonHalfWidthDeg = 2.5;
// The factors are fitted over these angles only; the small angles of the
// table are shown, not fitted.
constexpr double fitFromDeg = 30.0;
constexpr double fitToDeg = 150.0;

struct GeigerMarsdenRow {
    Scintillations measured;
    double countsSin4 = 0.0;  // counts * sin^4(phi/2), constant if the law holds
    double law = 0.0;         // fitted A / sin^4(phi/2)
    double classFromDeg = 0.0;
    double classToDeg = 0.0;
    int beamLines = 0;  // lines in the class
    std::optional<double>
        beam;  // weight in the class per solid angle, times the fitted factor; empty for an empty class
    bool beamImprecise = false;  // the class holds lines marked "ungenau"
    bool fitted = false;         // the angle lies in the fitted range
};

struct GeigerMarsdenComparison {
    std::vector<GeigerMarsdenRow> rows;
    double lawFactor = 0.0;   // A
    double beamFactor = 0.0;  // B
    int lines = 0;            // lines of the beam that were counted
};

// One factor each over fitFromDeg..fitToDeg, least squares on the
// logarithms: log A is the mean of log(N sin^4), log B the mean of
// log N - log(class weight per solid angle). The solid angle of a class is
// 2 pi (cos lo - cos hi).
GeigerMarsdenComparison compareWithGeigerMarsden(const std::vector<Scintillations>& table,
                                                 const std::vector<WeightedLine>& beam);

// beamText says where the beam's lines come from, for the note below the table.
void writeGeigerMarsdenTable(std::ostream& out, const char* foilName, const std::string& beamText,
                             const GeigerMarsdenComparison& comparison, const ToolTexts& t = {});
void writeGeigerMarsdenCsv(std::ostream& out, const GeigerMarsdenComparison& comparison);

}  // namespace kf
