#include "platform/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace kf {

const std::uint32_t palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// Calls visit(dx, dy) for the outline of a circle of the given radius around
// the origin: the midpoint algorithm, one octant computed and mirrored into
// the other seven. Radius 0 is the centre alone. Pixels on the octant borders
// are visited more than once, which is harmless for plotting.
template <typename Visit>
void circleOutline(int radius, Visit visit) {
    int x = radius;
    int y = 0;
    int err = 1 - radius;
    while (x >= y) {
        visit(x, y), visit(y, x), visit(-y, x), visit(-x, y);
        visit(-x, -y), visit(-y, -x), visit(y, -x), visit(x, -y);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

// Half-widths of the disc, row by row: for each dy in -r..r the largest |dx|
// of an outline pixel in that row (index dy + r).
std::vector<int> discHalfWidths(int radius) {
    std::vector<int> half(2 * radius + 1, 0);
    circleOutline(radius, [&](int dx, int dy) {
        int& h = half[dy + radius];
        h = std::max(h, std::abs(dx));
    });
    return half;
}

// Angle of (dx, dy) in degrees 0..360, counter-clockwise from the positive x
// axis with y pointing up, as the BGI measures pie slices.
double angleOf(int dx, int dy) {
    double a = std::atan2(-static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
    return a < 0 ? a + 360.0 : a;
}

}  // namespace

Surface::Surface() : pixels_(static_cast<std::size_t>(screenWidth) * screenHeight, 0) {}

void Surface::setColor(int colour) { colour_ = colour & 0x0F; }

// Only the solid pattern exists; the pattern argument is accepted and ignored.
void Surface::setFillStyle(int /*pattern*/, int colour) { fillColour_ = colour & 0x0F; }

void Surface::setTextJustify(int horizontal, int vertical) {
    // Out-of-range values leave the justification as it was, as the BGI does.
    if (horizontal >= leftText && horizontal <= rightText) hJustify_ = horizontal;
    if (vertical >= bottomText && vertical <= topText) vJustify_ = vertical;
}

// Only the 8x8 default font exists, so there is nothing to switch.
void Surface::setTextStyle(int /*font*/, int /*direction*/, int /*size*/) {}

void Surface::clearDevice() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    ++generation_;
}

void Surface::plot(int x, int y, int colour) {
    if (onScreen(x, y)) pixels_[static_cast<std::size_t>(y) * screenWidth + x] = static_cast<std::uint8_t>(colour);
}

void Surface::hline(int x1, int x2, int y, int colour) {
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(screenHeight)) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, screenWidth - 1);
    if (x1 > x2) return;
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * screenWidth;
    std::fill(row + x1, row + x2 + 1, static_cast<std::uint8_t>(colour));
}

int Surface::getPixel(int x, int y) const {
    return onScreen(x, y) ? pixels_[static_cast<std::size_t>(y) * screenWidth + x] : 0;
}

// Bresenham's line from (x1, y1) to (x2, y2), both ends included. Along the
// major axis step i (0..n) the minor coordinate is offset by
// round(i * minor / major), a half rounding back toward (x1, y1): the
// textbook decision "step when the error is positive". The pixel at step i is
// computed in closed form, so clipping only narrows the range of i and never
// moves a pixel; off-screen end points cost nothing.
void Surface::line(int x1, int y1, int x2, int y2) {
    if (y1 == y2) {
        hline(x1, x2, y1, colour_);
        ++generation_;
        return;
    }
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Work in (major, minor) coordinates.
    const std::int64_t major0 = xMajor ? x1 : y1;
    const std::int64_t minor0 = xMajor ? y1 : x1;
    const std::int64_t majorLen = std::abs(xMajor ? dx : dy);
    const std::int64_t minorLen = std::abs(xMajor ? dy : dx);
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorLimit = xMajor ? screenWidth - 1 : screenHeight - 1;

    // Steps whose major coordinate lies on the screen.
    std::int64_t first, last;
    if (majorStep > 0) {
        first = std::max<std::int64_t>(0, -major0);
        last = std::min(majorLen, majorLimit - major0);
    } else {
        first = std::max<std::int64_t>(0, major0 - majorLimit);
        last = std::min(majorLen, major0);
    }
    if (first > last) return;

    const std::int64_t twoMajor = 2 * majorLen;
    std::int64_t num = 2 * first * minorLen + majorLen - 1;
    std::int64_t minor = minor0 + minorStep * (num / twoMajor);
    std::int64_t rem = num % twoMajor;
    std::int64_t major = major0 + majorStep * first;
    for (std::int64_t i = first; i <= last; ++i) {
        if (xMajor) {
            plot(static_cast<int>(major), static_cast<int>(minor), colour_);
        } else {
            plot(static_cast<int>(minor), static_cast<int>(major), colour_);
        }
        major += majorStep;
        rem += 2 * minorLen;
        if (rem >= twoMajor) {
            rem -= twoMajor;
            minor += minorStep;
        }
    }
    ++generation_;
}

void Surface::rectangle(int x1, int y1, int x2, int y2) {
    line(x1, y1, x2, y1);
    line(x2, y1, x2, y2);
    line(x2, y2, x1, y2);
    line(x1, y2, x1, y1);
}

void Surface::bar(int x1, int y1, int x2, int y2) {
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, screenHeight - 1);
    for (int y = y1; y <= y2; ++y) hline(x1, x2, y, fillColour_);
    ++generation_;
}

void Surface::circle(int x, int y, int radius) {
    if (radius < 0) return;
    circleOutline(radius, [&](int dx, int dy) { plot(x + dx, y + dy, colour_); });
    ++generation_;
}

// The disc is the outline of circle() with every row filled between its
// leftmost and rightmost outline pixels: row y + dy covers x - h .. x + h,
// h being the largest |dx| of an outline pixel in that row. The rows are
// filled in the fill colour first, then the outline is drawn over them in the
// current colour, so disc and circle() of the same radius line up exactly.
//
// A sweep short of a full turn (the program draws none) keeps the disc pixels
// and outline pixels whose angle lies in startAngle..endAngle and adds the two
// radii to the arc's ends.
void Surface::pieSlice(int x, int y, int startAngle, int endAngle, int radius) {
    if (radius < 0) return;
    const std::vector<int> half = discHalfWidths(radius);
    const bool full = endAngle - startAngle >= 360 || startAngle - endAngle >= 360 ||
                      (startAngle != endAngle && (startAngle - endAngle) % 360 == 0);
    if (full) {
        for (int dy = -radius; dy <= radius; ++dy)
            hline(x - half[dy + radius], x + half[dy + radius], y + dy, fillColour_);
        circle(x, y, radius);
        return;
    }

    const double start = ((startAngle % 360) + 360) % 360;
    const double end = ((endAngle % 360) + 360) % 360;
    auto inSweep = [&](int dx, int dy) {
        if (dx == 0 && dy == 0) return true;
        const double a = angleOf(dx, dy);
        return start <= end ? a >= start && a <= end : a >= start || a <= end;
    };
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -half[dy + radius]; dx <= half[dy + radius]; ++dx)
            if (inSweep(dx, dy)) plot(x + dx, y + dy, fillColour_);
    circleOutline(radius, [&](int dx, int dy) {
        if (inSweep(dx, dy)) plot(x + dx, y + dy, colour_);
    });
    const double rad = std::numbers::pi / 180.0;
    line(x, y, x + static_cast<int>(std::lround(radius * std::cos(start * rad))),
         y - static_cast<int>(std::lround(radius * std::sin(start * rad))));
    line(x, y, x + static_cast<int>(std::lround(radius * std::cos(end * rad))),
         y - static_cast<int>(std::lround(radius * std::sin(end * rad))));
    ++generation_;
}

void Surface::outTextXY(int x, int y, const Text& text) {
    if (text.empty()) return;
    const int width = 8 * static_cast<int>(text.size());
    int left = x;
    if (hJustify_ == centreText) left = x - width / 2;
    if (hJustify_ == rightText) left = x - width;
    int top = y;
    if (vJustify_ == vCentreText) top = y - 4;
    if (vJustify_ == bottomText) top = y - 7;

    const auto colour = static_cast<std::uint8_t>(colour_);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cellLeft = left + 8 * static_cast<int>(i);
        if (cellLeft >= screenWidth) break;
        if (cellLeft + 8 <= 0) continue;
        const std::uint8_t* glyph = fontGlyphs[static_cast<std::uint8_t>(text[i])];
        for (int row = 0; row < 8; ++row) {
            const int py = top + row;
            if (static_cast<unsigned>(py) >= static_cast<unsigned>(screenHeight)) continue;
            const std::uint8_t bits = glyph[row];
            if (!bits) continue;
            std::uint8_t* dst = &pixels_[static_cast<std::size_t>(py) * screenWidth];
            for (int col = 0; col < 8; ++col) {
                const int px = cellLeft + col;
                if ((bits & (0x80 >> col)) && static_cast<unsigned>(px) < static_cast<unsigned>(screenWidth))
                    dst[px] = colour;
            }
        }
    }
    ++generation_;
    if (textListener_) textListener_({left, top, text, colour_});
}

// The buffer is a 4-byte header (width and height) plus one byte a pixel;
// getImage/putImage keep the pixels in an Image, but callers size their
// buffers by this count.
std::size_t Surface::imageSize(int x1, int y1, int x2, int y2) const {
    const std::size_t w = static_cast<std::size_t>(std::abs(std::int64_t{x2} - x1) + 1);
    const std::size_t h = static_cast<std::size_t>(std::abs(std::int64_t{y2} - y1) + 1);
    return 4 + w * h;
}

// Pixels of the rectangle that lie off the screen are stored as 0; putImage
// at the same place writes only the on-screen ones back, so a round trip is
// exact even for a rectangle that sticks out.
void Surface::getImage(int x1, int y1, int x2, int y2, Image& image) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    image.width = x2 - x1 + 1;
    image.height = y2 - y1 + 1;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    const int cx1 = std::max(x1, 0), cx2 = std::min(x2, screenWidth - 1);
    if (cx1 > cx2) return;
    for (int y = std::max(y1, 0); y <= std::min(y2, screenHeight - 1); ++y) {
        const auto src = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * screenWidth;
        std::copy(src + cx1, src + cx2 + 1,
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(y - y1) * image.width + (cx1 - x1));
    }
}

// Modes as the BGI numbers them: 0 copy, 1 xor, 2 or, 3 and, 4 inverted copy.
void Surface::putImage(int x, int y, const Image& image, int mode) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
        return;
    for (int row = 0; row < image.height; ++row) {
        const int py = y + row;
        if (static_cast<unsigned>(py) >= static_cast<unsigned>(screenHeight)) continue;
        const std::uint8_t* src = &image.pixels[static_cast<std::size_t>(row) * image.width];
        std::uint8_t* dst = &pixels_[static_cast<std::size_t>(py) * screenWidth];
        const int c1 = std::max(0, -x), c2 = std::min(image.width - 1, screenWidth - 1 - x);
        for (int col = c1; col <= c2; ++col) {
            std::uint8_t& d = dst[x + col];
            const std::uint8_t s = src[col];
            switch (mode) {
                case 1: d = static_cast<std::uint8_t>((d ^ s) & 0x0F); break;
                case 2: d = static_cast<std::uint8_t>((d | s) & 0x0F); break;
                case 3: d = static_cast<std::uint8_t>(d & s); break;
                case 4: d = static_cast<std::uint8_t>(~s & 0x0F); break;
                default: d = s; break;
            }
        }
    }
    ++generation_;
}

}  // namespace kf
