#include "tools/auswertung/picture.h"

#include <cmath>
#include <iterator>

#include "core/app.h"
#include "files/file_dialogs.h"
#include "platform/null_platform.h"
#include "platform/surface.h"
#include "shell/startup.h"
#include "sim/scene.h"
#include "ui/main_screen.h"

namespace kf {

namespace {

// The screen after the load, left in app for whatever is drawn on top.
void drawLoaded(App& app, NullPlatform& platform, const std::vector<LineRecord>& records, View view) {
    Surface& g = app.gfx;
    // What start-up leaves once the screen is open; the driver file and the
    // mouse play no part in the pixels.
    app.currentDirectory = platform.currentDirectory();
    app.maxX = g.getMaxX();
    app.maxY = g.getMaxY();
    defineMenuButtons(app);
    setDefaultState(app.sim);
    drawFirstScreen(app);

    if (view == View::oblique) {
        // "Ansicht", "schräg", "Okay" with no line drawn yet: the dialog has
        // nothing to replay and restores what it covered.
        SimulationState& s = app.sim;
        setView(s, Perspective::oblique);
        clearDrawingArea(app);
        drawScene(app);
        drawStatusPanel(app);
    }

    replayRecords(app, records);
    drawStatusPanel(app);
}

// On paper the picture has a palette of its own: the screen's sixteen
// entries as printRgb gives them.
std::vector<std::uint32_t> printPalette() {
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 16; ++i) colours.push_back(printRgb(i));
    return colours;
}

void drawScaleBarAndAxisNames(Surface& g, View view) {
    g.setColor(0);
    // 1 fm is one pixel across the beam in both views (in the oblique one
    // the depth is foreshortened, the width not).
    const int x0 = fieldLeft + 12, x1 = x0 + 100, y = fieldTop + fieldHeight - 16;
    g.line(x0, y, x1, y);
    for (int x : {x0, x0 + 50, x1}) g.line(x, y - (x == x0 + 50 ? 2 : 4), x, y);
    g.setTextJustify(centreText, bottomText);
    g.outTextXY((x0 + x1) / 2, y - 6, cp437("100 fm"));
    g.setTextJustify(leftText, topText);
    g.outTextXY(fieldLeft + 8, fieldTop + 6, cp437("x: Stoßparameter p"));
    g.outTextXY(fieldLeft + 8, fieldTop + 16,
                cp437(view == View::above ? "y: Flugrichtung" : "y: Flugrichtung, schräg"));
}

}  // namespace

int luma(std::uint32_t rgb) {
    return static_cast<int>(std::lround(0.299 * (rgb >> 16 & 0xFF) + 0.587 * (rgb >> 8 & 0xFF) + 0.114 * (rgb & 0xFF)));
}

std::uint32_t printRgb(int index) {
    switch (index) {
        case 3: return 0xFFFFFF;   // the background becomes paper
        case 7: return 0x646464;   // light grey
        case 10: return 0x1E9628;  // light green
        case 11: return 0x00879B;  // light cyan
        case 13: return 0xB432B4;  // light magenta
        case 14: return 0xB08C00;  // yellow
        case 15: return 0x8C8C8C;  // white
        default: return palette[index & 15];
    }
}

std::vector<std::uint8_t> renderLoadedDrawing(const std::vector<LineRecord>& records, View view) {
    NullPlatform platform;
    App app(platform);
    drawLoaded(app, platform, records, view);
    const Surface& g = app.gfx;
    return {g.pixels(), g.pixels() + screenWidth * screenHeight};
}

Picture renderPicture(const std::vector<LineRecord>& records, const PictureOptions& options) {
    NullPlatform platform;
    App app(platform);
    drawLoaded(app, platform, records, options.view);
    Surface& g = app.gfx;
    if (options.print) {
        g.setColor(0);
        g.circle(400, 234, app.sim.nucleus.radius + 1);
    }
    if (options.fieldOnly) drawScaleBarAndAxisNames(g, options.view);

    const int left = options.fieldOnly ? fieldLeft : 0, top = options.fieldOnly ? fieldTop : 0;
    const int width = options.fieldOnly ? fieldWidth : screenWidth,
              height = options.fieldOnly ? fieldHeight : screenHeight;
    auto inField = [](int x, int y) {
        return x >= fieldLeft && x < fieldLeft + fieldWidth && y >= fieldTop && y < fieldTop + fieldHeight;
    };
    Picture picture;
    picture.width = width * options.scale;
    picture.height = height * options.scale;
    // The status panel keeps the screen's colours; only the area goes on paper.
    picture.palette.assign(palette, palette + 16);
    if (options.print) {
        const std::vector<std::uint32_t> paper = printPalette();
        picture.palette.insert(picture.palette.end(), paper.begin(), paper.end());
    }
    picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int sx = left + x / options.scale, sy = top + y / options.scale;
            std::uint8_t index = static_cast<std::uint8_t>(g.getPixel(sx, sy));
            if (options.print && inField(sx, sy)) index = static_cast<std::uint8_t>(index + 16);
            picture.indices[static_cast<std::size_t>(y) * picture.width + x] = index;
        }
    return picture;
}

}  // namespace kf
