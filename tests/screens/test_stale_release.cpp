// The press that starts a mission, on the briefing or the crew choice, is
// released over the map of the mission it opened: the map takes that
// release for no click, as the player made none on it. A click of the
// player's own at the same point acts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/events.h"
#include "screens/in_game_interface.h"
#include "session/briefing_screen.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "support/map_picks.h"
#include "support/player_steps.h"
#include "support/structure_finds.h"
#include "ui/dialog_window.h"

namespace {

constexpr int32_t PLAYER = 1;
constexpr int32_t SOLAR_PLANT = 6;
constexpr int32_t PLAY_SCREEN = 121;
constexpr int32_t CREW_SCREEN = 119;
constexpr int32_t GAME = 14;
constexpr int ENOUGH_FRAMES = 600;

// What a click on the map may change: the screen, its dialogs, the
// selection and the chores issued.
struct Reaction {
    int32_t state, mainDialog, sideDialog, popupDialog, selected, commandMode;
    uint32_t lastChore;
    bool operator==(const Reaction&) const = default;
};

Reaction reaction() {
    uint32_t lastChore = 0;
    for (const ChoreSlot& c : gMultiplayerManager.ring) lastChore = std::max(lastChore, c.sequence);
    return Reaction{gGameMode.state,         gMainDialogWindow.shownId, gSideDialogWindow.shownId,
                    gPopupDialogWindow.shownId, gPeepManager.selectedPeep, gInGameInterface.commandMode,
                    lastChore};
}

std::string shown(const Reaction& r) {
    return "state " + std::to_string(r.state) + ", dialogs " + std::to_string(r.mainDialog) + "/" +
           std::to_string(r.sideDialog) + "/" + std::to_string(r.popupDialog) + ", selected " +
           std::to_string(r.selected) + ", mode " + std::to_string(r.commandMode) + ", chore " +
           std::to_string(r.lastChore);
}

class StaleRelease : public ::testing::Test, protected support::PlayerSteps {
protected:
    static void SetUpTestSuite() { written_ = kit_.write(); }
    static void TearDownTestSuite() { kit_.clear(); }
    void SetUp() override { ASSERT_TRUE(written_); }
    void TearDown() override { end(); }

    // A point of the work area pressed, the button kept down.
    void pressAndHold(int32_t x, int32_t y) {
        game.post(platform::EventKind::MouseMove, gDisplay.originX + x, gDisplay.originY + y);
        frames(1);
        game.post(platform::EventKind::LeftDown, gDisplay.originX + x, gDisplay.originY + y);
        frames(1);
    }

    static inline support::KitOnce kit_;
    static inline bool written_ = false;
};

TEST_F(StaleRelease, TheReleaseOfThePressThatStartedTheMissionIsNoClickOnTheMap) {
    begin(kit_.path());
    toTheMainScreen();
    if (HasFatalFailure()) return;
    clickArea(163, 464);
    ASSERT_TRUE(reach(PLAY_SCREEN)) << "state " << gGameMode.state;
    clickArea(79, 26);
    ASSERT_TRUE(reach(BRIEFING_STATE)) << "state " << gGameMode.state;
    ASSERT_TRUE(game.framesUntil(
        [] { return gBriefing.introStep == INTRO_DONE && gBriefing.tabsShown >= gBriefing.pageCount; }, ENOUGH_FRAMES));
    // The briefing's start, or with a crew to choose the crew choice's
    // continue once its first member is bought: pressed and held.
    if (gMissionManager.crewChoice != 0) {
        clickArea(724 + 20, 550 + 10);
        ASSERT_TRUE(reach(CREW_SCREEN)) << "state " << gGameMode.state;
        clickArea(40 + 80 * 2 + 30, 20 + 30);
        pressAndHold(640 + 20, 550 + 10);
    } else {
        pressAndHold(724 + 20, 550 + 10);
    }
    ASSERT_TRUE(reach(GAME)) << "state " << gGameMode.state;
    ASSERT_EQ(gMissionManager.result, RESULT_RUNNING);

    // Still held, the pointer goes to the power plant of the base, where
    // the map picks it, and the button comes up there.
    const int32_t plant = support::firstStructureOfType(PLAYER, SOLAR_PLANT);
    ASSERT_NE(plant, 0) << "player 1's power plant";
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(support::structurePoint(game, plant, &sx, &sy)) << "no point picks the plant";
    ASSERT_NE(gMouseInput.leftDown, 0u) << "the start's press is still held";
    const Reaction before = reaction();
    game.post(platform::EventKind::LeftUp, sx, sy);
    frames(3);
    EXPECT_EQ(reaction(), before) << "the start's release acted on the map: " << shown(before) << " became "
                                  << shown(reaction());

    // The player's own click there is a click on the plant.
    game.click(sx, sy);
    frames(2);
    EXPECT_NE(reaction(), before) << "a click on the plant changed nothing: " << shown(reaction());
}

}  // namespace
