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

std::string nucleusName(const NucleusType& nucleus) {
    const auto known = nucleusForZ(nucleus.z);
    if (known && known->name == nucleus.name) return utf8FromCp437(nucleus.name);
    return "Z = " + std::to_string(nucleus.z) + " unbekannt";
}

// As many digits as the tool's own table of the counts shows.
std::string shownCount(double value) {
    if (!std::isfinite(value)) return "—";
    return withDecimalComma(value, std::fabs(value) >= 1000 ? "%.0f" : std::fabs(value) >= 100 ? "%.1f" : "%.2f");
}

bool isAlpha(const ParticleType& particle) { return particle.charge == particleTable(2).charge; }

}  // namespace

std::string ClassFiles::addFile(const std::string& name, std::span<const std::uint8_t> bytes, std::size_t fileSize) {
    JsonObject json;
    const int id = nextId_++;
    json.number("id", id).text("name", name);
    const SlotContents contents = parseSlotFile(bytes, fileSize);
    if (contents.damaged)
        return json
            .text("refused", "Kernflug lädt diese Datei nicht: mit " + std::to_string(fileSize) +
                                 " Byte ist ihre Länge kein Vielfaches von 26 Byte (einer Linie).")
            .done();

    File file{id, name, rowsOfRecords(contents.records)};
    std::vector<std::string> notes;
    if (contents.recordsInFile == 0) notes.push_back("Die Datei enthält keine Linie.");
    if (contents.recordsInFile > contents.records.size())
        notes.push_back("Die Datei enthält " + std::to_string(contents.recordsInFile) +
                        " Linien; Kernflug lädt nur die ersten " + std::to_string(contents.records.size()) + ".");
    if (!contents.records.empty() && !nucleusForZ(contents.records.front().z))
        notes.push_back("Die Datei nennt den Kern Z = " + std::to_string(int{contents.records.front().z}) +
                        ", den Kernflug nicht kennt (29, 47, 78 oder 79); Kernflug rechnet mit dieser Kernladung, "
                        "zeichnet den Kern aber wie Gold. Die realen Werte fehlen (—).");
    for (const TableRow& row : file.rows)
        if (hasNonFinite(row))
            notes.push_back("Linie " + std::to_string(row.number) +
                            " ergibt Werte, die keine endlichen Zahlen sind; sie stehen als —.");

    std::ostringstream table, csv;
    writeLineTable(table, file.rows);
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
    const std::string nucleus = file.rows.empty() ? "" : nucleusName(file.rows.front().setup.nucleus);
    const std::string svg =
        anglesOverPSvg(name + ": Streuwinkel über dem Stoßparameter, " + nucleus, drawn, curvesForLines(drawn));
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
        .text("csvGerman", germanSpreadsheetCsv(csv.str()))
        .text("svg", svg)
        .done();
}

void ClassFiles::removeFile(int id) {
    files_.erase(std::remove_if(files_.begin(), files_.end(), [&](const File& f) { return f.id == id; }), files_.end());
}

std::string ClassFiles::geigerMarsden(Foil foil) const {
    const NucleusType& nucleus = nucleusTable(foil == Foil::gold ? 4 : 2);
    const std::string foilName = utf8FromCp437(nucleus.name);
    std::vector<LineEvaluation> used;
    long others = 0;
    int filesUsed = 0;
    for (const File& file : files_) {
        bool any = false;
        for (const TableRow& row : file.rows) {
            if (!row.evaluation) continue;
            if (isAlpha(row.setup.particle) && row.setup.nucleus.z == nucleus.z) {
                used.push_back(*row.evaluation);
                any = true;
            } else {
                ++others;
            }
        }
        filesUsed += any;
    }
    JsonObject json;
    json.text("foil", foilName).number("used", static_cast<long>(used.size()));
    std::vector<std::string> notes;
    if (used.empty()) {
        notes.push_back("Unter den Dateien ist keine Linie eines α-Teilchens an " + foilName + ".");
        return json.raw("notes", jsonList(notes)).done();
    }
    const GeigerMarsdenComparison comparison = compareWithGeigerMarsden(geigerMarsdenTable(foil), roundBeamLines(used));
    std::string rows = "[";
    for (std::size_t i = 0; i < comparison.rows.size(); ++i) {
        const GeigerMarsdenRow& row = comparison.rows[i];
        const std::string cls = withDecimalComma(row.classFromDeg, "%g") + "–" + withDecimalComma(row.classToDeg, "%g");
        rows +=
            (i ? "," : "") + jsonList({withDecimalComma(row.measured.angleDeg, "%g"), shownCount(row.measured.counts),
                                       shownCount(row.countsSin4), shownCount(row.law), cls,
                                       row.beam ? shownCount(*row.beam) : "—", row.beamImprecise ? "ungenau" : ""});
    }
    rows += "]";
    notes.push_back(std::to_string(used.size()) + " Linien von α-Teilchen an " + foilName + " aus " +
                    std::to_string(filesUsed) + (filesUsed == 1 ? " Datei" : " Dateien") +
                    ", jede mit |p| in fm gewichtet (ein runder Strahl), je gemessenem Winkel φ in der Klasse φ ± 2,5° "
                    "gezählt; jede Klasse durch ihren Raumwinkel 2π(cos φ₁ − cos φ₂) geteilt und mit einem Faktor "
                    "B = " +
                    shownCount(comparison.beamFactor) +
                    " angepasst, über 30° bis 150°. Eine Klasse ohne Linie bleibt leer (—).");
    notes.push_back("Rutherford: A / sin⁴(φ/2) mit A = " + shownCount(comparison.lawFactor) +
                    " (ein Faktor über 30° bis 150°, kleinste Quadrate der Logarithmen).");
    if (others > 0)
        notes.push_back(std::to_string(others) + (others == 1 ? " andere Linie" : " andere Linien") +
                        " (Elektronen oder andere Kerne) nicht gezählt.");
    std::ostringstream csv;
    writeGeigerMarsdenCsv(csv, comparison);
    const std::string svg =
        geigerMarsdenSvg("Geiger und Marsden 1913, " + foilName + ", neben Rutherford und euren Linien", comparison,
                         "eure Linien, angepasst");
    return json.raw("notes", jsonList(notes))
        .raw("headings", jsonList({"φ/°", "N", "N·sin⁴(φ/2)", "Rutherford", "Klasse/°", "eure Linien", "Hinweis"}))
        .raw("rows", rows)
        .text("csv", csv.str())
        .text("csvGerman", germanSpreadsheetCsv(csv.str()))
        .text("svg", svg)
        .done();
}

}  // namespace kf
