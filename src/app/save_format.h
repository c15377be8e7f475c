#pragma once
// The pieces of a saved-data file: the leading sections, the block
// directory in its two forms, and the checks a directory read from a file
// must pass before any block is touched.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

constexpr int32_t SAVE_MARKER = -1;
constexpr uint32_t SAVE_FORMAT_VERSION = 226;
// Files of a version below this have the 100-entry directory.
constexpr uint32_t SAVE_WIDE_DIRECTORY_VERSION = 213;
constexpr uint32_t SAVE_DIRECTORY_LENGTH = 3036;  // the length word: directory + 4
constexpr uint32_t SAVE_OLD_DIRECTORY_LENGTH = 2036;
constexpr uint32_t SAVE_DATA_AREA_LIMIT = 2500000;
// The packed sections never exceed the work buffer they were packed in;
// the others are a few words long.
constexpr uint32_t SAVE_SECTION_LIMIT = 100000;
constexpr uint32_t SAVE_SMALL_SECTION_LIMIT = 4096;
// Everything before the directory fits in this.
constexpr uint32_t SAVE_HEADER_LIMIT = 131072;
constexpr uint32_t SAVE_FILE_LIMIT = SAVE_HEADER_LIMIT + SAVE_DIRECTORY_LENGTH + SAVE_DATA_AREA_LIMIT;
constexpr uint32_t SAVE_DESCRIPTION_SIZE = 1000;
// The packed description of section 2: at most 1,012 bytes when written.
constexpr uint32_t SAVE_DESCRIPTION_BLOCK_LIMIT = 1100;
constexpr uint32_t SAVE_NAME_SIZE = 81;
constexpr uint32_t SAVE_FIELD_SIZE = 20;

struct SaveDirectory {
    uint32_t totalSize = 0;
    uint32_t blockCount = 0;
    uint32_t version = 0;
    uint32_t rawSize[150] = {};
    uint32_t storedSize[150] = {};  // packed size + 12 for packed blocks
    int32_t blockId[150] = {};
    int32_t packFlag[150] = {};
    uint32_t offset[150] = {};  // in the data area
};

// The 3032-byte form.
void writeSaveDirectory(platform::ByteWriter& out, const SaveDirectory& dir);

// Reads the directory whose length word was lengthWord (3036, or 2036 for
// the old form, which is widened with the missing entries zero). False when
// the length is neither, the bytes are not there or the form does not
// match the version it holds.
bool readSaveDirectory(platform::ByteReader& in, uint32_t lengthWord, SaveDirectory& dir);

// Checks the directory against the data area of dataSize bytes: the count
// (1-150), the total size, every block inside the area and every packed block's
// header agreeing with it. Returns null when it holds, else the reason.
const char* checkSaveDirectory(const SaveDirectory& dir, const uint8_t* data, size_t dataSize);

// The words the leading sections carry.
struct SaveSectionWords {
    int32_t wordA = 0;
    int32_t wordB = 0;
    uint8_t description[SAVE_DESCRIPTION_SIZE] = {};
    int32_t setupWords[2] = {};
    int32_t wordC = 0;
    uint8_t field[SAVE_FIELD_SIZE] = {};
    int32_t wordD = 0;
    int32_t wordE = 0;
    char name[SAVE_NAME_SIZE] = {};
    int32_t wordF = 0;
    int32_t wordG = 0;
    int32_t savedGameWord = 0;
};

// Sections 1 to 6 and the end word, from the marker on. The preview is an
// already packed block.
bool writeSaveSections(platform::ByteWriter& out, const SaveSectionWords& words, const uint8_t* previewBlock,
                       uint32_t previewSize);

struct SaveSectionsRead {
    const uint8_t* previewBlock = nullptr;  // the packed preview inside the file, or null
    uint32_t previewSize = 0;
    bool descriptionRead = false;
};

// Reads the sections after the marker, up to and including the zero word
// that ends them. Fields a short section leaves out keep their values in
// words. With expandDescription the packed description is expanded into
// words.description; without, it is only checked for its size. Null when
// the sections hold, else the reason.
const char* readSaveSections(platform::ByteReader& in, SaveSectionWords& words, bool expandDescription,
                             SaveSectionsRead& read);
