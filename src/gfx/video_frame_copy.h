#pragma once
// The two copies that move a staged video frame between the display
// surface and the back buffer. The frame waits in 5-5-5 with bit 15 set on
// the pixels to draw: in the display surface at (200, 100) when it goes to
// the back buffer (toBackBuffer non-zero), in the back buffer at (0, 0) when
// it goes to the display surface. Blocks are cut to both surfaces.
#include <cstdint>

// Copies the marked pixels of the w x h block to (x, y), in the display's
// pixel format.
void copyVideoFrameKeyed(int32_t w, int32_t h, int32_t x, int32_t y, int32_t toBackBuffer);
// The same, each copied pixel blended over what is there: level is the
// weight of the old pixel (0 copies, 32 keeps it), clamped to 0-32.
void copyVideoFrameBlended(int32_t w, int32_t h, int32_t x, int32_t y, int32_t level, int32_t toBackBuffer);
