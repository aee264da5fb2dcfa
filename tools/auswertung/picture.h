#pragma once
// The main program's screen after loading a slot file, for worksheets: as
// the screen shows it, or prepared for paper.
#include <cstdint>
#include <string>
#include <vector>

#include "core/simulation_state.h"
#include "tools/auswertung/tool_texts.h"

namespace kf {

enum class View { above, oblique };

// 640 x 480 palette indices, row by row: the screen as the program shows it
// right after start-up, a change to the given view and the load of these
// records, in the program's `language`.
std::vector<std::uint8_t> renderLoadedDrawing(const std::vector<LineRecord>& records, View view,
                                              Language language = Language::german);

// The drawing area: columns 167..633, rows 6..473.
constexpr int fieldLeft = 167;
constexpr int fieldTop = 6;
constexpr int fieldWidth = 467;
constexpr int fieldHeight = 468;

// Margins of the area alone on paper: ticks left and below, the legend on
// the right.
constexpr int printMarginLeft = 44;
constexpr int printMarginBottom = 12;
constexpr int printMarginRight = 124;

struct PictureOptions {
    View view = View::above;
    bool fieldOnly = false;  // the drawing area alone, with a scale bar and the axis names
    bool print = false;      // white paper; the colours that vanish on it drawn darker, the nucleus outlined
    int scale = 1;           // each pixel scale x scale
    ToolTexts texts;         // the language of the labels
};

struct Picture {
    std::vector<std::uint8_t> indices;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB per index
};

// The colour a palette index takes on paper (0xRRGGBB): the cyan
// background white, and every colour brighter than luma 150 of 255 (white,
// yellow, light grey, light green, light cyan, light magenta) darker, so
// that no line is lighter than 60 % grey on white.
std::uint32_t printRgb(int index);
constexpr int printLumaLimit = 150;
int luma(std::uint32_t rgb);  // 0.299 R + 0.587 G + 0.114 B, rounded

Picture renderPicture(const std::vector<LineRecord>& records, const PictureOptions& options);

}  // namespace kf
