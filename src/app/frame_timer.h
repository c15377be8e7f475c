#pragma once
// The frame stopwatch and the 60-per-second pacing of scripted sequences.
#include <cstdint>

class FrameTimer {
public:
    uint32_t elapsedMs = 0;
    uint32_t running = 0;
    uint32_t startTime = 0;
    uint32_t stopTime = 0;

    void start();
    void stop();
    void reset() { *this = FrameTimer{}; }

    // Pacing state, shared by all sequences.
    static uint32_t pacingClock;  // 0 performance counter, 1 multimedia timer
    static uint64_t pacingStep;   // counts per frame
    static uint64_t pacingLast;
    static float pacingRatio;     // 0.2-1.0
    static float frameFactor;     // 1.0-5.0

    static void startPacing();
    static int waitNextFrame();
};

extern FrameTimer gFrameTimer;
