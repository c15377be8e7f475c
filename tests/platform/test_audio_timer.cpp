/*
 * Runs timers and an SDL audio device on their real threads, and a hand-fired timer on the test's
 * own thread. Callbacks receive a void pointer to a local object and count their calls in atomics,
 * which the test thread polls up to a generous limit. The limits only bound the wait, so slow
 * scheduling delays a test without changing what it expects. Each timer or device must be stopped
 * or closed before the object its callback uses goes out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/timer.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// tick runs on the timer's thread while the test reads the counters, hence the atomics. work is a
// plain value and has to be set before the timer starts.
struct Counter {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    std::atomic<int> overlaps{0};
    std::chrono::milliseconds work{0};

    static void tick(void* self) {
        auto* c = static_cast<Counter*>(self);
        // exchange returns the old value, so true means another tick had not finished yet.
        if (c->inside.exchange(true)) c->overlaps++;
        std::this_thread::sleep_for(c->work);
        c->calls++;
        // Cleared after calls is raised, so a tick seen as finished has already been counted.
        c->inside = false;
    }
};

bool waitFor(const std::atomic<int>& value, int atLeast, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (value.load() < atLeast) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(PeriodicTimer, CallsBackEveryPeriodUntilStopped) {
    Counter counter;
    platform::PeriodicTimer timer;
    ASSERT_TRUE(timer.start(5, Counter::tick, &counter));
    // The refused start leaves the running timer alone, since the count below still grows.
    EXPECT_FALSE(timer.start(5, Counter::tick, &counter));  // one thread per timer
    EXPECT_TRUE(waitFor(counter.calls, 4, 15000ms));
    timer.stop();
    EXPECT_FALSE(timer.running());
    int after = counter.calls.load();
    // Six periods long, enough for a surviving timer thread to raise the count.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(counter.calls.load(), after);
    EXPECT_EQ(counter.overlaps.load(), 0);
    // The timer is stopped here, so the period of 0 and the null callback are themselves the
    // reason for the refusal.
    EXPECT_FALSE(timer.start(0, Counter::tick, &counter));
    EXPECT_FALSE(timer.start(5, nullptr, &counter));
}

TEST(PeriodicTimer, StopWaitsForARunningCallback) {
    Counter counter;
    counter.work = 60ms;
    platform::PeriodicTimer timer;
    ASSERT_TRUE(timer.start(1, Counter::tick, &counter));
    // Stop has to be called while a tick is inside its 60 ms of work. If it returned without
    // waiting, inside would still be true afterwards.
    auto end = std::chrono::steady_clock::now() + 2000ms;
    while (!counter.inside.load() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(counter.inside.load());
    timer.stop();
    EXPECT_FALSE(counter.inside.load());
    EXPECT_GE(counter.calls.load(), 1);
}

TEST(TimerService, ThreadTimersHaveIdsAndManualTimersRunOnlyWhenFired) {
    platform::TimerService service = platform::threadTimerService();
    Counter a, b;
    int32_t idA = service.start(service.context, 5, Counter::tick, &a);
    int32_t idB = service.start(service.context, 5, Counter::tick, &b);
    ASSERT_GE(idA, 0);
    ASSERT_GE(idB, 0);
    EXPECT_NE(idA, idB);
    EXPECT_TRUE(waitFor(b.calls, 2, 15000ms));
    service.stop(service.context, idA);
    service.stop(service.context, idB);
    service.stop(service.context, 99);  // an unknown id is ignored

    // fire calls back on the calling thread, which makes the count exact: the fire before start
    // and the one after stop add nothing, the two between give 2.
    platform::ManualTimer manual;
    platform::TimerService m = manual.service();
    Counter c;
    manual.fire();
    ASSERT_EQ(m.start(m.context, 50, Counter::tick, &c), 0);
    EXPECT_EQ(manual.periodMs, 50u);
    manual.fire();
    manual.fire();
    m.stop(m.context, 0);
    manual.fire();
    EXPECT_EQ(c.calls.load(), 2);
    manual.failStart = true;
    EXPECT_EQ(m.start(m.context, 50, Counter::tick, &c), -1);
}

// Opposite values on the two sides make swapped or shifted channels visible in the written file.
struct ConstantSource {
    std::atomic<int> pulls{0};
    static void render(void* self, int16_t* out, size_t frames) {
        for (size_t i = 0; i < frames; ++i) {
            out[2 * i] = 1234;
            out[2 * i + 1] = -1234;
        }
        static_cast<ConstantSource*>(self)->pulls++;
    }
};

// SDL's "disk" driver writes what the device pulls to a file, which shows
// the frames reach the output in our format.
TEST(SdlAudioDevice, PullsFramesFromTheRenderFunction) {
    support::TempDir dir;
    std::string out = dir.file("out.raw");
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv call below may invalidate the pointer getenv returned.
    std::string restore = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    platform::AudioDevice device = platform::sdlAudioDevice();
    ConstantSource source;
    bool opened = device.open(device.context, 44100, 2, ConstantSource::render, &source);
    if (opened) {
        EXPECT_TRUE(waitFor(source.pulls, 3, 15000ms));
        device.close(device.context);
        device.close(device.context);  // a second close does nothing
    }
    // Restored before the skip and the asserts, which leave the test early.
    if (restore.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    if (!opened) GTEST_SKIP() << "this SDL has no disk audio driver";
    // SDL's device thread starts before the device is unpaused and writes
    // silence until then (on a busy machine, a buffer or more of it), and
    // may write one more silent buffer while it is closed; every frame
    // between is ours.
    std::vector<uint8_t> bytes = dir.read("out.raw");
    // Reads a little-endian 16-bit sample; a stereo frame is four bytes, with its right sample at
    // offset 2.
    const auto sample = [&](size_t at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
    const auto silent = [&](size_t at) { return sample(at) == 0 && sample(at + 2) == 0; };
    // Dividing and multiplying by 4 drops a partial frame at the end of the file.
    size_t first = 0, end = bytes.size() / 4 * 4;
    while (first < end && silent(first)) first += 4;
    while (end > first && silent(end - 4)) end -= 4;
    ASSERT_GE(end - first, 8u) << "no frames but silence in " << bytes.size() << " bytes";
    size_t ours = 0;
    // Counts up to the first frame that differs, so the total matches the whole span only if no
    // gap or foreign frame lies within it.
    for (size_t at = first; at < end && sample(at) == 1234 && sample(at + 2) == -1234; at += 4) ++ours;
    EXPECT_EQ(ours * 4, end - first) << "frame " << ours << " after the silence is not ours";
    EXPECT_FALSE(platform::failingAudioDevice().open(nullptr, 44100, 2, ConstantSource::render, &source));
}

}  // namespace
