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
    return static_cast<uint32_t>(since.count());
}

uint64_t systemCounter(void*) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - processStart());
    return static_cast<uint64_t>(since.count());
}

uint64_t systemFrequency(void*) { return 1000000000ull; }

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

}  // namespace

ClockSource systemClock() {
    processStart();
    return ClockSource{nullptr, systemMilliseconds, systemCounter, systemFrequency, systemLocalHour};
}

void installClock(const ClockSource& clock) { current() = clock; }
const ClockSource& installedClock() { return current(); }

uint32_t nowMs() { return current().milliseconds(current().context); }
uint64_t counterNow() { return current().counter(current().context); }
uint64_t counterFrequency() { return current().counterFrequency(current().context); }
int localHour() { return current().localHour(current().context); }

void sleepMs(uint32_t ms) {
    if (current().milliseconds == systemMilliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

ClockSource FakeClock::source() {
    return ClockSource{this, fakeMilliseconds, fakeCounter, fakeFrequency, fakeLocalHour};
}

ScopedClock::ScopedClock(const ClockSource& clock) : previous_(current()) { current() = clock; }
ScopedClock::~ScopedClock() { current() = previous_; }

}  // namespace platform
