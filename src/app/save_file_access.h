#pragma once
// The saved-data file's bytes on disk: the file at FileService's current path.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/page_buffer.h"

const char* saveFilePath();

// Reads at most limit bytes of the file; false when it cannot be opened.
// *longer tells whether the file holds more than limit bytes.
bool readSaveFile(std::vector<uint8_t>& bytes, size_t limit, bool* longer);
// The same into pages of their own, for a whole game's or map's file.
bool readSaveFile(platform::PageBuffer& bytes, size_t limit, bool* longer);

// Replaces the file whole; false, with the old file kept, when it cannot
// be written.
bool writeSaveFile(const std::vector<uint8_t>& bytes);
