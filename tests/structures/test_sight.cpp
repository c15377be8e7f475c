// Structure sight on the fog maps: the square sight by reveal kind, the
// requests around a structure and the two passes of the building tick.
#include <deque>

#include "app/game_mode.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_types.h"
#include "structure_test.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"

namespace {

class SightTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        gGameMode.state = 14;
        gMapGrid.fillFog(255);
        m_.slotBound = 1;
    }
    // A live structure of a made-up definition: a 3 x 3 footprint with the
    // sight words given.
    StructureRecord& put(int32_t slot, int32_t x, int32_t y, int32_t revealKind, int32_t powerUse = 0,
                         int32_t hasSurround = 0, int32_t owner = 1, int32_t type = 3) {
        defs_.emplace_back(*structureTypeDef(type));
        StructureTypeDef& d = defs_.back();
        d.footprint = 3;
        d.revealKind = static_cast<int16_t>(revealKind);
        d.powerUse = static_cast<int16_t>(powerUse);
        d.hasSurround = static_cast<int16_t>(hasSurround);
        d.sightMode = 0;
        return lay(slot, type, &d, owner, x, y);
    }
    StructureRecord& lay(int32_t slot, int32_t type, const StructureTypeDef* def, int32_t owner, int32_t x,
                         int32_t y) {
        StructureRecord& r = m_.records[slot];
        r = StructureRecord{};
        r.state = STRUCTURE_ACTIVE;
        r.type() = static_cast<int16_t>(type);
        r.typeCopy() = r.type();
        r.definition = def;
        r.owner = static_cast<int16_t>(owner);
        r.slot = static_cast<int16_t>(slot);
        r.serial = static_cast<uint32_t>(900 + slot);
        r.tileX = static_cast<int16_t>(x);
        r.tileY = static_cast<int16_t>(y);
        r.powered = 1;
        if (slot + 1 > m_.slotBound) m_.slotBound = slot + 1;
        return r;
    }
    static uint8_t& fog(int32_t x, int32_t y, int32_t player = 1) { return gMapGrid.fogOf(player)[World::slot(x, y)]; }
    std::deque<StructureTypeDef> defs_;
};

TEST_F(SightTest, TheSquareSightFollowsTheRevealKind) {
    constexpr int32_t SAME = -1;
    struct Case {
        int32_t revealKind, powerUse, operating, hasSurround;
        int32_t corner, centre, border, outside;  // fog afterwards; SAME: still 255
    };
    // The footprint is (250..252, 250..252); the border of the wider square
    // runs through (249, 249) and (253, 251); (254, 254) lies outside.
    const Case cases[] = {
        {-1, 0, 1, 1, SAME, SAME, SAME, SAME},
        {0, 0, 1, 1, 150, 150, SAME, SAME},
        {0, 5, 0, 0, 150, 150, SAME, SAME},
        {1, 5, 0, 1, 150, 150, SAME, SAME},
        {1, 5, 1, 1, 0, 0, 127, SAME},
        {1, 5, 1, 0, 0, 0, SAME, SAME},
        {1, 0, 0, 1, 0, 0, 127, SAME},
        {1, 0, 0, 0, 0, 0, SAME, SAME},
        {2, 0, 1, 1, 150, 150, SAME, SAME},
        {2, 5, 0, 0, 150, 150, SAME, SAME},
        {3, 5, 0, 1, 0, 0, 127, SAME},
        {3, 0, 1, 0, 0, 0, SAME, SAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reveal kind " << c.revealKind << ", power " << c.powerUse
                                        << ", operating " << c.operating << ", surround " << c.hasSurround);
        gMapGrid.fillFog(255);
        StructureRecord& r = put(1, 250, 250, c.revealKind, c.powerUse, c.hasSurround);
        r.operating = static_cast<uint16_t>(c.operating);
        m_.applySight(1);
        const auto expect = [](int32_t v) { return v == SAME ? 255 : v; };
        EXPECT_EQ(fog(250, 250), expect(c.corner));
        EXPECT_EQ(fog(251, 251), expect(c.centre));
        EXPECT_EQ(fog(252, 252), expect(c.corner));
        EXPECT_EQ(fog(249, 249), expect(c.border));
        EXPECT_EQ(fog(253, 251), expect(c.border));
        EXPECT_EQ(fog(254, 254), expect(c.outside));
        EXPECT_EQ(fog(251, 251, 2), 255) << "another player's map";
    }
}

TEST_F(SightTest, SightNeverDarkensAndSkipsTilesOffTheMap) {
    // A column off the map runs through the border of the square.
    World world;
    for (int32_t y = 245; y < 256; ++y) world.flagSquare(249, y, 1, TILE_OFF_MAP);
    gMapGrid.fillFog(255);
    fog(249, 250) = 200;
    fog(249, 249) = 200;
    fog(251, 251) = 0;
    fog(250, 250) = 100;
    put(1, 250, 250, 1, 0, 1).operating = 1;
    put(2, 250, 250, 2, 0, 1);
    m_.applySight(2);  // dim: 150 over the footprint
    m_.applySight(1);
    EXPECT_EQ(fog(249, 250), 200) << "off the map: untouched";
    EXPECT_EQ(fog(249, 249), 200) << "off the map as well";
    EXPECT_EQ(fog(251, 249), 127);
    EXPECT_EQ(fog(251, 251), 0);
    EXPECT_EQ(fog(250, 252), 0);
    m_.applySight(2);
    EXPECT_EQ(fog(251, 251), 0) << "sight never darkens a tile";
    EXPECT_EQ(fog(250, 250), 0);
    // Player 0's structures open all four maps.
    put(3, 300, 300, 3, 0, 0, 0);
    m_.applySight(3);
    for (int32_t pl = 1; pl <= 4; ++pl) EXPECT_EQ(fog(301, 301, pl), 0) << pl;
}

TEST_F(SightTest, TheChickenFarmerAndTheTransporterHaveRulesOfTheirOwn) {
    // The chicken farmer sees from 5 x 5 (7 x 7 with the border), whatever
    // its footprint.
    lay(1, 104, structureTypeDef(104), 1, 250, 250).operating = 1;
    ASSERT_GT(structureTypeDef(104)->footprint, 6);
    m_.applySight(1);
    EXPECT_EQ(fog(254, 254), 0);
    EXPECT_EQ(fog(250, 254), 0);
    EXPECT_EQ(fog(256, 256), 255);
    EXPECT_EQ(fog(252, 257), 255);
    // The transporter shows nothing until the mission raises its switch.
    lay(2, 143, structureTypeDef(143), 1, 300, 300).operating = 1;
    gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] = 0;
    m_.applySight(2);
    EXPECT_EQ(fog(305, 305), 255);
    gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] = 1;
    m_.applySight(2);
    EXPECT_EQ(fog(305, 305), 0);
    // The refog of its area is the 5 x 5 square and a 2-tile margin too.
    fog(256, 256) = 0;
    fog(257, 257) = 0;
    m_.refogStructureArea(1);
    EXPECT_EQ(fog(254, 254), 255);
    EXPECT_EQ(fog(256, 256), 255);
    EXPECT_EQ(fog(257, 257), 0);
}

TEST_F(SightTest, AnUnpoweredStructureAsksItsNeighboursWithinItsReach) {
    struct Case {
        int32_t type;
        int32_t reach;  // tiles on each axis at which a neighbour is still asked
    };
    for (const Case& c : {Case{97, 59}, Case{3, 29}}) {
        SCOPED_TRACE(c.type);
        m_.slotBound = 1;
        StructureRecord& s = lay(1, c.type, structureTypeDef(c.type), 1, 250, 250);
        StructureRecord& in = put(2, 250 + c.reach, 250 - c.reach, 1);
        StructureRecord& out = put(3, 250 - c.reach - 1, 250, 1);
        StructureRecord& pending = put(4, 251, 251, 1);
        StructureRecord& theirs = put(5, 252, 250, 1, 0, 0, 2);
        for (StructureRecord* r : {&s, &in, &out, &theirs}) r->sightRefresh = 0;
        pending.sightRefresh = -1;
        s.requestSightRefreshNearby();
        EXPECT_EQ(s.sightRefresh, 0 + 1) << "powered: only its own";
        EXPECT_EQ(in.sightRefresh, 0);
        s.powered = 0;
        s.requestSightRefreshNearby();
        EXPECT_EQ(s.sightRefresh, -1);
        EXPECT_EQ(in.sightRefresh, 1);
        EXPECT_EQ(out.sightRefresh, 0);
        EXPECT_EQ(pending.sightRefresh, -1) << "a pending request is kept";
        EXPECT_EQ(theirs.sightRefresh, 1) << "every owner's structures";
    }
    // Near a removal: 60 tiles.
    m_.slotBound = 1;
    StructureRecord& near = put(1, 309, 250, 1);
    StructureRecord& far = put(2, 310, 250, 1);
    near.sightRefresh = 0;
    far.sightRefresh = 0;
    m_.requestSightRefreshNear(250, 250);
    EXPECT_EQ(near.sightRefresh, 1);
    EXPECT_EQ(far.sightRefresh, 0);
}

TEST_F(SightTest, AllUndosOfATickComeBeforeAnyApply) {
    // The first structure applies; the second, later in slot order, takes
    // its sight out over a square that covers the first one's.
    StructureRecord& first = put(1, 250, 250, 3);
    StructureRecord& second = put(2, 252, 252, 3);
    first.sightRefresh = 1;
    second.sightRefresh = -1;
    fog(256, 256) = 0;  // inside the second's refog square
    fog(257, 257) = 0;  // outside it
    m_.tick();
    EXPECT_EQ(fog(251, 251), 0) << "the first keeps its sight";
    EXPECT_EQ(fog(253, 253), 0);
    EXPECT_EQ(fog(256, 256), 255);
    EXPECT_EQ(fog(257, 257), 0);
    EXPECT_EQ(first.sightRefresh, 0);
    EXPECT_EQ(second.sightRefresh, 0);
    EXPECT_EQ(gGameSession.fogChanged, 1u);
}

TEST_F(SightTest, ALoadSeesAgainOnlyForThePlayersWhoseFogTheFileLacked) {
    // A structure of player 1, one of player 2 and one of player 0 (whose
    // sight goes into every map); beside each, in its refog square, a tile
    // that something else had opened on the owner's map (player 1's for 0).
    struct Case {
        const char* what;
        uint32_t lacked;  // StructureManager::sightReapplyPending after the load
        bool again1, again2, again0;
    };
    const Case cases[] = {
        {"the file carried every fog map", 0, false, false, false},
        {"it lacked player 1's", 1u << 1, true, false, true},
        {"it lacked players 2-4's", (1u << 2) | (1u << 3) | (1u << 4), false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMapGrid.fillFog(255);
        m_.slotBound = 1;
        put(1, 250, 250, 3, 0, 0, 1).sightRefresh = 0;
        put(2, 270, 250, 3, 0, 0, 2).sightRefresh = 0;
        put(3, 290, 250, 3, 0, 0, 0).sightRefresh = 0;
        fog(249, 251, 1) = 0;
        fog(269, 251, 2) = 0;
        fog(289, 251, 1) = 0;
        m_.sightReapplyPending = c.lacked;
        m_.tick();
        EXPECT_EQ(m_.sightReapplyPending, 0u);
        EXPECT_EQ(fog(249, 251, 1), c.again1 ? 255 : 0);
        EXPECT_EQ(fog(269, 251, 2), c.again2 ? 255 : 0);
        EXPECT_EQ(fog(289, 251, 1), c.again0 ? 255 : 0);
        // Seeing again leaves each structure's own sight as it was.
        EXPECT_EQ(fog(251, 251, 1), c.again1 ? 0 : 255);
    }
}

TEST_F(SightTest, PowerSwitchedOffUndoesAndReappliesTheSightInTheNextTick) {
    gGameSession.tail.powerFlags[1] = 0;
    StructureRecord& plant = put(1, 250, 250, 1, 5, 1, 1, 2);  // class 1, needs power
    plant.operating = 1;
    m_.applySight(1);
    plant.sightRefresh = 0;
    EXPECT_EQ(fog(251, 251), 0);
    m_.powerDirty[1] = 1;
    m_.tick();
    EXPECT_EQ(plant.powered, 0);
    EXPECT_EQ(plant.operating, 0);
    EXPECT_EQ(fog(251, 251), 150) << "dim while it does not work";
    EXPECT_EQ(fog(249, 249), 255);
    gGameSession.tail.powerFlags[1] = 1;
}

}  // namespace
