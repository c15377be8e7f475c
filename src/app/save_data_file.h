#pragma once
// Saved games and maps: the header sections, the block directory and the
// packed blocks. A file is read whole and checked before anything of the
// game changes, so a damaged file leaves the game as it was; a write goes
// to a temporary file that replaces the old one only when it is complete.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/save_block_list.h"
#include "app/save_format.h"

// Receives per-mille progress.
using SaveProgressCallback = void (*)(int32_t perMille);

enum class SaveError : int32_t {
    None = 0,
    CannotOpen,   // no file at the path
    CannotWrite,  // the file could not be written; the old one stays
    TooLarge,     // the file or its data area is over the format's limits
    BadFile,      // sections or directory damaged, or a directory of no blocks
    NewerVersion, // written by a newer version of the game: its layout is unknown
    BadBlock,     // a block is damaged or larger than its entry
    NoBlock,      // readBlocksOnly: the file has no such block
};

class SaveDataFile {
public:
    uint32_t formatVersion = SAVE_FORMAT_VERSION;
    uint32_t loadedVersion = 0;
    uint32_t loadedWasMap = 0;
    int32_t blockIndex = 0;
    uint32_t directoryLength = 0;
    // Set by the caller before a write or read; the call clears it.
    SaveProgressCallback progressCallback = nullptr;
    // The directory of the last file written or read; a load sets it before
    // the blocks' fix-ups run, so that they can see what the file carries.
    SaveDirectory directory;
    // Whether the file of that directory carried the block.
    bool carriedBlock(int16_t blockId) const;
    SaveError lastError = SaveError::None;
    // Raised as every load starts: a block owner's check can tell the
    // blocks of the load being applied from those of an earlier one.
    uint32_t loadSerial = 0;
    const char* lastErrorText = "";

    // Listing copies of the description words, filled by readHeaderSections.
    int32_t listingWordA = 0;
    int32_t listingWordB = 0;
    int32_t listingWordC = 0;
    int32_t listingWordD = 0;
    int32_t listingWordE = 0;
    int32_t listingWordF = 0;
    int32_t listingWordG = 0;
    uint8_t listingDescription[SAVE_DESCRIPTION_SIZE] = {};
    uint8_t listingField[SAVE_FIELD_SIZE] = {};
    char listingName[SAVE_NAME_SIZE] = {};
    int32_t listingSavedGameWord = 0;

    // Writes the entries (those not marked skip, packed where asked) to the
    // file at the current path. False, with the old file kept, on failure.
    bool write(const SaveBlockEntry* entries);

    // Loads a map (a path ending in p or P) or saved game from the current
    // path into the entries with the resets of a load. A map does not load
    // blocks 4000 and above. False, with nothing changed, on failure.
    bool read(const SaveBlockEntry* entries);

    // Loads only the block with the id into the entry with the id, without
    // the resets and the section contents. False when it was not loaded.
    bool readBlocksOnly(const SaveBlockEntry* entries, int16_t blockId);

    // Reads only the leading sections of the file at the current path into
    // the listing copies; with preview, also expands the minimap preview.
    // Returns 1 when the sections were read, 0 otherwise.
    int32_t readHeaderSections(int32_t withPreview);

    // The same over bytes in memory.
    bool writeToBytes(const SaveBlockEntry* entries, std::vector<uint8_t>& out);
    bool readFromBytes(const SaveBlockEntry* entries, const uint8_t* bytes, size_t size, bool isMap);
    bool readBlocksOnlyFromBytes(const SaveBlockEntry* entries, int16_t blockId, const uint8_t* bytes, size_t size);
    int32_t readHeaderSectionsFromBytes(int32_t withPreview, const uint8_t* bytes, size_t size);

    void reset() { *this = SaveDataFile{}; }

private:
    struct Load;
    bool prepareLoad(const SaveBlockEntry* entries, const uint8_t* bytes, size_t size, bool isMap, int32_t onlyId,
                     SaveSectionWords* words, SaveProgressCallback progress, Load& load);
    void applyBlocks(const Load& load);
    SaveSectionWords listingWords() const;
    void setListingWords(const SaveSectionWords& words);
    bool fail(SaveError error, const char* text);
};

extern SaveDataFile gSaveDataFile;

// True when the path names a map (its last character is p or P).
bool isMapPath(const char* path);
