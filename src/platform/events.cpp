/*
 * Keeps one installed event source and a queue of events the program posts to itself, and hands
 * out events from both through one call. Polling drains the queue before it asks the source, and
 * waiting returns at once while the queue holds anything. The scripted source plays a fixed list
 * through the same two callbacks and counts empty polls to decide when its next entry is due.
 */
#include "platform/events.h"

namespace platform {

namespace {

// Built on first use, so a source can be installed even while other static objects are still being
// constructed.
EventSource& currentSource() {
    static EventSource source = emptyEventSource();
    return source;
}

std::deque<Event>& posted() {
    static std::deque<Event> queue;
    return queue;
}

bool pollNothing(void*, Event*) { return false; }
void waitNothing(void*, uint32_t) {}

}  // namespace

void installEventSource(const EventSource& source) { currentSource() = source; }
const EventSource& installedEventSource() { return currentSource(); }

void postEvent(const Event& event) { posted().push_back(event); }

void postClose() {
    Event e;
    e.kind = EventKind::Close;
    postEvent(e);
}

void postQuit() {
    Event e;
    e.kind = EventKind::Quit;
    postEvent(e);
}

void clearPostedEvents() { posted().clear(); }

bool pollEvent(Event* out) {
    if (!posted().empty()) {
        *out = posted().front();
        posted().pop_front();
        return true;
    }
    const EventSource& source = currentSource();
    return source.poll != nullptr && source.poll(source.context, out);
}

void waitEvent(uint32_t timeoutMs) {
    if (!posted().empty()) return;
    const EventSource& source = currentSource();
    if (source.wait != nullptr) source.wait(source.context, timeoutMs);
}

EventSource emptyEventSource() { return EventSource{nullptr, pollNothing, waitNothing}; }

void ScriptedEventSource::add(const Event& event, int emptyPollsBefore) {
    entries_.push_back(Entry{event, emptyPollsBefore});
}

void ScriptedEventSource::addClose(int emptyPollsBefore) {
    Event e;
    e.kind = EventKind::Close;
    add(e, emptyPollsBefore);
}

// The source holds a plain pointer to this object, which must therefore outlive every use of the
// source.
EventSource ScriptedEventSource::source() { return EventSource{this, pollScript, waitScript}; }

bool ScriptedEventSource::pollScript(void* context, Event* out) {
    auto* self = static_cast<ScriptedEventSource*>(context);
    // With emptyPollsBefore 2, two polls return false and raise the count to 2, and the third
    // delivers the entry.
    if (self->next_ < self->entries_.size() &&
        self->emptyPollsSinceLast_ >= self->entries_[self->next_].emptyPollsBefore) {
        *out = self->entries_[self->next_].event;
        ++self->next_;
        self->emptyPollsSinceLast_ = 0;
        return true;
    }
    ++self->emptyPollsSinceLast_;
    ++self->totalEmptyPolls_;
    return false;
}

void ScriptedEventSource::waitScript(void* context, uint32_t) {
    // A wait stands for time passing with no input: it counts as an empty poll.
    auto* self = static_cast<ScriptedEventSource*>(context);
    ++self->emptyPollsSinceLast_;
    ++self->totalEmptyPolls_;
}

}  // namespace platform
