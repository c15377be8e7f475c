#pragma once
// Neutral window events. Each kind stands for the window message the
// window procedure handles; keys carry Windows virtual-key numbers and typed
// characters arrive in the 8-bit code page.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

enum class EventKind : uint8_t {
    None = 0,
    Create,
    Move,
    Size,
    SetFocus,
    KillFocus,
    Paint,
    Close,
    Destroy,
    Quit,
    DisplayChange,  // width, height: the new desktop size
    ActivateApp,    // activate: 0 deactivated, 1 or 2 activated
    MouseMove,      // x, y in client pixels of the game's image
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
    Wheel,          // wheelDelta: +120 per notch away from the player
    Char,           // character
    KeyDown,        // virtualKey, repeat
    KeyUp,
    SysKeyDown,     // keys pressed with Alt held (and Alt itself, F10)
    SysKeyUp,
};

struct Event {
    EventKind kind = EventKind::None;
    uint16_t virtualKey = 0;
    uint8_t repeat = 0;
    uint8_t character = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheelDelta = 0;
    int32_t activate = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Where events come from: the SDL window, or a script in tests.
struct EventSource {
    void* context = nullptr;
    bool (*poll)(void* context, Event* out) = nullptr;       // takes one waiting event
    void (*wait)(void* context, uint32_t timeoutMs) = nullptr;  // blocks until one may be waiting
};

void installEventSource(const EventSource& source);
const EventSource& installedEventSource();

// Events posted by the program itself (PostMessage, PostQuitMessage) come
// before those of the source, in the order they were posted.
void postEvent(const Event& event);
void postClose();
void postQuit();
void clearPostedEvents();

bool pollEvent(Event* out);
void waitEvent(uint32_t timeoutMs);

EventSource sdlEventSource();
EventSource emptyEventSource();

// Test double: hands out its events in order. An entry waits until the
// given number of empty polls (frames, in the main loop) has passed since the
// previous entry was delivered.
class ScriptedEventSource {
public:
    void add(const Event& event, int emptyPollsBefore = 0);
    void addClose(int emptyPollsBefore);
    EventSource source();
    int emptyPolls() const { return totalEmptyPolls_; }
    bool finished() const { return next_ >= entries_.size(); }

private:
    struct Entry {
        Event event;
        int emptyPollsBefore;
    };
    static bool pollScript(void* context, Event* out);
    static void waitScript(void* context, uint32_t timeoutMs);

    std::vector<Entry> entries_;
    size_t next_ = 0;
    int emptyPollsSinceLast_ = 0;
    int totalEmptyPolls_ = 0;
};

}  // namespace platform
