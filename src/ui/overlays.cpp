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
