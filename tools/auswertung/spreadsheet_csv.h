#pragma once
// The tool's CSV for a German spreadsheet: what LibreOffice and Excel open
// directly with German settings.
#include <string>

namespace kf {

// Semicolons between the fields, a decimal comma in every number, and a
// byte order mark first, without which Excel reads UTF-8 as Windows-1252.
// Texts stay as they are (quoted where they hold a semicolon or a quote).
std::string germanSpreadsheetCsv(const std::string& csv);

}  // namespace kf
