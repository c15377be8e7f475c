// The tutorial's script: what each of its 70 steps shows on entering, what
// it waits for, and what its leaving adds. The box, the arrow, the
// highlights, the lines and the locks change here at once; what the world
// must change is the step's chore (tutorial_world_changes.cpp).
#include "app/display.h"
#include "app/game_mode.h"
#include "gfx/anim_object.h"
#include "peeps/peep_manager.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/tutorial_script.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// Holds the script as a table of common entries plus three switches for what differs from step to
// step: enterExtras() on entering, testStep() while waiting and leaveExtras() on leaving.
// runStep() picks among them by phase for the controller's current scriptStep, and a non-zero
// result from the test tells the controller to go on. The tests also steer the arrow and the
// highlights while they wait, so they are more than plain questions. Locks set in one step hold
// until another step changes them, which is why tutorialReplayLocalEffects() walks through the
// earlier steps after a load.
constexpr int32_t SECTION = 229;
constexpr int32_t NO_ARROW = -1;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_DIALOG = 403;
constexpr int32_t POWER_STATION_PART = 107;
constexpr int32_t BUILD_DIALOG = 440;
constexpr int32_t LODGING_DIALOG = 415;
constexpr int32_t OPTION_DIALOG = 430;
constexpr int32_t SOCIAL_DIALOG = 452;
constexpr int32_t HARVESTER_WORK = 1;
constexpr int32_t LOCK_SCROLL = 0;
constexpr int32_t LOCK_STRUCTURES = 1;
constexpr int32_t LOCK_BAR = 2;
constexpr int32_t LOCK_CLICKS = 3;
constexpr int32_t LOCK_PANEL = 4;

// What a step shows on entering: heading and text of section 229 (0
// none), its line (played at once or once the box has faded in), the OK
// button, and the arrow (direction, place, and whether the box offset is
// added). A text shows the box; the default leave hides it again.
struct StepRow {
    int16_t heading;
    int16_t text;
    int16_t line;
    uint8_t lineNow;
    uint8_t ok;
    // An index for the arrow's frames, 0 to 3, or NO_ARROW to leave the arrow to enterExtras() or
    // the test.
    int8_t arrow;
    int16_t arrowX;
    int16_t arrowY;
    uint8_t plusBox;
};

// Indexed by step number, so a row that is added or moved shifts the rows after it, and the case
// labels of the three switches below must shift with them.
constexpr StepRow ROWS[TUTORIAL_STEP_COUNT] = {
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 0
    {0, 2, 1, 0, 1, NO_ARROW, 0, 0, 0},       // 1: arrow by the screen size
    {49, 3, 2, 0, 1, NO_ARROW, 0, 0, 0},      // 2
    {41, 4, 5, 0, 1, NO_ARROW, 0, 0, 0},      // 3
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 4
    {42, 5, 6, 0, 1, NO_ARROW, 0, 0, 0},      // 5
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 6
    {43, 6, 7, 0, 1, NO_ARROW, 0, 0, 0},      // 7
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 8
    {0, 7, 8, 0, 0, NO_ARROW, 0, 0, 0},       // 9: OK once a colonist is there
    {0, 8, 9, 1, 0, NO_ARROW, 0, 0, 0},       // 10
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 11
    {0, 58, 42, 1, 0, NO_ARROW, 0, 0, 0},     // 12
    {0, 9, 10, 0, 0, 0, 121, 435, 0},         // 13
    {0, 10, 11, 0, 0, NO_ARROW, 0, 0, 0},     // 14: arrow by the display size
    {0, 11, 12, 1, 0, 0, 121, 435, 0},        // 15
    {0, 11, 55, 1, 0, NO_ARROW, 0, 0, 0},     // 16
    {0, 12, 13, 0, 1, NO_ARROW, 0, 0, 0},     // 17
    {0, 13, 14, 1, 0, 1, 77, 77, 0},          // 18
    {0, 14, 15, 1, 0, 1, 191, 90, 0},         // 19
    {0, 15, 16, 0, 0, NO_ARROW, 0, 0, 0},     // 20
    {0, 15, 0, 0, 0, NO_ARROW, 0, 0, 0},      // 21
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 22
    {0, 63, 47, 1, 0, 3, 577, 316, 1},        // 23
    {0, 16, 17, 0, 1, NO_ARROW, 0, 0, 0},     // 24
    {0, 17, 18, 1, 1, 0, 722, 174, 1},        // 25
    {0, 18, 19, 1, 1, NO_ARROW, 0, 0, 0},     // 26
    {0, 19, 20, 0, 0, 1, 77, 218, 0},         // 27
    {0, 20, 21, 1, 0, NO_ARROW, 0, 0, 0},     // 28
    {0, 64, 48, 1, 0, 3, 577, 250, 1},        // 29
    {0, 21, 22, 0, 1, 0, 757, 217, 1},        // 30
    {45, 60, 44, 0, 1, 3, 577, 228, 1},       // 31
    {44, 27, 28, 1, 1, 3, 577, 272, 1},       // 32
    {45, 23, 24, 1, 1, 3, 577, 294, 1},       // 33
    {47, 26, 27, 1, 1, 3, 577, 338, 1},       // 34
    {44, 22, 23, 1, 1, 3, 577, 360, 1},       // 35
    {0, 0, 49, 1, 0, NO_ARROW, 0, 0, 0},      // 36
    {0, 28, 29, 0, 1, NO_ARROW, 0, 0, 0},     // 37
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 38
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 39
    {0, 61, 45, 0, 0, NO_ARROW, 0, 0, 0},     // 40
    {0, 65, 50, 0, 0, NO_ARROW, 0, 0, 0},     // 41
    {0, 0, 56, 1, 0, NO_ARROW, 0, 0, 0},      // 42
    {0, 29, 30, 0, 1, 3, 577, 294, 1},        // 43
    {0, 30, 31, 1, 0, NO_ARROW, 0, 0, 0},     // 44: OK once the view was scrolled
    {0, 31, 32, 0, 0, 1, 77, 30, 0},          // 45
    {0, 32, 33, 1, 0, 1, 191, 90, 0},         // 46
    {0, 0, 0, 0, 0, NO_ARROW, 0, 0, 0},       // 47
    {0, 33, 34, 0, 0, NO_ARROW, 0, 0, 0},     // 48
    {0, 34, 35, 1, 0, 1, 191, 90, 0},         // 49
    {0, 35, 36, 0, 0, NO_ARROW, 0, 0, 0},     // 50
    {0, 67, 51, 0, 0, NO_ARROW, 0, 0, 0},     // 51
    {0, 68, 52, 1, 0, NO_ARROW, 0, 0, 0},     // 52
    {0, 69, 53, 1, 0, NO_ARROW, 0, 0, 0},     // 53
    {0, 36, 37, 0, 0, 1, 77, 124, 0},         // 54
    {0, 37, 38, 1, 0, 1, 191, 90, 0},         // 55
    {0, 62, 46, 1, 0, NO_ARROW, 0, 0, 0},     // 56
    {0, 38, 39, 0, 0, NO_ARROW, 0, 0, 0},     // 57
    {0, 39, 40, 0, 1, NO_ARROW, 0, 0, 0},     // 58
    {0, 81, 65, 0, 0, NO_ARROW, 0, 0, 0},     // 59
    {0, 82, 66, 0, 1, NO_ARROW, 0, 0, 0},     // 60
    {0, 73, 57, 0, 1, NO_ARROW, 0, 0, 0},     // 61
    {0, 74, 58, 1, 0, 1, 77, 77, 0},          // 62
    {0, 75, 59, 1, 0, 1, 191, 90, 0},         // 63
    {0, 76, 60, 1, 0, NO_ARROW, 0, 0, 0},     // 64: arrow by the screen size
    {0, 77, 61, 0, 0, NO_ARROW, 0, 0, 0},     // 65
    {0, 78, 62, 1, 0, 3, 699, 134, 1},        // 66
    {0, 79, 63, 1, 0, 1, 328, 214, 1},        // 67
    {0, 80, 64, 1, 1, NO_ARROW, 0, 0, 0},     // 68
    {0, 70, 54, 0, 1, NO_ARROW, 0, 0, 0},     // 69: arrow by the screen size
};

TutorialController& t() { return gTutorialController; }

int32_t screenWidth() { return gDisplay.modeWidth; }
int32_t screenHeight() { return gDisplay.modeHeight; }

// The peep of colonist n while it lives; null when absent.
PeepRecord* colonist(int32_t n) {
    PeepRecord* p = gPeepManager.peepInSlot(t().designatedColonist(n));
    return p != nullptr && p->dead == 0 ? p : nullptr;
}

// Gives -1 for a missing colonist as well as for a place off the map, so callers need a single
// check.
int32_t tileOf(const PeepRecord* p) { return p != nullptr ? tutorialTileSlot(p->tileX, p->tileY) : -1; }

bool mainShows(int32_t id) { return gMainDialogWindow.shownId == id; }

// Colonist n's panel is open in the side window with that colonist selected.
bool panelOf(int32_t n) {
    const PeepRecord* p = colonist(n);
    return p != nullptr && gSideDialogWindow.shownId == DIALOG_COLONIST_PANEL && selectedPeepOfLocalPlayer() == p->slot;
}

bool activityOf(int32_t n, int32_t activity) {
    const PeepRecord* p = colonist(n);
    return p != nullptr && p->activity == activity;
}

void closeSelectionPanel() {
    const int32_t side = gSideDialogWindow.shownId;
    if (side == DIALOG_COLONIST_PANEL || side == DIALOG_SQUAD_PANEL) gSideDialogWindow.close();
}

void highlightStructureTile(int32_t type, int32_t dx, int32_t dy, int32_t index) {
    // The offsets count from the structure's own tile. With no such structure the highlight is
    // left as it was.
    const int32_t slot = tutorialStructureTile(MISSION_PLAYER, type, dx, dy);
    if (slot >= 0) t().setHighlight(slot, index, 0, 0);
}

// The bridge's power station, where a click sends the picked colonist: the
// first bridge tile that holds a station part, else the tile (2, 2).
void highlightPowerStation(int32_t index) {
    const StructureRecord* b = tutorialFirstStructure(MISSION_PLAYER, BRIDGE);
    if (b == nullptr) return;
    const StructureTypeDef* def = structureTypeDef(BRIDGE);
    const int32_t side = def != nullptr ? def->footprint : 0;
    for (int32_t dy = 0; dy < side; ++dy) {
        for (int32_t dx = 0; dx < side; ++dx) {
            const int32_t slot = tutorialTileSlot(b->tileX + dx, b->tileY + dy);
            if (slot < 0) continue;
            // Looks just at the first object on the tile, and the owner check passes over a part
            // that belongs to another structure.
            const AnimObject* part = gStructureManager.animObject(gMapGrid.animObjectHead[slot]);
            if (part == nullptr || part->owningStructure != b->slot || part->kind != POWER_STATION_PART) continue;
            // The test calls this on each tick it waits; skipping an unchanged tile avoids
            // clearing and setting the same mark again and again.
            if (t().highlightSlots[index] != slot) t().setHighlight(slot, index, 0, 0);
            return;
        }
    }
    highlightStructureTile(BRIDGE, 2, 2, index);
}

// Called from the tests tick after tick, so the mark follows the colonist from tile to tile and
// goes out when the colonist is gone.
void highlightColonist(int32_t n, int32_t index) {
    const int32_t slot = tileOf(colonist(n));
    if (slot >= 0) {
        if (t().highlightSlots[index] != slot) t().setHighlight(slot, index, 0, 0);
    } else {
        t().clearHighlight(index);
    }
}

// Command modes from 350 up count as an item picked for building; 0 puts it back.
bool itemChosen() { return gInGameInterface.commandMode >= 350; }
void clearChosenItem() { gInGameInterface.commandMode = 0; }

// Accepts a structure in any live state, not just an active one, so a building step can pass
// before the structure is STRUCTURE_ACTIVE if isLiveState allows that state.
bool anyStructure(int32_t type) { return tutorialFirstStructure(MISSION_PLAYER, type) != nullptr; }

// The first x and y are for the default display size, the second pair for 1024 by 768 and the
// third for 1280 by 1024.
void arrowBySize(int32_t x1, int32_t x2, int32_t x3, int32_t y1, int32_t y2, int32_t y3) {
    switch (gDisplay.displaySize) {
    case DISPLAY_1024X768: t().setPointer(x2, y2, 1); break;
    case DISPLAY_1280X1024: t().setPointer(x3, y3, 1); break;
    default: t().setPointer(x1, y1, 1); break;
    }
}

void showOk(const StepRow& row) {
    // With a line to speak the button is only booked; the controller turns it on when the line has
    // ended.
    if (row.line != 0) t().pendingButtonMode = 1;
    else t().buttonMode = 1;
}

void enterRow(int32_t step) {
    TutorialController& c = t();
    const StepRow& row = ROWS[step];
    // The heading is written even when the row has none, so the last step's heading does not stay.
    // The body, in contrast, keeps its old text when the row has none.
    c.heading[0] = row.heading != 0 ? SECTION : 0;
    c.heading[1] = row.heading;
    if (row.text != 0) {
        c.body[0] = SECTION;
        c.body[1] = row.text;
        c.showBox();
    }
    if (row.line != 0) {
        // A line that may not start at once is parked in pendingLine and played when the box has
        // faded in, so it needs a row that shows the box.
        if (row.lineNow != 0) c.playLine(row.line);
        else c.pendingLine = row.line;
    }
    if (row.ok != 0) showOk(row);
    if (row.arrow != NO_ARROW) {
        // Step 23 shows the sum: its arrow at 577, 316 moves by 224, -84 on a 1024 by 768 display
        // and lands at 801, 232.
        const int32_t bx = row.plusBox != 0 ? c.boxOffsetX : 0;
        const int32_t by = row.plusBox != 0 ? c.boxOffsetY : 0;
        c.setPointer(row.arrowX + bx, row.arrowY + by, row.arrow);
    }
}

// Runs on the normal way through the script and again in the replay after a load, so a change made
// here must bear being repeated without its step's box and line.
void enterExtras(int32_t step) {
    TutorialController& c = t();
    int32_t* lock = c.enableFlags;
    switch (step) {
    case 0:
        // The tutorial begins with the five locks on; later steps lift single ones for the action
        // they ask for.
        for (int32_t i = 0; i < 5; ++i) lock[i] = 1;
        break;
    // Measured from the right edge and moving up as the screen gets taller: 800 by 600 gives 750,
    // 50 and 1024 by 768 gives 974, -118.
    case 1: c.setPointer(screenWidth() - 50, 650 - screenHeight(), 2); break;
    case 2:
        highlightStructureTile(BRIDGE, 2, 2, 0);
        highlightStructureTile(BRIDGE, 9, 4, 1);
        highlightStructureTile(BRIDGE, 4, 10, 2);
        break;
    case 3: highlightStructureTile(4, 4, 4, 0); break;
    case 4:
        highlightStructureTile(6, 2, 2, 0);
        highlightStructureTile(BRIDGE, 2, 2, 1);
        break;
    case 7: highlightStructureTile(124, 7, 8, 0); break;
    case 12:
        lock[LOCK_STRUCTURES] = 0;
        lock[LOCK_CLICKS] = 0;
        break;
    case 13:
    // The bar is opened for step 13, closed on leaving it, and opened again for step 15, whose
    // test waits for the dialog to be closed. Step 16 then shuts it.
    case 15: lock[LOCK_BAR] = 0; break;
    case 14:
        // From here to step 16 the body is drawn as plain centred text instead of in the box,
        // which covers steps 14 and 15.
        c.centredText = 1;
        arrowBySize(258, 373, 501, 334, 250, 122);
        break;
    case 16:
    case 17:
        lock[LOCK_BAR] = 1;
        c.centredText = 0;
        break;
    case 20: lock[LOCK_CLICKS] = 0; break;
    case 21: highlightStructureTile(42, 3, 3, 0); break;
    case 31: highlightStructureTile(BRIDGE, 9, 7, 0); break;
    case 38: closeSelectionPanel(); break;
    case 41:
        lock[LOCK_CLICKS] = 1;
        closeSelectionPanel();
        break;
    case 43:
        if (colonist(2) != nullptr) {
            // Colonist 2 is picked for the player, past the lock that
            // keeps the player's own clicks to colonist 1.
            PeepManager& m = gPeepManager;
            m.selectedPeep = 0;
            m.selectedPeepSerial = 0;
            // The lock's value is put back as it was, not set to a fixed one, so picking the
            // colonist leaves the player's own limits unchanged. After a replay past this step,
            // step 44 closes the panel this opens.
            const int32_t kept = lock[LOCK_CLICKS];
            lock[LOCK_CLICKS] = 0;
            gInterfaceClicks.handlePeepClick(colonist(2)->slot);
            lock[LOCK_CLICKS] = kept;
        }
        break;
    case 44:
        lock[LOCK_SCROLL] = 0;
        closeSelectionPanel();
        break;
    case 48: {
        // Fog is stored in a byte, so a limit of 256 lets every fog value pass and the first
        // living plant of this kind on the map is taken.
        const int32_t slot = tutorialVisibleVegetationTile(1, 256);
        if (slot >= 0) c.setHighlight(slot, 0, 0, 0);
        break;
    }
    // Only this step uses -1; its test waits for colonist 2's panel, and step 51 sets the lock to
    // 1 again.
    case 50: lock[LOCK_CLICKS] = -1; break;
    case 51:
        lock[LOCK_STRUCTURES] = 1;
        lock[LOCK_CLICKS] = 1;
        break;
    // A mode of 1024 by 768 gives 112 + 377 = 489 across and 387 - 84 = 303 down.
    case 64: c.setPointer((screenWidth() - 800) / 2 + 377, 387 - (screenHeight() - 600) / 2, 2); break;
    case 65: lock[LOCK_CLICKS] = 0; break;
    case 66: lock[LOCK_PANEL] = 0; break;
    case 67: c.voiceLinesUnrestricted = 1; break;
    case 69: c.setPointer(screenWidth() - 50, 650 - screenHeight(), 2); break;
    default: break;
    }
}

// Returns non-zero when the step is done. It is called on ticks when the box is not fading, and
// some cases move marks, set buttons or ask for a chore, so calling it an extra time just to look
// is not free of effects.
int32_t testStep(int32_t step) {
    TutorialController& c = t();
    const bool ok = c.buttonPressed == 1;
    switch (step) {
    case 0:
    case 6:
    case 22: return c.elapsed(2000);
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 17:
    case 24:
    case 26:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 37:
    case 43:
    case 58:
    case 60:
    case 61:
    case 68:
    case 69: return ok ? 1 : 0;
    case 4: return c.elapsed(2500);
    case 8: return c.elapsed(3000);
    case 9:
        if (colonist(1) == nullptr) return 0;
        // The row has no OK because the button must also wait for the colonist. If the line is
        // still being spoken the button is booked for its end, otherwise it shows at once; the two
        // checks keep this from being done twice.
        if (c.buttonMode == 0 && c.pendingButtonMode == 0) {
            if (c.speaking != 0) c.pendingButtonMode = 1;
            else c.buttonMode = 1;
        }
        return ok ? 1 : 0;
    case 10:
    case 16:
    case 36:
    case 42: return c.lineFinished;
    case 11: return c.elapsed(800);
    case 12: {
        if (colonist(1) == nullptr) return 0;
        // Two stages share highlight 0: it follows the colonist until the panel is open, then
        // moves to the power station where the player must click.
        if (!panelOf(1)) {
            highlightColonist(1, 0);
            return 0;
        }
        highlightPowerStation(0);
        const PlayerRecord* p = gGameSession.player(MISSION_PLAYER);
        return p != nullptr && p->powerStationManned != 0 && activityOf(1, 276) ? 1 : 0;
    }
    case 13: return mainShows(BRIDGE_DIALOG) ? 1 : 0;
    case 14: {
        const PlayerRecord* p = gGameSession.player(MISSION_PLAYER);
        // The division drops the remainder: with a demand of 20 the reserve must pass 300 after
        // division, so 30099 is not enough and 30100 is.
        return p != nullptr && p->powerReserve / 100 > 15 * p->lastPowerDemand ? 1 : 0;
    }
    case 15: return mainShows(BRIDGE_DIALOG) ? 0 : 1;
    case 18:
    case 45:
    case 54:
    case 62: return mainShows(BUILD_DIALOG) ? 1 : 0;
    case 19:
        if (itemChosen()) c.hidePointer();
        return anyStructure(42) ? 1 : 0;
    case 20:
        if (panelOf(1)) return 1;
        highlightColonist(1, 0);
        return 0;
    case 21:
        // Once the lodging dialog is open its tile no longer needs the mark, though the step waits
        // on for the colonist's activity.
        if (mainShows(LODGING_DIALOG)) c.clearAllHighlights();
        return activityOf(1, 90) ? 1 : 0;
    case 23: return activityOf(1, 91) ? 1 : 0;
    case 25:
        // After 5.5 seconds the arrow moves to a second place in the box, while the same step and
        // text go on.
        if (c.elapsed(5500) != 0 && c.arrowX != 0) c.setPointer(770 + c.boxOffsetX, 221 + c.boxOffsetY, 0);
        return ok ? 1 : 0;
    case 27:
        // The arrow leads in two stages: the row's place until the build dialog opens, then the
        // item's place until an item is chosen.
        if (mainShows(BUILD_DIALOG)) {
            if (itemChosen()) c.hidePointer();
            else c.setPointer(191, 90, 1);
            closeSelectionPanel();
        } else if (itemChosen()) {
            c.hidePointer();
        }
        return anyStructure(62) ? 1 : 0;
    case 28:
        if (panelOf(1)) {
            highlightStructureTile(62, 3, 3, 0);
            return activityOf(1, 157) ? 1 : 0;
        }
        highlightColonist(1, 0);
        return 0;
    case 29: {
        const PeepRecord* p = colonist(1);
        return p != nullptr && p->activity == 157 && p->fun >= 10000 ? 1 : 0;
    }
    case 38: {
        const PeepRecord* p = colonist(2);
        return p != nullptr && p->activity == 1 ? 1 : 0;
    }
    case 39: return c.elapsed(3500);
    case 40: {
        if (!panelOf(1)) {
            // With the panel closed the mark goes back to colonist 1, so a player who closes it is
            // led through the first click again.
            highlightColonist(1, 0);
            return 0;
        }
        highlightColonist(2, 0);
        const PeepRecord* p = colonist(2);
        if (p == nullptr || (p->futureMeetingPeep == 0 && p->meetingPartner == 0)) return 0;
        // Set here rather than on entering, so it starts when a meeting is arranged; leaving step
        // 41 clears it.
        c.voiceLinesUnrestricted = 1;
        return 1;
    }
    case 41: return activityOf(1, 1) && activityOf(2, 1) ? 1 : 0;
    case 44:
        if (c.scrolled != 0 && c.buttonMode == 0) c.buttonMode = 1;
        return c.scrolled != 0 && ok ? 1 : 0;
    case 46:
        if (!mainShows(BUILD_DIALOG)) c.hidePointer();
        // Both are needed: closing the dialog early still lets the line finish, and a finished
        // line still waits for the dialog to close.
        return !mainShows(BUILD_DIALOG) && c.lineFinished != 0 ? 1 : 0;
    case 47:
        // The plant must stand where the fog is below 60, so the next step has something to show
        // the player.
        return tutorialCountActive(97) >= 3 && tutorialVisibleVegetationTile(1, 60) >= 0 ? 1 : 0;
    case 48:
        // arrowX doubles as a once-only flag. The step starts without an arrow, and setting one
        // after four seconds keeps this block, and the chore request in it, from running again.
        if (c.arrowX == 0 && c.elapsed(4000) != 0) {
            // The item is made available by this step's test chore; the
            // arrow and the buttons follow here.
            c.clearAllHighlights();
            c.setPointer(77, 265, 1);
            c.testChoreWanted = 1;
        }
        return mainShows(BUILD_DIALOG) ? 1 : 0;
    case 49:
        if (!mainShows(BUILD_DIALOG)) c.hidePointer();
        return anyStructure(2) ? 1 : 0;
    case 50: {
        if (!panelOf(2)) {
            highlightColonist(2, 0);
            return 0;
        }
        // The first entry of its job stack is the harvester's work.
        const PeepRecord* p = colonist(2);
        return p != nullptr && p->jobStack[0] == HARVESTER_WORK ? 1 : 0;
    }
    case 51: return activityOf(2, 176) ? 1 : 0;
    case 52: {
        const StructureRecord* s = tutorialFirstStructure(MISSION_PLAYER, 2);
        // A missing structure counts as not done, and one that exists passes when no free place is
        // left.
        return s != nullptr && s->getFreeCapacity() == 0 ? 1 : 0;
    }
    case 53: {
        const StructureRecord* s = tutorialFirstStructure(MISSION_PLAYER, 11);
        if (s == nullptr) return 0;
        for (int32_t k = 0; k < 4; ++k) {
            if (s->goods[k] != 0) return 1;
        }
        return 0;
    }
    case 55:
        if (!mainShows(BUILD_DIALOG)) c.hidePointer();
        return anyStructure(44) ? 1 : 0;
    case 56: {
        const StructureRecord* s = tutorialFirstStructure(MISSION_PLAYER, 44);
        if (s == nullptr || c.lineFinished == 0) return 0;
        // A link slot may have been taken over by another structure, so its serial is checked as
        // well before the record is read.
        const int32_t linked = s->linkSlots[1];
        return linked != 0 && gStructureManager.isLiveReference(linked, s->linkSerials[1]) &&
                       gStructureManager.records[linked].operating != 0
                   ? 1
                   : 0;
    }
    // Either colonist will do, but the spoken line must have ended too.
    case 57: return (activityOf(1, 77) || activityOf(2, 77)) && c.lineFinished != 0 ? 1 : 0;
    case 59: return tutorialActiveCreatureSeen(62, 10) ? 1 : 0;
    case 63: return mainShows(OPTION_DIALOG) ? 1 : 0;
    case 64:
        if (itemChosen()) c.hidePointer();
        return anyStructure(133) || anyStructure(134) || anyStructure(137) || anyStructure(138) ||
                       anyStructure(139) || anyStructure(141)
                   ? 1
                   : 0;
    case 65:
        if (panelOf(1)) return 1;
        highlightColonist(1, 0);
        return 0;
    case 66: return mainShows(SOCIAL_DIALOG) ? 1 : 0;
    case 67: return mainShows(SOCIAL_DIALOG) ? 0 : 1;
    default: return 0;
    }
}

// Takes back what should not outlast the step. What is left standing here is meant to carry over
// until a later step changes it.
void leaveExtras(int32_t step) {
    TutorialController& c = t();
    int32_t* lock = c.enableFlags;
    switch (step) {
    case 2:
        // Highlight 1 is kept on purpose: the bridge tile at 9, 4 stays marked through step 3,
        // whose leaving clears it.
        c.clearHighlight(0);
        c.clearHighlight(2);
        break;
    case 3:
        c.clearHighlight(0);
        c.clearHighlight(1);
        break;
    case 5:
    case 7:
    case 20:
    case 21:
    case 24:
    case 28:
    case 29:
    case 31:
    case 40: c.clearAllHighlights(); break;
    case 12:
        lock[LOCK_STRUCTURES] = 1;
        lock[LOCK_CLICKS] = 1;
        break;
    case 13: lock[LOCK_BAR] = 1; break;
    case 19:
    case 27:
    case 47:
    case 49:
    // A build item still held would carry over into the next step and count as chosen there.
    case 55: clearChosenItem(); break;
    case 41: c.voiceLinesUnrestricted = 0; break;
    case 50: closeSelectionPanel(); break;
    case 64: clearChosenItem(); break;
    case 65:
        lock[LOCK_CLICKS] = 1;
        c.clearAllHighlights();
        break;
    case 66: lock[LOCK_PANEL] = 1; break;
    case 69:
        for (int32_t i = 0; i < 5; ++i) lock[i] = 0;
        break;
    default: break;
    }
}

}  // namespace

// The bounds come first, so the diamond test and the slot lookup see only tiles within the map
// square; anything else gives -1.
int32_t tutorialTileSlot(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= MAP_SIZE || y >= MAP_SIZE || !isDiamondTile(x, y)) return -1;
    return MapView::tileToSlot(x, y);
}

// Takes the lowest slot number, which need not be the oldest structure. The scan starts at 1, as
// slot 0 is not used for a structure here.
StructureRecord* tutorialFirstStructure(int32_t player, int32_t type) {
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        StructureRecord& s = gStructureManager.records[i];
        if (isLiveState(s.state) && s.owner == player && s.type() == type) return &s;
    }
    return nullptr;
}

int32_t tutorialStructureTile(int32_t player, int32_t type, int32_t dx, int32_t dy) {
    const StructureRecord* s = tutorialFirstStructure(player, type);
    return s != nullptr ? tutorialTileSlot(s->tileX + dx, s->tileY + dy) : -1;
}

// Unlike tutorialFirstStructure() this asks for STRUCTURE_ACTIVE itself and does not look at the
// owner.
int32_t tutorialCountActive(int32_t type) {
    int32_t n = 0;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        const StructureRecord& s = gStructureManager.records[i];
        if (s.state == STRUCTURE_ACTIVE && s.type() == type) ++n;
    }
    return n;
}

// Returns the first match in record order, not the nearest. The scan obeys both slotBound and the
// array's size, and a missing fog map counts as everything visible.
int32_t tutorialVisibleVegetationTile(int32_t kind, int32_t fogBelow) {
    const uint8_t* fog = gMapGrid.fogOf(1);
    const VegetationManager& v = gVegetationManager;
    for (uint32_t i = 1; i < v.slotBound && i < VEG_RECORD_SLOTS; ++i) {
        const VegRecord& r = v.records[i];
        if (r.state == 0 || r.dead != 0 || r.kind != kind) continue;
        const int32_t slot = tutorialTileSlot(r.tileX, r.tileY);
        if (slot >= 0 && (fog == nullptr || fog[slot] < fogBelow)) return slot;
    }
    return -1;
}

bool tutorialActiveCreatureSeen(int32_t kind, int32_t fogBelow) {
    const uint8_t* fog = gMapGrid.fogOf(1);
    for (int32_t i = 1; i < PEEP_SLOTS; ++i) {
        const PeepRecord& p = gPeepManager.peeps[i];
        if (p.state != 2 || p.dead != 0 || p.kind != kind) continue;
        const int32_t slot = tutorialTileSlot(p.tileX, p.tileY);
        // Here a missing fog map means not seen, the opposite of the vegetation search, so the
        // step keeps waiting.
        if (slot >= 0 && fog != nullptr && fog[slot] < fogBelow) return true;
    }
    return false;
}

void tutorialReplayLocalEffects(int32_t step) {
    // What the earlier steps' enter and leave phases did here: the locks,
    // the centred text, the peep-line mute and the marks still standing.
    TutorialController& c = t();
    // The step itself is left out because enterStep() follows for it. Resuming at step 45 walks 0
    // to 44 and ends with the scroll lock at 0 and the other four at 1. No texts or lines are
    // replayed, as enterRow() is not called.
    for (int32_t s = 0; s < step && s < TUTORIAL_STEP_COUNT; ++s) {
        enterExtras(s);
        leaveExtras(s);
        // Several extras set an arrow; without this the last one would still be on the screen when
        // the resumed step has none.
        c.hidePointer();
    }
}

// The return value means something only for the test phase. A step number outside the script, as
// after the last step, gives 0 and does nothing.
int32_t TutorialController::runStep(int32_t phase) {
    const int32_t s = scriptStep;
    if (s < 0 || s >= TUTORIAL_STEP_COUNT) return 0;
    switch (phase) {
    case TUTORIAL_ENTER:
        enterRow(s);
        enterExtras(s);
        return 0;
    case TUTORIAL_TEST: return testStep(s);
    case TUTORIAL_LEAVE:
        stopLine();
        hidePointer();
        // Rows without text never opened the box, so there is none to hide. The fade that starts
        // here is what the controller looks at to decide whether the next step must wait.
        if (ROWS[s].text != 0) hideBox();
        leaveExtras(s);
        return 0;
    default: return 0;
    }
}
