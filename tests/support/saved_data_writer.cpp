/*
 * Assembles a saved-data file in memory and takes one apart again. The writer puts the optional
 * sections first, then gathers block bodies and their table entries, and writes the directory
 * before the data because it holds the sizes and offsets. The reader goes through the game's own
 * section and directory code, and its blocks can be passed back to writeStoredBlocks. Writing
 * keeps no state between calls.
 */
#include "support/saved_data_writer.h"

#include <algorithm>

#include "app/compressor.h"
#include "app/save_format.h"
#include "platform/bytes.h"

namespace support {

namespace {

std::vector<uint8_t> packed(const std::vector<uint8_t>& raw) {
    Compressor c;
    // packBlock writes into space that already exists, so the buffer starts at twice the input
    // plus 64 bytes and is then cut to the length returned.
    std::vector<uint8_t> out(raw.size() * 2 + 64);
    out.resize(c.packBlock(static_cast<uint32_t>(raw.size()), raw.data(), out.data(), out.size()));
    return out;
}

// Longer text is cut at size, and text that fills it has no terminating zero.
std::vector<uint8_t> padded(const std::string& text, size_t size) {
    std::vector<uint8_t> out(size, 0);
    std::copy_n(text.begin(), std::min(text.size(), size), out.begin());
    return out;
}

}  // namespace

std::vector<uint8_t> writeSavedData(const std::vector<SavedBlock>& blocks, const SavedDataOptions& options,
                                    SavedDataLayout* layout) {
    std::vector<StoredBlock> stored;
    stored.reserve(blocks.size());
    // Leaves stored empty, so blocks marked as packed are compressed afresh.
    for (const SavedBlock& b : blocks) stored.push_back({b, {}});
    return writeStoredBlocks(stored, options, layout);
}

std::vector<uint8_t> writeStoredBlocks(const std::vector<StoredBlock>& blocks, const SavedDataOptions& o,
                                       SavedDataLayout* layout) {
    SavedDataLayout at;
    platform::ByteWriter w;
    if (o.sections) {
        // A first word of -1 tells a file with sections from one that opens with its directory
        // length; readSavedBlocks branches on that word.
        w.i32(-1);
        at.sectionsAt = w.size();
        const std::vector<uint8_t> preview = packed(o.preview.empty() ? std::vector<uint8_t>(63012, 0) : o.preview);
        w.u32(static_cast<uint32_t>(preview.size()));
        w.bytes(preview.data(), preview.size());

        const std::vector<uint8_t> description = packed(padded(o.description, 1000));
        // The length covers the two words and the packed description: a description packed to 40
        // bytes gives 48.
        w.u32(static_cast<uint32_t>(8 + description.size()));
        w.i32(o.wordA);
        w.i32(o.wordB);
        w.bytes(description.data(), description.size());

        w.u32(8);
        w.i32(o.setupWords[0]);
        w.i32(o.setupWords[1]);

        // One word, the 20-byte field and another word: 4 + 20 + 4.
        w.u32(28);
        w.i32(o.wordC);
        const std::vector<uint8_t> field = padded(o.field, 20);
        w.bytes(field.data(), field.size());
        w.i32(o.wordD);

        // Built in full, 4 + 4 + 4 + 81 = 93 bytes, then cut to the length asked for; a length of
        // 12 leaves out the name.
        platform::ByteWriter s5;
        s5.u32(0);
        s5.u32(0);
        s5.i32(o.wordE);
        const std::vector<uint8_t> name = padded(o.name, 81);
        s5.bytes(name.data(), name.size());
        w.u32(o.section5Length);
        w.bytes(s5.buffer().data(), std::min<size_t>(o.section5Length, s5.size()));

        // Cut in the same way: a length of 8 leaves out savedGameWord.
        platform::ByteWriter s6;
        s6.i32(o.wordF);
        s6.i32(o.wordG);
        s6.i32(o.savedGameWord);
        w.u32(o.section6Length);
        w.bytes(s6.buffer().data(), std::min<size_t>(o.section6Length, s6.size()));

        w.u32(0);
    }

    // The directory has a fixed number of entries; blocks beyond it are left out of the tables,
    // the data and the count, and unused entries stay zero.
    const size_t entries = o.oldDirectory ? 100 : 150;
    std::vector<uint8_t> data;
    std::vector<uint32_t> raw(entries), stored(entries), offsets(entries);
    std::vector<int32_t> ids(entries), flags(entries);
    for (size_t i = 0; i < blocks.size() && i < entries; ++i) {
        const SavedBlock& b = blocks[i].block;
        const std::vector<uint8_t>& kept = blocks[i].stored;
        // An unpacked block goes in raw, even if stored bytes came with it. A packed one reuses
        // its stored bytes when it has them and is compressed otherwise.
        std::vector<uint8_t> body = !b.packed ? b.raw : kept.empty() ? packed(b.raw) : kept;
        raw[i] = static_cast<uint32_t>(b.raw.size());
        stored[i] = static_cast<uint32_t>(body.size());
        ids[i] = b.id;
        flags[i] = b.packed ? 1 : 0;
        // Taken before the body is appended, and counted from the start of the data: bodies of 10
        // and 6 bytes get offsets 0 and 10.
        offsets[i] = static_cast<uint32_t>(data.size());
        data.insert(data.end(), body.begin(), body.end());
    }

    at.directoryLengthAt = w.size();
    w.u32(o.oldDirectory ? 2036 : 3036);
    at.directoryAt = w.size();
    w.u32(static_cast<uint32_t>(data.size()));
    w.u32(static_cast<uint32_t>(std::min(blocks.size(), entries)));
    w.u32(o.version);
    w.zeros(16);
    // Table places are kept relative to directoryAt; add the two for a place in the file. The
    // tables lie 400 bytes apart in the old form and 600 in the new.
    at.rawSizesAt = w.size() - at.directoryAt;
    for (uint32_t v : raw) w.u32(v);
    at.storedSizesAt = w.size() - at.directoryAt;
    for (uint32_t v : stored) w.u32(v);
    at.idsAt = w.size() - at.directoryAt;
    for (int32_t v : ids) w.i32(v);
    at.packFlagsAt = w.size() - at.directoryAt;
    for (int32_t v : flags) w.i32(v);
    at.offsetsAt = w.size() - at.directoryAt;
    for (uint32_t v : offsets) w.u32(v);
    w.zeros(4);
    at.dataAt = w.size();
    w.bytes(data.data(), data.size());
    if (layout != nullptr) *layout = at;
    return w.buffer();
}

// Gives all the blocks or none: a failure in a later block also drops those already read.
std::vector<StoredBlock> readSavedBlocks(const std::vector<uint8_t>& file) {
    platform::ByteReader in(file.data(), file.size());
    uint32_t length = in.u32();
    if (static_cast<int32_t>(length) == SAVE_MARKER) {
        SaveSectionWords words;
        SaveSectionsRead sections;
        if (readSaveSections(in, words, false, sections) != nullptr) return {};
        length = in.u32();
    }
    SaveDirectory dir;
    // Must come before the loop, which uses the directory's offsets and sizes to point into the
    // data. A null result means the check found nothing to object to.
    if (!readSaveDirectory(in, length, dir) || checkSaveDirectory(dir, in.current(), in.remaining()) != nullptr)
        return {};
    const uint8_t* data = in.current();
    std::vector<StoredBlock> blocks;
    Compressor c;
    for (uint32_t i = 0; i < dir.blockCount; ++i) {
        StoredBlock stored;
        SavedBlock& b = stored.block;
        b.id = dir.blockId[i];
        b.packed = dir.packFlag[i] != 0;
        const uint8_t* body = data + dir.offset[i];
        b.raw.resize(dir.rawSize[i]);
        if (b.packed) {
            stored.stored.assign(body, body + dir.storedSize[i]);
            uint32_t raw = 0;
            // The expanded length must match the directory's raw size exactly; a block that
            // expands to less also fails the file.
            if (!c.expandBlock(body, dir.storedSize[i], b.raw.data(), b.raw.size(), &raw) || raw != dir.rawSize[i])
                return {};
        } else {
            std::copy_n(body, dir.rawSize[i], b.raw.begin());
        }
        blocks.push_back(std::move(stored));
    }
    return blocks;
}

uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
    platform::ByteReader r(bytes.data(), bytes.size());
    r.seek(at);
    return r.u32();
}

// Writes the low byte first: 0x12345678 becomes 78 56 34 12. The caller must leave four bytes from
// at onwards.
void setWordAt(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace support
