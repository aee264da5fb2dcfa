#pragma once
// The 640x480, 16-colour graphics surface and its drawing state, with the
// operations of the BGI graphics library the program calls.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace kf {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// Text justification values as SetTextJustify takes them.
enum : int { leftText = 0, centreText = 1, rightText = 2 };
enum : int { bottomText = 0, vCentreText = 1, topText = 2 };

// A saved screen rectangle (GetImage/PutImage).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class PixelPlotter;

// A text as outTextXY placed it: its first cell's column and row.
struct DrawnText {
    int left = 0;
    int top = 0;
    Text text;
    int colour = 0;
};

class Surface {
public:
    Surface();

    // Drawing state.
    void setColor(int colour);
    int color() const { return colour_; }
    void setFillStyle(int pattern, int colour);
    int fillColor() const { return fillColour_; }
    void setTextJustify(int horizontal, int vertical);
    int horizontalJustify() const { return hJustify_; }
    int verticalJustify() const { return vJustify_; }
    void setTextStyle(int font, int direction, int size);

    int getMaxX() const { return screenWidth - 1; }
    int getMaxY() const { return screenHeight - 1; }

    void clearDevice();
    // Here in the header, so that a loop putting one pixel at a time
    // (the trajectory) makes no call for it.
    void putPixel(int x, int y, int colour) {
        if (!onScreen(x, y)) return;
        pixels_[static_cast<std::size_t>(y) * screenWidth + x] = static_cast<std::uint8_t>(colour & 0x0F);
        ++generation_;
    }
    int getPixel(int x, int y) const;
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    void bar(int x1, int y1, int x2, int y2);
    void circle(int x, int y, int radius);
    void pieSlice(int x, int y, int startAngle, int endAngle, int radius);

    // Text anchors (8x8 cells, w = 8 * length):
    //   horizontal left: columns x .. x+w-1; centre: x-w/2 .. x-w/2+w-1;
    //              right: x-w .. x-1
    //   vertical top: rows y .. y+7; centre: y-4 .. y+3; bottom: y-7 .. y
    void outTextXY(int x, int y, const Text& text);
    // Told of every text drawn, where it stands and in which colour: how a
    // description of the screen learns what a dialog wrote, and how the
    // tests check where the texts of a translation stand.
    using TextListener = std::function<void(const DrawnText&)>;
    void setTextListener(TextListener listener) { textListener_ = std::move(listener); }

    std::size_t imageSize(int x1, int y1, int x2, int y2) const;
    void getImage(int x1, int y1, int x2, int y2, Image& image) const;
    void putImage(int x, int y, const Image& image, int mode);

    const std::uint8_t* pixels() const { return pixels_.data(); }
    // Bumped on every change, so a backend presents only when needed.
    std::uint64_t generation() const { return generation_; }

    static bool onScreen(int x, int y) {
        // One unsigned compare per axis also rejects negative coordinates.
        return static_cast<unsigned>(x) < static_cast<unsigned>(screenWidth) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(screenHeight);
    }

private:
    friend class PixelPlotter;

    void plot(int x, int y, int colour);
    void hline(int x1, int x2, int y, int colour);

    std::vector<std::uint8_t> pixels_;
    int colour_ = 15;
    int fillColour_ = 15;
    int hJustify_ = leftText;
    int vJustify_ = topText;
    std::uint64_t generation_ = 0;
    TextListener textListener_;
};

// putPixel for a loop that puts many pixels and calls out only now and then
// (the trajectory: a pixel a pass, a progress call every so many). The
// pixels are the same as putPixel's; the buffer's address is taken once, and
// the generation moves on at flush() rather than with every pixel. A store
// through a byte pointer may alias anything, so with putPixel the compiler
// reloads the buffer's address and loads, bumps and stores the generation on
// every pass. Call flush() before anything that may look at the surface (a
// wait, a progress call); the destructor flushes too. Nothing else may draw
// on the surface while a plotter is in use.
class PixelPlotter {
public:
    explicit PixelPlotter(Surface& surface) : surface_(surface), pixels_(surface.pixels_.data()) {}
    ~PixelPlotter() { flush(); }
    PixelPlotter(const PixelPlotter&) = delete;
    PixelPlotter& operator=(const PixelPlotter&) = delete;

    void put(int x, int y, int colour) {
        if (!Surface::onScreen(x, y)) return;
        pixels_[static_cast<std::size_t>(y) * screenWidth + x] = static_cast<std::uint8_t>(colour & 0x0F);
        changed_ = true;
    }
    void flush() {
        if (changed_) ++surface_.generation_;
        changed_ = false;
    }

private:
    Surface& surface_;
    std::uint8_t* pixels_;
    bool changed_ = false;
};

// The 16-colour palette as 0xRRGGBB.
extern const std::uint32_t palette[16];

// The 8x8 code page 437 glyphs, row 0 first, bit 7 the leftmost pixel.
extern const std::uint8_t fontGlyphs[256][8];

}  // namespace kf
