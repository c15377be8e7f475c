#pragma once
// Words of the front-end screens that other parts of the game clear or read.
#include <cstdint>

// The main screen's video schedule is running; closing video channels 0-4
// clears it.
extern int32_t gFrontEndVideoFlag;
