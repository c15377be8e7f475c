// The alien hive's creature structures: the breathers earn the hive's gas,
// the hatcher turns it into marsh fairies, the mother plays the birth the
// hive chose, and the eye blinks. Nothing moves while the hive is off.
#include <cstdint>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/defence.h"
#include "structures/structure_manager.h"

using namespace defence;

namespace {

constexpr int32_t FAIRY_FLY = 32;
constexpr int32_t AURA_FLY = 34;
constexpr int32_t HATCH_FRAME = 23;
constexpr int32_t HIVE_REST_TICKS = 200;
constexpr int32_t GAME_STATE_EDITOR = 12;
constexpr int32_t FULL_SHADE = 32;

// One option word switches the hive for the whole session: it is read afresh on every call and
// does not depend on which player owns the structure.
bool hiveOn() { return gGameSession.tail.gameOptionWords[GAME_OPTION_HIVE_PLAYER] != 0; }

// The mother's birth glow for the newborn's kind; 0 for a kind it does not bear.
int32_t birthState(int32_t kind) {
    // The result is used directly as the mother's activity, so it must stay within 2 to 4, the
    // cases that play a glow. Kind 54 gives activity 2, which plays glow action 1.
    switch (kind) {
    case 54: return 2;
    case 53: return 3;
    case 40: return 4;
    default: return 0;
    }
}

// The aura fly is remembered by slot and serial together, because a slot can be taken over by
// another fly. A serial that no longer matches counts as a lost aura and a new fly is made.
void keepAuraFly(StructureRecord& r) {
    const FlyRecord* aura = gFlyPool.flyInSlot(r.auraFly);
    if (r.auraFly != 0 && aura != nullptr && aura->serial == r.auraFlySerial) return;
    const int32_t x = r.centreX * 8;
    const int32_t y = r.centreY * 8;
    const int32_t fly = gFlyPool.createFly(r.owner, x, y, 408, x, y, 408, AURA_FLY, 0);
    FlyRecord* made = gFlyPool.flyInSlot(fly);
    // With both fields at zero the next call finds no aura and tries again.
    if (made == nullptr) {
        r.auraFly = 0;
        r.auraFlySerial = 0;
        return;
    }
    r.auraFly = static_cast<int16_t>(fly);
    r.auraFlySerial = made->serial;
    made->fadeCounter = FULL_SHADE;
}

}  // namespace

void StructureRecord::runBreather() {
    if (!hiveOn()) return;
    if (AnimObject* body = gStructureManager.validPart(*this, 0)) start(*body, 0);
    // Each breather adds one gas per call once the mission has started, whether or not its body
    // part was found.
    if (gMissionManager.missionStarted != 0)
        if (PlayerRecord* p = gGameSession.player(owner)) ++p->gas;
}

void StructureRecord::runHatcher() {
    if (!hiveOn()) return;
    AnimObject* body = gStructureManager.validPart(*this, 0);
    if (body == nullptr) return;
    const PlayerRecord* p = gGameSession.player(owner);
    // The brood is worked out again on every call, so the number hatched follows the gas held at
    // the hatch frame, not at the start of the action. A missing player counts as no gas.
    const int32_t brood = broodSize(p != nullptr ? p->gas : 0);
    if (activity == 0) {
        // The rest ends on the 201st call. The timer restarts even when the brood is zero, so a
        // hive short of gas waits a full rest before it is asked again.
        if (++elevationTimer > HIVE_REST_TICKS) {
            elevationTimer = 0;
            if (brood > 0) {
                activity = 1;
                start(*body, 1);
            }
        }
        return;
    }
    if (activity != 1) return;
    if (body->sprite.getProperty(PROP_FRAME) == HATCH_FRAME) {
        // The body can stay on the hatch frame for several ticks; this count lets only the first
        // of them create the brood.
        ++searchTimer;
        if (searchTimer == 1 && gGameMode.state != GAME_STATE_EDITOR) {
            // The hatch does not spend the gas.
            const int32_t x = centreX * 8 + 2;
            const int32_t y = centreY * 8;
            for (int32_t i = 0; i < brood; ++i) gFlyPool.createFly(owner, x, y, 48, x, y, 48, FAIRY_FLY, 0);
        }
    }
    if (ended(*body)) {
        elevationTimer = 0;
        activity = 0;
        // Without this reset the next hatch would never see a count of 1 and would create nothing.
        searchTimer = 0;
        start(*body, 0);
    }
}

void StructureRecord::runMother() {
    if (!hiveOn()) return;
    StructureManager& m = gStructureManager;
    AnimObject* body = m.validPart(*this, 0);
    AnimObject* glow = m.validPart(*this, 1);
    if (body != nullptr && glow != nullptr) {
        switch (activity) {
        case 0:
            start(*body, 0);
            start(*glow, 0);
            if (++elevationTimer > HIVE_REST_TICKS) elevationTimer = 0;
            // Nothing here clears the kind, so the birth cycle runs again for as long as it stays
            // set.
            if (birthKind != 0) activity = 1;
            break;
        case 1:
            start(*body, 1);
            start(*glow, 0);
            if (ended(*body)) {
                elevationTimer = 0;
                glow->shadeLevel = FULL_SHADE;
                if (const int32_t next = birthState(birthKind)) {
                    activity = static_cast<uint16_t>(next);
                } else {
                    // A kind the mother does not bear: the action plays again.
                    restart(*body, 1);
                }
            }
            break;
        case 2:
        case 3:
        case 4:
            start(*body, 0);
            start(*glow, activity - 1);
            // From 32 in steps of 2 the shade reaches 0 after 16 ticks. The state ends with the
            // glow's action, not with the shade.
            if (glow->shadeLevel > 0) glow->shadeLevel = static_cast<int16_t>(glow->shadeLevel - 2);
            if (glow->shadeLevel < 0) glow->shadeLevel = 0;
            if (ended(*glow)) {
                activity = 5;
                elevationTimer = 0;
            }
            break;
        case 5:
            start(*body, 0);
            glow->shadeLevel = static_cast<int16_t>(glow->shadeLevel + 2);
            // The climb starts from whatever shade the glow action left, so the limit is tested
            // with >= and then set exactly.
            if (glow->shadeLevel >= FULL_SHADE) {
                glow->shadeLevel = FULL_SHADE;
                start(*glow, 0);
                activity = 6;
                elevationTimer = 0;
            }
            break;
        case 6:
            start(*body, 0);
            start(*glow, 0);
            activity = 0;
            elevationTimer = 0;
            break;
        default: activity = 0; break;
        }
    }
    // This stands outside the part check, so the aura is kept up even when the body or glow is
    // missing.
    keepAuraFly(*this);
}

void StructureRecord::runEye() {
    if (!hiveOn()) return;
    AnimObject* eye = gStructureManager.validPart(*this, 0);
    if (eye == nullptr) return;
    if (activity == 0) {
        // Held on its first frame: switched away and back every tick.
        start(*eye, 1);
        start(*eye, 0);
        // A timer already at zero or below starts the blink on the next tick.
        if (--elevationTimer <= 0) activity = 1;
        return;
    }
    start(*eye, 0);
    if (ended(*eye)) {
        // The pause is 400 to 599 ticks. The draw moves the shared random sequence, so it must
        // happen on the same tick on every machine.
        elevationTimer = static_cast<int16_t>(400 + gRandomTable.next() % 200);
        activity = 0;
        start(*eye, 1);
        start(*eye, 0);
    }
}
