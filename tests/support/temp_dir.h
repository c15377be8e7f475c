#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
#include <string>
#include <vector>
#include <cstdint>

namespace support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Path of a file below the folder ("a/b.txt" creates folder "a").
    std::string file(const std::string& relative) const;
    bool write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    bool write(const std::string& relative, const std::string& text) const;
    std::vector<uint8_t> read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace support
