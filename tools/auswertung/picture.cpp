#include "tools/auswertung/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/app.h"
#include "files/file_dialogs.h"
#include "platform/null_platform.h"
#include "platform/surface.h"
#include "shell/startup.h"
#include "sim/scene.h"
#include "sim/trajectory.h"
#include "tools/auswertung/line_evaluation.h"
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

void drawScaleBarAndAxisNames(Surface& g, View view, const ToolTexts& t) {
    g.setColor(0);
    // 1 fm is one pixel across the beam in both views (in the oblique one
    // the depth is foreshortened, the width not).
    const int x0 = fieldLeft + 12, x1 = x0 + 100, y = fieldTop + fieldHeight - 16;
    g.line(x0, y, x1, y);
    for (int x : {x0, x0 + 50, x1}) g.line(x, y - (x == x0 + 50 ? 2 : 4), x, y);
    g.setTextJustify(centreText, bottomText);
    g.outTextXY((x0 + x1) / 2, y - 6, cp437("100 fm"));
    g.setTextJustify(leftText, topText);
    g.outTextXY(fieldLeft + 8, fieldTop + 6, cp437(t.tr("x: Stoßparameter p")));
    g.outTextXY(fieldLeft + 8, fieldTop + 16,
                cp437(t.tr(view == View::above ? "y: Flugrichtung" : "y: Flugrichtung, schräg")));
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

std::vector<std::uint8_t> renderLoadedDrawing(const std::vector<LineRecord>& records, View view, Language language) {
    NullPlatform platform;
    App app(platform);
    app.language = language;
    drawLoaded(app, platform, records, view);
    const Surface& g = app.gfx;
    return {g.pixels(), g.pixels() + screenWidth * screenHeight};
}

namespace {

// On paper every line gets a dash pattern of its own besides its colour,
// lengths in pixels along the line, on and off in turn; the lines marked
// "ungenau" get short dots.
const std::vector<std::vector<double>> dashPatterns = {
    {}, {8, 4}, {14, 3, 3, 3}, {4, 3}, {16, 4}, {6, 3, 2, 3}, {12, 6},
};
const std::vector<double> impreciseDots = {1, 3};

bool dashOn(const std::vector<double>& pattern, double along) {
    if (pattern.empty()) return true;
    double period = 0;
    for (double d : pattern) period += d;
    double at = std::fmod(along, period);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (at < pattern[i]) return i % 2 == 0;
        at -= pattern[i];
    }
    return true;
}

struct PaperLine {
    int number = 0;
    int colour = 0;
    LineSetup setup;
    bool imprecise = false;
    std::vector<ScreenPoint> points;
    const std::vector<double>* pattern = nullptr;
};

std::vector<PaperLine> paperLines(const std::vector<LineRecord>& records, const NucleusType& nucleus, View view) {
    std::vector<PaperLine> lines;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LineRecord& r = records[i];
        if (r.vx == 0.0) continue;
        PaperLine line;
        line.number = static_cast<int>(i + 1);
        line.colour = r.colour;
        line.setup = {particleForChargeFactor(r.chargeFactor), nucleus, r.vx, r.p, r.timeScale};
        lines.push_back(line);
    }
    std::vector<LineSetup> setups;
    for (const PaperLine& line : lines) setups.push_back(line.setup);
    const std::vector<LineEvaluation> evaluations = evaluateLines(setups);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].imprecise = isImprecise(evaluations[i].simulated);
        lines[i].points = integratorPoints(setups[i], view == View::oblique ? 15 : 0);
        lines[i].pattern = lines[i].imprecise ? &impreciseDots : &dashPatterns[i % dashPatterns.size()];
    }
    return lines;
}

bool inField(int x, int y) {
    return x >= fieldLeft && x < fieldLeft + fieldWidth && y >= fieldTop && y < fieldTop + fieldHeight;
}

// The program's line pixels put back to what lies under them (base, the
// same screen without lines), then every line plotted again through the
// same rounded points, with the gaps of its pattern.
void redrawDashed(Surface& g, const Surface& base, const std::vector<PaperLine>& lines) {
    for (const PaperLine& line : lines)
        for (const ScreenPoint& p : line.points) {
            const int x = roundHalfEven(p.x), y = roundHalfEven(p.y);
            if (inField(x, y)) g.putPixel(x, y, base.getPixel(x, y));
        }
    for (const PaperLine& line : lines) {
        double along = 0;
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            const ScreenPoint& p = line.points[i];
            if (i > 0) along += std::hypot(p.x - line.points[i - 1].x, p.y - line.points[i - 1].y);
            const int x = roundHalfEven(p.x), y = roundHalfEven(p.y);
            if (inField(x, y) && dashOn(*line.pattern, along)) g.putPixel(x, y, line.colour);
        }
    }
}

// Each line's number where it leaves the area, pulled a little inside.
void numberLineEnds(Surface& g, const std::vector<PaperLine>& lines) {
    g.setColor(0);
    for (const PaperLine& line : lines) {
        const ScreenPoint* last = nullptr;
        for (const ScreenPoint& p : line.points)
            if (inField(roundHalfEven(p.x), roundHalfEven(p.y))) last = &p;
        if (!last) continue;
        const std::string label = std::to_string(line.number);
        const int w = 8 * static_cast<int>(label.size());
        const int x = std::clamp(roundHalfEven(last->x) - w / 2, fieldLeft + 2, fieldLeft + fieldWidth - w - 2);
        const int y = std::clamp(roundHalfEven(last->y) - 4, fieldTop + 2, fieldTop + fieldHeight - 10);
        g.setTextJustify(leftText, topText);
        g.outTextXY(x, y, cp437(label));
    }
}

// Ticks every 50 fm from the centre of the nucleus along the area's bottom
// and left edge, labelled every 100 fm; outside the area when there is a
// margin for them, else just inside. Along the beam only in the view from
// above, where it is not foreshortened.
void drawTicks(Surface& g, View view, int offsetX, int offsetY, bool outside) {
    g.setColor(0);
    const int bottom = fieldTop + fieldHeight - 1 + offsetY, left = fieldLeft + offsetX;
    const int out = outside ? 1 : -1;
    for (int fm = -200; fm <= 200; fm += 50) {
        const int x = 400 + fm + offsetX;
        const int length = fm % 100 == 0 ? 3 : 2;
        g.line(x, bottom, x, bottom + out * length);
        if (fm % 100 != 0) continue;
        g.setTextJustify(centreText, outside ? topText : bottomText);
        g.outTextXY(x, bottom + out * 4, cp437(std::to_string(fm)));
    }
    if (view != View::above) return;
    for (int fm = -200; fm <= 200; fm += 50) {
        const int y = 234 - fm + offsetY;
        const int length = fm % 100 == 0 ? 5 : 3;
        g.line(left, y, left - out * length, y);
        if (fm % 100 != 0 || fm == -200) continue;
        g.setTextJustify(outside ? rightText : leftText, vCentreText);
        g.outTextXY(left - out * 7, y, cp437(std::to_string(fm)));
    }
}

// A sample of each line's pattern in its colour, its number, particle and p.
void drawPaperLegend(Surface& g, int x, int y, const std::vector<PaperLine>& lines, bool boxed, const ToolTexts& t) {
    const bool anyImprecise =
        std::any_of(lines.begin(), lines.end(), [](const PaperLine& line) { return line.imprecise; });
    const int rows = static_cast<int>(lines.size()) + 1 + (anyImprecise ? 1 : 0);
    const int width = 112;
    if (boxed) {
        g.setFillStyle(1, 3);  // the background colour, white on paper
        g.bar(x - 3, y - 3, x + width, y + rows * 10);
        g.setColor(0);
        g.rectangle(x - 3, y - 3, x + width, y + rows * 10);
    }
    g.setColor(0);
    g.setTextJustify(leftText, topText);
    g.outTextXY(x, y, cp437(t.tr("Nr   p in fm")));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PaperLine& line = lines[i];
        const int row = y + 10 * static_cast<int>(i + 1);
        for (int k = 0; k < 18; ++k)
            if (dashOn(*line.pattern, k)) {
                g.putPixel(x + k, row + 3, line.colour);
                g.putPixel(x + k, row + 4, line.colour);
            }
        char text[40];
        std::snprintf(text, sizeof text, "%2d %s %g%s", line.number, line.setup.particle.charge == -1 ? "e-" : "\xE0",
                      line.setup.p, line.imprecise ? " *" : "");
        g.setColor(0);
        Text label;
        for (const char* c = text; *c; ++c) label.push_back(static_cast<std::uint8_t>(*c));
        g.outTextXY(x + 22, row, label);
    }
    if (anyImprecise) g.outTextXY(x, y + 10 * (rows - 1), cp437(t.tr("* ungenau")));
}

}  // namespace

Picture renderPicture(const std::vector<LineRecord>& records, const PictureOptions& options) {
    NullPlatform platform;
    App app(platform);
    // The nucleus's label in the area is the program's own text.
    app.language = options.texts.language;
    drawLoaded(app, platform, records, options.view);
    Surface& g = app.gfx;
    std::vector<PaperLine> lines;
    if (options.print) {
        NullPlatform basePlatform;
        App base(basePlatform);
        base.language = app.language;
        drawLoaded(base, basePlatform, {}, options.view);
        lines = paperLines(records, app.sim.nucleus, options.view);
        redrawDashed(g, base.gfx, lines);
        g.setColor(0);
        g.circle(400, 234, app.sim.nucleus.radius + 1);
        numberLineEnds(g, lines);
    }
    if (options.fieldOnly) drawScaleBarAndAxisNames(g, options.view, options.texts);
    if (options.print && !options.fieldOnly) {
        drawTicks(g, options.view, 0, 0, false);
        drawPaperLegend(g, fieldLeft + fieldWidth - 132, fieldTop + 6, lines, true, options.texts);
    }

    // Field alone on paper: margins for the ticks (left, below) and the
    // legend (right), drawn on a canvas of their own in the same coordinates
    // as the picture.
    const bool margins = options.print && options.fieldOnly;
    const int marginLeft = margins ? printMarginLeft : 0, marginBottom = margins ? printMarginBottom : 0,
              marginRight = margins ? printMarginRight : 0;
    NullPlatform paperPlatform;
    App paper(paperPlatform);
    if (margins) {
        Surface& c = paper.gfx;
        c.setFillStyle(1, 3);
        c.bar(0, 0, screenWidth - 1, screenHeight - 1);
        drawTicks(c, options.view, marginLeft - fieldLeft, -fieldTop, true);
        drawPaperLegend(c, marginLeft + fieldWidth + 8, 6, lines, false, options.texts);
    }

    const int left = options.fieldOnly ? fieldLeft : 0, top = options.fieldOnly ? fieldTop : 0;
    const int width = (options.fieldOnly ? fieldWidth : screenWidth) + marginLeft + marginRight,
              height = (options.fieldOnly ? fieldHeight : screenHeight) + marginBottom;
    Picture picture;
    picture.width = width * options.scale;
    picture.height = height * options.scale;
    // The status panel keeps the screen's colours; only the area goes on paper.
    picture.palette.assign(palette, palette + 16);
    if (options.print) {
        const std::vector<std::uint32_t> paperColours = printPalette();
        picture.palette.insert(picture.palette.end(), paperColours.begin(), paperColours.end());
    }
    picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int px = x / options.scale, py = y / options.scale;
            const int sx = left + px - marginLeft, sy = top + py;
            const bool field = margins ? px >= marginLeft && px < marginLeft + fieldWidth && py < fieldHeight : true;
            std::uint8_t index;
            if (field) {
                index = static_cast<std::uint8_t>(g.getPixel(sx, sy));
                if (options.print && inField(sx, sy)) index = static_cast<std::uint8_t>(index + 16);
            } else {
                index = static_cast<std::uint8_t>(paper.gfx.getPixel(px, py) + 16);
            }
            picture.indices[static_cast<std::size_t>(y) * picture.width + x] = index;
        }
    return picture;
}

}  // namespace kf
