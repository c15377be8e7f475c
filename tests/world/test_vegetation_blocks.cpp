// The vegetation's saved blocks: the stored layouts byte for byte, a round
// trip through the saved-data file, and hostile files whose bad records and
// items are freed before anything uses them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "content/veg_animations.h"
#include "gfx/animation_defs.h"
#include "platform/bytes.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_save_blocks.h"
#include "world/world_save_blocks.h"

namespace {

// Reads four bytes, low byte first. The lower three fit in an int, but the top one is widened to
// uint32_t before its shift, because a byte of 0x80 or more shifted by 24 would run into the sign
// bit of an int.
uint32_t u32At(const uint8_t* p, size_t at) {
    return static_cast<uint32_t>(p[at] | p[at + 1] << 8 | p[at + 2] << 16) | static_cast<uint32_t>(p[at + 3]) << 24;
}
// The cast to int16_t brings the sign back: the bytes FB FF make 0xFFFB, which reads as -5.
// Callers that want an unsigned word must cast the result again.
int32_t i16At(const uint8_t* p, size_t at) { return static_cast<int16_t>(p[at] | p[at + 1] << 8); }
void putU16(uint8_t* p, size_t at, uint16_t v) {
    p[at] = static_cast<uint8_t>(v);
    p[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The counterpart of u32At, low byte first: 200000 is 0x00030D40 and is stored as 40 0D 03 00.
void putU32(uint8_t* p, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

class VegetationBlocksTest : public ::testing::Test {
protected:
    // The manager, the grid and the images are globals that outlive a test, so each test starts
    // from a reset game. The save list belongs to the fixture and is filled anew here.
    void SetUp() override {
        support::resetGame();
        world_.emplace(500);
        buildAnimationDefinitions();
        buildVegKindDefinitions();
        gRandomTable.fill(5);
        addWorldSaveBlocks(list_);
    }

    // Saves through the list, whose before-save steps rebuild the block images from the live
    // records first. Bytes edited directly in the images are therefore lost unless those steps are
    // taken out of the list.
    std::vector<uint8_t> write() {
        std::vector<uint8_t> file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list_.entries(), file));
        return file;
    }
    // Reads the file into a fresh world; what the load said on standard error.
    std::string load(const std::vector<uint8_t>& file) {
        // With the grid and the manager emptied first, whatever a test finds in them afterwards
        // was put there by the load.
        gMapGrid.reset();
        gVegetationManager.reset();
        testing::internal::CaptureStderr();
        // An EXPECT rather than an ASSERT: the function returns a string, which ASSERT does not
        // allow, and the capture must be ended even after a failed read, since gtest permits only
        // one capture of standard error at a time.
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list_.entries(), file.data(), file.size(), false));
        return testing::internal::GetCapturedStderr();
    }
    // A small scene: plants of several kinds, turf, a wreck and rubble.
    void plantScene() {
        // The order of both lists matters: the hostile-file test picks its victims by their
        // position in them. A failed ASSERT below leaves only this helper, not the test that
        // called it.
        plants_ = {world_->placePlant(VEG_HYDROMORPHUS, 240, 240), world_->placePlant(VEG_SPINEWEED, 250, 240),
                   world_->placePlant(VEG_BAMBOO, 260, 240), world_->placePlant(VEG_IRON, 270, 240),
                   world_->placePlant(VEG_MOON_FLOWERS, 275, 240)};
        items_ = {world_->placeGroundItem(GROUND_ITEM_TURF, 240, 260, 32),
                  world_->placeGroundItem(GROUND_ITEM_WRECK, 250, 260, 1),
                  world_->placeGroundItem(GROUND_ITEM_RUBBLE, 270, 260, 3)};
        for (int32_t n : plants_) ASSERT_NE(n, 0);
        for (int32_t n : items_) ASSERT_NE(n, 0);
        // Thirty rounds of growth and ticks let the records move on from their state at placing
        // before they are saved.
        for (int32_t t = 0; t < 30; ++t) {
            gVegetationManager.tickGrowthCycle();
            gVegetationManager.tick();
            gVegetationManager.tickGroundItems();
        }
    }

    // Optional so that the world is built inside SetUp, after the reset, and not together with the
    // fixture.
    std::optional<support::SmallWorld> world_;
    SaveBlockList list_;
    std::vector<int32_t> plants_;
    std::vector<int32_t> items_;
};

TEST_F(VegetationBlocksTest, ARecordSlotLiesAtTheOffsetsOfItsLayout) {
    // The serial and the tile's variant are set before planting, and the table below expects them
    // in the record, at 72 and 84. Four different bytes in the serial would show a wrong byte
    // order.
    gGameMode.nextSerial = 0x01020304;
    gMapGrid.tileVariant[MapView::tileToSlot(240, 240)] = 0x7B5;
    const int32_t n = world_->placePlant(VEG_HYDROMORPHUS, 240, 240);
    VegRecord& r = gVegetationManager.records[n];
    r.hitPoints = 876;
    r.dead = 1;
    // The order here is the stored order: entry k goes to targets[k] and is looked for at byte 156
    // + 2 * k, so the timer, k = 5, lies at 166. The -5 checks the sign, while 300 and 999 need
    // both bytes.
    const int16_t fields[15] = {1, 3, -5, 6, 2, 300, 2, 1, 7, 11, 2, 2, 1, 1, 999};
    int16_t* targets[15] = {&r.variant,   &r.footprintSize, &r.spriteOriginX, &r.spriteOriginY, &r.growthStage,
                            &r.timer,     &r.breezeValue,   &r.robotMark,     &r.witheringCountdown, &r.spreadWait,
                            &r.spreadCount, &r.harvestState, &r.breezeFlag,  &r.workedFlag,    &r.restCountdown};
    for (int k = 0; k < 15; ++k) *targets[k] = fields[k];
    // The zeros expected in place of pointers prove something only if the live record holds a real
    // pointer when the images are written.
    ASSERT_NE(r.sprite.definition, nullptr);
    writeVegetationBlockImages();
    const uint8_t* p = gVegetationBlockImages.records + static_cast<size_t>(n) * VEG_RECORD_SAVED_BYTES;
    // Pointers never reach a file: the sprite's animation and the definition.
    EXPECT_EQ(u32At(p, 0), 0u);
    EXPECT_EQ(u32At(p, 48), 0u);
    struct At {
        size_t offset;
        int32_t value;
        int32_t width;
    };
    // Each row gives a byte offset, the expected value and the width of the field in bytes. The
    // kind is stored twice, at 52 and 56.
    const At table[] = {
        {52, VEG_HYDROMORPHUS, 2}, {54, OBJECT_NEW, 2},    {56, VEG_HYDROMORPHUS, 2},
        {70, 5, 2},                {72, 0x01020304, 4},
        {80, n, 2},                {84, 0x7B5, 4},         {96, 876, 4},
        {100, 1000, 4},            {104, 100, 2},          {108, 240 * 8 + 3, 2},
        {110, 240 * 8 + 3, 2},     {114, 240, 2},          {116, 240, 2},
        {120, MapView::tileToSlot(240, 240), 4},           {124, 1, 2},
    };
    // The width picks the reader: four bytes are compared as unsigned, two as signed. The offset
    // is printed so that a failure names its row.
    for (const At& a : table) {
        if (a.width == 4) EXPECT_EQ(u32At(p, a.offset), static_cast<uint32_t>(a.value)) << a.offset;
        else EXPECT_EQ(i16At(p, a.offset), a.value) << a.offset;
    }
    for (int k = 0; k < 15; ++k) EXPECT_EQ(i16At(p, 156 + 2 * static_cast<size_t>(k)), fields[k]) << k;
    // The fifteen words end at 156 + 2 * 15 = 186, and the rest of the slot has to be zero.
    for (size_t at = 186; at < VEG_RECORD_SAVED_BYTES; ++at) EXPECT_EQ(p[at], 0) << at;
    // A free slot is all zeros.
    const uint8_t* free = gVegetationBlockImages.records + static_cast<size_t>(n + 1) * VEG_RECORD_SAVED_BYTES;
    for (size_t at = 0; at < VEG_RECORD_SAVED_BYTES; ++at) ASSERT_EQ(free[at], 0) << at;
}

TEST_F(VegetationBlocksTest, AGroundItemTheBreezeAndTheTallyLieAtTheirOffsets) {
    gGameMode.nextSerial = 0x0A0B0C0D;
    const int32_t n = world_->placeGroundItem(GROUND_ITEM_WRECK, 250, 260, 1);
    GroundItem& w = gVegetationManager.groundItems[n];
    w.animationStep = 9;
    // The six fields set here take seven words in the image, with a zero word between the fourth
    // and the fifth.
    gVegetationManager.breeze = BreezeCycle{2, 17, 25, 1, 1, 0};
    gVegetationManager.kindTally[12] = 0x11223344;
    writeVegetationBlockImages();
    const uint8_t* g = gVegetationBlockImages.groundItems + static_cast<size_t>(n) * GROUND_ITEM_SAVED_BYTES;
    // Variant 1 of the wreck gives 100 * 1 + 33 = 133.
    EXPECT_EQ(u32At(g, 0), 100u * 1 + 33);
    EXPECT_EQ(u32At(g, 4), static_cast<uint32_t>(MapView::tileToSlot(250, 260)));
    EXPECT_EQ(u32At(g, 8), 0x0A0B0C0Du);
    // Fourteen words from byte 12 on, so word 12, the animation step, lies at byte 36. The wreck's
    // draw tile is seven tiles further along both axes than its own, and only the low 16 bits of
    // that slot are stored. The timer is taken from the live item.
    const int32_t words[] = {OBJECT_NEW, 105, GROUND_ITEM_WRECK, 250, 260, 10, 1, w.timer,
                             MapView::tileToSlot(257, 267) & 0xFFFF, 76, 389, 680, 9, 0};
    // The cast to unsigned keeps a stored slot above 32767 from being read as a negative number.
    for (size_t k = 0; k < 14; ++k) EXPECT_EQ(static_cast<uint16_t>(i16At(g, 12 + 2 * k)), words[k]) << 12 + 2 * k;
    const int32_t breeze[] = {2, 17, 25, 1, 0, 1, 0};
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(u32At(gVegetationBlockImages.breeze, 4 * k), static_cast<uint32_t>(breeze[k]));
    // Entry 12 of the tally, at four bytes each, starts at byte 48.
    EXPECT_EQ(u32At(gVegetationBlockImages.tally, 48), 0x11223344u);
}

TEST_F(VegetationBlocksTest, TheBlocksComeBackByteForByteAndBoundAgainAfterTheMapStart) {
    plantScene();
    writeVegetationBlockImages();
    // A full copy, because saving and loading both write over the global images.
    const VegetationBlockImages before = gVegetationBlockImages;
    const std::vector<uint8_t> file = write();
    EXPECT_EQ(load(file).find("vegetation"), std::string::npos);
    // The images are made again from the loaded records. Without this the comparison could see
    // just the bytes read from the file, and not whether the records took them in.
    writeVegetationBlockImages();
    EXPECT_EQ(std::memcmp(&before, &gVegetationBlockImages, sizeof before), 0);
    // The map start binds the records again from their kinds.
    gMapGrid.startMapPlay();
    for (int32_t n : plants_) {
        const VegRecord& r = gVegetationManager.records[n];
        EXPECT_EQ(r.definition, VegetationManager::defOfKind(r.kind));
        ASSERT_NE(r.definition, nullptr);
        EXPECT_EQ(r.sprite.definition, VegetationManager::defOfKind(r.kind)->animation);
    }
    // Saved again (the map start restarts the breeze), the records and items
    // are as they were.
    writeVegetationBlockImages();
    EXPECT_EQ(std::memcmp(before.records, gVegetationBlockImages.records, sizeof before.records), 0);
    EXPECT_EQ(std::memcmp(before.groundItems, gVegetationBlockImages.groundItems, sizeof before.groundItems), 0);
}

TEST_F(VegetationBlocksTest, AHostileFileLosesOnlyItsBadRecordsAndItems) {
    plantScene();
    writeVegetationBlockImages();
    std::vector<uint8_t> good = write();
    uint8_t* rec = gVegetationBlockImages.records;
    // Gives the first byte of a record's slot. The offsets added to it are those of the layout
    // test: 52 is the kind, 120 the map slot, 156 the variant and 158 the footprint size.
    auto at = [&](int32_t n) { return static_cast<size_t>(n) * VEG_RECORD_SAVED_BYTES; };
    // plants_: 0 hydromorphus, 1 spineweed, 2 bamboo, 3 iron, 4 moon flowers.
    putU16(rec, at(plants_[0]) + 52, 11);                 // a kind with no definition
    putU32(rec, at(plants_[1]) + 120, 200000);            // a slot beyond the map
    // The neighbouring tile: a slot that exists, but one that disagrees with the record's own 260,
    // 240.
    putU32(rec, at(plants_[2]) + 120, MapView::tileToSlot(261, 240));  // not slot(x, y)
    putU16(rec, at(plants_[3]) + 158, 30);                // size 30
    putU16(rec, at(plants_[4]) + 156, 16 + 1);            // a variant creation never gives
    putU16(rec, at(2000) + 54, 2);                        // a used slot with kind 0
    // Slot 0 can never hold a plant, since 0 is what a failed placing returns and what an empty
    // map entry holds.
    putU16(rec, at(0) + 54, 2);                           // slot 0 in use
    uint8_t* items = gVegetationBlockImages.groundItems;
    putU16(items, static_cast<size_t>(items_[0]) * GROUND_ITEM_SAVED_BYTES + 16, 40);  // kind 40
    putU16(items, static_cast<size_t>(items_[1]) * GROUND_ITEM_SAVED_BYTES + 28, 7);   // the wreck's draw tile
    // The list writes what its before-save steps leave; replace the images
    // with the hostile ones and write the file without them running.
    VegetationBlockImages hostile = gVegetationBlockImages;
    // From here on write() saves the images as they stand. The list stays changed for the rest of
    // the test, and load() goes through the same one.
    for (int i = 0; i < list_.count(); ++i) list_.entries()[i].beforeSave = nullptr;
    gVegetationBlockImages = hostile;
    const std::vector<uint8_t> file = write();
    const std::string said = load(file);
    // Five plants, the records 2000 and 0, and two ground items make nine, so each bad entry is
    // counted once.
    EXPECT_NE(said.find("vegetation: 9 records and ground items"), std::string::npos) << said;
    for (int32_t n : plants_) EXPECT_EQ(gVegetationManager.records[n].state, OBJECT_FREE) << n;
    EXPECT_EQ(gVegetationManager.records[2000].state, OBJECT_FREE);
    EXPECT_EQ(gVegetationManager.records[0].state, OBJECT_FREE);
    EXPECT_EQ(gVegetationManager.groundItems[items_[0]].state, OBJECT_FREE);
    EXPECT_EQ(gVegetationManager.groundItems[items_[1]].state, OBJECT_FREE);
    // The rubble was sound and stays, its map entry too.
    EXPECT_NE(gVegetationManager.groundItems[items_[2]].state, OBJECT_FREE);
    // The map holds a plant as its plain record number and a ground item as its number plus
    // GROUND_ITEM_INDEX_BASE, so one array serves both.
    EXPECT_EQ(gMapGrid.vegIndex[MapView::tileToSlot(270, 260)], GROUND_ITEM_INDEX_BASE + items_[2]);
    // Freed records take their map entries with them.
    EXPECT_EQ(gMapGrid.vegIndex[MapView::tileToSlot(240, 240)], 0);
    EXPECT_EQ(gMapGrid.vegIndex[MapView::tileToSlot(240, 260)], 0);
    // The world goes on over what is left.
    gMapGrid.startMapPlay();
    // No check follows the ticks: the test passes if they run through the slots that were freed.
    for (int32_t t = 0; t < 20; ++t) {
        gVegetationManager.tick();
        gVegetationManager.tickGroundItems();
    }
    (void)good;
}

TEST_F(VegetationBlocksTest, AfterALoadTheRecordsAreBoundCountedAndOldDepositsGetTheirLooks) {
    const int32_t iron = world_->placePlant(VEG_IRON, 240, 240);
    const int32_t silicon = world_->placePlant(VEG_SILICON, 246, 240);
    const int32_t inkjet = world_->placePlant(VEG_XEROXIAN_INKJET, 252, 240);
    const int32_t dying = world_->placePlant(VEG_XEROXIAN_INKJET, 258, 240);
    // Counted against the living inkjet further down: the expected count of 1 shows that a dying
    // one is left out.
    gVegetationManager.records[dying].state = OBJECT_DYING;
    const int32_t stray = world_->placeGroundItem(5, 240, 260);
    const int32_t lost = world_->placeGroundItem(1, 250, 260);
    const int32_t kept = world_->placeGroundItem(1, 260, 260);
    // The stray item loses its map entry and the lost one its tile flag. Only the third keeps
    // both, and only that one may survive the load step.
    gMapGrid.vegIndex[MapView::tileToSlot(240, 260)] = 0;
    gMapGrid.tileFlags[MapView::tileToSlot(250, 260)] &= ~TILE_ITEM;
    // Puts the records in the state a file leaves them in, without pointers, and gives each a tile
    // variant of its own from which its look can be worked out.
    for (int32_t n : {iron, silicon, inkjet}) {
        VegRecord& r = gVegetationManager.records[n];
        r.definition = nullptr;
        r.sprite.definition = nullptr;
        r.variant = 0;
        r.tileVariantCopy() = 1000 + n;
    }
    // A file of the current version keeps the deposits' variants.
    gVegetationManager.afterLoad(220, 220);
    EXPECT_EQ(gVegetationManager.records[iron].variant, 0);
    for (int32_t n : {iron, silicon, inkjet}) {
        const VegRecord& r = gVegetationManager.records[n];
        EXPECT_EQ(r.definition, VegetationManager::defOfKind(r.kind));
        EXPECT_EQ(r.sprite.definition, VegetationManager::defOfKind(r.kind)->animation);
    }
    EXPECT_EQ(gVegetationManager.inkjetCount, 1u);
    EXPECT_EQ(gVegetationManager.groundItems[stray].state, OBJECT_FREE);
    EXPECT_EQ(gVegetationManager.groundItems[lost].state, OBJECT_FREE);
    EXPECT_NE(gVegetationManager.groundItems[kept].state, OBJECT_FREE);
    // One below 203 gives them the looks of their tiles.
    gVegetationManager.afterLoad(202, 220);
    // Iron has 32 looks and silicon 16: a record numbered 1 would have the tile variant 1001 and
    // get 1001 % 32 = 9. The sprite's frame follows the variant, and the inkjet, which is no
    // deposit, keeps 0.
    EXPECT_EQ(gVegetationManager.records[iron].variant, (1000 + iron) % 32);
    EXPECT_EQ(gVegetationManager.records[iron].sprite.frame, (1000 + iron) % 32);
    EXPECT_EQ(gVegetationManager.records[silicon].variant, (1000 + silicon) % 16);
    EXPECT_EQ(gVegetationManager.records[inkjet].variant, 0);
}

TEST_F(VegetationBlocksTest, AFileWithoutTheBlocksLoadsNoVegetation) {
    plantScene();
    SaveBlockList gridOnly;
    addWorldSaveBlocks(gridOnly);
    // The four blocks are skipped only in this second list. The load goes through the fixture's
    // full list, so it looks for blocks that the file does not have.
    for (int16_t id : {VEG_RECORDS_BLOCK_ID, GROUND_ITEMS_BLOCK_ID, BREEZE_BLOCK_ID, VEG_TALLY_BLOCK_ID})
        gridOnly.find(id)->skip = 1;
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(gridOnly.entries(), file));
    // Fills the images with the live scene again, so that anything left over from before the load
    // would show up as bytes other than zero.
    writeVegetationBlockImages();
    load(file);
    // Nothing of the previous images is read back.
    for (size_t i = 0; i < VEG_RECORDS_BLOCK_BYTES; i += 997) ASSERT_EQ(gVegetationBlockImages.records[i], 0) << i;
}

}  // namespace
