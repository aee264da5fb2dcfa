// The module's end of the page's mirror of the screen (a11y_mirror.js):
// what the screen means goes to the page as JSON, announcements as text,
// both in Unicode from the program's own code page 437 table.
#include <emscripten.h>

#include <string>

#include "backends/web/web_platform.h"

EM_JS(void, kf_describe, (const char* json), {
    if (typeof kfMirror == "object") kfMirror.describe(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, kf_announce, (const char* text, int assertive), {
    if (typeof kfMirror == "object") kfMirror.announce(UTF8ToString(text), assertive != 0);
});

namespace kf::web {

namespace {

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

}  // namespace

std::string describedJson(const ScreenDescription& d) {
    std::string out = "{\"status\":[";
    for (std::size_t i = 0; i < d.status.size(); ++i) {
        out += i ? ",[" : "[";
        appendString(out, d.status[i].first);
        out += ',';
        appendString(out, d.status[i].second);
        out += ']';
    }
    out += "],\"dialogNumber\":" + std::to_string(d.dialogNumber);
    out += ",\"dialogOpen\":" + std::string(d.dialogOpen ? "true" : "false") + ",\"dialogTitle\":";
    appendString(out, d.dialogTitle);
    out += ",\"dialogTexts\":[";
    for (std::size_t i = 0; i < d.dialogTexts.size(); ++i) {
        if (i) out += ',';
        appendString(out, d.dialogTexts[i]);
    }
    out += "],\"buttons\":[";
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
        out += i ? ",{\"id\":" : "{\"id\":";
        out += std::to_string(d.buttons[i].id) + ",\"label\":";
        appendString(out, d.buttons[i].label);
        out += ",\"rect\":";
        appendRect(out, d.buttons[i].rect);
        out += ",\"note\":";
        appendString(out, d.buttons[i].note);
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
    kf_announce(utf8FromCp437(text).c_str(), urgency == Urgency::assertive ? 1 : 0);
}

}  // namespace kf::web
