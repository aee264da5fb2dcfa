#pragma once
// A FileSystem for tests: it forwards every call to another FileSystem,
// counts the calls per operation, and makes chosen calls fail.
//
// Calls are counted from construction (or reset()), starting at 1. Several
// faults may be armed at once, e.g. a short first write followed by ENOSPC
// on the second:
//
//     FaultyFileSystem files(hostFileSystem());
//     files.shortWriteOn(1, 10);
//     files.failOn(FileOp::write, 2, ENOSPC);
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kf {

enum class FileOp {
    openReadWrite,
    openReadOnly,
    createTemp,
    read,
    write,
    size,
    sync,
    close,
    rename,
    remove,
    syncDirectory,
};

constexpr std::size_t fileOpCount = 11;

class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

    // The nth call of op returns -error. The call does not reach the inner
    // file system, except for close: a failed close still releases the
    // descriptor, as on Linux, so tests leak nothing.
    void failOn(FileOp op, int nth, int error);

    // The nth write passes only the first `bytes` bytes on (0 makes the
    // write return 0) and returns what the inner write returned.
    void shortWriteOn(int nth, std::size_t bytes);

    // Opening `path` for writing fails with EACCES from now on, as for a
    // read-only file opened by anyone but root; reading it and renaming
    // onto it still work, as they do there. Not undone by reset().
    void writeProtect(const std::string& path) { writeProtected_.push_back(path); }

    // Calls of op made so far, failed ones included.
    int calls(FileOp op) const { return counts_[index(op)]; }

    // Forgets the armed faults and the counts.
    void reset();

    int openReadWrite(const std::string& path) override;
    int openReadOnly(const std::string& path) override;
    int createTemp(const std::string& directory, std::string& path) override;
    long read(int fd, void* buffer, std::size_t size) override;
    long write(int fd, const void* buffer, std::size_t size) override;
    long size(int fd) override;
    int sync(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory(const std::string& directory) override;

private:
    struct Fault {
        FileOp op;
        int nth;
        int error;          // 0 for a short write
        std::size_t bytes;  // what a short write lets through
    };

    static std::size_t index(FileOp op) { return static_cast<std::size_t>(op); }

    // Counts the call and returns the fault armed for it, if any.
    const Fault* enter(FileOp op);

    FileSystem& inner_;
    std::array<int, fileOpCount> counts_{};
    std::vector<Fault> faults_;
    std::vector<std::string> writeProtected_;
};

}  // namespace kf
