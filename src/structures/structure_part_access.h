#pragma once
// Reading and driving a structure's parts for the behaviours of the bridge,
// the shuttle pad complex, the tourist structures and the small mission
// structures: a part that is missing (no valid handle) is left alone and
// reads as action -1, not ended.
#include <cstdint>

#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "net/multiplayer_manager.h"
#include "structures/structure_manager.h"

namespace parts {

inline AnimObject* at(StructureRecord& r, int32_t k) { return gStructureManager.validPart(r, k); }

inline void set(StructureRecord& r, int32_t k, int32_t property, int32_t value) {
    if (AnimObject* o = at(r, k)) o->sprite.setProperty(property, value);
}
inline void start(StructureRecord& r, int32_t k, int32_t action) { set(r, k, PROP_ACTION, action); }

inline int32_t get(StructureRecord& r, int32_t k, int32_t property) {
    AnimObject* o = at(r, k);
    return o != nullptr ? o->sprite.getProperty(property) : -1;
}
inline int32_t action(StructureRecord& r, int32_t k) { return get(r, k, PROP_ACTION); }
inline int32_t frame(StructureRecord& r, int32_t k) { return get(r, k, PROP_FRAME); }
inline int32_t frameCount(StructureRecord& r, int32_t k) { return get(r, k, PROP_FRAME_COUNT); }
inline bool ended(StructureRecord& r, int32_t k) { return get(r, k, PROP_FINISHED) > 0; }
// The part is on its first tick of the frame.
inline bool entersFrame(StructureRecord& r, int32_t k, int32_t f) {
    AnimObject* o = at(r, k);
    return o != nullptr && o->sprite.getProperty(PROP_FRAME_CHANGED) == f;
}
// The action changed only when it differs (the doors' rule).
inline void setIfChanged(StructureRecord& r, int32_t k, int32_t a) {
    if (AnimObject* o = at(r, k); o != nullptr && o->sprite.getProperty(PROP_ACTION) != a)
        o->sprite.setProperty(PROP_RESTART_ACTION, a);
}
inline void shade(StructureRecord& r, int32_t k, int32_t level) {
    if (AnimObject* o = at(r, k)) o->shadeLevel = static_cast<int16_t>(level);
}
inline void show(StructureRecord& r, int32_t k, int32_t visible) {
    if (AnimObject* o = at(r, k)) o->visible = static_cast<uint16_t>(visible);
}
// The fade of a part in its last 8 frames: (frame - count) x 4 + 32.
inline bool fadeInLastFrames(StructureRecord& r, int32_t k, int32_t* level) {
    const int32_t f = frame(r, k);
    const int32_t n = frameCount(r, k);
    if (f < 0 || n <= 0 || f < n - 8) return false;
    *level = (f - n) * 4 + 32;
    return true;
}

// A side door (part k) open while one of the four tiles from (x, y) in
// steps of (dx, dy) lies in the movement zone of the structure's centre;
// tiles off the map never open it. The action is set only when it changes.
void doorByZone(StructureRecord& r, int32_t k, int32_t x, int32_t y, int32_t dx, int32_t dy);

inline bool isLocal(int32_t player) { return player == gMultiplayerManager.localPlayer; }

}  // namespace parts
