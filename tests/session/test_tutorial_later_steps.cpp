// The tutorial's later steps, from the harvester lesson to the end, done on
// the data kit's tutorial map as the player does them: the headless game
// started from the main screen's tutorial button, the script set at a
// step and entered as the tick enters it, what the earlier steps built
// built through the build menu and a click on the map, the colonists
// brought in by their shuttle, then the player's clicks through the
// window procedure and world ticks between, on the fake clock with the
// speech off.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/display.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "peeps/peep_manager.h"
#include "platform/events.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/colonist_panels.h"
#include "screens/in_game_interface.h"
#include "screens/main_bar.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/tutorial_script.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/temp_dir.h"
#include "tutorial_on_the_kit.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using namespace tutorialkit;

constexpr int32_t BRIDGE = 35;
constexpr int32_t DOME = 124;
constexpr int32_t SOLAR_PANEL = 97;
constexpr int32_t HARVESTER = 2;
constexpr int32_t HARVESTER_ITEM = 351;
constexpr int32_t HARVESTER_WORK = 1;
constexpr int32_t HARVESTED_GOODS = 3;
constexpr int32_t MESS_HALL = 44;
constexpr int32_t MESS_HALL_ITEM = 393;
constexpr int32_t SOCIAL_AREA_KEY_TYPE = 43;
constexpr int32_t SOCIAL_AREA_KEY_ITEM = 392;
constexpr int32_t SOCIAL_AREA = 133;
constexpr int32_t SOCIAL_AREA_ITEM = 527;
constexpr int32_t PRODUCTION_BUTTON = 3;
constexpr int32_t CATERING_BUTTON = 4;
constexpr int32_t LODGINGS_BUTTON = 12;
constexpr int32_t CREATURE_KIND = 62;

class TutorialLaterSteps : public TutorialOnTheKit {
protected:
    void SetUp() override {
        TutorialOnTheKit::SetUp();
        if (HasFatalFailure()) return;
        startFromTheMainScreen();
    }

    void frames(int n) { game_.frames(n); }

    // The script set at the step with the box hidden: the next tick enters
    // it as it enters a step after a fade-out, its enter chore included.
    // What the earlier steps left on this machine (the locks) is put back.
    void jumpTo(int32_t step) {
        TutorialController& c = tc();
        c.stopLine();
        c.hidePointer();
        c.clearAllHighlights();
        c.hideBox();
        tutorialReplayLocalEffects(step);
        c.scriptStep = step;
        c.fade = TUTORIAL_FADE_STEPS;
        c.fadeDirection = 2;
        frames(1);
    }

    // Colonists 1 and 2 brought in by the shuttle, as steps 8 and 38 call
    // them.
    void bringColonists() {
        // Step 0's chore has given the start's money first.
        frames(5);
        jumpTo(8);
        ASSERT_TRUE(game_.framesUntil([] { return tc().designatedColonist(1) != 0; }, 3000)) << "colonist 1";
        jumpTo(38);
        ASSERT_TRUE(game_.framesUntil([] { return tc().designatedColonist(2) != 0; }, 3000)) << "colonist 2";
        ASSERT_TRUE(game_.framesUntil([] { return tc().scriptStep > 38; }, 3000)) << "colonist 2 idle";
    }

    static const PeepRecord* colonist(int32_t n) { return gPeepManager.peepInSlot(tc().designatedColonist(n)); }

    void pressOkWhenOffered() {
        ASSERT_TRUE(game_.framesUntil([] { return tc().buttonMode == 1 && boxShown(); }, 400));
        pressOk();
        frames(1);
    }

    // The build menu of the bar's category opened by its button.
    void openCategory(int32_t category) {
        int32_t sx = 0, sy = 0;
        ASSERT_TRUE(support::mainBarButtonPoint(category, &sx, &sy)) << "bar button " << category;
        game_.click(sx, sy);
        frames(1);
    }
    // The type's entry chosen in the open build menu.
    void chooseInMenu(int32_t type) {
        int32_t entry = -1;
        for (int32_t k = 0; k < gBuildMenu.count; ++k)
            if (BUILD_MENU_ROWS[gBuildMenu.rows[k]].type == type) entry = k;
        ASSERT_GE(entry, 0) << "type " << type << " in the menu";
        game_.click(gMainDialogWindow.shown.x + 14 + 91 * (entry % 5) + 49,
                    gMainDialogWindow.shown.y + 60 + 91 * (entry / 5) + 48);
        frames(1);
    }
    // The chosen item placed with a click on the middle of the nearest
    // free site to (x, y); the slot of what stands there once its tick ran.
    int32_t placeChosenItemNear(int32_t x, int32_t y) {
        const int32_t item = gInGameInterface.commandMode;
        const StructureTypeDef* def = structureDefForItemId(item);
        EXPECT_NE(def, nullptr) << "an item in hand: " << item;
        if (def == nullptr) return 0;
        EXPECT_TRUE(support::freeSite(item, def->footprint, &x, &y)) << item;
        const int32_t cx = x + def->footprint / 2, cy = y + def->footprint / 2;
        int32_t sx = 0, sy = 0;
        EXPECT_TRUE(support::screenPointOfTile(cx, cy, &sx, &sy));
        frames(1);
        EXPECT_TRUE(support::screenPointOfTile(cx, cy, &sx, &sy));
        game_.click(sx, sy);
        frames(3);
        return gMapGrid.structureIndex[MapView::tileToSlot(x, y)];
    }


    // A click where the view's pick takes the peep standing on the tile.
    bool clickPeep(const PeepRecord& peep) {
        gMapView.centreOnTile(peep.tileX, peep.tileY);
        frames(1);
        int32_t tx = 0, ty = 0;
        if (!support::pointInView(peep.tileX, peep.tileY, &tx, &ty)) return false;
        for (int32_t dy = 16; dy >= -64; dy -= 4) {
            for (int32_t dx = -24; dx <= 24; dx += 4) {
                const uint32_t pickedBefore = gMapView.lastPickedPeepTime;
                support::HeadlessGame::post(platform::EventKind::MouseMove, tx + dx, ty + dy);
                frames(1);
                const bool justPicked = gMapView.lastPickedPeepTime != pickedBefore && gMapView.lastPickedPeep != 0;
                const int32_t picked = gMapView.pickedPeep != 0 ? gMapView.pickedPeep : justPicked ? gMapView.lastPickedPeep : 0;
                if (picked != peep.slot) continue;
                game_.click(tx + dx, ty + dy);
                return true;
            }
        }
        return false;
    }
    // A click where the view's pick takes the structure.
    bool clickStructure(const StructureRecord& s) {
        const int32_t cx = s.centreX, cy = s.centreY;
        gMapView.centreOnTile(cx, cy);
        frames(1);
        int32_t sx = 0, sy = 0;
        if (!support::pointInView(cx, cy, &sx, &sy)) return false;
        for (int32_t dy = 8; dy >= -64; dy -= 6) {
            for (int32_t dx = -24; dx <= 24; dx += 6) {
                support::HeadlessGame::post(platform::EventKind::MouseMove, sx + dx, sy + dy);
                frames(1);
                if (gMapView.clickStructure != s.slot) continue;
                game_.click(sx + dx, sy + dy);
                return true;
            }
        }
        return false;
    }
    // A click on the control of the window's dialog, looked for by the
    // pointer from its place in the dialog on, until what it does is done.
    bool clickControl(const DialogWindow& w, int32_t id, int32_t x, int32_t y, const std::function<bool()>& done) {
        for (int32_t dy = 0; dy <= 40; dy += 4) {
            for (int32_t dx = 0; dx <= 40; dx += 4) {
                support::HeadlessGame::post(platform::EventKind::MouseMove, w.shown.x + x + dx, w.shown.y + y + dy);
                frames(1);
                const LayoutControl* c = w.shown.layout != nullptr ? w.shown.layout->hovered : nullptr;
                if (c == nullptr || c->id != id) continue;
                game_.click(w.shown.x + x + dx, w.shown.y + y + dy);
                if (done()) return true;
            }
        }
        return false;
    }
    bool framesUntilStep(int32_t step, int limit) {
        return game_.framesUntil([step] { return tc().scriptStep >= step; }, limit);
    }

    static std::string dump() {
        std::string out;
        auto add = [&out](const char* name, int64_t v) { out += std::string(" ") + name + "=" + std::to_string(v); };
        const TutorialController& c = tc();
        add("step", c.scriptStep);
        add("main", gMainDialogWindow.shownId);
        add("side", gSideDialogWindow.shownId);
        add("mode", gInGameInterface.commandMode);
        add("arrow", c.arrowX);
        add("tick", gGameMode.gameTick);
        add("credits", gGameSession.players[1].credits);
        for (int32_t n = 1; n <= 2; ++n) {
            const PeepRecord* p = colonist(n);
            if (p == nullptr) continue;
            add("act", p->activity);
            add("x", p->tileX);
            add("y", p->tileY);
        }
        return out;
    }

};

// These tests jump past the lights' lesson (step 47), whose lights bring
// the ground south of the base into sight for the later steps to build on;
// here that ground is cleared of fog in their stead.
void seeTheBaseGround() {
    const StructureRecord* bridge = tutorialFirstStructure(1, BRIDGE);
    uint8_t* fog = gMapGrid.fogOf(1);
    if (bridge == nullptr || fog == nullptr) return;
    for (int32_t y = bridge->tileY - 20; y < bridge->tileY + 70; ++y)
        for (int32_t x = bridge->tileX - 40; x < bridge->tileX + 60; ++x)
            if (const int32_t s = tutorialTileSlot(x, y); s >= 0) fog[s] = 0;
}

// Steps 48 and 49: the harvester offered once the player found no way on
// (the arrow at the bar's production button after 4,000 ms), chosen in the
// build menu and placed on seen open ground south of the base.
TEST_F(TutorialLaterSteps, TheHarvesterIsOfferedChosenAndPlaced) {
    bringColonists();
    if (HasFatalFailure()) return;
    seeTheBaseGround();
    jumpTo(48);
    ASSERT_TRUE(game_.framesUntil([] { return tc().arrowX != 0; }, 300)) << dump();
    EXPECT_EQ(tc().arrowX, 77);
    EXPECT_EQ(tc().arrowY, 265);
    EXPECT_NE(gMissionManager.isStructureAllowed(HARVESTER_ITEM), 0);
    EXPECT_EQ(gMainBar.available[PRODUCTION_BUTTON], 1);
    openCategory(PRODUCTION_BUTTON);
    ASSERT_TRUE(framesUntilStep(49, 20)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, 440);
    chooseInMenu(HARVESTER);
    EXPECT_EQ(gInGameInterface.commandMode, HARVESTER_ITEM);
    const StructureRecord* bridge = tutorialFirstStructure(1, BRIDGE);
    placeChosenItemNear(bridge->tileX, bridge->tileY + 40);
    ASSERT_TRUE(framesUntilStep(50, 100)) << dump();
    EXPECT_NE(tutorialFirstStructure(1, HARVESTER), nullptr);
    EXPECT_EQ(gInGameInterface.commandMode, 0) << "the chosen item is cleared";
}

// Steps 50 to 52: the second colonist picked with a click, then sent to
// the harvester with a click on it: the harvester's work goes first on its
// job stack, the colonist walks there and works it. The harvester draws
// power from the lesson's solar panels from the tick it stands. Its step
// waits until the harvester's store is full, not for its worker.
TEST_F(TutorialLaterSteps, TheSecondColonistIsSentToTheHarvesterAndWorksIt) {
    bringColonists();
    if (HasFatalFailure()) return;
    seeTheBaseGround();
    const StructureRecord* bridge = tutorialFirstStructure(1, BRIDGE);
    jumpTo(45);
    // With the kit's own lights, fewer may end the step.
    for (int k = 0; k < 3 && tc().scriptStep <= 47; ++k) {
        openCategory(1);
        chooseInMenu(SOLAR_PANEL);
        EXPECT_NE(placeChosenItemNear(bridge->tileX + 4 + 4 * k, bridge->tileY + 18), 0) << "solar panel " << k;
        frames(20);
    }
    jumpTo(49);
    openCategory(PRODUCTION_BUTTON);
    chooseInMenu(HARVESTER);
    placeChosenItemNear(bridge->tileX, bridge->tileY + 40);
    ASSERT_TRUE(framesUntilStep(50, 100)) << dump();
    const StructureRecord* harvester = tutorialFirstStructure(1, HARVESTER);
    ASSERT_NE(harvester, nullptr);
    frames(2);
    EXPECT_EQ(harvester->powered, 1) << "powered by the balance after its placing";
    EXPECT_EQ(harvester->operating, 1);

    ASSERT_TRUE(game_.framesUntil([] { return boxShown(); }, 100));
    const PeepRecord* second = colonist(2);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(clickPeep(*second));
    frames(2);
    EXPECT_EQ(gSideDialogWindow.shownId, 451);
    EXPECT_EQ(tc().scriptStep, 50) << "the panel alone is not the lesson";
    ASSERT_TRUE(clickStructure(*harvester));
    frames(3);
    EXPECT_EQ(second->jobStack[0], HARVESTER_WORK);
    ASSERT_TRUE(framesUntilStep(51, 20)) << dump();
    EXPECT_EQ(gSideDialogWindow.shownId, -1) << "the panel closes with the step";

    constexpr int32_t ACTIVITY_HARVESTING = 176;
    ASSERT_TRUE(framesUntilStep(52, 3000)) << dump();
    EXPECT_EQ(second->activity, ACTIVITY_HARVESTING);
    EXPECT_EQ(harvester->workerIndex, second->slot);

    // Worked, but room in its store: the step waits.
    frames(50);
    EXPECT_EQ(tc().scriptStep, 52) << dump();
    StructureRecord& store = gStructureManager.records[harvester->slot];
    while (store.getFreeCapacity() > 0 && store.addGoodsIfRoom(HARVESTED_GOODS, 1) != 0) {
    }
    ASSERT_EQ(store.getFreeCapacity(), 0);
    EXPECT_TRUE(framesUntilStep(53, 20)) << dump();
}

// Steps 54 and 55: the mess hall offered on the bar's catering button,
// chosen and placed in the dome.
TEST_F(TutorialLaterSteps, TheMessHallIsOfferedAndPlacedInTheDome) {
    bringColonists();
    if (HasFatalFailure()) return;
    jumpTo(54);
    ASSERT_TRUE(game_.framesUntil([] { return tc().arrowX != 0; }, 100));
    EXPECT_EQ(tc().arrowY, 124);
    openCategory(CATERING_BUTTON);
    ASSERT_TRUE(framesUntilStep(55, 20)) << dump();
    chooseInMenu(MESS_HALL);
    EXPECT_EQ(gInGameInterface.commandMode, MESS_HALL_ITEM);
    const StructureRecord* dome = tutorialFirstStructure(1, DOME);
    ASSERT_NE(dome, nullptr);
    placeChosenItemNear(dome->tileX + 5, dome->tileY + 5);
    ASSERT_TRUE(framesUntilStep(56, 100)) << dump();
    EXPECT_NE(tutorialFirstStructure(1, MESS_HALL), nullptr);
}

// Steps 62 and 63: the social area offered on the bar's lodgings button;
// its entry opens the layout dialog 430.
TEST_F(TutorialLaterSteps, TheSocialAreaEntryOpensItsLayoutDialog) {
    bringColonists();
    if (HasFatalFailure()) return;
    jumpTo(62);
    ASSERT_TRUE(game_.framesUntil([] { return tc().arrowX != 0; }, 100));
    openCategory(LODGINGS_BUTTON);
    ASSERT_TRUE(framesUntilStep(63, 20)) << dump();
    chooseInMenu(SOCIAL_AREA_KEY_TYPE);
    ASSERT_TRUE(framesUntilStep(64, 20)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, 430);
}

// Step 59: its eight creatures appear at once on the creatures' ground,
// which the player sees, and the step ends as soon as one stands there.
TEST_F(TutorialLaterSteps, TheCreaturesAppearInSightAndEndTheirStep) {
    bringColonists();
    if (HasFatalFailure()) return;
    seeTheBaseGround();
    jumpTo(59);
    int32_t creatures = 0;
    for (const PeepRecord& p : gPeepManager.peeps)
        if ((p.state == PEEP_NEW || p.state == PEEP_LIVE) && p.dead == 0 && p.kind == CREATURE_KIND) ++creatures;
    EXPECT_EQ(creatures, 8);
    EXPECT_TRUE(framesUntilStep(60, 20)) << dump();
}

// Step 64: the layout dialog's build button takes the social area in
// hand; it is placed on seen open ground by the base.
TEST_F(TutorialLaterSteps, TheSocialAreaIsChosenInItsDialogAndPlaced) {
    bringColonists();
    if (HasFatalFailure()) return;
    seeTheBaseGround();
    jumpTo(62);
    openCategory(LODGINGS_BUTTON);
    chooseInMenu(SOCIAL_AREA_KEY_TYPE);
    ASSERT_TRUE(framesUntilStep(64, 20)) << dump();
    ASSERT_TRUE(game_.framesUntil([] { return tc().arrowX != 0; }, 100));
    // The arrow stands under the dialog's build button, pointing up at it.
    EXPECT_EQ(tc().arrowDirection, 2);
    ASSERT_TRUE(clickControl(gMainDialogWindow, OPTION_BUILD, (429 - 100) / 2, 359 - 45,
                             [] { return gInGameInterface.commandMode != 0; }));
    frames(2);
    EXPECT_EQ(gInGameInterface.commandMode, SOCIAL_AREA_ITEM);
    EXPECT_EQ(tc().arrowX, 0) << "the arrow hides once the item is chosen";
    const StructureRecord* bridge = tutorialFirstStructure(1, BRIDGE);
    placeChosenItemNear(bridge->tileX + 4, bridge->tileY + 18);
    ASSERT_TRUE(framesUntilStep(65, 100)) << dump();
    EXPECT_NE(tutorialFirstStructure(1, SOCIAL_AREA), nullptr);
    EXPECT_EQ(gInGameInterface.commandMode, 0);
    EXPECT_EQ(gMissionManager.isStructureAllowed(SOCIAL_AREA_KEY_ITEM), 0) << "all items unavailable again";
}

// Steps 65 to 67: colonist 1's panel opened with a click on the colonist,
// the friends page from the panel's control, and closed again with a click
// on the friend the arrow points at, which starts their talk.
TEST_F(TutorialLaterSteps, TheFriendsPageOpensFromThePanelAndClosesWithATalk) {
    bringColonists();
    if (HasFatalFailure()) return;
    jumpTo(65);
    ASSERT_TRUE(game_.framesUntil([] { return boxShown(); }, 100));
    const PeepRecord* first = colonist(1);
    const PeepRecord* second = colonist(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(clickPeep(*first));
    ASSERT_TRUE(framesUntilStep(66, 20)) << dump();
    EXPECT_EQ(gSideDialogWindow.shownId, 451);
    ASSERT_TRUE(game_.framesUntil([] { return tc().arrowX != 0; }, 100));
    EXPECT_EQ(tc().enableFlags[4], 0) << "the panel is free in this step";
    ASSERT_TRUE(clickControl(gSideDialogWindow, PANEL_RELATIONSHIPS, 120, 80,
                             [] { return gMainDialogWindow.shownId == 452 || tc().scriptStep > 66; }));
    ASSERT_TRUE(framesUntilStep(67, 20)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, 452);
    EXPECT_GE(second->getRelationshipScore(first->slot), 20);

    // The arrow points left at the first friend's portrait.
    ASSERT_TRUE(game_.framesUntil([] { return tc().arrowX != 0; }, 100));
    int32_t clicked = 0;
    for (const auto& at : {std::pair{20 + 30, 152 + 30}, std::pair{56 + 30, 42 + 30}}) {
        if (gMainDialogWindow.shownId != 452) break;
        game_.click(gMainDialogWindow.shown.x + at.first, gMainDialogWindow.shown.y + at.second);
        frames(1);
        ++clicked;
    }
    EXPECT_EQ(clicked, 1) << "the friend's portrait";
    ASSERT_TRUE(framesUntilStep(68, 20)) << dump();
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    EXPECT_EQ(tc().voiceLinesUnrestricted, 1);
}

// Step 69: its OK ends the lesson: the running flag 2, the locks off and
// the lesson's build items given back.
TEST_F(TutorialLaterSteps, TheLastOkEndsTheLessonWithTheItemsGivenBack) {
    jumpTo(69);
    pressOkWhenOffered();
    if (HasFatalFailure()) return;
    frames(2);
    EXPECT_EQ(gGameMode.tutorialRunning, 2);
    for (int32_t f : tc().enableFlags) EXPECT_EQ(f, 0);
    for (int32_t item : {391, 411, 446, 351, 393, 355, 353}) EXPECT_NE(gMissionManager.isStructureAllowed(item), 0) << item;
    const int32_t tick = gGameMode.gameTick;
    frames(10);
    EXPECT_GT(gGameMode.gameTick, tick) << "the mission plays on";
    EXPECT_EQ(gGameMode.tutorialRunning, 2);
}

}  // namespace
