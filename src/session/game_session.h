#pragma once
// The running game: the world tick and the players.
#include <cstdint>

// The day and hour of the running game.
struct GameClock {
    int32_t day = 0;
    int32_t hour = 0;
};

// One player's record (players 0-4; 1-4 take part).
struct PlayerRecord {
    int32_t credits = 0;
    // The settlement's upkeep levels that the advisor announces in steps of
    // ten percent of their maximum.
    int16_t baseMaintenance = 0;
    int16_t baseMaintenanceMax = 0;
    int16_t baseDamage = 0;
    int16_t baseDamageMax = 0;
    // Set to 200 and 0 by every fly pass; each piece of litter lowers the
    // first and counts itself in the second (the settled-litter count, at
    // 61,930 of the stored record once it is laid out).
    int16_t cleanliness = 0;
    uint16_t litterCount = 0;
    // PlayerKind: 0 a person plays it, 2 an alien-hive computer player, 3
    // another computer settlement.
    int32_t playerKind = 0;
};

constexpr int32_t PLAYER_KIND_PERSON = 0;
constexpr int32_t PLAYER_KIND_ALIEN_HIVE = 2;
constexpr int32_t PLAYER_KIND_COMPUTER = 3;

constexpr int32_t PLAYER_RECORDS = 5;

// Samples per history ring; a ring counts at most one fewer.
constexpr int32_t HISTORY_RING_SAMPLES = 721;
constexpr int32_t HISTORY_MOST_SAMPLES = 720;

// The statistics history of every player (the report pages' graphs):
// statistics 1-3 (credits, mood, kills) share a sample count and a write
// position, statistic 4 (produced loads) has its own. A write position is
// the ring index the next sample goes to.
struct HistoryRings {
    int32_t credits[PLAYER_RECORDS][HISTORY_RING_SAMPLES] = {};
    int16_t mood[PLAYER_RECORDS][HISTORY_RING_SAMPLES] = {};
    int16_t kills[PLAYER_RECORDS][HISTORY_RING_SAMPLES] = {};
    int16_t produced[PLAYER_RECORDS][HISTORY_RING_SAMPLES] = {};
    int32_t sampleCount = 0;
    int32_t writePosition = 0;
    int32_t producedCount = 0;
    int32_t producedWritePosition = 0;
};

class GameSession {
public:
    PlayerRecord players[PLAYER_RECORDS];
    GameClock clock;
    // The step of the 200-tick cycle, 0-199.
    int32_t cycleStep = 0;
    // Filled hour by hour by the statistics of the running game.
    // TODO: the hourly sampling, with the world tick.
    HistoryRings history;

    // Live xeroxian wasps, counted afresh by every fly pass.
    int32_t liveWaspCount = 0;
    // Raised when fog bytes change; the fly pass clears it.
    uint32_t fogChanged = 0;

    void worldTick();
    // A hostile unit destroyed by one of the player's units: the player's
    // kills and the current hour's sample of them.
    void recordKill(int32_t player);
    void onLocalPlayerChanged(int32_t oldSlot, int32_t newSlot);
    // Clears the 87,420-byte session tail (block 3042) before a load.
    void clearSavedTail();
    // Gives the 20-byte word group of block 3072 its start values from the
    // copy kept beside it, before a load.
    void restoreWordGroupStartValues();
    // The local player's developer values in the rectangle (x, y, w, h).
    void drawDebugOverlay(int32_t x, int32_t y, int32_t w, int32_t h);
    // The record of a player 0-4, null for any other number.
    PlayerRecord* player(int32_t slot) { return slot >= 0 && slot < PLAYER_RECORDS ? &players[slot] : nullptr; }

    void reset() { *this = GameSession{}; }
};

extern GameSession gGameSession;

// The computer players.
class SkirmishPlayers {
public:
    // Their developer table in the rectangle (x, y, w, h).
    void drawDebugTable(int32_t x, int32_t y, int32_t w, int32_t h);
    // 1 when players a and b are enemies: never a player and itself, never
    // two alien hives, every other pair. Forced, any pair is.
    int32_t areHostile(int32_t a, int32_t b) const;
    int32_t areHostileOrForced(int32_t a, int32_t b, int32_t force) const;
};

extern SkirmishPlayers gSkirmishPlayers;
