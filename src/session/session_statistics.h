#pragma once
// The words of the session's statistics shared beyond their own files: the
// goods kinds whose production player 1's history tracks, the rating words
// of a player record, the money ledger's rows and the survey's span.
#include <cstdint>

// Player 1's tracked goods kinds in ring order; the last two rings track
// nothing.
constexpr int32_t TRACKED_KINDS = 12;
constexpr int32_t TRACKED_KIND_LIST[TRACKED_KINDS] = {3, 4, 5, 6, 7, 8, 9, 16, 17, 19, 0, 0};
// What recordProduction answers for a kind it does not track.
constexpr int32_t UNTRACKED_KIND = 12;

// The ten rating words of a player record (PlayerRecord::structureScores).
enum RatingWord : int32_t {
    RATING_SCORE_A = 0,
    RATING_ATTRACTION = 1,
    RATING_SCORE_B = 2,
    RATING_SCORE_C = 3,
    RATING_OVERALL = 4,
    RATING_TOURIST_COUNT = 5,  // tourists ever created; only a new game clears it
    RATING_HOTEL_CAPACITY = 6,
    RATING_SPARE = 7,
    RATING_FLAGGED_ATTRACTION = 8,
    RATING_CONSTANT = 9,  // always 10
};
constexpr int32_t RATING_MAX = 10;

// Rows of player 1's money ledger.
constexpr int32_t LEDGER_ROWS = 8;
constexpr int32_t LEDGER_EXPENSE_COLUMN = 1;

// A survey runs from progress 0 to here, two distance steps a tick.
constexpr int32_t SURVEY_FINISHED = 500;
constexpr int32_t SURVEY_STEP = 2;
constexpr int32_t SURVEY_TALLIES = 20;
