#pragma once
// Campaigns for the tests and the data kit: events in a line each, the
// packed ".cam" bytes of a record as the game writes them, and the kit's
// sample campaign "demo" on the sample map.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "session/mission_records.h"

namespace support {

struct ConditionSpec {
    uint16_t type = CONDITION_EMPTY;
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
};

// An event due at (day, hour) with the conditions (its required count
// their number), an action with its value and the mission flag it raises.
MissionEvent missionEvent(std::initializer_list<ConditionSpec> conditions, uint16_t action, int32_t value = 0,
                          int16_t day = 0, int16_t hour = 0, int16_t flag = 0);

// The live mission of the benchmarks: 50 events due from the start, each of
// ten conditions of the costliest kinds (warehouse stock of every player,
// roster and relationship tests, structure searches), none ever met in
// full, so that every armed tick walks them all; event 0 is the win event
// the objective bar follows.
void loadCostlyLiveMission();

// The record packed as a ".cam" file holds it.
std::vector<uint8_t> campaignFileBytes(const CampaignRecord& record);

// The sample campaign's map, "maps\demo.map": the kit's sample map with
// the structures, colonists and markers its missions need.
constexpr const char* SAMPLE_CAMPAIGN_MAP = "demo";
// The sample campaign's numbered things on its map: the invasion
// marker the drops fall at, the beacon an event drops in, the numbered
// beacon a condition looks for, and their tiles.
constexpr int32_t SAMPLE_MARKER_68_X = 236, SAMPLE_MARKER_68_Y = 276;
constexpr int32_t SAMPLE_MARKER_69_X = 264, SAMPLE_MARKER_69_Y = 276;
constexpr int32_t SAMPLE_MARKER_78_X = 276, SAMPLE_MARKER_78_Y = 236;
constexpr int32_t SAMPLE_BEACON_NUMBER = 1;
// What mission 1's win event asks: credits, the flag of a timed gift of
// credits, and the warehouse's food below a limit. The settlement starts
// with credits to build with and no grant comes in: with the gift they are
// enough for the win if the player builds little, and a settlement that
// spends too much is lost at the deadline. The food a later event asks of
// the warehouse.
constexpr int32_t SAMPLE_WIN_FOOD = 10;
constexpr int32_t SAMPLE_WIN_CREDITS = 9000;
constexpr int32_t SAMPLE_FOOD_LIMIT = 1000;
constexpr int32_t SAMPLE_GIFT_CREDITS = 6000;
constexpr int32_t SAMPLE_START_CREDITS = 4000;
constexpr int16_t SAMPLE_DEADLINE_HOUR = 12;
// The settlement saved after mission 1 carries at most this many credits
// into mission 2 (the win carries a tenth of the credits and structures).
constexpr int32_t SAMPLE_CARRIED_CREDITS_LIMIT = 500;
// Mission 2's start on that settlement: the carried credits, a grant at
// the start and a gift of the second hour; its win leaves 1,500 of them to
// build with. Its deadline.
constexpr int32_t SAMPLE_SECOND_START_CREDITS = 2000;
constexpr int32_t SAMPLE_SECOND_GIFT_CREDITS = 3000;
constexpr int16_t SAMPLE_SECOND_GIFT_HOUR = 2;
constexpr int32_t SAMPLE_SECOND_WIN_CREDITS = 4000;
constexpr int16_t SAMPLE_SECOND_DEADLINE_HOUR = 8;
// Mission 3 on the campaign's map again, the same way: the credits mission
// 2's win carries (at most the limit), a start's and a gift's; its win
// leaves 1,000 to build with.
constexpr int32_t SAMPLE_THIRD_CARRIED_CREDITS_LIMIT = 500;
constexpr int32_t SAMPLE_THIRD_START_CREDITS = 2000;
constexpr int32_t SAMPLE_THIRD_GIFT_CREDITS = 5000;
constexpr int32_t SAMPLE_THIRD_WIN_CREDITS = 6500;
constexpr int16_t SAMPLE_THIRD_DEADLINE_HOUR = 8;
// Mission 2's crew choice: the points its crew may cost.
constexpr uint16_t SAMPLE_CREW_POINTS = 5;

// The sample campaign into the mission manager's campaign record: three
// missions whose events together use every condition type 1-44 and every
// action type 1-42.
void buildSampleCampaign();
// "campaigns\demo.cam" below the folder, through the game's own save.
bool writeSampleCampaign(const std::string& folder);

}  // namespace support
