#pragma once
// The window procedure: where every window event arrives, dispatched by the
// frame loop's pump or by the sprite-set loader's.
#include <cstdint>

#include "platform/events.h"

// Returns the result the message would give (1 or 0 where the handler
// decides, otherwise 0 as the default handler's).
int32_t windowProcedure(const platform::Event& event);

// Takes one waiting event, if any, and dispatches it; false when none waits
// or the quit message came (then *quit is set).
bool pumpOneEvent(bool* quit);
