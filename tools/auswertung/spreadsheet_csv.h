#pragma once
// The tool's CSV for a German spreadsheet: what LibreOffice and Excel open
// directly with German settings.
#include <string>

namespace kf {

// Semicolons between the fields, a decimal comma in every number, and a
// byte order mark first, without which Excel reads UTF-8 as Windows-1252.
// Texts stay as they are (quoted where they hold a semicolon or a quote).
std::string germanSpreadsheetCsv(const std::string& csv);

// A number printed with a printf pattern, with a decimal comma: for the
// page's German tables and plot labels.
std::string withDecimalComma(double value, const char* pattern);

}  // namespace kf
