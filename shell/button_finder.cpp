#include "shell/button_finder.h"

#include "core/app.h"
#include "core/layout.h"
#include "shell/startup.h"

namespace kf {

Platform::ButtonSpot findButton(const App& app, std::string_view germanLabel) {
    const layout::DialogLayout& screen = app.dialog.shown ? *app.dialog.shown : layout::menu;
    Platform::ButtonSpot spot;
    if (const layout::ButtonPlace* b = screen.find(germanLabel)) {
        spot.found = true;
        spot.x = b->rect.centreX();
        spot.y = b->rect.centreY();
        return spot;
    }
    spot.shown = std::string("screen \"") + screen.name + "\" (its buttons:";
    for (const layout::ButtonPlace& b : screen.buttons)
        spot.shown += (&b == &screen.buttons.front() ? " \"" : ", \"") + b.germanLabel() + "\"";
    spot.shown += ")";
    return spot;
}

namespace {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string numbers(std::initializer_list<int> values) {
    std::string out = "[";
    for (const int v : values) out += (out.size() > 1 ? ", " : "") + std::to_string(v);
    return out + "]";
}

std::string numbers(const layout::Rect& r) { return numbers({r.x1, r.y1, r.x2, r.y2}); }

}  // namespace

std::string buttonLayoutJson() {
    std::string out = "{\n";
    bool firstScreen = true;
    for (const layout::DialogLayout* screen : layout::screens) {
        out += firstScreen ? "" : ",\n";
        firstScreen = false;
        out += "  " + quoted(screen->name) + ": {\"frame\": " + numbers(screen->frame) + ", \"buttons\": [";
        bool firstButton = true;
        for (const layout::ButtonPlace& b : screen->buttons) {
            out += firstButton ? "\n" : ",\n";
            firstButton = false;
            out += "    {\"id\": " + std::to_string(b.id) + ", \"label\": " + quoted(b.germanLabel()) +
                   ", \"rect\": " + numbers(b.rect) + ", \"centre\": " + numbers({b.rect.centreX(), b.rect.centreY()}) +
                   "}";
        }
        out += "]}";
    }
    return out + "\n}\n";
}

}  // namespace kf
