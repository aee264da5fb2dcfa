#pragma once
// The texts of kernflug-auswertung, keyed by their German wording (UTF-8),
// which is also what the German tool prints. A catalogue of the tool's own,
// not the program's: those are code page 437 with a room on the screen,
// these are UTF-8 lines of any length for a terminal, a plot or a file.
// The translations come from po/auswertung/<language>.po at build time.
//
// A key is a whole sentence or a whole heading; a value inside it is "%s".
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/texts.h"

namespace kf {

// The tool's catalogues, one for each po/auswertung/<language>.po: the
// languages the tool speaks (main picks one with languageFromEnvironment).
std::span<const Catalogue> auswertungCatalogues();

struct ToolTexts {
    Language language = Language::german;

    // The text for a key; a key without a translation stays German.
    std::string tr(std::string_view german) const;
    std::string tr(std::string_view german, std::initializer_list<std::string> values) const;
    // A name from the program's tables (code page 437), through the
    // program's catalogue, in UTF-8.
    std::string name(std::string_view germanCp437) const;
    // A number as printf wrote it, for text a person reads, with the
    // decimal separator of the language's catalogue (German a comma). The
    // CSV never takes this.
    std::string decimal(std::string printed) const;
    // A number for text on paper: printf pattern, the separator above and a
    // typographic minus.
    std::string number(double value, const char* pattern) const;
};

}  // namespace kf
