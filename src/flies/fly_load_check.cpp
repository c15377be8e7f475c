#include "flies/fly_load_check.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "gfx/animation_def.h"
#include "platform/bytes.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t LAST_MOVEMENT_MODE = 17;
constexpr int32_t LAST_LINE_KIND = 4;
constexpr int32_t LAST_PITCH_BAND = 8;
constexpr int32_t LAST_LANDING_PHASE = 2;
constexpr int32_t BLAST_TYPE = 45;
constexpr int32_t LARGEST_BLAST = 101;  // a missile's

bool isTargetKind(int32_t k) { return (k >= FLY_TARGET_NONE && k <= FLY_TARGET_STRUCTURE) || k == FLY_TARGET_VEGETATION; }

bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool allFinite(const FlyRecord& r) {
    const float words[] = {r.flightTime,    r.horizontalSpeed,      r.verticalSpeed,  r.speed,     r.approachSpeed,
                           r.approachAcceleration, r.approachHeight, r.floatX,         r.floatY,    r.floatZ,
                           r.velocityX,     r.velocityY,            r.velocityZ,      r.heading,   r.headingSpeed};
    for (float w : words)
        if (!std::isfinite(w)) return false;
    return true;
}

// The map cell a position stands on, as a fly entering its tile finds it:
// 0 off the map, off the diamond or outside the playable area. Read from
// the tile flags themselves, which a load has just brought in.
int32_t cellOfTile(int32_t tileX, int32_t tileY) {
    if (!isDiamondTile(tileX, tileY)) return 0;
    const int32_t cell = MapView::tileToSlot(tileX, tileY);
    if (cell <= 0 || cell >= MAP_TILE_COUNT) return 0;
    return (gMapGrid.tileFlags[cell] & TILE_OFF_MAP) != 0 ? 0 : cell;
}

bool isAllZero(const uint8_t* image) {
    static const uint8_t ZEROS[FLY_RECORD_SAVED_BYTES] = {};
    return std::memcmp(image, ZEROS, FLY_RECORD_SAVED_BYTES) == 0;
}

// Whether a record belongs in its cell's fly list.
bool belongsInList(const FlyRecord& r) { return r.state != FLY_FREE && r.hidden == 0 && r.cell != 0; }

// A sprite whose frame its action does not have starts its first action.
void repairSprite(AnimatedSprite& s) {
    if (s.definition == nullptr) return;
    const AnimationAction* a = s.currentAction();
    if (a == nullptr || s.frame < 0 || s.frame > a->frameCount) s.setProperty(PROP_RESTART_ACTION, 0);
}

// Puts a fly into its cell's list as entering the tile does: at the head,
// mood icons at the tail.
void linkIntoCell(FlyRecord& r) {
    uint16_t& head = gMapGrid.flyCellHead[r.cell];
    r.nextInTile = 0;
    if (r.typeCopy() != 66 || head == 0) {
        r.nextInTile = static_cast<int16_t>(head);
        head = static_cast<uint16_t>(r.slot);
        return;
    }
    int32_t at = head;
    for (int32_t steps = 0; steps < FLY_SLOTS && isFlySlot(at); ++steps) {
        FlyRecord& last = gFlyPool.records[at];
        if (last.nextInTile == 0) {
            last.nextInTile = r.slot;
            return;
        }
        at = last.nextInTile;
    }
}

// Both sprites and the definition by the type copy, keeping the sprites'
// animation state (property 23).
void bindByTypeCopy(FlyRecord& r) {
    const FlyTypeDef* d = flyTypeDef(r.typeCopy());
    r.sprite.rebind(d != nullptr ? d->animation : nullptr);
    r.secondSprite.rebind(d != nullptr ? d->secondAnimation : nullptr);
    r.definition = d;
}

}  // namespace

const char* readCheckedFlyImage(const uint8_t* image, int32_t slot, FlyRecord& out) {
    out.clear();
    platform::ByteReader in(image, FLY_RECORD_SAVED_BYTES);
    out.readFrom(in);
    if (!in.ok()) return "the image is short";
    if (!isFlyState(out.state)) return "no such state";
    if (out.state == FLY_FREE) {
        return isAllZero(image) ? nullptr : "a free slot holds words";
    }
    const FlyTypeDef* d = flyTypeDef(out.typeCopy());
    if (d == nullptr) return "a type without a definition";
    // A frozen copy keeps the type word its copying left, which is 0.
    if (out.typeCopy() == 9 ? out.type() != 0 : out.type() != out.typeCopy()) return "type and type copy differ";
    if ((d->effectSlots != 0) != (slot >= FLY_FIRST_EFFECT_SLOT)) return "a slot outside its type's range";
    if (out.slot != slot) return "the slot word names another slot";
    if (!within(out.owner, 0, FLY_OWNERS - 1)) return "no such owner";
    if (!allFinite(out)) return "a float word that is no number";
    if (!within(out.movementMode, 0, LAST_MOVEMENT_MODE)) return "no such movement mode";
    if (!within(out.lineKind, 0, LAST_LINE_KIND)) return "no such line kind";
    if (!within(out.pitchBand, 0, LAST_PITCH_BAND) || !within(out.stepX, -1, 1) || !within(out.stepY, -1, 1) ||
        !within(out.landingPhase, 0, LAST_LANDING_PHASE) || !within(out.liftFlag, 0, 1))
        return "an arc word out of its range";
    if (!isTargetKind(out.targetKind)) return "no such target kind";
    if (!within(out.homeKind, FLY_TARGET_NONE, FLY_TARGET_STRUCTURE)) return "no such home kind";
    if (!within(out.routeBuffer, 0, FLY_ROUTES - 1) || !within(out.routeCount, 0, FLY_ROUTE_WAYPOINTS) ||
        out.routeIndex > out.routeCount || out.routeIndex >= FLY_ROUTE_WAYPOINTS)
        return "route words out of range";
    // A blast rings every eighth tick, each ring as many explosions as its
    // counter, until the counter passes its size: a larger size or a counter
    // past it would ring for ever.
    if (out.typeCopy() == BLAST_TYPE &&
        (!within(out.trailCopyLevel, 0, LARGEST_BLAST) ||
         !within(out.typeI16(FLY_WORD_BLAST_RING), 0, out.trailCopyLevel + 1)))
        return "a blast's size or ring out of range";
    // A bike's ride phase: parked, fetching, riding, returning, rolling out.
    if (out.typeCopy() == 72 && out.busy != 0 && out.busy != 1 && out.busy != 2 && out.busy != 3 && out.busy != 100)
        return "no such ride phase";
    return craftWordsFault(out);
}

void placeLoadedFlyRecord(FlyRecord& r) {
    if (r.state == FLY_FREE) return;
    r.tileX = static_cast<int16_t>(r.pixelX / 8);
    r.tileY = static_cast<int16_t>(r.pixelY / 8);
    r.cell = cellOfTile(r.tileX, r.tileY);
}

namespace {

// Once bound: a sprite whose frame its action lacks starts again, and the
// sub-tile offset follows the position kept by the fly's movement mode.
void finishBoundFlyRecord(FlyRecord& r) {
    repairSprite(r.sprite);
    repairSprite(r.secondSprite);
    // The straight and heading flights and frozen copies keep their place in
    // the float position; the others in the integer one.
    const bool fine = r.movementMode == 15 || r.movementMode == 16 || r.movementMode == 17 ||
                      (r.typeCopy() == 9 && (r.floatX != 0.0f || r.floatY != 0.0f || r.floatZ != 0.0f));
    if (fine) {
        r.updateScreenOffsetFine();
    } else {
        r.updateScreenOffset();
    }
}

}  // namespace

void FlyPool::relinkAfterLoad(uint32_t saveVersion, int32_t) {
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        FlyRecord& r = records[s];
        if (r.state == FLY_FREE) continue;
        bindByTypeCopy(r);
        if (saveVersion < 201 && r.def() != nullptr) r.movementMode = static_cast<int16_t>(r.def()->movementMode);
        if (saveVersion < 202 && r.typeCopy() == 75) {
            // Litter of older files picks its piece from its random value.
            r.sprite.setProperty(PROP_ACTION, 0);
            r.sprite.setProperty(PROP_FRAME, r.randomValue % 40);
        }
        finishBoundFlyRecord(r);
    }
}

bool repairFlyCellLists() {
    FlyRecord* records = gFlyPool.records;
    // The cell whose list holds each fly, 0 while none does yet. A list
    // agrees when each of its flies is live, shown, stands on that cell and
    // is met once in all the lists; the order of an agreeing list is the
    // game's own (the order the flies entered the tile) and is kept.
    std::vector<int32_t> listedIn(FLY_SLOTS, 0);
    std::vector<uint8_t> disagrees(MAP_TILE_COUNT, 0);
    for (int32_t cell = 0; cell < MAP_TILE_COUNT; ++cell) {
        for (int32_t at = gMapGrid.flyCellHead[cell]; at != 0; at = records[at].nextInTile) {
            // A second visit is a loop or a fly in two lists; the walk ends
            // after at most every slot once.
            if (!isFlySlot(at) || listedIn[static_cast<size_t>(at)] != 0 || !belongsInList(records[at]) ||
                records[at].cell != cell) {
                disagrees[static_cast<size_t>(cell)] = 1;
                break;
            }
            listedIn[static_cast<size_t>(at)] = cell;
        }
    }
    // A fly in no list, or in one that is built again, puts itself in its
    // own cell's.
    bool repaired = false;
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const int32_t in = listedIn[static_cast<size_t>(s)];
        const bool listed = in != 0 && disagrees[static_cast<size_t>(in)] == 0;
        if (belongsInList(records[s]) && !listed) disagrees[static_cast<size_t>(records[s].cell)] = 1;
    }
    for (int32_t cell = 0; cell < MAP_TILE_COUNT; ++cell) {
        if (disagrees[static_cast<size_t>(cell)] == 0) continue;
        gMapGrid.flyCellHead[cell] = 0;
        repaired = true;
    }
    // Only the lists that disagreed are built again, in slot order.
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        FlyRecord& r = records[s];
        const int32_t in = listedIn[static_cast<size_t>(s)];
        if (in != 0 && disagrees[static_cast<size_t>(in)] == 0) continue;
        // Flies in no list end no list.
        r.nextInTile = 0;
        if (belongsInList(r) && disagrees[static_cast<size_t>(r.cell)] != 0) linkIntoCell(r);
    }
    return repaired;
}

int32_t loadFlyRecordsImage(const uint8_t* image, size_t size) {
    gFlyPool.forgetFreeSlotSearches();
    if (size < static_cast<size_t>(FLY_SLOTS) * FLY_RECORD_SAVED_BYTES) {
        for (FlyRecord& r : gFlyPool.records) r.clear();
        std::fprintf(stderr, "nembrel: fly records freed: the block is short\n");
        return FLY_SLOTS - 1;
    }
    int32_t freed = 0;
    FlyRecord checked;
    for (int32_t s = 0; s < FLY_SLOTS; ++s) {
        const uint8_t* at = image + static_cast<size_t>(s) * FLY_RECORD_SAVED_BYTES;
        FlyRecord& r = gFlyPool.records[s];
        const char* fault = nullptr;
        if (isAllZero(at)) {
            // Most slots are free: nothing to read.
            r.clear();
            continue;
        } else if (s == 0) {
            // Slot 0 is never used.
            fault = "slot 0 holds words";
        } else {
            fault = readCheckedFlyImage(at, s, checked);
        }
        if (fault == nullptr) {
            r = checked;
            continue;
        }
        r.clear();
        std::fprintf(stderr, "nembrel: fly record %d freed: %s\n", s, fault);
        ++freed;
    }
    return freed;
}

bool acceptFlyRecordImage(int32_t slot, const uint8_t* image, size_t size) {
    if (!isFlySlot(slot) || image == nullptr || size != FLY_RECORD_SAVED_BYTES) return false;
    FlyRecord checked;
    const char* fault = readCheckedFlyImage(image, slot, checked);
    if (fault != nullptr) {
        std::fprintf(stderr, "nembrel: fly record %d from the peer refused: %s\n", slot, fault);
        return false;
    }
    // Bound as a load binds it; the local lists take it in.
    FlyRecord& r = gFlyPool.records[slot];
    r.unlinkFromTile();
    r = checked;
    bindByTypeCopy(r);
    placeLoadedFlyRecord(r);
    finishBoundFlyRecord(r);
    r.nextInTile = 0;
    if (belongsInList(r)) linkIntoCell(r);
    return true;
}
