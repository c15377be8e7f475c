#pragma once
// The window procedure: where every window event arrives, dispatched by the
// frame loop's pump or by the sprite-set loader's. It stores raw input for
// the input objects, turns keys into scroll flags, edit codes and a few
// global commands, follows activation and focus, and turns the close of the
// window into the end of the process.
#include <cstdint>

#include "platform/events.h"

// Returns what the message gives: 0 or 1 where a handler decides, else the
// default handling's result (0).
int32_t windowProcedure(const platform::Event& event);
// Events the window procedure has been given, for those that must know
// whether anything arrived since they last looked.
extern uint32_t gWindowEventCount;

// What the window system does with the messages passed on to it: the close
// destroys the window; everything else is ignored.
int32_t defaultWindowProcedure(const platform::Event& event);

// Takes one waiting event, if any, and dispatches it; false when none waits
// or the quit message came (then *quit is set).
bool pumpOneEvent(bool* quit);
