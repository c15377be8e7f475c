#pragma once
// Timed screen overlays: small read-outs drawn over the world in a game,
// each at an anchored position, shown while its value is not 0 and, with a
// time-out, switching itself off.
#include <cstdint>

// The overlays the program refers to by number.
enum OverlayId : int32_t {
    OVERLAY_LINKAGE = 2,
    OVERLAY_CHAT = 3,
    OVERLAY_FRAME_TIME = 6,
    OVERLAY_DEADLINE = 26,
    OVERLAY_PAUSE = 23,
    OVERLAY_HOVER_HINT = 101,
};

// Anchor bits 0-1 (vertical) and 2-3 (horizontal); other values of either
// pair anchor to the centred 800 x 600 area.
constexpr uint32_t ANCHOR_TOP = 1;
constexpr uint32_t ANCHOR_BOTTOM = 2;
constexpr uint32_t ANCHOR_LEFT = 4;
constexpr uint32_t ANCHOR_RIGHT = 8;
constexpr uint32_t ANCHOR_VERTICAL_MASK = 3;
constexpr uint32_t ANCHOR_HORIZONTAL_MASK = 12;

constexpr int32_t BUILT_IN_OVERLAY_COUNT = 19;

using OverlayDraw = void (*)(int32_t x, int32_t y, int32_t value);

struct ScreenOverlay {
    int32_t x = 0;
    int32_t y = 0;
    int32_t id = 0;
    int32_t value = 0;
    uint32_t startTime = 0;
    int32_t timeout = -1;  // ms, -1 none
    OverlayDraw draw = nullptr;
    uint32_t anchor = 0;
    ScreenOverlay* next = nullptr;

    // Stores the fields and links the record at the head of the list; the
    // record must outlive its place in the list.
    ScreenOverlay(int32_t overlayId, int32_t atX, int32_t atY, int32_t startValue, OverlayDraw drawCallback,
                  uint32_t anchorBits);
    ScreenOverlay(const ScreenOverlay&) = delete;
    ScreenOverlay& operator=(const ScreenOverlay&) = delete;
};

// Head of the list, in drawing order.
extern ScreenOverlay* gScreenOverlayList;

// Empties the list (the records are not touched).
void clearScreenOverlays();
// Builds the 19 built-in overlays with their start values.
void buildScreenOverlays();

ScreenOverlay* findOverlay(int32_t id);
// These return 1 when the overlay exists; for an id without one they do nothing.
int32_t setOverlayValue(int32_t id, int32_t value);
// Shows the overlay with a value for a number of milliseconds.
int32_t showOverlayFor(int32_t id, int32_t value, int32_t ms);
// Hides a shown overlay, shows a hidden one with the value.
int32_t toggleOverlay(int32_t id, int32_t value);
int32_t isOverlayShown(int32_t id);

// Where an overlay draws in the back buffer this frame.
void overlayPosition(const ScreenOverlay& overlay, int32_t* x, int32_t* y);
// Draws every shown overlay and ends those whose time is up; per frame, in game.
void drawScreenOverlays();
