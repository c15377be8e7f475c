/*
 * Turns a chore's raw request words into records the execute steps may act on, or null. The
 * ownership tests all start from issuer(), so a chore without a valid issuing slot gets no
 * structure or peep, even in the editor. Liveness and serial are tested with the owner, because a
 * slot number alone doesn't tell which record it meant.
 */
#include "net/chore_checks.h"

#include <cstring>
#include <string_view>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "structures/structure_manager.h"

namespace chore_checks {

bool inEditor() { return gGameMode.state == EDITOR_STATE; }

int32_t issuer() {
    const int32_t slot = gMultiplayerManager.issuingSlot;
    return slot >= 1 && slot < PLAYER_SLOTS ? slot : 0;
}

int32_t word(int32_t n) { return static_cast<int32_t>(gMultiplayerManager.choreArgs[n]); }

// With issuer 2 in the editor, player 3 passes and player 0 doesn't; without an issuer nobody
// passes.
bool isIssuer(int32_t player) { return issuer() != 0 && (player == issuer() || (inEditor() && player >= 1 && player < PLAYER_SLOTS)); }

StructureRecord* ownStructure(int32_t slot, uint32_t serial) {
    if (issuer() == 0 || !gStructureManager.isLiveReference(slot, serial)) return nullptr;
    StructureRecord* s = gStructureManager.structureAt(slot);
    if (s == nullptr || (!inEditor() && s->owner != issuer())) return nullptr;
    return s;
}

PeepRecord* ownPeep(int32_t slot, uint32_t serial) {
    if (issuer() == 0) return nullptr;
    PeepRecord* p = gPeepManager.peepInSlot(slot);
    if (p == nullptr || p->serial != serial || p->dead != 0 || p->dying != 0) return nullptr;
    if (p->state != PEEP_NEW && p->state != PEEP_LIVE) return nullptr;
    if (!inEditor() && p->owner != issuer()) return nullptr;
    return p;
}

FlyRecord* liveFly(int32_t slot, uint32_t serial) {
    if (slot < 1 || slot >= FLY_SLOTS) return nullptr;
    FlyRecord& f = gFlyPool.records[slot];
    if ((f.state != FLY_NEW && f.state != FLY_LIVE) || f.serial != serial) return nullptr;
    return &f;
}

void liftPause(uint32_t ticks) {
    // Any paused value other than 1 stays, and its countdown isn't touched.
    if (gGameMode.paused != 1) return;
    gGameMode.paused = 0;
    gGameMode.pauseCountdown = ticks;
}

const char* safeName(const uint8_t* field, size_t size) {
    const void* end = std::memchr(field, 0, size);
    // The search stops at size, so a field without a terminator is never read past its end.
    if (end == nullptr) return nullptr;
    const char* name = reinterpret_cast<const char*>(field);
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - field);
    return platform::isSafeName(std::string_view(name, length)) ? name : nullptr;
}

}  // namespace chore_checks
