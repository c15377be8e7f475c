/*
 * Turns a list of save entries into the bytes of a saved game or map and back, and reads the
 * leading sections alone for a listing. Writing runs the before-save hooks, gathers the blocks
 * into a data area, renders the preview and joins sections, directory and data. Loading has two
 * phases: prepareLoad parses, expands and checks in scratch memory, and only after it succeeds are
 * blocks copied into their entries and fix-ups run. A full read also resets the game and applies
 * the section words in between. The methods working on a path pass the bytes to their in-memory
 * counterparts.
 */
#include "app/save_data_file.h"

#include <cstdio>
#include <cstring>

#include "app/compressor.h"
#include "app/game_mode.h"
#include "app/save_file_access.h"
#include "audio/sound_system.h"
#include "gfx/gfx_manager.h"
#include "net/multiplayer_manager.h"
#include "platform/page_buffer.h"
#include "peeps/peep_manager.h"
#include "peeps/peeps_save_blocks.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/session_save_blocks.h"
#include "world/map_grid.h"
#include "world/minimap.h"
#include "world/vegetation_save_blocks.h"

SaveDataFile gSaveDataFile;

namespace {

constexpr int16_t FIRST_MISSION_BLOCK = 4000;

// size is compared with the map's playable size; the other four go to renderFullImage.
struct PreviewFrame {
    int32_t size, x, y, w, h;
};
const PreviewFrame PREVIEW_FRAMES[] = {
    {100, 50, 50, 100, 100},
    {160, 20, 20, 160, 160},
    {200, 0, 0, 200, 200},
    {300, 25, 25, 150, 150},
};

// Per mille after block i of count: 50 once the file is in memory, 1000
// after the last block.
int32_t readProgress(uint32_t i, uint32_t count) {
    // A single block would make the divisor below 0.
    if (count <= 1) return 1000;
    // With 20 blocks, i = 0 gives 50, i = 1 gives 50 + 950 / 19 = 100 and i = 19 gives 1000. The
    // product is taken in 64 bits so that it cannot wrap.
    return static_cast<int32_t>(50 + static_cast<uint64_t>(i) * 950 / (count - 1));
}

// Only prints; the caller decides what follows. prepareLoad refuses a block that is too large,
// while applyBlocks carries on with a shorter one.
void reportSizeMismatch(bool packed, int32_t blockId) {
    std::fprintf(stderr, "nembrel: %s %d\n", packed ? "Error:save data - comp" : "Error:save data - raw", blockId);
}

// The mirror of applySectionWords: a word added to one must be added to the other, or it is lost
// between saving and loading.
SaveSectionWords captureSectionWords() {
    SaveSectionWords w;
    w.wordA = gGameMode.descriptionWordA;
    w.wordB = gGameMode.descriptionWordB;
    std::memcpy(w.description, gGameMode.descriptionArea, sizeof w.description);
    w.setupWords[0] = gMultiplayerManager.setupWords[0];
    w.setupWords[1] = gMultiplayerManager.setupWords[1];
    w.wordC = gGameMode.descriptionWordC;
    std::memcpy(w.field, gGameMode.descriptionField, sizeof w.field);
    w.wordD = gGameMode.descriptionWordD;
    w.wordE = gGameMode.descriptionWordE;
    std::memcpy(w.name, gGameMode.gameName, sizeof w.name);
    // Ends the name even when gameName fills its whole array.
    w.name[SAVE_NAME_SIZE - 1] = 0;
    w.wordF = gGameMode.descriptionWordF;
    w.wordG = gGameMode.descriptionWordG;
    w.savedGameWord = gMultiplayerManager.savedGameWord;
    return w;
}

void applySectionWords(const SaveSectionWords& w) {
    gGameMode.descriptionWordA = w.wordA;
    gGameMode.descriptionWordB = w.wordB;
    std::memcpy(gGameMode.descriptionArea, w.description, sizeof w.description);
    gMultiplayerManager.setupWords[0] = w.setupWords[0];
    gMultiplayerManager.setupWords[1] = w.setupWords[1];
    gGameMode.descriptionWordC = w.wordC;
    std::memcpy(gGameMode.descriptionField, w.field, sizeof w.field);
    gGameMode.descriptionWordD = w.wordD;
    gGameMode.descriptionWordE = w.wordE;
    std::memcpy(gGameMode.gameName, w.name, sizeof w.name);
    gGameMode.descriptionWordF = w.wordF;
    gGameMode.descriptionWordG = w.wordG;
    gMultiplayerManager.savedGameWord = w.savedGameWord;
}

// What a load changes before the blocks arrive.
void resetBeforeLoad(bool isMap) {
    // Nothing here can be undone, so a reader calls this only after prepareLoad has succeeded, and
    // before the blocks so that it does not wipe what they bring.
    gMissionManager.prepareObjectivesForLoad(isMap ? 1 : 0);
    gGameMode.fadeCounter = 0;
    gPeepManager.clearColonistNames();
    clearPeopleBlockImages();
    clearVegetationBlockImages();
    if (gSoundSystem.musicCycle.mode == 5) {
        gSoundSystem.fadeOutMusic();
        gSoundSystem.musicCycle.mode = 1;
    }
    startInGameMusicCycle();
    gGameSession.clearSavedTail();
    clearSessionBlockImages();
    // applySectionWords fills these three again when the file has sections; without sections they
    // stay empty.
    gGameMode.descriptionArea[0] = 0;
    gGameMode.descriptionWordF = 0;
    gGameMode.descriptionWordG = 0;
    for (int32_t& w : gGameMode.storedFlagWords) w = 1;
    gGameSession.restoreWordGroupStartValues();
    gMissionManager.landscapeTheme = 0;
    gInGameInterface.loadedFromFile = 1;
}

void finishLoad(bool isMap) {
    gMissionManager.applyAvailabilitySettings();
    // Must follow applyBlocks: the reset set the theme to 0, and the load may have changed it
    // since. Theme 0 asks for landscape theme 1.
    if (!isMap) gGfxManager.loadLandscapeTheme(gMissionManager.landscapeTheme + 1);
    gSoundSystem.lastAmbience = -1;
    gGameMode.lastLoadTick = gGameMode.gameTick;
}

}  // namespace

// A failed load does not replace directory, so the answer is then still about the file before it.
bool SaveDataFile::carriedBlock(int16_t blockId) const {
    constexpr uint32_t most = SAVE_MAX_BLOCKS;
    const uint32_t count = directory.blockCount < most ? directory.blockCount : most;
    for (uint32_t i = 0; i < count; ++i)
        if (directory.blockId[i] == blockId) return true;
    return false;
}

bool isMapPath(const char* path) {
    if (path == nullptr || path[0] == 0) return false;
    // The empty path was turned away above; its length of 0 would make this index wrap.
    const char last = path[std::strlen(path) - 1];
    return last == 'p' || last == 'P';
}

// A file read and checked, its blocks expanded into scratch memory, ready
// to be put into the entries.
struct SaveDataFile::Load {
    struct Block {
        // Points into the caller's list, which must outlive the Load.
        const SaveBlockEntry* entry;
        uint32_t index;  // in the directory
        // An offset and not a pointer, because scratch is allocated only after all blocks are
        // listed.
        size_t at;       // in scratch
        uint32_t rawSize;
        bool packed;
    };
    bool hasSections = false;
    uint32_t directoryLength = 0;
    SaveDirectory dir;
    platform::PageBuffer scratch;
    std::vector<Block> blocks;
};

// The step that writes to the game's own data, and it has no way to fail. It relies on prepareLoad
// having refused any block larger than its entry; otherwise the copy would overrun.
void SaveDataFile::applyBlocks(const Load& load) {
    for (const Load::Block& b : load.blocks) {
        if (b.rawSize != 0) std::memcpy(b.entry->data, load.scratch.data() + b.at, b.rawSize);
        // A shorter block fills the start of its entry; the rest keeps what it held.
        if (b.rawSize != b.entry->size) reportSizeMismatch(b.packed, b.entry->blockId);
    }
    // Fix-ups run once every block is in place, each one once.
    for (size_t i = 0; i < load.blocks.size(); ++i) {
        const SaveBlockFixup fixup = load.blocks[i].entry->afterLoad;
        if (fixup == nullptr) continue;
        bool ranBefore = false;
        // A fix-up runs at the first block that names it, in directory order: blocks with fix-ups
        // A, B, A give the calls A, B.
        for (size_t k = 0; k < i && !ranBefore; ++k) ranBefore = load.blocks[k].entry->afterLoad == fixup;
        if (!ranBefore) fixup();
    }
}

// Returns false so that callers can return its result directly. The text is kept as a pointer, not
// copied, so it must outlive the call as a literal does.
bool SaveDataFile::fail(SaveError error, const char* text) {
    lastError = error;
    lastErrorText = text;
    return false;
}

bool SaveDataFile::writeToBytes(const SaveBlockEntry* entries, std::vector<uint8_t>& out) {
    // Taken and cleared before anything can fail, so no return path leaves the callback set for
    // the next call.
    SaveProgressCallback progress = progressCallback;
    progressCallback = nullptr;
    lastError = SaveError::None;
    lastErrorText = "";

    const int count = saveBlockCount(entries);
    // All hooks run before the first block is copied, so a hook may change data that another entry
    // stores. Unlike the fix-ups of a load, a hook shared by two entries runs twice.
    for (int i = 0; i < count; ++i) {
        if (entries[i].skip == 0 && entries[i].beforeSave != nullptr) entries[i].beforeSave();
    }
    uint64_t allRaw = 0;
    for (int i = 0; i < count; ++i) allRaw += entries[i].size;

    SaveDirectory dir;
    dir.version = formatVersion;
    std::vector<uint8_t> data;
    uint64_t doneRaw = 0;
    for (int i = 0; i < count; ++i) {
        const SaveBlockEntry& e = entries[i];
        if (e.skip != 0) continue;
        // The directory slot falls behind i once an entry is skipped: with entry 1 of 0-2 skipped,
        // entry 2 takes slot 1.
        const uint32_t at = dir.blockCount++;
        const size_t offset = data.size();
        dir.rawSize[at] = e.size;
        dir.blockId[at] = e.blockId;
        dir.offset[at] = static_cast<uint32_t>(offset);
        uint32_t stored = 0;
        if (e.packFlag != 0) {
            data.resize(offset + e.size + Compressor::HEADER_SIZE);
            // The pointer is taken after the resize, which may have moved the buffer.
            stored = gCompressor.packBlock(e.size, e.data, data.data() + offset, e.size + Compressor::HEADER_SIZE);
        }
        if (stored != 0) {
            dir.packFlag[at] = 1;
        } else {
            // Not asked to pack, or the stream would have grown: stored as it is.
            dir.packFlag[at] = 0;
            stored = e.size;
            data.resize(offset + e.size);
            if (e.size != 0) std::memcpy(data.data() + offset, e.data, e.size);
        }
        // Gives back the room packing did not use, so the next block follows directly: 1000 bytes
        // packed to 300 move the next offset on by 300.
        data.resize(offset + stored);
        dir.storedSize[at] = stored;
        // Tested after each block, so an oversized list stops early; out and directory are still
        // untouched.
        if (data.size() > SAVE_DATA_AREA_LIMIT) return fail(SaveError::TooLarge, "data area too large");
        doneRaw += e.size;
        if (progress != nullptr) progress(allRaw == 0 ? 1000 : static_cast<int32_t>(doneRaw * 1000 / allRaw));
    }
    dir.totalSize = static_cast<uint32_t>(data.size());

    // The preview of the map, framed by the playable size.
    PreviewFrame frame{0, 0, 0, 200, 200};
    // A size not in the table keeps the full 200 by 200 frame. A playable size of 160 gives a
    // frame at 20, 20, which leaves a margin of 20 on each side of the 200.
    for (const PreviewFrame& f : PREVIEW_FRAMES) {
        if (f.size == gMapGrid.playableSize) frame = f;
    }
    gMinimap.renderFullImage(frame.x, frame.y, frame.w, frame.h);
    const int32_t previewRaw = gMinimap.packPreview();
    std::vector<uint8_t> preview(SAVE_SECTION_LIMIT);
    // A length that is zero, negative or beyond the picture array counts as a failure to pack, and
    // the whole write then fails: no file is made without its preview.
    const uint32_t previewSize =
        previewRaw <= 0 || static_cast<size_t>(previewRaw) > sizeof gMinimap.previewPicture
            ? 0
            : gCompressor.packBlock(static_cast<uint32_t>(previewRaw), gMinimap.previewPicture, preview.data(),
                                    preview.size());
    if (previewSize == 0) return fail(SaveError::TooLarge, "preview does not pack");

    platform::ByteWriter w;
    w.buffer().reserve(data.size() + previewSize + 8192);
    if (!writeSaveSections(w, captureSectionWords(), preview.data(), previewSize)) {
        return fail(SaveError::TooLarge, "sections do not fit");
    }
    // prepareLoad reads this word back as the directory's length.
    w.u32(SAVE_DIRECTORY_LENGTH);
    writeSaveDirectory(w, dir);
    w.bytes(data.data(), data.size());
    // Results are handed over only here, past the last possible failure, so a failed call leaves
    // out and directory as they were.
    out = std::move(w.buffer());
    directory = dir;
    directoryLength = SAVE_DIRECTORY_LENGTH;
    return true;
}

bool SaveDataFile::prepareLoad(const SaveBlockEntry* entries, const uint8_t* bytes, size_t size, bool isMap,
                               int32_t onlyId, SaveSectionWords* words, SaveProgressCallback progress, Load& load) {
    // Does all of a load that can fail, without touching the entries' data. It fills load, the
    // caller's words if given, and this object's serial, block index and error fields. A negative
    // onlyId takes every block.
    ++loadSerial;
    lastError = SaveError::None;
    lastErrorText = "";
    if (size > SAVE_FILE_LIMIT) return fail(SaveError::TooLarge, "file too large");
    platform::ByteReader in(bytes, size);
    const int32_t first = in.i32();
    if (!in.ok()) return fail(SaveError::BadFile, "file too short");
    // The first word is either the marker, with sections and then the length after it, or already
    // the directory length in a file without sections.
    uint32_t lengthWord = static_cast<uint32_t>(first);
    if (first == SAVE_MARKER) {
        SaveSectionWords ignored;
        SaveSectionsRead sections;
        // Without words from the caller the sections are still read through, into a throwaway
        // copy, because the directory comes after them.
        const char* why = readSaveSections(in, words != nullptr ? *words : ignored, words != nullptr, sections);
        if (why != nullptr) return fail(SaveError::BadFile, why);
        load.hasSections = true;
        lengthWord = in.u32();
    }
    if (!readSaveDirectory(in, lengthWord, load.dir)) return fail(SaveError::BadFile, "directory damaged");
    if (load.dir.version > SAVE_FORMAT_VERSION) {
        std::fprintf(stderr, "nembrel: the file is of format version %u, newer than this game's %u: not loaded\n",
                     load.dir.version, SAVE_FORMAT_VERSION);
        return fail(SaveError::NewerVersion, "written by a newer version of the game");
    }
    load.directoryLength = lengthWord;
    // The data area starts right behind the directory, and the directory's offsets count from
    // here.
    const uint8_t* data = in.current();
    if (load.dir.totalSize > SAVE_DATA_AREA_LIMIT) return fail(SaveError::TooLarge, "data area too large");
    // Must come before the expansion below, which uses offsets and stored sizes without tests of
    // its own.
    if (const char* why = checkSaveDirectory(load.dir, data, in.remaining())) return fail(SaveError::BadFile, why);
    if (progress != nullptr) progress(50);

    // Which blocks go to an entry, and whether each fits it.
    const SaveDirectory& dir = load.dir;
    size_t scratchSize = 0;
    for (uint32_t i = 0; i < dir.blockCount; ++i) {
        const int32_t id = dir.blockId[i];
        // The cast below would cut an id such as 69536 down to 4000 and match the wrong entry.
        if (id < INT16_MIN || id > INT16_MAX) continue;
        if (isMap && id >= FIRST_MISSION_BLOCK) continue;
        if (onlyId >= 0 && id != onlyId) continue;
        const SaveBlockEntry* e = findSaveBlock(entries, static_cast<int16_t>(id));
        // A block no entry asks for is passed over, not an error.
        if (e == nullptr) continue;
        if (dir.rawSize[i] > e->size) {
            reportSizeMismatch(dir.packFlag[i] != 0, id);
            return fail(SaveError::BadBlock, "block larger than its entry");
        }
        // The running size is each block's place: blocks of 100, 40 and 60 bytes go to 0, 100 and
        // 140, and 200 bytes are allocated.
        load.blocks.push_back(Load::Block{e, i, scratchSize, dir.rawSize[i], dir.packFlag[i] != 0});
        scratchSize += dir.rawSize[i];
    }
    if (!load.scratch.allocate(scratchSize)) return fail(SaveError::TooLarge, "no memory for the blocks");

    // Expand them, in directory order, into scratch memory.
    size_t next = 0;
    // Walks the whole directory so that progress covers skipped blocks too. The chosen blocks are
    // in ascending index order, so one cursor is enough: with 1 and 3 chosen, next moves at i = 1
    // and i = 3.
    for (uint32_t i = 0; i < dir.blockCount; ++i) {
        blockIndex = static_cast<int32_t>(i);
        if (next < load.blocks.size() && load.blocks[next].index == i) {
            const Load::Block& b = load.blocks[next++];
            uint8_t* to = load.scratch.data() + b.at;
            if (b.packed) {
                uint32_t raw = 0;
                // Success alone is not enough: a stream that expands to fewer bytes than the
                // directory states would leave part of the block's scratch unfilled.
                if (!gCompressor.expandBlock(data + dir.offset[i], dir.storedSize[i], to, b.rawSize, &raw) ||
                    raw != b.rawSize) {
                    return fail(SaveError::BadBlock, "packed block damaged");
                }
            } else if (b.rawSize != 0) {
                std::memcpy(to, data + dir.offset[i], b.rawSize);
            }
        }
        if (progress != nullptr) progress(readProgress(i, dir.blockCount));
    }
    // The owners' own checks, on the bytes as they came, before anything changes.
    for (const Load::Block& b : load.blocks) {
        if (b.entry->check != nullptr && !b.entry->check(load.scratch.data() + b.at, b.rawSize))
            return fail(SaveError::BadBlock, "block refused by its owner");
    }
    return true;
}

bool SaveDataFile::readFromBytes(const SaveBlockEntry* entries, const uint8_t* bytes, size_t size, bool isMap) {
    SaveProgressCallback progress = progressCallback;
    progressCallback = nullptr;
    // The sections start from the words a load clears.
    SaveSectionWords words = captureSectionWords();
    // resetBeforeLoad clears the same three, but the sections are parsed before it runs; without
    // this, applySectionWords could put the old game's values back.
    words.description[0] = 0;
    words.wordF = 0;
    words.wordG = 0;
    Load load;
    if (!prepareLoad(entries, bytes, size, isMap, -1, &words, progress, load)) return false;

    loadedWasMap = isMap ? 1 : 0;
    resetBeforeLoad(isMap);
    // Has to follow the reset, which would clear the description and two of the words again.
    if (load.hasSections) applySectionWords(words);
    // Before the blocks: their fix-ups read the file's version and what it
    // carries.
    loadedVersion = load.dir.version;
    directory = load.dir;
    directoryLength = load.directoryLength;
    applyBlocks(load);
    finishLoad(isMap);
    return true;
}

bool SaveDataFile::readBlocksOnlyFromBytes(const SaveBlockEntry* entries, int16_t blockId, const uint8_t* bytes,
                                           size_t size) {
    SaveProgressCallback progress = progressCallback;
    progressCallback = nullptr;
    // prepareLoad takes a negative id to mean all blocks, so it must not get that far.
    if (blockId < 0) return fail(SaveError::NoBlock, "no such block");
    Load load;
    // Passes false for isMap whatever the file is, so blocks from 4000 up can be fetched from a
    // map as well.
    if (!prepareLoad(entries, bytes, size, false, blockId, nullptr, progress, load)) return false;
    // Empty both when the file lacks the block and when the list has no entry for it.
    if (load.blocks.empty()) return fail(SaveError::NoBlock, "no such block");
    loadedVersion = load.dir.version;
    directory = load.dir;
    directoryLength = load.directoryLength;
    // The entry's afterLoad still runs here, although the resets and section words are left out.
    applyBlocks(load);
    return true;
}

int32_t SaveDataFile::readHeaderSectionsFromBytes(int32_t withPreview, const uint8_t* bytes, size_t size) {
    if (withPreview != 0) std::memset(gMinimap.previewPicture, 0, sizeof gMinimap.previewPicture);
    // Cleared before the file is looked at, so a file that cannot be read does not show the
    // previous one's description.
    listingDescription[0] = 0;
    listingWordC = 0;
    listingWordE = 0;
    listingWordF = 0;
    listingWordG = 0;

    platform::ByteReader in(bytes, size);
    // The read comes first because ok reports on it. A file without the marker gives 0 and leaves
    // lastError alone.
    if (in.i32() != SAVE_MARKER || !in.ok()) return 0;
    SaveSectionWords words = listingWords();
    SaveSectionsRead sections;
    if (const char* why = readSaveSections(in, words, withPreview != 0, sections)) {
        // The listing words are not yet set at this point, so damaged sections do not reach them.
        fail(SaveError::BadFile, why);
        return 0;
    }
    setListingWords(words);

    if (withPreview != 0 && sections.previewBlock != nullptr) {
        uint32_t raw = 0;
        // Undoes the two steps of writing in reverse: first the compressor's, then packPreview's,
        // the second working from previewPicture.
        if (gCompressor.expandBlock(sections.previewBlock, sections.previewSize, gMinimap.previewPicture,
                                    Minimap::PACKED_PREVIEW_BYTES, &raw)) {
            gMinimap.unpackPreview();
        } else {
            // A damaged picture is not shown; the words still list the file.
            std::memset(gMinimap.previewPicture, 0, sizeof gMinimap.previewPicture);
        }
    }
    return 1;
}

SaveSectionWords SaveDataFile::listingWords() const {
    SaveSectionWords w;
    w.wordA = listingWordA;
    w.wordB = listingWordB;
    std::memcpy(w.description, listingDescription, sizeof w.description);
    // Section 3 goes to the network words themselves, as in a full read.
    w.setupWords[0] = gMultiplayerManager.setupWords[0];
    w.setupWords[1] = gMultiplayerManager.setupWords[1];
    w.wordC = listingWordC;
    std::memcpy(w.field, listingField, sizeof w.field);
    w.wordD = listingWordD;
    w.wordE = listingWordE;
    std::memcpy(w.name, listingName, sizeof w.name);
    w.wordF = listingWordF;
    w.wordG = listingWordG;
    w.savedGameWord = listingSavedGameWord;
    return w;
}

void SaveDataFile::setListingWords(const SaveSectionWords& w) {
    listingWordA = w.wordA;
    listingWordB = w.wordB;
    std::memcpy(listingDescription, w.description, sizeof listingDescription);
    // These have no listing copy: listing a file overwrites the multiplayer manager's own setup
    // words.
    gMultiplayerManager.setupWords[0] = w.setupWords[0];
    gMultiplayerManager.setupWords[1] = w.setupWords[1];
    listingWordC = w.wordC;
    std::memcpy(listingField, w.field, sizeof listingField);
    listingWordD = w.wordD;
    listingWordE = w.wordE;
    std::memcpy(listingName, w.name, sizeof listingName);
    listingName[SAVE_NAME_SIZE - 1] = 0;
    listingWordF = w.wordF;
    listingWordG = w.wordG;
    listingSavedGameWord = w.savedGameWord;
}

bool SaveDataFile::write(const SaveBlockEntry* entries) {
    std::vector<uint8_t> bytes;
    // The file is built fully in memory first, so a failure here never touches the disk. If only
    // the disk write fails, directory already describes the new bytes.
    if (!writeToBytes(entries, bytes)) return false;
    if (!writeSaveFile(bytes)) return fail(SaveError::CannotWrite, "cannot write the file");
    return true;
}

bool SaveDataFile::read(const SaveBlockEntry* entries) {
    platform::PageBuffer bytes;
    bool longer = false;
    if (!readSaveFile(bytes, SAVE_FILE_LIMIT, &longer)) {
        // readFromBytes would clear the callback, but this early return and the next do not reach
        // it.
        progressCallback = nullptr;
        return fail(SaveError::CannotOpen, "cannot open the file");
    }
    if (longer) {
        progressCallback = nullptr;
        return fail(SaveError::TooLarge, "file too large");
    }
    // The path decides between map and saved game, not the contents.
    return readFromBytes(entries, bytes.data(), bytes.size(), isMapPath(saveFilePath()));
}

bool SaveDataFile::readBlocksOnly(const SaveBlockEntry* entries, int16_t blockId) {
    platform::PageBuffer bytes;
    bool longer = false;
    if (!readSaveFile(bytes, SAVE_FILE_LIMIT, &longer)) {
        // Cleared by hand on both early returns, as in read.
        progressCallback = nullptr;
        return fail(SaveError::CannotOpen, "cannot open the file");
    }
    if (longer) {
        progressCallback = nullptr;
        return fail(SaveError::TooLarge, "file too large");
    }
    return readBlocksOnlyFromBytes(entries, blockId, bytes.data(), bytes.size());
}

int32_t SaveDataFile::readHeaderSections(int32_t withPreview) {
    std::vector<uint8_t> bytes;
    bool longer = false;
    // A file longer than the limit is fine, since only its start is wanted. One that cannot be
    // read becomes empty bytes, so the call below still clears the listing and returns 0.
    if (!readSaveFile(bytes, SAVE_HEADER_LIMIT, &longer)) bytes.clear();
    return readHeaderSectionsFromBytes(withPreview, bytes.data(), bytes.size());
}
