#pragma once
// The program's main sequence: start-up, the command loop and the quit
// confirmation.
#include <string>

#include "core/texts.h"

namespace kf {

class FileSystem;
class Platform;
struct App;

// Runs the whole program on a platform, in a language, and returns its
// exit code.
int runKernflug(Platform& platform, Language language = Language::german);

// Whether "Laden" would take the file at path, found with the load's own
// checks and without drawing: for a backend that takes slot files from
// outside the program (the browser's upload) and must refuse what the
// program would refuse.
enum class SlotFileCheck { loadable, damaged, unreadable };
SlotFileCheck checkSlotFile(FileSystem& files, const std::string& path);

// Every screen's buttons (the layout table) as JSON: for each screen by
// name its frame and its buttons' ids, German labels, rectangles and the
// centres a click by label goes to. For a backend that tells tools and tests.
std::string buttonLayoutJson();

void defineMenuButtons(App& app);
// The first screen as start-up draws it: panels, scene, marker and buttons.
void drawFirstScreen(App& app);
void confirmQuit(App& app);

}  // namespace kf
