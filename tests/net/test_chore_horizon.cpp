// The chore horizon on the loopback double, the peer's packets written by
// the test and held back as a loaded machine or network would: this
// machine runs no tick beyond the one up to which the peer has sent its
// chores, so that a delayed chore is never late; it tells its own horizon
// while held, keeps watching the peer's silence, and its own chores are
// due beyond what it promised.
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "net/packet_format.h"
#include "net_fixture.h"
#include "platform/netsession.h"

namespace {

using net_test::Bytes;

// The frame of a machine far behind its time: the regulator wants its
// most ticks.
constexpr uint32_t LONG_FRAME_MS = 1000;

Bytes horizonPacket(int32_t tick) {
    Bytes b = {HORIZON_BYTE};
    net_test::putTick(b, tick);
    return b;
}

class ChoreHorizon : public net_test::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        hostWithPeer();
        inGame(START);
        sent();
    }

    // One frame as the frame loop runs it: the ticks the regulator grants,
    // each with its due chores; how many ran.
    int32_t frame() {
        MultiplayerManager& m = gMultiplayerManager;
        gFrameTimer.elapsedMs = LONG_FRAME_MS;
        const int32_t ticks = m.computeTicksThisFrame(m.localPlayer);
        for (int32_t i = 0; i < ticks; ++i) {
            m.runDueChores();
            ++gGameMode.gameTick;
        }
        return ticks;
    }

    // The ticks of the horizons this machine sent since the last look.
    std::vector<int32_t> sentHorizons() {
        std::vector<int32_t> out;
        for (const auto& message : sent()) {
            if (message.bytes.size() != HORIZON_BYTES || message.bytes[0] != HORIZON_BYTE) continue;
            EXPECT_TRUE(message.guaranteed) << "a horizon must travel in order with the chores";
            out.push_back(message.bytes[1] | (message.bytes[2] << 8) | (message.bytes[3] << 16));
        }
        return out;
    }

    static constexpr int32_t START = 500;
};

TEST_F(ChoreHorizon, ADelayedChoreArrivesBeforeItsTickRunsHere) {
    MultiplayerManager& m = gMultiplayerManager;
    fromPeer(horizonPacket(START + 10));
    int32_t ran = 0;
    for (int32_t f = 0; f < 20; ++f) ran += frame();
    EXPECT_EQ(ran, 10) << "ticks 500 to 509 run, the peer's chores for them all in hand";
    EXPECT_EQ(gGameMode.gameTick, START + 10);
    EXPECT_GT(m.framesHeldForChores, 0u);
    // The peer's chore for tick 511, held back until now, and its next
    // horizon: the chore is in time.
    fromPeer(net_test::choreOf(CHORE_SET_PLAYER_VALUE, START + 11, {2, 5}));
    EXPECT_EQ(m.lateChoreCount, 0);
    fromPeer(horizonPacket(START + 40));
    EXPECT_GT(frame(), 0) << "the new horizon lets the ticks go on";
    EXPECT_EQ(m.lateChoreCount, 0);
}

TEST_F(ChoreHorizon, APeerThatToldNoHorizonHoldsNothingAndItsDelayedChoreIsLate) {
    // As before the horizon existed: the regulator alone lets this machine
    // run past the tick of a chore still on its way.
    MultiplayerManager& m = gMultiplayerManager;
    int32_t ran = 0;
    for (int32_t f = 0; f < 3; ++f) ran += frame();
    EXPECT_GT(ran, 11);
    fromPeer(net_test::choreOf(CHORE_SET_PLAYER_VALUE, START + 11, {2, 5}));
    EXPECT_EQ(m.lateChoreCount, 1);
    EXPECT_EQ(m.framesHeldForChores, 0u);
}

TEST_F(ChoreHorizon, AHeldMachineTellsItsOwnHorizonSoThatTheTwoNeverWaitForEachOther) {
    MultiplayerManager& m = gMultiplayerManager;
    fromPeer(horizonPacket(START + 1));
    frame();
    ASSERT_EQ(gGameMode.gameTick, START + 1);
    sent();
    EXPECT_EQ(frame(), 0);
    const std::vector<int32_t> told = sentHorizons();
    ASSERT_FALSE(told.empty()) << "held, it must tell where it stands";
    EXPECT_EQ(told.back(), gGameMode.gameTick + m.choreLatency - 1);
    EXPECT_GT(told.back(), START) << "beyond the peer's own, so that the peer can go on";
    // Told once a tick: a held frame after it sends nothing new.
    frame();
    EXPECT_TRUE(sentHorizons().empty());
}

TEST_F(ChoreHorizon, ChoresIssuedAfterAPromiseAreDueBeyondIt) {
    MultiplayerManager& m = gMultiplayerManager;
    m.choreLatency = 60;
    m.sendChoreHorizon();
    ASSERT_EQ(m.promisedHorizon, START + 59);
    // The latency falls (its decay); a chore issued now still keeps the
    // promise the peer runs by.
    m.choreLatency = 20;
    sent();
    m.choreArgs[0] = 2;
    m.choreArgs[1] = 5;
    m.issueChore(CHORE_SET_PLAYER_VALUE);
    bool found = false;
    for (const ChoreSlot& s : m.ring)
        if (s.state == CHORE_SLOT_QUEUED && s.type == CHORE_SET_PLAYER_VALUE) found = s.dueTick == START + 60;
    EXPECT_TRUE(found) << "due the tick after the promise, not at 520";
}

TEST_F(ChoreHorizon, NothingHoldsDuringATransferOrALoadNorForAPlayerGone) {
    struct Case {
        const char* what;
        int32_t phase;
        int32_t loading;
        bool dropped;
    };
    const Case cases[] = {
        {"a resynchronisation's phase", 2, 0, false},
        {"the loading hold", 0, 1, false},
        {"a dropped player", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        hostWithPeer();
        inGame(START);
        MultiplayerManager& m = gMultiplayerManager;
        fromPeer(horizonPacket(START - 50));
        m.resyncPhase = c.phase;
        m.playersLoading = c.loading;
        if (c.dropped) m.droppedFlags[2] = 1;
        EXPECT_GT(frame(), 0);
        EXPECT_EQ(m.framesHeldForChores, 0u);
    }
}

TEST_F(ChoreHorizon, AHeldMachineStillDropsAPeerThatFellSilent) {
    MultiplayerManager& m = gMultiplayerManager;
    fromPeer(horizonPacket(START));
    frame();
    // The peer says nothing more: past a minute the departure is issued,
    // and the ticks it is due at run again.
    for (int32_t second = 0; second < 70 && m.droppedFlags[2] == 0; ++second) {
        clock.ms += 1000;
        EXPECT_EQ(frame(), 0);
    }
    ASSERT_NE(m.droppedFlags[2], 0u) << "the silence watch runs while held";
    int32_t ran = 0;
    for (int32_t f = 0; f < 10; ++f) ran += frame();
    EXPECT_GT(ran, 0);
}

}  // namespace
