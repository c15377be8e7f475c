// The network session's life: the reset, opening and joining through the
// installed backend, the join handshake, the player table's slots, the
// departures and drops, becoming the host, the autosave and the close.
#include <cstdio>
#include <cstring>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "net/multiplayer_manager.h"
#include "net/session_texts.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/netsession.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "ui/overlays.h"
#include "ui/text_entry.h"

namespace {

constexpr int32_t NETWORK_SESSION_MODE = 3;
constexpr int32_t SESSION_RESET_LATENCY = 35;
constexpr int32_t SESSION_RESET_RATE = 40;
constexpr int32_t PLAYER_LEFT_WAIT_RATE = 40;
constexpr uint32_t HANDSHAKE_WAIT_MS = 20000;
constexpr uint32_t HANDSHAKE_POLL_MS = 10;
// Limits the connection attempt alone. The wait for the host's acceptance follows with
// HANDSHAKE_WAIT_MS of its own, so a failing join can take about 30 seconds.
constexpr uint32_t JOIN_WAIT_MS = 10000;
constexpr uint32_t DESCRIPTION_FLAGS = 0xA044;
constexpr uint32_t DESCRIPTION_FLAGS_CLOSED = 0xA065;
constexpr int32_t SESSION_MAX_PLAYERS = 2;
// The three field numbers equal CONNECT_NAME_FIELD, CONNECT_ADDRESS_FIELD and CONNECT_PORT_FIELD
// of the dialogs' header and have to change with them.
constexpr int32_t FIELD_PLAYER_NAME = 0;
constexpr int32_t FIELD_ADDRESS = 5;
constexpr int32_t FIELD_PORT = 6;
constexpr uint16_t DEFAULT_PORT = 2300;
constexpr int32_t CONNECTION_TCP_IP = 4;
constexpr int32_t SETTINGS_OVERLAY = 16;
constexpr int32_t CHECKSUM_ROUNDS_SKIPPED = 2;
constexpr int32_t MAIN_SCREEN_STATE = 106;
constexpr uint32_t MS_PER_MINUTE = 60000;
constexpr char AUTOSAVE_NAME[] = "autosave";
// Has the same bits as the -1 that marks a free entry in networkIds, so it can never be stored as
// a player's id.
constexpr uint32_t NO_PLAYER = 0xFFFFFFFFu;

// Slot 0 is not a player's: the slot lookups return it to mean that none was found.
bool isPlayerSlot(int32_t slot) { return slot >= 1 && slot < PLAYER_SLOTS; }

bool isAutosaveInterval(int32_t minutes) { return minutes == 0 || minutes == 5 || minutes == 10 || minutes == 20; }

}  // namespace

// Reads leading digits and stops at the first other character, so "2300x" gives 2300. Null, empty
// or non-numeric text gives 0, which callers take as no port given.
uint16_t portFromText(const char* text) {
    if (text == nullptr) return 0;
    uint32_t port = 0;
    int32_t digits = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
        port = port * 10 + static_cast<uint32_t>(*c - '0');
        // 65536 fails the range test and gives 0. The digit limit also turns away long runs of
        // leading zeros, such as "000080".
        if (++digits > 5 || port > 65535) return 0;
    }
    return static_cast<uint16_t>(port);
}

// Puts counters, chat, the player table and the chore ring back to a state without a session. It
// neither closes the backend nor changes isHost; shutdownNetwork does the closing.
void MultiplayerManager::resetSession() {
    sessionOpen = 0;
    packetsSent = 0;
    chorePacketsReceived = 0;
    lateChoreCount = 0;
    waitOpen = 0;
    waitAnswerIssued = 0;
    joinAccepted = 0;
    lastSenderId = 0;
    lastReceiverId = 0;
    messageSenderId = 0;
    localPlayerId = NO_PLAYER;
    localPlayer = 0;
    hostPlayerId = 0;
    waitRate = 1;
    clearChat();
    gGameMode.gameKind = NETWORK_SESSION_MODE;
    gGameSession.resetPlayerSlotMap();
    pingHistoryIndex = -1;
    pingHistoryLength = PING_HISTORY_USED;
    silentPlayerNotice = 0;
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
        networkIds[s] = -1;
        reportedTick[s] = -1;
        droppedFlags[s] = 0;
        kindBytes[s] = 0;
        secondRow[s] = 0;
        presentFlags[s] = 0;
        checksumTotals[s] = 0;
        checksumTicks[s] = 0;
        std::memset(playerNames[s], 0, sizeof playerNames[s]);
        // Each slot starts with its own number here, unlike teamWords, which starts at 0.
        hostTeamWords[s] = static_cast<uint32_t>(s);
        teamWords[s] = 0;
        takenFlags[s] = 0;
        nameKnown[s] = 0;
        versionWords[s] = 0;
        for (PingSample& sample : pingHistory[s]) sample = PingSample{};
        pingRecords[s] = PingRecord{};
        refusedPackets[s] = 0;
        silenceWatched[s] = 0;
        silentSinceMs[s] = 0;
        choreSequence[s] = 0;
        discardUntilSavedSlot[s] = 0;
        waitVotes[s] = 0;
    }
    sessionSettings = SessionSettings{};
    sessionTickRate = SESSION_RESET_RATE;
    // A permitted interval survives the reset, including 0 for no autosave; another value, such as
    // 7, becomes 10.
    if (!isAutosaveInterval(autosaveMinutes)) autosaveMinutes = 10;
    playersLoading = 0;
    choreLatency = SESSION_RESET_LATENCY;
    lagEstimate = 0;
    statusCounter = 0;
    resetChoreRing();
    gGameMode.gameTick = 0;
    resyncPhase = 0;
    splinterFlag = 0;
    setOverlayValue(SETTINGS_OVERLAY, 0);
}

void MultiplayerManager::initNetwork() {
    sessionCount = 0;
    selectedSession = -1;
    // One connection in this edition: TCP/IP over the network library.
    connectionCount = 1;
    gGameMode.connectionKind = CONNECTION_TCP_IP;
    uint32_t found[LOCAL_ADDRESS_SLOTS] = {};
    const int32_t n = platform::localIpv4Addresses(found, LOCAL_ADDRESS_SLOTS);
    // Runs over all entries and not just those found, so addresses from an earlier call do not
    // linger.
    for (int32_t i = 0; i < LOCAL_ADDRESS_SLOTS; ++i) {
        localAddressFlags[i] = i < n ? 1 : 0;
        localAddresses[i] = i < n ? found[i] : 0;
    }
    resetSession();
    for (PingRecord& r : pingRecords) {
        r.tickAtPing = 0;
        r.halfTickDifference = 0;
    }
}

namespace {

// The host's name of the command line's address ("host:" keeps its colon).
void joinAddress(const MultiplayerManager& m, char* out, size_t capacity) {
    // A session from the command line uses its own address, others the dialog's field. Copying
    // stops at a colon, so "alpha:4000" gives "alpha", and ":4000" gives an empty name that
    // callers treat as no host.
    const char* from = m.commandLineSession != 0 ? m.commandLineAddress : gTextEntryManager.fieldText(FIELD_ADDRESS);
    size_t n = 0;
    // The n + 1 keeps a byte for the terminator; a longer name is cut.
    while (from[n] != '\0' && from[n] != ':' && n + 1 < capacity) {
        out[n] = from[n];
        ++n;
    }
    out[n] = '\0';
}

}  // namespace

// Hosts when join is 0, otherwise connects, then creates the local player. Returns 0 or a negative
// number. It leaves sessionOpen alone; joinHandshake sets that.
int32_t MultiplayerManager::openSession(int32_t join) {
    const platform::NetBackend& net = platform::installedNetBackend();
    // These three calls are required of a backend; close and hostId may be missing and are tested
    // where they are used.
    if (net.host == nullptr || net.join == nullptr || net.createPlayer == nullptr) return -1;
    uint16_t port = portFromText(gTextEntryManager.fieldText(FIELD_PORT));
    platform::NetResult r;
    if (join == 0) {
        if (net.close != nullptr) net.close(net.context);
        // With anyFreePort set, port 0 goes through to the backend, and boundPort is passed along
        // to receive the port in use. Joining has no such case and falls back to the default.
        if (port == 0 && anyFreePort == 0) port = DEFAULT_PORT;
        sessionFlags = DESCRIPTION_FLAGS;
        if (commandLineSession != 0) {
            platform::copyBounded(sessionName, sizeof sessionName, "Dunmerrick");
        } else {
            std::snprintf(sessionName, sizeof sessionName, "Dunmerrick-%.*s", PLAYER_NAME_BYTES - 1,
                          gTextEntryManager.fieldText(FIELD_PLAYER_NAME));
        }
        boundPort = 0;
        r = net.host(net.context, bindAddress, port, SESSION_MAX_PLAYERS, &boundPort);
    } else {
        if (port == 0) port = DEFAULT_PORT;
        char host[COMMAND_LINE_ADDRESS_BYTES];
        joinAddress(*this, host, sizeof host);
        // An empty name fails without calling the backend and takes the shared failure path below.
        r = host[0] == '\0' ? platform::NET_FAILED : net.join(net.context, host, port, JOIN_WAIT_MS);
    }
    if (platform::netSucceeded(r)) {
        uint32_t id = 0;
        r = net.createPlayer(net.context, &id);
        if (platform::netSucceeded(r)) {
            localPlayerId = id;
            // 0 stands for an unknown host. senderIsHost then accepts no message as the host's
            // while the session is open.
            hostPlayerId = net.hostId != nullptr ? net.hostId(net.context) : 0;
            return 0;
        }
    }
    // Also reached when the connection succeeded but the player could not be created, so that
    // connection is closed too. A failure code that is not negative is returned as -1.
    lastNetResult = r;
    if (net.close != nullptr) net.close(net.context);
    return r < 0 ? r : -1;
}

void MultiplayerManager::joinHandshake() {
    // Set before the wait because the loop below runs only while the session is open.
    sessionOpen = 1;
    if (isHost != 0) {
        joinAccepted = 1;
        return;
    }
    issueChore(CHORE_JOIN_REQUEST);
    const uint32_t start = platform::nowMs();
    while (joinAccepted == 0 && sessionOpen != 0) {
        receivePackets();
        // receivePackets may have changed either flag, so both are tested again before events are
        // pumped and the thread sleeps.
        if (joinAccepted != 0 || sessionOpen == 0) break;
        // The window stays answerable while the host is awaited; a close
        // ends the wait and reaches the main loop after it.
        bool quit = false;
        while (pumpOneEvent(&quit)) {
        }
        if (quit) {
            // pumpOneEvent has already taken the quit out of the queue, so it is posted again for
            // the main loop to find.
            platform::postQuit();
            break;
        }
        // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 10 gives 16.
        if (platform::nowMs() - start >= HANDSHAKE_WAIT_MS) break;
        platform::sleepMs(HANDSHAKE_POLL_MS);
    }
    if (joinAccepted != 0 && sessionOpen != 0) return;
    std::fprintf(stderr, "nembrel: the host did not accept this machine\n");
    // Timeout, quit and a closed session all end here. The shutdown comes first because it needs
    // localPlayerId to remove the player, and initNetwork resets that id.
    shutdownNetwork();
    initNetwork();
}

int32_t MultiplayerManager::slotOfPlayerId(uint32_t id) const {
    for (int32_t slot = PLAYER_SLOTS - 1; slot >= 1; --slot)
        if (networkIds[slot] != -1 && static_cast<uint32_t>(networkIds[slot]) == id) return slot;
    // An unknown id gives 0 during a session; without one it counts as the local player.
    return sessionOpen != 0 ? 0 : localPlayer;
}

bool MultiplayerManager::isPlayerPresent(int32_t slot) const { return isPlayerSlot(slot) && networkIds[slot] != -1; }

// Gives an id its slot, or 0 when the table is full or the id is NO_PLAYER. Known ids are looked
// up before free slots: with slot 1 free and id 77 in slot 2, 77 gets 2 again and not a second
// entry.
int32_t MultiplayerManager::assignPlayerSlot(uint32_t id) {
    if (id == NO_PLAYER) return 0;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (networkIds[s] != -1 && static_cast<uint32_t>(networkIds[s]) == id) return s;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        if (networkIds[s] != -1) continue;
        networkIds[s] = static_cast<int32_t>(id);
        reportedTick[s] = -1;
        silenceWatched[s] = 0;
        // clearPlayerSlot leaves this flag set, so it is cleared here for the slot's next player.
        droppedFlags[s] = 0;
        return s;
    }
    return 0;
}

void MultiplayerManager::clearPlayerSlot(int32_t slot) {
    if (!isPlayerSlot(slot)) return;
    networkIds[slot] = -1;
    teamWords[slot] = 0;
    std::memset(playerNames[slot], 0, sizeof playerNames[slot]);
    nameKnown[slot] = 0;
    versionWords[slot] = 0;
    reportedTick[slot] = -1;
    silenceWatched[slot] = 0;
}

// Outside a game, or for the local player, the slot is freed at once. In a game this only issues a
// chore and marks the slot, which stays occupied when the call returns.
void MultiplayerManager::dropPlayer(int32_t slot) {
    if (!isPlayerSlot(slot)) return;
    if (gGameMode.isInGame() && slot != localPlayer) {
        // In a game the departure runs as a chore, at one tick on every
        // machine; during a transfer or a load there is no tick to wait for.
        const NestedChoreIssue nested;
        choreArgs[0] = static_cast<uint32_t>(slot);
        choreArgs[1] = static_cast<uint32_t>(dropReason);
        issueChore(resyncPhase == 0 && playersLoading == 0 ? CHORE_PLAYER_LEFT : CHORE_DROP_PLAYER);
        // Adds up over departures: from the reset value of 1, one gives 41 and two give 81.
        waitRate += PLAYER_LEFT_WAIT_RATE;
        droppedFlags[slot] = 1;
        return;
    }
    clearPlayerSlot(slot);
    rosterChanged = 1;
}

void MultiplayerManager::becomeHost() {
    isHost = 1;
    hostPlayerId = localPlayerId;
    checksumRoundsToSkip = CHECKSUM_ROUNDS_SKIPPED;
    // 0 keeps autosaveIfDue from saving until a start time is set elsewhere.
    lastAutosaveMs = 0;
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
        checksumTotals[s] = 0;
        checksumTicks[s] = 0;
    }
}

bool MultiplayerManager::senderIsHost() const {
    // Without a session every message counts as the host's.
    return sessionOpen == 0 || (hostPlayerId != 0 && messageSenderId == hostPlayerId);
}

// Builds the entry from the typed or command-line address without contacting the host, so a result
// of 1 does not mean that it answers.
int32_t MultiplayerManager::enumerateSessions() {
    sessionCount = 0;
    selectedSession = -1;
    char host[COMMAND_LINE_ADDRESS_BYTES];
    joinAddress(*this, host, sizeof host);
    if (host[0] == '\0') return 0;
    // Over ENet there is no listing: the named host offers its one session.
    OfferedSession& s = sessions[0];
    platform::copyBounded(s.name, sizeof s.name, "Dunmerrick");
    platform::copyBounded(s.host, sizeof s.host, host);
    s.port = portFromText(gTextEntryManager.fieldText(FIELD_PORT));
    if (s.port == 0) s.port = DEFAULT_PORT;
    sessionCount = 1;
    selectedSession = 0;
    return sessionCount;
}

void MultiplayerManager::findArcadeLaunchLine() {
    // The arcade client's line came from the registry and was run through a
    // shell at exit. There is no registry here, and nothing is run at exit.
    arcadeLine[0] = '\0';
    arcadeLineFound = 0;
}

void MultiplayerManager::describeSession(int32_t joiningDisabled) {
    sessionFlags = joiningDisabled != 0 ? DESCRIPTION_FLAGS_CLOSED : DESCRIPTION_FLAGS;
    const platform::NetBackend& net = platform::installedNetBackend();
    // The flags above are recorded even without a session; the backend is told only while one is
    // open, and with the sense reversed, since it takes permission to join.
    if (sessionOpen != 0 && net.allowJoining != nullptr) net.allowJoining(net.context, joiningDisabled == 0);
}

void MultiplayerManager::cancelPendingSends() {
    const platform::NetBackend& net = platform::installedNetBackend();
    if (sessionOpen != 0 && net.cancelSends != nullptr) net.cancelSends(net.context);
}

void MultiplayerManager::autosaveIfDue() {
    if (sessionOpen == 0 || isHost == 0 || autosaveMinutes == 0 || lastAutosaveMs == 0) return;
    const uint32_t now = platform::nowMs();
    // Ten minutes are 600000 ms, and the save is due only once more than that has passed.
    if (now - lastAutosaveMs <= static_cast<uint32_t>(autosaveMinutes) * MS_PER_MINUTE) return;
    // 0 means that the autosave clock is not running, so a clock reading of exactly 0 is stored as
    // 1.
    lastAutosaveMs = now != 0 ? now : 1;
    savedGameStampMs = now;
    const NestedChoreIssue nested;
    // Clears what an earlier chore left in the buffer, so only zeros follow the 9 bytes of name
    // and terminator.
    std::memset(choreBytes, 0, 33);
    std::memcpy(choreBytes, AUTOSAVE_NAME, sizeof AUTOSAVE_NAME);
    choreArgs[0] = static_cast<uint32_t>(gGameMode.gameTick);
    choreArgs[1] = 0;
    choreArgs[2] = 1;
    issueChore(CHORE_SAVE_GAME);
}

// Safe to reach without a session or a complete backend: each call is tested first. localPlayerId
// is left as it was, and callers set it afterwards.
void MultiplayerManager::shutdownNetwork() {
    gMouseInput.busy = 1;
    updateMouseCursor();
    sessionCount = 0;
    selectedSession = -1;
    connectionCount = 0;
    const platform::NetBackend& net = platform::installedNetBackend();
    if (net.cancelSends != nullptr) net.cancelSends(net.context);
    // The player is removed while the connection still exists, so this has to stay ahead of close.
    if (net.destroyPlayer != nullptr && localPlayerId != NO_PLAYER) net.destroyPlayer(net.context, localPlayerId);
    if (net.close != nullptr) net.close(net.context);
    sessionOpen = 0;
    resyncPhase = 0;
    splinterFlag = 0;
    commandLineSession = 0;
    waitOpen = 0;
    playersLoading = 0;
    gMouseInput.busy = 0;
    updateMouseCursor();
}

void MultiplayerManager::leaveSession() {
    // Has to come first: it removes the player by the session's localPlayerId, which is
    // overwritten with 1 below.
    shutdownNetwork();
    // A game of this machine's own from now on, as after start-up.
    for (int32_t& id : networkIds) id = -1;
    networkIds[1] = 1;
    localPlayer = 1;
    localPlayerId = 1;
    hostPlayerId = 0;
    choreLatency = 0;
    pendingMapName[0] = '\0';
    gGameMode.requestState(MAIN_SCREEN_STATE, 0);
}

void MultiplayerManager::endSession(int32_t textId) {
    // The line is posted before leaving, while the session and its player table are still in
    // place.
    postSessionLine(sessionText(textId));
    leaveSession();
}
