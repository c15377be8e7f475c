#pragma once
// What the execute steps check before they act, the same on every machine:
// the issuing player, records live with their serials and owned by that
// player, names that are safe to become paths.
#include <cstddef>
#include <cstdint>

class PeepRecord;
struct StructureRecord;
struct FlyRecord;

namespace chore_checks {

constexpr int32_t EDITOR_STATE = 12;

// In the map editor's state every owner's records may be edited.
bool inEditor();
// The player slot 1-4 of the running chore, 0 for none.
int32_t issuer();
// The request word as the signed value it carries.
int32_t word(int32_t n);
// A player word of the chore names the issuing player (any player in the
// editor); a chore never acts for another player.
bool isIssuer(int32_t player);

// A structure 1-2999, live, carrying the serial and owned by the issuing
// player (any owner in the editor); null otherwise.
StructureRecord* ownStructure(int32_t slot, uint32_t serial);
// A peep 1-499, live (not dying), carrying the serial and owned by the
// issuing player (any owner in the editor); null otherwise.
PeepRecord* ownPeep(int32_t slot, uint32_t serial);
// A fly 1-5999, new or live, carrying the serial; null otherwise.
FlyRecord* liveFly(int32_t slot, uint32_t serial);

// A paused game lets the action show: the pause lifts for a few ticks.
void liftPause(uint32_t ticks);

// A name field of the chore: it ends with a NUL inside its bytes and is a
// plain base name (no separator, no "..", no control character). The name,
// or null.
const char* safeName(const uint8_t* field, size_t size);

}  // namespace chore_checks
