#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/surface.h"

namespace kf {
namespace {

std::filesystem::path tempPath(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("kf_png_") + name + ".png");
}

TEST(Png, ScreenRoundTripsThroughAPalettePng) {
    Surface s;
    for (int c = 0; c < 16; ++c) {
        s.setFillStyle(1, c);
        s.bar(c * 40, 0, c * 40 + 39, 479);
    }
    s.setColor(15);
    s.line(0, 479, 639, 0);

    const auto path = tempPath("screen");
    ASSERT_TRUE(writeIndexedPng(path.string(), s.pixels(), screenWidth, screenHeight));
    std::vector<std::uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsIndices(path.string(), back, w, h));
    EXPECT_EQ(w, screenWidth);
    EXPECT_EQ(h, screenHeight);
    ASSERT_EQ(back.size(), std::size_t{screenWidth} * screenHeight);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), s.pixels()));

    // It is a palette file: colour type 3 in the IHDR chunk.
    std::ifstream file(path, std::ios::binary);
    char header[26];
    ASSERT_TRUE(file.read(header, sizeof header));
    EXPECT_EQ(header[25], 3);
    std::filesystem::remove(path);
}

TEST(Png, FailuresReturnFalseAndLeaveNoFile) {
    const std::uint8_t bad[4] = {0, 1, 16, 2};
    const auto path = tempPath("bad");
    EXPECT_FALSE(writeIndexedPng(path.string(), bad, 2, 2));
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::uint8_t good[4] = {0, 1, 15, 2};
    EXPECT_FALSE(writeIndexedPng("/nonexistent-dir/x.png", good, 2, 2));
    EXPECT_FALSE(writeIndexedPng(path.string(), good, 0, 2));

    std::vector<std::uint8_t> out;
    int w = 0, h = 0;
    EXPECT_FALSE(readPngAsIndices("/nonexistent-dir/x.png", out, w, h));
    {
        std::ofstream junk(path, std::ios::binary);
        junk << "not a png at all";
    }
    EXPECT_FALSE(readPngAsIndices(path.string(), out, w, h));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace kf
