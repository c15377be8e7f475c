// Blocks 3081 and 3082 through the saved-data file: a round trip of every
// type, hostile records freed before anything runs, a block of the wrong
// length refusing the whole file, and the repairs of older versions.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object_def.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "structures/structures_save_blocks.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/world_save_blocks.h"

namespace {

// At 1320 bytes a record, the step the short-block test takes off, this is 3960000 / 1320 = 3000
// records. Changing the record's size or the number of slots changes block 3081, and a file whose
// block has another length is refused whole.
constexpr size_t RECORDS_BYTES = 3960000;
constexpr size_t OBJECTS_BYTES = 612000;

// Each test drives the real save path: write() turns the live manager into file bytes, load()
// empties the manager and reads them back. The list holds the two structure blocks alone, so
// whatever depends on the map's own blocks, such as fog, is absent from these files.
class StructureBlocksTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        addStructuresSaveBlocks(list_);
    }

    // Writing also refreshes the record and object images from the live manager. Tests therefore
    // call it just before recordImage() or objectImage(), even when they have no use for the file.
    std::vector<uint8_t> write() {
        std::vector<uint8_t> file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list_.entries(), file)) << gSaveDataFile.lastErrorText;
        return file;
    }

    // Loads into an emptied manager; what the load said on standard error.
    std::string load(const std::vector<uint8_t>& file, bool expectOk = true) {
        // Without the reset, records left from before the load could pass for loaded ones.
        m_.reset();
        testing::internal::CaptureStderr();
        const bool ok = gSaveDataFile.readFromBytes(list_.entries(), file.data(), file.size(), false);
        const std::string all = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, expectOk) << gSaveDataFile.lastErrorText;
        // Only the structures' own lines (the load also asks for files).
        std::string said;
        // Walks the captured text line by line, each piece keeping its newline. A last line
        // without one gives npos: it is taken to the end of the text and the loop stops there, as
        // there is no next start to move to.
        for (size_t at = 0; at < all.size();) {
            const size_t end = all.find('\n', at);
            const std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
            if (line.find("structure") != std::string::npos) said += line;
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return said;
    }

    // Returns a copy, because the image is overwritten by the next write; a comparison across two
    // writes needs the earlier bytes kept.
    static std::vector<uint8_t> recordImage() {
        return {structureRecordImage(), structureRecordImage() + RECORDS_BYTES};
    }
    static std::vector<uint8_t> objectImage() { return {animObjectImage(), animObjectImage() + OBJECTS_BYTES}; }

    // One placement of every defined type, each group's members with it.
    static void placeEveryType() {
        // The owner is 1 + type % 4, so type 7 goes to owner 4 and type 8 to owner 1, and all four
        // owners get structures. A failed ASSERT leaves this helper but not the test that called
        // it.
        for (int32_t slot : World::buildEveryType([](int32_t type) { return 1 + type % 4; })) ASSERT_NE(slot, 0);
    }

    SaveBlockList list_;
};

TEST_F(StructureBlocksTest, TheBlocksHaveTheirIdsSizesAndPacking) {
    const SaveBlockEntry* records = list_.find(3081);
    const SaveBlockEntry* objects = list_.find(3082);
    ASSERT_NE(records, nullptr);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(records->size, RECORDS_BYTES);
    EXPECT_EQ(objects->size, OBJECTS_BYTES);
    EXPECT_EQ(records->packFlag, 1);
    EXPECT_EQ(objects->packFlag, 1);
}

TEST_F(StructureBlocksTest, ARoundTripOfEveryTypeGivesTheSameBlocksAndRecords) {
    placeEveryType();
    // The three ticks take the records away from their freshly placed state, so the file also
    // carries words that change while a structure runs.
    for (int32_t i = 0; i < 3; ++i) {
        m_.tick();
        ++gGameMode.gameTick;
    }
    const std::vector<uint8_t> file = write();
    const std::vector<uint8_t> records = recordImage();
    const std::vector<uint8_t> objects = objectImage();
    // What the world looks like one tick later.
    m_.tick();
    write();
    const std::vector<uint8_t> recordsLater = recordImage();
    const std::vector<uint8_t> objectsLater = objectImage();
    // If a tick changed nothing, the last comparison would hold even for a load that left the
    // structures standing still.
    ASSERT_FALSE(records == recordsLater) << "the tick changes something";

    // An empty text means the load had nothing to say about any structure, so no valid record of
    // any type was freed by mistake.
    EXPECT_EQ(load(file), "");
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& r = m_.records[slot];
        if (r.state != STRUCTURE_FREE) {
            // The definition belongs to the running program and not to the file, so the load has
            // to look it up again by type. The animation objects below are held to the same rule
            // through their kind.
            EXPECT_EQ(r.def(), structureTypeDef(r.type())) << slot;
        }
    }
    for (int32_t slot = 1; slot < ANIM_OBJECT_SLOTS; ++slot) {
        const AnimObject& o = m_.animObjects[slot];
        if (o.state != OBJECT_FREE) {
            EXPECT_EQ(o.objectDef(), animObjectDef(o.kind)) << slot;
        }
    }
    // The loaded records are the saved ones, bound again.
    write();
    EXPECT_TRUE(recordImage() == records);
    EXPECT_TRUE(objectImage() == objects);
    // The file carried no fog map: every structure sees again on the next
    // tick; after it the world is the one that never went through the file.
    EXPECT_EQ(m_.sightReapplyPending, (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4));
    support::CallLog log;
    m_.tick();
    EXPECT_EQ(m_.sightReapplyPending, 0u);
    EXPECT_GT(log.count("Minimap::restartRedraw(1)"), 100);
    write();
    EXPECT_TRUE(recordImage() == recordsLater);
    EXPECT_TRUE(objectImage() == objectsLater);
}

TEST_F(StructureBlocksTest, HostileRecordsAreFreedBeforeAnythingRuns) {
    // One way of spoiling a good record. The reason is the word expected in brackets in the load's
    // message, so a record freed by some other check fails the case. The spoilers are plain
    // function pointers: their lambdas capture nothing and reach only the record and globals such
    // as the fly pool.
    struct Hostile {
        const char* what;
        const char* reason;
        void (*spoil)(StructureRecord&);
    };
    // Each spoiler starts from a valid record of type 6 and owner 2. Where a word's meaning or
    // limits depend on the type, the spoiler sets the type first, or the check under test might
    // not apply.
    const Hostile cases[] = {
        {"state 7", "state", [](StructureRecord& r) { r.state = 7; }},
        {"type 56", "type", [](StructureRecord& r) { r.type() = 56; }},
        {"type 400", "type", [](StructureRecord& r) { r.type() = 400; }},
        {"a link slot of 5000", "link", [](StructureRecord& r) { r.linkSlots[3] = 5000; }},
        {"a part index of -1", "part", [](StructureRecord& r) { r.partIndex[2] = static_cast<uint16_t>(-1); }},
        {"owner 9", "owner", [](StructureRecord& r) { r.owner = 9; }},
        {"a tile off the map", "tile", [](StructureRecord& r) { r.tileY = 1; }},
        {"a footprint over the edge", "tile", [](StructureRecord& r) { r.tileX = 496; }},
        {"a slot word of another record", "slot", [](StructureRecord& r) { r.slot = 1; }},
        {"a worker past the peeps", "worker", [](StructureRecord& r) { r.workerIndex = 500; }},
        {"a craft past the flies", "craft", [](StructureRecord& r) { r.craftIndex = 6000; }},
        {"a robot for a unit past the robots", "unit", [](StructureRecord& r) {
             // The same word is judged by type: for type 2 it must name a robot, for type 42
             // further down a peep. Each case therefore pairs the type with an index past that
             // pool's end.
             r.type() = 2;
             r.unitIndex = 200;
         }},
        {"a bed's occupant past the peeps", "unit", [](StructureRecord& r) {
             r.type() = 42;
             r.unitIndex = 500;
         }},
        {"a raider past the peeps", "raider", [](StructureRecord& r) { r.raiderClaim = 500; }},
        {"a back-link index of 40", "back link", [](StructureRecord& r) { r.backLinkIndex = 40; }},
        {"a delivered goods kind past the table", "goods kind", [](StructureRecord& r) { r.deliveredGoodsKind = 35; }},
        {"a solar panel past its last angle", "solar panel", [](StructureRecord& r) { r.solarAngle = 14; }},
        {"a solar target below the first angle", "solar panel", [](StructureRecord& r) { r.solarTarget = -1; }},
        {"an extractor's cycle below -1", "work cycle", [](StructureRecord& r) {
             // -1 is still a legal cycle here, so -2 is the first value below the range.
             r.type() = 15;
             r.cycle = -2;
         }},
        {"a mine's negative raw stock", "work cycle", [](StructureRecord& r) {
             r.type() = 16;
             r.stockCount = -1;
         }},
        {"a robotics plant's recipe past the table", "production order", [](StructureRecord& r) {
             r.type() = 33;
             r.recipe = 15;
         }},
        {"a robotics plant's work beside its recipe", "production order", [](StructureRecord& r) {
             // Here the words are refused for not fitting together: the work and the order total
             // are set beside a recipe they do not belong to. The next case does the same with 2
             // inputs missing from an order of 1.
             r.type() = 34;
             r.recipe = 11;
             r.orderTotal = 16;
             r.workNeeded = 16;
         }},
        {"a robotics plant's order missing more than it needs", "production order", [](StructureRecord& r) {
             r.type() = 34;
             r.recipe = 3;
             r.orderTotal = 1;
             r.workNeeded = 1000;
             r.inputsMissing = 2;
         }},
        {"a footprint slot past the map", "footprint", [](StructureRecord& r) { r.footprintSlots[4] = 125500; }},
        {"a craft queue that loops", "craft queue", [](StructureRecord& r) {
             // The queue runs a, b, a and so on. Both links name real flies, so checking each
             // index against the pool is not enough; the walk also has to notice that it does not
             // end.
             const int32_t a = gFlyPool.createFlyAt(1, 800, 800, 8, 5, 0);
             const int32_t b = gFlyPool.createFlyAt(1, 800, 800, 8, 5, 0);
             gFlyPool.records[a].typeI16(FLY_WORD_QUEUE_NEXT) = static_cast<int16_t>(b);
             gFlyPool.records[b].typeI16(FLY_WORD_QUEUE_NEXT) = static_cast<int16_t>(a);
             r.craftQueueHead = static_cast<uint16_t>(a);
         }},
        {"a craft queue leaving the pool", "craft queue", [](StructureRecord& r) {
             const int32_t a = gFlyPool.createFlyAt(1, 800, 800, 8, 5, 0);
             // The link is a signed word, so a check against the upper end alone would let -3
             // through as an index in front of the pool.
             gFlyPool.records[a].typeI16(FLY_WORD_QUEUE_NEXT) = -3;
             r.craftQueueHead = static_cast<uint16_t>(a);
         }},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case keeps the flies and spoilt records of one case out of the next.
        const support::SmallWorld world;
        // The spoilt record sits between two good ones, which shows that freeing it neither stops
        // the pass over the later slots nor disturbs the earlier ones.
        const int32_t keep = World::create(4, 1, 240, 250);
        const int32_t spoilt = World::create(6, 2, 260, 250);
        const int32_t after = World::create(7, 3, 280, 250);
        // Read before the spoiling and the load: one case overwrites a part index, and the freed
        // record can no longer tell which objects were its parts.
        const int32_t spoiltPart = m_.records[spoilt].partIndex[0];
        const StructureRecord kept = m_.records[keep];
        c.spoil(m_.records[spoilt]);
        const std::string said = load(write());
        // For a record in slot 2 with a bad owner the line must contain "saved structure 2 freed
        // (owner)".
        EXPECT_NE(said.find("saved structure " + std::to_string(spoilt) + " freed (" + c.reason + ")"),
                  std::string::npos)
            << said;
        EXPECT_EQ(m_.records[spoilt].state, STRUCTURE_FREE);
        EXPECT_EQ(m_.records[spoilt].serial, 0u);
        EXPECT_EQ(m_.animObjects[spoiltPart].state, OBJECT_FREE) << "its parts went with it";
        EXPECT_EQ(m_.records[keep].serial, kept.serial) << "the others stay";
        EXPECT_EQ(m_.records[after].type(), 7);
        // The bound is one past the highest slot in use, so the hole left by the freed record does
        // not lower it.
        EXPECT_EQ(m_.slotBound, after + 1);
        // The tick runs over what is left without touching anything outside.
        m_.tick();
    }
}

TEST_F(StructureBlocksTest, DerivedWordsAreRepairedAndFreeRecordsEmptied) {
    const int32_t plant = World::create(4, 1, 240, 250);
    // These three words follow from the tile and the type, so a wrong value costs the structure
    // nothing: the load works them out again and keeps the record, unlike the words of the hostile
    // cases.
    m_.records[plant].cell = -7;
    m_.records[plant].centreCell = 999999;
    m_.records[plant].typeCopy() = 130;
    m_.records[2000].serial = 4242;  // a free record carrying a serial
    AnimObject& part = World::part(plant, 0);
    part.userSlot = 600;
    // NaN compares false with every limit, so a check of the form "below the minimum or above the
    // maximum" does not catch it.
    part.floatHeight = std::numeric_limits<float>::quiet_NaN();
    const int32_t partSlot = m_.records[plant].partIndex[0];
    load(write());
    const StructureRecord& r = m_.records[plant];
    EXPECT_EQ(r.cell, MapView::tileToSlot(240, 250));
    // The centre lies three tiles in from the corner on both axes: (240, 250) gives (243, 253).
    EXPECT_EQ(r.centreCell, static_cast<uint32_t>(MapView::tileToSlot(243, 253)));
    EXPECT_EQ(r.typeCopy(), 4);
    EXPECT_EQ(m_.records[2000].serial, 0u);
    // With the serial left in place, an old reference to slot 2000 with serial 4242 would match a
    // slot that holds no structure.
    EXPECT_FALSE(m_.isReferenceValid(2000, 4242));
    EXPECT_EQ(m_.animObjects[partSlot].userSlot, 0);
    EXPECT_EQ(m_.animObjects[partSlot].floatHeight, 0.0f);
}

TEST_F(StructureBlocksTest, GoodsAndSightWordsOutOfTheirRangesAreRepaired) {
    const int32_t store = World::create(11, 1, 240, 250);
    const int32_t farm = World::create(104, 1, 200, 200);  // holds at most 4
    const int32_t small = World::create(104, 2, 300, 200);
    StructureRecord& w = m_.records[store];
    // In a store the slots are the source and the goods totals are derived. Slots 1 and 2 are
    // emptied for a bad kind and a bad count, which leaves 7 of kind 5 and 2 of kind 6. The 30
    // becomes 7, and kind 9, which no slot holds, drops to 0.
    w.slotKind[0] = 5;
    w.slotCount[0] = 7;
    w.slotKind[1] = 40;  // no such kind
    w.slotCount[1] = 3;
    w.slotKind[2] = 6;
    w.slotCount[2] = 11;  // past a slot's 10
    w.slotKind[3] = 6;
    w.slotCount[3] = 2;
    w.goods[5] = 30;  // not the sums of the slots
    w.goods[9] = 4;
    w.sightRefresh = 9;
    w.airSource = 5000;
    w.domeRank = 4000;
    // The capacity applies to the sum over all kinds: 3 + 2 = 5 is above 4, and everything is
    // cleared rather than cut down to fit. The other farm's 4 is exactly the limit and stays.
    m_.records[farm].goods[3] = 3;
    m_.records[farm].goods[7] = 2;
    m_.records[small].goods[3] = 4;
    EXPECT_EQ(load(write()), "") << "nothing freed";
    const StructureRecord& r = m_.records[store];
    EXPECT_EQ(r.slotKind[0], 5);
    EXPECT_EQ(r.slotCount[0], 7);
    for (int32_t s : {1, 2}) EXPECT_EQ(r.slotKind[s] + r.slotCount[s], 0) << s;
    EXPECT_EQ(r.goods[5], 7);
    EXPECT_EQ(r.goods[6], 2);
    EXPECT_EQ(r.goods[9], 0);
    EXPECT_EQ(r.sightRefresh, -1);
    EXPECT_EQ(r.airSource, 0);
    EXPECT_EQ(r.domeRank, 0);
    EXPECT_EQ(m_.records[farm].goods[3] + m_.records[farm].goods[7], 0) << "5 units above a capacity of 4";
    EXPECT_EQ(m_.records[small].goods[3], 4) << "within its capacity";
}

TEST_F(StructureBlocksTest, ABlockOfAnotherLengthRefusesTheFileAndChangesNothing) {
    const int32_t plant = World::create(4, 1, 240, 250);
    std::vector<uint8_t> file = write();
    // The same file with a shorter block 3081: one record missing.
    SaveBlockList shortList;
    addStructuresSaveBlocks(shortList);
    shortList.find(3081)->size = static_cast<uint32_t>(RECORDS_BYTES - 1320);
    std::vector<uint8_t> shortFile;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(shortList.entries(), shortFile));

    // Placed after the file was written, so a load that got as far as replacing records would make
    // it disappear.
    World::create(6, 2, 260, 250);
    const StructureRecord before = m_.records[plant];
    testing::internal::CaptureStderr();
    // Calls the reader directly, because load() empties the manager first and would hide whether
    // the refused file had changed anything.
    EXPECT_FALSE(gSaveDataFile.readFromBytes(list_.entries(), shortFile.data(), shortFile.size(), false));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gSaveDataFile.lastError, SaveError::BadBlock);
    EXPECT_EQ(m_.records[plant].serial, before.serial);
    EXPECT_EQ(m_.records[2].type(), 6) << "nothing changed";
}

TEST_F(StructureBlocksTest, ABlockTheFileDoesNotBringLeavesItsRecordsEmpty) {
    World::create(4, 1, 240, 250);
    // A file of the parts alone, written while the records image held one.
    write();
    SaveBlockList partsOnly;
    addStructuresSaveBlocks(partsOnly);
    // The block is left out altogether, which the load accepts, whereas a block of the wrong
    // length is refused. The danger is the records image, still filled by the write above: it must
    // not be taken for loaded data.
    partsOnly.find(3081)->skip = 1;
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(partsOnly.entries(), file));
    load(file);
    EXPECT_EQ(m_.records[1].state, STRUCTURE_FREE) << "not the image's old record";
    // With no structure left the bound is 0, not 1.
    EXPECT_EQ(m_.slotBound, 0);
    EXPECT_NE(m_.animObjects[1].state, OBJECT_FREE) << "the parts came";
}

TEST_F(StructureBlocksTest, ALoadKeepsTheFogAndEntranceMarksTheMapCarries) {
    // With the world's blocks in the list the file brings fog and tile flags too, so the load must
    // leave both alone instead of deriving them from the structures.
    SaveBlockList list;
    addWorldSaveBlocks(list);
    addStructuresSaveBlocks(list);
    gMapGrid.fillFog(FOG_UNSEEN);
    // Two overlapping plants, the later one placed into a lower slot: its
    // entrance mark clears its square, the first one's entrance with it.
    const int32_t filler = World::create(4, 1, 300, 300);
    const int32_t size = structureTypeDef(4)->footprint;
    ASSERT_GE(size, 2);
    const int32_t first = gMapGrid.placeStructure(1, 240, 240, 4, size, 0, 8, 0);
    int32_t entrance = 0;
    // Slot 0 doubles as "not found", which the assertion after the loop rejects.
    for (int32_t t = 0; t < MAP_TILE_COUNT && entrance == 0; ++t)
        if ((gMapGrid.tileFlags2[t] & TILE2_ENTRANCE) != 0) entrance = t;
    ASSERT_NE(entrance, 0);
    int32_t ex = 0;
    int32_t ey = 0;
    MapView::slotToTile(entrance, &ex, &ey);
    // The second plant's corner goes on the entrance tile, so its square covers it. If the
    // entrance is the first plant's own corner (240, 240), the second moves to (239, 239) instead
    // of the same spot; a footprint of at least 2 still reaches the tile.
    const int32_t back = ex == 240 && ey == 240 ? 1 : 0;
    m_.removeStructure(filler);
    const int32_t second = gMapGrid.placeStructure(1, ex - back, ey - back, 4, size, 0, 8, 0);
    ASSERT_LT(second, first);
    ASSERT_EQ(gMapGrid.tileFlags2[entrance] & TILE2_ENTRANCE, 0u);
    // Copied before the ticks and the load, as the state the placements left.
    std::vector<uint32_t> marks(gMapGrid.tileFlags2, gMapGrid.tileFlags2 + MAP_TILE_COUNT);
    for (int32_t i = 0; i < 2; ++i) m_.tick();
    // A unit's sight opens a tile in the first plant's refog square.
    const int32_t opened = MapView::tileToSlot(238, 239);
    gMapGrid.fogOf(1)[opened] = 0;
    const std::vector<uint8_t> fog(gMapGrid.fogOf(1), gMapGrid.fogOf(1) + MAP_TILE_COUNT);

    // The map is reset along with the manager, so marks and fog found afterwards come from the
    // file or from the load's own repairs. The row ends and the slot table are set up again before
    // the read.
    auto loadInto = [&](const std::vector<uint8_t>& file) {
        m_.reset();
        gMapGrid.reset();
        gMapGrid.markRowEnds();
        gMapView.buildSlotRowTable();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
        testing::internal::GetCapturedStderr();
    };
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    loadInto(file);
    EXPECT_TRUE(std::equal(marks.begin(), marks.end(), gMapGrid.tileFlags2)) << "the marks as the placements left them";
    // The round trip without a fog block leaves a bit set for each owner; here the fog came with
    // the file, so nobody has to see again.
    EXPECT_EQ(m_.sightReapplyPending, 0u);
    m_.tick();
    EXPECT_TRUE(std::equal(fog.begin(), fog.end(), gMapGrid.fogOf(1))) << "no structure saw again over the fog";
    EXPECT_EQ(gMapGrid.fogOf(1)[opened], 0);

    // A file without the tile flags: the marks are laid again in the order
    // the structures were created, which is the order they were placed.
    list.find(TILE_FLAGS_2_BLOCK)->skip = 1;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    loadInto(file);
    // Compares the two entrance bits alone, since the structures lay just those again when the
    // block is absent.
    for (int32_t t = 0; t < MAP_TILE_COUNT; ++t)
        ASSERT_EQ(gMapGrid.tileFlags2[t] & (TILE2_ENTRANCE | TILE2_ENTRANCE_ALT),
                  marks[static_cast<size_t>(t)] & (TILE2_ENTRANCE | TILE2_ENTRANCE_ALT))
            << t;
}

// The structures the version repairs work on, with the parts the repairs
// create taken away, as an older version saved them.
class VersionRepairTest : public StructureTest {
protected:
    // Structures stand 22 tiles apart from x = 40, and a new row starts once x passes 450. The 14
    // placed by the version test end at x = 40 + 13 * 22 = 326, all on the first row and clear of
    // the one at (300, 300).
    int32_t place(int32_t type, std::initializer_list<int32_t> missingParts) {
        const int32_t slot = World::create(type, 1, x_, y_);
        x_ += 22;
        if (x_ > 450) {
            x_ = 40;
            y_ += 22;
        }
        StructureRecord& r = m_.records[slot];
        for (int32_t k : missingParts) {
            // The object is freed while the record can still find it; then index and serial are
            // cleared together, so the record looks as if it had never had the part and not as if
            // it held a stale reference.
            if (AnimObject* o = m_.validPart(r, k)) o->free();
            r.partIndex[k] = 0;
            r.partSerial[k] = 0;
        }
        return slot;
    }
    bool hasPart(int32_t slot, int32_t k) { return m_.validPart(m_.records[slot], k) != nullptr; }
    uint32_t flagsAt(int32_t x, int32_t y) { return gMapGrid.tileFlags[MapView::tileToSlot(x, y)]; }
    // A structure's top tile gets frames no stamp writes; stamped() tells
    // whether the structure was stamped since.
    int32_t topTile(int32_t slot) { return MapView::tileToSlot(m_.records[slot].tileX, m_.records[slot].tileY); }
    void smudge(int32_t slot) {
        gMapGrid.spriteLayers[0].frame[topTile(slot)] = 0xFFFF;
        gMapGrid.spriteLayers[2].frame[topTile(slot)] = 0xFFFF;
    }
    // Meaningful only after smudge() on the same structure. A change in either layer counts, so a
    // stamp that writes just one of them is noticed.
    bool stamped(int32_t slot) {
        return gMapGrid.spriteLayers[0].frame[topTile(slot)] != 0xFFFF ||
               gMapGrid.spriteLayers[2].frame[topTile(slot)] != 0xFFFF;
    }

    int32_t x_ = 40;
    int32_t y_ = 240;
};

TEST_F(VersionRepairTest, Version225GetsOnlyTheDetentionPodRepairAnd209GetsThemAll) {
    for (const int32_t version : {225, 209}) {
        SCOPED_TRACE(version);
        const support::SmallWorld world;
        // The fixture outlives the loop pass, so the placing position has to go back to its start
        // for the second version.
        x_ = 40;
        y_ = 240;
        const bool all = version == 209;
        const int32_t airlock = place(98, {0, 1});
        const int32_t piece = place(130, {});
        const int32_t farmer = place(104, {26, 27, 28});
        const int32_t oxygen = place(4, {});
        m_.records[oxygen].jobCode = 0;
        const int32_t bay = place(100, {0, 1});
        const int32_t library = place(50, {2, 3, 4});
        const int32_t hole = place(115, {3});
        const int32_t tee = place(73, {0});
        const int32_t console = place(155, {3, 4, 5, 6, 7, 8, 9});
        const int32_t lava = place(5, {1});
        const int32_t cash = place(127, {1});
        const int32_t bridge = place(35, {12});
        const int32_t factory = place(32, {2, 3, 4, 5});
        const int32_t pod = place(59, {});
        // Stands for an ordinary structure that must outlive the repairs. Versions before 226 lose
        // every slot from 1000 up, hence the check that it lies below that.
        const int32_t high = World::create(4, 1, 300, 300);
        ASSERT_LT(high, 1000);
        const StructureRecord& podRecord = m_.records[pod];
        const int32_t px = podRecord.tileX;
        const int32_t py = podRecord.tileY;
        // Overwrites the whole flag word along the pod's top row with solid, so the floor flag
        // found there later can only come from the repair.
        for (int32_t d = 0; d < 6; ++d) gMapGrid.tileFlags[MapView::tileToSlot(px + d, py)] = TILE_STRUCTURE_SOLID;

        smudge(airlock);
        smudge(piece);
        // The check runs before the rebinding and must report 0: missing parts are no reason to
        // refuse a record, and the repairs need the records still in place.
        ASSERT_EQ(m_.checkLoadedRecords(), 0);
        m_.rebindAfterLoad(version);

        // Every version: the airlock restarts and is stamped again.
        EXPECT_TRUE(stamped(airlock));
        EXPECT_EQ(hasPart(airlock, 0), all);
        EXPECT_EQ(hasPart(airlock, 1), all);
        EXPECT_EQ(stamped(piece), all);
        for (int32_t k : {26, 27, 28}) EXPECT_EQ(hasPart(farmer, k), all) << k;
        EXPECT_EQ(m_.records[oxygen].jobCode, all ? structureTypeDef(4)->workerJob : 0);
        EXPECT_EQ(hasPart(bay, 0), all);
        EXPECT_EQ(hasPart(bay, 1), all);
        const StructureRecord& bayRecord = m_.records[bay];
        EXPECT_EQ((flagsAt(bayRecord.tileX + 3, bayRecord.tileY) & TILE_STRUCTURE_PASSAGE) != 0, all);
        for (int32_t k : {2, 3, 4}) EXPECT_EQ(hasPart(library, k), all) << k;
        EXPECT_EQ(hasPart(hole, 3), all);
        EXPECT_EQ(hasPart(tee, 0), all);
        for (int32_t k = 3; k <= 9; ++k) EXPECT_EQ(hasPart(console, k), all) << k;
        EXPECT_EQ(hasPart(lava, 1), all);
        EXPECT_EQ(hasPart(cash, 1), all);
        EXPECT_EQ(hasPart(bridge, 12), all);
        for (int32_t k = 2; k <= 5; ++k) EXPECT_EQ(hasPart(factory, k), all) << k;
        // Both: the detention pod's ring becomes structure floor.
        for (int32_t d = 0; d < 6; ++d) {
            EXPECT_NE(flagsAt(px + d, py) & TILE_STRUCTURE_FLOOR, 0u) << d;
            EXPECT_EQ(flagsAt(px + d, py) & TILE_STRUCTURE_SOLID, 0u) << d;
        }
        // The ring is tested at both side columns of the fourth row, px and px + 5; px + 2 on the
        // same row lies inside and must not become floor.
        EXPECT_NE(flagsAt(px, py + 3) & TILE_STRUCTURE_FLOOR, 0u);
        EXPECT_NE(flagsAt(px + 5, py + 3) & TILE_STRUCTURE_FLOOR, 0u);
        EXPECT_EQ(flagsAt(px + 2, py + 3) & TILE_STRUCTURE_FLOOR, 0u) << "the inside is left";
        EXPECT_NE(m_.records[high].state, STRUCTURE_FREE);
    }
}

TEST_F(VersionRepairTest, VersionsBefore226KeepOnlyTheFirstThousandSlots) {
    m_.records[999] = m_.records[World::create(4, 1, 240, 250)];
    // A copied record still carries the slot number of its source, and the check frees a record
    // whose slot word names another slot.
    m_.records[999].slot = 999;
    m_.records[1000] = m_.records[999];
    m_.records[1000].slot = 1000;
    ASSERT_EQ(m_.checkLoadedRecords(), 0);
    // The same records are rebound twice to pin the limit: 226 keeps slot 1000, 225 frees it and
    // still keeps 999, the last of the first thousand.
    m_.rebindAfterLoad(226);
    EXPECT_NE(m_.records[1000].state, STRUCTURE_FREE);
    m_.rebindAfterLoad(225);
    EXPECT_NE(m_.records[999].state, STRUCTURE_FREE);
    EXPECT_EQ(m_.records[1000].state, STRUCTURE_FREE);
}

}  // namespace

TEST_F(StructureBlocksTest, DefenceWordsOutOfRangeArePutToRestAndTheRecordsKept) {
    const int32_t gun = World::create(83, 1, 240, 250);
    const int32_t silo = World::create(87, 1, 260, 250);
    const int32_t mother = World::create(88, 4, 280, 250);
    StructureRecord& g = m_.records[gun];
    // Unlike the hostile cases, bad aiming and launch words do not cost the structure its record.
    // They are reset as a group: the target's slot goes with its kind, and the missile's progress
    // with the cancelled launch.
    g.targetKind = 5;
    g.targetSlot = 40;
    g.elevation = 12;
    g.wantedElevation = -1;
    g.chargeTicks = 300;
    StructureRecord& s = m_.records[silo];
    s.launchRequest = 2;
    s.launchCell() = 200000;
    s.missileProgress = 30000;
    m_.records[mother].activity = 9;
    load(write());
    // The type still being there shows that the record was repaired and not freed, since zeros in
    // the words below would also fit an emptied record.
    EXPECT_EQ(m_.records[gun].type(), 83);
    EXPECT_EQ(m_.records[gun].targetKind, 0) << "a target that cannot be is dropped";
    EXPECT_EQ(m_.records[gun].targetSlot, 0);
    EXPECT_EQ(m_.records[gun].elevation, 0);
    EXPECT_EQ(m_.records[gun].wantedElevation, 0);
    EXPECT_EQ(m_.records[gun].chargeTicks, 0);
    EXPECT_EQ(m_.records[silo].type(), 87);
    EXPECT_EQ(m_.records[silo].launchRequest, 0) << "a launch off the map is cancelled";
    EXPECT_EQ(m_.records[silo].missileProgress, 0);
    EXPECT_EQ(m_.records[mother].activity, 0);
}
