#pragma once
// The program's main sequence: start-up, the command loop and the quit
// confirmation.
namespace kf {

class Platform;
struct App;

// Runs the whole program on a platform and returns its exit code.
int runKernflug(Platform& platform);

void defineMenuButtons(App& app);
// The first screen as start-up draws it: panels, scene, marker and buttons.
void drawFirstScreen(App& app);
void confirmQuit(App& app);

}  // namespace kf
