#include "app/frame_timer.h"

#include "platform/clock.h"

FrameTimer gFrameTimer;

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

uint64_t pacingNow() {
    return FrameTimer::pacingClock == 0 ? platform::counterNow() : platform::nowMs();
}

}  // namespace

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
    uint64_t now = pacingNow();
    uint64_t elapsed = 0;
    for (;;) {
        elapsed = pacingClock == 0 ? now - pacingLast : static_cast<uint32_t>(now - pacingLast);
        if (elapsed >= pacingStep) break;
        now = pacingNow();
    }
    pacingRatio = static_cast<float>(static_cast<double>(pacingStep) / static_cast<double>(elapsed));
    pacingLast = now;
    if (pacingRatio > 0.95f) pacingRatio = 1.0f;
    else if (pacingRatio < 0.2f) pacingRatio = 0.2f;
    frameFactor = 1.0f / pacingRatio;
    return 1;
}
