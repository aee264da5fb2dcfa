#pragma once
// The narrow interface between the program and the machine. The program
// logic sees only this; the window, the headless runner and the web
// edition implement it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"
#include "platform/mouse_driver.h"
#include "platform/screen_description.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace kf {

// Key codes the program tests for.
enum : std::uint8_t { keyBackspace = 8, keyEnter = 13, keyEscape = 27 };

class Platform {
public:
    Platform();
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }
    MouseDriver& mouse() { return mouse_; }
    FileSystem& files() { return *files_; }
    void setFiles(FileSystem& files) { files_ = &files; }

    // Display: 0 when the 640x480 screen could be opened, -2 otherwise.
    virtual int openDisplay() = 0;
    virtual void closeDisplay() = 0;

    // Keyboard: the key-waiting test and the blocking read of one code
    // page 437 character.
    virtual bool keyPressed() = 0;
    virtual std::uint8_t readKey() = 0;

    // Text console.
    virtual void clearConsole() = 0;
    virtual void writeLine(const Text& line) = 0;

    // A wait of the given number of milliseconds.
    virtual void delayMs(unsigned milliseconds) = 0;

    // Called now and then while the program draws without reading input
    // (a long trajectory), so the window can show progress and stay alive.
    virtual void progress() {}

    // For a backend that tells a screen reader what the screen shows (the
    // web page); the others take no notice. describesScreen() says whether
    // gathering the description is worth the program's time at all.
    virtual bool describesScreen() const { return false; }
    virtual void describeScreen(const ScreenDescription&) {}
    virtual void announce(const Text&, Urgency) {}
    // A finished line's result: said like any announcement, and kept in
    // sight by a backend that shows the last one beside the picture.
    virtual void announceLineResult(const Text& text) { announce(text, Urgency::polite); }

    // The current directory, the whole path, no trailing separator except
    // for the root "/".
    virtual std::string currentDirectory();

    // While the program runs, a check of its own state that a backend may
    // call whenever the program waits for input (the headless runner does
    // under KF_CHECK). It returns what is wrong, or an empty string. Empty
    // (no function) before start-up and after the end.
    using StateCheck = std::function<std::string()>;
    const StateCheck& stateCheck() const { return stateCheck_; }
    void setStateCheck(StateCheck check) { stateCheck_ = std::move(check); }

    // While the program runs, where the button a German label names stands
    // on the screen shown now, for a backend that clicks by label (the
    // headless runner's `klick`). Registered like the state check.
    struct ButtonSpot {
        bool found = false;
        int x = 0, y = 0;
        std::string shown;  // when not found: the screen shown and its buttons, for a message
    };
    using ButtonFinder = std::function<ButtonSpot(std::string_view germanLabel)>;
    const ButtonFinder& buttonFinder() const { return buttonFinder_; }
    void setButtonFinder(ButtonFinder finder) { buttonFinder_ = std::move(finder); }

private:
    Surface surface_;
    MouseDriver mouse_;
    FileSystem* files_;
    StateCheck stateCheck_;
    ButtonFinder buttonFinder_;
};

}  // namespace kf
