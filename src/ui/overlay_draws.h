#pragma once
// Draw callbacks of the built-in overlays (x, y: the anchored position in
// the back buffer; value: the overlay's value) and the words their
// developer read-outs show.
#include <cstdint>

// Words shown by the developer read-outs; the parts that own these figures
// set them while they are wanted.
struct OverlayReadouts {
    int32_t troopSide = 0;
    int32_t troopCount = 0;
    int32_t troopKind = 0;   // 0-9
    int32_t growthSide = 0;  // 0 shows the no-growth line 30 pixels higher
    int32_t ironPlayer1 = 0;
    int32_t ironPlayer2 = 0;
    // The frame-time read-out's rings and its frames-per-second figure.
    uint32_t frameTimes[100] = {};
    uint32_t ticksPerFrame[100] = {};
    int32_t ringNext = 0;
    int32_t ringFilled = 0;
    int32_t framesPerSecond = 0;
};

extern OverlayReadouts gOverlayReadouts;
void resetOverlayReadouts();

// The value that updates the frame-time rings without drawing them.
constexpr int32_t FRAME_TIME_RECORD_ONLY = -1000;

void drawChatOverlay(int32_t x, int32_t y, int32_t value);
void drawEmptyOverlay(int32_t x, int32_t y, int32_t value);
void drawEmptyOverlay1(int32_t x, int32_t y, int32_t value);
void drawEmptyOverlay2(int32_t x, int32_t y, int32_t value);
void drawFrameTimeOverlay(int32_t x, int32_t y, int32_t value);
void drawCounterOverlay(int32_t x, int32_t y, int32_t value);
void drawMissionOverlay(int32_t x, int32_t y, int32_t value);
void drawTroopOverlay(int32_t x, int32_t y, int32_t value);
// The network game's captions: resynchronising (19) and waiting for a
// silent player (28).
void drawResyncOverlay(int32_t x, int32_t y, int32_t value);
void drawWaitingOverlay(int32_t x, int32_t y, int32_t value);
constexpr int32_t OVERLAY_RESYNC = 19;
constexpr int32_t OVERLAY_WAITING = 28;
// Links the two network overlays into the list (after the built-in ones).
void addNetworkOverlays();
void drawTileOverlay(int32_t x, int32_t y, int32_t value);
void drawNoGrowthOverlay(int32_t x, int32_t y, int32_t value);
// Draws nothing; ends the pause notice once the game is no longer paused.
void updatePauseOverlay(int32_t x, int32_t y, int32_t value);
void drawIronOverlay(int32_t x, int32_t y, int32_t value);
// The hover hint's anchor.
void drawHoverHintOverlay(int32_t x, int32_t y, int32_t value);
