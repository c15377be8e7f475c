#include "app/frame_timer.h"

#include "platform/clock.h"

FrameTimer gFrameTimer;
FrameCap gFrameCap;

uint32_t FrameTimer::pacingClock = 1;
uint64_t FrameTimer::pacingStep = 16;
uint64_t FrameTimer::pacingLast = 0;
float FrameTimer::pacingRatio = 1.0f;
float FrameTimer::frameFactor = 1.0f;

void FrameTimer::start() {
    startTime = platform::nowMs();
    running = 1;
}

void FrameTimer::stop() {
    if (running == 0) return;
    uint32_t now = platform::nowMs();
    stopTime = now;
    running = 0;
    elapsedMs = now - startTime;
}

namespace {

uint64_t clockNow(bool counterClock) { return counterClock ? platform::counterNow() : platform::nowMs(); }

uint64_t elapsedSince(bool counterClock, uint64_t now, uint64_t base) {
    return counterClock ? now - base : static_cast<uint32_t>(now - base);
}

// What is left of a wait, in microseconds.
uint64_t microsecondsLeft(bool counterClock, uint64_t counts) {
    if (!counterClock) return counts * 1000;
    const uint64_t frequency = platform::counterFrequency();
    if (frequency == 0) return 0;
    return counts / frequency * 1000000 + counts % frequency * 1000000 / frequency;
}

// Sleeping ends up to a little late; the last millisecond is spun.
constexpr uint64_t SPIN_MICROSECONDS = 1000;

}  // namespace

uint64_t waitForClockStep(bool counterClock, uint64_t base, uint64_t step, bool spinLastMillisecond) {
    const uint64_t spin = spinLastMillisecond ? SPIN_MICROSECONDS : 0;
    for (;;) {
        const uint64_t now = clockNow(counterClock);
        const uint64_t elapsed = elapsedSince(counterClock, now, base);
        if (elapsed >= step) return now;
        uint64_t left = microsecondsLeft(counterClock, step - elapsed);
        // Less than a microsecond of counts left still sleeps one.
        if (!spinLastMillisecond && left == 0) left = 1;
        if (left > spin) {
            const uint64_t nap = left - spin;
            platform::sleepMicroseconds(nap > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(nap));
        }
    }
}

void FrameTimer::startPacing() {
    // The counter and its frequency are taken whole (64 bits): a frequency of
    // 2^32 or more would otherwise give a wrong step.
    uint64_t frequency = platform::counterFrequency();
    if (frequency != 0) {
        pacingStep = frequency / 60 == 0 ? 1 : frequency / 60;
        pacingClock = 0;
        pacingLast = platform::counterNow();
    } else {
        pacingClock = 1;
        pacingStep = 16;
        pacingLast = platform::nowMs();
    }
    pacingRatio = 1.0f;
    frameFactor = 1.0f;
}

int FrameTimer::waitNextFrame() {
    const bool counter = pacingClock == 0;
    const uint64_t now = waitForClockStep(counter, pacingLast, pacingStep);
    const uint64_t elapsed = elapsedSince(counter, now, pacingLast);
    pacingRatio = static_cast<float>(static_cast<double>(pacingStep) / static_cast<double>(elapsed));
    pacingLast = now;
    if (pacingRatio > 0.95f) pacingRatio = 1.0f;
    else if (pacingRatio < 0.2f) pacingRatio = 0.2f;
    frameFactor = 1.0f / pacingRatio;
    return 1;
}

void FrameCap::setRate(int32_t framesPerSecond) {
    rate = static_cast<uint32_t>(framesPerSecond > 0 ? framesPerSecond : DEFAULT_FRAME_RATE);
    const uint64_t frequency = platform::counterFrequency();
    counterClock_ = frequency != 0;
    step_ = counterClock_ ? frequency / rate : 1000 / rate;
    if (step_ == 0) step_ = 1;
    begun_ = false;
}

void FrameCap::beginFrame() {
    if (rate == 0) return;
    frameStart_ = clockNow(counterClock_);
    begun_ = true;
}

void FrameCap::endFrame(bool pacedByPresent) {
    if (rate == 0 || !begun_) return;
    begun_ = false;
    if (!pacedByPresent) waitForClockStep(counterClock_, frameStart_, step_, false);
}
