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
    // Every text of the answers in the language of t, numbers as it writes
    // them; the "csv" members are the tool's CSV, the same in every language.
    explicit ClassFiles(ToolTexts t = {}) : t_(t) {}

    // How many bytes of a file of fileSize bytes a load reads: a file need
    // not be handed over beyond them.
    static std::size_t bytesToRead(std::size_t fileSize);

    // bytes is the beginning of the file (at least what a load reads of
    // fileSize bytes). The answer holds "id" (for removeFile) and either
    // "refused" (the reason) or the evaluation: "nucleus", "notes",
    // "headings", "rows", "footnotes", "table" (the tool's text), "csv" (as
    // `tabelle --csv`), "csvSheet" (for a spreadsheet in the language) and
    // "svg".
    std::string addFile(const std::string& name, std::span<const std::uint8_t> bytes, std::size_t fileSize);
    void removeFile(int id);
    // The alpha lines of every file at the foil's nucleus, one group for
    // each vx, each line a ring of the beam: "used", "notes", "groups"
    // (each with "heading", "headings", "rows", "marked", "svg"), "csv",
    // "csvSheet". The other lines are named in "notes".
    std::string geigerMarsden(Foil foil) const;
    // Their Table II, whatever the files: "caption", "headings", "rows".
    std::string tableII() const;
    // Every file's lines in one CSV, as `tabelle DATEI... --csv` writes it
    // (the column "Datei" from two files on): "csv", "csvSheet".
    std::string allFilesCsv() const;

private:
    struct File {
        int id;
        std::string name;
        std::vector<TableRow> rows;
    };
    ToolTexts t_;
    std::vector<File> files_;
    int nextId_ = 1;
};

}  // namespace kf
