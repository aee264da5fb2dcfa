#pragma once
// What the page's evaluation view shows of the class's files: for each file
// the table of `tabelle` (as cells and as the tool's CSV) and the angle
// plot, or why the program's loader refuses it; over all files Geiger and
// Marsden's counts beside the class's own lines. Every answer is a JSON
// object for the page's script.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/auswertung/geiger_marsden.h"
#include "tools/auswertung/report.h"

namespace kf {

class ClassFiles {
public:
    // bytes is the beginning of the file (at least what a load reads of
    // fileSize bytes). The answer holds "id" (for removeFile) and either
    // "refused" (the reason, German) or the evaluation: "nucleus",
    // "notes", "headings", "rows", "footnotes", "table" (the tool's text),
    // "csv" (as `tabelle --csv`), "csvGerman" and "svg".
    std::string addFile(const std::string& name, std::span<const std::uint8_t> bytes, std::size_t fileSize);
    void removeFile(int id);
    // The alpha lines of every file at the foil's nucleus, each weighted by
    // |p|: "rows", "notes", "used", "csv", "csvGerman", "svg".
    std::string geigerMarsden(Foil foil) const;

private:
    struct File {
        int id;
        std::string name;
        std::vector<TableRow> rows;
    };
    std::vector<File> files_;
    int nextId_ = 1;
};

}  // namespace kf
