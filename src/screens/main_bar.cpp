/*
 * Runs the in-game bar: it lays out the buttons, carries out their clicks and draws them with a
 * hint near the pointer. fillMainBarGroup hands the layout two callbacks, onMainBarButton for
 * clicks and drawMainBarButton for drawing, and both tell the buttons apart by id. Which build
 * categories can be used is kept in gMainBar.available, which updateMainBarAvailability recomputes
 * when the game hour changes. Drawing certain hovered buttons leaves a hint number in gMainBar, so
 * drawMainBarHint has to run after the buttons to show it in the same frame.
 */
#include "screens/main_bar.h"

#include <algorithm>
#include <iterator>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "screens/bridge_screen.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/menu_history.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

MainBar gMainBar;

namespace {

constexpr int32_t BRIDGE_SOUND = 149;
constexpr int32_t QUESTION_LEAVE_TUTORIAL = 52;
constexpr int32_t MENU_QUESTION = 11;
constexpr int32_t MENU_GAME = 5;
constexpr int32_t HINT_SECTION = 49;
constexpr int32_t HINT_FONT = 18;
constexpr int32_t HINT_TEXT_HEIGHT = 19;
constexpr int32_t HINT_BOX_MARGIN = 5;
constexpr int32_t HINT_BOTTOM_GAP = 20;
constexpr int32_t HINT_SHADE = 16;
constexpr uint32_t HINT_COLOUR = rgbWord(218, 158, 93);
constexpr int32_t TUTORIAL_LOCKS_BAR = 2;  // enable flag 3: the bar's and the bridge's buttons

// The bar's buttons: id, x, y (800 x 600 layout), sprite item.
struct BarButton {
    int32_t id;
    int32_t x;
    int32_t y;
    int32_t item;
};

// Ids written as plain numbers have no case in onMainBarButton, so they act only if
// buildCategoryList knows them. The anchor flags are ORed into the coordinate itself.
constexpr BarButton BAR_BUTTONS[] = {
    {BAR_BRIDGE, 117, 447, 0},
    {12, 34, 79, 23},
    {4, 34, 126, 4},
    {2, 34, 173, 2},
    {9, 34, 220, 9},
    {3, 34, 267, 3},
    {6, 34, 314, 6},
    {10, 34, 361, 10},
    {1, 34, 32, 1},
    {BAR_DELETE, 32, 412, 11},
    {BAR_BRIEFING, 90, 546, 47},
    {BAR_CLOCK, 146, 563, 5},
    {BAR_MENU, X_RIGHT_ANCHORED | 770, Y_FROM_SCREEN_TOP | 20, 7},
    {BAR_PAUSE, X_RIGHT_ANCHORED | 439, Y_FROM_SCREEN_TOP | 20, 28},
    {BAR_NORMAL_SPEED, X_RIGHT_ANCHORED | 476, Y_FROM_SCREEN_TOP | 20, 29},
    {BAR_FAST_SPEED, X_RIGHT_ANCHORED | 513, Y_FROM_SCREEN_TOP | 20, 30},
};
// The extra record is the group head that fillMainBarGroup writes first: 16 buttons and 1 head
// make 17.
static_assert(std::size(BAR_BUTTONS) + 1 == MAIN_BAR_RECORDS);

bool tutorialRuns() { return gGameMode.tutorialRunning != 0; }
// The value 1 is the stricter tutorial case: the clock and delete buttons then do nothing, and the
// bridge button leaves the popup open. With other nonzero values the clock opens its help panel
// and delete works.
bool tutorialAtOne() { return gGameMode.tutorialRunning == 1; }
bool tutorialLocksBar() { return tutorialRuns() && gTutorialController.enableFlags[TUTORIAL_LOCKS_BAR] != 0; }

bool buildMenuShowing() {
    const int32_t shown = gMainDialogWindow.shownId;
    return shown == BUILD_MENU_SMALL || shown == BUILD_MENU_MEDIUM || shown == BUILD_MENU_LARGE;
}

void pressBridge() {
    if (tutorialLocksBar()) return;
    if (gMainDialogWindow.shownId != BRIDGE_DIALOG) {
        openBridgeScreen(0, 1);
        gSoundEffectManager.play(BRIDGE_SOUND);
    } else {
        gMainDialogWindow.close();
    }
    gSideDialogWindow.close();
    if (!tutorialAtOne()) gPopupDialogWindow.close();
}

void pressClock() {
    if (tutorialAtOne()) return;
    if (tutorialRuns()) {
        gHelpViewer.openCentredPanel(gHelpViewer.registerHelpFile("clock.hlp"));
        return;
    }
    gPopupDialogWindow.close();
    if (gMainDialogWindow.shownId == OBJECTIVES_DIALOG) gMainDialogWindow.close();
    else gMainDialogWindow.open(OBJECTIVES_DIALOG);
}

void pressMenu() {
    if (tutorialRuns()) {
        gMenuHistory.pendingQuestion = QUESTION_LEAVE_TUTORIAL;
        gMenuHistory.openMenu(MENU_QUESTION);
        return;
    }
    // The interface is toggled only if it is not already hidden in state 14, as a second toggle
    // would bring it back; restoreInterface records which case applied.
    if (gGameMode.state == 14 && gGameMode.subState == SUBSTATE_HIDDEN) {
        gMainBar.restoreInterface = 1;
    } else {
        gMainBar.restoreInterface = 0;
        gGameMode.toggleInterfaceHidden();
    }
    gInGameInterface.commandMode = MODE_NONE;
    if (!gMenuHistory.isMenuOpen()) gMenuHistory.openMenu(MENU_GAME);
}

void pressBriefing() {
    if (tutorialRuns() || gMissionManager.briefingDisabled != 0) return;
    gGameMode.requestState(BRIEFING_IN_GAME_STATE, 0);
    gVideoPlayer.closeAll();
    gSoundSystem.stopChannels3To8();
    gSoundSystem.stopEffects();
}

void pressDelete() {
    if (tutorialAtOne()) return;
    gInGameInterface.commandMode = MODE_NONE;
    startCommandMode(MODE_DELETE);
    gMainDialogWindow.close();
    gSideDialogWindow.close();
    gPopupDialogWindow.close();
    // Uses up the click so that code reading the mouse later does not take the same press as a
    // target for the delete mode just started.
    gMouseInput.consumeClicks();
}

// A network game is never held, so there the pause does nothing.
void pressSpeed(int32_t id) {
    if (tutorialRuns()) return;
    GameMode& mode = gGameMode;
    InGameInterface& ui = gInGameInterface;
    switch (id) {
    case BAR_PAUSE:
        // Pausing leaves fastFlag and the speed factor as they were; the two speed buttons set
        // both and also end the pause.
        if (gMultiplayerManager.sessionOpen == 0) mode.paused = 1;
        break;
    case BAR_NORMAL_SPEED:
        ui.fastFlag = 0;
        mode.paused = 0;
        mode.gameSpeedFactor = 1;
        break;
    case BAR_FAST_SPEED:
        ui.fastFlag = 1;
        mode.gameSpeedFactor = FAST_SPEED_FACTOR;
        mode.paused = 0;
        break;
    default:
        break;
    }
}

bool isCategory(int32_t id) { return buildCategoryList(id) != nullptr; }

// x and y are the text's top left corner and the box grows around it: a text 80 wide at (100, 200)
// gets a box from (95, 195) to (185, 224).
void drawBoxedHint(const char* text, int32_t x, int32_t y, int32_t width) {
    gDraw2D.drawShadedBoxWithBorder(x - HINT_BOX_MARGIN, y - HINT_BOX_MARGIN, x + width + HINT_BOX_MARGIN,
                                    y + HINT_TEXT_HEIGHT + HINT_BOX_MARGIN, COLOUR_PANEL_BLUE, HINT_SHADE);
    gTextDrawer.drawString(text, x, y, 0, HINT_COLOUR, HINT_FONT, 0, 0);
}

}  // namespace

void fillMainBarGroup(LayoutControl* out) {
    LayoutControl head;
    head.op = OP_GROUP_HEAD;
    head.handler = onMainBarButton;
    head.draw = drawMainBarButton;
    out[0] = head;
    int32_t n = 1;
    for (const BarButton& b : BAR_BUTTONS) {
        LayoutControl c = drawnControl(KIND_BUTTON | CONTROL_MEMBER, b.x, b.y, 0, 0, b.id, onMainBarButton,
                                       drawMainBarButton);
        c.code = CODE_PIXEL_HIT_TEST | b.item;
        c.style = STYLE_SPRITE;
        out[n++] = c;
    }
}

// A category counts as available as soon as one of its structures is allowed. The list's first two
// entries are skipped, not read as structure types, and -1 ends it; types without a menu row are
// passed over.
bool isBuildCategoryAvailable(int32_t id) {
    const int32_t* list = buildCategoryList(id);
    if (list == nullptr) return false;
    for (const int32_t* type = list + 2; *type != -1; ++type) {
        const BuildMenuRow* row = findBuildMenuRow(*type);
        if (row != nullptr && gMissionManager.isStructureAllowed(availabilityItemOfKey(row->key)) != 0) return true;
    }
    return false;
}

void refreshMainBarAvailability() {
    MainBar& bar = gMainBar;
    // Starting from 1 leaves ids that are no build category marked available; only categories with
    // nothing allowed drop to 0.
    std::fill(std::begin(bar.available), std::end(bar.available), 1);
    for (int32_t id = 0; id < MAIN_BAR_FLAGS; ++id) {
        if (isCategory(id) && !isBuildCategoryAvailable(id)) bar.available[id] = 0;
    }
    bar.flagsHour = gGameSession.tail.hour;
}

// A change to the allowed structures within an hour shows only once the hour changes, unless
// refreshMainBarAvailability is called directly.
void updateMainBarAvailability() {
    if (gGameSession.tail.hour != gMainBar.flagsHour) refreshMainBarAvailability();
}

void onMainBarButton(int32_t id) {
    MainBar& bar = gMainBar;
    if (bar.interfaceLocked != 0 && id != BAR_MENU) return;
    if (isCategory(id)) {
        if (id < 0 || id >= MAIN_BAR_FLAGS || bar.available[id] == 0) return;
        gInGameInterface.commandMode = MODE_NONE;
        openBuildMenu(buildCategoryList(id));
        bar.openCategory = id;
        return;
    }
    switch (id) {
    case BAR_BRIDGE: pressBridge(); break;
    case BAR_CLOCK: pressClock(); break;
    case BAR_MENU: pressMenu(); break;
    case BAR_BRIEFING: pressBriefing(); break;
    case BAR_DELETE: pressDelete(); break;
    case BAR_PAUSE:
    case BAR_NORMAL_SPEED:
    case BAR_FAST_SPEED: pressSpeed(id); break;
    default: break;
    }
}

void drawMainBarButton(int32_t id) {
    MainBar& bar = gMainBar;
    CurrentControl& c = gCurrentControl;
    const bool hovered = (c.state & 1) != 0;
    const GameMode& mode = gGameMode;
    // Pause wins over speed: with paused 1 and fastFlag 1 only the pause button is marked pressed
    // here, and the fast button is marked again once the pause ends with fastFlag still set.
    const bool paused = mode.paused == 1;
    const bool fast = gInGameInterface.fastFlag != 0;
    switch (id) {
    case BAR_BRIDGE:
        if (hovered) bar.hintNumber = MAIN_BAR_HINT_BRIDGE;
        break;
    case BAR_CLOCK:
        if (hovered) bar.hintNumber = MAIN_BAR_HINT_CLOCK;
        break;
    case BAR_BRIEFING:
        if (gMissionManager.briefingDisabled != 0) c.state = 0;
        else if (hovered) bar.hintNumber = MAIN_BAR_HINT_BRIEFING;
        break;
    case BAR_PAUSE:
        if (paused) c.state |= CONTROL_STATE_PRESSED;
        break;
    case BAR_NORMAL_SPEED:
        if (!paused && !fast) c.state |= CONTROL_STATE_PRESSED;
        break;
    case BAR_FAST_SPEED:
        if (fast && !paused) c.state |= CONTROL_STATE_PRESSED;
        break;
    default:
        if (isCategory(id)) {
            if (id >= 0 && id < MAIN_BAR_FLAGS && bar.available[id] == 0) return;
            // With no build menu on screen the remembered category is out of date, so it is
            // dropped before the comparison below. Code that closes a build menu therefore need
            // not clear it.
            if (!buildMenuShowing()) bar.openCategory = -1;
            if (bar.openCategory == id) c.state |= CONTROL_STATE_PRESSED;
        }
        break;
    }
    drawControlSpriteToScreen(id);
}

void drawMainBarHint(int32_t) {
    MainBar& bar = gMainBar;
    if (bar.hintNumber == 0) return;
    const char* text = gTextDrawer.getString(HINT_SECTION, bar.hintNumber);
    int32_t x = gMouseInput.x + 33;
    int32_t y = gMouseInput.y + 33;
    if (bar.hintNumber == MAIN_BAR_HINT_BRIDGE) {
        x = gMouseInput.x + 66;
        y = gMouseInput.y - 26;
    } else if (bar.hintNumber == MAIN_BAR_HINT_CLOCK) {
        x += 10;
    } else if (bar.hintNumber == MAIN_BAR_HINT_BRIEFING) {
        x += 35;
    }
    // Keeps the hint on screen near the lower edge: at a height of 600, y stops at 561, so the
    // text ends at 580 and its box at 585.
    y = std::min(y, gDisplay.modeHeight - HINT_BOTTOM_GAP - HINT_TEXT_HEIGHT);
    const int32_t width = gTextDrawer.measureString(text, HINT_FONT);
    const int32_t previousTarget = gGfxManager.target;
    // The graphics target and the text target are separate settings, so they are switched as a
    // pair for each of the two passes.
    gGfxManager.target = TARGET_DISPLAY;
    gTextDrawer.textTarget = 0;
    drawBoxedHint(text, x, y, width);
    // The map under the bar is drawn on the back buffer; the hint goes there
    // too so that the next frame's map does not cover it.
    gGfxManager.target = TARGET_BACK_BUFFER;
    gTextDrawer.textTarget = 1;
    // Back buffer positions are shifted by the map view's screen origin: with an origin of (64,
    // 32), a hint at (300, 200) goes to (364, 232).
    drawBoxedHint(text, x + gMapView.screenOriginX, y + gMapView.screenOriginY, width);
    gTextDrawer.textTarget = 0;
    gGfxManager.target = previousTarget;
    // Cleared after use, so the hint disappears in the next frame unless a hovered button sets it
    // again.
    bar.hintNumber = 0;
}
