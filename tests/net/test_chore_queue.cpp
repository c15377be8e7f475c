// The chore ring: when chores run, in which order on every machine, and
// what it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "chore_machines.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "support/call_log.h"

namespace {

using chore_test::SentChore;

// The marker chore of these tests: its first word names it in the trace.
constexpr int32_t MARKER = CHORE_SET_PLAYER_VALUE;

SentChore issueMarker(int32_t marker) { return chore_test::issueAndCapture(MARKER, {static_cast<uint32_t>(marker)}, 4); }

// The chores run, as "type/slot/w0".
std::vector<std::string> ran(const support::CallLog& log) {
    std::vector<std::string> out;
    const std::string prefix = "MultiplayerManager::executeChore(";
    for (const std::string& e : log.startingWith(prefix)) {
        std::string args = e.substr(prefix.size(), e.size() - prefix.size() - 1);
        for (size_t at; (at = args.find(", ")) != std::string::npos;) args.replace(at, 2, "/");
        out.push_back(args);
    }
    return out;
}

std::string marker(int32_t slot, int32_t w0) { return std::to_string(MARKER) + "/" + std::to_string(slot) + "/" + std::to_string(w0); }

TEST(ChoreQueue, AOnePlayerChoreRunsBeforeTheWorldTickThatFollowsItsTick) {
    chore_test::freshGame(100);
    support::CallLog log;
    issueMarker(7);
    EXPECT_EQ(gMultiplayerManager.ring[0].dueTick, 100);
    EXPECT_TRUE(ran(log).empty());
    chore_test::runTick();  // the chores of tick 100, then the tick that makes 101
    EXPECT_EQ(ran(log), std::vector<std::string>{marker(1, 7)});
    EXPECT_EQ(gMultiplayerManager.ring[0].state, CHORE_SLOT_DONE);
    chore_test::runTick();
    EXPECT_EQ(ran(log).size(), 1u);
}

TEST(ChoreQueue, TheDueTickIsTheLatestKnownTickPlusTheLatency) {
    chore_test::freshGame(100);
    chore_test::sessionOf(1, 35);
    gMultiplayerManager.fastestKnownTick = 120;
    EXPECT_EQ(issueMarker(1).dueTick, 155);
    gMultiplayerManager.fastestKnownTick = 90;
    EXPECT_EQ(issueMarker(2).dueTick, 135);
}

// Plays both machines of a session: the chores of player 1 and 2 in the
// order given (negative markers are player 2's), each issued on its own
// machine and stored on the other, all due at tick 100; returns the run
// order on the machine of `local`, whose ring write index starts at
// `writeIndex`.
std::vector<std::string> playBoth(const std::vector<int32_t>& markers, int32_t local, int32_t writeIndex,
                                  int32_t ticks = 1) {
    // First every chore as it goes out from its own machine.
    std::vector<SentChore> sent(markers.size());
    for (int32_t player : {1, 2}) {
        chore_test::freshGame(100);
        chore_test::sessionOf(player);
        for (size_t i = 0; i < markers.size(); ++i)
            if ((markers[i] < 0 ? 2 : 1) == player) sent[i] = issueMarker(markers[i] < 0 ? -markers[i] : markers[i]);
    }
    chore_test::freshGame(100);
    chore_test::sessionOf(local);
    gMultiplayerManager.ringWriteIndex = writeIndex;
    support::CallLog log;
    for (size_t i = 0; i < markers.size(); ++i) {
        const bool own = (markers[i] < 0 ? 2 : 1) == local;
        if (own) issueMarker(markers[i] < 0 ? -markers[i] : markers[i]);
        else EXPECT_EQ(chore_test::deliver(sent[i]), CHORE_STORED);
    }
    for (int32_t t = 0; t < ticks; ++t) chore_test::runTick();
    return ran(log);
}

TEST(ChoreQueue, EveryMachineRunsTheChoresOfOneTickByPlayerThenInIssueOrder) {
    // Player 2 issues first, player 1 later; one player's two chores on
    // both sides of the ring's wrap on one machine and in the middle of the
    // ring on the other.
    const std::vector<int32_t> markers = {-21, 11, -22, 12};
    const std::vector<std::string> order = {marker(1, 11), marker(1, 12), marker(2, 21), marker(2, 22)};
    for (int32_t local : {1, 2}) {
        for (int32_t writeIndex : {0, 198, 199, 90}) {
            SCOPED_TRACE(std::to_string(local) + " at " + std::to_string(writeIndex));
            EXPECT_EQ(playBoth(markers, local, writeIndex), order);
        }
    }
}

TEST(ChoreQueue, ChoresBeyondAHundredWaitForTheNextTickInTheSameOrderFromAnyWriteIndex) {
    std::vector<int32_t> markers;
    for (int32_t i = 1; i <= 75; ++i) {
        markers.push_back(-(1000 + i));
        markers.push_back(i);
    }
    const std::vector<std::string> reference = playBoth(markers, 1, 0, 1);
    ASSERT_EQ(reference.size(), 100u);
    for (int32_t i = 0; i < 75; ++i) EXPECT_EQ(reference[static_cast<size_t>(i)], marker(1, i + 1));
    for (int32_t i = 0; i < 25; ++i) EXPECT_EQ(reference[static_cast<size_t>(75 + i)], marker(2, 1001 + i));
    const std::vector<std::string> both = playBoth(markers, 1, 0, 2);
    ASSERT_EQ(both.size(), 150u);
    EXPECT_EQ(both.back(), marker(2, 1075));
    for (int32_t local : {1, 2})
        for (int32_t writeIndex : {0, 120, 199}) EXPECT_EQ(playBoth(markers, local, writeIndex, 2), both);
}

TEST(ChoreQueue, ALateChoreIsStoredCountedAndRunsAtTheNextRun) {
    chore_test::freshGame(100);
    chore_test::sessionOf(2);
    const SentChore sent = issueMarker(5);
    chore_test::freshGame(140);
    chore_test::sessionOf(1);
    support::CallLog log;
    EXPECT_EQ(chore_test::deliver(sent), CHORE_STORED);
    EXPECT_EQ(gMultiplayerManager.lateChoreCount, 1);
    EXPECT_EQ(gMultiplayerManager.smallestArrivalMargin[1], CHORE_ARRIVAL_MARGIN_START);
    chore_test::runTick();
    EXPECT_EQ(ran(log), std::vector<std::string>{marker(2, 5)});
}

TEST(ChoreQueue, AnEarlyChoreLowersTheSmallestArrivalMargin) {
    chore_test::freshGame(100);
    chore_test::sessionOf(2, 30);
    const SentChore sent = issueMarker(5);
    chore_test::freshGame(110);
    chore_test::sessionOf(1, 30);
    EXPECT_EQ(chore_test::deliver(sent), CHORE_STORED);
    EXPECT_EQ(gMultiplayerManager.smallestArrivalMargin[1], 20);
    EXPECT_EQ(gMultiplayerManager.lateChoreCount, 0);
}

TEST(ChoreQueue, TheDueTickIsRebuiltFromItsLowBitsNearTheOwnTick) {
    EXPECT_EQ(nearestTickWithLow24(5, 0), 5);
    EXPECT_EQ(nearestTickWithLow24(5, (1 << 24) + 2), (1 << 24) + 5);
    // Just across the wrap in either direction.
    EXPECT_EQ(nearestTickWithLow24(0xFFFFF0, (1 << 24) + 3), 0xFFFFF0);
    EXPECT_EQ(nearestTickWithLow24(4, (1 << 24) - 10), (1 << 24) + 4);
    chore_test::freshGame((1 << 24) + 100);
    chore_test::sessionOf(1);
    SentChore late;
    late.type = MARKER;
    late.senderId = 2;
    late.dueTick = 130;  // as the 24 bits arrive: tick 2^24 + 130
    late.parameters = {2, 0, 9, 0};
    ASSERT_EQ(chore_test::deliver(late), CHORE_STORED);
    EXPECT_EQ(gMultiplayerManager.ring[0].dueTick, (1 << 24) + 130);
}

TEST(ChoreQueue, AnImmediateChoreRunsOnTheIssuerOnlyWhenItsHandlerSaysSo) {
    // The checksum report runs only on arrival, the wait answer also at once.
    for (int32_t type : {CHORE_CHECKSUM_REPORT, CHORE_WAIT_ANSWER}) {
        SCOPED_TRACE(type);
        chore_test::freshGame(100);
        chore_test::sessionOf(1);
        support::CallLog log;
        const int32_t size = choreParameterSize(type);
        const SentChore sent = chore_test::issueAndCapture(type, {7}, size);
        const bool alsoHere = type == CHORE_WAIT_ANSWER;
        EXPECT_EQ(ran(log).size(), alsoHere ? 1u : 0u);
        EXPECT_EQ(gMultiplayerManager.choreWriteIndex(), 0);
        chore_test::freshGame(100);
        chore_test::sessionOf(2);
        support::CallLog other;
        EXPECT_EQ(chore_test::deliver(sent), CHORE_RAN);
        EXPECT_EQ(ran(other), std::vector<std::string>{std::to_string(type) + "/1/7"});
    }
}

TEST(ChoreQueue, AFullRingRefusesALocalIssueButKeepsRoomForThePeer) {
    chore_test::freshGame(100);
    chore_test::sessionOf(1);
    MultiplayerManager& m = gMultiplayerManager;
    gGameMode.gameTick = 100;
    m.choreLatency = 50;
    // The last local chore that leaves fewer than 20 slots free.
    constexpr int32_t localMost = CHORE_RING_SLOTS - CHORE_RING_RESERVE + 1;
    for (int32_t i = 0; i < localMost; ++i) issueMarker(i);
    ASSERT_EQ(m.choreWriteIndex(), localMost);
    // Fewer than 20 free: refused, nothing queued.
    issueMarker(999);
    EXPECT_EQ(m.choreWriteIndex(), localMost);
    EXPECT_EQ(m.ring[localMost].state, CHORE_SLOT_FREE);
    // The peer's chores still find the last 19 slots, then none.
    SentChore peer;
    peer.type = MARKER;
    peer.senderId = 2;
    peer.dueTick = 150;
    peer.parameters = {2, 0, 1, 0};
    for (int32_t i = localMost; i < CHORE_RING_SLOTS; ++i) EXPECT_EQ(chore_test::deliver(peer), CHORE_STORED);
    EXPECT_EQ(chore_test::deliver(peer), CHORE_RING_FULL);
    // No queued chore was overwritten.
    for (int32_t s = 0; s < CHORE_RING_SLOTS; ++s) EXPECT_EQ(m.ring[s].state, CHORE_SLOT_QUEUED);
    // Done slots are taken again.
    gGameMode.gameTick = 150;
    chore_test::runTick();
    chore_test::runTick();
    for (int32_t s = 0; s < CHORE_RING_SLOTS; ++s) EXPECT_EQ(m.ring[s].state, CHORE_SLOT_DONE);
    const int32_t before = m.choreWriteIndex();
    issueMarker(1);
    EXPECT_EQ(m.choreWriteIndex(), (before + 1) % CHORE_RING_SLOTS);
}

TEST(ChoreQueue, WhatHasNoHandlerNoSenderSlotOrNotItsSizeIsDroppedAndCounted) {
    chore_test::freshGame(100);
    chore_test::sessionOf(1);
    MultiplayerManager& m = gMultiplayerManager;
    support::CallLog log;
    const uint8_t params[8] = {2, 0, 1, 0};
    struct Case {
        int32_t type;
        uint32_t sender;
        int32_t bytes;
    };
    const Case cases[] = {
        {120, 2, 0},    // the first type byte without a handler
        {125, 2, 0},    // the last the wire may carry
        {MARKER, 3, 4},  // an id that holds no slot
        {MARKER, 2, 3},  // a short chore
        {MARKER, 2, 5},  // a long one
        {CHORE_SAVE_GAME, 2, 8},
    };
    uint32_t rejected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(m.storeReceivedChore(c.type, c.sender, 150, params, c.bytes), CHORE_DROPPED);
        EXPECT_EQ(m.rejectedPackets, ++rejected);
    }
    EXPECT_EQ(m.choreWriteIndex(), 0);
    gGameMode.gameTick = 200;
    chore_test::runTick();
    EXPECT_TRUE(ran(log).empty());
}

TEST(ChoreQueue, MeasuringAChoreSendsNothingAndLeavesTheRingAsItWas) {
    chore_test::freshGame(100);
    chore_test::sessionOf(1, 10);
    MultiplayerManager& m = gMultiplayerManager;
    issueMarker(3);
    issueMarker(4);
    std::vector<uint8_t> ringBefore(reinterpret_cast<const uint8_t*>(m.ring),
                                    reinterpret_cast<const uint8_t*>(m.ring) + sizeof m.ring);
    m.choreArgs[0] = 1;
    m.choreArgs[1] = 2;
    EXPECT_EQ(m.measureChore(MARKER), 4);
    EXPECT_EQ(m.measureChore(CHORE_RESYNC_TILE_FLAGS), 3929);  // never packed
    EXPECT_EQ(m.choreWriteIndex(), 2);
    EXPECT_EQ(std::memcmp(ringBefore.data(), m.ring, sizeof m.ring), 0);
    EXPECT_EQ(m.choreArgs[0], 1u);
    EXPECT_EQ(m.choreArgs[1], 2u);
}

TEST(ChoreQueue, AChoreOfASenderWhoseIdHoldsNoSlotIsDiscardedWhenItArrives) {
    chore_test::freshGame(100);
    chore_test::sessionOf(1);
    gMultiplayerManager.networkIds[2] = -1;  // the player left before its chore arrived
    support::CallLog log;
    const uint8_t params[4] = {2, 0, 1, 0};
    EXPECT_EQ(gMultiplayerManager.storeReceivedChore(MARKER, 2, 100, params, 4), CHORE_DROPPED);
    chore_test::runTick();
    EXPECT_TRUE(ran(log).empty());
}

TEST(ChoreQueue, TheIssuingSlotIsFixedWhenTheChoreEntersTheRing) {
    chore_test::freshGame(100);
    chore_test::sessionOf(1);
    support::CallLog log;
    const uint8_t params[4] = {2, 0, 8, 0};
    ASSERT_EQ(gMultiplayerManager.storeReceivedChore(MARKER, 2, 100, params, 4), CHORE_STORED);
    // Dropped on this machine only, after the chore arrived.
    gMultiplayerManager.networkIds[2] = -1;
    chore_test::runTick();
    EXPECT_EQ(ran(log), std::vector<std::string>{marker(2, 2)});
}

TEST(ChoreQueue, AScriptedChoreRunsForItsPlayerAtItsTickAndIsRefusedInASession) {
    chore_test::freshGame(100);
    MultiplayerManager& m = gMultiplayerManager;
    support::CallLog log;
    m.choreArgs[0] = 2;
    m.queueScriptedChore(102, 2, MARKER);
    m.choreArgs[0] = 1;
    m.queueScriptedChore(101, 1, MARKER);
    chore_test::runTick();
    EXPECT_TRUE(ran(log).empty());
    chore_test::runTick();
    chore_test::runTick();
    EXPECT_EQ(ran(log), (std::vector<std::string>{marker(1, 1), marker(2, 2)}));
    chore_test::sessionOf(1);
    m.queueScriptedChore(110, 1, MARKER);
    EXPECT_EQ(m.choreWriteIndex(), 2);
}

TEST(ChoreQueue, ATickChoreRunsAtOnceForItsPlayerAndIsNeitherQueuedNorSent) {
    chore_test::freshGame(100);
    MultiplayerManager& m = gMultiplayerManager;
    support::CallLog log;
    m.insideWorldTick = 1;
    m.choreArgs[0] = 3;
    m.runTickChore(MARKER, 3);
    m.insideWorldTick = 0;
    EXPECT_EQ(ran(log), std::vector<std::string>{marker(3, 3)});
    EXPECT_EQ(m.choreWriteIndex(), 0);
    for (const ChoreSlot& s : m.ring) EXPECT_EQ(s.state, CHORE_SLOT_FREE);
    // The caller's words are as it left them.
    EXPECT_EQ(m.choreArgs[0], 3u);
}

}  // namespace
