#include "app/save_file_access.h"

#include <cstdio>
#include <string>

namespace {
std::string gPath;
}

void setSaveFilePath(const char* hostPath) { gPath = hostPath == nullptr ? "" : hostPath; }

const char* saveFilePath() { return gPath.c_str(); }

bool readSaveFile(std::vector<uint8_t>& bytes, size_t limit, bool* longer) {
    bytes.clear();
    *longer = false;
    std::FILE* f = gPath.empty() ? nullptr : std::fopen(gPath.c_str(), "rb");
    if (f == nullptr) return false;
    bytes.resize(limit + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    *longer = got > limit;
    bytes.resize(got > limit ? limit : got);
    return true;
}

bool writeSaveFile(const std::vector<uint8_t>& bytes) {
    if (gPath.empty()) return false;
    const std::string temp = gPath + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), gPath.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
