// The per-player history the bridge's report pages draw and missions test
// (credits, mood and kills every hour, produced loads every fourth hour),
// player 1's money ledger and the rating of a settlement's attractions
// that decides how many tourists come. Nothing here draws a random value.
#include "session/session_statistics.h"

#include <algorithm>
#include <cstdint>

#include "app/call_trace.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

constexpr int32_t GOLF_TEE = 73;
constexpr int32_t HOTEL_SMALL = 67;
constexpr int32_t HOTEL_MEDIUM = 68;
constexpr int32_t HOTEL_LARGE = 69;
// The golf tees beyond the attraction limit that still add to it.
constexpr int32_t EXTRA_TEES = 9;
// A tee counts once it has its hole to play to.
bool isOpened(const StructureRecord& r) { return r.type() != GOLF_TEE || r.teeHole != 0; }

int32_t nextRingIndex(int32_t index) { return index + 1 >= HISTORY_RING_SAMPLES ? 0 : index + 1; }
int32_t ringIndex(int32_t index) { return index >= 0 && index < HISTORY_RING_SAMPLES ? index : 0; }

int32_t saturated(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void GameSession::recordHourlyHistory() {
    // Under a menu the hour's flag stays as the last step left it: one
    // sample an hour, not one a held tick.
    if (tail.hourChanged != 0 && stepRan) {
        const int32_t at = ringIndex(tail.historyIndex);
        for (int32_t n = 1; n < PLAYER_RECORDS; ++n) {
            tail.creditsHistory[n][at] = players[n].credits;
            tail.moodHistory[n][at] = static_cast<int16_t>(gPeepManager.averageColonistMood(n));
        }
        const int32_t next = nextRingIndex(at);
        tail.historyIndex = next;
        tail.historyCount = std::min(tail.historyCount + 1, HISTORY_MOST_SAMPLES);
        // recordKill counts into the sample of the hour now starting.
        for (int32_t n = 1; n < PLAYER_RECORDS; ++n) tail.killsHistory[n][next] = 0;
        if (tail.hour % 4 == 0) {
            const int32_t produced = nextRingIndex(ringIndex(tail.producedHistoryIndex));
            tail.producedHistoryIndex = produced;
            tail.producedHistoryCount = std::min(tail.producedHistoryCount + 1, HISTORY_MOST_SAMPLES);
            for (uint32_t(&ring)[HISTORY_RING_SAMPLES] : tail.producedByKind) ring[produced] = 0;
            // Every player's ring starts its sample afresh, not only player
            // 1's: a ring that had gone round once would otherwise add the
            // new loads to those of 120 days before.
            for (uint16_t(&ring)[HISTORY_RING_SAMPLES] : tail.producedHistory) ring[produced] = 0;
        }
    }
    stepSurveys();
}

int32_t GameSession::recordProduction(int32_t playerSlot, int32_t kind) {
    if (playerSlot < 0 || playerSlot >= PLAYER_RECORDS) return UNTRACKED_KIND;
    const int32_t at = ringIndex(tail.producedHistoryIndex);
    ++tail.producedHistory[playerSlot][at];
    if (playerSlot != MISSION_PLAYER || kind == 0) return UNTRACKED_KIND;
    for (int32_t k = 0; k < TRACKED_KINDS; ++k) {
        if (TRACKED_KIND_LIST[k] != kind) continue;
        ++tail.producedByKind[k][at];
        ++tail.producedTotals[k];
        return k;
    }
    return UNTRACKED_KIND;
}

void GameSession::recordMoneyFlow(int32_t playerSlot, int32_t category, int32_t column, int32_t amount) {
    app::traceCall("GameSession::recordMoneyFlow", playerSlot, category, column, amount);
    // The ledger is player 1's on every machine, whoever plays here.
    if (playerSlot != MISSION_PLAYER || category < 0 || category >= LEDGER_ROWS) return;
    LedgerRow& row = tail.moneyLedger[category];
    int32_t& cell = column == LEDGER_EXPENSE_COLUMN ? row.expenseToday : row.incomeToday;
    cell = saturated(static_cast<int64_t>(cell) + amount);
}

int32_t GameSession::evaluatePlayerStructures(int32_t playerSlot) {
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr) return 0;
    int32_t count[STRUCTURE_TYPE_LAST + 1] = {};
    const StructureManager& structures = gStructureManager;
    const int32_t bound = std::min<int32_t>(static_cast<int32_t>(structures.slotBound), STRUCTURE_SLOTS);
    for (int32_t s = 1; s < bound; ++s) {
        const StructureRecord& r = structures.records[s];
        if (!isLiveState(r.state) || r.owner != playerSlot) continue;
        const int32_t type = r.type();
        if (type < 1 || type > STRUCTURE_TYPE_LAST || !isOpened(r)) continue;
        ++count[type];
    }

    const int32_t scoreA = std::min(std::min(2 * count[44], 4) + 2 * count[46], RATING_MAX);
    const int32_t scoreB = std::min(4 + std::min(2 * count[47], 2) + 2 * count[48], RATING_MAX);
    const int32_t scoreC = count[52] >= 2 ? 10 : count[52] == 1 ? 8 : 3;
    int64_t attraction = 0;
    int64_t flagged = 0;
    for (int32_t type = 1; type <= STRUCTURE_TYPE_LAST; ++type) {
        const int32_t c = count[type];
        const StructureTypeDef* d = c > 0 ? structureTypeDef(type) : nullptr;
        if (d == nullptr || d->gatherSpot[0] == 0) continue;
        // The definition's attraction value, its limit and its flag.
        const int64_t value = d->gatherSpot[0];
        const int32_t limit = d->gatherSpot[1];
        const int64_t share = value * std::min(c, limit);
        attraction += share;
        if (type == GOLF_TEE) {
            if (c > limit) attraction += 2 * std::min(c - limit, EXTRA_TEES);
        } else if (d->gatherSpot[2] != 0) {
            flagged += share;
        }
    }
    const auto score = [](int64_t sum) { return static_cast<int32_t>(std::clamp<int64_t>(sum / 10, 0, RATING_MAX)); };
    const int32_t attractionScore = score(attraction);

    int16_t* words = p->structureScores;
    words[RATING_SCORE_A] = static_cast<int16_t>(scoreA);
    words[RATING_ATTRACTION] = static_cast<int16_t>(attractionScore);
    words[RATING_SCORE_B] = static_cast<int16_t>(scoreB);
    words[RATING_SCORE_C] = static_cast<int16_t>(scoreC);
    words[RATING_FLAGGED_ATTRACTION] = static_cast<int16_t>(score(flagged));
    words[RATING_HOTEL_CAPACITY] =
        static_cast<int16_t>(count[HOTEL_SMALL] + 2 * count[HOTEL_MEDIUM] + 3 * count[HOTEL_LARGE]);
    words[RATING_CONSTANT] = RATING_MAX;
    const int32_t overall = std::min({attractionScore, scoreC, scoreA, scoreB, RATING_MAX});
    words[RATING_OVERALL] = static_cast<int16_t>(overall);
    return overall;
}
