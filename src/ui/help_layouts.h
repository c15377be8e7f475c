#pragma once
// The control layouts of the help windows: the centred and wide panels, the
// framed page and the full-screen help screen with the editor's buttons.
#include "ui/screen_layout.h"

// Fills the control arrays and builds the dialogs' layouts.
void buildHelpLayouts();
// The controls of state 22 (filled on each call), for the state's layout.
LayoutControl* helpScreenControls();
ScreenLayout* helpPanelLayout();
ScreenLayout* helpWidePanelLayout();
ScreenLayout* helpFramedPageLayout();
