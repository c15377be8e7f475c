/*
 * Reads the file at gFileService's current path into a caller's buffer under a size cap, and
 * writes it back from one. Both readers open and read in one call, take the count from bytesRead,
 * close the file and cut the buffer to the bytes that came in.
 */
#include "app/save_file_access.h"

#include "app/file_service.h"

const char* saveFilePath() { return gFileService.currentPath(); }

bool readSaveFile(std::vector<uint8_t>& bytes, size_t limit, bool* longer) {
    *longer = false;
    // One byte over the limit tells a file that is too long.
    bytes.resize(limit + 1);
    if (gFileService.openCurrentAndRead(bytes.data(), static_cast<uint32_t>(bytes.size())) == 0) {
        bytes.clear();
        return false;
    }
    const size_t got = gFileService.bytesRead;
    gFileService.closeFile();
    *longer = got > limit;
    // With limit 100 the read asks for 101 bytes: got 100 keeps all, got 101 sets *longer and
    // keeps 100.
    bytes.resize(got > limit ? limit : got);
    return true;
}

bool readSaveFile(platform::PageBuffer& bytes, size_t limit, bool* longer) {
    *longer = false;
    if (!bytes.allocate(limit + 1)) return false;
    if (gFileService.openCurrentAndRead(bytes.data(), static_cast<uint32_t>(bytes.size())) == 0) {
        bytes.release();
        return false;
    }
    const size_t got = gFileService.bytesRead;
    gFileService.closeFile();
    *longer = got > limit;
    bytes.truncate(got > limit ? limit : got);
    return true;
}

bool writeSaveFile(const std::vector<uint8_t>& bytes) {
    return gFileService.writeCurrentFile(bytes.data(), static_cast<uint32_t>(bytes.size())) == 1;
}
