// The behaviours of the fly types, one per type copy. Types 3 and 4 do not
// exist; bolts (25, 42), their trails (53) and the wasp shell (26) have none:
// their flight and impacts are all they do.
#include "flies/fly_effects.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"

namespace {

using FlyBehaviour = void (*)(FlyRecord& fly);

void behaviourOfType5(FlyRecord&) {
    // TODO: behaviour of fly type 5
}

void behaviourOfType8(FlyRecord&) {
    // TODO: behaviour of fly type 8
}

void behaviourOfType11(FlyRecord& fly) { fly.tickBurnfly(); }

void behaviourOfType12(FlyRecord&) {
    // TODO: behaviour of fly type 12
}

void behaviourOfType21(FlyRecord& fly) { fly.tickWasp(); }

void behaviourOfType22(FlyRecord&) {
    // TODO: behaviour of fly type 22
}

void behaviourOfType27(FlyRecord& fly) { fly.tickSwarmLeader(); }

void behaviourOfType28(FlyRecord&) {
    // TODO: behaviour of fly type 28
}

void behaviourOfType30(FlyRecord&) {
    // TODO: behaviour of fly type 30
}

void behaviourOfType31(FlyRecord&) {
    // TODO: behaviour of fly type 31
}

void behaviourOfType32(FlyRecord& fly) { fly.tickMarshFairy(); }

void behaviourOfType33(FlyRecord&) {
    // TODO: behaviour of fly type 33
}

void behaviourOfType34(FlyRecord&) {
    // TODO: behaviour of fly type 34
}

void behaviourOfType35(FlyRecord&) {
    // TODO: behaviour of fly type 35
}

void behaviourOfType36(FlyRecord&) {
    // TODO: behaviour of fly type 36
}

void behaviourOfType37(FlyRecord&) {
    // TODO: behaviour of fly type 37
}

void behaviourOfType38(FlyRecord&) {
    // TODO: behaviour of fly type 38
}

void behaviourOfType39(FlyRecord&) {
    // TODO: behaviour of fly type 39
}

void behaviourOfType40(FlyRecord&) {
    // TODO: behaviour of fly type 40
}

void behaviourOfType43(FlyRecord&) {
    // TODO: behaviour of fly type 43
}

void behaviourOfType44(FlyRecord&) {
    // TODO: behaviour of fly type 44
}

void behaviourOfType45(FlyRecord&) {
    // TODO: behaviour of fly type 45
}

void behaviourOfType46(FlyRecord&) {
    // TODO: behaviour of fly type 46
}

void behaviourOfType47(FlyRecord&) {
    // TODO: behaviour of fly type 47
}

void behaviourOfType48(FlyRecord&) {
    // TODO: behaviour of fly type 48
}

void behaviourOfType49(FlyRecord& fly) { fly.tickAcidwing(); }

void behaviourOfType50(FlyRecord& fly) { fly.tickStripper(); }

void behaviourOfType51(FlyRecord& fly) { fly.tickHost(); }

void behaviourOfType52(FlyRecord& fly) { fly.tickArchangel(); }

void behaviourOfType54(FlyRecord&) {
    // TODO: behaviour of fly type 54
}

void behaviourOfType55(FlyRecord& fly) { fly.tickAcidwingPod(); }

void behaviourOfType56(FlyRecord& fly) { fly.tickRockHopper(); }

void behaviourOfType57(FlyRecord& fly) { fly.tickRockHopperMother(); }

void behaviourOfType59(FlyRecord& fly) { fly.tickAcidDrop(); }

void behaviourOfType60(FlyRecord&) {
    // TODO: behaviour of fly type 60
}

void behaviourOfType61(FlyRecord&) {
    // TODO: behaviour of fly type 61
}

void behaviourOfType62(FlyRecord&) {
    // TODO: behaviour of fly type 62
}

void behaviourOfType63(FlyRecord&) {
    // TODO: behaviour of fly type 63
}

void behaviourOfType64(FlyRecord&) {
    // TODO: behaviour of fly type 64
}

void behaviourOfType65(FlyRecord&) {
    // TODO: behaviour of fly type 65
}

void behaviourOfType67(FlyRecord&) {
    // TODO: behaviour of fly type 67
}

void behaviourOfType68(FlyRecord&) {
    // TODO: behaviour of fly type 68
}

void behaviourOfType69(FlyRecord&) {
    // TODO: behaviour of fly type 69
}

void behaviourOfType72(FlyRecord&) {
    // TODO: behaviour of fly type 72
}

void behaviourOfType74(FlyRecord&) {
    // TODO: behaviour of fly type 74
}

void behaviourOfType75(FlyRecord&) {
    // TODO: behaviour of fly type 75
}

void behaviourOfType76(FlyRecord&) {
    // TODO: behaviour of fly type 76
}

void behaviourOfType78(FlyRecord&) {
    // TODO: behaviour of fly type 78
}

void behaviourOfType79(FlyRecord&) {
    // TODO: behaviour of fly type 79
}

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

void FlyPool::runTypeHandler(int32_t slot) {
    if (!isFlySlot(slot)) return;
    FlyRecord& fly = records[slot];
    const int32_t type = fly.typeCopy();
    if (type < 1 || type >= FLY_TYPE_TABLE_SIZE) return;
    if (BEHAVIOURS[type] != nullptr) BEHAVIOURS[type](fly);
}
