#pragma once
// A4 worksheets for a lesson: title, name and date, the drawing of the
// class's slot file, the tasks and a table to fill in; the solution sheet
// has the table filled and the answers under the tasks.
#include <optional>
#include <string>
#include <vector>

#include "tools/auswertung/line_evaluation.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {

struct WorksheetTask {
    std::string text;
    std::string answer;  // for the solution sheet; may be empty
};

struct Worksheet {
    std::string title;
    std::vector<WorksheetTask> tasks;
    // The table's columns, by key: nr, teilchen, kern, e, p (given on both
    // sheets), winkel, rmin (the class fills them in).
    std::vector<std::string> columns;
};

// The template's lines: "titel TEXT", "aufgabe TEXT", "loesung TEXT" (the
// answer to the task before it), "spalten KEY...". Lines starting with #
// and empty lines are skipped. A message in the language of texts on a
// line it does not understand; the keywords it names stay as written.
struct WorksheetParse {
    std::optional<Worksheet> sheet;
    std::string error;
};
WorksheetParse parseWorksheet(const std::string& text, const ToolTexts& texts = {});

bool knownWorksheetColumn(const std::string& key);

// Characters of UTF-8 text, not bytes.
std::size_t characterCount(const std::string& text);

// Breaks text into lines of at most width characters at spaces.
std::vector<std::string> wrapText(const std::string& text, std::size_t width);

}  // namespace kf
