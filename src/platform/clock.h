#pragma once
// Time as the game sees it: the multimedia-timer milliseconds, the
// high-resolution counter and the local hour. The entry installs the system
// clock; tests install a FakeClock so that nothing waits on real time.
#include <cstdint>

namespace platform {

struct ClockSource {
    void* context = nullptr;
    uint32_t (*milliseconds)(void* context) = nullptr;      // wraps like timeGetTime
    uint64_t (*counter)(void* context) = nullptr;           // high-resolution count
    uint64_t (*counterFrequency)(void* context) = nullptr;  // counts per second, 0 = no counter
    int (*localHour)(void* context) = nullptr;              // 0-23
    // Gives the processor up for about this long (may be nullptr: no sleep).
    void (*sleep)(void* context, uint32_t microseconds) = nullptr;
};

ClockSource systemClock();
void installClock(const ClockSource& clock);
const ClockSource& installedClock();

uint32_t nowMs();
uint64_t counterNow();
uint64_t counterFrequency();
int localHour();
void sleepMs(uint32_t ms);
void sleepMicroseconds(uint32_t microseconds);

// Scripted time for tests. Every read of the milliseconds or the counter
// advances it by its step, so busy-waits end without real waiting; a sleep
// moves both on by the time slept.
struct FakeClock {
    uint32_t ms = 0;
    uint32_t msStepPerRead = 0;
    uint64_t count = 0;
    uint64_t countStepPerRead = 0;
    uint64_t frequency = 0;
    int hour = 12;
    // What was slept, and the part of a millisecond not yet added to ms.
    uint32_t sleeps = 0;
    uint64_t sleptMicroseconds = 0;
    uint32_t microsecondsInMs = 0;

    ClockSource source();
};

// Installs a clock for the lifetime of the guard and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const ClockSource& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    ClockSource previous_;
};

}  // namespace platform
