#include "screens/front_end_flags.h"

// The main screen's video schedule sets it; closing channels 0-4 clears it.
int32_t gFrontEndVideoFlag = 0;
// The main screen's quit button clears it before it starts the closing sequence.
int32_t gSequenceReturnFlag = 0;
int32_t gClosingSequenceWord = 0;
