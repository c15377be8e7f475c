#include "support/campaign_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "app/compressor.h"
#include "app/file_service.h"
#include "platform/files.h"
#include "session/mission_manager.h"

namespace support {

namespace {

constexpr int32_t GOODS_FOOD = 3;
constexpr int32_t GOODS_A = 4;
constexpr int32_t GOODS_B = 5;
constexpr int32_t GOODS_C = 6;

void addEvent(MissionRecord& m, const MissionEvent& e) {
    if (m.eventCount >= MISSION_EVENTS) return;
    m.events[m.eventCount++] = e;
}

// Every mission begins with the two losses a new record has: no bridge
// (nor its site), no colonists.
//
// Mission 1 on the campaign's map: its win is a few hundred ticks away (a
// timed gift of credits and that gift's flag, with credits left over from
// the start's, and the food kept below the warehouse's limit), and it is
// lost at its deadline. No grant comes in on paydays, so what the player
// builds decides: a settlement that spends more than the win leaves over
// never reaches it. The start empties the warehouses and no build menu
// offers an import bay, so the food the warehouse holds is an event of its
// own rather than part of the win. The other events set the plant,
// creature, meteor and target words to a new game's values, open the
// marked area and play the mission's message.
void firstMission(MissionRecord& m) {
    addEvent(m, missionEvent({{CONDITION_CREDITS, SAMPLE_WIN_CREDITS},
                              {CONDITION_MISSION_FLAGS, 1 << 0},
                              {CONDITION_STOCK_BELOW, GOODS_FOOD, SAMPLE_FOOD_LIMIT}},
                             ACTION_WIN));
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, SAMPLE_START_CREDITS));
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, SAMPLE_GIFT_CREDITS, 0, 1, 1));
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_LOSE, 0, 0, SAMPLE_DEADLINE_HOUR));
    addEvent(m, missionEvent({{CONDITION_STOCK_1, GOODS_FOOD, SAMPLE_WIN_FOOD}}, ACTION_NONE, 0, 0, 0, 3));
    m.grant = 0;
    MissionEvent gift = missionEvent({{CONDITION_ALWAYS}}, ACTION_GIFT_GOODS, 0, 0, 1);
    gift.actionList[0] = 10;
    addEvent(m, gift);
    MissionEvent message = missionEvent({{CONDITION_ALWAYS}}, ACTION_MESSAGE, 0, 0, 1);
    message.actionList[0] = 1;
    message.actionList[1] = 1;
    addEvent(m, message);
    // No condition: the activation makes it an "always" event.
    MissionEvent open{};
    open.action = ACTION_OPEN_AREA;
    addEvent(m, open);
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_NONE, 0, 0, 0, 2));
    struct Word {
        uint16_t action;
        int32_t value;
    };
    for (const Word& w : {Word{ACTION_HYDROMORPHUS, 1}, Word{ACTION_LAVA_BEETLES, 1}, Word{ACTION_LUPULUS, 1},
                          Word{ACTION_SPINEWEED, 0}, Word{ACTION_VERONICA, 1}, Word{ACTION_METEORS, 0},
                          Word{ACTION_RODENT_TARGETS, 0}, Word{ACTION_CREATURES, 0}})
        addEvent(m, missionEvent({{CONDITION_ALWAYS}}, w.action, w.value));
}

// Mission 2 on the settlement saved after mission 1, with carried credits
// and goods limited, a crew to choose and five characters' cast settings.
// Its win, as mission 1's, is what the settlement keeps: the carried
// credits, the start's and a gift of the second hour, less what the player
// builds, the
// gift's flag and the food below the warehouse's limit; no grant comes in,
// and it is lost at its deadline. The other events follow the
// settlement's statistics, the cast, trade, drops at the marker, the
// computer players and the hosts, none of them part of the win.
void secondMission(MissionRecord& m) {
    addEvent(m, missionEvent({{CONDITION_CREDITS, SAMPLE_SECOND_WIN_CREDITS},
                              {CONDITION_MISSION_FLAGS, 1 << 0},
                              {CONDITION_STOCK_BELOW, GOODS_FOOD, SAMPLE_FOOD_LIMIT}},
                             ACTION_WIN));
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, SAMPLE_SECOND_START_CREDITS));
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, SAMPLE_SECOND_GIFT_CREDITS, 0,
                             SAMPLE_SECOND_GIFT_HOUR, 1));
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_LOSE, 0, 0, SAMPLE_SECOND_DEADLINE_HOUR));
    MissionEvent settlement = missionEvent({{CONDITION_STOCK_2, GOODS_A, 5},
                                            {CONDITION_STRUCTURE_STATISTIC, 1},
                                            {CONDITION_CAST_TOGETHER},
                                            {CONDITION_TRADED_1, GOODS_FOOD, 1},
                                            {CONDITION_TRAINED_COLONISTS, 0, 1, 1},
                                            {CONDITION_ROSTER_MOOD, 0, 0, 50}},
                                           ACTION_NONE);
    settlement.conditions[2].extra[0] = 1;  // cast characters 1 and 2
    settlement.conditions[2].extra[1] = 1;
    addEvent(m, settlement);
    MissionEvent prices =
        missionEvent({{CONDITION_STOCK_3, GOODS_B, 1}, {CONDITION_STOCK_4, GOODS_C, 1}}, ACTION_PRICES, GOODS_FOOD, 1);
    prices.actionList[0] = 120;
    prices.actionList[1] = 60;
    prices.actionList[2] = 1;
    prices.actionList[3] = 1;
    addEvent(m, prices);
    addEvent(m, missionEvent({{CONDITION_RIVAL_STOCK_1, GOODS_FOOD, 1},
                              {CONDITION_RIVAL_STOCK_2, GOODS_A, 1},
                              {CONDITION_RIVAL_STOCK_3, GOODS_B, 1},
                              {CONDITION_RIVAL_STOCK_4, GOODS_C, 1}},
                             ACTION_NONE, 0, 2));
    addEvent(m, missionEvent({{CONDITION_LITTER_CLEARED}, {CONDITION_VEGETATION_CLEARED}}, ACTION_LITTER, 3, 1));
    addEvent(m, missionEvent({{CONDITION_BEACON_FOUND, SAMPLE_BEACON_NUMBER}}, ACTION_TRIGGER_BEACON,
                             SAMPLE_BEACON_NUMBER, 0, 2, 3));
    addEvent(m, missionEvent({{CONDITION_TRADED_2, GOODS_A, 1}, {CONDITION_TRADED_3, GOODS_B, 1}, {CONDITION_TRADED_4, GOODS_C, 1}},
                             ACTION_ARRIVALS_3, 0, 1));
    addEvent(m, missionEvent({{CONDITION_DAMAGE_EVENTS, 1}}, ACTION_ARRIVALS_4, 0, 1));
    MissionEvent drops = missionEvent({{CONDITION_STOCK_BELOW, GOODS_FOOD, 1000}}, ACTION_DROPS, 0, 1);
    drops.actionList[1] = 1;  // a rodent
    drops.markerNumber = 1;
    drops.repeatCount = 3;
    drops.repeatInterval = 2;
    addEvent(m, drops);
    addEvent(m, missionEvent({{CONDITION_TOURISTS, 1}, {CONDITION_COLONIST_DEATHS, 1}}, ACTION_LATE_PLAYERS, 1, 2));
    addEvent(m, missionEvent({{CONDITION_COLONIST_COUNTER, 1}, {CONDITION_SETTLEMENT_RATING, 1}}, ACTION_ARTEFACTS, 1));
    addEvent(m, missionEvent({{CONDITION_CAST_PAIR, 1, 2}}, ACTION_HIVE, 1, 3));
    addEvent(m, missionEvent({{CONDITION_TRANSPORTER_FULL}}, ACTION_HAND_OVER, 0, 3));
    struct Word {
        uint16_t action;
        int32_t value;
        int16_t day;
    };
    for (const Word& w : {Word{ACTION_CLICKS_IGNORED, 0, 0}, Word{ACTION_HOST_TO_COLONIST, 0, 4},
                          Word{ACTION_HOSTS_TO_TRANSPORTER, 2, 4}, Word{ACTION_VIEW_MONOLITH, 0, 0},
                          Word{ACTION_FOLLOW_HOSTS, 0, 4}, Word{ACTION_PLAYER0_ATTACKS_PLAYER3, 0, 0},
                          Word{ACTION_PLAYER1_ATTACKS_PLAYER3, 0, 0}, Word{ACTION_UNREAD_OPTION, 1, 0},
                          Word{ACTION_AVAILABILITY, 0, 2}, Word{ACTION_OROX_BASE_FLAGS, 0, 2}})
        addEvent(m, missionEvent({{CONDITION_ALWAYS}}, w.action, w.value, w.day));
    m.carriedCreditsLimit = SAMPLE_CARRIED_CREDITS_LIMIT;
    m.grant = 0;
    // The briefing's start leads through the crew choice.
    m.crewChoice = SAMPLE_CREW_POINTS;
    m.carriedGoodsLimits[0] = 50;
    m.carriedGoodsLimits[1] = 20;
    for (int32_t cast = 1; cast <= 5; ++cast) m.castSettings[cast] = static_cast<uint16_t>(cast);
}

// Mission 3 on the campaign's map: its win is a gift's flag and the
// credits kept again (the carried, the start's and the gift), with the hive and the hosts kept away and player 3
// without a bridge; it is lost at its deadline or when the first cast
// character leaves. The other events follow the aliens and creatures, the
// silos, the reserves and the code console, the bed creatures, the needs,
// the solar plants, the medical bays and rodents.
void thirdMission(MissionRecord& m) {
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_LOSE, 0, 0, SAMPLE_THIRD_DEADLINE_HOUR));
    addEvent(m, missionEvent({{CONDITION_CREDITS, SAMPLE_THIRD_WIN_CREDITS},
                              {CONDITION_MISSION_FLAGS, 1 << 0},
                              {CONDITION_NO_HOST},
                              {CONDITION_NO_HIVE},
                              {CONDITION_PLAYER3_NO_BRIDGE}},
                             ACTION_WIN));
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, SAMPLE_THIRD_START_CREDITS));
    addEvent(m, missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, SAMPLE_THIRD_GIFT_CREDITS, 0, 1, 1));
    addEvent(m, missionEvent({{CONDITION_NO_PROTORAPTORS},
                              {CONDITION_NO_OROXEN},
                              {CONDITION_ARMED_SILOS, 1},
                              {CONDITION_OROX_BASE_HURT},
                              {CONDITION_POWER_RESERVE, 10},
                              {CONDITION_STRUCTURE_PROGRESS},
                              {CONDITION_COLONIST_WORD}},
                             ACTION_NONE));
    addEvent(m, missionEvent({{CONDITION_FIRST_CAST_DEPARTED}}, ACTION_LOSE));
    addEvent(m, missionEvent({{CONDITION_TIMED}}, ACTION_BED_CREATURES, 0, 2));
    struct Word {
        uint16_t action;
        int32_t value;
        int16_t day;
    };
    for (const Word& w : {Word{ACTION_FIXED_NEEDS, 0, 1}, Word{ACTION_CONDEMN_SOLAR, 0, 2},
                          Word{ACTION_CHARGE_MEDICAL, 0, 2}, Word{ACTION_RODENTS, 2, 2}, Word{ACTION_NEEDS_PASS, 0, 1},
                          Word{ACTION_BACK_TO_BRIEFING, 0, 9}})
        addEvent(m, missionEvent({{CONDITION_ALWAYS}}, w.action, w.value, w.day));
    m.carriedCreditsLimit = SAMPLE_THIRD_CARRIED_CREDITS_LIMIT;
    m.grant = 0;
}

// The events in the order of their due times, as the event editor stores
// them: the evaluator walks them in that order and stops at the first one
// not due yet. Events of the same time keep their order.
void inTimeOrder(MissionRecord& m) {
    const auto count = static_cast<std::ptrdiff_t>(m.eventCount < MISSION_EVENTS ? m.eventCount : MISSION_EVENTS);
    std::stable_sort(m.events, m.events + count, [](const MissionEvent& a, const MissionEvent& b) {
        return a.dueDay != b.dueDay ? a.dueDay < b.dueDay : a.dueHour < b.dueHour;
    });
}

}  // namespace

MissionEvent missionEvent(std::initializer_list<ConditionSpec> conditions, uint16_t action, int32_t value,
                          int16_t day, int16_t hour, int16_t flag) {
    MissionEvent e{};
    int32_t j = 0;
    for (const ConditionSpec& c : conditions) {
        if (j >= EVENT_CONDITIONS) break;
        EventCondition& out = e.conditions[j++];
        out.type = c.type;
        out.first = c.first;
        out.second = c.second;
        out.setThird(c.third);
    }
    e.requiredCount = static_cast<int16_t>(j);
    e.action = action;
    e.actionValue = value;
    e.dueDay = day;
    e.dueHour = hour;
    e.missionFlag = flag;
    return e;
}

void loadCostlyLiveMission() {
    constexpr int32_t FOOD = 3;
    constexpr int32_t PLANTS = 17;
    MissionManager& missions = gMissionManager;
    std::memset(missions.events, 0, sizeof missions.events);
    for (int32_t i = 0; i < MISSION_EVENTS; ++i) {
        MissionEvent e = missionEvent({{CONDITION_RIVAL_STOCK_1, FOOD, 1000000},
                                       {CONDITION_STOCK_BELOW, PLANTS, 0},
                                       {CONDITION_CAST_TOGETHER},
                                       {CONDITION_TRAINED_COLONISTS, i % 20, 41, 3},
                                       {CONDITION_ROSTER_MOOD, 0, 0, 101},
                                       {CONDITION_CAST_PAIR, 1 + i % 20, 2 + i % 19},
                                       {CONDITION_ARMED_SILOS, 1000},
                                       {CONDITION_PLAYER3_NO_BRIDGE},
                                       {CONDITION_STOCK_1, 4 + i % 5, 1000000},
                                       {CONDITION_NO_COLONISTS}},
                                      i == 0 ? ACTION_WIN : ACTION_NONE);
        // Every cast character flagged: twenty roster searches and their
        // relationships.
        std::memset(e.conditions[2].extra, 1, CONDITION_CAST_FLAGS);
        // One more than the conditions: never met in full, looked at on
        // every armed tick.
        e.requiredCount = EVENT_CONDITIONS + 1;
        missions.events[i] = e;
    }
    missions.eventCount = MISSION_EVENTS;
}

std::vector<uint8_t> campaignFileBytes(const CampaignRecord& record) {
    std::vector<uint8_t> bytes(CAMPAIGN_RECORD_BYTES * 2);
    Compressor packer;
    const uint32_t size = packer.packBlock(CAMPAIGN_RECORD_BYTES, &record, bytes.data(), bytes.size());
    bytes.resize(size);
    return bytes;
}

void buildSampleCampaign() {
    MissionManager& missions = gMissionManager;
    std::memset(&missions.campaign, 0, sizeof missions.campaign);
    missions.addMissionToCampaign(SAMPLE_CAMPAIGN_MAP, -1);
    missions.addMissionToCampaign("", 0);
    missions.addMissionToCampaign(SAMPLE_CAMPAIGN_MAP, -1);
    // Every skill may be trained in every mission.
    for (uint32_t n = 0; n < missions.campaign.missionCount; ++n)
        for (int32_t flag = 1; flag <= 19; ++flag) missions.campaign.missions[n].optionFlags[flag] = 1;
    firstMission(missions.campaign.missions[0]);
    secondMission(missions.campaign.missions[1]);
    thirdMission(missions.campaign.missions[2]);
    for (uint32_t n = 0; n < missions.campaign.missionCount; ++n) inTimeOrder(missions.campaign.missions[n]);
}

bool writeSampleCampaign(const std::string& folder) {
    buildSampleCampaign();
    // The game's own save writes below the user root: the folder is that
    // root while it writes.
    const std::string heldRoot = platform::userRoot();
    platform::setUserRoot(folder);
    const bool written = gFileService.buildPath(FOLDER_CAMPAIGNS, "demo.cam") != 0 && gMissionManager.saveCampaign();
    platform::setUserRoot(heldRoot);
    platform::clearDirectoryCache();
    return written;
}

}  // namespace support
