#pragma once
// The evaluator's test of one condition of a live event.
#include <cstdint>

// Whether condition j of live event `event` holds now. With feedBar (the
// event is a win event) the objective bar's slot j shows the condition's
// progress, and a latched slot that has reached its target keeps the
// condition met.
bool testEventCondition(int32_t event, int32_t j, bool feedBar);

// The loss reason a satisfied condition of a loss event gives, -1 none.
int32_t conditionLossReason(int32_t type);
