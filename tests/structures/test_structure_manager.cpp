// The structure manager's records: creation, slots and the slot bound, the
// serial shared with the animated objects, references and the queries
// built on the records.
#include "app/game_mode.h"
#include "app/random_table.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structure_test.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using StructureManagerTest = StructureTest;

// Creation is checked against a copy of the random table and against the serial counter, so the
// test pins how many draws and serials one structure consumes as well as what its record holds.
TEST_F(StructureManagerTest, CreationFillsTheRecordFromItsTypeWithOneDrawOfItsOwn) {
    gGameMode.gameTick = 77;
    gGameMode.nextSerial = 500;
    // The copy is drawn from without moving the game's own cursor. It gets the same number of
    // draws as the creation, one here and one per part at the end, and must then stand at the same
    // place.
    RandomTable table = gRandomTable;
    const int32_t expected = table.next();
    const int32_t slot = m_.createStructure(2, 240, 250, 4, 36, 1, 0, 9);
    // Slot 0 is what a refused creation returns, so the first record goes to slot 1. The assertion
    // stops the test before a wrong slot is used as an index.
    ASSERT_EQ(slot, 1);
    const StructureRecord& r = m_.records[slot];
    const StructureTypeDef* def = structureTypeDef(36);
    EXPECT_EQ(r.serial, 500u);
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(r.createdTick, 77u);
    EXPECT_EQ(r.state, STRUCTURE_NEW);
    EXPECT_EQ(r.owner, 2);
    EXPECT_EQ(r.ownerCopy, 2);
    EXPECT_EQ(r.tileX, 240);
    EXPECT_EQ(r.tileY, 250);
    EXPECT_EQ(r.cell, MapView::tileToSlot(240, 250));
    // A tile is 8 pixels wide: 240 * 8 = 1920, and 250 * 8 = 2000 for the row.
    EXPECT_EQ(r.pixelX, 1920);
    EXPECT_EQ(r.pixelY, 2000);
    EXPECT_EQ(r.height, 4);
    EXPECT_EQ(r.def(), def);
    EXPECT_EQ(r.type(), 36);
    EXPECT_EQ(r.typeCopy(), 36);
    EXPECT_EQ(r.switchedOn, 1);
    EXPECT_EQ(r.operating, 0);
    EXPECT_EQ(r.hitPoints, def->maxHitPoints);
    EXPECT_EQ(r.maxHitPoints, def->maxHitPoints);
    EXPECT_EQ(r.sightRefresh, 1);
    EXPECT_EQ(r.hitPercent, 100);
    EXPECT_EQ(r.placementArg, 9);
    EXPECT_EQ(r.sightRadius, 18);
    EXPECT_EQ(r.centreX, 240);
    EXPECT_EQ(r.centreCell, static_cast<uint32_t>(MapView::tileToSlot(240, 250)));
    EXPECT_EQ(r.randomValue, expected);
    // The offset is the record's one draw reduced by the variant count, not a second draw. A draw
    // of 21 would give 21 % 8 = 5.
    ASSERT_EQ(def->variantCount, 8);
    EXPECT_EQ(r.variantOffset, expected % 8);
    // Its parts take the serials after its own and draw their start
    // actions after it: one value of the record, one per part.
    int32_t parts = 0;
    for (int32_t k = 0; k < STRUCTURE_PARTS; ++k) {
        // A definition of 0 or less marks an entry without a part. It makes no object, so it must
        // not count towards the serials and draws expected below.
        if (def->parts[k].def <= 0) continue;
        ++parts;
        const AnimObject* o = m_.validPart(r, k);
        ASSERT_NE(o, nullptr) << k;
        EXPECT_EQ(o->kind, def->parts[k].def);
        EXPECT_EQ(o->owningStructure, slot);
        EXPECT_EQ(o->tileX, 240 + def->parts[k].dx);
        EXPECT_GT(o->serial, 500u);
    }
    // Without this check a type with no parts would pass the loop above with nothing compared.
    EXPECT_GT(parts, 0);
    for (int32_t k = 0; k < parts; ++k) table.next();
    EXPECT_EQ(gRandomTable.mainCursor, table.mainCursor);
    // The record took 500 and each part one more, so a type with two parts would leave the counter
    // at 503.
    EXPECT_EQ(gGameMode.nextSerial, 501u + static_cast<uint32_t>(parts));

    // A footprint of n: the centre is the tile plus n / 2; a type whose
    // reveal kind is 2 has no sight radius.
    const int32_t mother = m_.createStructure(3, 200, 200, 0, 88, 9, 0, 0);
    // 200 + n / 2 = 204, so half the footprint is 4 here, while type 36 above had its centre on
    // its own tile.
    EXPECT_EQ(m_.records[mother].centreX, 204);
    EXPECT_EQ(m_.records[mother].centreY, 204);
    EXPECT_EQ(m_.records[mother].sightRadius, 0);
}

// The bound is exclusive, one past the highest slot in use: taking slot 90 with a bound of 40 must
// leave 91, or scans that stop at the bound would miss the new record.
TEST_F(StructureManagerTest, SlotsAreTakenFromTheBottomAndRaiseTheBound) {
    struct Case {
        const char* what;
        int32_t freeSlot;  // the only free slot, 0 none
        int32_t boundBefore;
        int32_t slot;
        int32_t boundAfter;
    };
    const Case cases[] = {
        {"a slot below the bound keeps it", 7, 3000, 7, 3000},
        {"a slot at the bound raises it", 40, 40, 40, 41},
        {"a slot above the bound raises it", 90, 40, 90, 91},
        {"a full array refuses and keeps the bound", 0, 1234, 0, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_.clearAllRecords();
        // Only the state decides whether a slot is free. The loop starts at 1 because slot 0 is
        // never given out, so a freeSlot of 0 matches nothing and the array is full.
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) m_.records[s].state = s == c.freeSlot ? 0 : STRUCTURE_ACTIVE;
        // The bound is set by hand and may lie below occupied slots. With 40 and a free slot 90,
        // slots 40 to 89 are active, so the search has to look past the bound.
        m_.slotBound = c.boundBefore;
        EXPECT_EQ(m_.createStructure(1, 250, 250, 0, 129, 1, 0, 0), c.slot);
        EXPECT_EQ(m_.slotBound, c.boundAfter);
    }
}

TEST_F(StructureManagerTest, CorridorsNeedFiveHundredFreeSlotsAsTheLastTickCounted) {
    // Every structure goes on the same tile, as creation does not refuse an occupied one. That
    // makes it cheap to fill the array.
    for (int32_t s = 1; s <= 2501; ++s) ASSERT_EQ(m_.createStructure(1, 250, 250, 0, 129, 1, 0, 0), s);
    // The count is the building tick's: before a tick every slot looks free.
    EXPECT_NE(m_.createStructure(1, 260, 250, 0, 93, 1, 0, 0), 0);
    m_.tick();
    EXPECT_EQ(m_.liveCount, 2502);
    // Free slots are 3000 less the live count: 3000 - 2502 = 498, below the 500 a corridor (type
    // 93) needs.
    EXPECT_EQ(m_.createStructure(1, 261, 250, 0, 93, 1, 0, 0), 0) << "2502 live, 498 free";
    EXPECT_NE(m_.createStructure(1, 262, 250, 0, 129, 1, 0, 0), 0) << "any other type still fits";
    // The creation just above made 2503 live. Wiping three records leaves 2500 for the next tick
    // to count.
    for (int32_t s = 1; s <= 3; ++s) m_.records[s] = StructureRecord{};
    m_.tick();
    EXPECT_EQ(m_.liveCount, 2500);
    // The limit is inclusive: 3000 - 2500 = 500 free slots are just enough.
    EXPECT_NE(m_.createStructure(1, 263, 250, 0, 93, 1, 0, 0), 0) << "500 free";
}

// Each refusal returns 0. The accepted creation at the end gets slot 1, which shows that none of
// the refused ones used up a slot.
TEST_F(StructureManagerTest, RecordsTheLoadCheckWouldFreeAreNeverMade) {
    EXPECT_EQ(m_.createStructure(1, 250, 250, 0, 56, 4, 0, 0), 0) << "a type without a definition";
    EXPECT_EQ(m_.createStructure(1, 250, 250, 0, 400, 4, 0, 0), 0) << "a type past the registry";
    EXPECT_EQ(m_.createStructure(7, 250, 250, 0, 4, 6, 0, 0), 0) << "an owner past player 4";
    EXPECT_EQ(m_.createStructure(1, 0, 0, 0, 4, 6, 0, 0), 0) << "a tile off the diamond";
    EXPECT_EQ(m_.createStructure(1, 493, 247, 0, 4, 6, 0, 0), 0) << "a footprint over the edge";
    EXPECT_EQ(m_.createStructure(1, 491, 247, 0, 4, 6, 0, 0), 1) << "a footprint just inside";
}

// A reference is a slot together with a serial. Slots are reused and serials are not, so the
// serial tells whether the slot still holds the structure that was meant.
TEST_F(StructureManagerTest, SerialsAreSharedAndAStaleOneNamesNothing) {
    const int32_t a = m_.createStructure(1, 250, 250, 0, 4, 6, 0, 0);
    const uint32_t serialA = m_.records[a].serial;
    // The oxygen plant's parts took the serials right after it.
    EXPECT_EQ(m_.animObjects[m_.records[a].partIndex[0]].serial, serialA + 1);
    const int32_t part = m_.createAnimObject(1, 200, 200, 100, 0);
    ASSERT_NE(part, 0);
    const int32_t b = m_.createStructure(1, 260, 250, 0, 129, 1, 0, 0);
    EXPECT_EQ(m_.records[b].serial, m_.animObjects[part].serial + 1);

    EXPECT_TRUE(m_.isReferenceValid(a, serialA));
    // A live reference asks for more than a matching serial: the record must also not be on its
    // way to destruction.
    EXPECT_TRUE(m_.isLiveReference(a, serialA));
    m_.records[a].state = STRUCTURE_DOOMED;
    EXPECT_TRUE(m_.isReferenceValid(a, serialA));
    EXPECT_FALSE(m_.isLiveReference(a, serialA)) << "being destroyed";
    // Releasing frees the lowest slot, so the next creation takes it again under a new serial,
    // which is the case the old reference has to fail on.
    m_.releaseStructure(a);
    const int32_t again = m_.createStructure(1, 250, 250, 0, 4, 6, 0, 0);
    ASSERT_EQ(again, a);
    EXPECT_FALSE(m_.isReferenceValid(a, serialA)) << "the slot was taken again";
    EXPECT_TRUE(m_.isReferenceValid(a, m_.records[a].serial));
    // Serial 0 is also what an empty record holds, so comparing serials is not enough and slots
    // outside the usable range have to be refused on their own.
    for (int32_t slot : {0, -1, 3000, 70000}) EXPECT_FALSE(m_.isReferenceValid(slot, 0)) << slot;

    // Part k is valid while its index is set, inside the objects and the
    // object carries the serial.
    StructureRecord& r = m_.records[again];
    EXPECT_NE(m_.validPart(r, 0), nullptr);
    // A serial one off stands for an object index that has since been given to another object.
    r.partSerial[0] += 1;
    EXPECT_EQ(m_.validPart(r, 0), nullptr);
    EXPECT_EQ(m_.validPart(r, 29), nullptr) << "no part there";
    EXPECT_EQ(m_.validPart(r, 30), nullptr);

    // A place is free only while alive with both main user words 0; the
    // two further words do not take it.
    r.partSerial[0] -= 1;
    AnimObject& place = m_.animObjects[r.partIndex[0]];
    EXPECT_TRUE(m_.isUserPlaceAlive(r, 0));
    EXPECT_TRUE(m_.isUserPlaceFree(r, 0));
    place.furtherUserSlots[0] = 7;
    EXPECT_TRUE(m_.isUserPlaceFree(r, 0));
    place.secondUserSlot = 7;
    EXPECT_FALSE(m_.isUserPlaceFree(r, 0));
    place.secondUserSlot = 0;
    place.userSlot = 3;
    EXPECT_FALSE(m_.isUserPlaceFree(r, 0));
    place.userSlot = 0;
    // Both user words are 0 at this point, so only the stale serial can make the place count as
    // not free.
    r.partSerial[0] += 1;
    EXPECT_FALSE(m_.isUserPlaceAlive(r, 0));
    EXPECT_FALSE(m_.isUserPlaceFree(r, 0)) << "a stale place is not free";
}

// The doomed structure has the lowest slot and the right owner and type, so a scan that ignored
// the state would return it.
TEST_F(StructureManagerTest, TheFirstOfATypeIsTheOwnersFirstLiveOne) {
    const int32_t doomed = m_.createStructure(1, 200, 250, 0, 4, 6, 0, 0);
    const int32_t first = m_.createStructure(1, 210, 250, 0, 4, 6, 0, 0);
    const int32_t other = m_.createStructure(2, 220, 250, 0, 4, 6, 0, 0);
    const int32_t plant = m_.createStructure(1, 230, 250, 0, 6, 3, 0, 0);
    m_.records[doomed].state = STRUCTURE_DOOMED;
    EXPECT_EQ(m_.findFirstOfType(1, 4), first);
    EXPECT_EQ(m_.findFirstOfType(2, 4), other);
    EXPECT_EQ(m_.findFirstOfType(3, 4), 0);
    // The lowest slot wins whatever the order of the two types: type 6 is named first, but its
    // structure lies in a later slot.
    EXPECT_EQ(m_.findFirstOfEitherType(1, 6, 4), first);
    EXPECT_EQ(m_.findFirstOfEitherType(1, 6, 7), plant);
    // The bound is exclusive, so setting it to the plant's own slot puts the plant just outside
    // the scan.
    m_.slotBound = plant;
    EXPECT_EQ(m_.findFirstOfType(1, 6), 0) << "scans stop at the bound";
}

// The site has a lower slot than the bridge. When both types are asked for, a scan would return
// the site, so the bridge as the answer can only have come from the cache.
TEST_F(StructureManagerTest, TheBridgeCacheIsTakenOnlyForALiveBridge) {
    const int32_t site = m_.createStructure(1, 200, 200, 0, 108, 14, 0, 0);
    const int32_t cached = m_.createStructure(1, 230, 200, 0, 35, 14, 0, 0);
    PlayerRecord& p = gGameSession.players[1];
    p.bridgeCacheSlot = static_cast<int16_t>(cached);
    // The cache holds slot and serial, and both must match the record before it is believed.
    p.bridgeCacheSerial = m_.records[cached].serial;
    EXPECT_EQ(m_.findFirstOfType(1, 35), cached);
    EXPECT_EQ(m_.findFirstOfEitherType(1, 35, 108), cached) << "the cache before the scan";
    EXPECT_EQ(m_.findFirstOfEitherType(1, 108, 35), cached);
    // A bridge being destroyed is no bridge, for the cache as for the scan.
    m_.records[cached].state = STRUCTURE_DOOMED;
    EXPECT_EQ(m_.findFirstOfType(1, 35), 0);
    EXPECT_EQ(m_.findFirstOfEitherType(1, 35, 108), site);
    // A stale cache falls back on the scan.
    m_.records[cached].state = STRUCTURE_ACTIVE;
    p.bridgeCacheSerial += 1;
    EXPECT_EQ(m_.findFirstOfEitherType(1, 35, 108), site);
    // With the cache stale, the scan for type 35 alone still reaches the bridge, since only the
    // cached serial is wrong and not the record.
    EXPECT_EQ(m_.findFirstOfType(1, 35), cached);
    // The cache is never asked for another type.
    p.bridgeCacheSerial = m_.records[cached].serial;
    EXPECT_EQ(m_.findFirstOfType(1, 108), site);
}

// A new bay is numbered one above an existing number, not by how many bays there are: with a
// single active bay numbered 4 the next is 5, where a count would give 2.
TEST_F(StructureManagerTest, BayNumbersFollowTheOwnersOtherActiveBays) {
    const int32_t a = m_.createStructure(1, 200, 200, 0, 52, 5, 0, 0);
    EXPECT_EQ(m_.records[a].bayNumber, 1) << "no other bay";
    // A created bay starts as new and would not be counted, so the test activates it by hand.
    m_.records[a].state = STRUCTURE_ACTIVE;
    m_.records[a].bayNumber = 4;
    const int32_t b = m_.createStructure(1, 210, 200, 0, 52, 5, 0, 0);
    EXPECT_EQ(m_.records[b].bayNumber, 5);
    const int32_t other = m_.createStructure(2, 220, 200, 0, 52, 5, 0, 0);
    EXPECT_EQ(m_.records[other].bayNumber, 1) << "another owner's bays count for nothing";
    EXPECT_EQ(m_.createStructure(1, 230, 200, 0, 52, 5, 0, 0), 4);
    // Bay b already has 5 but is still new, so 4 + 1 gives 5 again. Two bays made before either
    // becomes active can share a number.
    EXPECT_EQ(m_.records[4].bayNumber, 5) << "a new bay (state 1) is not counted";
    EXPECT_EQ(m_.nextBayNumber(a), 1) << "the bay itself is left out";
}

// The queries here take slots and must cope with links that lead to no working member, with slot 0
// and with slots that hold nothing.
TEST_F(StructureManagerTest, TheRecordQueriesOfThePeople) {
    // The main link: the first member with work, else link entry 0.
    const int32_t extractor = World::build(2, 1, 240, 240);
    const int32_t annex = World::member(extractor, 1);
    EXPECT_EQ(m_.getMainLink(annex), extractor) << "the extractor has a worker activity";
    // A corridor piece links to itself, and another piece linked after it
    // does not work either.
    const int32_t corridor = World::build(93, 1, 200, 200);
    const int32_t piece = World::build(93, 1, 204, 200);
    ASSERT_NE(corridor, 0);
    ASSERT_NE(piece, 0);
    // A link is a slot and a serial, so both words are set for the second piece to count as a
    // valid member.
    m_.records[piece].linkSlots[1] = static_cast<uint16_t>(corridor);
    m_.records[piece].linkSerials[1] = m_.records[corridor].serial;
    EXPECT_EQ(m_.getMainLink(piece), piece) << "no member works: entry 0";
    EXPECT_EQ(m_.getMainLink(0), 0);
    EXPECT_EQ(m_.serialOf(annex), m_.records[annex].serial);
    EXPECT_EQ(m_.serialOf(2999), 0u);
    EXPECT_EQ(m_.interestOf(World::create(62, 1, 300, 300)), structureTypeDef(62)->interest);
    // A unit is let go only by the structure that still names it.
    StructureRecord& r = m_.records[extractor];
    // The two calls that fail each have one serial wrong, first the unit's and then the
    // structure's. Both must match before the unit is cleared.
    r.unitIndex = 7;
    r.unitSerial = 70;
    m_.releaseUnitIfNamed(extractor, r.serial, 7, 71);
    EXPECT_EQ(r.unitIndex, 7);
    m_.releaseUnitIfNamed(extractor, r.serial + 1, 7, 70);
    EXPECT_EQ(r.unitIndex, 7);
    m_.releaseUnitIfNamed(extractor, r.serial, 7, 70);
    EXPECT_EQ(r.unitIndex, 0);
    EXPECT_EQ(r.unitSerial, 0u);
}

// Owning is judged per player and starts with creation: the structures here are still new when the
// price changes.
TEST_F(StructureManagerTest, OwnedPricesApplyOnceThePlayerOwnsTheType) {
    const StructureTypeDef* pad = structureTypeDef(9);
    EXPECT_EQ(pad->getCreditCost(1), 0);
    m_.createStructure(1, 240, 240, 0, 9, 12, 0, 0);
    EXPECT_EQ(pad->getCreditCost(1), 50) << "the second shuttle pad";
    EXPECT_EQ(pad->getCreditCost(2), 0) << "another player's first";
    EXPECT_EQ(structureTypeDef(117)->getCreditCost(1), 2000);
    m_.createStructure(1, 200, 200, 0, 117, 12, 0, 0);
    EXPECT_EQ(structureTypeDef(117)->getCreditCost(1), 2000) << "the tourist port always costs 2000";

    // A related entry: the owned price, and the group no longer put down,
    // once the player owns the related type.
    StructureTypeDef related = defaultStructureTypeDef();
    // Each tag is followed by its own values, and STAG_END closes the list. The related entry
    // names group entry 2, whose type is 35, so owning a type 35 structure is what switches price
    // and permission.
    const int32_t words[] = {STAG_PRICE, 700, STAG_PRICE_OWNED, 300, STAG_GROUP_COUNT, 3,
                             STAG_GROUP_ENTRY, 2, 35, 0, 4, STAG_RELATED_ENTRY, 2, STAG_END};
    related.applyTags(words, sizeof words / sizeof words[0]);
    EXPECT_EQ(related.getCreditCost(3), 700);
    EXPECT_EQ(related.isAllowedForPlayer(3), 1);
    // Player 3 now owns the related type, which moves the price from 700 to 300.
    m_.createStructure(3, 300, 300, 0, 35, 14, 0, 0);
    EXPECT_EQ(related.getCreditCost(3), 300);
    EXPECT_EQ(related.isAllowedForPlayer(3), 0);
}

}  // namespace
