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

bool blockHasRing(const uint16_t* distances, uint16_t low, uint16_t span) {
    uint16_t nearest = 0xFFFF;
    for (int32_t i = 0; i < BLOCK; ++i) {
        const auto off = static_cast<uint16_t>(distances[i] - low);
        nearest = off < nearest ? off : nearest;
    }
    return nearest <= span;
}

bool isRunning(const PlayerRecord& p) {
    const bool neverStarted = p.surveyHourStamp == -1 && p.surveyDayStamp == -1;
    return p.surveyProgress >= 0 && p.surveyProgress < SURVEY_FINISHED && !neverStarted;
}

void surveyStep(GameSession& g, int32_t player, PlayerRecord& p) {
    const MapGrid& grid = gMapGrid;
    const VegetationManager& plants = gVegetationManager;
    // Every player measures from player 1's bridge: the one distance map
    // the path finder keeps. Distance 0 is a tile the flood never reached,
    // which no ring of the survey covers: in the first ring it would count
    // every tile cut off from the bridge, or the whole map without one.
    const int32_t ring = p.surveyProgress / 2;
    const bool skipMarked = player == MISSION_PLAYER;
    // The distances 2 x ring and 2 x ring + 1, leaving out 0: d - low is at
    // most span. Blocks without such a tile, nearly all of them, are passed
    // over by a test the compiler does many tiles at a time.
    const auto low = static_cast<uint16_t>(ring == 0 ? 1 : 2 * ring);
    const auto span = static_cast<uint16_t>(ring == 0 ? 0 : 1);
    const uint16_t* distances = grid.bridgeDistance;
    for (int32_t base = 0; base < MAP_TILE_COUNT; base += BLOCK) {
        const int32_t end = base + BLOCK < MAP_TILE_COUNT ? base + BLOCK : MAP_TILE_COUNT;
        if (end - base == BLOCK && !blockHasRing(distances + base, low, span)) continue;
        for (int32_t slot = base; slot < end; ++slot) {
            if (static_cast<uint16_t>(distances[slot] - low) > span) continue;
            if (skipMarked && grid.areaMark[slot] != 0) continue;
            const int32_t kind = plants.plantKind(grid.vegIndex[slot]);
            if (kind > 0 && kind < VEG_KIND_REGISTRY_SIZE && FINDS[kind].tally >= 0)
                p.surveyTallies[FINDS[kind].tally] += FINDS[kind].amount;
            if ((grid.tileFlags[slot] & TILE_EMITTER) != 0) ++p.surveyTallies[EMITTER_TALLY];
        }
    }
    p.surveyProgress += SURVEY_STEP;
    if (p.surveyProgress < SURVEY_FINISHED) return;
    p.surveyProgress = SURVEY_FINISHED;
    p.surveyHourStamp = g.tail.hour;
    p.surveyDayStamp = g.tail.day;
}

}  // namespace

void GameSession::stepSurveys() {
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n)
        if (isRunning(players[n])) surveyStep(*this, n, players[n]);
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
