// The tests of the events' conditions, one per EventConditionType, and
// what each shows on the objective bar when its event is the win event.
//
// Every test is made for the mission player on every machine, so that two
// machines of a network game fire the same events. A value the condition
// uses as a goods kind, a training index, a CastId or a marker number that
// lies outside its range makes the condition unsatisfied and leaves its bar
// slot empty; nothing is read outside an array.
#include "session/event_conditions.h"

#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_BRIDGE_SITE = 108;
constexpr int32_t TYPE_HIVE = 88;
constexpr int32_t TYPE_TRANSPORTER = 143;
constexpr int32_t TYPE_CODE_CONSOLE = 155;
constexpr int32_t CODE_CONSOLE_DONE = 805;
constexpr int32_t TRANSPORTER_BAR_FULL = 50;
constexpr int32_t CLEAN = 200;
constexpr int32_t FIRST_COLONIST_KIND_AFTER = 35;  // kinds below are colonists
constexpr int32_t GOODS_PLANTS = 17;
constexpr int32_t RIPE = 5;
constexpr int32_t FIRST_RIVAL = 2;
constexpr int32_t LAST_RIVAL = 4;
constexpr int32_t HIVE_PLAYER = 2;
constexpr int32_t NEIGHBOUR_PLAYER = 3;
constexpr int32_t SCORE_RATING = 4;    // the overall rating (offset 61,712)
constexpr int32_t SCORE_TOURISTS = 5;  // the tourist count (offset 61,714)

// What the bar shows for a condition: icon 0 shows nothing.
struct Bar {
    // An icon of 0 also keeps testEventCondition from touching the objective bar, so the default
    // Bar suits conditions that have nothing to show.
    int32_t icon = 0;
    int32_t current = 0;
    int32_t target = 0;
    int32_t priority = 0;
    // When set, a nonzero answer from the bar's setSlot counts as satisfied even if the test
    // itself now fails.
    bool latch = false;
};

// The default value is unsatisfied with no bar, which is what the tests return for an index or
// goods kind out of range.
struct Outcome {
    bool satisfied = false;
    Bar bar;
};

PlayerRecord& mission() { return gGameSession.players[MISSION_PLAYER]; }

bool isGoodsKind(int32_t kind) { return kind >= 0 && kind < GOODS_KIND_COUNT; }

// The counts and searches the conditions share, each made once a walk: 50
// events may ask the same stock or search ten times each. Conditions do
// not change what they count, so a count holds until an action runs.
enum CountQuery : int32_t {
    COUNT_STOCK,
    COUNT_RIPE_PLANTS,
    COUNT_ANY_OF,
    COUNT_FIRST_OF_TYPE,
    COUNT_ARMED_SILOS,
    COUNT_NO_LIVE_COLONIST,
    COUNT_FIRST_CAST_DEPARTED,
    COUNT_ROSTER_MOOD,
    COUNT_CAST_MEMBER,
    COUNT_CAST_TOGETHER,
};

// One remembered answer. The query and both arguments form the key, so a query that needs fewer
// arguments must pass a fixed value, here 0, for the rest.
struct RememberedCount {
    int32_t query, a, b, value;
};

// When the table is full, further counts are still made and returned, only not stored, so the
// limit costs time and never changes an answer.
constexpr int32_t REMEMBERED_COUNTS = 128;
RememberedCount gRemembered[REMEMBERED_COUNTS];
int32_t gRememberedCount = 0;
bool gRemembering = false;

// Returns the stored answer for the same query and arguments, or runs count and stores what it
// gives. While remembering is off it runs count every time, so a caller outside a walk gets a
// fresh value. Anything that changes the answer must be part of the key, or two different
// questions would share one value.
template <class Count>
int32_t remembered(int32_t query, int32_t a, int32_t b, Count count) {
    if (!gRemembering) return count();
    for (int32_t k = 0; k < gRememberedCount; ++k) {
        const RememberedCount& r = gRemembered[k];
        if (r.query == query && r.a == a && r.b == b) return r.value;
    }
    // count may call remembered itself, as castAllTogether does through castMember, and so add
    // entries. The room test and the index are therefore read only after it returns.
    const int32_t value = count();
    if (gRememberedCount < REMEMBERED_COUNTS) gRemembered[gRememberedCount++] = {query, a, b, value};
    return value;
}

int32_t warehouseStock(int32_t owner, int32_t kind) {
    return remembered(COUNT_STOCK, owner, kind, [&] { return gStructureManager.countWarehouseStock(owner, kind); });
}

int32_t firstOfType(int32_t owner, int32_t type) {
    return remembered(COUNT_FIRST_OF_TYPE, owner, type, [&] { return gStructureManager.findFirstOfType(owner, type); });
}

// Both types are packed into one key word: 35 and 108 become 35 * 65536 + 108 = 2293868. Pairs
// stay distinct as long as typeB lies between 0 and 65535.
bool hasAnyOf(int32_t player, int32_t typeA, int32_t typeB) {
    return remembered(COUNT_ANY_OF, player, typeA * 65536 + typeB, [&] {
               return gStructureManager.findFirstOfEitherType(player, typeA, typeB);
           }) != 0;
}

bool isLivePeep(const PeepRecord& p) { return (p.state == PEEP_NEW || p.state == PEEP_LIVE) && p.dead == 0; }

// The roster members of the mission player whose peep still has its serial.
template <class Visit>
void forEachRosterPeep(Visit visit) {
    const PlayerRecord& r = mission();
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        PeepRecord* p = gPeepManager.peepInSlot(r.roster[i]);
        if (p != nullptr && p->serial == r.rosterSerials[i]) visit(*p);
    }
}

// Walks the live peeps of one owner whose kind is below 35, in slot order from slot 1. The visitor
// returns true to go on and false to stop the walk. The bound is clamped to the array size, so a
// peepSlotBound that is too large cannot lead outside it.
template <class Visit>
void forEachLivePeepOf(int32_t owner, Visit visit) {
    const uint32_t bound = gPeepManager.peepSlotBound < PEEP_SLOTS ? gPeepManager.peepSlotBound : PEEP_SLOTS;
    for (uint32_t s = 1; s < bound; ++s) {
        PeepRecord& p = gPeepManager.peeps[s];
        if (isLivePeep(p) && p.owner == owner && p.kind < FIRST_COLONIST_KIND_AFTER && !visit(p)) return;
    }
}

Bar bar(int32_t icon, int32_t current, int32_t target, int32_t priority, bool latch) {
    return Bar{icon, current, target, priority, latch};
}

// Reaching the target exactly is enough. The bar gets the raw value, so 7 against a target of 5 is
// satisfied and is passed on as 7 of 5.
Outcome atLeast(int32_t value, int32_t target, int32_t icon, int32_t priority, bool latch) {
    return Outcome{value >= target, bar(icon, value, target, priority, latch)};
}

// A yes-or-no condition that shows as 1 of 1 when met.
Outcome flag(bool met, int32_t icon, int32_t priority) { return Outcome{met, bar(icon, met ? 1 : 0, 1, priority, false)}; }

// Gives the peep's slot, with 0 meaning that the cast member is not found.
int32_t castMember(int32_t cast) {
    return remembered(COUNT_CAST_MEMBER, cast, 0, [&] { return gPeepManager.findRosterPeepByCastId(MISSION_PLAYER, cast); });
}

// Bit cast - 1 stands for each cast number, so mask 5 asks for cast 1 and cast 3. All of them must
// be found, and no score between two of them may be negative; a score of 0 passes. Both directions
// are tested, since one peep's score for another is read separately from the reverse. An empty
// mask gives true.
bool castAllTogether(uint32_t castMask) {
    int32_t flagged[CONDITION_CAST_FLAGS];
    int32_t n = 0;
    for (int32_t cast = 1; cast <= CONDITION_CAST_FLAGS; ++cast) {
        if ((castMask >> (cast - 1) & 1u) == 0) continue;
        const int32_t peep = castMember(cast);
        if (peep == 0) return false;
        flagged[n++] = peep;
    }
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b)
            if (a != b && gPeepManager.peepInSlot(flagged[a])->getRelationshipScore(flagged[b]) < 0) return false;
    return true;
}

// The flags are gathered into a mask first so that the mask can serve as the key: conditions
// naming the same cast share one answer.
Outcome castTogether(const EventCondition& c) {
    uint32_t castMask = 0;
    for (int32_t cast = 1; cast <= CONDITION_CAST_FLAGS; ++cast)
        if (c.castFlag(cast) != 0) castMask |= 1u << (cast - 1);
    const bool all = remembered(COUNT_CAST_TOGETHER, static_cast<int32_t>(castMask), 0,
                                [&] { return castAllTogether(castMask) ? 1 : 0; }) != 0;
    // Set outside the remembered count, so a condition answered from the table still raises it.
    // Nothing here lowers it again.
    if (all) mission().missionCharactersFlag = 1;
    return Outcome{all, bar(16, all ? 1 : 0, 1, 100, true)};
}

// first is the training index, third the level needed and second the number of peeps needed: with
// 2, 3 and 50, at least three roster members must have training[2] of 50 or more. The index is
// checked before the walk because it is used directly on each peep's array.
Outcome trainedColonists(const EventCondition& c) {
    if (c.first < 0 || c.first >= TRAINING_ENTRIES) return {};
    int32_t n = 0;
    forEachRosterPeep([&](const PeepRecord& p) { n += p.training[c.first] >= c.third() ? 1 : 0; });
    return atLeast(n, c.second, 18, 100, false);
}

// The affection is tested one way only: the first peep must name the second's cast number, while
// the second need only be found in the roster.
Outcome castPair(const EventCondition& c) {
    if (c.first < 0 || c.first >= CAST_SETTINGS || c.second < 0 || c.second >= CAST_SETTINGS) return {};
    const PeepRecord* a = gPeepManager.peepInSlot(castMember(c.first));
    const bool second = castMember(c.second) != 0;
    const bool met = a != nullptr && second && a->affectionCastId == c.second;
    return Outcome{met, bar(15, met ? 1 : 0, 1, 105, true)};
}

// A missing transporter also gets a free capacity of 0, so exists has to be part of the test or
// its absence would count as full. With 12 free the bar shows 38 of 50; without a live transporter
// it shows 0 of 50.
Outcome transporterFull() {
    const StructureRecord* t = gStructureManager.structureAt(firstOfType(MISSION_PLAYER, TYPE_TRANSPORTER));
    const bool exists = t != nullptr && isLiveState(t->state);
    const int32_t free = exists ? t->getFreeCapacity() : 0;
    return Outcome{exists && free == 0, bar(32, exists ? TRANSPORTER_BAR_FULL - free : 0, TRANSPORTER_BAR_FULL, 400, false)};
}

// Without a live console the bar slot stays empty, unlike the transporter's, which shows 0.
Outcome codeConsole() {
    const StructureRecord* s = gStructureManager.structureAt(firstOfType(MISSION_PLAYER, TYPE_CODE_CONSOLE));
    if (s == nullptr || !isLiveState(s->state)) return {};
    return atLeast(s->decodeProgress, CODE_CONSOLE_DONE, 37, 700, false);
}

// Satisfied only strictly below the limit. For goods kind 17 each ripe plant adds 2 units to the
// warehouse stock: a stock of 3 with 4 ripe plants makes 11, which passes a limit of 12 but not
// one of 11. The plants are counted whoever's land they stand on, so their key needs no player.
Outcome stockBelow(const EventCondition& c) {
    if (!isGoodsKind(c.first)) return {};
    int64_t stock = warehouseStock(MISSION_PLAYER, c.first);
    if (c.first == GOODS_PLANTS) stock += remembered(COUNT_RIPE_PLANTS, 0, 0, [] {
        int32_t units = 0;
        for (int32_t s = 1; s < VEG_RECORD_SLOTS; ++s) {
            const VegRecord& r = gVegetationManager.records[s];
            if (r.state != OBJECT_FREE && r.growthStage == RIPE) units += 2;
        }
        return units;
    });
    return Outcome{stock < c.second, {}};
}

// Departed peeps do not count as remaining. The visitor returns none, so the walk ends at the
// first peep that is still there.
bool noLiveColonist() {
    bool none = true;
    forEachLivePeepOf(MISSION_PLAYER, [&](const PeepRecord& p) {
        if (p.departed == 0) none = false;
        return none;
    });
    return none;
}

// The walk stops at the first live peep with cast number 1 and takes its departed mark. If no live
// peep has that number the answer is false, so a dead one does not count as departed.
bool firstCastDeparted() {
    bool departed = false;
    forEachLivePeepOf(MISSION_PLAYER, [&](const PeepRecord& p) {
        if (p.castId() != 1) return true;
        departed = p.departed != 0;
        return false;
    });
    return departed;
}

// Bit b of the mask asks for flags[b + 1], since flag numbers start at 1: mask 5 needs flags 1 and
// 3. Bits from MISSION_FLAG_LAST upwards are ignored, and an empty mask is satisfied.
bool flagsRaised(const uint32_t (&flags)[MISSION_FLAG_WORDS], int32_t mask) {
    const uint32_t bits = static_cast<uint32_t>(mask);
    for (int32_t b = 0; b < MISSION_FLAG_LAST; ++b)
        if ((bits >> b & 1u) != 0 && flags[b + 1] == 0) return false;
    return true;
}

// Makes one condition's test and prepares its bar without touching the objective bar, which
// testEventCondition does. An unknown type is unsatisfied and shows nothing.
Outcome test(const EventCondition& c) {
    PlayerRecord& p = mission();
    const SessionTail& tail = gGameSession.tail;
    switch (c.type) {
    case CONDITION_ALWAYS:
    // No clock is read here: a timed condition passes this test exactly as an unconditional one
    // does.
    case CONDITION_TIMED: return Outcome{true, {}};
    case CONDITION_STOCK_1:
    case CONDITION_STOCK_2:
    case CONDITION_STOCK_3:
    case CONDITION_STOCK_4:
        if (!isGoodsKind(c.first)) return {};
        return atLeast(warehouseStock(MISSION_PLAYER, c.first), c.second, goodsIcon(c.first),
                       50, false);
    case CONDITION_RIVAL_STOCK_1:
    case CONDITION_RIVAL_STOCK_2:
    case CONDITION_RIVAL_STOCK_3:
    case CONDITION_RIVAL_STOCK_4: {
        if (!isGoodsKind(c.first)) return {};
        bool any = false;
        // One rival must hold the whole amount alone; stocks are not added up. Rivals holding 30,
        // 30 and 30 do not satisfy a demand for 60.
        for (int32_t r = FIRST_RIVAL; r <= LAST_RIVAL && !any; ++r)
            any = warehouseStock(r, c.first) >= c.second;
        return Outcome{any, {}};
    }
    case CONDITION_NO_BRIDGE: return Outcome{!hasAnyOf(MISSION_PLAYER, TYPE_BRIDGE, TYPE_BRIDGE_SITE), {}};
    case CONDITION_NO_COLONISTS: {
        const bool noArrivals =
            tail.arrivalListA[MISSION_PLAYER][0] == 0 && tail.arrivalListB[MISSION_PLAYER][0] == 0;
        // Colonists still due to arrive keep this unsatisfied, so a settlement whose crew has not
        // landed yet is not taken for an empty one. Looking at the first entry is enough for list
        // A, because setCrewList packs valid numbers to the front and fills the rest with 0. The
        // peeps are walked only when both lists are empty.
        return Outcome{noArrivals && remembered(COUNT_NO_LIVE_COLONIST, 0, 0, [] { return noLiveColonist() ? 1 : 0; }) != 0, {}};
    }
    case CONDITION_MISSION_FLAGS: return Outcome{flagsRaised(gMissionManager.missionFlags, c.first), {}};
    case CONDITION_STRUCTURE_STATISTIC: return atLeast(p.structureStatistic, c.first, 1, 30, true);
    case CONDITION_CAST_TOGETHER: return castTogether(c);
    case CONDITION_LITTER_CLEARED: {
        // Counts down to 0: a cleanliness of 150 leaves 50, and 200 or more satisfies the
        // condition. A negative cleanliness would leave more than 200, so the bar is capped there.
        const int32_t left = CLEAN - p.cleanliness;
        return Outcome{left <= 0, bar(19, left > CLEAN ? CLEAN : left, -1, 70, true)};
    }
    case CONDITION_VEGETATION_CLEARED:
        return Outcome{p.vegetationScore <= 0, bar(23, p.vegetationScore, -1, 70, true)};
    case CONDITION_BEACON_FOUND: {
        const FlyRecord* beacon = gFlyPool.flyInSlot(gFlyPool.findMarker78ByNumber(c.first));
        return flag(beacon != nullptr && beacon->trailCopyLevel != 0, 25, 70);
    }
    case CONDITION_TRADED_1:
    case CONDITION_TRADED_2:
    case CONDITION_TRADED_3:
    case CONDITION_TRADED_4:
        if (!isGoodsKind(c.first)) return {};
        return atLeast(tail.goodsTraded[MISSION_PLAYER][c.first], c.second, goodsIcon(c.first), 50, false);
    case CONDITION_CREDITS: return atLeast(p.credits, c.first, 12, 200, true);
    case CONDITION_TRAINED_COLONISTS: return trainedColonists(c);
    case CONDITION_ROSTER_MOOD: return atLeast(remembered(COUNT_ROSTER_MOOD, MISSION_PLAYER, 0, [] { return averageRosterMood(MISSION_PLAYER); }), c.third(), 30, 90, true);
    case CONDITION_DAMAGE_EVENTS: return Outcome{p.damageEvents >= c.first, {}};
    case CONDITION_STOCK_BELOW: return stockBelow(c);
    case CONDITION_TOURISTS: return atLeast(p.structureScores[SCORE_TOURISTS], c.first, 10, 250, true);
    case CONDITION_COLONIST_DEATHS: return atLeast(p.colonistDeaths, c.first, 10, 250, true);
    case CONDITION_COLONIST_COUNTER: return atLeast(p.colonistCounterHighest, c.first, 10, 270, true);
    case CONDITION_SETTLEMENT_RATING: return atLeast(p.structureScores[SCORE_RATING], c.first, 24, 250, true);
    case CONDITION_CAST_PAIR: return castPair(c);
    case CONDITION_TRANSPORTER_FULL: return transporterFull();
    case CONDITION_NO_HOST: return flag(gFlyPool.noHostAlive() != 0, 26, 450);
    case CONDITION_PLAYER3_NO_BRIDGE:
        return flag(!hasAnyOf(NEIGHBOUR_PLAYER, TYPE_BRIDGE, TYPE_BRIDGE_SITE), 36, 800);
    case CONDITION_NO_HIVE: return flag(firstOfType(HIVE_PLAYER, TYPE_HIVE) == 0, 27, 800);
    case CONDITION_NO_PROTORAPTORS: return flag(gPeepManager.canProtoraptorAppear() != 0, 33, 300);
    case CONDITION_NO_OROXEN: return flag(gPeepManager.canOroxAppear() != 0, 29, 310);
    case CONDITION_ARMED_SILOS:
        return atLeast(remembered(COUNT_ARMED_SILOS, MISSION_PLAYER, 0, [] { return gStructureManager.countArmedMissileSilos(MISSION_PLAYER); }), c.first, 10, 270, false);
    case CONDITION_OROX_BASE_HURT: return flag(gStructureManager.isOroxBaseHurtOrGone() != 0, 10, 320);
    // The target is in hundreds and the division drops the remainder, so a reserve of 1299 counts
    // as 12.
    case CONDITION_POWER_RESERVE: return atLeast(p.powerReserve / 100, c.first, 22, 150, true);
    case CONDITION_STRUCTURE_PROGRESS: return codeConsole();
    case CONDITION_FIRST_CAST_DEPARTED: return Outcome{remembered(COUNT_FIRST_CAST_DEPARTED, 0, 0, [] { return firstCastDeparted() ? 1 : 0; }) != 0, {}};
    case CONDITION_COLONIST_WORD: return flag(tail.colonistBehaviourWords[MISSION_PLAYER] > 0, 14, 600);
    default: return {};
    }
}

}  // namespace

// Averages the happiness of live roster members who have not departed, then divides by 100: 5000
// and 6150 average 5575 and give 55. The serial check leaves out a slot that now holds another
// peep. An unknown player or a roster with nobody to count gives 0.
int32_t averageRosterMood(int32_t player) {
    const PlayerRecord* r = gGameSession.player(player);
    if (r == nullptr) return 0;
    int64_t sum = 0;
    int32_t n = 0;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* p = gPeepManager.peepInSlot(r->roster[i]);
        if (p == nullptr || p->serial != r->rosterSerials[i] || !isLivePeep(*p) || p->departed != 0) continue;
        sum += p->happiness;
        ++n;
    }
    return n == 0 ? 0 : static_cast<int32_t>(sum / n / 100);
}

// Either call empties the table. Calling it with true while it is already on therefore drops old
// counts, which is needed once an action may have changed what was counted.
void rememberConditionCounts(bool on) {
    gRemembering = on;
    gRememberedCount = 0;
}

// The event and condition numbers index the arrays directly, so the caller must keep them in
// range. Without feedBar, or with no icon, the plain test decides. Otherwise the slot is updated
// first and its answer can keep a latching condition satisfied: credits that met the target and
// were then spent still pass if setSlot returns nonzero.
bool testEventCondition(int32_t event, int32_t j, bool feedBar) {
    MissionManager& m = gMissionManager;
    const EventCondition& c = m.events[event].conditions[j];
    const Outcome o = test(c);
    if (!feedBar || o.bar.icon == 0) return o.satisfied;
    const int32_t latched = m.objectiveBar.setSlot(event, j, o.bar.icon, o.bar.current, o.bar.target,
                                                   o.satisfied ? 1 : 0, o.bar.latch ? 1 : 0, 0, o.bar.priority);
    return o.satisfied || (o.bar.latch && latched != 0);
}

// A type with no loss reason of its own gives -1, which the caller must tell apart from a real
// reason.
int32_t conditionLossReason(int32_t type) {
    switch (type) {
    case CONDITION_ALWAYS:
    case CONDITION_TIMED: return LOSS_TIMED;
    case CONDITION_NO_BRIDGE: return LOSS_NO_BRIDGE;
    case CONDITION_NO_COLONISTS: return LOSS_NO_COLONISTS;
    case CONDITION_FIRST_CAST_DEPARTED: return LOSS_FIRST_CHARACTER;
    default: return -1;
    }
}
