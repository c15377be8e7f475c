#pragma once
// The command queue, its regulator and the two-player network session.
//
// Every action of a player on the simulation is a chore: the issuer fills
// the six request words (`choreArgs`) and calls issueChore with the type;
// the type's handler packs the fields it needs into a ring slot, and the
// chore runs on every machine at its due tick, before that tick's world
// tick, in one order: by player slot, then in the order each player issued
// its chores. Immediate chores (session messages, resynchronisation
// records) bypass the ring: they are sent at once and run on arrival. The
// handlers and their table are in chore_table.cpp; the queue is in
// chore_queue.cpp.
#include <cstddef>
#include <cstdint>

#include "net/chore_types.h"

constexpr int32_t CHORE_RING_SLOTS = 200;
constexpr int32_t CHORE_PARAMETER_BYTES = 246;
// A local issue is refused while fewer ring slots than this are free, so
// that the peer's chores already on their way still find a place.
constexpr int32_t CHORE_RING_RESERVE = 20;
constexpr int32_t CHORE_DUE_LIST_SLOTS = 100;
// Slots outside the ring: the one an immediate chore is packed and run in,
// and runTickChore's own.
constexpr int32_t CHORE_IMMEDIATE_SLOT = CHORE_RING_SLOTS;
constexpr int32_t CHORE_TICK_SLOT = CHORE_RING_SLOTS + 1;
// The parameters of the largest immediate chore (the session block's
// resynchronisation); the chore table holds the buffer to it.
constexpr int32_t CHORE_DIRECT_BUFFER_BYTES = 87268;
// The fields that are not request words (names, texts, rows, record
// images), one after another: the largest is the session block.
constexpr int32_t CHORE_BYTE_AREA_BYTES = 87264;
constexpr int32_t CHORE_ARRIVAL_MARGIN_START = 1000;
constexpr int32_t PLAYER_SLOTS = 5;
constexpr int32_t PLAYER_NAME_BYTES = 250;
// Checksum categories of the state checks.
constexpr int32_t CHECKSUM_CATEGORIES = 12;

// The item sums of every category, one after another, in 4-byte sums:
// CHI 700, STR 6,000, VEG 3,000, PLA 5, GAM 1, LAY 2,709, FLY 6,000, TELE 200.
constexpr int32_t ITEM_SUMS_OF[CHECKSUM_CATEGORIES] = {700, 6000, 3000, 0, 5, 1, 2709, 6000, 0, 200, 0, 0};
constexpr int32_t itemSumStart(int32_t category) {
    int32_t n = 0;
    for (int32_t c = 0; c < category; ++c) n += ITEM_SUMS_OF[c];
    return n;
}
constexpr int32_t ITEM_SUM_WORDS = itemSumStart(CHECKSUM_CATEGORIES);

constexpr int32_t CHAT_TEXT_BYTES = 250;
constexpr int32_t CHAT_HISTORY_SLOTS = 20;
// A chat line stays on screen this long, then is gone for good.
constexpr uint32_t CHAT_LINE_MS = 10000;

struct ChatEntry {
    int32_t senderSlot = 0;
    uint32_t timeMs = 0;
    int32_t used = 0;
    int32_t recipientSlot = 0;
    char text[CHAT_TEXT_BYTES] = {};
    char senderName[PLAYER_NAME_BYTES] = {};
    char recipientName[PLAYER_NAME_BYTES] = {};
};

// One entry of the chore ring. The first 256 bytes are the slot as the
// game lays it out; the two words after them are ours and never leave
// this machine.
struct ChoreSlot {
    int32_t dueTick;  // 0 marks an immediate chore
    uint32_t senderId;
    uint8_t type;
    uint8_t state;  // 0 free, 1-9 queued, 10 and above done
    uint8_t parameters[CHORE_PARAMETER_BYTES];
    // The player slot the chore runs for, fixed when it entered the ring
    // (a later drop of its sender cannot change it on one machine only),
    // and the sender's number for it: its own issue count on the issuer,
    // the count of that sender's arrivals on the receiver. The guaranteed
    // channel keeps them in one order, so both machines order alike.
    int32_t issuingSlot;
    uint32_t sequence;
};
static_assert(offsetof(ChoreSlot, senderId) == 4);
static_assert(offsetof(ChoreSlot, type) == 8);
static_assert(offsetof(ChoreSlot, state) == 9);
static_assert(offsetof(ChoreSlot, parameters) == 10);
static_assert(offsetof(ChoreSlot, issuingSlot) == 256);

struct DueChore {
    int32_t ringSlot;
    int32_t playerSlot;
};

// The state of the running chore: its slot, mode, offset, size,
// recipient, request words, issuing slot and message sender, and what it
// came from, failed and did.
struct RunningChoreState {
    int32_t currentSlot = 0;
    int32_t choreMode = 0;
    int32_t parameterOffset = 0;
    int32_t parameterSize = 0;
    uint32_t recipientId = 0;
    uint32_t args[CHORE_REQUEST_WORDS] = {};
    int32_t issuingSlot = 0;
    uint32_t messageSenderId = 0;
    int32_t origin = 0;
    int32_t failed = 0;
    int32_t result = 0;
};

// A player's measures from the pings: the game tick, sequence and time of
// the last ping, half the tick difference and half the round trip of its
// answer and their averages over the history, whether an answer came while
// a game was shown, and when the last pong came.
struct PingRecord {
    int32_t tickAtPing = 0;
    int32_t halfTickDifference = 0;
    int32_t sequenceSent = 0;
    int32_t averageHalfTickDifference = 0;
    int32_t pingTimeMs = 0;
    int32_t halfRoundTripMs = 0;
    int32_t averageHalfRoundTripMs = 0;
    int32_t result = 0;
    int32_t lastPongMs = 0;
};
static_assert(sizeof(PingRecord) == 9 * 4);

struct PingSample {
    int32_t halfTickDifference = 0;
    int32_t halfRoundTripMs = 0;
};

constexpr int32_t PING_HISTORY_ROOM = 100;
constexpr int32_t PING_HISTORY_USED = 5;
constexpr int32_t SESSION_SETTINGS_BYTES = 176;
constexpr int32_t CHOSEN_MAP_NAME_BYTES = 80;
constexpr int32_t COMMAND_LINE_ADDRESS_BYTES = 30;
// "Dunmerrick-" and a player's name.
constexpr int32_t SESSION_NAME_BYTES = 272;
constexpr int32_t SHORT_NAME_BYTES = 32;
constexpr int32_t SESSION_LIST_SLOTS = 50;
constexpr int32_t LOCAL_ADDRESS_SLOTS = 2;
constexpr int32_t ARCADE_LINE_BYTES = 600;
// A map or save of the file lists the host offers.
constexpr int32_t OFFERED_FILE_SLOTS = 500;
constexpr int32_t BIND_ADDRESS_BYTES = 46;

// The 176-byte settings block of the lobby: sent and received unchanged,
// read by nothing else.
struct SessionSettings {
    uint32_t words[14] = {1, 1, 1, 1, 0, 100, 2, 2, 0, 30000, 0, 0, 0, 0};
    char mapName[CHOSEN_MAP_NAME_BYTES] = {};
    uint8_t tail[40] = {};
};
static_assert(sizeof(SessionSettings) == SESSION_SETTINGS_BYTES);

// One offered session of the session list: its name and where it is.
struct OfferedSession {
    char name[SESSION_NAME_BYTES] = {};
    char host[COMMAND_LINE_ADDRESS_BYTES] = {};
    uint16_t port = 0;
};

// What became of a chore that arrived from the peer.
enum ChoreArrival : int32_t {
    CHORE_STORED = 0,    // queued in the ring
    CHORE_RAN = 1,       // an immediate chore, run at once
    CHORE_DROPPED = 2,   // no handler, a size unlike its own, a sender without a slot: counted
    CHORE_RING_FULL = 3, // a queued chore found no free slot: the session cannot go on
};

class MultiplayerManager {
public:
    int32_t sessionOpen = 0;
    // Set from a split found until the resynchronisation is done: no second
    // one starts, and the frame runs no more ticks while it is set.
    int32_t splinterFlag = 0;
    // The player id of each slot of the session's player table; -1 empty.
    // Offline the local player's entry is 1.
    int32_t networkIds[PLAYER_SLOTS] = {-1, 1, -1, -1, -1};
    int32_t localPlayer = 1;
    uint32_t localPlayerId = 1;
    // The ticks by which an issued chore is delayed before it is due: 0 in
    // a one-player game, 35 after a session reset.
    int32_t choreLatency = 0;
    // The highest game tick any player reported; outside a session it
    // stays below the own tick.
    int32_t fastestKnownTick = 0;
    // The six request words an issuer fills before issueChore; zeroed
    // before every execution, the handlers unpack into them.
    uint32_t choreArgs[CHORE_REQUEST_WORDS] = {};
    // The saved-game word, stored in the configuration and saved-data files.
    int32_t savedGameWord = 0;
    // Two words of the network set-up carried by section 3 of saved-data
    // files: the saved-game stamp of a network save.
    int32_t setupWords[2] = {};
    // Frame time carried over by the tick-rate regulator (ms, may fall
    // below 0 within a tick).
    int32_t regulatorCarryMs = 0;
    // Ticks per second while this machine is far ahead; each pending
    // player departure raises it by 40.
    int32_t waitRate = 1;

    // ---- Packets (packets.cpp) --------------------------------------------------------
    // The sender and receiver ids of the last message taken.
    uint32_t lastSenderId = 0;
    uint32_t lastReceiverId = 0;
    uint32_t packetsSent = 0;
    // Ours: the bytes of the chore packets sent, for the soak's bytes a tick.
    uint64_t choreBytesSent = 0;
    uint32_t chorePacketsReceived = 0;
    int32_t lastPayloadSize = 0;
    int32_t receivedDueTick = 0;
    int32_t lastNetResult = 0;
    // Ours: the packets refused per player slot (0 for an id without one),
    // shown by the sync overlay; past 16 from one peer the session ends.
    uint32_t refusedPackets[PLAYER_SLOTS] = {};
    uint8_t statusBuffer[5] = {};
    uint8_t pingBuffer[2] = {};

    // ---- The regulator and the connection service (tick_regulator.cpp) ---------------
    // Per slot: the estimated current tick of that player (-1 unknown).
    int32_t reportedTick[PLAYER_SLOTS] = {-1, -1, -1, -1, -1};
    int32_t slowestTick = -1;
    int32_t ownReportedTick = 0;
    int32_t tickSpread = 0;
    int32_t lead = 0;
    int32_t behind = 0;
    int32_t displayedLead = 0;
    // Ours, for the sync overlay: the tick rate the regulator chose last.
    int32_t rateThisFrame = 0;
    // 0-45 ticks, sent in status packets.
    int32_t lagEstimate = 0;
    int32_t statusCounter = 0;
    // Ticks per second in a session, 15-40.
    int32_t sessionTickRate = 40;
    uint32_t lastPingMs = 0;
    uint32_t lastStatusMs = 0;
    uint8_t pingSequence = 0;
    PingRecord pingRecords[PLAYER_SLOTS] = {};
    PingSample pingHistory[PLAYER_SLOTS][PING_HISTORY_ROOM] = {};
    int32_t pingHistoryLength = PING_HISTORY_USED;
    int32_t pingHistoryIndex = -1;
    int32_t silentPlayerNotice = 0;
    // Ours: when each present player's silence began (its join, its last
    // pong, or the end of a network phase) and whether that clock runs.
    uint32_t silentSinceMs[PLAYER_SLOTS] = {};
    uint8_t silenceWatched[PLAYER_SLOTS] = {};

    // ---- The session and its players (network_session.cpp) ---------------------------
    uint8_t kindBytes[PLAYER_SLOTS] = {};
    uint8_t secondRow[PLAYER_SLOTS] = {};
    uint32_t teamWords[PLAYER_SLOTS] = {};
    uint32_t hostTeamWords[PLAYER_SLOTS] = {0, 1, 2, 3, 4};
    uint32_t presentFlags[PLAYER_SLOTS] = {};
    uint32_t takenFlags[PLAYER_SLOTS] = {};
    uint32_t versionWords[PLAYER_SLOTS] = {};
    uint32_t nameKnown[PLAYER_SLOTS] = {};
    uint32_t droppedFlags[PLAYER_SLOTS] = {};
    int32_t joinAccepted = 0;
    // The session's host: this machine's own id on the host.
    uint32_t hostPlayerId = 0;
    // The one connection this edition has, "TCP/IP".
    int32_t connectionCount = 0;
    // The session list: over ENet the one session the named host offers.
    OfferedSession sessions[SESSION_LIST_SLOTS] = {};
    int32_t sessionCount = 0;
    int32_t selectedSession = -1;
    // The local host addresses: a flag (1 found) and the IPv4 address each.
    uint32_t localAddressFlags[LOCAL_ADDRESS_SLOTS] = {};
    uint32_t localAddresses[LOCAL_ADDRESS_SLOTS] = {};
    char sessionName[SESSION_NAME_BYTES] = "Dunmerrick";
    char shortName[SHORT_NAME_BYTES] = "Contestant";
    int32_t commandLineSession = 0;
    int32_t commandLineHost = 0;
    int32_t commandLinePort = 0;
    char commandLineAddress[COMMAND_LINE_ADDRESS_BYTES] = {};
    char commandLineName[PLAYER_NAME_BYTES] = {};
    int32_t rosterChanged = 0;
    int32_t playerTableReceived = 0;
    int32_t chosenMapIndex = -1;
    char chosenMapName[CHOSEN_MAP_NAME_BYTES] = {};
    SessionSettings sessionSettings;
    // Minutes, 0, 5, 10 or 20; and when the last autosave was (0: the timer
    // has not started).
    int32_t autosaveMinutes = 10;
    uint32_t lastAutosaveMs = 0;
    uint32_t savedGameStampMs = 0;
    int32_t dropReason = 0;
    // The description the session was opened with (its flags and name) and
    // whether new players may join.
    uint32_t sessionFlags = 0;
    // The arcade client's launch line; never found on this system.
    char arcadeLine[ARCADE_LINE_BYTES] = {};
    int32_t arcadeLineFound = 0;
    // Per offered map and save: whether the other machines have it.
    uint8_t mapAvailable[OFFERED_FILE_SLOTS] = {};
    uint8_t saveAvailable[OFFERED_FILE_SLOTS] = {};
    // The new game the host starts: the random table's seed, and the map.
    uint32_t gameSeed = 0;
    char setupMapName[CHOSEN_MAP_NAME_BYTES] = {};
    // The waited-for slot of CHORE_WAITING_FOR_PLAYER, the host's notice
    // value and when it came, and the votes of a wait.
    int32_t waitedForSlot = 0;
    int32_t hostNoticeValue = 0;
    uint32_t hostNoticeMs = 0;
    uint8_t waitVotes[PLAYER_SLOTS] = {};
    // When each slot's team choice was last checked (CHORE_CHOOSE_TEAM).
    uint32_t teamCheckMs[PLAYER_SLOTS] = {};
    // Network games started on this machine (CHORE_START_FROM_MAP).
    int32_t networkGamesStarted = 0;
    // The checksum rounds still to skip after this machine became the host,
    // and the checksum totals and their ticks per slot.
    int32_t checksumRoundsToSkip = 0;
    uint32_t checksumTotals[PLAYER_SLOTS] = {};
    int32_t checksumTicks[PLAYER_SLOTS] = {};
    // Ours. Where the session listens ("" every address) and whether port 0
    // means any free port (the runner and the tests) rather than 2300;
    // the port bound.
    char bindAddress[BIND_ADDRESS_BYTES] = {};
    int32_t anyFreePort = 0;
    uint16_t boundPort = 0;
    // Ours: the map the host starts once a client has joined (the developer
    // start "+host PORT --map NAME"), empty for none.
    char pendingMapName[CHOSEN_MAP_NAME_BYTES] = {};
    uint32_t pendingMapSeed = 0;
    // Ours: the session's last word to the player (a departure, the end of
    // the session) and when it was posted; shown for ten seconds.
    char sessionLine[SESSION_NAME_BYTES + PLAYER_NAME_BYTES] = {};
    uint32_t sessionLineMs = 0;
    int32_t sessionLineShown = 0;

    // ---- The chore queue ----------------------------------------------------------
    ChoreSlot ring[CHORE_RING_SLOTS] = {};
    ChoreSlot immediateSlot = {};
    ChoreSlot tickSlot = {};
    int32_t ringWriteIndex = 0;
    // The slot the running handler reads or writes: a ring slot, or
    // CHORE_IMMEDIATE_SLOT or CHORE_TICK_SLOT.
    int32_t currentSlot = 0;
    int32_t choreMode = CHORE_MODE_EXECUTE;
    uint32_t recipientId = 0;  // 0 all players
    int32_t parameterSize = 0;
    int32_t parameterOffset = 0;
    // The player slot of the chore being executed, and the id of the
    // machine whose message is being handled (the local id for chores run
    // here).
    int32_t issuingSlot = 0;
    uint32_t messageSenderId = 0;
    DueChore dueList[CHORE_DUE_LIST_SLOTS] = {};
    int32_t dueCount = 0;
    // Debug read-outs: the smallest due-minus-tick margin of a received
    // chore per slot, and the received chores that were already late.
    int16_t smallestArrivalMargin[PLAYER_SLOTS] = {CHORE_ARRIVAL_MARGIN_START, CHORE_ARRIVAL_MARGIN_START,
                                                   CHORE_ARRIVAL_MARGIN_START, CHORE_ARRIVAL_MARGIN_START,
                                                   CHORE_ARRIVAL_MARGIN_START};
    int32_t lateChoreCount = 0;
    // ---- The chore horizon (chore_horizon.cpp) ----------------------------------
    // Per slot, the tick up to which that player has sent every chore it
    // will ever issue (-1 not heard yet): this machine runs no tick beyond
    // the lowest of them, so that no chore arrives after its due tick.
    int32_t choreHorizon[PLAYER_SLOTS] = {-1, -1, -1, -1, -1};
    // The highest horizon this machine has promised: its chores from now
    // on are due after it. -1 none yet.
    int32_t promisedHorizon = -1;
    // The frames that ran fewer ticks than the regulator wanted, waiting
    // for a player's chores.
    uint32_t framesHeldForChores = 0;
    // Received chores refused before they ran: no handler, a size unlike
    // their own, no slot for their sender. The packet layer counts its own
    // refusals here too.
    uint32_t rejectedPackets = 0;
    // Ours, never sent. The issue count of each player slot's queued
    // chores (on the receiver, the arrivals of that sender).
    uint32_t choreSequence[PLAYER_SLOTS] = {};
    // Set after a network load for the other players: their queued chores
    // were issued in the game left behind, until their saved-slot chore
    // arrives.
    uint8_t discardUntilSavedSlot[PLAYER_SLOTS] = {};
    // The running chore: where it came from, whether a copy would have
    // passed the end of its area, and what it did (the built structure's
    // slot for a build, 1 for a chore that acted, 0 for one refused).
    int32_t choreOrigin = CHORE_FROM_PLAYER;
    // Issues and arrivals under way: above 0 inside a handler.
    int32_t choreDepth = 0;
    int32_t choreFailed = 0;
    int32_t choreResult = 0;
    // Per slot: the player has loaded the network save being resumed. The
    // save chore clears it for the other present players when it is packed.
    uint32_t playerLoaded[PLAYER_SLOTS] = {};
    // A client's request to report, once its load is done, that it has
    // loaded the network save; and the start of the host's wait for those
    // reports (on the multimedia clock).
    int32_t reportLoadedRequest = 0;
    uint32_t hostWaitStartMs = 0;
    // The names of the session's players, and the ids and names of the
    // players at the time of the network save being loaded, with this
    // machine's slot in it.
    char playerNames[PLAYER_SLOTS][PLAYER_NAME_BYTES] = {};
    int32_t savedPlayerIds[PLAYER_SLOTS] = {-1, -1, -1, -1, -1};
    char savedPlayerNames[PLAYER_SLOTS][PLAYER_NAME_BYTES] = {};
    int32_t savedSlot = 0;
    // Above 0 while the world tick runs (WorldTickScope).
    int32_t insideWorldTick = 0;
    // The split flags of the state checks, one per category, the same on
    // every machine once CHORE_SPLIT_CATEGORIES has run.
    uint8_t splitFlags[CHECKSUM_CATEGORIES] = {};
    // Per slot: the category sums and the item sums behind them (each
    // category's items one after another, ITEM_SUM_START gives where), as
    // computed here for the local slot and as reported for the others.
    uint32_t categorySums[PLAYER_SLOTS][CHECKSUM_CATEGORIES] = {};
    uint32_t itemSums[PLAYER_SLOTS][ITEM_SUM_WORDS] = {};
    // Per slot: its category sums arrived this splinter; its resync state
    // (0 none, 1 item sums in, 2 done); it owes an acknowledgement.
    uint8_t categoryReported[PLAYER_SLOTS] = {};
    uint8_t resyncState[PLAYER_SLOTS] = {};
    uint8_t ackOwed[PLAYER_SLOTS] = {};
    // When the splinter came and when the host's current wait began (the
    // multimedia clock); the wait's time-out is armed once an answer came.
    uint32_t splinterMs = 0;
    uint32_t resyncWaitStartMs = 0;
    int32_t resyncTimeoutArmed = 0;
    // The transfer: where the next batch resumes, its byte budget, and the
    // bytes it sends in all and has sent.
    int32_t transferStage = 0;
    int32_t transferIndex = 0;
    int32_t transferChunk = 0;
    int32_t batchBudget = 40000;
    int32_t resyncBytesInAll = 0;
    int32_t resyncBytesSent = 0;
    // The splinter box's read-out of the last measure: the first split
    // category, how many of its items differ and the first of them.
    int32_t shownSplitCategory = -1;
    int32_t shownSplitCount = 0;
    int32_t shownSplitItem = -1;

    // ---- The chat (sync_chores.cpp) -----------------------------------------------
    // Who the next line goes to, slots 0-4 (the local slot always set).
    uint8_t chatRecipients[PLAYER_SLOTS] = {1, 1, 1, 1, 1};
    int32_t chatKind = 0;
    char chatLine[CHAT_TEXT_BYTES] = {};
    ChatEntry chatHistory[CHAT_HISTORY_SLOTS] = {};
    int32_t newestChat = -1;
    int32_t hoveredRecipient = 0;
    // The fields of the running chore that are not request words, one
    // after another: the issuer fills them before issueChore, execution
    // unpacks into them.
    uint8_t choreBytes[CHORE_BYTE_AREA_BYTES] = {};
    // The parameters of immediate chores while they are packed and run.
    uint8_t directBuffer[CHORE_DIRECT_BUFFER_BYTES] = {};

    // The network phases the world tick runs instead of simulating.
    int32_t isHost = 0;
    // Set while the players of a network game are still loading it: the
    // host waits for all of them, a client's world tick does nothing.
    int32_t playersLoading = 0;
    // The resynchronisation phase: 0 none; on the host 10 compare the
    // category sums, 1 measure, 2 send, above 2 wait for the clients; on a
    // client 10, 1 and 3 answer. Negative: nothing to do.
    int32_t resyncPhase = 0;
    // A wait for a silent peer, opened by a chore handler with its start on
    // the multimedia clock; after 11,000 ms the tick gives up and leaves.
    int32_t waitOpen = 0;
    uint32_t waitStartMs = 0;
    // Ours: the give-up answer went out for the open wait, so that it goes
    // out once; cleared when the wait closes. Never leaves this machine.
    int32_t waitAnswerIssued = 0;

    // The game's network options: "+connect host[:port]", "+host port" and
    // "+name name", with quotes; a host then opens the session, a joining
    // machine joins it, through the installed backend.
    void parseCommandLine(const char* commandLine);
    int32_t computeTicksThisFrame(int32_t localSlot);
    // The ticks the regulator wants this frame, before the chore horizon.
    int32_t regulatedTicks(int32_t localSlot);
    // The ticks of the frame that the other players' horizons allow; when
    // that holds the frame back, this machine's own horizon goes out and the
    // connection is serviced all the same (its silence watch above all).
    int32_t ticksWithinChoreHorizon(int32_t wanted);
    // The due tick of a chore issued now: past the promised horizon.
    int32_t nextDueTick() const;
    // Sends this machine's horizon when it has moved on.
    void sendChoreHorizon();
    // A horizon from the slot, rebuilt from its 24 bits.
    void takeChoreHorizon(int32_t slot, uint32_t low24);
    // Forgets every horizon (a new session, a load).
    void clearChoreHorizons();
    void autosaveIfDue();
    void serviceConnection();
    void shutdownNetwork();

    // ---- Packets (packets.cpp) -------------------------------------------------
    // Builds and sends a chore packet; does nothing without a session.
    void sendPacket(uint8_t type, int32_t dueTick, const uint8_t* parameters, int32_t size, uint32_t recipient);
    void sendStatus(uint8_t kind);
    void sendPing();
    // A ping answered, or a pong measured, from the slot.
    void handlePing(uint8_t firstByte, uint8_t sequence, uint32_t senderId);
    // The run-length form of rawSize bytes into target (which holds the
    // packer's bound); its size, header included.
    int32_t compressPacket(int32_t rawSize, const uint8_t* source, uint8_t* target);
    // A run-length block of sourceSize bytes expanded, through the scratch
    // buffer, into target of capacity bytes: the raw size, -1 when refused.
    int32_t expandPacket(const uint8_t* source, int32_t sourceSize, uint8_t* target, int32_t capacity);
    // Takes every waiting message: the system's, the chores, pings and
    // status packets, each checked against its length first.
    void receivePackets();
    // One message from the backend, as receivePackets takes it.
    void handleMessage(uint32_t senderId, const uint8_t* bytes, size_t size);
    // What the peer sent is refused: counted for its slot, and the session
    // ends when it claimed something out of range or kept failing.
    void refusePacket(uint32_t senderId, bool endsSession);
    // For an execute step: the running chore came from the peer and is
    // refused (a chore of this machine's own is let be).
    void refusePeerChore(bool endsSession);

    // ---- The regulator (tick_regulator.cpp) ---------------------------------------
    void updateGameTimeSpread(int32_t localSlot);
    // The status send of the connection service: the packet, the own
    // reported tick and the decay of the latency and lag estimate.
    void sendStatusAndDecay();
    // A status from the slot: its tick (full, rebuilt from 24 bits) and lag.
    void adjustChoreLatency(int32_t slot, int32_t tick, int32_t lag);

    // ---- The session (network_session.cpp) --------------------------------------------
    void resetSession();
    void initNetwork();
    // Creates (join 0) or joins (1) the session; below 0 a failure.
    int32_t openSession(int32_t join);
    void joinHandshake();
    // The slot's departure, with dropReason set by the caller: 61 the
    // player was destroyed, 62 silent for 60 s, 63 a wait timed out.
    void dropPlayer(int32_t slot);
    // The backend said this machine is now the host.
    void becomeHost();
    // The slot 1-4 holding a player id; outside a session the local slot,
    // in a session 0 for an id no slot holds.
    int32_t slotOfPlayerId(uint32_t id) const;
    bool isPlayerPresent(int32_t slot) const;
    // The slot holding the id, else the first empty one, which takes it; 0
    // when all are taken.
    int32_t assignPlayerSlot(uint32_t id);
    // The sessions offered: over ENet the one of the named host.
    int32_t enumerateSessions();
    // Nothing on this system: there is no registry to read a line from.
    void findArcadeLaunchLine();
    // The host flag of the running chore's sender.
    bool senderIsHost() const;
    // The slot's entry emptied: id, team, name, name known and version.
    void clearPlayerSlot(int32_t slot);
    // Ends the session with a line of the text table on screen and returns
    // to the front end.
    void endSession(int32_t textId);
    // The game starts on a map on every machine (CHORE_START_FROM_MAP).
    bool startNetworkMap(const char* mapName, uint32_t seed);
    // The host's start of a new game on a map: CHORE_GAME_SETUP, then
    // CHORE_START_FROM_MAP; false when the map is not there.
    bool hostStartsMap(const char* mapName, uint32_t seed);
    // Each frame: a host's pending developer start goes once a client has
    // joined.
    void serviceSessionStart();
    // Back to the front end, the session closed and this machine player 1
    // of a game of its own again.
    void leaveSession();
    // The machine's pending sends dropped (CHORE_CONNECTION_TIMEOUT).
    void cancelPendingSends();
    // The one line of the session on screen, with its time.
    void postSessionLine(const char* text);
    void drawSessionLine();

    // ---- The chore queue (chore_queue.cpp) -------------------------------------------
    // Issues a chore of the type from the request words. A queued chore
    // takes the first free ring slot from the write index on and is due at
    // the latest known tick plus the latency; an immediate one is sent at
    // once (and, for the and-local ones, run here). A local issue is refused
    // (nothing queued or sent, a line on standard error) while fewer than
    // CHORE_RING_RESERVE slots are free. A handler that issues a chore of
    // its own holds a NestedChoreIssue around it.
    void issueChore(int32_t choreType);
    // The payload a packet of the chore would carry, packed as issueChore
    // would (the parameter size; above 200 bytes, except for the tile-flag
    // chunks, the run-length size + 1); nothing queued or sent.
    int32_t measureChore(int32_t choreType);
    // The one copy of every handler: count bytes between the pointer and
    // the running chore's parameters, in the ring slot (inRing 1) or the
    // direct buffer (0), at the running offset, which then grows. unpack 0
    // copies into the chore, 1 out of it. A null pointer or a count of 0 or
    // less copies nothing; a copy that would pass the end of the area copies
    // nothing and marks the chore failed.
    void copyChoreParameter(void* pointer, int32_t byteCount, int32_t inRing, int32_t unpack);
    // A chore from the peer: the type byte, the sender's id, the due tick
    // as it came (its low 24 bits count), the parameters and their length.
    ChoreArrival storeReceivedChore(int32_t choreType, uint32_t senderId, int32_t dueTick, const uint8_t* parameters,
                                    int32_t parameterBytes);
    // Fills the due list: every queued chore whose due tick has come, by
    // player slot and then issue order, at most 100; false when none.
    bool collectDueChores();
    // Runs the chores of the due list; called before every world tick.
    void runDueChores();
    void resetChoreRing();
    void clearChoreSlot(int32_t slot);
    int32_t choreWriteIndex() const { return ringWriteIndex; }
    // The developer runner's and the scripted tests' chores: from the
    // request words, for a player slot at a due tick, not sent; outside a
    // session only. An immediate and-local type runs at once for the player.
    void queueScriptedChore(int32_t dueTick, int32_t playerSlot, int32_t choreType);
    // For code inside the world tick that acts as a player (missions,
    // computer players, the tutorial): packs the request words into a slot
    // of its own and runs the handler at once for the player, on this
    // machine only (every machine runs the same tick), never queued or
    // sent. Returns the handler's result word.
    int32_t runTickChore(int32_t choreType, int32_t playerSlot);

    // ---- The handlers (chore_table.cpp) -----------------------------------------
    // The protocol every handler follows for its type: the size, the
    // immediate marking, then pack, execute or classify by the chore mode.
    void runChoreHandler(int32_t choreType);
    ChoreSlot* slotAt(int32_t slot);
    // The execute steps the network issues fill (session_chores.cpp,
    // sync_chores.cpp), called after the fields are unpacked.
    void executeSessionChore(int32_t choreType);
    void executeSyncChore(int32_t choreType);
    // A client's share of the record chores of a resynchronisation: the
    // record taken (false: refused); and once the clocks came, on every
    // machine, the split categories' records read back through their load
    // checks and what follows rebuilt alike.
    bool receiveResyncRecord(int32_t choreType);
    void reloadResyncedWorld();
    void rebuildAfterResync();
    // The session's description again, with joining disabled (a network
    // save is being resumed); and the chat emptied.
    void describeSession(int32_t joiningDisabled);
    void clearChat();
    // A chat line from a player slot (the chat's own, sync_chores.cpp).
    // recipientSlot 0: a line to everyone.
    void addChatLine(int32_t slot, int32_t recipientSlot, const char* text);

    // The world tick's network steps (network_steps.cpp).
    void waitForPlayersLoaded();
    void compareCategoryChecksums();
    void measureResyncData();
    void sendResyncData();
    void waitForResyncDone();
    void detectSplinter();
    // A host's wait for the present players' answers (answered per slot):
    // true once all came, or once the silent ones were dropped after the
    // armed time-out; with no answer at all it gives the session up.
    bool answersComplete(const uint8_t* answered);
    // The state checksums of every category; noReport 0 sends them to the peer.
    void computeStateChecksums(int32_t noReport);
    // Developer read-outs in the rectangle (x, y, w, h).
    void drawSyncOverlay(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawSplinterBox(int32_t x, int32_t y, int32_t w, int32_t h);
    // The network chat lines at (x, y).
    void drawChatLines(int32_t x, int32_t y, int32_t value);

    // ---- The chat panel and the connection dialog (chat_panel.cpp) -------------------
    // The chat panel's buttons by code: -s slot s alone, 31 all, 32 none,
    // 33 send (only a text with something besides blanks), 34 close, 35 the
    // local team. The local slot stays a recipient whatever the code.
    void handleChatPanel(int32_t code);
    // A recipient button: -s toggles slot s; any other code leaves only the
    // local slot.
    void toggleChatRecipient(int32_t code);
    void drawChatRecipientButton(int32_t slot);
    // The chat field's text to the chosen recipients (CHORE_CHAT).
    void sendChatKind(int32_t kind);
    // The connection dialog's fields: 0-2 the address, port and phone; 3 the
    // player's name (fixed when a launch line named it); 10 the password.
    void focusConnectField(int32_t index);
    void drawConnectField(int32_t index);

    // Back to the state after construction, without a large temporary.
    void reset();

private:
    int32_t takeRingSlot(bool local);
    int32_t freeRingSlots() const;
    void runImmediateHere(int32_t choreType, int32_t playerSlot, uint32_t sender);
};

extern MultiplayerManager gMultiplayerManager;

// Held by a handler that issues a chore of its own, from before it fills
// the request words for it: the running chore's state, its words among
// it, comes back when the guard goes. A handler copies what it needs of
// choreBytes first; the inner chore takes them.
class NestedChoreIssue {
public:
    NestedChoreIssue();
    ~NestedChoreIssue();
    NestedChoreIssue(const NestedChoreIssue&) = delete;
    NestedChoreIssue& operator=(const NestedChoreIssue&) = delete;

private:
    RunningChoreState saved_;
};

// Held by the world tick while it runs: runTickChore is for the code inside it.
class WorldTickScope {
public:
    WorldTickScope() { ++gMultiplayerManager.insideWorldTick; }
    ~WorldTickScope() { --gMultiplayerManager.insideWorldTick; }
    WorldTickScope(const WorldTickScope&) = delete;
    WorldTickScope& operator=(const WorldTickScope&) = delete;
};

// A port as the player typed it: decimal, 1-65535; 0 for anything else.
uint16_t portFromText(const char* text);

// The due tick a chore or status packet meant: the tick nearest the own
// game tick whose low 24 bits are those that crossed the wire.
int32_t nearestTickWithLow24(uint32_t low24, int32_t reference);
