// The activity codes' handlers and the work and use codes of the structure
// types.
#include "peeps/activity_codes.h"

#include <iterator>

namespace {

// The codes that name the way to a structure (or a tile, or a partner).
constexpr int16_t APPROACH_CODES[] = {
    20,  55,  60,  65,  70,  75,  80,  85,  90,  95,  130, 135, 140, 145, 155, 160, 165, 170, 175, 180,
    185, 190, 195, 200, 205, 215, 220, 225, 230, 235, 240, 245, 250, 255, 260, 265, 270, 275, 280, 285,
    300, 305, 315, 320, 325, 330, 335, 345, 355, 360, 365, 370, 375, 380, 385, 390, 395, 400, 410,
};

// Both ends are inclusive; a single code has first equal to last.
struct HandlerRange {
    int16_t first;
    int16_t last;
    ActivityHandler handler;
};

// The codes after the arrival, by the activity they belong to.
constexpr HandlerRange HANDLER_RANGES[] = {
    {0, 1, HANDLER_IDLE},        {21, 21, HANDLER_AT_TILE},     {27, 27, HANDLER_SPECIAL},
    {56, 57, HANDLER_WORK},      {61, 62, HANDLER_SERVICE},     {66, 66, HANDLER_SERVICE},
    {71, 71, HANDLER_SERVICE},   {76, 77, HANDLER_SERVICE},     {81, 82, HANDLER_SERVICE},
    {86, 86, HANDLER_WORK},      {91, 92, HANDLER_SERVICE},     {96, 96, HANDLER_WORK},
    {125, 125, HANDLER_SERVICE}, {131, 131, HANDLER_SERVICE},   {136, 136, HANDLER_WORK},
    {141, 141, HANDLER_SERVICE}, {146, 147, HANDLER_SERVICE},   {156, 157, HANDLER_SERVICE},
    {161, 162, HANDLER_SERVICE}, {166, 166, HANDLER_SERVICE},   {171, 171, HANDLER_SERVICE},
    {176, 176, HANDLER_WORK},    {181, 181, HANDLER_WORK},      {186, 186, HANDLER_WORK},
    {191, 191, HANDLER_SERVICE}, {196, 196, HANDLER_WORK},      {201, 201, HANDLER_SERVICE},
    {206, 206, HANDLER_SERVICE}, {211, 211, HANDLER_SPECIAL},   {216, 216, HANDLER_WORK},
    {221, 221, HANDLER_WORK},    {226, 226, HANDLER_WORK},      {231, 232, HANDLER_SERVICE},
    {236, 236, HANDLER_SERVICE}, {241, 241, HANDLER_SERVICE},   {246, 246, HANDLER_SERVICE},
    {251, 251, HANDLER_SERVICE}, {256, 256, HANDLER_SERVICE},   {261, 261, HANDLER_SERVICE},
    {266, 267, HANDLER_SERVICE}, {271, 273, HANDLER_WORK},      {276, 277, HANDLER_WORK},
    {281, 281, HANDLER_WORK},    {286, 287, HANDLER_WORK},      {297, 297, HANDLER_SPECIAL},
    {299, 299, HANDLER_SPECIAL}, {301, 301, HANDLER_WORK},      {306, 306, HANDLER_WORK},
    {311, 311, HANDLER_SPECIAL}, {316, 318, HANDLER_WORK},      {321, 321, HANDLER_SERVICE},
    {326, 326, HANDLER_SERVICE}, {331, 331, HANDLER_WORK},      {336, 336, HANDLER_WORK},
    {351, 351, HANDLER_SPECIAL}, {356, 358, HANDLER_WORK},      {361, 361, HANDLER_SERVICE},
    {366, 366, HANDLER_SERVICE}, {371, 371, HANDLER_SERVICE},   {376, 376, HANDLER_SERVICE},
    {381, 381, HANDLER_SERVICE}, {386, 387, HANDLER_MEETING},   {391, 392, HANDLER_MEETING},
    {396, 396, HANDLER_WORK},    {401, 401, HANDLER_SERVICE},   {406, 406, HANDLER_SPECIAL},
    {411, 411, HANDLER_SPECIAL}, {416, 417, HANDLER_SPECIAL},   {10001, 10002, HANDLER_MEETING},
    {10101, 10101, HANDLER_SPECIAL},
};

// Type, work code, use code, with 0 for a type that names none; type 35 has both, 275 for work and
// 325 for use. Types may share a code, as 130 and 131 share 80. Each non-zero code also stands in
// APPROACH_CODES, except the 78 of types 44 and 46, for which activityHandlerOf gives
// HANDLER_NONE.
constexpr StructureActivityRow STRUCTURE_ACTIVITY_ROWS[] = {
    {2, 175, 0},   {15, 305, 0},  {16, 185, 0},  {17, 195, 0},  {18, 95, 0},   {26, 300, 0},  {27, 330, 0},
    {31, 335, 0},  {33, 215, 0},  {34, 220, 0},  {35, 275, 325}, {36, 55, 0},  {40, 395, 0},  {42, 0, 90},
    {44, 0, 78},   {46, 0, 78},   {47, 0, 265},  {48, 0, 265},  {50, 135, 0},  {51, 180, 0},  {52, 0, 190},
    {53, 0, 200},  {54, 0, 140},  {55, 0, 130},  {59, 0, 205},  {60, 0, 145},  {61, 0, 60},   {62, 0, 155},
    {63, 0, 70},   {64, 0, 160},  {65, 0, 165},  {66, 0, 170},  {67, 0, 235},  {68, 0, 235},  {69, 0, 235},
    {70, 0, 230},  {72, 0, 250},  {73, 0, 255},  {74, 0, 245},  {84, 225, 0},  {104, 85, 0},  {105, 0, 70},
    {117, 0, 240}, {118, 270, 0}, {126, 315, 0}, {127, 0, 325}, {128, 0, 320}, {130, 0, 80},  {131, 0, 80},
    {133, 0, 80},  {134, 0, 80},  {137, 0, 80},  {138, 0, 80},  {139, 0, 80},  {140, 0, 80},  {141, 0, 80},
    {145, 0, 70},  {146, 355, 0}, {147, 0, 360}, {148, 0, 365}, {149, 0, 370}, {150, 0, 375}, {151, 0, 380},
    {155, 0, 400},
};

}  // namespace

// Looks a code up in two steps, first among the ways to a place, then among the ranges that follow
// an arrival. Code 55 gives the approach, 56 and 57 the work handler, and 58 nothing. No code
// stands in both tables, so the order does not affect the result. A new activity needs its base
// code in the first table and its later phases in the second; a code left out of both, or a
// negative one, silently gets HANDLER_NONE.
ActivityHandler activityHandlerOf(int32_t code) {
    if (code == ACTIVITY_MEETING_WALK) return HANDLER_APPROACH;
    // Base codes match exactly. Being a multiple of 5 is not enough: 125 is a service phase in the
    // ranges, and 350 has no entry at all.
    for (int16_t c : APPROACH_CODES) {
        if (c == code) return HANDLER_APPROACH;
    }
    for (const HandlerRange& r : HANDLER_RANGES) {
        // The ranges do not overlap, so the first hit is the only one. A new range must keep to
        // that, or its place in the table would decide which handler wins.
        if (code >= r.first && code <= r.last) return r.handler;
    }
    return HANDLER_NONE;
}

// Hands out the table itself, not a copy. It lives as long as the program and is not the caller's
// to free. count is written without a test, so it must point to a valid variable.
const StructureActivityRow* structureActivityRows(size_t* count) {
    *count = std::size(STRUCTURE_ACTIVITY_ROWS);
    return STRUCTURE_ACTIVITY_ROWS;
}
