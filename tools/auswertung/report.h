#pragma once
// The tables the tool prints: one row per line, and the angle histogram of
// a beam. Text for the terminal (UTF-8, aligned columns) or CSV for a
// spreadsheet (comma separated, decimal point, one header line).
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {

struct TableRow {
    int number = 0;
    int colour = 0;
    LineSetup setup;
    // Empty for a record with vx = 0, which the program does not draw.
    std::optional<LineEvaluation> evaluation;
    // The slot file the line comes from, when several are evaluated
    // together; the CSV then ends in a column "Datei".
    std::string file;
};

// The nucleus as the table names it: "Z = 127 unbekannt" for an atomic
// number the program's table does not hold.
std::string nucleusLabel(const NucleusType& nucleus, const ToolTexts& t = {});

// Whether a row shows a value that is not a finite number (as "—").
bool hasNonFinite(const TableRow& row);

// The text table in the language of t; the CSV is the same in every
// language (its headings are the documented German ones).
void writeLineTable(std::ostream& out, const std::vector<TableRow>& rows, const ToolTexts& t = {});
void writeLineCsv(std::ostream& out, const std::vector<TableRow>& rows);
// A text as one CSV field: quoted where it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

// A number as printed, with a decimal comma for German text (tables and
// plots; the CSV keeps its point).
std::string withDecimalComma(std::string text);
// The same for a number printed with a printf pattern: the page's German
// tables and plot labels.
std::string withDecimalComma(double value, const char* pattern);
// A number for German text on paper: printf pattern, decimal comma and a
// typographic minus.
std::string germanNumber(double value, const char* pattern);

// Right-aligned in a column of width characters (not bytes: UTF-8).
std::string padLeft(const std::string& text, std::size_t width);

// The German name of a palette colour.
const char* colourName(int colour);

constexpr int angleBins = 18;  // 10 degrees each
constexpr double binWidthDeg = 10.0;

struct ScatteringTable {
    std::array<double, angleBins> simulated{};  // sum of |p| in fm per bin
    std::array<double, angleBins> exact{};
    std::array<double, angleBins> law{};        // Rutherford, scaled to the simulated total
    std::array<double, angleBins> imprecise{};  // the part of simulated from lines marked "ungenau"
    std::array<double, angleBins> real{};       // real projectiles at the displayed energy and p
    double realMissing = 0.0;                   // weight of shots without a real value (unknown nucleus)
    double realWithoutOrbit = 0.0;              // weight of shots of a particle without a classical orbit
    double simulatedUnleft = 0.0;               // weight of simulated lines without an angle
    double exactBound = 0.0;                    // weight of exact orbits that never leave
    double totalWeight = 0.0;                   // sum of |p| over all shots
    double smallestLawAngleDeg = 0.0;           // Rutherford's angle at the beam's edge
    int shots = 0;
};

// The bin of an angle: [10 i, 10 i + 10), 180 in the last bin.
int angleBin(double angleDeg);

// Shots of a beam, each weighted by |p|, so that the plane stands for a
// round beam. The law is 1/sin^4(theta/2) per solid angle; per 10-degree
// bin of a round beam reaching out to the widest shot it is proportional to
// cot^2(lo/2) - cot^2(hi/2), cut below Rutherford's angle for that shot.
ScatteringTable scatteringTable(const std::vector<LineEvaluation>& shots);

void writeScatteringTable(std::ostream& out, const ScatteringTable& table, const ToolTexts& t = {});
void writeScatteringCsv(std::ostream& out, const ScatteringTable& table);

}  // namespace kf
