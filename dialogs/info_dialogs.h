#pragma once
// Read-only dialogs that close with a single "Okay": the program's info,
// the help page and the notice that an option is not available.
namespace kf {

struct App;

void showInfoDialog(App& app);
void showHelpDialog(App& app);
void showNotice(App& app);

}  // namespace kf
