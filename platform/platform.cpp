#include "platform/platform.h"

#include <unistd.h>

#include <vector>

namespace kf {

Platform::Platform() : files_(&hostFileSystem()) {}

Platform::~Platform() = default;

std::string Platform::currentDirectory() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() > (1u << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
    std::string dir(buffer.data());
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace kf
