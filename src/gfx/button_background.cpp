// The plain button background of the current control, from the pieces of
// set 314: one piece for the common sizes, else caps and 10-pixel middles,
// each drawn through its mask; a hovered or pressed control adds shadows.
#include "app/game_mode.h"
#include "gfx/control_graphics.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "ui/screen_layout.h"

namespace {

constexpr int32_t BUTTON_PIECES = 314;
constexpr int32_t PIECE_STEP = 10;
constexpr int32_t SLIM_LEVEL = -1;

struct SinglePiece {
    int32_t width = 0;  // 0: no single piece fits
    int32_t image = 0;
};

// The first size class the control falls in, if any.
SinglePiece singlePieceFor(int32_t w, int32_t h) {
    if (h < 20 && w < 31) return {20, 27};
    if (h < 20 && w < 71) return {60, 24};
    if (h < 20 && w < 91) return {80, 42};
    if (w == 100 && h == 100) return {100, 179};
    if ((w == 100 || w < 221) && h > 35) return {200, 39};
    if (w > 310 || h < 35) return {};
    return {300, 97};
}

struct PieceRow {
    int32_t first;        // left cap; the middle and the right cap follow
    int32_t firstMask;
    int32_t firstShadow;
    int32_t capShadowLeft;  // how far left the left cap's shadow lies
};

constexpr PieceRow WIDE_ROW{106, 109, 112, 5};
constexpr PieceRow SLIM_LOW_ROW{124, 127, 130, 6};
constexpr PieceRow SLIM_HIGH_ROW{115, 118, 121, 6};

void drawPiece(int32_t image, int32_t x, int32_t y, int32_t mask, int32_t level) {
    gGfxManager.drawSpriteThroughMask(BUTTON_PIECES, image, x, y, BUTTON_PIECES, mask, level);
}

}  // namespace

void ControlGraphics::drawButtonBackground(int32_t level, int32_t target) {
    if (level == 32) return;
    const bool slim = level == SLIM_LEVEL;
    if (slim) level = 0;
    // 14 at level 0; a level that leaves nothing visible draws nothing.
    const int64_t b = 32 + (18 * static_cast<int64_t>(level) - 576) / 32;
    if (b >= 32) return;
    const int32_t pieceLevel = static_cast<int32_t>(b < 0 ? 0 : b);

    const CurrentControl& c = gCurrentControl;
    const bool lit = c.state != 0;
    const int32_t byMode = gGameMode.isInGame() ? TARGET_BACK_BUFFER : TARGET_DISPLAY;
    const int32_t heldTarget = gGfxManager.target;
    gDrawState.paletteIndex = 0;
    gDrawState.paletteSet = BUTTON_PIECES;

    const SinglePiece single = slim ? SinglePiece{} : singlePieceFor(c.width, c.height);
    if (single.width != 0) {
        gGfxManager.target = byMode;
        const int32_t x = c.x + (c.width - single.width) / 2;
        drawPiece(single.image, x, c.y, single.image + 1, pieceLevel);
        if (lit) drawPiece(single.image + 2, x - 5, c.y - 6, single.image + 1, level);
        gGfxManager.target = heldTarget;
        return;
    }

    gGfxManager.target = target == -1 ? byMode : target;
    const PieceRow& row = !slim ? WIDE_ROW : c.height < 31 ? SLIM_LOW_ROW : SLIM_HIGH_ROW;
    const int32_t pieces = c.width > 0 ? (c.width + PIECE_STEP - 1) / PIECE_STEP : 0;
    const int32_t startX = c.x - (pieces * PIECE_STEP - c.width) / 2;
    for (int32_t i = 0; i < pieces; ++i) {
        const int32_t k = i == 0 ? 0 : i == pieces - 1 ? 2 : 1;
        const int32_t x = startX + i * PIECE_STEP;
        drawPiece(row.first + k, x, c.y, row.firstMask + k, pieceLevel);
        if (lit) drawPiece(row.firstShadow + k, x - (k == 0 ? row.capShadowLeft : 0), c.y - 6, row.firstMask + k, level);
    }
    gGfxManager.target = heldTarget;
}
