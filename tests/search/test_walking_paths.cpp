// Walking paths: the packing of the codes, the staged request on small
// fixtures (every path it returns walked from the start with the live step
// test), the whole request against a reference written on coordinates on
// random maps with loops (the same codes, not only a valid route: both
// machines must walk the same one), and the routes too long for a walker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "search/path_codes.h"
#include "search/path_finder.h"
#include "search/search_records.h"
#include "search/search_directions.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

struct Tile {
    int32_t x = 0, y = 0;
    bool operator==(const Tile&) const = default;
};

class WalkingPathTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }

    uint8_t buffer[PATH_BUFFER_BYTES] = {};

    static void rebuild() {
        gPathFinder.rebuildAllPassability();
        gPathFinder.relabelZones(1);
    }

    int32_t request(Tile from, Tile to) {
        std::memset(buffer, 0, sizeof buffer);
        gPathFinder.setPathBuffer(buffer);
        gPathFinder.startX = from.x;
        gPathFinder.startY = from.y;
        gPathFinder.goalX = to.x;
        gPathFinder.goalY = to.y;
        return gPathFinder.findPath(1);
    }

    std::vector<int32_t> codes(int32_t n) const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n; ++i) out.push_back(readPathCode(buffer, i));
        return out;
    }

    // Walks n codes from the tile with the walker's live step test; the tile
    // it ends on, or (-1, -1) at a refused step.
    Tile walk(Tile from, int32_t n) const {
        Tile at = from;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t d = readPathCode(buffer, i);
            if (gPathFinder.canStepInDirection(slotOf(at.x, at.y), at.y, d) == 0) return {-1, -1};
            at.x += TILE_DIRECTION_DX[d];
            at.y += TILE_DIRECTION_DY[d];
        }
        return at;
    }
};

// ---- The packing -------------------------------------------------------------------

TEST_F(WalkingPathTest, CodesPackTwoToAByteAndReverseInPlace) {
    for (const int32_t n : {1, 2, 3, 800}) {
        uint8_t bytes[PATH_BUFFER_BYTES];
        std::memset(bytes, 0xEE, sizeof bytes);
        gPathFinder.setPathBuffer(bytes);
        std::vector<int32_t> written;
        for (int32_t i = 0; i < n; ++i) {
            written.push_back((i * 5 + 3) % 8);
            writePathCode(bytes, i, written.back());
        }
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(readPathCode(bytes, i), written[i]) << n << " codes, code " << i;
        // An odd count leaves its last code alone in a low nibble, its high one 0.
        if (n % 2 == 1) {
            EXPECT_EQ(bytes[n / 2] >> 4, 0) << n;
        }
        // Bytes past the codes are not touched.
        if (n < 800) {
            EXPECT_EQ(bytes[(n + 1) / 2], 0xEE) << n;
        }
        gPathFinder.pathCodeCount = n;
        gPathFinder.reversePath();
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(readPathCode(bytes, i), written[n - 1 - i]) << n << " codes, code " << i;
        if (n % 2 == 1) {
            EXPECT_EQ(bytes[n / 2] >> 4, 0) << n;
        }
        if (n < 800) {
            EXPECT_EQ(bytes[(n + 1) / 2], 0xEE) << n;
        }
    }
    // Reversing two codes swaps the nibbles of byte 0.
    uint8_t two[1] = {0x53};
    gPathFinder.setPathBuffer(two);
    gPathFinder.pathCodeCount = 2;
    gPathFinder.reversePath();
    EXPECT_EQ(two[0], 0x35);
    // An even write clears the high nibble, an odd one keeps the low one.
    uint8_t b[1] = {0xFF};
    writePathCode(b, 0, 6);
    EXPECT_EQ(b[0], 0x06);
    writePathCode(b, 1, 2);
    EXPECT_EQ(b[0], 0x26);
}

// ---- The request on small fixtures ---------------------------------------------------

TEST_F(WalkingPathTest, StartOnTheGoalGivesNoCodes) {
    support::SmallWorld world;
    rebuild();
    EXPECT_EQ(request({250, 250}, {250, 250}), 0);
    EXPECT_EQ(gPathFinder.requestEntriesTaken, 0);
}

TEST_F(WalkingPathTest, StraightLineRunsDiagonallyThenStraight) {
    support::SmallWorld world;
    rebuild();
    const int32_t n = request({240, 250}, {250, 254});
    ASSERT_EQ(n, 10);
    EXPECT_EQ(codes(n), (std::vector<int32_t>{3, 3, 3, 3, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(gPathFinder.requestEntriesTaken, 0) << "no search for a clear line";
    EXPECT_EQ(walk({240, 250}, n), (Tile{250, 254}));
}

// Row 249 runs the whole width of the map; with its end tiles opened by
// hand, a line of 498 steps fits on it and one of 499 does too.
TEST_F(WalkingPathTest, StraightLineHasAtMost498Steps) {
    support::SmallWorld world;
    const int32_t row = 249;
    for (const int32_t x : {0, MAP_SIZE - 1}) {
        gMapGrid.tileFlags[slotOf(x, row)] &= ~TILE_OFF_MAP;
        gMapView.onMap[MAP_SIZE * row + x] = 1;
    }
    ASSERT_EQ(MapView::isOnMap(0, row), 1);
    ASSERT_EQ(MapView::isOnMap(MAP_SIZE - 1, row), 1);
    std::memset(gMapGrid.passability, 0, sizeof gMapGrid.passability);
    for (int32_t x = 0; x < MAP_SIZE; ++x) {
        uint8_t bits = 0;
        if (x > 0) bits |= passabilityBit(DIRECTION_LEFT);
        if (x < MAP_SIZE - 1) bits |= passabilityBit(DIRECTION_RIGHT);
        gMapGrid.passability[slotOf(x, row)] = bits;
    }
    ASSERT_EQ(request({0, row}, {498, row}), 498);
    EXPECT_EQ(gPathFinder.requestEntriesTaken, 0) << "498 steps: the line";
    EXPECT_EQ(codes(498), std::vector<int32_t>(498, DIRECTION_RIGHT));
    // 499 steps: the line gives up and the bounded search finds the row.
    ASSERT_EQ(request({0, row}, {499, row}), 499);
    EXPECT_EQ(gPathFinder.requestEntriesTaken, 500);
    EXPECT_EQ(codes(499), std::vector<int32_t>(499, DIRECTION_RIGHT));
}

// A wall across the line, the goal behind it with a unit on it.
TEST_F(WalkingPathTest, GoalUnderAUnitIsReachedOnlyByTheFullSearch) {
    support::SmallWorld world;
    for (int32_t y = 240; y <= 260; ++y) world.flagSquare(250, y, 1, TILE_BLOCKING);
    rebuild();
    const Tile from{240, 250}, to{260, 250};
    gMapGrid.presenceBits[slotOf(to.x, to.y)] = 0x02;
    std::memset(buffer, 0, sizeof buffer);
    gPathFinder.setPathBuffer(buffer);
    EXPECT_EQ(gPathFinder.searchBounded(from.x, from.y, to.x, to.y, 100000), 0);
    EXPECT_EQ(gPathFinder.searchFull(from.x, from.y, to.x, to.y, 100000), 1);
    const int32_t n = request(from, to);
    ASSERT_GT(n, 0);
    EXPECT_EQ(walk(from, n), to);
    // The bounded search spent its (20 + 4)^2 x 10 before the full one ran.
    EXPECT_GT(gPathFinder.requestEntriesTaken, 24 * 24 * 10);
    // Without the unit the bounded search is enough, and the route is the same.
    const std::vector<int32_t> withUnit = codes(n);
    gMapGrid.presenceBits[slotOf(to.x, to.y)] = 0;
    ASSERT_EQ(request(from, to), n);
    EXPECT_LT(gPathFinder.requestEntriesTaken, 24 * 24 * 10);
    EXPECT_EQ(codes(n), withUnit);
}

// A dome (its own zone) whose only opening is one pair of bits in its west
// wall, as an open airlock gives.
TEST_F(WalkingPathTest, LinkedZonesAreCrossedThroughTheAirlock) {
    support::SmallWorld world;
    world.flagSquare(240, 240, 10, TILE_STRUCTURE_FLOOR);
    rebuild();
    const Tile outside{200, 200}, inside{245, 245};
    const int32_t zoneOut = gMapGrid.zoneMap[slotOf(outside.x, outside.y)];
    const int32_t zoneIn = gMapGrid.zoneMap[slotOf(inside.x, inside.y)];
    ASSERT_NE(zoneOut, zoneIn);
    gMapGrid.passability[slotOf(239, 245)] |= passabilityBit(DIRECTION_RIGHT);
    gMapGrid.passability[slotOf(240, 245)] |= passabilityBit(DIRECTION_LEFT);
    // Not linked: refused before any search.
    EXPECT_EQ(request(outside, inside), 0);
    EXPECT_EQ(gPathFinder.requestEntriesTaken, 0);
    const AirlockOrigin airlock{240, 244, slotOf(240, 244)};
    gPathFinder.linkAirlockRings(&airlock, 1);
    ASSERT_NE(gPathFinder.zonesLinked(zoneOut, zoneIn), 0);
    const int32_t n = request(outside, inside);
    ASSERT_GT(n, 0);
    EXPECT_EQ(walk(outside, n), inside);
    Tile at = outside;
    bool through = false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = readPathCode(buffer, i);
        if (at == Tile{239, 245} && d == DIRECTION_RIGHT) through = true;
        at.x += TILE_DIRECTION_DX[d];
        at.y += TILE_DIRECTION_DY[d];
    }
    EXPECT_TRUE(through);
    // And back out again.
    const int32_t back = request(inside, outside);
    ASSERT_GT(back, 0);
    EXPECT_EQ(walk(inside, back), outside);
    // A goal without a zone is refused while the zones differ.
    gMapGrid.zoneMap[slotOf(inside.x, inside.y)] = 0;
    EXPECT_EQ(request(outside, inside), 0);
}

TEST_F(WalkingPathTest, GoalOffTheDiamondCostsAtMost500EntriesASearch) {
    support::SmallWorld world;
    rebuild();
    std::memset(buffer, 0, sizeof buffer);
    gPathFinder.setPathBuffer(buffer);
    for (const Tile goal : {Tile{0, 0}, Tile{499, 499}, Tile{-3, 250}, Tile{250, 600}}) {
        EXPECT_EQ(gPathFinder.searchBounded(250, 250, goal.x, goal.y, 100000), 0);
        EXPECT_EQ(gPathFinder.queueHead, 500);
        EXPECT_EQ(gPathFinder.searchFull(250, 250, goal.x, goal.y, 100000), 0);
        EXPECT_EQ(gPathFinder.queueHead, 500);
        // With both tiles in zone 0 the request goes on to both searches.
        gMapGrid.zoneMap[slotOf(250, 250)] = 0;
        EXPECT_EQ(request({250, 250}, goal), 0);
        EXPECT_EQ(gPathFinder.requestEntriesTaken, 1000);
        gMapGrid.zoneMap[slotOf(250, 250)] = 1;
    }
    // A start off the map fails without a search.
    EXPECT_EQ(gPathFinder.searchFull(0, 0, 250, 250, 100000), 0);
    EXPECT_EQ(request({0, 0}, {250, 250}), 0);
}

// An L-shaped corridor, so the line fails and a search finds the only route.
struct Corridor {
    Tile from{240, 250}, corner{260, 250}, to{260, 270};
    void lay(support::SmallWorld& world) const {
        world.flagSquare(230, 240, 40, TILE_BLOCKING);
        for (int32_t x = from.x; x <= corner.x; ++x) support::SmallWorld::flags(x, from.y) &= ~TILE_BLOCKING;
        for (int32_t y = corner.y; y <= to.y; ++y) support::SmallWorld::flags(corner.x, y) &= ~TILE_BLOCKING;
    }
};

TEST_F(WalkingPathTest, OneWayPairOfBitsIsADeadEndThatRepairsTheMap) {
    support::SmallWorld world;
    const Corridor c;
    c.lay(world);
    rebuild();
    const int32_t length = request(c.from, c.to);
    ASSERT_GE(length, 39);
    EXPECT_EQ(walk(c.from, length), c.to);
    // (250, 250) may no longer step back west, though (249, 250) steps east
    // into it; a zone number elsewhere goes stale.
    const int32_t oneWay = slotOf(250, 250);
    gMapGrid.passability[oneWay] &= static_cast<uint8_t>(~passabilityBit(DIRECTION_LEFT));
    const int32_t far = slotOf(100, 250);
    const uint16_t farZone = gMapGrid.zoneMap[far];
    gMapGrid.zoneMap[far] = 77;
    // The trace without the passability test walks the pair as the search did.
    gPathFinder.setPathBuffer(buffer);
    gPathFinder.startX = c.from.x;
    gPathFinder.startY = c.from.y;
    gPathFinder.goalX = c.to.x;
    gPathFinder.goalY = c.to.y;
    ASSERT_EQ(gPathFinder.searchFull(c.from.x, c.from.y, c.to.x, c.to.y, 100000), 1);
    EXPECT_EQ(gPathFinder.traceRequestIgnoringPassability(), length);
    EXPECT_EQ(gMapGrid.passability[oneWay] & passabilityBit(DIRECTION_LEFT), 0) << "no repair";
    EXPECT_EQ(request(c.from, c.to), 0);
    EXPECT_NE(gMapGrid.passability[oneWay] & passabilityBit(DIRECTION_LEFT), 0) << "passability rebuilt";
    EXPECT_EQ(gMapGrid.zoneMap[far], farZone) << "zones relabelled";
    EXPECT_EQ(request(c.from, c.to), length);
}

// ---- The request against a reference on coordinates ---------------------------------

constexpr int32_t REF_ORDER[8] = {6, 2, 0, 7, 1, 4, 5, 3};

bool bitSet(Tile t, int32_t d) { return (gMapGrid.passability[slotOf(t.x, t.y)] & (1u << d)) != 0; }
Tile stepOf(Tile t, int32_t d) { return {t.x + TILE_DIRECTION_DX[d], t.y + TILE_DIRECTION_DY[d]}; }

// The staged request as written, with its own queue and levels.
std::vector<int32_t> referenceRequest(Tile from, Tile to, bool* repaired) {
    *repaired = false;
    std::vector<int32_t> out;
    // The line.
    {
        Tile at = from;
        std::vector<int32_t> line;
        for (int32_t counter = 1; counter < 500; ++counter) {
            if (at == to) return line;
            const int32_t d = at.y > to.y   ? (at.x > to.x ? 7 : at.x < to.x ? 1 : 0)
                              : at.y < to.y ? (at.x > to.x ? 5 : at.x < to.x ? 3 : 4)
                                            : (at.x > to.x ? 6 : 2);
            if (!bitSet(at, d)) break;
            at = stepOf(at, d);
            line.push_back(d);
        }
    }
    // The searches.
    std::map<std::pair<int32_t, int32_t>, int32_t> level;
    auto search = [&](int32_t budget, bool avoidUnits) {
        level.clear();
        std::deque<Tile> queue{from};
        level[{from.x, from.y}] = 1;
        int32_t taken = 0;
        while (!queue.empty() && taken < budget) {
            const Tile t = queue.front();
            queue.pop_front();
            ++taken;
            if (t == to) return true;
            for (int32_t d : REF_ORDER) {
                if (!bitSet(t, d)) continue;
                const Tile n = stepOf(t, d);
                if (level.count({n.x, n.y}) != 0) continue;
                if (avoidUnits && gMapGrid.presenceBits[slotOf(n.x, n.y)] != 0) continue;
                level[{n.x, n.y}] = level[{t.x, t.y}] + (d % 2 == 0 ? 1 : 2);
                queue.push_back(n);
            }
        }
        return false;
    };
    const int32_t d = std::max(std::abs(from.x - to.x), std::abs(from.y - to.y));
    if (!search((d + 4) * (d + 4) * 10, true) && !search(100000, false)) return out;
    // Downhill from the goal, within 2 of the improving best.
    Tile at = to;
    int32_t best = level[{to.x, to.y}];
    while (!(at == from)) {
        int32_t taken = -1;
        for (int32_t k = 0; k < 8; ++k) {
            if (!bitSet(at, k)) continue;
            const Tile n = stepOf(at, k);
            const auto it = level.find({n.x, n.y});
            if (it == level.end()) continue;
            if (it->second < best && it->second >= best - 2) {
                best = it->second;
                taken = k;
            }
        }
        if (taken < 0) {
            *repaired = true;
            return {};
        }
        at = stepOf(at, taken);
        out.push_back((taken + 4) % 8);
    }
    std::reverse(out.begin(), out.end());
    return out.size() > 800 ? std::vector<int32_t>{} : out;
}

TEST_F(WalkingPathTest, RequestsGiveTheCodesOfTheReferenceOnRandomMaps) {
    std::mt19937 rng(32);
    int32_t searched = 0, lines = 0, none = 0;
    for (int32_t map = 0; map < 6; ++map) {
        support::SmallWorld world(100);
        std::vector<Tile> open;
        const int32_t wallPercent = 20 + map * 4;
        for (int32_t y = 200; y < 300; ++y) {
            for (int32_t x = 200; x < 300; ++x) {
                if ((support::SmallWorld::flags(x, y) & TILE_OFF_MAP) != 0) continue;
                if (static_cast<int32_t>(rng() % 100) < wallPercent) {
                    support::SmallWorld::flags(x, y) |= TILE_BLOCKING;
                } else {
                    open.push_back({x, y});
                }
            }
        }
        rebuild();
        // Units on a few tiles: the bounded search keeps off them.
        for (int32_t k = 0; k < 40; ++k) {
            const Tile t = open[rng() % open.size()];
            gMapGrid.presenceBits[slotOf(t.x, t.y)] = 1;
        }
        for (int32_t pair = 0; pair < 60; ++pair) {
            const Tile from = open[rng() % open.size()];
            Tile to = open[rng() % open.size()];
            // Every third pair close by, where a line may be clear.
            if (pair % 3 == 0) {
                const Tile near{from.x + static_cast<int32_t>(rng() % 7) - 3, from.y + static_cast<int32_t>(rng() % 7) - 3};
                if (std::find(open.begin(), open.end(), near) != open.end()) to = near;
            }
            if (gPathFinder.zonesLinked(gMapGrid.zoneMap[slotOf(from.x, from.y)],
                                        gMapGrid.zoneMap[slotOf(to.x, to.y)]) == 0) {
                continue;
            }
            bool repaired = false;
            const std::vector<int32_t> expected = referenceRequest(from, to, &repaired);
            ASSERT_FALSE(repaired) << "a rebuilt map has no one-way pairs";
            const int32_t n = request(from, to);
            ASSERT_EQ(codes(n), expected) << "map " << map << " pair " << pair;
            if (n > 0) {
                EXPECT_EQ(walk(from, n), to);
                (gPathFinder.requestEntriesTaken == 0 ? lines : searched) += 1;
            } else {
                ++none;
            }
        }
    }
    // The maps exercise both ways of finding a route.
    EXPECT_GT(searched, 100);
    EXPECT_GT(lines, 3);
}

// ---- Routes longer than a walker holds ---------------------------------------------

// A serpentine: corridors along every other row of a square, joined at
// alternate ends, so a route winds hundreds of steps.
struct Serpentine {
    int32_t left = 170, right = 330, top = 170, rows = 21;
    void lay(support::SmallWorld& world) const {
        world.flagSquare(left - 1, top - 1, right - left + 3, TILE_BLOCKING);
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t y = top + 2 * r;
            for (int32_t x = left; x <= right; ++x) support::SmallWorld::flags(x, y) &= ~TILE_BLOCKING;
            if (r + 1 < rows) support::SmallWorld::flags(r % 2 == 0 ? right : left, y + 1) &= ~TILE_BLOCKING;
        }
    }
};

TEST_F(WalkingPathTest, RoutesAbove800StepsAreRefusedWithoutARepair) {
    support::SmallWorld world;
    const Serpentine s;
    s.lay(world);
    rebuild();
    const Tile from{s.left, s.top};
    // Along the serpentine, the reference's route length rises past 800
    // (the second corridor row is reached after 161 steps, and so on).
    int32_t checked800 = 0, checkedPast = 0;
    for (int32_t r = 4; r < 9; ++r) {
        for (int32_t x = s.left; x <= s.right; x += 1) {
            const Tile to{x, s.top + 2 * r};
            bool repaired = false;
            const std::vector<int32_t> expected = referenceRequest(from, to, &repaired);
            ASSERT_FALSE(repaired);
            // The reference without the cut: how long the route is.
            const int32_t n = request(from, to);
            EXPECT_EQ(codes(n), expected);
            if (n == 800) {
                ++checked800;
                EXPECT_EQ(walk(from, n), to);
            }
            if (n == 0 && ++checkedPast == 1) {
                // Refused whole: the map was not rebuilt (a stale bit far
                // away stays as it is).
                const int32_t canary = slotOf(100, 250);
                gMapGrid.passability[canary] = 0x5A;
                EXPECT_EQ(request(from, to), 0);
                EXPECT_EQ(gMapGrid.passability[canary], 0x5A);
                gMapGrid.passability[canary] = 0xFF;
            }
        }
    }
    EXPECT_GE(checked800, 1) << "a route of exactly 800 steps is kept";
    EXPECT_GT(checkedPast, 100);
    // A route of some 1,200 steps.
    const Tile far{s.left + 80, s.top + 14};
    EXPECT_EQ(request(from, far), 0);
}

}  // namespace
