// The two breadth-first templates against plain references written from
// their rules with a deque and a visited set (no stamps, no neighbour
// deltas): on random small maps with random walls and admission filters the
// same tiles are taken in the same order at the same levels. Beside them the
// edge cases: the generation wrap, a start with nowhere to go, the 0x30
// tiles and a whole-map flood.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <set>
#include <vector>

#include "search/flood_search.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// A slot exists for tiles of the diamond, so callers holding computed coordinates must make sure
// of that before converting them.
int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

// A filter that refuses the step from a tile in a direction by a hash.
struct StepFilter {
    // With the default of 100 every step is admitted, since the remainder below is at most 99.
    uint32_t seed = 0;
    int32_t percent = 100;
    // The answer depends on nothing but the seed, the two tiles and the direction. Both floods
    // therefore get the same answer for the same step, however often and in whatever order they
    // ask.
    bool admits(int32_t from, int32_t d, int32_t n) const {
        // Unsigned arithmetic, so the products wrap without undefined behaviour.
        uint32_t h = seed ^ static_cast<uint32_t>(from) * 2654435761u ^ static_cast<uint32_t>(n) * 40503u ^
                     static_cast<uint32_t>(d) * 97u;
        // Mixes the high bits down into the low ones, so that the remainder by 100 depends on all
        // of the inputs.
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        return static_cast<int32_t>(h % 100) < percent;
    }
};

// The comparison lets whole vectors be checked with one assertion, which covers the tiles, their
// levels and the order at once.
struct Taken {
    int32_t slot, level;
    bool operator==(const Taken&) const = default;
};

// One random case, handed unchanged to both the reference and the template, so that a difference
// between the results can only come from the floods.
struct Trial {
    int32_t startX = 0, startY = 0;
    int32_t limit = 0;  // 0: none
    StepFilter filter;
    std::set<int32_t> targets;  // the found test holds on these
};

struct FloodOutcome {
    std::vector<Taken> taken;  // every tile the found test judged, in order
    FloodEnd end = FloodEnd::Exhausted;
    // Stays -1 when the queue runs empty; for the other two ends it is the tile at which the flood
    // stopped.
    int32_t endSlot = -1;
};

// The flood's rules step by step, on coordinates.
FloodOutcome referenceFlood(const Trial& t, bool fourWay, bool foundBeforeLimit) {
    struct Node {
        int32_t x, y, level;
    };
    FloodOutcome out;
    std::deque<Node> queue{{t.startX, t.startY, 1}};
    std::set<int32_t> seen{slotOf(t.startX, t.startY)};
    // The limit is the last level allowed: with 5, levels 1 to 5 pass and the first tile of level
    // 6 ends the flood.
    auto beyond = [&](int32_t level) { return t.limit != 0 && level > t.limit; };
    while (!queue.empty()) {
        const Node node = queue.front();
        queue.pop_front();
        const int32_t slot = slotOf(node.x, node.y);
        // In this variant the tile past the limit ends the flood without being judged, so it
        // appears as endSlot but not in the taken list. The commas set both fields and then return
        // out.
        if (!foundBeforeLimit && beyond(node.level)) return out.end = FloodEnd::Limit, out.endSlot = slot, out;
        out.taken.push_back({slot, node.level});
        if (t.targets.count(slot) != 0) return out.end = FloodEnd::Found, out.endSlot = slot, out;
        // In the other variant the first tile past the limit has already been recorded and tested
        // as a target, so a target sitting exactly there is still found.
        if (foundBeforeLimit && beyond(node.level)) return out.end = FloodEnd::Limit, out.endSlot = slot, out;
        // Even directions are the straight ones, so a step of 2 gives the four-way flood in the
        // same turning order.
        for (int32_t d = 0; d < 8; d += fourWay ? 2 : 1) {
            const int32_t nx = node.x + TILE_DIRECTION_DX[d];
            const int32_t ny = node.y + TILE_DIRECTION_DY[d];
            // Must come before the conversion below, which has no slot to give for coordinates
            // outside the diamond.
            if (!isDiamondTile(nx, ny)) continue;
            const int32_t n = slotOf(nx, ny);
            if (seen.count(n) != 0 || (gMapGrid.tileFlags[n] & TILE_OFF_MAP) != 0) continue;
            // A refused tile is not marked as seen, so it can still be entered later from another
            // neighbour whose step the filter admits. Marking it first would change the order and
            // the levels.
            if (!t.filter.admits(slot, d, n)) continue;
            seen.insert(n);
            queue.push_back({nx, ny, node.level + 1});
        }
    }
    return out;
}

// Supplies the template with the same rules the reference follows. The two constants choose the
// directions and the order of the tests, and the functions replace those of the base at compile
// time.
template <bool FourWay, bool FoundFirst>
struct RecordingSearch : FloodSearchBase {
    static constexpr bool FOUR_WAY = FourWay;
    static constexpr bool FOUND_BEFORE_LIMIT = FoundFirst;
    const Trial* trial = nullptr;
    std::vector<Taken> taken;
    bool beyondLimit(int32_t level) const { return trial->limit != 0 && level > trial->limit; }
    // Records before judging, so a target is the last entry of the list, just as in the reference.
    FloodVerdict take(const FloodTile& t) {
        taken.push_back({t.slot, t.level});
        return trial->targets.count(t.slot) != 0 ? FloodVerdict::Found : FloodVerdict::Expand;
    }
    bool admit(const FloodTile& from, int32_t d, int32_t n) const { return trial->filter.admits(from.slot, d, n); }
};

// Runs the template and brings its result into the reference's form, so that the two can be
// compared field by field.
template <bool FourWay, bool FoundFirst>
FloodOutcome templateFlood(const Trial& t) {
    RecordingSearch<FourWay, FoundFirst> search;
    search.trial = &t;
    // The row is passed before the column, the reverse of slotOf's order.
    const FloodResult r = gPathFinder.flood(slotOf(t.startX, t.startY), t.startY, t.startX, search);
    FloodOutcome out;
    out.taken = std::move(search.taken);
    out.end = r.end;
    // An exhausted flood stopped at no particular tile, so its slot is set to the reference's -1
    // instead of being read from the result.
    out.endSlot = r.end == FloodEnd::Exhausted ? -1 : r.tile.slot;
    return out;
}

// SetUp builds no world, since the tests need different sizes; each one makes its own before it
// floods.
class FloodTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }

    // Random walls (0x20 tiles) over the playable area of a small map, and a
    // random start, filter, limit and scattering of targets.
    Trial randomTrial(std::mt19937& rng, int32_t wallPercent) {
        // Removes the walls of the previous trial, which would otherwise pile up. It needs the
        // copy taken by makeSmallMap, so that has to run first.
        std::memcpy(gMapGrid.tileFlags, cleanFlags_.data(), sizeof gMapGrid.tileFlags);
        std::uniform_int_distribution<int32_t> percent(0, 99);
        std::vector<int32_t> open;
        for (int32_t y = 0; y < MAP_ROWS; ++y) {
            for (int32_t x = 0; x < MAP_SIZE; ++x) {
                if (!isDiamondTile(x, y)) continue;
                uint32_t& f = gMapGrid.tileFlags[slotOf(x, y)];
                if ((f & TILE_OFF_MAP) != 0) continue;
                // With 0 percent no tile becomes a wall, as the draw is at least 0.
                if (percent(rng) < wallPercent) {
                    // This bit is part of TILE_OFF_MAP, so the floods refuse such a tile in the
                    // same test that keeps them inside the map.
                    f |= TILE_EDGE_INNER;
                } else {
                    open.push_back(slotOf(x, y));
                }
            }
        }
        Trial t;
        // Drawn from the open tiles, so the start is not a wall. At least one tile must be open,
        // or size() - 1 would wrap.
        const int32_t start = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)];
        MapView::slotToTile(start, &t.startX, &t.startY);
        // Half the trials have no limit and the rest get one from 2 to 31.
        t.limit = percent(rng) < 50 ? 0 : 2 + percent(rng) % 30;
        t.filter.seed = static_cast<uint32_t>(rng());
        t.filter.percent = 55 + percent(rng) % 46;
        if (percent(rng) < 50) {
            std::uniform_int_distribution<size_t> pick(0, open.size() - 1);
            // Equal picks merge in the set, so there may be fewer than three targets. The start
            // can be among them, which ends the flood on its first tile.
            for (int32_t k = 0; k < 3; ++k) t.targets.insert(open[pick(rng)]);
        }
        return t;
    }

    // The world object is gone when this returns; the trials work on the global grid it filled and
    // on this copy of its flags.
    void makeSmallMap() {
        support::SmallWorld world(100);
        cleanFlags_.assign(gMapGrid.tileFlags, gMapGrid.tileFlags + MAP_TILE_COUNT);
    }

    template <bool FourWay, bool FoundFirst>
    void compareOnRandomMaps(uint32_t seed) {
        makeSmallMap();
        std::mt19937 rng(seed);
        for (int32_t trial = 0; trial < 30; ++trial) {
            // Every third trial has no walls. The others get 10 percent and more: trial 1 has 11,
            // trial 23 has 33 and trial 25 starts again at 10.
            const Trial t = randomTrial(rng, trial % 3 == 0 ? 0 : 10 + trial % 25);
            const FloodOutcome expected = referenceFlood(t, FourWay, FoundFirst);
            const FloodOutcome got = templateFlood<FourWay, FoundFirst>(t);
            // The list is compared first because it shows the earliest difference; the end and its
            // tile follow from it.
            ASSERT_EQ(got.taken, expected.taken) << "trial " << trial;
            ASSERT_EQ(got.end, expected.end) << "trial " << trial;
            ASSERT_EQ(got.endSlot, expected.endSlot) << "trial " << trial;
        }
    }

    std::vector<uint32_t> cleanFlags_;
};

// Fixed seeds repeat the same trials on every run with the same standard library.
TEST_F(FloodTemplateTest, EightWayTakesWhatThePlainFloodTakes) { compareOnRandomMaps<false, false>(11); }
TEST_F(FloodTemplateTest, FourWayTakesWhatThePlainFloodTakes) { compareOnRandomMaps<true, false>(12); }
TEST_F(FloodTemplateTest, FoundTestBeforeTheLimitWhereASearchAsks) {
    compareOnRandomMaps<false, true>(13);
    compareOnRandomMaps<true, true>(14);
}

// Counts what it takes, finds nothing and admits everything.
struct CountingSearch : FloodSearchBase {
    int32_t taken = 0;
    std::vector<int32_t> slots;
    // Off by default, so a search that just needs the count does not build a long list.
    bool keepSlots = false;
    FloodVerdict take(const FloodTile& t) {
        ++taken;
        if (keepSlots) slots.push_back(t.slot);
        return FloodVerdict::Expand;
    }
};

// Stamps tell which search last reached a tile, and the numbers start again after the limit. An
// old stamp equal to the new number would make a tile look visited, so the grid has to be cleared
// at that moment.
TEST_F(FloodTemplateTest, SearchAfterGeneration32000RunsAsOneOnClearedStamps) {
    support::SmallWorld world(100);
    gPathFinder.generation = SEARCH_GENERATION_LIMIT;
    // Stamps left by earlier searches, some equal to the generation that follows.
    for (int32_t s = 0; s < MAP_TILE_COUNT; s += 3) gMapGrid.generationStamps[s] = 1;
    // The slots filled above already hold 1, the number the next search gets, and these hold the
    // last number before the wrap. Without clearing, the first group would be skipped by the
    // flood.
    for (int32_t s = 1; s < MAP_TILE_COUNT; s += 3) gMapGrid.generationStamps[s] = SEARCH_GENERATION_LIMIT;
    CountingSearch search;
    gPathFinder.flood(slotOf(250, 250), 250, 250, search);
    EXPECT_EQ(gPathFinder.generation, 1);

    int32_t playable = 0;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        const bool open = (gMapGrid.tileFlags[s] & TILE_OFF_MAP) == 0;
        playable += open ? 1 : 0;
        // Every stamp is this search's or cleared.
        ASSERT_EQ(gMapGrid.generationStamps[s], open ? 1 : 0) << s;
    }
    // No walls are set here, so the playable area is in one piece and a single flood must reach
    // all of it.
    EXPECT_EQ(search.taken, playable);
}

TEST_F(FloodTemplateTest, StartWithoutAdmissibleNeighbourTakesOnlyItself) {
    support::SmallWorld world(100);
    // Refuses every step, which leaves the start as the only tile that can be taken.
    struct Sealed : FloodSearchBase {
        int32_t taken = 0;
        bool startIsTarget = false;
        FloodVerdict take(const FloodTile&) {
            ++taken;
            return startIsTarget ? FloodVerdict::Found : FloodVerdict::Expand;
        }
        static bool admit(const FloodTile&, int32_t, int32_t) { return false; }
    };
    // Run both ways because the start goes through the found test like other tiles: it either ends
    // the flood at once or leaves it with an empty queue.
    for (bool target : {false, true}) {
        Sealed search;
        search.startIsTarget = target;
        const FloodResult r = gPathFinder.flood(slotOf(240, 260), 260, 240, search);
        EXPECT_EQ(search.taken, 1);
        EXPECT_EQ(r.end, target ? FloodEnd::Found : FloodEnd::Exhausted);
        if (target) {
            EXPECT_EQ(r.tile.slot, slotOf(240, 260));
        }
    }
}

TEST_F(FloodTemplateTest, TilesWithA0x30BitAreNeverTaken) {
    support::SmallWorld world(100);
    // A start between an outer and an inner edge mark.
    world.flagSquare(251, 250, 1, TILE_EDGE_OUTER).flagSquare(249, 250, 1, TILE_EDGE_INNER);
    CountingSearch search;
    search.keepSlots = true;
    gPathFinder.flood(slotOf(250, 250), 250, 250, search);
    for (int32_t s : search.slots) ASSERT_EQ(gMapGrid.tileFlags[s] & TILE_OFF_MAP, 0u) << s;
    const std::set<int32_t> taken(search.slots.begin(), search.slots.end());
    EXPECT_EQ(taken.count(slotOf(251, 250)), 0u);
    EXPECT_EQ(taken.count(slotOf(249, 250)), 0u);
    // An open neighbour is reached, which shows that the two marked tiles were refused for their
    // flags and that the flood did spread.
    EXPECT_EQ(taken.count(slotOf(250, 249)), 1u);
    // Equal sizes mean that no slot was recorded twice, since the set would have merged it.
    EXPECT_EQ(taken.size(), search.slots.size());
}

TEST_F(FloodTemplateTest, StartOnARowEndStaysOnTheDiamond) {
    support::SmallWorld world;
    // The first tiles of rows 0 and 250 and the last of row 499: their
    // neighbours beyond the diamond are never formed (the sanitizers watch).
    const int32_t starts[][2] = {{249, 0}, {250, 0}, {0, 250}, {499, 249}, {249, 499}, {250, 499}};
    for (const auto& s : starts) {
        CountingSearch search;
        search.keepSlots = true;
        gPathFinder.flood(slotOf(s[0], s[1]), s[1], s[0], search);
        ASSERT_FALSE(search.slots.empty());
        EXPECT_EQ(search.slots[0], slotOf(s[0], s[1]));
        // Begins at 1 because the start is exempt: these starts are row ends that carry an off-map
        // mark, and the flood takes its start without testing the flags. Its neighbours are
        // tested.
        for (size_t k = 1; k < search.slots.size(); ++k) {
            ASSERT_EQ(gMapGrid.tileFlags[search.slots[k]] & TILE_OFF_MAP, 0u);
        }
    }
}

template <bool FourWay>
struct TallySearch : FloodSearchBase {
    static constexpr bool FOUR_WAY = FourWay;
    // Written with parentheses, as braces would make a list of two numbers instead of
    // MAP_TILE_COUNT zeros.
    std::vector<int32_t> times = std::vector<int32_t>(MAP_TILE_COUNT, 0);
    int32_t taken = 0;
    FloodVerdict take(const FloodTile& t) {
        // A count for each slot, where a total alone would hide one tile taken twice and another
        // one missed.
        ++times[t.slot];
        ++taken;
        return FloodVerdict::Expand;
    }
};

// Compares the tally with the flags slot by slot: 1 on every playable tile and 0 on the others.
template <bool FourWay>
void expectEveryPlayableTileOnce() {
    TallySearch<FourWay> search;
    gPathFinder.flood(slotOf(250, 250), 250, 250, search);
    int32_t playable = 0;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        const bool open = (gMapGrid.tileFlags[s] & TILE_OFF_MAP) == 0;
        playable += open ? 1 : 0;
        ASSERT_EQ(search.times[s], open ? 1 : 0) << s;
    }
    // The number below can be worked out. Rows 0 to 249 hold 2, 4 and so on up to 500 tiles and
    // the lower half mirrors them, 125500 in all. Rows 0 and 499 lose their only 2 tiles and the
    // other 498 rows lose 4 each: 125500 - 4 - 1992 = 123504.
    EXPECT_EQ(search.taken, playable);
    // Every tile but the two end tiles on each side of each row.
    EXPECT_EQ(playable, 123504);
}

// The flood with diagonals and the one without must both cover the same tiles, since straight
// steps alone already connect them. The second run starts on the stamps left by the first.
TEST_F(FloodTemplateTest, WholeMapFloodTakesEveryPlayableTileOnce) {
    support::SmallWorld world;
    expectEveryPlayableTileOnce<false>();
    expectEveryPlayableTileOnce<true>();
}

// A row starts with its own direction and fans out to both sides, modulo 8: row 3 goes 3, then 4
// and 2, 5 and 1, 6 and 0, and last the opposite, 7.
TEST(SearchDirections, SharedOrdersAsWrittenOut) {
    const int32_t towardsUp[8] = {0, 1, 7, 2, 6, 3, 5, 4};
    const int32_t towardsDownRight[8] = {3, 4, 2, 5, 1, 6, 0, 7};
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(PREFERENCE_ORDER.row[0][k], towardsUp[k]) << k;
        EXPECT_EQ(PREFERENCE_ORDER.row[3][k], towardsDownRight[k]) << k;
    }
    // The cone is the direction itself, then its neighbour at d - 1, then the one at d + 1, again
    // modulo 8, so up-left (7) is followed by 6 and 0.
    const int32_t coneUp[3] = {0, 7, 1}, coneLeft[3] = {6, 5, 7}, coneUpLeft[3] = {7, 6, 0};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(CONE_ORDER.row[0][k], coneUp[k]);
        EXPECT_EQ(CONE_ORDER.row[6][k], coneLeft[k]);
        EXPECT_EQ(CONE_ORDER.row[7][k], coneUpLeft[k]);
    }
    // The passability bit of d is 1 << d, not the neighbour-mask bit 0x80 >> d.
    EXPECT_EQ(passabilityBit(DIRECTION_UP), 0x01);
    EXPECT_EQ(passabilityBit(DIRECTION_UP_LEFT), 0x80);
    // The opposite is four places on, modulo 8: up-right 1 becomes 5, and left 6 becomes 2.
    EXPECT_EQ(reverseDirection(DIRECTION_UP_RIGHT), DIRECTION_DOWN_LEFT);
    EXPECT_EQ(reverseDirection(DIRECTION_LEFT), DIRECTION_RIGHT);
}

// ---- The route search ------------------------------------------------------------

struct PathTrial {
    int32_t startX = 0, startY = 0;
    int32_t goal = 0;
    // The largest number of queue entries that may be taken, not a length of the route.
    int32_t budget = 0;
    StepFilter filter;
};

struct PathOutcome {
    bool found = false;
    int32_t taken = 0;
    std::vector<Taken> discovered;  // in discovery order, with their levels
};

// The route search in plain form. It differs from the floods above in its order of directions, in
// following the passability bits instead of the tile flags, and in charging 2 levels for a
// diagonal.
PathOutcome referencePath(const PathTrial& t) {
    // Left, right, up, up-left, up-right, down, down-left, down-right. The discovery order depends
    // on it, so it must match the order the search uses.
    static constexpr int32_t ORDER[8] = {6, 2, 0, 7, 1, 4, 5, 3};
    struct Node {
        int32_t x, y, level;
    };
    PathOutcome out;
    std::deque<Node> queue{{t.startX, t.startY, 1}};
    std::set<int32_t> seen{slotOf(t.startX, t.startY)};
    out.discovered.push_back({slotOf(t.startX, t.startY), 1});
    // Checked before an entry is taken, so a budget of 8 takes eight entries and the ninth stays
    // in the queue.
    while (!queue.empty() && out.taken < t.budget) {
        const Node node = queue.front();
        queue.pop_front();
        ++out.taken;
        const int32_t slot = slotOf(node.x, node.y);
        // The goal is recognised when it is taken, not when it is discovered, so tiles queued
        // behind it remain in the discovered list.
        if (slot == t.goal) {
            out.found = true;
            break;
        }
        for (int32_t d : ORDER) {
            // The bits of the tile being left decide the step. Neither the flags nor the diamond
            // are consulted, so bits must not point out of the grid.
            if ((gMapGrid.passability[slot] & (1u << d)) == 0) continue;
            const int32_t nx = node.x + TILE_DIRECTION_DX[d];
            const int32_t ny = node.y + TILE_DIRECTION_DY[d];
            const int32_t n = slotOf(nx, ny);
            if (seen.count(n) != 0 || !t.filter.admits(slot, d, n)) continue;
            seen.insert(n);
            // The queue stays first in, first out although diagonals cost more, so levels in it
            // need not rise steadily, and a tile keeps the level of its first discovery even if a
            // cheaper way turns up later.
            const int32_t level = node.level + (d % 2 == 0 ? 1 : 2);
            queue.push_back({nx, ny, level});
            out.discovered.push_back({n, level});
        }
    }
    return out;
}

struct FilteredPath : PathSearchBase {
    const PathTrial* trial = nullptr;
    bool admit(const PathTile& from, int32_t d, int32_t n) const { return trial->filter.admits(from.slot, d, n); }
};

TEST_F(FloodTemplateTest, RouteSearchDiscoversWhatThePlainSearchDiscovers) {
    support::SmallWorld world(100);
    std::mt19937 rng(21);
    std::uniform_int_distribution<int32_t> percent(0, 99);
    std::vector<int32_t> open;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        if ((gMapGrid.tileFlags[s] & TILE_OFF_MAP) == 0) open.push_back(s);
    }
    auto anyOpen = [&] { return open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)]; };
    for (int32_t trial = 0; trial < 40; ++trial) {
        // Random bits on the playable tiles, none on the others, and the
        // bits towards the edge marks left as they fall: the search follows
        // the bits alone.
        const int32_t density = 30 + percent(rng) % 70;
        // Clearing the whole array leaves tiles outside the playable area without bits, so a
        // search that steps onto an edge mark finds no way on from there.
        std::memset(gMapGrid.passability, 0, sizeof gMapGrid.passability);
        for (int32_t s : open) {
            uint8_t bits = 0;
            for (int32_t d = 0; d < 8; ++d) {
                if (percent(rng) < density) bits |= passabilityBit(d);
            }
            gMapGrid.passability[s] = bits;
        }
        // Run before either search, so both read the same bits.
        gPathFinder.repairLoadedPassability();
        PathTrial t;
        MapView::slotToTile(anyOpen(), &t.startX, &t.startY);
        t.goal = anyOpen();
        // Every fourth trial gets a small budget of 1 to 100, to compare searches that are cut
        // short as well as those that run to their end.
        t.budget = trial % 4 == 0 ? 1 + percent(rng) : 100000;
        t.filter.seed = static_cast<uint32_t>(rng());
        t.filter.percent = trial % 2 == 0 ? 100 : 70 + percent(rng) % 30;

        const PathOutcome expected = referencePath(t);
        FilteredPath search;
        search.trial = &t;
        const bool found = gPathFinder.pathSearch(t.startX, t.startY, t.goal, t.budget, search);
        ASSERT_EQ(found, expected.found) << "trial " << trial;
        // The head counts the entries taken and the tail the entries discovered, so the two
        // indexes check the budget and the discovery separately.
        ASSERT_EQ(gPathFinder.queueHead, expected.taken) << "trial " << trial;
        ASSERT_EQ(gPathFinder.queueTail, static_cast<int32_t>(expected.discovered.size())) << "trial " << trial;
        for (int32_t k = 0; k < gPathFinder.queueTail; ++k) {
            const int32_t s = static_cast<int32_t>(gPathFinder.queueSlot[k]);
            // The brackets around Taken keep the comma between its braces from splitting the
            // macro's arguments.
            ASSERT_EQ((Taken{s, gMapGrid.distanceField[s]}), expected.discovered[k])
                << "trial " << trial << " entry " << k;
        }
    }
}

TEST_F(FloodTemplateTest, RouteSearchLevelsAndBudget) {
    support::SmallWorld world(100);
    // An open 3 x 3 block: every tile may step everywhere inside it.
    const int32_t cx = 250, cy = 250;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            uint8_t bits = 0;
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t nx = dx + TILE_DIRECTION_DX[d], ny = dy + TILE_DIRECTION_DY[d];
                // Bits are set just for steps that stay inside the block. The centre gets all
                // eight, while the upper left corner gets right, down-right and down: 0x04 + 0x08
                // + 0x10 = 0x1C.
                if (nx >= -1 && nx <= 1 && ny >= -1 && ny <= 1) bits |= passabilityBit(d);
            }
            gMapGrid.passability[slotOf(cx + dx, cy + dy)] = bits;
        }
    }
    // From the centre: left, right, up, up-left, up-right, down, down-left,
    // down-right; straight steps give level 2, diagonal ones level 3.
    PathSearchBase plain;
    // Down-right is the last direction tried, so this goal is queued behind all the other tiles of
    // the block.
    const int32_t goal = slotOf(cx + 1, cy + 1);
    ASSERT_TRUE(gPathFinder.pathSearch(cx, cy, goal, 100, plain));
    const int32_t expected[][3] = {{0, 0, 1}, {-1, 0, 2}, {1, 0, 2}, {0, -1, 2}, {-1, -1, 3},
                                   {1, -1, 3}, {0, 1, 2},  {-1, 1, 3}, {1, 1, 3}};
    ASSERT_EQ(gPathFinder.queueTail, 9);
    for (int32_t k = 0; k < 9; ++k) {
        const int32_t s = slotOf(cx + expected[k][0], cy + expected[k][1]);
        EXPECT_EQ(static_cast<int32_t>(gPathFinder.queueSlot[k]), s) << k;
        EXPECT_EQ(gMapGrid.distanceField[s], expected[k][2]) << k;
    }
    // The goal is the ninth entry taken: a budget of 9 reaches it, 8 does not.
    EXPECT_EQ(gPathFinder.queueHead, 9);
    EXPECT_TRUE(gPathFinder.pathSearch(cx, cy, goal, 9, plain));
    EXPECT_FALSE(gPathFinder.pathSearch(cx, cy, goal, 8, plain));
    // The head stops at the budget, with the goal still waiting in the ninth entry.
    EXPECT_EQ(gPathFinder.queueHead, 8);
    // A level is fixed at its first discovery: the up tile reached from the
    // left tile (a diagonal) keeps the level 2 it got straight from the start.
    EXPECT_EQ(gMapGrid.distanceField[slotOf(cx, cy - 1)], 2);
    // A start off the map fails before anything is queued.
    const int32_t generation = gPathFinder.generation;
    EXPECT_FALSE(gPathFinder.pathSearch(-1, 250, goal, 100, plain));
    // This one is a tile of the diamond, the first of row 0, but it lies outside the playable
    // area, so having a slot is not enough to start from.
    EXPECT_FALSE(gPathFinder.pathSearch(249, 0, goal, 100, plain));
    // An unchanged generation shows that no new search was begun, so the stamps of the previous
    // one still hold.
    EXPECT_EQ(gPathFinder.generation, generation);
}

}  // namespace
