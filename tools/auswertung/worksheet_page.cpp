#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text.h"
#include "tools/auswertung/field_drawing.h"
#include "tools/auswertung/plots.h"

namespace kf {

namespace {

constexpr int pageWidth = 595, pageHeight = 842;  // A4 in points
constexpr PLFLT margin = 50;
constexpr PLFLT pageTop = 800, pageBottom = 40;
// Every row a pupil writes in, in the table or under a task: 8 mm.
constexpr PLFLT writingRow = 8 / 25.4 * 72 + 0.5;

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

std::string cell(const std::string& key, const TableRow& row, const ToolTexts& t) {
    const LineSetup& s = row.setup;
    if (key == "nr") return std::to_string(row.number);
    if (key == "teilchen") return t.name(s.particle.name);
    if (key == "kern") return t.name(s.nucleus.name);
    if (key == "p") return t.number(s.p, "%g");
    if (!row.evaluation) return "";
    const LineEvaluation& e = *row.evaluation;
    if (key == "e") return t.number(e.ekin, "%.1f");
    if (key == "winkel") {
        if (!e.simulated.angleDeg)
            return t.tr(e.simulated.end == SimulatedEnd::hitNucleus ? "Kern getroffen" : "gebunden");
        const std::string angle = t.number(*e.simulated.angleDeg, "%.1f");
        return isImprecise(e.simulated) ? t.tr("%s (ungenau)", {angle}) : angle;
    }
    return t.number(e.simulated.closestApproachFm, "%.1f");
}

}  // namespace

std::string writeWorksheet(const std::string& path, const Worksheet& sheet, const FieldDrawing& drawing,
                           const std::vector<TableRow>& rows, bool solution, const ToolTexts& t) {
    return writePlotPage(path, "pdfcairo", pageWidth, pageHeight, [&](plstream& pls) {
        pls.adv(0);
        auto page = [&] {
            pls.vpor(0, 1, 0, 1);
            pls.wind(0, pageWidth, 0, pageHeight);
            pls.col0(1);  // black
        };
        page();
        const PLFLT right = pageWidth - margin;
        // The title on one line: a long one (about 10 points a character)
        // set smaller.
        pls.schr(0, std::min<PLFLT>(1, (right - margin) / (10.0 * static_cast<PLFLT>(characterCount(sheet.title)))));
        pls.ptex(margin, 808, 1, 0, 0, sheet.title.c_str());
        const std::string kind = t.tr(solution ? "Lösungsblatt" : "Arbeitsblatt");
        pls.schr(0, 0.6);
        pls.ptex(right, 824, 1, 0, 1, kind.c_str());
        pls.schr(0, 0.65);
        pls.ptex(margin, 786, 1, 0, 0, t.tr("Name:").c_str());
        pls.ptex(330, 786, 1, 0, 0, t.tr("Datum:").c_str());
        const PLFLT nameLine[2] = {margin + 40, 310}, dateLine[2] = {378, right}, y772[2] = {784, 784};
        pls.line(2, nameLine, y772);
        pls.line(2, dateLine, y772);

        // The drawing: the area 245 points wide, ticks below and left, the
        // legend to its right.
        const PLFLT fx0 = margin + 30, fy0 = 492, size = 245;
        drawField(pls, drawing, fx0 / pageWidth, (fx0 + size) / pageWidth, fy0 / pageHeight,
                  (fy0 + size * fieldHeight / fieldWidth) / pageHeight, 0.6);
        page();

        // What follows flows down the page and on to the next one; room is
        // asked for before anything is drawn, so nothing is cut.
        PLFLT y = 448;
        auto room = [&](PLFLT needed) {
            if (y - needed >= pageBottom) return false;
            pls.adv(0);
            page();
            pls.schr(0, 0.5);  // a new page starts with PLplot's own size
            y = pageTop;
            return true;
        };
        auto rule = [&](PLFLT x0, PLFLT x1, PLFLT at) {
            const PLFLT xs[2] = {x0, x1}, ys[2] = {at, at};
            pls.line(2, xs, ys);
        };

        // The tasks, numbered; under each two ruled rows to write in, or on
        // the solution sheet its answer.
        pls.schr(0, 0.5);
        const PLFLT lineHeight = 10.5;
        int number = 0;
        for (const WorksheetTask& task : sheet.tasks) {
            ++number;
            const std::vector<std::string> lines = wrapText(task.text, 100);
            const std::vector<std::string> answer = solution && !task.answer.empty()
                                                        ? wrapText(t.tr("Lösung: %s", {task.answer}), 96)
                                                        : std::vector<std::string>{};
            room(lineHeight * static_cast<PLFLT>(lines.size() + answer.size()) + (solution ? 0 : 2 * writingRow));
            bool first = true;
            for (const std::string& line : lines) {
                if (first) pls.ptex(margin, y, 1, 0, 0, (std::to_string(number) + ".").c_str());
                pls.ptex(margin + 16, y, 1, 0, 0, line.c_str());
                y -= lineHeight;
                first = false;
            }
            if (!solution) {
                // The text's line sits on y; the row below it ends a writing
                // row lower.
                y += lineHeight / 2;
                pls.col0(4);  // grey, lighter than the text
                for (int k = 0; k < 2; ++k) {
                    y -= writingRow;
                    rule(margin + 16, right, y);
                }
                pls.col0(1);
                y -= lineHeight;
            }
            for (const std::string& line : answer) {
                pls.ptex(margin + 26, y, 1, 0, 0, line.c_str());
                y -= lineHeight;
            }
            y -= 3;
        }

        // The table: the given columns filled in, the others empty on the
        // worksheet and filled on the solution sheet. A table too long for
        // the page goes on under its heading again.
        if (sheet.columns.empty()) return;
        y -= 4;
        const PLFLT headingRow = 14, textRaise = 2;  // the glyphs sit a little below ptex's centre
        const PLFLT width = (right - margin) / static_cast<PLFLT>(sheet.columns.size());
        PLFLT top = 0;
        auto columnRules = [&] {
            for (std::size_t c = 0; c <= sheet.columns.size(); ++c) {
                const PLFLT xs[2] = {margin + width * c, margin + width * c}, ys[2] = {y, top};
                pls.line(2, xs, ys);
            }
        };
        auto headings = [&] {
            top = y;
            rule(margin, right, top);
            for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
                // A heading wider than its column (about 5.4 points a
                // character at this size) is set smaller.
                const std::string text = t.tr(heading(sheet.columns[c]));
                const PLFLT wide = 5.4 * static_cast<PLFLT>(characterCount(text));
                pls.schr(0, 0.5 * std::min<PLFLT>(1, (width - 12) / std::max<PLFLT>(wide, 1)));
                pls.ptex(margin + width * (c + 0.5), y - headingRow / 2 + textRaise, 1, 0, 0.5, text.c_str());
            }
            pls.schr(0, 0.5);
            y -= headingRow;
            rule(margin, right, y);
        };
        // A table that a fresh page holds whole starts on one rather than
        // leave a few rows behind.
        const PLFLT whole = headingRow + writingRow * static_cast<PLFLT>(rows.size());
        room(whole <= pageTop - pageBottom ? whole : headingRow + writingRow);
        headings();
        for (const TableRow& row : rows) {
            if (y - writingRow < pageBottom) {
                columnRules();
                room(headingRow + writingRow);
                headings();
            }
            for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
                const std::string& key = sheet.columns[c];
                if (given(key) || solution)
                    pls.ptex(margin + width * (c + 0.5), y - writingRow / 2 + textRaise, 1, 0, 0.5,
                             cell(key, row, t).c_str());
            }
            y -= writingRow;
            rule(margin, right, y);
        }
        columnRules();
    });
}

}  // namespace kf
