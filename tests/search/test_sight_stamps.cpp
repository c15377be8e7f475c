// Sight stamps: the circle of ray ends, the twenty stamps cast from it (the
// same bytes whatever map is in memory, pinned by their checksum), laying a
// stamp over one player's fog or all four, and a structure's sight and
// re-covering on its owner's maps.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "app/definitions.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "platform/dcl.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/world_save_blocks.h"

namespace {

using support::SmallWorld;

// Stamp n's value for the tile at (dx, dy) from its centre.
uint8_t stampAt(int32_t n, int32_t dx, int32_t dy) {
    return gPathFinder.sightStamp(n).bytes[(dx + SIGHT_STAMP_HALF) * SIGHT_STAMP_SIDE + dy + SIGHT_STAMP_HALF];
}

uint32_t checksumOfAllStamps() {
    std::vector<uint8_t> all;
    for (int32_t n = 0; n < SIGHT_STAMP_COUNT; ++n) {
        const SightStamp& s = gPathFinder.sightStamp(n);
        all.insert(all.end(), s.bytes, s.bytes + SIGHT_STAMP_BYTES);
    }
    return platform::dcl::crc32Of(all.data(), all.size());
}

uint8_t fogAt(int32_t player, int32_t x, int32_t y) { return gMapGrid.fogOf(player)[MapView::tileToSlot(x, y)]; }

// Every map back to unseen; the four compared at once.
std::vector<uint8_t> allFog() {
    const auto* p = reinterpret_cast<const uint8_t*>(gMapGrid.fog);
    return std::vector<uint8_t>(p, p + sizeof gMapGrid.fog);
}

class SightStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        gPathFinder.buildSightStamps();
    }
};

TEST_F(SightStampTest, TheCircleOfRayEndsHas424PointsOnItAndNoneBelowRadiusTwo) {
    ASSERT_EQ(gPathFinder.circlePoints(2000, 2000, 300), 424);
    for (int32_t i = 0; i < 424; ++i) {
        const double d = std::hypot(gPathFinder.circleX[i] - 2000, gPathFinder.circleY[i] - 2000);
        EXPECT_NEAR(d, 300.0, 1.0) << i;
    }
    for (int32_t r : {1, 0, -5, INT_MIN}) EXPECT_EQ(gPathFinder.circlePoints(10, 10, r), 0) << r;
    // A larger circle stops where the arrays end (under ASan: without
    // writing past them).
    EXPECT_EQ(gPathFinder.circlePoints(2000, 2000, 301), CIRCLE_POINT_CAPACITY);
    EXPECT_EQ(gPathFinder.circlePoints(0, 0, 5000), CIRCLE_POINT_CAPACITY);
}

TEST_F(SightStampTest, StampValuesAlongTheRays) {
    // Stamp 0: clear along the first 44 steps of the axes (tiles -6 to 5 from
    // the centre, the centre pixel lying at the left of its tile), then
    // rising by about 0.9 a pixel, 7 a tile.
    for (int32_t d = -6; d <= 5; ++d) {
        EXPECT_EQ(stampAt(0, d, 0), 0) << d;
        EXPECT_EQ(stampAt(0, 0, d), 0) << d;
    }
    EXPECT_GT(stampAt(0, 6, 0), 0);
    for (int32_t d = 6; d < 30; ++d) {
        const int32_t step = stampAt(0, d + 1, 0) - stampAt(0, d, 0);
        EXPECT_GE(step, 6) << d;
        EXPECT_LE(step, 8) << d;
    }
    // Stamp 19 starts at int((199.5 - 44) * 0.9) = 139 and its rays stop
    // before passing 255.
    EXPECT_EQ(stampAt(19, 0, 0), 139);
    // Stamp 6 starts at 45: int((45 - 44) * 0.9) = 0 in its centre, so the
    // first stamp without a clear tile is 7.
    EXPECT_EQ(stampAt(6, 0, 0), 0);
    for (int32_t n = 7; n < SIGHT_STAMP_COUNT; ++n) {
        const SightStamp& s = gPathFinder.sightStamp(n);
        EXPECT_EQ(std::memchr(s.bytes, 0, SIGHT_STAMP_BYTES), nullptr) << n;
    }
    // Each stamp sees less than the one before.
    auto seen = [](int32_t n) {
        int32_t count = 0;
        for (uint8_t b : gPathFinder.sightStamp(n).bytes) count += b < 255 ? 1 : 0;
        return count;
    };
    for (int32_t n = 1; n < SIGHT_STAMP_COUNT; ++n) EXPECT_LT(seen(n), seen(n - 1)) << n;
}

TEST_F(SightStampTest, TheStampsAreTheSameBytesWhateverMapIsInMemory) {
    constexpr uint32_t STAMPS_CHECKSUM = 3979486298u;
    EXPECT_EQ(checksumOfAllStamps(), STAMPS_CHECKSUM);
    // A small playable size and a player's fog open everywhere change
    // nothing in the stamps, and the build touches no player's map.
    SmallWorld world(100);
    gMapGrid.fillFog(7);
    gPathFinder.reset();
    gPathFinder.buildSightStamps();
    EXPECT_EQ(checksumOfAllStamps(), STAMPS_CHECKSUM);
    for (int32_t p = 1; p <= FOG_PLAYERS; ++p) EXPECT_EQ(fogAt(p, 250, 250), 7) << p;
}

// The stamp as a plain loop over its 80 x 80 tiles, skipping what is not on
// the map.
void referenceStamp(uint8_t* fog, int32_t x, int32_t y, int32_t n) {
    for (int32_t c = 0; c < SIGHT_STAMP_SIDE; ++c) {
        for (int32_t r = 0; r < SIGHT_STAMP_SIDE; ++r) {
            const int32_t tx = x - SIGHT_STAMP_HALF + c;
            const int32_t ty = y - SIGHT_STAMP_HALF + r;
            if (!MapView::isOnMap(tx, ty)) continue;
            uint8_t& f = fog[MapView::tileToSlot(tx, ty)];
            const uint8_t v = gPathFinder.sightStamp(n).bytes[c * SIGHT_STAMP_SIDE + r];
            if (v < f) f = v;
        }
    }
}

TEST_F(SightStampTest, AStampKeepsTheLowerValueOnTheMapOnly) {
    struct Centre {
        int32_t x, y, n, playableSize;
    };
    const Centre centres[] = {
        {250, 250, 0, 500},  {249, 0, 3, 500},   {0, 249, 5, 500},   {499, 250, 12, 500},
        {250, 499, 19, 500}, {10, 10, 0, 500},   {-39, 250, 0, 500}, {538, 260, 0, 500},
        {260, 3, 1, 500},    {150, 150, 2, 300}, {250, 100, 0, 300}, {250, 250, -9, 100},
    };
    for (const Centre& c : centres) {
        SmallWorld world(c.playableSize);
        // Some tiles already seen better than the stamp sees them.
        for (int32_t s = 0; s < MAP_TILE_COUNT; s += 7) gMapGrid.fog[2][s] = static_cast<uint8_t>(s % 50);
        std::vector<uint8_t> expected(gMapGrid.fog[2], gMapGrid.fog[2] + MAP_TILE_COUNT);
        referenceStamp(expected.data(), c.x, c.y, c.n < 0 ? -c.n : c.n);
        gPathFinder.applySightStamp(c.x, c.y, c.n, 3);
        EXPECT_TRUE(std::memcmp(gMapGrid.fog[2], expected.data(), MAP_TILE_COUNT) == 0) << c.x << ", " << c.y;
        // Twice is once.
        gPathFinder.applySightStamp(c.x, c.y, c.n, 3);
        EXPECT_TRUE(std::memcmp(gMapGrid.fog[2], expected.data(), MAP_TILE_COUNT) == 0) << c.x << ", " << c.y;
    }
}

TEST_F(SightStampTest, APlayersStampOpensOnlyItsMapAndPlayerZeroOpensAll) {
    SmallWorld world;
    const std::vector<uint8_t> unseen = allFog();
    gPathFinder.applySightStamp(250, 250, 0, 2);
    EXPECT_EQ(fogAt(2, 250, 250), 0);
    for (int32_t p : {1, 3, 4}) {
        EXPECT_TRUE(std::memcmp(gMapGrid.fogOf(p), unseen.data(), MAP_TILE_COUNT) == 0) << p;
    }
    EXPECT_EQ(gMapGrid.sharedFog(MapView::tileToSlot(250, 250)), 0);

    gPathFinder.applySightStamp(100, 250, 12, 0);
    for (int32_t p = 1; p <= FOG_PLAYERS; ++p) EXPECT_EQ(fogAt(p, 100, 250), stampAt(12, 0, 0)) << p;
    // The shared value is the lowest of the four.
    const int32_t slot = MapView::tileToSlot(251, 250);
    gMapGrid.fogOf(1)[slot] = 90;
    gMapGrid.fogOf(3)[slot] = 40;
    gMapGrid.fogOf(4)[slot] = 200;
    gMapGrid.fogOf(2)[slot] = 60;
    EXPECT_EQ(gMapGrid.sharedFog(slot), 40);
}

TEST_F(SightStampTest, StampNumbersAndPlayersOutsideTheirRangesDoNothing) {
    SmallWorld world;
    const std::vector<uint8_t> unseen = allFog();
    for (int32_t n : {20, -20, 1000, INT_MIN, INT_MAX}) gPathFinder.applySightStamp(250, 250, n, 1);
    for (int32_t p : {5, -1, 100}) gPathFinder.applySightStamp(250, 250, 0, p);
    for (int32_t x : {INT_MIN, INT_MAX, -40, 539}) gPathFinder.applySightStamp(x, 250, 0, 0);
    EXPECT_TRUE(allFog() == unseen);
    // A negative number in range is the same stamp.
    gPathFinder.applySightStamp(250, 250, -14, 1);
    gPathFinder.applySightStamp(250, 250, 14, 2);
    EXPECT_TRUE(std::memcmp(gMapGrid.fogOf(1), gMapGrid.fogOf(2), MAP_TILE_COUNT) == 0);
}

// ---- Standing stamps ----------------------------------------------------------------

// Light plants and wrecks lay their stamps tick after tick, between every
// kind of write that may raise the fog again; the fog after each step, with
// the laid stamps skipped or every one laid.
std::vector<std::vector<uint8_t>> fogAlongAStandingScript(bool skip) {
    support::resetGame();
    SmallWorld world;
    gPathFinder.skipLaidStandingStamps = skip;
    SaveBlockList blocks;
    addWorldSaveBlocks(blocks);
    std::vector<uint8_t> saved;
    std::vector<std::vector<uint8_t>> fog;
    auto standing = [] {
        gPathFinder.applyStandingSightStamp(250, 250, 12, 0);
        gPathFinder.applyStandingSightStamp(258, 250, 12, 0);  // overlapping the first
        gPathFinder.applyStandingSightStamp(300, 310, 3, 2);
        gPathFinder.applyStandingSightStamp(-20, 250, 0, 0);  // reaching onto the map
        gPathFinder.applyStandingSightStamp(250, 250, 5, 1);  // the same place, another stamp
    };
    const std::function<void()> steps[] = {
        // Saved before any stamp is laid.
        [&] { EXPECT_TRUE(gSaveDataFile.writeToBytes(blocks.entries(), saved)); },
        [] {},
        [] { gMapGrid.setFog(0, MapView::tileToSlot(252, 251), FOG_UNSEEN); },
        [] { gMapGrid.lowerFog(3, MapView::tileToSlot(240, 240), 7); },
        [] { gMapGrid.refogSquare(2, 290, 290, 320, 320); },
        [] {},
        [] { gPathFinder.applySightStamp(300, 300, 0, 0); },
        [] { gMapGrid.setFogAround(1, 250, 250, 6, 341); },  // the area hidden
        [&] { EXPECT_TRUE(gSaveDataFile.readFromBytes(blocks.entries(), saved.data(), saved.size(), false)); },
        [] { gMapGrid.fillFog(FOG_UNSEEN); },
        [] { gMapGrid.reset(); },
        [] {},
    };
    for (const auto& step : steps) {
        step();
        standing();
        fog.push_back(allFog());
    }
    gPathFinder.skipLaidStandingStamps = true;
    return fog;
}

TEST_F(SightStampTest, StandingStampsLeaveTheFogAsLayingEveryOneWould) {
    const auto everyOne = fogAlongAStandingScript(false);
    const auto skipped = fogAlongAStandingScript(true);
    ASSERT_EQ(everyOne.size(), skipped.size());
    for (size_t k = 0; k < everyOne.size(); ++k) EXPECT_TRUE(skipped[k] == everyOne[k]) << "step " << k;
}

TEST_F(SightStampTest, AStandingStampLaidSinceTheLastRaiseIsNotLaidAgain) {
    SmallWorld world;
    const int32_t centre = MapView::tileToSlot(250, 250);
    gPathFinder.applyStandingSightStamp(250, 250, 12, 0);
    ASSERT_EQ(gMapGrid.fogOf(1)[centre], stampAt(12, 0, 0));
    // A write past the raise count goes unnoticed: the stamp counts as laid.
    gMapGrid.fogOf(1)[centre] = FOG_UNSEEN;
    gPathFinder.applyStandingSightStamp(250, 250, 12, 0);
    EXPECT_EQ(gMapGrid.fogOf(1)[centre], FOG_UNSEEN);
    gMapGrid.noteFogRaised();
    gPathFinder.applyStandingSightStamp(250, 250, 12, 0);
    EXPECT_EQ(gMapGrid.fogOf(1)[centre], stampAt(12, 0, 0));
    // Another stamp, or another player, at the same place is laid.
    gMapGrid.fogOf(2)[centre] = FOG_UNSEEN;
    gPathFinder.applyStandingSightStamp(250, 250, 12, 2);
    EXPECT_EQ(gMapGrid.fogOf(2)[centre], stampAt(12, 0, 0));
}

class StructureSightTest : public SightStampTest {
protected:
    void SetUp() override {
        SightStampTest::SetUp();
        buildDefinitions();
    }
};

TEST_F(StructureSightTest, TheChickenFarmerClearsFiveByFiveAndCentresByItsFootprint) {
    SmallWorld world;
    world.putStructure(7, 104, 2, 240, 240);
    ASSERT_EQ(structureTypeDef(104)->footprint, 20);
    gPathFinder.revealStructureSight(7, -19);
    for (int32_t y = 240; y < 250; ++y) {
        for (int32_t x = 240; x < 250; ++x) {
            const uint8_t expected = x < 245 && y < 245 ? 0 : stampAt(19, x - 250, y - 250);
            EXPECT_EQ(fogAt(2, x, y), expected) << x << ", " << y;
        }
    }
    // The stamp stands at (240 + 20 / 2, 240 + 20 / 2).
    EXPECT_EQ(fogAt(2, 250, 250), 139);
    EXPECT_EQ(fogAt(1, 240, 240), 255);
    // Without the footprint first, only the stamp.
    SmallWorld again;
    again.putStructure(7, 104, 2, 240, 240);
    gPathFinder.revealStructureSight(7, 19);
    EXPECT_EQ(fogAt(2, 240, 240), stampAt(19, -10, -10));
}

TEST_F(StructureSightTest, ADimRevealSetsTheFootprintTo150) {
    SmallWorld world;
    // The breather: footprint 4, reveal kind 2.
    ASSERT_EQ(structureTypeDef(91)->revealKind, 2);
    world.putStructure(3, 91, 4, 200, 200);
    // Already clear; the footprint is set, not lowered.
    for (int32_t y = 200; y < 204; ++y) {
        for (int32_t x = 200; x < 204; ++x) gMapGrid.fogOf(4)[MapView::tileToSlot(x, y)] = 0;
    }
    // No stamp 20: the footprint alone.
    gPathFinder.revealStructureSight(3, -20);
    for (int32_t y = 200; y < 204; ++y) {
        for (int32_t x = 200; x < 204; ++x) EXPECT_EQ(fogAt(4, x, y), 150) << x << ", " << y;
    }
    EXPECT_EQ(fogAt(4, 204, 200), 255);
    // With its own stamp the footprint ends at the stamp's values over it.
    gPathFinder.revealStructureSight(3, -16);
    EXPECT_EQ(fogAt(4, 200, 200), stampAt(16, -2, -2));
    EXPECT_EQ(fogAt(4, 202, 202), stampAt(16, 0, 0));
}

TEST_F(StructureSightTest, ReCoveringPutsTheOwnersFogBackAndRaisesTheFlag) {
    SmallWorld world;
    world.putStructure(5, 93, 1, 250, 250).putStructure(6, 91, 3, 200, 200).putStructure(8, 91, 0, 100, 250);
    gMapGrid.fillFog(0);
    gGameSession.fogChanged = 0;
    refogAroundStructure(5);
    EXPECT_EQ(gGameSession.fogChanged, 1u);
    // A corridor's margin is one tile.
    for (int32_t y = 248; y <= 252; ++y) {
        for (int32_t x = 248; x <= 252; ++x) {
            const bool inside = x >= 249 && x <= 251 && y >= 249 && y <= 251;
            EXPECT_EQ(fogAt(1, x, y), inside ? 255 : 0) << x << ", " << y;
            EXPECT_EQ(fogAt(2, x, y), 0);
        }
    }
    // 34 tiles around a footprint of 4 at (200, 200), on player 3's map.
    refogAroundStructure(6);
    EXPECT_EQ(fogAt(3, 166, 166), 255);
    EXPECT_EQ(fogAt(3, 237, 237), 255);
    EXPECT_EQ(fogAt(3, 165, 200), 0);
    EXPECT_EQ(fogAt(3, 238, 200), 0);
    EXPECT_EQ(fogAt(3, 200, 165), 0);
    EXPECT_EQ(fogAt(1, 200, 200), 0);
    // Player 0's structure covers all four maps; near the map's edge only
    // tiles of the map change.
    refogAroundStructure(8);
    for (int32_t p = 1; p <= FOG_PLAYERS; ++p) EXPECT_EQ(fogAt(p, 70, 250), 255) << p;
    // Slot 0 and slots past the records do nothing, and raise nothing.
    gGameSession.fogChanged = 0;
    refogAroundStructure(0);
    refogAroundStructure(3000);
    gPathFinder.revealStructureSight(0, -1);
    EXPECT_EQ(gGameSession.fogChanged, 0u);
}

}  // namespace
