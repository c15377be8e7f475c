#pragma once
// Timed screen overlays and the hover hint.
#include <cstdint>

void drawScreenOverlays();
void setOverlayValue(int32_t overlay, int32_t value);

// A row of the hint table that controls' hint numbers name.
struct HintRow {
    int32_t kind = 0;
    int32_t section = 0;
    int32_t string = 0;
    int32_t key = 0;
};

// Number of rows of the hint table (row 0 is empty).
constexpr int32_t HINT_TABLE_ROWS = 148;

// Copies row n of the hint table; false for a number outside the table.
bool findHintRow(int32_t number, HintRow* out);

class HoverHint {
public:
    void show(int32_t kind, int32_t word1, int32_t word2, int32_t key, int32_t priority, int32_t timeoutMs);
};

extern HoverHint gHoverHint;
