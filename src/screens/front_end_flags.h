#pragma once
// Words of the front-end screens that other parts of the game clear or read.
#include <cstdint>

// The main screen's video schedule is running; closing video channels 0-4
// clears it.
extern int32_t gFrontEndVideoFlag;
// Set by a front-end screen before it starts the closing sequence (state
// 26): the sequence then ends in the main screen (state 106) instead of
// quitting.
extern int32_t gSequenceReturnFlag;
// Set while the closing sequence was built.
extern int32_t gClosingSequenceWord;
