// The behaviours of the fly types, one per type copy. Types 3 and 4 do not
// exist; bolts (25, 42), their trails (53) and the wasp shell (26) have none:
// their flight and impacts are all they do.
#include "flies/fly_effects.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"

namespace {

using FlyBehaviour = void (*)(FlyRecord& fly);

// The table below holds plain functions that take a FlyRecord reference, and a member function
// cannot convert to that pointer type. Each tick member therefore gets a small forwarding
// function, while the fly_effects behaviours are free functions already and go into the table
// directly. The number in a wrapper's name is the type it serves and must match its index in
// BEHAVIOURS.
void behaviourOfType5(FlyRecord& f) { f.tickCargoDroid(); }

void behaviourOfType8(FlyRecord& f) { f.tickRepairCraft(); }

// The alien wrappers use the numbers of FlyAlienType in fly_aliens.h, here FLY_ALIEN_BURNFLY = 11.
// Renumbering an alien means changing the enum and the table position together, because nothing
// ties the two at compile time.
void behaviourOfType11(FlyRecord& fly) { fly.tickBurnfly(); }

void behaviourOfType12(FlyRecord& f) { f.tickChickenRobot(); }

void behaviourOfType21(FlyRecord& fly) { fly.tickWasp(); }

void behaviourOfType22(FlyRecord& f) { f.tickExtractorCraft(); }

void behaviourOfType27(FlyRecord& fly) { fly.tickSwarmLeader(); }

void behaviourOfType28(FlyRecord& fly) { fly.tickPallet(); }

void behaviourOfType30(FlyRecord& fly) { fly.tickContainer(); }

void behaviourOfType31(FlyRecord& f) { f.tickGloopShot(); }

void behaviourOfType32(FlyRecord& fly) { fly.tickMarshFairy(); }

void behaviourOfType33(FlyRecord& f) { f.tickAcidShot(); }

void behaviourOfType34(FlyRecord& fly) { fly.tickCargoShip(); }

void behaviourOfType35(FlyRecord& fly) { fly.tickCarriedGoods(); }

void behaviourOfType36(FlyRecord& fly) { fly.tickLiftedGoods(); }

void behaviourOfType37(FlyRecord& f) { f.tickImpactBolt(); }

void behaviourOfType38(FlyRecord& fly) { fly.tickForceFieldBeam(); }

void behaviourOfType39(FlyRecord& f) { f.tickHoverMine(); }

void behaviourOfType40(FlyRecord& f) { f.tickMineShard(); }

void behaviourOfType43(FlyRecord& f) { f.tickSentinel(); }

void behaviourOfType44(FlyRecord& f) { f.tickMissile(); }

void behaviourOfType45(FlyRecord& f) { f.tickMissileBlast(); }

void behaviourOfType46(FlyRecord& f) { f.tickClusterBomb(); }

void behaviourOfType47(FlyRecord& f) { f.tickBomblet(); }

void behaviourOfType48(FlyRecord& f) { f.tickLineBolt(); }

void behaviourOfType49(FlyRecord& fly) { fly.tickAcidwing(); }

void behaviourOfType50(FlyRecord& fly) { fly.tickStripper(); }

void behaviourOfType51(FlyRecord& fly) { fly.tickHost(); }

void behaviourOfType52(FlyRecord& fly) { fly.tickArchangel(); }

// Type 54 has a tick of its own, unlike 53, whose table entry is null.
void behaviourOfType54(FlyRecord& f) { f.tickBoltTrail(); }

void behaviourOfType55(FlyRecord& fly) { fly.tickAcidwingPod(); }

void behaviourOfType56(FlyRecord& fly) { fly.tickRockHopper(); }

void behaviourOfType57(FlyRecord& fly) { fly.tickRockHopperMother(); }

void behaviourOfType59(FlyRecord& fly) { fly.tickAcidDrop(); }

void behaviourOfType60(FlyRecord& f) { f.tickSeederCraft(); }

// The behaviour runs whatever the game state is. The test for state 16 and its two sub-states sits
// in FlyRecord::queueDraw and only decides whether a type 61 fly is shown.
void behaviourOfType61(FlyRecord& fly) { fly.tickGolfMarker(); }

void behaviourOfType62(FlyRecord& fly) { fly.tickGolfBall(); }

void behaviourOfType63(FlyRecord& f) { f.tickMissileTrail(); }

void behaviourOfType64(FlyRecord& fly) { fly.tickClubSwing(); }

void behaviourOfType65(FlyRecord& fly) { fly.tickGolfKart(); }

// FlyRecord::draw stops showing a type 67 ring once its radius word reaches (parameter + 2) * 16,
// but that leaves the record in place, so drawing does not end the fly's life.
void behaviourOfType67(FlyRecord& fly) { fly.tickExpandingRing(); }

void behaviourOfType68(FlyRecord& fly) { fly.tickInvasionMarker(); }

void behaviourOfType69(FlyRecord& fly) { fly.tickBeacon(); }

void behaviourOfType72(FlyRecord& fly) { fly.tickBike(); }

void behaviourOfType74(FlyRecord& fly) { fly.tickMoveHereMarker(); }

void behaviourOfType75(FlyRecord& fly) { fly.tickLitter(); }

void behaviourOfType76(FlyRecord& fly) { fly.tickBorderPost(); }

void behaviourOfType78(FlyRecord& fly) { fly.tickNumberedBeacon(); }

void behaviourOfType79(FlyRecord& fly) { fly.tickAmbulance(); }

// The index is the type, so the order of the lines is the mapping: a line added or dropped in the
// middle shifts each later type to the wrong behaviour, and the trailing numbers are only
// comments. An array longer than this list is filled up with null, and a longer list than the
// array does not compile. Several types may share a function: 1 and 10 both fade as explosions,
// and 17 to 20, the types spawnExplosion picks by size, all just play once.
constexpr FlyBehaviour BEHAVIOURS[FLY_TYPE_TABLE_SIZE] = {
    nullptr,  // 0
    fly_effects::explosion,  // 1
    fly_effects::debrisSpark,  // 2
    nullptr,  // 3
    nullptr,  // 4
    behaviourOfType5,  // 5
    fly_effects::fragment,  // 6
    fly_effects::meteorite,  // 7
    behaviourOfType8,  // 8
    fly_effects::trailCopy,  // 9
    fly_effects::explosion,  // 10
    behaviourOfType11,  // 11
    behaviourOfType12,  // 12
    fly_effects::playOnce,  // 13
    fly_effects::playOnce,  // 14
    fly_effects::playOnce,  // 15
    fly_effects::playOnce,  // 16
    fly_effects::playOnce,  // 17
    fly_effects::playOnce,  // 18
    fly_effects::playOnce,  // 19
    fly_effects::playOnce,  // 20
    behaviourOfType21,  // 21
    behaviourOfType22,  // 22
    fly_effects::playOnce,  // 23
    fly_effects::spray,  // 24
    nullptr,  // 25
    nullptr,  // 26
    behaviourOfType27,  // 27
    behaviourOfType28,  // 28
    fly_effects::hitParticle,  // 29
    behaviourOfType30,  // 30
    behaviourOfType31,  // 31
    behaviourOfType32,  // 32
    behaviourOfType33,  // 33
    behaviourOfType34,  // 34
    behaviourOfType35,  // 35
    behaviourOfType36,  // 36
    behaviourOfType37,  // 37
    behaviourOfType38,  // 38
    behaviourOfType39,  // 39
    behaviourOfType40,  // 40
    fly_effects::footprint,  // 41
    nullptr,  // 42
    behaviourOfType43,  // 43
    behaviourOfType44,  // 44
    behaviourOfType45,  // 45
    behaviourOfType46,  // 46
    behaviourOfType47,  // 47
    behaviourOfType48,  // 48
    behaviourOfType49,  // 49
    behaviourOfType50,  // 50
    behaviourOfType51,  // 51
    behaviourOfType52,  // 52
    nullptr,  // 53
    behaviourOfType54,  // 54
    behaviourOfType55,  // 55
    behaviourOfType56,  // 56
    behaviourOfType57,  // 57
    fly_effects::slugTrail,  // 58
    behaviourOfType59,  // 59
    behaviourOfType60,  // 60
    behaviourOfType61,  // 61
    behaviourOfType62,  // 62
    behaviourOfType63,  // 63
    behaviourOfType64,  // 64
    behaviourOfType65,  // 65
    fly_effects::moodIcon,  // 66
    behaviourOfType67,  // 67
    behaviourOfType68,  // 68
    behaviourOfType69,  // 69
    fly_effects::steamPuff,  // 70
    fly_effects::rockChip,  // 71
    behaviourOfType72,  // 72
    fly_effects::floatingNumber,  // 73
    behaviourOfType74,  // 74
    behaviourOfType75,  // 75
    behaviourOfType76,  // 76
    fly_effects::playOnce,  // 77
    behaviourOfType78,  // 78
    behaviourOfType79,  // 79
};

}  // namespace

// Runs one behaviour step for the fly in a slot, by looking its type up in BEHAVIOURS. A bad slot,
// a type outside the table and a type without a behaviour all end quietly with the record
// untouched.
void FlyPool::runTypeHandler(int32_t slot) {
    // The slot indexes records directly below, so this test has to come first.
    if (!isFlySlot(slot)) return;
    FlyRecord& fly = records[slot];
    const int32_t type = fly.typeCopy();
    // Type 0 has no behaviour and is turned away with the negative numbers. The upper test keeps
    // the lookup inside the array, whose last index is FLY_TYPE_TABLE_SIZE - 1.
    if (type < 1 || type >= FLY_TYPE_TABLE_SIZE) return;
    // Null means the type has no behaviour, which is normal, as for 25 and 26.
    if (BEHAVIOURS[type] != nullptr) BEHAVIOURS[type](fly);
}
