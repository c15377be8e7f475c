// The load check of campaign records and of the live mission. A file or a
// saved game may carry any bytes; what the evaluator, the editors and the
// mission start index with or build paths from is repaired here, the same
// way on every machine.
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "session/mission_checks.h"
#include "session/mission_manager.h"

namespace {

constexpr int32_t HOURS_PER_DAY = 24;

template <class T>
void keepWithin(MissionRepairs& r, T& value, int64_t low, int64_t high, int64_t repaired, const char* what) {
    const int64_t v = static_cast<int64_t>(value);
    if (r.note(v < low || v > high, what, v)) value = static_cast<T>(repaired);
}

void checkCondition(MissionRepairs& r, EventCondition& c) {
    if (r.note(c.type > CONDITION_TYPE_LAST, "condition type", c.type)) c = EventCondition{};
}

void checkEvent(MissionRepairs& r, MissionEvent& e) {
    for (EventCondition& c : e.conditions) checkCondition(r, c);
    if (r.note(e.action > ACTION_TYPE_LAST, "action type", e.action)) e.action = ACTION_NONE;
    keepWithin(r, e.missionFlag, 0, MISSION_FLAG_LAST, 0, "event mission flag");
    keepWithin(r, e.dueHour, 0, HOURS_PER_DAY - 1, 0, "event due hour");
}

// An index of a mission of the campaign, or -1 for none.
void keepMissionIndex(MissionRepairs& r, int16_t& index, uint32_t count, const char* what) {
    keepWithin(r, index, -1, static_cast<int64_t>(count) - 1, -1, what);
}

void checkMission(MissionRepairs& r, MissionRecord& m, bool inCampaign, uint32_t count) {
    checkEvents(r, m.events, m.eventCount);
    if (!keepSafeName(m.mapName, MISSION_MAP_NAME_BYTES)) r.note(true, "mission map name", 0);
    // The records past the count are nobody's missions: what an index of
    // theirs names is never read.
    if (!inCampaign) return;
    keepMissionIndex(r, m.linkedMission, count, "linked mission index");
    keepMissionIndex(r, m.mapIndex, count, "mission map index");
}

}  // namespace

bool MissionRepairs::note(bool bad, const char* what, int64_t value) {
    if (!bad) return false;
    ++count_;
    for (int32_t i = 0; i < reportedCount_; ++i)
        if (reported_[i] == what) return true;
    if (reportedCount_ < MAX_REPORTED) reported_[reportedCount_++] = what;
    std::fprintf(stderr, "nembrel: missions: %s %lld out of range, repaired\n", what, static_cast<long long>(value));
    return true;
}

bool keepSafeName(char* field, int32_t bytes) {
    const size_t length = strnlen(field, static_cast<size_t>(bytes));
    // An empty name is no name, and safe.
    if (length == 0) {
        std::memset(field, 0, static_cast<size_t>(bytes));
        return true;
    }
    if (length < static_cast<size_t>(bytes) && platform::isSafeName(std::string_view(field, length))) return true;
    std::memset(field, 0, static_cast<size_t>(bytes));
    return false;
}

void checkEvents(MissionRepairs& r, MissionEvent* events, uint32_t& count) {
    keepWithin(r, count, 0, MISSION_EVENTS, MISSION_EVENTS, "event count");
    for (int32_t i = 0; i < MISSION_EVENTS; ++i) checkEvent(r, events[i]);
}

int32_t checkCampaignRecord(CampaignRecord& campaign) {
    MissionRepairs r;
    keepWithin(r, campaign.missionCount, 0, CAMPAIGN_MISSIONS, CAMPAIGN_MISSIONS, "mission count");
    for (uint32_t k = 0; k < CAMPAIGN_MISSIONS; ++k)
        checkMission(r, campaign.missions[k], k < campaign.missionCount, campaign.missionCount);
    return r.count();
}

int32_t checkLiveMission() {
    MissionManager& m = gMissionManager;
    MissionRepairs r;
    checkEvents(r, m.events, m.eventCount);
    if (!keepSafeName(m.mapName, MISSION_NAME_BYTES)) r.note(true, "map name", 0);
    if (!keepSafeName(m.campaignName, MISSION_NAME_BYTES)) r.note(true, "campaign name", 0);
    keepWithin(r, m.timeLimitMode, TIME_LIMIT_NONE, TIME_LIMIT_SPECIAL, TIME_LIMIT_NONE, "time-limit mode");
    const uint16_t result = m.result;
    const bool knownResult = result == RESULT_RUNNING || result == RESULT_WON || result == RESULT_LOST ||
                             result == RESULT_WIN_SHOWN || result == RESULT_LOSS_SHOWN;
    if (r.note(!knownResult, "mission result", result)) m.result = RESULT_RUNNING;
    keepWithin(r, m.lossReason, LOSS_NO_BRIDGE, LOSS_OTHER, LOSS_OTHER, "loss reason");
    keepWithin(r, m.missionIndex, 0, CAMPAIGN_MISSIONS - 1, 0, "mission index");
    return r.count() + checkCampaignRecord(m.campaign);
}
