// What `cmake --install` puts in place, installed into a folder of the
// test's own, and the launcher's first start in a fresh home folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tests/xvfb_harness.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

std::string readAt(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "(cannot read " + path.string() + ")";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeAt(const fs::path& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

class Install : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto cmake = test::findTool("cmake");
        if (!cmake) {
            missing_ = "cmake is not installed";
            return;
        }
        prefix_ = new test::Fixture(false);
        // The build folder is the one the driver file was copied into.
        const std::string buildDir = fs::path(KF_DATA_DIR).parent_path().string();
        installed_ =
            test::runProgram(*cmake, {"--install", buildDir, "--prefix", prefix_->dir().string()}, prefix_->dir(), 120);
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }

    void SetUp() override {
        if (!missing_.empty()) GTEST_SKIP() << missing_;
        ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err;
    }

    static fs::path installed(const std::string& relative) { return prefix_->dir() / relative; }

    static bool executable(const fs::path& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
    }

    // Puts a stand-in for the window program beside the launcher, which
    // writes down where it was started and what it was given.
    static void fakeProgram() {
        const fs::path program = installed("bin/kernflug");
        fs::remove(program);
        writeAt(program, "#!/bin/sh\npwd > \"$KF_FAKE_LOG\"\necho \"$@\" >> \"$KF_FAKE_LOG\"\n");
        fs::permissions(program, fs::perms::owner_all);
    }

    static inline test::Fixture* prefix_ = nullptr;
    static inline test::RunResult installed_;
    static inline std::string missing_;
};

TEST_F(Install, PutsTheProgramsTheDriverTheDesktopEntryAndTheIconsInPlace) {
    for (const char* program : {"bin/kernflug-headless", "bin/kernflug-start", "bin/kernflug-auswertung"})
        EXPECT_TRUE(executable(installed(program))) << program;
#ifdef KF_WINDOW_BIN
    EXPECT_TRUE(executable(installed("bin/kernflug")));
#endif
    EXPECT_EQ(readAt(installed("share/kernflug/VGA16.BGI")), readAt(fs::path(KF_DATA_DIR) / "VGA16.BGI"));

    // The desktop file is named after the AppStream id, which launches it.
    const std::string entry = readAt(installed("share/applications/de.kernflug.Kernflug.desktop"));
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=kernflug-start\n",
                             "\nIcon=kernflug\n", "\nTerminal=false\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    const std::string metainfo = readAt(installed("share/metainfo/de.kernflug.Kernflug.metainfo.xml"));
    EXPECT_NE(metainfo.find("<id>de.kernflug.Kernflug</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">de.kernflug.Kernflug.desktop</launchable>"),
              std::string::npos);

    for (int size : {16, 24, 32, 48, 128}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        std::vector<std::uint8_t> icon;
        int w = 0, h = 0;
        ASSERT_TRUE(
            readPngAsIndices(installed("share/icons/hicolor/" + dir + "/apps/kernflug.png").string(), icon, w, h))
            << dir;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }

    for (const char* page : {"share/man/man1/kernflug.1", "share/man/man1/kernflug-start.1",
                             "share/man/man1/kernflug-headless.1", "share/man/man1/kernflug-auswertung.1",
                             "share/man/de/man1/kernflug.1", "share/man/de/man1/kernflug-auswertung.1",
                             "share/man/de/man1/kernflug-start.1", "share/man/de/man1/kernflug-headless.1"})
        EXPECT_TRUE(fs::is_regular_file(installed(page))) << page;
}

// At 16 pixels the large icon scaled down is a yellow dot; the small icons
// must still show the nucleus, the line and its start point.
TEST_F(Install, SmallIconsShowTheNucleusAndTheLine) {
    for (int size : {16, 24, 32, 48}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        std::vector<std::uint8_t> icon;
        int w = 0, h = 0;
        ASSERT_TRUE(
            readPngAsIndices(installed("share/icons/hicolor/" + dir + "/apps/kernflug.png").string(), icon, w, h));
        int count[16] = {};
        for (std::uint8_t c : icon) ++count[c];
        EXPECT_EQ(count[3] + count[14] + count[0], size * size) << dir << ": only drawing area, nucleus and line";
        // A tenth of the icon or more for each: not a dot, not a hairline.
        EXPECT_GE(count[14] * 10, size * size) << dir;
        EXPECT_GE(count[0] * 10, size * size) << dir;
    }
}

TEST_F(Install, LauncherMakesTheFolderOnFirstUseAndStartsTheProgramInIt) {
    fakeProgram();
    test::Fixture home(false);
    const std::string log = (home.dir() / "started.txt").string();
    const std::string launcher = installed("bin/kernflug-start").string();

    // First start: ~/Kernflug with the driver file, the program started in it.
    test::RunResult run =
        test::runProgram(launcher, {}, "/", 20, {"HOME=" + home.dir().string(), "KF_FAKE_LOG=" + log});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path folder = home.dir() / "Kernflug";
    EXPECT_EQ(readAt(folder / "VGA16.BGI"), readAt(fs::path(KF_DATA_DIR) / "VGA16.BGI"));
    EXPECT_EQ(readAt(log), folder.string() + "\n\n");

    // Later starts keep what the folder holds.
    writeAt(folder / "Kernflug.001", "slot");
    run = test::runProgram(launcher, {}, "/", 20, {"HOME=" + home.dir().string(), "KF_FAKE_LOG=" + log});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readAt(folder / "Kernflug.001"), "slot");

    // KERNFLUG_HOME names another folder, made as deep as it needs.
    const fs::path other = home.dir() / "Schule" / "Physik";
    run = test::runProgram(launcher, {}, "/", 20,
                           {"HOME=" + home.dir().string(), "KERNFLUG_HOME=" + other.string(), "KF_FAKE_LOG=" + log});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(other / "VGA16.BGI"));
    EXPECT_EQ(readAt(log), other.string() + "\n\n");
}

}  // namespace
}  // namespace kf
