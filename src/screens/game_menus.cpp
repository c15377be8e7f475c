/*
 * Builds and runs the game menu, the two options menus and the display and sound option dialogs.
 * Opening an option dialog copies the live settings into the choice words of gMenuHistory; the
 * controls then change those words and the draw routines show them. Display, cursor and scroll
 * choices reach the game when the accept button is pressed, while sound changes take effect at
 * once. The control arrays and their layouts are filled together, the first time one of the layout
 * functions at the end is called.
 */
#include "screens/game_menus.h"

#include <array>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "screens/file_lists.h"
#include "screens/front_end_screens.h"
#include "screens/menu_draw.h"
#include "screens/menu_history.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/help_viewer.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

namespace {

constexpr int32_t NETWORK_LEAVE_DIALOG = 33;
constexpr int32_t PHRASE_QUESTION = 345;
constexpr int32_t PHRASE_RESTART = 347;
constexpr int32_t MAIN_SCREEN_STATE = 106;
constexpr int32_t CURSOR_SPRITES = 314;
constexpr int32_t CURSOR_PICTURE_RESOURCE = 148;
constexpr int32_t CURSOR_PICTURE_ANIMATED = 149;

// Button ids.
constexpr int32_t BUTTON_LOAD = 2;
constexpr int32_t BUTTON_SAVE = 3;
constexpr int32_t BUTTON_DISPLAY = 4;
constexpr int32_t BUTTON_SOUND = 5;
constexpr int32_t BUTTON_LEAVE = 7;
constexpr int32_t BUTTON_QUIT = 9;
constexpr int32_t BUTTON_RESUME = 10;
constexpr int32_t BUTTON_SIZE = 11;
constexpr int32_t BUTTON_SCROLL_SPEED = 16;
constexpr int32_t BUTTON_BACK = 17;
constexpr int32_t BUTTON_ACCEPT = 18;
constexpr int32_t BUTTON_OPTIONS = 24;
constexpr int32_t BUTTON_HELP = 26;
constexpr int32_t BUTTON_SOUND_ON = 34;
constexpr int32_t BUTTON_RESTART = 44;
constexpr int32_t BUTTON_NOT_CARRIED = 45;
constexpr int32_t LABEL_SIZE = -1;
constexpr int32_t LABEL_SCROLL_SPEED = -3;
constexpr int32_t CURSORS_RESOURCE = -10;
constexpr int32_t CURSORS_ANIMATED = -20;
constexpr int32_t LABEL_SOUND_ON = -1;
constexpr int32_t RESET_MUSIC = -2;
constexpr int32_t RESET_EFFECTS = -3;
constexpr int32_t RESET_SPEECH = -4;

// The slider ids do three jobs: they select the choice word, index VOLUME_RESETS and give the
// slider's row in volumeSlider. They must stay 0, 1 and 2 in this order.
constexpr int32_t SLIDER_MUSIC = 0;
constexpr int32_t SLIDER_EFFECTS = 1;
constexpr int32_t SLIDER_SPEECH = 2;
// Indexed by slider id: music resets to 100, effects to 85, speech to 60.
constexpr int32_t VOLUME_RESETS[] = {100, 85, 60};
constexpr int32_t EFFECT_SAMPLES_CHANNEL = -1;

// The labels of the display size choice, by DisplaySize.
constexpr const char* SIZE_LABELS[] = {"", "800x600", "1024x768", "1280x1024", "640x480"};
// The scroll speed choice's strings of section 74.
constexpr int32_t SCROLL_SPEED_STRINGS[] = {20, 21, 19};

// Each size counts one empty LayoutControl that follows the real controls: the game menu has 8
// buttons in 9 elements, the sound options 12 controls in 13. Adding a control means raising the
// size as well.
std::array<LayoutControl, 9> gGameMenu;
std::array<LayoutControl, 4> gOptionsMenu;
std::array<LayoutControl, 5> gFrontEndOptionsMenu;
std::array<LayoutControl, 9> gDisplayOptions;
std::array<LayoutControl, 13> gSoundOptions;
ScreenLayout gGameMenuLayout;
ScreenLayout gOptionsMenuLayout;
ScreenLayout gFrontEndOptionsLayout;
ScreenLayout gDisplayOptionsLayout;
ScreenLayout gSoundOptionsLayout;

void say(int32_t phrase) { gSpeechManager.sayNow(phrase); }

// One question menu serves leaving, quitting and restarting, so pendingQuestion is what tells them
// apart. It is set before the menu opens, and the phrase is spoken after.
void ask(int32_t question, int32_t phrase) {
    gMenuHistory.pendingQuestion = question;
    gMenuHistory.openMenu(MENU_ID_QUESTION);
    say(phrase);
}

// Returns the address of the choice word, so callers can both read and change it. An unknown
// slider gives nullptr, which callers have to test for before use.
int32_t* volumeChoice(int32_t slider) {
    MenuHistory& m = gMenuHistory;
    switch (slider) {
    case SLIDER_MUSIC: return &m.musicVolumeChoice;
    case SLIDER_EFFECTS: return &m.effectsVolumeChoice;
    case SLIDER_SPEECH: return &m.speechVolumeChoice;
    default: return nullptr;
    }
}

// One slider drives a group of channels: music sets channel 0, effects set 1, 2 and
// EFFECT_SAMPLES_CHANNEL, speech sets 3 to 8. handleOptionsMenuButton reads a single channel of
// each group back (0, 1 and 3), so a group's channels have to be set together.
void applyVolume(int32_t slider, int32_t volume) {
    SoundSystem& s = gSoundSystem;
    switch (slider) {
    case SLIDER_MUSIC: s.setMasterVolume(0, volume); break;
    case SLIDER_EFFECTS:
        s.setMasterVolume(1, volume);
        s.setMasterVolume(2, volume);
        s.setMasterVolume(EFFECT_SAMPLES_CHANNEL, volume);
        break;
    case SLIDER_SPEECH:
        for (int32_t channel = 3; channel <= 8; ++channel) s.setMasterVolume(channel, volume);
        break;
    default: break;
    }
}

void drawGameMenuButton(int32_t id) {
    drawMenuButtonLabel(MENU_TEXT_SECTION, id, MenuColours::White, false);
}

void drawOptionsButton(int32_t id) {
    drawMenuButtonLabel(MENU_TEXT_SECTION, id, MenuColours::Green, id == BUTTON_NOT_CARRIED);
}

void drawDisplayLabel(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    gDraw2D.drawPanelFrameDefault(1, c.x, c.y, c.width, c.height);
    const MenuHistory& m = gMenuHistory;
    if (id == LABEL_SIZE) {
        // Keeps the index inside SIZE_LABELS and away from its empty entry 0: a choice of 0 or 5
        // is shown as 800x600. The choice word itself is not corrected here.
        const int32_t size = m.displaySizeChoice >= 1 && m.displaySizeChoice <= 4 ? m.displaySizeChoice : 1;
        gTextDrawer.drawStringPlain(SIZE_LABELS[size], c.x, c.y + 7, c.width, MENU_LABEL_HOVERED, MENU_LABEL_FONT, 0);
    } else {
        // Any value outside 0 to 2 shows the string of speed 0, which keeps the table index in
        // range.
        const int32_t speed = m.scrollSpeedChoice >= 0 && m.scrollSpeedChoice <= 2 ? m.scrollSpeedChoice : 0;
        gTextDrawer.drawTableString(MENU_TEXT_SECTION, SCROLL_SPEED_STRINGS[speed], c.x, c.y + 7, c.width,
                                    MENU_LABEL_HOVERED, MENU_LABEL_FONT, 0);
    }
}

// The two cursor pictures, the chosen one two images on.
void drawCursorChoice(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    const bool resource = id == CURSORS_RESOURCE;
    const int32_t chosenSet = resource ? 2 : 1;
    // Gives image 148, or 150 when chosen, for the resource cursors, and 149 or 151 for the
    // animated ones. The pictures therefore have to stay in alternating order within the sprite
    // set.
    const int32_t image = (resource ? CURSOR_PICTURE_RESOURCE : CURSOR_PICTURE_ANIMATED) +
                          (gMenuHistory.cursorSetChoice == chosenSet ? 2 : 0);
    gGfxManager.drawSprite(CURSOR_SPRITES, image, c.x, c.y);
}

void drawSoundLabel(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    gDraw2D.drawPanelFrameDefault(1, c.x, c.y, c.width, c.height);
    // LABEL_SOUND_ON picks its string from the current choice, 13 for on and 14 for off. For the
    // other labels the control's id is itself the string number, such as 35 for the row of the
    // first slider.
    const int32_t string = id == LABEL_SOUND_ON ? (gMenuHistory.soundOnChoice != 0 ? 13 : 14) : id;
    gTextDrawer.drawTableString(MENU_TEXT_SECTION, string, c.x, c.y + 7, c.width, MENU_LABEL_HOVERED,
                                MENU_LABEL_FONT, 0);
}

void drawPlainBackground(int32_t) {
    const CurrentControl& c = gCurrentControl;
    // Bit 2 of the state is tested first and gives style 3; any other nonzero state gives style 2,
    // and zero gives style 1.
    gDraw2D.drawPanelFrameDefault((c.state & 2) != 0 ? 3 : c.state != 0 ? 2 : 1, c.x, c.y, c.width, c.height);
}

void drawVolumeSlider(int32_t id, int32_t thumbOffset, int32_t value, int32_t thumbLength, int32_t dragging) {
    const CurrentControl& c = gCurrentControl;
    gDraw2D.drawPanelFrameDefault(1, c.x, c.y, c.width, c.height);
    const uint16_t thumb = dragging != 0 ? COLOUR_LIGHT_GREEN : COLOUR_MID_GREEN;
    gDraw2D.fillRect(c.x + thumbOffset, c.y + 3, c.x + thumbOffset + thumbLength, c.y + c.height - 3, thumb);
    // The number beside the bar comes from the stored choice, so it also follows a reset button.
    // The value passed in is used when the id has no choice word.
    const int32_t* choice = volumeChoice(id);
    gTextDrawer.drawNumberShadowedDefault(choice != nullptr ? *choice : value, c.x + c.width + 20, c.y + 7, 0,
                                          MENU_LABEL_HOVERED, 0, MENU_LABEL_FONT, 0);
}

// k is both the row and the id passed to the value handlers. The rows fall at y 145, 180 and 215,
// the same heights as the text labels and reset buttons in buildLayouts, so these positions must
// be changed together.
LayoutControl volumeSlider(int32_t k) {
    LayoutControl c;
    c.op = KIND_HORIZONTAL_SCROLL_BAR;
    c.x = 270;
    c.y = 145 + 35 * k;
    c.w = 180;
    c.h = 27;
    c.id = k;
    c.valueHandler = handleSoundVolumeControl;
    c.valueDraw = drawVolumeSlider;
    c.code = 12;
    c.style = STYLE_VALUE;
    return c;
}

// The static flag makes every call after the first return at once, so each layout function can
// call this freely. The arrays are filled once and keep their contents for the rest of the run.
void buildLayouts() {
    static bool built = false;
    if (built) return;
    built = true;
    // The order here is the order on screen from top to bottom: save at y 78, load at 110, and so
    // on in steps of 32 down to resume at 302.
    constexpr int32_t GAME_MENU_IDS[] = {BUTTON_SAVE, BUTTON_LOAD, BUTTON_OPTIONS, BUTTON_HELP,
                                         BUTTON_RESTART, BUTTON_LEAVE, BUTTON_QUIT, BUTTON_RESUME};
    for (int32_t k = 0; k < 8; ++k) {
        gGameMenu[static_cast<size_t>(k)] =
            menuButton(GAME_MENU_IDS[k], 100, 78 + 32 * k, 300, 27, handleGameMenuButton, drawGameMenuButton);
    }
    gGameMenu[8] = LayoutControl{};
    auto option = [](int32_t id, int32_t y) {
        return menuButton(id, 100, y, 300, 27, handleOptionsMenuButton, drawOptionsButton);
    };
    gOptionsMenu = {option(BUTTON_DISPLAY, 118), option(BUTTON_SOUND, 153), option(BUTTON_BACK, 250), LayoutControl{}};
    gFrontEndOptionsMenu = {option(BUTTON_DISPLAY, 118), option(BUTTON_SOUND, 153), option(BUTTON_NOT_CARRIED, 188),
                            option(BUTTON_BACK, 250), LayoutControl{}};
    auto display = [](int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
        return menuButton(id, x, y, w, h, handleDisplayOptionsButton, drawGreenMenuButton);
    };
    // The two cursor buttons keep the handler of the other display buttons and replace just the
    // draw routine. They are 36 wide at x 104 and 140, so they touch without overlapping.
    LayoutControl resourceCursors = display(CURSORS_RESOURCE, 104, 215, 36, 36);
    resourceCursors.draw = drawCursorChoice;
    LayoutControl animatedCursors = display(CURSORS_ANIMATED, 140, 215, 36, 36);
    animatedCursors.draw = drawCursorChoice;
    // Each KIND_PER_PASS label sits at the same height as the button that changes its value. It
    // has no handler, so it shows the choice and takes no input.
    gDisplayOptions = {display(BUTTON_SIZE, 25, 130, 230, 27),
                       drawnControl(KIND_PER_PASS, 270, 130, 180, 27, LABEL_SIZE, nullptr, drawDisplayLabel),
                       display(BUTTON_SCROLL_SPEED, 25, 165, 230, 27),
                       drawnControl(KIND_PER_PASS, 270, 165, 180, 27, LABEL_SCROLL_SPEED, nullptr, drawDisplayLabel),
                       resourceCursors,
                       animatedCursors,
                       display(BUTTON_ACCEPT, 50, 270, 180, 27),
                       display(BUTTON_BACK, 270, 270, 180, 27),
                       LayoutControl{}};
    auto sound = [](int32_t id, int32_t x, int32_t y, int32_t w, ControlDraw draw) {
        return menuButton(id, x, y, w, 27, handleSoundOptionsButton, draw);
    };
    gSoundOptions = {volumeSlider(SLIDER_MUSIC),
                     volumeSlider(SLIDER_EFFECTS),
                     volumeSlider(SLIDER_SPEECH),
                     sound(BUTTON_SOUND_ON, 40, 110, 180, drawGreenMenuButton),
                     drawnControl(KIND_PER_PASS, 270, 110, 180, 27, LABEL_SOUND_ON, nullptr, drawSoundLabel),
                     drawnControl(KIND_PER_PASS, 40, 145, 180, 27, 35, nullptr, drawSoundLabel),
                     drawnControl(KIND_PER_PASS, 40, 180, 180, 27, 36, nullptr, drawSoundLabel),
                     drawnControl(KIND_PER_PASS, 40, 215, 180, 27, 37, nullptr, drawSoundLabel),
                     sound(BUTTON_BACK, 100, 270, 300, drawGreenMenuButton),
                     sound(RESET_MUSIC, 245, 145, 20, drawPlainBackground),
                     sound(RESET_EFFECTS, 245, 180, 20, drawPlainBackground),
                     sound(RESET_SPEECH, 245, 215, 20, drawPlainBackground),
                     LayoutControl{}};
    // The layouts are built last, when every array already holds its final controls and its
    // closing empty element.
    gGameMenuLayout.build(gGameMenu.data());
    gOptionsMenuLayout.build(gOptionsMenu.data());
    gFrontEndOptionsLayout.build(gFrontEndOptionsMenu.data());
    gDisplayOptionsLayout.build(gDisplayOptions.data());
    gSoundOptionsLayout.build(gSoundOptions.data());
}

}  // namespace

// Leaving takes one of two ways: with a network session open the menu closes and dialog 33 opens
// in the main window; otherwise the question menu asks first. Quit and restart always go through
// the question.
void handleGameMenuButton(int32_t id) {
    switch (id) {
    case BUTTON_LEAVE:
        if (gMultiplayerManager.sessionOpen != 0) {
            gMenuHistory.closeMenu();
            gMainDialogWindow.open(NETWORK_LEAVE_DIALOG, 0);
        } else {
            ask(ASK_LEAVE_GAME, PHRASE_QUESTION);
        }
        break;
    case BUTTON_QUIT: ask(ASK_QUIT, PHRASE_QUESTION); break;
    case BUTTON_RESTART: ask(ASK_RESTART, PHRASE_RESTART); break;
    case BUTTON_RESUME: gMenuHistory.closeMenu(); break;
    case BUTTON_OPTIONS: gMenuHistory.openMenu(MENU_ID_OPTIONS); break;
    case BUTTON_HELP:
        gMenuHistory.closeMenu();
        gSideDialogWindow.close();
        gHelpViewer.openCentredPanel(gHelpViewer.registerHelpFile(MENU_HELP_PAGE));
        break;
    // The way into the save and load lists.
    case BUTTON_SAVE: fillSaveGameList(MENU_ID_SAVE_LIST); break;
    case BUTTON_LOAD: fillSaveGameList(MENU_ID_LOAD_LIST); break;
    default: break;
    }
    // Placed after the switch, so it runs for unknown ids too. The click is used up here, so that
    // it does not also act on a menu or dialog that has just opened under the mouse.
    gMouseInput.consumeClicks();
}

// Each option dialog starts from a fresh copy of the live settings. Display choices left
// unaccepted on an earlier visit are therefore overwritten the next time the dialog opens.
void handleOptionsMenuButton(int32_t id) {
    MenuHistory& m = gMenuHistory;
    switch (id) {
    case BUTTON_DISPLAY:
        m.displaySizeChoice = static_cast<int32_t>(gDisplay.displaySize);
        m.scrollSpeedChoice = static_cast<int32_t>(gEdgeScroll.speedMode);
        m.openMenu(MENU_ID_DISPLAY_OPTIONS);
        m.cursorSetChoice = static_cast<int32_t>(gMouseInput.cursorSet);
        break;
    case BUTTON_SOUND:
        m.soundOnChoice = gSoundSystem.soundOn;
        // One channel stands for its whole group: 0 for music, 1 for effects and 3 for speech,
        // matching the groups that applyVolume writes.
        m.musicVolumeChoice = gSoundSystem.masterVolume[0];
        m.effectsVolumeChoice = gSoundSystem.masterVolume[1];
        m.speechVolumeChoice = gSoundSystem.masterVolume[3];
        m.openMenu(MENU_ID_SOUND_OPTIONS);
        break;
    case BUTTON_BACK: m.goBack(); break;
    default: break;
    }
    gMouseInput.consumeClicks();
}

// The size, speed and cursor buttons change the choice words alone. The accept button applies them
// and goes back; the back button leaves without touching the live settings.
void handleDisplayOptionsButton(int32_t id) {
    MenuHistory& m = gMenuHistory;
    switch (id) {
    case BUTTON_SIZE:
        // 640 x 480 is offered only as the size in use; from it the choice
        // goes on to the first size, never to a size without a label.
        m.displaySizeChoice = m.displaySizeChoice >= 3 || m.displaySizeChoice < 1 ? 1 : m.displaySizeChoice + 1;
        break;
    // Cycles 0, 1, 2 and back to 0, the range drawDisplayLabel has strings for.
    case BUTTON_SCROLL_SPEED: m.scrollSpeedChoice = m.scrollSpeedChoice >= 2 ? 0 : m.scrollSpeedChoice + 1; break;
    case CURSORS_ANIMATED: m.cursorSetChoice = 1; break;
    case CURSORS_RESOURCE: m.cursorSetChoice = 2; break;
    case BUTTON_ACCEPT:
        // The display restarts when the size really differs, so accepting a new cursor or scroll
        // speed alone leaves the mode as it is.
        if (m.displaySizeChoice != static_cast<int32_t>(gDisplay.displaySize)) {
            gDisplay.start(gDisplay.fullScreen, static_cast<uint32_t>(m.displaySizeChoice));
            // These steps follow the start because they depend on the new mode: the map view's
            // half-size setting is applied again and a full redraw is requested. On the main
            // screen the videos on channels 0 to 4 are closed before the screen is entered afresh.
            gMapView.reapplyHalfSize();
            gFullRedrawRequested = 1;
            if (gGameMode.state == MAIN_SCREEN_STATE) {
                gVideoPlayer.closeChannels0To4();
                enterMainScreen();
            }
        }
        // The live cursor set is compared before it is overwritten, so applyCursorSet runs for a
        // real change and not on every accept.
        if (m.cursorSetChoice != static_cast<int32_t>(gMouseInput.cursorSet)) {
            gMouseInput.cursorSet = static_cast<uint32_t>(m.cursorSetChoice);
            gMouseInput.applyCursorSet();
        }
        gEdgeScroll.speedMode = static_cast<uint32_t>(m.scrollSpeedChoice);
        m.goBack();
        break;
    case BUTTON_BACK: m.goBack(); break;
    default: break;
    }
    gMouseInput.consumeClicks();
}

// Nothing here waits for an accept button: the sound switch and the resets act at once, and going
// back keeps what was set.
void handleSoundOptionsButton(int32_t id) {
    MenuHistory& m = gMenuHistory;
    switch (id) {
    case BUTTON_SOUND_ON:
        m.soundOnChoice = m.soundOnChoice != 0 ? 0 : 1;
        if (m.soundOnChoice != 0) gSoundSystem.enable();
        else gSoundSystem.disable();
        break;
    case RESET_MUSIC:
    case RESET_EFFECTS:
    case RESET_SPEECH: {
        // Works because the reset ids run downwards one by one: -2 - (-2) is 0 for music, -2 -
        // (-3) is 1 for effects, -2 - (-4) is 2 for speech. Renumbering them would break the index
        // into VOLUME_RESETS.
        const int32_t slider = RESET_MUSIC - id;
        int32_t low = 0, high = 100, value = VOLUME_RESETS[slider];
        // Passes the reset through the slider's own handler, so volume and choice word change by
        // the same path as when the slider is moved. Operation 3 ignores low and high; they just
        // fill the parameters.
        handleSoundVolumeControl(slider, 3, &low, &high, &value);
        break;
    }
    case BUTTON_BACK: m.goBack(); break;
    default: break;
    }
    gMouseInput.consumeClicks();
}

// Operation 1 reports the range and the current choice, 2 and 3 take a new value, and 4 reports
// the choice alone. An id without a choice word returns early and leaves the caller's values as
// they were.
void handleSoundVolumeControl(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    int32_t* choice = volumeChoice(id);
    if (choice == nullptr) return;
    switch (op) {
    case 1:
        *minValue = 0;
        *maxValue = 100;
        *value = *choice;
        break;
    case 2:
    case 3:
        // The comparison needs the old choice, so it comes before the new value is stored. A
        // slider held still at 85 sends nothing more to the sound system.
        if (*value != *choice) applyVolume(id, *value);
        *choice = *value;
        break;
    case 4: *value = *choice; break;
    default: break;
    }
}

void drawGameMenuDialog(int32_t x, int32_t y, int32_t w, int32_t h) { drawMenuTitle(MENU_TEXT_SECTION, 1, x, y, w, h, 14); }

void drawOptionsMenuDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    drawMenuTitle(MENU_TEXT_SECTION, 1, x, y, w, h, 14);
}

void drawDisplayOptionsDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    drawMenuTitle(MENU_TEXT_SECTION, 4, x, y, w, h, 14);
    // Frames the two cursor buttons set up in buildLayouts: together they span x 104 to 176, and
    // the box runs from 102 to 178. Moving the buttons means moving this box too.
    gDraw2D.shadeBox(x + 102, y + 213, x + 178, y + 252, 16);
}

void drawSoundOptionsDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    drawMenuTitle(MENU_TEXT_SECTION, 5, x, y, w, h, 14);
}

// Like the four functions after it, this builds all five layouts if needed, so they can be called
// in any order. The pointer refers to a static object: it stays valid for the whole run and the
// caller must not delete it.
ScreenLayout* gameMenuLayout() {
    buildLayouts();
    return &gGameMenuLayout;
}
ScreenLayout* optionsMenuLayout() {
    buildLayouts();
    return &gOptionsMenuLayout;
}
ScreenLayout* frontEndOptionsMenuLayout() {
    buildLayouts();
    return &gFrontEndOptionsLayout;
}
ScreenLayout* displayOptionsLayout() {
    buildLayouts();
    return &gDisplayOptionsLayout;
}
ScreenLayout* soundOptionsLayout() {
    buildLayouts();
    return &gSoundOptionsLayout;
}
