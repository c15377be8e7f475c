#include "screens/screen_states.h"

#include "app/display.h"
#include "screens/in_game_screens.h"
#include "ui/help_viewer.h"
#include "ui/layout_manager.h"

void enterLogoState() {
    // TODO: the rating and logo pictures, the logo video and the timed advance.
}

void redrawLogoState() {
    // TODO: the rating and logo pictures, the logo video and the timed advance.
}

void updateLogoState() {
    // TODO: the rating and logo pictures, the logo video and the timed advance.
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

void enterHelpScreenState() {
    gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY);
    gHelpViewer.restoreViewAfterClose();
}

void redrawHelpScreenState() { gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY); }

void updateHelpScreenState() { gHelpViewer.drawIfOpen(); }

void enterCreditsState() {
    // TODO: the credits screen.
}

void redrawCreditsState() {
    // TODO: the credits screen.
}

void updateCreditsState() {
    // TODO: the credits screen.
}

void enterMainScreenState() {
    // TODO: the main screen with its video inserts.
}

void redrawMainScreenState() {
    // TODO: the main screen with its video inserts.
}

void updateMainScreenState() {
    // TODO: the main screen with its video inserts.
}

void enterState109() {
    // TODO: the front-end screen with the preview caption.
}

void redrawState109() {
    // TODO: the front-end screen with the preview caption.
}

void updateState109() {
    // TODO: the front-end screen with the preview caption.
}

void enterState110() {
    // TODO: a front-end menu.
}

void redrawState110() {
    // TODO: a front-end menu.
}

void updateState110() {
    // TODO: a front-end menu.
}

void enterState112() {
    // TODO: a front-end menu.
}

void redrawState112() {
    // TODO: a front-end menu.
}

void updateState112() {
    // TODO: a front-end menu.
}

void enterState113() {
    // TODO: a front-end menu.
}

void redrawState113() {
    // TODO: a front-end menu.
}

void updateState113() {
    // TODO: a front-end menu.
}

void enterState115() {
    // TODO: the play screen with planet videos.
}

void redrawState115() {
    // TODO: the play screen with planet videos.
}

void updateState115() {
    // TODO: the play screen with planet videos.
}

void enterState117() {
    // TODO: the editor choice.
}

void redrawState117() {
    // TODO: the editor choice.
}

void updateState117() {
    // TODO: the editor choice.
}

void enterState118() {
    // TODO: a play screen.
}

void redrawState118() {
    // TODO: a play screen.
}

void updateState118() {
    // TODO: a play screen.
}

void enterState119() {
    // TODO: a front-end menu.
}

void redrawState119() {
    // TODO: a front-end menu.
}

void updateState119() {
    // TODO: a front-end menu.
}

void enterState120() {
    // TODO: a front-end menu.
}

void redrawState120() {
    // TODO: a front-end menu.
}

void updateState120() {
    // TODO: a front-end menu.
}

void enterState121() {
    // TODO: the play screen.
}

void redrawState121() {
    // TODO: the play screen.
}

void updateState121() {
    // TODO: the play screen.
}

void enterState122() {
    // TODO: a play screen.
}

void redrawState122() {
    // TODO: a play screen.
}

void updateState122() {
    // TODO: a play screen.
}

void enterState123() {
    // TODO: an editor choice screen.
}

void redrawState123() {
    // TODO: an editor choice screen.
}

void updateState123() {
    // TODO: an editor choice screen.
}

void enterState124() {
    // TODO: an editor choice screen.
}

void redrawState124() {
    // TODO: an editor choice screen.
}

void updateState124() {
    // TODO: an editor choice screen.
}

void ignoreCallback() {}
