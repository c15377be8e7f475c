#pragma once
// The session tail: the part of the running game's state after the five
// player records that saved games carry as block 3042 (87,420 bytes, stored
// unpacked) and that a resynchronisation sends from offset 156 on. Its byte
// layout is a stored and transmitted format, so every field sits at its
// fixed offset; the static_asserts below pin them.
#include <cstddef>
#include <cstdint>

constexpr int32_t SESSION_TAIL_BYTES = 87420;
constexpr int16_t SESSION_TAIL_BLOCK_ID = 3042;
// The checksummed and resynchronised part starts here.
constexpr int32_t SESSION_TAIL_CHECKED_FROM = 156;

constexpr int32_t SESSION_PLAYERS = 5;
constexpr int32_t SESSION_HISTORY_SAMPLES = 721;
constexpr int32_t SESSION_PLAYER_SLOT_MAP = 6;
constexpr int32_t SESSION_TRADE_PAIRS = 35;
constexpr int32_t SESSION_TRADED_KINDS = 35;
constexpr int32_t SESSION_ROBOT_ORDERS = 100;
constexpr int32_t SESSION_ARRIVALS = 40;
constexpr int32_t SESSION_GAME_OPTIONS = 17;
constexpr int32_t SESSION_RESERVE_SAMPLES = 50;
constexpr int32_t SESSION_TRACKED_GOODS = 12;
constexpr int32_t SESSION_LEDGER_ROWS = 8;

// A building's order for a robot, taken and fulfilled by a robotics plant.
struct SessionRobotOrder {
    uint16_t structureSlot;
    uint8_t reserved[2];
    uint32_t structureSerial;
    uint16_t recipe;  // 0: a free order slot
    uint16_t plantSlot;
    uint32_t plantSerial;
};
static_assert(sizeof(SessionRobotOrder) == 16);

// One category of player 1's money ledger.
struct SessionLedgerRow {
    int32_t incomeToday;
    int32_t expenseToday;
    int32_t incomeYesterday;
    int32_t expenseYesterday;
};
static_assert(sizeof(SessionLedgerRow) == 16);

// Words of unnamed use are kept by the offsets they are known by.
// TODO: the world tick, statistics, missions and network issues give the
// clock, the history, the trade list, the option words and the other named
// fields their users (the live clock and history of GameSession move here
// then); until then only the zone relabel countdown is read and written.
struct SessionTail {
    uint8_t unchecked0[4];
    uint32_t clearedAtStart4;
    uint8_t unchecked8[148];
    uint8_t reserved156[8];
    int32_t hour;
    int32_t day;
    uint8_t reserved172[4];
    uint32_t dayChanged;
    uint32_t hourChanged;
    // The path finder's relabel throttle: counts the calls down to the next
    // relabel that may be served.
    int32_t zoneRelabelCountdown;
    uint32_t sessionTickCount;
    uint32_t clearedAtStart192;
    uint32_t vegetationUpkeepA;
    uint32_t fiveAtStart200;
    uint32_t vegetationUpkeepB;
    uint32_t missionArmed;
    uint32_t networkGameWord;
    uint8_t reserved216[4];
    // The network player slot that plays player n; 9 nobody.
    uint32_t playerSlotMap[SESSION_PLAYER_SLOT_MAP];
    uint8_t reserved244[3016];
    uint32_t clearedAtStart3260;
    uint8_t reserved3264[24];
    // Pairs of (buyable goods kind, sellable goods kind).
    uint8_t tradeList[SESSION_TRADE_PAIRS][2];
    int16_t tradeListCount;
    uint32_t ticksInQuarter;
    uint32_t ticksInHour;
    uint32_t ticksInDay;
    uint32_t mapAndFlyUpkeep[4];
    uint8_t reserved3388[288];
    int32_t hourlyHistoryIndex;
    int32_t hourlyHistoryCount;
    int32_t creditsHistory[SESSION_PLAYERS][SESSION_HISTORY_SAMPLES];
    int16_t moodHistory[SESSION_PLAYERS][SESSION_HISTORY_SAMPLES];
    uint16_t killsHistory[SESSION_PLAYERS][SESSION_HISTORY_SAMPLES];
    uint16_t producedHistory[SESSION_PLAYERS][SESSION_HISTORY_SAMPLES];
    uint8_t reserved39734[2];
    int32_t goodsTraded[SESSION_PLAYERS][SESSION_TRADED_KINDS];
    SessionRobotOrder robotOrders[SESSION_PLAYERS][SESSION_ROBOT_ORDERS];
    uint8_t missionAndInterface48436[1000];
    int16_t arrivalListB[SESSION_PLAYERS][SESSION_ARRIVALS];
    int16_t arrivalListA[SESSION_PLAYERS][SESSION_ARRIVALS];
    uint32_t gameOptions[SESSION_GAME_OPTIONS];
    int32_t reserveBHistory[SESSION_PLAYERS][SESSION_RESERVE_SAMPLES];
    int32_t reserveBHistoryIndex;
    int32_t reserveAHistory[SESSION_PLAYERS][SESSION_RESERVE_SAMPLES];
    int32_t reserveAHistoryIndex;
    uint32_t powerFlags[4];
    uint32_t producedLoadTotals[SESSION_TRACKED_GOODS];
    uint32_t producedLoads[SESSION_TRACKED_GOODS][SESSION_HISTORY_SAMPLES];
    int32_t fourHourlyHistoryIndex;
    int32_t fourHourlyHistoryCount;
    uint8_t reserved86992[80];
    uint32_t mapAndInterface87072[8];
    uint32_t oneAtStart87104;
    SessionLedgerRow ledger[SESSION_LEDGER_ROWS];
    uint32_t clearedAtStart87236;
    uint32_t tickTally[2];
    uint32_t tickTallyPrevious[2];
    uint32_t upkeep87256[23];
    int32_t wagesPaid[SESSION_PLAYERS];
    uint32_t upkeep87368[8];
    int32_t playerCountdowns[SESSION_PLAYERS];
};

static_assert(sizeof(SessionTail) == SESSION_TAIL_BYTES);
static_assert(offsetof(SessionTail, hour) == 164);
static_assert(offsetof(SessionTail, day) == 168);
static_assert(offsetof(SessionTail, dayChanged) == 176);
static_assert(offsetof(SessionTail, zoneRelabelCountdown) == 184);
static_assert(offsetof(SessionTail, missionArmed) == 208);
static_assert(offsetof(SessionTail, playerSlotMap) == 220);
static_assert(offsetof(SessionTail, clearedAtStart3260) == 3260);
static_assert(offsetof(SessionTail, tradeList) == 3288);
static_assert(offsetof(SessionTail, tradeListCount) == 3358);
static_assert(offsetof(SessionTail, ticksInQuarter) == 3360);
static_assert(offsetof(SessionTail, mapAndFlyUpkeep) == 3372);
static_assert(offsetof(SessionTail, hourlyHistoryIndex) == 3676);
static_assert(offsetof(SessionTail, creditsHistory) == 3684);
static_assert(offsetof(SessionTail, moodHistory) == 18104);
static_assert(offsetof(SessionTail, killsHistory) == 25314);
static_assert(offsetof(SessionTail, producedHistory) == 32524);
static_assert(offsetof(SessionTail, goodsTraded) == 39736);
static_assert(offsetof(SessionTail, robotOrders) == 40436);
static_assert(offsetof(SessionTail, arrivalListB) == 49436);
static_assert(offsetof(SessionTail, arrivalListA) == 49836);
static_assert(offsetof(SessionTail, gameOptions) == 50236);
static_assert(offsetof(SessionTail, reserveBHistory) == 50304);
static_assert(offsetof(SessionTail, reserveBHistoryIndex) == 51304);
static_assert(offsetof(SessionTail, reserveAHistory) == 51308);
static_assert(offsetof(SessionTail, reserveAHistoryIndex) == 52308);
static_assert(offsetof(SessionTail, powerFlags) == 52312);
static_assert(offsetof(SessionTail, producedLoadTotals) == 52328);
static_assert(offsetof(SessionTail, producedLoads) == 52376);
static_assert(offsetof(SessionTail, fourHourlyHistoryIndex) == 86984);
static_assert(offsetof(SessionTail, fourHourlyHistoryCount) == 86988);
static_assert(offsetof(SessionTail, mapAndInterface87072) == 87072);
static_assert(offsetof(SessionTail, oneAtStart87104) == 87104);
static_assert(offsetof(SessionTail, ledger) == 87108);
static_assert(offsetof(SessionTail, clearedAtStart87236) == 87236);
static_assert(offsetof(SessionTail, tickTally) == 87240);
static_assert(offsetof(SessionTail, tickTallyPrevious) == 87248);
static_assert(offsetof(SessionTail, wagesPaid) == 87348);
static_assert(offsetof(SessionTail, playerCountdowns) == 87400);
