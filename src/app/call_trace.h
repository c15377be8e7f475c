#pragma once
// Named steps of start-up, the frame loop and shutdown. The entry reports
// each step before it runs it; a test installs an observer to check the
// order and, where it needs to, to change the world between steps.
#include <cstdint>

namespace app {

using TraceObserver = void (*)(void* context, const char* step);

void setTraceObserver(TraceObserver observer, void* context);
void traceStep(const char* step);
// Reports a call with its argument as "name(argument)"; the text is only
// made while an observer listens.
void traceCall(const char* name, int32_t argument);
// The same with three arguments: "name(a, b, c)".
void traceCall(const char* name, int32_t a, int32_t b, int32_t c);
// And with four: "name(a, b, c, d)".
void traceCall(const char* name, int32_t a, int32_t b, int32_t c, int32_t d);

}  // namespace app
