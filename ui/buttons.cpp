#include "ui/buttons.h"

#include "core/app.h"
#include "ui/mouse.h"
#include "ui/screen_meaning.h"

namespace kf {

std::int16_t midpoint(int a, int b) {
    const auto a16 = static_cast<std::int16_t>(a);
    const auto b16 = static_cast<std::int16_t>(b);
    const auto difference = static_cast<std::int16_t>(b16 - a16);
    return static_cast<std::int16_t>(a16 + difference / 2);
}

namespace {

bool contains(const Button& b, int x, int y) { return b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2; }

}  // namespace

void defineButton(App& app, int id, std::string_view label, std::uint8_t pressed, int x1, int y1, int x2, int y2) {
    Button& b = app.buttons[id];
    b.label = truncated(label, 8);
    b.pressed = pressed;
    b.x1 = static_cast<std::int16_t>(x1);
    b.y1 = static_cast<std::int16_t>(y1);
    b.x2 = static_cast<std::int16_t>(x2);
    b.y2 = static_cast<std::int16_t>(y2);
}

void defineButtons(App& app, const layout::DialogLayout& screen) {
    for (const layout::ButtonPlace& b : screen.buttons) {
        const Text label = b.number ? tr(app, b.label, {Text(1, b.number)}) : tr(app, b.label);
        defineButton(app, b.id, label, 0, b.rect.x1, b.rect.y1, b.rect.x2, b.rect.y2);
    }
}

void drawButtons(App& app, const layout::DialogLayout& screen) {
    for (const layout::ButtonPlace& b : screen.buttons) drawButton(app, b.id);
}

void placeButtons(App& app, const layout::DialogLayout& screen) {
    defineButtons(app, screen);
    drawButtons(app, screen);
}

void drawButton(App& app, int id) {
    const Button& b = app.buttons[id];
    Surface& g = app.gfx;
    const int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;

    mouseHide(app);
    g.setFillStyle(1, 7);
    g.bar(x1 + 2, y1 + 2, x2 - 2, y2 - 2);

    // The outer ring leaves out its four corner pixels, so a button sits
    // rounded on whatever lies behind it.
    g.setColor(0);
    g.rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    g.line(x1, y1 + 1, x1, y2 - 1);
    g.line(x1 + 1, y1, x2 - 1, y1);
    g.line(x1 + 1, y2, x2 - 1, y2);
    g.line(x2, y1 + 1, x2, y2 - 1);

    int labelTop;
    if (b.pressed != 1) {
        g.setColor(15);
        g.line(x1 + 2, y1 + 2, x2 - 2, y1 + 2);
        g.line(x1 + 2, y1 + 2, x1 + 2, y2 - 2);
        g.line(x1 + 3, y1 + 3, x2 - 3, y1 + 3);
        g.line(x1 + 3, y1 + 3, x1 + 3, y2 - 3);
        g.setColor(8);
        g.line(x1 + 2, y2 - 2, x2 - 2, y2 - 2);
        g.line(x2 - 2, y2 - 2, x2 - 2, y1 + 2);
        g.line(x1 + 3, y2 - 3, x2 - 3, y2 - 3);
        g.line(x2 - 3, y2 - 3, x2 - 3, y1 + 3);
        labelTop = y1 + 6;
    } else {
        g.setColor(8);
        g.line(x1 + 2, y1 + 2, x2 - 2, y1 + 2);
        g.line(x1 + 2, y1 + 2, x1 + 2, y2 - 2);
        labelTop = y1 + 7;
    }

    g.setColor(0);
    g.setTextJustify(centreText, topText);
    g.outTextXY(midpoint(x1, x2), labelTop, b.label);
    g.setTextJustify(leftText, topText);
    mouseShow(app);
}

void waitForButton(App& app, int first, int last) {
    describeScreen(app, first, last);
    for (;;) {
        // A press counts only when it begins on a button of the range with
        // the left button alone; of overlapping buttons the highest id wins.
        for (;;) {
            mouseReadPresses(app, 0);
            if (app.mouse.pressButtons != 1) continue;
            bool hit = false;
            for (int id = first; id <= last; ++id) {
                if (contains(app.buttons[id], app.mouse.x, app.mouse.y)) {
                    app.selectedButton = static_cast<std::uint8_t>(id);
                    hit = true;
                }
            }
            if (hit) break;
        }

        const int id = app.selectedButton;
        Button& b = app.buttons[id];
        b.pressed = 1;
        drawButton(app, id);

        do {
            mouseReadState(app);
            const bool inside = contains(b, app.mouse.x, app.mouse.y);
            if (!inside && b.pressed == 1) {
                b.pressed = 0;
                drawButton(app, id);
            } else if (inside && b.pressed != 1) {
                b.pressed = 1;
                drawButton(app, id);
            }
        } while (app.mouse.buttons != 0);

        if (contains(b, app.mouse.x, app.mouse.y)) {
            b.pressed = 0;
            drawButton(app, id);
            return;
        }
    }
}

}  // namespace kf
