// The notice of a launched fly and the markers of builds ordered in a
// network game: the local machine's own clocks beside the world tick.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "net/multiplayer_manager.h"
#include "ui/game_states.h"
#include "world/timed_markers.h"

namespace {

// Puts the five globals these tests share back to their start state both before and after a test.
// The table-driven tests also call SetUp() by hand, because gtest runs it once per test and not
// once per row.
struct NoticeAndMarkers : testing::Test {
    void SetUp() override {
        gGameMode.reset();
        gMultiplayerManager.reset();
        gNoticeTimer.reset();
        gTimedMarkerList.reset();
        gFullRedrawRequested = 0;
    }
    void TearDown() override {
        gGameMode.reset();
        gMultiplayerManager.reset();
        gNoticeTimer.reset();
        gTimedMarkerList.reset();
        gFullRedrawRequested = 0;
    }
};

// The ticks (counted from 1) on which the notice asked for a redraw.
std::vector<int32_t> redrawTicks(int32_t ticks, const std::function<void(int32_t)>& before = {}) {
    // The flag is zeroed after `before` and ahead of tick(), so a redraw asked for by a restart
    // inside `before` is not counted. What remains in the flag was set by the tick itself.
    std::vector<int32_t> seen;
    for (int32_t t = 1; t <= ticks; ++t) {
        if (before) before(t);
        gFullRedrawRequested = 0;
        gNoticeTimer.tick();
        if (gFullRedrawRequested != 0) seen.push_back(t);
    }
    return seen;
}

TEST_F(NoticeAndMarkers, TheNoticeRunsFourHundredTicksBetweenItsTwoRedraws) {
    struct Case {
        const char* what;
        int32_t gameKind;
        std::function<void(int32_t)> duringTicks;
        bool redrawAtStart;
        std::vector<int32_t> redraws;
        int32_t countdownAfter;
    };
    const Case cases[] = {
        {"a launch: the second redraw on the 400th tick", 0, {}, true, {400}, 0},
        {"a second launch at tick 100 starts again at 400", 0,
         [](int32_t t) {
             // Runs ahead of tick 101, when 100 ticks have passed. The restarted countdown then
             // covers ticks 101 to 500, which is why the row expects its one redraw on 500 and
             // none on 400.
             if (t == 101) gNoticeTimer.startForFly(0);
         },
         true, {500}, 0},
        {"the tutorial starts none", 3, {}, false, {}, 0},
        {"kind 6 starts none", 6, {}, false, {}, 0},
        {"kind 6 clears a running one without a redraw", 0,
         [](int32_t t) {
             // The kind changes ahead of tick 50, with the countdown still running. The row
             // expects the countdown to end at 0 with no redraw.
             if (t == 50) gGameMode.gameKind = 6;
         },
         true, {}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gGameMode.gameKind = c.gameKind;
        gNoticeTimer.startForFly(0);
        EXPECT_EQ(gFullRedrawRequested != 0, c.redrawAtStart) << c.what;
        EXPECT_EQ(gNoticeTimer.countdown, c.redrawAtStart ? NOTICE_TICKS : 0) << c.what;
        // 600 ticks outlast the latest expected redraw, on tick 500, so a repeated redraw after it
        // would show up in the list as well.
        EXPECT_EQ(redrawTicks(600, c.duringTicks), c.redraws) << c.what;
        EXPECT_EQ(gNoticeTimer.countdown, c.countdownAfter) << c.what;
    }
}

TEST_F(NoticeAndMarkers, TheNoticeNamesItsFlyBySlotAndSerial) {
    buildFlyTypeDefinitions();
    gFlyPool.reset();
    const int32_t fly = gFlyPool.createFlyAt(1, 100, 100, 8, 21, 0);
    // Slot 0 means no fly was made, so the test must stop here before flyInSlot() is dereferenced
    // below.
    ASSERT_NE(fly, 0);
    gNoticeTimer.startForFly(fly);
    EXPECT_EQ(gNoticeTimer.flyIndex, fly);
    EXPECT_EQ(static_cast<uint32_t>(gNoticeTimer.flySerial), gFlyPool.flyInSlot(fly)->serial);
    // The fixture does not reset the fly pool, so this test empties it itself at both ends.
    gFlyPool.reset();
}

TEST_F(NoticeAndMarkers, MarkersLiveUntilTheirCommandIsFiveTicksPastDue) {
    struct Case {
        const char* what;
        int32_t sessionOpen;
        int32_t adds;
        int32_t expireAtTick;
        int32_t expectedInUse;
    };
    const Case cases[] = {
        {"at tick 1014 the marker of tick 1000 stays", 1, 1, 1014, 1},
        {"at 1015 it is gone", 1, 1, 1015, 0},
        {"a first expiry later than 1015 frees it too", 1, 1, 1200, 0},
        {"a 21st marker is dropped", 1, 21, 1000, 20},
        {"outside a network game nothing is added", 0, 3, 1000, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // Session, latency and tick must be in place before add(). A marker's expiry is fixed when
        // it is added: 1000 + 10 + 5 = 1015.
        gMultiplayerManager.sessionOpen = c.sessionOpen;
        gMultiplayerManager.choreLatency = 10;
        gGameMode.gameTick = 1000;
        // Items count up from 400, so each added marker has a nonzero buildItem and is counted
        // below. With 21 adds the last would be item 420, and 20 remain.
        for (int32_t i = 0; i < c.adds; ++i) gTimedMarkerList.add(100 + i, 200, 400 + i, 3);
        gGameMode.gameTick = c.expireAtTick;
        gTimedMarkerList.expire();
        int32_t inUse = 0;
        for (const TimedMarker& m : gTimedMarkerList.markers) inUse += m.buildItem != 0 ? 1 : 0;
        EXPECT_EQ(inUse, c.expectedInUse) << c.what;
    }
    // The first marker's words, and the 21st nowhere.
    const TimedMarker& first = gTimedMarkerList.markers[0];
    // The last row ran without a session, so the first marker is still free here.
    EXPECT_EQ(first.buildItem, 0);
    SetUp();
    gMultiplayerManager.sessionOpen = 1;
    gMultiplayerManager.choreLatency = 10;
    gGameMode.gameTick = 1000;
    gTimedMarkerList.add(120, 130, 442, 1);
    EXPECT_EQ(first.tileX, 120);
    EXPECT_EQ(first.tileY, 130);
    EXPECT_EQ(first.buildItem, 442);
    EXPECT_EQ(first.size, 1);
    EXPECT_EQ(first.expiryTick, 1015);
}

TEST_F(NoticeAndMarkers, OutsideANetworkGameExpiryLeavesMarkersAlone) {
    gMultiplayerManager.sessionOpen = 1;
    gGameMode.gameTick = 10;
    gTimedMarkerList.add(1, 2, 400, 3);
    // The marker is added while the session is open, then the session closes and the tick goes far
    // past its expiry. expire() must still keep it; clear() frees it by zeroing buildItem.
    gMultiplayerManager.sessionOpen = 0;
    gGameMode.gameTick = 5000;
    gTimedMarkerList.expire();
    EXPECT_EQ(gTimedMarkerList.markers[0].buildItem, 400);
    gTimedMarkerList.clear();
    EXPECT_EQ(gTimedMarkerList.markers[0].buildItem, 0);
    EXPECT_EQ(gTimedMarkerList.markers[0].tileX, 1) << "clearing leaves the other words";
}

}  // namespace
