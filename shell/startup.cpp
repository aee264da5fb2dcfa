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

struct MenuButton {
    const char* label;
    int x1, y1, x2, y2;
};

const MenuButton menuButtons[8] = {
    {"Start", 6, 6, 80, 25}, {"Ansicht", 86, 6, 160, 25}, {"Faktoren", 6, 36, 80, 55}, {"Partikel", 86, 36, 160, 55},
    {"Info", 6, 66, 80, 85}, {"Hilfe", 86, 66, 160, 85},  {"Datei", 6, 96, 80, 115},   {"Beenden", 86, 96, 160, 115},
};

void registerCommands(App& app) {
    app.commands[1] = startLine;
    app.commands[2] = showViewDialog;
    app.commands[3] = showParameterDialog;
    app.commands[4] = showParticleDialog;
    app.commands[5] = showInfoDialog;
    app.commands[6] = showHelpDialog;
    app.commands[7] = showFileDialog;
    app.commands[8] = confirmQuit;
}

[[noreturn]] void commandLoop(App& app) {
    for (;;) {
        waitForButton(app, 1, 8);
        if (Command command = app.commands[app.selectedButton]) command(app);
    }
}

}  // namespace

void defineMenuButtons(App& app) {
    for (int id = 1; id <= 8; ++id) {
        const MenuButton& b = menuButtons[id - 1];
        defineButton(app, id, tr(app, b.label), 0, b.x1, b.y1, b.x2, b.y2);
    }
}

void drawFirstScreen(App& app) {
    drawMainFrame(app);
    drawMenuPanel(app);
    drawStatusPanel(app);
    drawCreditsBox(app);
    clearDrawingArea(app);
    drawScene(app);
    drawStartMarker(app, app.sim.p, app.sim.p);
    for (int id = 1; id <= 8; ++id) drawButton(app, id);
}

void confirmQuit(App& app) {
    Surface& g = app.gfx;
    openDialog(app, 302, 160, 502, 250);
    const int x = midpoint(302, 499);
    const Text question = tr(app, "Wollen Sie das Programm\nwirklich beenden?");
    g.outTextXY(x, 190, textRow(question, 0));
    g.outTextXY(x, 205, textRow(question, 1));
    defineButton(app, 11, tr(app, "Ja"), 0, 312, 223, 386, 242);
    defineButton(app, 12, tr(app, "Nein"), 0, 415, 223, 489, 242);
    drawButton(app, 11);
    drawButton(app, 12);
    mouseShow(app);
    waitForButton(app, 11, 12);
    if (app.selectedButton == 11) {
        closeGraph(app.platform);
        endProgram(0);
    }
    closeDialog(app, 302, 160);
}

int runKernflug(Platform& platform, Language language) {
    App app(platform);
    app.language = language;
    // Whatever way the run ends, even by an exception of the backend, the
    // platform must not keep a check of the App that is gone.
    struct Running {
        Platform& platform;
        ~Running() { platform.setStateCheck(nullptr); }
    } running{platform};
    platform.setStateCheck([&app] { return checkProgramState(app); });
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
