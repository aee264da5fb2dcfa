#pragma once
// The program's global state, made one context that every operation gets.
#include <array>
#include <string>

#include "core/simulation_state.h"
#include "core/texts.h"
#include "core/ui_state.h"
#include "platform/platform.h"
#include "platform/screen_description.h"

namespace kf {

// The open dialog as its description needs it, and what it has written.
struct ScreenMeaning {
    int dialogNumber = 0;
    bool dialogOpen = false;
    DescribedRect dialogArea;
    Text dialogTitle;
    DialogTextCells dialogText;
    // The buttons the open dialog last waited on: their labels are not its texts.
    int definedFirst = 1, definedLast = 0;
    DescribedField field;
    DescribedPick pick;
};

struct App;
using Command = void (*)(App&);

struct App {
    explicit App(Platform& host) : platform(host), gfx(host.surface()) {}
    // The surface outlives the program; what listens to it for the screen's
    // description is the program's and goes with it.
    ~App() { gfx.setTextListener({}); }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Platform& platform;
    Surface& gfx;

    MouseState mouse;
    ButtonTable buttons;
    std::uint8_t selectedButton = 0;
    DialogState dialog;
    SimulationState sim;
    // Chosen by the backend before the program starts; every text shown
    // goes through it (core/texts.h).
    Language language = Language::german;

    int maxX = 0;
    int maxY = 0;
    std::string currentDirectory;  // host path, whole

    // What the screen means, kept for a backend that describes it.
    ScreenMeaning meaning;

    // Commands of the menu buttons, indexed by id 1..8.
    std::array<Command, 9> commands{};
};

}  // namespace kf
