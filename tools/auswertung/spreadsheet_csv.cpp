#include "tools/auswertung/spreadsheet_csv.h"

#include <algorithm>
#include <vector>

#include "tools/auswertung/report.h"

namespace kf {

namespace {

// One line of RFC 4180 CSV, quotes undone.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// [-+]digits[.digits][e[-+]digits]: the numbers the tool writes.
bool isNumber(const std::string& text) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i > from;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits();
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (!digits()) return false;
    }
    return i == text.size();
}

std::string field(std::string text) {
    if (isNumber(text)) {
        for (char& c : text)
            if (c == '.') c = ',';
        return text;
    }
    if (text.find_first_of(";\"\n\r") == std::string::npos) return text;
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

}  // namespace

std::string spreadsheetCsv(const std::string& csv, const ToolTexts& t) {
    // The heading line in the language of t, the rows as they are.
    const std::size_t end = std::min(csv.find('\n'), csv.size());
    std::string translated;
    const std::vector<std::string> headings = fields(csv.substr(0, end));
    for (std::size_t i = 0; i < headings.size(); ++i) translated += (i ? "," : "") + csvField(t.tr(headings[i]));
    translated += csv.substr(end);
    if (t.decimal("0.5") != "0.5") return germanSpreadsheetCsv(translated);
    std::string out = "\xEF\xBB\xBF";
    for (char c : translated) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::string germanSpreadsheetCsv(const std::string& csv) {
    std::string out = "\xEF\xBB\xBF";
    std::size_t start = 0;
    while (start < csv.size()) {
        std::size_t end = csv.find('\n', start);
        if (end == std::string::npos) end = csv.size();
        const std::vector<std::string> f = fields(csv.substr(start, end - start));
        for (std::size_t i = 0; i < f.size(); ++i) out += (i ? ";" : "") + field(f[i]);
        out += "\r\n";
        start = end + 1;
    }
    return out;
}

}  // namespace kf
