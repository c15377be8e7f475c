/*
 * Finds the host file behind a game path and reads whole files into memory; a refused or missing
 * path yields an empty result and stays on a reported list until that list is cleared.
 */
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
    std::string host = soundFileHostPath(gamePath);
    if (host.empty()) return false;
    int handle = platform::openForReading(host);
    if (handle < 0) return false;
    // Sized from the file, so a small file costs a small buffer and a file
    // over the bound is refused rather than cut.
    int64_t size = platform::handleSize(handle);
    // A file of exactly maxBytes still passes; a negative size, meaning it could not be learned,
    // fails.
    bool ok = size >= 0 && static_cast<uint64_t>(size) <= maxBytes;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        // A short read counts as failure, and out is emptied below, so callers never get part of a
        // file.
        ok = platform::readHandle(handle, out.data(), out.size()) == size;
    }
    platform::closeHandle(handle);
    if (!ok) out.clear();
    return ok;
}

void resetSoundFileLookup() { gReportedMissing.clear(); }
