#pragma once
// The running game: the world tick and the players.
//
// GameSession is the settlement's own state that belongs to no map object:
// the five player records, the session tail and the cycle step. Saved
// games store these as they lie in memory (the records and the tail are
// stored, checksummed and sent to the peer whole), so every field below
// sits at the offset of the stored layout; the static_asserts after each
// structure hold them there. Blocks of bytes whose fields later work names
// (the computer players' values, the reserved spans) keep their offsets in
// their names until then.
#include <cstddef>
#include <cstdint>

// PlayerKind, the kind word of each player record.
constexpr int32_t PLAYER_KIND_PERSON = 0;
constexpr int32_t PLAYER_KIND_ALIEN_HIVE = 2;
constexpr int32_t PLAYER_KIND_COMPUTER = 3;

constexpr int32_t PLAYER_RECORDS = 5;
// The player every decision "for the local player" is made for, so that
// both machines of a network game decide alike: player 1, the local player
// of every one-player game. What only shows (a phrase, a sound) stays with
// the machine's own local player.
constexpr int32_t MISSION_PLAYER = 1;
// Slots of the record tables; slot 0 of each is never used.
constexpr int32_t DROID_REQUEST_SLOTS = 1000;
constexpr int32_t REPAIR_REQUEST_SLOTS = 500;
constexpr int32_t ROBOT_ORDER_SLOTS = 100;
// The colonists a player's roster holds.
constexpr int32_t ROSTER_SLOTS = 40;

// Samples per history ring; a ring counts at most one fewer.
constexpr int32_t HISTORY_RING_SAMPLES = 721;
constexpr int32_t HISTORY_MOST_SAMPLES = 720;
// Samples of each reserve's ring.
constexpr int32_t RESERVE_RING_SAMPLES = 50;

// A request for the cargo droids: goods wanted or goods to collect.
struct DroidRequest {
    uint16_t state;  // 0 free, 2 open
    int16_t structure;
    uint32_t structureSerial;
    int16_t goodsKind;
    uint16_t reserved10;
    int32_t priority;  // 0 parked; higher is served first
    int32_t priorityStep;
    uint32_t postedTick;
    uint32_t serial;
    uint16_t direction;  // 0 wants goods, 1 has goods, 65535 cancelled
    uint16_t reserved30;
    uint16_t droid;  // the cargo droid's fly slot, 0 not taken
    uint16_t reserved34;
    uint32_t droidSerial;
};
static_assert(sizeof(DroidRequest) == 40);

// A structure or robot asking the repair craft for repair.
struct RepairRequest {
    uint16_t state;  // 0 free, 2 open
    int16_t target;  // a structure slot, or a robot slot
    uint32_t targetSerial;
    uint32_t postedTick;
    uint32_t serial;
    uint16_t targetKind;  // 0 structure, 1 robot
    uint16_t craft;       // the repair craft's fly slot, 0 not taken
    uint32_t craftSerial;
};
static_assert(sizeof(RepairRequest) == 24);

// A building's order for a robot, taken by a robotics plant.
struct RobotOrder {
    uint16_t structure;
    uint16_t reserved2;
    uint32_t structureSerial;
    uint16_t recipe;  // 0 a free order slot
    uint16_t plant;
    uint32_t plantSerial;
};
static_assert(sizeof(RobotOrder) == 16);

struct GoodsPrice {
    uint16_t buy;
    uint16_t sell;
};

// One row of player 1's money ledger.
struct LedgerRow {
    int32_t incomeToday;
    int32_t expenseToday;
    int32_t incomeYesterday;
    int32_t expenseYesterday;
};

// One entry of a computer player's recorded layout: what to build where,
// and how its rebuilding stands.
struct ProductionEntry {
    int16_t item;  // BuildItemId; 0 ends the list
    uint16_t x;
    uint16_t y;
    uint16_t state;  // PRODUCTION_* below
    int16_t countdown;
};
static_assert(sizeof(ProductionEntry) == 10);

constexpr uint16_t PRODUCTION_RECORDED = 0;
constexpr uint16_t PRODUCTION_BUILT = 1;
constexpr uint16_t PRODUCTION_FAILED = 2;
constexpr uint16_t PRODUCTION_MISSION_ONLY = 65535;  // built only by a mission action

constexpr int32_t PRODUCTION_ENTRY_SLOTS = 500;
constexpr int32_t REGISTERED_STRUCTURE_SLOTS = 100;

// One player's record (players 0-4; 1-4 take part), 61,956 bytes. The
// record is stored, checksummed and sent whole, so it holds no pointer and
// every field keeps the offset the static_asserts below name.
struct PlayerRecord {
    uint8_t reserved0[4];
    // The wage setting chosen on the bridge's finances page (1-10, shown x 5)
    // and the one last sent to every machine. Both are the bridge page's
    // local choice and lie outside the checksummed part.
    int32_t wageSettingChosen;
    int32_t wageSettingSent;
    uint8_t reserved12[80];
    // From offset 92 on the record is checksummed.
    // Structures placed so far: each main structure keeps its number. And
    // non-zero when the player's structures of the landing style show it.
    // The stored layout gives neither a place; they take these spare words.
    int32_t buildCounter;
    int32_t landingWord;
    // Tallies the subsystems raise during a tick; the world tick clears
    // them before the simulation upkeep of every tick.
    int32_t tickTally;
    int32_t gameStartWordA;  // 2,000 at the start of a game
    uint8_t reserved108[4];
    int32_t tickTallies[3];
    // The goods in the player's warehouses by kind 0-22 (computer players);
    // the two words after them are cleared with them.
    int32_t warehouseStockTotals[25];
    // Cleared at every map start. Words 3-6 and 8 (offsets 236-259) are
    // tallies that peeps raise and flies read.
    int32_t playerNotes[25];
    int32_t gas;
    uint16_t structureFlagForColonists;  // set by structure behaviour, tested by colonists
    // 1 at the start of a game when the player owns a structure of type
    // 108; the interface toggles it through a chore.
    uint16_t structureDisplayToggle;
    uint8_t reserved332[8];
    // Attacks seen this tick, cleared every tick with the tallies above.
    int32_t attacksSeenThisTick[2];
    int32_t gameStartWordB;  // 0 at the start of a game
    int32_t gameStartWordC;  // 0 at the start of a game
    uint8_t reserved356[12];
    int32_t attackTallyThisTick;
    uint8_t reserved372[8];
    int32_t gameStartWordD;  // 2 at the start of a game
    uint8_t reserved384[4];
    // While not 0 the player makes no computer-player decisions and is left
    // out of the computer players' table; cleared by the question dialog.
    int32_t standDown;
    int32_t credits;
    // The repair tallies of the last repair sort: the requests it kept,
    // which the advisor announces as the settlement's damage, and of those
    // the requests for robots.
    uint16_t baseDamage;
    uint16_t robotRepairTally;
    // Live structures with hit points that are not interior, counted anew
    // by every building tick; the base-damage announcement divides by it.
    uint16_t structureCount;
    uint16_t plantTickCount;  // plants that ran this tick (the building tick clears it)
    uint16_t kills;  // hostile units destroyed by this player's units
    uint16_t runningPlantCount;  // power plants running this tick (read by canOperate)
    DroidRequest droidRequests[DROID_REQUEST_SLOTS];
    uint16_t droidRequestList[DROID_REQUEST_SLOTS];  // 65535 an empty entry
    int16_t droidRequestCount;
    uint16_t reserved42410;
    RepairRequest repairRequests[REPAIR_REQUEST_SLOTS];
    uint16_t repairList[REPAIR_REQUEST_SLOTS];
    int16_t repairCount;
    uint16_t reserved55414;
    int32_t powerOutputTotal;
    int32_t powerDemandTotal;
    uint16_t powerPriority[9];
    uint16_t classPower[9];
    uint16_t conditionAverage;
    uint16_t conditionMinimum;
    uint16_t conditionStatus;  // 3 while a structure is below full strength
    uint16_t choreHandlerFlag;  // set by a chore handler
    GoodsPrice goodsPrices[14];
    // The building tick's other per-tick counters, cleared at its start for
    // the tick's structures to fill, and the two it carries over from them.
    uint16_t oxygenPlantTicks;
    uint16_t reserved55526;
    uint16_t bedTickCount;
    uint16_t powerPlantTicks;
    uint16_t interiorDamagedCount;
    uint16_t interiorRoleCount;
    int16_t airSupplyFactor;      // the last tick's oxygenPlantTicks
    int16_t powerStationEnabled;  // the last tick's powerPlantTicks
    int16_t alertMode;            // the player's alert toggle
    uint16_t reserved55542;
    uint32_t radarPresent;  // set by a working radar, cleared by every building tick
    uint32_t reserved55548;
    // The player's bridge, which the bridge writes every tick.
    int16_t bridgeCacheSlot;
    uint16_t reserved55554;
    uint32_t bridgeCacheSerial;
    // Set to 600 while the air reserve has been empty for as long as the
    // domes hold out; the colonists at the air station stay on while it is
    // not 0.
    uint32_t airAlarmCountdown;
    // 1 while the bridge's power station is worked this tick (the station's
    // behaviour writes it): the power plants' machinery runs. And the angle
    // (0-13) the solar panels turn to: no rule of the game turns the sun, so
    // the angle stays where a new game (0) or a loaded file sets it.
    int16_t powerStationManned;
    int16_t sunAngle;
    uint8_t reserved55568[40];
    // Limit A and limit B per goods kind: trading buys below the first and
    // the cargo jobs keep the second back (a surplus lies above it). The
    // start of a game sets kinds 0-13 to 65,535 and 65,525, which read as
    // -1 and -11 here and switch both off.
    int16_t buyBelowLevel[35];
    int16_t sellAboveLevel[35];
    uint16_t powerBalanceWord;
    uint16_t developerCounter;  // lowered by the developer panel; 8 at the start of a game
    int32_t wageRate;  // in force, set on every machine by CHORE_SET_PLAYER_VALUE
    uint16_t periodicPick;  // 0-12, drawn every 1,200 ticks
    uint16_t ticksSincePeriodicPick;  // 0-1,199
    // The colonist roster: peep slots (0 empty) and their serials.
    int16_t roster[ROSTER_SLOTS];
    uint32_t rosterSerials[ROSTER_SLOTS];
    int32_t surveyProgress;  // 0-500 (500 finished)
    int32_t surveyHourStamp;  // -1 never started
    int32_t surveyDayStamp;   // -1 never started
    int32_t surveyTallies[20];
    uint8_t reserved56092[12];
    int32_t playerKind;  // 0 a person, 2 the alien hive, 3 another computer player
    // The computer player's own values, whose fields the computer players
    // name.
    uint8_t computerPlayerValuesA[144];
    uint16_t registeredStructures[REGISTERED_STRUCTURE_SLOTS];
    int32_t registeredStructureCount;
    int32_t registeredListStart;
    uint8_t computerPlayerValuesB[128];
    int32_t rebuildOverride;
    uint8_t reserved56592[8];
    // The tile of the player's structure destroyed last.
    int32_t lastDestroyedStructureX;
    int32_t lastDestroyedStructureY;
    uint8_t reserved56608[32];
    ProductionEntry productionEntries[PRODUCTION_ENTRY_SLOTS];
    int32_t productionEntryCount;
    int32_t rebuildAllowance;
    int32_t reserved61648;
    int32_t rebuildTurnCounter;
    // 1 after bought goods were stored; the trade craft reads and clears it.
    uint16_t boughtGoodsDelivered;
    // Flags raised by colonist and creature behaviour during a tick,
    // cleared every tick.
    uint16_t peepTickFlags[2];
    uint16_t reserved61662;
    // The computer player's home structure (for player 3 the bridge that
    // replaced its bridge site).
    int32_t homeStructure;
    uint32_t homeStructureSerial;
    uint16_t creatureTickFlag;  // raised by creature behaviour, cleared every tick
    uint16_t reserved61674;
    int32_t threat;  // 0-10
    int32_t attacksSuffered;
    int32_t breedingAims[3];  // creature kinds 53, 54 and 40
    int32_t attackFlag;
    int32_t warLevel;
    int16_t structureScores[10];  // 0-10 each
    // The air the settlement breathes (full scale 360,000).
    int32_t airReserve;
    // Grows by 10 every tenth tick while the power reserve is empty; each
    // 400 of it is one unit of supply less (at most 400 x lastPowerDemand).
    int32_t powerDeficit;
    int32_t lastPowerDemand;  // powerDemandTotal of the last power balance
    int32_t airConsumers;     // the breathing peeps, counted by the peep pass
    int32_t airEmptyCounter;  // ticks the air reserve has been empty
    int32_t airNominal;       // the nominal level of the air reserve
    uint16_t structureCounters[2];
    uint16_t reserved61752;
    int16_t jobReviewCountdown;
    uint16_t peepPassFlag;  // raised by the interface and the peep pass
    int16_t tradeCountdown;
    uint16_t jobRanking[20];
    uint16_t tradeTurnsWithoutFood;
    uint16_t peepPassCounter;
    int16_t rosterCount;  // live colonists in the roster
    uint16_t vegetationWarningStep;
    int32_t keepLevels[22];
    int32_t tradeTurnsShortOfKind7;
    int32_t shortageMarkKind7;
    uint16_t domeCount;   // domes counted this tick by the dome behaviour
    int16_t domesWithAir;  // domes that still hold air
    uint16_t hoursSincePayday;  // 0-3, the wage counter
    uint16_t structureFlag;
    // The power the consumers draw (full scale 200,000).
    int32_t powerReserve;
    // Mission statistics read by event conditions and the objective bar.
    int16_t structureStatistic;  // raised by structure behaviour
    int16_t missionCharactersFlag;
    // Set to 200 by every fly pass; each piece of litter lowers it.
    int16_t cleanliness;
    int16_t vegetationScore;  // 0-200
    int16_t damageEvents;
    int16_t colonistCounterHighest;  // the highest of a per-colonist counter
    int16_t colonistDeaths;
    // Set to 0 by every fly pass; each settled piece of litter counts itself.
    uint16_t litterCount;
    // What the last power balance handed to the consumers; the power
    // reserve loses it (and 5) every tenth tick.
    int32_t powerHandedOut;
    uint16_t structureCounter;
    uint16_t operatingFlag;  // a structure flag tested before operating
    uint8_t reserved61940[12];
    // The settlement's upkeep as the advisor announces it, in steps of ten
    // percent of the maximum.
    uint16_t baseMaintenance;
    uint16_t baseMaintenanceMax;
};

constexpr size_t PLAYER_RECORD_BYTES = 61956;
// The part of each record that the state checksums cover and a
// resynchronisation compares.
constexpr size_t PLAYER_RECORD_CHECKED_FROM = 92;
static_assert(sizeof(PlayerRecord) == PLAYER_RECORD_BYTES);
static_assert(offsetof(PlayerRecord, wageSettingChosen) == 4);
static_assert(offsetof(PlayerRecord, wageSettingSent) == 8);
static_assert(offsetof(PlayerRecord, buildCounter) == PLAYER_RECORD_CHECKED_FROM);
static_assert(offsetof(PlayerRecord, tickTally) == 100);
static_assert(offsetof(PlayerRecord, gameStartWordA) == 104);
static_assert(offsetof(PlayerRecord, tickTallies) == 112);
static_assert(offsetof(PlayerRecord, warehouseStockTotals) == 124);
static_assert(offsetof(PlayerRecord, playerNotes) == 224);
static_assert(offsetof(PlayerRecord, gas) == 324);
static_assert(offsetof(PlayerRecord, structureFlagForColonists) == 328);
static_assert(offsetof(PlayerRecord, structureDisplayToggle) == 330);
static_assert(offsetof(PlayerRecord, attacksSeenThisTick) == 340);
static_assert(offsetof(PlayerRecord, gameStartWordB) == 348);
static_assert(offsetof(PlayerRecord, gameStartWordC) == 352);
static_assert(offsetof(PlayerRecord, attackTallyThisTick) == 368);
static_assert(offsetof(PlayerRecord, gameStartWordD) == 380);
static_assert(offsetof(PlayerRecord, standDown) == 388);
static_assert(offsetof(PlayerRecord, credits) == 392);
static_assert(offsetof(PlayerRecord, baseDamage) == 396);
static_assert(offsetof(PlayerRecord, robotRepairTally) == 398);
static_assert(offsetof(PlayerRecord, structureCount) == 400);
static_assert(offsetof(PlayerRecord, plantTickCount) == 402);
static_assert(offsetof(PlayerRecord, kills) == 404);
static_assert(offsetof(PlayerRecord, runningPlantCount) == 406);
static_assert(offsetof(PlayerRecord, droidRequests) == 408);
static_assert(offsetof(PlayerRecord, droidRequestList) == 40408);
static_assert(offsetof(PlayerRecord, droidRequestCount) == 42408);
static_assert(offsetof(PlayerRecord, repairRequests) == 42412);
static_assert(offsetof(PlayerRecord, repairList) == 54412);
static_assert(offsetof(PlayerRecord, repairCount) == 55412);
static_assert(offsetof(PlayerRecord, powerOutputTotal) == 55416);
static_assert(offsetof(PlayerRecord, powerDemandTotal) == 55420);
static_assert(offsetof(PlayerRecord, powerPriority) == 55424);
static_assert(offsetof(PlayerRecord, classPower) == 55442);
static_assert(offsetof(PlayerRecord, conditionAverage) == 55460);
static_assert(offsetof(PlayerRecord, conditionMinimum) == 55462);
static_assert(offsetof(PlayerRecord, conditionStatus) == 55464);
static_assert(offsetof(PlayerRecord, choreHandlerFlag) == 55466);
static_assert(offsetof(PlayerRecord, goodsPrices) == 55468);
static_assert(offsetof(PlayerRecord, oxygenPlantTicks) == 55524);
static_assert(offsetof(PlayerRecord, radarPresent) == 55544);
static_assert(offsetof(PlayerRecord, bridgeCacheSerial) == 55556);
static_assert(offsetof(PlayerRecord, airAlarmCountdown) == 55560);
static_assert(offsetof(PlayerRecord, buyBelowLevel) == 55608);
static_assert(offsetof(PlayerRecord, sellAboveLevel) == 55678);
static_assert(offsetof(PlayerRecord, powerBalanceWord) == 55748);
static_assert(offsetof(PlayerRecord, developerCounter) == 55750);
static_assert(offsetof(PlayerRecord, wageRate) == 55752);
static_assert(offsetof(PlayerRecord, periodicPick) == 55756);
static_assert(offsetof(PlayerRecord, ticksSincePeriodicPick) == 55758);
static_assert(offsetof(PlayerRecord, roster) == 55760);
static_assert(offsetof(PlayerRecord, rosterSerials) == 55840);
static_assert(offsetof(PlayerRecord, surveyProgress) == 56000);
static_assert(offsetof(PlayerRecord, surveyHourStamp) == 56004);
static_assert(offsetof(PlayerRecord, surveyDayStamp) == 56008);
static_assert(offsetof(PlayerRecord, surveyTallies) == 56012);
static_assert(offsetof(PlayerRecord, playerKind) == 56104);
static_assert(offsetof(PlayerRecord, computerPlayerValuesA) == 56108);
static_assert(offsetof(PlayerRecord, registeredStructures) == 56252);
static_assert(offsetof(PlayerRecord, registeredStructureCount) == 56452);
static_assert(offsetof(PlayerRecord, registeredListStart) == 56456);
static_assert(offsetof(PlayerRecord, computerPlayerValuesB) == 56460);
static_assert(offsetof(PlayerRecord, rebuildOverride) == 56588);
static_assert(offsetof(PlayerRecord, lastDestroyedStructureX) == 56600);
static_assert(offsetof(PlayerRecord, lastDestroyedStructureY) == 56604);
static_assert(offsetof(PlayerRecord, productionEntries) == 56640);
static_assert(offsetof(PlayerRecord, productionEntryCount) == 61640);
static_assert(offsetof(PlayerRecord, rebuildAllowance) == 61644);
static_assert(offsetof(PlayerRecord, rebuildTurnCounter) == 61652);
static_assert(offsetof(PlayerRecord, boughtGoodsDelivered) == 61656);
static_assert(offsetof(PlayerRecord, peepTickFlags) == 61658);
static_assert(offsetof(PlayerRecord, homeStructure) == 61664);
static_assert(offsetof(PlayerRecord, homeStructureSerial) == 61668);
static_assert(offsetof(PlayerRecord, creatureTickFlag) == 61672);
static_assert(offsetof(PlayerRecord, threat) == 61676);
static_assert(offsetof(PlayerRecord, attacksSuffered) == 61680);
static_assert(offsetof(PlayerRecord, breedingAims) == 61684);
static_assert(offsetof(PlayerRecord, attackFlag) == 61696);
static_assert(offsetof(PlayerRecord, warLevel) == 61700);
static_assert(offsetof(PlayerRecord, structureScores) == 61704);
static_assert(offsetof(PlayerRecord, airReserve) == 61724);
static_assert(offsetof(PlayerRecord, powerDeficit) == 61728);
static_assert(offsetof(PlayerRecord, lastPowerDemand) == 61732);
static_assert(offsetof(PlayerRecord, airConsumers) == 61736);
static_assert(offsetof(PlayerRecord, airEmptyCounter) == 61740);
static_assert(offsetof(PlayerRecord, airNominal) == 61744);
static_assert(offsetof(PlayerRecord, structureCounters) == 61748);
static_assert(offsetof(PlayerRecord, jobReviewCountdown) == 61754);
static_assert(offsetof(PlayerRecord, peepPassFlag) == 61756);
static_assert(offsetof(PlayerRecord, tradeCountdown) == 61758);
static_assert(offsetof(PlayerRecord, jobRanking) == 61760);
static_assert(offsetof(PlayerRecord, tradeTurnsWithoutFood) == 61800);
static_assert(offsetof(PlayerRecord, peepPassCounter) == 61802);
static_assert(offsetof(PlayerRecord, rosterCount) == 61804);
static_assert(offsetof(PlayerRecord, vegetationWarningStep) == 61806);
static_assert(offsetof(PlayerRecord, keepLevels) == 61808);
static_assert(offsetof(PlayerRecord, tradeTurnsShortOfKind7) == 61896);
static_assert(offsetof(PlayerRecord, shortageMarkKind7) == 61900);
static_assert(offsetof(PlayerRecord, domeCount) == 61904);
static_assert(offsetof(PlayerRecord, domesWithAir) == 61906);
static_assert(offsetof(PlayerRecord, hoursSincePayday) == 61908);
static_assert(offsetof(PlayerRecord, structureFlag) == 61910);
static_assert(offsetof(PlayerRecord, powerReserve) == 61912);
static_assert(offsetof(PlayerRecord, structureStatistic) == 61916);
static_assert(offsetof(PlayerRecord, cleanliness) == 61920);
static_assert(offsetof(PlayerRecord, vegetationScore) == 61922);
static_assert(offsetof(PlayerRecord, damageEvents) == 61924);
static_assert(offsetof(PlayerRecord, colonistCounterHighest) == 61926);
static_assert(offsetof(PlayerRecord, colonistDeaths) == 61928);
static_assert(offsetof(PlayerRecord, litterCount) == 61930);
static_assert(offsetof(PlayerRecord, powerHandedOut) == 61932);
static_assert(offsetof(PlayerRecord, structureCounter) == 61936);
static_assert(offsetof(PlayerRecord, operatingFlag) == 61938);
static_assert(offsetof(PlayerRecord, baseMaintenance) == 61952);
static_assert(offsetof(PlayerRecord, baseMaintenanceMax) == 61954);

// The game option words, numbered as the missions number them: 0-16 lie
// in the session tail's option array, 17 and 18 in two tail words of their
// own (`GameSession::gameOption` reaches all of them). The start of a game
// sets them, mission actions and the developer panel change them; each is
// named after what reads it. The four plant settings follow the order the
// plants list them, hydromorphus, lupulus and veronica on words 0, 3 and
// 17, with the spineweed's pace on word 15, the one a new game starts at 0.
enum GameOptionWord : int32_t {
    GAME_OPTION_HYDROMORPHUS_MODE = 0,  // 0 off, 1 normal, 2 and 3 the regulated regime
    GAME_OPTION_LAVA_BEETLE_RATE = 1,   // 0-2: spawn points reset to 8,000, 4,000 or 2,000 ticks
    GAME_OPTION_CREATURE_SPAWNING = 2,  // read by the creature update
    GAME_OPTION_LUPULUS_MODE = 3,       // 0 off, 2 seven times as fast
    GAME_OPTION_RODENTS_TARGETABLE = 4, // read by the defence target searches
    GAME_OPTION_METEOR_SHOWERS = 5,     // days between meteor showers, 0 none
    GAME_OPTION_DEVELOPER = 6,          // only the developer panel sets it
    // Players 3 and 4 age, behave, decide and receive colonists.
    GAME_OPTION_LATE_PLAYERS = 7,
    // Transporters and monoliths work and transporters see.
    GAME_OPTION_ARTEFACTS = 8,
    // The alien hive's structures work and player 2's computer player decides.
    GAME_OPTION_HIVE_PLAYER = 9,
    GAME_OPTION_CLICKS_IGNORED = 10,    // the interface ignores clicks on structures and peeps
    GAME_OPTION_FOLLOW_HOSTS = 11,      // the view follows the hosts
    GAME_OPTION_PLAYER0_ATTACKS_PLAYER3 = 12,  // read by the target searches
    GAME_OPTION_PLAYER1_ATTACKS_PLAYER3 = 13,  // read by the target searches
    GAME_OPTION_UNREAD = 14,            // set by missions, read by nothing
    GAME_OPTION_SPINEWEED_PACE = 15,    // 1 twice, 2 four times as fast
    GAME_OPTION_AVAILABILITY = 16,      // build availability settings of 2 allow their items
    GAME_OPTION_VERONICA_PACE = 17,     // 0 twice as slow, 2 twice as fast
    // The colonists' needs pass: rests of 4,000 ticks for 6,000 after a met
    // need, and breakdowns build up.
    GAME_OPTION_COLONIST_NEEDS = 18,
};
constexpr int32_t GAME_OPTION_ARRAY_WORDS = 17;
constexpr int32_t GAME_OPTION_WORDS = 19;

// The session tail after the five records, 87,420 bytes; stored and sent
// whole like the records.
struct SessionTail {
    // Bytes 0-155 lie outside the checksummed part.
    uint32_t reserved0;
    uint32_t gameStartClearedA;  // cleared at the start of a game
    uint32_t reserved8[37];
    uint8_t reserved156[8];
    int32_t hour;  // 0-23
    int32_t day;
    uint32_t reserved172;
    uint32_t dayChanged;   // 1 during the tick in which the day advanced
    uint32_t hourChanged;  // 1 during the tick in which the hour advanced
    // The path finder's relabel throttle: the calls left to the next
    // relabel that may be served.
    int32_t zoneRelabelCountdown;
    uint32_t sessionTicks;  // every call of the scheduler
    uint32_t gameStartClearedB;  // cleared at the start of a game
    uint32_t vegetationUpkeepA;
    uint32_t gameStartFive;  // 5 at the start of a game
    uint32_t vegetationUpkeepB;
    // 1 during the ticks at cycle steps 1, 51, 101 and 151 and after the
    // events are re-armed: the event evaluator's per-tick pass runs only then.
    uint32_t missionArmed;
    uint32_t networkGameWord;
    uint32_t reserved216;
    uint32_t playerSlotMap[6];  // the network slot playing player n; 9 nobody
    uint8_t reserved244[3016];
    uint32_t gameStartClearedC;  // cleared at the start of a game
    uint8_t reserved3264[20];
    uint32_t gameStartClearedD;  // cleared at the start of a game
    uint8_t tradeList[35][2];  // (buyable, sellable) goods kinds
    int16_t tradeListCount;
    uint32_t ticksInQuarter;
    uint32_t ticksInHour;
    uint32_t ticksInDay;
    uint32_t mapAndFlyUpkeep[4];
    uint8_t reserved3388[288];
    // The hourly histories: the ring index the next sample goes to, and
    // the samples held (statistics 1-3 of the report graphs).
    int32_t historyIndex;
    int32_t historyCount;
    int32_t creditsHistory[PLAYER_RECORDS][HISTORY_RING_SAMPLES];
    int16_t moodHistory[PLAYER_RECORDS][HISTORY_RING_SAMPLES];
    uint16_t killsHistory[PLAYER_RECORDS][HISTORY_RING_SAMPLES];
    // Produced loads per player, four-hourly (statistic 4).
    uint16_t producedHistory[PLAYER_RECORDS][HISTORY_RING_SAMPLES];
    uint16_t reserved39734;
    int32_t goodsTraded[PLAYER_RECORDS][35];
    RobotOrder robotOrders[PLAYER_RECORDS][ROBOT_ORDER_SLOTS];
    uint8_t missionAndInterfaceValues[1000];
    int16_t arrivalListB[PLAYER_RECORDS][40];
    int16_t arrivalListA[PLAYER_RECORDS][40];
    uint32_t gameOptionWords[GAME_OPTION_ARRAY_WORDS];
    // The two reserves' rings, one sample every tenth tick per player, each
    // with its cursor.
    int32_t powerHistory[PLAYER_RECORDS][RESERVE_RING_SAMPLES];
    int32_t powerHistoryIndex;
    int32_t airHistory[PLAYER_RECORDS][RESERVE_RING_SAMPLES];
    int32_t airHistoryIndex;
    // Player 1's switches of the power classes 0-3 (1 on); only a queued
    // command changes them.
    uint32_t powerFlags[4];
    uint32_t producedTotals[12];
    uint32_t producedByKind[12][HISTORY_RING_SAMPLES];
    // The four-hourly histories' ring index and sample count.
    int32_t producedHistoryIndex;
    int32_t producedHistoryCount;
    uint8_t reserved86992[80];
    uint32_t mapAndInterfaceValues[8];
    uint32_t gameOptionWord17;
    LedgerRow moneyLedger[8];
    uint32_t gameOptionWord18;
    // Raised together by the flying aliens near player 1's base while a tick
    // runs; the military warnings read the previous-tick copies.
    uint32_t tickTallyPair[2];
    uint32_t previousTickTallyPair[2];
    uint32_t vegetationAndPeepUpkeep[18];
    int32_t colonistBehaviourWords[PLAYER_RECORDS];  // per player, kept by the colonist behaviour
    // 1 when the player's last wage payment was made in full.
    int32_t wagesPaid[PLAYER_RECORDS];
    uint32_t moreUpkeepValues[8];
    int32_t playerCountdowns[PLAYER_RECORDS];  // lowered every tick while above 0
};

constexpr size_t SESSION_TAIL_BYTES = 87420;
constexpr int16_t SESSION_TAIL_BLOCK_ID = 3042;
// The part of the tail that the state checksums cover.
constexpr size_t SESSION_TAIL_CHECKED_FROM = 156;
static_assert(sizeof(SessionTail) == SESSION_TAIL_BYTES);
static_assert(offsetof(SessionTail, gameStartClearedA) == 4);
static_assert(offsetof(SessionTail, reserved156) == SESSION_TAIL_CHECKED_FROM);
static_assert(offsetof(SessionTail, hour) == 164);
static_assert(offsetof(SessionTail, day) == 168);
static_assert(offsetof(SessionTail, dayChanged) == 176);
static_assert(offsetof(SessionTail, hourChanged) == 180);
static_assert(offsetof(SessionTail, zoneRelabelCountdown) == 184);
static_assert(offsetof(SessionTail, sessionTicks) == 188);
static_assert(offsetof(SessionTail, gameStartClearedB) == 192);
static_assert(offsetof(SessionTail, vegetationUpkeepA) == 196);
static_assert(offsetof(SessionTail, gameStartFive) == 200);
static_assert(offsetof(SessionTail, vegetationUpkeepB) == 204);
static_assert(offsetof(SessionTail, missionArmed) == 208);
static_assert(offsetof(SessionTail, networkGameWord) == 212);
static_assert(offsetof(SessionTail, playerSlotMap) == 220);
static_assert(offsetof(SessionTail, gameStartClearedC) == 3260);
static_assert(offsetof(SessionTail, gameStartClearedD) == 3284);
static_assert(offsetof(SessionTail, tradeList) == 3288);
static_assert(offsetof(SessionTail, tradeListCount) == 3358);
static_assert(offsetof(SessionTail, ticksInQuarter) == 3360);
static_assert(offsetof(SessionTail, ticksInHour) == 3364);
static_assert(offsetof(SessionTail, ticksInDay) == 3368);
static_assert(offsetof(SessionTail, mapAndFlyUpkeep) == 3372);
static_assert(offsetof(SessionTail, historyIndex) == 3676);
static_assert(offsetof(SessionTail, historyCount) == 3680);
static_assert(offsetof(SessionTail, creditsHistory) == 3684);
static_assert(offsetof(SessionTail, moodHistory) == 18104);
static_assert(offsetof(SessionTail, killsHistory) == 25314);
static_assert(offsetof(SessionTail, producedHistory) == 32524);
static_assert(offsetof(SessionTail, goodsTraded) == 39736);
static_assert(offsetof(SessionTail, robotOrders) == 40436);
static_assert(offsetof(SessionTail, missionAndInterfaceValues) == 48436);
static_assert(offsetof(SessionTail, arrivalListB) == 49436);
static_assert(offsetof(SessionTail, arrivalListA) == 49836);
static_assert(offsetof(SessionTail, gameOptionWords) == 50236);
static_assert(offsetof(SessionTail, powerHistory) == 50304);
static_assert(offsetof(SessionTail, powerHistoryIndex) == 51304);
static_assert(offsetof(SessionTail, airHistory) == 51308);
static_assert(offsetof(SessionTail, airHistoryIndex) == 52308);
static_assert(offsetof(SessionTail, powerFlags) == 52312);
static_assert(offsetof(SessionTail, producedTotals) == 52328);
static_assert(offsetof(SessionTail, producedByKind) == 52376);
static_assert(offsetof(SessionTail, producedHistoryIndex) == 86984);
static_assert(offsetof(SessionTail, producedHistoryCount) == 86988);
static_assert(offsetof(SessionTail, mapAndInterfaceValues) == 87072);
static_assert(offsetof(SessionTail, gameOptionWord17) == 87104);
static_assert(offsetof(SessionTail, moneyLedger) == 87108);
static_assert(offsetof(SessionTail, gameOptionWord18) == 87236);
static_assert(offsetof(SessionTail, tickTallyPair) == 87240);
static_assert(offsetof(SessionTail, previousTickTallyPair) == 87248);
static_assert(offsetof(SessionTail, vegetationAndPeepUpkeep) == 87256);
static_assert(offsetof(SessionTail, colonistBehaviourWords) == 87328);
static_assert(offsetof(SessionTail, wagesPaid) == 87348);
static_assert(offsetof(SessionTail, moreUpkeepValues) == 87368);
static_assert(offsetof(SessionTail, playerCountdowns) == 87400);

// The advisor's trend talk at the bridge for the local player: ticks each
// reserve station has worked (held at their maximum) and whether the first
// power warning was said. Presentation only: no record depends on them and
// nothing saves them.
struct AdvisorTrendWords {
    int16_t powerTrendTicks = 0;
    int16_t airTrendTicks = 0;
    int16_t powerWarningSpoken = 0;
};

class GameSession {
public:
    // ---- The session's image (blocks 3041-3043), then its unsaved counts.
    PlayerRecord players[PLAYER_RECORDS];
    SessionTail tail;
    // The step of the 200-tick cycle, 0-199.
    int32_t cycleStep;
    // Not saved: the last ageing pass's open requests of priority 0, and
    // whether a collection found no warehouse with room; 0 after a load.
    int32_t zeroPriorityCount[PLAYER_RECORDS];
    int32_t noRoomFlag[PLAYER_RECORDS];

    // ---- Words of the running game outside the image. Those a later tick
    // reads are saved field by field in the session's words (block 3210,
    // session_save_blocks.cpp); the others say why no file carries them.

    // Live xeroxian wasps, counted afresh by every fly pass; the plants read
    // the last pass's count.
    int32_t liveWaspCount;
    // Raised by every refog of the fog maps (fog put back to unseen), so that
    // what depends on fog looks again; the fly pass clears it.
    uint32_t fogChanged;
    // 1-299 while the ground shakes, else 0; only the world draw reads it
    // (it shakes the view), so no file carries it.
    int32_t quakeCounter;
    // The vegetation counters of the running game: zeroed by the vegetation
    // pass at the start of every tick and counted by the kind updates before
    // anything reads them, so no file carries them.
    struct VegetationCounters {
        uint32_t deposits;
        uint32_t iron;
        uint32_t titanium;
        uint32_t silicon;
        uint32_t iridium;
        uint32_t unseenHydromorphus;
        uint32_t unseenBamboo;
        uint32_t unseenInkjets;
        uint32_t veronicas;
    } vegetationCounters;
    // The running game's fog-of-war switch: while it is on, light plants
    // and wrecks reveal the fog around them.
    int32_t fogOfWar = 1;

    // A game option word 0-18 wherever the tail keeps it; null for any
    // other number.
    uint32_t* gameOption(int32_t word);
    uint32_t gameOptionValue(int32_t word) const;
    // While the late players' option is 0 the structures of players 3 and 4
    // do not age, time out or behave.
    bool latePlayersActive() const { return tail.gameOptionWords[GAME_OPTION_LATE_PLAYERS] != 0; }

    // Mission words the colonists read, saved in the missions' words
    // (block 3211): the hold flag stops breakdowns; the low-start flag
    // gives new colonists low needs.
    uint32_t breakdownHoldFlag;
    uint32_t lowStartFlag;
    // Each player's spending level, taken as 0 while its switch is off:
    // colonists whose spending class lies below it spend faster.
    int32_t spendingLevel[PLAYER_RECORDS];
    uint32_t spendingSwitch[PLAYER_RECORDS];

    // The people passes' per-player tallies (players 0-4). The peep pass
    // resets them at its start and the behaviours count into them during
    // the pass, which alone reads the android, tourist, fribulan, harvester
    // and orge counts: no file carries those. The colonists at the base are
    // read by the next tick's building tick, and the creatures in the base
    // by the next pass, so those two are saved.
    int16_t colonistsAtBase[PLAYER_RECORDS];
    uint32_t creaturesInBaseCount[PLAYER_RECORDS];  // creatures at the player's structures this tick
    uint32_t creaturesInBaseCountPrevious[PLAYER_RECORDS];
    int32_t androidCount[PLAYER_RECORDS];
    int16_t touristCount[PLAYER_RECORDS];
    // The colonist behaviour's own per-player words: fribulans counted this
    // tick (the peep pass clears them), the game's fribulan switch and the
    // tourist ship's unloading, which holds tourists at their hotel.
    int32_t fribulanCount[PLAYER_RECORDS];
    // The fribulan harvesters and orges counted this tick (the peep pass
    // clears them): each takes its rank among its owner's from them.
    uint16_t harvesterCount[PLAYER_RECORDS];
    uint16_t orgeCount[PLAYER_RECORDS];
    int32_t fribulansActive = 1;
    int16_t touristShipBusy[PLAYER_RECORDS];
    // Words the colonists' uses and the fribulans' roaming read: the pay
    // and cash point, the game's meal setting, the advisor's bridge and
    // litter warning words (presentation: saved so that a loaded game does
    // not repeat them), the best golf strokes, the harvester death tile and
    // the attack order.
    int32_t payLevel[PLAYER_RECORDS];
    uint32_t cashSwitch[PLAYER_RECORDS];  // while 0 there is no pay and no cash point
    int32_t mealSetting = 1;  // 0: 6,000 ticks of meal rest after a full meal, else 4,000
    uint32_t bridgeWarningFlag;
    uint16_t litterWarningLevel;
    // Set when two colonists have fought (unless one is cast member 1).
    uint32_t fightFlag;
    // The stock level the colonists' talk compares the goods with; only
    // cleared and loaded, so it reads 0.
    uint32_t stockMark;
    int16_t bestGolfStrokes[PLAYER_RECORDS];
    int32_t lastHarvesterDeathX[PLAYER_RECORDS];
    int32_t lastHarvesterDeathY[PLAYER_RECORDS];
    uint32_t attackOrder[PLAYER_RECORDS];
    // The goods units the fribulan cargo ship lifted, per player and goods
    // kind.
    uint32_t shippedGoods[PLAYER_RECORDS][35];
    // Mission settings the people read, saved in the missions' words
    // (block 3211): the silicon-depleted notice, and the disease rodents
    // pass on to the colonists of their cell (0 none), which no event
    // action sets.
    uint32_t siliconNoticeFlag;
    int16_t rodentDiseaseValue = 0;
    // Whether the social icons offer outings; set by the mission start.
    uint32_t outingsEnabled;
    // Per player: the ticks its defence guns stood without a usable weapon
    // cell (one a gun a tick; the computer player reads and clears it), and
    // the hostile units near its base, which the weapon cells' refill
    // requests read (counted every quarter hour by
    // SkirmishPlayers::surveyHostileUnits).
    int32_t unsuppliedDefenceTicks[PLAYER_RECORDS] = {};
    int32_t hostileUnitsNearBase[PLAYER_RECORDS] = {};
    // Per player: colonists still expected at the shuttle pad.
    int16_t colonistsToArrive[PLAYER_RECORDS] = {};
    AdvisorTrendWords advisorTrends;

    // ---- Money and goods (game_session.cpp).
    // Credits added or taken without a floor, held in the i32 range.
    void addCredits(int32_t player, int32_t amount);
    // Credits earned in a money-flow category, booked as its income.
    void addCredits(int32_t player, int32_t amount, int32_t flowCategory);
    void spendCredits(int32_t player, int32_t amount);
    // Takes the amount from the player's credits, booked as an expense of
    // the money-flow category; 0 and nothing spent when the credits are short.
    int32_t spendCredits(int32_t player, int32_t amount, int32_t flowCategory);
    // 1 when the player can pay `count` structures of the build item in
    // credits and gas; always in the map editor (state 12). The third
    // argument is not looked at.
    int32_t canAffordStructures(int32_t item, int32_t player, int32_t ignored, int32_t count);
    // Takes the credits and gas of `count` structures of the build item
    // from the player, the credits booked as ledger category 2; nothing in
    // the map editor. The caller has checked that the player can pay.
    void chargeBuildCost(int32_t player, int32_t item, int32_t count);
    // Bought goods brought home: each unit into a warehouse with room, a
    // unit that finds none refunded at the buy price.
    void deliverBoughtGoods(int32_t player, int32_t goodsKind, int32_t count);
    // Books an amount in player 1's money ledger: column 1 an expense, any
    // other an income (session_statistics.cpp).
    void recordMoneyFlow(int32_t player, int32_t category, int32_t column, int32_t amount);

    // ---- The world tick and its clock (world_tick.cpp).
    // One tick of the world in the fixed order every machine runs.
    void worldTick();
    // One step of the 200-tick scheduler and the clock.
    void runCycleScheduler();
    void advanceClock(int32_t isCycleStart, int32_t step);
    // The day, at hour 0, with both changed flags clear.
    void setDay(int32_t day);
    // The four per-player countdowns of the tail and the per-tick fields of
    // records 1-4, before the simulation upkeep of every tick.
    void clearTickCounters();
    // One main-cursor draw per player every 1,200 ticks: the periodic pick.
    void redrawPeriodicPicks();
    // The last step of every in-game tick: each word of the tick tally pair
    // (aliens near player 1's base) goes to its previous-tick copy and
    // starts again from 0.
    void rollTickTallies();
    // Every fourth hour, the wages of each player a person plays (payday.cpp).
    void payWages();
    // The scheduler's step 95: nothing to recheck in this edition.
    void recheckState() {}

    // ---- Services of the statistics and work requests the tick runs.
    // Whether this tick's step ran (the game tick, the scheduler and the
    // clock): a menu that holds it leaves the hour's changed flag and the
    // cycle step as they were, and the hour's work is done once. Set by
    // every world tick before the upkeep, so no file needs it.
    bool stepRan = false;
    void sortAllDroidRequests(int32_t ageing);
    void sortAllRepairRequests();
    void recordHourlyHistory();
    void runTouristVisits();
    // The player's structures rated 0-10.
    int32_t evaluatePlayerStructures(int32_t player);

    // A hostile unit destroyed by one of the player's units: the player's
    // kills and the current hour's sample of them.
    void recordKill(int32_t player);
    // A request for the cargo droids at a structure: the index of the
    // first free of the player's request slots, 0 when all are taken.
    int32_t addDroidRequest(int32_t player, int32_t structure, int32_t kind, int32_t priority, int32_t step,
                            int32_t flag);
    // Mode 1 also ages every request by its step.
    void sortDroidRequests(int32_t player, int32_t mode);
    // addDroidRequest, then sortDroidRequests with mode 0.
    int32_t postDroidRequest(int32_t player, int32_t structure, int32_t kind, int32_t priority, int32_t step,
                             int32_t flag);
    // Empty hooks kept for their callers.
    void onLocalPlayerChanged(int32_t oldSlot, int32_t newSlot);
    void onPlayerLeft(int32_t slot);
    // Clears the 87,420-byte session tail (block 3042) before a load.
    void clearSavedTail();
    // Gives the word group of block 3072 its start values from the copy kept
    // beside it, before a load.
    void restoreWordGroupStartValues();
    // The local player's developer values in the rectangle (x, y, w, h).
    void drawDebugOverlay(int32_t x, int32_t y, int32_t w, int32_t h);
    // The record of a player 0-4, null for any other number.
    PlayerRecord* player(int32_t slot) { return slot >= 0 && slot < PLAYER_RECORDS ? &players[slot] : nullptr; }

    // Puts the peep (slot and its serial) into the first empty of the
    // player's 40 roster slots; nothing when the roster is full or the slot
    // holds no peep.
    void addToRoster(int32_t player, int32_t peep);
    // The index 0-39 of the peep in its owner's roster, -1 when absent.
    int32_t findRosterSlot(int32_t peep);
    // For players 1-4: empties every roster slot whose peep has changed its
    // serial or its owner, and stores the number left in rosterCount.
    void refreshRosters();
    // The player's delivery requests at trading structures (type 99) taken
    // by a cargo droid that carries the goods kind on board.
    int32_t countRequestsForGoods(int32_t player, int32_t goodsKind);
    // A repair request for the structure (target kind 0) or robot (1), with
    // the serial its record carries now: the request slot 1-499, 0 when the
    // table is full or the target is gone (repair_requests.cpp).
    int32_t addRepairRequest(int32_t player, int32_t target, int32_t targetKind);
    // Frees the player's repair request in the slot, with its list entry,
    // and sorts the list again.
    void removeRepairRequest(int32_t player, int32_t request);
    // The player's repair list: requests whose target has gone are dropped
    // and the rest ordered by their target's hit-point percentage, taken
    // ones behind; the two repair tallies count what is kept.
    void sortRepairRequests(int32_t player);
    // For a request of the player, the first listed untaken request that
    // completes it: a delivery wanting what a collection offers, or a
    // collection offering the first member of what a delivery wants (with
    // requirePriority, one of priority above 0). goodsKind comes in as the
    // kind to match and, for a delivery, goes out resolved to a plain kind.
    // The request slot, -1 when none (droid_requests.cpp).
    int32_t findMatchingRequest(int32_t player, int32_t request, int32_t* goodsKind, int32_t requirePriority);
    // The cargo droid in the fly slot takes a job: carrying nothing (kind
    // 0) its source, destination, warehouse slot, goods kind and one or two
    // requests; carrying a kind, only a destination wanting it. 1 when it
    // got one (work_request_services.cpp).
    int32_t pickDroidJob(int32_t droid, int32_t carriedKind);
    // Frees the player's droid request in the slot.
    void removeDroidRequest(int32_t player, int32_t request);
    // The repair craft in the fly slot takes the first open repair request
    // of its owner: 1 when it got one.
    int32_t assignRepairJob(int32_t craft);
    // A robot order of the recipe for the structure: 1 when the first free
    // of its owner's 100 order slots took it (no plant has taken it yet),
    // 0 when all are in use or the structure is not live.
    int32_t addRobotOrder(int32_t recipe, int32_t structure);
    // The first of the owner's orders for the recipe that no plant has
    // taken, -1 when none.
    int32_t findRobotOrder(int32_t owner, int32_t recipe);
    // Frees the order and clears robotOrderPending of the structure that
    // placed it, while that structure still has the order's serial.
    void removeRobotOrder(int32_t owner, int32_t order);
    // The robotics plant no longer works the order it had taken, so that
    // another plant may take it.
    void releaseRobotOrder(int32_t player, int32_t plant);
    // The settlement survey of a player: whether a new one may start (the
    // last finished, or none ever started), and its start.
    int32_t canStartSurvey(int32_t player) const;
    void startSurvey(int32_t player);
    // One produced unit of a goods kind for the player: the index of the
    // kind among the tracked kinds 0-11, or 12 when it is not tracked.
    int32_t recordProduction(int32_t player, int32_t kind);

    // A step of each running survey (survey.cpp), every in-game tick from
    // the hourly history.
    void stepSurveys();

    // ---- A new game and a mission's start (session_starts.cpp).
    // The clock at day 0, the players' and the session's start values, the
    // visitor kinds and, when asked, the computer players' census.
    void startNewGame(int32_t runCensus);
    void resetSessionCounters();
    // The trade lists, the mission's events armed again, the histories
    // emptied and the reserve histories full of the reserves' values.
    void prepareMissionStart();
    void buildTradeLists();
    // The crew the crew choice bought for the mission about to start, cast
    // numbers in their order, becomes the player's crew list: list A of the
    // arrivals, from which the shuttle brings each member in (crew_list.cpp).
    // A 0 entry ends it; numbers outside 1-39 and more than 39 members are
    // left out.
    void setCrewList(int32_t player, const int16_t* castNumbers, int32_t count);
    const int16_t* crewList(int32_t player) const;

    // ---- Clearing (session_resets.cpp). The resets of a new world, in the
    // order the world reset calls them; resetForNewMap also at every map
    // start.
    // The tail, then the five records, become zeros.
    void clearAll();
    // Records 1-4 and the tail become zeros.
    void clearPlayersAndTail();
    // The start values of a new game for players 1-4.
    void resetPlayersForNewGame();
    // The 100-byte notes block of records 1-4.
    void clearPlayerNotes();
    // The display toggle of records 1-4.
    void clearPlayerFlag();
    // Slot map 0-5; outside a network game nobody plays players 2-5.
    void resetPlayerSlotMap();
    // The player-slot map (unless a network session is open) and, unless a
    // saved game goes on with the cycle it carries, the cycle step 0.
    void resetForNewMap(bool keepCycleStep = false);
    void initPlayerGoodsPrices();
    void resetDroidRequests();
    void resetRepairRequests();
    // Brings the session data of an older file up to date.
    void upgradeSavedData(int32_t loadedVersion, int32_t formatVersion);

    // ---- Loading (session_save_blocks.cpp). Repairs what a file or the
    // peer may have put out of range in the records and the tail, each
    // repair reported once on standard error; the number of values repaired.
    int32_t checkAfterLoad();

    void reset();
};

// The session's image: the records, the tail and the cycle step are saved
// (blocks 3041-3043); the zero-priority counts and no-room flags after them
// are not and read 0 after a load.
constexpr size_t GAME_SESSION_SAVED_BYTES = 397204;
constexpr size_t GAME_SESSION_IMAGE_BYTES = 397244;
constexpr int16_t PLAYER_RECORDS_BLOCK_ID = 3041;
constexpr int16_t CYCLE_STEP_BLOCK_ID = 3043;
static_assert(offsetof(GameSession, players) == 0);
static_assert(offsetof(GameSession, tail) == PLAYER_RECORDS * PLAYER_RECORD_BYTES);
static_assert(offsetof(GameSession, tail) == 309780);
static_assert(offsetof(GameSession, cycleStep) == 397200);
static_assert(offsetof(GameSession, zeroPriorityCount) == GAME_SESSION_SAVED_BYTES);
static_assert(offsetof(GameSession, noRoomFlag) == 397224);
static_assert(offsetof(GameSession, noRoomFlag) + sizeof(GameSession::noRoomFlag) == GAME_SESSION_IMAGE_BYTES);

// The clock: one game hour is one 200-tick cycle, a day 24 hours, a quarter
// 50 ticks.
constexpr int32_t CYCLE_STEPS = 200;
constexpr int32_t HOURS_PER_DAY = 24;
constexpr int32_t QUARTER_TICKS = 50;

extern GameSession gGameSession;

// The payday writes the net it paid into `floatValue` of the bridges of the
// player: the floating number a bridge makes of it is a fly of the shared
// pool, so every machine writes it for every paying player.
void notePaydayOnBridges(int32_t player, int32_t net);

// The computer players.
#include "session/skirmish_players.h"  // IWYU pragma: export
