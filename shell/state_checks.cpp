#include "shell/state_checks.h"

#include "core/app.h"

namespace kf {

std::string checkProgramState(const App& app) {
    const int nextLine = app.sim.nextLine;
    if (nextLine < 1 || nextLine > lineSlots) return "nextLine is " + std::to_string(nextLine);
    const int open = app.dialog.openCount;
    if (open < 0 || open > 1) return std::to_string(open) + " dialogs open";
    if ((open == 1) != (app.dialog.background != nullptr))
        return std::string("the dialog background is ") + (app.dialog.background ? "held" : "gone") + " with " +
               std::to_string(open) + " dialogs open";
    if ((open == 1) != (app.dialog.shown != nullptr))
        return std::string("the buttons of the open dialog are ") + (app.dialog.shown ? "noted" : "not noted") +
               " with " + std::to_string(open) + " dialogs open";
    return {};
}

}  // namespace kf
