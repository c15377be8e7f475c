/*
 * Drives PlayTimeReminders with a fake clock and a fake voice, and checks which speech file it
 * asks for at a given play time and hour. SetUp empties the shared record and starts the reminders
 * at 5000 ms; at() then moves the clock and runs one check, after which the test reads gSpoken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play_time_reminders.h"
#include "platform/clock.h"

namespace {

std::vector<std::string> gSpoken;
bool gBusy = false;
bool fakeBusy() { return gBusy; }
int32_t fakePlay(const char* file) {
    gSpoken.emplace_back(file);
    return 1;
}

class RemindersTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSpoken.clear();
        gBusy = false;
        reminders.voice = ReminderVoice{fakeBusy, fakePlay};
        clock.ms = 5000;
        reminders.start();
    }
    void at(uint32_t elapsedMs, int hour) {
        clock.ms = 5000 + elapsedMs;
        clock.hour = hour;
        reminders.check();
    }
    // The clock must stay declared before scoped, which is built from it and is destroyed first.
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
    PlayTimeReminders reminders;
};

TEST_F(RemindersTest, ThresholdsAndHours) {
    struct Case {
        uint32_t elapsed;
        int hour;
        const char* spoken;  // nullptr: nothing
    };
    const Case cases[] = {
        {3600000, 1, nullptr},  // strictly greater
        {3600001, 1, "fx\\speech\\General_message14.wav"},
        {3600001, 3, "fx\\speech\\General_message15.wav"},
        {3600001, 5, "fx\\speech\\General_message15.wav"},
        {3600001, 6, nullptr},
        {7200000, 12, nullptr},
        {7200001, 12, "fx\\speech\\General_message16.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " ms at " << c.hour << " h");
        // gtest runs SetUp only once per test, so each row calls it again; otherwise a reminder
        // spoken for one row would already count as played in the next.
        SetUp();
        at(c.elapsed, c.hour);
        if (c.spoken == nullptr) {
            EXPECT_TRUE(gSpoken.empty());
        } else {
            ASSERT_FALSE(gSpoken.empty());
            EXPECT_EQ(gSpoken.front(), c.spoken);
        }
    }
}

TEST_F(RemindersTest, EachPlaysOnceAndWaitsForAnIdleChannel) {
    gBusy = true;
    // A reminder that falls due on a busy channel is held back, not lost: due at 7200001, it is
    // spoken at 7200100.
    at(7200001, 12);
    EXPECT_TRUE(gSpoken.empty());
    gBusy = false;
    at(7200100, 12);
    ASSERT_EQ(gSpoken.size(), 1u);
    at(7300000, 12);
    EXPECT_EQ(gSpoken.size(), 1u);
    at(14400001, 12);
    ASSERT_EQ(gSpoken.size(), 2u);
    EXPECT_EQ(gSpoken[1], "fx\\speech\\General_message13.wav");
}

}  // namespace
