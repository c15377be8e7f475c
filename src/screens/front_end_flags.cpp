#include "screens/front_end_flags.h"

// TODO: the main screen's video schedule sets it.
int32_t gFrontEndVideoFlag = 0;
// TODO: the front-end screens that start the closing sequence set the return flag.
int32_t gSequenceReturnFlag = 0;
int32_t gClosingSequenceWord = 0;
