/*
 * Keeps a linked list of state records and, on each dispatch, calls the callbacks of those whose
 * id equals gGameMode.state. buildGameStates copies the constant table into writable records and
 * links them; it has to run before runGameStates can find a state. Two flags raised elsewhere
 * decide whether enter and redraw run before the frame callback, and each dispatch lowers both at
 * its end.
 */
#include "ui/game_states.h"

#include <array>
#include <iterator>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/interface_colours.h"
#include "editor/editor_states.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "screens/screen_states.h"
#include "session/mission_screens.h"
#include "ui/developer_screen.h"
#include "ui/sequence_state.h"

int32_t gFullRedrawRequested = 0;
int32_t gStateJustEntered = 0;
GameStateDef* gGameStateList = nullptr;

namespace {

// A table row has no next link, so the table can be constant while the linked records stay
// writable.
struct StateRow {
    int32_t id;
    GameStateCallback enter;
    GameStateCallback redraw;
    GameStateCallback frame;
};

// In the order of registration; the dispatch meets them in reverse.
constexpr StateRow STATE_ROWS[] = {
    {3, enterLogoState, redrawLogoState, updateLogoState},
    {49, ignoreCallback, ignoreCallback, ignoreCallback},
    {12, enterState12, redrawState12, updateState12},
    {14, enterState14, redrawState14, updateState14},
    {16, enterState16, redrawState16, updateState16},
    {22, enterHelpScreenState, redrawHelpScreenState, updateHelpScreenState},
    {26, enterSequenceState, redrawSequenceState, updateSequenceState},
    {29, emptyStateCallback, emptyStateCallback, emptyStateCallback},
    {30, emptyStateCallback, emptyStateCallback, emptyStateCallback},
    {45, enterCreditsState, redrawCreditsState, updateCreditsState},
    {121, enterState121, redrawState121, updateState121},
    {106, enterMainScreenState, redrawMainScreenState, updateMainScreenState},
    {117, enterState117, redrawState117, updateState117},
    {109, enterState109, redrawState109, updateState109},
    {100, enterBriefingState, redrawBriefingState, updateBriefingState},
    {125, enterBriefingState, redrawBriefingState, updateBriefingState},
    {104, enterWinState, redrawWinState, updateWinState},
    {105, enterLoseState, redrawLoseState, updateLoseState},
    {101, enterEditorMapSelectState, redrawEditorMapSelectState, updateEditorMapSelectState},
    {102, enterEventListState, redrawEventListState, updateEventListState},
    {103, enterEventEditorState, redrawEventEditorState, updateEventEditorState},
    {107, enterState107, redrawState107, updateState107},
    {108, enterState108, redrawState108, updateState108},
    {110, enterState110, redrawState110, updateState110},
    {112, enterState112, redrawState112, updateState112},
    {113, enterState113, redrawState113, updateState113},
    {114, enterState114, redrawState114, updateState114},
    {116, enterState116, redrawState116, updateState116},
    {126, enterState126, redrawState126, updateState126},
    {115, enterState115, redrawState115, updateState115},
    {118, enterState118, redrawState118, updateState118},
    {119, enterState119, redrawState119, updateState119},
    {120, enterState120, redrawState120, updateState120},
    {122, enterState122, redrawState122, updateState122},
    {123, enterState123, redrawState123, updateState123},
    {124, enterState124, redrawState124, updateState124},
};

// State 0 plus one record per row.
std::array<GameStateDef, 1 + std::size(STATE_ROWS)> gStateRecords;

}  // namespace

// A record must not be linked again while it is in the list: linking the head a second time makes
// it its own successor, and the walk in runGameStates would never end.
void registerGameState(GameStateDef* def) {
    def->next = gGameStateList;
    gGameStateList = def;
}

void clearGameStates() { gGameStateList = nullptr; }

// Can be called again: the list is emptied first and the records are overwritten in place. Their
// static array is sized from the table, so a new row needs no other change.
void buildGameStates() {
    clearGameStates();
    // State 0 comes first, so it ends the list; it has no callbacks.
    gStateRecords[0] = GameStateDef{};
    registerGameState(&gStateRecords[0]);
    size_t slot = 1;
    for (const StateRow& row : STATE_ROWS) {
        GameStateDef& def = gStateRecords[slot++];
        def = GameStateDef{row.id, nullptr, row.enter, row.redraw, row.frame};
        // Linking at the head turns the order round: rows 3, 49, 12 are met as 12, 49, 3 and then
        // state 0.
        registerGameState(&def);
    }
    // Called last, so whatever it registers is met before the table's states.
    registerDeveloperScreenState();
}

void runGameStates() {
    for (GameStateDef* def = gGameStateList; def != nullptr; def = def->next) {
        // The current state is read afresh for every record: a callback that
        // switches it directly lets a later record of the new state run too.
        if (def->id != gGameMode.state) continue;
        if (def->id == 0) {
            // State 0 is drawn from here instead of through callbacks, and only on a full redraw.
            if (gFullRedrawRequested != 0) drawNoViewsMessage();
            continue;
        }
        if (gStateJustEntered != 0 && def->enter != nullptr) def->enter();
        // Entering a state also redraws it, so whoever switches states need not ask for a full
        // redraw as well. The order matters: enter can prepare what redraw and frame then use.
        if (gFullRedrawRequested != 0 || gStateJustEntered != 0) {
            if (def->redraw != nullptr) def->redraw();
        }
        if (def->frame != nullptr) def->frame();
    }
    // The flags are lowered after the whole walk, not after the first match, so a state switched
    // to during the walk and met later still sees them.
    gFullRedrawRequested = 0;
    gStateJustEntered = 0;
}

void drawNoViewsMessage() {
    int32_t width = gDisplay.modeWidth;
    int32_t height = gDisplay.modeHeight;
    gDraw2D.stampScreenPattern();
    // Centres a box of 400 by 40: in an 800 by 600 mode it starts at 200, 280. The text gets the
    // same 400 of width.
    int32_t x = (width - 400) / 2;
    int32_t y = (height - 40) / 2;
    gDraw2D.fillRect(x, y, x + 400, y + 40, COLOUR_WHITE);
    gTextDrawer.drawString("No views have been found.", x, y + 8, 400, 0x000000, 17, 0, 0);
}

// Has the same effect in runGameStates as a null callback: the state is matched and nothing is
// drawn.
void emptyStateCallback() {}
