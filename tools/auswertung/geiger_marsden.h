#pragma once
// Geiger and Marsden's counting rates of 1913 beside Rutherford's law and a
// beam of the program's lines, each compared at the angle it was measured.
#include <optional>
#include <ostream>
#include <string>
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

// Table II as a person reads it, both foils side by side: the headings and
// the cells (φ, then N and N·sin⁴(φ/2) for silver and for gold), numbers as
// the language writes them.
struct TextTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};
TextTable geigerMarsdenTableII(const ToolTexts& t = {});

// A part of a beam at one angle: how much of a round beam it stands for,
// and how many counted things (lines, or particles) that weight is made
// of, for the statistical uncertainty.
struct WeightedLine {
    double angleDeg = 0.0;
    double weight = 0.0;
    bool imprecise = false;  // marked "ungenau"
    double count = 0.0;
};

// The program's own evenly spaced beam: each line that left at its own
// angle, weighted by |p|, counted as one line.
std::vector<WeightedLine> roundBeamLines(const std::vector<LineEvaluation>& lines);

// Lines of one particle, nucleus and vx as a round beam. Each line stands
// for the ring of impact parameters from halfway to the line with the next
// smaller |p| to halfway to the next larger one (the innermost and outermost
// rings reaching as far beyond their line as the gap to its neighbour
// inside, at most to the axis and to the beam's edge), and the ring's area
// is spread over the angles the exact orbit of that setting gives its impact
// parameters. Lines at the same |p| share their ring; a line alone in its
// setting stands for a thin ring at its own p. Its count is spread in the
// same shares, so that a class knows how many lines' worth it holds.
std::vector<WeightedLine> ringBeamLines(const std::vector<LineEvaluation>& lines);

// Each measured angle is compared with the lines in a class centred on it,
// phi +- this, so that the class stands for the angle itself.
constexpr double comparisonHalfWidthDeg = 2.5;
// The factors are fitted over these angles only; the small angles of the
// table are shown, not fitted.
constexpr double fitFromDeg = 30.0;
constexpr double fitToDeg = 150.0;
// A class of fewer counted lines or particles than this is marked: its
// Poisson uncertainty 1/sqrt(n) is above 30 %.
constexpr double fewCounts = 10.0;

struct GeigerMarsdenRow {
    Scintillations measured;
    double countsSin4 = 0.0;  // counts * sin^4(phi/2), constant if the law holds
    double law = 0.0;         // fitted A / sin^4(phi/2)
    double classFromDeg = 0.0;
    double classToDeg = 0.0;
    double beamCount = 0.0;  // lines (or particles) in the class, as counted
    // Weight in the class per solid angle, times the fitted factor, and its
    // Poisson uncertainty beam / sqrt(beamCount); empty for an empty class.
    std::optional<double> beam;
    std::optional<double> beamError;
    bool beamImprecise = false;  // the class holds lines marked "ungenau"
    bool fitted = false;         // the angle lies in the fitted range
    bool few() const { return beam && beamCount < fewCounts; }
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

// A class's lines from its files, grouped for the comparison: only lines of
// one particle, nucleus and vx make one beam, and only alpha particles at
// the foil's nucleus belong beside its counts. The other lines are said,
// not pooled.
struct ClassLine {
    std::string file;
    int number = 0;  // in its file
    LineEvaluation evaluation;
};

struct GeigerMarsdenGroup {
    LineSetup setting;  // particle, nucleus and vx of the group (p of its first line)
    int lines = 0;
    int files = 0;
    GeigerMarsdenComparison comparison;
};

enum class LeftOutReason { electron, otherNucleus };

struct LeftOutLines {
    std::string file;
    LeftOutReason reason;
    Text nucleus;  // the nucleus of those lines, as the program names it
    std::vector<int> numbers;
};

struct ClassComparison {
    std::vector<GeigerMarsdenGroup> groups;  // by vx
    std::vector<LeftOutLines> leftOut;       // by file, in the order of the files
};

ClassComparison compareClassWithGeigerMarsden(const std::vector<ClassLine>& lines, Foil foil);

// The sentences that say which lines were left out and why.
std::vector<std::string> leftOutSentences(const ClassComparison& comparison, Foil foil, const ToolTexts& t = {});
// The sentences on how the beam was counted: the program's own evenly
// spaced lines (beamText says which), or the class's lines as rings.
std::string evenBeamSentence(const std::string& beamText, int lines, const ToolTexts& t = {});
// The lines are named as the column that shows them: the tool's
// "Programm", the view's "eure Linien".
enum class LinesNamed { program, yours };
std::string ringBeamSentence(int lines, LinesNamed named, const ToolTexts& t = {});
// The heading of a group: particle, nucleus, vx, and how many lines from
// how many files.
std::string groupHeading(const GeigerMarsdenGroup& group, const ToolTexts& t = {});

// beamSentence says what the beam's lines are and how they were counted,
// below the table.
void writeGeigerMarsdenTable(std::ostream& out, const char* foilName, const std::string& beamSentence,
                             const GeigerMarsdenComparison& comparison, const ToolTexts& t = {});
// The cells of the comparison as the text table shows them (without the
// column "Programm/N"), for the page.
TextTable geigerMarsdenCells(const GeigerMarsdenComparison& comparison, const std::string& beamHeading,
                             const ToolTexts& t = {});
// group: a last column "Gruppe" with this text in every row, when the CSV
// holds several groups; empty for none.
void writeGeigerMarsdenCsv(std::ostream& out, const GeigerMarsdenComparison& comparison, bool withHeading = true,
                           const std::string& group = "");

}  // namespace kf
