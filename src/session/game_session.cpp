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

void GameSession::onLocalPlayerChanged(int32_t, int32_t) {}

void GameSession::onPlayerLeft(int32_t) {}

void GameSession::clearSavedTail() { std::memset(&tail, 0, sizeof tail); }

void GameSession::restoreWordGroupStartValues() {
    // Nothing gives the contents or the size of block 3072's word group, so
    // the game keeps no such group and the block is not in the list; a
    // load has no start values to restore.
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
    if (word == GAME_OPTION_VERONICA_PACE) return &tail.gameOptionWord17;
    if (word == GAME_OPTION_COLONIST_NEEDS) return &tail.gameOptionWord18;
    return nullptr;
}

uint32_t GameSession::gameOptionValue(int32_t word) const {
    if (word >= 0 && word < GAME_OPTION_ARRAY_WORDS) return tail.gameOptionWords[word];
    if (word == GAME_OPTION_VERONICA_PACE) return tail.gameOptionWord17;
    if (word == GAME_OPTION_COLONIST_NEEDS) return tail.gameOptionWord18;
    return 0;
}
