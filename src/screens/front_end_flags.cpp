#include "screens/front_end_flags.h"

// TODO: the front-end screens that start the closing sequence set the return flag.
int32_t gSequenceReturnFlag = 0;
int32_t gClosingSequenceWord = 0;
