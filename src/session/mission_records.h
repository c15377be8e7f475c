#pragma once
// The records of missions and campaigns, stored as they lie in memory: in
// ".cam" files (the campaign record is a file's whole payload), in saved
// games (the live events, the campaign record) and in the saved settlements
// of campaign missions (the carry-over). None holds a pointer, and the
// static_asserts below keep every field at its stored offset.
//
// Numbering: a mission's id is its index plus 1, and 0 means none in every
// id and entry-number field.
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int32_t EVENT_CONDITIONS = 10;
constexpr int32_t MISSION_EVENTS = 50;
// Flags 1-30; word 0 is never used.
constexpr int32_t MISSION_FLAG_WORDS = 31;
constexpr int32_t MISSION_FLAG_LAST = 30;
constexpr int32_t AVAILABILITY_SETTINGS = 100;
constexpr int32_t TRADE_PAIR_KINDS = 35;
constexpr int32_t CAST_SETTINGS = 40;
constexpr int32_t CARRIED_GOODS_LIMITS = 35;
constexpr int32_t MISSION_OPTION_FLAGS = 25;
constexpr int32_t ACTION_LIST_ENTRIES = 12;
constexpr int32_t CAMPAIGN_MISSIONS = 25;
constexpr int32_t MISSION_MAP_NAME_BYTES = 82;
// The live copies of the map and campaign names.
constexpr int32_t MISSION_NAME_BYTES = 81;
// The cast characters a type-14 condition can flag: CastId 1-20.
constexpr int32_t CONDITION_CAST_FLAGS = 20;
// The id that ends a campaign where the next-mission word is read.
constexpr int32_t MISSION_ID_END = 1000;

// What a condition of an event tests (0 is an empty condition). Where
// several types test the same, the editor offers each as its own line.
enum EventConditionType : uint16_t {
    CONDITION_EMPTY = 0,
    CONDITION_ALWAYS = 1,
    CONDITION_STOCK_1 = 2,  // 2-5: the mission player's warehouse stock of a kind
    CONDITION_STOCK_2 = 3,
    CONDITION_STOCK_3 = 4,
    CONDITION_STOCK_4 = 5,
    CONDITION_RIVAL_STOCK_1 = 6,  // 6-9: any of players 2-4 holds that stock
    CONDITION_RIVAL_STOCK_2 = 7,
    CONDITION_RIVAL_STOCK_3 = 8,
    CONDITION_RIVAL_STOCK_4 = 9,
    CONDITION_NO_BRIDGE = 10,
    CONDITION_NO_COLONISTS = 11,
    CONDITION_MISSION_FLAGS = 12,
    CONDITION_STRUCTURE_STATISTIC = 13,
    CONDITION_CAST_TOGETHER = 14,
    CONDITION_LITTER_CLEARED = 15,
    CONDITION_VEGETATION_CLEARED = 16,
    CONDITION_BEACON_FOUND = 17,
    CONDITION_TRADED_1 = 18,  // 18-21: goods of a kind traded
    CONDITION_TRADED_2 = 19,
    CONDITION_TRADED_3 = 20,
    CONDITION_TRADED_4 = 21,
    CONDITION_CREDITS = 22,
    CONDITION_TRAINED_COLONISTS = 23,
    CONDITION_ROSTER_MOOD = 24,
    CONDITION_DAMAGE_EVENTS = 25,
    CONDITION_STOCK_BELOW = 26,
    CONDITION_TOURISTS = 27,
    CONDITION_COLONIST_DEATHS = 28,
    CONDITION_COLONIST_COUNTER = 29,
    CONDITION_SETTLEMENT_RATING = 30,
    CONDITION_CAST_PAIR = 31,
    CONDITION_TRANSPORTER_FULL = 32,
    CONDITION_NO_HOST = 33,
    CONDITION_PLAYER3_NO_BRIDGE = 34,
    CONDITION_NO_HIVE = 35,
    CONDITION_NO_PROTORAPTORS = 36,
    CONDITION_NO_OROXEN = 37,
    CONDITION_ARMED_SILOS = 38,
    CONDITION_OROX_BASE_HURT = 39,
    CONDITION_POWER_RESERVE = 40,
    CONDITION_TIMED = 41,  // always, as type 1, but marks a special deadline
    CONDITION_STRUCTURE_PROGRESS = 42,
    CONDITION_FIRST_CAST_DEPARTED = 43,
    CONDITION_COLONIST_WORD = 44,
};
constexpr int32_t CONDITION_TYPE_LAST = 44;

// What an event does when it fires. Every action also raises the event's
// mission flag.
enum EventActionType : uint16_t {
    ACTION_EMPTY = 0,
    ACTION_NONE = 1,
    ACTION_WIN = 2,
    ACTION_LOSE = 3,
    ACTION_CREDITS = 4,
    ACTION_GIFT_GOODS = 5,
    ACTION_DROPS = 6,
    ACTION_TRIGGER_BEACON = 7,
    ACTION_ARRIVALS_3 = 8,
    ACTION_ARRIVALS_4 = 9,
    ACTION_OPEN_AREA = 10,
    ACTION_HYDROMORPHUS = 11,
    ACTION_LAVA_BEETLES = 12,
    ACTION_CREATURES = 13,
    ACTION_PRICES = 14,
    ACTION_LUPULUS = 15,
    ACTION_MESSAGE = 16,
    ACTION_RODENT_TARGETS = 17,
    ACTION_METEORS = 18,
    ACTION_LATE_PLAYERS = 19,
    ACTION_ARTEFACTS = 20,
    ACTION_HIVE = 21,
    ACTION_HAND_OVER = 22,
    ACTION_CLICKS_IGNORED = 23,
    ACTION_BACK_TO_BRIEFING = 24,
    ACTION_HOST_TO_COLONIST = 25,
    ACTION_HOSTS_TO_TRANSPORTER = 26,
    ACTION_VIEW_MONOLITH = 27,
    ACTION_FOLLOW_HOSTS = 28,
    ACTION_PLAYER0_ATTACKS_PLAYER3 = 29,
    ACTION_PLAYER1_ATTACKS_PLAYER3 = 30,
    ACTION_UNREAD_OPTION = 31,
    ACTION_SPINEWEED = 32,
    ACTION_AVAILABILITY = 33,
    ACTION_OROX_BASE_FLAGS = 34,
    ACTION_BED_CREATURES = 35,
    ACTION_FIXED_NEEDS = 36,
    ACTION_LITTER = 37,
    ACTION_CONDEMN_SOLAR = 38,
    ACTION_CHARGE_MEDICAL = 39,
    ACTION_RODENTS = 40,
    ACTION_VERONICA = 41,
    ACTION_NEEDS_PASS = 42,
};
constexpr int32_t ACTION_TYPE_LAST = 42;

// One condition of an event, 36 bytes. Bytes 16-35 are the third value
// (types 23 and 24) or, for type 14, the flags of cast characters 1-20.
struct EventCondition {
    uint16_t type;
    uint16_t unused2;
    int32_t first;
    int32_t second;
    uint8_t unused12[4];
    uint8_t extra[20];

    int32_t third() const {
        int32_t v;
        std::memcpy(&v, extra, sizeof v);
        return v;
    }
    void setThird(int32_t v) { std::memcpy(extra, &v, sizeof v); }
    // The flag of cast character 1-20; 0 for any other.
    uint8_t castFlag(int32_t castId) const {
        return castId >= 1 && castId <= CONDITION_CAST_FLAGS ? extra[castId - 1] : 0;
    }
    // A type-12 mask as 31 flag words (word b + 1 from bit b, word 0
    // unused). Bits 30 and 31 stay in the file's mask and mean nothing.
    // Returns 1 for a type-12 condition, else 0 with the words untouched.
    int32_t expandMask(uint32_t (&flags)[MISSION_FLAG_WORDS]) const;
};
static_assert(sizeof(EventCondition) == 36);
static_assert(offsetof(EventCondition, first) == 4);
static_assert(offsetof(EventCondition, second) == 8);
static_assert(offsetof(EventCondition, extra) == 16);

// A timed event of a mission, 420 bytes.
struct MissionEvent {
    EventCondition conditions[EVENT_CONDITIONS];
    int16_t requiredCount;  // satisfied conditions needed, exactly
    int16_t dueDay;
    int16_t dueHour;  // 0-23
    uint16_t action;  // EventActionType
    int32_t actionValue;
    // The mission flag (1-30) raised when the event fires, 0 none; the
    // event editor also takes it as the event's id.
    int16_t missionFlag;
    uint16_t fired;
    int16_t actionList[ACTION_LIST_ENTRIES];
    uint8_t unused400[6];
    int16_t repeatCount;     // drops (action 6)
    int16_t repeatInterval;  // days; 0 or less: no repeat
    int16_t markerNumber;
    uint8_t unused412[8];

    // Index 0-9 of the first condition of the type, or of the first empty
    // one; -1 when none.
    int32_t findConditionOfType(int32_t type) const;
    int32_t findFreeCondition() const { return findConditionOfType(CONDITION_EMPTY); }
};
static_assert(sizeof(MissionEvent) == 420);
static_assert(offsetof(MissionEvent, requiredCount) == 360);
static_assert(offsetof(MissionEvent, dueDay) == 362);
static_assert(offsetof(MissionEvent, dueHour) == 364);
static_assert(offsetof(MissionEvent, action) == 366);
static_assert(offsetof(MissionEvent, actionValue) == 368);
static_assert(offsetof(MissionEvent, missionFlag) == 372);
static_assert(offsetof(MissionEvent, fired) == 374);
static_assert(offsetof(MissionEvent, actionList) == 376);
static_assert(offsetof(MissionEvent, repeatCount) == 406);
static_assert(offsetof(MissionEvent, repeatInterval) == 408);
static_assert(offsetof(MissionEvent, markerNumber) == 410);

// One mission of a campaign, 21,920 bytes.
struct MissionRecord {
    MissionEvent events[MISSION_EVENTS];
    uint32_t flags[MISSION_FLAG_WORDS];
    uint32_t eventCount;
    uint16_t availability[AVAILABILITY_SETTINGS];  // one per row of the availability table
    uint32_t availabilityRowCount;
    uint16_t tradePairs[TRADE_PAIR_KINDS][2];  // by GoodsKind: buy allowed, sell allowed
    uint16_t castSettings[CAST_SETTINGS];      // by CastId, 0 absent
    uint16_t carriedGoodsLimits[CARRIED_GOODS_LIMITS];  // by trade-goods entry; 100 no limit
    uint8_t unused21622[2];
    int32_t carriedCreditsLimit;  // below 0 no limit
    char mapName[MISSION_MAP_NAME_BYTES];
    // The mission's id, its index + 1. The win path and the campaign
    // editor also read it as the next-mission word: the mission whose
    // index equals it follows this one, and 1000 ends the campaign.
    int16_t id;
    // The campaign editor's alternative to the next mission: the index of
    // a further mission opened on a win, -1 none.
    int16_t linkedMission;
    uint16_t editorFlag;
    uint16_t storyCampaign;  // mission 0: the built-in story campaign, kept off the list
    uint16_t won;
    uint16_t open;
    // -1: the map file named above; n: the settlement saved after mission
    // index n was won.
    int16_t mapIndex;
    uint16_t grant;
    uint16_t landscapeTheme;  // the theme less one
    uint16_t crewChoice;      // 0 none, 1-60 the crew selection's points
    int16_t campaignGroup;    // mission 0: the front end's group 0-2
    uint16_t activityCounterStart;
    uint16_t reserveLevelA;  // in 2000ths of 360,000
    uint16_t reserveLevelB;  // in 2000ths of 200,000
    uint16_t optionFlags[MISSION_OPTION_FLAGS];  // 1-19: the skills the training list offers
    uint8_t unused21788[132];
};
static_assert(sizeof(MissionRecord) == 21920);
static_assert(offsetof(MissionRecord, flags) == 21000);
static_assert(offsetof(MissionRecord, eventCount) == 21124);
static_assert(offsetof(MissionRecord, availability) == 21128);
static_assert(offsetof(MissionRecord, availabilityRowCount) == 21328);
static_assert(offsetof(MissionRecord, tradePairs) == 21332);
static_assert(offsetof(MissionRecord, castSettings) == 21472);
static_assert(offsetof(MissionRecord, carriedGoodsLimits) == 21552);
static_assert(offsetof(MissionRecord, carriedCreditsLimit) == 21624);
static_assert(offsetof(MissionRecord, mapName) == 21628);
static_assert(offsetof(MissionRecord, id) == 21710);
static_assert(offsetof(MissionRecord, linkedMission) == 21712);
static_assert(offsetof(MissionRecord, editorFlag) == 21714);
static_assert(offsetof(MissionRecord, storyCampaign) == 21716);
static_assert(offsetof(MissionRecord, won) == 21718);
static_assert(offsetof(MissionRecord, open) == 21720);
static_assert(offsetof(MissionRecord, mapIndex) == 21722);
static_assert(offsetof(MissionRecord, grant) == 21724);
static_assert(offsetof(MissionRecord, landscapeTheme) == 21726);
static_assert(offsetof(MissionRecord, crewChoice) == 21728);
static_assert(offsetof(MissionRecord, campaignGroup) == 21730);
static_assert(offsetof(MissionRecord, activityCounterStart) == 21732);
static_assert(offsetof(MissionRecord, reserveLevelA) == 21734);
static_assert(offsetof(MissionRecord, reserveLevelB) == 21736);
static_assert(offsetof(MissionRecord, optionFlags) == 21738);

// A campaign, 548,004 bytes: the payload of a ".cam" file.
struct CampaignRecord {
    MissionRecord missions[CAMPAIGN_MISSIONS];
    uint32_t missionCount;  // 0-25
};
constexpr uint32_t CAMPAIGN_RECORD_BYTES = 548004;
static_assert(sizeof(CampaignRecord) == CAMPAIGN_RECORD_BYTES);
static_assert(offsetof(CampaignRecord, missionCount) == 548000);

// "%s.pos": the won and open words of missions 0-24, 100 bytes.
struct CampaignProgress {
    uint16_t pairs[CAMPAIGN_MISSIONS][2];
};
static_assert(sizeof(CampaignProgress) == 100);

// The campaigns the front end offers, by group 0-2.
constexpr int32_t CAMPAIGN_LIST_SIZE = 500;
constexpr int32_t CAMPAIGN_LIST_NAME_BYTES = 84;
constexpr int32_t CAMPAIGN_GROUPS = 3;
struct CampaignListEntry {
    char name[CAMPAIGN_LIST_NAME_BYTES];
    int32_t group;
};
struct CampaignList {
    CampaignListEntry entries[CAMPAIGN_LIST_SIZE];
    uint32_t count;
    uint32_t groupCounts[CAMPAIGN_GROUPS];
};

// A colonist carried from a won campaign mission into the next, 532 bytes
// (the colonist's fields named by their places in the peep record).
struct CarriedColonist {
    int16_t castId;  // 0 an empty record
    uint8_t unused2[2];
    int32_t relationships[CAST_SETTINGS];  // toward the roster member of each CastId
    int32_t training[20];
    int32_t trainingProgress[20];
    int16_t jobWords[4];
    uint8_t pairBytes[CAST_SETTINGS];
    int16_t partnerCastId;  // -1 none
    int16_t mood;           // the overall mood, display value 0
    // The needs by display value 3, 2, 6, 7, 4, 5 and 1: dirtiness,
    // tiredness, health, hunger, fun, stress and cash.
    int16_t needs[7];
    uint8_t unused390[2];
    uint32_t carriedWord;  // the colonist's carried word, back at the next start
    uint8_t unused396[136];
};
static_assert(sizeof(CarriedColonist) == 532);
static_assert(offsetof(CarriedColonist, relationships) == 4);
static_assert(offsetof(CarriedColonist, training) == 164);
static_assert(offsetof(CarriedColonist, trainingProgress) == 244);
static_assert(offsetof(CarriedColonist, jobWords) == 324);
static_assert(offsetof(CarriedColonist, pairBytes) == 332);
static_assert(offsetof(CarriedColonist, partnerCastId) == 372);
static_assert(offsetof(CarriedColonist, mood) == 374);
static_assert(offsetof(CarriedColonist, needs) == 376);
static_assert(offsetof(CarriedColonist, unused390) == 390);
static_assert(offsetof(CarriedColonist, carriedWord) == 392);

// What a won campaign mission hands to the next, 44,640 bytes (saved as
// block 4017 and in the saved settlements).
struct CampaignCarryOver {
    CarriedColonist colonists[CAST_SETTINGS];  // the mission player's, by CastId
    int32_t carriedCredits;
    uint16_t carriedGoods[TRADE_PAIR_KINDS];
    uint8_t unused21354[2];
    int32_t reserveB[5];
    int32_t reserveA[5];
    CarriedColonist player3Colonists[CAST_SETTINGS];
    int32_t playerValue;
    uint8_t unused42680[8];
    int32_t creditsAtWin;
    int32_t structureValueQuarter;
    uint8_t unused42696[1944];
};
constexpr uint32_t CAMPAIGN_CARRY_OVER_BYTES = 44640;
static_assert(sizeof(CampaignCarryOver) == CAMPAIGN_CARRY_OVER_BYTES);
static_assert(offsetof(CampaignCarryOver, carriedCredits) == 21280);
static_assert(offsetof(CampaignCarryOver, carriedGoods) == 21284);
static_assert(offsetof(CampaignCarryOver, reserveB) == 21356);
static_assert(offsetof(CampaignCarryOver, reserveA) == 21376);
static_assert(offsetof(CampaignCarryOver, player3Colonists) == 21396);
static_assert(offsetof(CampaignCarryOver, playerValue) == 42676);
static_assert(offsetof(CampaignCarryOver, creditsAtWin) == 42688);
static_assert(offsetof(CampaignCarryOver, structureValueQuarter) == 42692);

// ---- Tables -------------------------------------------------------------------

// The goods kinds that can be traded, in the trade page's order; the
// carried-goods limits belong to the first ten.
constexpr int32_t TRADE_GOODS_COUNT = 12;
constexpr int32_t TRADE_GOODS_KINDS[TRADE_GOODS_COUNT] = {3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 22};

// The availability table: availability setting r governs the BuildItemId
// of row r (0: the row governs nothing).
struct AvailabilityRow {
    int16_t structureType;
    int16_t buildItem;
};
constexpr int32_t AVAILABILITY_ROWS = 85;
extern const AvailabilityRow AVAILABILITY_TABLE[AVAILABILITY_ROWS];

// The objective icon of a goods condition, by GoodsKind.
int32_t goodsIcon(int32_t goodsKind);

// The drop table's kinds, rows 0-11: a peep kind or a FlyType.
struct DropKind {
    int16_t kind;
    int16_t isPeep;
};
constexpr int32_t DROP_ROWS = 12;
constexpr DropKind DROP_KINDS[DROP_ROWS] = {{47, 1}, {62, 1}, {21, 0}, {59, 1}, {11, 0}, {64, 1},
                                           {49, 0}, {57, 1}, {61, 1}, {61, 1}, {67, 1}, {69, 1}};
