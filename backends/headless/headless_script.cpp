#include "backends/headless/headless_script.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "platform/platform.h"
#include "platform/text.h"

namespace kf::headless {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<int> wholeNumber(std::string_view word) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

class LineParser {
public:
    LineParser(int line, std::string_view args) : line_(line), args_(args), words_(words(args)) {}

    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

    void expectWords(std::size_t count, const char* usage) const {
        if (words_.size() != count) fail(std::string("usage: ") + usage);
    }

    int integer(std::size_t index) const {
        const std::string_view word = words_[index];
        const std::optional<int> value = wholeNumber(word);
        if (!value) fail("not a whole number: \"" + std::string(word) + "\"");
        return *value;
    }

    int button(std::size_t index) const {
        const std::string_view word = words_[index];
        if (word == "left") return 0;
        if (word == "right") return 1;
        if (word == "middle") return 2;
        fail("unknown button \"" + std::string(word) + "\" (left, right or middle)");
    }

    // One character of the script as the code page 437 code the program
    // gets from its keyboard.
    std::uint8_t character(std::string_view text, std::size_t& pos) const {
        const char32_t ch = decodeUtf8(text, pos);
        const int code = unicodeToCp437(ch);
        if (code < 0 || ch == 0xFFFD) fail("character without a code page 437 code");
        return static_cast<std::uint8_t>(code);
    }

    std::uint8_t key(std::size_t index) const {
        const std::string_view word = words_[index];
        if (equalsIgnoringCase(word, "Enter")) return keyEnter;
        if (equalsIgnoringCase(word, "Esc")) return keyEscape;
        if (equalsIgnoringCase(word, "Backspace")) return keyBackspace;
        if (equalsIgnoringCase(word, "Space")) return ' ';
        std::size_t pos = 0;
        const std::uint8_t code = character(word, pos);
        if (pos != word.size())
            fail("unknown key \"" + std::string(word) + "\" (Enter, Esc, Backspace, Space or a single character)");
        return code;
    }

    std::string fileName() const {
        const std::string_view name = trimmed(args_);
        if (name.empty()) fail("a file name is missing");
        return std::string(name);
    }

    // A button's German label: the rest of the line, in double quotes or not.
    std::string label() const {
        std::string_view text = trimmed(args_);
        if (!text.empty() && text.front() == '"') {
            if (text.size() < 2 || text.back() != '"') fail("a label in quotes needs its closing quote");
            text = trimmed(text.substr(1, text.size() - 2));
        }
        if (text.empty()) fail("usage: klick LABEL or klick X Y");
        if (text.find('"') != std::string_view::npos) fail("a label has no double quote inside");
        return std::string(text);
    }

    bool twoWholeNumbers() const { return words_.size() == 2 && wholeNumber(words_[0]) && wholeNumber(words_[1]); }

    const std::vector<std::string_view>& args() const { return words_; }

private:
    int line_;
    std::string_view args_;
    std::vector<std::string_view> words_;
};

}  // namespace

Script parseScript(std::string_view text) {
    Script script;
    bool first = true;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::string_view line = raw;
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
        if (trimmed(line).empty() || line.front() == '#') continue;

        std::size_t blank = 0;
        while (blank < line.size() && !isBlank(line[blank])) ++blank;
        const std::string_view word = line.substr(0, blank);
        // The rest of the line after the first blank, as it stands.
        const std::string_view rest = blank < line.size() ? line.substr(blank + 1) : std::string_view();
        LineParser parser(lineNumber, rest);

        ScriptCommand command;
        command.line = lineNumber;
        auto add = [&](CommandKind kind) {
            command.kind = kind;
            script.commands.push_back(command);
        };

        if (word == "mouse") {
            parser.expectWords(1, "mouse none");
            if (parser.args()[0] != "none") parser.fail("usage: mouse none");
            if (!first) parser.fail("\"mouse none\" must be the first command");
            script.mousePresent = false;
        } else if (word == "move" || word == "click") {
            parser.expectWords(2, word == "move" ? "move X Y" : "click X Y");
            command.x = parser.integer(0);
            command.y = parser.integer(1);
            add(CommandKind::move);
            if (word == "click") {
                command.button = 0;
                add(CommandKind::down);
                add(CommandKind::up);
            }
        } else if (word == "klick") {
            if (parser.twoWholeNumbers()) {
                command.x = parser.integer(0);
                command.y = parser.integer(1);
            } else {
                command.label = parser.label();
            }
            add(CommandKind::move);
            command.label.clear();
            add(CommandKind::down);
            add(CommandKind::up);
        } else if (word == "down" || word == "up") {
            parser.expectWords(1, word == "down" ? "down left|right|middle" : "up left|right|middle");
            command.button = parser.button(0);
            add(word == "down" ? CommandKind::down : CommandKind::up);
        } else if (word == "key") {
            parser.expectWords(1, "key Enter|Esc|Backspace|Space|CHARACTER");
            command.key = parser.key(0);
            add(CommandKind::key);
        } else if (word == "type") {
            if (rest.empty()) parser.fail("usage: type TEXT");
            for (std::size_t pos = 0; pos < rest.size();) {
                command.key = parser.character(rest, pos);
                add(CommandKind::key);
            }
        } else if (word == "shot" || word == "dump") {
            command.file = parser.fileName();
            add(word == "shot" ? CommandKind::shot : CommandKind::dump);
        } else if (word == "pointer") {
            parser.expectWords(0, "pointer");
            add(CommandKind::pointer);
        } else {
            parser.fail("unknown command \"" + std::string(word) + "\"");
        }
        first = false;
    }
    return script;
}

}  // namespace kf::headless
