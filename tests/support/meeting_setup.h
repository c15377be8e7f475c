#pragma once
// Two peeps arrived at their meeting, about to start it: a is the active
// side and b the passive one, each back to idle when it ends.
#include <cstdint>

#include "peeps/peep_record.h"

namespace support {

inline void setMeetingAtStart(PeepRecord& a, PeepRecord& b, int32_t kindA, int32_t kindB) {
    a.meetingKind = static_cast<int16_t>(kindA);
    b.meetingKind = static_cast<int16_t>(kindB);
    a.futureMeetingPeep = b.slot;
    a.futureMeetingSerial = b.serial;
    b.futureMeetingPeep = static_cast<int16_t>(-a.slot);
    b.futureMeetingSerial = a.serial;
    a.meetingPartner = b.slot;
    a.meetingPartnerSerial = b.serial;
    b.meetingPartner = a.slot;
    b.meetingPartnerSerial = a.serial;
    a.activity = b.activity = 10001;
    a.resumeActivity = b.resumeActivity = 1;
}

}  // namespace support
