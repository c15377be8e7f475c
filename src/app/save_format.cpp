/*
 * Writes and reads the leading sections and block directory of a saved-data file, and checks a
 * directory against its data area. The sections are a chain of length-prefixed bodies ended by a
 * zero length; they carry no identifier, so writer and reader must agree on their order. The
 * directory is stored column by column, each of its five tables in full before the next.
 * readSaveDirectory settles only the form and the entry count, so checkSaveDirectory has to pass
 * before offsets and sizes are used to reach into the data.
 */
#include "app/save_format.h"

#include <algorithm>
#include <cstring>

#include "app/compressor.h"

namespace {

constexpr uint32_t SECTION3_SIZE = 8;
constexpr uint32_t SECTION4_SIZE = 28;
constexpr uint32_t SECTION5_SIZE = 93;
constexpr uint32_t SECTION6_SIZE = 12;

// With fewer than four bytes left the word keeps its value and nothing is consumed. This is what
// lets a short section leave its later fields alone.
void readWord(platform::ByteReader& r, int32_t& word) {
    if (r.has(4)) word = r.i32();
}

}  // namespace

// Writes 12 + 16 + 5 x 600 + 4 = 3032 bytes. The length word, 3036, is not written here, so the
// caller has to put it in front.
void writeSaveDirectory(platform::ByteWriter& out, const SaveDirectory& dir) {
    out.u32(dir.totalSize);
    out.u32(dir.blockCount);
    out.u32(dir.version);
    out.zeros(16);
    for (uint32_t v : dir.rawSize) out.u32(v);
    for (uint32_t v : dir.storedSize) out.u32(v);
    for (int32_t v : dir.blockId) out.i32(v);
    for (int32_t v : dir.packFlag) out.i32(v);
    for (uint32_t v : dir.offset) out.u32(v);
    out.zeros(4);
}

bool readSaveDirectory(platform::ByteReader& in, uint32_t lengthWord, SaveDirectory& dir) {
    size_t entries;
    // The old form takes 12 + 16 + 5 x 400 + 4 = 2032 bytes, plus 4 for its length word. A wrong
    // entry count would shift every table after the first.
    if (lengthWord == SAVE_DIRECTORY_LENGTH) entries = 150;
    else if (lengthWord == SAVE_OLD_DIRECTORY_LENGTH) entries = 100;
    else return false;
    dir = SaveDirectory{};
    dir.totalSize = in.u32();
    dir.blockCount = in.u32();
    dir.version = in.u32();
    in.skip(16);
    for (size_t i = 0; i < entries; ++i) dir.rawSize[i] = in.u32();
    for (size_t i = 0; i < entries; ++i) dir.storedSize[i] = in.u32();
    for (size_t i = 0; i < entries; ++i) dir.blockId[i] = in.i32();
    for (size_t i = 0; i < entries; ++i) dir.packFlag[i] = in.i32();
    for (size_t i = 0; i < entries; ++i) dir.offset[i] = in.u32();
    in.skip(4);
    // The reads above go unchecked one by one; this single test covers them all, and dir may
    // already be partly filled when it fails.
    if (!in.ok()) return false;
    // The table width follows from the version; a file that says otherwise
    // is not one we wrote or can trust.
    const bool oldVersion = dir.version < SAVE_WIDE_DIRECTORY_VERSION;
    if (oldVersion != (entries == 100)) return false;
    return dir.blockCount <= entries;
}

const char* checkSaveDirectory(const SaveDirectory& dir, const uint8_t* data, size_t dataSize) {
    if (dir.blockCount > 150) return "too many blocks";
    // Loading nothing would still run the load's resets over the game.
    if (dir.blockCount == 0) return "no blocks";
    if (dir.totalSize > SAVE_DATA_AREA_LIMIT) return "data area too large";
    if (dir.totalSize > dataSize) return "data area cut short";
    for (uint32_t i = 0; i < dir.blockCount; ++i) {
        // Summed in 64 bits: offset 4294967295 with stored size 2 would wrap to 1 in 32 bits and
        // pass the test below.
        const uint64_t end = static_cast<uint64_t>(dir.offset[i]) + dir.storedSize[i];
        if (end > dir.totalSize) return "block outside the data area";
        if (dir.packFlag[i] == 0) {
            if (dir.storedSize[i] != dir.rawSize[i]) return "unpacked block with two sizes";
            continue;
        }
        // The bounds test has to come first, since this forms a pointer from the offset. The
        // reader is held to the block's own bytes, so a block under 8 bytes fails ok().
        platform::ByteReader header(data + dir.offset[i], dir.storedSize[i]);
        const uint32_t raw = header.u32();
        const uint32_t packed = header.u32();
        if (!header.ok()) return "packed block without its header";
        if (raw != dir.rawSize[i]) return "packed block of another raw size";
        // A block with a packed size of 500 must be stored as 512 bytes.
        if (static_cast<uint64_t>(packed) + Compressor::HEADER_SIZE != dir.storedSize[i]) {
            return "packed block of another stored size";
        }
    }
    return nullptr;
}

bool writeSaveSections(platform::ByteWriter& out, const SaveSectionWords& words, const uint8_t* previewBlock,
                       uint32_t previewSize) {
    // A zero length would end the sections at the first one.
    if (previewBlock == nullptr || previewSize == 0 || previewSize > SAVE_SECTION_LIMIT) return false;
    out.i32(SAVE_MARKER);

    out.u32(previewSize);
    out.bytes(previewBlock, previewSize);

    // The description packs to at most its size + 12; one that would not
    // is left out, and a reader then keeps the area cleared.
    uint8_t packed[SAVE_DESCRIPTION_SIZE + Compressor::HEADER_SIZE];
    const uint32_t n = gCompressor.packBlock(SAVE_DESCRIPTION_SIZE, words.description, packed, sizeof packed);
    // The length covers wordA, wordB and the block: 308 for n = 300. With n = 0 the section is
    // just the two words.
    out.u32(8 + n);
    out.i32(words.wordA);
    out.i32(words.wordB);
    out.bytes(packed, n);

    out.u32(SECTION3_SIZE);
    out.i32(words.setupWords[0]);
    out.i32(words.setupWords[1]);

    out.u32(SECTION4_SIZE);
    out.i32(words.wordC);
    out.bytes(words.field, SAVE_FIELD_SIZE);
    out.i32(words.wordD);

    // Three words, 80 bytes of name and a closing zero make up the 93; a changed field must change
    // the constant too, or readers lose the next section.
    out.u32(SECTION5_SIZE);
    out.u32(0);
    out.u32(0);
    out.i32(words.wordE);
    out.fixedText(words.name, SAVE_NAME_SIZE - 1);
    out.u8(0);

    out.u32(SECTION6_SIZE);
    out.i32(words.wordF);
    out.i32(words.wordG);
    out.i32(words.savedGameWord);

    out.u32(0);
    return true;
}

// Expects the marker to be consumed already. An error can come after earlier sections have changed
// words, so a failed read does not leave words as it was.
const char* readSaveSections(platform::ByteReader& in, SaveSectionWords& words, bool expandDescription,
                             SaveSectionsRead& read) {
    read = SaveSectionsRead{};
    for (int section = 1;; ++section) {
        const uint32_t length = in.u32();
        if (!in.ok()) return "sections cut short";
        if (length == 0) return nullptr;
        if (length > (section <= 2 ? SAVE_SECTION_LIMIT : SAVE_SMALL_SECTION_LIMIT)) return "section too long";
        const uint8_t* body = in.view(length);
        if (body == nullptr) return "sections cut short";
        // in already stands past the whole body, and r cannot leave it. A section longer or
        // shorter than expected therefore never disturbs the one after it.
        platform::ByteReader r(body, length);
        switch (section) {
        case 1:
            // Points into the bytes behind in, not a copy, so it is valid only as long as they
            // are.
            read.previewBlock = body;
            read.previewSize = length;
            break;
        case 2: {
            readWord(r, words.wordA);
            readWord(r, words.wordB);
            const size_t blockSize = r.remaining();
            // Leaves the switch, not the loop: the description is absent, descriptionRead stays
            // false and section 3 follows.
            if (blockSize == 0) break;
            if (blockSize > SAVE_DESCRIPTION_BLOCK_LIMIT) return "description too long";
            if (expandDescription) {
                uint32_t raw = 0;
                if (!gCompressor.expandBlock(r.current(), blockSize, words.description, SAVE_DESCRIPTION_SIZE, &raw)) {
                    return "description damaged";
                }
                read.descriptionRead = true;
            }
            break;
        }
        case 3:
            readWord(r, words.setupWords[0]);
            readWord(r, words.setupWords[1]);
            break;
        case 4:
            readWord(r, words.wordC);
            if (r.has(SAVE_FIELD_SIZE)) r.bytes(words.field, SAVE_FIELD_SIZE);
            readWord(r, words.wordD);
            break;
        case 5: {
            int32_t unused = 0;
            readWord(r, unused);
            readWord(r, unused);
            readWord(r, words.wordE);
            if (r.remaining() > 0) {
                const size_t n = std::min<size_t>(r.remaining(), SAVE_NAME_SIZE);
                // Cleared first so that a shorter name leaves no tail of the old one; the last
                // byte is then forced to zero in case all 81 were filled.
                std::memset(words.name, 0, SAVE_NAME_SIZE);
                r.bytes(words.name, n);
                words.name[SAVE_NAME_SIZE - 1] = 0;
            }
            break;
        }
        case 6:
            readWord(r, words.wordF);
            readWord(r, words.wordG);
            readWord(r, words.savedGameWord);
            break;
        default:
            // Sections after the sixth carry nothing we know; they are
            // passed over up to the zero word.
            break;
        }
    }
}
