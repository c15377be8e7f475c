#pragma once
// The mission's deadline strip (overlay 26): its caption, a bar of the time
// gone, and the advisor's warnings as the deadline comes near.
#include <cstdint>

// A row of the deadline warning table: when so many hours remain, the
// advisor says phrase 323, a number phrase and a unit phrase.
struct DeadlineWarning {
    int32_t remainingHours;
    int32_t numberPhrase;
    int32_t unitPhrase;
};

constexpr int32_t DEADLINE_PHRASE = 323;

// The warning due when so many hours remain, or null.
const DeadlineWarning* deadlineWarningFor(int32_t remainingHours);

void drawDeadlineOverlay(int32_t x, int32_t y, int32_t value);
