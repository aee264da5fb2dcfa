#pragma once
// The program's global state, made one context that every operation gets.
#include <array>
#include <string>

#include "core/simulation_state.h"
#include "core/texts.h"
#include "core/ui_state.h"
#include "platform/platform.h"

namespace kf {

struct App;
using Command = void (*)(App&);

struct App {
    explicit App(Platform& host) : platform(host), gfx(host.surface()) {}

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

    // Commands of the menu buttons, indexed by id 1..8.
    std::array<Command, 9> commands{};
};

}  // namespace kf
