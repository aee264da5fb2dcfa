// What the desktop learns of the window: its class, which must match the
// menu entry so that the two are shown as one, its icon, and the notice the
// launcher leaves when it had to start the program in another folder.
// Skipped where Xvfb or xprop is not installed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "platform/surface.h"
#include "tests/xvfb_harness.h"

namespace kf {
namespace {

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The value of `key` in the desktop entry's main group.
std::string desktopEntryValue(const std::string& key) {
    std::istringstream lines(readText(KF_SOURCE_DIR "/data/de.kernflug.Kernflug.desktop"));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

class WindowDesktop : public test::XvfbTest {
protected:
    void SetUp() override {
        test::XvfbTest::SetUp();
        if (IsSkipped()) return;
        const auto xprop = test::findTool("xprop");
        if (!xprop) GTEST_SKIP() << "xprop is not installed (Debian package x11-utils)";
        tools_["xprop"] = *xprop;
    }

    // Waits, at most 15 s, until the notice box is shown (`shown`) or gone;
    // returns its window while it is there. SDL names it in a UTF-8 WM_NAME
    // that xdotool cannot search, so every window's _NET_WM_NAME is read.
    std::string waitForNotice(bool shown) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        for (;;) {
            std::string found;
            std::istringstream ids(xdotool({"search", "--onlyvisible", "--class", ""}).out);
            for (std::string id; ids >> id;)
                if (tool("xprop", {"-id", id, "_NET_WM_NAME"}).out.find("anderer Ordner") != std::string::npos)
                    found = id;
            if (found.empty() != shown || std::chrono::steady_clock::now() >= deadline) return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // One property of the program's window as xprop prints it, with
    // cardinals as plain numbers.
    std::string property(const std::string& name) {
        return tool("xprop", {"-id", windowId, "-notype", "-f", name, "32c", name}).out;
    }
};

TEST_F(WindowDesktop, ClassMatchesTheMenuEntryAndTheIconIsTheProgramsOwn) {
    ASSERT_TRUE(startProgram()) << "no window";

    const std::string wmClass = desktopEntryValue("StartupWMClass");
    ASSERT_FALSE(wmClass.empty()) << "the desktop entry names no StartupWMClass";
    EXPECT_EQ(tool("xprop", {"-id", windowId, "WM_CLASS"}).out,
              "WM_CLASS(STRING) = \"" + wmClass + "\", \"" + wmClass + "\"\n");

    // _NET_WM_ICON: width, height, then one ARGB value a pixel, row by row;
    // it must be the 48 pixel icon the menu shows.
    std::vector<std::uint8_t> icon;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsIndices(KF_DATA_DIR "/icons/48x48/kernflug.png", icon, w, h));
    std::string shown = property("_NET_WM_ICON");
    const auto equals = shown.find(" = ");
    ASSERT_NE(equals, std::string::npos) << "the window has no icon: " << shown;
    for (char& c : shown)
        if (c == ',') c = ' ';
    std::istringstream values(shown.substr(equals + 3));
    unsigned long width = 0, height = 0;
    ASSERT_TRUE(values >> width >> height) << shown.substr(0, 200);
    ASSERT_EQ(width, 48u);
    ASSERT_EQ(height, 48u);
    int wrong = 0;
    for (std::size_t i = 0; i < icon.size(); ++i) {
        unsigned long argb = 0;
        ASSERT_TRUE(values >> argb) << "the icon ends after " << i << " pixels";
        if (argb != (0xFF000000ul | palette[icon[i] & 0x0F])) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "icon pixels differ from the menu's icon";
}

// Started by the launcher in another folder than the usual one, the program
// says so in a box over its first screen, and goes on once it is closed.
TEST_F(WindowDesktop, TheLaunchersNoticeIsShownAndThenTheProgramGoesOn) {
    const test::RunResult headless = folder.runScript("shot expected.png\n");
    ASSERT_EQ(headless.status, 0) << headless.err;
    std::vector<std::uint8_t> expected;
    int w = 0, h = 0;
    ASSERT_TRUE(readPngAsIndices(folder.path("expected.png").string(), expected, w, h));

    // The launcher hands over the box's title with the notice, in its language.
    ASSERT_TRUE(startProgram({"KERNFLUG_NOTICE=Kernflug arbeitet in /run/user/1000/Kernflug.",
                              "KERNFLUG_NOTICE_TITLE=Kernflug: anderer Ordner"}))
        << "no window";
    const std::string boxId = waitForNotice(true);
    ASSERT_FALSE(boxId.empty()) << "no notice was shown";
    xdotool({"windowfocus", "--sync", boxId});
    xdotool({"key", "--window", boxId, "Return"});
    EXPECT_TRUE(waitForNotice(false).empty()) << "the notice stays after Enter";

    const test::ScreenDifference difference = waitForScreen(expected);
    EXPECT_TRUE(difference.none()) << difference.describe();
    program.signal(SIGTERM);
    const test::RunResult ended = program.wait(15);
    EXPECT_EQ(ended.status, 0) << ended.err;
}

}  // namespace
}  // namespace kf
