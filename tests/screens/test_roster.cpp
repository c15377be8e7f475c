// The colonist roster along the bottom right of the game screens: which
// colonists it shows, how far apart, and what a click on an icon does.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "screen_world.h"
#include "screens/in_game_interface.h"
#include "screens/in_game_screens.h"
#include "screens/interface_clicks.h"
#include "session/game_session.h"
#include "support/sprite_recorder.h"
#include "ui/dialog_window.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;
using support::SpriteCall;

// Kind 1 plays cast member 3; kind 2's cast is set per case.
constexpr int32_t KIND = 1;
constexpr int32_t OTHER_KIND = 2;

// Sets up an 800 x 600 game screen for player 1 with an empty roster. A case fills it through
// enrol(), draws it with drawColonistRoster() and reads the recorded sprites back through icons().
// A case that draws more than once clears the recorder in between if it counts icons again.
class Roster : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        gDisplay.displaySize = DISPLAY_800X600;
        gDisplay.modeWidth = 800;
        gDisplay.modeHeight = 600;
        gMapView.screenOriginX = 0;
        gMapView.screenOriginY = 0;
        gPeepManager.characterTemplates[KIND - 1].words[TEMPLATE_PARAM_CAST_INDEX] = 3;
        PlayerRecord& p = gGameSession.players[1];
        // An entry of 0 is an empty place, which is why enrol() checks that it never gets slot 0.
        // Emptying the list here means that the icons drawn come from the case's own colonists.
        std::fill(std::begin(p.roster), std::end(p.roster), int16_t{0});
        quietMouse();
        // Off the screen, so that no icon counts as hovered: a hovered one shows the next image, 8
        // instead of 7 for cast member 3.
        gMouseInput.x = -100;
        gMouseInput.y = -100;
        // After the reset, which puts the store's entry points back.
        recorder.emplace();
    }
    // n colonists of the kind in roster slots from `first` on.
    std::vector<int32_t> enrol(int32_t n, int32_t kind = KIND, int32_t first = 0) {
        std::vector<int32_t> slots;
        PlayerRecord& p = gGameSession.players[1];
        for (int32_t i = 0; i < n; ++i) {
            const int32_t s = SmallWorld::placePeep(kind, 200 + i, 250);
            EXPECT_NE(s, 0);
            p.roster[first + i] = static_cast<int16_t>(s);
            // The serial has to go in with the slot: an entry whose serial differs from its
            // colonist's is not drawn.
            p.rosterSerials[first + i] = gPeepManager.peepInSlot(s)->serial;
            slots.push_back(s);
        }
        return slots;
    }
    // The roster sprites in the order drawn, which runs from the right edge leftwards: element 0
    // is the rightmost icon.
    std::vector<SpriteCall> icons() const {
        std::vector<SpriteCall> out;
        for (const SpriteCall& c : recorder->calls)
            if (c.set == SET_ROSTER_ICONS) out.push_back(c);
        return out;
    }
    std::optional<support::SpriteRecorder> recorder;
};

// The two counts sit on either side of the limit at 800 x 600. Both rows start at x 745: fifteen
// icons 40 apart end at 745 - 14 x 40 = 185, sixteen 30 apart at 745 - 15 x 30 = 295.
TEST_F(Roster, SixteenColonistsStandThirtyApartFifteenForty) {
    for (int32_t n : {15, 16}) {
        SCOPED_TRACE(n);
        PlayerRecord& p = gGameSession.players[1];
        std::fill(std::begin(p.roster), std::end(p.roster), int16_t{0});
        enrol(n);
        recorder->calls.clear();
        drawColonistRoster();
        const std::vector<SpriteCall> drawn = icons();
        ASSERT_EQ(drawn.size(), static_cast<size_t>(n));
        const int32_t spacing = n > 15 ? 30 : 40;
        EXPECT_EQ(drawn[0].x, 800 - 40 - 15);
        EXPECT_EQ(drawn[0].y, 600 - 40 - 15);
        for (size_t i = 1; i < drawn.size(); ++i) EXPECT_EQ(drawn[i - 1].x - drawn[i].x, spacing);
        recorder->calls.clear();
    }
}

// The spacing depends on the display as well as on the count, so the sixteen that close up at 800
// x 600 keep the wide spacing here.
TEST_F(Roster, OnALargerDisplaySixteenStillStandForty) {
    gDisplay.displaySize = DISPLAY_1024X768;
    gDisplay.modeWidth = 1024;
    gDisplay.modeHeight = 768;
    enrol(16);
    drawColonistRoster();
    const std::vector<SpriteCall> drawn = icons();
    ASSERT_EQ(drawn.size(), 16u);
    EXPECT_EQ(drawn[0].x - drawn[1].x, 40);
}

// Four of the six entries are spoiled, each in one way, which leaves the icons of roster places 4
// and 5.
TEST_F(Roster, OnlyLiveColonistsWithTheirSerialAndACastShow) {
    const std::vector<int32_t> shown = enrol(6);
    PlayerRecord& p = gGameSession.players[1];
    p.rosterSerials[0] += 1;                                    // stale
    gPeepManager.peepInSlot(shown[1])->dead = 1;                // dead
    gPeepManager.peepInSlot(shown[2])->activity = 297;          // cold sleep
    gPeepManager.peepInSlot(shown[3])->activity = 299;          // gone
    for (int32_t cast : {0, 21}) {
        SCOPED_TRACE(cast);
        gPeepManager.characterTemplates[OTHER_KIND - 1].words[TEMPLATE_PARAM_CAST_INDEX] = cast;
        // Both passes write the same place, 10. The count stays at two for cast 0 and for cast 21,
        // so neither value gets an icon.
        enrol(1, OTHER_KIND, 10);
        recorder->calls.clear();
        drawColonistRoster();
        const std::vector<SpriteCall> drawn = icons();
        ASSERT_EQ(drawn.size(), 2u);
        // Cast member 3 in state 0: image 3 x 2 + 1.
        EXPECT_EQ(drawn[0].image, 7);
    }
}

TEST_F(Roster, IconsPastTheLeftEdgeAreNotDrawn) {
    enrol(40);
    drawColonistRoster();
    const std::vector<SpriteCall> drawn = icons();
    // 30 px apart from x 760: the 28th box lies wholly left of the screen.
    ASSERT_EQ(drawn.size(), 27u);
    // A sprite stands 15 left of its box. The 27th box starts at 760 - 26 x 30 = -20, its sprite
    // at -35, and -35 + 15 + 30 = 10 is still on the screen.
    EXPECT_GT(drawn.back().x + 15 + 30, 0);
}

TEST_F(Roster, AClickSelectsAColonistAndOnItsOpenPanelCentresTheView) {
    const std::vector<int32_t> slots = enrol(2);
    // The second icon's box: 40 x 36 at (720 - 5, 557).
    gMouseInput.x = 720;
    gMouseInput.y = 570;
    gMouseInput.leftReleased = 1;
    drawColonistRoster();
    EXPECT_EQ(gPeepManager.selectedPeep, slots[1]);
    EXPECT_EQ(gPeepManager.selectedPeepSerial, gPeepManager.peepInSlot(slots[1])->serial);
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
    EXPECT_EQ(gInGameInterface.colonistPanel, 1);
    EXPECT_EQ(gGameMode.requestedState, 14);
    EXPECT_EQ(gMouseInput.leftReleased, 0u) << "the click is consumed";
    EXPECT_EQ(icons().back().image, 3 * 2 + 1 + 1) << "the hovered icon";

    gMapView.scrollX = 64;
    gMapView.scrollY = 16;
    const int32_t beforeX = gMapView.scrollX;
    const int32_t beforeY = gMapView.scrollY;
    // The first draw consumed the release, so the second click has to be set again. The pointer
    // has not moved; what differs is that the colonist is now selected with its panel open.
    gMouseInput.leftReleased = 1;
    drawColonistRoster();
    EXPECT_EQ(gPeepManager.selectedPeep, slots[1]);
    EXPECT_TRUE(gMapView.scrollX != beforeX || gMapView.scrollY != beforeY) << "the view centres on the colonist";
}

// These three would show without the flag, so the empty list is the tutorial's doing.
TEST_F(Roster, TheTutorialHidesTheRoster) {
    enrol(3);
    gGameMode.tutorialRunning = 1;
    drawColonistRoster();
    EXPECT_TRUE(icons().empty());
}

}  // namespace
