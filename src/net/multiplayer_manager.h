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

    void parseCommandLine(const char* commandLine);
    void receivePackets();
    int32_t computeTicksThisFrame(int32_t localSlot);
    void autosaveIfDue();
    void runDueChores();
    void serviceConnection();
    void shutdownNetwork();
    void issueChore(int32_t choreType);
    // Developer read-outs in the rectangle (x, y, w, h).
    void drawSyncOverlay(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawSplinterBox(int32_t x, int32_t y, int32_t w, int32_t h);
    // The network chat lines at (x, y).
    void drawChatLines(int32_t x, int32_t y, int32_t value);

    void reset() { *this = MultiplayerManager{}; }
};

extern MultiplayerManager gMultiplayerManager;
