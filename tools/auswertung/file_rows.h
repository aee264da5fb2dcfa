#pragma once
// The rows of `tabelle` for the records of one slot file, as the program's
// load would draw them.
#include <vector>

#include "core/simulation_state.h"
#include "tools/auswertung/report.h"

namespace kf {

// Each line with what the loader gives it: the nucleus from the first record
// for the whole file, the particle from each record's charge factor, vx, p
// and the time scale as stored. A record with vx = 0 stays without
// evaluation.
std::vector<TableRow> rowsOfRecords(const std::vector<LineRecord>& records);

}  // namespace kf
