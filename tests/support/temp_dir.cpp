/*
 * Owns a uniquely named folder for the life of the object and resolves relative names below it.
 * Writing goes through file(), which creates missing parent folders, while read() and exists()
 * leave the disk as it is.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "nembrel-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    path_ = made != nullptr ? std::string(made) : std::string();
}

TempDir::~TempDir() {
    // An empty path means the folder could not be made, so there is nothing to remove.
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& relative) const {
    fs::path full = fs::path(path_) / relative;
    std::error_code ignored;
    fs::create_directories(full.parent_path(), ignored);
    return full.string();
}

bool TempDir::write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(file(relative), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool TempDir::write(const std::string& relative, const std::string& text) const {
    return write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file; use exists() to
// tell them apart.
std::vector<uint8_t> TempDir::read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(const std::string& relative) const { return fs::exists(fs::path(path_) / relative); }

}  // namespace support
