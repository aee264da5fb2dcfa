#include "backends/headless/headless_platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/png_writer.h"
#include "platform/program_exit.h"
#include "shell/startup.h"

namespace kf::headless {

namespace {

constexpr std::size_t screenBytes = static_cast<std::size_t>(screenWidth) * screenHeight;

void writeDump(const std::string& path, const std::uint8_t* pixels) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(pixels), static_cast<std::streamsize>(screenBytes));
    file.close();
    if (!file) throw std::runtime_error("cannot write \"" + path + "\"");
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(Script script, std::ostream& out, HeadlessOptions options)
    : script_(std::move(script)), out_(out), options_(options) {
    mouse().setPresent(script_.mousePresent);
    mouse().beforeRead = [this] { mouseRead(); };
}

int HeadlessPlatform::openDisplay() {
    displayOpen_ = true;
    return 0;
}

void HeadlessPlatform::closeDisplay() { displayOpen_ = false; }

// Reports only keys the script has already delivered: the test itself
// never advances the script, or waitForKey would swallow the key it is
// meant to wait for.
bool HeadlessPlatform::keyPressed() { return !keys_.empty(); }

std::uint8_t HeadlessPlatform::readKey() {
    checkState();
    while (keys_.empty()) {
        carryOutOutputs();
        if (next_ >= script_.commands.size()) endOfScript();
        applyNextInput();
    }
    const std::uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
}

void HeadlessPlatform::clearConsole() {
    if (options_.consoleIsTerminal) out_ << "\x1b[H\x1b[2J" << std::flush;
}

void HeadlessPlatform::writeLine(const Text& line) { out_ << utf8FromCp437(line) << '\n' << std::flush; }

void HeadlessPlatform::delayMs(unsigned milliseconds) {
    delayed_ += milliseconds;
    if (options_.realTime) std::this_thread::sleep_until(clock_.next(milliseconds));
}

void HeadlessPlatform::mouseRead() {
    checkState();
    // Every mouse wait of the program shows the pointer; one that read the
    // mouse with it hidden would leave the user clicking blind.
    if (options_.check && stateCheck() && mouse().present() && mouse().counter() != 0)
        throw CheckFailed{"the mouse is read with the pointer hidden (counter " + std::to_string(mouse().counter()) +
                          ", after script line " + std::to_string(next_ > 0 ? script_.commands[next_ - 1].line : 0) +
                          ")"};
    carryOutOutputs();
    if (next_ >= script_.commands.size()) endOfScript();
    applyNextInput();
}

// The output commands standing right at the head of the script: every
// input before them has been applied and the program is back at a wait.
void HeadlessPlatform::carryOutOutputs() {
    while (next_ < script_.commands.size() && !isInput(script_.commands[next_].kind)) {
        const ScriptCommand& command = script_.commands[next_];
        try {
            switch (command.kind) {
                case CommandKind::shot: {
                    std::vector<std::uint8_t> screen(screenBytes);
                    composeScreen(surface(), mouse(), screen.data());
                    if (!writeIndexedPng(command.file, screen.data(), screenWidth, screenHeight))
                        throw std::runtime_error("cannot write \"" + command.file + "\"");
                    break;
                }
                case CommandKind::dump: writeDump(command.file, surface().pixels()); break;
                case CommandKind::pointer:
                    out_ << "pointer " << mouse().x() << ' ' << mouse().y() << ' '
                         << (mouse().present() && mouse().visible() ? "visible" : "hidden") << '\n'
                         << std::flush;
                    break;
                default: break;
            }
        } catch (const std::runtime_error& error) {
            throw ScriptError(command.line, error.what());
        }
        ++next_;
    }
}

void HeadlessPlatform::applyNextInput() {
    if (next_ >= script_.commands.size()) return;
    const ScriptCommand& command = script_.commands[next_++];
    switch (command.kind) {
        case CommandKind::move:
            if (command.label.empty()) {
                mouse().hostMove(command.x, command.y);
            } else {
                const ButtonSpot spot = buttonFinder() ? buttonFinder()(command.label) : ButtonSpot{};
                if (!spot.found)
                    throw ScriptError(command.line, "no button \"" + command.label + "\" on " +
                                                        (spot.shown.empty() ? "this screen" : spot.shown));
                mouse().hostMove(spot.x, spot.y);
            }
            break;
        case CommandKind::down: mouse().hostButton(command.button, true); break;
        case CommandKind::up: mouse().hostButton(command.button, false); break;
        case CommandKind::key: keys_.push_back(command.key); break;
        default: break;
    }
}

void HeadlessPlatform::endOfScript() { throw ScriptEnded{}; }

// What must hold whenever the program waits for input: the pointer counter
// here, the program's own state through the check it registered.
void HeadlessPlatform::checkState() {
    if (!options_.check || !stateCheck()) return;
    ++checks_;
    const auto fail = [this](const std::string& message) {
        const int line = next_ > 0 ? script_.commands[next_ - 1].line : 0;
        throw CheckFailed{message + " (after script line " + std::to_string(line) + ")"};
    };
    if (mouse().counter() > 0) fail("pointer counter is " + std::to_string(mouse().counter()));
    if (const std::string wrong = stateCheck()(); !wrong.empty()) fail(wrong);
}

int runHeadless(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const char* const self = "kernflug-headless";
    std::string scriptPath;
    HeadlessOptions options;
    Language language = Language::german;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--layout" && argc == 2) {
            out << buttonLayoutJson() << std::flush;
            return 0;
        }
        if (arg == "--real-time") {
            options.realTime = true;
        } else if (arg == "--sprache" && i + 1 < argc) {
            // A language without a catalogue is German, as in the window
            // program, but said so: a script's pictures would be German.
            const std::string code = argv[++i];
            language = languageNamed(code).value_or(Language::german);
            if (!languageNamed(code)) err << self << ": no texts in the language \"" << code << "\", German instead\n";
        } else if (!haveScript && !(arg.size() > 1 && arg[0] == '-')) {
            scriptPath = arg;
            haveScript = true;
        } else {
            haveScript = false;
            break;
        }
    }
    if (!haveScript) {
        std::string codes = Language::german.code;
        for (const Catalogue& c : translationCatalogues()) codes += std::string("|") + c.language;
        err << "usage: " << self << " SCRIPT [--real-time] [--sprache " << codes << "]\n";
        return 2;
    }

    std::error_code ec;
    if (std::filesystem::is_directory(scriptPath, ec)) {
        err << self << ": cannot read script \"" << scriptPath << "\": it is a directory\n";
        return 2;
    }
    std::ifstream file(scriptPath, std::ios::binary);
    if (!file) {
        err << self << ": cannot read script \"" << scriptPath << "\": " << std::strerror(errno) << '\n';
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        err << self << ": cannot read script \"" << scriptPath << "\"\n";
        return 2;
    }

    Script script;
    try {
        script = parseScript(text.str());
    } catch (const ScriptError& error) {
        err << self << ": " << scriptPath << ":" << error.line() << ": " << error.what() << '\n';
        return 2;
    }

    options.consoleIsTerminal = &out == &std::cout && isatty(STDOUT_FILENO) == 1;
    if (const char* check = std::getenv("KF_CHECK")) options.check = *check != '\0' && std::string(check) != "0";
    HeadlessPlatform platform(std::move(script), out, options);
    int code = 0;
    try {
        code = runKernflug(platform, language);
    } catch (const ProgramExit& exit) {
        code = exit.code;
    } catch (const ScriptEnded&) {
        out << std::flush;
        err << "script ended\n";
        return 0;
    } catch (const ScriptError& error) {
        out << std::flush;
        err << self << ": " << scriptPath << ":" << error.line() << ": " << error.what() << '\n';
        return 2;
    } catch (const CheckFailed& failed) {
        out << std::flush;
        err << self << ": check failed: " << failed.message << '\n';
        return checkFailedStatus;
    }
    out << std::flush;
    // The process status is the low byte: -3 becomes 253, as on DOS.
    return code & 0xFF;
}

}  // namespace kf::headless
