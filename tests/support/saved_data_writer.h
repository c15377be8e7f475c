#pragma once
// Writes saved-data files (saved games and maps) from a list of blocks, in
// either directory form and with or without the leading sections, so that
// the reader is tested against files it did not write itself. The layout
// tells where the parts landed, for tests that damage them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct SavedBlock {
    int32_t id = 0;
    std::vector<uint8_t> raw;
    bool packed = false;
};

// A block with, when packed, the bytes a file stores (its header and
// stream), so that a file written again need not pack it again; an empty
// `stored` is packed from the raw bytes.
struct StoredBlock {
    SavedBlock block;
    std::vector<uint8_t> stored;
};

struct SavedDataOptions {
    bool sections = true;
    bool oldDirectory = false;  // the 100-entry form of versions below 213
    uint32_t version = 226;
    int32_t wordA = 0, wordB = 0, wordC = 0, wordD = 0, wordE = 0, wordF = 0, wordG = 0;
    int32_t setupWords[2] = {0, 0};
    int32_t savedGameWord = 0;
    std::string description;  // the start of the 1000-byte area
    std::string field;        // the start of the 20-byte field
    std::string name;
    // Lengths of sections 5 and 6 (93 and 12 in full); shorter ones leave
    // their last fields out.
    uint32_t section5Length = 93;
    uint32_t section6Length = 12;
    // The raw preview that section 1 packs (empty: 63,012 zero bytes).
    std::vector<uint8_t> preview;
};

struct SavedDataLayout {
    size_t sectionsAt = 0;  // the first section's length word (after the marker)
    size_t directoryLengthAt = 0;
    size_t directoryAt = 0;
    size_t dataAt = 0;
    // Byte offsets inside the directory of the tables, by the form written.
    size_t rawSizesAt = 0, storedSizesAt = 0, idsAt = 0, packFlagsAt = 0, offsetsAt = 0;
};

std::vector<uint8_t> writeSavedData(const std::vector<SavedBlock>& blocks, const SavedDataOptions& options,
                                    SavedDataLayout* layout = nullptr);
std::vector<uint8_t> writeStoredBlocks(const std::vector<StoredBlock>& blocks, const SavedDataOptions& options,
                                       SavedDataLayout* layout = nullptr);

// The blocks of a saved-data file in its directory's order, each raw and,
// when packed, as stored; empty when the sections, the directory or a
// block do not read.
std::vector<StoredBlock> readSavedBlocks(const std::vector<uint8_t>& file);

// Little-endian word at a place in a file.
uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at);
void setWordAt(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

}  // namespace support
