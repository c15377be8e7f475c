#pragma once
// Units that a mission drops from the sky: each falls for a while, spirals
// in toward the radar's centre as a blip, and on landing becomes a creature
// (a peep of player 0) or a flying object (a fly of player 0).
#include <cstddef>
#include <cstdint>

#include "session/mission_records.h"

constexpr int32_t MISSION_DROPS = 500;
// A unit lands when its height reaches this.
constexpr int32_t DROP_LANDING_HEIGHT = 1881;
// Where the blip has spiralled all the way in.
constexpr int32_t DROP_SPIRAL_HEIGHT = 2240;
constexpr int32_t DROP_SPIRAL_RADIUS = 56;
// Each further unit of one launch starts this much higher.
constexpr int32_t DROP_STAGGER = 40;
constexpr int32_t DROP_SWEEP_START = 1000;
// The sprite set of the radar's blip.
constexpr int32_t DROP_BLIP_SET = 738;
// The lowest height a saved drop may hold: 500 staggered units and some.
constexpr int32_t DROP_LOWEST_HEIGHT = -20000;
// Announcements: "a drop is coming", and the countdown's prefix words.
constexpr int32_t PHRASE_DROP_COMING = 33;
constexpr int32_t PHRASE_DROP_PREFIX = 2;
constexpr int32_t PHRASE_DROP_PREFIX_SECOND = 1;
constexpr uint32_t DROP_ANNOUNCE_MEMORY_MS = 10000;

// One falling unit. Saved, so the layout is a stored format.
struct MissionDrop {
    int16_t spiralX;  // sin(angle) x 56, truncated toward zero
    int16_t spiralY;  // cos(angle) x -56
    int16_t landX;    // the tile it lands on
    int16_t landY;
    int16_t isPeep;  // 1 a peep kind, 0 a FlyType
    int16_t kind;    // 0: the slot is free
    int16_t blipX;
    int16_t blipY;
    int16_t height;  // 0, -40, -80 ... at launch; lands at 1881
    uint16_t unused18;
    int16_t row;    // of the drop table
    int16_t phase;  // random at launch, + 1 a tick
    // + 1 a tick, 0 when the radar's sweep passes: what the radar shows on
    // this machine alone, saved as 0 and never decided by.
    int16_t sweep;
    uint16_t unused26;
    float angle;  // degrees, 0-360
};
static_assert(sizeof(MissionDrop) == 32);
static_assert(offsetof(MissionDrop, height) == 16);
static_assert(offsetof(MissionDrop, row) == 20);
static_assert(offsetof(MissionDrop, angle) == 28);
constexpr uint32_t DROP_IMAGE_BYTES = MISSION_DROPS * sizeof(MissionDrop);

// A row of the drop table that mission events name.
struct DropRow {
    int16_t kind;
    int16_t isPeep;
    int16_t iconSet;  // the event editor's icon
    int16_t iconFrame;
    int16_t fallSpeed;  // height units a tick
    int16_t wobble;
    int16_t blinkMode;
    int16_t spare;  // carried by the table, read by nothing
    int16_t landingPhrase;
};
inline constexpr DropRow DROP_TABLE[DROP_ROWS] = {
    {47, 1, 237, 7, 5, 0, 0, 0, 22},   {62, 1, 237, 22, 2, 2, 1, 0, 32},   {21, 0, 236, 21, 3, 1, 2, 0, 11},
    {59, 1, 237, 19, 5, 2, 1, 0, 28},  {11, 0, 236, 11, 3, 2, 2, 0, 12},   {64, 1, 237, 24, 4, 0, 1, 0, 290},
    {49, 0, 236, 49, 3, 2, 2, 0, 15},  {57, 1, 237, 17, 4, 0, 1, 0, 27},   {61, 1, 237, 21, 4, 0, 1, 0, 30},
    {61, 1, 248, 109, 4, 0, 1, 0, 30}, {67, 1, 237, 27, 7, 0, 1, 0, 552},  {69, 1, 237, 29, 5, 1, 0, 0, 554},
};
// The event's action reads the kinds from the records' table: both must agree.
constexpr bool dropTablesAgree() {
    for (int32_t r = 0; r < DROP_ROWS; ++r)
        if (DROP_TABLE[r].kind != DROP_KINDS[r].kind || DROP_TABLE[r].isPeep != DROP_KINDS[r].isPeep) return false;
    return true;
}
static_assert(dropTablesAgree());

// Block 4010's bytes, field by field, and back. A drop whose row, kind,
// height or angle no drop can have is freed.
void writeDropImage(uint8_t* out);
// The saved image's buffer of DROP_IMAGE_BYTES that block 4010 points at.
uint8_t* dropImage();
void readDropImage(const uint8_t* in);
