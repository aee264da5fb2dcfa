// "Datei": saving and loading slot files through the dialogs, the error
// boxes, and failures that must not cost the drawing or the old file.
#include "files/file_dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/slot_format.h"
#include "program_fixture.h"
#include "sim/line_command.h"
#include "tests/support/faulty_file_system.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

struct FileDialogs : test::ProgramFixture, ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kf-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        app.currentDirectory = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path slotPath(int slot) const { return dir / ("Kernflug.00" + std::to_string(slot)); }
    std::vector<std::uint8_t> bytes(int slot) const {
        std::ifstream in(slotPath(slot), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(int slot, const std::vector<std::uint8_t>& data) const {
        std::ofstream(slotPath(slot), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    // Queues "Laden"/"Sichern" and the slot button, then runs the command.
    void fileCommand(bool save, int slot, bool thenErrorOkay = false) {
        tp.click(layout::file, save ? "Sichern" : "Laden");
        tp.click(layout::slots.button(layout::slotButton::back + slot).rect);
        if (thenErrorOkay) tp.click(layout::fileError, "Okay");
        clickedMenu(7);
        showFileDialog(app);
    }
    void startLines(int k) {
        for (int i = 0; i < k; ++i) {
            app.sim.p = -150 + 60 * i;
            simulateLine(app);
        }
    }
    // Equal but for the start marker, whose colour a load leaves one step on.
    static void expectSameDrawing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (y < 468 || y > 474) {
                    ASSERT_EQ(a[y * 640 + x], b[y * 640 + x]) << x << "," << y;
                }
    }
};

TEST_F(FileDialogs, SaveRightAfterStartUpWritesTheStartUpRecord) {
    const auto before = screen();
    fileCommand(true, 1);
    const std::vector<std::uint8_t> expected = {0x00, 0x86, 0, 0, 0, 0, 0x48, 0x85, 0, 0, 0, 0, 0x48,
                                                0,    0,    0, 0, 0, 0, 0x81, 0,    0, 0, 0, 0, 0x4F};
    EXPECT_EQ(bytes(1), expected);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(app.sim.nextLine, 1);
    EXPECT_EQ(tp.mouse().x(), 43);
    EXPECT_EQ(tp.mouse().y(), 105);
}

TEST_F(FileDialogs, SavedLinesLoadBackAsTheyWereDrawn) {
    startLines(3);
    fileCommand(true, 2);
    EXPECT_EQ(bytes(2).size(), 78u);
    EXPECT_EQ(app.sim.nextLine, 4);
    const auto drawn = screen();
    const SimulationState saved = app.sim;

    app.sim.p = 100;
    simulateLine(app);
    fileCommand(false, 2);
    expectSameDrawing(drawn, screen());
    EXPECT_EQ(app.sim.nextLine, 4);
    EXPECT_EQ(app.sim.delay, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(app.sim.lines[i], saved.lines[i]);
    EXPECT_DOUBLE_EQ(app.sim.p, saved.lines[3].p);
}

TEST_F(FileDialogs, LoadTakesParticleAndNucleusFromTheFile) {
    LineRecord electron{5, 30.0, -40.0, -625.0, 1.0, 29};
    const auto record = encodeLineRecord(electron);
    writeBytes(4, {record.begin(), record.end()});
    fileCommand(false, 4);
    EXPECT_EQ(app.sim.particle.name, cp437("Elektron"));
    EXPECT_EQ(app.sim.nucleus.name, cp437("Kupfer"));
    EXPECT_EQ(g.getPixel(397, 231), 6);
    EXPECT_EQ(g.getPixel(389, 237), 3) << "copper's disc has radius 6";
    EXPECT_EQ(app.sim.nextLine, 2);
}

TEST_F(FileDialogs, UnusedSlotShowsTheErrorBoxAndChangesNothing) {
    const auto before = screen();
    tp.click(layout::file, "Laden");
    tp.click(layout::slots, "Datei 5");
    bool boxShown = false;
    tp.events.push_back([&](MouseDriver&) { boxShown = g.getPixel(200, 50) == 1 && g.getPixel(175, 100) == 15; });
    tp.click(layout::fileError, "Okay");
    clickedMenu(7);
    showFileDialog(app);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(app.buttons[app.selectedButton].label, "Okay");
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(tp.mouse().x(), 43);
    EXPECT_EQ(tp.mouse().y(), 105);
}

TEST_F(FileDialogs, EmptyFileClearsTheDrawing) {
    startLines(2);
    writeBytes(3, {});
    fileCommand(false, 3);
    EXPECT_EQ(app.sim.nextLine, 1);
    EXPECT_EQ(app.sim.delay, 0);
    for (int y = 6; y <= 460; y += 2) EXPECT_NE(g.getPixel(250, y), 0) << "no black line left";
}

TEST_F(FileDialogs, DamagedFileIsRefusedBeforeAnythingChanges) {
    startLines(2);
    const auto before = screen();
    const SimulationState state = app.sim;
    writeBytes(6, std::vector<std::uint8_t>(27, 0x81));
    fileCommand(false, 6, true);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(app.sim.nextLine, state.nextLine);
    EXPECT_EQ(app.sim.delay, state.delay);
}

TEST_F(FileDialogs, MoreThanFiftyRecordsLoadFiftyAndTheRingWraps) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 51; ++i) {
        const auto record = encodeLineRecord(LineRecord{0, 0.0, 0.0, 1250.0, 1.0, 79});  // empty lines: fast
        data.insert(data.end(), record.begin(), record.end());
    }
    writeBytes(7, data);
    fileCommand(false, 7);
    EXPECT_EQ(app.sim.nextLine, 1);
    EXPECT_TRUE(app.sim.linesWrapped);
}

TEST_F(FileDialogs, AWrappedRingIsSavedWholeOldestFirst) {
    const auto pOfRecord = [&](int slot, int k) {
        const auto data = bytes(slot);
        return decodeLineRecord(std::span<const std::uint8_t, lineRecordSize>(data.data() + 26 * (k - 1), 26)).p;
    };
    drawLines(1, 50);
    fileCommand(true, 1);
    ASSERT_EQ(bytes(1).size(), 1300u);
    for (int k = 1; k <= 50; ++k) EXPECT_EQ(pOfRecord(1, k), pOfLine(k)) << k;
    EXPECT_EQ(app.sim.nextLine, 1);

    drawLines(51, 53);
    const LineTable lines = app.sim.lines;
    fileCommand(true, 2);
    ASSERT_EQ(bytes(2).size(), 1300u);
    for (int k = 1; k <= 50; ++k) EXPECT_EQ(pOfRecord(2, k), pOfLine(k + 3)) << k;
    EXPECT_EQ(app.sim.nextLine, 4);
    EXPECT_EQ(app.sim.lines.slots, lines.slots);
}

TEST_F(FileDialogs, AFiftyRecordFileSavesBackByteForByte) {
    drawLines(1, 50);
    fileCommand(true, 1);
    drawLines(51, 52);
    fileCommand(false, 1);
    EXPECT_EQ(app.sim.nextLine, 1);
    fileCommand(true, 2);
    EXPECT_EQ(bytes(2), bytes(1));

    // The next line still takes the place of the oldest.
    app.sim.p = 7;
    simulateLine(app);
    fileCommand(true, 3);
    const auto saved = bytes(3);
    ASSERT_EQ(saved.size(), 1300u);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end() - 26, bytes(1).begin() + 26));
    EXPECT_EQ(decodeLineRecord(std::span<const std::uint8_t, lineRecordSize>(saved.data() + 26 * 49, 26)).p, 7.0);
}

TEST_F(FileDialogs, FailedSaveKeepsTheOldFileAndTheDrawing) {
    fileCommand(true, 8);
    const auto oldFile = bytes(8);
    startLines(2);
    const auto before = screen();
    for (FileOp op : {FileOp::createTemp, FileOp::write, FileOp::sync, FileOp::close, FileOp::rename}) {
        FaultyFileSystem faulty(hostFileSystem());
        // The first close is the check that the old file may be replaced.
        faulty.failOn(op, op == FileOp::close ? 2 : 1, op == FileOp::write ? ENOSPC : EIO);
        tp.setFiles(faulty);
        fileCommand(true, 8, true);
        tp.setFiles(hostFileSystem());
        EXPECT_EQ(bytes(8), oldFile) << static_cast<int>(op);
        EXPECT_EQ(screen(), before) << static_cast<int>(op);
        EXPECT_EQ(app.sim.nextLine, 3);
        int leftovers = 0;
        for (const auto& entry : fs::directory_iterator(dir)) leftovers += entry.path() != slotPath(8);
        EXPECT_EQ(leftovers, 0) << static_cast<int>(op);
    }
}

}  // namespace
}  // namespace kf
