#pragma once
// Small steps the decisions, the work and the uses of structures share.
#include <cstdint>

#include "peeps/peep_record.h"
#include "structures/structure_record.h"

namespace colonist {

// The structure of the current activity while it still carries its serial.
StructureRecord* activityTarget(const PeepRecord& p);
// A live structure of the slot, null for any other.
StructureRecord* liveStructure(int32_t slot);
// One more point of wear; reaching exactly 100 announces the owner's
// maintenance level.
void wearStructure(int32_t structure);
// The sound at the peep's tile.
void playAtPeep(const PeepRecord& p, int32_t sound);
// The peep belongs to the player at this machine (presentation only).
bool isLocalPeep(const PeepRecord& p);
// The tile direction (0-7) from one tile towards another; 4 when equal.
int32_t directionTowards(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
// Back outside after an indoor use or a shift: a ring tile of the
// structure near the bridge, else the nearest tile of a large zone, at
// height 8.
void placeOutsideNearBridge(PeepRecord& p, int32_t structure);
// The same from a tile fixed towards the bridge.
void placeOutsideTowardsBridge(PeepRecord& p, int32_t structure, int32_t tileX, int32_t tileY);
// The first free, valid part among the structure's user entries from a
// random start (main cursor), wrapping; -1 when none. `entries` bounds the
// entries looked at (0: the type's count).
int32_t pickFreeUserEntry(const StructureRecord& s, int32_t entries);
// Fades out and holds (the frame waits until it is invisible), dropping a
// fade in still under way, which would hold the peep half faded for ever;
// with `refreshPart` the part stays marked meanwhile.
void fadeOutAndHold(PeepRecord& p, bool refreshPart);
// The owner's cash switch is on.
bool cashSwitchOn(int32_t owner);
// The animation of the current action has come to its end.
inline bool animationEnded(const PeepRecord& p) { return p.sprite.finished != 0; }

}  // namespace colonist
