#pragma once
// The advisor's reminders of long play.
#include <cstdint>

// Sound channel 3, through which the reminders speak.
struct ReminderVoice {
    bool (*busy)() = nullptr;
    int32_t (*play)(const char* file) = nullptr;
};

ReminderVoice soundSystemReminderVoice();

class PlayTimeReminders {
public:
    uint32_t startTime = 0;
    uint32_t played[4] = {};
    ReminderVoice voice = soundSystemReminderVoice();

    void start();
    void check();
    void reset() { *this = PlayTimeReminders{}; }
};

extern PlayTimeReminders gPlayTimeReminders;

// Once per frame.
inline void checkPlayTimeReminders() { gPlayTimeReminders.check(); }
