#include "shell/startup.h"

#include <new>

#include "core/app.h"
#include "core/runtime_error.h"
#include "dialogs/info_dialogs.h"
#include "dialogs/parameter_dialog.h"
#include "dialogs/particle_dialog.h"
#include "dialogs/view_dialog.h"
#include "files/file_dialogs.h"
#include "platform/graph.h"
#include "platform/program_exit.h"
#include "shell/button_finder.h"
#include "shell/graphics_startup.h"
#include "shell/state_checks.h"
#include "sim/line_announcement.h"
#include "sim/scene.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/main_screen.h"
#include "ui/mouse.h"

namespace kf {

namespace {

void registerCommands(App& app) {
    using namespace layout::menuButton;
    app.commands[start] = startLine;
    app.commands[view] = showViewDialog;
    app.commands[factors] = showParameterDialog;
    app.commands[particle] = showParticleDialog;
    app.commands[info] = showInfoDialog;
    app.commands[help] = showHelpDialog;
    app.commands[file] = showFileDialog;
    app.commands[quit] = confirmQuit;
}

[[noreturn]] void commandLoop(App& app) {
    for (;;) {
        waitForButton(app, layout::menu.firstId(), layout::menu.lastId());
        if (Command command = app.commands[app.selectedButton]) command(app);
    }
}

}  // namespace

void defineMenuButtons(App& app) { defineButtons(app, layout::menu); }

void drawFirstScreen(App& app) {
    drawMainFrame(app);
    drawMenuPanel(app);
    drawStatusPanel(app);
    drawCreditsBox(app);
    clearDrawingArea(app);
    drawScene(app);
    drawStartMarker(app, app.sim.p, app.sim.p);
    drawButtons(app, layout::menu);
}

void confirmQuit(App& app) {
    Surface& g = app.gfx;
    openDialog(app, layout::quit);
    const int x = midpoint(302, 499);
    const Text question = tr(app, "Wollen Sie das Programm\nwirklich beenden?");
    g.outTextXY(x, 190, textRow(question, 0));
    g.outTextXY(x, 205, textRow(question, 1));
    placeButtons(app, layout::quit);
    mouseShow(app);
    waitForButton(app, layout::quit.firstId(), layout::quit.lastId());
    if (app.selectedButton == layout::quitButton::yes) {
        closeGraph(app.platform);
        endProgram(0);
    }
    closeDialog(app, layout::quit);
}

int runKernflug(Platform& platform, Language language) {
    App app(platform);
    app.language = language;
    // Whatever way the run ends, even by an exception of the backend, the
    // platform must not keep a check of the App that is gone.
    struct Running {
        Platform& platform;
        ~Running() {
            platform.setStateCheck(nullptr);
            platform.setButtonFinder(nullptr);
        }
    } running{platform};
    platform.setStateCheck([&app] { return checkProgramState(app); });
    platform.setButtonFinder([&app](std::string_view label) { return findButton(app, label); });
    try {
        try {
            if (startGraphics(app) != 1) return 0;
            registerCommands(app);
            defineMenuButtons(app);
            setDefaultState(app.sim);
            drawFirstScreen(app);
            mouseShow(app);
            commandLoop(app);
        } catch (const std::bad_alloc&) {
            runtimeError(app, errorHeapOverflow);
        }
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
}

}  // namespace kf
