/*
 * Calls a function back at a fixed period on a thread of its own, and offers that as a start and
 * stop table with two makers. threadTimerService() hands out ids into a shared array of
 * PeriodicTimer, while ManualTimer calls back when fire() is called. In PeriodicTimer, mutex_
 * guards thread_ and stopping_, and a joinable thread_ is what counts as running.
 */
#include "platform/timer.h"

#include <chrono>

namespace platform {

bool PeriodicTimer::start(uint32_t periodMs, TimerCallback callback, void* context) {
    if (callback == nullptr || periodMs == 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) return false;
    stopping_ = false;
    thread_ = std::thread(&PeriodicTimer::run, this, periodMs, callback, context);
    return true;
}

void PeriodicTimer::stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        // Moved out so that the join happens without mutex_, which run() needs to wake up and
        // finish. A callback must not stop its own timer, because a thread cannot join itself.
        thread = std::move(thread_);
    }
    wake_.notify_all();
    thread.join();
}

bool PeriodicTimer::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_.joinable();
}

void PeriodicTimer::run(uint32_t periodMs, TimerCallback callback, void* context) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto next = Clock::now() + period;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (wake_.wait_until(lock, next, [this] { return stopping_; })) return;
        // Released during the callback, so that stop() and running() are not held up on mutex_ by
        // slow work.
        lock.unlock();
        callback(context);
        lock.lock();
        // A late callback does not bring a burst of catch-up calls.
        next += period;
        auto now = Clock::now();
        // With a 10 ms period, a call due at 10 that ends at 45 would leave next at 20; it becomes
        // 55 instead.
        if (next < now) next = now + period;
    }
}

namespace {

constexpr int32_t THREAD_TIMERS = 4;

struct ThreadTimers {
    std::mutex mutex;
    PeriodicTimer timers[THREAD_TIMERS];
    bool used[THREAD_TIMERS] = {};
};

ThreadTimers& threadTimers() {
    static ThreadTimers timers;
    return timers;
}

int32_t threadStart(void*, uint32_t periodMs, TimerCallback callback, void* callbackContext) {
    ThreadTimers& t = threadTimers();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (int32_t i = 0; i < THREAD_TIMERS; ++i) {
        if (t.used[i]) continue;
        // The slot is marked used after a successful start, so a null callback or a zero period
        // costs no slot.
        if (!t.timers[i].start(periodMs, callback, callbackContext)) return -1;
        t.used[i] = true;
        return i;
    }
    return -1;
}

void threadStop(void*, int32_t id) {
    if (id < 0 || id >= THREAD_TIMERS) return;
    ThreadTimers& t = threadTimers();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.timers[id].stop();
    t.used[id] = false;
}

}  // namespace

TimerService threadTimerService() { return TimerService{nullptr, threadStart, threadStop}; }

TimerService ManualTimer::service() { return TimerService{this, startThunk, stopThunk}; }

void ManualTimer::fire() {
    if (running && callback_ != nullptr) callback_(callbackContext_);
}

int32_t ManualTimer::startThunk(void* self, uint32_t periodMs, TimerCallback callback, void* context) {
    auto* timer = static_cast<ManualTimer*>(self);
    ++timer->starts;
    // The attempt is counted before this refusal. One timer exists, so its id is 0.
    if (timer->failStart || timer->running) return -1;
    timer->running = true;
    timer->periodMs = periodMs;
    timer->callback_ = callback;
    timer->callbackContext_ = context;
    return 0;
}

void ManualTimer::stopThunk(void* self, int32_t) {
    auto* timer = static_cast<ManualTimer*>(self);
    ++timer->stops;
    timer->running = false;
    timer->callback_ = nullptr;
}

}  // namespace platform
