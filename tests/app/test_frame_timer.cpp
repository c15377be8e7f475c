/*
 * Runs frame timing, frame pacing and the frame cap against a fake clock, so the tests decide what
 * time it is and nothing depends on the speed of the machine. A ScopedClock puts the fake clock's
 * source in place before the code under test reads the time. Pacing keeps its state in static
 * members of FrameTimer, so each pacing test calls startPacing before its first wait and starts
 * from a fresh reference. The cap is an ordinary object: it needs a rate first, then a beginFrame
 * and endFrame pair around each frame.
 */
#include <gtest/gtest.h>

#include "app/frame_timer.h"
#include "platform/clock.h"

namespace {

// Measuring again at 500 from the start at 100 would give 400; the second stop must leave both the
// duration and the stop time of the first.
TEST(FrameTimer, StopWithoutStartKeepsTheLastDuration) {
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock.source());
    FrameTimer timer;
    clock.ms = 100;
    timer.start();
    clock.ms = 130;
    timer.stop();
    EXPECT_EQ(timer.elapsedMs, 30u);
    clock.ms = 500;
    timer.stop();
    EXPECT_EQ(timer.elapsedMs, 30u);
    EXPECT_EQ(timer.stopTime, 130u);
}

TEST(FrameTimer, ElapsedSurvivesTheClockWrap) {
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock.source());
    FrameTimer timer;
    // 16 ms before the 32-bit counter wraps. The stop comes 16 ms after the wrap, and the unsigned
    // difference is still 0x20, or 32 ms.
    clock.ms = 0xFFFFFFF0u;
    timer.start();
    clock.ms = 0x10;
    timer.stop();
    EXPECT_EQ(timer.elapsedMs, 0x20u);
}

// With the multimedia-timer fallback the wait spins on the clock; the fake
// clock jumps to the wanted boundary on its second read.
TEST(FramePacing, RatioAndFactorFromTheFallbackClock) {
    struct Case {
        uint32_t elapsed;
        float ratio;
        float factor;
    };
    // The ratio is the 16 ms step over the elapsed time and the factor is its inverse: 32 ms gives
    // 0.5 and 2. At 200 ms the plain ratio would be 0.08, but it stops at 0.2, which limits the
    // factor to 5.
    const Case cases[] = {
        {32, 0.5f, 2.0f},
        {17, 16.0f / 17.0f, 1.0625f},
        {16, 1.0f, 1.0f},
        {200, 0.2f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        platform::FakeClock clock;
        // A frequency of 0 means no performance counter, so startPacing takes the millisecond
        // clock, where a sixtieth of a second is cut to 16.
        clock.frequency = 0;
        clock.ms = 1000;
        platform::ScopedClock scoped(clock.source());
        FrameTimer::startPacing();
        EXPECT_EQ(FrameTimer::pacingClock, 1u);
        EXPECT_EQ(FrameTimer::pacingStep, 16u);
        clock.ms = 1000 + c.elapsed;
        EXPECT_EQ(FrameTimer::waitNextFrame(), 1);
        EXPECT_FLOAT_EQ(FrameTimer::pacingRatio, c.ratio);
        EXPECT_FLOAT_EQ(FrameTimer::frameFactor, c.factor);
    }
}

TEST(FramePacing, WaitSpinsUntilAFullStepHasPassed) {
    platform::FakeClock clock;
    clock.ms = 50;
    // The clock must move by itself here: the wait ends only when a read shows a full step gone
    // by.
    clock.msStepPerRead = 1;
    platform::ScopedClock scoped(clock.source());
    FrameTimer::startPacing();  // reads 50
    uint32_t before = clock.ms;
    FrameTimer::waitNextFrame();
    EXPECT_GE(clock.ms - before, 16u);
    EXPECT_FLOAT_EQ(FrameTimer::frameFactor, 1.0f);
    uint32_t first = static_cast<uint32_t>(FrameTimer::pacingLast);
    FrameTimer::waitNextFrame();
    EXPECT_GE(static_cast<uint32_t>(FrameTimer::pacingLast) - first, 16u);
}

// A microsecond counter that each read moves on by 10 us.
platform::FakeClock microsecondClock() {
    // One count is one microsecond, so a step at 60 frames a second is 1000000 / 60 = 16666
    // counts.
    platform::FakeClock clock;
    clock.frequency = 1000000;
    clock.count = 5000000;
    clock.countStepPerRead = 10;
    return clock;
}

TEST(FramePacing, TheWaitSleepsAndSpinsOnlyItsLastMillisecond) {
    platform::FakeClock clock = microsecondClock();
    platform::ScopedClock scoped(clock.source());
    FrameTimer::startPacing();
    const uint64_t start = FrameTimer::pacingLast;
    const uint64_t readsBefore = clock.count;
    FrameTimer::waitNextFrame();
    EXPECT_EQ(clock.sleeps, 1u);
    // All but the last 1000 us of the 16666 us step is slept; the 20 us leave room for two reads
    // of the clock at 10 us each.
    EXPECT_GE(clock.sleptMicroseconds, 16666u - 1000u - 20u);
    EXPECT_LE(clock.sleptMicroseconds, 16666u - 1000u);
    // What was not slept was spun: at most the last millisecond of reads.
    const uint64_t spun = clock.count - readsBefore - clock.sleptMicroseconds;
    // Sleeping moves the count on too, so the slept time was taken out above to leave only what
    // the reads added.
    EXPECT_LE(spun, 1000u + 20u);
    EXPECT_GE(FrameTimer::pacingLast - start, FrameTimer::pacingStep);
    EXPECT_FLOAT_EQ(FrameTimer::frameFactor, 1.0f);
}

TEST(FrameCap, TheRateIsTheDisplaysOrSixty) {
    platform::FakeClock clock = microsecondClock();
    platform::ScopedClock scoped(clock.source());
    FrameCap cap;
    // A rate of 0 is the off state of a new cap. It can't be reached through setRate(0), which
    // gives 60.
    EXPECT_EQ(cap.rate, 0u);
    cap.setRate(0);
    EXPECT_EQ(cap.rate, 60u);
    cap.setRate(75);
    EXPECT_EQ(cap.rate, 75u);
    cap.setRate(-3);
    EXPECT_EQ(cap.rate, 60u);
}

TEST(FrameCap, EarlyFramesSleepLateOrDisplayPacedOnesDoNot) {
    platform::FakeClock clock = microsecondClock();
    platform::ScopedClock scoped(clock.source());
    FrameCap cap;
    cap.beginFrame();  // off: nothing happens
    cap.endFrame(false);
    EXPECT_EQ(clock.sleeps, 0u);
    cap.setRate(60);
    cap.beginFrame();
    const uint64_t start = clock.count;
    // The frame lasts 16666 us at this rate, so after 4000 us of work about 12666 us are left to
    // sleep.
    clock.count += 4000;  // a frame of 4 ms
    cap.endFrame(false);
    EXPECT_EQ(clock.sleeps, 1u);
    EXPECT_GE(clock.count - start, 1000000u / 60);
    EXPECT_LE(clock.count - start, 1000000u / 60 + 1100);

    // The whole wait is slept: nothing of it is spun on the clock.
    EXPECT_GE(clock.sleptMicroseconds, 1000000u / 60 - 4000 - 20);
    EXPECT_LE(clock.count - start - clock.sleptMicroseconds, 4000u + 20);

    // The cases below compare with this count, since the fake clock adds up its sleeps over the
    // whole test.
    const uint32_t sleeps = clock.sleeps;
    cap.beginFrame();
    clock.count += 25000;  // late: no sleep
    cap.endFrame(false);
    EXPECT_EQ(clock.sleeps, sleeps);
    cap.beginFrame();
    clock.count += 1000;  // early, but its present waited for the screen
    cap.endFrame(true);
    EXPECT_EQ(clock.sleeps, sleeps);
    // The frame was closed by endFrame(true) although it did not sleep. Had it stayed open, it
    // would still be early and this call would sleep.
    cap.endFrame(false);  // no frame begun
    EXPECT_EQ(clock.sleeps, sleeps);
}

TEST(FrameCap, ALoopOfShortFramesRunsAtTheRate) {
    platform::FakeClock clock = microsecondClock();
    platform::ScopedClock scoped(clock.source());
    FrameCap cap;
    cap.setRate(60);
    const uint64_t start = clock.count;
    for (int frame = 0; frame < 120; ++frame) {
        cap.beginFrame();
        clock.count += 2000;
        cap.endFrame(false);
    }
    const uint64_t elapsed = clock.count - start;
    EXPECT_GE(elapsed, 120u * (1000000u / 60));
    // The slack is 30 us a frame, three reads of the clock. Checking the sum over 120 frames shows
    // that the overshoot of single frames doesn't build up beyond that.
    EXPECT_LE(elapsed, 120u * (1000000u / 60 + 30));
    EXPECT_EQ(clock.sleeps, 120u);
}

// Without a performance counter the cap counts in milliseconds.
TEST(FrameCap, TheMillisecondClockServesWithoutACounter) {
    platform::FakeClock clock;
    clock.ms = 0xFFFFFFF0u;  // across the wrap
    clock.msStepPerRead = 1;
    platform::ScopedClock scoped(clock.source());
    FrameCap cap;
    cap.setRate(50);
    cap.beginFrame();
    const uint32_t first = clock.ms;
    cap.endFrame(false);
    // At 50 frames a second a frame is 20 ms, longer than the 16 ms left before the wrap, so the
    // wait crosses it and the difference has to be taken in 32 bits.
    EXPECT_GE(static_cast<uint32_t>(clock.ms - first), 20u);
    EXPECT_LE(static_cast<uint32_t>(clock.ms - first), 22u);
    EXPECT_EQ(clock.sleeps, 1u);
}

TEST(FramePacing, HighResolutionCounterAbove32BitsGivesTheRightStep) {
    platform::FakeClock clock;
    // Cut to 32 bits, this frequency would read as 0 and look like a missing counter.
    clock.frequency = 0x1'0000'0000ull * 3;  // 12.9 GHz: the low 32 bits are 0
    clock.count = 0x7'0000'0000ull;
    platform::ScopedClock scoped(clock.source());
    FrameTimer::startPacing();
    EXPECT_EQ(FrameTimer::pacingClock, 0u);
    EXPECT_EQ(FrameTimer::pacingStep, clock.frequency / 60);
    // Two steps go by before the wait, so the ratio is one step over two.
    clock.count += FrameTimer::pacingStep * 2;
    FrameTimer::waitNextFrame();
    EXPECT_FLOAT_EQ(FrameTimer::pacingRatio, 0.5f);
}

}  // namespace
