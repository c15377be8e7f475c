#include "screens/front_end_flags.h"

// TODO: the main screen's video schedule sets it.
int32_t gFrontEndVideoFlag = 0;
