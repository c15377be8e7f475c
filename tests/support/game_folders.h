#pragma once
// Fresh data and user folders made the game's roots for one test, and the
// previous roots given back afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace support {

class GameFolders {
public:
    GameFolders();
    ~GameFolders();
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

    // Writes a data file at a game path ("gm\\sets\\a.gm2").
    bool writeData(const std::string& gamePath, const std::vector<uint8_t>& bytes) const;
    bool removeData(const std::string& gamePath) const;
    const TempDir& data() const { return data_; }
    const TempDir& user() const { return user_; }

private:
    TempDir data_;
    TempDir user_;
    std::string savedData_;
    std::string savedUser_;
};

// A game path ("a\\b.c") as a path below a root ("a/b.c").
std::string hostRelative(const std::string& gamePath);

// Writes a file, making the folders it stands in; false when it cannot.
bool writeHostFile(const std::string& hostPath, const std::vector<uint8_t>& bytes);
// The same for a game path below a root folder.
bool writeTreeFile(const std::string& root, const std::string& gamePath, const std::vector<uint8_t>& bytes);

}  // namespace support
