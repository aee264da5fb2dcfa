// Turns one of the icons make_icon draws into palette indices compiled into
// the window program, which hands it to the window manager: a window that
// the desktop cannot match to its menu entry still shows the program's icon.
//   icon2cpp ICON.png OUTPUT.cpp
#include <cstdio>
#include <vector>

#include "platform/png_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon2cpp ICON.png OUTPUT.cpp\n");
        return 2;
    }
    std::vector<std::uint8_t> icon;
    int w = 0, h = 0;
    if (!kf::readPngAsIndices(argv[1], icon, w, h) || w != 48 || h != 48) {
        std::fprintf(stderr, "icon2cpp: %s is no 48x48 icon\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    std::fprintf(out, "// Made by icon2cpp from %s.\n#include \"backends/sdl/window_icon.h\"\n\n", argv[1]);
    std::fprintf(out, "const std::uint8_t kf::windowIcon[kf::windowIconSize * kf::windowIconSize] = {");
    for (std::size_t i = 0; i < icon.size(); ++i) std::fprintf(out, "%s%d,", i % 48 ? "" : "\n    ", icon[i]);
    std::fprintf(out, "\n};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
