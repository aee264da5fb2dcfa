#pragma once
// A platform with no display, keyboard or console: the program draws on the
// in-memory surface, never waits, and a key read answers Esc at once. For
// tools that use the program's drawing without running it interactively.
#include "platform/platform.h"

namespace kf {

class NullPlatform : public Platform {
public:
    int openDisplay() override { return 0; }
    void closeDisplay() override {}
    bool keyPressed() override { return false; }
    std::uint8_t readKey() override { return keyEscape; }
    void clearConsole() override {}
    void writeLine(const Text&) override {}
    void delayMs(unsigned) override {}
};

}  // namespace kf
