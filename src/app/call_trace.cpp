/*
 * Hands step names to a single observer, kept with its context in two globals; while none is set,
 * reports do nothing. The calls with arguments build their text in a local buffer, so an observer
 * that wants to keep it must copy it before returning.
 */
#include "app/call_trace.h"

#include <cstdio>

namespace app {

namespace {
TraceObserver gObserver = nullptr;
void* gObserverContext = nullptr;
}  // namespace

// Replaces any earlier observer; null turns reporting off.
void setTraceObserver(TraceObserver observer, void* context) {
    gObserver = observer;
    gObserverContext = context;
}

void traceStep(const char* step) {
    if (gObserver != nullptr) gObserver(gObserverContext, step);
}

void traceCall(const char* name, int32_t argument) {
    if (gObserver == nullptr) return;
    char text[96];
    // snprintf cuts a longer text to 95 characters and still terminates it.
    std::snprintf(text, sizeof text, "%s(%d)", name, static_cast<int>(argument));
    gObserver(gObserverContext, text);
}

void traceCall(const char* name, int32_t a, int32_t b, int32_t c) {
    if (gObserver == nullptr) return;
    char text[128];
    std::snprintf(text, sizeof text, "%s(%d, %d, %d)", name, static_cast<int>(a), static_cast<int>(b),
                  static_cast<int>(c));
    gObserver(gObserverContext, text);
}

void traceCall(const char* name, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (gObserver == nullptr) return;
    char text[160];
    std::snprintf(text, sizeof text, "%s(%d, %d, %d, %d)", name, static_cast<int>(a), static_cast<int>(b),
                  static_cast<int>(c), static_cast<int>(d));
    gObserver(gObserverContext, text);
}

}  // namespace app
