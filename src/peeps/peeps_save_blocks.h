#pragma once
// The people's blocks of the game-state block list: the colonist names
// with their templates (3089), the peep records (3090), the robot records
// (3091), the spawn points (3119) and their count (3120), and blocks of
// our own, the hyrascus blast counter (3122) and the pairing request
// (3212). Records are
// written field by field into images that the blocks carry; a load checks
// the images before anything takes them (peeps_load_check.cpp).
#include <cstddef>
#include <cstdint>

#include "peeps/peep_manager.h"

class SaveBlockList;

constexpr int16_t NAMES_BLOCK_ID = 3089;
constexpr int16_t PEEPS_BLOCK_ID = 3090;
constexpr int16_t ROBOTS_BLOCK_ID = 3091;
constexpr int16_t SPAWN_POINTS_BLOCK_ID = 3119;
constexpr int16_t SPAWN_COUNT_BLOCK_ID = 3120;
// Ours: without it a game saved in the middle of a blast would go on
// differently after a load.
constexpr int16_t HYRASCUS_BLAST_BLOCK_ID = 3122;
// Ours: the pairing request of the colonist panels, which the people read.
constexpr int16_t PAIRING_REQUEST_BLOCK_ID = 3212;
constexpr size_t PAIRING_REQUEST_BLOCK_BYTES = 20;
// The counter runs from 1 to 299 and goes back to 0.
constexpr int32_t HYRASCUS_BLAST_COUNTER_END = 300;

constexpr size_t NAMES_BLOCK_BYTES = 70244;
constexpr size_t PEEPS_BLOCK_BYTES = PEEP_SLOTS * PEEP_SAVED_BYTES;
constexpr size_t ROBOTS_BLOCK_BYTES = ROBOT_SLOTS * ROBOT_SAVED_BYTES;
constexpr size_t SPAWN_POINTS_BLOCK_BYTES = SPAWN_POINT_SLOTS * sizeof(SpawnPoint);
static_assert(PEEPS_BLOCK_BYTES == 858000 && ROBOTS_BLOCK_BYTES == 712800 && SPAWN_POINTS_BLOCK_BYTES == 800);

// The images the blocks carry.
struct PeopleBlockImages {
    uint8_t names[NAMES_BLOCK_BYTES];
    uint8_t peeps[PEEPS_BLOCK_BYTES];
    uint8_t robots[ROBOTS_BLOCK_BYTES];
    uint8_t spawnPoints[SPAWN_POINTS_BLOCK_BYTES];
    uint8_t spawnPointCount[4];
    uint8_t hyrascusBlastCounter[4];
    uint8_t pairingRequest[PAIRING_REQUEST_BLOCK_BYTES];
};

extern PeopleBlockImages gPeopleBlockImages;

// The people's blocks. A load that keeps the records also takes the blast
// counter, one outside 0-299 as 0.
void addPeepsSaveBlocks(SaveBlockList& list);

// Writes the manager's names, records and spawn points into the images.
void writePeopleBlockImages();
// Zeroes the images before a load, so that a block the file does not carry
// reads as empty.
void clearPeopleBlockImages();

// What the load check did.
struct PeopleLoadReport {
    bool refused = false;
    int32_t namesCleared = 0;
    int32_t recordsFreed = 0;
    int32_t recordsRepaired = 0;
    int32_t spawnPointsDropped = 0;
    bool chainsRebuilt = false;
};

// Checks the images and, unless they cannot be made consistent, puts them
// into the manager; the occupant chains of the map grid are checked with
// the records and rebuilt from them where they disagree. A refused load
// changes no record (the chains are rebuilt from the records kept).
PeopleLoadReport loadPeopleBlockImages();

// The occupant chains of every cell rebuilt from the records: at most five
// per cell, by slot.
void rebuildOccupantChains(PeepRecord* peeps, RobotRecord* robots);
