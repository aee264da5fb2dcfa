#pragma once
// The input script of the headless runner: one command a line, parsed into
// a flat list in which `click` and `type` are already spread out into the
// single input events they stand for.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kf::headless {

enum class CommandKind {
    move,  // x, y, or the centre of the button that label names when it is applied
    down,  // button
    up,    // button
    key,   // key
    shot,  // file
    dump,  // file
    pointer,
};

struct ScriptCommand {
    CommandKind kind = CommandKind::move;
    int x = 0;
    int y = 0;
    int button = 0;  // 0 left, 1 right, 2 middle
    std::uint8_t key = 0;
    std::string file;
    std::string label;  // a button's German label (klick), found on the screen shown when applied
    int line = 0;       // where it came from, for messages
};

inline bool isInput(CommandKind kind) {
    return kind == CommandKind::move || kind == CommandKind::down || kind == CommandKind::up ||
           kind == CommandKind::key;
}

struct Script {
    bool mousePresent = true;
    std::vector<ScriptCommand> commands;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Throws ScriptError naming the first bad line.
Script parseScript(std::string_view text);

}  // namespace kf::headless
