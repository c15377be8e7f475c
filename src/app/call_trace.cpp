#include "app/call_trace.h"

#include <cstdio>

namespace app {

namespace {
TraceObserver gObserver = nullptr;
void* gObserverContext = nullptr;
}  // namespace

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
    std::snprintf(text, sizeof text, "%s(%d)", name, static_cast<int>(argument));
    gObserver(gObserverContext, text);
}

}  // namespace app
