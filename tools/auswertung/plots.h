#pragma once
// The two plots as PNG files, drawn by PLplot through its cairo driver.
#include <string>
#include <vector>

#include "tools/auswertung/geiger_marsden.h"
#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/picture.h"
#include "tools/auswertung/report.h"
#include "tools/auswertung/worksheet.h"

namespace kf {

// They return an empty text on success, otherwise a message; the file then
// does not exist or is unchanged. Labels and messages in the language of t.
std::string plotAnglesOverP(const std::string& path, const std::string& title, const std::vector<LineEvaluation>& lines,
                            const ToolTexts& t = {});
std::string plotScattering(const std::string& path, const std::string& title, const ScatteringTable& table,
                           const ToolTexts& t = {});
// One beam beside Geiger and Marsden's counts: its comparison and its
// entry in the legend (a catalogue key or a text in the language of t).
struct PlottedBeam {
    const GeigerMarsdenComparison* comparison;
    std::string legend;
};
// Every beam with its own marker, dash and error bars, at least one.
std::string plotGeigerMarsden(const std::string& path, const std::string& title, const std::vector<PlottedBeam>& beams,
                              const ToolTexts& t = {});

// The drawing of a slot file as vectors, through PLplot's cairo drivers
// ("pdfcairo" or "svgcairo"): the drawing area alone, 1 fm = 1 pt, every
// line a polyline through the integrator's own points.
std::string writeVectorDrawing(const std::string& path, const char* device, const std::vector<LineRecord>& records,
                               const PictureOptions& options);

// A worksheet as PDF on A4: the sheet's tasks, the drawing of the records
// for paper and a table with a row per drawn line, going on to further
// pages where one does not hold it. Its own words (headings, "Name:", the
// cells' notes, the drawing's labels) in the language of t; the title,
// tasks and answers as the template words them.
struct FieldDrawing;
std::string writeWorksheet(const std::string& path, const Worksheet& sheet, const FieldDrawing& drawing,
                           const std::vector<TableRow>& rows, bool solution, const ToolTexts& t);

}  // namespace kf
