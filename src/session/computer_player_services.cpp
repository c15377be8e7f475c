// The computer players' services that mission actions call.
#include "app/call_trace.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t NEW_OWNER = 1;

bool isFreedFlyType(int32_t type) { return type == 5 || type == 28 || type == 30; }

bool isDeletedOnHandOver(int32_t type) {
    switch (type) {
    case 9: case 10: case 11: case 35: case 100: case 108: case 109: return true;
    default: return false;
    }
}

// A peep or robot of the handed-over player becomes player 1's, with the
// bits the sight and hostility tests read.
void takeOver(PeepRecord& unit) {
    unit.owner = NEW_OWNER;
    unit.playerBit = PeepRecord::playerBitOf(NEW_OWNER);
    unit.playerMask = static_cast<uint8_t>(~unit.playerBit);
}

}  // namespace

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
    app::traceCall("SkirmishPlayers::handOverToPlayerOne", player);
    if (player <= 1 || player >= PLAYER_RECORDS) return;
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        FlyRecord& f = gFlyPool.records[s];
        if (f.state != FLY_LIVE || f.owner != player) continue;
        // Its cargo droids and the craft that serve its own structures go.
        if (isFreedFlyType(f.typeCopy()))
            f.state = FLY_REMOVED;
        else
            f.owner = NEW_OWNER;
    }
    StructureManager& sm = gStructureManager;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& r = sm.records[slot];
        if (r.state == STRUCTURE_FREE || r.owner != player) continue;
        // What runs a settlement of its own (its warehouses, its bridge and
        // their sites) goes; player 1 has its own.
        if (isDeletedOnHandOver(r.type()))
            sm.detachLinks(slot);
        else
            r.owner = NEW_OWNER;
    }
    sm.powerDirty[player] = 1;
    sm.powerDirty[NEW_OWNER] = 1;
    for (int32_t slot = 1; slot < PEEP_SLOTS; ++slot) {
        PeepRecord& peep = gPeepManager.peeps[slot];
        if (peep.state == PEEP_FREE || peep.owner != player) continue;
        takeOver(peep);
        gGameSession.addToRoster(NEW_OWNER, slot);
    }
    gGameSession.refreshRosters();
    for (int32_t slot = 1; slot < ROBOT_SLOTS; ++slot) {
        RobotRecord& robot = gPeepManager.robots[slot];
        if (robot.state != PEEP_FREE && robot.owner == player) takeOver(robot);
    }
    for (int32_t slot = 1; slot < ANIM_OBJECT_SLOTS; ++slot) {
        AnimObject& part = sm.animObjects[slot];
        if (part.state != 0 && part.owner == player) part.owner = NEW_OWNER;
    }
}
