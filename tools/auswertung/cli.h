#pragma once
// The command line of kernflug-auswertung.
#include <ostream>
#include <string>
#include <vector>

#include "core/texts.h"
#include "platform/file_system.h"

namespace kf {

// Exit statuses: 0 done, 1 an output file could not be written, 2 bad
// input (unknown command or option, a value out of range, a missing,
// unreadable or damaged slot file). With status 2 nothing is written: no
// file and nothing on out.
enum : int { exitDone = 0, exitOutputFailed = 1, exitBadInput = 2 };

// args without the program name. Slot files are read through files. The
// texts are in `language`; the CSV and the files are the same in every one.
int runAuswertung(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, FileSystem& files,
                  Language language = Language::german);

}  // namespace kf
