// The tutorial played headless on the data kit as a new player plays it:
// the logos clicked away, the main screen's tutorial button, then the
// script followed by what it shows. Each step's box, arrow and highlighted
// tiles say where to click; the clicks go through the window procedure,
// the frame loop and the screens' handlers, with world ticks between, on
// the fake clock with the speech off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "gfx/anim_object.h"
#include "audio/sound_system.h"
#include "gfx/text_table.h"
#include "peeps/peep_manager.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "screens/main_bar.h"
#include "screens/menu_history.h"
#include "ui/text_entry.h"
#include "app/file_service.h"
#include "world/tile_flags.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/tutorial_script.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/headless_game.h"
#include "tutorial_on_the_kit.h"
#include "support/temp_dir.h"
#include "support/player_steps.h"
#include "support/structure_finds.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using namespace tutorialkit;

constexpr int32_t BRIDGE = 35;
constexpr int32_t DOME = 124;
constexpr int32_t BRIDGE_DIALOG = 403;
constexpr int32_t BUILD_DIALOG = 440;
constexpr int32_t OK_BUTTON = 1;
constexpr int32_t FIRST_BUILD_ITEM = 350;
constexpr int32_t COLONIST_PANEL = 451;
constexpr int32_t HARVESTER_TYPE = 2;
// Game ticks before a marked tile is clicked again, and how often.
constexpr int32_t MARK_RETRY_TICKS = 400;
constexpr int32_t MARK_TRIES = 4;
// How many of one build item a step may ask for, and the game ticks
// between two placements of it.
constexpr int32_t PLACEMENTS_PER_STEP = 6;
constexpr int32_t PLACEMENT_GAP_TICKS = 20;

class TutorialStory : public TutorialOnTheKit {
protected:
    void frames(int count) { game_.frames(count); }
    // A left click at a screen point, the pointer resting there first.
    void clickAt(int32_t sx, int32_t sy) { game_.click(sx, sy); }
    static void post(platform::EventKind kind, int32_t x, int32_t y) { support::HeadlessGame::post(kind, x, y); }
    // A click at a place of the centred 800 x 600 area.
    void clickArea(int32_t x, int32_t y) { game_.clickArea(x, y); }

    // What the box shows: the OK button offered.
    static bool okOffered() {
        const TutorialController& c = tc();
        return c.buttonMode == OK_BUTTON && c.buttonPressed == 0 && boxShown();
    }

    // A click on a highlighted tile: on what the view's pick takes there,
    // the structure part standing on it first, else its structure, else
    // the ground.
    bool clickTile(int32_t x, int32_t y) {
        const int32_t slot = MapView::tileToSlot(x, y);
        gMapView.centreOnTile(x, y);
        frames(1);
        int32_t sx = 0, sy = 0;
        if (!support::pointInView(x, y, &sx, &sy)) return false;
        const int32_t structure = gMapGrid.structureIndex[slot];
        const int32_t part = gMapGrid.animObjectHead[slot];
        if (structure != 0) {
            int32_t bestX = -1, bestY = -1;
            for (int32_t dy = 8; dy >= -64; dy -= 6) {
                for (int32_t dx = -24; dx <= 24; dx += 6) {
                    post(platform::EventKind::MouseMove, sx + dx, sy + dy);
                    frames(1);
                    if (part != 0 && gMapView.pickedAnimObject == part) {
                        clickAt(sx + dx, sy + dy);
                        return true;
                    }
                    if (bestX < 0 && gMapView.clickStructure == structure) {
                        bestX = sx + dx;
                        bestY = sy + dy;
                    }
                }
            }
            if (bestX >= 0) {
                clickAt(bestX, bestY);
                return true;
            }
        }
        clickAt(sx, sy);
        return true;
    }
    // A click where the view's pick takes the peep standing on the tile.
    bool clickPeepOn(int32_t slot) {
        int32_t x = 0, y = 0;
        MapView::slotToTile(slot, &x, &y);
        gMapView.centreOnTile(x, y);
        frames(1);
        int32_t tx = 0, ty = 0;
        if (!support::pointInView(x, y, &tx, &ty)) return false;
        for (int32_t dy = 16; dy >= -64; dy -= 4) {
            for (int32_t dx = -24; dx <= 24; dx += 4) {
                const uint32_t pickedBefore = gMapView.lastPickedPeepTime;
                post(platform::EventKind::MouseMove, tx + dx, ty + dy);
                frames(1);
                // A peep inside a structure is picked, then left to the
                // structure's hover box; the click still takes it.
                const bool justPicked = gMapView.lastPickedPeepTime != pickedBefore && gMapView.lastPickedPeep != 0;
                const int32_t picked = gMapView.pickedPeep != 0 ? gMapView.pickedPeep : justPicked ? gMapView.lastPickedPeep : 0;
                // Only the peep standing on the marked tile, not one nearby
                // drawn over the point.
                const PeepRecord* peep = gPeepManager.peepInSlot(picked);
                if (peep == nullptr || peep->cell != slot) continue;
                clickAt(tx + dx, ty + dy);
                return true;
            }
        }
        return false;
    }

    // Whether the selected colonist stands on the tile the lesson marks.
    static bool markedColonistSelected() {
        const PeepRecord* peep = gPeepManager.peepInSlot(gPeepManager.selectedPeep);
        return peep != nullptr && tc().highlightSlots[0] > 0 && peep->cell == tc().highlightSlots[0];
    }
    static bool boxAsks(const char* words) {
        const TutorialController& c = tc();
        if (c.body[0] == 0 || gPopupDialogWindow.shownId != c.dialogId) return false;
        const char* text = gTextTable.getString(c.body[0], c.body[1]);
        return text != nullptr && std::strstr(text, words) != nullptr;
    }
    // The chosen item placed on the nearest free site to the bridge's
    // south side, or to its middle for what stands indoors, by a click on
    // the site's middle tile.
    void placeChosenItem(int32_t item) {
        const StructureTypeDef* def = structureDefForItemId(item);
        const StructureRecord* bridge = tutorialFirstStructure(1, BRIDGE);
        if (def == nullptr || bridge == nullptr) return;
        int32_t x = bridge->tileX + 4, y = bridge->tileY + 18;
        if (def->isInterior != 0) {
            x = bridge->tileX + 5;
            y = bridge->tileY + 5;
        }
        if (!support::freeSite(item, def->footprint, &x, &y)) return;
        gMapView.centreOnTile(x + def->footprint / 2, y + def->footprint / 2);
        frames(1);
        int32_t sx = 0, sy = 0;
        if (!support::pointInView(x + def->footprint / 2, y + def->footprint / 2, &sx, &sy)) return;
        clickAt(sx, sy);
        frames(2);
    }

    // What a click on a control changes that the player sees.
    static std::array<int32_t, 6> screenShows() {
        const TutorialController& c = tc();
        return {gMainDialogWindow.shownId, gSideDialogWindow.shownId, gInGameInterface.commandMode, c.scriptStep,
                c.arrowX * 10000 + c.arrowY, gMenuHistory.openMenuId};
    }
    // Whether the pointer is over a control that takes clicks, in a shown
    // window or in the screen's own layout.
    static const LayoutControl* controlUnderPointer() {
        for (const DialogWindow* w : {&gSideDialogWindow, &gMainDialogWindow, &gPopupDialogWindow}) {
            if (w->shownId != -1 && w->shown.layout != nullptr && w->shown.layout->hovered != nullptr &&
                w->shown.layout->hovered->handler != nullptr)
                return w->shown.layout->hovered;
        }
        const ScreenLayout* screen = gLayoutManager.current;
        if (screen != nullptr && screen->hovered != nullptr && screen->hovered->handler != nullptr) return screen->hovered;
        return nullptr;
    }
    // A click on what the arrow points at: the nearest control past its
    // tip, looked for along the arrow first, then to either side. The
    // arrow of direction 0 stands above its target, 1 right of it, 2 below
    // it, 3 left of it.
    void clickArrowTarget() {
        const TutorialController& c = tc();
        static constexpr int32_t STEP_X[4] = {0, -1, 0, 1};
        static constexpr int32_t STEP_Y[4] = {1, 0, -1, 0};
        const int32_t d = c.arrowDirection >= 0 && c.arrowDirection < 4 ? c.arrowDirection : 0;
        const int32_t x = gDisplay.originX + c.arrowX, y = gDisplay.originY + c.arrowY;
        // A control that does not answer is not what the arrow means (a
        // neighbour the arrow's tip overlaps, or one the lesson keeps shut).
        const std::array<int32_t, 6> before = screenShows();
        std::vector<const LayoutControl*> tried;
        for (int32_t side : {0, 8, -8, 16, -16, 24, -24, 32, -32}) {
            for (int32_t past = 0; past <= 48; past += 6) {
                const int32_t px = x + STEP_X[d] * past - STEP_Y[d] * side;
                const int32_t py = y + STEP_Y[d] * past + STEP_X[d] * side;
                post(platform::EventKind::MouseMove, px, py);
                frames(1);
                const LayoutControl* control = controlUnderPointer();
                if (control == nullptr || std::find(tried.begin(), tried.end(), control) != tried.end()) continue;
                tried.push_back(control);
                clickAt(px, py);
                frames(1);
                if (screenShows() != before) return;
            }
        }
        // A page's picture that takes clicks itself (a friend's portrait)
        // is no control: the points past the tip inside the page.
        const DialogDef& page = gMainDialogWindow.shown;
        if (gMainDialogWindow.shownId != -1 && gMainDialogWindow.shownId != BRIDGE_DIALOG) {
            for (int32_t past = 6; past <= 60; past += 6) {
                const int32_t px = x + STEP_X[d] * past, py = y + STEP_Y[d] * past;
                if (px < page.x || py < page.y || px >= page.x + page.w || py >= page.y + page.h) continue;
                clickAt(px, py);
                frames(1);
                if (screenShows() != before) return;
            }
        }
        // Nothing there takes the click: the bridge's screen covers the
        // whole 800 x 600 image, bar and all, and a right press closes it.
        if (gMainDialogWindow.shownId == BRIDGE_DIALOG) game_.rightClick(gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
    }

    // The player's move for what the tutorial shows now: the box's OK,
    // else the arrow's point (once per place), else a highlighted tile.
    void followThePointer() {
        TutorialController& c = tc();
        if (okOffered()) {
            pressOk();
            return;
        }
        // Nothing is clicked while the box fades in.
        if (c.fadeDirection == 0 && c.fade > 0) {
            frames(1);
            return;
        }
        // An arrow beside an OK to come only shows; one without asks for a click.
        const bool okToCome = c.buttonMode != 0 || c.pendingButtonMode != 0;
        if (!okToCome && c.arrowX != 0 && (c.scriptStep != arrowStep || c.arrowX != arrowX || c.arrowY != arrowY)) {
            arrowStep = c.scriptStep;
            arrowX = c.arrowX;
            arrowY = c.arrowY;
            clickArrowTarget();
            return;
        }
        // A build item in hand goes on open ground by the bridge; while it
        // stays in hand the step wants more of it, placed a while apart.
        if (gInGameInterface.commandMode >= FIRST_BUILD_ITEM) {
            const bool sameStep = placedStep == c.scriptStep;
            if (!sameStep || (placedCount < PLACEMENTS_PER_STEP && gGameMode.gameTick - placedTick > PLACEMENT_GAP_TICKS)) {
                placedCount = sameStep ? placedCount + 1 : 1;
                placedStep = c.scriptStep;
                placedTick = gGameMode.gameTick;
                placeChosenItem(gInGameInterface.commandMode);
                return;
            }
        }
        // The box asks for a look around: the pointer to the screen's edge.
        if (boxAsks("edge of the screen") && c.scrolled == 0 && scrolledStep != c.scriptStep) {
            scrolledStep = c.scriptStep;
            post(platform::EventKind::MouseMove, 0, gDisplay.modeHeight / 2);
            frames(6);
            post(platform::EventKind::MouseMove, gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
            frames(1);
            return;
        }
        // The marked colonist's panel open and the box asks for harvesting:
        // the harvester is what the colonist is sent to.
        if (!okToCome && gSideDialogWindow.shownId == COLONIST_PANEL && boxAsks("harvest") &&
            sentStep != c.scriptStep && markedColonistSelected()) {
            if (const StructureRecord* harvester = tutorialFirstStructure(1, HARVESTER_TYPE)) {
                sentStep = c.scriptStep;
                clickTile(harvester->tileX + 2, harvester->tileY + 2);
                return;
            }
        }
        // A mark clicked without effect (a colonist still asleep in its bed)
        // is clicked again a while later.
        const bool sameMark = c.scriptStep == highlightStep && c.highlightSlots[0] == highlightSlot;
        const bool markAgain = sameMark && markTries < MARK_TRIES && gGameMode.gameTick - markTick > MARK_RETRY_TICKS;
        if (!okToCome && (!sameMark || markAgain)) {
            if (c.highlightSlots[0] > 0) {
                markTries = sameMark ? markTries + 1 : 1;
                highlightStep = c.scriptStep;
                highlightSlot = c.highlightSlots[0];
                markTick = gGameMode.gameTick;
                if (!clickPeepOn(highlightSlot)) {
                    int32_t x = 0, y = 0;
                    MapView::slotToTile(highlightSlot, &x, &y);
                    clickTile(x, y);
                }
                return;
            }
        }
        frames(1);
    }
    // A click into a button of the menu the main window shows (its place
    // and size as in the menu's layout).
    void clickMenuButton(int32_t x, int32_t y, int32_t w, int32_t h) {
        clickAt(gMainDialogWindow.shown.x + x + w / 2, gMainDialogWindow.shown.y + y + h / 2);
    }
    // The game menu, whose buttons the tutorial keeps behind its own
    // question, opened as the menu button opens it outside the tutorial.
    void openGameMenu() {
        gMenuHistory.openMenu(MENU_ID_GAME);
        frames(2);
    }
    void clickGameMenuButton(int32_t k) { clickMenuButton(100, 78 + 32 * k, 300, 27); }
    bool framesUntilBoxShown() {
        for (int n = 0; n < 100 && !boxShown(); ++n) frames(1);
        return boxShown();
    }
    // Plays on until the step is reached, at most `limit` moves.
    bool playTo(int32_t step, int limit) {
        for (int n = 0; n < limit && tc().scriptStep < step && gGameMode.tutorialRunning == 1; ++n) followThePointer();
        return tc().scriptStep >= step;
    }

    static std::string dump() {
        std::string out;
        auto add = [&out](const char* name, int64_t v) { out += std::string(" ") + name + "=" + std::to_string(v); };
        const TutorialController& c = tc();
        add("step", c.scriptStep);
        add("popup", gPopupDialogWindow.shownId);
        add("fade", c.fade);
        add("dir", c.fadeDirection);
        add("button", c.buttonMode);
        add("pressed", c.buttonPressed);
        add("sub", gGameMode.subState);
        add("side", gSideDialogWindow.shownId);
        add("main", gMainDialogWindow.shownId);
        add("mode", gInGameInterface.commandMode);
        add("hl", c.highlightSlots[0]);
        add("arrow", c.arrowX);
        for (int32_t n = 1; n <= 2; ++n) {
            const PeepRecord* p = gPeepManager.peepInSlot(c.designatedColonist(n));
            if (p == nullptr) continue;
            add("slot", p->slot);
            add("act", p->activity);
            add("x", p->tileX);
            add("y", p->tileY);
            add("job", p->jobStack[0]);
            add("jobcat", p->jobCategory);
            add("target", p->jobTarget);
            add("pending", p->pendingOrderCode);
        }
        add("tick", gGameMode.gameTick);
        add("sel", gPeepManager.selectedPeep);
        add("manned", gGameSession.players[1].powerStationManned);
        return out;
    }

    int32_t arrowStep = -1, arrowX = 0, arrowY = 0;
    int32_t highlightStep = -1, highlightSlot = 0, markTick = 0, markTries = 0;
    int32_t placedStep = -1, placedCount = 0, placedTick = 0, scrolledStep = -1, sentStep = -1;
};


// The box's words as the player reads them.
std::string boxText() {
    const char* text = gTextTable.getString(tc().body[0], tc().body[1]);
    return text != nullptr ? text : "";
}

// The kit's settlement carries the player from the main screen through the
// bridge's tour, the first colonist's arrival by the shuttle pad, the
// station lesson, where a click on the highlighted station gives the
// colonist its job, the bridge's screen, the lodgings and the leisure
// lessons and the reports' pages, the second colonist's arrival and the
// colonists' meeting, the look around, the lights that bring the plants
// into sight, the harvester placed by them and worked by the second
// colonist, its first load in the stores, the mess hall where a colonist
// eats, the creatures in sight, the social area and the friends' page, to
// the lesson's last OK.
TEST_F(TutorialStory, ThePlayerFollowsThePointerFromTheMainScreenToTheEndOfTheLesson) {
    startFromTheMainScreen();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(playTo(1, 200)) << dump();
    EXPECT_EQ(gGameSession.players[1].credits, 10000) << "step 0's chore";
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(gPopupDialogWindow.shownId, 113);
    EXPECT_EQ(boxText(), "Welcome to your new settlement. This lesson shows you how to run it. Press OK to go on.");
    EXPECT_EQ(tc().arrowX, gDisplay.modeWidth - 50) << "the arrow points at the menu button";
    EXPECT_EQ(tc().arrowDirection, 2);

    // The bridge's tour: its tiles, the oxygen plant, the station and the
    // stores, each box taken away with its OK.
    ASSERT_TRUE(playTo(3, 400)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "The oxygen plant makes the air your colonists breathe. Keep it working.");
    EXPECT_EQ(tc().highlightSlots[0], tutorialStructureTile(1, 4, 4, 4)) << "the oxygen plant's tile is marked";
    EXPECT_EQ(tc().oxygenFlag, 1);
    ASSERT_TRUE(playTo(8, 800)) << dump();
    EXPECT_EQ(tc().oxygenFlag, 0);
    EXPECT_EQ(tc().forcedStation, 0u);

    // The first colonist comes by the kit's shuttle pad.
    ASSERT_TRUE(playTo(10, 3000)) << dump();
    const PeepRecord* first = gPeepManager.peepInSlot(tc().designatedColonist(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner, 1);
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Here is your first colonist.");

    // The station lesson: the colonist's tile is marked until its panel is
    // open, then the bridge's power station; clicking it gives the job.
    ASSERT_TRUE(playTo(12, 400)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Click on your colonist, then send it to the bridge station.");
    constexpr int32_t POWER_STATION_JOB = 18;
    for (int n = 0; n < 600 && first->jobStack[0] != POWER_STATION_JOB; ++n) followThePointer();
    EXPECT_EQ(gSideDialogWindow.shownId, 451) << "colonist 1's panel";
    EXPECT_EQ(gPeepManager.selectedPeep, first->slot);
    const int32_t marked = tc().highlightSlots[0];
    ASSERT_GT(marked, 0);
    EXPECT_EQ(gMapGrid.structureIndex[marked], tutorialFirstStructure(1, BRIDGE)->slot);
    EXPECT_NE(gMapGrid.animObjectHead[marked], 0) << "the mark is on a station part";
    EXPECT_EQ(first->jobStack[0], POWER_STATION_JOB) << dump();
    EXPECT_EQ(tc().scriptStep, 12);
    EXPECT_EQ(gGameMode.tutorialRunning, 1);

    // The colonist walks in through the bridge's airlock and mans the
    // station, which ends the lesson's step.
    constexpr int32_t ACTIVITY_AT_POWER_STATION = 276;
    for (int n = 0; n < 3000 && first->activity != ACTIVITY_AT_POWER_STATION; ++n) frames(1);
    EXPECT_EQ(first->activity, ACTIVITY_AT_POWER_STATION) << dump();
    EXPECT_EQ(gMapGrid.structureIndex[MapView::tileToSlot(first->tileX, first->tileY)],
              tutorialFirstStructure(1, BRIDGE)->slot);
    ASSERT_TRUE(playTo(13, 400)) << dump();

    // The bridge lesson: the arrow stands over the bar's bridge button,
    // which opens the bridge's screen; the reserve is filled there, and
    // the screen, which covers the whole image and the bar with it, is
    // closed again by a right press.
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Open the bridge with its button on the main bar.");
    EXPECT_EQ(tc().arrowDirection, 0);
    EXPECT_EQ(gGameSession.players[1].powerReserve, 0) << "held at 0 until the bridge opens";
    ASSERT_TRUE(playTo(14, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, BRIDGE_DIALOG);
    ASSERT_TRUE(playTo(15, 3000)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Close the bridge again.");
    ASSERT_TRUE(playTo(16, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, -1);

    // Colonist 1 walks off the station to the bridge's middle, and is drawn
    // and picked where it walks, no longer at the station.
    ASSERT_TRUE(playTo(18, 800)) << dump();
    for (int n = 0; n < 600 && (first->walking != 0 || first->activity == ACTIVITY_AT_POWER_STATION); ++n) frames(1);
    EXPECT_EQ(first->partObjectAttached, 0);
    const AnimObject* station = gStructureManager.animObject(gMapGrid.animObjectHead[marked]);
    ASSERT_NE(station, nullptr);
    EXPECT_NE(station->userSlot, first->slot) << "the station has let the colonist go";

    // The lodgings lesson: the beds made available show on the bar at once,
    // its button opens the build menu, the beds are chosen and placed.
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Colonists need somewhere to sleep. Open the build menu for lodgings.");
    constexpr int32_t BEDS_ITEM = 391;
    constexpr int32_t BEDS = 42;
    constexpr int32_t LODGINGS_BUTTON = 12;
    EXPECT_NE(gMissionManager.isStructureAllowed(BEDS_ITEM), 0);
    EXPECT_EQ(gMainBar.available[LODGINGS_BUTTON], 1) << "the bar's lodgings button";
    ASSERT_TRUE(playTo(19, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_DIALOG);
    ASSERT_TRUE(playTo(20, 800)) << dump();
    const StructureRecord* beds = tutorialFirstStructure(1, BEDS);
    ASSERT_NE(beds, nullptr);
    EXPECT_EQ(gInGameInterface.commandMode, 0) << "the chosen item is cleared";

    // The tired colonist's panel, opened by a click on the colonist in the
    // bridge, then a click on the beds sends it to bed.
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Your colonist is tired. Click on the colonist to open its panel.");
    ASSERT_TRUE(playTo(21, 400)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(gSideDialogWindow.shownId, 451);
    EXPECT_EQ(gPeepManager.selectedPeep, first->slot);
    EXPECT_EQ(tc().highlightSlots[0], tutorialStructureTile(1, BEDS, 3, 3)) << "the beds are marked";
    ASSERT_TRUE(playTo(22, 400)) << dump();
    EXPECT_EQ(first->assignedStructure, beds->slot);
    ASSERT_TRUE(playTo(23, 400)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Your colonist goes to bed. Wait until it sleeps.");
    EXPECT_EQ(tc().arrowDirection, 3);
    EXPECT_EQ(tc().arrowX, 577 + tc().boxOffsetX);
    // What the story reached: the colonist was sent towards the beds and
    // is awake (see above).
    // The beds stand in the dome, joined to the bridge by a corridor; the
    // colonist walks there and lies down.
    constexpr int32_t ACTIVITY_ASLEEP = 91;
    ASSERT_TRUE(playTo(24, 3000)) << dump();
    EXPECT_EQ(first->activity, ACTIVITY_ASLEEP) << dump();
    EXPECT_EQ(gMapGrid.networkStructureIndex[MapView::tileToSlot(first->tileX, first->tileY)],
              tutorialFirstStructure(1, DOME)->slot)
        << "asleep in the dome";
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Sleeping restores your colonist. Press OK.");

    // The needs' pages, each taken away with its OK, then the leisure
    // lesson: the disco chosen from the bar's leisure button and placed,
    // and the colonist sent to it from its panel.
    ASSERT_TRUE(playTo(27, 400)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Colonists want fun too. Open the build menu for leisure.");
    constexpr int32_t DISCO = 62;
    ASSERT_TRUE(playTo(28, 800)) << dump();
    ASSERT_NE(tutorialFirstStructure(1, DISCO), nullptr);
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Send your colonist to the new structure to enjoy it.");
    constexpr int32_t ACTIVITY_DANCING = 157;
    ASSERT_TRUE(playTo(29, 3000)) << dump();
    EXPECT_EQ(first->activity, ACTIVITY_DANCING) << dump();

    // The colonist likes dancing: its fun rises at the disco until it is
    // full, which ends the step.
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Wait until your colonist has had enough fun.");
    ASSERT_TRUE(playTo(30, 2000)) << dump();
    EXPECT_EQ(first->fun, 10000);

    // The reports' pages, each taken away with its OK, then the second
    // colonist comes by the shuttle pad. The first, who came out of the
    // disco onto the dome's floor, is unharmed there.
    ASSERT_TRUE(playTo(40, 3000)) << dump();
    const PeepRecord* second = gPeepManager.peepInSlot(tc().designatedColonist(2));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->owner, 1);
    EXPECT_EQ(first->dead, 0);
    EXPECT_EQ(first->health, 10000);
    EXPECT_EQ(first->partObjectAttached, 0) << "done dancing, the colonist holds the disco's part no more";
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Select your first colonist, then click on the second to make them meet.");
    // The first colonist's panel opened by a click on the colonist, then a
    // click on the second makes them meet; the colonists' talk mutes the
    // other colonists' lines until both are idle again.
    ASSERT_TRUE(playTo(41, 3000)) << dump();
    EXPECT_EQ(tc().voiceLinesUnrestricted, 1) << "the meeting's lines alone";
    ASSERT_TRUE(playTo(43, 3000)) << dump();
    EXPECT_EQ(tc().voiceLinesUnrestricted, 0);
    EXPECT_EQ(first->activity, 1) << dump();
    EXPECT_EQ(second->activity, 1) << dump();

    // The look around: the pointer to the screen's edge scrolls the view,
    // which offers the OK.
    ASSERT_TRUE(playTo(44, 400)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Move the pointer to an edge of the screen to look around, then press OK.");
    ASSERT_TRUE(playTo(45, 400)) << dump();
    EXPECT_NE(tc().scrolled, 0);

    // The production lesson: the bar's production button opens the build
    // menu, where the light made available is chosen.
    constexpr int32_t LIGHT_ITEM = 446;
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Your settlement needs food. Open the build menu for production.");
    EXPECT_NE(gMissionManager.isStructureAllowed(LIGHT_ITEM), 0);
    ASSERT_TRUE(playTo(46, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_DIALOG);
    // The kit's light north of the bridge shows the ground south of it,
    // dimly: the plants that grow there are not yet in clear sight.
    constexpr int32_t LIGHT = 97;
    const int32_t lightsBefore = support::structuresOfType(1, LIGHT);
    EXPECT_EQ(lightsBefore, 2) << "by the base and over the creatures' ground";
    EXPECT_EQ(tutorialVisibleVegetationTile(1, 60), -1) << "no plant is in clear sight yet";
    ASSERT_TRUE(playTo(47, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    EXPECT_EQ(gInGameInterface.commandMode, LIGHT_ITEM) << "the light in hand";
    // Lights placed there, one after another while the item stays in hand
    // and powered by the lesson's refilled reserve, see round themselves
    // and bring the plants out of the fog; with the kit's two that makes
    // the three the step asks for.
    ASSERT_TRUE(playTo(48, 2000)) << dump();
    EXPECT_GE(support::structuresOfType(1, LIGHT), 3);
    EXPECT_GE(support::structuresOfType(1, LIGHT) - lightsBefore, 1) << "placed by the player";
    const int32_t plant = tutorialVisibleVegetationTile(1, 60);
    EXPECT_GE(plant, 0) << "a plant in clear sight";
    EXPECT_EQ(gInGameInterface.commandMode, 0) << "the chosen item is cleared";

    // The harvester lesson: the first plant marked, then the bar's
    // production button, shown by the arrow a while later, opens the build
    // menu with the harvester in it.
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Open the build menu again for a harvester.");
    EXPECT_EQ(tc().highlightSlots[0], tutorialVisibleVegetationTile(1, 256)) << "the first plant is marked";
    ASSERT_TRUE(playTo(49, 800)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_DIALOG);
    // The harvester chosen where the arrow points and placed by the plants.
    constexpr int32_t HARVESTER = 2;
    constexpr int32_t HARVESTER_ITEM = 351;
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Choose the harvester and place it near the plants.");
    EXPECT_NE(gMissionManager.isStructureAllowed(HARVESTER_ITEM), 0);
    ASSERT_TRUE(playTo(50, 800)) << dump();
    const StructureRecord* harvester = tutorialFirstStructure(1, HARVESTER);
    ASSERT_NE(harvester, nullptr);
    EXPECT_EQ(gInGameInterface.commandMode, 0) << "the chosen item is cleared";
    int32_t plantX = 0, plantY = 0;
    MapView::slotToTile(plant, &plantX, &plantY);
    EXPECT_LE(std::max(std::abs(harvester->tileX - plantX), std::abs(harvester->tileY - plantY)), 12)
        << "the harvester stands by the plants";
    // The ground where the lesson's creatures will appear is in clear
    // sight, under the kit's second light.
    EXPECT_LT(gMapGrid.fogOf(1)[MapView::tileToSlot(2256 / 8, 2096 / 8)], 10);

    // The harvesting lesson: the second colonist's panel, opened by a click
    // on the colonist the lesson marks, then a click on the harvester sends
    // it there to work; the panel closes with the step.
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Click on your second colonist, then on the harvester to send it there to work.");
    EXPECT_EQ(gPeepManager.peepInSlot(tc().designatedColonist(2)), second) << "the colonist who came second";
    ASSERT_TRUE(playTo(51, 800)) << dump();
    constexpr int32_t HARVESTER_WORK = 1;
    EXPECT_EQ(second->jobStack[0], HARVESTER_WORK) << dump();
    EXPECT_EQ(gSideDialogWindow.shownId, -1) << "the panel closes with the step";

    // The colonist walks out and works the harvester, whose robot walks to
    // the plants and brings their crop home until its store is full; the
    // food then goes on to the stores.
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Your second colonist walks to the harvester.");
    constexpr int32_t ACTIVITY_HARVESTING = 176;
    ASSERT_TRUE(playTo(52, 4000)) << dump();
    EXPECT_EQ(second->activity, ACTIVITY_HARVESTING) << dump();
    EXPECT_EQ(harvester->workerIndex, second->slot);
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "The harvester is gathering. Wait until it is full.");
    ASSERT_TRUE(playTo(53, 4000)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "The food goes to the stores. Wait for the first load.");
    ASSERT_TRUE(playTo(54, 4000)) << dump();
    const StructureRecord* stores = tutorialFirstStructure(1, 11);
    ASSERT_NE(stores, nullptr);
    EXPECT_TRUE(std::any_of(stores->goods, stores->goods + 4, [](uint16_t n) { return n != 0; }))
        << "the first load is in the stores";

    // The catering lesson: the bar's catering button, shown by the arrow,
    // opens the build menu; the mess hall chosen there is placed in the
    // dome, and its food counter serves once it stands.
    constexpr int32_t MESS_HALL = 44;
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Open the build menu for catering.");
    EXPECT_EQ(tc().arrowY, 124) << "the arrow at the bar's catering button";
    ASSERT_TRUE(playTo(55, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_DIALOG);
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Choose the mess hall and place it on the floor of the dome.");
    ASSERT_TRUE(playTo(56, 800)) << dump();
    const StructureRecord* messHall = tutorialFirstStructure(1, MESS_HALL);
    ASSERT_NE(messHall, nullptr);
    EXPECT_EQ(gMapGrid.networkStructureIndex[MapView::tileToSlot(messHall->tileX, messHall->tileY)],
              tutorialFirstStructure(1, DOME)->slot)
        << "in the dome";
    EXPECT_EQ(gInGameInterface.commandMode, 0) << "the chosen item is cleared";
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "The mess hall opens once its food counter is ready. Wait for it.");

    // The harvest feeds the colonists: one of them eats at the mess hall.
    // The step ends as one sits down to eat; the meal's bites then lower
    // the eater's hunger (a seat found taken sends the serving back first).
    ASSERT_TRUE(playTo(57, 1000)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Your colonists eat when they are hungry. Wait until one eats at the mess hall.");
    const int32_t firstHunger = first->hunger, secondHunger = second->hunger;
    ASSERT_TRUE(playTo(58, 6000)) << dump();
    constexpr int MEAL_FRAMES = 2000;
    for (int n = 0; n < MEAL_FRAMES && first->hunger >= firstHunger && second->hunger >= secondHunger; ++n) frames(1);
    EXPECT_TRUE(first->hunger < firstHunger || second->hunger < secondHunger)
        << "hunger " << first->hunger << " (" << firstHunger << " at the wait's start), " << second->hunger << " ("
        << secondHunger << ")" << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Your settlement feeds itself now. Press OK.");

    // The creatures' lesson: all eight appear at once on the ground the
    // kit's second light shows, so one in sight ends the wait at once.
    constexpr int32_t CREATURE_KIND = 62;
    ASSERT_TRUE(playTo(60, 400)) << dump();
    EXPECT_TRUE(tutorialActiveCreatureSeen(CREATURE_KIND, 10)) << "a creature in clear sight";
    EXPECT_EQ(std::count_if(std::begin(gPeepManager.peeps), std::end(gPeepManager.peeps),
                            [](const PeepRecord& p) {
                                return (p.state == PEEP_NEW || p.state == PEEP_LIVE) && p.dead == 0 &&
                                       p.kind == CREATURE_KIND;
                            }),
              8);
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Some creatures are harmless, others attack. Press OK.");
    ASSERT_TRUE(playTo(62, 400)) << dump();

    // The social area: the bar's lodgings button, its one entry opens the
    // layout dialog, whose build button puts the social area in hand; it
    // goes on the dome's floor.
    constexpr int32_t LAYOUT_DIALOG = 430;
    constexpr int32_t SOCIAL_AREA = 133;
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Colonists like a place to meet. Open the build menu for a social area.");
    ASSERT_TRUE(playTo(63, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, BUILD_DIALOG);
    ASSERT_TRUE(playTo(64, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, LAYOUT_DIALOG);
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Pick its layout, then place it on the floor of the dome.");
    ASSERT_TRUE(playTo(65, 800)) << dump();
    const StructureRecord* socialArea = tutorialFirstStructure(1, SOCIAL_AREA);
    ASSERT_NE(socialArea, nullptr);
    EXPECT_EQ(gMapGrid.networkStructureIndex[MapView::tileToSlot(socialArea->tileX, socialArea->tileY)],
              tutorialFirstStructure(1, DOME)->slot)
        << "on the dome's floor";
    EXPECT_EQ(gInGameInterface.commandMode, 0) << "the chosen item is cleared";

    // The friends' page: colonist 1's panel, its relationships control,
    // then a click on the friend's portrait starts their talk and closes
    // the page.
    constexpr int32_t FRIENDS_PAGE = 452;
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Click on your first colonist.");
    ASSERT_TRUE(playTo(66, 800)) << dump();
    EXPECT_EQ(gSideDialogWindow.shownId, COLONIST_PANEL);
    EXPECT_EQ(gPeepManager.selectedPeep, first->slot);
    ASSERT_TRUE(playTo(67, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, FRIENDS_PAGE);
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "Close the page again.");
    ASSERT_TRUE(playTo(68, 400)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    EXPECT_EQ(first->conversationPartner, -second->slot) << "colonist 1 talks to its friend " << dump();
    EXPECT_EQ(second->conversationPartner, first->slot);

    // The last pages, each taken away with its OK: the lesson ends, its
    // locks are off and the build items come back; the mission plays on.
    ASSERT_TRUE(playTo(69, 400)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(boxText(), "That is the end of the lesson. Press OK to play on by yourself.");
    for (int n = 0; n < 400 && gGameMode.tutorialRunning == 1; ++n) followThePointer();
    EXPECT_EQ(gGameMode.tutorialRunning, 2) << dump();
    for (int32_t lock : tc().enableFlags) EXPECT_EQ(lock, 0);
    for (int32_t item : {391, 411, 446, 351, 393}) EXPECT_NE(gMissionManager.isStructureAllowed(item), 0) << item;
    const int32_t step = tc().scriptStep;
    const int32_t tick = gGameMode.gameTick;
    frames(20);
    EXPECT_GT(gGameMode.gameTick, tick) << "the mission plays on";
    EXPECT_EQ(gGameMode.tutorialRunning, 2);
    EXPECT_EQ(tc().scriptStep, step) << "nothing after the lesson's end";
}

// While the lesson runs, the main bar's menu button and Escape both ask
// whether to leave it: No goes back to the lesson where it stood, with no
// game menu (and so no save) on the way; Yes ends it on the main screen.
TEST_F(TutorialStory, TheMenuButtonAndEscapeAskToLeaveTheLesson) {
    startFromTheMainScreen();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(playTo(2, 400)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    const int32_t step = tc().scriptStep;
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(support::mainBarButtonPoint(BAR_MENU, &sx, &sy));

    struct Ask {
        const char* how;
        bool byKey;
    };
    for (const Ask& ask : {Ask{"menu button", false}, Ask{"Escape", true}}) {
        SCOPED_TRACE(ask.how);
        if (ask.byKey) game_.key(platform::VK_ESCAPE);
        else clickAt(sx, sy);
        ASSERT_EQ(gMenuHistory.openMenuId, MENU_ID_QUESTION);
        EXPECT_EQ(gMenuHistory.pendingQuestion, 52);
        clickMenuButton(245, 103, 100, 27);
        frames(2);
        EXPECT_FALSE(gMenuHistory.isMenuOpen()) << "No leads to no other menu";
        EXPECT_EQ(gGameMode.state, GAME);
        EXPECT_EQ(gGameMode.tutorialRunning, 1);
        EXPECT_EQ(tc().scriptStep, step);
        EXPECT_TRUE(framesUntilBoxShown()) << "the lesson's box comes back";
    }

    clickAt(sx, sy);
    ASSERT_EQ(gMenuHistory.pendingQuestion, 52);
    clickMenuButton(105, 103, 100, 27);
    EXPECT_TRUE(game_.reach(MAIN_SCREEN, 100));
    EXPECT_NE(gPopupDialogWindow.shownId, tc().dialogId) << "the lesson's box is gone";
    // From the main screen the tutorial button starts the lesson afresh.
    clickArea(TUTORIAL_BUTTON_X, TUTORIAL_BUTTON_Y);
    ASSERT_TRUE(game_.reach(GAME, 100));
    EXPECT_EQ(gGameMode.tutorialRunning, 1);
    EXPECT_LT(tc().scriptStep, step);
}

// A game saved from the game menu in the middle of the tutorial and loaded
// from the load list goes on at the step it was saved at: the box, the
// step's marks and its tile flag, and the script plays on from there.
TEST_F(TutorialStory, AGameSavedMidTutorialGoesOnAtItsStepWhenLoaded) {
    startFromTheMainScreen();
    if (HasFatalFailure()) return;
    std::strcpy(gGameMode.userName, "Demo");
    // Step 5: the station's tile flag is up and step 4's marks stand.
    ASSERT_TRUE(playTo(5, 800)) << dump();
    ASSERT_TRUE(framesUntilBoxShown());
    ASSERT_EQ(tc().scriptStep, 5);
    ASSERT_EQ(tc().forcedStation, 1u);
    const int32_t plantMark = tutorialStructureTile(1, 6, 2, 2);
    const int32_t bridgeMark = tutorialStructureTile(1, BRIDGE, 2, 2);
    ASSERT_EQ(tc().highlightSlots[0], plantMark);
    ASSERT_EQ(tc().highlightSlots[1], bridgeMark);

    openGameMenu();
    clickGameMenuButton(0);
    ASSERT_EQ(gMenuHistory.openMenuId, MENU_ID_SAVE_LIST);
    game_.type("lesson");
    game_.key(platform::VK_RETURN);
    frames(2);
    ASSERT_FALSE(gMenuHistory.isMenuOpen());
    const int32_t savedTick = gGameMode.gameTick;

    // Played on past the save: step 5's OK, its leave drops the flag.
    ASSERT_TRUE(playTo(6, 400)) << dump();
    for (int n = 0; n < 10; ++n) frames(1);
    ASSERT_EQ(tc().forcedStation, 0u);
    ASSERT_EQ(tc().highlightSlots[0], 0);

    // The load list's row, clicked twice.
    openGameMenu();
    clickGameMenuButton(1);
    ASSERT_EQ(gMenuHistory.openMenuId, MENU_ID_LOAD_LIST);
    int32_t row = -1;
    for (int32_t r = 0; r < gMenuHistory.listCount; ++r)
        if (std::string(gFileService.listedName(gMenuHistory.rowOrder[r])) == "lesson") row = r;
    ASSERT_GE(row, 0);
    clickMenuButton(310, 77 + 24 * row, 336, 24);
    clickMenuButton(310, 77 + 24 * row, 336, 24);
    frames(3);
    ASSERT_FALSE(gMenuHistory.isMenuOpen());
    EXPECT_EQ(gGameMode.state, GAME);
    EXPECT_LE(gGameMode.gameTick, savedTick + 5) << "the saved game's clock";

    EXPECT_EQ(gGameMode.tutorialRunning, 1);
    EXPECT_EQ(tc().scriptStep, 5);
    EXPECT_EQ(tc().forcedStation, 1u) << "the tile flag came back with the game";
    EXPECT_EQ(tc().highlightSlots[0], plantMark);
    EXPECT_EQ(tc().highlightSlots[1], bridgeMark);
    EXPECT_NE(gMapGrid.tileFlags2[plantMark] & TILE2_TUTORIAL_MARK, 0u);
    EXPECT_NE(gMapGrid.tileFlags2[bridgeMark] & TILE2_TUTORIAL_MARK, 0u);
    for (int32_t lock : tc().enableFlags) EXPECT_EQ(lock, 1) << "step 0's locks";
    ASSERT_TRUE(framesUntilBoxShown());
    EXPECT_EQ(gPopupDialogWindow.shownId, 113);
    EXPECT_EQ(boxText(), "The bridge station runs the power plants. It works only while someone mans it.");

    // And on: the OK leaves step 5 as before the save.
    ASSERT_TRUE(playTo(6, 400)) << dump();
    for (int n = 0; n < 10; ++n) frames(1);
    EXPECT_EQ(tc().forcedStation, 0u);
    EXPECT_EQ(tc().highlightSlots[0], 0);
    ASSERT_TRUE(playTo(7, 400)) << dump();
}

}  // namespace
