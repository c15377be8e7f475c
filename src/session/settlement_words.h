#pragma once
// Words of the running game that the bridge, the shuttle pad, the tourist
// port and the mission structures read and write, kept here until the world
// tick and the missions give them their saved places.
// TODO: the world-tick and missions work moves these words into the player
// records, the session tail and the mission's words, saves them there, and
// sets the switches from the mission's start and event actions.
#include <cstdint>

struct SettlementWords {
    // Per player: colonists still expected, and the computer player's base
    // structure (for player 3 the bridge that replaced its bridge site).
    int16_t colonistsToArrive[5] = {};
    int32_t baseStructure[5] = {};
    uint32_t baseStructureSerial[5] = {};
    // Mission switches: players 3 and 4 receive colonists only while the
    // first is set; transporters and monoliths work only while the second
    // is; a power boost of 1 doubles the bridge's power refill.
    uint32_t computerPlayersSwitch = 0;
    uint32_t artefactSwitch = 0;
    uint32_t powerBoost = 0;
    // The tutorial: a bridge station counts as manned while it has forced it,
    // and the relationship preset mode its arrivals seed with.
    uint32_t tutorialForcedStation = 0;
    int32_t relationshipPresetMode = 0;
    uint32_t relationshipPresetCleared = 0;
    // The local player's advisor: ticks each reserve station has worked
    // (held at their maximum) and whether the first power warning was said.
    // Presentation only: no record depends on them and nothing saves them.
    int16_t powerTrendTicks = 0;
    int16_t airTrendTicks = 0;
    int16_t powerWarningSpoken = 0;

    void reset() { *this = SettlementWords{}; }
};

extern SettlementWords gSettlementWords;

// The payday writes the wage total it paid into `floatValue` of the bridges
// of every paying player, on every machine alike: the floating number the
// bridge makes of it is a fly of the shared pool.
// TODO: the payday of the world tick calls it for every player it pays.
void notePaydayOnBridges(int32_t player, int32_t wages);
