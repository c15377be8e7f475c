/*
 * Runs three in-game states: 12 the map editor, 14 the game and 16 the side panel, each with an
 * enter, a redraw and an update function. Entering states 12 and 14 raises
 * gDisplay.edgePicturesPending, and their redraw sets the layout origin and spends that flag. The
 * game's update then draws the chrome from that origin, so the redraw has to come first. Drawing
 * switches between the display surface and the view's picture through InterfaceTarget, which
 * restores the previous targets when its scope ends. The colonist roster, shared by states 14 and
 * 16, tests its clicks while it draws.
 */
#include "screens/in_game_screens.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "editor/map_editor.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "screens/bridge_screen.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/input_script.h"
#include "screens/interface_clicks.h"
#include "screens/main_bar.h"
#include "screens/map_clicks.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/hover_hint.h"
#include "ui/layout_manager.h"
#include "ui/overlays.h"
#include "ui/popup_menus.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"
#include "world/map_view.h"
#include "world/minimap.h"

namespace {

constexpr int32_t STATE_GAME = 14;
constexpr int32_t SUBSTATE_ORDER_PANEL = 27;
constexpr int32_t ACTIVITY_COLD_SLEEP = 297;
constexpr int32_t ACTIVITY_GONE = 299;
constexpr int32_t ROSTER_WIDE_SPACING = 40;
constexpr int32_t ROSTER_NARROW_SPACING = 30;
// Compared with "greater than": 15 colonists still get the wide spacing, the 16th brings the
// narrow one.
constexpr int32_t ROSTER_NARROW_FROM = 15;
constexpr int32_t ROSTER_ICON_HALF = 15;
constexpr int32_t ROSTER_BOX_HEIGHT = 36;
constexpr int32_t CAST_ID_LAST = 20;
constexpr int32_t TEXT_FIELD_GAME = 4;
constexpr int32_t FONT_CREDITS = 18;
constexpr int32_t FONT_CLOCK_TAIL = 19;
constexpr uint32_t CREDITS_COLOUR = rgbWord(115, 203, 223);
constexpr uint32_t CLOCK_TAIL_COLOUR = rgbWord(75, 163, 183);
constexpr uint32_t WHITE = rgbWord(255, 255, 255);
constexpr uint32_t SHADOW = rgbWord(0, 0, 0);
constexpr int32_t SECTION_SCREEN_WORDS = 248;
constexpr int32_t STRING_DAY = 56;
constexpr int32_t SECTION_EDITOR_WORDS = 240;
constexpr int32_t STRING_EDITOR_PLAYER = 48;
constexpr int32_t EDITOR_PANEL_WIDTH = 200;
constexpr int32_t VARIANT_FRAMES = 81;
constexpr int32_t GROUND_ITEM_LOOKS = 16;
// Passed to requestState when a left click leaves the side panel; the right press passes 0
// instead.
constexpr uint32_t LEAVE_DETAIL_MS = 100;
constexpr int32_t MINIMAP_REPEAT = 200;
// This and the next constant are indexes into the tutorial's enableFlags. A non-zero flag there
// locks the control, and the code here looks at it only while the tutorial runs.
constexpr int32_t TUTORIAL_MINIMAP_LOCK = 0;
constexpr int32_t TUTORIAL_BAR_LOCK = 2;  // enable flag 3: the bar's and the bridge's buttons
constexpr int32_t OVERLAY_EDGE_PICTURES = 20;
constexpr int32_t OVERLAY_NETWORK = 21;

// Two sub-states count as hidden. The editor and the game screen both ask here before they choose
// a frame layout or draw their panels.
bool interfaceHidden() { return gGameMode.subState == SUBSTATE_HIDDEN || gGameMode.subState == SUBSTATE_ALTERNATIVE_HIDDEN; }

int32_t displaySize() { return static_cast<int32_t>(gDisplay.displaySize); }

// Draws go to the display surface, the interface's frame, for the scope.
struct InterfaceTarget {
    // These three initialisers run before the constructor's body, so they hold the targets that
    // were in force before the switch. The sprite, text and 2D drawers each keep their own target
    // word, and all three must change together or parts of one picture land on different surfaces.
    int32_t target = gGfxManager.target;
    int32_t textTarget = gTextDrawer.textTarget;
    int32_t toBackBuffer = gDraw2D.toBackBuffer;
    explicit InterfaceTarget(int32_t to) {
        gGfxManager.target = to;
        gTextDrawer.textTarget = to == TARGET_DISPLAY ? 0 : 1;
        gDraw2D.toBackBuffer = to == TARGET_DISPLAY ? 0 : 1;
    }
    // Puts back the saved words rather than a fixed default, so scopes can nest: the inner one
    // returns to the outer one's target.
    ~InterfaceTarget() {
        gGfxManager.target = target;
        gTextDrawer.textTarget = textTarget;
        gDraw2D.toBackBuffer = toBackBuffer;
    }
};

// Gives 0 when the image's size can't be had, and so does imageHeight. A caller that aligns by the
// size then places the image as if it had no extent.
int32_t imageWidth(int32_t set, int32_t image) {
    int32_t w = 0;
    int32_t h = 0;
    return gGfxManager.spriteImageSize(set, image, &w, &h) ? w : 0;
}

int32_t imageHeight(int32_t set, int32_t image) {
    int32_t w = 0;
    int32_t h = 0;
    return gGfxManager.spriteImageSize(set, image, &w, &h) ? h : 0;
}

// The two edge pictures beside the interface on the larger displays.
void drawEdgePictures() {
    // Only these two display sizes have edge pictures; on others the name stays null and nothing
    // is loaded or drawn.
    const char* name = displaySize() == DISPLAY_1024X768 ? "edge1024l.tgx"
                       : displaySize() == DISPLAY_1280X1024 ? "edge1280l.tgx"
                                                            : nullptr;
    if (name == nullptr) return;
    gGfxManager.pictureCount = 0;
    const int32_t first = gGfxManager.loadPicture(name);
    const int32_t second = gGfxManager.loadPicture(name);
    // Both loads of the file must succeed, or neither picture is drawn.
    if (first < 0 || second < 0) return;
    const int32_t bottom = gDisplay.modeHeight;
    const int32_t secondX = displaySize() == DISPLAY_1024X768 ? 912 : 1040;
    // The y is the display height less the picture's height, so both pictures stand on the bottom
    // edge whatever their height.
    gGfxManager.drawPictureToAltTarget(first, 0, bottom - gGfxManager.pictureHeight(first));
    gGfxManager.drawPictureToAltTarget(second, secondX, bottom - gGfxManager.pictureHeight(second));
}

// The frame layout of the game screens: by the display size, or the
// hidden interface's.
void selectGameFrameLayout() {
    // The hidden interface takes precedence over the display size: layout 5 serves every size.
    if (interfaceHidden()) {
        gGfxManager.setFrameLayout(5);
        return;
    }
    switch (displaySize()) {
    case DISPLAY_1024X768: gGfxManager.setFrameLayout(1); break;
    case DISPLAY_1280X1024: gGfxManager.setFrameLayout(2); break;
    default: gGfxManager.setFrameLayout(0); break;
    }
}

// A roster entry counts while its peep carries the stored serial, lives
// and is neither in cold sleep nor gone; its icon also needs a character
// of the cast the icons are drawn for.
const PeepRecord* rosterColonist(const PlayerRecord& p, int32_t i) {
    const PeepRecord* peep = gPeepManager.peepInSlot(p.roster[i]);
    // Roster value 0 is an empty entry. The serial is compared because a slot number alone doesn't
    // identify a peep: with a different serial, the slot now holds somebody other than the one
    // listed.
    if (p.roster[i] == 0 || peep == nullptr || peep->serial != p.rosterSerials[i] || peep->dead != 0) return nullptr;
    if (peep->activity == ACTIVITY_COLD_SLEEP || peep->activity == ACTIVITY_GONE) return nullptr;
    // The range check also protects the icon number in drawColonistRoster, which is computed from
    // the cast id and would fall outside the 60 icons for other values.
    const int32_t cast = peep->castId();
    return cast >= 1 && cast <= CAST_ID_LAST ? peep : nullptr;
}

// Draws the game screen's fixed frame, the credits, the clock, the day and the minimap's frame.
// The dark fill comes first because the chrome pieces are drawn over it.
void drawChrome() {
    const InterfaceTarget onInterface(TARGET_DISPLAY);
    const int32_t w = gDisplay.modeWidth;
    const int32_t h = gDisplay.modeHeight;
    const int32_t ox = gLayoutManager.originX;
    const int32_t oy = gLayoutManager.originY;
    gDraw2D.fillRect(66, h - 188, 164, h, COLOUR_PANEL_DARK);
    // The layout is 600 pixels high, so subtracting the image's height from oy + 600 rests the
    // piece on the layout's bottom edge. At 1024 x 768 oy is 168, and that edge is 768, the bottom
    // of the display.
    drawSpriteEntry(SET_GAME_CHROME, 1, ox, oy + 600 - imageHeight(SET_GAME_CHROME, 1));
    drawSpriteEntry(SET_GAME_CHROME, 4, w - imageWidth(SET_GAME_CHROME, 4), 0);
    if (displaySize() == DISPLAY_1024X768) {
        drawSpriteEntry(SET_GAME_CHROME, 3, 0, 0);
    } else if (displaySize() == DISPLAY_1280X1024) {
        drawSpriteEntry(SET_GAME_CHROME, 3, 0, 0);
        drawSpriteEntry(SET_GAME_CHROME, 2, 0, 168);
    }

    // The credits and the clock at the money base.
    const int32_t base = ox + (displaySize() == DISPLAY_1024X768    ? 758
                               : displaySize() == DISPLAY_1280X1024 ? 1014
                                                                    : 534);
    // Without a player record the read-out shows 0 credits.
    const PlayerRecord* player = gGameSession.player(gMultiplayerManager.localPlayer);
    gTextDrawer.drawNumber(player != nullptr ? player->credits : 0, base, 9, 100, CREDITS_COLOUR, FONT_CREDITS, 0, 0);
    const int32_t hour = gGameSession.tail.hour;
    // The draw returns the x after its last glyph, where the tail goes (the
    // drawer's pen only counts the width of one chain of draws).
    int32_t after = 0;
    // Hours below 10 get a leading zero, with the digit 10 pixels further on: hour 7 draws "0" at
    // base + 113 and "7" at base + 123. Hour 12 is drawn whole at base + 113.
    if (hour < 10) {
        gTextDrawer.drawString("0", base + 113, 9, 0, CREDITS_COLOUR, FONT_CREDITS, 0, 0);
        after = gTextDrawer.drawNumber(hour, base + 123, 9, 0, CREDITS_COLOUR, FONT_CREDITS, 0, 0);
    } else {
        after = gTextDrawer.drawNumber(hour, base + 113, 9, 0, CREDITS_COLOUR, FONT_CREDITS, 0, 0);
    }
    gTextDrawer.drawString(":oo", after, 7, 0, CLOCK_TAIL_COLOUR, FONT_CLOCK_TAIL, 0, 0);
    // The day label starts past the clock's tail; the number follows it on
    // the drawer's pen, 2 pixels on.
    gTextDrawer.drawTableString(SECTION_SCREEN_WORDS, STRING_DAY, base + 151, 9, 0, CREDITS_COLOUR, FONT_CREDITS, 0);
    gTextDrawer.drawNumber(gGameSession.tail.day, base + 153, 9, 0, CREDITS_COLOUR, FONT_CREDITS, 1, 0);

    gMinimap.drawFrame(MINIMAP_X, oy + MINIMAP_Y, MINIMAP_WIDTH, MINIMAP_HEIGHT);
    drawSpriteEntry(SET_GAME_CHROME, 5, ox + 7, oy + 447);
}

}  // namespace

// Moves the 600-pixel layout down to the bottom of a taller display: height 600 gives 0, 768 gives
// 168 and 1024 gives 424. The result is never negative.
int32_t inGameLayoutOriginY() {
    if (displaySize() == DISPLAY_640X480) return 0;
    return gDisplay.modeHeight > 600 ? gDisplay.modeHeight - 600 : 0;
}

// The mission keeps the theme counted from 0 while the graphics loader's numbers are one higher,
// so theme 0 loads number 1. The stored value is cut to 16 bits.
void setLandscapeTheme(int32_t theme) {
    gMissionManager.landscapeTheme = static_cast<int16_t>(theme);
    gGfxManager.loadLandscapeTheme(theme + 1);
}

// ---- State 12: the map editor ------------------------------------------------

void enterMapEditorScreen() {
    PopupMenu& tools = gPopupMenuB;
    // Laid out for the panel and shown on no window: the panel draws it.
    tools.open(editorToolMenu(), onEditorToolChoice, 0, 160, -1);
    // Set after open(), so that the panel's width replaces whatever width the menu was opened
    // with.
    tools.w = EDITOR_PANEL_WIDTH;
    gDisplay.edgePicturesPending = 1;
    gMapEditor.enterEditor();
    gGameSession.clearPlayerFlag();
    // Passes the mission's own theme back in: the stored value doesn't change, but its graphics
    // are loaded for the editor.
    setLandscapeTheme(gMissionManager.landscapeTheme);
}

void redrawMapEditorScreen() {
    gLayoutManager.setOrigin(0, inGameLayoutOriginY());
    if (!interfaceHidden()) gGfxManager.setFrameLayout(3);
    // Clearing the flag makes this a single draw for each time it is raised; later redraws skip
    // the pictures.
    if (gDisplay.edgePicturesPending != 0) {
        gDisplay.edgePicturesPending = 0;
        drawEdgePictures();
    }
}

void updateMapEditorScreen() {
    MapEditor& editor = gMapEditor;
    if (!interfaceHidden()) {
        // A minimap scale of 0 or less forces request 2, the value that has the whole panel drawn
        // below.
        if (gMinimap.scaleX <= 0) gDisplay.presentRequest = 2;
        if (gDisplay.presentRequest == 2) {
            {
                const InterfaceTarget onInterface(TARGET_DISPLAY);
                gDraw2D.fillRect(0, 0, EDITOR_PANEL_WIDTH, gDisplay.modeHeight - 1, COLOUR_PANEL);
                gPopupMenuB.draw(0, 160, EDITOR_PANEL_WIDTH, 0);
                gDraw2D.drawPanelFrame(8, 4, 4, 156, 156, 0);
            }
            const InterfaceTarget onView(TARGET_BACK_BUFFER);
            const MapView& view = gMapView;
            const int32_t vx = view.screenOriginX + view.viewX;
            const int32_t vy = view.screenOriginY + view.viewY;
            // A negative label means there is no tool name to show; the player's line below is
            // drawn either way.
            const int32_t label = editor.toolLabels[0];
            if (gInGameInterface.commandMode != 0 && label >= 0)
                gTextDrawer.drawStringShadowed(gTextDrawer.getString(SECTION_EDITOR_WORDS, label), vx + 210, vy + 5, 0,
                                               WHITE, SHADOW, 18, 0, 0);
            // The player's number is added to the first string's: player 2 reads string 50.
            gTextDrawer.drawTableStringShadowed(SECTION_EDITOR_WORDS, STRING_EDITOR_PLAYER + editor.editorPlayer,
                                                vx + EDITOR_PANEL_WIDTH, vy + 5, gDisplay.modeWidth - 220, WHITE,
                                                SHADOW, 17, 0);
        }
        const InterfaceTarget onInterface(TARGET_DISPLAY);
        // Drawn on every pass, and after the panel fill, which would otherwise cover it.
        gMinimap.drawFrame(9, 9, 146, 146);
    }
    // From here on the work also runs with the interface hidden, so the fog preview still ends on
    // time.
    editor.endFogPreviewWhenDue();
    // Every 81st update moves the look on by one, from 15 back to 0.
    if (++editor.frameCounter % VARIANT_FRAMES == 0)
        editor.groundItemVariant = (editor.groundItemVariant + 1) % GROUND_ITEM_LOOKS;
}

// ---- State 14: the game ----------------------------------------------------------

void enterGameScreen() {
    {
        const InterfaceTarget onInterface(TARGET_DISPLAY);
        gDraw2D.fillRect(0, 0, gDisplay.modeWidth, gDisplay.modeHeight, COLOUR_PANEL);
    }
    gTextEntryManager.activateField(TEXT_FIELD_GAME);
    setOverlayValue(OVERLAY_EDGE_PICTURES, 0);
    gDisplay.edgePicturesPending = 1;
    // The network overlay is raised only while a session is open; otherwise its value is left as
    // it was.
    if (gMultiplayerManager.sessionOpen != 0) setOverlayValue(OVERLAY_NETWORK, 1);
    refreshMainBarAvailability();
}

void redrawGameScreen() {
    const int32_t oy = inGameLayoutOriginY();
    // Must be set before the next update, since drawChrome places its pieces from this origin.
    gLayoutManager.setOrigin(0, oy);
    selectGameFrameLayout();
    const InterfaceTarget onInterface(TARGET_DISPLAY);
    gDraw2D.fillRect(0, oy + 412, 165, oy + 600, COLOUR_PANEL_DARK);
    // Measured from the same corner image that drawChrome puts there, so the dark fill matches its
    // size.
    const int32_t cornerW = imageWidth(SET_GAME_CHROME, 4);
    const int32_t cornerH = imageHeight(SET_GAME_CHROME, 4);
    gDraw2D.fillRect(gDisplay.modeWidth - cornerW, 0, gDisplay.modeWidth, cornerH, COLOUR_PANEL_DARK);
    if (gDisplay.edgePicturesPending != 0) {
        gDisplay.edgePicturesPending = 0;
        drawEdgePictures();
    }
}

void updateGameScreen() {
    playInputScriptStep();
    // The bridge's screen covers the map, so no map click reaches the
    // right press that would leave it: the press closes it. In the lesson
    // it closes it only while the bar's bridge button would: below 1280 x
    // 1024 the screen covers that button too, and the lesson's step that
    // asks for the bridge to be closed could never end.
    const bool bridgeButtonFree = gGameMode.tutorialRunning != 1 || gTutorialController.enableFlags[TUTORIAL_BAR_LOCK] == 0;
    if (gMainDialogWindow.shownId == BRIDGE_DIALOG && gMouseInput.rightPressed != 0 && bridgeButtonFree) {
        gMainDialogWindow.open(-1);
        // The press is used up here, so that nothing later in this pass acts on it a second time.
        gMouseInput.rightPressed = 0;
    }
    gInterfaceClicks.watchSelection();
    issueClickedSocialChoice();
    updateMainBarAvailability();
    updatePlacementRangeRings();
    // Selection, orders and range rings above keep working while the interface is hidden. The
    // roster is left out along with the chrome, and as its hit test is part of its drawing, its
    // icons can't be clicked then.
    if (interfaceHidden()) return;
    if (gMinimap.scaleX <= 0) gDisplay.presentRequest = 2;
    if (gLayoutManager.slideRunning != 0) gLayoutManager.updatePageSlide();
    drawChrome();
    drawColonistRoster();
}

// ---- State 16: the side panel --------------------------------------------------------

void enterDetailScreen() {
    gLayoutManager.setOrigin(gDisplay.originX, inGameLayoutOriginY());
    InGameInterface& ui = gInGameInterface;
    // Drops a wait left from an earlier visit, which would make leaveDetailOnClick ignore left
    // clicks.
    ui.orderPanelWaiting = 0;
    if (gGameMode.subState == SUBSTATE_ORDER_PANEL) gSideDialogWindow.open(DIALOG_ORDER_PANEL);
    gMainDialogWindow.open(-1);
}

void redrawDetailScreen() { gLayoutManager.setOrigin(gDisplay.originX, inGameLayoutOriginY()); }

void updateDetailScreen() {
    gInterfaceClicks.watchSelection();
    issueClickedSocialChoice();
    // A right press leaves at once, even while the order panel waits for its target.
    if (gMouseInput.rightPressed != 0) gGameMode.requestState(STATE_GAME, 0);
    drawColonistRoster();
}

void leaveDetailOnClick(int32_t) {
    // While the order panel waits for a target tile, a left click is meant for the map and must
    // not close the panel.
    if (gGameMode.subState == SUBSTATE_ORDER_PANEL && gInGameInterface.orderPanelWaiting != 0) return;
    if (gMouseInput.leftPressed != 0) gGameMode.requestState(STATE_GAME, LEAVE_DETAIL_MS);
}

// ---- The roster ------------------------------------------------------------------------

void drawColonistRoster() {
    if (gGameMode.tutorialRunning == 1) return;
    PlayerRecord* player = gGameSession.player(gMultiplayerManager.localPlayer);
    if (player == nullptr) return;
    // The colonists are counted in a pass of their own because the spacing must be known before
    // the first icon is placed.
    int32_t count = 0;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i)
        if (rosterColonist(*player, i) != nullptr) ++count;
    if (count == 0) return;
    // Only 800 x 600 narrows the strip: 16 icons then take 480 pixels instead of 640.
    const bool narrow = count > ROSTER_NARROW_FROM && displaySize() == DISPLAY_800X600;
    const int32_t spacing = narrow ? ROSTER_NARROW_SPACING : ROSTER_WIDE_SPACING;
    MapView& view = gMapView;
    MouseInput& mouse = gMouseInput;
    // Screen positions; the icons draw into the view's picture.
    int32_t x = gDisplay.modeWidth - 40;
    const int32_t y = gDisplay.modeHeight - 40;
    const InterfaceTarget onView(TARGET_BACK_BUFFER);
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* peep = rosterColonist(*player, i);
        if (peep == nullptr) continue;
        // Boxes touch without overlapping, so the pointer hits one icon at most. At 800 wide x
        // starts at 760: wide boxes cover 755 to 795, then 715 to 755; narrow ones 760 to 790,
        // then 730 to 760.
        const int32_t boxX = narrow ? x : x - 5;
        const int32_t boxW = narrow ? ROSTER_NARROW_SPACING : ROSTER_WIDE_SPACING;
        const int32_t iconX = x;
        // Stepped before the edge test below, so that a skipped icon still takes its place in the
        // strip.
        x -= spacing;
        // Many colonists walk the strip past the screen's left edge: an
        // icon wholly beyond it is neither drawn nor hit.
        if (boxX + boxW <= 0) continue;
        int32_t state = 0;
        if (mouse.isInRect(boxX, y - 3, boxW, ROSTER_BOX_HEIGHT)) {
            state = 1;
            // The pointer is on an icon, so the view must not treat it as being over the map
            // behind.
            view.overMap = 0;
            if (releasedOnTheGameScreens(mouse)) {
                PeepManager& m = gPeepManager;
                const bool alreadyPicked = m.selectedPeep == peep->slot && m.selectedPeepSerial == peep->serial;
                // A first click selects the colonist and opens the panel; a click on the one
                // already selected, with the panel showing, centres the view on it instead.
                if (alreadyPicked && gInGameInterface.colonistPanel != 0) {
                    view.centreOnTile(peep->tileX, peep->tileY);
                } else {
                    m.selectedPeep = peep->slot;
                    m.selectedPeepSerial = peep->serial;
                    m.peepSelectionActive = 1;
                    m.selectionPanelOpen = 1;
                    // The roster is also drawn in state 16, so picking a colonist there has to
                    // lead back to the game screen.
                    gGameMode.requestState(STATE_GAME, 0);
                    gSideDialogWindow.open(DIALOG_COLONIST_PANEL);
                    const int32_t main = gMainDialogWindow.shownId;
                    // The statistics and social dialogs stay open when another colonist is picked;
                    // any other main dialog is closed.
                    if (main != DIALOG_COLONIST_STATS && main != DIALOG_SOCIAL_PIECE) gMainDialogWindow.open(-1);
                    gInGameInterface.colonistPanelPage = 0;
                    gInGameInterface.colonistPanel = 1;
                }
                // Both outcomes use up the click, so that it doesn't also act on whatever reads
                // the mouse next.
                mouse.consumeClicks();
            }
        }
        // Attention wins over the hover look, but the icon can still be clicked.
        if (peep->attention != 0) state = 2;
        // Each cast member has three images in a row: plain, hovered and attention. Cast 1 uses
        // images 1 to 3; cast 20 in state 2 gives 3 * 19 + 2 + 1 = 60, the last one.
        const int32_t image = 3 * (peep->castId() - 1) + state + 1;
        drawSpriteEntry(SET_ROSTER_ICONS, image, view.screenOriginX + iconX - ROSTER_ICON_HALF,
                               view.screenOriginY + y - ROSTER_ICON_HALF);
    }
}

// ---- Controls -------------------------------------------------------------------------

void onMinimapClick(int32_t) {
    // The flag counts only while the tutorial runs, so a value left in it can't block the minimap
    // in a normal game.
    if (gGameMode.tutorialRunning == 1 && gTutorialController.enableFlags[TUTORIAL_MINIMAP_LOCK] != 0) return;
    gCurrentControl.repeatCount = MINIMAP_REPEAT;
    gMinimap.scrollViewToClick();
}

// Draws nothing itself: the minimap's frame comes from drawChrome in the game and from
// updateMapEditorScreen in the editor.
void drawMinimapControl(int32_t) {
    // The minimap counts as no control: the world view keeps the mouse.
    gMouseOverControl = 0;
}

void drawHoverHintControl(int32_t) { gHoverHint.draw(); }
