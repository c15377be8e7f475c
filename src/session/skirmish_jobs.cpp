// A computer settlement's job review: what it lacks decides which work
// comes first, and its colonists are moved, one a call, to the structures
// of the jobs in that order.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/skirmish_detail.h"
#include "session/skirmish_players.h"
#include "structures/structure_manager.h"

namespace {

constexpr int16_t REVIEW_TURNS = 40;
constexpr int32_t VEGETATION_STEPS = 100;
constexpr int32_t JOBS = 20;
constexpr int32_t PEEP_SETTING_ASSIGN_JOB = 14;
constexpr int32_t JOB_STRUCTURE_SHIFT = 16;
constexpr int32_t MEDICAL_BAY = 52;
constexpr int32_t MEDICAL_BAY_CHARGED = 1000;
constexpr int32_t MOST_OF_A_TYPE = 4;
// The home-type structures: the bridge and its site.
constexpr int32_t HOME_TYPE_A = 35;
constexpr int32_t HOME_TYPE_B = 108;
constexpr int32_t HOME = -1;  // a job worked at the home-type structure
constexpr int32_t MOST_LITTER_PRIORITY = 15;

// The structures a review remembers, and how many of each type.
struct Remembered {
    int16_t type;
    int16_t most;
};
constexpr Remembered REMEMBERED[] = {{2, 2},  {15, 3}, {16, 3}, {17, 2}, {18, 3}, {26, 1},  {27, 1},  {29, 2}, {30, 2},
                                     {31, 1}, {32, 1}, {33, 1}, {34, 1}, {40, 2}, {84, 4}, {118, 3}, {126, 1}};
constexpr int32_t REMEMBERED_TYPES = static_cast<int32_t>(std::size(REMEMBERED));

// A job: where it is worked, its work category, and for its second, third
// and fourth structures the lowest rank (highest number) at which they are
// staffed too; -1 never.
struct Job {
    int16_t type;
    int16_t category;
    int8_t furtherUpToRank[3];
};
constexpr Job JOB_TABLE[JOBS] = {
    {HOME, 18, {-1, -1, -1}}, {HOME, 19, {-1, -1, -1}}, {2, 1, {1, -1, -1}},    {16, 3, {3, 1, -1}},
    {17, 4, {1, -1, -1}},     {15, 2, {3, 1, -1}},      {27, 5, {-1, -1, -1}},  {30, 9, {1, -1, -1}},
    {HOME, 20, {-1, -1, -1}}, {18, 8, {3, 1, -1}},      {26, 12, {-1, -1, -1}}, {29, 7, {1, -1, -1}},
    {31, 16, {-1, -1, -1}},   {32, 11, {-1, -1, -1}},   {33, 13, {-1, -1, -1}}, {34, 14, {-1, -1, -1}},
    {40, 6, {1, -1, -1}},     {84, 15, {2, 0, 0}},      {118, 17, {3, 1, -1}},  {126, 23, {-1, -1, -1}},
};

// What one review found among the registered structures.
struct Survey {
    int32_t slots[REMEMBERED_TYPES][MOST_OF_A_TYPE] = {};
    int32_t home = 0;
    int32_t unchargedBays = 0;

    static int32_t indexOf(int32_t type) {
        for (int32_t i = 0; i < REMEMBERED_TYPES; ++i)
            if (REMEMBERED[i].type == type) return i;
        return -1;
    }
    int32_t* of(int32_t type) {
        const int32_t i = indexOf(type);
        return i >= 0 ? slots[i] : nullptr;
    }
    // The n-th (0 first) structure the job is worked at; 0 none.
    int32_t at(int32_t type, int32_t n) {
        if (type == HOME) return n == 0 ? home : 0;
        const int32_t* s = of(type);
        return s != nullptr && n < MOST_OF_A_TYPE ? s[n] : 0;
    }
    // Forgets the structures of the type beyond what the count supports:
    // the i-th is kept while the count reaches needs[i].
    void keepWhile(int32_t type, int32_t count, std::initializer_list<int32_t> needs) {
        int32_t* s = of(type);
        int32_t i = 0;
        for (int32_t need : needs) {
            if (count < need) s[i] = 0;
            ++i;
        }
    }
};

void remember(Survey& survey, int32_t player) {
    const PlayerRecord& p = gGameSession.players[player];
    const int32_t count = std::clamp(p.registeredStructureCount, 0, REGISTERED_STRUCTURE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = p.registeredStructures[i];
        const StructureRecord* s = gStructureManager.structureAt(slot);
        if (s == nullptr || !isLiveState(s->state) || s->owner != player) continue;
        const int32_t type = s->type();
        if (type == HOME_TYPE_A || type == HOME_TYPE_B) {
            survey.home = slot;
        } else if (type == MEDICAL_BAY) {
            if (s->charge < MEDICAL_BAY_CHARGED) ++survey.unchargedBays;
        } else if (const int32_t t = Survey::indexOf(type); t >= 0) {
            // The first ones met, as many as the type takes.
            int32_t* kept = survey.slots[t];
            for (int32_t k = 0; k < REMEMBERED[t].most; ++k) {
                if (kept[k] != 0) continue;
                kept[k] = slot;
                break;
            }
        }
    }
}

// The plants near the home that a farm or a grove lives on.
void forgetUnsupported(Survey& survey, const int32_t* v) {
    survey.keepWhile(2, v[1] + v[12], {1, 7});
    survey.keepWhile(16, v[8], {1, 3, 5});
    survey.keepWhile(17, v[9], {1, 3});
    survey.keepWhile(15, v[10], {1, 3, 5});
    survey.keepWhile(30, v[5], {1, 5});
    survey.keepWhile(27, v[7] + v[3], {1});
}

int32_t byStock(int32_t stock, int32_t low, int32_t lowValue, int32_t value) {
    return stock <= low ? lowValue : value;
}

int32_t priorityOf(int32_t job, int32_t player, const Survey& survey) {
    const SkirmishPlayers& sp = gSkirmishPlayers;
    const PlayerRecord& p = gGameSession.players[player];
    const int32_t* stock = p.warehouseStockTotals;
    const int32_t* v = p.surveyTallies;
    auto doubled = [&](int32_t value, int32_t kind) { return sp.isGoodsShort(player, kind) != 0 ? value * 2 : value; };
    switch (job) {
    case 0: {
        const int64_t reserve = p.powerReserve / 100;
        const int64_t demand = p.lastPowerDemand;
        return reserve < demand ? 100 : reserve < 2 * demand ? 20 : 1;
    }
    case 1: {
        if (p.domesWithAir < p.domeCount) return 90;
        const int64_t air = p.airReserve;
        return air < 1200LL * p.domeCount ? 20 : air < 2400LL * p.domeCount ? 4 : 1;
    }
    case 2: {
        const int32_t food = stock[3];
        return doubled(food <= 0 ? 25 : food <= 2 ? 12 : food <= 8 ? 6 : 2, 3);
    }
    case 3: return doubled(byStock(stock[5], 10, 6, 3), 5);
    case 4: return doubled(byStock(stock[6], 10, 8, 4), 6);
    case 5: return doubled(byStock(stock[4], 10, 4, 2), 4);
    case 6: return doubled(doubled(1, 8), 9);
    case 7: return doubled(1, 17);
    case 8: return survey.unchargedBays > 0 ? 15 : 1;
    case 9: return doubled(1, 7);
    case 10: return doubled(1, 19);
    case 11: return doubled(1, 16);
    case 13: return doubled(1, 22);
    case 16: return 4;
    case 18: {
        const int64_t s = 6LL * v[13] + 8LL * v[6] + v[14];
        return s < 20 ? 0 : s < 40 ? 2 : s < 80 ? 12 : 20;
    }
    case 19: {
        const int32_t litter = gFlyPool.getPlayerLitterCount(player);
        return litter == 0 ? 1 : std::min(litter, MOST_LITTER_PRIORITY);
    }
    default: return 1;
    }
}

// The living colonist of the roster slot, while the roster's serial holds:
// one the job order would take.
PeepRecord* rosterColonist(const PlayerRecord& p, int32_t i) {
    PeepRecord* c = gPeepManager.peepInSlot(p.roster[i]);
    if (c == nullptr || c->serial != p.rosterSerials[i] || c->dead != 0 || c->dying != 0) return nullptr;
    return c->state == PEEP_NEW || c->state == PEEP_LIVE ? c : nullptr;
}

}  // namespace

void SkirmishPlayers::reviewJobs(int32_t player) {
    PlayerRecord* record = gGameSession.player(player);
    if (record == nullptr || player < skirmish::FIRST_PLAYER) return;
    PlayerRecord& p = *record;
    if (p.jobReviewCountdown > 0) {
        --p.jobReviewCountdown;
        return;
    }
    p.jobReviewCountdown = REVIEW_TURNS;
    const StructureRecord* home = skirmish::homeOf(p);
    // Without a home the tallies are cleared and nothing that lives on
    // plants is worked.
    gPathFinder.countVegetationKindsForPlayer(player, home != nullptr ? home->tileX : 0,
                                              home != nullptr ? home->tileY : 0, VEGETATION_STEPS);
    recountStock();

    Survey survey;
    remember(survey, player);
    forgetUnsupported(survey, p.surveyTallies);

    int32_t priority[JOBS] = {};
    for (int32_t job = 0; job < JOBS; ++job) {
        if (job > 1 && survey.at(JOB_TABLE[job].type, 0) == 0) continue;
        priority[job] = priorityOf(job, player, survey);
    }
    // A stable bubble sort by falling priority: equal priorities keep the
    // jobs' order, so every machine ranks alike.
    for (int32_t r = 0; r < JOBS; ++r) p.jobRanking[r] = static_cast<uint16_t>(r);
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int32_t r = 0; r + 1 < JOBS; ++r) {
            if (priority[p.jobRanking[r + 1]] <= priority[p.jobRanking[r]]) continue;
            std::swap(p.jobRanking[r], p.jobRanking[r + 1]);
            exchanged = true;
        }
    }
    for (int32_t r = 0; r < JOBS; ++r) {
        const int32_t job = p.jobRanking[r];
        if (priority[job] <= 0) continue;
        const Job& j = JOB_TABLE[job];
        staffJob(player, j.category, survey.at(j.type, 0), 0);
        for (int32_t k = 1; k <= 3; ++k)
            if (r <= j.furtherUpToRank[k - 1]) staffJob(player, j.category, survey.at(j.type, k), k);
    }
}

void SkirmishPlayers::staffJob(int32_t player, int32_t category, int32_t structure, int32_t n) {
    const PlayerRecord* p = gGameSession.player(player);
    const StructureRecord* s = gStructureManager.structureAt(structure);
    if (p == nullptr || s == nullptr || structure == 0 || !isLiveState(s->state)) return;
    const uint32_t tick = static_cast<uint32_t>(gGameMode.gameTick);
    int32_t met = 0;
    for (int32_t i = 0; i < ROSTER_SLOTS && met <= n; ++i) {
        PeepRecord* c = rosterColonist(*p, i);
        if (c == nullptr || c->jobStack[0] != category) continue;
        c->jobAssignTick = tick;
        ++met;
    }
    if (met > n) return;
    const int32_t code = trainingCodeForWork(category);
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* c = rosterColonist(*p, i);
        if (c == nullptr || c->jobStack[0] == category || c->jobAssignTick == tick || !c->isAvailable()) continue;
        if (code != 0 && c->getTrainingLevel(code) < 1) continue;
        // The peep-setting chore's job order, with the checks a player's
        // order meets.
        skirmish::setChoreArgs({PEEP_SETTING_ASSIGN_JOB, c->slot, static_cast<int32_t>(c->serial),
                                category | (structure << JOB_STRUCTURE_SHIFT), static_cast<int32_t>(s->serial)});
        gMultiplayerManager.runTickChore(CHORE_PEEP_SETTING, player);
        return;
    }
}
