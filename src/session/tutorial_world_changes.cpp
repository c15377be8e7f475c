// What the tutorial's steps change in the world, run only by the execute
// step of CHORE_TUTORIAL_STEP inside the world tick of a one-player game:
// the start's money and reserves, the availability of build items, the
// first colonist's needs, the colonists' walks and orders, the creatures
// of step 59, the relationship of step 66, the tile flags, the step word
// and the end of the tutorial.
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/tutorial_script.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t START_CREDITS = 10000;
constexpr int16_t START_GRANT = 1000;
constexpr int32_t START_AIR_RESERVE = 300000;
// Held, not merely set: test() writes this and HELD_HIGH_NEED again at each test phase of steps 20
// and 21.
constexpr int32_t HELD_LOW_NEED = 4500;
constexpr int32_t HELD_HIGH_NEED = 8000;
constexpr int32_t BRIDGE = 35;
constexpr int32_t CREATURE_KIND = 62;
constexpr int32_t CREATURE_HEIGHT = 8;
constexpr int32_t ORDER_WORK_THERE = 32;
constexpr int32_t RELATIONSHIP_STEP = 1000;
constexpr int32_t RELATIONSHIP_AIM = 20;

// Entering step 59 creates one creature per row, so the number of rows is the number of creatures.
constexpr int32_t CREATURE_PIXELS[8][2] = {
    {2256, 2096}, {2264, 2096}, {2248, 2096}, {2248, 2088}, {2256, 2088}, {2264, 2088}, {2272, 2104}, {2240, 2104},
};

// The items the end of the script gives back.
constexpr int32_t FINAL_ITEMS[] = {391, 411, 446, 351, 393, 355, 353};

// Colonist n of the player's roster, counted among the entries whose peep
// still carries the roster's serial and lives; null when absent.
PeepRecord* rosterColonist(int32_t player, int32_t n) {
    // n counts from 1, and the count is made afresh on each call. With a live colonist, a dead one
    // and another live one in the roster, n = 2 gives the third entry; once the first dies, that
    // same peep answers to n = 1.
    PlayerRecord* p = gGameSession.player(player);
    if (p == nullptr) return nullptr;
    int32_t found = 0;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        PeepRecord* peep = gPeepManager.peepInSlot(p->roster[i]);
        if (peep == nullptr || peep->serial != p->rosterSerials[i] || peep->dead != 0 || !peep->isColonist()) continue;
        if (++found == n) return peep;
    }
    return nullptr;
}

// A null peep is accepted, so callers can hand over the result of rosterColonist unchecked.
void walkToBridgeCentre(PeepRecord* peep, int32_t player) {
    const StructureRecord* bridge = tutorialFirstStructure(player, BRIDGE);
    if (peep == nullptr || bridge == nullptr) return;
    // A structure whose top-left tile is (40, 60) gives the target (47, 67).
    peep->orderWalkToTile(bridge->tileX + 7, bridge->tileY + 7);
    peep->orderHold = 0;
}

// The structure is given by its slot number, not by its type.
void orderToWork(PeepRecord* peep, int32_t structure) {
    if (peep == nullptr) return;
    peep->setPendingOrder(ORDER_WORK_THERE, structure);
    peep->orderHold = 0;
}

void setNeeds(PeepRecord* peep, int32_t hunger, int32_t tiredness, int32_t fun, int32_t stress, int32_t health,
              int32_t cash) {
    if (peep == nullptr) return;
    peep->hunger = hunger;
    peep->tiredness = tiredness;
    peep->fun = fun;
    peep->stress = stress;
    peep->health = health;
    peep->cash = cash;
}

// The step word is written before the switch, so it moves on for steps that have no case here too.
void enter(int32_t step, int32_t player) {
    MissionManager& missions = gMissionManager;
    PlayerRecord* p = gGameSession.player(player);
    TutorialController& t = gTutorialController;
    t.step = step;
    switch (step) {
    case 0:
        missions.clearAvailability();
        if (p != nullptr) {
            p->credits = START_CREDITS;
            p->airReserve = START_AIR_RESERVE;
        }
        missions.periodicGrant = START_GRANT;
        break;
    case 3: t.oxygenFlag = 1; break;
    // Stays raised across two steps: entering 4 sets it and leaving 5 clears it, whereas
    // oxygenFlag is set and cleared within step 3. The stop phase clears both, whichever step is
    // running.
    case 4: t.forcedStation = 1; break;
    case 8: gGameSession.tail.arrivalListA[player][0] = 1; break;
    case 13:
        // Zeroed on entering, testing and leaving step 13, so power gained between the phases does
        // not carry over.
        if (p != nullptr) p->powerReserve = 0;
        break;
    case 17: walkToBridgeCentre(rosterColonist(player, 1), player); break;
    case 18: missions.makeItemAvailable(391); break;
    case 20:
    case 28:
    case 29:
    case 50:
    case 57: missions.clearAvailability(); break;
    case 25: setNeeds(rosterColonist(player, 1), 8000, 8000, 7500, 5000, 10000, 2000); break;
    case 27: missions.makeItemAvailable(411); break;
    case 38: gGameSession.tail.arrivalListA[player][0] = 2; break;
    case 45: missions.makeItemAvailable(446); break;
    // Item 351 is offered after this either by the test phase of step 48 or by entering step 49.
    case 48: missions.clearAvailability(); break;
    case 49: missions.makeItemAvailable(351); break;
    case 54: missions.makeItemAvailable(393); break;
    case 59:
        // The new peeps are not remembered anywhere here, so entering step 59 twice would create a
        // second set of eight.
        for (const auto& at : CREATURE_PIXELS) gPeepManager.createPeep(0, at[0], at[1], CREATURE_HEIGHT, CREATURE_KIND);
        break;
    case 62: missions.makeItemAvailable(392); break;
    default: break;
    }
}

// The cases here can be repeated without piling up: they write fixed or recomputed values, and
// step 66, which adds, looks at the score first.
void test(int32_t step, int32_t player) {
    PlayerRecord* p = gGameSession.player(player);
    PeepRecord* first = rosterColonist(player, 1);
    switch (step) {
    case 13:
        if (p != nullptr) p->powerReserve = 0;
        break;
    case 20:
        if (first != nullptr) first->tiredness = first->stress = HELD_LOW_NEED;
        break;
    case 21:
        if (first != nullptr) first->hunger = HELD_HIGH_NEED;
        break;
    case 47:
        // Follows the last demand with a margin: a demand of 40 gives (40 + 10) * 100 = 5000, and
        // a demand of 0 still gives 1000.
        if (p != nullptr) p->powerReserve = (p->lastPowerDemand + 10) * 100;
        break;
    case 48:
        // The player found no way on after the step's wait: the harvester
        // is offered after all.
        gMissionManager.makeItemAvailable(351);
        break;
    case 66: {
        PeepRecord* second = rosterColonist(player, 2);
        // Only the second colonist's score towards the first is looked at, but both directions are
        // raised. A score of 19 triggers the change and 20 does not; with either colonist absent
        // nothing happens.
        if (first == nullptr || second == nullptr || second->getRelationshipScore(first->slot) >= RELATIONSHIP_AIM)
            break;
        first->adjustRelationship(second->slot, RELATIONSHIP_STEP);
        second->adjustRelationship(first->slot, RELATIONSHIP_STEP);
        break;
    }
    default: break;
    }
}

void leave(int32_t step, int32_t player) {
    MissionManager& missions = gMissionManager;
    PlayerRecord* p = gGameSession.player(player);
    TutorialController& t = gTutorialController;
    switch (step) {
    case 3: t.oxygenFlag = 0; break;
    case 5: t.forcedStation = 0; break;
    case 13:
        if (p != nullptr) p->powerReserve = 0;
        // The range check guards the index into statsDirty, which has its own bound apart from the
        // player lookup.
        if (player >= 0 && player < STRUCTURE_PLAYERS) gStructureManager.statsDirty[player] = 1;
        break;
    case 53: walkToBridgeCentre(rosterColonist(player, 2), player); break;
    case 56: {
        const StructureRecord* s = tutorialFirstStructure(player, 44);
        // Without a structure of type 44 neither colonist gets an order; with one, a missing
        // colonist is skipped and the other is still sent.
        if (s == nullptr) break;
        orderToWork(rosterColonist(player, 1), s->slot);
        orderToWork(rosterColonist(player, 2), s->slot);
        break;
    }
    case 64: missions.clearAvailability(); break;
    case 69:
        for (int32_t item : FINAL_ITEMS) missions.makeItemAvailable(item);
        // One past the last step, a value applyWorldChanges refuses as a step number. The running
        // word becomes 2 rather than 0, so the tutorial still counts as running there and a later
        // stop phase is accepted.
        t.step = TUTORIAL_STEP_COUNT;
        gGameMode.tutorialRunning = 2;
        break;
    default: break;
    }
}

}  // namespace

// Sends one phase of one step to enter, test or leave, and handles the stop phase itself. Nothing
// changes while a multiplayer session is open or the tutorial is not running.
void TutorialController::applyWorldChanges(int32_t step, int32_t phase, int32_t player) {
    // The chore's handler checked where it came from; this is the check of
    // what it names.
    if (gMultiplayerManager.sessionOpen != 0 || gGameMode.tutorialRunning == 0) return;
    // Applies to the stop phase as well: it needs a step in range and an existing player even
    // though it uses neither.
    if (step < 0 || step >= TUTORIAL_STEP_COUNT || gGameSession.player(player) == nullptr) return;
    switch (phase) {
    case TUTORIAL_ENTER: enter(step, player); break;
    case TUTORIAL_TEST: test(step, player); break;
    case TUTORIAL_LEAVE: leave(step, player); break;
    case TUTORIAL_STOP:
        oxygenFlag = 0;
        forcedStation = 0;
        gGameMode.tutorialRunning = 0;
        break;
    default: break;
    }
}
