/*
 * Sends time queries and sleeps through one replaceable table of function pointers, so callers
 * need not know whether time is real or scripted. The table starts as the system clock, and
 * installClock or a ScopedClock overwrites it. The fake functions reach their FakeClock through
 * the table's context pointer, so that object must outlive its installation.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

const Steady::time_point& processStart() {
    static const Steady::time_point start = Steady::now();
    return start;
}

uint32_t systemMilliseconds(void*) {
    auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - processStart());
    // Keeps the low 32 bits, so the count restarts from 0 after about 49.7 days.
    return static_cast<uint32_t>(since.count());
}

uint64_t systemCounter(void*) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - processStart());
    return static_cast<uint64_t>(since.count());
}

uint64_t systemFrequency(void*) { return 1000000000ull; }

void systemSleep(void*, uint32_t microseconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

int systemLocalHour(void*) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 12;
    return local.tm_hour;
}

ClockSource& current() {
    static ClockSource clock = systemClock();
    return clock;
}

uint32_t fakeMilliseconds(void* context) {
    auto* fake = static_cast<FakeClock*>(context);
    // The step applies after the read: from 100 with step 5, reads give 100, then 105.
    uint32_t value = fake->ms;
    fake->ms += fake->msStepPerRead;
    return value;
}

uint64_t fakeCounter(void* context) {
    auto* fake = static_cast<FakeClock*>(context);
    uint64_t value = fake->count;
    fake->count += fake->countStepPerRead;
    return value;
}

uint64_t fakeFrequency(void* context) { return static_cast<FakeClock*>(context)->frequency; }

int fakeLocalHour(void* context) { return static_cast<FakeClock*>(context)->hour; }

void fakeSleep(void* context, uint32_t microseconds) {
    auto* fake = static_cast<FakeClock*>(context);
    ++fake->sleeps;
    fake->sleptMicroseconds += microseconds;
    // Multiplying first, in 64 bits, keeps short sleeps from rounding to zero: 500 microseconds at
    // frequency 48000 add 24.
    fake->count += static_cast<uint64_t>(microseconds) * fake->frequency / 1000000;
    // Carries the remainder between sleeps: two of 600 add 0 ms, then 1 ms, leaving 200.
    const uint32_t total = fake->microsecondsInMs + microseconds;
    fake->ms += total / 1000;
    fake->microsecondsInMs = total % 1000;
}

}  // namespace

ClockSource systemClock() {
    // Fixes the zero point no later than here, instead of at the first reading.
    processStart();
    return ClockSource{nullptr, systemMilliseconds, systemCounter, systemFrequency, systemLocalHour, systemSleep};
}

void installClock(const ClockSource& clock) { current() = clock; }
const ClockSource& installedClock() { return current(); }

uint32_t nowMs() { return current().milliseconds(current().context); }
uint64_t counterNow() { return current().counter(current().context); }
uint64_t counterFrequency() { return current().counterFrequency(current().context); }
int localHour() { return current().localHour(current().context); }

void sleepMicroseconds(uint32_t microseconds) {
    if (current().sleep != nullptr) current().sleep(current().context, microseconds);
}

// Above 4294967 ms the product would wrap to a short sleep, so it is capped at UINT32_MAX
// microseconds.
void sleepMs(uint32_t ms) { sleepMicroseconds(ms > UINT32_MAX / 1000 ? UINT32_MAX : ms * 1000); }

ClockSource FakeClock::source() {
    return ClockSource{this, fakeMilliseconds, fakeCounter, fakeFrequency, fakeLocalHour, fakeSleep};
}

// Nested guards must end in reverse order, since each restores the table it found.
ScopedClock::ScopedClock(const ClockSource& clock) : previous_(current()) { current() = clock; }
ScopedClock::~ScopedClock() { current() = previous_; }

}  // namespace platform
