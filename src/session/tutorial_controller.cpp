// The tutorial's controller: its start and stop, the per-tick fade, line
// and step machine, the message box and its buttons, the arrow and the tile
// highlights. The script's steps are in tutorial_script.cpp; the world
// changes in tutorial_world_changes.cpp, reached only through
// CHORE_TUTORIAL_STEP.
#include <array>

#include "app/display.h"
#include "app/input.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "content/sprite_set_names.h"
#include "gfx/draw2d.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/build_menus.h"
#include "screens/main_bar.h"
#include "screens/menu_draw.h"
#include "screens/menu_history.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/tutorial_controller.h"
#include "session/tutorial_script.h"
#include "ui/dialog_window.h"
#include "ui/popup_menus.h"
#include "ui/screen_layout.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

// Runs the guided game tick by tick: update() moves the box's fade, notices when the spoken line
// has ended, runs the current step's test and, once that passes, leaves the step and enters the
// next. On entering and leaving, a local part goes through runStep() and a world part through
// runChore(). The value fade runs from 0, fully shown, to TUTORIAL_FADE_STEPS, hidden;
// fadeDirection is 0 for showing, 1 for hiding and 2 for hiding with the next step still to be
// entered. start() or resumeTutorialAfterLoad() has to set this state before update() works on it.
constexpr int32_t TEXT_SECTION = 229;
constexpr int32_t VOICE_CHANNEL = 8;
// The fade level is worked out from the clock, not counted in ticks: 25 ms after fadeStart a
// hiding box is at 2 and a showing one at TUTORIAL_FADE_STEPS - 2, however often update() ran in
// between.
constexpr uint32_t FADE_STEP_MS = 10;
// With speech or sound switched off a line counts as spoken after this.
constexpr uint32_t SILENT_LINE_MS = 2000;
constexpr int32_t ARROW_SET = SET_TUTORIAL_MARKERS;
constexpr int32_t BOX_FONT = 18;
constexpr int32_t BOX_MARGIN = 20;
constexpr int32_t BOX_GROWTH_FROM = 138;
constexpr int32_t BOX_TEXT_HEIGHT = 108;
constexpr uint32_t WHITE = 0xFFFF;
constexpr int32_t HIDDEN_INTERFACE_SUBSTATE = 11;
constexpr int32_t OK_TEXT = 1;
constexpr int32_t FIRST_CHOICE_TEXT = 50;
constexpr int32_t SECOND_CHOICE_TEXT = 51;

// The lines by number (0 unused). Lines 49, 55 and 56 are spoken by the first two cast
// characters from their own folders.
const char* const LINE_FILES[TUTORIAL_LINES + 1] = {
    nullptr,
    "fx\\speech\\tutorial\\tutorial1.wav",  "fx\\speech\\tutorial\\tutorial2.wav",
    "fx\\speech\\tutorial\\tutorial3.wav",  "fx\\speech\\tutorial\\tutorial4.wav",
    "fx\\speech\\tutorial\\tutorial5.wav",  "fx\\speech\\tutorial\\tutorial6.wav",
    "fx\\speech\\tutorial\\tutorial7.wav",  "fx\\speech\\tutorial\\tutorial8.wav",
    "fx\\speech\\tutorial\\tutorial9.wav",  "fx\\speech\\tutorial\\tutorial10.wav",
    "fx\\speech\\tutorial\\tutorial11.wav", "fx\\speech\\tutorial\\tutorial12.wav",
    "fx\\speech\\tutorial\\tutorial13.wav", "fx\\speech\\tutorial\\tutorial14.wav",
    "fx\\speech\\tutorial\\tutorial15.wav", "fx\\speech\\tutorial\\tutorial16.wav",
    "fx\\speech\\tutorial\\tutorial17.wav", "fx\\speech\\tutorial\\tutorial18.wav",
    "fx\\speech\\tutorial\\tutorial19.wav", "fx\\speech\\tutorial\\tutorial20.wav",
    "fx\\speech\\tutorial\\tutorial21.wav", "fx\\speech\\tutorial\\tutorial22.wav",
    "fx\\speech\\tutorial\\tutorial23.wav", "fx\\speech\\tutorial\\tutorial24.wav",
    "fx\\speech\\tutorial\\tutorial25.wav", "fx\\speech\\tutorial\\tutorial26.wav",
    "fx\\speech\\tutorial\\tutorial27.wav", "fx\\speech\\tutorial\\tutorial28.wav",
    "fx\\speech\\tutorial\\tutorial29.wav", "fx\\speech\\tutorial\\tutorial30.wav",
    "fx\\speech\\tutorial\\tutorial31.wav", "fx\\speech\\tutorial\\tutorial32.wav",
    "fx\\speech\\tutorial\\tutorial33.wav", "fx\\speech\\tutorial\\tutorial34.wav",
    "fx\\speech\\tutorial\\tutorial35.wav", "fx\\speech\\tutorial\\tutorial36.wav",
    "fx\\speech\\tutorial\\tutorial37.wav", "fx\\speech\\tutorial\\tutorial38.wav",
    "fx\\speech\\tutorial\\tutorial39.wav", "fx\\speech\\tutorial\\tutorial40.wav",
    "fx\\speech\\tutorial\\tutorial41.wav", "fx\\speech\\tutorial\\tutorial9a.wav",
    "fx\\speech\\tutorial\\tutorial_fun.wav", "fx\\speech\\tutorial\\tutorial_salary.wav",
    "fx\\speech\\tutorial\\tutorial_interact.wav", "fx\\speech\\tutorial\\tutorial_food_wait.wav",
    "fx\\speech\\tutorial\\tutorial_bed_wait.wav", "fx\\speech\\tutorial\\tutorial_disco_wait.wav",
    "fx\\speech\\ardis\\tutorial49.wav", "fx\\speech\\tutorial\\tutorial_meet_wait.wav",
    "fx\\speech\\tutorial\\tutorial_travel_to_harvest.wav", "fx\\speech\\tutorial\\tutorial_use_harvester.wav",
    "fx\\speech\\tutorial\\tutorial_food_produced.wav", "fx\\speech\\tutorial\\tutorial41.wav",
    "fx\\speech\\ardis\\tutorial55.wav", "fx\\speech\\bexley\\tutorial56.wav",
    "fx\\speech\\tutorial\\tutorial100.wav", "fx\\speech\\tutorial\\tutorial101.wav",
    "fx\\speech\\tutorial\\tutorial102.wav", "fx\\speech\\tutorial\\tutorial103.wav",
    "fx\\speech\\tutorial\\tutorial104.wav", "fx\\speech\\tutorial\\tutorial105.wav",
    "fx\\speech\\tutorial\\tutorial106.wav", "fx\\speech\\tutorial\\tutorial107.wav",
    "fx\\speech\\tutorial\\tutorial108.wav", "fx\\speech\\tutorial\\tutorial109.wav",
};

// The main bar's build categories the script may switch off.
constexpr int32_t LOCKABLE_CATEGORIES[] = {1, 2, 3, 4, 6, 9, 10, 12};

uint32_t now() { return platform::nowMs(); }

// The steps whose test holds a value of the world while it waits.
bool holdsWhileWaiting(int32_t step) { return step == 13 || step == 20 || step == 21 || step == 47 || step == 66; }

// Without audible speech the end of playback says nothing useful to the player, so update() times
// the line by SILENT_LINE_MS instead.
bool speechSilent() { return gSoundSystem.soundOn == 0 || gSoundSystem.masterVolume[VOICE_CHANNEL] == 0; }

// The box borrows the shared pop-up window, so another dialog can take its place. That is why the
// code compares shownId with dialogId before it closes or reopens it.
DialogWindow& boxWindow() { return gPopupDialogWindow; }

// The box's three buttons: OK, and the two of the two-button form.
std::array<LayoutControl, 4> gBoxControls;
ScreenLayout gBoxLayout;

// The click is consumed after the controller has noted it, so the same press is not read again
// elsewhere.
void onBoxButton(int32_t id) {
    gTutorialController.onButton(id);
    gMouseInput.consumeClicks();
}
void drawBoxButton(int32_t id) { gTutorialController.drawButton(id); }

// Finds the live control record, whose pressed and hovered fields drawButton() reads for the frame
// style. The closing OP_END entry is skipped, and an unknown id gives null.
const LayoutControl* boxButton(int32_t id) {
    for (const LayoutControl& c : gBoxControls) {
        if (c.op != OP_END && c.id == id) return &c;
    }
    return nullptr;
}

}  // namespace

// Built on the first call and kept for good; later calls return the same layout, so the pressed
// and hovered state in gBoxControls is not overwritten.
ScreenLayout* tutorialBoxLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        // Buttons 1 and 3 lie on the same spot on purpose: they belong to different button modes,
        // and onButton() and drawButton() let just the one of the current mode count.
        gBoxControls = {menuButton(1, 490, 112, 90, 26, onBoxButton, drawBoxButton),
                        menuButton(2, 390, 112, 90, 26, onBoxButton, drawBoxButton),
                        menuButton(3, 490, 112, 90, 26, onBoxButton, drawBoxButton), LayoutControl{}};
        gBoxLayout.build(gBoxControls.data());
    }
    return &gBoxLayout;
}

void drawTutorialBox(int32_t x, int32_t y, int32_t w, int32_t h) { gTutorialController.drawMessageBox(x, y, w, h); }

const char* tutorialLineFile(int32_t line) {
    if (line < 1 || line > TUTORIAL_LINES) return nullptr;
    return LINE_FILES[line];
}

bool TutorialController::start() {
    // Its timing is this machine's clock: it may never reach a peer.
    if (gMultiplayerManager.sessionOpen != 0) return false;
    gGameMode.tutorialRunning = 1;
    scriptStep = 0;
    // The map's view already stands on the same centre at every display
    // size: only the box moves with it.
    switch (gDisplay.displaySize) {
    case DISPLAY_1024X768:
        dialogId = 114;
        // The offsets come from the size beyond 800 by 600: 1024 - 800 is 224 and (600 - 768) / 2
        // is -84; for the larger size 1280 - 800 is 480 and (600 - 1024) / 2 is -212. Steps whose
        // arrow points into the box add them too.
        boxOffsetX = 224;
        boxOffsetY = -84;
        break;
    case DISPLAY_1280X1024:
        dialogId = 117;
        boxOffsetX = 480;
        boxOffsetY = -212;
        break;
    default:
        dialogId = 113;
        boxOffsetX = 0;
        boxOffsetY = 0;
        break;
    }
    boxWindow().open(dialogId);
    // Full fade with direction 1 is the box at rest, hidden. It has to be set before enterStep(),
    // because showBox() begins a fade-in only when the direction is not already 0.
    fade = TUTORIAL_FADE_STEPS;
    fadeDirection = 1;
    fadeStart = now();
    hidePointer();
    clearAllHighlights();
    for (int32_t& f : enableFlags) f = 0;
    stopPending = 0;
    // The credits, grant, reserve and availability of the start are step
    // 0's enter chore, which the first tick runs.
    enterStep();
    enterChorePending = 1;
    return true;
}

void resumeTutorialAfterLoad() {
    TutorialController& c = gTutorialController;
    const int32_t step = c.step;
    // Step 0 does not count as under way, so a load at that step, like one past the last step,
    // takes the branch that ends a running tutorial.
    const bool midTutorial = step > 0 && step < TUTORIAL_STEP_COUNT;
    if (!midTutorial || gMultiplayerManager.sessionOpen != 0) {
        if (gGameMode.tutorialRunning == 1) {
            c.stop();
            // stop() has just asked for the TUTORIAL_STOP chore; taking the request back keeps
            // that chore from changing the world that was loaded.
            c.stopPending = 0;
            gGameMode.tutorialRunning = 0;
        }
        return;
    }
    gGameMode.tutorialRunning = 1;
    c.stopLine();
    c.hidePointer();
    c.clearAllHighlights();
    for (int32_t& f : c.enableFlags) f = 0;
    c.voiceLinesUnrestricted = 0;
    c.centredText = 0;
    c.stopPending = 0;
    // A request left from before the load would run an enter chore on a world that already holds
    // its results.
    c.enterChorePending = 0;
    c.testChoreWanted = 0;
    switch (gDisplay.displaySize) {
    case DISPLAY_1024X768:
        c.dialogId = 114;
        c.boxOffsetX = 224;
        c.boxOffsetY = -84;
        break;
    case DISPLAY_1280X1024:
        c.dialogId = 117;
        c.boxOffsetX = 480;
        c.boxOffsetY = -212;
        break;
    default:
        c.dialogId = 113;
        c.boxOffsetX = 0;
        c.boxOffsetY = 0;
        break;
    }
    boxWindow().open(c.dialogId);
    c.fade = TUTORIAL_FADE_STEPS;
    c.fadeDirection = 1;
    c.fadeStart = now();
    // The locks were zeroed above and are rebuilt here from the earlier steps. This must come
    // before enterStep(), which lays the current step's own changes on top.
    tutorialReplayLocalEffects(step);
    c.scriptStep = step;
    // Only this machine's side of entering: the world already holds what
    // the step's enter chore made.
    c.enterStep();
}

// Undoes the local side at once, but leaves the world side to the next update(), which sees
// stopPending and runs the TUTORIAL_STOP chore. The pop-up window is closed only if it still shows
// the tutorial's dialog.
void TutorialController::stop() {
    if (dialogId != 0 && boxWindow().shownId == dialogId) boxWindow().close();
    stopLine();
    hidePointer();
    clearAllHighlights();
    stopPending = 1;
}

void TutorialController::runChore(int32_t phase) {
    // After the last step scriptStep equals TUTORIAL_STEP_COUNT; the clamp keeps the number handed
    // to the chore within the script, so 70 goes out as 69.
    const int32_t s = scriptStep < TUTORIAL_STEP_COUNT ? scriptStep : TUTORIAL_STEP_COUNT - 1;
    if (choreObserver != nullptr) choreObserver(s, phase);
    MultiplayerManager& m = gMultiplayerManager;
    std::fill(std::begin(m.choreArgs), std::end(m.choreArgs), 0u);
    m.choreArgs[0] = static_cast<uint32_t>(s);
    m.choreArgs[1] = static_cast<uint32_t>(phase);
    m.runTickChore(CHORE_TUTORIAL_STEP, MISSION_PLAYER);
    // What the chore made available or took away shows on the bar at once;
    // the bar's own refresh waits for the hour.
    if (phase == TUTORIAL_ENTER || phase == TUTORIAL_LEAVE) updateButtonFlags();
}

void TutorialController::enterStep() {
    // These three are cleared before the enter phase because that phase may set them for the new
    // step; clearing them afterwards would lose its button and its waiting line.
    buttonMode = 0;
    pendingButtonMode = 0;
    pendingLine = 0;
    runStep(TUTORIAL_ENTER);
    updateButtonFlags();
    scrolled = 0;
    placed = 0;
    // A press or a finished line from the step before must not satisfy the new step's test, so the
    // answers are wiped and the step's clock restarts here.
    buttonPressed = 0;
    lineFinished = 0;
    stepStart = now();
}

// The order within a tick matters: a stop, the late enter chore, the fade, the end of speech, then
// the step's test. While the box is fading the test waits, and at most one step is left per call.
void TutorialController::update() {
    if (gGameMode.tutorialRunning == 0) return;
    if (stopPending != 0) {
        stopPending = 0;
        runChore(TUTORIAL_STOP);
        return;
    }
    if (enterChorePending != 0) {
        enterChorePending = 0;
        runChore(TUTORIAL_ENTER);
    }
    // The save and load lists close the pop-up window: the box comes back
    // once no menu is open, or its OK could never be pressed.
    if (dialogId != 0 && boxWindow().shownId != dialogId && !gMenuHistory.isMenuOpen()) boxWindow().open(dialogId);
    const uint32_t t = now();
    bool fading = false;
    if ((fadeDirection == 1 || fadeDirection == 2) && fade < TUTORIAL_FADE_STEPS) {
        fade = static_cast<int32_t>((t - fadeStart) / FADE_STEP_MS);
        // A level of exactly TUTORIAL_FADE_STEPS still counts as fading, so the step goes on one
        // tick later; a level beyond it is clamped and the step goes on in this tick.
        if (fade < TUTORIAL_FADE_STEPS + 1) fading = true;
        else fade = TUTORIAL_FADE_STEPS;
    } else if (fadeDirection == 0 && fade > 0) {
        fade = TUTORIAL_FADE_STEPS - static_cast<int32_t>((t - fadeStart) / FADE_STEP_MS);
        if (fade <= 0) {
            fade = 0;
            // A line held back for the fade starts here, once the box is fully visible.
            if (pendingLine != 0) {
                const int32_t line = pendingLine;
                pendingLine = 0;
                playLine(line);
            }
        } else {
            fading = true;
        }
    }
    if (speaking != 0) {
        // The difference is unsigned, so it stays right when the millisecond clock wraps round to
        // zero.
        const bool ended = speechSilent() ? t - speechStart >= SILENT_LINE_MS : !gSoundSystem.isPlaying(VOICE_CHANNEL);
        if (ended) {
            lineFinished = 1;
            speaking = 0;
            // The button appears only now, so the player cannot press OK before the line has
            // ended.
            if (pendingButtonMode != 0) {
                buttonMode = pendingButtonMode;
                pendingButtonMode = 0;
            }
        }
    }
    // A step that holds a value of the world holds it in every tick, the
    // box's fades included.
    const bool holding = fadeDirection != 2 && scriptStep < TUTORIAL_STEP_COUNT && holdsWhileWaiting(scriptStep);
    if (holding) runChore(TUTORIAL_TEST);
    if (fading) return;
    if (fadeDirection == 2) {
        fadeDirection = 1;
        enterStep();
        runChore(TUTORIAL_ENTER);
    }
    if (scriptStep >= TUTORIAL_STEP_COUNT) return;
    // Catches a holding step that was entered a moment ago in this same tick, when the earlier
    // check had to pass it over.
    if (!holding && holdsWhileWaiting(scriptStep)) runChore(TUTORIAL_TEST);
    const int32_t done = runStep(TUTORIAL_TEST);
    if (testChoreWanted != 0) {
        testChoreWanted = 0;
        runChore(TUTORIAL_TEST);
        // runChore() refreshes the flags for the enter and leave phases but not for a test, so it
        // is done here.
        updateButtonFlags();
    }
    if (done == 0) return;
    // Taken before the leave phase, since hideBox() changes the direction there. Together with the
    // check below it tells a box that was fully shown and must fade out first from one that was
    // hidden, where the next step is entered at once.
    const int32_t shownBefore = fadeDirection == 0 && fade == 0 ? 1 : 0;
    runStep(TUTORIAL_LEAVE);
    runChore(TUTORIAL_LEAVE);
    ++scriptStep;
    if (shownBefore != 0 && fadeDirection == 1 && fade == 0) {
        fadeDirection = 2;
    } else if (scriptStep < TUTORIAL_STEP_COUNT) {
        enterStep();
        runChore(TUTORIAL_ENTER);
    }
}

// Starts with the categories on and switches off those lockable ones whose menu has no available
// entry. A category without a list stays on.
void TutorialController::updateButtonFlags() {
    for (int32_t& f : buttonFlags) f = 1;
    for (int32_t category : LOCKABLE_CATEGORIES) {
        const int32_t* list = buildCategoryList(category);
        if (list != nullptr && countAvailableMenuEntries(list) == 0) buttonFlags[category] = 0;
    }
    refreshMainBarAvailability();
}

void TutorialController::drawPointerArrow() {
    if (gGameMode.tutorialRunning != 1 || arrowX == 0 || gGameMode.subState == HIDDEN_INTERFACE_SUBSTATE) return;
    static constexpr int32_t FRAME_BASE[4] = {0, 10, 40, 50};
    const int32_t d = arrowDirection >= 0 && arrowDirection < 4 ? arrowDirection : 0;
    // Ten frames per direction, advanced by the map's counter: counter 37 with direction 2 gives 7
    // + 1 + 40, frame 48. An arrowX of 0 means no arrow, so a real one needs a non-zero x.
    const int32_t frame = gMapView.tenthCounter % 10 + 1 + FRAME_BASE[d];
    const int32_t dx = d == 0 ? -45 : -20;
    const int32_t dy = d == 0 ? -70 : -45;
    drawSpriteEntry(ARROW_SET, frame, arrowX + gMapView.screenOriginX + dx, arrowY + gMapView.screenOriginY + dy);
}

void TutorialController::drawMessageBox(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (centredText != 0) {
        if (gGameMode.subState == HIDDEN_INTERFACE_SUBSTATE || body[1] == 0) return;
        // Keeps the text at the same distance from the middle of the screen: a mode of 1024 by 768
        // gives 112 + 464 = 576 across and 84 + 269 = 353 down, before the screen origin is added.
        // This form ignores the fade.
        const int32_t cx = (gDisplay.modeWidth - 800) / 2 + 464 + gMapView.screenOriginX;
        const int32_t cy = (gDisplay.modeHeight - 600) / 2 + 269 + gMapView.screenOriginY;
        gTextDrawer.drawTableStringWrapped(body[0], body[1], cx, cy, 466, WHITE, BOX_FONT, 0);
        return;
    }
    if (body[1] == 0 || fade >= TUTORIAL_FADE_STEPS) return;
    int32_t top = y;
    int32_t textY = y + BOX_MARGIN;
    FontRecord* font = gTextDrawer.font(BOX_FONT);
    const int32_t h = font == nullptr ? 0
                                      : gTextDrawer.layoutWrappedText(font, gTextDrawer.getString(body[0], body[1]), x, y,
                                                                      width - 2 * BOX_MARGIN, WHITE, 0, WRAP_HEIGHT);
    // The box grows upwards and its bottom edge stays put, so the buttons keep their place. A
    // height of 137 changes nothing, while 148 raises the top by 148 - 108 = 40.
    if (h >= BOX_GROWTH_FROM) {
        top -= h - BOX_TEXT_HEIGHT;
        textY += (h - BOX_TEXT_HEIGHT) / 2;
    }
    gDraw2D.shadeBox(x, top, x + width, y + height, fade / 2 + 16);
    if (fade == 0) gDraw2D.drawRectOutline(x, top, x + width, y + height, static_cast<uint16_t>(WHITE));
    if (heading[1] != 0)
        gTextDrawer.drawTableString(heading[0], heading[1], x + BOX_MARGIN, top + 4, 0, WHITE, BOX_FONT, 0);
    gTextDrawer.drawTableStringWrapped(body[0], body[1], x + BOX_MARGIN, textY, width - 2 * BOX_MARGIN, WHITE, BOX_FONT,
                                       fade);
}

// Only notes the answer, 1 for OK or the first choice and 2 for the second; the step's test reads
// it on a later tick. A button that does not belong to the current mode is ignored.
void TutorialController::onButton(int32_t button) {
    if (buttonMode == 1 && button == 1) buttonPressed = 1;
    else if (buttonMode == 2 && button == 2) buttonPressed = 1;
    else if (buttonMode == 2 && button == 3) buttonPressed = 2;
}

void TutorialController::drawButton(int32_t button) {
    int32_t text = 0;
    if (buttonMode == 1 && button == 1) text = OK_TEXT;
    else if (buttonMode == 2 && button == 2) text = FIRST_CHOICE_TEXT;
    else if (buttonMode == 2 && button == 3) text = SECOND_CHOICE_TEXT;
    if (text == 0) return;
    const LayoutControl* c = boxButton(button);
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (c == nullptr || !boxWindow().contentRect(&x, &y, &w, &h)) return;
    // Frame style 3 pressed, 2 hovered, 1 otherwise.
    const int32_t style = c->pressed != 0 ? 3 : c->hovered != 0 ? 2 : 1;
    const int32_t left = x + c->x;
    const int32_t top = y + c->y;
    gDraw2D.shadeBox(left, top, left + c->w, top + c->h, style == 1 ? 16 : style == 2 ? 8 : 4);
    gDraw2D.drawRectOutline(left, top, left + c->w, top + c->h, static_cast<uint16_t>(WHITE));
    gTextDrawer.drawTableString(TEXT_SECTION, text, left + c->w / 2, top + 6, 1, WHITE, BOX_FONT, 0);
}

// Moves highlight number index to a new tile: the old tile is released first, so a slot outside
// the map leaves the highlight simply cleared.
void TutorialController::setHighlight(int32_t slot, int32_t index, int32_t colour, int32_t label) {
    if (index < 0 || index >= TUTORIAL_HIGHLIGHTS) return;
    clearHighlight(index);
    if (slot < 0 || slot >= MAP_TILE_COUNT) return;
    highlightSlots[index] = slot;
    highlightColours[index] = colour;
    highlightLabels[index] = label;
    gMapGrid.tileFlags2[slot] |= TILE2_TUTORIAL_MARK;
}

void TutorialController::clearHighlight(int32_t index) {
    if (index < 0 || index >= TUTORIAL_HIGHLIGHTS) return;
    const int32_t slot = highlightSlots[index];
    if (slot > 0 && slot < MAP_TILE_COUNT) {
        bool shared = false;
        // Two highlights can stand on one tile, which has a single mark bit. If 0 and 2 share a
        // tile, clearing 0 keeps the mark and clearing 2 then removes it.
        for (int32_t i = 0; i < TUTORIAL_HIGHLIGHTS; ++i) shared |= i != index && highlightSlots[i] == slot;
        if (!shared) gMapGrid.tileFlags2[slot] &= ~TILE2_TUTORIAL_MARK;
    }
    highlightSlots[index] = 0;
    highlightColours[index] = 0;
    highlightLabels[index] = 0;
}

void TutorialController::clearAllHighlights() {
    for (int32_t i = 0; i < TUTORIAL_HIGHLIGHTS; ++i) clearHighlight(i);
}

void TutorialController::setPointer(int32_t x, int32_t y, int32_t direction) {
    arrowX = x;
    arrowY = y;
    arrowDirection = direction;
}

// Does nothing when the box is already showing, or a repeated call would restart the fade from
// hidden.
void TutorialController::showBox() {
    if (fadeDirection == 0) return;
    fadeDirection = 0;
    fadeStart = now();
}

void TutorialController::hideBox() {
    if (fadeDirection != 0) return;
    fadeDirection = 1;
    fadeStart = now();
}

void TutorialController::playLine(int32_t line) {
    const char* file = tutorialLineFile(line);
    if (file == nullptr) return;
    gSoundSystem.playOnce(VOICE_CHANNEL, file);
    speaking = 1;
    speechStart = now();
    lineFinished = 0;
}

// Also drops a line still waiting for the fade, so it cannot start after its step is over.
void TutorialController::stopLine() {
    if (speaking != 0) gSoundSystem.stop(VOICE_CHANNEL);
    speaking = 0;
    pendingLine = 0;
}

int32_t TutorialController::elapsed(uint32_t ms) const { return now() - stepStart > ms ? 1 : 0; }
