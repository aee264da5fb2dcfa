#include "tools/auswertung/worksheet.h"

#include <sstream>

#include "tools/auswertung/tool_texts.h"

namespace kf {

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool knownWorksheetColumn(const std::string& key) {
    for (const char* k : {"nr", "teilchen", "kern", "e", "p", "winkel", "rmin"})
        if (key == k) return true;
    return false;
}

WorksheetParse parseWorksheet(const std::string& text, const ToolTexts& t) {
    Worksheet sheet;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        return WorksheetParse{std::nullopt, t.tr("Zeile %s: %s", {std::to_string(number), why})};
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "titel") {
            sheet.title = rest;
        } else if (word == "aufgabe") {
            sheet.tasks.push_back({rest, ""});
        } else if (word == "loesung") {
            if (sheet.tasks.empty()) return fail(t.tr("»loesung« ohne Aufgabe davor."));
            std::string& answer = sheet.tasks.back().answer;
            answer += (answer.empty() ? "" : " ") + rest;
        } else if (word == "spalten") {
            std::istringstream keys(rest);
            for (std::string key; keys >> key;) {
                if (!knownWorksheetColumn(key))
                    return fail(t.tr("unbekannte Spalte »%s« (nr, teilchen, kern, e, p, winkel, rmin).", {key}));
                sheet.columns.push_back(key);
            }
        } else {
            return fail(t.tr("»%s« ist kein Eintrag (titel, aufgabe, loesung, spalten).", {word}));
        }
    }
    if (sheet.title.empty()) return WorksheetParse{std::nullopt, t.tr("Der Titel fehlt (titel TEXT).")};
    return WorksheetParse{sheet, ""};
}

std::vector<std::string> wrapText(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    for (std::string word; words >> word;) {
        if (!line.empty() && characterCount(line) + 1 + characterCount(word) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace kf
