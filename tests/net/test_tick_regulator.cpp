// The tick-rate regulator: the ticks of a frame from its time, the rate a
// lead over the slowest player leaves, the latency's floor, rise and decay.
#include <gtest/gtest.h>

#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "net_fixture.h"
#include "support/game_reset.h"

namespace {

using namespace net_test;

// One frame: the time it took and the carry it started with, then the ticks and the carry that
// must come out. perTickMs is how long a tick has been taking to compute, which limits the
// catching up.
struct FrameCase {
    const char* what;
    int32_t rate;
    int32_t factor;
    int32_t carryBefore;
    uint32_t frameMs;
    uint32_t perTickMs;  // the previous frame's ticks, each
    int32_t ticks;
    int32_t carryAfter;
};

TEST(TickRegulator, AFramesTimeBecomesTicksWithItsCarryAndTheCatchUpCapped) {
    // At rate 20 a tick lasts 1000 / 20 = 50 ms, so 120 ms give 2 ticks and carry 20. 600 ms would
    // make 12, but 11 is the cap and the rest is dropped. For 160 ms the cost of a tick decides:
    // at 60 ms 2 ticks, at 40 ms 3 without a carry, at 10 ms 3 with the 10 ms kept.
    const FrameCase cases[] = {
        {"120 ms at rate 20", 20, 1, 0, 120, 5, 2, 20},
        {"600 ms at rate 20", 20, 1, 0, 600, 5, 11, 0},
        {"a short frame carries its time", 20, 1, 0, 30, 5, 0, 30},
        {"and the next one ticks", 20, 1, 30, 30, 5, 1, 10},
        {"ticks slower than their length: 2", 20, 1, 0, 160, 60, 2, 0},
        {"ticks of most of their length: 3", 20, 1, 0, 160, 40, 3, 0},
        {"fast ticks catch up", 20, 1, 0, 160, 10, 3, 10},
        {"fast speed: a tenth of the length", 40, 10, 0, 20, 100, 10, 0},
        {"a negative factor lengthens the tick", 20, -2, 0, 100, 5, 1, 0},
        {"a rate of 0 is taken as 1", 0, 1, 0, 999, 5, 0, 999},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        support::resetGame();
        MultiplayerManager& m = gMultiplayerManager;
        gGameMode.gameRunning = 1;
        gGameMode.gameTick = 77;
        gGameMode.tickRate = c.rate;
        gGameMode.gameSpeedFactor = c.factor;
        gGameMode.averageTickMs = c.perTickMs;
        gFrameTimer.elapsedMs = c.frameMs;
        m.regulatorCarryMs = c.carryBefore;
        EXPECT_EQ(m.computeTicksThisFrame(1), c.ticks);
        EXPECT_EQ(m.regulatorCarryMs, c.carryAfter);
        EXPECT_EQ(m.fastestKnownTick, 77) << "alone, chores fall due at the own tick";
    }
    support::resetGame();
    // Without a running game the elapsed 500 ms are ignored and the carry keeps its 12, neither
    // added to nor cleared.
    gGameMode.gameRunning = 0;
    gFrameTimer.elapsedMs = 500;
    gMultiplayerManager.regulatorCarryMs = 12;
    EXPECT_EQ(gMultiplayerManager.computeTicksThisFrame(1), 0) << "no game, no ticks";
    EXPECT_EQ(gMultiplayerManager.regulatorCarryMs, 12);
}

// own and slowest are the reported ticks of the two machines, and the displayed lead is their
// difference, which is negative when this machine is behind.
struct LeadCase {
    const char* what;
    int32_t own;
    int32_t slowest;
    int32_t latency;
    int32_t waitRate;
    int32_t loadTick;
    int32_t rate;
    int32_t displayedLead;
};

TEST(TickRegulator, ALeadOverTheSlowestPlayerSlowsThisMachineDownToTheWaitRate) {
    // With latency 35 the rates fit 40 minus two thirds of the lead beyond 5, the subtracted part
    // rounded down: lead 20 gives 40 - 10 = 30 and lead 43 gives 40 - 25 = 15. A lead of 100 with
    // latency 20 falls to the wait rate, held between 1 and 40. After a load at tick 1000 the
    // other machine counts as still there at 1004 and as moving at 1005.
    const LeadCase cases[] = {
        {"lead 6", 1006, 1000, 35, 1, 0, 40, 6},
        {"lead 7", 1007, 1000, 35, 1, 0, 39, 7},
        {"lead 8", 1008, 1000, 35, 1, 0, 38, 8},
        {"lead 10", 1010, 1000, 35, 1, 0, 37, 10},
        {"lead 20", 1020, 1000, 35, 1, 0, 30, 20},
        {"lead 35", 1035, 1000, 35, 1, 0, 20, 35},
        {"lead 43", 1043, 1000, 35, 1, 0, 15, 43},
        {"lead 100 past the latency: a tick a second", 1100, 1000, 20, 1, 0, 1, 100},
        {"and 40 while a departure is pending", 1100, 1000, 20, 41, 0, 40, 100},
        {"a wait rate below 1 is raised to 1", 1100, 1000, 20, -39, 0, 1, 100},
        {"lead 5 keeps the session's rate", 1005, 1000, 35, 1, 0, 40, 5},
        {"behind keeps it too", 1000, 1004, 35, 1, 0, 40, -4},
        {"the other machine has not left the load tick", 1010, 1004, 35, 1, 1000, 1, 6},
        {"it has: the lead rule", 1013, 1005, 35, 1, 1000, 38, 8},
    };
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        support::resetGame();
        MultiplayerManager& m = gMultiplayerManager;
        m.sessionOpen = 1;
        m.networkIds[1] = 11;
        m.networkIds[2] = 12;
        m.localPlayer = 1;
        m.reportedTick[1] = c.own;
        m.reportedTick[2] = c.slowest;
        m.choreLatency = c.latency;
        m.waitRate = c.waitRate;
        gGameMode.lastLoadTick = c.loadTick;
        gGameMode.gameRunning = 1;
        gGameMode.gameTick = c.own;
        gGameMode.tickRate = 10;
        gGameMode.gameSpeedFactor = 10;
        // No time passes, so the call settles the rate and the lead without the frame's length
        // playing a part.
        gFrameTimer.elapsedMs = 0;
        m.computeTicksThisFrame(1);
        // In a session the configured speed and the fast factor do not count.
        EXPECT_EQ(m.rateThisFrame, c.rate);
        EXPECT_EQ(gGameMode.gameSpeedFactor, 1);
        EXPECT_EQ(m.displayedLead, c.displayedLead);
        EXPECT_EQ(m.fastestKnownTick, c.own > c.slowest ? c.own : c.slowest);
    }
    // The session's own rate stands when nobody leads.
    support::resetGame();
    MultiplayerManager& m = gMultiplayerManager;
    m.sessionOpen = 1;
    m.sessionTickRate = 25;
    m.localPlayer = 1;
    gGameMode.gameRunning = 1;
    // Rate 25 makes a tick of 1000 / 25 = 40 ms, so this frame is exactly one tick with nothing to
    // carry.
    gFrameTimer.elapsedMs = 40;
    EXPECT_EQ(m.computeTicksThisFrame(1), 1);
    EXPECT_EQ(m.rateThisFrame, 25);
    EXPECT_EQ(m.regulatorCarryMs, 0);
}

TEST(TickRegulator, EverySeventhStatusTheLatencyDecaysToTheFloorOfTheSlowestLink) {
    struct Case {
        int32_t halfTickDifference;
        int32_t latencyBefore;
        int32_t latencyAfter;
    };
    // The latency falls by one, 40 to 39, but not below a floor set by the slowest link. From 10
    // the floor lifts it at once: to 20 for differences of 0 and 1, and to 50 for 24 and 30.
    for (const Case& c : {Case{30, 10, 50}, Case{1, 10, 20}, Case{2, 10, 25}, Case{0, 10, 20}, Case{24, 10, 50},
                          Case{10, 10, 37}, Case{1, 40, 39}}) {
        SCOPED_TRACE(c.halfTickDifference);
        support::resetGame();
        MultiplayerManager& m = gMultiplayerManager;
        m.sessionOpen = 1;
        m.localPlayer = 1;
        m.networkIds[2] = 12;
        m.pingRecords[2].averageHalfTickDifference = c.halfTickDifference;
        m.choreLatency = c.latencyBefore;
        m.lagEstimate = 3;
        // Starting at 5, the first send is the sixth and changes nothing. The second is the
        // seventh: it lowers latency and lag estimate and starts the count again at 0.
        m.statusCounter = 5;
        m.sendStatusAndDecay();
        EXPECT_EQ(m.choreLatency, c.latencyBefore) << "six sends leave it";
        m.sendStatusAndDecay();
        EXPECT_EQ(m.choreLatency, c.latencyAfter);
        EXPECT_EQ(m.statusCounter, 0);
        EXPECT_EQ(m.lagEstimate, 2);
    }
}

class TickRegulatorStatus : public NetTest {};

TEST_F(TickRegulatorStatus, APeersLagRaisesTheLatencyByFiveAtMostAndIsTakenAs0To45) {
    struct Case {
        const char* what;
        int32_t lag;
        int32_t latencyBefore;
        int32_t latencyAfter;
    };
    // The rows fit a target of the lag plus 10, approached by 5 at most. Lag 30 aims at 40, so 20
    // becomes 25; lag 120 counts as 45 and aims at 55, so 52 rises by just 3.
    const Case cases[] = {
        {"lag 30 from latency 20", 30, 20, 25},
        {"lag 5 leaves latency 20", 5, 20, 20},
        {"lag -5 is read as 0", -5, 3, 8},
        {"lag 120 is read as 45", 120, 52, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        hostWithPeer();
        inGame(400);
        MultiplayerManager& m = gMultiplayerManager;
        m.choreLatency = c.latencyBefore;
        m.lagEstimate = 0;
        fromPeer(statusPacket(400, c.lag));
        EXPECT_EQ(m.choreLatency, c.latencyAfter);
        EXPECT_EQ(m.reportedTick[2], 400);
    }
    // A peer that keeps claiming a huge lag cannot drive the latency up for ever.
    restart();
    hostWithPeer();
    inGame(400);
    // Sixty steps of 5 could add 300, so the result of 55 comes from the limit on the lag and not
    // from too few packets.
    for (int32_t i = 0; i < 60; ++i) fromPeer(statusPacket(400, 127));
    EXPECT_EQ(gMultiplayerManager.choreLatency, 55);
    // The own estimate follows the tick difference, 5 at a time, to 45.
    restart();
    hostWithPeer();
    inGame(400);
    gMultiplayerManager.choreLatency = 20;
    // The peer reports tick 300 against the own 400. The gap of 100 moves the estimate by one step
    // of 5, and the peer's lag of 0 leaves the latency alone.
    fromPeer(statusPacket(300, 0));
    EXPECT_EQ(gMultiplayerManager.lagEstimate, 5);
    EXPECT_EQ(gMultiplayerManager.choreLatency, 20);
}

TEST_F(TickRegulatorStatus, ARateOf0FromTheHostsSetUpIsClampedSoThatATickHasALength) {
    joinPeer();
    Bytes name;
    putText(name, "sample", 80);
    // The three words are the seed, the autosave minutes and the tick rate. The rate is held
    // between 15 and 40, as the 0 here and the 90 below show.
    fromPeer(choreOf(CHORE_GAME_SETUP, 0, {7, 3, 0}, name));
    MultiplayerManager& m = gMultiplayerManager;
    EXPECT_EQ(m.sessionTickRate, 15);
    EXPECT_EQ(m.autosaveMinutes, 10) << "3 minutes is no interval of the game's";
    EXPECT_EQ(m.gameSeed, 7u);
    fromPeer(choreOf(CHORE_GAME_SETUP, 0, {7, 20, 90}, name));
    EXPECT_EQ(m.sessionTickRate, 40);
    EXPECT_EQ(m.autosaveMinutes, 20);
    fromPeer(choreOf(CHORE_GAME_SETUP, 0, {7, 5, 0}, name));
    inGame(0);
    // 140 ms hold two ticks of 66 ms, 132 in all. Had the rate of 0 been kept, the tick length
    // would be a division by zero.
    gFrameTimer.elapsedMs = 140;
    EXPECT_EQ(m.computeTicksThisFrame(m.localPlayer), 2) << "1000 / 15 = 66 ms a tick";
    EXPECT_EQ(m.rateThisFrame, 15);
}

}  // namespace
