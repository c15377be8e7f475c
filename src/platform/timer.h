#pragma once
// Periodic callbacks on a thread of their own, shaped after the multimedia
// timer the game's music feed expects: start with a period, stop by id.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

using TimerCallback = void (*)(void* context);

// One thread that calls back every period until it is stopped.
class PeriodicTimer {
public:
    PeriodicTimer() = default;
    ~PeriodicTimer() { stop(); }
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    bool start(uint32_t periodMs, TimerCallback callback, void* context);
    // Returns after a callback that is running has returned; none follows.
    void stop();
    bool running() const;

private:
    void run(uint32_t periodMs, TimerCallback callback, void* context);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
};

struct TimerService {
    void* context = nullptr;
    // An id of 0 or more, or -1 when no timer can be had.
    int32_t (*start)(void* context, uint32_t periodMs, TimerCallback callback, void* callbackContext) = nullptr;
    // Returns after a running callback of that timer has returned.
    void (*stop)(void* context, int32_t id) = nullptr;
};

// Real threads, a few timers at a time.
TimerService threadTimerService();

// Test double: nothing runs until the test fires the timer on its own thread.
class ManualTimer {
public:
    bool failStart = false;
    bool running = false;
    uint32_t periodMs = 0;
    int32_t starts = 0;
    int32_t stops = 0;

    TimerService service();
    // Runs the callback once when the timer is running.
    void fire();

private:
    static int32_t startThunk(void* self, uint32_t periodMs, TimerCallback callback, void* context);
    static void stopThunk(void* self, int32_t id);
    TimerCallback callback_ = nullptr;
    void* callbackContext_ = nullptr;
};

}  // namespace platform
