#pragma once
// Timed screen overlays and the hover hint.
#include <cstdint>

void drawScreenOverlays();
void setOverlayValue(int32_t overlay, int32_t value);

class HoverHint {
public:
    void show(int32_t kind, int32_t word1, int32_t word2, int32_t key, int32_t priority, int32_t timeoutMs);
};

extern HoverHint gHoverHint;
