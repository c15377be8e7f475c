#pragma once
// The screen layouts of the game states and the table that binds each state
// to its layout.
#include <cstdint>

#include "ui/layout_manager.h"

// Builds every screen layout: the states' layouts, the dialogs' layouts and
// the developer screen's.
void buildScreenLayouts();
// The state-layout table, ended by state -1.
const StateLayoutPair* stateLayoutTable();
// The layout bound to a state, or null.
ScreenLayout* stateLayout(int32_t state);
