// The saved-data format over bytes in memory: what the writer lays down,
// what the reader takes back, the old and section-less files, and damaged
// files that must leave the game as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/compressor.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_data_file.h"
#include "audio/sound_system.h"
#include "net/multiplayer_manager.h"
#include "platform/dcl.h"
#include "session/mission_manager.h"
#include "support/game_reset.h"
#include "support/sample_data.h"
#include "support/saved_data_writer.h"
#include "world/map_grid.h"
#include "world/minimap.h"

namespace {

using Bytes = std::vector<uint8_t>;
using support::SampleShape;
using support::wordAt;

// A few arrays of a made-up subsystem, with the list that names them.
struct Arrays {
    // The numbers add up to the progress test's total: 20,000 + 3,000 + 4 + 5,000 + 800 = 28,804
    // raw bytes. Changing a size here also changes the expected sizes and per-mille values in the
    // tests below.
    Bytes tiles = support::sampleBytes(SampleShape::SaveLike, 20000, 1);
    Bytes noise = support::sampleBytes(SampleShape::Noise, 3000, 2);
    int32_t word = 0x12345678;
    Bytes records = support::sampleBytes(SampleShape::Text, 5000, 3);
    Bytes mission = support::sampleBytes(SampleShape::SaveLike, 800, 4);
    Bytes empty;

    // The entries point straight into this object's arrays, so the object must outlive the list
    // and its vectors must not be resized while the list is in use. A read through the same list
    // then lands back in these arrays.
    SaveBlockList list() {
        SaveBlockList l;
        l.add(3001, tiles.data(), static_cast<uint32_t>(tiles.size()), true);
        l.add(3002, noise.data(), static_cast<uint32_t>(noise.size()), true);  // will not pack
        // The one value that does not ask for packing, a block of four bytes. It sits between
        // larger blocks so that the offsets after it depend on a very short one.
        l.addValue(3049, word, false);
        l.add(3090, records.data(), static_cast<uint32_t>(records.size()), true);
        // Id 4017 stands for a mission block: a read as a map passes it over, a read as a saved
        // game fills it.
        l.add(4017, mission.data(), static_cast<uint32_t>(mission.size()), true);
        return l;
    }
    // Overwrites the contents in place, so the pointers held by a list from list() stay good.
    // After a read, any 0xAB left over shows a block that was not loaded.
    void scramble() {
        for (auto* b : {&tiles, &noise, &records, &mission}) std::fill(b->begin(), b->end(), 0xAB);
        word = -1;
    }
};

// The directory of a file we wrote, by the layout of the format.
struct DirectoryView {
    // A reference and not a copy, so the view follows later changes to the bytes and must not
    // outlive the vector.
    const Bytes& file;
    size_t at;
    uint32_t total() const { return wordAt(file, at); }
    uint32_t count() const { return wordAt(file, at + 4); }
    uint32_t version() const { return wordAt(file, at + 8); }
    // Five tables of 150 words follow the 28 leading bytes: (628 - 28) / 4 = 150. The second raw
    // size is thus at 28 + 4 = 32, the second stored size at 632. The tables have this full width
    // however few blocks are used.
    uint32_t raw(int i) const { return wordAt(file, at + 28 + 4 * static_cast<size_t>(i)); }
    uint32_t stored(int i) const { return wordAt(file, at + 628 + 4 * static_cast<size_t>(i)); }
    int32_t id(int i) const { return static_cast<int32_t>(wordAt(file, at + 1228 + 4 * static_cast<size_t>(i))); }
    int32_t flag(int i) const { return static_cast<int32_t>(wordAt(file, at + 1828 + 4 * static_cast<size_t>(i))); }
    // Offsets count from the start of the data area, 3,032 bytes after the directory's start, and
    // not from the start of the file.
    uint32_t offset(int i) const { return wordAt(file, at + 2428 + 4 * static_cast<size_t>(i)); }
};

// Where the directory starts in a file with sections: after the marker and
// the sections up to their zero word, and the length word.
size_t directoryAt(const Bytes& file) {
    // Starts past the four-byte marker. Each round reads one length word and steps over that many
    // bytes. There is no bounds test here, so the file must be well formed and must have sections.
    size_t at = 4;
    for (;;) {
        const uint32_t len = wordAt(file, at);
        at += 4;
        if (len == 0) break;
        at += len;
    }
    // The loop has already stepped over the zero word, so four more bytes pass the directory's
    // length word. With the zero word at z, the result is z + 8.
    return at + 4;
}

class SaveDataFileTest : public ::testing::Test {
protected:
    // The tests work on global objects such as gGameMode and gSaveDataFile, so the reset runs both
    // before and after each one, and a test that stops early on an ASSERT still leaves no state
    // behind for the next.
    void SetUp() override { support::resetGame(); }
    void TearDown() override { support::resetGame(); }
};

TEST_F(SaveDataFileTest, WrittenFileHasMarkerSectionsAndADirectoryOfTheList) {
    Arrays a;
    SaveBlockList list = a.list();
    gGameMode.descriptionWordA = 11;
    gGameMode.descriptionWordE = 1;
    std::strcpy(gGameMode.gameName, "New Tycho");
    gMultiplayerManager.setupWords[1] = 77;
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));

    // This word tells a file with sections from one without, whose first word is the directory
    // length, 3036 or 2036.
    EXPECT_EQ(wordAt(file, 0), 0xFFFFFFFFu);
    // Section 2 holds words A and B and the packed description, sections
    // 3 to 6 their fixed lengths, then the end word and the length word.
    size_t at = 4 + 4 + wordAt(file, 4);
    // Here at is the position of section 2's length word: the marker, section 1's length word and
    // section 1's contents lie before it. Words A and B follow at +4 and +8, then the packed
    // description's raw size at +12 and stream length at +16.
    const uint32_t l2 = wordAt(file, at);
    EXPECT_EQ(wordAt(file, at + 4), 11u);
    EXPECT_EQ(wordAt(file, at + 12), 1000u);  // the description's raw size
    // Eight bytes for words A and B, twelve for the packed block's header of raw size, stream
    // length and CRC, then the stream itself.
    EXPECT_EQ(l2, 8 + 12 + wordAt(file, at + 16));
    at += 4 + l2;
    for (uint32_t len : {8u, 28u, 93u, 12u}) {
        EXPECT_EQ(wordAt(file, at), len);
        at += 4 + len;
    }
    EXPECT_EQ(wordAt(file, at), 0u);
    // The length word is four more than the 3,032 bytes from the directory's start to the data.
    EXPECT_EQ(wordAt(file, at + 4), 3036u);

    DirectoryView dir{file, at + 8};
    ASSERT_EQ(dir.count(), 5u);
    EXPECT_EQ(dir.version(), 226u);
    const int32_t ids[] = {3001, 3002, 3049, 3090, 4017};
    // These are the raw sizes, recorded for packed and unpacked blocks alike. What a block takes
    // up in the data area is its stored size.
    const uint32_t sizes[] = {20000, 3000, 4, 5000, 800};
    const int32_t flags[] = {1, 0, 0, 1, 1};  // noise does not pack and is stored as it is
    uint32_t offset = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dir.id(i), ids[i]);
        EXPECT_EQ(dir.raw(i), sizes[i]);
        EXPECT_EQ(dir.flag(i), flags[i]);
        EXPECT_EQ(dir.offset(i), offset);
        // The zero word and the length word take eight bytes, the directory 3,032, and the block's
        // own offset leads on from there.
        const size_t body = at + 8 + 3032 + offset;
        if (flags[i] != 0) {
            // A packed block: its header, then the stream.
            EXPECT_EQ(wordAt(file, body), sizes[i]);
            // The stored size includes the twelve-byte header, while the header's second word
            // counts the stream alone. Leaving out the 12 would make each following offset too
            // small.
            EXPECT_EQ(dir.stored(i), wordAt(file, body + 4) + 12);
            EXPECT_LT(dir.stored(i), sizes[i]);
        } else {
            EXPECT_EQ(dir.stored(i), sizes[i]);
        }
        offset += dir.stored(i);
    }
    // The total covers the stored bytes of the data area, without the directory or the sections,
    // and the file ends exactly where that area ends.
    EXPECT_EQ(dir.total(), offset);
    EXPECT_EQ(file.size(), at + 8 + 3032 + offset);
    EXPECT_EQ(0, std::memcmp(file.data() + at + 8 + 3032 + dir.offset(1), a.noise.data(), a.noise.size()));
}

TEST_F(SaveDataFileTest, SavedGameRoundTripsBlocksAndSectionWords) {
    Arrays a;
    // A second instance serves as the expected contents, which works because the sample bytes
    // depend on nothing but shape, size and seed.
    const Arrays original;
    SaveBlockList list = a.list();
    // Each word gets its own value, so two fields swapped between writer and reader would show.
    gGameMode.descriptionWordA = 1;
    gGameMode.descriptionWordB = 2;
    gGameMode.descriptionWordC = 3;
    gGameMode.descriptionWordD = 4;
    gGameMode.descriptionWordE = 5;
    gGameMode.descriptionWordF = 6;
    gGameMode.descriptionWordG = 7;
    std::strcpy(reinterpret_cast<char*>(gGameMode.descriptionArea), "Two colonists and a mine");
    std::strcpy(reinterpret_cast<char*>(gGameMode.descriptionField), "field");
    std::strcpy(gGameMode.gameName, "New Tycho");
    gMultiplayerManager.setupWords[0] = 8;
    gMultiplayerManager.setupWords[1] = 9;
    gMultiplayerManager.savedGameWord = 10;
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));

    // The copy is taken before the reset so that the text fields can be compared over their full
    // length below, including the bytes after the terminator, which a string comparison would pass
    // over.
    const GameMode written = gGameMode;
    // With the globals reset and the arrays scrambled, what the checks find afterwards must have
    // come out of the file and cannot be left over from the setup.
    support::resetGame();
    a.scramble();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
    EXPECT_EQ(a.tiles, original.tiles);
    EXPECT_EQ(a.noise, original.noise);
    EXPECT_EQ(a.word, original.word);
    EXPECT_EQ(a.records, original.records);
    EXPECT_EQ(a.mission, original.mission);

    EXPECT_EQ(gGameMode.descriptionWordA, 1);
    EXPECT_EQ(gGameMode.descriptionWordB, 2);
    EXPECT_EQ(gGameMode.descriptionWordC, 3);
    EXPECT_EQ(gGameMode.descriptionWordD, 4);
    EXPECT_EQ(gGameMode.descriptionWordE, 5);
    EXPECT_EQ(gGameMode.descriptionWordF, 6);
    EXPECT_EQ(gGameMode.descriptionWordG, 7);
    EXPECT_EQ(0, std::memcmp(gGameMode.descriptionArea, written.descriptionArea, 1000));
    EXPECT_EQ(0, std::memcmp(gGameMode.descriptionField, written.descriptionField, 20));
    EXPECT_STREQ(gGameMode.gameName, "New Tycho");
    EXPECT_EQ(gMultiplayerManager.setupWords[0], 8);
    EXPECT_EQ(gMultiplayerManager.setupWords[1], 9);
    EXPECT_EQ(gMultiplayerManager.savedGameWord, 10);
    EXPECT_EQ(gSaveDataFile.loadedVersion, 226u);
    EXPECT_EQ(gSaveDataFile.loadedWasMap, 0u);
}

TEST_F(SaveDataFileTest, ASkippedEntryIsLeftOutAndTheOffsetsStayConsecutive) {
    std::vector<Bytes> arrays;
    SaveBlockList list;
    // The sizes run 100, 110, 120 up to 160, all different, so an offset worked out from the wrong
    // entry cannot match by chance.
    for (int i = 0; i < 7; ++i) arrays.push_back(Bytes(100 + 10 * static_cast<size_t>(i), static_cast<uint8_t>(i)));
    for (int i = 0; i < 7; ++i) {
        list.add(static_cast<int16_t>(3001 + i), arrays[static_cast<size_t>(i)].data(),
                 static_cast<uint32_t>(arrays[static_cast<size_t>(i)].size()), false);
    }
    // Entry 4 is id 3005 with 140 bytes. Without it the offsets should be 0, 100, 210, 330, 460
    // and 610, and the total 770. Counting it anyway would put the fifth block at 600.
    list.entries()[4].skip = 1;
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    DirectoryView dir{file, directoryAt(file)};
    ASSERT_EQ(dir.count(), 6u);
    uint32_t offset = 0;
    // Counts the blocks in the directory, while i counts the list. After the skipped entry k is
    // one behind: id 3006 is list entry 5 but directory block 4.
    int k = 0;
    for (int i = 0; i < 7; ++i) {
        if (i == 4) continue;
        EXPECT_EQ(dir.id(k), 3001 + i);
        EXPECT_EQ(dir.offset(k), offset);
        offset += dir.stored(k);
        ++k;
    }
    EXPECT_EQ(dir.total(), offset);
}

TEST_F(SaveDataFileTest, AMapDoesNotLoadMissionBlocksButASavedGameDoes) {
    Arrays a;
    const Arrays original;
    SaveBlockList list = a.list();
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));

    // The one file is read twice, and the last argument alone decides whether it counts as a map.
    // Scrambling before each read keeps the first read's results from standing in for the
    // second's.
    a.scramble();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), true));
    EXPECT_EQ(gSaveDataFile.loadedWasMap, 1u);
    EXPECT_EQ(a.tiles, original.tiles);
    // A mission block in the file is no error for a map. The read succeeds and leaves the entry's
    // memory as it was.
    EXPECT_EQ(a.mission, Bytes(800, 0xAB));

    a.scramble();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
    EXPECT_EQ(gSaveDataFile.loadedWasMap, 0u);
    EXPECT_EQ(a.mission, original.mission);

    // An upper-case extension and a .tmp name in the maps folder still count as maps. The
    // saved-game names and the empty path do not.
    for (const char* path : {"maps\\moon.map", "maps\\moon.MAP", "maps\\autosave.tmp"}) EXPECT_TRUE(isMapPath(path)) << path;
    for (const char* path : {"users\\Ann\\saves\\game1.sav", "", "p.sav"}) EXPECT_FALSE(isMapPath(path)) << path;
}

TEST_F(SaveDataFileTest, OldDirectoryAndSectionlessFilesLoadTheSameBlocks) {
    const std::vector<support::SavedBlock> blocks = {
        {3001, support::sampleBytes(SampleShape::SaveLike, 9000, 5), true},
        {3049, {1, 2, 3, 4}, false},
        {3090, support::sampleBytes(SampleShape::Text, 700, 6), true},
    };
    struct Case {
        const char* name;
        bool sections;
        bool oldDirectory;
        uint32_t version;
    };
    // The form of the directory and its version go together: 226 with the wide one, 212 and 150
    // with the old one. A wide directory marked 212 is among the files refused below.
    for (const Case& c : {Case{"current", true, false, 226}, Case{"old directory", true, true, 212},
                          Case{"no sections", false, false, 226}, Case{"old and no sections", false, true, 150}}) {
        SCOPED_TRACE(c.name);
        support::resetGame();
        support::SavedDataOptions options;
        options.sections = c.sections;
        options.oldDirectory = c.oldDirectory;
        options.version = c.version;
        options.wordA = 42;
        const Bytes file = support::writeSavedData(blocks, options);
        if (!c.sections) {
            EXPECT_EQ(wordAt(file, 0), c.oldDirectory ? 2036u : 3036u);
        }

        // The fill differs from what the blocks hold, so a block that was never copied shows up in
        // the comparison.
        Bytes tiles(9000, 0xCD), word(4, 0xCD), records(700, 0xCD);
        SaveBlockList list;
        list.add(3001, tiles.data(), 9000, true);
        list.add(3049, word.data(), 4, false);
        list.add(3090, records.data(), 700, true);
        // Word A tells the two paths apart: it becomes 42 where a section carries it and stays 5
        // where none does. Word F is set to 9 so that its clearing can be seen.
        gGameMode.descriptionWordA = 5;
        gGameMode.descriptionWordF = 9;
        ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false))
            << gSaveDataFile.lastErrorText;
        EXPECT_EQ(tiles, blocks[0].raw);
        EXPECT_EQ(word, blocks[1].raw);
        EXPECT_EQ(records, blocks[2].raw);
        EXPECT_EQ(gSaveDataFile.loadedVersion, c.version);
        // Without sections the words keep their values, but the load's
        // resets still clear F and G.
        EXPECT_EQ(gGameMode.descriptionWordA, c.sections ? 42 : 5);
        EXPECT_EQ(gGameMode.descriptionWordF, 0);
    }
}

TEST_F(SaveDataFileTest, ShortSectionsKeepTheFieldsTheyLeaveOut) {
    support::SavedDataOptions options;
    options.wordE = 3;
    options.name = "Crater";
    options.wordF = 4;
    options.wordG = 5;
    options.savedGameWord = 6;
    // Twelve bytes reach word E but not the name after it. The reader has to go by the section's
    // length, or it would take bytes of the next section as the name.
    options.section5Length = 12;  // no name
    options.section6Length = 4;   // F only
    int32_t word = 0;
    SaveBlockList list;
    list.addValue(3049, word, false);
    // The block's bytes 1, 0, 0, 0 are the low byte first, so the word reads back as 1.
    const Bytes file = support::writeSavedData({{3049, {1, 0, 0, 0}, false}}, options);
    std::strcpy(gGameMode.gameName, "kept");
    // Words G and savedGameWord are both missing from the shortened section 6, but they end
    // differently: the load clears G from 99 to 0 before it reads, and leaves savedGameWord at 98.
    gGameMode.descriptionWordG = 99;
    gMultiplayerManager.savedGameWord = 98;
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false))
        << gSaveDataFile.lastErrorText;
    EXPECT_EQ(word, 1);
    EXPECT_EQ(gGameMode.descriptionWordE, 3);
    EXPECT_STREQ(gGameMode.gameName, "kept");
    EXPECT_EQ(gGameMode.descriptionWordF, 4);
    EXPECT_EQ(gGameMode.descriptionWordG, 0);  // cleared by the load, not read
    EXPECT_EQ(gMultiplayerManager.savedGameWord, 98);
}

TEST_F(SaveDataFileTest, StoredBlocksMeetTheirEntriesByIdWhateverTheSizes) {
    // A block shorter than its entry fills its start; a block without an
    // entry is passed over; an entry without a block keeps its contents.
    const std::vector<support::SavedBlock> blocks = {
        {3001, Bytes(100, 0x11), true},
        {3500, Bytes(50, 0x22), false},
        {3002, Bytes(10, 0x33), false},
    };
    const Bytes file = support::writeSavedData(blocks, {});
    // The array for 3001 is three times the length of its block, b fits exactly, and c belongs to
    // an id the file does not have. The fill 0xEE marks each byte the read left alone.
    Bytes a(300, 0xEE), b(10, 0xEE), c(40, 0xEE);
    SaveBlockList list;
    // The list starts with 3002 although the file starts with 3001, so matching by position
    // instead of id would put the wrong bytes here.
    list.add(3002, b.data(), 10, false);
    list.add(3001, a.data(), 300, true);
    list.add(3003, c.data(), 40, false);
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 100), Bytes(100, 0x11));
    EXPECT_EQ(Bytes(a.begin() + 100, a.end()), Bytes(200, 0xEE));
    EXPECT_EQ(b, Bytes(10, 0x33));
    EXPECT_EQ(c, Bytes(40, 0xEE));
}

struct Hostile {
    // Besides labelling failures, the name picks files for the listing test, which looks for
    // "section" or "description" in it. A new case damaged past the sections must avoid both
    // words, and one damaged inside them needs one of the two.
    const char* name;
    Bytes file;
    SaveError error;
};

// Files damaged one way each. The entries are those of hostileEntries().
std::vector<Hostile> hostileFiles() {
    const std::vector<support::SavedBlock> blocks = {
        {3001, support::sampleBytes(SampleShape::SaveLike, 4000, 7), true},
        {3002, Bytes(64, 0x5A), false},
        {4017, support::sampleBytes(SampleShape::Text, 600, 8), true},
    };
    support::SavedDataLayout at;
    // The writer also reports where the parts begin. The table positions count from the directory,
    // so dir is added to them; the sections, the directory length and the data are positions in
    // the file.
    const Bytes good = support::writeSavedData(blocks, {}, &at);
    const size_t dir = at.directoryAt;
    std::vector<Hostile> out;
    // Each case starts from a fresh copy of the good file, so the damages do not pile up and the
    // expected error belongs to one change.
    auto damaged = [&](const char* name, SaveError error, auto change) {
        Bytes f = good;
        change(f);
        out.push_back({name, f, error});
    };
    using support::setWordAt;
    // The raw size is changed in both the directory and the block's header. If they differed, the
    // file would be refused as BadFile for the mismatch, and the 4,000-byte entry would not be put
    // to the test.
    damaged("packed block larger than its entry", SaveError::BadBlock, [&](Bytes& f) {
        setWordAt(f, dir + at.rawSizesAt, 5000);
        setWordAt(f, at.dataAt, 5000);  // its header agrees, so only the entry's size stops it
    });
    // Renames the second block from 3002 to 3003, the id of the 32-byte entry. The directory stays
    // consistent in itself, so this is found only on comparing the block with the list.
    damaged("unpacked block larger than its entry", SaveError::BadBlock, [&](Bytes& f) {
        // 64 bytes stored for an entry of 32.
        setWordAt(f, dir + at.idsAt + 4, 3003);
    });
    // The CRC is the third word of the packed block's header, after the raw size and the stream
    // length.
    damaged("bad CRC", SaveError::BadBlock, [&](Bytes& f) { f[at.dataAt + 8] ^= 0x40; });
    // The stream starts at byte 12, so this flips a bit 28 bytes into it and leaves the header
    // intact.
    damaged("damaged stream", SaveError::BadBlock, [&](Bytes& f) { f[at.dataAt + 40] ^= 0x08; });
    // One more than the 150 words each table holds. Accepting it would read the next table's first
    // word as the last entry.
    damaged("block count 151", SaveError::BadFile, [&](Bytes& f) { setWordAt(f, dir + 4, 151); });
    // Nothing to load, yet a load would reset the game.
    damaged("no blocks", SaveError::BadFile, [&](Bytes& f) { setWordAt(f, dir + 4, 0); });
    damaged("a version newer than ours", SaveError::NewerVersion, [&](Bytes& f) { setWordAt(f, dir + 8, 227); });
    // As a signed number this version would be negative and would pass for an old one, so the
    // comparison has to be unsigned.
    damaged("a version far newer", SaveError::NewerVersion, [&](Bytes& f) { setWordAt(f, dir + 8, 0x80000000u); });
    // Length and version are set to the old form first. A count of 101 fits the wide tables but is
    // one past the hundred that the old ones hold.
    damaged("block count past the old tables", SaveError::BadFile, [&](Bytes& f) {
        setWordAt(f, at.directoryLengthAt, 2036);
        setWordAt(f, dir + 8, 200);
        setWordAt(f, dir + 4, 101);
    });
    // The second block has 64 bytes. Starting ten before the end of the area, it would run 54
    // bytes over.
    damaged("offset outside the area", SaveError::BadFile,
            [&](Bytes& f) { setWordAt(f, dir + at.offsetsAt + 4, wordAt(f, dir) - 10); });
    // In 32 bits 0xFFFFFFF0 + 64 wraps to 48, which looks well inside the area. The check must not
    // rest on that sum alone.
    damaged("offset that wraps", SaveError::BadFile,
            [&](Bytes& f) { setWordAt(f, dir + at.offsetsAt + 4, 0xFFFFFFF0u); });
    damaged("stored size past the area", SaveError::BadFile,
            [&](Bytes& f) { setWordAt(f, dir + at.storedSizesAt, wordAt(f, dir) + 1); });
    // Stored as it is, a block must have equal raw and stored sizes, here 32 against 64. The
    // test's list has no entry for 3002, yet the file is refused, so the directory is checked for
    // blocks nobody asked for too.
    damaged("unpacked block with two sizes", SaveError::BadFile,
            [&](Bytes& f) { setWordAt(f, dir + at.rawSizesAt + 4, 32); });
    // The directory still says 4,000, so the header disagrees by one byte.
    damaged("packed header of another raw size", SaveError::BadFile, [&](Bytes& f) { setWordAt(f, at.dataAt, 3999); });
    damaged("total size past the file", SaveError::BadFile, [&](Bytes& f) { f.resize(f.size() - 1); });
    // The file is also far shorter than this total, and still the answer is TooLarge and not
    // BadFile, so the limit has to be tested before the file's size.
    damaged("total size over the limit", SaveError::TooLarge, [&](Bytes& f) { setWordAt(f, dir, 2600000); });
    damaged("directory length neither form", SaveError::BadFile,
            [&](Bytes& f) { setWordAt(f, at.directoryLengthAt, 3040); });
    damaged("wide directory of an old version", SaveError::BadFile, [&](Bytes& f) { setWordAt(f, dir + 8, 212); });
    damaged("section past the end", SaveError::BadFile, [&](Bytes& f) { setWordAt(f, at.sectionsAt, 0x7FFFFFF0u); });
    // The old length is read before it is overwritten, since the insertion point and the number of
    // zeros depend on it. The padding keeps the later sections in line, leaving the size itself as
    // the thing wrong.
    damaged("oversized preview section", SaveError::BadFile, [&](Bytes& f) {
        const uint32_t l1 = wordAt(f, at.sectionsAt);
        setWordAt(f, at.sectionsAt, 100001);
        f.insert(f.begin() + static_cast<std::ptrdiff_t>(at.sectionsAt + 4 + l1), 100001 - l1, 0);
    });
    damaged("oversized description", SaveError::BadFile, [&](Bytes& f) {
        const size_t s2 = at.sectionsAt + 4 + wordAt(f, at.sectionsAt);
        const uint32_t l2 = wordAt(f, s2);
        // Eight bytes for words A and B and 1,101 for the packed description. As above, zeros fill
        // the section up to its new length.
        setWordAt(f, s2, 8 + 1101);
        f.insert(f.begin() + static_cast<std::ptrdiff_t>(s2 + 4 + l2), 8 + 1101 - l2, 0);
    });
    damaged("damaged description", SaveError::BadFile, [&](Bytes& f) {
        const size_t s2 = at.sectionsAt + 4 + wordAt(f, at.sectionsAt);
        // Past the length word come words A and B, eight bytes, then the raw size and stream
        // length, another eight, and then the CRC.
        f[s2 + 4 + 8 + 8] ^= 1;  // its CRC
    });
    damaged("oversized small section", SaveError::BadFile, [&](Bytes& f) {
        const size_t s2 = at.sectionsAt + 4 + wordAt(f, at.sectionsAt);
        const size_t s3 = s2 + 4 + wordAt(f, s2);
        setWordAt(f, s3, 5000);
        // Section 3 has eight bytes, so it ends at s3 + 4 + 8 = s3 + 12, and 4,992 more bring it
        // to 5,000.
        f.insert(f.begin() + static_cast<std::ptrdiff_t>(s3 + 12), 5000 - 8, 0);
    });
    out.push_back({"empty file", {}, SaveError::BadFile});
    out.push_back({"marker only", {0xFF, 0xFF, 0xFF, 0xFF}, SaveError::BadFile});
    return out;
}

TEST_F(SaveDataFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    for (const Hostile& h : hostileFiles()) {
        SCOPED_TRACE(h.name);
        support::resetGame();
        // The sizes are part of the cases: the 32 bytes for 3003 make the renamed 64-byte block
        // too large, and the 4,000 for 3001 do the same for the block of 5,000.
        Bytes a(4000, 0xEE), b(32, 0xEE), mission(600, 0xEE);
        SaveBlockList list;
        list.add(3001, a.data(), 4000, true);
        list.add(3003, b.data(), 32, false);
        list.add(4017, mission.data(), 600, true);
        // These values are unlike those a reset leaves, so a read that began its resets or took
        // over a section word before it had checked the whole file would be caught here.
        gGameMode.descriptionWordA = 123;
        gGameMode.descriptionWordF = 456;
        gGameMode.fadeCounter = 7;
        gSoundSystem.lastAmbience = 3;
        EXPECT_FALSE(gSaveDataFile.readFromBytes(list.entries(), h.file.data(), h.file.size(), false));
        EXPECT_EQ(gSaveDataFile.lastError, h.error) << gSaveDataFile.lastErrorText;
        // In some cases the first block is good and a later one is not. Its array must still be
        // untouched, which means that every block is checked before the first is copied.
        EXPECT_EQ(a, Bytes(4000, 0xEE));
        EXPECT_EQ(b, Bytes(32, 0xEE));
        EXPECT_EQ(mission, Bytes(600, 0xEE));
        EXPECT_EQ(gGameMode.descriptionWordA, 123);
        EXPECT_EQ(gGameMode.descriptionWordF, 456);
        EXPECT_EQ(gGameMode.fadeCounter, 7);
        EXPECT_EQ(gSoundSystem.lastAmbience, 3);
        EXPECT_EQ(gSaveDataFile.loadedVersion, 0u);
    }
    // The last round leaves 3 here, so the value is put back by hand before other tests use the
    // same global.
    gSoundSystem.lastAmbience = -1;
}

TEST_F(SaveDataFileTest, EveryCutOfAFileIsRefused) {
    Bytes tiles = support::sampleBytes(SampleShape::SaveLike, 3000, 9);
    int32_t word = 5;
    SaveBlockList list;
    list.add(3001, tiles.data(), 3000, true);
    list.addValue(3049, word, false);
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    // Cuts one byte apart near the start and over the last 300 bytes, and 97 apart between them to
    // save time. The odd step lets the cuts fall at different places within a word.
    for (size_t n = 0; n < file.size(); n += (n < 200 || n + 300 > file.size()) ? 1 : 97) {
        EXPECT_FALSE(gSaveDataFile.readFromBytes(list.entries(), file.data(), n, false)) << n;
    }
    // The whole file is still accepted, so the refusals above came from the cuts and not from the
    // list or the file.
    EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
}

// The callback is a plain function that receives nothing but the value, so its results have to go
// into a global, which the test empties before each run.
std::vector<int32_t> gProgress;
void recordProgress(int32_t perMille) { gProgress.push_back(perMille); }

TEST_F(SaveDataFileTest, ProgressRunsToAThousandAndTheCallbackIsCleared) {
    Arrays a;
    SaveBlockList list = a.list();
    gProgress.clear();
    gSaveDataFile.progressCallback = recordProgress;
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    EXPECT_EQ(gSaveDataFile.progressCallback, nullptr);
    // Done raw bytes of 28,804 after each block.
    EXPECT_EQ(gProgress, (std::vector<int32_t>{694, 798, 798, 972, 1000}));

    gProgress.clear();
    // It has to be set again for each call, because a finished read or write clears it.
    gSaveDataFile.progressCallback = recordProgress;
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
    EXPECT_EQ(gSaveDataFile.progressCallback, nullptr);
    // A read counts blocks and not bytes. It reports 50 at the start, then 50 + 950 * i / 4 for
    // the five blocks: 50, 287, 525, 762 and 1000, rounded down.
    EXPECT_EQ(gProgress, (std::vector<int32_t>{50, 50, 287, 525, 762, 1000}));

    // One block: the formula would divide by zero.
    int32_t word = 1;
    SaveBlockList one;
    one.addValue(3049, word, false);
    ASSERT_TRUE(gSaveDataFile.writeToBytes(one.entries(), file));
    gProgress.clear();
    gSaveDataFile.progressCallback = recordProgress;
    ASSERT_TRUE(gSaveDataFile.readFromBytes(one.entries(), file.data(), file.size(), false));
    // The 50 comes from the start of the read and the 1000 from the single block.
    EXPECT_EQ(gProgress, (std::vector<int32_t>{50, 1000}));

    // Nothing to write: done at once.
    int32_t nothing = 0;
    SaveBlockList zero;
    // A size of zero is accepted with a pointer that is not null. The raw total is then zero, so
    // the write cannot work out a share by dividing and reports the end directly.
    zero.add(3049, &nothing, 0, false);
    gProgress.clear();
    gSaveDataFile.progressCallback = recordProgress;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(zero.entries(), file));
    EXPECT_EQ(gProgress, (std::vector<int32_t>{1000}));
}

TEST_F(SaveDataFileTest, ReadBlocksOnlyTakesOneBlockWithoutTheResets) {
    Arrays a;
    const Arrays original;
    SaveBlockList list = a.list();
    gGameMode.descriptionWordA = 1;
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));

    a.scramble();
    // Set to values other than the file's word A and what a full load would leave, so both a
    // section that was read and a reset that ran would show.
    gGameMode.descriptionWordA = 2;
    gGameMode.descriptionWordF = 3;
    gGameMode.fadeCounter = 4;
    ASSERT_TRUE(gSaveDataFile.readBlocksOnlyFromBytes(list.entries(), 4017, file.data(), file.size()));
    EXPECT_EQ(a.mission, original.mission);
    EXPECT_EQ(a.tiles, Bytes(20000, 0xAB));
    EXPECT_EQ(a.word, -1);
    EXPECT_EQ(gGameMode.descriptionWordA, 2);
    EXPECT_EQ(gGameMode.descriptionWordF, 3);
    EXPECT_EQ(gGameMode.fadeCounter, 4);

    // An id without a block is an error of its own here, whereas a full read lets an entry without
    // a block keep its contents.
    EXPECT_FALSE(gSaveDataFile.readBlocksOnlyFromBytes(list.entries(), 4018, file.data(), file.size()));
    EXPECT_EQ(gSaveDataFile.lastError, SaveError::NoBlock);
    // A damaged other block does not matter; a damaged wanted one does.
    Bytes damaged = file;
    DirectoryView dir{damaged, directoryAt(damaged)};
    // Flips a bit in the CRC of the first block, 3001. Asking for 4017 must then still succeed, so
    // blocks are checked only as they are wanted.
    damaged[directoryAt(damaged) + 3032 + dir.offset(0) + 8] ^= 1;
    EXPECT_TRUE(gSaveDataFile.readBlocksOnlyFromBytes(list.entries(), 4017, damaged.data(), damaged.size()));
    EXPECT_FALSE(gSaveDataFile.readBlocksOnlyFromBytes(list.entries(), 3001, damaged.data(), damaged.size()));
}

TEST_F(SaveDataFileTest, HeaderSectionsFillTheListingCopies) {
    support::SavedDataOptions options;
    options.wordA = 1;
    options.wordC = 3;
    options.wordE = 1;  // a hidden map
    options.wordG = 7;
    options.savedGameWord = 8;
    options.setupWords[0] = 9;
    options.description = "Ice fields";
    options.name = "Glacier";
    options.preview = support::sampleBytes(SampleShape::SaveLike, Minimap::PACKED_PREVIEW_BYTES, 10);
    const Bytes file = support::writeSavedData({{3001, Bytes(10, 1), false}}, options);

    gGameMode.descriptionWordE = 55;
    // The first argument chooses whether the description and preview are expanded as well. The
    // result is 1 for a file that can be listed and 0 otherwise.
    EXPECT_EQ(gSaveDataFile.readHeaderSectionsFromBytes(0, file.data(), file.size()), 1);
    EXPECT_EQ(gSaveDataFile.listingWordA, 1);
    EXPECT_EQ(gSaveDataFile.listingWordC, 3);
    EXPECT_EQ(gSaveDataFile.listingWordE, 1);
    EXPECT_EQ(gSaveDataFile.listingWordG, 7);
    EXPECT_EQ(gSaveDataFile.listingSavedGameWord, 8);
    EXPECT_STREQ(gSaveDataFile.listingName, "Glacier");
    // Unlike the other words, the setup words have no listing copy: reading the header writes them
    // into the multiplayer manager itself.
    EXPECT_EQ(gMultiplayerManager.setupWords[0], 9);
    EXPECT_EQ(gSaveDataFile.listingDescription[0], 0);  // expanded only with the preview
    EXPECT_EQ(gGameMode.descriptionWordE, 55);          // the game's own words stay

    // Any pixel that is not zero counts as a picture, so the test need not know what the sample
    // preview looks like.
    auto previewShown = [] {
        for (uint16_t p : gMinimap.previewPicture) {
            if (p != 0) return true;
        }
        return false;
    };
    EXPECT_EQ(gSaveDataFile.readHeaderSectionsFromBytes(1, file.data(), file.size()), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(gSaveDataFile.listingDescription), "Ice fields");
    EXPECT_TRUE(previewShown());
    // A damaged picture is not shown, but the file is still listed.
    Bytes damaged = file;
    // The marker and section 1's length word take eight bytes, and the CRC is eight bytes into the
    // packed block that follows.
    damaged[4 + 4 + 8] ^= 1;  // the preview block's CRC
    EXPECT_EQ(gSaveDataFile.readHeaderSectionsFromBytes(1, damaged.data(), damaged.size()), 1);
    // The picture from the call before was still in place, so this also shows that a damaged one
    // clears it and does not leave another file's preview on view.
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(gSaveDataFile.listingWordE, 1);

    // A file without sections clears the copies the map lists test.
    support::SavedDataOptions noSections;
    noSections.sections = false;
    const Bytes bare = support::writeSavedData({{3001, Bytes(10, 1), false}}, noSections);
    EXPECT_EQ(gSaveDataFile.readHeaderSectionsFromBytes(1, bare.data(), bare.size()), 0);
    EXPECT_EQ(gSaveDataFile.listingWordE, 0);
    EXPECT_EQ(gSaveDataFile.listingWordG, 0);
    EXPECT_EQ(gSaveDataFile.listingDescription[0], 0);
    EXPECT_EQ(gMinimap.previewPicture[0], 0);
    // No bytes at all is a valid call as well and gives the same answer as a file without
    // sections.
    EXPECT_EQ(gSaveDataFile.readHeaderSectionsFromBytes(0, nullptr, 0), 0);
}

TEST_F(SaveDataFileTest, HeaderSectionsOfDamagedFilesAreNotListed) {
    for (const Hostile& h : hostileFiles()) {
        // Damage past the sections does not concern the listing.
        const bool inSections = std::string(h.name).find("section") != std::string::npos ||
                                std::string(h.name).find("description") != std::string::npos;
        if (!inSections) continue;
        SCOPED_TRACE(h.name);
        // Set before each file, because a 0 left from the previous round would hide a failed read
        // that did not clear it.
        gSaveDataFile.listingWordE = 1;
        EXPECT_EQ(gSaveDataFile.readHeaderSectionsFromBytes(1, h.file.data(), h.file.size()), 0);
        EXPECT_EQ(gSaveDataFile.listingWordE, 0);
    }
}

TEST_F(SaveDataFileTest, AWriteOverTheDataLimitFails) {
    // Noise does not pack, so its stored size is its raw size, one byte over the limit.
    Bytes noise = support::sampleBytes(SampleShape::Noise, SAVE_DATA_AREA_LIMIT + 1, 12);
    SaveBlockList list;
    list.add(3001, noise.data(), static_cast<uint32_t>(noise.size()), true);
    Bytes file;
    EXPECT_FALSE(gSaveDataFile.writeToBytes(list.entries(), file));
    EXPECT_EQ(gSaveDataFile.lastError, SaveError::TooLarge);
    EXPECT_TRUE(file.empty());
    // Zeros of the same size pack far below it.
    Bytes zeros(SAVE_DATA_AREA_LIMIT + 1, 0);
    // The entry keeps its size and gets other contents, which shows that the limit applies to the
    // bytes stored and not to the raw ones.
    list.entries()[0].data = zeros.data();
    EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
}

TEST(SaveBlockList, RefusesTwinsAndOverflow) {
    SaveBlockList list;
    int32_t a = 0, b = 0;
    EXPECT_TRUE(list.addValue(3001, a, false));
    // The second variable has another address, so it is the id that makes a twin. Two blocks of
    // one id could not be told apart on reading.
    EXPECT_FALSE(list.addValue(3001, b, false));
    EXPECT_FALSE(list.add(3002, nullptr, 4, false));
    // Starts at 1 because 3001 is already in. All of these fit only if the two refused calls above
    // took up no place.
    for (int i = 1; i < SAVE_MAX_BLOCKS; ++i) EXPECT_TRUE(list.addValue(static_cast<int16_t>(3001 + i), b, false));
    // The id is new, so the full list is the reason for the refusal.
    EXPECT_FALSE(list.addValue(5000, b, false));
    EXPECT_EQ(saveBlockCount(list.entries()), SAVE_MAX_BLOCKS);
}

TEST_F(SaveDataFileTest, GameStateListCarriesTheGameModeWords) {
    SaveBlockList list;
    buildGameStateBlockList(list);
    const struct {
        int16_t id;
        uint32_t size;
        int32_t packed;
    } expected[] = {{3048, 4, 0}, {3049, 4, 0},  {3050, 4, 0},  {3059, 40016, 0}, {3061, 4, 0},
                    {3066, 4, 0}, {3115, 52, 0}, {4019, 2, 0},  {4027, 2002, 1},  {4029, 2, 0}};
    for (const auto& e : expected) {
        // Looks entries up by id, so the test does not depend on their order or on what else the
        // list holds. The null check must stop the test, since the entry is used right after it.
        const SaveBlockEntry* entry = list.find(e.id);
        ASSERT_NE(entry, nullptr) << e.id;
        EXPECT_EQ(entry->size, e.size) << e.id;
        EXPECT_EQ(entry->packFlag, e.packed) << e.id;
    }

    gGameMode.gameTick = 98765;
    gGameMode.nextSerial = 4321;
    gGameMode.requestSerial = 876;
    gGameMode.gameKind = 2;
    gGameMode.storedFlagWords[12] = 5;
    gMapGrid.playableSize = 160;
    gMissionManager.landscapeTheme = 3;
    gMissionManager.eventWords[0] = 7;
    gMissionManager.eventWords[MISSION_EVENT_WORDS - 1] = 0xBEEF;
    gRandomTable.fill(77);
    // Drawing a few numbers moves the table away from its freshly filled state, so a load that
    // restored the contents but not the position would fail the comparison below.
    for (int i = 0; i < 5; ++i) gRandomTable.next();
    RandomTable continuation = gRandomTable;
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));

    support::resetGame();
    // Both must differ from the stored 160 and 3, or a block that did not load would go unnoticed.
    gMapGrid.playableSize = 500;
    gMissionManager.landscapeTheme = 0;
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), true));
    EXPECT_EQ(gGameMode.gameTick, 98765);
    // No block was given this value here: the load sets it to the tick it has just read.
    EXPECT_EQ(gGameMode.lastLoadTick, 98765);
    EXPECT_EQ(gGameMode.nextSerial, 4321u);
    EXPECT_EQ(gGameMode.requestSerial, 876u);
    EXPECT_EQ(gGameMode.gameKind, 2);
    // The load sets these to 1 first; the block brings back what was stored.
    EXPECT_EQ(gGameMode.storedFlagWords[12], 5);
    EXPECT_EQ(gGameMode.storedFlagWords[0], 0);
    EXPECT_EQ(gMapGrid.playableSize, 160);
    EXPECT_EQ(gMissionManager.landscapeTheme, 0);  // a mission block: not from a map
    EXPECT_EQ(gMissionManager.eventWords[0], 0);
    // The copy was taken at the moment of writing, so thirty equal draws show that the loaded
    // table goes on exactly where the saved one stood.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(gRandomTable.next(), continuation.next());

    // Reads the same bytes once more, now as a saved game, and the mission blocks passed over
    // before are filled.
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
    EXPECT_EQ(gMissionManager.landscapeTheme, 3);
    // The announcements' and advisor hints' marks come back with a saved game.
    EXPECT_EQ(gMissionManager.eventWords[0], 7);
    EXPECT_EQ(gMissionManager.eventWords[MISSION_EVENT_WORDS - 1], 0xBEEF);

    // The table's own check runs once its block is in: a cursor out of the
    // table is brought back inside it.
    gRandomTable.mainCursor = 999999;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    // Filling anew replaces the bad cursor in memory, so the value that needs bringing back can
    // come only from the file.
    gRandomTable.fill(1);
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
    EXPECT_LT(gRandomTable.mainCursor, 20000u);
    // Puts the map size and theme back by hand, as the last load left the stored 160 and 3 in the
    // globals.
    gMapGrid.playableSize = 500;
    gMissionManager.landscapeTheme = 0;
}

}  // namespace
