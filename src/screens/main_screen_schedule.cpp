/*
 * Holds the clip names and the four tracks that the main screen's video player steps through by
 * index.
 */
#include "screens/main_screen_schedule.h"

// The order is the index that the entries use, so a new name belongs at the end.
const char* const MAIN_SCREEN_CLIPS[SCHEDULE_CLIPS] = {
    "alien.bik",  "mother.bik",      "radar.bik",   "star_01.bik", "star_02.bik",
    "star_03.bik", "star_04.bik",    "star_05.bik", "vorun_cargo.bik", "biodome.bik",
    "logo.bik",   "slug.bik",        "astronaut.bik", "eye.bik",   "gremlin.bik",
};

namespace {

// The mother ship loops for the whole cycle of 53 units.
constexpr ScheduleEntry TRACK_1[] = {
    {1, 0, 0, 0, 100},
    {SCHEDULE_END, 53, 0, 0, 0},
};
// Starts must rise within a track, because the player looks only at the next entry.
constexpr ScheduleEntry TRACK_2[] = {
    {1003, 6, 312, 80, 1},   {9, 13, 77, 199, 6},   {12, 22, 59, 179, 1},
    {11, 35, 441, 305, 1},   {13, 41, 686, 341, 1}, {SCHEDULE_END, 0, 0, 0, 0},
};
constexpr ScheduleEntry TRACK_3[] = {
    {1002, 0, 347, 244, 100},
    {SCHEDULE_END, 0, 0, 0, 0},
};
constexpr ScheduleEntry TRACK_4[] = {
    {1000, 1, 0, 234, 1},  {10, 7, 484, 0, 1},  {1005, 19, 270, 51, 1}, {10, 27, 484, 0, 1},
    {1004, 32, 270, 51, 1}, {1008, 33, 0, 0, 1}, {1014, 43, 0, 0, 1},    {SCHEDULE_END, 0, 0, 0, 0},
};

}  // namespace

// The first track must stay first, since the cycle's length is read from index 0.
const ScheduleEntry* const MAIN_SCREEN_TRACKS[SCHEDULE_TRACKS] = {TRACK_1, TRACK_2, TRACK_3, TRACK_4};
