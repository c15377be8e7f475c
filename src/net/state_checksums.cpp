// The state checksums of every category, taken from the records as a save
// keeps them, and their report to the host.
#include <cstring>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "net/chore_table.h"
#include "net/chore_types.h"
#include "net/map_chunks.h"
#include "net/multiplayer_manager.h"
#include "net/resync_records.h"
#include "net/state_checksums.h"
#include "search/path_finder.h"
#include "session/game_session.h"

namespace {

constexpr int32_t CHI = 0;
constexpr int32_t STR = 1;
constexpr int32_t VEG = 2;
constexpr int32_t PLA = 4;
constexpr int32_t GAM = 5;
constexpr int32_t LAY = 6;
constexpr int32_t FLY = 7;
constexpr int32_t TELE = 9;
// The categories whose items are records, summed over their saved images.
constexpr int32_t RECORD_CATEGORIES[] = {CHI, STR, VEG, FLY};

uint32_t sumBytes(const void* data, size_t bytes) {
    return Geometry::checksumWords(static_cast<int32_t>(bytes), data);
}

// Adds the item sums into the category sum and returns it.
uint32_t sumItems(const uint32_t* items, int32_t count) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += items[i];
    return sum;
}

}  // namespace

void computeCategorySums(uint32_t* categories, uint32_t* items) {
    std::memset(categories, 0, sizeof(uint32_t) * CHECKSUM_CATEGORIES);
    std::memset(items, 0, sizeof(uint32_t) * ITEM_SUM_WORDS);
    for (int32_t c : RECORD_CATEGORIES) {
        uint32_t* records = items + itemSumStart(c);
        recordItemSums(c, records);
        categories[c] = sumItems(records, ITEM_SUMS_OF[c]);
    }
    // The player records from their shared part on: what lies before is
    // each machine's own choice on the bridge page.
    uint32_t* players = items + itemSumStart(PLA);
    for (int32_t p = 0; p < ITEM_SUMS_OF[PLA]; ++p) {
        const auto* record = reinterpret_cast<const uint8_t*>(&gGameSession.players[p]);
        players[p] = sumBytes(record + PLAYER_RECORD_CHECKED_FROM, PLAYER_RECORD_BYTES - PLAYER_RECORD_CHECKED_FROM);
    }
    categories[PLA] = sumItems(players, ITEM_SUMS_OF[PLA]);

    const auto* tail = reinterpret_cast<const uint8_t*>(&gGameSession.tail);
    items[itemSumStart(GAM)] = sumBytes(tail + SESSION_TAIL_CHECKED_FROM, SESSION_TAIL_BYTES - SESSION_TAIL_CHECKED_FROM);
    categories[GAM] = items[itemSumStart(GAM)];

    uint32_t* chunks = items + itemSumStart(LAY);
    mapChunkSums(chunks);
    categories[LAY] = sumItems(chunks, ITEM_SUMS_OF[LAY]);

    uint32_t* routes = items + itemSumStart(TELE);
    for (int32_t r = 0; r < SHARED_ROUTES; ++r) routes[r] = sumBytes(gPathFinder.sharedRoutes[r], SHARED_ROUTE_BYTES);
    categories[TELE] = sumItems(routes, ITEM_SUMS_OF[TELE]);
}

void MultiplayerManager::computeStateChecksums(int32_t noReport) {
    // A new host skips the rounds its peers may still have taken under the
    // old one.
    if (checksumRoundsToSkip > 0) {
        --checksumRoundsToSkip;
        return;
    }
    const int32_t slot = localPlayer;
    if (slot < 1 || slot >= PLAYER_SLOTS) return;
    computeCategorySums(categorySums[slot], itemSums[slot]);
    uint32_t total = 0;
    for (uint32_t sum : categorySums[slot]) total += sum;
    checksumTotals[slot] = total;
    checksumTicks[slot] = gGameMode.gameTick;
    if (noReport != 0) return;
    choreArgs[0] = static_cast<uint32_t>(static_cast<int32_t>(smallestArrivalMargin[slot]));
    choreArgs[1] = total;
    choreArgs[2] = static_cast<uint32_t>(gGameMode.gameTick);
    issueChore(CHORE_CHECKSUM_REPORT);
}

namespace {

constexpr bool rowsMatchItems() {
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c)
        if (ITEM_CHECKSUM_ROW_BYTES[c] != 4 * ITEM_SUMS_OF[c]) return false;
    return true;
}
static_assert(rowsMatchItems(), "the item-checksum chore carries every item sum of a split category");
static_assert(ITEM_SUMS_OF[6] == MAP_CHUNK_ITEMS);

}  // namespace
