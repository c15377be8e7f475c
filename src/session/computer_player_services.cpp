// The computer players' services that mission actions call.
#include "app/call_trace.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"

void SkirmishPlayers::buildAllFlaggedEntries(int32_t player) {
    app::traceCall("SkirmishPlayers::buildAllFlaggedEntries", player);
    PlayerRecord* p = gGameSession.player(player);
    if (p == nullptr || player < 1) return;
    const int32_t count = p->productionEntryCount < PRODUCTION_ENTRY_SLOTS ? p->productionEntryCount
                                                                           : PRODUCTION_ENTRY_SLOTS;
    for (int32_t e = 0; e < count; ++e) {
        const ProductionEntry& entry = p->productionEntries[e];
        if (entry.item == 0 || entry.state != PRODUCTION_MISSION_ONLY) continue;
        const int32_t slot = buildEntry(player, e);
        // The first of them a mission builds is the player's home (its hive
        // or main structure) unless it has one.
        if (slot != 0 && p->homeStructure == 0) {
            p->homeStructure = slot;
            p->homeStructureSerial = gStructureManager.records[slot].serial;
        }
    }
}

void SkirmishPlayers::handOverToPlayerOne(int32_t player) {
    // TODO: the player's structures, colonists and robots pass to player 1
    // (the computer players issue); until then the settlement stays its own.
    app::traceCall("SkirmishPlayers::handOverToPlayerOne", player);
}
