#include "files/slot_io.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/slot_format.h"
#include "tests/support/faulty_file_system.h"

namespace kf {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<LineRecord> someRecords(int count) {
    std::vector<LineRecord> records;
    for (int i = 0; i < count; ++i) {
        records.push_back({static_cast<std::uint8_t>(i % 16), 10.0 + i, -231.0 + 3 * i, i % 2 ? -625.0 : 1250.0, 1.0,
                           static_cast<std::uint8_t>(i % 2 ? 29 : 79)});
    }
    return records;
}

Bytes encoded(const std::vector<LineRecord>& records) {
    Bytes bytes;
    for (const LineRecord& record : records) {
        const LineRecordBytes one = encodeLineRecord(record);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

class SlotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kernflug-slots-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        slot = slotFileName(directory, 1);
    }

    void TearDown() override {
        for (const std::string& name : entries()) ::unlink((directory + "/" + name).c_str());
        ::rmdir(directory.c_str());
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(directory.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(dir);
        }
        return names;
    }

    Bytes contents(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void store(const std::string& path, const Bytes& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string directory;
    std::string slot;
    FaultyFileSystem files{hostFileSystem()};
};

TEST_F(SlotFiles, SaveThenLoadRoundTrip) {
    const auto records = someRecords(3);
    ASSERT_TRUE(saveSlotFile(files, slot, records).ok());

    EXPECT_EQ(contents(slot), encoded(records));
    EXPECT_EQ(contents(slot).size(), 78u);
    EXPECT_EQ(entries(), std::vector<std::string>{"Kernflug.001"});  // no temporary file left
    struct stat info {};
    ASSERT_EQ(::stat(slot.c_str(), &info), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // an ordinary file, not mkstemp's private one

    const LoadResult loaded = loadSlotFile(files, slot);
    EXPECT_EQ(loaded.status, LoadStatus::ok);
    EXPECT_EQ(loaded.records, records);
    EXPECT_EQ(loaded.recordsInFile, 3u);
}

TEST_F(SlotFiles, SaveReplacesALongerFile) {
    store(slot, encoded(someRecords(10)));
    ASSERT_TRUE(saveSlotFile(files, slot, someRecords(1)).ok());
    EXPECT_EQ(contents(slot), encoded(someRecords(1)));
}

TEST_F(SlotFiles, SaveContinuesAfterShortWrites) {
    files.shortWriteOn(1, 5);
    files.shortWriteOn(2, 30);
    ASSERT_TRUE(saveSlotFile(files, slot, someRecords(4)).ok());
    EXPECT_EQ(contents(slot), encoded(someRecords(4)));
    EXPECT_EQ(files.calls(FileOp::write), 3);
}

struct SaveFault {
    const char* name;
    void (*arm)(FaultyFileSystem&);
    SaveStep step;
    int error;
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

class FailedSave : public SlotFiles, public ::testing::WithParamInterface<SaveFault> {};

int openDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir) != nullptr) ++count;
        ::closedir(dir);
    }
    return count;
}

TEST_P(FailedSave, LeavesOldFileAndNoTemporary) {
    const Bytes old = encoded(someRecords(2));
    store(slot, old);
    GetParam().arm(files);
    const int descriptors = openDescriptors();

    const SaveResult result = saveSlotFile(files, slot, someRecords(5));
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(result.failedStep, GetParam().step);
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_EQ(contents(slot), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"Kernflug.001"});
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, FailedSave,
    ::testing::Values(
        SaveFault{"writeProtected", [](FaultyFileSystem& f) { f.failOn(FileOp::openReadWrite, 1, EACCES); },
                  SaveStep::checkExisting, EACCES},
        SaveFault{"createTemp", [](FaultyFileSystem& f) { f.failOn(FileOp::createTemp, 1, EACCES); },
                  SaveStep::createTemp, EACCES},
        SaveFault{"writeError", [](FaultyFileSystem& f) { f.failOn(FileOp::write, 1, EIO); }, SaveStep::write, EIO},
        SaveFault{"shortWriteThenDiskFull",
                  [](FaultyFileSystem& f) {
                      f.shortWriteOn(1, 40);
                      f.failOn(FileOp::write, 2, ENOSPC);
                  },
                  SaveStep::write, ENOSPC},
        SaveFault{"writeOfNothing", [](FaultyFileSystem& f) { f.shortWriteOn(1, 0); }, SaveStep::write, 0},
        SaveFault{"sync", [](FaultyFileSystem& f) { f.failOn(FileOp::sync, 1, EIO); }, SaveStep::sync, EIO},
        SaveFault{"syncDiskFull", [](FaultyFileSystem& f) { f.failOn(FileOp::sync, 1, ENOSPC); }, SaveStep::sync,
                  ENOSPC},
        // The first close is the write-access check's on the old file.
        SaveFault{"close", [](FaultyFileSystem& f) { f.failOn(FileOp::close, 2, EIO); }, SaveStep::close, EIO},
        SaveFault{"rename", [](FaultyFileSystem& f) { f.failOn(FileOp::rename, 1, EXDEV); }, SaveStep::rename, EXDEV}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SlotFiles, FolderSyncFailureComesAfterTheReplace) {
    files.failOn(FileOp::syncDirectory, 1, EIO);
    const SaveResult result = saveSlotFile(files, slot, someRecords(2));
    EXPECT_EQ(result.failedStep, SaveStep::syncDirectory);
    EXPECT_EQ(result.error, EIO);
    EXPECT_EQ(contents(slot), encoded(someRecords(2)));

    // A file system that cannot sync folders at all does not fail the save.
    files.reset();
    files.failOn(FileOp::syncDirectory, 1, EINVAL);
    EXPECT_TRUE(saveSlotFile(files, slot, someRecords(2)).ok());
}

// The file system refuses the slot as the kernel refuses a read-only file
// to anyone but root, so this runs as root too. Renaming over it would
// still work, so only the check before writing keeps it.
TEST_F(SlotFiles, WriteProtectedSlotIsNotReplaced) {
    const Bytes old = encoded(someRecords(2));
    store(slot, old);
    files.writeProtect(slot);
    EXPECT_FALSE(openSlotForReading(files, slot));
    EXPECT_EQ(saveSlotFile(files, slot, someRecords(3)).failedStep, SaveStep::checkExisting);
    EXPECT_EQ(contents(slot), old);
}

TEST_F(SlotFiles, MissingFileCannotBeOpened) {
    EXPECT_FALSE(openSlotForReading(files, slot));
    const LoadResult result = loadSlotFile(files, slot);
    EXPECT_EQ(result.status, LoadStatus::notOpened);
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_TRUE(result.records.empty());

    store(slot, {});
    const OpenedSlot opened = openSlotForReading(files, slot);
    EXPECT_TRUE(opened);
    if (opened) files.close(opened.fd);
    EXPECT_EQ(loadSlotFile(files, slot).status, LoadStatus::ok);  // an empty file is a drawing of no lines
}

TEST_F(SlotFiles, DamagedLengthIsRefusedBeforeReading) {
    for (std::size_t extra : {1u, 25u}) {
        SCOPED_TRACE(extra);
        Bytes bytes = encoded(someRecords(2));
        bytes.resize(bytes.size() + extra, 0x81);
        store(slot, bytes);
        files.reset();

        const LoadResult result = loadSlotFile(files, slot);
        EXPECT_EQ(result.status, LoadStatus::damaged);
        EXPECT_TRUE(result.records.empty());
        EXPECT_EQ(files.calls(FileOp::read), 0);
        EXPECT_EQ(files.calls(FileOp::close), 1);
    }
}

TEST_F(SlotFiles, LongFileLoadsItsFirstFifty) {
    const auto records = someRecords(51);
    store(slot, encoded(records));
    const LoadResult result = loadSlotFile(files, slot);
    EXPECT_EQ(result.status, LoadStatus::ok);
    EXPECT_EQ(result.recordsInFile, 51u);
    EXPECT_EQ(result.records, std::vector<LineRecord>(records.begin(), records.begin() + 50));
}

TEST_F(SlotFiles, ReadErrorPartWayKeepsWhatWasRead) {
    const auto records = someRecords(4);
    store(slot, encoded(records));
    files.failOn(FileOp::read, 3, EIO);
    const LoadResult result = loadSlotFile(files, slot);
    EXPECT_EQ(result.status, LoadStatus::readError);
    EXPECT_EQ(result.error, EIO);
    EXPECT_EQ(result.records, std::vector<LineRecord>(records.begin(), records.begin() + 2));
    EXPECT_EQ(files.calls(FileOp::close), 1);
}

}  // namespace
}  // namespace kf
