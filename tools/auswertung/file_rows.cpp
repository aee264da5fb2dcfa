/*
 * Turns slot records into table rows and evaluates the drawable ones in one batch, whose results
 * return in order and are put back by index.
 */
#include "tools/auswertung/file_rows.h"

#include "files/slot_format.h"

namespace kf {

std::vector<TableRow> rowsOfRecords(const std::vector<LineRecord>& records) {
    NucleusType nucleus = nucleusTable(4);  // in force at start-up
    if (!records.empty()) nucleus = nucleusOfFile(nucleus, records.front().z);
    std::vector<TableRow> rows;
    std::vector<LineSetup> drawn;
    // drawnRow[k] is the row that drawn[k] came from: if the second of three records has vx = 0,
    // drawn holds two setups and drawnRow is {0, 2}.
    std::vector<std::size_t> drawnRow;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LineRecord& r = records[i];
        TableRow row;
        row.number = static_cast<int>(i + 1);
        row.colour = r.colour;
        row.setup = {particleForChargeFactor(r.chargeFactor), nucleus, r.vx, r.p, r.timeScale};
        if (r.vx != 0.0) {
            drawn.push_back(row.setup);
            drawnRow.push_back(i);
        }
        rows.push_back(row);
    }
    const std::vector<LineEvaluation> evaluations = evaluateLines(drawn);
    for (std::size_t k = 0; k < evaluations.size(); ++k) rows[drawnRow[k]].evaluation = evaluations[k];
    return rows;
}

}  // namespace kf
