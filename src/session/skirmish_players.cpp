// The computer players' turns: the census of a new game, the rebuilding of
// the recorded layout, the trade step, the threat and the hive check, and
// the lists and counts the rest of the game keeps for them.
#include "session/skirmish_players.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/skirmish_detail.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

// Holds the computer players' logic between two outside drivers: the building tick, which fills a
// list of structures for each player, and the world tick, which calls update. A census first turns
// each placed base into production entries and razes it, and the players' turns then put it back
// entry by entry. Almost all state lives in the player records of gGameSession, so the class
// itself carries none. Building and trading set chore arguments and run a chore handler instead of
// changing the map or the credits here. Trading needs a fresh stock count, which it makes itself.
SkirmishPlayers gSkirmishPlayers;

// A zero row is harmless to its two readers in different ways: a zero divisor makes the pick
// return 0, while zero allowance turns let the allowance grow on every turn. The test there is
// "greater than", so 1 means a growth every 2nd turn and 5 every 6th.
const SkirmishKindRow SkirmishPlayers::KIND_TABLE[10] = {
    {0, 0, 0}, {1, 10, 6}, {5, 10, 2}, {0, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0},  {0, 0, 0},  {0, 0, 0}, {0, 0, 0},
};

namespace {

constexpr int32_t RUNNING_MISSION_STATE = 14;
using skirmish::FIRST_PLAYER;
using skirmish::homeStands;
using skirmish::LAST_PLAYER;
using skirmish::setChoreArgs;
constexpr int32_t FIRST_COMPUTER_PLAYER = 2;
// Above this many structures in use no computer player rebuilds.
constexpr int32_t REBUILD_STRUCTURE_LIMIT = 2980;
// Both countdowns are in the player's own turns, one each quarter of an hour, and only fall on
// turns when rebuildStep reaches the entry.
constexpr int16_t BUILT_COUNTDOWN = 10;
constexpr int16_t FAILED_COUNTDOWN = 20;
// The step itself sets this and the next 20 turns count it down, so trade comes on every 21st
// turn.
constexpr int16_t TRADE_TURNS = 20;
constexpr int32_t THREAT_MOST = 10;
constexpr int32_t THREAT_ATTACKS = 7;
constexpr int32_t WAREHOUSE_TYPE = 11;
constexpr int32_t STOCK_KINDS = 23;
constexpr int32_t KEEP_LEVEL_KINDS = 22;
constexpr int32_t TRADE_UNITS = 10;
constexpr int32_t TRADE_BUY = 1;
constexpr int32_t TRADE_SELL = 0;
constexpr int32_t FOOD = 3;
constexpr int32_t KIND_SEVEN = 7;
// Counted in trade steps, not in turns: the test is "greater than", so food is bought from the
// 11th step in a row without it.
constexpr int32_t FOODLESS_TURNS = 10;
constexpr int32_t SHORT_OF_SEVEN_TURNS = 5;
// The placed items a census leaves for last and takes from everyone but
// player 1.
constexpr int32_t KEPT_ITEM_FIRST = 480;
constexpr int32_t KEPT_ITEM_LAST = 482;
using skirmish::HOME_CENTRE_OFFSET;
// How near the home's centre a peep counts as at home.
constexpr int32_t AT_HOME_LEVEL = 4;

// The census calls a player a hive when the first live structure it meets is one of these. Of them
// only 88 and 91 can be on the registered list, the others being unlisted types.
bool isHiveType(int32_t type) {
    switch (type) {
    case 88: case 89: case 90: case 91: case 92: case 110: return true;
    default: return false;
    }
}

// The types the building tick does not put on a computer player's list.
bool isUnlistedType(int32_t t) {
    return t == 10 || t == 12 || (t >= 19 && t <= 24) || (t >= 36 && t <= 39) || t == 41 || (t >= 75 && t <= 86) ||
           t == 89 || t == 90 || (t >= 92 && t <= 96) || (t >= 98 && t <= 104) || t == 106 ||
           (t >= 109 && t <= 112) || t == 116;
}

// What a settlement's creatures go for; a hive's go for its own kind.
bool isPickedType(int32_t kind, int32_t t) {
    // Types 89, 90, 92 and 110 are hive types too, but registerStructure never lists them, so the
    // pick could not meet them.
    if (kind == PLAYER_KIND_ALIEN_HIVE) return t == 88 || t == 91;
    // Only membership counts; the order of the table has no effect on which structure is picked.
    static constexpr int16_t TYPES[] = {108, 1,  2,  5,  9,  17, 18, 16, 15,  27,  28, 33, 34, 87, 97, 107, 71,
                                        29,  118, 4, 6,  7,  11, 13, 14, 25,  26,  30, 31, 32, 40, 52, 66, 67,
                                        68,  69, 117, 70, 72, 73, 74, 105, 145, 53, 54, 55, 59};
    if ((t >= 42 && t <= 51) || (t >= 60 && t <= 65) || (t >= 147 && t <= 151)) return true;
    return std::find(std::begin(TYPES), std::end(TYPES), t) != std::end(TYPES);
}

// Checks the number only, not the kind: player 1 gets a record here as well, and record 0 never
// does. Callers that must leave out a person test playerKind themselves.
PlayerRecord* computerRecord(int32_t player) {
    return player >= 1 && player < PLAYER_RECORDS ? &gGameSession.players[player] : nullptr;
}

// Null for a kind outside 1-10, which callers must test before they read the row. The 10 has to
// match the size of KIND_TABLE.
const SkirmishKindRow* kindRow(int32_t kind) {
    return kind >= 1 && kind <= 10 ? &SkirmishPlayers::KIND_TABLE[kind - 1] : nullptr;
}

// Decides both how a structure is razed and whether its entry is one tryEntry passes over. A type
// without a definition counts as an ordinary one.
bool isMissionOnly(const StructureRecord& s) {
    const StructureTypeDef* d = structureTypeDef(s.type());
    return d != nullptr && d->tag1045Flag != 0;
}

// A structure of a placed base taken away: one a mission builds goes as
// it is, any other with its links' footprints refreshed and forced.
void raze(int32_t slot) {
    StructureManager& sm = gStructureManager;
    if (isMissionOnly(sm.records[slot])) {
        sm.demolish(slot, 0);
        return;
    }
    sm.refreshFootprintsWithLinks(slot);
    sm.demolish(slot, 1);
}

bool isKeptItem(int32_t item) { return item >= KEPT_ITEM_FIRST && item <= KEPT_ITEM_LAST; }


// The handler expects the mode first and the player second. Callers here ignore the result, so a
// refused trade simply uses up that trade step.
int32_t trade(int32_t player, int32_t mode, int32_t kind) {
    setChoreArgs({mode, player, kind, TRADE_UNITS});
    return gMultiplayerManager.runTickChore(CHORE_TRADE_GOODS, player);
}

// Bought only when the credits pay ten at the player's buy price.
void buyIfAffordable(int32_t player, int32_t kind) {
    const PlayerRecord& p = gGameSession.players[player];
    // Widened to 64 bits before multiplying so a high price cannot overflow. At a price of 30 the
    // player needs 300 credits; with 299 nothing is bought and nothing else is tried in that step.
    const int64_t cost = static_cast<int64_t>(TRADE_UNITS) * p.goodsPrices[kind].buy;
    if (p.credits >= cost) trade(player, TRADE_BUY, kind);
}

}  // namespace

// Slots are appended in the order of the calls, and a full list drops further ones. The list has
// to be emptied with clearStructureList before it is filled anew, or slots would stand in it
// twice.
void SkirmishPlayers::registerStructure(int32_t slot) {
    const StructureRecord* s = gStructureManager.structureAt(slot);
    if (s == nullptr || isUnlistedType(s->type())) return;
    PlayerRecord* p = computerRecord(s->owner);
    if (p == nullptr || p->registeredStructureCount < 0 || p->registeredStructureCount >= REGISTERED_STRUCTURE_SLOTS)
        return;
    p->registeredStructures[p->registeredStructureCount++] = static_cast<uint16_t>(slot);
}

void SkirmishPlayers::clearStructureList(int32_t player) {
    PlayerRecord* p = computerRecord(player);
    if (p != nullptr) p->registeredStructureCount = 0;
}

void SkirmishPlayers::noteAttack(int32_t victim, int32_t attacker) {
    PlayerRecord* p = computerRecord(victim);
    if (p == nullptr || attacker <= 0 || attacker == victim) return;
    ++p->attacksSuffered;
}

void SkirmishPlayers::coolDownWar(int32_t player) {
    PlayerRecord* p = computerRecord(player);
    if (p != nullptr && p->warLevel > 0) --p->warLevel;
}

// A player number without a record cannot be a hive, so such a pair counts as hostile.
int32_t SkirmishPlayers::areHostile(int32_t a, int32_t b) const {
    if (a == b) return 0;
    const PlayerRecord* pa = gGameSession.player(a);
    const PlayerRecord* pb = gGameSession.player(b);
    const bool bothHives = pa != nullptr && pb != nullptr && pa->playerKind == PLAYER_KIND_ALIEN_HIVE &&
                           pb->playerKind == PLAYER_KIND_ALIEN_HIVE;
    return bothHives ? 0 : 1;
}

int32_t SkirmishPlayers::areHostileOrForced(int32_t a, int32_t b, int32_t force) const {
    return force != 0 ? 1 : areHostile(a, b);
}

// Each call moves the player's stored offset on by one, even when nothing is found, so repeated
// calls with the same k start at different places. From there the whole list is walked once,
// wrapping at its end, and the first live structure of a suitable type with a reachable ring tile
// wins.
int32_t SkirmishPlayers::pickListedStructure(int32_t player, int32_t k, int32_t mode, int32_t peep) {
    PlayerRecord* p = computerRecord(player);
    if (p == nullptr || p->playerKind == PLAYER_KIND_PERSON) return 0;
    const int32_t count = p->registeredStructureCount;
    if (count <= 0 || count > REGISTERED_STRUCTURE_SLOTS) return 0;
    // A kind without a divisor (one read from a damaged record) picks
    // nothing rather than divide by zero.
    const SkirmishKindRow* row = kindRow(p->playerKind);
    if (row == nullptr || row->pickDivisor == 0) return 0;
    const int64_t step = count / row->pickDivisor;
    int32_t& offset = p->registeredListStart;
    offset = offset >= 0 && offset < count - 1 ? offset + 1 : 0;
    // With 20 entries and a divisor of 6 the step is 3; k = 2 and an offset of 1 start at 7, and
    // the walk covers 7 to 19, then 0 to 6. A list shorter than the divisor has step 0, and only
    // the offset spreads the callers.
    int64_t at = (step * k + offset) % count;
    // The remainder takes the sign of the dividend, so a negative k would otherwise index before
    // the list.
    if (at < 0) at += count;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = p->registeredStructures[(at + i) % count];
        const StructureRecord* s = gStructureManager.structureAt(slot);
        // The list only holds slot numbers noted earlier, so the structure may have gone since and
        // is checked again.
        if (s == nullptr || !isLiveState(s->state) || !isPickedType(p->playerKind, s->type())) continue;
        int32_t x = 0;
        int32_t y = 0;
        if (gStructureManager.findRingTileNearPeep(slot, peep, mode, &x, &y) != 0) return slot;
    }
    return 0;
}

// Entries are appended in slot order, which later is the order of rebuilding. The item and the
// position must be copied before raze takes the structure away. Kept items are recorded in the
// first pass like the rest but stay standing until the second, which also takes those of owner 0.
void SkirmishPlayers::censusStructures() {
    PlayerRecord* players = gGameSession.players;
    for (int32_t n = 0; n < PLAYER_RECORDS; ++n) {
        players[n].homeStructure = 0;
        players[n].homeStructureSerial = 0;
    }
    bool met[PLAYER_RECORDS] = {};
    StructureManager& sm = gStructureManager;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& s = sm.records[slot];
        if (!isLiveState(s.state) || s.owner < FIRST_COMPUTER_PLAYER || s.owner > LAST_PLAYER) continue;
        PlayerRecord& p = players[s.owner];
        // Only the first live structure of each player sets its kind; later ones do not change it.
        if (!met[s.owner]) {
            met[s.owner] = true;
            p.playerKind = isHiveType(s.type()) ? PLAYER_KIND_ALIEN_HIVE : PLAYER_KIND_COMPUTER;
        }
        // The table holds 500 entries; a base with more build items keeps
        // the first 500 rather than write over the fields after it.
        const int32_t item = s.buildItemId;
        if (item != 0 && p.productionEntryCount >= 0 && p.productionEntryCount < PRODUCTION_ENTRY_SLOTS) {
            ProductionEntry& e = p.productionEntries[p.productionEntryCount++];
            e.item = static_cast<int16_t>(item);
            e.x = static_cast<uint16_t>(s.tileX);
            e.y = static_cast<uint16_t>(s.tileY);
            e.state = isMissionOnly(s) ? PRODUCTION_MISSION_ONLY : PRODUCTION_RECORDED;
        }
        if (!isKeptItem(item)) raze(slot);
    }
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& s = sm.records[slot];
        if (isLiveState(s.state) && isKeptItem(s.buildItemId) && s.owner != 1) raze(slot);
    }
}

// Work is spread by player number: the survey falls on tick 0 of the quarter and player n's turn
// on tick n, so no two players take a turn on the same tick. The options go by number, not by
// kind: one admits player 2, the other players 3 and up.
void SkirmishPlayers::update() {
    if (gGameMode.state != RUNNING_MISSION_STATE) return;
    GameSession& session = gGameSession;
    if (session.tail.ticksInQuarter == 0) surveyHostileUnits();
    const bool latePlayers = *session.gameOption(GAME_OPTION_LATE_PLAYERS) != 0;
    const bool hivePlayer = *session.gameOption(GAME_OPTION_HIVE_PLAYER) != 0;
    for (int32_t n = FIRST_PLAYER; n <= LAST_PLAYER; ++n) {
        const PlayerRecord& p = session.players[n];
        if (p.playerKind == PLAYER_KIND_PERSON || p.standDown != 0) continue;
        if (n >= 3 && !latePlayers) continue;
        if (n == 2 && !hivePlayer) continue;
        const bool hive = p.playerKind == PLAYER_KIND_ALIEN_HIVE;
        if (hive) breedingUpkeep(n);
        // The turn comes before the hourly work, so when both fall on one tick the threat is
        // judged after the turn has lowered the attack count.
        if (session.tail.ticksInQuarter == static_cast<uint32_t>(n)) takeTurn(n);
        if (session.tail.ticksInHour == static_cast<uint32_t>(n)) {
            if (hive)
                setBreedingAims(n);
            else if (p.playerKind == PLAYER_KIND_COMPUTER)
                updateThreat(n);
        }
    }
}

void SkirmishPlayers::takeTurn(int32_t player) {
    PlayerRecord& p = gGameSession.players[player];
    // A hive player is over once its hive is gone.
    if (p.playerKind == PLAYER_KIND_ALIEN_HIVE && !homeStands(p)) {
        gStructureManager.condemnAllOfOwner(player);
        gFlyPool.killFliesOfOwner(player);
        return;
    }
    rebuildStep(player);
    if (p.attacksSuffered > 0) --p.attacksSuffered;
    if (p.playerKind == PLAYER_KIND_COMPUTER) {
        reviewJobs(player);
        tradeStep(player);
    }
}

// Walks the entries from the start, as far as the allowance reaches, and stops after the first one
// built, so a turn builds one structure at most. Failed attempts do not stop it. Early entries
// therefore come first, and entries behind a successful build are not looked at that turn, nor do
// their countdowns fall.
void SkirmishPlayers::rebuildStep(int32_t player) {
    PlayerRecord& p = gGameSession.players[player];
    const int32_t allowance = std::min(p.rebuildAllowance, PRODUCTION_ENTRY_SLOTS);
    for (int32_t e = 0; e < allowance; ++e) {
        // Entries are filled without gaps, so item 0 marks the end of the list.
        if (p.productionEntries[e].item == 0) break;
        if (tryEntry(player, e) != 0) break;
    }
    const SkirmishKindRow* row = kindRow(p.playerKind);
    ++p.rebuildTurnCounter;
    if (row != nullptr && p.rebuildTurnCounter > row->allowanceTurns) {
        p.rebuildTurnCounter = 0;
        if (p.rebuildAllowance < PRODUCTION_ENTRY_SLOTS) ++p.rebuildAllowance;
    }
}

// An entry is skipped while it waits after a failure or while its structure stands; otherwise it
// is built, and the outcome sets its state and the next wait. A recorded entry has no wait and is
// tried at once.
int32_t SkirmishPlayers::tryEntry(int32_t player, int32_t entry) {
    PlayerRecord& p = gGameSession.players[player];
    ProductionEntry& e = p.productionEntries[entry];
    if (e.state == PRODUCTION_MISSION_ONLY) return 0;
    if (e.state == PRODUCTION_FAILED && e.countdown > 0) {
        --e.countdown;
        return 0;
    }
    // Leaves the state alone, so an entry held back by the limit is not marked as failed and can
    // be tried as soon as the number drops.
    if (gStructureManager.liveCount > REBUILD_STRUCTURE_LIMIT) return 0;
    if (e.state == PRODUCTION_BUILT) {
        const int32_t type = itemIdToStructureType(e.item);
        if (MapView::isOnMap(e.x, e.y) != 0) {
            const int32_t standing = gMapGrid.structureIndex[MapView::tileToSlot(e.x, e.y)];
            const StructureRecord* s = gStructureManager.structureAt(standing);
            // The countdown does not fall while the structure stands. It begins once the structure
            // is gone: ten turns pass, and the next one rebuilds, unless rebuildOverride skips the
            // wait.
            if (s != nullptr && isLiveState(s->state) && s->type() == type) return 0;
        }
        if (p.rebuildOverride == 0 && e.countdown > 0) {
            --e.countdown;
            return 0;
        }
    }
    if (buildEntry(player, entry) != 0) {
        e.state = PRODUCTION_BUILT;
        e.countdown = BUILT_COUNTDOWN;
        return 1;
    }
    e.state = PRODUCTION_FAILED;
    e.countdown = FAILED_COUNTDOWN;
    return 0;
}

// A type without a definition is sent with footprint 0, leaving the decision to the handler.
int32_t SkirmishPlayers::buildEntry(int32_t player, int32_t entry) {
    const ProductionEntry& e = gGameSession.players[player].productionEntries[entry];
    const StructureTypeDef* d = structureTypeDef(itemIdToStructureType(e.item));
    const int32_t footprint = d != nullptr ? d->footprint : 0;
    setChoreArgs({e.x, e.y, e.item, footprint, 0, 0});
    return gMultiplayerManager.runTickChore(CHORE_BUILD_STRUCTURE, player);
}

// Rebuilds the totals of all players, not just the one trading. Only goods in live warehouses
// count, so stock held in other structures is not seen by the trade step.
void SkirmishPlayers::recountStock() {
    for (PlayerRecord& p : gGameSession.players)
        std::memset(p.warehouseStockTotals, 0, sizeof p.warehouseStockTotals);
    gMissionManager.computeKeepLevels();
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& s = gStructureManager.records[slot];
        if (!isLiveState(s.state) || s.type() != WAREHOUSE_TYPE || s.owner < 0 || s.owner >= PLAYER_RECORDS)
            continue;
        int32_t* totals = gGameSession.players[s.owner].warehouseStockTotals;
        for (int32_t k = 0; k < STOCK_KINDS; ++k) totals[k] += s.goods[k];
    }
}

int32_t SkirmishPlayers::isGoodsShort(int32_t player, int32_t kind) const {
    const PlayerRecord* p = computerRecord(player);
    if (p == nullptr || kind < 0 || kind >= KEEP_LEVEL_KINDS) return 0;
    const int32_t keep = p->keepLevels[kind];
    // A negative level means none is set. With a level of 15, a stock of 14 is short and 15 is
    // not.
    return keep >= 0 && keep > p->warehouseStockTotals[kind] ? 1 : 0;
}

// At most one trade is attempted per step, by priority: kind 7 under threat, then food after long
// lack, then a sale, and kind 7 again if it has been short for five steps or more. A purchase the
// credits cannot pay does not fall through to a sale.
void SkirmishPlayers::tradeStep(int32_t player) {
    PlayerRecord& p = gGameSession.players[player];
    if (p.tradeCountdown > 0) {
        --p.tradeCountdown;
        return;
    }
    p.tradeCountdown = TRADE_TURNS;
    recountStock();
    const int32_t* stock = p.warehouseStockTotals;
    p.tradeTurnsWithoutFood = stock[FOOD] < 1 ? static_cast<uint16_t>(p.tradeTurnsWithoutFood + 1) : 0;
    if (stock[KIND_SEVEN] > 0 || p.shortageMarkKind7 == 0)
        p.tradeTurnsShortOfKind7 = 0;
    else
        ++p.tradeTurnsShortOfKind7;
    // Cleared after it is read, so the next step counts a shortage only if the mark has been set
    // again in between.
    p.shortageMarkKind7 = 0;
    if (p.threat >= 1 && stock[KIND_SEVEN] <= 0) {
        buyIfAffordable(player, KIND_SEVEN);
    } else if (p.tradeTurnsWithoutFood > FOODLESS_TURNS) {
        buyIfAffordable(player, FOOD);
    } else if (p.tradeTurnsShortOfKind7 < SHORT_OF_SEVEN_TURNS) {
        // The kinds offered in order, with the stock each needs first.
        struct Offer {
            int32_t kind;
            int32_t least;
        };
        // The order is the priority, and the first kind that passes both tests ends the search.
        // Kinds 3 and 7 ask for more than the ten units of a sale: from 20 and 11 they leave 10
        // and 1.
        static constexpr Offer OFFERS[] = {{3, 20}, {4, 10},  {5, 10},  {6, 10},  {7, 11},  {8, 10},
                                           {9, 10}, {16, 10}, {17, 10}, {18, 10}, {19, 10}, {22, 10}};
        for (const Offer& o : OFFERS) {
            if (stock[o.kind] < o.least) continue;
            // Kind 22 has no keep level: nothing holds it back.
            const int32_t keep = o.kind < KEEP_LEVEL_KINDS ? p.keepLevels[o.kind] : -1;
            if (keep >= 0 && keep > stock[o.kind]) continue;
            trade(player, TRADE_SELL, o.kind);
            break;
        }
    } else {
        buyIfAffordable(player, KIND_SEVEN);
    }
}

// Runs hourly, while the attack count loses one each quarter. A count of 10 raises the threat now;
// without new attacks it is 6 an hour later and the threat falls again. The threat stays within 0
// to 10 and is frozen while the home is gone.
void SkirmishPlayers::updateThreat(int32_t player) {
    PlayerRecord& p = gGameSession.players[player];
    if (!homeStands(p)) return;
    if (p.attacksSuffered < THREAT_ATTACKS) {
        if (p.threat > 0) --p.threat;
    } else if (p.threat < THREAT_MOST) {
        ++p.threat;
    }
}

// The serial guards against a slot that another structure has taken over since. The peep's own
// position is not passed on: the answer rests on its home, its owner and the free tiles around the
// centre.
int32_t SkirmishPlayers::isPeepAtHomeStructure(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr || !gStructureManager.isLiveReference(p->assignedStructure, p->assignedStructureSerial)) return 0;
    const StructureRecord* home = gStructureManager.structureAt(p->assignedStructure);
    if (home == nullptr) return 0;
    return gPathFinder.findFreeTileAtBaseDistance(home->tileX + HOME_CENTRE_OFFSET, home->tileY + HOME_CENTRE_OFFSET,
                                                  AT_HOME_LEVEL, p->owner) != 0
               ? 1
               : 0;
}
