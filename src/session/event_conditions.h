#pragma once
// The evaluator's test of one condition of a live event.
#include <cstdint>

// Whether condition j of live event `event` holds now. With feedBar (the
// event is a win event) the objective bar's slot j shows the condition's
// progress, and a latched slot that has reached its target keeps the
// condition met.
bool testEventCondition(int32_t event, int32_t j, bool feedBar);

// While on, the counts and searches the conditions make (warehouse stock,
// structure searches, the roster's mood) are made once and remembered;
// each call forgets what was remembered. The evaluator turns it on for its
// walk and calls it again after every action, which may change them.
void rememberConditionCounts(bool on);

// The loss reason a satisfied condition of a loss event gives, -1 none.
int32_t conditionLossReason(int32_t type);
