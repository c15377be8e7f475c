#include "audio/sound_files.h"

#include <cstdio>
#include <set>

#include "platform/files.h"

namespace {

std::set<std::string> gReportedMissing;

void reportMissing(const char* gamePath) {
    if (gReportedMissing.insert(gamePath).second) {
        std::fprintf(stderr, "nembrel: sound file %s not found\n", gamePath);
    }
}

}  // namespace

std::string soundFileHostPath(const char* gamePath) {
    if (gamePath == nullptr || gamePath[0] == '\0') return std::string();
    std::string host;
    if (!platform::isSafeGamePath(gamePath) || !platform::findGameFile(gamePath, &host)) {
        reportMissing(gamePath);
        return std::string();
    }
    return host;
}

bool readSoundFile(const char* gamePath, size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    if (soundFileHostPath(gamePath).empty()) return false;
    return platform::readGameFile(gamePath, &out, maxBytes);
}

void resetSoundFileLookup() { gReportedMissing.clear(); }
