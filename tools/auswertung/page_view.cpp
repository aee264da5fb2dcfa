#include "tools/auswertung/page_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <sstream>

#include "files/slot_format.h"
#include "files/slot_io.h"
#include "platform/text.h"
#include "tools/auswertung/file_rows.h"
#include "tools/auswertung/json_text.h"
#include "tools/auswertung/known_nuclei.h"
#include "tools/auswertung/report.h"
#include "tools/auswertung/spreadsheet_csv.h"
#include "tools/auswertung/svg_plots.h"

namespace kf {

namespace {

std::string jsonList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + jsonString(texts[i]);
    return out + "]";
}

// Members written in order: "name": value, with the value already JSON.
class JsonObject {
public:
    JsonObject& raw(const char* name, const std::string& json) {
        text_ += (text_.size() > 1 ? "," : "") + jsonString(name) + ":" + json;
        return *this;
    }
    JsonObject& text(const char* name, const std::string& value) { return raw(name, jsonString(value)); }
    JsonObject& number(const char* name, long value) { return raw(name, std::to_string(value)); }
    std::string done() const { return text_ + "}"; }

private:
    std::string text_ = "{";
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::size_t displayColumn(const std::string& line, std::size_t byte) {
    std::size_t column = 0;
    for (std::size_t i = 0; i < byte; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

struct Cell {
    std::string text;
    std::size_t from = 0, to = 0;  // display columns
};

// The cells of one line of the tool's text table: its columns are set
// apart by at least two spaces, and no cell holds two in a row.
std::vector<Cell> cellsOf(const std::string& line) {
    std::vector<Cell> cells;
    std::size_t i = line.find_first_not_of(' ');
    while (i != std::string::npos) {
        const std::size_t end = std::min(line.find("  ", i), line.size());
        cells.push_back({line.substr(i, end - i), displayColumn(line, i), displayColumn(line, end)});
        i = line.find_first_not_of(' ', end);
    }
    return cells;
}

std::vector<std::string> textsOf(const std::vector<Cell>& cells) {
    std::vector<std::string> texts;
    for (const Cell& c : cells) texts.push_back(c.text);
    return texts;
}

// A column whose cells all start in one place and end in several is set
// flush left, as the tool sets its texts.
std::vector<std::string> leftAligned(const std::vector<std::vector<Cell>>& table, std::size_t columns) {
    std::vector<std::string> left;
    for (std::size_t c = 0; c < columns; ++c) {
        std::set<std::size_t> starts, ends;
        for (const auto& row : table)
            if (c < row.size()) {
                starts.insert(row[c].from);
                ends.insert(row[c].to);
            }
        left.push_back(starts.size() == 1 && ends.size() > 1 ? "1" : "");
    }
    return left;
}

std::string rowsJson(const std::vector<std::vector<std::string>>& rows) {
    std::string json = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) json += (r ? "," : "") + jsonList(rows[r]);
    return json + "]";
}

}  // namespace

std::size_t ClassFiles::bytesToRead(std::size_t fileSize) { return slotBytesToRead(fileSize); }

std::string ClassFiles::addFile(const std::string& name, std::span<const std::uint8_t> bytes, std::size_t fileSize) {
    const ToolTexts& t = t_;
    JsonObject json;
    const int id = nextId_++;
    json.number("id", id).text("name", name);
    const SlotContents contents = parseSlotFile(bytes, fileSize);
    if (contents.damaged)
        return json
            .text("refused",
                  t.tr("Kernflug lädt diese Datei nicht: mit %s Byte ist ihre Länge kein Vielfaches von %s Byte "
                       "(einer Linie).",
                       {std::to_string(fileSize), std::to_string(lineRecordSize)}))
            .done();

    File file{id, name, rowsOfRecords(contents.records)};
    std::vector<std::string> notes;
    if (contents.recordsInFile == 0) notes.push_back(t.tr("Die Datei enthält keine Linie."));
    if (contents.recordsInFile > contents.records.size())
        notes.push_back(t.tr("Die Datei enthält %s Linien; Kernflug lädt nur die ersten %s.",
                             {std::to_string(contents.recordsInFile), std::to_string(contents.records.size())}));
    if (!contents.records.empty() && !nucleusForZ(contents.records.front().z))
        notes.push_back(
            t.tr("Die Datei nennt den Kern Z = %s, den Kernflug nicht kennt (bekannt: Z = %s); Kernflug "
                 "rechnet mit dieser Kernladung, zeichnet den Kern aber wie Gold. Die realen Werte fehlen "
                 "(—).",
                 {std::to_string(int{contents.records.front().z}), knownAtomicNumbers(t)}));
    for (const TableRow& row : file.rows)
        if (hasNonFinite(row))
            notes.push_back(t.tr("Linie %s ergibt Werte, die keine endlichen Zahlen sind; sie stehen als —.",
                                 {std::to_string(row.number)}));

    std::ostringstream table, csv;
    writeLineTable(table, file.rows, t);
    writeLineCsv(csv, file.rows);
    const std::vector<std::string> text = lines(table.str());
    std::vector<std::vector<Cell>> cells;
    for (std::size_t r = 0; r <= file.rows.size(); ++r) cells.push_back(cellsOf(text.at(r)));
    const std::vector<std::string> headings = textsOf(cells.front());
    std::string rows = "[";
    std::vector<std::string> imprecise;
    for (std::size_t r = 0; r < file.rows.size(); ++r) {
        std::vector<std::string> row = textsOf(cells[r + 1]);
        row.resize(std::max(row.size(), headings.size()));  // an empty last cell
        rows += (r ? "," : "") + jsonList(row);
        const auto& e = file.rows[r].evaluation;
        imprecise.push_back(e && isImprecise(e->simulated) ? "1" : "");
    }
    rows += "]";
    const std::vector<std::string> footnotes(text.begin() + 1 + static_cast<long>(file.rows.size()), text.end());

    std::vector<LineEvaluation> drawn;
    for (const TableRow& row : file.rows)
        if (row.evaluation) drawn.push_back(*row.evaluation);
    const std::string nucleus = file.rows.empty() ? "" : nucleusLabel(file.rows.front().setup.nucleus, t);
    const std::string svg = anglesOverPSvg(t.tr("%s: Streuwinkel über dem Stoßparameter, %s", {name, nucleus}), drawn,
                                           curvesForLines(drawn), t);
    files_.push_back(std::move(file));
    return json.text("nucleus", nucleus)
        .raw("notes", jsonList(notes))
        .raw("headings", jsonList(headings))
        .raw("leftAligned", jsonList(leftAligned(cells, headings.size())))
        .raw("rows", rows)
        .raw("imprecise", jsonList(imprecise))
        .raw("footnotes", jsonList(footnotes))
        .text("table", table.str())
        .text("csv", csv.str())
        .text("csvSheet", spreadsheetCsv(csv.str(), t))
        .text("svg", svg)
        .done();
}

void ClassFiles::removeFile(int id) {
    files_.erase(std::remove_if(files_.begin(), files_.end(), [&](const File& f) { return f.id == id; }), files_.end());
}

std::string ClassFiles::allFilesCsv() const {
    std::vector<TableRow> all;
    for (const File& file : files_)
        for (TableRow row : file.rows) {
            if (files_.size() > 1) row.file = file.name;
            all.push_back(std::move(row));
        }
    std::ostringstream csv;
    writeLineCsv(csv, all);
    return JsonObject().text("csv", csv.str()).text("csvSheet", spreadsheetCsv(csv.str(), t_)).done();
}

std::string ClassFiles::tableII() const {
    const TextTable table = geigerMarsdenTableII(t_);
    return JsonObject()
        .text("caption", t_.tr("H. Geiger und E. Marsden, Phil. Mag. (6) 25, 604 (1913), Tabelle II: Zählrate je "
                               "gleicher Fläche des Schirms, alle Winkel auf einer Skala (relativ); N·sin⁴(φ/2) ist "
                               "konstant, wenn Rutherfords Gesetz gilt."))
        .raw("headings", jsonList(table.headings))
        .raw("rows", rowsJson(table.rows))
        .done();
}

std::string ClassFiles::geigerMarsden(Foil foil) const {
    const ToolTexts& t = t_;
    const std::string foilName = t.name(nucleusTable(foil == Foil::gold ? 4 : 2).name);
    std::vector<ClassLine> lines;
    for (const File& file : files_)
        for (const TableRow& row : file.rows)
            if (row.evaluation) lines.push_back({file.name, row.number, *row.evaluation});
    const ClassComparison classes = compareClassWithGeigerMarsden(lines, foil);
    long used = 0;
    for (const GeigerMarsdenGroup& g : classes.groups) used += g.lines;
    JsonObject json;
    json.text("foil", foilName).number("used", used);
    std::vector<std::string> notes = leftOutSentences(classes, foil, t);
    if (classes.groups.empty()) {
        notes.insert(notes.begin(), t.tr("Unter den Dateien ist keine Linie eines α-Teilchens an %s.", {foilName}));
        return json.raw("notes", jsonList(notes)).done();
    }
    notes.insert(notes.begin(),
                 t.tr("±: die statistische Unsicherheit (Poisson, 1/√n der Linien in der Klasse); „wenige Linien“: "
                      "weniger als %s, mehr als 30 %; eine Klasse ohne Linie bleibt leer.",
                      {t.number(fewCounts, "%g")}));
    std::string groups = "[";
    std::ostringstream csv;
    for (std::size_t g = 0; g < classes.groups.size(); ++g) {
        const GeigerMarsdenGroup& group = classes.groups[g];
        const GeigerMarsdenComparison& c = group.comparison;
        const std::string heading = groupHeading(group, t);
        const TextTable cells = geigerMarsdenCells(c, t.tr("eure Linien"), t);
        std::vector<std::string> marked;
        for (const GeigerMarsdenRow& row : c.rows) marked.push_back(row.beamImprecise ? "1" : "");
        const std::string fit =
            c.beamFactor > 0
                ? t.tr(
                      "Rutherford: A / sin⁴(φ/2) mit A = %s; eure Linien mit B = %s angepasst (je ein Faktor, "
                      "kleinste Quadrate der Logarithmen).",
                      {t.number(c.lawFactor, "%.2f"), t.number(c.beamFactor, "%.4g")})
                : t.tr(
                      "Rutherford: A / sin⁴(φ/2) mit A = %s. Keine eurer Linien fällt in eine Klasse von %s° bis "
                      "%s°: nichts anzupassen.",
                      {t.number(c.lawFactor, "%.2f"), t.number(fitFromDeg, "%g"), t.number(fitToDeg, "%g")});
        const std::string svg =
            geigerMarsdenSvg(t.tr("Geiger und Marsden 1913, %s, neben Rutherford und euren Linien", {foilName}), c,
                             t.tr("eure Linien, vx %s %, angepasst", {t.number(group.setting.vx, "%g")}), t);
        groups += (g ? "," : "") + JsonObject()
                                       .text("heading", heading)
                                       .raw("headings", jsonList(cells.headings))
                                       .raw("rows", rowsJson(cells.rows))
                                       .raw("marked", jsonList(marked))
                                       .text("fit", ringBeamSentence(group.lines, LinesNamed::yours, t) + " " + fit)
                                       .text("svg", svg)
                                       .done();
        writeGeigerMarsdenCsv(csv, c, g == 0, classes.groups.size() > 1 ? groupHeading(group) : "");
    }
    return json.raw("notes", jsonList(notes))
        .raw("groups", groups + "]")
        .text("csv", csv.str())
        .text("csvSheet", spreadsheetCsv(csv.str(), t))
        .done();
}

}  // namespace kf
