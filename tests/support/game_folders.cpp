/*
 * Swaps the platform's data and user roots for temporary folders during an object's life, and
 * writes files given by game path below a root.
 */
#include "support/game_folders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/files.h"

namespace support {

std::string hostRelative(const std::string& gamePath) {
    std::string p = gamePath;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// A folder that cannot be made is not reported by itself: the stream then fails to open and the
// result is false.
bool writeHostFile(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
    std::filesystem::path path(hostPath);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool writeTreeFile(const std::string& root, const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    return writeHostFile((std::filesystem::path(root) / hostRelative(gamePath)).string(), bytes);
}

// The initialisers read the old roots before the body replaces them.
GameFolders::GameFolders() : savedData_(platform::dataRoot()), savedUser_(platform::userRoot()) {
    platform::setDataRoot(data_.path());
    platform::setUserRoot(user_.path());
    platform::clearDirectoryCache();
}

// Runs before the temporary folders are destroyed as members, so the roots no longer name them by
// then. Nested objects must end in reverse order.
GameFolders::~GameFolders() {
    platform::setDataRoot(savedData_);
    platform::setUserRoot(savedUser_);
    platform::clearDirectoryCache();
}

bool GameFolders::writeData(const std::string& gamePath, const std::vector<uint8_t>& bytes) const {
    return data_.write(hostRelative(gamePath), bytes);
}

// Also false when no such file existed.
bool GameFolders::removeData(const std::string& gamePath) const {
    std::error_code ignored;
    const bool removed = std::filesystem::remove(data_.file(hostRelative(gamePath)), ignored);
    platform::clearDirectoryCache();
    return removed;
}

}  // namespace support
