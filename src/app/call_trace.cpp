#include "app/call_trace.h"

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

}  // namespace app
