#pragma once
// The developer runner's chore script: the record of a game's chores, one
// line each, replayed at their due ticks.
//
//   # comment to the end of the line; blank lines are allowed
//   DUE_TICK PLAYER TYPE [WORD ...]
//
// DUE_TICK is the game tick the chore is due at, never before the line
// above's; PLAYER is 1-4; TYPE a chore type number or its `CHORE_` name;
// then up to six request words, decimal or 0x hexadecimal, a minus sign
// for a signed field. Commas may stand between the fields. A word must fit
// the width the chore table gives its field (32 bits where it gives none).
// The script is read with the bounds-checked reader; the first bad line
// stops the parse with its number and the reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t CHORE_SCRIPT_WORDS = 6;
// A longer line is refused rather than cut.
constexpr size_t CHORE_SCRIPT_LINE_LIMIT = 200;

struct ScriptedChore {
    int32_t line = 0;  // in the script, from 1
    int32_t dueTick = 0;
    int32_t player = 0;
    int32_t type = 0;
    int32_t wordCount = 0;
    uint32_t words[CHORE_SCRIPT_WORDS] = {};
};

struct ChoreScriptError {
    int32_t line = 0;
    std::string why;
};

// The chores of the script in their order; false with the first bad
// line's number and reason in *error (and no chores).
bool parseChoreScript(const uint8_t* bytes, size_t size, std::vector<ScriptedChore>* chores,
                      ChoreScriptError* error);
