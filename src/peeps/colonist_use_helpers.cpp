/*
 * Turns structure slots into live records and applies the small effects that work and visits have
 * in common: wear, sounds, facing, fading and putting a peep back outside. Lookups start at
 * liveStructure, which checks the state; activityTarget adds the serial, so a slot that now holds
 * another structure gives null. Both placement helpers ask the structure for a tile first and the
 * path finder second, and leave the peep where it is when neither finds one.
 */
#include "peeps/colonist_use_helpers.h"

#include "app/call_trace.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_announcements.h"
#include "gfx/anim_object.h"
#include "net/multiplayer_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace colonist {

namespace {

constexpr int32_t STANDING_HEIGHT = 8;
constexpr int32_t WORN_OUT = 100;

}  // namespace

StructureRecord* liveStructure(int32_t slot) {
    StructureRecord* r = gStructureManager.structureAt(slot);
    return r != nullptr && isLiveState(r->state) ? r : nullptr;
}

StructureRecord* activityTarget(const PeepRecord& p) {
    StructureRecord* r = liveStructure(p.targetIndex);
    return r != nullptr && r->serial == p.targetSerial ? r : nullptr;
}

void wearStructure(int32_t structure) {
    StructureRecord* r = liveStructure(structure);
    if (r == nullptr) return;
    // Damage goes on rising past 100, so the equality test below fires on the step from 99 to 100
    // and not again at 101.
    ++r->damage;
    // The announcement is the advisor's: presentation only.
    if (r->damage == WORN_OUT) {
        app::traceCall("announceMaintenanceLevel", r->owner);
        announceMaintenanceLevel(r->owner);
    }
}

void playAtPeep(const PeepRecord& p, int32_t sound) { gSoundEffectManager.playAt(p.tileX, p.tileY, sound); }

bool isLocalPeep(const PeepRecord& p) { return p.owner == gMultiplayerManager.localPlayer; }

int32_t directionTowards(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    const int32_t sx = (toX > fromX) - (toX < fromX);
    const int32_t sy = (toY > fromY) - (toY < fromY);
    // TileDirection order: north (0, -1), then clockwise.
    static constexpr int8_t BY_SIGN[3][3] = {
        // sy = -1, 0, 1 for sx = -1
        {7, 6, 5},
        {0, 4, 4},
        {1, 2, 3},
    };
    // Distance is ignored: from (5, 5) to (8, 2) the signs are 1 and -1, which picks row 2, column
    // 0, direction 1.
    return BY_SIGN[sx + 1][sy + 1];
}

void placeOutsideNearBridge(PeepRecord& p, int32_t structure) {
    int32_t x = 0;
    int32_t y = 0;
    if (const StructureRecord* s = liveStructure(structure)) s->findRingTileNearBridge(0, &x, &y);
    // Tile (0, 0) stands for "nothing found", both here and in the check after it.
    if (x == 0 && y == 0) gPathFinder.findTileInLargeZone(p.slot, &x, &y);
    if (x == 0 && y == 0) return;
    p.placeOutside(x * 8, y * 8, STANDING_HEIGHT);
}

void placeOutsideTowardsBridge(PeepRecord& p, int32_t structure, int32_t tileX, int32_t tileY) {
    int32_t x = tileX;
    int32_t y = tileY;
    if (const StructureRecord* s = liveStructure(structure)) s->fixTileTowardsBridge(&x, &y);
    else x = y = 0;
    if (x == 0 && y == 0) gPathFinder.findTileInLargeZone(p.slot, &x, &y);
    if (x == 0 && y == 0) return;
    p.placeOutside(x * 8, y * 8, STANDING_HEIGHT);
}

int32_t pickFreeUserEntry(const StructureRecord& s, int32_t entries) {
    const StructureTypeDef* def = s.def();
    if (def == nullptr) return -1;
    const int32_t count = entries > 0 ? entries : def->userPartCount;
    if (count <= 0) return -1;
    const int32_t start = static_cast<int32_t>(gRandomTable.next() % static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // With 4 entries and a start of 3, the offsets tried are 3, 0, 1, 2.
        const int32_t k = def->userPartFirst + (start + i) % count;
        // An entry outside the part array is skipped; the search goes on.
        if (k < 0 || k >= STRUCTURE_PARTS) continue;
        const AnimObject* part = gStructureManager.validPart(s, k);
        if (part != nullptr && !part->hasAnyUser()) return k;
    }
    return -1;
}

void fadeOutAndHold(PeepRecord& p, bool refreshPart) {
    const uint16_t kept = static_cast<uint16_t>(p.fadeFlags & ~(FADE_FLAG_IN | FADE_FLAG_OUT));
    p.fadeFlags = static_cast<uint16_t>(kept | FADE_FLAG_OUT_AND_HOLD | (refreshPart ? FADE_FLAG_REFRESH_PART : 0));
}

bool cashSwitchOn(int32_t owner) {
    // The range test must come first, as it guards the array index.
    return owner >= 0 && owner < PLAYER_RECORDS && gGameSession.cashSwitch[owner] != 0;
}

}  // namespace colonist
