#include <cmath>
#include <cstdio>

#include "platform/text.h"
#include "tools/auswertung/field_drawing.h"
#include "tools/auswertung/plots.h"

namespace kf {

namespace {

constexpr int pageWidth = 595, pageHeight = 842;  // A4 in points
constexpr PLFLT margin = 50;

const char* heading(const std::string& key) {
    if (key == "nr") return "Nr";
    if (key == "teilchen") return "Teilchen";
    if (key == "kern") return "Kern";
    if (key == "e") return "E in MeV";
    if (key == "p") return "Stoßparameter p in fm";
    if (key == "winkel") return "Streuwinkel θ in °";
    return "kleinster Abstand in fm";
}

bool given(const std::string& key) { return key != "winkel" && key != "rmin"; }

std::string oneDecimal(double value) { return germanNumber(value, "%.1f"); }

std::string cell(const std::string& key, const TableRow& row) {
    const LineSetup& s = row.setup;
    if (key == "nr") return std::to_string(row.number);
    if (key == "teilchen") return utf8FromCp437(s.particle.name);
    if (key == "kern") return utf8FromCp437(s.nucleus.name);
    if (key == "p") return germanNumber(s.p, "%g");
    if (!row.evaluation) return "";
    const LineEvaluation& e = *row.evaluation;
    if (key == "e") return oneDecimal(e.ekin);
    if (key == "winkel") {
        if (e.simulated.angleDeg)
            return oneDecimal(*e.simulated.angleDeg) + (isImprecise(e.simulated) ? " (ungenau)" : "");
        return e.simulated.end == SimulatedEnd::hitNucleus ? "Kern getroffen" : "gebunden";
    }
    return oneDecimal(e.simulated.closestApproachFm);
}

}  // namespace

std::string writeWorksheet(const std::string& path, const Worksheet& sheet, const FieldDrawing& drawing,
                           const std::vector<TableRow>& rows, bool solution, std::size_t& rowsShown) {
    rowsShown = 0;
    return writePlotPage(path, "pdfcairo", pageWidth, pageHeight, [&](plstream& pls) {
        pls.adv(0);
        auto page = [&] {
            pls.vpor(0, 1, 0, 1);
            pls.wind(0, pageWidth, 0, pageHeight);
            pls.col0(1);  // black
        };
        page();
        const PLFLT right = pageWidth - margin;
        pls.schr(0, 1.0);
        pls.ptex(margin, 808, 1, 0, 0, sheet.title.c_str());
        pls.schr(0, 0.6);
        pls.ptex(right, 824, 1, 0, 1, solution ? "Lösungsblatt" : "Arbeitsblatt");
        pls.schr(0, 0.65);
        pls.ptex(margin, 786, 1, 0, 0, "Name:");
        pls.ptex(330, 786, 1, 0, 0, "Datum:");
        const PLFLT nameLine[2] = {margin + 40, 310}, dateLine[2] = {378, right}, y772[2] = {784, 784};
        pls.line(2, nameLine, y772);
        pls.line(2, dateLine, y772);

        // The drawing: the area 250 points wide, ticks below and left, the
        // legend to its right.
        const PLFLT fx0 = margin + 30, fy0 = 492, size = 245;
        drawField(pls, drawing, fx0 / pageWidth, (fx0 + size) / pageWidth, fy0 / pageHeight,
                  (fy0 + size * fieldHeight / fieldWidth) / pageHeight, 0.6);
        page();

        // The tasks, numbered, each with its answer on the solution sheet.
        PLFLT y = 452;
        pls.schr(0, 0.5);
        const PLFLT lineHeight = 10.5;
        int number = 0;
        for (const WorksheetTask& task : sheet.tasks) {
            ++number;
            bool first = true;
            for (const std::string& line : wrapText(task.text, 100)) {
                if (first) pls.ptex(margin, y, 1, 0, 0, (std::to_string(number) + ".").c_str());
                pls.ptex(margin + 16, y, 1, 0, 0, line.c_str());
                y -= lineHeight;
                first = false;
            }
            if (!solution) {
                // Room for the answer: two ruled lines.
                for (int k = 0; k < 2; ++k) {
                    y -= 4;
                    const PLFLT xs[2] = {margin + 16, right}, ys[2] = {y, y};
                    pls.col0(4);  // grey, lighter than the text
                    pls.line(2, xs, ys);
                    pls.col0(1);
                    y -= lineHeight;
                }
            }
            if (solution && !task.answer.empty()) {
                for (const std::string& line : wrapText("Lösung: " + task.answer, 96)) {
                    pls.ptex(margin + 26, y, 1, 0, 0, line.c_str());
                    y -= lineHeight;
                }
            }
            y -= 3;
        }

        // The table: the given columns filled in, the others empty on the
        // worksheet and filled on the solution sheet.
        if (sheet.columns.empty()) {
            rowsShown = rows.size();
            return;
        }
        y -= 8;
        const PLFLT rowHeight = 12, textRaise = 2;  // the glyphs sit a little below ptex's centre
        const PLFLT width = (right - margin) / static_cast<PLFLT>(sheet.columns.size());
        auto rule = [&](PLFLT at) {
            const PLFLT xs[2] = {margin, right}, ys[2] = {at, at};
            pls.line(2, xs, ys);
        };
        // ptex centres its text on y, so the rules lie half a row above
        // and below.
        const PLFLT top = y + rowHeight / 2;
        rule(top);
        for (std::size_t c = 0; c < sheet.columns.size(); ++c)
            pls.ptex(margin + width * (c + 0.5), y + textRaise, 1, 0, 0.5, heading(sheet.columns[c]));
        y -= rowHeight;
        rule(y + rowHeight / 2);
        for (const TableRow& row : rows) {
            if (y < 30) break;
            for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
                const std::string& key = sheet.columns[c];
                if (given(key) || solution)
                    pls.ptex(margin + width * (c + 0.5), y + textRaise, 1, 0, 0.5, cell(key, row).c_str());
            }
            y -= rowHeight;
            rule(y + rowHeight / 2);
            ++rowsShown;
        }
        const PLFLT bottom = y + rowHeight / 2;
        for (std::size_t c = 0; c <= sheet.columns.size(); ++c) {
            const PLFLT xs[2] = {margin + width * c, margin + width * c}, ys[2] = {bottom, top};
            pls.line(2, xs, ys);
        }
    });
}

}  // namespace kf
