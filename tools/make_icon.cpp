// Draws the program's icons. The large one is drawn by the program's own
// integrator: a few alpha particles scattered at the gold nucleus, cut out
// around the nucleus. Scaled down, its thin lines vanish and only the yellow
// dot is left, so the small sizes are pixel art of their own, one picture
// per size: the nucleus, one thick repelled line and its start point.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/app.h"
#include "platform/null_platform.h"
#include "platform/png_writer.h"
#include "sim/line_command.h"
#include "sim/scene.h"
#include "ui/main_screen.h"

namespace {

// '.' drawing area (cyan), 'Y' nucleus (yellow), '#' the line and its start
// point (black, the first line's colour).
// clang-format off
constexpr const char* icon16[] = {
    "................",
    "##..............",
    "###.......YY....",
    ".###....YYYYYY..",
    "..###...YYYYYY..",
    "...##..YYYYYYYY.",
    "...##..YYYYYYYY.",
    "...##...YYYYYY..",
    "....##..YYYYYY..",
    "....##....YY....",
    "....##..........",
    "....##..........",
    "...####.........",
    "..######........",
    "..######........",
    "...####.........",
};

constexpr const char* icon24[] = {
    "#.......................",
    "##......................",
    "###.....................",
    "####....................",
    ".####.........YYYY......",
    "..###.......YYYYYYYY....",
    "...###......YYYYYYYY....",
    "...####....YYYYYYYYYY...",
    "....###....YYYYYYYYYY...",
    "....###....YYYYYYYYYY...",
    ".....###...YYYYYYYYYY...",
    ".....###....YYYYYYYY....",
    ".....###....YYYYYYYY....",
    ".....###......YYYY......",
    "......###...............",
    "......###...............",
    "......###...............",
    "......###...............",
    ".....#####..............",
    "....#######.............",
    "....#######.............",
    ".....#####..............",
    "......###...............",
    "........................",
};

constexpr const char* icon32[] = {
    "................................",
    "##..............................",
    "###.............................",
    "####............................",
    "#####...........................",
    ".#####..............YY..........",
    "..#####..........YYYYYYYY.......",
    "...####.........YYYYYYYYYY......",
    "....####.......YYYYYYYYYYYY.....",
    "....####.......YYYYYYYYYYYY.....",
    ".....####......YYYYYYYYYYYY.....",
    ".....####.....YYYYYYYYYYYYYY....",
    "......####....YYYYYYYYYYYYYY....",
    "......####.....YYYYYYYYYYYY.....",
    ".......###.....YYYYYYYYYYYY.....",
    ".......####....YYYYYYYYYYYY.....",
    ".......####.....YYYYYYYYYY......",
    "........###......YYYYYYYY.......",
    "........###.........YY..........",
    "........####....................",
    "........####....................",
    "........####....................",
    ".........###....................",
    "........#####...................",
    ".......#######..................",
    "......#########.................",
    "......#########.................",
    "......#########.................",
    "......#########.................",
    ".......#######..................",
    "........#####...................",
    "................................",
};

constexpr const char* icon48[] = {
    "................................................",
    "#...............................................",
    "###.............................................",
    "####............................................",
    "#####...........................................",
    "######..........................................",
    "#######.........................................",
    ".#######........................................",
    "..#######....................YYYYYY.............",
    "...######..................YYYYYYYYYY...........",
    "....######...............YYYYYYYYYYYYYY.........",
    ".....######.............YYYYYYYYYYYYYYYY........",
    ".....######.............YYYYYYYYYYYYYYYY........",
    "......######...........YYYYYYYYYYYYYYYYYY.......",
    ".......#####...........YYYYYYYYYYYYYYYYYY.......",
    ".......######.........YYYYYYYYYYYYYYYYYYYY......",
    "........#####.........YYYYYYYYYYYYYYYYYYYY......",
    "........######........YYYYYYYYYYYYYYYYYYYY......",
    ".........#####........YYYYYYYYYYYYYYYYYYYY......",
    ".........#####........YYYYYYYYYYYYYYYYYYYY......",
    "..........#####.......YYYYYYYYYYYYYYYYYYYY......",
    "..........#####........YYYYYYYYYYYYYYYYYY.......",
    "..........#####........YYYYYYYYYYYYYYYYYY.......",
    "..........######........YYYYYYYYYYYYYYYY........",
    "...........#####........YYYYYYYYYYYYYYYY........",
    "...........#####.........YYYYYYYYYYYYYY.........",
    "...........#####...........YYYYYYYYYY...........",
    "...........#####.............YYYYYY.............",
    "...........######...............................",
    "............#####...............................",
    "............#####...............................",
    "............#####...............................",
    "............#####...............................",
    "............#####...............................",
    "............#####...............................",
    "............#####...............................",
    "..........#########.............................",
    ".........###########............................",
    ".........###########............................",
    "........#############...........................",
    "........#############...........................",
    "........#############...........................",
    "........#############...........................",
    ".........###########............................",
    ".........###########............................",
    "..........#########.............................",
    "............#####...............................",
    "................................................",
};
// clang-format on

bool writeArt(const char* path, const char* const* rows, int size) {
    std::vector<std::uint8_t> icon(size * size);
    for (int y = 0; y < size; ++y) {
        if (static_cast<int>(std::strlen(rows[y])) != size) return false;
        for (int x = 0; x < size; ++x) {
            const char c = rows[y][x];
            icon[y * size + x] = c == 'Y' ? 14 : c == '#' ? 0 : 3;
        }
    }
    return kf::writeIndexedPng(path, icon.data(), size, size);
}

// The large picture: the scattered lines around the nucleus, the screen's
// pixels `scale` times as wide, a square of `size` pixels below the same top
// row and about the same middle column as the 128 pixel icon (the tablet's
// and the web app's icons are that picture, a little closer in at 180 and
// 192, whole pixels at every size).
bool writeLarge(const char* path, int size, int scale) {
    kf::NullPlatform platform;
    kf::App app(platform);
    app.maxX = 639;
    app.maxY = 479;
    kf::setDefaultState(app.sim);
    kf::clearDrawingArea(app);
    app.sim.vx = 60;
    for (double p : {-60.0, -30.0, -12.0, 0.5, 12.0, 30.0, 60.0}) {
        app.sim.p = p;
        kf::simulateLine(app);
    }
    kf::clearDrawingArea(app);  // only the lines of the second pass stay: one colour each
    app.sim.lineColour = 0;
    for (double p : {-60.0, -30.0, -12.0, 0.5, 12.0, 30.0, 60.0}) {
        app.sim.p = p;
        kf::simulateLine(app);
    }
    app.gfx.setColor(14);
    app.gfx.setFillStyle(1, 14);
    app.gfx.pieSlice(kf::scene::nucleusX, kf::scene::nucleusY, 0, 360, 12);

    constexpr int centreX = 400, top = 214;
    const int crop = size / scale, left = centreX - crop / 2;
    std::vector<std::uint8_t> icon(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon[y * size + x] = static_cast<std::uint8_t>(app.gfx.getPixel(left + x / scale, top + y / scale));
    return kf::writeIndexedPng(path, icon.data(), size, size);
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    bool written = false;
    switch (size) {
        case 16: written = writeArt(argv[2], icon16, 16); break;
        case 24: written = writeArt(argv[2], icon24, 24); break;
        case 32: written = writeArt(argv[2], icon32, 32); break;
        case 48: written = writeArt(argv[2], icon48, 48); break;
        case 128: written = writeLarge(argv[2], 128, 1); break;
        // The apple-touch-icon and the web app's icons (backends/web/icon-*.png).
        case 180: written = writeLarge(argv[2], 180, 2); break;
        case 192: written = writeLarge(argv[2], 192, 2); break;
        case 512: written = writeLarge(argv[2], 512, 4); break;
        default: std::fprintf(stderr, "usage: make_icon 16|24|32|48|128|180|192|512 OUTPUT.png\n"); return 2;
    }
    return written ? 0 : 1;
}
