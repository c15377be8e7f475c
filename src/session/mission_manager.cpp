// The mission manager: the campaign's missions, the live mission copied in
// and out of them, and the build availability a mission imposes.
#include "session/mission_manager.h"

#include <cstring>
#include <memory>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "session/game_session.h"

// Keeps two copies of a mission in step: its record in the campaign and the live words used in
// play. activateMission copies a record into the live words and storeLiveMission copies them back.
// Build availability has two stages: settings, one for each row of AVAILABILITY_TABLE, are turned
// by a pass into the flags for single items that isStructureAllowed reads. A changed setting
// therefore has no effect until the pass runs again. The pass also depends on a game option word
// in the session, which adding a mission or copying settings raises first. Adding and deleting
// keep the records packed from index 0.
MissionManager gMissionManager;
TutorialController gTutorialController;

// Rows as (structure type, BuildItemId); 0 governs nothing.
const AvailabilityRow AVAILABILITY_TABLE[AVAILABILITY_ROWS] = {
    {10, 389},  {81, 360},  {9, 356},   {8, 354},   {7, 355},   {6, 353},   {4, 447},   {3, 456},   {2, 446},
    {18, 397},  {17, 396},  {16, 395},  {15, 393},  {14, 392},  {13, 391},  {28, 403},  {27, 415},  {26, 411},
    {25, 414},  {24, 413},  {23, 458},  {22, 412},  {21, 410},  {20, 409},  {29, 0},    {35, 408},  {34, 404},
    {33, 402},  {32, 401},  {31, 400},  {30, 399},  {80, 476},  {49, 383},  {75, 382},  {48, 381},  {47, 380},
    {46, 375},  {45, 377},  {44, 376},  {79, 475},  {43, 457},  {42, 379},  {41, 367},  {40, 366},  {39, 365},
    {38, 364},  {37, 351},  {63, 436},  {62, 435},  {61, 433},  {60, 432},  {59, 431},  {58, 430},  {56, 429},
    {55, 428},  {77, 473},  {54, 427},  {53, 426},  {52, 424},  {51, 425},  {72, 423},  {76, 472},  {71, 422},
    {70, 421},  {68, 419},  {67, 418},  {66, 417},  {65, 416},  {78, 474},  {11, 477},  {86, 362},  {83, 480},
    {84, 481},  {85, 482},  {96, 510},  {97, 511},  {98, 512},  {99, 513},  {119, 547}, {120, 515}, {121, 516},
    {122, 517}, {123, 518}, {124, 519}, {125, 548},
};

// Every kind without a case of its own, unknown values included, shares icon 10.
int32_t goodsIcon(int32_t goodsKind) {
    switch (goodsKind) {
    case 3: return 2;
    case 4: return 6;
    case 5: return 4;
    case 6: return 3;
    case 7: return 7;
    case 8: return 5;
    case 9: return 13;
    case 16: return 17;
    case 17: return 8;
    case 19: return 9;
    default: return 10;
    }
}

namespace {

// What a new mission and the default settings allow.
constexpr uint16_t SETTING_ALLOWED = 1;
// Allowed only once event action 33 has raised game option word 16.
constexpr uint16_t SETTING_LATER = 2;
constexpr uint16_t CARRIED_GOODS_NO_LIMIT = 100;
constexpr int32_t NEW_MISSION_CREDITS_LIMIT = 100000;
constexpr uint16_t NEW_MISSION_GRANT = 1000;
constexpr uint16_t NEW_MISSION_RESERVE_LEVEL = 300;

// Tests the array size as well as missionCount, so a count larger than the array cannot let an
// index past the last record.
bool isMissionIndex(const CampaignRecord& c, int32_t n) {
    return n >= 0 && n < static_cast<int32_t>(c.missionCount) && n < CAMPAIGN_MISSIONS;
}

// The two loss events every new mission starts with: no bridge, and no
// colonist with none to come.
void writeDefaultEvents(MissionEvent* events) {
    // Clearing the whole array first lets the lines below set just a type, a required count and an
    // action; the other entries stay empty.
    std::memset(events, 0, sizeof(MissionEvent) * MISSION_EVENTS);
    events[0].conditions[0].type = CONDITION_NO_BRIDGE;
    events[0].requiredCount = 1;
    events[0].action = ACTION_LOSE;
    events[1].conditions[0].type = CONDITION_NO_COLONISTS;
    events[1].requiredCount = 1;
    events[1].action = ACTION_LOSE;
}

void allowEverything(uint16_t (&settings)[AVAILABILITY_SETTINGS], uint16_t (&pairs)[TRADE_PAIR_KINDS][2]) {
    for (uint16_t& s : settings) s = SETTING_ALLOWED;
    for (uint16_t(&pair)[2] : pairs) pair[0] = pair[1] = SETTING_ALLOWED;
}

// Cuts a long name to toBytes - 1 characters; the zero fill then supplies the terminator. The
// source may lack one within fromBytes, since strnlen stops there.
void copyName(char* to, size_t toBytes, const char* from, size_t fromBytes) {
    std::memset(to, 0, toBytes);
    const size_t n = strnlen(from, fromBytes);
    std::memcpy(to, from, n < toBytes ? n : toBytes - 1);
}

// The availability pass over one set of settings: everything on, then each
// row's setting allows, allows once option word 16 is raised, or forbids.
uint32_t availabilityPass(const uint16_t (&settings)[AVAILABILITY_SETTINGS], uint16_t* flags) {
    // Items that no table row names keep this 1, so a mission's settings cannot forbid them.
    for (int32_t i = 0; i < BUILD_AVAILABILITY_FLAGS; ++i) flags[i] = 1;
    const bool later = gGameSession.tail.gameOptionWords[GAME_OPTION_AVAILABILITY] != 0;
    for (int32_t r = 0; r < AVAILABILITY_ROWS; ++r) {
        const int32_t item = AVAILABILITY_TABLE[r].buildItem;
        // A row with item 0 is skipped but still uses up its setting, because r indexes the table
        // and the settings together.
        if (item <= 0 || item >= BUILD_AVAILABILITY_FLAGS) continue;
        // The row number is the setting's index, so reordering AVAILABILITY_TABLE would attach the
        // settings of existing records to other items.
        const uint16_t s = settings[r];
        // A setting of 2 gives 0 while the option word is 0 and 1 once it is raised. 0 and any
        // value above 2 forbid the item.
        flags[item] = s == SETTING_ALLOWED || (s == SETTING_LATER && later) ? 1 : 0;
    }
    // This is the size of the table, not the number of items allowed.
    return AVAILABILITY_ROWS;
}

// The words a mission shares with the live copy, in both directions.
template <class Words>
void copySettingWords(Words&& copy) {
    // The callback receives the live array and a pointer to the matching record member, and
    // decides which way to copy. A pair added here is both stored and activated, but
    // copyPreviousMissionSettings lists its arrays itself.
    MissionManager& m = gMissionManager;
    copy(m.tradePairs, &MissionRecord::tradePairs);
    copy(m.carriedGoodsLimits, &MissionRecord::carriedGoodsLimits);
    copy(m.castSettings, &MissionRecord::castSettings);
    copy(m.optionFlags, &MissionRecord::optionFlags);
}

}  // namespace

MissionManager::MissionManager() {
    std::memset(events, 0, sizeof events);
    // This array has no initialiser in the class, and reset constructs over used storage, so its
    // values would be indeterminate without this write. The settings, trade pairs and availability
    // flags below depend on the constructor in the same way.
    std::memset(missionFlags, 0, sizeof missionFlags);
    std::memset(&campaign, 0, sizeof campaign);
    std::memset(&carryOver, 0, sizeof carryOver);
    std::memset(&campaignList, 0, sizeof campaignList);
    allowEverything(availabilitySettings, tradePairs);
    // Every item is allowed until the availability pass runs, as after the
    // pass over the default settings.
    for (uint16_t& flag : buildAvailability) flag = 1;
}

// The object keeps its address, so references to it stay usable. The campaign, the carry-over, the
// media lists and the campaign list are emptied too and have to be filled again.
void MissionManager::reset() {
    std::destroy_at(this);
    std::construct_at(this);
}

int32_t MissionManager::isStructureAllowed(int32_t item) const {
    // This test comes before the range check, so in state 12 even an item number out of range is
    // allowed; otherwise such a number gives 0.
    if (gGameMode.state == 12) return 1;
    if (item < 0 || item >= BUILD_AVAILABILITY_FLAGS) return 0;
    return buildAvailability[item] != 0 ? 1 : 0;
}

void MissionManager::applyAvailabilitySettings() {
    availabilityRowCount = availabilityPass(availabilitySettings, buildAvailability);
}

// Overwrites the live flags but not the live settings, so the two can disagree until the other
// overload runs.
void MissionManager::applyAvailabilitySettings(MissionRecord& record) {
    // The live flags from the record's settings, the row count into the
    // record.
    record.availabilityRowCount = availabilityPass(record.availability, buildAvailability);
}

// Clears the flags and leaves the settings, so the next availability pass undoes this and whatever
// makeItemAvailable added.
void MissionManager::clearAvailability() {
    for (uint16_t& flag : buildAvailability) flag = 0;
}

void MissionManager::makeItemAvailable(int32_t item) {
    if (item >= 0 && item < BUILD_AVAILABILITY_FLAGS) buildAvailability[item] = 1;
}

void MissionManager::setDefaultEvents() {
    writeDefaultEvents(events);
    eventCount = 2;
    allowEverything(availabilitySettings, tradePairs);
    // The pass reads the settings, so it has to follow allowEverything.
    applyAvailabilitySettings();
}

void MissionManager::resetLiveMissionDefaults() {
    // The old entries stay in events; the zero count alone takes them out of the live part.
    eventCount = 0;
    allowEverything(availabilitySettings, tradePairs);
    applyAvailabilitySettings();
}

void MissionManager::playWithoutEvents() {
    setDefaultEvents();
    // The two default loss events remain in the array but now lie beyond the count.
    eventCount = 0;
}

// Does nothing when the campaign is full. The name is used only with a negative mapIndex;
// otherwise the slot's previous name is put back.
void MissionManager::addMissionToCampaign(const char* name, int32_t mapIndex) {
    if (campaign.missionCount >= CAMPAIGN_MISSIONS) return;
    const int32_t n = static_cast<int32_t>(campaign.missionCount);
    MissionRecord& r = campaign.missions[n];
    // The name stays as it was when the mission plays a saved settlement.
    char kept[MISSION_MAP_NAME_BYTES];
    // The whole record is zeroed next, so the old name has to be saved before that.
    std::memcpy(kept, r.mapName, sizeof kept);
    std::memset(&r, 0, sizeof r);
    writeDefaultEvents(r.events);
    r.eventCount = 2;
    for (uint16_t& s : r.availability) s = SETTING_ALLOWED;
    for (uint16_t(&pair)[2] : r.tradePairs) pair[0] = pair[1] = SETTING_ALLOWED;
    for (uint16_t& limit : r.carriedGoodsLimits) limit = CARRIED_GOODS_NO_LIMIT;
    r.carriedCreditsLimit = NEW_MISSION_CREDITS_LIMIT;
    // Ids are one-based: the mission at index 0 gets id 1. deleteMission relies on this when it
    // renumbers.
    r.id = static_cast<int16_t>(n + 1);
    r.linkedMission = -1;
    // Only the first mission starts open.
    r.open = n == 0 ? 1 : 0;
    r.grant = NEW_MISSION_GRANT;
    r.reserveLevelA = NEW_MISSION_RESERVE_LEVEL;
    r.reserveLevelB = NEW_MISSION_RESERVE_LEVEL;
    if (mapIndex < 0) {
        copyName(r.mapName, sizeof r.mapName, name != nullptr ? name : "", MISSION_MAP_NAME_BYTES);
        r.mapIndex = -1;
    } else {
        std::memcpy(r.mapName, kept, sizeof kept);
        r.mapIndex = static_cast<int16_t>(mapIndex);
    }
    campaign.missionCount = static_cast<uint32_t>(n + 1);
    // Raised before the pass reads it, and it stays raised in the session afterwards.
    gGameSession.tail.gameOptionWords[GAME_OPTION_AVAILABILITY] = 1;
    applyAvailabilitySettings(r);
}

// Mission 0 has no predecessor and is refused. The id, map name, map index, linked mission and
// open mark are not copied, so the target keeps its own place in the campaign.
void MissionManager::copyPreviousMissionSettings(int32_t n) {
    if (!isMissionIndex(campaign, n) || n == 0) return;
    MissionRecord& to = campaign.missions[n];
    const MissionRecord& from = campaign.missions[n - 1];
    std::memcpy(to.events, from.events, sizeof to.events);
    std::memcpy(to.flags, from.flags, sizeof to.flags);
    to.eventCount = from.eventCount;
    std::memcpy(to.availability, from.availability, sizeof to.availability);
    std::memcpy(to.tradePairs, from.tradePairs, sizeof to.tradePairs);
    std::memcpy(to.carriedGoodsLimits, from.carriedGoodsLimits, sizeof to.carriedGoodsLimits);
    std::memcpy(to.castSettings, from.castSettings, sizeof to.castSettings);
    std::memcpy(to.optionFlags, from.optionFlags, sizeof to.optionFlags);
    to.carriedCreditsLimit = from.carriedCreditsLimit;
    to.editorFlag = from.editorFlag;
    to.storyCampaign = from.storyCampaign;
    to.grant = from.grant;
    to.landscapeTheme = from.landscapeTheme;
    to.crewChoice = from.crewChoice;
    to.activityCounterStart = from.activityCounterStart;
    to.reserveLevelA = from.reserveLevelA;
    to.reserveLevelB = from.reserveLevelB;
    // With the word raised, settings of 2 taken from the previous mission count as allowed in the
    // live flags.
    gGameSession.tail.gameOptionWords[GAME_OPTION_AVAILABILITY] = 1;
    applyAvailabilitySettings(to);
}

void MissionManager::deleteMission(int32_t n) {
    if (!isMissionIndex(campaign, n)) return;
    const int32_t count = static_cast<int32_t>(campaign.missionCount);
    for (int32_t k = n; k + 1 < count; ++k) {
        // A moved mission's id drops by one to match its new index. Deleting index 1 from ids 1,
        // 2, 3, 4 moves 3 and 4 down as 2 and 3, leaving 1, 2, 3.
        campaign.missions[k] = campaign.missions[k + 1];
        // Only the ids move with the missions; the map and linked indexes
        // keep naming the indexes they named.
        if (campaign.missions[k].id > n) --campaign.missions[k].id;
    }
    // After the shift the last record is there twice. When n is the last mission the loop does not
    // run and this line alone removes it.
    std::memset(&campaign.missions[count - 1], 0, sizeof(MissionRecord));
    campaign.missionCount = static_cast<uint32_t>(count - 1);
}

// The id, map name, map and linked indexes and open mark are not written, since they belong to the
// record and not to the live copy.
void MissionManager::storeLiveMission(int32_t n) {
    if (!isMissionIndex(campaign, n)) return;
    MissionRecord& r = campaign.missions[n];
    std::memcpy(r.events, events, sizeof r.events);
    std::memcpy(r.flags, missionFlags, sizeof r.flags);
    r.eventCount = eventCount;
    std::memcpy(r.availability, availabilitySettings, sizeof r.availability);
    r.availabilityRowCount = availabilityRowCount;
    // Taking live by reference keeps its array type, so sizeof covers the whole array; by value it
    // would be the size of a pointer.
    copySettingWords([&r](auto& live, auto member) { std::memcpy(r.*member, live, sizeof live); });
    r.carriedCreditsLimit = carriedCreditsLimit;
    r.editorFlag = editorFlag;
    r.storyCampaign = storyCampaignFlag;
    // The live word is signed and the record's is not. A grant of -5 is stored as 65531, and the
    // cast in activateMission turns it back into -5.
    r.grant = static_cast<uint16_t>(periodicGrant);
    r.landscapeTheme = static_cast<uint16_t>(landscapeTheme);
    r.crewChoice = crewChoice;
    r.activityCounterStart = activityCounterStart;
    r.reserveLevelA = reserveLevelA;
    r.reserveLevelB = reserveLevelB;
}

void MissionManager::activateMission(int32_t n) {
    if (!isMissionIndex(campaign, n)) return;
    const MissionRecord& r = campaign.missions[n];
    std::memcpy(events, r.events, sizeof events);
    // An event without conditions that does something fires when its time
    // comes: its first condition becomes "always".
    for (MissionEvent& e : events) {
        // The loop covers the whole array, not just the live count. The record itself is unchanged
        // here, but a later storeLiveMission writes the altered events into it.
        if (e.action == ACTION_NONE || e.requiredCount != 0) continue;
        e.conditions[0].type = CONDITION_ALWAYS;
        e.requiredCount = 1;
    }
    std::memcpy(missionFlags, r.flags, sizeof missionFlags);
    eventCount = r.eventCount > MISSION_EVENTS ? MISSION_EVENTS : r.eventCount;
    std::memcpy(availabilitySettings, r.availability, sizeof availabilitySettings);
    availabilityRowCount = r.availabilityRowCount;
    // Runs after the settings are copied, since it builds the item flags from them and from the
    // current option word.
    applyAvailabilitySettings();
    copySettingWords([&r](auto& live, auto member) { std::memcpy(live, r.*member, sizeof live); });
    carriedCreditsLimit = r.carriedCreditsLimit;
    editorFlag = r.editorFlag;
    storyCampaignFlag = r.storyCampaign;
    periodicGrant = static_cast<int16_t>(r.grant);
    landscapeTheme = static_cast<int16_t>(r.landscapeTheme);
    crewChoice = r.crewChoice;
    activityCounterStart = r.activityCounterStart;
    reserveLevelA = r.reserveLevelA;
    reserveLevelB = r.reserveLevelB;
}

namespace {

// A slot counts as filled when it holds its own index as castId. Id 0 is refused separately
// because a zeroed slot 0 would otherwise match. The range test stands first so that set is not
// indexed out of bounds.
const CharacterPreset* presetIn(const CarriedColonist (&set)[CAST_SETTINGS], int32_t castId) {
    if (castId < 0 || castId >= CAST_SETTINGS || set[castId].castId != castId || castId == 0) return nullptr;
    return &set[castId];
}

}  // namespace

const CharacterPreset* MissionManager::characterPreset(int32_t castId) const {
    // The pointer leads into carryOver, so what it shows changes when the carry-over is cleared or
    // rewritten.
    return presetIn(carryOver.colonists, castId);
}

const CharacterPreset* MissionManager::player3CharacterPreset(int32_t castId) const {
    return presetIn(carryOver.player3Colonists, castId);
}

// Each call writes one of the first two words and leaves the other as an earlier load set it.
void MissionManager::prepareObjectivesForLoad(int32_t isMap) {
    // The loader's own writes; no mission code reads these words.
    if (isMap != 0) mapObjectiveWord = 0;
    else savedGameObjectiveWord = -1;
    loadObjectiveWordA = 0;
    loadObjectiveWordB = 0;
}
