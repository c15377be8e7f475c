#pragma once
// The control arrays of the front-end screens' layouts.
#include "ui/screen_layout.h"

LayoutControl* mainScreenControls();
LayoutControl* playScreenControls();
LayoutControl* editorChoiceControls();
LayoutControl* newMapSizeControls();
LayoutControl* newMapNameControls();
LayoutControl* demoPlanetControls();
LayoutControl* campaignMapControls();
LayoutControl* crewChoiceControls();
// Fills the arrays; the state-layout table builds its layouts from them.
void fillFrontEndControls();
