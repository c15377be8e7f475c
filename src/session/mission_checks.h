#pragma once
// The load check of mission records: every campaign record read from a
// ".cam" file and the mission blocks of a saved game pass it before the
// game uses them. Counts, types, flags, hours, names and indexes that later
// code uses to index an array or to build a path are brought into range;
// settings whose every value is legal are kept as stored. Each kind of
// repair is reported once per check on standard error; the result is the
// number of values repaired.
#include <cstdint>

#include "session/mission_records.h"

int32_t checkCampaignRecord(CampaignRecord& campaign);
// The live mission and the current mission's words of gMissionManager.
int32_t checkLiveMission();

// The events of a record or of the live mission, with their count.
class MissionRepairs;
void checkEvents(MissionRepairs& r, MissionEvent* events, uint32_t& count);

// A name stored in a field of `bytes`: ended within the field and safe as
// a file name (no separator, no "..", no control character). A bad name
// empties the field; true when it was kept.
bool keepSafeName(char* field, int32_t bytes);

class MissionRepairs {
public:
    // True when the value had to be repaired; the first of each kind is
    // reported.
    bool note(bool bad, const char* what, int64_t value);
    int32_t count() const { return count_; }

private:
    static constexpr int32_t MAX_REPORTED = 32;
    const char* reported_[MAX_REPORTED] = {};
    int32_t reportedCount_ = 0;
    int32_t count_ = 0;
};
