// Damage, healing and the hazards of a cell, for every class of map object.
#include <algorithm>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/world_object.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/veg_kinds.h"

namespace {

// Applies harm and healing to one map object at a time. takeDamage is the gate for hits: it drops
// hits on the dead, files a repair request on a first hit, then sends peep kinds below 35 to
// hurtColonist, which works on health, while other objects lose hitPoints and keep hitPercent in
// step. applyCellHazards reads the object's cell and feeds ground and force field harm back
// through takeDamage, with a negative cause in place of an attacker. Both damage paths return 1
// only for the hit that kills, so a caller can count kills from the result.
constexpr int32_t CAUSE_GROUND = -1;
constexpr int32_t CAUSE_NEVER_KILLS = -2;
constexpr int32_t CAUSE_SILENT = -3;
// A named colonist hurt by the never-killing cause stays at this health.
constexpr int32_t HEALTH_FLOOR_OF_CAUSE_2 = 2000;
// Below this health a hurt colonist is sent to a ready medical bay.
constexpr int32_t HEALTH_SENT_TO_BAY = 2000;
constexpr int32_t ORDER_MEDICAL_BAY = 45;
constexpr int32_t ACTIVITY_ORDERED_TO_BAY = 345;
constexpr uint16_t ORDER_EXTRA_ANY = 65535;
// The "hurt" phrase about one peep comes at most once per 400 ticks
// (10 seconds at rate 40).
constexpr uint32_t HURT_PHRASE_GUARD_TICKS = 400;
constexpr int32_t HIT_EFFECT_TICKS = 8;

constexpr int32_t PHRASE_HURT = 225;
constexpr int32_t PHRASE_BELOW_HALF = 206;
constexpr int32_t PHRASE_BELOW_QUARTER = 207;
constexpr int32_t PHRASE_DESTROYED = 199;
constexpr int32_t LINE_DIES = 110;
constexpr int32_t LINE_HURT = 129;
constexpr int32_t LINE_SLIMED = 86;

constexpr uint32_t TILE_HARMFUL = 0x40000000;
constexpr int32_t FLY_TYPE_SLIME = 58;
constexpr int32_t FLY_TYPE_FORCE_FIELD_TENFOLD = 21;
constexpr int32_t FORCE_FIELD_FLY_HEIGHT = 120;
constexpr int32_t ACTIVITY_RIDING = 26;

int32_t percentOf(int32_t hitPoints, int32_t maxHitPoints) {
    // A maximum of 0 (a loaded record) gives 0 rather than a division.
    if (maxHitPoints <= 0) return 0;
    // The product is taken in 64 bits because 30,000,000 hit points times 100 would overflow 32.
    // The division drops the fraction, so 1 of 200 gives 0 although the object still lives; the
    // upper bound keeps the result within the uint16_t field it is stored in.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(hitPoints) * 100 / maxHitPoints, 0, 65535));
}

bool isLocalPlayers(const WorldObject& o) { return o.owner == gMultiplayerManager.localPlayer; }

// The kind's name phrase followed by the phrase, for the classes that have
// one: presentation only.
void kindPhrase(const WorldObject& o, int32_t phrase) {
    switch (o.objectClass()) {
    case OBJECT_CLASS_PEEP_KIND: gSpeechManager.queuePeepKindPhrase(o.slot, phrase); break;
    case OBJECT_CLASS_ROBOT_KIND: gSpeechManager.queueRobotKindPhrase(o.slot, phrase); break;
    case OBJECT_CLASS_FLY_TYPE: gSpeechManager.queueFlyKindPhrase(o.slot, phrase); break;
    default: break;
    }
}

void showHitEffect(WorldObject& o) {
    // While the countdown of an earlier hit runs, further hits show nothing, so rapid fire does
    // not spawn an effect per hit.
    if (o.hitEffectCountdown > 0) return;
    o.hitEffectCountdown = HIT_EFFECT_TICKS;
    const int32_t x = o.pixelX;
    const int32_t y = o.pixelY;
    const int32_t h = o.height;
    switch (o.objectClass()) {
    case OBJECT_CLASS_FLY_TYPE: gFlyPool.spawnExplosion(x, y, h, 0); break;
    case OBJECT_CLASS_ROBOT_KIND: gFlyPool.spawnExplosionWithSparks(x, y, h, 12); break;
    case OBJECT_CLASS_PEEP_KIND:
        switch (o.kind) {
        case PEEP_KIND_GORILLOID: gFlyPool.spawnHitParticles(x, y, h + 130, 1, 24); break;
        // A commando shows no particles, but its countdown has already been started above.
        case PEEP_KIND_COMMANDO: break;
        case PEEP_KIND_SOLDIER:
        case PEEP_KIND_DOG_BOT: gFlyPool.spawnExplosionWithDebris(x, y, h + 60, 6); break;
        default: gFlyPool.spawnHitParticles(x, y, h, 1, 24); break;
        }
        break;
    default: break;
    }
}

// A named colonist is hurt through its health; 1 only from the hit that
// kills it.
int32_t hurtColonist(PeepRecord& p, int32_t amount, int32_t attacker) {
    // The floor is tested before subtracting. With amount 700, health 3000 drops to 2300 in the
    // normal way, health 2500 stops at 2000, and health 1500, already under the floor, is left as
    // it is rather than raised to it.
    if (attacker == CAUSE_NEVER_KILLS && p.health < amount + HEALTH_FLOOR_OF_CAUSE_2) {
        if (p.health >= HEALTH_FLOOR_OF_CAUSE_2) p.health = HEALTH_FLOOR_OF_CAUSE_2;
        return 0;
    }
    p.health -= amount;
    p.clampNeeds();
    if (p.health <= 0) {
        // The owner may have no player record; the colonist still dies then, only the count is
        // skipped.
        if (PlayerRecord* player = gGameSession.player(p.owner)) ++player->colonistDeaths;
        p.dead = 1;
        gSpeechManager.sayPeepLine(p.slot, LINE_DIES, p.tileX, p.tileY);
        return 1;
    }
    // Both special causes end here, without phrases and without the trip to a bay. The silent one
    // can still kill, and that death is announced above.
    if (attacker == CAUSE_NEVER_KILLS || attacker == CAUSE_SILENT) return 0;
    // The guard counts game ticks and is kept whether or not this machine
    // hears the phrase, so both machines hold the same record.
    const uint32_t now = static_cast<uint32_t>(gGameMode.gameTick);
    // A time of 0 means that no phrase has been queued yet. After a phrase at tick 1000 the next
    // can come at tick 1400; the unsigned subtraction stays right when the tick counter wraps.
    if (p.lastHurtPhraseTime == 0 || now - p.lastHurtPhraseTime >= HURT_PHRASE_GUARD_TICKS) {
        gSpeechManager.queuePhraseAboutPeep(PHRASE_HURT, p.slot);
        p.lastHurtPhraseTime = now;
    }
    gSpeechManager.sayPeepLine(p.slot, LINE_HURT, p.tileX, p.tileY);
    // A colonist already ordered to a bay is not ordered again by each further hit. A bay of 0
    // means none was found, and the extra value is written only when the order was accepted.
    if (p.health < HEALTH_SENT_TO_BAY && p.activity != ACTIVITY_ORDERED_TO_BAY) {
        const int32_t bay = gStructureManager.findReadyMedicalBay(p.owner);
        if (bay != 0 && p.setPendingOrder(ORDER_MEDICAL_BAY, bay) != 0) p.pendingOrderExtra = ORDER_EXTRA_ANY;
    }
    return 0;
}

}  // namespace

int32_t WorldObject::takeDamage(int32_t amount, int32_t attacker) {
    if (amount == 0) return 0;
    // The dead take no more damage: a body hit again is not killed again,
    // and its attacker does not count a second kill.
    if (dead != 0) return 0;
    const ObjectClass c = objectClass();
    // Full hit points mark the first hit since the object was whole, so one repair request is
    // filed per spell of damage, not one per hit. The last argument tells robots (1) from
    // structures (0).
    if (hitPoints == maxHitPoints && amount >= 1) {
        if (c == OBJECT_CLASS_ROBOT_KIND) gGameSession.addRepairRequest(owner, slot, 1);
        if (c == OBJECT_CLASS_STRUCTURE_TYPE) gGameSession.addRepairRequest(owner, slot, 0);
        // A hidden creature at full hit points shrugs the hit off before any attack is noted or
        // effect shown.
        if (c == OBJECT_CLASS_PEEP_KIND && kind == PEEP_KIND_HIDDEN_CREATURE) return 0;
    }
    gSkirmishPlayers.noteAttack(owner, attacker);
    // Colonists leave here, so their hitPoints, hitPercent and hit effect are not touched by
    // damage. The cast relies on the class test beside it.
    if (c == OBJECT_CLASS_PEEP_KIND && kind < 35) return hurtColonist(*static_cast<PeepRecord*>(this), amount, attacker);

    showHitEffect(*this);
    // A hit equal to the remaining hit points kills: 30 against 30 falls through to the death
    // code, 29 leaves 1.
    if (amount < hitPoints) {
        const int32_t before = hitPoints;
        hitPoints -= amount;
        hitPercent = static_cast<uint16_t>(percentOf(hitPoints, maxHitPoints));
        if (c == OBJECT_CLASS_FLY_TYPE) static_cast<FlyRecord*>(this)->typeI16(FLY_WORD_HIT_FLASH) = 200;
        if (isLocalPlayers(*this)) {
            const int32_t half = maxHitPoints / 2;
            const int32_t quarter = maxHitPoints / 4;
            // Comparing before and after makes each phrase come only on the hit that crosses the
            // mark. With a maximum of 100, 60 to 40 says below half and 40 to 20 below quarter; a
            // single hit from 60 to 20 crosses both and says only below half.
            if (before >= half && hitPoints < half) {
                kindPhrase(*this, PHRASE_BELOW_HALF);
            } else if (before >= quarter && hitPoints < quarter) {
                kindPhrase(*this, PHRASE_BELOW_QUARTER);
            }
        }
        return 0;
    }
    hitPoints = 0;
    hitPercent = 0;
    dead = 1;
    if (isLocalPlayers(*this)) kindPhrase(*this, PHRASE_DESTROYED);
    if (c == OBJECT_CLASS_STRUCTURE_TYPE) {
        if (PlayerRecord* player = gGameSession.player(owner)) {
            player->lastDestroyedStructureX = tileX;
            player->lastDestroyedStructureY = tileY;
        }
    }
    return 1;
}

void WorldObject::heal(int32_t amount) {
    // The split matches takeDamage: the same kinds are healed through health, so the two must
    // change together.
    if (objectClass() == OBJECT_CLASS_PEEP_KIND && kind < 35) {
        PeepRecord* p = static_cast<PeepRecord*>(this);
        p->health += amount;
        p->clampNeeds();
        return;
    }
    // The sum is made in 64 bits so that a very large amount is cut to the maximum instead of
    // overflowing.
    hitPoints = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(hitPoints) + amount, maxHitPoints));
    hitPercent = static_cast<uint16_t>(percentOf(hitPoints, maxHitPoints));
}

void WorldObject::applyCellHazards() {
    const ObjectClass c = objectClass();
    const bool peep = c == OBJECT_CLASS_PEEP_KIND;
    const bool unit = peep || c == OBJECT_CLASS_ROBOT_KIND;
    if (!unit && c != OBJECT_CLASS_FLY_TYPE) return;
    // A record parked off the map (a body in cold storage) has no cell.
    if (MapView::isOnMap(tileX, tileY) == 0 || cell <= 0 || cell >= MAP_TILE_COUNT) return;
    const uint32_t flags = gMapGrid.tileFlags[cell];

    // Harmful ground hurts only owned units, while the force field below hurts only objects of
    // owner 0, so one object never takes both in a step. Peeps up to the Fribulan kind are spared
    // while riding.
    if (unit && owner != 0 && (flags & TILE_HARMFUL) != 0) {
        if (!(peep && kind <= PEEP_KIND_FRIBULAN && activity == ACTIVITY_RIDING)) takeDamage(2, CAUSE_GROUND);
    }
    if (peep && kind <= PEEP_KIND_FRIBULAN && owner != 0) {
        PeepRecord* p = static_cast<PeepRecord*>(this);
        const int32_t slime = gFlyPool.countFliesOfTypeInCell(cell, FLY_TYPE_SLIME);
        // Each slime fly in the cell counts separately: three of them add 30 dirtiness and take 3
        // off the countdown, so complaints come three times as fast as with one.
        for (int32_t k = 0; k < slime; ++k) {
            p->dirtiness = static_cast<int16_t>(std::min(p->dirtiness + 10, 32767));
            p->clampNeeds();
            --p->slimeAnnoyCountdown;
            if (p->slimeAnnoyCountdown <= 0) {
                p->slimeAnnoyCountdown = 400;
                // The remainder runs from 0 to 99 and must be 51 or more, a little under half the
                // cases. The random number is drawn only for an available peep, so reordering the
                // test would change the sequence that later draws get.
                if (p->isAvailable() && gRandomTable.next() % 100 > 50)
                    gSpeechManager.sayPeepLine(slot, LINE_SLIMED, tileX, tileY);
            }
        }
    }
    const int32_t field = gMapGrid.forceField[cell];
    if (field == 0 || owner != 0) return;
    // The sign of the field sets its strength: positive costs 25 a step, negative 50.
    const int32_t damage = field > 0 ? 25 : 50;
    if (peep && kind != PEEP_KIND_RODENT) {
        takeDamage(damage, CAUSE_GROUND);
    } else if (c == OBJECT_CLASS_FLY_TYPE && height < FORCE_FIELD_FLY_HEIGHT) {
        // Flies at height 120 or more pass over the field. The tenfold type takes 250 or 500
        // instead of 25 or 50.
        takeDamage(kindCopy == FLY_TYPE_FORCE_FIELD_TENFOLD ? damage * 10 : damage, CAUSE_GROUND);
    }
}

int32_t WorldObject::getTargetWeight() const {
    switch (objectClass()) {
    case OBJECT_CLASS_PEEP_KIND:
    case OBJECT_CLASS_ROBOT_KIND:
        // Robots share the peep kind definition, hence one cast for both classes. The cast must
        // fit the class, since definition carries no type of its own.
        return static_cast<int16_t>(static_cast<const PeepKindDef*>(definition)->targetWeight);
    case OBJECT_CLASS_STRUCTURE_TYPE: return static_cast<const StructureTypeDef*>(definition)->targetPriority;
    case OBJECT_CLASS_FLY_TYPE:
        return static_cast<int16_t>(static_cast<const FlyTypeDef*>(definition)->targetPriority);
    case OBJECT_CLASS_VEG_KIND: return static_cast<const VegKindDef*>(definition)->targetPriority;
    default: return 0;
    }
}
