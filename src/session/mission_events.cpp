// The live mission's events: re-arming, the time limit found at a mission's
// start, their order by due time, the editor's operations, the keep levels
// that open goods conditions give the computer players, and the numbered
// media the message action plays.
#include <cstdint>
#include <cstring>

#include "app/game_mode.h"
#include "session/game_session.h"
#include "session/mission_manager.h"

namespace {

// Works on the live mission's event array, where the first eventCount entries, cut to
// MISSION_EVENTS, count as live. Finding a timed ending, sorting, deleting and summing keep levels
// walk that live part, while re-arming clears the fired word of the whole array. Keep levels come
// from events that have not fired and are written to the session's players, so a change to the
// events shows there once computeKeepLevels runs again. The media lookups stand apart: they
// translate between the two-digit number in a file name and a one-based list entry.
constexpr int32_t KEEP_LEVEL_KINDS = 22;
constexpr int32_t FIRST_RIVAL = 2;
constexpr int32_t LAST_RIVAL = 4;
// Where the two-digit number stands in a media name: "mbink01", "mwav01".
constexpr int32_t VIDEO_NUMBER_AT = 5;
constexpr int32_t SPEECH_NUMBER_AT = 4;

// The stored count is cut to the array's size, so loops bounded by the result cannot index past
// events.
int32_t liveCount(const MissionManager& m) {
    return m.eventCount > MISSION_EVENTS ? MISSION_EVENTS : static_cast<int32_t>(m.eventCount);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The two-digit number of a media name, -1 when it has none.
int32_t mediaNumber(const char* name, int32_t at) {
    // Both digits must lie before the terminator: with at = 5 a name needs 7 characters, so
    // "mbink1" gives -1.
    if (strnlen(name, MEDIA_NAME_BYTES) < static_cast<size_t>(at + 2)) return -1;
    if (!isDigit(name[at]) || !isDigit(name[at + 1])) return -1;
    return (name[at] - '0') * 10 + (name[at + 1] - '0');
}

// Returns the first match as a one-based entry, which leaves 0 free to mean that no name carries
// the number.
int32_t findMedia(const char (*names)[MEDIA_NAME_BYTES], uint32_t count, int32_t at, int32_t number) {
    const uint32_t n = count > MEDIA_LIST_SIZE ? MEDIA_LIST_SIZE : count;
    for (uint32_t k = 0; k < n; ++k)
        if (mediaNumber(names[k], at) == number) return static_cast<int32_t>(k + 1);
    return 0;
}

// The reverse of findMedia. The result 0 covers an entry outside the list, a name without digits
// and the number 00 alike.
int32_t entryNumber(const char (*names)[MEDIA_NAME_BYTES], uint32_t count, int32_t at, int32_t entry) {
    const uint32_t n = count > MEDIA_LIST_SIZE ? MEDIA_LIST_SIZE : count;
    if (entry < 1 || static_cast<uint32_t>(entry) > n) return 0;
    const int32_t number = mediaNumber(names[entry - 1], at);
    return number < 0 ? 0 : number;
}

bool isRivalStockCondition(uint16_t type) {
    return type >= CONDITION_RIVAL_STOCK_1 && type <= CONDITION_RIVAL_STOCK_4;
}

}  // namespace

// Bit b of the mask goes to flags[b + 1], so a mask of 5 (bits 0 and 2) sets flags[1] and
// flags[3]. Any other condition type returns 0 and leaves the caller's array untouched.
int32_t EventCondition::expandMask(uint32_t (&flags)[MISSION_FLAG_WORDS]) const {
    if (type != CONDITION_MISSION_FLAGS) return 0;
    const uint32_t mask = static_cast<uint32_t>(first);
    flags[0] = 0;
    for (int32_t b = 0; b < MISSION_FLAG_LAST; ++b) flags[b + 1] = (mask >> b) & 1u;
    return 1;
}

int32_t MissionEvent::findConditionOfType(int32_t type) const {
    for (int32_t j = 0; j < EVENT_CONDITIONS; ++j)
        if (conditions[j].type == type) return j;
    return -1;
}

void MissionManager::rearmEvents() {
    std::memset(missionFlags, 0, sizeof missionFlags);
    for (MissionEvent& e : events) e.fired = 0;
    // The old flags and fired words are cleared before this, so the evaluation that follows starts
    // from a fresh state.
    gGameSession.tail.missionArmed = 1;
    evaluateEvents(0);
}

// Takes the first match in array order, which is the earliest by time only if the events are
// sorted. Without a match the mode stays TIME_LIMIT_NONE and timeLimit keeps its old values.
void MissionManager::findTimedEnding() {
    timeLimitMode = TIME_LIMIT_NONE;
    const int32_t count = liveCount(*this);
    for (int32_t i = 0; i < count; ++i) {
        const MissionEvent& e = events[i];
        int32_t timed = 0;
        bool special = false;
        for (const EventCondition& c : e.conditions) {
            if (c.type == CONDITION_ALWAYS || c.type == CONDITION_TIMED) ++timed;
            special = special || c.type == CONDITION_TIMED;
        }
        // An event that needs two conditions or holds two timed ones is passed over; extra untimed
        // conditions do not exclude it.
        if (timed != 1 || e.requiredCount != 1 || (e.action != ACTION_WIN && e.action != ACTION_LOSE)) continue;
        if (e.action == ACTION_WIN) timeLimitMode = TIME_LIMIT_SURVIVE;
        else timeLimitMode = special ? TIME_LIMIT_SPECIAL : TIME_LIMIT_DEADLINE;
        timeLimit.day = static_cast<uint16_t>(e.dueDay);
        timeLimit.hour = static_cast<uint16_t>(e.dueHour);
        return;
    }
}

void MissionManager::sortEventsByTime() {
    const int32_t count = liveCount(*this);
    // Neighbour swaps only on a strictly later time keep equal times in
    // their order.
    for (int32_t pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int32_t i = 0; i + 1 < count; ++i) {
            const MissionEvent& a = events[i];
            const MissionEvent& b = events[i + 1];
            if (a.dueDay > b.dueDay || (a.dueDay == b.dueDay && a.dueHour > b.dueHour)) {
                // A copy is needed because a and b refer into the array: after the next line a
                // already reads the later event's values.
                const MissionEvent held = a;
                events[i] = b;
                events[i + 1] = held;
                swapped = true;
            }
        }
        // A pass without a swap proves the order, so a sorted list costs one pass.
        if (!swapped) return;
    }
}

void MissionManager::deleteEvent(int32_t i) {
    const int32_t count = liveCount(*this);
    if (i < 0 || i >= count) return;
    for (int32_t k = i; k + 1 < count; ++k) events[k] = events[k + 1];
    // The shift leaves the last event twice. Deleting 1 of 5 copies 2, 3 and 4 down to 1, 2 and 3,
    // then clears 4.
    std::memset(&events[count - 1], 0, sizeof(MissionEvent));
    eventCount = static_cast<uint32_t>(count - 1);
}

// The lowest flag number no live event uses: with 1, 2 and 4 taken the answer is 3. 0 means all
// are taken.
int32_t MissionManager::findFreeEventId() const {
    bool taken[MISSION_FLAG_WORDS] = {};
    const int32_t count = liveCount(*this);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t flag = events[i].missionFlag;
        if (flag >= 1 && flag <= MISSION_FLAG_LAST) taken[flag] = true;
    }
    for (int32_t id = 1; id <= MISSION_FLAG_LAST; ++id)
        if (!taken[id]) return id;
    return 0;
}

void MissionManager::computeKeepLevels() {
    if (gGameMode.state == 12) return;
    int64_t sums[KEEP_LEVEL_KINDS] = {};
    const int32_t count = liveCount(*this);
    for (int32_t i = 0; i < count; ++i) {
        const MissionEvent& e = events[i];
        if (e.fired != 0) continue;
        // All four rival stock types add to one sum per goods kind, so open conditions for 50 and
        // 30 of a kind give 80. The range check guards the index into sums.
        for (const EventCondition& c : e.conditions)
            if (isRivalStockCondition(c.type) && c.first >= 0 && c.first < KEEP_LEVEL_KINDS) sums[c.first] += c.second;
    }
    // Players 2 to 4 get the same levels, overwritten rather than added, so a kind no open event
    // asks for returns to 0.
    for (int32_t p = FIRST_RIVAL; p <= LAST_RIVAL; ++p) {
        for (int32_t k = 0; k < KEEP_LEVEL_KINDS; ++k) {
            // Fifty conditions of a file's values could pass the i32 range.
            const int64_t s = sums[k] > INT32_MAX ? INT32_MAX : (sums[k] < INT32_MIN ? INT32_MIN : sums[k]);
            gGameSession.players[p].keepLevels[k] = static_cast<int32_t>(s);
        }
    }
}

int32_t MissionManager::findMissionVideo(int32_t number) const {
    return findMedia(missionVideos, missionVideoCount, VIDEO_NUMBER_AT, number);
}

int32_t MissionManager::findMessageSpeech(int32_t number) const {
    return findMedia(messageSpeeches, messageSpeechCount, SPEECH_NUMBER_AT, number);
}

int32_t MissionManager::missionVideoNumber(int32_t entry) const {
    return entryNumber(missionVideos, missionVideoCount, VIDEO_NUMBER_AT, entry);
}

int32_t MissionManager::messageSpeechNumber(int32_t entry) const {
    return entryNumber(messageSpeeches, messageSpeechCount, SPEECH_NUMBER_AT, entry);
}
