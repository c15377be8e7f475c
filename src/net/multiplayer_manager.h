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
    int32_t desyncDetected = 0;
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
    // Frame time carried over by the tick-rate regulator.
    uint32_t regulatorCarryMs = 0;
    // Ticks per second while this machine is far ahead; each pending
    // player departure raises it by 40.
    int32_t waitRate = 1;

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

    void parseCommandLine(const char* commandLine);
    void receivePackets();
    int32_t computeTicksThisFrame(int32_t localSlot);
    void autosaveIfDue();
    void serviceConnection();
    void shutdownNetwork();
    // Builds and sends a chore packet; does nothing without a session.
    void sendPacket(uint8_t type, int32_t dueTick, const uint8_t* parameters, int32_t size, uint32_t recipient);
    // The slot 1-4 holding a player id; outside a session the local slot,
    // in a session 0 for an id no slot holds.
    int32_t slotOfPlayerId(uint32_t id) const;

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
    // The session's description again, with joining disabled (a network
    // save is being resumed); and the chat emptied.
    void describeSession(int32_t joiningDisabled);
    void clearChat();

    // The world tick's network steps (network_steps.cpp).
    void waitForPlayersLoaded();
    void compareCategoryChecksums();
    void measureResyncData();
    void sendResyncData();
    void waitForResyncDone();
    void detectSplinter();
    // The state checksums of every category; noReport 0 sends them to the peer.
    void computeStateChecksums(int32_t noReport);
    // Developer read-outs in the rectangle (x, y, w, h).
    void drawSyncOverlay(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawSplinterBox(int32_t x, int32_t y, int32_t w, int32_t h);
    // The network chat lines at (x, y).
    void drawChatLines(int32_t x, int32_t y, int32_t value);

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

// The due tick a chore or status packet meant: the tick nearest the own
// game tick whose low 24 bits are those that crossed the wire.
int32_t nearestTickWithLow24(uint32_t low24, int32_t reference);
