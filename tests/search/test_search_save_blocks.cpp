// The map search arrays in saved games: their blocks and sizes, the round
// trip through the saved-data file, a hostile file repaired before anything
// follows its zones and bits, a map whose row ends lost their marks, and the
// relabel period carried across a save.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "search/search_save_blocks.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/maze_map.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using Bytes = std::vector<uint8_t>;

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

Bytes bytesOf(const void* p, size_t size) {
    const auto* b = static_cast<const uint8_t*>(p);
    return Bytes(b, b + size);
}

class SearchSaveBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildGameStateBlockList(list_);
    }

    Bytes write() {
        Bytes file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list_.entries(), file));
        return file;
    }

    // Into a fresh game, as a map (nothing of the search is a mission
    // block, and a map loads no landscape); returns what the load said.
    std::string load(const Bytes& file) {
        support::resetGame();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list_.entries(), file.data(), file.size(), true));
        return testing::internal::GetCapturedStderr();
    }

    SaveBlockList list_;
};

// Takes every tile; the sanitizers watch the slots it forms.
struct WholeMap : FloodSearchBase {
    int32_t taken = 0;
    bool stayedOnMap = true;
    FloodVerdict take(const FloodTile& t) {
        ++taken;
        if (taken > 1 && (gMapGrid.tileFlags[t.slot] & TILE_OFF_MAP) != 0) stayedOnMap = false;
        return FloodVerdict::Expand;
    }
};

TEST_F(SearchSaveBlocksTest, TheBlocksHaveTheirIdsSizesAndPacking) {
    struct Case {
        int16_t id;
        uint32_t size;
        int16_t packed;
    } const cases[] = {{3024, 125500, 1}, {3027, 251000, 1}, {3029, 1255000, 1}, {3030, 125500, 1},
                       {3034, 125500, 1}, {3047, 103200, 1}, {3092, 2048, 1},    {3042, 87420, 0}};
    for (const Case& c : cases) {
        const SaveBlockEntry* e = list_.find(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->size, c.size) << c.id;
        EXPECT_EQ(e->packFlag, c.packed) << c.id;
    }
    // The grid arrays filed among the search's are the grid's and the fog's.
    SaveBlockList search;
    addSearchSaveBlocks(search);
    EXPECT_EQ(search.count(), 7);
    for (int16_t id : {3031, 3033, 3083, 3095, 3101}) EXPECT_EQ(search.find(id), nullptr) << id;
}

TEST_F(SearchSaveBlocksTest, ArraysComeBackAsTheyWereWritten) {
    support::SmallWorld world;
    support::buildMaze(3);
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    std::mt19937 rng(4);
    for (auto& row : gMapGrid.baseDistance) {
        for (int16_t& v : row) v = static_cast<int16_t>(rng());
    }
    for (uint8_t& v : gMapGrid.trailMap) v = static_cast<uint8_t>(rng());
    for (uint8_t& v : gMapGrid.areaMark) v = static_cast<uint8_t>(rng() % 32);
    for (auto& route : gPathFinder.sharedRoutes) {
        for (uint8_t& v : route) v = static_cast<uint8_t>(rng());
    }
    gPathFinder.zoneLinkGroup[1] = 3;
    gPathFinder.zoneLinkGroup[2047] = 200;
    const Bytes passability = bytesOf(gMapGrid.passability, sizeof gMapGrid.passability);
    const Bytes zones = bytesOf(gMapGrid.zoneMap, sizeof gMapGrid.zoneMap);
    const Bytes base = bytesOf(gMapGrid.baseDistance, sizeof gMapGrid.baseDistance);
    const Bytes trail = bytesOf(gMapGrid.trailMap, sizeof gMapGrid.trailMap);
    const Bytes marks = bytesOf(gMapGrid.areaMark, sizeof gMapGrid.areaMark);
    const Bytes routes = bytesOf(gPathFinder.sharedRoutes, sizeof gPathFinder.sharedRoutes);
    const Bytes groups = bytesOf(gPathFinder.zoneLinkGroup, sizeof gPathFinder.zoneLinkGroup);
    const Bytes counts = bytesOf(gPathFinder.tilesPerZone, sizeof gPathFinder.tilesPerZone);

    EXPECT_EQ(load(write()), "");
    EXPECT_EQ(bytesOf(gMapGrid.passability, sizeof gMapGrid.passability), passability);
    EXPECT_EQ(bytesOf(gMapGrid.zoneMap, sizeof gMapGrid.zoneMap), zones);
    EXPECT_EQ(bytesOf(gMapGrid.baseDistance, sizeof gMapGrid.baseDistance), base);
    EXPECT_EQ(bytesOf(gMapGrid.trailMap, sizeof gMapGrid.trailMap), trail);
    EXPECT_EQ(bytesOf(gMapGrid.areaMark, sizeof gMapGrid.areaMark), marks);
    EXPECT_EQ(bytesOf(gPathFinder.sharedRoutes, sizeof gPathFinder.sharedRoutes), routes);
    EXPECT_EQ(bytesOf(gPathFinder.zoneLinkGroup, sizeof gPathFinder.zoneLinkGroup), groups);
    // Not saved, but counted again from the loaded zones as the relabel counted them.
    EXPECT_EQ(bytesOf(gPathFinder.tilesPerZone, sizeof gPathFinder.tilesPerZone), counts);
    EXPECT_EQ(gPathFinder.zonesDirty, 1);
}

TEST_F(SearchSaveBlocksTest, HostileZonesAndBitsAreRepairedOnLoad) {
    support::SmallWorld world;
    // Every bit of every tile, the end tiles' bits that point off the diamond
    // among them; zones of every value.
    std::memset(gMapGrid.passability, 0xFF, sizeof gMapGrid.passability);
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) gMapGrid.zoneMap[s] = static_cast<uint16_t>(s % 1300);
    gMapGrid.zoneMap[slotOf(250, 250)] = 1200;
    gMapGrid.zoneMap[slotOf(250, 251)] = 65535;
    std::memset(gPathFinder.zoneLinkGroup, 0xAB, sizeof gPathFinder.zoneLinkGroup);
    const std::string said = load(write());
    EXPECT_NE(said.find("movement zones"), std::string::npos);
    EXPECT_NE(said.find("passability"), std::string::npos);

    EXPECT_EQ(gMapGrid.zoneMap[slotOf(250, 250)], 0);
    EXPECT_EQ(gMapGrid.zoneMap[slotOf(250, 251)], 0);
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) ASSERT_LT(gMapGrid.zoneMap[s], ZONE_LIMIT);
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t first = MapView::firstXOfRow(y);
        for (int32_t x = first; x < first + gMapGrid.rowWidth[y]; ++x) {
            for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
                const bool on = isDiamondTile(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d]);
                ASSERT_EQ((gMapGrid.passability[slotOf(x, y)] & passabilityBit(d)) != 0, on) << x << "," << y;
            }
        }
    }
    // Links over the loaded groups, a relabel through the loaded bits and
    // a whole-map flood stay inside the map.
    for (int32_t s = 0; s < MAP_TILE_COUNT; s += 97) {
        gPathFinder.zonesLinked(gMapGrid.zoneMap[s], gMapGrid.zoneMap[s / 2]);
    }
    EXPECT_EQ(gPathFinder.relabelZones(1), 1);
    // Every tile's bits lead everywhere: all of the diamond is one zone.
    EXPECT_EQ(gMapGrid.zoneMap[0], 1);
    EXPECT_EQ(gMapGrid.zoneMap[MAP_TILE_COUNT - 1], 1);
    EXPECT_EQ(gPathFinder.tilesPerZone[1], static_cast<uint32_t>(MAP_TILE_COUNT));
    WholeMap flood;
    gPathFinder.flood(slotOf(250, 250), 250, 250, flood);
    EXPECT_EQ(flood.taken, 123504);
    EXPECT_TRUE(flood.stayedOnMap);
}

TEST_F(SearchSaveBlocksTest, RowEndsWithoutMarksAreMarkedAgainAtTheMapStart) {
    support::SmallWorld world;
    // A map whose file carries no 0x30 bit at all.
    for (uint32_t& f : gMapGrid.tileFlags) f &= ~TILE_OFF_MAP;
    const Bytes file = write();
    load(file);
    int32_t marked = 0;
    for (uint32_t f : gMapGrid.tileFlags) marked += (f & TILE_OFF_MAP) != 0 ? 1 : 0;
    ASSERT_EQ(marked, 0);
    // Bringing it into play marks the row ends (and the playable boundary) again.
    ASSERT_TRUE(gMapGrid.setPlayableSize(gMapGrid.playableSize));
    gPathFinder.rebuildAllPassability();
    EXPECT_EQ(gPathFinder.relabelZones(1), 1);
    WholeMap flood;
    gPathFinder.flood(slotOf(250, 250), 250, 250, flood);
    EXPECT_EQ(flood.taken, 123504);
    EXPECT_TRUE(flood.stayedOnMap);
}

TEST_F(SearchSaveBlocksTest, SaveInsideARelabelPeriodKeepsItsTicks) {
    support::SmallWorld world;
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    for (int32_t k = 0; k < 57; ++k) gPathFinder.relabelZones(0);
    // The map changes while the period runs.
    gMapGrid.tileFlags[slotOf(250, 250)] |= TILE_BLOCKING;
    gPathFinder.updatePassabilityAround(250, slotOf(250, 250));
    gPathFinder.zonesDirty = 1;
    const Bytes file = write();
    auto callsToNextRelabel = [] {
        int32_t calls = 1;
        while (gPathFinder.relabelZones(0) == 0) ++calls;
        return calls;
    };
    const int32_t wentOn = callsToNextRelabel();
    EXPECT_EQ(wentOn, ZONE_RELABEL_PERIOD - 57);
    const Bytes zonesWentOn = bytesOf(gMapGrid.zoneMap, sizeof gMapGrid.zoneMap);

    load(file);
    EXPECT_EQ(gGameSession.tail.zoneRelabelCountdown, ZONE_RELABEL_PERIOD - 57);
    EXPECT_EQ(callsToNextRelabel(), wentOn);
    EXPECT_EQ(bytesOf(gMapGrid.zoneMap, sizeof gMapGrid.zoneMap), zonesWentOn);
    EXPECT_EQ(gMapGrid.zoneMap[slotOf(250, 250)], 0);

    // The load clears the tail first: a file without the block restarts the count.
    SaveBlockList withoutTail;
    addSearchSaveBlocks(withoutTail);
    Bytes bare;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(withoutTail.entries(), bare));
    gGameSession.tail.zoneRelabelCountdown = 33;
    ASSERT_TRUE(gSaveDataFile.readFromBytes(withoutTail.entries(), bare.data(), bare.size(), false));
    EXPECT_EQ(gGameSession.tail.zoneRelabelCountdown, 0);
}

}  // namespace
