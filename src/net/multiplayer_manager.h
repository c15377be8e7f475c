#pragma once
// The command queue's regulator and the two-player network session.
#include <cstdint>

class MultiplayerManager {
public:
    int32_t sessionOpen = 0;
    int32_t desyncDetected = 0;
    int32_t networkIds[5] = {-1, 1, -1, -1, -1};
    int32_t localPlayer = 1;
    // The ticks by which an issued command is delayed before it is due.
    int32_t choreLatency = 0;
    int32_t requestWords[8] = {};
    // The saved-game word, stored in the configuration and saved-data files.
    int32_t savedGameWord = 0;
    // Two words of the network set-up carried by section 3 of saved-data files.
    int32_t setupWords[2] = {};
    // Frame time carried over by the tick-rate regulator.
    uint32_t regulatorCarryMs = 0;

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
    void runDueChores();
    void serviceConnection();
    void shutdownNetwork();
    void issueChore(int32_t choreType);
    // Queues a chore from the request words for the player slot at the due
    // tick, not sent: the developer runner's chore script and the scripted
    // tests issue through it, outside a session.
    void queueScriptedChore(int32_t dueTick, int32_t playerSlot, int32_t choreType);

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

    void reset() { *this = MultiplayerManager{}; }
};

extern MultiplayerManager gMultiplayerManager;
