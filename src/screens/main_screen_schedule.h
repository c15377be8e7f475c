#pragma once
// The timed script of short videos over the main screen's background: four
// tracks, one per video channel 1-4, of entries of five 16-bit words, each
// track ended by an entry whose clip is 0xFFFF.
#include <cstdint>

struct ScheduleEntry {
    // Index of the clip-name table; 1000 + n plays clip n with alpha.
    int16_t clip;
    // In 2-second units from the cycle's start; in track 1's end entry the
    // length of the cycle.
    int16_t start;
    int16_t x;
    int16_t y;
    int16_t plays;
};
static_assert(sizeof(ScheduleEntry) == 10);

constexpr int16_t SCHEDULE_END = -1;  // 0xFFFF
constexpr int16_t SCHEDULE_ALPHA = 1000;
constexpr int32_t SCHEDULE_TRACKS = 4;
constexpr int32_t SCHEDULE_CLIPS = 15;
constexpr int32_t SCHEDULE_UNIT_MS = 2000;

extern const char* const MAIN_SCREEN_CLIPS[SCHEDULE_CLIPS];
// Track k plays on video channel k + 1.
extern const ScheduleEntry* const MAIN_SCREEN_TRACKS[SCHEDULE_TRACKS];
