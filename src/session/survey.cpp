// The survey of a settlement's surroundings, started from the bridge: two
// rings of player 1's bridge distances a tick, out to distance 499, tallying
// the plants and emitters found on them. It draws nothing at random.
#include <cstdint>

#include "session/game_session.h"
#include "session/session_statistics.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"
#include "world/vegetation_manager.h"

namespace {

// What a plant of each kind adds to which tally; kinds not listed add
// nothing.
struct SurveyFind {
    int8_t tally;
    int8_t amount;
};
constexpr SurveyFind NOTHING = {-1, 0};
constexpr SurveyFind FINDS[VEG_KIND_REGISTRY_SIZE] = {
    NOTHING,  // 0
    {17, 3},  // hydromorphus
    NOTHING,  // metaflaxus
    {10, 1},  // protoraptor pod
    NOTHING,  // spineweed
    {18, 1},  // xeroxian inkjet
    NOTHING,  // poisonous veronica
    {2, 1},   // iridium crystals
    {0, 4},   // iron
    {1, 2},   // titanium
    {3, 8},   // silicon
    NOTHING,  // 11
    {13, 3},  // bamboo
    NOTHING, NOTHING, NOTHING, NOTHING, NOTHING, NOTHING,
};
constexpr int32_t EMITTER_TALLY = 4;

constexpr int32_t BLOCK = 64;

// The nearest and farthest distances of a block's reached tiles, the way
// the compiler does many tiles at a time: a ring outside them has no tile
// in the block. A tile the flood never reached (distance 0) wraps to the
// top of the nearest and is left out of it.
struct BlockSpan {
    uint16_t nearestLessOne;
    uint16_t farthest;
};

BlockSpan blockSpan(const uint16_t* distances) {
    uint16_t nearest = 0xFFFF;
    uint16_t farthest = 0;
    for (int32_t i = 0; i < BLOCK; ++i) {
        const uint16_t d = distances[i];
        const auto lessOne = static_cast<uint16_t>(d - 1);
        nearest = lessOne < nearest ? lessOne : nearest;
        farthest = d > farthest ? d : farthest;
    }
    return {nearest, farthest};
}

bool isRunning(const PlayerRecord& p) {
    const bool neverStarted = p.surveyHourStamp == -1 && p.surveyDayStamp == -1;
    return p.surveyProgress >= 0 && p.surveyProgress < SURVEY_FINISHED && !neverStarted;
}

// One running survey's ring: the distances low to low + span.
struct Ring {
    PlayerRecord* p;
    bool skipMarked;
    uint16_t low;
    uint16_t span;
};

void tallyTile(Ring& r, int32_t slot) {
    const MapGrid& grid = gMapGrid;
    if (r.skipMarked && grid.areaMark[slot] != 0) return;
    const int32_t kind = gVegetationManager.plantKind(grid.vegIndex[slot]);
    if (kind > 0 && kind < VEG_KIND_REGISTRY_SIZE && FINDS[kind].tally >= 0)
        r.p->surveyTallies[FINDS[kind].tally] += FINDS[kind].amount;
    if ((grid.tileFlags[slot] & TILE_EMITTER) != 0) ++r.p->surveyTallies[EMITTER_TALLY];
}

}  // namespace

void GameSession::stepSurveys() {
    // Every player measures from player 1's bridge: the one distance map the
    // path finder keeps. Each step covers the distances 2 x (progress / 2)
    // and the one after it; distance 0 is a tile the flood never reached,
    // which no ring covers: in the first ring it would count every tile cut
    // off from the bridge, or the whole map without one.
    Ring rings[PLAYER_RECORDS];
    int32_t running = 0;
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) {
        PlayerRecord& p = players[n];
        if (!isRunning(p)) continue;
        const int32_t ring = p.surveyProgress / 2;
        rings[running++] = {&p, n == MISSION_PLAYER, static_cast<uint16_t>(ring == 0 ? 1 : 2 * ring),
                            static_cast<uint16_t>(ring == 0 ? 0 : 1)};
    }
    if (running == 0) return;
    // One pass for all of them, a block at a time: each block's distances
    // are read once, and a block whose distances lie beside a ring, nearly
    // every block, is passed over for it.
    const uint16_t* distances = gMapGrid.bridgeDistance;
    for (int32_t base = 0; base < MAP_TILE_COUNT; base += BLOCK) {
        const int32_t end = base + BLOCK < MAP_TILE_COUNT ? base + BLOCK : MAP_TILE_COUNT;
        const BlockSpan span = end - base == BLOCK ? blockSpan(distances + base) : BlockSpan{0, 0xFFFF};
        for (int32_t k = 0; k < running; ++k) {
            Ring& r = rings[k];
            // Ring distances start at 1, so low + span - 1 never wraps.
            if (r.low > span.farthest || r.low + r.span - 1 < span.nearestLessOne) continue;
            for (int32_t slot = base; slot < end; ++slot)
                if (static_cast<uint16_t>(distances[slot] - r.low) <= r.span) tallyTile(r, slot);
        }
    }
    for (int32_t k = 0; k < running; ++k) {
        PlayerRecord& p = *rings[k].p;
        p.surveyProgress += SURVEY_STEP;
        if (p.surveyProgress < SURVEY_FINISHED) continue;
        p.surveyProgress = SURVEY_FINISHED;
        p.surveyHourStamp = tail.hour;
        p.surveyDayStamp = tail.day;
    }
}

void GameSession::startSurvey(int32_t playerSlot) {
    // Record 0 owns what nobody owns: it surveys nothing.
    PlayerRecord* p = playerSlot >= 1 ? player(playerSlot) : nullptr;
    if (p == nullptr) return;
    p->surveyProgress = 0;
    p->surveyHourStamp = tail.hour;
    p->surveyDayStamp = tail.day;
    for (int32_t& tally : p->surveyTallies) tally = 0;
}

int32_t GameSession::canStartSurvey(int32_t playerSlot) const {
    if (playerSlot < 1 || playerSlot >= PLAYER_RECORDS) return 0;
    const PlayerRecord& p = players[playerSlot];
    // A game starts with no survey made; the first may start at once.
    const bool neverStarted = p.surveyHourStamp == -1 && p.surveyDayStamp == -1;
    return p.surveyProgress >= SURVEY_FINISHED || neverStarted ? 1 : 0;
}
