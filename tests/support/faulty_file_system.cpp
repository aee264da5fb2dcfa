#include "tests/support/faulty_file_system.h"

#include <algorithm>
#include <cerrno>

namespace kf {

void FaultyFileSystem::failOn(FileOp op, int nth, int error) { faults_.push_back({op, nth, error, 0}); }

void FaultyFileSystem::shortWriteOn(int nth, std::size_t bytes) { faults_.push_back({FileOp::write, nth, 0, bytes}); }

void FaultyFileSystem::reset() {
    counts_.fill(0);
    faults_.clear();
}

const FaultyFileSystem::Fault* FaultyFileSystem::enter(FileOp op) {
    const int call = ++counts_[index(op)];
    for (const Fault& fault : faults_) {
        if (fault.op == op && fault.nth == call) return &fault;
    }
    return nullptr;
}

int FaultyFileSystem::openReadWrite(const std::string& path) {
    if (const Fault* fault = enter(FileOp::openReadWrite)) return -fault->error;
    if (std::find(writeProtected_.begin(), writeProtected_.end(), path) != writeProtected_.end()) return -EACCES;
    return inner_.openReadWrite(path);
}

int FaultyFileSystem::openReadOnly(const std::string& path) {
    if (const Fault* fault = enter(FileOp::openReadOnly)) return -fault->error;
    return inner_.openReadOnly(path);
}

int FaultyFileSystem::createTemp(const std::string& directory, std::string& path) {
    if (const Fault* fault = enter(FileOp::createTemp)) return -fault->error;
    return inner_.createTemp(directory, path);
}

long FaultyFileSystem::read(int fd, void* buffer, std::size_t size) {
    if (const Fault* fault = enter(FileOp::read)) return -fault->error;
    return inner_.read(fd, buffer, size);
}

long FaultyFileSystem::write(int fd, const void* buffer, std::size_t size) {
    if (const Fault* fault = enter(FileOp::write)) {
        if (fault->error != 0) return -fault->error;
        if (fault->bytes < size) size = fault->bytes;
    }
    return inner_.write(fd, buffer, size);
}

long FaultyFileSystem::size(int fd) {
    if (const Fault* fault = enter(FileOp::size)) return -fault->error;
    return inner_.size(fd);
}

int FaultyFileSystem::sync(int fd) {
    if (const Fault* fault = enter(FileOp::sync)) return -fault->error;
    return inner_.sync(fd);
}

int FaultyFileSystem::close(int fd) {
    if (const Fault* fault = enter(FileOp::close)) {
        inner_.close(fd);
        return -fault->error;
    }
    return inner_.close(fd);
}

int FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    if (const Fault* fault = enter(FileOp::rename)) return -fault->error;
    return inner_.rename(from, to);
}

int FaultyFileSystem::remove(const std::string& path) {
    if (const Fault* fault = enter(FileOp::remove)) return -fault->error;
    return inner_.remove(path);
}

int FaultyFileSystem::syncDirectory(const std::string& directory) {
    if (const Fault* fault = enter(FileOp::syncDirectory)) return -fault->error;
    return inner_.syncDirectory(directory);
}

}  // namespace kf
