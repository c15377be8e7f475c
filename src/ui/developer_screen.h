#pragma once
// A developer screen for trying the framework in the running program: a
// layout with a button, a repeat button, a right-click area, a scroll bar
// and a sound button (an effect swept across the stereo field and an
// advisor phrase), and a draggable dialog with a close button. Start the
// program with --dev-screen to go to it.
#include <cstdint>

class ScreenLayout;

constexpr int32_t DEVELOPER_SCREEN_STATE = 900;
constexpr int32_t DEVELOPER_DIALOG_ID = 900;

// What the screen's controls have done, for the screen to show.
struct DeveloperScreenCounts {
    int32_t dialogOpens = 0;
    int32_t repeatSteps = 0;
    int32_t rightClicks = 0;
    int32_t scrollValue = 0;
    int32_t soundPresses = 0;

    void reset() { *this = DeveloperScreenCounts{}; }
};

extern DeveloperScreenCounts gDeveloperScreen;

// Each joins its builder: the game states, the screen layouts, the dialogs.
void registerDeveloperScreenState();
ScreenLayout* buildDeveloperScreenLayout();
void registerDeveloperDialog();
