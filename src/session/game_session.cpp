#include "session/game_session.h"

#include <cstring>
#include <memory>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/minimap.h"
#include "world/timed_markers.h"
#include "world/vegetation_manager.h"

GameSession gGameSession;

int32_t GameSession::addDroidRequest(int32_t player, int32_t structure, int32_t kind, int32_t priority,
                                     int32_t step, int32_t flag) {
    // TODO: the request list and its count, and the rest of the request
    // work (the running game's work). The request is kept in the table so
    // that it can be served and read back.
    app::traceCall("GameSession::addDroidRequest", kind);
    PlayerRecord* p = this->player(player);
    const StructureRecord* s = gStructureManager.structureAt(structure);
    if (p == nullptr || s == nullptr) return 0;
    for (int32_t i = 1; i < DROID_REQUEST_SLOTS; ++i) {
        DroidRequest& r = p->droidRequests[i];
        if (r.state != 0) continue;
        r = DroidRequest{};
        r.state = 2;
        r.structure = static_cast<int16_t>(structure);
        r.structureSerial = s->serial;
        r.goodsKind = static_cast<int16_t>(kind);
        r.priority = priority;
        r.priorityStep = step;
        r.postedTick = static_cast<uint32_t>(gGameMode.gameTick);
        // A running serial over the player's requests: one past the highest.
        uint32_t serial = 0;
        for (const DroidRequest& q : p->droidRequests) serial = q.serial > serial ? q.serial : serial;
        r.serial = serial + 1;
        r.direction = static_cast<uint16_t>(flag);
        return i;
    }
    return 0;
}

void GameSession::sortDroidRequests(int32_t, int32_t mode) {
    // TODO: the request list ordered by priority, served and stale requests
    // last, aged by their steps in mode 1 (the running game's work).
    app::traceCall("GameSession::sortDroidRequests", mode);
}

int32_t GameSession::postDroidRequest(int32_t player, int32_t structure, int32_t kind, int32_t priority,
                                      int32_t step, int32_t flag) {
    app::traceCall("GameSession::postDroidRequest", kind);
    const int32_t index = addDroidRequest(player, structure, kind, priority, step, flag);
    sortDroidRequests(player, 0);
    return index;
}

void GameSession::onLocalPlayerChanged(int32_t, int32_t) {}

void GameSession::onPlayerLeft(int32_t) {}

void GameSession::clearSavedTail() { std::memset(&tail, 0, sizeof tail); }

void GameSession::restoreWordGroupStartValues() {
    // Nothing gives the contents or the size of block 3072's word group, so
    // the game keeps no such group and the block is not in the list; a
    // load has no start values to restore.
}

void GameSession::drawDebugOverlay(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the developer values of the local player.
}

void GameSession::reset() {
    // Rebuilt in place: the records are too large for a temporary.
    std::destroy_at(this);
    std::construct_at(this);
    // As after the world reset: the request lists hold no entry.
    resetDroidRequests();
    resetRepairRequests();
}

void GameSession::addToRoster(int32_t playerSlot, int32_t peep) {
    PlayerRecord* p = player(playerSlot);
    const PeepRecord* record = gPeepManager.peepInSlot(peep);
    if (p == nullptr || record == nullptr) return;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        if (p->roster[i] != 0) continue;
        p->roster[i] = static_cast<int16_t>(peep);
        p->rosterSerials[i] = record->serial;
        return;
    }
}

int32_t GameSession::findRosterSlot(int32_t peep) {
    const PeepRecord* record = gPeepManager.peepInSlot(peep);
    if (record == nullptr) return -1;
    const PlayerRecord* p = player(record->owner);
    if (p == nullptr) return -1;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i)
        if (p->roster[i] == peep && p->rosterSerials[i] == record->serial) return i;
    return -1;
}

void GameSession::refreshRosters() {
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) {
        PlayerRecord& p = players[n];
        int16_t count = 0;
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
            if (p.roster[i] == 0) continue;
            const PeepRecord* record = gPeepManager.peepInSlot(p.roster[i]);
            if (record == nullptr || record->serial != p.rosterSerials[i] || record->owner != n) {
                p.roster[i] = 0;
                p.rosterSerials[i] = 0;
                continue;
            }
            ++count;
        }
        p.rosterCount = count;
    }
}

void GameSession::addRepairRequest(int32_t playerSlot, int32_t target, uint32_t serial, int32_t robotFlag) {
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr) return;
    // Slot 0 is never handed out.
    for (int32_t i = 1; i < REPAIR_REQUEST_SLOTS; ++i) {
        RepairRequest& r = p->repairRequests[i];
        if (r.state != 0) continue;
        r = RepairRequest{};
        r.state = 2;
        r.target = static_cast<int16_t>(target);
        r.targetSerial = serial;
        r.postedTick = static_cast<uint32_t>(gGameMode.gameTick);
        r.targetKind = static_cast<uint16_t>(robotFlag != 0 ? 1 : 0);
        // TODO: the request's serial from the counter it shares with the
        // droid requests, and the repair list the repair craft serve, with
        // the work requests.
        return;
    }
}

SkirmishPlayers gSkirmishPlayers;

void SkirmishPlayers::registerStructure(int32_t) {
    // TODO: the player's list of at most 100 structures, leaving out the
    // types the computer players do not count (the computer players' work).
}

void SkirmishPlayers::clearStructureList(int32_t) {
    // TODO: the player's structure list emptied (the computer players' work).
}

void SkirmishPlayers::noteAttack(int32_t, int32_t) {
    // TODO: the computer players' attack counts.
}

void GameSession::recordKill(int32_t p) {
    PlayerRecord* record = player(p);
    if (record == nullptr) return;
    ++record->kills;
    // The hourly sample the ring's index points at is the current hour's.
    const int32_t at = tail.historyIndex;
    if (at >= 0 && at < HISTORY_RING_SAMPLES) ++tail.killsHistory[p][at];
}

void SkirmishPlayers::drawDebugTable(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the computer players' developer table.
}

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

int32_t GameSession::countRequestsForGoods(int32_t, int32_t) {
    // TODO: the open requests at type-99 structures whose assigned cargo
    // droid carries the kind (the droid requests and the trading craft of
    // the world tick); until then no request is open.
    return 0;
}

void GameSession::removeRepairRequest(int32_t playerSlot, int32_t request) {
    // TODO: take the request out of the repair list and sort the list again,
    // with the work requests; until then the slot is freed, which is what
    // the repair craft that let it go need.
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr || request < 1 || request >= REPAIR_REQUEST_SLOTS) return;
    p->repairRequests[request] = RepairRequest{};
}

int32_t SkirmishPlayers::pickListedStructure(int32_t) {
    // TODO: the registered list's pick by the player's kind (computer players).
    return 0;
}

void SkirmishPlayers::coolDownWar(int32_t) {
    // TODO: the player's war value (computer players).
}

void SkirmishPlayers::update() {
    // TODO: the computer players' turns (the computer players issue).
}

uint32_t* GameSession::gameOption(int32_t word) {
    if (word >= 0 && word < GAME_OPTION_ARRAY_WORDS) return &tail.gameOptionWords[word];
    if (word == GAME_OPTION_VEGETATION_FOURTH) return &tail.gameOptionWord17;
    if (word == GAME_OPTION_COLONIST_NEEDS) return &tail.gameOptionWord18;
    return nullptr;
}

uint32_t GameSession::gameOptionValue(int32_t word) const {
    if (word >= 0 && word < GAME_OPTION_ARRAY_WORDS) return tail.gameOptionWords[word];
    if (word == GAME_OPTION_VEGETATION_FOURTH) return tail.gameOptionWord17;
    if (word == GAME_OPTION_COLONIST_NEEDS) return tail.gameOptionWord18;
    return 0;
}
