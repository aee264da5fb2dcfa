// Any bytes as a headless script: the parser either refuses them with a
// ScriptError naming a line of the text, or returns commands that the runner
// can carry out as they stand.
#include <string_view>

#include "backends/headless/headless_script.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/targets.h"

namespace kf::fuzz {

int headlessScriptOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';

    headless::Script script;
    try {
        script = headless::parseScript(text);
    } catch (const headless::ScriptError& error) {
        KF_FUZZ_CHECK(error.line() >= 1 && error.line() <= lines);
        KF_FUZZ_CHECK(error.what()[0] != '\0');
        return 0;
    }

    int previousLine = 0;
    for (const headless::ScriptCommand& command : script.commands) {
        KF_FUZZ_CHECK(command.line >= 1 && command.line <= lines);
        KF_FUZZ_CHECK(command.line >= previousLine);
        previousLine = command.line;
        switch (command.kind) {
            case headless::CommandKind::move:
                // A label is looked up as it stands: never blank at an end, never still quoted.
                if (!command.label.empty()) {
                    KF_FUZZ_CHECK(command.label.front() != ' ' && command.label.back() != ' ');
                    KF_FUZZ_CHECK(
                        !(command.label.size() >= 2 && command.label.front() == '"' && command.label.back() == '"'));
                }
                break;
            case headless::CommandKind::down:
            case headless::CommandKind::up: KF_FUZZ_CHECK(command.button >= 0 && command.button <= 2); break;
            case headless::CommandKind::shot:
            case headless::CommandKind::dump:
                KF_FUZZ_CHECK(!command.file.empty());
                KF_FUZZ_CHECK(command.file.front() != ' ' && command.file.back() != ' ');
                break;
            default: break;
        }
    }
    // Keys come from code page 437 and "type" spreads its text into one key
    // each, so a script never yields more input than it has bytes.
    KF_FUZZ_CHECK(script.commands.size() <= 3 * size);
    return 0;
}

}  // namespace kf::fuzz
