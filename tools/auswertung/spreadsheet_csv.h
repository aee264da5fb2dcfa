#pragma once
// The tool's CSV for a German spreadsheet: what LibreOffice and Excel open
// directly with German settings.
#include <string>

#include "tools/auswertung/tool_texts.h"

namespace kf {

// Semicolons between the fields, a decimal comma in every number, and a
// byte order mark first, without which Excel reads UTF-8 as Windows-1252.
// Texts stay as they are (quoted where they hold a semicolon or a quote).
std::string germanSpreadsheetCsv(const std::string& csv);
// The form a spreadsheet in the language of t opens directly, its first
// line, the headings, from the catalogue: the German form where the
// language writes a decimal comma, else the tool's CSV with the byte order
// mark and CRLF line ends. The cells stay as the tool's CSV has them.
std::string spreadsheetCsv(const std::string& csv, const ToolTexts& t);

}  // namespace kf
