#include "support/game_folders.h"

#include <algorithm>
#include <filesystem>

#include "platform/files.h"

namespace support {

std::string hostRelative(const std::string& gamePath) {
    std::string p = gamePath;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

GameFolders::GameFolders() : savedData_(platform::dataRoot()), savedUser_(platform::userRoot()) {
    platform::setDataRoot(data_.path());
    platform::setUserRoot(user_.path());
    platform::clearDirectoryCache();
}

GameFolders::~GameFolders() {
    platform::setDataRoot(savedData_);
    platform::setUserRoot(savedUser_);
    platform::clearDirectoryCache();
}

bool GameFolders::writeData(const std::string& gamePath, const std::vector<uint8_t>& bytes) const {
    return data_.write(hostRelative(gamePath), bytes);
}

bool GameFolders::removeData(const std::string& gamePath) const {
    std::error_code ignored;
    const bool removed = std::filesystem::remove(data_.file(hostRelative(gamePath)), ignored);
    platform::clearDirectoryCache();
    return removed;
}

}  // namespace support
