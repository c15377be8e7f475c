/*
 * Adapts the screens' own functions to the enter, redraw and update callbacks of the numbered game
 * states. Most callbacks forward to one call and keep no state here, so a screen's behaviour is
 * changed in the function it forwards to. Several states share a screen function, and a change to
 * such a function reaches all of them.
 */
#include "screens/screen_states.h"

#include "app/display.h"
#include "editor/scenario_editor.h"
#include "screens/front_end.h"
#include "screens/front_end_screens.h"
#include "screens/in_game_screens.h"
#include "ui/help_viewer.h"
#include "ui/layout_manager.h"

void enterLogoState() {
    enterLogoSequence();
}

// The display is filled again and the origin recomputed; the logo sequence itself is not
// restarted.
void redrawLogoState() {
    fillDisplayWithBackground();
    setWorkAreaOrigin();
}

void updateLogoState() {
    runLogoSequence();
}

void enterState12() { enterMapEditorScreen(); }

void redrawState12() { redrawMapEditorScreen(); }

void updateState12() { updateMapEditorScreen(); }

void enterState14() { enterGameScreen(); }

void redrawState14() { redrawGameScreen(); }

void updateState14() { updateGameScreen(); }

void enterState16() { enterDetailScreen(); }

void redrawState16() { redrawDetailScreen(); }

void updateState16() { updateDetailScreen(); }

// The layout takes the display's origin before the help view is restored, and redrawing sets that
// origin again.
void enterHelpScreenState() {
    gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY);
    gHelpViewer.restoreViewAfterClose();
}

void redrawHelpScreenState() { gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY); }

void updateHelpScreenState() { gHelpViewer.drawIfOpen(); }

void enterCreditsState() {
    enterCredits();
}

void redrawCreditsState() {
    redrawCredits();
}

void updateCreditsState() {
    runCredits();
}

void enterMainScreenState() {
    enterMainScreen();
}

void redrawMainScreenState() {
    redrawMainScreen();
}

// The version is drawn after the videos, so that they do not cover it.
void updateMainScreenState() {
    runMainScreenVideos();
    drawMainScreenVersion();
}

// States 109, 110, 112 and 120 are alike: the same starfield picture with the shared
// background-only functions.
void enterState109() {
    enterBackgroundOnlyScreen("starfield_screen_4.tgx");
}

void redrawState109() {
    redrawBackgroundOnlyScreen();
}

void updateState109() {
    runBackgroundOnlyScreen();
}

void enterState110() {
    enterBackgroundOnlyScreen("starfield_screen_4.tgx");
}

void redrawState110() {
    redrawBackgroundOnlyScreen();
}

void updateState110() {
    runBackgroundOnlyScreen();
}

void enterState112() {
    enterBackgroundOnlyScreen("starfield_screen_4.tgx");
}

void redrawState112() {
    redrawBackgroundOnlyScreen();
}

void updateState112() {
    runBackgroundOnlyScreen();
}

void enterState113() { gScenarioEditor.enterCampaignEditor(); }

void redrawState113() { gScenarioEditor.redrawCampaignEditor(); }

void updateState113() { gScenarioEditor.campaignEditorFrame(); }

void enterState115() {
    enterCampaignPlanetMap();
}

// Shared with state 118: the two planet screens differ in how they enter and run, not in how they
// redraw.
void redrawState115() {
    redrawPlanetScreen();
}

void updateState115() {
    runCampaignPlanetMap();
}

void enterState117() {
    enterEditorChoice();
}

void redrawState117() {
    redrawEditorChoice();
}

void updateState117() {
    runEditorChoice();
}

void enterState118() {
    enterDemoPlanetScreen();
}

void redrawState118() {
    redrawPlanetScreen();
}

void updateState118() {
    runDemoPlanetScreen();
}

void enterState119() {
    enterCrewChoice();
}

void redrawState119() {
    redrawCrewChoice();
}

void updateState119() {
    runCrewChoice();
}

void enterState120() {
    enterBackgroundOnlyScreen("starfield_screen_4.tgx");
}

void redrawState120() {
    redrawBackgroundOnlyScreen();
}

void updateState120() {
    runBackgroundOnlyScreen();
}

void enterState121() {
    enterPlayScreen();
}

void redrawState121() {
    redrawPlayScreen();
}

void updateState121() {
    runPlayScreen();
}

// Uses the play screen's picture, but with the background-only functions, so no panel, logo or
// hint runs here.
void enterState122() {
    enterBackgroundOnlyScreen("background_play.tgx");
}

void redrawState122() {
    redrawBackgroundOnlyScreen();
}

void updateState122() {
    runBackgroundOnlyScreen();
}

void enterState123() {
    enterNewMapSize();
}

// States 117, 123 and 124 share this redraw, so the editor choice, map size and map name screens
// must all suit it.
void redrawState123() {
    redrawEditorChoice();
}

void updateState123() {
    runNewMapSize();
}

void enterState124() {
    enterNewMapName();
}

void redrawState124() {
    redrawEditorChoice();
}

void updateState124() {
    runNewMapName();
}

// Has an empty body, for a state that needs a callback to call but has no work to do.
void ignoreCallback() {}
