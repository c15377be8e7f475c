#include "ui/overlays.h"

HoverHint gHoverHint;

void drawScreenOverlays() {
    // TODO: the timed overlays.
}

void setOverlayValue(int32_t, int32_t) {
    // TODO: the timed overlays.
}

void HoverHint::show(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the hover hint.
}

bool findHintRow(int32_t number, HintRow* out) {
    if (number < 0 || number >= HINT_TABLE_ROWS) return false;
    // TODO: rows 1-147, the building rows of text section 249.
    *out = HintRow{};
    return true;
}
