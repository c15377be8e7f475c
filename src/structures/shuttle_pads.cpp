// The shuttle pad complex: the pad's doors, ramp and beacons, the landing
// pads' take-off and landing steps, the conveyor, the import bay's sign,
// the crates standing on the warehouse, the craft queue of the cargo
// droids, and the doors of the viewing deck and the hotels.
#include <cstdint>

#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "content/animation_frame_markers.h"
#include "flies/fly_pool.h"
#include "structures/structure_part_access.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t LANDING_PAD = 10;
constexpr int32_t CRATE_FLY = 28;

// The ramp's frames that play a sound, and the sounds.
constexpr int32_t RAMP_FRAMES[] = {6, 12, 18, 24, 30, 36, 40, 46, 50, 55, 63, 70, 77};
constexpr int32_t RAMP_SOUNDS[] = {91, 92, 93, 94, 91, 95, 96, 97, 98, 99, 100, 101, 102};

constexpr int32_t CONVEYOR_BACKWARD[24] = {13, 14, 15, 16, 17, 12, 11, 10, 9, 8, 7, 6,
                                           5,  4,  3,  2,  1,  0,  17, 16, 15, 14, 13, 0};
constexpr int32_t CONVEYOR_FORWARD[24] = {0, 13, 14, 15, 16, 17, 1,  2,  3,  4,  5,  6,
                                          7, 8,  9,  10, 11, 12, 17, 16, 15, 14, 13, 1};

constexpr int32_t CRATE_PLACES[WAREHOUSE_SLOTS][2] = {{1, 1}, {7, 1}, {1, 7}, {7, 7}};

// The part's current frame carries the marker character.
bool frameMarked(StructureRecord& r, int32_t k, char marker) {
    AnimObject* o = parts::at(r, k);
    if (o == nullptr || o->sprite.definition == nullptr) return false;
    const AnimationFrameMarker* m = animationFrameMarkers();
    for (int32_t i = 0; i < animationFrameMarkerCount(); ++i)
        if (m[i].marker == marker && m[i].action == o->sprite.action && m[i].frame == o->sprite.frame &&
            animationDefForProperty(m[i].animation) == o->sprite.definition)
            return true;
    return false;
}

// The landing ship of the pad, while it lives.
FlyRecord* landingShip(const StructureRecord& r) {
    FlyRecord* f = gFlyPool.flyInSlot(r.craftIndex);
    return f != nullptr && f->serial == r.craftSerial && f->state != FLY_REMOVED ? f : nullptr;
}

// A linked landing pad of the shuttle pad, live and idle; null when it is
// missing or in the middle of a landing or take-off.
StructureRecord* idleLandingPad(const StructureRecord& pad, int32_t link) {
    const int32_t slot = pad.linkSlots[link];
    if (!gStructureManager.isLiveReference(slot, pad.linkSerials[link])) return nullptr;
    StructureRecord& r = gStructureManager.records[slot];
    return r.activity == 0 ? &r : nullptr;
}

// The shade of parts in the last 8 frames of the lead part, and the
// closing when it has ended; the step goes back to 0 either way.
void closeLandingStep(StructureRecord& r, std::initializer_list<int32_t> shaded,
                      std::initializer_list<int32_t> reset) {
    int32_t level = 0;
    if (parts::fadeInLastFrames(r, 1, &level))
        for (int32_t k : shaded) parts::shade(r, k, level);
    if (parts::ended(r, 1)) {
        for (int32_t k : reset) parts::start(r, k, 0);
        r.activity = 0;
    } else if (parts::action(r, 1) == 0) {
        r.activity = 0;
    }
}

// The negative phase of the shuttle pad's counter: both landing pads'
// beacons blink together while both pads are there and idle.
void blinkLandingPads(StructureRecord& pad) {
    StructureRecord* a = idleLandingPad(pad, 1);
    StructureRecord* b = idleLandingPad(pad, 2);
    if (a == nullptr || b == nullptr) {
        pad.idleTicks = 0;
        return;
    }
    if (parts::action(*a, 0) == 0) {
        if (--pad.idleTicks <= -400) {
            parts::start(*a, 0, 1);
            parts::start(*b, 0, 1);
            pad.idleTicks = -1;
        }
    } else if (parts::ended(*a, 0) && --pad.idleTicks <= -6) {
        parts::start(*a, 0, 0);
        parts::start(*b, 0, 0);
        pad.idleTicks = 0;
    }
}

}  // namespace

namespace parts {

// The door of one side: open while one of the outside tiles lies in the
// zone of the centre. Tiles off the map never open it.
void doorByZone(StructureRecord& r, int32_t k, int32_t x, int32_t y, int32_t dx, int32_t dy) {
    const uint16_t zone = gMapGrid.zoneMap[r.centreCell < MAP_TILE_COUNT ? r.centreCell : 0];
    bool open = false;
    for (int32_t i = 0; i < 4 && !open; ++i) {
        const int32_t tx = x + dx * i;
        const int32_t ty = y + dy * i;
        if (MapView::isOnMap(tx, ty) == 0) continue;
        open = gMapGrid.zoneMap[MapView::tileToSlot(tx, ty)] == zone;
    }
    parts::setIfChanged(r, k, open ? 1 : 0);
}

}  // namespace parts

void StructureRecord::updateShuttlePad() {
    const int32_t doors = parts::action(*this, 1);
    if (doors == 1 || doors == 2) {
        if (parts::entersFrame(*this, 0, 0)) gSoundEffectManager.playAt(centreX, centreY, 109);
    }
    if (doors == 1) {
        if (parts::ended(*this, 1)) parts::start(*this, 2, 1);
        if (parts::action(*this, 2) == 1) {
            if (parts::entersFrame(*this, 2, 1)) gSoundEffectManager.play(106);
            for (size_t i = 0; i < sizeof RAMP_FRAMES / sizeof RAMP_FRAMES[0]; ++i)
                if (parts::entersFrame(*this, 2, RAMP_FRAMES[i]))
                    gSoundEffectManager.playAt(centreX, centreY, RAMP_SOUNDS[i]);
        }
        if (idleTicks >= 0) idleTicks = 0;
    } else if (doors == 2) {
        int32_t level = 0;
        if (parts::fadeInLastFrames(*this, 1, &level)) parts::shade(*this, 1, level);
        if (parts::ended(*this, 1)) {
            for (int32_t k = 0; k < 3; ++k) parts::start(*this, k, 0);
            parts::shade(*this, 1, 0);
        }
        if (idleTicks >= 0) idleTicks = 0;
    } else if (idleTicks >= 0) {
        if (parts::action(*this, 0) == 0) {
            if (++idleTicks >= 400) {
                parts::start(*this, 0, 1);
                idleTicks = 0;
            }
        } else if (parts::ended(*this, 0) && ++idleTicks > 4) {
            parts::start(*this, 0, 0);
            idleTicks = -1;
        }
    } else {
        blinkLandingPads(*this);
    }
}

void StructureRecord::updateLandingPad() {
    const bool local = parts::isLocal(owner);
    if (craftType == 1) {
        if (activity == 1) {
            for (int32_t k : {0, 1, 3}) parts::start(*this, k, 1);
            parts::start(*this, 4, 2);
            for (int32_t k : {1, 3, 4}) parts::shade(*this, k, 0);
            if (local) gSpeechManager.queuePhraseWithArgs(221, 0, 0);
            activity = 2;
        } else if (activity == 2) {
            if (frameMarked(*this, 1, 'A')) {
                activity = 3;
                if (FlyRecord* ship = landingShip(*this)) ship->activity = 100;
            }
        } else if (activity == 3) {
            closeLandingStep(*this, {1, 3, 4}, {0, 1, 3, 4});
        }
    }
    if (craftType == 2) {
        if (activity == 1) {
            if (local) gSpeechManager.queuePhraseWithArgs(221, 0, 0);
            for (int32_t k : {0, 1, 2, 4}) parts::start(*this, k, 1);
            for (int32_t k : {1, 2, 4}) parts::shade(*this, k, 0);
            activity = 2;
        } else if (activity == 2) {
            if (parts::ended(*this, 4)) {
                parts::start(*this, 4, 0);
                activity = 3;
                if (FlyRecord* ship = landingShip(*this)) ship->activity = 200;
            }
        } else if (activity == 3) {
            closeLandingStep(*this, {1, 2, 4}, {0, 1, 2, 4});
        }
    }
}

void StructureRecord::updateConveyor() {
    // Steps 10, 20, 30 (backward) and 110, 120, 130 (forward) start a run;
    // one more continues it.
    const bool forward = activity >= 100;
    const int32_t group = forward ? activity - 100 : activity;
    const int32_t run = group / 10;
    if (run < 1 || run > 3 || group % 10 > 1) return;
    const int32_t base = 10 + (run - 1) * 20;
    const int32_t* table = forward ? CONVEYOR_FORWARD : CONVEYOR_BACKWARD;
    const int32_t index = cycle / 3;
    sprite.setProperty(PROP_ACTION, base + table[index >= 0 && index < 24 ? index : 0]);
    ++cycle;
    if (cycle == (forward ? 18 : 51) && group % 10 == 0) ++activity;
    if (cycle >= 69) {
        sprite.setProperty(PROP_ACTION, base);
        cycle = 0;
        activity = 0;
    }
    gMapGrid.stampStructure(slot);
}

void StructureRecord::updateImportBay() {
    const bool busy = gGameMode.gameTick % 8 == 0 && gFlyPool.countActiveType28(owner) != 0;
    if (parts::action(*this, 1) == 0) {
        if (busy) {
            idleTicks = 0;
        } else if (++idleTicks >= 600) {
            parts::start(*this, 1, 1);
            idleTicks = 0;
        }
        return;
    }
    if (busy) {
        parts::start(*this, 1, 0);
        idleTicks = 0;
    } else if (parts::ended(*this, 1) && ++idleTicks >= 10) {
        parts::start(*this, 1, 0);
        idleTicks = 0;
    }
}

void StructureRecord::updateWarehouseCrates() {
    for (int32_t i = 0; i < WAREHOUSE_SLOTS; ++i) {
        FlyRecord* crate = gFlyPool.flyInSlot(crateFly[i]);
        const bool live = crate != nullptr && crateFly[i] != 0 && crate->serial == crateFlySerial[i] &&
                          crate->state != FLY_REMOVED;
        if (slotCount[i] == 0) {
            if (live) crate->state = FLY_REMOVED;
            crateFly[i] = 0;
            crateFlySerial[i] = 0;
        } else if (live) {
            crate->sprite.setProperty(PROP_FRAME, slotCount[i]);
        } else {
            const int32_t px = (tileX + CRATE_PLACES[i][0]) * 8;
            const int32_t py = (tileY + CRATE_PLACES[i][1]) * 8;
            const int32_t fly = gFlyPool.createFly(owner, px, py, 12, px, py, 12, CRATE_FLY, 0);
            if (fly == 0) {
                crateFly[i] = 0;
                crateFlySerial[i] = 0;
                continue;
            }
            FlyRecord& f = gFlyPool.records[fly];
            crateFly[i] = static_cast<int16_t>(fly);
            crateFlySerial[i] = f.serial;
            f.sprite.setProperty(PROP_ACTION, slotKind[i]);
            f.sprite.setProperty(PROP_FRAME, slotCount[i]);
        }
    }
}

void StructureRecord::updateViewingDeckDoors() {
    parts::doorByZone(*this, 1, tileX + 2, tileY + 8, 1, 0);
    parts::doorByZone(*this, 2, tileX + 8, tileY + 2, 0, 1);
}

void StructureRecord::updateHotel() {
    parts::doorByZone(*this, 1, tileX + 3, tileY + 10, 1, 0);
    parts::doorByZone(*this, 2, tileX + 10, tileY + 3, 0, 1);
    parts::setIfChanged(*this, 9, hotelOccupancy > 0 ? 1 : 0);
    if (type() == 68 || type() == 69) parts::setIfChanged(*this, 10, hotelOccupancy > 1 ? 1 : 0);
    if (type() == 69) parts::setIfChanged(*this, 11, hotelOccupancy > 2 ? 1 : 0);
}

int32_t StructureRecord::getCraftQueuePosition(int32_t fly) const {
    const int32_t pool = units::flySlotCount();
    int32_t at = craftQueueHead;
    // A queue read from a file or left by a fault may loop: the walk takes
    // no more steps than the pool has flies and stops at a link outside it.
    for (int32_t position = 0; position < pool && at > 0 && at < pool; ++position) {
        if (at == fly) return position;
        at = units::craftQueueNext(at);
    }
    return -1;
}

void StructureRecord::removeCraftFromQueue(int32_t fly) {
    const int32_t pool = units::flySlotCount();
    if (fly <= 0 || fly >= pool) return;
    const int32_t next = units::craftQueueNext(fly);
    if (craftQueueHead == fly) {
        craftQueueHead = static_cast<uint16_t>(next > 0 && next < pool ? next : 0);
    } else {
        int32_t at = craftQueueHead;
        for (int32_t steps = 0; steps < pool && at > 0 && at < pool; ++steps) {
            const int32_t after = units::craftQueueNext(at);
            if (after == fly) {
                units::setCraftQueueNext(at, next > 0 && next < pool ? next : 0);
                break;
            }
            at = after;
        }
    }
    units::setCraftQueueNext(fly, 0);
}
