#include <iostream>
#include <string>
#include <vector>

#include "tools/auswertung/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = kf::runAuswertung(args, std::cout, std::cerr, kf::hostFileSystem());
    std::cout.flush();
    return std::cout ? status : kf::exitOutputFailed;
}
