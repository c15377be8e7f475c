// The objective bar and list in a real window on a bare X server, at 1024 x
// 768: the sample campaign's first mission started as a restart starts it,
// without its briefing, shows the map around the player's base and the
// bar's icons; the pointer on an icon shows its objective's text; the
// credits the win asks for, paid in, make its icon flash and complete; and
// the bridge's objectives page lists the objectives' texts.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "screens/bridge_screen.h"
#include "screens/front_end_screens.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/campaign_writer.h"
#include "ui/dialog_window.h"
#include "window_game.h"
#include "world/map_view.h"

namespace {

using platform::EventKind;
using windowtest::Box;
using windowtest::ScreenShot;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t GAME = 14;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t GLOW = 0xDA9E5D;  // the tooltips' and the list's headings
// The bar's icons stand in a 63-pixel box this far into their place.
constexpr int ICON_X = 77;
constexpr int ICON_Y = 6;
constexpr int ICON = 63;

void send(EventKind kind, int32_t x, int32_t y, uint16_t key = 0) {
    platform::Event event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.virtualKey = key;
    windowProcedure(event);
    windowtest::runFrames(1);
}

// The share of pixels darker than a faint grey.
double blackShare(const ScreenShot& s, const Box& b) {
    int dark = 0, total = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
            ++total;
            const uint32_t p = s.at(x, y);
            if ((p >> 16 & 0xFF) < 16 && (p >> 8 & 0xFF) < 16 && (p & 0xFF) < 16) ++dark;
        }
    return total == 0 ? 1 : static_cast<double>(dark) / total;
}

double textShare(const ScreenShot& s, const Box& box) {
    return windowtest::shareOfColour(s, box, WHITE, 40) + windowtest::shareOfColour(s, box, GLOW, 40);
}

MissionManager& m() { return gMissionManager; }

class ObjectivesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!game_.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        gDisplay.displaySize = DISPLAY_1024X768;
        game_.startUp(CommandLine{});
        windowtest::runFrames(1);
        gEdgeScroll.speedBasis = 0;
        // The campaign's first mission as a restart that skips the briefing
        // starts it.
        m().skipBriefing = 1;
        ASSERT_TRUE(startDemoCampaign());
        ASSERT_TRUE(windowtest::reachState(GAME)) << "state " << gGameMode.state;
        windowtest::runFrames(10);
    }
    void TearDown() override { game_.stop(); }

    // The 63-pixel box the bar takes the pointer in for a slot's icon;
    // false when the slot is not drawn.
    static bool iconBox(int32_t slot, Box* box) {
        const ObjectiveSlot& s = m().objectiveBar.slots[slot];
        if (s.icon == 0 || s.drawnX < 0 || s.state == OBJECTIVE_HIDDEN) return false;
        // The bar's origin is (61, -10) from the view's screen origin,
        // which the window shows at its top left.
        const int x = 61 + s.drawnX + ICON_X;
        const int y = -10 + s.drawnY + ICON_Y;
        *box = Box{x, y, x + ICON, y + ICON};
        return true;
    }
    // The slot of the win event's credits condition.
    static int32_t creditsSlot() {
        for (int32_t i = 0; i < OBJECTIVE_DEADLINE_SLOT; ++i) {
            const ObjectiveSlot& s = m().objectiveBar.slots[i];
            if (s.icon == 0 || s.event < 0) continue;
            const EventCondition& c = m().events[s.event].conditions[i];
            if (c.type == CONDITION_CREDITS) return i;
        }
        return -1;
    }

    windowtest::WindowGame game_;
};

TEST_F(ObjectivesWindow, TheBarShowsItsIconsOverTheMapAndTheCreditsIconCompletes) {
    // A start that skips the briefing opens the game with the interface
    // hidden, the bar with it; the tab key brings both back.
    ScreenShot hidden;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &hidden));
    const std::string hiddenShot = windowtest::keepShot(game_.screenFile(), "objectives_hidden");
    ASSERT_TRUE(gGameMode.isInterfaceHidden()) << "see " << hiddenShot;
    send(EventKind::KeyDown, 0, 0, platform::VK_TAB);
    send(EventKind::KeyUp, 0, 0, platform::VK_TAB);
    ASSERT_TRUE(windowtest::until([] { return !gGameMode.isInterfaceHidden() && !gGameMode.requestPending(); }));
    windowtest::runFrames(4);
    // The bar's row along the top of the view: its icons over the map.
    const Box row{0, 0, 61 + ICON_X + 11 * OBJECTIVE_ICON_SPACING, 60};
    ScreenShot game;
    const bool seen = windowtest::shootUntil(game_.screenFile(), &game, [&](const ScreenShot& s) {
        return windowtest::changedShare(hidden, s, row) > 0.05 && blackShare(s, row) < 0.95;
    });
    const std::string gameShot = windowtest::keepShot(game_.screenFile(), "objectives_bar");
    EXPECT_TRUE(seen) << "changed " << windowtest::changedShare(hidden, game, row) << ", black " << blackShare(game, row)
                      << "; see " << hiddenShot << " and " << gameShot;

    // The bar's icons, one for each condition of the win event.
    const int32_t credits = creditsSlot();
    ASSERT_GE(credits, 0) << "the credits of the win are on the bar";
    ASSERT_LT(gGameSession.players[MISSION_PLAYER].credits, support::SAMPLE_WIN_CREDITS) << "the win's credits are not there yet";

    // The pointer where the bar takes it for the credits' icon: after the
    // hint, its objective's title and figures in the tooltip's colour
    // beside the pointer.
    Box icon{};
    ASSERT_TRUE(iconBox(credits, &icon));
    const int mx = (icon.left + icon.right) / 2, my = (icon.top + icon.bottom) / 2;
    send(EventKind::MouseMove, mx, my);
    ASSERT_TRUE(m().objectiveBar.isMouseOverIcon()) << "the pointer at " << mx << "," << my;
    const Box tooltip{mx + 28, my + 28, mx + 330, my + 90};
    ScreenShot hover;
    const bool told = windowtest::shootUntil(game_.screenFile(), &hover, [&](const ScreenShot& s) {
        return windowtest::shareOfColour(s, tooltip, GLOW, 24) > 0.01;
    });
    const std::string hoverShot = windowtest::keepShot(game_.screenFile(), "objectives_tooltip");
    EXPECT_TRUE(told) << "tooltip " << windowtest::shareOfColour(hover, tooltip, GLOW, 24) << "; see " << hoverShot;
    EXPECT_LT(windowtest::shareOfColour(game, tooltip, GLOW, 24), 0.002) << "see " << gameShot;
    send(EventKind::MouseMove, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);

    // The credits the win asks for paid in: the icon flashes, completes and
    // leaves the bar.
    gGameSession.players[MISSION_PLAYER].credits = support::SAMPLE_WIN_CREDITS;
    const ObjectiveSlot& slot = m().objectiveBar.slots[credits];
    ASSERT_TRUE(windowtest::until([&] { return slot.state == OBJECTIVE_FLASH || slot.done != 0; }))
        << "state " << slot.state;
    ASSERT_TRUE(windowtest::until([&] { return slot.state == OBJECTIVE_HIDDEN; }, 60))
        << "state " << slot.state << ", timer " << slot.timer;
    EXPECT_NE(slot.done, 0);
    ScreenShot completed;
    const bool gone = windowtest::shootUntil(game_.screenFile(), &completed, [&](const ScreenShot& s) {
        return windowtest::changedShare(game, s, row) > 0.01;
    });
    const std::string completedShot = windowtest::keepShot(game_.screenFile(), "objectives_completed");
    EXPECT_TRUE(gone) << "changed " << windowtest::changedShare(game, completed, row) << "; see " << gameShot
                      << " and " << completedShot;
}

TEST_F(ObjectivesWindow, TheBridgesObjectivesPageListsTheObjectivesTexts) {
    ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
    openBridgeScreen(BRIDGE_PAGE_OBJECTIVES, 0);
    ASSERT_TRUE(windowtest::until([] { return gMainDialogWindow.shownId == BRIDGE_DIALOG; }));
    ASSERT_EQ(gBridgeScreen.page, BRIDGE_PAGE_OBJECTIVES);
    const DialogDef& d = gMainDialogWindow.shown;
    // The list's header and lines from the page's text origin.
    const Box list{d.x + 290, d.y + 80, d.x + d.w - 10, d.y + d.h - 20};
    ScreenShot shot;
    const bool listed = windowtest::shootUntil(game_.screenFile(), &shot, [&](const ScreenShot& s) {
        return textShare(s, list) > 0.001 && windowtest::changedShare(before, s, list) > 0.01;
    });
    const std::string saved = windowtest::keepShot(game_.screenFile(), "objectives_list");
    EXPECT_TRUE(listed) << "text " << textShare(shot, list) << ", changed " << windowtest::changedShare(before, shot, list)
                        << "; see " << saved;
    EXPECT_GT(m().objectivesListed, 0u) << "see " << saved;
}

}  // namespace
