// The load check of the session's records and tail. A saved game, a map or
// a resynchronisation chore may carry any bytes: every count, list entry,
// index and slot that later code uses to index an array is brought into
// range here, before the game runs, identically on every machine. Each
// kind of repair is reported once per check on standard error.
#include <cstdio>
#include <initializer_list>

#include "flies/fly_pool.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"
#include "session/session_statistics.h"
#include "structures/goods.h"
#include "structures/robot_recipes.h"
#include "structures/structure_record.h"

namespace {

constexpr uint16_t EMPTY_LIST_ENTRY = 65535;
// Far above any reserve, demand or counter a settlement reaches (the
// reserves' full scales are some hundred thousand), and far enough below
// the 32-bit limit that the reserves' sums and products cannot overflow.
constexpr int64_t MOST_RESERVE_WORD = 1 << 24;

class Repairs {
public:
    // True when the value had to be repaired; the first repair of each
    // field is reported.
    bool note(bool bad, const char* field, int32_t player, int64_t value) {
        if (!bad) return false;
        ++count_;
        for (int32_t i = 0; i < reportedCount_; ++i)
            if (reported_[i] == field) return true;
        if (reportedCount_ < MAX_REPORTED) reported_[reportedCount_++] = field;
        std::fprintf(stderr, "nembrel: session: %s %lld of player %d out of range, repaired\n", field,
                     static_cast<long long>(value), static_cast<int>(player));
        return true;
    }
    int32_t count() const { return count_; }

private:
    static constexpr int32_t MAX_REPORTED = 64;
    const char* reported_[MAX_REPORTED] = {};
    int32_t reportedCount_ = 0;
    int32_t count_ = 0;
};

template <class T>
void keepWithin(Repairs& r, T& value, int64_t low, int64_t high, int64_t repaired, const char* field, int32_t player) {
    const int64_t v = static_cast<int64_t>(value);
    if (r.note(v < low || v > high, field, player, v)) value = static_cast<T>(repaired);
}

// A slot into an array of `slots` records (slot 0 means none), with its
// serial cleared when the slot goes.
// A count held inside its array: below it 0, above it the array's end.
template <class T>
void keepCount(Repairs& r, T& value, int64_t high, const char* field, int32_t player) {
    const int64_t v = static_cast<int64_t>(value);
    if (r.note(v < 0 || v > high, field, player, v)) value = static_cast<T>(v < 0 ? 0 : high);
}

template <class Slot, class Serial>
void keepSlot(Repairs& r, Slot& slot, Serial& serial, int32_t slots, const char* field, int32_t player) {
    const int64_t v = static_cast<int64_t>(slot);
    if (!r.note(v < 0 || v >= slots, field, player, v)) return;
    slot = 0;
    serial = 0;
}

template <class Slot>
void keepSlot(Repairs& r, Slot& slot, int32_t slots, const char* field, int32_t player) {
    const int64_t v = static_cast<int64_t>(slot);
    if (r.note(v < 0 || v >= slots, field, player, v)) slot = 0;
}

// A request list holds each open request once, in its order, packed at
// the front with its count: an entry naming no open request, or one named
// already, becomes empty, and an open request missing from the list joins
// it at the end, so that it is served and freed like the others.
template <class IsOpen>
void checkRequestList(Repairs& r, uint16_t* list, int16_t& count, int32_t entries, IsOpen isOpen, const char* field,
                      int32_t player) {
    bool listed[DROID_REQUEST_SLOTS] = {};
    int32_t kept = 0;
    for (int32_t i = 0; i < entries; ++i) {
        const uint16_t e = list[i];
        if (e == EMPTY_LIST_ENTRY) continue;
        if (r.note(e < 1 || e >= entries || !isOpen(e) || listed[e], field, player, e)) continue;
        listed[e] = true;
        list[kept++] = e;
    }
    for (int32_t slot = 1; slot < entries; ++slot) {
        if (listed[slot] || !isOpen(slot)) continue;
        r.note(true, field, player, slot);
        list[kept++] = static_cast<uint16_t>(slot);
    }
    for (int32_t i = kept; i < entries; ++i) list[i] = EMPTY_LIST_ENTRY;
    count = static_cast<int16_t>(kept);
}

bool isRequestGoodsKind(int32_t kind) {
    return (kind >= 0 && kind <= 34) || (kind >= GOODS_COMPOUND_FIRST && kind <= GOODS_COMPOUND_LAST);
}

void checkRequests(Repairs& r, PlayerRecord& p, int32_t n) {
    keepCount(r, p.droidRequestCount, DROID_REQUEST_SLOTS - 1, "droid request count", n);
    keepCount(r, p.repairCount, REPAIR_REQUEST_SLOTS - 1, "repair count", n);
    for (DroidRequest& q : p.droidRequests) {
        if (r.note(q.state != 0 && q.state != 2, "droid request state", n, q.state)) q = DroidRequest{};
        // Directions: a delivery, a collection or cancelled.
        const uint16_t d = q.direction;
        if (r.note(d != 0 && d != 1 && d != 65535, "droid request direction", n, d)) q = DroidRequest{};
        if (r.note(!isRequestGoodsKind(q.goodsKind), "droid request goods kind", n, q.goodsKind)) q = DroidRequest{};
        keepSlot(r, q.structure, q.structureSerial, STRUCTURE_SLOTS, "droid request structure", n);
        keepSlot(r, q.droid, q.droidSerial, FLY_SLOTS, "droid request cargo droid", n);
    }
    for (RepairRequest& q : p.repairRequests) {
        if (r.note(q.state != 0 && q.state != 2, "repair request state", n, q.state)) q = RepairRequest{};
        if (r.note(q.targetKind > 1, "repair request target kind", n, q.targetKind)) q = RepairRequest{};
        const int32_t targets = q.targetKind != 0 ? ROBOT_SLOTS : STRUCTURE_SLOTS;
        keepSlot(r, q.target, q.targetSerial, targets, "repair request target", n);
        keepSlot(r, q.craft, q.craftSerial, FLY_SLOTS, "repair request craft", n);
    }
    checkRequestList(
        r, p.droidRequestList, p.droidRequestCount, DROID_REQUEST_SLOTS,
        [&p](int32_t slot) { return p.droidRequests[slot].state != 0; }, "droid request list entry", n);
    checkRequestList(
        r, p.repairList, p.repairCount, REPAIR_REQUEST_SLOTS,
        [&p](int32_t slot) { return p.repairRequests[slot].state != 0; }, "repair list entry", n);
}

// The survey's progress and the rating's scores (the tourist count, the
// hotel capacity and the spare word are counts of their own).
void checkStatistics(Repairs& r, PlayerRecord& p, int32_t n) {
    keepWithin(r, p.surveyProgress, 0, SURVEY_FINISHED, SURVEY_FINISHED, "survey progress", n);
    for (int32_t w : {RATING_SCORE_A, RATING_ATTRACTION, RATING_SCORE_B, RATING_SCORE_C, RATING_OVERALL,
                      RATING_FLAGGED_ATTRACTION, RATING_CONSTANT})
        keepWithin(r, p.structureScores[w], 0, RATING_MAX, 0, "rating word", n);
}

void checkPlayer(Repairs& r, PlayerRecord& p, int32_t n) {
    const int32_t kind = p.playerKind;
    if (r.note(kind != PLAYER_KIND_PERSON && kind != PLAYER_KIND_ALIEN_HIVE && kind != PLAYER_KIND_COMPUTER,
               "player kind", n, kind))
        p.playerKind = PLAYER_KIND_PERSON;
    checkRequests(r, p, n);
    checkStatistics(r, p, n);
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i)
        keepSlot(r, p.roster[i], p.rosterSerials[i], PEEP_SLOTS, "roster slot", n);
    keepWithin(r, p.registeredStructureCount, 0, REGISTERED_STRUCTURE_SLOTS, 0, "registered structure count", n);
    keepWithin(r, p.registeredListStart, 0, REGISTERED_STRUCTURE_SLOTS - 1, 0, "registered list start", n);
    for (uint16_t& slot : p.registeredStructures) keepSlot(r, slot, STRUCTURE_SLOTS, "registered structure", n);
    keepWithin(r, p.productionEntryCount, 0, PRODUCTION_ENTRY_SLOTS, 0, "production entry count", n);
    keepSlot(r, p.homeStructure, p.homeStructureSerial, STRUCTURE_SLOTS, "home structure", n);
    keepSlot(r, p.bridgeCacheSlot, p.bridgeCacheSerial, STRUCTURE_SLOTS, "bridge", n);
    keepWithin(r, p.periodicPick, 0, 12, 0, "periodic pick", n);
    keepWithin(r, p.ticksSincePeriodicPick, 0, 1199, 0, "periodic pick counter", n);
    keepWithin(r, p.hoursSincePayday, 0, 3, 0, "wage counter", n);
    // The reserves and what draws on them never fall below 0 in a game.
    keepCount(r, p.powerReserve, MOST_RESERVE_WORD, "power reserve", n);
    keepCount(r, p.airReserve, MOST_RESERVE_WORD, "air reserve", n);
    keepCount(r, p.airNominal, MOST_RESERVE_WORD, "air nominal level", n);
    keepCount(r, p.powerHandedOut, MOST_RESERVE_WORD, "power handed out", n);
    keepCount(r, p.lastPowerDemand, MOST_RESERVE_WORD, "power demand", n);
    keepCount(r, p.powerDeficit, MOST_RESERVE_WORD, "power deficit", n);
    keepCount(r, p.airConsumers, MOST_RESERVE_WORD, "air consumers", n);
    keepCount(r, p.airEmptyCounter, MOST_RESERVE_WORD, "air empty counter", n);
}

void checkTail(Repairs& r, SessionTail& t) {
    keepWithin(r, t.tradeListCount, 0, 35, 0, "trade list count", 0);
    keepWithin(r, t.historyIndex, 0, HISTORY_MOST_SAMPLES, 0, "hourly history index", 0);
    keepCount(r, t.historyCount, HISTORY_MOST_SAMPLES, "hourly history count", 0);
    keepWithin(r, t.producedHistoryIndex, 0, HISTORY_MOST_SAMPLES, 0, "four-hourly history index", 0);
    keepCount(r, t.producedHistoryCount, HISTORY_MOST_SAMPLES, "four-hourly history count", 0);
    keepWithin(r, t.powerHistoryIndex, 0, RESERVE_RING_SAMPLES - 1, 0, "power history index", 0);
    keepWithin(r, t.airHistoryIndex, 0, RESERVE_RING_SAMPLES - 1, 0, "air history index", 0);
    keepWithin(r, t.hour, 0, HOURS_PER_DAY - 1, 0, "hour", 0);
    for (int32_t n = 0; n < PLAYER_RECORDS; ++n) {
        for (RobotOrder& o : t.robotOrders[n]) {
            if (r.note(o.recipe != 0 && !isRobotRecipe(o.recipe), "robot order recipe", n, o.recipe)) o = RobotOrder{};
            keepSlot(r, o.structure, o.structureSerial, STRUCTURE_SLOTS, "robot order structure", n);
            keepSlot(r, o.plant, o.plantSerial, STRUCTURE_SLOTS, "robot order plant", n);
        }
    }
}

}  // namespace

int32_t GameSession::checkAfterLoad() {
    Repairs r;
    for (int32_t n = 0; n < PLAYER_RECORDS; ++n) checkPlayer(r, players[n], n);
    checkTail(r, tail);
    keepWithin(r, cycleStep, 0, CYCLE_STEPS - 1, 0, "cycle step", 0);
    return r.count();
}
