#include "ui/dialog.h"

#include <new>

#include "core/app.h"
#include "core/runtime_error.h"
#include "ui/buttons.h"
#include "ui/mouse.h"
#include "ui/screen_meaning.h"

namespace kf {

namespace {

void openDialog(App& app, int x1, int y1, int x2, int y2) {
    Surface& g = app.gfx;
    // The position of the last mouse read; the driver is not asked again.
    app.dialog.savedPointer = {app.mouse.x, app.mouse.y};
    ++app.dialog.openCount;

    try {
        auto background = std::make_unique<Image>();
        background->pixels.reserve(g.imageSize(x1, y1, x2, y2));
        app.dialog.background = std::move(background);
    } catch (const std::bad_alloc&) {
        runtimeError(app, errorHeapOverflow);
    }

    mouseHide(app);
    g.getImage(x1, y1, x2, y2, *app.dialog.background);

    g.setFillStyle(1, 15);
    g.bar(x1 + 3, y1 + 3, x2 - 6, y2 - 6);

    g.setColor(1);
    g.line(x1, y1, x1, y2 - 3);
    g.line(x1 + 1, y1 + 1, x1 + 1, y2 - 4);
    g.line(x1 + 2, y1 + 2, x1 + 2, y2 - 5);
    g.line(x2 - 3, y1, x2 - 3, y2 - 3);
    g.line(x2 - 4, y1 + 1, x2 - 4, y2 - 4);
    g.line(x2 - 5, y1 + 2, x2 - 5, y2 - 5);
    g.line(x1, y2 - 3, x2 - 3, y2 - 3);
    g.line(x1 + 1, y2 - 4, x2 - 4, y2 - 4);
    g.line(x1 + 2, y2 - 5, x2 - 5, y2 - 5);

    g.setFillStyle(1, 1);
    g.bar(x1, y1, x2 - 3, y1 + 19);

    // The shadow leaves the corners next to it as they were.
    g.setColor(0);
    g.line(x1 + 4, y2, x2, y2);
    g.line(x1 + 4, y2 - 1, x2, y2 - 1);
    g.line(x1 + 4, y2 - 2, x2, y2 - 2);
    g.line(x2, y1 + 4, x2, y2);
    g.line(x2 - 1, y1 + 4, x2 - 1, y2);
    g.line(x2 - 2, y1 + 4, x2 - 2, y2);

    g.setTextJustify(centreText, topText);
    g.setColor(15);
    const int id = app.selectedButton;
    const Text label = (id >= 1 && id <= buttonCount) ? app.buttons[id].label : Text();
    g.outTextXY(midpoint(x1, x2), y1 + 6, tr(app, "\" %s \"", {label}));
    g.setTextJustify(leftText, topText);
    noteDialogOpened(app, x1, y1, x2, y2);

    // Placed while the old range is still in force; the new range then
    // moves it to the nearest point of the dialog if it had to stop short.
    mouseSetPosition(app, static_cast<std::uint16_t>(midpoint(x1, x2)), static_cast<std::uint16_t>(midpoint(y1, y2)));
    mouseSetXRange(app, static_cast<std::uint16_t>(x1), static_cast<std::uint16_t>(x2));
    mouseSetYRange(app, static_cast<std::uint16_t>(y1), static_cast<std::uint16_t>(y2));

    g.setColor(0);
    g.setTextJustify(centreText, topText);
}

void closeDialog(App& app, int x1, int y1) {
    Surface& g = app.gfx;
    mouseHide(app);
    if (app.dialog.background) g.putImage(x1, y1, *app.dialog.background, 0);
    mouseSetXRange(app, 0, static_cast<std::uint16_t>(app.maxX - 2));
    mouseSetYRange(app, 0, static_cast<std::uint16_t>(app.maxY - 2));
    mouseSetPosition(app, static_cast<std::uint16_t>(app.dialog.savedPointer.x),
                     static_cast<std::uint16_t>(app.dialog.savedPointer.y));
    mouseShow(app);
    app.dialog.background.reset();
    --app.dialog.openCount;
    noteDialogClosed(app);
}

}  // namespace

void openDialog(App& app, const layout::DialogLayout& screen) {
    app.dialog.shown = &screen;
    openDialog(app, screen.frame.x1, screen.frame.y1, screen.frame.x2, screen.frame.y2);
}

void closeDialog(App& app, const layout::DialogLayout& screen) {
    closeDialog(app, screen.frame.x1, screen.frame.y1);
    app.dialog.shown = nullptr;
}

}  // namespace kf
