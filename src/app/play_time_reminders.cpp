/*
 * Plays each spoken reminder at most once per start, when enough time has passed and the local
 * hour fits. start must run first to set the time base; check is then meant to be called
 * repeatedly.
 */
#include "app/play_time_reminders.h"

#include "audio/sound_system.h"
#include "platform/clock.h"

PlayTimeReminders gPlayTimeReminders;

namespace {

struct Reminder {
    uint32_t afterMs;
    int firstHour;  // local hours in which it may play, first to last
    int lastHour;
    const char* file;
};

const Reminder kReminders[4] = {
    {7200000u, 0, 23, "fx\\speech\\General_message16.wav"},
    {14400000u, 0, 23, "fx\\speech\\General_message13.wav"},
    {3600000u, 0, 1, "fx\\speech\\General_message14.wav"},
    {3600000u, 2, 5, "fx\\speech\\General_message15.wav"},
};

bool channel3Busy() { return gSoundSystem.isPlaying(3); }
int32_t playOnChannel3(const char* file) { return gSoundSystem.playVoiceOnChannel3(file, 1); }

}  // namespace

ReminderVoice soundSystemReminderVoice() { return ReminderVoice{channel3Busy, playOnChannel3}; }

void PlayTimeReminders::start() {
    startTime = platform::nowMs();
    for (uint32_t& flag : played) flag = 0;
}

void PlayTimeReminders::check() {
    uint32_t elapsed = platform::nowMs() - startTime;
    int hour = platform::localHour();
    for (int i = 0; i < 4; ++i) {
        const Reminder& r = kReminders[i];
        // Both hour bounds are inclusive: just past one hour of play, 01:59 picks the third entry
        // and 02:00 the fourth.
        if (played[i] != 0 || elapsed <= r.afterMs || hour < r.firstHour || hour > r.lastHour) continue;
        // A reminder held back by a busy voice stays unmarked, so a later check tries it again.
        if (voice.busy()) continue;
        voice.play(r.file);
        played[i] = 1;
    }
}
