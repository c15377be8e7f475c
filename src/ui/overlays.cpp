/*
 * Keeps the screen overlays in a singly linked list, places them for the display mode and draws
 * them. buildScreenOverlays() has to run first, as it creates the built-in records from a table.
 * Other code then reaches a record by its id and changes its value and time-out, and
 * drawScreenOverlays() walks the list, runs the callbacks of records with a non-zero value and
 * clears the values whose time is up.
 */
#include "ui/overlays.h"

#include <array>
#include <optional>

#include "app/display.h"
#include "app/game_mode.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "ui/deadline_strip.h"
#include "ui/overlay_draws.h"
#include "world/map_view.h"

ScreenOverlay* gScreenOverlayList = nullptr;

namespace {

constexpr uint32_t TOP_LEFT = ANCHOR_TOP | ANCHOR_LEFT;
constexpr uint32_t TOP_RIGHT = ANCHOR_TOP | ANCHOR_RIGHT;
constexpr uint32_t BOTTOM_LEFT = ANCHOR_BOTTOM | ANCHOR_LEFT;
// Without a horizontal bit, overlayPosition() takes its default case and adds the display's
// origin.
constexpr uint32_t TOP_CENTRED = ANCHOR_TOP;
constexpr uint32_t CENTRED = 0;

// The rows are filled by position, so swapping two int32_t fields would still compile and silently
// exchange their values.
struct OverlayRow {
    int32_t id;
    int32_t x;
    int32_t y;
    int32_t value;
    OverlayDraw draw;
    uint32_t anchor;
};

// In construction order; each record links itself at the head, so the list
// (and the drawing) runs from the last row to the first.
constexpr OverlayRow OVERLAY_ROWS[BUILT_IN_OVERLAY_COUNT] = {
    {0, 4, 536, 1, drawBlankInterfaceOverlay, BOTTOM_LEFT},
    {1, 4, 556, 0, drawBlankInterfaceOverlay, BOTTOM_LEFT},
    {18, 200, 4, 1, drawBlankInterfaceOverlay, TOP_LEFT},
    {OVERLAY_LINKAGE, 630, 39, 0, drawLinkageOverlay, TOP_RIGHT},
    // Right of the interface's left column and bottom-left panel, which the
    // frame draws over anything at x 4.
    {OVERLAY_CHAT, 220, 495, 1, drawChatOverlay, BOTTOM_LEFT},
    {4, 400, 10, 0, drawEmptyOverlay1, TOP_CENTRED},
    {5, 400, 40, 0, drawEmptyOverlay2, TOP_CENTRED},
    {OVERLAY_FRAME_TIME, 730, 39, 0, drawFrameTimeOverlay, TOP_RIGHT},
    {7, 700, 9, 0, drawCounterOverlay, TOP_RIGHT},
    {9, 290, 225, 0, drawMissionOverlay, CENTRED},
    {13, 200, 4, 0, drawTroopOverlay, TOP_CENTRED},
    {15, 200, 4, 0, drawTileOverlay, TOP_CENTRED},
    {14, 200, 34, 0, drawNoGrowthOverlay, TOP_CENTRED},
    {OVERLAY_PAUSE, 400, 230, 0, updatePauseOverlay, CENTRED},
    {24, 770, 9, 0, drawEmptyOverlay, CENTRED},
    {OVERLAY_DEADLINE, 0, 8, 0, drawDeadlineOverlay, TOP_CENTRED},
    {27, 0, 8, 0, drawEmptyOverlay, TOP_CENTRED},
    {25, 90, 8, 0, drawIronOverlay, TOP_CENTRED},
    {OVERLAY_HOVER_HINT, 80, 100, 1, drawHoverHintOverlay, TOP_CENTRED},
};

// ScreenOverlay has no default constructor and cannot be copied, so optional lets each record be
// built in place; the fixed storage keeps the addresses held by the list valid.
std::array<std::optional<ScreenOverlay>, BUILT_IN_OVERLAY_COUNT> gBuiltInOverlays;

}  // namespace

ScreenOverlay::ScreenOverlay(int32_t overlayId, int32_t atX, int32_t atY, int32_t startValue,
                             OverlayDraw drawCallback, uint32_t anchorBits)
    : x(atX), y(atY), id(overlayId), value(startValue), draw(drawCallback), anchor(anchorBits) {
    next = gScreenOverlayList;
    gScreenOverlayList = this;
}

void clearScreenOverlays() { gScreenOverlayList = nullptr; }

void buildScreenOverlays() {
    // Has to come before the records are rebuilt: they reuse the same storage, and linking one
    // into a list that still holds it would form a loop.
    clearScreenOverlays();
    resetOverlayReadouts();
    for (size_t i = 0; i < gBuiltInOverlays.size(); ++i) {
        const OverlayRow& row = OVERLAY_ROWS[i];
        gBuiltInOverlays[i].reset();
        gBuiltInOverlays[i].emplace(row.id, row.x, row.y, row.value, row.draw, row.anchor);
    }
    // Linked last, so these two are drawn first and lie under the built-in ones where they
    // overlap.
    addNetworkOverlays();
}

ScreenOverlay* findOverlay(int32_t id) {
    for (ScreenOverlay* overlay = gScreenOverlayList; overlay != nullptr; overlay = overlay->next) {
        // If an id occurs twice, the record linked later is found.
        if (overlay->id == id) return overlay;
    }
    return nullptr;
}

int32_t setOverlayValue(int32_t id, int32_t value) {
    ScreenOverlay* overlay = findOverlay(id);
    if (overlay == nullptr) return 0;
    overlay->value = value;
    // Cancels a running time-out, which would otherwise switch the new value off.
    overlay->timeout = -1;
    return 1;
}

int32_t showOverlayFor(int32_t id, int32_t value, int32_t ms) {
    ScreenOverlay* overlay = findOverlay(id);
    if (overlay == nullptr) return 0;
    overlay->value = value;
    // A negative time means no time-out. With 0 a non-zero value is still drawn at least once,
    // because the time is checked after the drawing.
    overlay->timeout = ms;
    overlay->startTime = platform::nowMs();
    return 1;
}

int32_t toggleOverlay(int32_t id, int32_t value) {
    ScreenOverlay* overlay = findOverlay(id);
    if (overlay == nullptr) return 0;
    overlay->timeout = -1;
    overlay->value = overlay->value == 0 ? value : 0;
    return 1;
}

int32_t isOverlayShown(int32_t id) {
    const ScreenOverlay* overlay = findOverlay(id);
    return overlay != nullptr && overlay->value != 0 ? 1 : 0;
}

// Stored positions refer to an 800 x 600 screen. In a 1024 x 768 mode a bottom anchor adds 168 to
// y and a right anchor 224 to x; with both bits of a pair set, or neither, the display's origin is
// added instead.
void overlayPosition(const ScreenOverlay& overlay, int32_t* x, int32_t* y) {
    int32_t px = overlay.x + gMapView.screenOriginX;
    int32_t py = overlay.y + gMapView.screenOriginY;
    switch (overlay.anchor & ANCHOR_VERTICAL_MASK) {
    case ANCHOR_TOP: break;
    case ANCHOR_BOTTOM:
        py += gDisplay.modeHeight - 600;
        if (gGameMode.state == 16) py -= 20;
        break;
    default: py += gDisplay.originY; break;
    }
    switch (overlay.anchor & ANCHOR_HORIZONTAL_MASK) {
    case ANCHOR_LEFT: break;
    case ANCHOR_RIGHT: px += gDisplay.modeWidth - 800; break;
    default: px += gDisplay.originX; break;
    }
    *x = px;
    *y = py;
}

void drawScreenOverlays() {
    for (ScreenOverlay* overlay = gScreenOverlayList; overlay != nullptr; overlay = overlay->next) {
        if (overlay->value == 0) continue;
        int32_t x = 0;
        int32_t y = 0;
        overlayPosition(*overlay, &x, &y);
        // Set only around the callback and put back to 0, so that text drawn afterwards does not
        // inherit it.
        gTextDrawer.textTarget = 1;
        if (overlay->draw != nullptr) overlay->draw(x, y, overlay->value);
        gTextDrawer.textTarget = 0;
        // Tested after the draw, so an overlay appears once however late the frame is. With a
        // time-out of 3000 it survives at 3000 ms elapsed and ends at 3001.
        if (overlay->timeout >= 0 && platform::nowMs() - overlay->startTime > static_cast<uint32_t>(overlay->timeout)) {
            overlay->value = 0;
        }
    }
}
