// What a fly strikes when it enters a tile: the area hit test of armed
// types over the tile and its neighbours, what each type does after a
// strike, the ground impact by type, and the exemption of a projectile over
// whatever launched it.
#include "flies/fly_impacts.h"

#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

enum StruckKind : int32_t {
    STRUCK_NOTHING = -1,
    STRUCK_STRUCTURE = 0,
    STRUCK_PEEP = 1,
    STRUCK_ROBOT = 2,
    STRUCK_FLY = 3,
};

// Fly types by what they do here.
enum : int32_t {
    TYPE_DEBRIS = 2,
    TYPE_METEOR = 7,
    TYPE_BURNFLY = 11,
    TYPE_WASP = 21,
    TYPE_LASER_BOLT = 25,
    TYPE_HIT_PARTICLE = 29,
    TYPE_GLOOP = 31,
    TYPE_MARSH_FAIRY = 32,
    TYPE_ACID = 33,
    TYPE_SPARK_LINE = 37,
    TYPE_FIELD_BEAM = 38,
    TYPE_HOVER_MINE = 39,
    TYPE_MINE_SHARD = 40,
    TYPE_BOLT = 42,
    TYPE_MISSILE = 44,
    TYPE_BLAST = 45,
    TYPE_CLUSTER_BOMB = 46,
    TYPE_BOMBLET = 47,
    TYPE_LINE_BOLT = 48,
    TYPE_ACIDWING = 49,
    TYPE_STRIPPER = 50,
    TYPE_HOST = 51,
    TYPE_ARCHANGEL = 52,
    TYPE_ROCK_HOPPER = 56,
    TYPE_ACID_DROP = 59,
    TYPE_STRAIGHT_BALL = 61,
    TYPE_GOLF_BALL = 62,
    TYPE_ROCK_CHIPS = 71,
    TYPE_BIKE = 72,
};

constexpr int32_t FIRST_EXPLOSION_TYPE = 13;
constexpr int32_t EXPLOSION_TYPES = 8;
constexpr int32_t SMOKE_PUFF_TYPE = 17;
constexpr int32_t SOUND_WASP_STRIKE = 138;
constexpr int32_t STRUCTURE_TYPE_DEFENCE_SHIELD = 80;
// The posts a force-field beam runs between, which it never strikes.
constexpr int32_t STRUCTURE_TYPE_FIELD_POST_A = 81;
constexpr int32_t STRUCTURE_TYPE_FIELD_POST_B = 82;
constexpr int32_t PHRASE_METEOR_ON_SHIELDED_BASE = 235;
// The laser gunner's three call-outs on a hit, and how long it keeps quiet
// after one.
constexpr int32_t BOLT_LINE_FIRST = 64;
constexpr uint32_t BOLT_LINES = 3;
constexpr uint32_t BOLT_LINE_COOLDOWN_MS = 3000;
constexpr int32_t HIT_MARGIN = 10;
constexpr int32_t WIDE_HIT_MARGIN = 100;
constexpr int32_t LINE_BOLT_TEST_HEIGHT = 30;
// Below this a falling fly has come down on the ground.
constexpr int32_t LOW_IMPACT_HEIGHT = 9;
constexpr int32_t METEOR_SPARK_HEIGHT = 10;
constexpr int32_t SPARK_LANDING_HEIGHT = 8;
constexpr int16_t METEOR_GROUND_HOLD = 250;
constexpr int16_t BLAST_SIZE = 101;
constexpr int32_t BLAST_LOWEST_HEIGHT = 8;
constexpr int32_t BOMBLET_START_HEIGHT = 10;
constexpr int32_t BURST_PUFF_HEIGHT = 16;
constexpr float BOMBLET_SPREAD = 22.5f;
constexpr int16_t SPARK_COUNTDOWN = 20;
constexpr int32_t MINE_SHARDS = 5;
constexpr int16_t GOLF_LANDED_ON_AIM = 100;
constexpr int32_t ACTION_STRUCK = 1;
// A hover mine strikes only while attacking; a shard while still fast.
constexpr int16_t MINE_ATTACKING = 2;
constexpr int16_t SHARD_ARMED_ABOVE = 20;
// The bike's busy word while it carries its rider.
constexpr uint16_t BIKE_RIDING = 2;

bool isCell(int32_t cell) { return cell > 0 && cell < MAP_TILE_COUNT; }

bool isProjectile(int32_t type) {
    switch (type) {
    case TYPE_LASER_BOLT:
    case TYPE_GLOOP:
    case TYPE_ACID:
    case TYPE_BOLT:
    case TYPE_MISSILE:
    case TYPE_CLUSTER_BOMB:
    case TYPE_BOMBLET:
    case TYPE_ACID_DROP:
    case TYPE_STRAIGHT_BALL: return true;
    default: return false;
    }
}

bool isArmed(const FlyRecord& f) {
    switch (f.typeCopy()) {
    case TYPE_BURNFLY:
    case TYPE_WASP:
    case TYPE_LASER_BOLT:
    case TYPE_GLOOP:
    case TYPE_MARSH_FAIRY:
    case TYPE_ACID:
    case TYPE_FIELD_BEAM:
    case TYPE_BOLT:
    case TYPE_LINE_BOLT:
    case TYPE_ACIDWING:
    case TYPE_STRIPPER:
    case TYPE_HOST:
    case TYPE_ARCHANGEL:
    case TYPE_ROCK_HOPPER:
    case TYPE_ACID_DROP:
    case TYPE_ROCK_CHIPS: return true;
    case TYPE_HOVER_MINE: return f.subState() == MINE_ATTACKING;
    case TYPE_MINE_SHARD: return f.trailCopyLevel > SHARD_ARMED_ABOVE;
    default: return false;
    }
}

bool hitsWide(int32_t type) { return type == TYPE_BLAST || type == TYPE_CLUSTER_BOMB || type == TYPE_BOMBLET; }

int32_t damageOf(const FlyRecord& f) { return f.def() != nullptr ? static_cast<int32_t>(f.def()->damage) : 0; }

float headingInCircle(float h) {
    while (h < 0.0f) h += 360.0f;
    while (h >= 360.0f) h -= 360.0f;
    return h;
}

bool isStructureSlot(int32_t s) { return s >= 1 && s < STRUCTURE_SLOTS; }

// The structure standing on a cell, 0 when none.
int32_t structureOnCell(int32_t cell) {
    const int32_t s = gMapGrid.structureIndex[cell];
    return isStructureSlot(s) && gStructureManager.records[s].state != OBJECT_FREE ? s : 0;
}

// A structure reference that still names its record.
bool structureStill(int32_t slot, uint32_t serial) {
    return isStructureSlot(slot) && gStructureManager.records[slot].state != OBJECT_FREE &&
           gStructureManager.records[slot].serial == serial;
}

bool isLocalPlayers(int32_t owner) { return owner == gMultiplayerManager.localPlayer; }

// Whether the player has a live structure of the type. Read straight from
// the records: what only one machine asks must change nothing anywhere.
bool ownsStructureOfType(int32_t player, int32_t type) {
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        if (r.state != OBJECT_FREE && r.state != OBJECT_DYING && r.owner == player && r.kindCopy == type) return true;
    }
    return false;
}

// Peeps and robots keep the same words.
const PeepRecord* peepOrRobot(int32_t kind, int32_t slot) {
    if (kind == FLY_TARGET_PEEP) return gPeepManager.peepInSlot(slot);
    if (kind == FLY_TARGET_ROBOT) return gPeepManager.robotInSlot(slot);
    return nullptr;
}

// Whether what launched a projectile stands on the cell it enters.
bool launcherStandsOn(const FlyRecord& f, int32_t cell) {
    switch (f.homeKind) {
    case FLY_TARGET_STRUCTURE: {
        // The launcher itself, or one of the structures the tile's
        // structure keeps among its references.
        if (!structureStill(f.homeSlot, f.homeSerial)) return false;
        const int32_t s = structureOnCell(cell);
        if (s == 0) return false;
        if (s == f.homeSlot) return true;
        const StructureRecord& r = gStructureManager.records[s];
        for (int32_t k = 0; k < STRUCTURE_LINKS; ++k)
            if (r.linkSlots[k] == f.homeSlot && r.linkSerials[k] == f.homeSerial) return true;
        return false;
    }
    case FLY_TARGET_PEEP:
    case FLY_TARGET_ROBOT: {
        const PeepRecord* home = peepOrRobot(f.homeKind, f.homeSlot);
        return home != nullptr && home->serial == f.homeSerial && home->cell == cell;
    }
    case FLY_TARGET_FLY: {
        const FlyRecord* home = gFlyPool.flyInSlot(f.homeSlot);
        return home != nullptr && home->serial == f.homeSerial && home->cell == cell;
    }
    default: return false;
    }
}

// Three bomblets from low over a bomb's place up to its height: at its
// heading and 22.5 degrees to either side, each steering at the bomb.
void scatterBomblets(const FlyRecord& bomb, int32_t parameter) {
    const float headings[3] = {bomb.heading, bomb.heading - BOMBLET_SPREAD, bomb.heading + BOMBLET_SPREAD};
    for (float h : headings) {
        const int32_t s = gFlyPool.createFly(0, bomb.pixelX, bomb.pixelY, BOMBLET_START_HEIGHT, bomb.pixelX,
                                             bomb.pixelY, bomb.height, TYPE_BOMBLET, parameter);
        if (s == 0) continue;
        FlyRecord& b = gFlyPool.records[s];
        b.heading = headingInCircle(h);
        b.targetKind = FLY_TARGET_FLY;
        b.targetSlot = bomb.slot;
        b.targetSerial = bomb.serial;
    }
}

// A meteor on the ground: 0, the flight ends here in every case.
int32_t meteorImpact(FlyRecord& f) {
    f.holdCounter = 1;
    const int32_t x = f.pixelX;
    const int32_t y = f.pixelY;
    const uint32_t flags = gMapGrid.tileFlags[f.cell];
    if ((flags & TILE_ANY_STRUCTURE) != 0) {
        // The advisor's warning is the local player's to hear; it is read
        // before the blow changes the tile.
        const int32_t hit = structureOnCell(f.cell);
        const bool warn = hit != 0 && isLocalPlayers(gStructureManager.records[hit].owner) &&
                          ownsStructureOfType(gMultiplayerManager.localPlayer, STRUCTURE_TYPE_DEFENCE_SHIELD);
        // A parameter above 8 would heal; it deals nothing instead.
        const int32_t damage = f.parameter < 8 ? (8 - f.parameter) * 300 : 0;
        gMapGrid.damageStructureAtTile(f.cell, f.tileX, f.tileY, damage, 0, f.owner, 0);
        gMapGrid.damageStructures3x3(f.cell, f.tileX, f.tileY, damage, f.owner, 0);
        gFlyPool.createFlyAt(0, x, y, METEOR_SPARK_HEIGHT, FIRST_EXPLOSION_TYPE + gRandomTable.next() % EXPLOSION_TYPES,
                             0);
        if (warn) gSpeechManager.sayNow(PHRASE_METEOR_ON_SHIELDED_BASE);
        return 0;
    }
    if ((flags & TILE_BLOCKS_WALKING) != 0) {
        // It fades where it lies.
        f.state = FLY_FADING;
        f.arrived = 1;
        return 0;
    }
    f.holdCounter = METEOR_GROUND_HOLD;
    const int32_t sparks = f.randomValue % 8 + 5;
    for (int32_t i = 0; i < sparks; ++i) {
        // Each spark's offset from the cursor's value as it stands.
        const int32_t r = gRandomTable.mainValue;
        gFlyPool.createFly(0, x, y, METEOR_SPARK_HEIGHT, x + r % 80 - 40, y + (r / 256) % 80 - 40,
                           SPARK_LANDING_HEIGHT, TYPE_DEBRIS, 0);
    }
    return 0;
}

// Below the surface of its tile, by type.
int32_t groundImpact(FlyRecord& f) {
    const int32_t x = f.pixelX;
    const int32_t y = f.pixelY;
    const int32_t z = f.height;
    switch (f.typeCopy()) {
    case TYPE_DEBRIS:
    case TYPE_HIT_PARTICLE:
        if (z < LOW_IMPACT_HEIGHT) f.holdCounter = 1;
        return 1;
    case TYPE_METEOR: return meteorImpact(f);
    case TYPE_LASER_BOLT:
    case TYPE_BOLT:
        if ((gMapGrid.tileFlags[f.cell] & TILE_ITEM) != 0) {
            gFlyPool.spawnExplosionWithDebris(x, y, z, 4);
            gFlyPool.spawnExplosionWithFineDebris(x, y, z, 5);
        } else {
            gFlyPool.spawnExplosionWithFineDebris(x, y, z, 20);
        }
        f.state = FLY_FADING;
        f.arrived = 1;
        return 1;
    case TYPE_GLOOP:
    case TYPE_ACID:
    case TYPE_ACID_DROP:
        gFlyPool.spawnExplosion(x, y, z, 0);
        f.state = FLY_FADING;
        f.arrived = 1;
        return 1;
    case TYPE_MINE_SHARD:
        f.dying() = 1;
        gFlyPool.spawnExplosionWithDebris(x, y, z, 1);
        return 1;
    case TYPE_MISSILE: {
        f.holdCounter = 1;
        const int32_t s = gFlyPool.createFlyAt(f.owner, x, y, z < LOW_IMPACT_HEIGHT ? BLAST_LOWEST_HEIGHT : z,
                                               TYPE_BLAST, 0);
        if (s != 0) gFlyPool.records[s].trailCopyLevel = BLAST_SIZE;
        f.state = FLY_REMOVED;
        f.arrived = 1;
        return 1;
    }
    case TYPE_CLUSTER_BOMB:
        f.holdCounter = 1;
        f.state = FLY_REMOVED;
        f.arrived = 1;
        gFlyPool.createFly(0, x, y, z + 2, x, y, BURST_PUFF_HEIGHT, SMOKE_PUFF_TYPE, 0);
        f.hitTestAround(f.cell);
        scatterBomblets(f, 0);
        return 1;
    case TYPE_BOMBLET:
        gFlyPool.createFly(0, x, y, z + 2, x, y, BURST_PUFF_HEIGHT, SMOKE_PUFF_TYPE, 0);
        f.hitTestAround(f.cell);
        f.state = FLY_REMOVED;
        // The second generation does not split again.
        if (f.parameter == 0) scatterBomblets(f, 1);
        return 1;
    case TYPE_STRAIGHT_BALL:
        // The golf structure that struck the ball learns it has come down.
        if (f.homeKind == FLY_TARGET_STRUCTURE && structureStill(f.homeSlot, f.homeSerial))
            gStructureManager.records[f.homeSlot].struck = 1;
        f.state = FLY_REMOVED;
        return 1;
    case TYPE_GOLF_BALL:
        if (z >= LOW_IMPACT_HEIGHT) {
            f.state = FLY_FADING;
            return 1;
        }
        if (f.pitch < 0) {
            const int16_t s = f.subState();
            if (s == 0 || s == 2 || s == 4) {
                f.subState() = static_cast<int16_t>(s + 1);
            } else if (s == 5 && f.typeI16(FLY_WORD_GOLF_AIM_X) == f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_X) &&
                       f.typeI16(FLY_WORD_GOLF_AIM_Y) == f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_Y)) {
                f.subState() = GOLF_LANDED_ON_AIM;
            }
        }
        return 1;
    default: return 1;
    }
}

// The first object of a cell that the fly strikes, and whose it was.
struct Strike {
    int32_t kind = STRUCK_NOTHING;
    int32_t owner = 0;
};

class HitTest {
public:
    explicit HitTest(FlyRecord& fly)
        : fly_(fly),
          testHeight_(fly.typeCopy() == TYPE_LINE_BOLT ? LINE_BOLT_TEST_HEIGHT : fly.height),
          margin_(hitsWide(fly.typeCopy()) ? WIDE_HIT_MARGIN : HIT_MARGIN),
          damage_(damageOf(fly)) {}

    Strike cell(int32_t c) const {
        Strike s = structure(c);
        if (s.kind == STRUCK_NOTHING) s = peeps(c);
        if (s.kind == STRUCK_NOTHING) s = robot(c);
        if (s.kind == STRUCK_NOTHING) s = flies(c);
        return s;
    }

private:
    // A blast strikes every owned object, its owner's too.
    bool hostile(int32_t other) const {
        if (fly_.typeCopy() == TYPE_BLAST && other != 0) return true;
        return gSkirmishPlayers.areHostileOrForced(other, fly_.owner, 0) != 0;
    }
    // A kill counts for the fly's player when it was an enemy's.
    void countKill(const WorldObject& victim) const {
        if (fly_.owner != 0 && victim.dead != 0 && gSkirmishPlayers.areHostile(victim.owner, fly_.owner) != 0)
            gGameSession.recordKill(fly_.owner);
    }

    Strike structure(int32_t c) const {
        const int32_t s = structureOnCell(c);
        if (s == 0) return {};
        const StructureRecord& r = gStructureManager.records[s];
        const StructureTypeDef* d = structureTypeDef(r.kindCopy);
        const int32_t typeHeight = d != nullptr ? d->height : 0;
        if (testHeight_ - 10 > typeHeight + 8) return {};
        // A beam strikes its own player's structures but the posts it runs
        // between; a blast every owned one.
        int32_t force = 0;
        if (fly_.typeCopy() == TYPE_FIELD_BEAM && r.owner == fly_.owner) {
            if (r.kindCopy == STRUCTURE_TYPE_FIELD_POST_A || r.kindCopy == STRUCTURE_TYPE_FIELD_POST_B) return {};
            force = 1;
        } else if (fly_.typeCopy() == TYPE_BLAST && r.owner != 0) {
            force = 1;
        } else if (!hostile(r.owner)) {
            return {};
        }
        const int32_t row = MapView::rowOfSlot(c);
        gMapGrid.damageStructureAtTile(c, MapView::xOfSlot(c, row), row, damage_, 0, fly_.owner, 0, force);
        return {STRUCK_STRUCTURE, r.owner};
    }

    // A peep or robot standing in the open, alive, tall enough to be met
    // and hostile.
    bool canStrike(const PeepRecord& p) const {
        const PeepKindDef* k = p.kindDef();
        const int32_t body = k != nullptr ? k->value59 : 0;
        return p.state == OBJECT_LIVE && p.dead == 0 && p.dying == 0 && p.placementMode == 0 &&
               body + 8 >= testHeight_ - 10 && hostile(p.owner);
    }

    Strike peeps(int32_t c) const {
        int32_t at = gMapGrid.peepCellHead[c];
        for (int32_t steps = 0; at != 0 && steps < PEEP_SLOTS; ++steps) {
            PeepRecord* p = gPeepManager.peepInSlot(at);
            if (p == nullptr) break;
            at = p->nextInCell;
            if (!canStrike(*p)) continue;
            p->hitByFly(fly_.slot, damage_);
            countKill(*p);
            return {STRUCK_PEEP, p->owner};
        }
        return {};
    }

    Strike robot(int32_t c) const {
        RobotRecord* r = gPeepManager.robotInSlot(gMapGrid.robotCellHead[c]);
        if (r == nullptr || !canStrike(*r)) return {};
        r->hitByFly(fly_.slot, damage_);
        countKill(*r);
        return {STRUCK_ROBOT, r->owner};
    }

    Strike flies(int32_t c) const {
        int32_t at = gMapGrid.flyCellHead[c];
        // A damaged list cannot hold the walk: each fly is in one list once.
        for (int32_t steps = 0; isFlySlot(at) && steps < FLY_SLOTS; ++steps) {
            FlyRecord& o = gFlyPool.records[at];
            at = o.nextInTile;
            if (&o == &fly_ || o.hitPoints <= 0 || o.state != FLY_LIVE || o.dying() != 0) continue;
            const int32_t body = o.def() != nullptr ? o.def()->bodyHeight : 0;
            if (!(o.height < testHeight_ + margin_ && o.height + body > testHeight_ - margin_)) continue;
            if (!hostile(o.owner)) continue;
            // A bike carrying its rider is not to be shot from under it.
            if (o.typeCopy() == TYPE_BIKE && o.busy == BIKE_RIDING) continue;
            gFlyPool.damageFly(o.slot, damage_);
            countKill(o);
            return {STRUCK_FLY, o.owner};
        }
        return {};
    }

    FlyRecord& fly_;
    int32_t testHeight_;
    int32_t margin_;
    int32_t damage_;
};

// The operator of the laser gun that fired the bolt calls out its hit on a
// peep, at most once in three seconds: the local player's to hear, timed by
// the wall clock and drawn from the presentation's random numbers, so that
// nothing of the simulation hangs on it.
void sayGunnersLine(const FlyRecord& f) {
    if (!isLocalPlayers(f.owner)) return;
    const uint32_t now = platform::nowMs();
    if (now - gFlyPool.lastBoltLineMs <= BOLT_LINE_COOLDOWN_MS) return;
    if (f.homeKind != FLY_TARGET_STRUCTURE || !structureStill(f.homeSlot, f.homeSerial)) return;
    const StructureRecord& gun = gStructureManager.records[f.homeSlot];
    const PeepRecord* gunner = gPeepManager.peepInSlot(gun.workerIndex);
    if (gunner == nullptr || gunner->serial != gun.workerSerial) return;
    const int32_t line = BOLT_LINE_FIRST + static_cast<int32_t>(gPresentationRandom.next() % BOLT_LINES);
    gSpeechManager.sayPeepLine(gunner->slot, line, gunner->tileX, gunner->tileY);
    gFlyPool.lastBoltLineMs = now;
}

// What the fly does once it has struck something.
void afterStrike(FlyRecord& f, const Strike& struck) {
    const int32_t x = f.pixelX;
    const int32_t y = f.pixelY;
    const int32_t z = f.height;
    const int32_t burst = struck.kind == STRUCK_STRUCTURE ? 0 : 2;
    switch (f.typeCopy()) {
    case TYPE_BURNFLY:
        f.sprite.setProperty(PROP_ACTION, ACTION_STRUCK);
        gFlyPool.spawnExplosion(x, y, z, 2);
        f.dying() = 1;
        break;
    case TYPE_WASP:
        gFlyPool.spawnExplosion(x, y, z, burst);
        f.sprite.setProperty(PROP_ACTION, ACTION_STRUCK);
        gSoundEffectManager.playAt(f.tileX, f.tileY, SOUND_WASP_STRIKE);
        f.dying() = 1;
        break;
    case TYPE_LASER_BOLT:
        if (struck.kind == STRUCK_PEEP) sayGunnersLine(f);
        [[fallthrough]];
    case TYPE_BOLT:
        f.sprite.setProperty(PROP_ACTION, ACTION_STRUCK);
        f.dying() = 1;
        break;
    case TYPE_GLOOP:
    case TYPE_ACID:
    case TYPE_ACID_DROP:
        gFlyPool.spawnExplosion(x, y, z, burst);
        f.sprite.setProperty(PROP_ACTION, ACTION_STRUCK);
        f.dying() = 1;
        break;
    case TYPE_MARSH_FAIRY:
        gFlyPool.spawnExplosion(x, y, z, burst);
        f.dying() = 1;
        break;
    case TYPE_FIELD_BEAM: {
        int16_t& countdown = f.typeI16(FLY_WORD_SPARK_COUNTDOWN);
        --countdown;
        if (countdown <= 0 && struck.owner == 0) {
            const int32_t r = gRandomTable.next();
            gFlyPool.createFlyAt(f.owner, x + r % 20 - 10, y + (r / 32) % 20 - 10, z + (r / 1024) % 20 - 10,
                                 TYPE_SPARK_LINE, 0);
            countdown = SPARK_COUNTDOWN;
        }
        break;
    }
    case TYPE_HOVER_MINE:
        f.dying() = 1;
        gFlyPool.spawnExplosionWithDebris(x, y, z, 1);
        for (int32_t i = 0; i < MINE_SHARDS; ++i) gFlyPool.createFlyAt(f.owner, x, y, z, TYPE_MINE_SHARD, 0);
        break;
    case TYPE_MINE_SHARD:
        f.dying() = 1;
        gFlyPool.spawnExplosionWithDebris(x, y, z, 1);
        break;
    default: break;
    }
}

}  // namespace

int32_t strikeOnEntry(FlyRecord& f) {
    // A projectile strikes nothing that launched it, nor the ground there.
    if (isProjectile(f.typeCopy()) && launcherStandsOn(f, f.cell)) return 1;
    if (isArmed(f)) f.hitTestAround(f.cell);
    if (gMapGrid.getSurfaceHeight(f.cell) > f.height) return groundImpact(f);
    return 1;
}

void FlyRecord::hitTestAround(int32_t onCell) {
    if (dying() != 0 || !isCell(onCell)) return;
    const HitTest test(*this);
    const bool wide = hitsWide(typeCopy());
    const int32_t row = MapView::rowOfSlot(onCell);
    const int32_t column = MapView::xOfSlot(onCell, row);
    Strike struck;
    // The cell itself, then its neighbours in direction order.
    for (int32_t d = -1; d < TILE_DIRECTION_COUNT && struck.kind == STRUCK_NOTHING; ++d) {
        int32_t c = onCell;
        if (d >= 0) {
            const int32_t x = column + TILE_DIRECTION_DX[d];
            const int32_t y = row + TILE_DIRECTION_DY[d];
            if (!isDiamondTile(x, y)) continue;
            c = MapView::tileToSlot(x, y);
        }
        struck = test.cell(c);
        if (struck.kind == STRUCK_NOTHING && wide) gVegetationManager.destroyPlantByHitAtTile(c);
    }
    if (struck.kind != STRUCK_NOTHING) afterStrike(*this, struck);
}
