#pragma once
// The computer players: players 2-4 that rebuild a recorded layout, trade
// their surplus and, for the alien hive, watch whether their hive stands.
// Their turns run inside the world tick on every machine at ticks fixed by
// the player number; what they build or trade goes through the chores'
// handlers (runTickChore), with the checks a player's chore meets.
#include <cstdint>

// A kind's row: turns between two growths of the rebuild allowance, a
// word nothing reads, the divisor of the registered list's pick.
struct SkirmishKindRow {
    int32_t allowanceTurns;
    int32_t unused;
    int32_t pickDivisor;
};

// One piece of text of a line of the developer table, at its x offset.
struct SkirmishDebugCell {
    int32_t x;
    char text[24];
};
constexpr int32_t SKIRMISH_DEBUG_CELLS = 7;

class SkirmishPlayers {
public:
    // The building tick's list of each player's structures.
    void registerStructure(int32_t slot);
    void clearStructureList(int32_t player);
    // Counts an attack on the victim player by an attacker (a player, or a
    // cause of 0 or below, which is not counted).
    void noteAttack(int32_t victim, int32_t attacker);
    // Their developer table in the rectangle (x, y, w, h): a line for each
    // computer player that acts (skirmish_debug_table.cpp).
    void drawDebugTable(int32_t x, int32_t y, int32_t w, int32_t h);
    // The cells of the player's line; 0 when the player has none.
    int32_t debugLine(int32_t player, SkirmishDebugCell* cells) const;
    // 1 when players a and b are enemies: never a player and itself, never
    // two alien hives, every other pair. Forced, any pair is.
    int32_t areHostile(int32_t a, int32_t b) const;
    int32_t areHostileOrForced(int32_t a, int32_t b, int32_t force) const;
    // A structure of the player's list that suits its kind and has a ring
    // tile at ring `mode` reachable from the peep; the k-th of the list's
    // parts is started from, so that several callers spread. 0 none.
    int32_t pickListedStructure(int32_t player, int32_t k, int32_t mode, int32_t peep);
    // The player's war value falls by 1 while above 0.
    void coolDownWar(int32_t player);
    // Mission actions: the computer player builds every flagged production
    // entry at once, and hands its settlement over to player 1
    // (computer_player_services.cpp).
    void buildAllFlaggedEntries(int32_t player);
    void handOverToPlayerOne(int32_t player);
    // Every in-game tick: the turns of the computer players, and every
    // quarter of an hour the survey of the hostile units near each base.
    void update();
    // Every player's count of hostile peeps and robots within 10 levels of
    // its base-distance map (hostile_unit_survey.cpp).
    void surveyHostileUnits();
    // A new game's census of the computer players' structures: the placed
    // bases recorded as production entries and razed.
    void censusStructures();
    // The stock totals of every player from its warehouses, after the keep
    // levels are recomputed.
    void recountStock();
    // 1 when the player's keep level of the kind is 0 or more and above its
    // stock.
    int32_t isGoodsShort(int32_t player, int32_t kind) const;
    // 1 while the peep's home structure stands and a free tile lies within
    // 4 of its centre for the peep's owner.
    int32_t isPeepAtHomeStructure(int32_t peep);
    // Every 41st turn of a settlement: its colonists' jobs ranked by what
    // it lacks and staffed in that order (skirmish_jobs.cpp).
    void reviewJobs(int32_t player);
    // One roster colonist at most moves to the work category at the
    // structure, unless n + 1 colonists do that work already; those that do
    // are stamped with the tick and kept for it for the rest of the review.
    void staffJob(int32_t player, int32_t category, int32_t structure, int32_t n);
    // The hive: every tick a creature hatched for a pending spawn request,
    // every hour the threat, the breeding aims, the spawn request and the
    // attack flag (skirmish_breeding.cpp).
    void breedingUpkeep(int32_t player);
    void setBreedingAims(int32_t player);
    // Where a harvester of the peep slot puts its load down: the slot of a
    // free tile at level 4 of its owner's base-distance map nearest the
    // centre of its home structure; 0 when the home is gone.
    int32_t homeDropTile(int32_t peep);

    // The kinds 1-10 (row k - 1).
    static const SkirmishKindRow KIND_TABLE[10];

private:
    void takeTurn(int32_t player);
    void rebuildStep(int32_t player);
    // 1 when the entry was built this turn.
    int32_t tryEntry(int32_t player, int32_t entry);
    // The entry built through the build chore: the new slot, or 0.
    int32_t buildEntry(int32_t player, int32_t entry);
    void tradeStep(int32_t player);
    void updateThreat(int32_t player);
};

extern SkirmishPlayers gSkirmishPlayers;
