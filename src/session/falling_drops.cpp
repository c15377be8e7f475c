// Falling drops: launched by a mission event, stepped by the world tick,
// drawn by the radar panel. Angles and spiral units are floats computed with
// our own sine and cosine and truncated toward zero, so that every machine
// stores the same bits.
#include "session/falling_drops.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "app/call_trace.h"
#include "app/geometry.h"
#include "app/random_table.h"
#include "app/trig.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "gfx/gfx_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t BRIDGE_TYPE = 35;
constexpr int32_t BRIDGE_TYPE_LARGE = 108;
constexpr int32_t PEEP_KIND_OROX = 61;
constexpr int32_t PEEP_KIND_OROX_TIED = 67;
constexpr int32_t OROX_TIED_ICON_SET = 248;
constexpr int32_t FLY_BURNFLY = 11;
constexpr int32_t FLY_WASP = 21;
constexpr int32_t FLY_ACIDWING = 49;
constexpr float DEGREES_TO_RADIANS = 3.14159265358979323846f / 180.0f;
constexpr float SWEEP_STEP_DEGREES = 11.25f;

// Brings an angle into 0 up to but not including 360. The order of the loops matters: a tiny
// negative plus 360 can round to exactly 360, which the second loop then turns into 0.
float wrapDegrees(float a) {
    while (a < 0.0f) a += 360.0f;
    while (a >= 360.0f) a -= 360.0f;
    return a;
}

// Angle 0 points along negative y and 90 along positive x. The angle itself is not stored here, so
// updateDrops can pass a wobbled one without changing the drop's base angle.
void setSpiral(MissionDrop& d, float angle) {
    const float r = angle * DEGREES_TO_RADIANS;
    d.spiralX = static_cast<int16_t>(trig::sinf(r) * static_cast<float>(DROP_SPIRAL_RADIUS));
    d.spiralY = static_cast<int16_t>(trig::cosf(r) * static_cast<float>(-DROP_SPIRAL_RADIUS));
}

const PlayerRecord* localPlayerRecord() { return gGameSession.player(gMultiplayerManager.localPlayer); }

bool localRadar() {
    const PlayerRecord* p = localPlayerRecord();
    return p != nullptr && p->radarPresent != 0;
}

// The wobble's swing, -4..4, from the phase.
int32_t wobbleSwing(int32_t phase) {
    // For a phase of 0 or more this first gives -9..9, one step every four ticks; the two folds
    // below turn it into a swing that runs 0 to -4, back through 0 to 4 and back to 0 in 76 ticks.
    // Phase 20 gives -4, which stays; phase 16 gives -5, which folds to -4 as well.
    int32_t w = (phase / 4) % 19 - 9;
    if (w < -4) w = -9 - w;
    if (w > 4) w = 9 - w;
    return w;
}

// Takes a copy of the drop, since updateDrops has already emptied its slot. The landing point is
// in tiles; the create calls get it times 8, while the burnfly swarm takes the tiles as they are.
void land(const MissionDrop& d) {
    const DropRow& row = DROP_TABLE[d.row];
    const int32_t px = 8 * d.landX;
    const int32_t py = 8 * d.landY;
    if (d.isPeep != 0) {
        const int32_t slot = gPeepManager.createPeep(0, px, py, 8, d.kind);
        PeepRecord* p = gPeepManager.peepInSlot(slot);
        if (slot != 0 && p != nullptr) {
            // The kind alone does not settle the mode here: the table row's icon set decides
            // whether this one starts tied.
            if (d.kind == PEEP_KIND_OROX) p->roamMode = row.iconSet == OROX_TIED_ICON_SET ? 1 : -1;
            else if (d.kind == PEEP_KIND_OROX_TIED) p->roamMode = 1;
        }
        return;
    }
    if (d.kind == FLY_BURNFLY) {
        gVegetationManager.releaseBurnflySwarm(d.landX, d.landY);
        return;
    }
    const int32_t slot = gFlyPool.createFly(0, px, py, 8, px, py, 8, d.kind, 0);
    FlyRecord* f = gFlyPool.flyInSlot(slot);
    if (slot == 0 || f == nullptr) return;
    if (d.kind == FLY_WASP) {
        f->faceTarget();
        f->targetKind = 0;
        f->targetSlot = 0;
        f->targetSerial = 0;
        f->subState() = 2;
    } else if (d.kind == FLY_ACIDWING) {
        f->subState() = -1;
    }
}

// The phrase the countdown says at a height, 0 none.
int32_t countdownPhrase(int32_t greatestHeight) {
    // Each phrase belongs to a band one DROP_STAGGER wide, so it can match on several ticks
    // running; updateDrops keeps it from being repeated. Negative heights divide to 0 or less and
    // give no phrase.
    switch (greatestHeight / DROP_STAGGER) {
    case 11: return 7;
    case 20: return 6;
    case 29: return 5;
    case 38: return 4;
    default: return 0;
    }
}

}  // namespace

void MissionManager::clearDrops() {
    std::memset(drops, 0, sizeof drops);
    dropsIdle = 1;
    dropAnnouncedAt = 0;
    dropAnnouncedPhrase = 0;
}

void MissionManager::launchDrop(int32_t x, int32_t y, int32_t isPeep, int32_t kind, int32_t count, int32_t row) {
    app::traceCall("MissionManager::launchDrop", x, y, kind, count);
    // Kind 0 marks a free slot, so a drop of that kind would never be stepped, and row is used
    // later as an unchecked index into DROP_TABLE.
    if (row < 0 || row >= DROP_ROWS || kind == 0) return;
    // The mission player's bridge, not this machine's player's: both
    // machines of a network game must drop alike.
    const int32_t bridge = gStructureManager.findFirstOfEitherType(MISSION_PLAYER, BRIDGE_TYPE, BRIDGE_TYPE_LARGE);
    const StructureRecord* b = gStructureManager.structureAt(bridge);
    if (bridge == 0 || b == nullptr) return;
    if (dropsIdle != 0 && localRadar()) gSpeechManager.queuePhraseWithArgs(PHRASE_DROP_COMING, 0, 0);
    const double bearing = Geometry::bearingBetweenPoints(b->tileX, b->tileY, x, y);
    int32_t placed = 0;
    // Fills free slots in order; when they run out, the rest of the count is silently not
    // launched.
    for (int32_t s = 0; s < MISSION_DROPS && placed < count; ++s) {
        MissionDrop& d = drops[s];
        if (d.kind != 0) continue;
        d = MissionDrop{};
        d.landX = static_cast<int16_t>(x);
        d.landY = static_cast<int16_t>(y);
        d.isPeep = static_cast<int16_t>(isPeep);
        d.kind = static_cast<int16_t>(kind);
        d.row = static_cast<int16_t>(row);
        // Drops of one launch start ever lower, the third at -2 * DROP_STAGGER, and stay hidden
        // until they reach 0, so they come down one after another.
        d.height = static_cast<int16_t>(-DROP_STAGGER * placed);
        // Each placed drop draws two numbers, the phase and then the jitter. Every machine must
        // draw the same number in the same order, so no draw may depend on local state such as the
        // radar.
        d.phase = static_cast<int16_t>(gRandomTable.next());
        d.sweep = DROP_SWEEP_START;
        const int32_t jitter = gRandomTable.next() % 20 - 10;
        // A bearing of 350 with a jitter of 5 gives 400, which wraps to 40.
        d.angle = wrapDegrees(static_cast<float>(bearing) + 45.0f + static_cast<float>(jitter));
        setSpiral(d, d.angle);
        d.blipX = d.spiralX;
        d.blipY = d.spiralY;
        ++placed;
    }
}

// Steps every drop once a tick, then chooses at most one announcement. A drop landing in this tick
// still clears dropsIdle, so its landing phrase can be said.
void MissionManager::updateDrops() {
    dropsIdle = 1;
    int32_t greatest = DROP_LOWEST_HEIGHT;
    int32_t landedPhrase = 0;
    for (MissionDrop& d : drops) {
        if (d.kind == 0) continue;
        dropsIdle = 0;
        const DropRow& row = DROP_TABLE[d.row];
        d.height = static_cast<int16_t>(d.height + row.fallSpeed);
        d.phase = static_cast<int16_t>(d.phase + 1);
        d.sweep = static_cast<int16_t>(d.sweep + 1);
        if (d.height > greatest) greatest = d.height;
        if (d.height < 0) continue;
        if (d.height < DROP_LANDING_HEIGHT) {
            if (row.wobble > 0) {
                // The swing is added to the unchanged base angle, so it does not build up from
                // tick to tick. A row wobble of 3 at swing 4 turns the blip by 6 degrees.
                const float swing = static_cast<float>(row.wobble * wobbleSwing(d.phase)) * 0.5f;
                setSpiral(d, wrapDegrees(d.angle + swing));
            }
            // The offset shrinks in a straight line, to half at half of DROP_SPIRAL_HEIGHT. The
            // multiplication must come first, as dividing the heights first would truncate to 0.
            d.blipX = static_cast<int16_t>(d.spiralX * (DROP_SPIRAL_HEIGHT - d.height) / DROP_SPIRAL_HEIGHT);
            d.blipY = static_cast<int16_t>(d.spiralY * (DROP_SPIRAL_HEIGHT - d.height) / DROP_SPIRAL_HEIGHT);
            continue;
        }
        d.blipX = 0;
        d.blipY = 0;
        landedPhrase = row.landingPhrase;
        // The slot is copied and emptied before landing, so it is already free while the creature
        // is made.
        const MissionDrop landed = d;
        d = MissionDrop{};
        land(landed);
    }

    // What the advisor says is this machine's alone.
    if (dropsIdle != 0) {
        dropAnnouncedAt = 0;
        return;
    }
    const int32_t phrase = landedPhrase != 0 ? landedPhrase : countdownPhrase(greatest);
    const uint32_t now = platform::nowMs();
    // The unsigned difference stays right when the millisecond clock wraps round.
    if (dropAnnouncedAt != 0 && now - dropAnnouncedAt > DROP_ANNOUNCE_MEMORY_MS) dropAnnouncedAt = 0;
    // The same phrase is held back only while its time is remembered; a different one goes through
    // at once.
    if (phrase == 0 || (static_cast<uint32_t>(phrase) == dropAnnouncedPhrase && dropAnnouncedAt != 0)) return;
    if (localRadar()) {
        if (phrase >= 4 && phrase <= 7)
            gSpeechManager.queueTwoPhrasesWithArgs(PHRASE_DROP_PREFIX, 0, 0, phrase, 0, 0);
        else
            gSpeechManager.queueThreePhrasesWithArgs(PHRASE_DROP_PREFIX, 0, 0, PHRASE_DROP_PREFIX_SECOND, 0, 0, phrase,
                                                     0, 0);
    }
    dropAnnouncedPhrase = static_cast<uint32_t>(phrase);
    // 0 means "none kept": a clock reading of 0 is kept as 1.
    dropAnnouncedAt = now != 0 ? now : 1;
}

void MissionManager::drawDrops(int32_t x, int32_t y, int32_t sweep) {
    // One sweep step covers 11.25 degrees, 32 to the turn. Step 1 ends at 90 degrees, step 25 at
    // 0.
    const float a = wrapDegrees(static_cast<float>(sweep - 1) * SWEEP_STEP_DEGREES + 90.0f);
    const float from = wrapDegrees(a - SWEEP_STEP_DEGREES);
    for (MissionDrop& d : drops) {
        if (d.kind == 0 || d.height < 0) continue;
        // At step 25 the sector runs from 348.75 to 0, so from is greater than a and an angle on
        // either side of the wrap counts.
        const bool passed = from <= a ? d.angle >= from && d.angle <= a : d.angle >= from || d.angle <= a;
        if (passed) d.sweep = 0;
        int32_t w = 0;
        if (DROP_TABLE[d.row].blinkMode == 1) {
            // A pulse that climbs to 15 and falls again about every 8 ticks; the other mode climbs
            // to 31 over about 32 ticks. Phase 5 gives 20, folded to 11.
            w = (d.phase * 4) % 31;
            if (w >= 16) w = 31 - w;
        } else {
            w = (d.phase * 2) % 63;
            if (w >= 32) w = 63 - w;
        }
        // A phase that has run past 32767 reads negative: the level stays
        // within the blitter's 0-31 all the same.
        int32_t level = d.sweep / 4 + w;
        if (level > 31) level = 31;
        if (level < 0) level = 0;
        gGfxManager.drawSpriteTranslucent(DROP_BLIP_SET, 1, x + d.blipX, y + d.blipY, level);
    }
}

namespace {

// Checks a drop read from an image before it is stepped: row indexes DROP_TABLE without further
// checks, and kind and isPeep must agree with that row.
bool dropIsSound(const MissionDrop& d) {
    if (d.row < 0 || d.row >= DROP_ROWS) return false;
    if (d.kind != DROP_TABLE[d.row].kind || d.isPeep != DROP_TABLE[d.row].isPeep) return false;
    if (d.height < DROP_LOWEST_HEIGHT || d.height > DROP_LANDING_HEIGHT) return false;
    return std::isfinite(d.angle) && d.angle >= 0.0f && d.angle <= 360.0f;
}

}  // namespace

namespace {
uint8_t gDropImage[DROP_IMAGE_BYTES];
}

uint8_t* dropImage() { return gDropImage; }

// Writes 32 bytes for each slot, empty ones too. The order and widths must match readDropImage,
// and out must have room for DROP_IMAGE_BYTES.
void writeDropImage(uint8_t* out) {
    platform::ByteWriter w;
    for (const MissionDrop& d : gMissionManager.drops) {
        w.i16(d.spiralX);
        w.i16(d.spiralY);
        w.i16(d.landX);
        w.i16(d.landY);
        w.i16(d.isPeep);
        w.i16(d.kind);
        w.i16(d.blipX);
        w.i16(d.blipY);
        w.i16(d.height);
        w.u16(0);
        w.i16(d.row);
        w.i16(d.phase);
        w.i16(0);  // the radar's sweep: view state
        w.u16(0);
        w.u32(std::bit_cast<uint32_t>(d.angle));
    }
    std::memcpy(out, w.buffer().data(), DROP_IMAGE_BYTES);
}

// Restores the slots only. dropsIdle is worked out again by the next updateDrops.
void readDropImage(const uint8_t* in) {
    platform::ByteReader r(in, DROP_IMAGE_BYTES);
    for (MissionDrop& d : gMissionManager.drops) {
        MissionDrop v{};
        v.spiralX = r.i16();
        v.spiralY = r.i16();
        v.landX = r.i16();
        v.landY = r.i16();
        v.isPeep = r.i16();
        v.kind = r.i16();
        v.blipX = r.i16();
        v.blipY = r.i16();
        v.height = r.i16();
        r.u16();
        v.row = r.i16();
        v.phase = r.i16();
        r.i16();
        r.u16();
        v.angle = std::bit_cast<float>(r.u32());
        // An unsound drop becomes an empty slot; its bytes have been read by then, so the slots
        // after it stay aligned.
        d = v.kind != 0 && dropIsSound(v) ? v : MissionDrop{};
    }
}
