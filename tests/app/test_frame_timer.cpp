#include <gtest/gtest.h>

#include "app/frame_timer.h"
#include "platform/clock.h"

namespace {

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
    const Case cases[] = {
        {32, 0.5f, 2.0f},
        {17, 16.0f / 17.0f, 1.0625f},
        {16, 1.0f, 1.0f},
        {200, 0.2f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        platform::FakeClock clock;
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

TEST(FramePacing, HighResolutionCounterAbove32BitsGivesTheRightStep) {
    platform::FakeClock clock;
    clock.frequency = 0x1'0000'0000ull * 3;  // 12.9 GHz: the low 32 bits are 0
    clock.count = 0x7'0000'0000ull;
    platform::ScopedClock scoped(clock.source());
    FrameTimer::startPacing();
    EXPECT_EQ(FrameTimer::pacingClock, 0u);
    EXPECT_EQ(FrameTimer::pacingStep, clock.frequency / 60);
    clock.count += FrameTimer::pacingStep * 2;
    FrameTimer::waitNextFrame();
    EXPECT_FLOAT_EQ(FrameTimer::pacingRatio, 0.5f);
}

}  // namespace
