// The fly pool in saved games: the four blocks, a round trip of flies in
// every state and in flight, the relink of older versions, hostile blocks
// and a full pool within the file's limits; and the single record the peer
// sends.
#include "fly_test_support.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/craft_words.h"
#include "flies/flies_save_blocks.h"
#include "flies/fly_load_check.h"
#include "platform/bytes.h"
#include "support/saved_data_writer.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/world_save_blocks.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// RECORD is the length of one record image, so a freed slot must come back as exactly that many
// zero bytes. NEXT_IN_TILE_AT is the byte offset of the nextInTile word inside such an image; the
// link takes two bytes.
constexpr size_t RECORD = FLY_RECORD_SAVED_BYTES;
constexpr size_t NEXT_IN_TILE_AT = 158;

// The lines of what a load said about the flies.
std::string flyLines(const std::string& said) {
    // Messages about other blocks are dropped, so an empty result means the load had nothing to
    // say about flies, whatever else it printed. A last line without a newline is kept too, since
    // a failed find ends the line at the end of the text.
    std::string lines;
    for (size_t at = 0; at < said.size();) {
        size_t end = said.find('\n', at);
        if (end == std::string::npos) end = said.size();
        const std::string line = said.substr(at, end - at);
        if (line.find("fly") != std::string::npos || line.find("meteor") != std::string::npos) lines += line + "\n";
        at = end + 1;
    }
    return lines;
}

// Tests compare these images instead of the structs, so pointers and the words a save writes as
// zero don't count as differences.
std::vector<uint8_t> imageOf(const FlyRecord& r) {
    platform::ByteWriter out;
    r.writeTo(out);
    return out.buffer();
}

class FlySave : public FlyTest {
protected:
    // The pool must be set up before the lists are used. The world blocks are registered as well
    // because the heads of the tile lists sit in gMapGrid and not in the pool; the links in the
    // records mean nothing without them.
    void SetUp() override {
        FlyTest::SetUp();
        addWorldSaveBlocks(list_);
        addFliesSaveBlocks(list_);
    }

    // EXPECT_TRUE is used because a fatal googletest ASSERT can't stand in a function that returns
    // a value. After a failed write the test therefore goes on with whatever the vector holds.
    std::vector<uint8_t> write() {
        std::vector<uint8_t> file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list_.entries(), file)) << gSaveDataFile.lastErrorText;
        return file;
    }

    // Reads a file over an emptied pool; returns what it said.
    std::string read(const std::vector<uint8_t>& file) {
        // The reset comes first so that whatever a test finds afterwards was put there by the
        // file. Stderr is captured here, and googletest allows one such capture at a time, so a
        // caller must not have its own capture open.
        gFlyPool.reset();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list_.entries(), file.data(), file.size(), false))
            << gSaveDataFile.lastErrorText;
        return testing::internal::GetCapturedStderr();
    }
    // Reads it and binds the flies as the map start does.
    std::string load(const std::vector<uint8_t>& file) {
        // Reading leaves the definition pointers unbound; the relink binds them and applies the
        // upgrades for the file's version. A test that wants to see the unbound state calls read()
        // alone.
        const std::string said = read(file);
        gFlyPool.relinkAfterLoad(gSaveDataFile.loadedVersion, 0);
        return said;
    }

    // A pool of flies in every state, in both ranges, with flight and route
    // words as a flight leaves them.
    void fillPool() {
        // The order of creation matters: the round trip test reads the droid as slot 2, so it has
        // to stay the second fly made here. New flies belong further down.
        const int32_t bolt = fly(25, 2);
        FlyRecord& b = rec(bolt);
        // The fractions matter here: a position or velocity saved in whole pixels would come back
        // changed, and the comparison after the round trip would show it.
        b.flightTime = 1.0f;
        b.velocityX = 1.625f;
        b.velocityY = -0.375f;
        b.floatX += 0.625f;
        b.subStepCount = 2;
        b.homeSlot = 7;
        b.homeSerial = 1234;
        b.homeKind = FLY_TARGET_STRUCTURE;
        const int32_t droid = fly(5, 1, 1);
        FlyRecord& d = rec(droid);
        d.heading = 271.5f;
        d.headingSpeed = 1.25f;
        d.busy = 2;
        d.targetKind = FLY_TARGET_PEEP;
        d.targetSlot = 33;
        d.targetSerial = 99;
        // The route has to agree with itself to survive the load check: index 4 lies below count
        // 5, and the owner entry of buffer 3 names the droid's slot together with its serial.
        d.routeBuffer = 3;
        d.routeCount = 5;
        d.routeIndex = 4;
        d.setTypeF32(CRAFT_WORD_BRAKING, 0.1f);
        gFlyPool.routeOwners[3] = {droid, d.serial};
        for (int32_t k = 0; k < 5; ++k) gFlyPool.routes[3].waypoints[k] = {static_cast<uint16_t>(250 + k), 251};
        const int32_t meteor = gFlyPool.createFly(0, MID, MID, 1000, MID + 500, MID, 0, 7, 1);
        FlyRecord& m = rec(meteor);
        m.lineKind = 4;
        m.lineWidth = 500;
        m.stepX = 1;
        m.errorIncrement1 = 2;
        m.stepsDone = 17;
        m.pitchBand = 4;
        // Each update moves the flies on by a state, so the order of the steps below decides which
        // states the pool ends with. The first makes the flies so far live, the second freezes the
        // trail copy. What is made afterwards stays in its first state, and one more update at the
        // end would lose states 1 and 6.
        gFlyPool.updateAll();  // all live
        const int32_t copy = gFlyPool.makeTrailCopy(meteor, 9);
        gFlyPool.updateAll();  // the copy frozen (7)
        fly(26, 3, 2);         // new (1)
        gFlyPool.killFly(fly(75, 1, 3));
        rec(fly(49, 4, 4)).state = FLY_FADING;
        rec(fly(13, 0, 5)).state = FLY_FADING_MOVING;
        gFlyPool.makeTrailCopy(bolt, 3);  // a copy being set up (6)
        rec(fly(66, 1, 6)).parameter = 12;
        gFlyPool.meteorShower = {300, 40, 5, 2, 3, 1000, 1200, 1};
        ASSERT_NE(copy, 0);
        // This checks the pool itself and not the save: if a change to the fly code moved a fly
        // out of its state, the round trip would still pass while covering less.
        for (uint16_t state : {1, 2, 3, 6, 7, 8, 9}) {
            bool found = false;
            for (const FlyRecord& f : gFlyPool.records) found = found || f.state == state;
            EXPECT_TRUE(found) << "a fly in state " << state;
        }
    }

    SaveBlockList list_;
};

TEST_F(FlySave, TheFourBlocksAndTheirSizes) {
    struct Case {
        int16_t id;
        uint32_t size;
        int16_t packed;
    };
    // The sizes follow from the layouts: 800 bytes are 100 owners of 8 bytes (slot, serial), 80000
    // are 100 routes of 200 waypoints of 4 bytes, and 32 are the eight words of the meteor shower.
    // A changed struct or pool size shows up here as a broken file format.
    for (const Case c : {Case{3038, 4032000, 1}, Case{3084, 32, 0}, Case{3113, 800, 1}, Case{3114, 80000, 1}}) {
        const SaveBlockEntry* e = list_.find(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->size, c.size) << c.id;
        EXPECT_EQ(e->packFlag, c.packed) << c.id;
        EXPECT_NE(e->beforeSave, nullptr) << c.id;
        EXPECT_NE(e->afterLoad, nullptr) << c.id;
    }
}

TEST_F(FlySave, APoolInEveryStateSavesLoadsAndSavesAgainTheSame) {
    fillPool();
    // The droid's cruise has had a tick on the words set above.
    const float heading = rec(2).heading;
    const float braking = rec(2).typeF32(CRAFT_WORD_BRAKING);
    // Saving, loading and saving again must give the same bytes. This also catches a change in a
    // field that no expectation below names, and a relink that upgrades a record of the current
    // version.
    const std::vector<uint8_t> first = write();
    EXPECT_EQ(flyLines(load(first)), "");
    EXPECT_EQ(write(), first);

    // Bound again from the type copies and back in their tiles.
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        // Slot 0 stands for no fly, so the loop starts at 1. Free slots are passed over because
        // the relink leaves them unbound.
        const FlyRecord& f = rec(s);
        if (f.state == FLY_FREE) continue;
        EXPECT_EQ(f.def(), flyTypeDef(f.typeCopy())) << s;
        // Some types may have no animation; for those the sprite's definition is not compared.
        if (f.def()->animation != nullptr) {
            EXPECT_EQ(f.sprite.definition, f.def()->animation) << s;
        }
    }
    const FlyRecord& droid = rec(2);
    EXPECT_EQ(droid.heading, heading);
    EXPECT_EQ(droid.typeF32(CRAFT_WORD_BRAKING), braking);
    EXPECT_EQ(gFlyPool.routes[3].waypoints[4].tileX, 254);
    EXPECT_EQ(gFlyPool.meteorShower.centreY, 1200);
    EXPECT_EQ(gFlyPool.highWaterMark, FLY_SLOTS) << "the header starts as a reset leaves it";
    // The flies go on from where they were.
    gFlyPool.updateAll();
    EXPECT_EQ(rec(4).state, FLY_LIVE);
}

TEST_F(FlySave, WhatTheViewLeavesIsWrittenAsZeroAndComputedAgain) {
    // The pixel gets unequal offsets within its tile, 3 in x and 5 in y. Both screen offsets then
    // come out non-zero, -4 and 8, so a load that left them at the zero from the file would be
    // noticed.
    FlyRecord& f = rec(fly(75));
    f.pixelX = static_cast<int16_t>(MID - 4 + 3);
    f.pixelY = static_cast<int16_t>(MID - 4 + 5);
    f.updateScreenOffset();
    f.screenX = 17;
    f.drawImage = 5;
    f.drawFade = 9;
    const std::vector<uint8_t> image = imageOf(f);
    // One byte at each offset is enough: the image holds the low byte first, and the values set
    // above all have a low byte other than zero, such as 17, 5, 9 and -4 (0xFC).
    for (size_t at : {size_t{126}, size_t{128}, size_t{208}, size_t{216}, size_t{224}, size_t{226}})
        EXPECT_EQ(image[at], 0) << at;
    load(write());
    EXPECT_EQ(rec(1).subTileDx, -4);
    EXPECT_EQ(rec(1).subTileDy, 8);
    EXPECT_EQ(rec(1).screenX, 0);
}

TEST_F(FlySave, TheRelinkByVersion) {
    struct Case {
        uint32_t version;
        int16_t droidMode;    // the mode comes from the type below 201
        int16_t litterFrame;  // litter takes (random value mod 40) below 202
    };
    // The versions stand on both sides of the two limits: 200 gets both upgrades, 201 the litter
    // one alone, 202 neither. With the random value 77 the upgraded litter frame is 77 mod 40 =
    // 37, while the saved frame is 3, so the two can't be confused.
    for (const Case c : {Case{200, 16, 37}, Case{201, 7, 37}, Case{202, 7, 3}}) {
        SCOPED_TRACE(c.version);
        gFlyPool.reset();
        FlyRecord& droid = rec(fly(5));
        droid.movementMode = 7;
        FlyRecord& litter = rec(fly(75, 1, 1));
        litter.randomValue = 77;
        litter.sprite.setProperty(PROP_FRAME, 3);
        // Clearing the pointers puts the pool in the state a file leaves it in. It is done for the
        // free slots as well, so that the check of slot 3 below can tell that the relink passed
        // over it.
        for (FlyRecord& r : gFlyPool.records) {
            r.definition = nullptr;
            r.sprite.definition = nullptr;
        }
        gFlyPool.relinkAfterLoad(c.version, 0);
        EXPECT_EQ(droid.movementMode, c.droidMode);
        EXPECT_EQ(litter.sprite.frame, c.litterFrame);
        EXPECT_EQ(droid.def(), flyTypeDef(5));
        EXPECT_EQ(droid.sprite.definition, flyTypeDef(5)->animation);
        EXPECT_EQ(rec(3).definition, nullptr) << "free slots are not touched";
    }
}

TEST_F(FlySave, AnOlderFileIsRelinkedWithItsOwnVersion) {
    FlyRecord& droid = rec(fly(5));
    droid.movementMode = 7;
    std::vector<uint8_t> records;
    for (const FlyRecord& r : gFlyPool.records) {
        const std::vector<uint8_t> one = imageOf(r);
        records.insert(records.end(), one.begin(), one.end());
    }
    // The file carries block 3038 alone. The load still has to succeed without the meteor, owner,
    // route and tile head blocks, since read() expects it to.
    support::SavedDataOptions options;
    options.version = 200;
    options.oldDirectory = true;
    const std::vector<uint8_t> file = support::writeSavedData({{3038, records, true}}, options);
    load(file);
    EXPECT_EQ(rec(1).movementMode, 16);
}

// The file's own blocks leave the pointers alone: the map start binds every
// fly, once, with the version of the file it came from.
TEST_F(FlySave, TheMapStartBindsTheLoadedFliesWithTheFilesVersion) {
    FlyRecord& droid = rec(fly(5));
    droid.movementMode = 7;
    std::vector<uint8_t> records;
    for (const FlyRecord& r : gFlyPool.records) {
        const std::vector<uint8_t> one = imageOf(r);
        records.insert(records.end(), one.begin(), one.end());
    }
    support::SavedDataOptions options;
    options.version = 200;
    options.oldDirectory = true;
    // read() is used and not load(), because load() would run the relink itself and hide whether
    // the map start does.
    read(support::writeSavedData({{3038, records, true}}, options));
    EXPECT_EQ(rec(1).definition, nullptr) << "the load binds nothing";
    EXPECT_EQ(rec(1).sprite.definition, nullptr);
    EXPECT_EQ(rec(1).movementMode, 7) << "nor upgrades the record";
    testing::internal::CaptureStderr();
    gMapGrid.startMapPlay();
    testing::internal::GetCapturedStderr();
    // The map start must keep the loaded fly; if it had emptied the pool, the checks that follow
    // would look at a free record.
    ASSERT_NE(rec(1).state, FLY_FREE);
    EXPECT_EQ(rec(1).def(), flyTypeDef(5));
    EXPECT_EQ(rec(1).sprite.definition, flyTypeDef(5)->animation);
    EXPECT_EQ(rec(1).movementMode, 16) << "upgraded by the file's version 200";
}

// The record images of the pool, one vector per slot.
std::vector<std::vector<uint8_t>> poolImages() {
    // The index is the slot number, slot 0 included. The damage functions below rely on it when
    // they write to records[3] and mean fly 3.
    std::vector<std::vector<uint8_t>> images;
    for (const FlyRecord& r : gFlyPool.records) images.push_back(imageOf(r));
    return images;
}

// An editable copy of the blocks a file is made of. The records are kept apart until fileOf joins
// them, so damage can be given as a slot and a byte offset within its record. The heads belong to
// the world's block but have to match the links in the records.
struct Blocks {
    std::vector<std::vector<uint8_t>> records;
    std::vector<uint8_t> meteor;
    std::vector<uint8_t> owners;
    std::vector<uint8_t> routes;
    std::vector<uint8_t> heads;
};

// Words are stored low byte first, as the record images are. The offset is in bytes and is not
// checked against the size of the vector.
void put16(std::vector<uint8_t>& v, size_t at, uint16_t w) {
    v[at] = static_cast<uint8_t>(w);
    v[at + 1] = static_cast<uint8_t>(w >> 8);
}
void put32(std::vector<uint8_t>& v, size_t at, uint32_t w) {
    for (int k = 0; k < 4; ++k) v[at + static_cast<size_t>(k)] = static_cast<uint8_t>(w >> (8 * k));
}

// The records are joined in slot order, because a record's place in block 3038 is what gives it
// its slot. The last value of each entry says whether the block is packed.
std::vector<uint8_t> fileOf(const Blocks& b) {
    std::vector<uint8_t> records;
    for (const std::vector<uint8_t>& r : b.records) records.insert(records.end(), r.begin(), r.end());
    return support::writeSavedData({{3038, records, true},
                                    {3084, b.meteor, false},
                                    {3113, b.owners, true},
                                    {3114, b.routes, true},
                                    {3025, b.heads, true}},
                                   support::SavedDataOptions{});
}

TEST_F(FlySave, HostileBlocksFreeTheBadRecordsAndKeepTheRest) {
    // Ten flies on one tile and a few elsewhere, one of them routed.
    for (int32_t k = 0; k < 10; ++k) fly(21, 1);
    for (int32_t k = 0; k < 3; ++k) fly(13, 2, k + 1);
    // Fly 2 and owner entry 4 name each other, so the undamaged file passes the check with its
    // route intact. The last part of the test breaks that route.
    rec(2).routeBuffer = 4;
    rec(2).routeCount = 2;
    gFlyPool.routeOwners[4] = {2, rec(2).serial};
    gFlyPool.updateAll();

    Blocks good;
    good.records = poolImages();
    good.meteor.assign(32, 0);
    good.owners.assign(800, 0);
    // An owner entry is 8 bytes, the slot and then the serial, so buffer 4 has its slot at byte 32
    // and its serial at byte 36.
    put32(good.owners, 4 * 8, 2);
    put32(good.owners, 4 * 8 + 4, rec(2).serial);
    good.routes.assign(80000, 0);
    good.heads.resize(sizeof gMapGrid.flyCellHead);
    std::memcpy(good.heads.data(), gMapGrid.flyCellHead, good.heads.size());
    // This is a byte offset into the block, two bytes to a tile. Dividing by 2 gives the index
    // into flyCellHead again.
    const size_t headAt = static_cast<size_t>(MapView::tileToSlot(250, 250)) * 2;

    struct Case {
        const char* what;
        int32_t freed;  // the slot that must be freed, 0 none
        std::function<void(Blocks&)> damage;
    };
    // Each case breaks one rule and leaves the others intact, so the freed record points at the
    // rule tested. The type cases write the type at 52 and its copy at 56 together; otherwise the
    // check for a type and copy that differ would free the record first.
    const Case cases[] = {
        {"no such state", 3, [](Blocks& b) { put16(b.records[3], 54, 5); }},
        {"type 0", 4, [](Blocks& b) { put16(b.records[4], 52, 0), put16(b.records[4], 56, 0); }},
        {"type 3", 4, [](Blocks& b) { put16(b.records[4], 52, 3), put16(b.records[4], 56, 3); }},
        {"type 4", 4, [](Blocks& b) { put16(b.records[4], 52, 4), put16(b.records[4], 56, 4); }},
        {"type 80", 4, [](Blocks& b) { put16(b.records[4], 52, 80), put16(b.records[4], 56, 80); }},
        {"type and copy differ", 5, [](Blocks& b) { put16(b.records[5], 52, 11); }},
        {"an ordinary type in an effect slot", 2500,
         [](Blocks& b) {
             // A sound record of fly 6 is moved to an effect slot, and its slot word is set to
             // 2500 to match. Its type is then the one thing that doesn't belong there.
             b.records[2500] = b.records[6];
             put16(b.records[2500], 80, 2500);
         }},
        {"a wrong slot word", 6, [](Blocks& b) { put16(b.records[6], 80, 7); }},
        {"a NaN", 7, [](Blocks& b) { put32(b.records[7], 356, 0x7FC00000u); }},
        {"an infinite heading", 7, [](Blocks& b) { put32(b.records[7], 380, 0x7F800000u); }},
        {"owner 5", 8, [](Blocks& b) { put16(b.records[8], 68, 5); }},
        {"route buffer 100", 9, [](Blocks& b) { put16(b.records[9], 398, 100); }},
        {"route index past its count", 9, [](Blocks& b) { put16(b.records[9], 400, 3), put16(b.records[9], 402, 4); }},
        {"movement mode 18", 10, [](Blocks& b) { put16(b.records[10], 396, 18); }},
        {"target kind 5", 10, [](Blocks& b) { put16(b.records[10], 388, 5); }},
        {"a free slot with words in it", 1500, [](Blocks& b) { b.records[1500][300] = 1; }},
        {"slot 0 with words in it", 0, [](Blocks& b) { b.records[0][10] = 1; }},
        {"a looping cell list", 0,
         [&](Blocks& b) {
             // The list runs 3, 4, 3 and so on without an end. Neither fly is bad in itself, so no
             // record may be freed; the list has to be built again.
             put16(b.heads, headAt, 3);
             put16(b.records[3], NEXT_IN_TILE_AT, 4);
             put16(b.records[4], NEXT_IN_TILE_AT, 3);
         }},
        {"a fly in the list of another tile", 0,
         [&](Blocks& b) { put16(b.heads, static_cast<size_t>(MapView::tileToSlot(260, 260)) * 2, 2001); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so damage from one never reaches the next.
        Blocks b = good;
        c.damage(b);
        const std::string said = load(fileOf(b));
        // Every record that was not damaged is back as it was, but for the
        // list words a rebuild may have changed.
        for (int32_t s = 1; s < FLY_SLOTS; ++s) {
            std::vector<uint8_t> now = imageOf(rec(s));
            std::vector<uint8_t> was = good.records[static_cast<size_t>(s)];
            if (s == c.freed) {
                EXPECT_EQ(rec(s).state, FLY_FREE);
                EXPECT_EQ(now, std::vector<uint8_t>(RECORD, 0));
                continue;
            }
            // The link is blanked on both sides before comparing: when a fly is freed or a list
            // rebuilt, its neighbours rightly get another link.
            now[NEXT_IN_TILE_AT] = now[NEXT_IN_TILE_AT + 1] = 0;
            was[NEXT_IN_TILE_AT] = was[NEXT_IN_TILE_AT + 1] = 0;
            ASSERT_EQ(now, was) << "slot " << s;
        }
        if (c.freed != 0) {
            EXPECT_NE(said.find("fly record " + std::to_string(c.freed) + " freed"), std::string::npos) << said;
        }
        // The lists hold every fly of their tile once.
        std::vector<int32_t> seen;
        // The bound of 50 ends the walk if the load left a loop in place, so the test fails on the
        // count instead of hanging.
        for (int32_t at = gMapGrid.flyCellHead[headAt / 2]; at != 0 && seen.size() < 50; at = rec(at).nextInTile)
            seen.push_back(at);
        // Flies 1 to 10 stand on this tile. Freeing one of them leaves nine; freeing slot 1500 or
        // 2500, or nothing, leaves all ten.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.freed >= 1 && c.freed <= 10 ? 9 : 10));
        EXPECT_EQ(gMapGrid.flyCellHead[MapView::tileToSlot(260, 260)], 0);
    }
    // The meteor shower idles, the bad route owner is freed, the route with
    // a waypoint off the map leaves its fly without it.
    Blocks b = good;
    put32(b.meteor, 8, 13);
    put32(b.meteor, 0, 500);
    // Entry 9 starts at byte 72. Slot 7000 lies past the end of the pool, so no fly can own the
    // buffer.
    put32(b.owners, 9 * 8, 7000);
    // Route 4 starts at byte 3200, and the second word of its first waypoint is tileY. The fly's
    // route count of 2 takes in that waypoint.
    put16(b.routes, 4 * 800 + 2, 500);
    load(fileOf(b));
    EXPECT_EQ(gFlyPool.meteorShower.countdown, 0);
    EXPECT_EQ(gFlyPool.meteorShower.phase, 0);
    EXPECT_EQ(gFlyPool.routeOwners[9].slot, 0);
    // Both ends of the link are cleared together: the owner entry, so that the buffer can be
    // claimed again, and the fly's own buffer number, so that it doesn't follow a buffer it has
    // lost.
    EXPECT_EQ(gFlyPool.routeOwners[4].slot, 0);
    EXPECT_EQ(rec(2).routeBuffer, 0);
}

TEST_F(FlySave, ListsThatAgreeAreKeptInTheirOwnOrder) {
    const int32_t a = fly(21);
    const int32_t b = fly(21);
    const int32_t c = fly(21);
    // Head c, b, a as placed; saved as b, c, a, which a rebuild would not give.
    const int32_t cell = MapView::tileToSlot(250, 250);
    // The links are set by hand so that every fly of the tile is still in the list once. Such a
    // list agrees with the records, and the load must neither reorder it nor report anything.
    gMapGrid.flyCellHead[cell] = static_cast<uint16_t>(b);
    rec(b).nextInTile = static_cast<int16_t>(c);
    rec(c).nextInTile = static_cast<int16_t>(a);
    rec(a).nextInTile = 0;
    EXPECT_EQ(flyLines(load(write())), "");
    EXPECT_EQ(gMapGrid.flyCellHead[cell], b);
    EXPECT_EQ(rec(b).nextInTile, c);
    EXPECT_EQ(rec(c).nextInTile, a);
}

TEST_F(FlySave, OnlyAListThatDisagreesIsBuiltAgain) {
    // Three flies on each of two tiles, each list saved in an order a
    // rebuild would not give.
    int32_t first[3];
    int32_t second[3];
    // The first three flies share one tile and the next three the tile beside it, so a rebuild of
    // one list can be told from a rebuild of both.
    for (int32_t k = 0; k < 3; ++k) first[k] = fly(21, 1, 0);
    for (int32_t k = 0; k < 3; ++k) second[k] = fly(21, 1, 1);
    const int32_t here = MapView::tileToSlot(MID / 8, MID / 8);
    const int32_t there = MapView::tileToSlot(MID / 8 + 1, MID / 8);
    // The numbers in at are positions in flies, not slots. The first becomes the head, each fly
    // links to the one after it, and the last gets 0 to end the list.
    auto link = [](int32_t cell, const int32_t (&flies)[3], std::initializer_list<int32_t> at) {
        std::vector<int32_t> in;
        for (int32_t k : at) in.push_back(flies[k]);
        gMapGrid.flyCellHead[cell] = static_cast<uint16_t>(in[0]);
        for (size_t k = 0; k < in.size(); ++k)
            rec(in[k]).nextInTile = static_cast<int16_t>(k + 1 < in.size() ? in[k + 1] : 0);
    };
    auto listOf = [](int32_t cell) {
        std::vector<int32_t> seen;
        for (int32_t at = gMapGrid.flyCellHead[cell]; at != 0 && seen.size() < 10; at = rec(at).nextInTile)
            seen.push_back(at);
        return seen;
    };
    link(here, first, {1, 0, 2});
    // The second tile's list leaves out its last fly.
    link(there, second, {2, 1});
    // The fly left out also loses its own link, so nothing leads to it and it leads nowhere. The
    // load can find it missing only by comparing the list with the tile in its record.
    rec(second[0]).nextInTile = 0;
    const std::string said = flyLines(load(write()));
    EXPECT_NE(said.find("built again"), std::string::npos) << said;
    EXPECT_EQ(listOf(here), (std::vector<int32_t>{first[1], first[0], first[2]})) << "kept as it was saved";
    // The rebuilt list has the highest slot first. The first tile would have come out the same way
    // round, which is why its saved order 1, 0, 2 proves it was left alone.
    EXPECT_EQ(listOf(there), (std::vector<int32_t>{second[2], second[1], second[0]})) << "built again, whole";
}

TEST_F(FlySave, TheNextFlyAfterALoadTakesTheSlotItTakesWithoutTheLoad) {
    // Six flies, the second one gone again: the search for the next slot
    // starts at the last one found, past the free second slot.
    for (int32_t k = 0; k < 6; ++k) fly(21);
    gFlyPool.freeFly(2);
    // The file is written before the next fly is made. That fly gives the slot to expect, and the
    // load then takes the pool back to the moment before it, so the same request can be made
    // again.
    const std::vector<uint8_t> file = write();
    const int32_t next = fly(21);
    EXPECT_EQ(next, 7);
    EXPECT_EQ(flyLines(load(file)), "");
    EXPECT_EQ(fly(21), next);
    // A file of the original format carries no hint: the search starts at 1.
    list_.find(FLY_FREE_HINT_BLOCK)->skip = 1;
    // At this point slots 1 and 3 to 7 are taken. Without the saved hint the search starts at 1
    // and meets the gap at 2, where the hint had led past it to 7.
    load(write());
    EXPECT_EQ(fly(21), 2);
    // A hint out of the ordinary range is not taken.
    list_.find(FLY_FREE_HINT_BLOCK)->skip = 0;
    // Slots 1 to 7 are taken by now, so 3 is freed to leave a gap. Getting 3 shows that the search
    // went back to the start; following the hint would have led past it.
    gFlyPool.freeFly(3);
    gFlyPool.nextFreeHint = FLY_FIRST_EFFECT_SLOT;
    EXPECT_NE(flyLines(load(write())).find("hint is out of range"), std::string::npos);
    EXPECT_EQ(fly(21), 3);
}

TEST_F(FlySave, AFullPoolOfFliesInFlightFitsTheFile) {
    SaveBlockList all;
    // The limit holds for the data area of the whole file, so every block of the game is saved
    // here and not just the world and fly blocks in list_.
    buildGameStateBlockList(all);
    const int32_t types[] = {21, 5, 52, 25, 11, 44, 62, 75, 68, 31};
    const int32_t effects[] = {13, 1, 2, 29, 66, 17, 9};
    // The types, places and float words vary from fly to fly because the block is packed: a pool
    // of equal records would shrink far more than one in play and say little about the limit.
    for (int32_t k = 0; k < 1999; ++k) {
        const int32_t slot = gFlyPool.createFly(1 + k % 4, MID + (k % 40) * 8, MID + (k / 40) * 3, 20 + k % 50,
                                                MID + 300, MID - 200, 8, types[k % 10], k % 3);
        ASSERT_NE(slot, 0);
        FlyRecord& f = rec(slot);
        f.floatX += static_cast<float>(k % 7) * 0.125f;
        f.heading = static_cast<float>(k % 360);
        f.headingSpeed = 0.5f + static_cast<float>(k % 5) * 0.25f;
        f.flightTime = 1.0f;
        f.velocityX = 0.25f * static_cast<float>(k % 4);
    }
    for (int32_t k = 0; k < 4000; ++k) {
        const int32_t slot = gFlyPool.createFlyAt(0, MID + (k % 60) * 5, MID + (k / 60) * 2, 10, effects[k % 7], k % 3);
        ASSERT_NE(slot, 0);
        rec(slot).fadeCounter = static_cast<int16_t>(k % 32);
    }
    // With 1999 ordinary flies and 4000 effects made, no effect slot is left, and the request must
    // return 0 and not take over a live fly.
    EXPECT_EQ(gFlyPool.createFlyAt(0, MID, MID, 10, 13, 0), 0);
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(all.entries(), file)) << gSaveDataFile.lastErrorText;
    for (uint32_t i = 0; i < gSaveDataFile.directory.blockCount; ++i) {
        if (gSaveDataFile.directory.blockId[i] != 3038) continue;
        EXPECT_EQ(gSaveDataFile.directory.packFlag[i], 1);
        std::printf("block 3038 of a full pool: %u bytes raw, %u stored; data area %u bytes\n",
                    gSaveDataFile.directory.rawSize[i], gSaveDataFile.directory.storedSize[i],
                    gSaveDataFile.directory.totalSize);
    }
    EXPECT_LE(gSaveDataFile.directory.totalSize, SAVE_DATA_AREA_LIMIT);
}

TEST_F(FlySave, ARecordFromThePeerIsCheckedAndBoundOrChangesNothing) {
    const int32_t here = fly(21);
    const int32_t other = fly(11, 2, 3);
    // The image is taken while the fly is alive, so its slot word names the slot it is later sent
    // to. Freeing the fly then leaves that slot empty, as it would be on the side that receives
    // it.
    std::vector<uint8_t> sent = imageOf(rec(other));
    gFlyPool.freeFly(other);

    // Refused: a slot out of range, the wrong size, a slot word that names
    // another slot.
    const std::vector<uint8_t> before = poolBytes();
    EXPECT_FALSE(acceptFlyRecordImage(0, sent.data(), sent.size()));
    EXPECT_FALSE(acceptFlyRecordImage(6000, sent.data(), sent.size()));
    EXPECT_FALSE(acceptFlyRecordImage(other, sent.data(), sent.size() - 1));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(acceptFlyRecordImage(here, sent.data(), sent.size()));
    // The slot word is right this time and the type agrees with its copy, so the refusal can come
    // only from type 4 itself.
    put16(sent, 52, 4);
    put16(sent, 56, 4);
    EXPECT_FALSE(acceptFlyRecordImage(other, sent.data(), sent.size()));
    testing::internal::GetCapturedStderr();
    // The whole pool is compared, not just the slots named in the calls, so a refused record may
    // not leave even a half-written word behind.
    EXPECT_EQ(poolBytes(), before);

    // Accepted: bound from its type copy and put into its tile's list.
    put16(sent, 52, 11);
    put16(sent, 56, 11);
    ASSERT_TRUE(acceptFlyRecordImage(other, sent.data(), sent.size()));
    EXPECT_EQ(rec(other).def(), flyTypeDef(11));
    EXPECT_EQ(rec(other).sprite.definition, flyTypeDef(11)->animation);
    EXPECT_EQ(gMapGrid.flyCellHead[MapView::tileToSlot(253, 250)], other);
    // Sent again over itself, it stays in its list once.
    ASSERT_TRUE(acceptFlyRecordImage(other, sent.data(), sent.size()));
    // The fly is already the head of this list. Put in again without being taken out first, it
    // would link to itself and a walk along the tile would never end; the link of 0 below rules
    // that out.
    EXPECT_EQ(gMapGrid.flyCellHead[MapView::tileToSlot(253, 250)], other);
    EXPECT_EQ(rec(other).nextInTile, 0);
}

}  // namespace
