#pragma once
// The control layouts of the help windows: the centred and wide panels, the
// framed page and the full-screen help screen with the editor's buttons.
#include <array>

#include "ui/screen_layout.h"

// Fills the dialogs' control arrays and builds their layouts.
void buildHelpLayouts();
// The controls of state 22, which the state's layout is built on.
extern std::array<LayoutControl, 32> gHelpScreenControls;
void fillHelpScreenControls();
ScreenLayout* helpPanelLayout();
ScreenLayout* helpWidePanelLayout();
ScreenLayout* helpFramedPageLayout();
