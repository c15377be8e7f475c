// Placement groups and the ways structures go: links main first with the
// back-link index, condemning, detaching, demolition with and without
// force, and the different map, fog and sight calls of release and removal.
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using RemovalTest = StructureTest;

// Type of the structure that condemning and demolition have to leave alone: in both tests it sits
// in a link list with a good serial and still ends as STRUCTURE_NEW.
constexpr int32_t BRIDGE = 35;

// Gives a group one more link, to a structure outside it.
void addLink(int32_t slot, int32_t index, int32_t other) {
    // Slot and serial are stored together because a link counts only while both match the record
    // it names. The link is one way: the other structure's own list is not touched, and whatever
    // stood at this index is overwritten.
    StructureRecord& r = gStructureManager.records[slot];
    r.linkSlots[index] = static_cast<uint16_t>(other);
    r.linkSerials[index] = gStructureManager.records[other].serial;
}

// Entry i of the list names the same structure in each member, so a member's backLinkIndex is also
// the position at which the other lists hold it. Detaching relies on that shared numbering.
TEST_F(RemovalTest, APlacementGroupLinksItsMembersMainFirst) {
    const int32_t pad = World::build(9, 1, 240, 240);
    ASSERT_NE(pad, 0);
    const StructureTypeDef* def = structureTypeDef(9);
    ASSERT_EQ(def->groupCount, 17);
    for (int32_t k = 0; k < def->groupCount; ++k) {
        const int32_t member = World::member(pad, k);
        ASSERT_NE(member, 0) << k;
        const StructureRecord& r = m_.records[member];
        EXPECT_EQ(r.backLinkIndex, k) << k;
        // Entry 0 is the main structure itself, so its type and place come from the build call;
        // from entry 1 on they come from the type's group table.
        EXPECT_EQ(r.type(), k == 0 ? 9 : def->group[k].type) << k;
        EXPECT_EQ(r.tileX, 240 + (k == 0 ? 0 : def->group[k].dx)) << k;
        // Every member knows all the others, main structure first.
        for (int32_t i = 0; i < def->groupCount; ++i) {
            EXPECT_EQ(r.linkSlots[i], World::member(pad, i)) << k << " " << i;
            EXPECT_EQ(r.linkSerials[i], m_.records[World::member(pad, i)].serial) << k << " " << i;
        }
        // The list ends with a zero slot right behind the last member, here at index 17.
        EXPECT_EQ(r.linkSlots[def->groupCount], 0) << k;
    }
    EXPECT_EQ(World::member(pad, 0), pad);
    // Five tiles right and down of the corner the grid still has to name the main structure, and
    // none of its 16 companions.
    EXPECT_EQ(gMapGrid.structureIndex[MapView::tileToSlot(245, 245)], pad);
}

TEST_F(RemovalTest, CondemningTakesTheLinksButNeverALinkedBridge) {
    const int32_t mine = World::build(16, 1, 240, 240);
    const int32_t annex = World::member(mine, 1);
    const int32_t bridge = World::create(BRIDGE, 1, 300, 300);
    const int32_t stale = World::create(4, 1, 200, 200);
    // Entries 0 and 1 hold the mine and its annex, so the extra links go in behind them and the
    // annex stays reachable.
    addLink(mine, 2, bridge);
    addLink(mine, 3, stale);
    // The slot still names a live structure; only the stored serial is one too high, so the serial
    // comparison alone has to spare it.
    m_.records[mine].linkSerials[3] += 1;
    m_.condemnWithLinks(mine);
    EXPECT_EQ(m_.records[mine].state, STRUCTURE_DOOMED);
    EXPECT_EQ(m_.records[annex].state, STRUCTURE_DOOMED);
    EXPECT_EQ(m_.records[bridge].state, STRUCTURE_NEW);
    EXPECT_EQ(m_.records[stale].state, STRUCTURE_NEW) << "a stale link";

    // All of one owner, and nothing of another.
    const int32_t theirs = World::create(4, 2, 220, 220);
    m_.condemnAllOfOwner(1);
    // The structure spared a moment ago goes now, because this call picks by owner and needs no
    // link to reach it.
    EXPECT_EQ(m_.records[stale].state, STRUCTURE_DOOMED);
    EXPECT_EQ(m_.records[theirs].state, STRUCTURE_NEW);
}

TEST_F(RemovalTest, DemolishingACorridorTakesItsLinksOnlyWhenForced) {
    struct Case {
        const char* what;
        int32_t force;
        bool linksGo;
    };
    for (const Case c : {Case{"without force the corridor goes alone", 0, false},
                         Case{"with force its links go too", 1, true}}) {
        SCOPED_TRACE(c.what);
        // Constructing a SmallWorld resets the game, so the forced case does not meet structures
        // left by the unforced one.
        support::SmallWorld().seeAll(1);
        // The placement lays a corridor piece only where no other piece's
        // surround lies, so the pieces linked to this one are laid apart.
        const int32_t corridor = World::build(93, 1, 250, 250);
        ASSERT_NE(corridor, 0);
        const int32_t bridge = World::create(BRIDGE, 1, 300, 300);
        int32_t members[4] = {corridor};
        for (int32_t k = 1; k < 4; ++k) {
            // For k from 1 to 3 the pieces lie at x 253, 256 and 259, ten rows below the corridor.
            members[k] = World::build(93, 1, 250 + 3 * k, 260);
            ASSERT_NE(members[k], 0) << k;
            // Only the corridor's list is extended; the pieces do not name it back. What goes in
            // the forced case is therefore found from the corridor's side.
            addLink(corridor, k, members[k]);
        }
        // This link carries a good serial, so the bridge's survival under force cannot come from
        // the stale link rule.
        addLink(corridor, 4, bridge);
        m_.demolish(corridor, c.force);
        EXPECT_EQ(m_.records[corridor].state, STRUCTURE_FREE);
        // Entry 0 is the corridor itself, which goes in both cases, so the comparison with linksGo
        // starts at 1.
        for (int32_t k = 1; k < 4; ++k)
            EXPECT_EQ(m_.records[members[k]].state == STRUCTURE_FREE, c.linksGo) << k;
        EXPECT_EQ(m_.records[bridge].state, STRUCTURE_NEW) << "never a linked bridge";
        EXPECT_EQ(m_.powerDirty[1], 1u);
    }
    // Any other structure takes its links with it, unforced.
    const int32_t extractor = World::build(2, 2, 200, 240);
    const int32_t annex = World::member(extractor, 1);
    // The force is 0 as in the first case above; what differs is the type, and the annex goes
    // along all the same.
    m_.demolish(extractor, 0);
    EXPECT_EQ(m_.records[extractor].state, STRUCTURE_FREE);
    EXPECT_EQ(m_.records[annex].state, STRUCTURE_FREE);
}

TEST_F(RemovalTest, DetachingClearsOnlyTheEntriesThatStillNameTheStructure) {
    // The structure being detached has index 2 in this group, so entry 2 of each other member's
    // list is the one at stake.
    const int32_t pad = World::build(9, 1, 240, 240);
    const int32_t second = World::member(pad, 2);
    const int32_t warehouse = World::member(pad, 3);
    // The warehouse no longer lists the second landing pad at its index.
    addLink(warehouse, 2, World::member(pad, 1));
    // A copy and not a reference, so that the checks below compare with the entry as it was before
    // detaching.
    const StructureRecord before = m_.records[warehouse];
    // Detaching clears the slot and serial in the other lists and also dooms the structure, but
    // does not free its record.
    m_.detachLinks(second);
    EXPECT_EQ(m_.records[second].state, STRUCTURE_DOOMED);
    EXPECT_EQ(m_.records[pad].linkSlots[2], 0);
    EXPECT_EQ(m_.records[pad].linkSerials[2], 0u);
    // An ordinary member is checked besides the main structure, since the clearing has to reach
    // the whole group.
    EXPECT_EQ(m_.records[World::member(pad, 4)].linkSlots[2], 0);
    EXPECT_EQ(m_.records[warehouse].linkSlots[2], before.linkSlots[2]) << "names another structure there";
    EXPECT_EQ(m_.records[warehouse].linkSerials[2], before.linkSerials[2]);
    EXPECT_EQ(m_.records[second].linkSlots[2], second) << "its own list is left";
}

TEST_F(RemovalTest, FootprintsAreRefreshedWithTheirLiveLinks) {
    const int32_t mine = World::build(16, 1, 240, 240);
    const int32_t annex = World::member(mine, 1);
    ASSERT_NE(annex, 0);
    const int32_t gone = World::create(4, 1, 200, 200);
    // The link is made while the target is alive, so its serial is good at first and goes stale
    // through the release.
    addLink(mine, 2, gone);
    m_.releaseStructure(gone);
    // Another structure takes the freed slot: the old link names it with
    // a stale serial.
    const int32_t other = World::create(4, 1, 200, 200);
    // The case depends on the slot being reused; otherwise the old link would name an empty record
    // and not a live structure with another serial.
    ASSERT_EQ(other, gone);
    // An edge shape on the ring just outside each footprint and on the one
    // around that.
    auto ringTiles = [](int32_t slot) {
        // For a corner at (240, 240) these are the tiles (239, 239) and (238, 238).
        const StructureRecord& r = gStructureManager.records[slot];
        return std::vector<int32_t>{World::slot(r.tileX - 1, r.tileY - 1), World::slot(r.tileX - 2, r.tileY - 2)};
    };
    // The unlinked structure gets the same marks, so that their survival there shows it was passed
    // over.
    for (int32_t s : {mine, annex, other}) {
        for (int32_t t : ringTiles(s)) {
            gMapGrid.edgeShape[t] = 5;
            gMapGrid.groundDetail[t] |= 0x2;
        }
    }
    m_.refreshFootprintsWithLinks(mine);
    for (int32_t s : {mine, annex}) {
        for (int32_t t : ringTiles(s)) {
            EXPECT_EQ(gMapGrid.edgeShape[t], 0) << s;
            EXPECT_EQ(gMapGrid.groundDetail[t] & 0x2, 0) << s;
        }
    }
    for (int32_t t : ringTiles(other)) {
        EXPECT_EQ(gMapGrid.edgeShape[t], 5) << "a stale link is left out";
        EXPECT_NE(gMapGrid.groundDetail[t] & 0x2, 0);
    }
}

TEST_F(RemovalTest, ReleaseAndRemoveTakeTheStructureOffWithTheirOwnSightCalls) {
    struct Case {
        const char* what;
        bool release;
        int32_t type;
        int32_t reach;  // how far up and left of the tile the owner's fog comes back; -1 none
    };
    const Case cases[] = {
        {"release refogs the footprint and two tiles around it", true, 4, 2},
        {"a light refogs its square too", true, 97, 33},
        {"remove only asks for sight", false, 4, -1},
    };
    // The fog is kept per player, so the same tile can be checked for the owner and for somebody
    // else.
    auto fog = [](int32_t player, int32_t x, int32_t y) {
        return static_cast<int32_t>(gMapGrid.fogOf(player)[World::slot(x, y)]);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const support::SmallWorld world;
        const int32_t near = World::create(6, 2, 230, 230);
        const int32_t far = World::create(6, 2, 320, 230);
        const int32_t gone = World::build(c.type, 3, 250, 250);
        ASSERT_NE(gone, 0);
        // Building can already have asked for sight, so the words are cleared here and whatever is
        // set later comes from the release or removal. Power and fog are put back for the same
        // reason.
        for (StructureRecord& r : m_.records) r.sightRefresh = 0;
        m_.powerDirty[3] = 0;
        gMapGrid.fillFog(0);
        ASSERT_EQ(gMapGrid.structureIndex[World::slot(250, 250)], gone);
        if (c.release)
            m_.releaseStructure(gone);
        else
            m_.removeStructure(gone);
        EXPECT_EQ(m_.records[gone].state, STRUCTURE_FREE);
        EXPECT_EQ(m_.records[gone].serial, 0u) << "the record is zeroed";
        EXPECT_EQ(m_.powerDirty[3], 1u);
        EXPECT_EQ(gMapGrid.structureIndex[World::slot(250, 250)], 0) << "off the grid";
        if (c.reach < 0) {
            EXPECT_EQ(fog(3, 250, 250), 0);
        } else {
            // With a reach of 2 the tile (248, 248) is fogged while (247, 248) and (248, 247) stay
            // clear; with 33 the last fogged corner is (217, 217).
            EXPECT_EQ(fog(3, 250 - c.reach, 250 - c.reach), 255);
            EXPECT_EQ(fog(3, 250 - c.reach - 1, 250 - c.reach), 0);
            EXPECT_EQ(fog(3, 250 - c.reach, 250 - c.reach - 1), 0);
        }
        EXPECT_EQ(fog(2, 250, 250), 0) << "another player's fog stays";
        // The asked structure belongs to player 2 and the one taken off to player 3, so the
        // request goes by distance and not by owner.
        EXPECT_EQ(m_.records[near].sightRefresh, 1) << "less than 60 tiles away";
        EXPECT_EQ(m_.records[far].sightRefresh, 0) << "70 tiles away";
    }
    // The map editor keeps its fog and sight as they are.
    gGameMode.state = 12;
    // It stands at the same place as in the cases above, so only the game state can account for
    // the missing request.
    const int32_t near = World::create(6, 2, 230, 230);
    m_.records[near].sightRefresh = 0;
    gMapGrid.fillFog(0);
    m_.releaseStructure(World::create(4, 3, 250, 250));
    EXPECT_EQ(fog(3, 250, 250), 0);
    EXPECT_EQ(m_.records[near].sightRefresh, 0);
}

TEST_F(RemovalTest, PartsAreFreedWithTheirChildren) {
    const int32_t plant = World::create(4, 1, 250, 250);
    StructureRecord& r = m_.records[plant];
    AnimObject& part = World::part(plant, 0);
    const int32_t child = m_.createAnimObject(1, 250, 250, 100, plant);
    // A part holds its child by slot and serial, like the links between structures.
    part.childSlot = static_cast<int16_t>(child);
    part.childSerial = m_.animObjects[child].serial;
    const int32_t other = m_.createAnimObject(1, 251, 250, 100, 0);
    // The part slots are read out first because the release zeroes the record that holds them.
    const int32_t partSlot = r.partIndex[0];
    const int32_t secondPart = r.partIndex[1];
    m_.releaseStructure(plant);
    EXPECT_EQ(m_.animObjects[partSlot].state, OBJECT_FREE);
    EXPECT_EQ(m_.animObjects[secondPart].state, OBJECT_FREE);
    EXPECT_EQ(m_.animObjects[child].state, OBJECT_FREE);
    EXPECT_NE(m_.animObjects[other].state, OBJECT_FREE);
    // A part index whose object has another serial is not the structure's.
    const int32_t again = World::create(4, 1, 250, 250);
    m_.records[again].partSerial[1] += 1;
    const int32_t kept = m_.records[again].partIndex[1];
    // The first half went through release; this one checks the serial rule on the removal path.
    m_.removeStructure(again);
    EXPECT_NE(m_.animObjects[kept].state, OBJECT_FREE);
}

}  // namespace
