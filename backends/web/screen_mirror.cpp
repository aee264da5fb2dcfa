// The module's end of the page's mirror of the screen (a11y_mirror.js):
// what the screen means goes to the page as JSON, announcements as text,
// both in Unicode from the program's own code page 437 table.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "backends/web/web_platform.h"
#include "shell/startup.h"  // the language and its numbers

EM_JS(void, kf_describe, (const char* json), {
    if (typeof kfMirror == "object") kfMirror.describe(JSON.parse(UTF8ToString(json)));
});
// The language the page chose ("de", "en", ...), for the numbers it reads out.
EM_JS(void, kf_mirror_language_code, (char* code, int size),
      { stringToUTF8(String(Module.kfLanguage || "de"), code, size); });
EM_JS(void, kf_announce, (const char* text, int assertive, int lineResult), {
    if (typeof kfMirror == "object") kfMirror.announce(UTF8ToString(text), assertive != 0, lineResult != 0);
});

namespace kf::web {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

Language pageLanguage() {
    static const Language language = [] {
        char code[16] = {};
        kf_mirror_language_code(code, sizeof code);
        return languageNamed(code).value_or(Language::german);
    }();
    return language;
}

void appendString(std::string& out, const Text& text) {
    out += '"';
    for (const char c : utf8FromCp437(text)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            constexpr const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendRect(std::string& out, const DescribedRect& r) {
    out += '[' + std::to_string(r.x1) + ',' + std::to_string(r.y1) + ',' + std::to_string(r.x2) + ',' +
           std::to_string(r.y2) + ']';
}

// A text for the mirror: its numbers as the language writes them.
void appendSpoken(std::string& out, const Text& text) { appendString(out, numbersAsSpoken(pageLanguage(), text)); }

}  // namespace

Text numbersAsSpoken(Language language, const Text& text) {
    Text out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool starts = isDigit(text[i]) && (i == 0 || !(isLetter(text[i - 1]) || text[i - 1] == '.'));
        if (!starts) {
            out += text[i++];
            continue;
        }
        std::size_t end = i, dots = 0, point = 0;
        while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) {
            if (text[end] == '.') ++dots, point = end;
            ++end;
        }
        const Text run = text.substr(i, end - i);
        if (dots == 1 && run.back() != '.')
            out += numberInSentence(language, std::strtod(run.c_str(), nullptr), static_cast<int>(end - point - 1));
        else
            out += run;
        i = end;
    }
    return out;
}

std::string describedJson(const ScreenDescription& d) {
    std::string out = "{\"status\":[";
    for (std::size_t i = 0; i < d.status.size(); ++i) {
        out += i ? ",[" : "[";
        appendString(out, d.status[i].first);
        out += ',';
        appendSpoken(out, d.status[i].second);
        out += ']';
    }
    out += "],\"dialogNumber\":" + std::to_string(d.dialogNumber);
    out += ",\"dialogOpen\":" + std::string(d.dialogOpen ? "true" : "false") + ",\"dialogTitle\":";
    appendString(out, d.dialogTitle);
    out += ",\"dialogTexts\":[";
    for (std::size_t i = 0; i < d.dialogTexts.size(); ++i) {
        if (i) out += ',';
        appendSpoken(out, d.dialogTexts[i]);
    }
    out += "],\"buttons\":[";
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
        out += i ? ",{\"id\":" : "{\"id\":";
        out += std::to_string(d.buttons[i].id) + ",\"label\":";
        appendString(out, d.buttons[i].label);
        out += ",\"rect\":";
        appendRect(out, d.buttons[i].rect);
        out += ",\"note\":";
        appendSpoken(out, d.buttons[i].note);
        out += '}';
    }
    out += "],\"cancelButton\":" + std::to_string(d.cancelButton) + ",\"field\":{\"open\":";
    out += d.field.open ? "true" : "false";
    out += ",\"label\":";
    appendString(out, d.field.label);
    out += ",\"text\":";
    appendString(out, d.field.text);
    out += ",\"rect\":";
    appendRect(out, d.field.rect);
    out += "},\"pick\":{\"open\":";
    out += d.pick.open ? "true" : "false";
    out += ",\"label\":";
    appendString(out, d.pick.label);
    out += ",\"value\":" + std::to_string(d.pick.value) + ",\"origin\":" + std::to_string(d.pick.origin) + ",\"row\":";
    appendRect(out, {d.pick.x1, d.pick.y, d.pick.x2, d.pick.y});
    out += "}}";
    return out;
}

void WebPlatform::describeScreen(const ScreenDescription& description) {
    kf_describe(describedJson(description).c_str());
}

void WebPlatform::announce(const Text& text, Urgency urgency) {
    kf_announce(utf8FromCp437(text).c_str(), urgency == Urgency::assertive ? 1 : 0, 0);
}

void WebPlatform::announceLineResult(const Text& text) { kf_announce(utf8FromCp437(text).c_str(), 0, 1); }

}  // namespace kf::web
