// Lines of sight at tile resolution: which points of a line are tested,
// what blocks them, the target structure that clears a line at once, the
// own structure looked through, lines along the map's border, and the
// indoor line that passes only tiles inside a base.
#include <gtest/gtest.h>

#include "app/definitions.h"
#include "search/path_finder.h"
#include "search/target_kind.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/target_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;

constexpr int32_t ROW = 250;
constexpr int32_t PX = 200 * 8;  // the left corner of tile (200, 250)
constexpr int32_t PY = ROW * 8;
constexpr int32_t SIGHT_BLOCKER = 34;  // a type whose structures block sight
constexpr int32_t PLAIN = 6;           // 3 x 3, does not block sight
constexpr int32_t SINGLE_TILE = 36;    // 1 x 1, neither bridge nor corridor

class LineOfSightTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        world_ = std::make_unique<SmallWorld>();
    }
    static void block(int32_t x, int32_t y) { SmallWorld::flags(x, y) |= TILE_BLOCKING; }
    std::unique_ptr<SmallWorld> world_;
};

struct LineCase {
    const char* what;
    int32_t x0, y0, x1, y1;
    int32_t blockedTileX;  // a blocking tile on row 250; -1 none
    int32_t clear;
};

TEST_F(LineOfSightTest, OnlyPointsAtOddCounterValuesAreTested) {
    const LineCase cases[] = {
        // (0, 0) to (16, 0) shifted onto the map: x = 1, 3 … 15 lie in tiles 200 and 201.
        {"nothing in the way", PX, PY, PX + 16, PY, -1, 1},
        {"the start tile holds points 1-7", PX, PY, PX + 16, PY, 200, 0},
        {"the second tile holds points 9-15", PX, PY, PX + 16, PY, 201, 0},
        {"the end point is never tested", PX, PY, PX + 16, PY, 202, 1},
        {"a line of length 0 tests nothing", PX + 3, PY, PX + 3, PY, 200, 1},
        // The start is tested only when the major-axis distance is odd.
        {"an even start point on its own in its tile", PX + 7, PY, PX + 23, PY, 200, 1},
        {"an odd start point on its own in its tile", PX + 7, PY, PX + 22, PY, 200, 0},
        // Leftwards and along y the same counter rule holds.
        {"leftwards the end tile is not tested", PX + 23, PY, PX + 7, PY, 200, 1},
        {"leftwards the start tile is", PX + 23, PY, PX + 7, PY, 202, 0},
        {"steep line ends on the blocked row", PX + 4, PY - 16, PX + 4, PY, 200, 1},
        {"steep line starts on the blocked row", PX + 4, PY, PX + 4, PY + 15, 200, 0},
    };
    for (const LineCase& c : cases) {
        SetUp();
        if (c.blockedTileX >= 0) block(c.blockedTileX, ROW);
        EXPECT_EQ(PathFinder::hasLineOfSight(c.x0, c.y0, c.x1, c.y1, -1, TARGET_PEEP, 0), c.clear) << c.what;
    }
}

TEST_F(LineOfSightTest, StructuresOnTheLine) {
    // A line from tile 200 to tile 212 along row 250 + 1 (inside a 3 x 3 at 204).
    const int32_t y = (ROW + 1) * 8 + 4;
    auto line = [&](int32_t own, int32_t kind, int32_t slot) {
        return PathFinder::hasLineOfSight(PX + 4, y, PX + 12 * 8 + 4, y, own, kind, slot);
    };
    support::putTargetStructure(*world_, 5, SIGHT_BLOCKER, 2, 204, ROW);
    EXPECT_EQ(line(-1, TARGET_PEEP, 0), 0) << "a sight-blocking structure blocks";
    EXPECT_EQ(line(5, TARGET_PEEP, 0), 1) << "the own structure is looked through";
    EXPECT_EQ(line(-1, TARGET_STRUCTURE, 5), 1) << "the target itself does not block";
    EXPECT_EQ(line(-1, TARGET_PEEP, 5), 0) << "only a structure target clears the line";

    SetUp();
    support::putTargetStructure(*world_, 6, PLAIN, 2, 204, ROW);
    EXPECT_EQ(line(-1, TARGET_PEEP, 0), 1) << "a structure that does not block sight";
    // The target in front of a wall: reaching it clears the line whatever lies behind.
    for (int32_t x = 207; x <= 212; ++x) block(x, ROW + 1);
    EXPECT_EQ(line(-1, TARGET_PEEP, 0), 0);
    EXPECT_EQ(line(-1, TARGET_STRUCTURE, 6), 1);
    // A wall before the target still blocks.
    block(202, ROW + 1);
    EXPECT_EQ(line(-1, TARGET_STRUCTURE, 6), 0);
}

TEST_F(LineOfSightTest, LinesFromTheBorderBandStayOnTheMap) {
    // Along the top rows: row 0 holds tiles 249 and 250 only; points left
    // of them fall off the diamond (their slots would lie before the arrays).
    EXPECT_EQ(PathFinder::hasLineOfSight(250 * 8 + 4, 4, 240 * 8 + 4, 4, -1, TARGET_PEEP, 0), 0);
    // Along the stepped upper-left edge from a border tile, and the bottom row.
    EXPECT_EQ(PathFinder::hasLineOfSight(249 * 8 + 4, 4, 4, 249 * 8 + 4, -1, TARGET_PEEP, 0), 0);
    EXPECT_EQ(PathFinder::hasLineOfSight(250 * 8 + 4, 499 * 8 + 4, 260 * 8, 499 * 8 + 4, -1, TARGET_PEEP, 0), 0);
    EXPECT_EQ(PathFinder::hasIndoorLineOfSight(250 * 8 + 4, 4, 240 * 8 + 4, 4), 0);
    // Between tiles inside the map nothing changes.
    EXPECT_EQ(PathFinder::hasLineOfSight(240 * 8, 20 * 8, 260 * 8, 20 * 8, -1, TARGET_PEEP, 0), 1);
}

TEST_F(LineOfSightTest, TheIndoorLinePassesOnlyTilesOfTheBase) {
    const int32_t y = ROW * 8 + 4;
    auto indoor = [&] { return PathFinder::hasIndoorLineOfSight(PX + 4, y, PX + 6 * 8 + 4, y); };
    // Tiles 200-205 are tested (206 is the end).
    auto lay = [&](int32_t x) {
        switch (x % 4) {
        case 0: support::putFloor(900, x, ROW, 1); break;
        case 1: support::putTargetStructure(*world_, 10 + x - 200, 35, 1, x, ROW); break;
        case 2: support::putTargetStructure(*world_, 10 + x - 200, 93, 1, x, ROW); break;
        default: world_->flag2Square(x, ROW, 1, 0x30000); break;
        }
    };
    for (int32_t x = 200; x <= 205; ++x) lay(x);
    // The bridge's footprint covers more tiles than one; put corridors back
    // where it spread.
    for (int32_t x = 200; x <= 205; ++x) {
        if (x % 4 != 1) {
            gMapGrid.structureIndex[SmallWorld::slot(x, ROW)] = 0;
            lay(x);
        }
    }
    EXPECT_EQ(indoor(), 1) << "floor, bridge, corridor and surround tiles";

    struct Gap {
        const char* what;
        int32_t x;
        bool structure;
    } gaps[] = {{"open ground", 203, false}, {"another structure", 204, true}};
    for (const Gap& g : gaps) {
        const int32_t slot = SmallWorld::slot(g.x, ROW);
        const uint16_t floor = gMapGrid.networkStructureIndex[slot];
        const uint16_t structure = gMapGrid.structureIndex[slot];
        const uint32_t flags2 = gMapGrid.tileFlags2[slot];
        gMapGrid.networkStructureIndex[slot] = 0;
        gMapGrid.tileFlags2[slot] = 0;
        gMapGrid.structureIndex[slot] = 0;
        if (g.structure) support::putTargetStructure(*world_, 40, SINGLE_TILE, 1, g.x, ROW);
        gMapGrid.structureIndex[slot] = g.structure ? 40 : 0;
        EXPECT_EQ(indoor(), 0) << g.what;
        gMapGrid.networkStructureIndex[slot] = floor;
        gMapGrid.structureIndex[slot] = structure;
        gMapGrid.tileFlags2[slot] = flags2;
    }
    EXPECT_EQ(indoor(), 1);
    // A floor passes whatever stands on it.
    support::putFloor(900, 203, ROW, 1);
    gMapGrid.structureIndex[SmallWorld::slot(203, ROW)] = 40;
    EXPECT_EQ(indoor(), 1);
}

}  // namespace
