// The session with the loopback double and a fake clock: the set-up chores
// that bring a machine in, the watch for a silent player, departures and
// drops, becoming the host, the handshake's time-out, the autosave, a map
// the other machine lacks, the reset, and the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/compressor.h"
#include "app/game_mode.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "net/session_texts.h"
#include "net_fixture.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "ui/text_entry.h"

namespace {

using namespace net_test;

// The loopback network with helpers for the chore ring and the clock. Tests set the clock
// themselves and call the service routines by hand, so a limit can be checked to the millisecond.
class NetworkSession : public NetTest {
protected:
    // The queued chores of the type in the ring, as (slot word, reason word).
    std::vector<const ChoreSlot*> queued(int32_t type) {
        // The pointers lead into the manager's ring itself, so read them before the ring changes
        // or the session restarts.
        std::vector<const ChoreSlot*> found;
        for (const ChoreSlot& s : gMultiplayerManager.ring)
            if (isChoreSlotQueued(s.state) && s.type == type) found.push_back(&s);
        return found;
    }
    void at(uint32_t ms) { clock.ms = ms; }
};

bool contains(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST_F(NetworkSession, TheHostsSetUpChoresBringAJoiningMachineIn) {
    MultiplayerManager& m = gMultiplayerManager;
    m.parseCommandLine("+host 2300");
    const platform::NetBackend peer = net.backend(PEER);
    ASSERT_EQ(peer.join(peer.context, "h", 2300, 0), platform::NET_OK);
    fromPeer(choreOf(CHORE_SESSION_SETUP, 0, {1}));
    const auto out = sent();
    std::vector<int32_t> types;
    // 0x7D marks a packed packet, whose chore type is in the second byte.
    for (const auto& msg : out) types.push_back(msg.bytes[0] == 0x7D ? msg.bytes[1] : msg.bytes[0]);
    // The order counts as well as the set: the slot goes first and the table next, before the host
    // asks for anything in return.
    EXPECT_EQ(types, (std::vector<int32_t>{CHORE_ASSIGN_PLAYER_SLOT, CHORE_PLAYER_TABLE, CHORE_REQUEST_PLAYER_INFO,
                                           CHORE_PLAYER_VERSION, CHORE_PLAYER_NAME, CHORE_CHOOSE_MAP,
                                           CHORE_SESSION_SETTINGS}));
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0].to, CLIENT_ID) << "the slot goes to the machine that asked";
    EXPECT_EQ(out[0].bytes, choreOf(CHORE_ASSIGN_PLAYER_SLOT, 0, {2}));
    // The table: slot 1 the host, slot 2 the joiner, each of kind 1.
    Bytes table;
    // Five ids by slot from 0, then ten bytes and five words: 20 + 10 + 20 = 50 bytes. 0xFFFFFFFF
    // fills the places without a player.
    for (uint32_t id : {0xFFFFFFFFu, HOST_ID, CLIENT_ID, 0xFFFFFFFFu, 0xFFFFFFFFu}) putU32(table, id);
    for (int i = 0; i < 10; ++i) table.push_back(i == 1 || i == 2 ? 1 : 0);
    for (int i = 0; i < 5; ++i) putU32(table, 0);
    EXPECT_EQ(out[1].bytes, chorePacket(CHORE_PLAYER_TABLE, 0, table));
    EXPECT_EQ(out[3].bytes, choreOf(CHORE_PLAYER_VERSION, 0, {196632}));
    // The name's 254 bytes go packed.
    Bytes name;
    putText(name, "Newcomer", PLAYER_NAME_FIELD);
    const Bytes expected = choreOf(CHORE_PLAYER_NAME, 0, {1}, name);
    ASSERT_EQ(out[4].bytes[0], 0x7D);
    Bytes expanded(254);
    // Packed data starts after five bytes. Unpacked, it equals the plain packet without its four
    // bytes of header, that is the slot word and the name field.
    ASSERT_EQ(gCompressor.rleUnpack(out[4].bytes.data() + 5, out[4].bytes.size() - 5, expanded.data(), 254), 254);
    EXPECT_EQ(expanded, Bytes(expected.begin() + 4, expected.end())) << "the default name of a command-line session";
    EXPECT_EQ(m.rosterChanged, 1);
    EXPECT_EQ(m.kindBytes[2], 1);

    // The joiner's version and name complete it.
    fromPeer(choreOf(CHORE_PLAYER_VERSION, 0, {196632}));
    Bytes peerName;
    putText(peerName, "Peer", PLAYER_NAME_FIELD);
    fromPeer(choreOf(CHORE_PLAYER_NAME, 0, {2}, peerName));
    EXPECT_EQ(m.versionWords[2], 196632u);
    EXPECT_STREQ(m.playerNames[2], "Peer");
    EXPECT_EQ(m.nameKnown[1], 1u);
    EXPECT_EQ(m.nameKnown[2], 1u);
    EXPECT_EQ(m.refusedPackets[2], 0u);
}

TEST_F(NetworkSession, AJoiningMachineAsksTakesItsSlotAndTheTableAndAnswersTheHostsRequest) {
    MultiplayerManager& m = gMultiplayerManager;
    const platform::NetBackend peer = net.backend(PEER);
    uint16_t port = 0;
    peer.host(peer.context, "", 2300, 2, &port);
    // Must be set before the command line is read: parseCommandLine runs the whole handshake
    // before it returns.
    answerJoin_ = true;
    m.parseCommandLine("+connect h:2300");
    EXPECT_EQ(sentChoreTypes(), (std::vector<int32_t>{CHORE_JOIN_REQUEST, CHORE_SESSION_SETUP}));
    EXPECT_EQ(m.isHost, 0);
    EXPECT_EQ(m.localPlayer, 0) << "until the host gives a slot";
    // The slot in this packet is what localPlayer holds from now on; joining alone leaves it 0.
    fromPeer(choreOf(CHORE_ASSIGN_PLAYER_SLOT, 0, {2}));
    fromPeer(choreOf(CHORE_REQUEST_PLAYER_INFO, 0, {}));
    const std::vector<int32_t> answers = sentChoreTypes();
    EXPECT_EQ(answers, (std::vector<int32_t>{CHORE_PLAYER_VERSION, CHORE_PLAYER_NAME}));
    EXPECT_EQ(m.localPlayer, 2);
}

TEST_F(NetworkSession, ASilentPeerIsAnnouncedOnceAtTenSecondsAndDroppedAtSixtyAlsoOneThatNeverAnswered) {
    hostWithPeer();
    inGame(100);
    MultiplayerManager& m = gMultiplayerManager;
    at(5000);
    m.serviceConnection();  // the watch starts
    // 15,000 - 5,000 is exactly ten seconds and does not count yet; one millisecond more does.
    at(15000);
    m.serviceConnection();
    EXPECT_FALSE(contains(sentChoreTypes(), CHORE_WAITING_FOR_PLAYER)) << "10 s, not more";
    at(15001);
    m.serviceConnection();
    EXPECT_TRUE(contains(sentChoreTypes(), CHORE_WAITING_FOR_PLAYER));
    EXPECT_EQ(m.silentPlayerNotice, 2);
    EXPECT_EQ(m.waitedForSlot, 2);
    at(30000);
    m.serviceConnection();
    EXPECT_FALSE(contains(sentChoreTypes(), CHORE_WAITING_FOR_PLAYER)) << "once";
    EXPECT_TRUE(queued(CHORE_PLAYER_LEFT).empty());
    // 60,001 ms after the watch began at 5000. The notice at ten seconds did not start the count
    // again.
    at(65001);
    m.serviceConnection();
    const auto left = queued(CHORE_PLAYER_LEFT);
    ASSERT_EQ(left.size(), 1u);
    // Bytes of the queued chore: 0 is the slot that goes, 2 the reason. 62 stands for silence,
    // while a machine the network reports as gone gets 61.
    EXPECT_EQ(left[0]->parameters[0], 2);
    EXPECT_EQ(left[0]->parameters[2], 62) << "silent for 60 s";
    EXPECT_EQ(m.droppedFlags[2], 1u);
    EXPECT_EQ(m.waitRate, 41);
    at(66000);
    // The chore has not run yet, so the slot is still there and still silent; a second departure
    // must not join the first in the ring.
    m.serviceConnection();
    EXPECT_EQ(queued(CHORE_PLAYER_LEFT).size(), 1u) << "a departure is issued once";
}

TEST_F(NetworkSession, APeerThatAnswersItsPingsIsNeverAnnouncedAndAClientDropsASilentHostWithoutANotice) {
    hostWithPeer();
    inGame(100);
    MultiplayerManager& m = gMultiplayerManager;
    // Goes on to 80 s, beyond both limits, with an answer to each ping under the ping's own
    // sequence number.
    for (uint32_t t = 2000; t <= 80000; t += 2000) {
        at(t);
        m.serviceConnection();
        for (const auto& msg : sent())
            if (!msg.bytes.empty() && msg.bytes[0] == 0x7E) fromPeer(pongPacket(msg.bytes[1]));
    }
    EXPECT_EQ(m.silentPlayerNotice, 0);
    EXPECT_TRUE(queued(CHORE_PLAYER_LEFT).empty());
    EXPECT_EQ(m.pingRecords[2].result, 1);

    restart();
    joinPeer();
    inGame(100);
    at(2000);
    gMultiplayerManager.serviceConnection();
    // 61 seconds in one step: the client skips the announcement and drops the host straight away.
    at(63000);
    gMultiplayerManager.serviceConnection();
    EXPECT_EQ(gMultiplayerManager.silentPlayerNotice, 0) << "the notice is the host's";
    EXPECT_EQ(queued(CHORE_PLAYER_LEFT).size(), 1u);
}

TEST_F(NetworkSession, APongMeasuresHalfTheRoundTripAndTheTicksAndAveragesThemOverFive) {
    hostWithPeer();
    inGame(100);
    MultiplayerManager& m = gMultiplayerManager;
    at(2000);
    m.serviceConnection();
    const auto out = sent();
    uint8_t sequence = 0;
    // A ping is two bytes, 0x7E and its sequence number. 0 is left to mean that none was found.
    for (const auto& msg : out)
        if (msg.bytes.size() == 2 && msg.bytes[0] == 0x7E) sequence = msg.bytes[1];
    ASSERT_NE(sequence, 0) << "a ping went out";
    // Sent at 2000 ms and tick 100, answered at 2080 ms and tick 104: half of 80 ms is 40, half of
    // 4 ticks is 2.
    at(2080);
    gGameMode.gameTick = 104;
    fromPeer(pongPacket(sequence));
    EXPECT_EQ(m.pingRecords[2].halfRoundTripMs, 40);
    EXPECT_EQ(m.pingRecords[2].halfTickDifference, 2);
    // With five entries of which four were 0, the average after one answer would be 2 / 5 = 0 in
    // whole numbers; filling the history with the first answer avoids that.
    EXPECT_EQ(m.pingRecords[2].averageHalfTickDifference, 2) << "the first answer fills the history";
    EXPECT_EQ(m.pingHistoryIndex, 0);
    // A ping of the peer's is answered at once, to it.
    fromPeer(pingPacket(9));
    const auto pong = sent();
    ASSERT_EQ(pong.size(), 1u);
    EXPECT_EQ(pong[0].bytes, pongPacket(9));
    EXPECT_EQ(pong[0].to, CLIENT_ID);
}

TEST_F(NetworkSession, ADepartureDuringATransferOrALoadIsADropOtherwiseAQueuedDeparture) {
    struct Case {
        const char* what;
        int32_t state;
        int32_t phase;
        int32_t loading;
        int32_t issued;  // 0: the slot is cleared at once
    };
    // In a running game the departure waits in the ring for its tick. During a resynchronisation
    // or a load a drop chore is sent at once instead, and before the game there is no chore at
    // all.
    const Case cases[] = {
        {"in a game", 14, 0, 0, CHORE_PLAYER_LEFT},
        {"during a resynchronisation", 14, 2, 0, CHORE_DROP_PLAYER},
        {"while the players load", 14, 0, 1, CHORE_DROP_PLAYER},
        {"before the game", 106, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        hostWithPeer();
        MultiplayerManager& m = gMultiplayerManager;
        gGameMode.state = c.state;
        m.resyncPhase = c.phase;
        m.playersLoading = c.loading;
        net.systemMessage(0, platform::NET_SYSTEM_PLAYER_DESTROYED, CLIENT_ID);
        // The network's own message about the lost machine is handled here, by the same call that
        // reads packets.
        m.receivePackets();
        EXPECT_EQ(m.dropReason, 61);
        if (c.issued == 0) {
            EXPECT_EQ(m.networkIds[2], -1);
            EXPECT_EQ(m.nameKnown[2], 0u);
            EXPECT_EQ(m.rosterChanged, 1);
            continue;
        }
        EXPECT_EQ(m.networkIds[2], static_cast<int32_t>(CLIENT_ID)) << "it goes when the chore runs";
        EXPECT_EQ(m.droppedFlags[2], 1u);
        EXPECT_EQ(queued(CHORE_PLAYER_LEFT).size(), c.issued == CHORE_PLAYER_LEFT ? 1u : 0u);
        EXPECT_EQ(contains(sentChoreTypes(), CHORE_DROP_PLAYER), c.issued == CHORE_DROP_PLAYER);
    }
}

TEST_F(NetworkSession, ADepartureRunsAtItsTickWithALineOfItsOwnAndTheWaitRateFallsBack) {
    hostWithPeer();
    inGame(100);
    MultiplayerManager& m = gMultiplayerManager;
    // Without latency, the three ticks run below are enough for the chore to fall due.
    m.choreLatency = 0;
    // A private line still in the chat's buffer must not be shown as the
    // departure: the line is the table's.
    net.systemMessage(0, platform::NET_SYSTEM_PLAYER_DESTROYED, CLIENT_ID);
    m.receivePackets();
    EXPECT_EQ(m.waitRate, 41);
    for (int32_t i = 0; i < 3; ++i) {
        m.runDueChores();
        ++gGameMode.gameTick;
    }
    EXPECT_EQ(m.networkIds[2], -1);
    // The line below still names Peer although the slot's name is empty by now, so the text has to
    // be made before the name is cleared.
    EXPECT_EQ(m.playerNames[2][0], '\0');
    EXPECT_EQ(m.waitRate, 1);
    EXPECT_STREQ(m.sessionLine, "Peer has left the game.");
}

TEST_F(NetworkSession, AssignPlayerSlotKeepsAPresentIdsSlotAndGivesNoneWhenFull) {
    MultiplayerManager& m = gMultiplayerManager;
    m.initNetwork();
    // Slots 1 to 4 are given out in order; 0 is the answer for no slot, so a fifth id gets 0.
    EXPECT_EQ(m.assignPlayerSlot(0x51), 1);
    EXPECT_EQ(m.assignPlayerSlot(0x52), 2);
    EXPECT_EQ(m.assignPlayerSlot(0x51), 1);
    EXPECT_EQ(m.assignPlayerSlot(0x53), 3);
    EXPECT_EQ(m.assignPlayerSlot(0x54), 4);
    EXPECT_EQ(m.assignPlayerSlot(0x55), 0);
    EXPECT_EQ(m.assignPlayerSlot(0x52), 2);
    EXPECT_EQ(m.assignPlayerSlot(0xFFFFFFFFu), 0) << "the empty id is nobody's";
    // slotOfPlayerId looks the id up while a session is open; with none open, it gives the local
    // slot for an unknown id.
    m.sessionOpen = 1;
    EXPECT_EQ(m.slotOfPlayerId(0x54), 4);
    EXPECT_EQ(m.slotOfPlayerId(0x99), 0);
    m.sessionOpen = 0;
    m.localPlayer = 3;
    EXPECT_EQ(m.slotOfPlayerId(0x99), 3) << "alone, every chore is the local player's";
}

TEST_F(NetworkSession, TheSessionResetLeavesTheStateOfAFreshSession) {
    hostWithPeer();
    inGame(12345);
    MultiplayerManager& m = gMultiplayerManager;
    // The values set from here on differ from the defaults checked below, so a field the reset
    // passed over would show: the latency, for one, has to go from 3 back to 35.
    m.choreLatency = 3;
    m.waitRate = 81;
    m.sessionTickRate = 20;
    m.autosaveMinutes = 7;
    m.playersLoading = 1;
    m.resyncPhase = 2;
    m.splinterFlag = 1;
    m.reportedTick[2] = 999;
    m.refusedPackets[2] = 4;
    m.sessionSettings.words[5] = 1;
    m.pingHistory[2][3].halfRoundTripMs = 7;
    m.silentPlayerNotice = 2;
    // Puts a chore in the ring, which the reset has to empty.
    m.issueChore(CHORE_SET_PLAYER_VALUE);
    m.resetSession();
    EXPECT_EQ(m.sessionOpen, 0);
    EXPECT_EQ(m.packetsSent, 0u);
    EXPECT_EQ(m.joinAccepted, 0);
    EXPECT_EQ(m.localPlayer, 0);
    EXPECT_EQ(m.localPlayerId, 0xFFFFFFFFu);
    EXPECT_EQ(m.waitRate, 1);
    EXPECT_EQ(gGameMode.gameKind, 3);
    EXPECT_EQ(gGameMode.gameTick, 0);
    EXPECT_EQ(m.pingHistoryIndex, -1);
    EXPECT_EQ(m.pingHistoryLength, 5);
    EXPECT_EQ(m.silentPlayerNotice, 0);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(m.networkIds[s], -1);
        EXPECT_EQ(m.reportedTick[s], -1);
        // In the host's team words each slot starts as a team of its own, while teamWords start at
        // 0.
        EXPECT_EQ(m.hostTeamWords[s], static_cast<uint32_t>(s));
        EXPECT_EQ(m.teamWords[s], 0u);
        EXPECT_EQ(m.nameKnown[s], 0u);
        EXPECT_EQ(m.versionWords[s], 0u);
        EXPECT_EQ(m.playerNames[s][0], '\0');
        EXPECT_EQ(m.refusedPackets[s], 0u);
        EXPECT_EQ(m.pingHistory[s][3].halfRoundTripMs, 0);
    }
    EXPECT_EQ(m.sessionSettings.words[5], 100u);
    EXPECT_EQ(m.sessionSettings.words[9], 30000u);
    EXPECT_EQ(m.sessionTickRate, 40);
    EXPECT_EQ(m.autosaveMinutes, 10);
    EXPECT_EQ(m.playersLoading, 0);
    EXPECT_EQ(m.choreLatency, 35);
    EXPECT_EQ(m.resyncPhase, 0);
    EXPECT_EQ(m.splinterFlag, 0);
    // Both the write position and the slots go back; a leftover chore could otherwise run in the
    // next session at a tick of the old one.
    EXPECT_EQ(m.choreWriteIndex(), 0);
    for (const ChoreSlot& s : m.ring) EXPECT_EQ(s.state, CHORE_SLOT_FREE);
    // In a network game every player has its own side.
    for (uint32_t n = 0; n < 6; ++n) EXPECT_EQ(gGameSession.tail.playerSlotMap[n], n);
}

TEST_F(NetworkSession, AJoiningMachineGivesUpAfterTwentySecondsWithoutAnAnswerAndStartsAgain) {
    MultiplayerManager& m = gMultiplayerManager;
    const platform::NetBackend peer = net.backend(PEER);
    uint16_t port = 0;
    peer.host(peer.context, "", 2300, 2, &port);
    // The test itself does not move the clock; the wait inside parseCommandLine does, so the
    // difference is the time it held on.
    const uint32_t start = clock.ms;
    m.parseCommandLine("+connect h:2300");
    EXPECT_GE(clock.ms - start, 20000u);
    EXPECT_LT(clock.ms - start, 20100u);
    EXPECT_EQ(m.sessionOpen, 0);
    EXPECT_FALSE(net.endpoints[0].open) << "the network was shut down";
    EXPECT_EQ(m.localPlayer, 0) << "and initialised again";
    EXPECT_EQ(m.choreLatency, 35);
    EXPECT_EQ(m.connectionCount, 1);
    EXPECT_STREQ(m.sessionLine, SESSION_TEXTS[SESSION_TEXT_JOINING_FAILED].english);
}

TEST_F(NetworkSession, WhenTheHostGoesTheClientBecomesTheHostAndSkipsTwoChecksumRounds) {
    joinPeer();
    MultiplayerManager& m = gMultiplayerManager;
    // Values other than those a new host starts with, so that the clearing below can be seen.
    m.lastAutosaveMs = 5000;
    m.checksumTotals[1] = 77;
    m.checksumTicks[2] = 200;
    net.disconnect(PEER);
    m.receivePackets();
    EXPECT_EQ(m.isHost, 1);
    EXPECT_EQ(m.hostPlayerId, CLIENT_ID);
    EXPECT_EQ(m.checksumRoundsToSkip, 2);
    // 0 means that the autosave timer is not running; a time kept from before could make a save
    // due too early.
    EXPECT_EQ(m.lastAutosaveMs, 0u);
    EXPECT_EQ(m.checksumTotals[1], 0u);
    EXPECT_EQ(m.checksumTicks[2], 0);
    EXPECT_EQ(m.networkIds[1], -1) << "the old host's slot is cleared outside a game";
    EXPECT_EQ(m.sessionOpen, 1) << "it plays on alone";
}

TEST_F(NetworkSession, TheHostAutosavesEveryIntervalOnceAGameHasStarted) {
    hostWithPeer();
    inGame(300);
    MultiplayerManager& m = gMultiplayerManager;
    m.autosaveMinutes = 5;
    at(100000);
    m.autosaveIfDue();
    EXPECT_TRUE(queued(CHORE_SAVE_GAME).empty()) << "the timer has not started";
    m.lastAutosaveMs = 100000;
    // 100,000 + 5 * 60,000 = 400,000 ms is the interval to the millisecond and saves nothing;
    // 400,001 does.
    at(100000 + 5 * 60000);
    m.autosaveIfDue();
    EXPECT_TRUE(queued(CHORE_SAVE_GAME).empty());
    at(100001 + 5 * 60000);
    m.autosaveIfDue();
    const auto saves = queued(CHORE_SAVE_GAME);
    ASSERT_EQ(saves.size(), 1u);
    const uint8_t* p = saves[0]->parameters;
    // Low byte first: 300 is 44 + 1 * 256. The name starts at byte 9 and ends in a zero.
    EXPECT_EQ(p[0] | (p[1] << 8), 300) << "stamped with the game tick";
    EXPECT_EQ(p[8], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(p + 9), "autosave");
    // The next interval is counted from the moment of the save, not from when it fell due.
    EXPECT_EQ(m.lastAutosaveMs, 100001u + 5 * 60000);
    // A client never does.
    restart();
    joinPeer();
    inGame(300);
    gMultiplayerManager.lastAutosaveMs = 1;
    // Far past the interval, and with a timer that is running, so being a client is what holds the
    // save back.
    at(100 * 60000);
    gMultiplayerManager.autosaveIfDue();
    EXPECT_TRUE(queued(CHORE_SAVE_GAME).empty());
}

TEST_F(NetworkSession, TheLoadingHoldEndsWhenEveryoneHasLoadedOrTheGameEndsAfterTheWait) {
    // As a network save leaves the host: the peer owes its report.
    auto holding = [this] {
        restart();
        hostWithPeer();
        inGame(300);
        MultiplayerManager& m = gMultiplayerManager;
        m.playersLoading = 1;
        // With the other flags at 1, the peer in slot 2 is the one the hold still waits for.
        for (uint32_t& loaded : m.playerLoaded) loaded = 1;
        m.playerLoaded[2] = 0;
        at(1000);
        m.hostWaitStartMs = 1000;
        // Drops the packets of the set-up, so that later checks see just what the hold sends.
        sent();
    };
    MultiplayerManager& m = gMultiplayerManager;
    {
        SCOPED_TRACE("the peer reports");
        holding();
        // 39 seconds into the wait: too early to give up, and no report yet, so nothing happens.
        at(40000);
        m.waitForPlayersLoaded();
        EXPECT_TRUE(sentChoreTypes().empty());
        EXPECT_EQ(m.playersLoading, 1);
        fromPeer(choreOf(CHORE_GAME_LOADED, 0, {}));
        EXPECT_EQ(m.playerLoaded[2], 1u);
        EXPECT_EQ(m.hostWaitStartMs, 40000u) << "a report restarts the wait";
        m.waitForPlayersLoaded();
        EXPECT_EQ(sentChoreTypes(), std::vector<int32_t>{CHORE_ALL_PLAYERS_LOADED});
        EXPECT_EQ(m.playersLoading, 0);
        EXPECT_EQ(m.sessionOpen, 1);
    }
    {
        SCOPED_TRACE("the peer leaves during the hold");
        holding();
        // A cleared slot counts as done; otherwise a player who left would hold the others until
        // the time limit.
        m.clearPlayerSlot(2);
        m.waitForPlayersLoaded();
        EXPECT_EQ(m.playersLoading, 0) << "a player gone owes no report";
    }
    {
        SCOPED_TRACE("the peer never reports");
        holding();
        // 46,000 - 1,000 is 45 seconds exactly, still within the wait; one millisecond later the
        // session ends.
        at(46000);
        m.waitForPlayersLoaded();
        EXPECT_EQ(m.sessionOpen, 1);
        at(46001);
        m.waitForPlayersLoaded();
        // The game ends here; the peer sees the host leave.
        const auto out = sent();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].bytes, playerDestroyed(HOST_ID));
        EXPECT_EQ(m.sessionOpen, 0);
        EXPECT_EQ(m.playersLoading, 0);
        EXPECT_EQ(gGameMode.requestedState, 106);
    }
    {
        SCOPED_TRACE("a client reports once and is released by the host");
        restart();
        joinPeer();
        inGame(300);
        m.playersLoading = 1;
        // The request is used up by the first service call, so the second one sends nothing.
        m.reportLoadedRequest = 1;
        sent();
        m.serviceConnection();
        m.serviceConnection();
        EXPECT_EQ(sentChoreTypes(), std::vector<int32_t>{CHORE_GAME_LOADED});
        fromPeer(choreOf(CHORE_GAME_LOADED, 0, {}));
        EXPECT_EQ(m.playersLoading, 1) << "a client counts no reports";
        fromPeer(choreOf(CHORE_ALL_PLAYERS_LOADED, 0, {}));
        EXPECT_EQ(m.playersLoading, 0);
    }
}

TEST_F(NetworkSession, AClientWithoutTheHostsMapSaysSoAndTheHostClearsItsFlag) {
    joinPeer();
    MultiplayerManager& m = gMultiplayerManager;
    Bytes name;
    putText(name, "nowhere.map", 80);
    // The 3 is the map's place in mapAvailable. The client sends it back so that the host knows
    // which flag to clear.
    fromPeer(choreOf(CHORE_START_FROM_MAP, 0, {1234, 3}, name));
    const auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, choreOf(CHORE_MAP_FILE_MISMATCH, 0, {0, 3}));
    EXPECT_EQ(m.networkGamesStarted, 0);
    EXPECT_EQ(gGameMode.requestedState, 0);

    restart();
    hostWithPeer();
    gMultiplayerManager.mapAvailable[3] = 1;
    fromPeer(choreOf(CHORE_MAP_FILE_MISMATCH, 0, {0, 3}));
    EXPECT_EQ(gMultiplayerManager.mapAvailable[3], 0);
    EXPECT_NE(std::string(gMultiplayerManager.sessionLine).find("missing or different"), std::string::npos);
    // A map name that is no plain name is refused before any path is built.
    restart();
    joinPeer();
    Bytes up;
    // The name holds a step to another folder. The packet is counted against the sender's slot and
    // gets no mismatch answer.
    putText(up, "..\\secret.map", 80);
    fromPeer(choreOf(CHORE_START_FROM_MAP, 0, {1, 0}, up));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(gMultiplayerManager.refusedPackets[1], 1u);
}

// ---- The command line --------------------------------------------------------------

struct CommandLineCase {
    const char* what;
    const char* line;
    // The entry fields 5 and 6: the +connect argument as far as it fits, and the port's digits.
    const char* field5;
    const char* field6;
    const char* address;
    int32_t port;
    int32_t host;
    const char* name;  // the stored "+name"
};

TEST_F(NetworkSession, TheCommandLineFillsTheFieldsAndOpensNothingWithTheNullBackend) {
    // The same argument is cut to different lengths: field 5 keeps 15 characters, the stored
    // address 29. The port is taken from the whole argument, so 77 survives although the colon
    // before it is cut off. 70000 does not fit a port and leaves the field empty and the number 0,
    // while the host flag is still set.
    const CommandLineCase cases[] = {
        {"host", "+host 2300", "", "2300", "", 2300, 1, ""},
        {"connect", "+connect h:2300", "h:2300", "2300", "h:", 2300, 0, ""},
        {"connect without a port", "+connect example", "example", "", "example", 0, 0, ""},
        {"a long address is cut at 29 characters", "+connect abcdefghijklmnopqrstuvwxyz0123456789:77",
         "abcdefghijklmno", "77", "abcdefghijklmnopqrstuvwxyz012", 77, 0, ""},
        {"quotes keep blanks", "+name \"Ann Lee\" \"+host\" 4000", "", "4000", "", 4000, 1, "Ann Lee"},
        {"a port out of range", "+host 70000", "", "", "", 0, 1, ""},
        {"an option without its argument", "+host", "", "", "", 0, 0, ""},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Has to follow restart(), which puts the loopback network back in place.
        platform::installNetBackend(platform::nullNetBackend());
        MultiplayerManager& m = gMultiplayerManager;
        m.parseCommandLine(c.line);
        EXPECT_STREQ(gTextEntryManager.fieldText(5), c.field5);
        EXPECT_STREQ(gTextEntryManager.fieldText(6), c.field6);
        EXPECT_STREQ(m.commandLineAddress, c.address);
        EXPECT_EQ(m.commandLinePort, c.port);
        EXPECT_EQ(m.commandLineHost, c.host);
        EXPECT_STREQ(m.commandLineName, c.name);
        EXPECT_EQ(m.sessionOpen, 0) << "the null backend opens nothing";
        EXPECT_FALSE(net.endpoints[0].open);
        // A line that asks for no session, such as +host without its port, leaves the name field
        // empty as well.
        const bool session = c.host != 0 || c.field5[0] != '\0';
        // "+name" is the player's name; without it, the table's default.
        EXPECT_STREQ(gTextEntryManager.fieldText(0), !session ? "" : c.name[0] != '\0' ? c.name : "Newcomer");
        if (session) {
            EXPECT_EQ(gTextEntryManager.editedField, 9);
        }
        if (c.host != 0) {
            EXPECT_STREQ(m.sessionLine, SESSION_TEXTS[SESSION_TEXT_HOSTING_FAILED].english);
        }
    }
    // With a backend, "+host 2300" names the session, hosts on 2300 and
    // takes slot 1.
    restart();
    MultiplayerManager& m = gMultiplayerManager;
    m.parseCommandLine("+host 2300");
    EXPECT_STREQ(m.sessionName, "Dunmerrick");
    EXPECT_EQ(net.endpoints[0].port, 2300);
    EXPECT_EQ(m.localPlayer, 1);
    EXPECT_EQ(m.networkIds[1], static_cast<int32_t>(HOST_ID));
    EXPECT_EQ(m.sessionOpen, 1);
    EXPECT_EQ(m.isHost, 1);
    EXPECT_EQ(gGameMode.connectionKind, 4);
    // An empty port falls back to 2300.
    restart();
    gTextEntryManager.setFieldText(0, "Zed");
    // x is no port number, so the fallback is used.
    gMultiplayerManager.parseCommandLine("+host x");
    EXPECT_EQ(net.endpoints[0].port, 2300);
    EXPECT_STREQ(gTextEntryManager.fieldText(0), "Zed") << "a name already there stays";
}

}  // namespace
