#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tools/auswertung/cli.h"
#include "tools/auswertung/tool_texts.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The program's own rule (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), among
    // the languages the tool has a catalogue for.
    const kf::Language language = kf::languageFromEnvironment(
        [](const char* name) -> const char* { return std::getenv(name); }, kf::auswertungCatalogues());
    const int status = kf::runAuswertung(args, std::cout, std::cerr, kf::hostFileSystem(), language);
    std::cout.flush();
    return std::cout ? status : kf::exitOutputFailed;
}
