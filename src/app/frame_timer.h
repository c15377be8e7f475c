#pragma once
// The frame stopwatch, the 60-per-second pacing of scripted sequences, and
// the main loop's frame cap.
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
    // Waits until a whole step has passed since the last frame boundary,
    // asleep but for its last millisecond, which it spins to be on time.
    static int waitNextFrame();
};

extern FrameTimer gFrameTimer;

// Waits until `step` counts of the clock have passed since `base`: the high-
// resolution counter, or the milliseconds (their 32-bit wrap taken into
// account). Sleeps while more than a millisecond is left and spins the rest,
// or, without `spinLastMillisecond`, sleeps the whole wait. Returns the
// clock value at which the wait ended.
uint64_t waitForClockStep(bool counterClock, uint64_t base, uint64_t step, bool spinLastMillisecond = true);

// The main loop's cap: a frame that ends early sleeps until one frame of the
// rate has passed since it began, so that the loop does not hold a whole
// core where nothing waits for the display. It sleeps the whole wait: a
// frame a fraction of a millisecond late shows no difference, while spinning
// out the last millisecond of every frame would hold a core a sixteenth of
// the time on a screen where nothing happens. A frame whose present waited for
// the display's vertical blank was paced by that and does not wait again.
// The cap lies inside the frame stopwatch's measurement, so the frame time
// the tick regulator adds up stays the real length of a frame and the
// simulation keeps its speed.
class FrameCap {
public:
    // Frames a second; 0 = no cap (tests that run frames without a start-up).
    uint32_t rate = 0;

    // The display's refresh rate, or 60 when it is not known (0).
    void setRate(int32_t framesPerSecond);
    // At the start of a frame, beside the stopwatch's start.
    void beginFrame();
    // At the end of a frame, before the stopwatch stops.
    void endFrame(bool pacedByPresent);
    void reset() { *this = FrameCap{}; }

private:
    bool counterClock_ = false;
    uint64_t step_ = 0;
    uint64_t frameStart_ = 0;
    bool begun_ = false;
};

extern FrameCap gFrameCap;

constexpr int32_t DEFAULT_FRAME_RATE = 60;
