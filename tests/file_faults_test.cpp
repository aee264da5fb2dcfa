// Every file operation of a save and a load failing once, through the
// platform's file layer: the program carries on, says so in an error box,
// and no slot file is ever left half written.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/file_dialogs.h"
#include "files/slot_format.h"
#include "files/slot_io.h"
#include "program_fixture.h"
#include "sim/line_command.h"
#include "tests/support/faulty_file_system.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

struct Fault {
    const char* what;
    FileOp op;
    int nth;
    int error;  // 0: a short write of 10 bytes
};

struct FileFaults : test::ProgramFixture, ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kf-faults-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        app.currentDirectory = dir.string();
    }
    void TearDown() override {
        tp.setFiles(hostFileSystem());
        fs::remove_all(dir);
    }

    fs::path slotPath(int slot) const { return dir / ("Kernflug.00" + std::to_string(slot)); }
    std::vector<std::uint8_t> bytes(int slot) const {
        std::ifstream in(slotPath(slot), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void startLines(int k) {
        for (int i = 0; i < k; ++i) {
            app.sim.p = -150 + 60 * i;
            simulateLine(app);
        }
    }

    // "Datei", "Laden" or "Sichern", the slot, and then "Okay" of an error
    // box; true when the box stood on the screen and took that "Okay".
    bool fileCommandWithErrorBox(bool save, int slot, FileSystem& files) {
        tp.setFiles(files);
        tp.click(layout::file, save ? "Sichern" : "Laden");
        tp.click(layout::slots.button(layout::slotButton::back + slot).rect);
        bool boxShown = false;
        tp.events.push_back([&](MouseDriver&) { boxShown = g.getPixel(200, 50) == 1 && g.getPixel(175, 100) == 15; });
        tp.click(layout::fileError, "Okay");
        clickedMenu(7);
        showFileDialog(app);
        tp.setFiles(hostFileSystem());
        const bool okayTaken = tp.events.empty();
        tp.events.clear();
        return boxShown && okayTaken;
    }

    int strayFiles(int keep) const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir)) n += entry.path() != slotPath(keep);
        return n;
    }
};

TEST_F(FileFaults, FailedSaveStepsKeepTheOldFile) {
    startLines(1);
    ASSERT_TRUE(saveSlotFile(hostFileSystem(), slotPath(5).string(), recordsToSave(app.sim)).ok());
    const auto oldFile = bytes(5);
    startLines(3);
    const auto drawing = screen();

    const Fault faults[] = {
        {"existing file not writable", FileOp::openReadWrite, 1, EACCES},
        {"temporary file not created", FileOp::createTemp, 1, ENOSPC},
        {"first write fails", FileOp::write, 1, EIO},
        {"short write", FileOp::write, 1, 0},
        {"sync fails", FileOp::sync, 1, EIO},
        {"close of the new file fails", FileOp::close, 2, EIO},  // the first close ends the check
        {"rename fails", FileOp::rename, 1, EXDEV},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        FaultyFileSystem faulty(hostFileSystem());
        if (f.error == 0) {
            faulty.shortWriteOn(f.nth, 10);
            faulty.failOn(FileOp::write, f.nth + 1, ENOSPC);  // the retry of the rest finds the disk full
        } else {
            faulty.failOn(f.op, f.nth, f.error);
        }
        EXPECT_TRUE(fileCommandWithErrorBox(true, 5, faulty));
        EXPECT_GE(faulty.calls(f.op), f.nth) << "the fault was never reached";
        EXPECT_EQ(bytes(5), oldFile);
        EXPECT_EQ(strayFiles(5), 0);
        EXPECT_EQ(screen(), drawing);
        EXPECT_EQ(app.sim.nextLine, 5);
    }

    // After all that the same save goes through.
    FaultyFileSystem healthy(hostFileSystem());
    tp.setFiles(healthy);
    tp.click(layout::file, "Sichern");
    tp.click(layout::slots, "Datei 5");
    clickedMenu(7);
    showFileDialog(app);
    tp.setFiles(hostFileSystem());
    EXPECT_EQ(bytes(5).size(), 4 * lineRecordSize);
}

// Once the rename is done the new file is whole; only its durability is in
// doubt, and the user is told.
TEST_F(FileFaults, FailedFolderSyncLeavesTheNewFileComplete) {
    startLines(2);
    FaultyFileSystem faulty(hostFileSystem());
    faulty.failOn(FileOp::syncDirectory, 1, EIO);
    EXPECT_TRUE(fileCommandWithErrorBox(true, 6, faulty));
    EXPECT_EQ(bytes(6).size(), 2 * lineRecordSize);
    EXPECT_EQ(strayFiles(6), 0);
}

TEST_F(FileFaults, FailedLoadStepsShowABoxAndTheProgramGoesOn) {
    startLines(3);
    ASSERT_TRUE(saveSlotFile(hostFileSystem(), slotPath(7).string(), recordsToSave(app.sim)).ok());
    const auto file = bytes(7);

    struct LoadFault {
        Fault fault;
        int linesKept;  // records loaded before the failure
    };
    const LoadFault faults[] = {
        {{"open fails", FileOp::openReadWrite, 1, EACCES}, -1},
        {{"length unknown", FileOp::size, 1, EIO}, 0},
        {{"first read fails", FileOp::read, 1, EIO}, 0},
        {{"third read fails", FileOp::read, 3, EIO}, 2},
        {{"close fails", FileOp::close, 1, EIO}, 3},
    };
    for (const LoadFault& lf : faults) {
        SCOPED_TRACE(lf.fault.what);
        startLines(1);  // something on the screen a load replaces or keeps
        const auto before = screen();
        const int nextBefore = app.sim.nextLine;
        FaultyFileSystem faulty(hostFileSystem());
        faulty.failOn(lf.fault.op, lf.fault.nth, lf.fault.error);
        EXPECT_TRUE(fileCommandWithErrorBox(false, 7, faulty));
        EXPECT_EQ(bytes(7), file);
        if (lf.linesKept < 0) {
            EXPECT_EQ(screen(), before) << "a file that cannot be opened changes nothing";
            EXPECT_EQ(app.sim.nextLine, nextBefore);
        } else {
            EXPECT_EQ(app.sim.nextLine, lf.linesKept + 1);
        }
        // And the program still works: a line can be started.
        const int next = app.sim.nextLine;
        simulateLine(app);
        EXPECT_EQ(app.sim.nextLine, next + 1);
        EXPECT_EQ(tp.mouse().counter(), 0);
    }
}

}  // namespace
}  // namespace kf
