#include "app/paused_world.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "gfx/render_target.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "ui/game_states.h"
#include "world/map_grid.h"
#include "world/map_view.h"

PausedWorld gPausedWorld;

namespace {

constexpr int32_t GAME_SCREEN = 14;
constexpr int32_t DETAIL_SCREEN = 16;
// The back buffer's memory holds one row of spill above row 0 and one below
// its last open row.
constexpr int32_t FIRST_MEMORY_ROW = -1;
constexpr int32_t MEMORY_ROWS = BACK_BUFFER_ROWS + 2;
// Draws of the same look before the picture is kept.
constexpr int32_t DRAWS_TO_SETTLE = 4;
// What a colour channel (of five bits) may differ by between two draws of a
// settled picture.
constexpr int32_t CREEP_STEPS = 1;

// The largest difference of the two pixels' red, green and blue, each taken
// as five bits.
int32_t channelSteps(uint16_t a, uint16_t b, bool is565) {
    const int32_t redShift = is565 ? 11 : 10;
    const int32_t greenShift = is565 ? 6 : 5;
    const int32_t red = std::abs(((a >> redShift) & 31) - ((b >> redShift) & 31));
    const int32_t green = std::abs(((a >> greenShift) & 31) - ((b >> greenShift) & 31));
    const int32_t blue = std::abs((a & 31) - (b & 31));
    return std::max({red, green, blue});
}

}  // namespace

PausedWorld::Look PausedWorld::look() {
    const MapView& v = gMapView;
    const GameMode& m = gGameMode;
    const uint32_t buttons = (gMouseInput.leftDown != 0 ? 1u : 0u) | (gMouseInput.middleDown != 0 ? 2u : 0u) |
                             (gMouseInput.rightDown != 0 ? 4u : 0u);
    const int32_t drawFlags = (m.structureDrawFlag != 0 ? 1 : 0) | (m.peepDrawFlag != 0 ? 2 : 0) |
                              (m.worldDrawFlag != 0 ? 4 : 0);
    return Look{v.scrollX,
                v.scrollY,
                v.screenOriginX,
                v.screenOriginY,
                v.halfSize,
                static_cast<int32_t>(gMapGrid.rotation),
                gDisplay.modeWidth,
                gDisplay.modeHeight,
                gMouseInput.x,
                gMouseInput.y,
                buttons,
                gWindowEventCount,
                m.state,
                m.subState,
                gInGameInterface.commandMode,
                m.seeThroughStructures,
                drawFlags,
                m.fadeCounter,
                m.tutorialRunning,
                gGameSession.quakeCounter,
                // The phase flips on its own clock; only a placement's
                // outline shows it.
                gInGameInterface.commandMode != 0 ? gMapGrid.animationPhase : 0,
                gDisplay.backBufferPixels};
}

bool PausedWorld::mayPutBack(bool simulationRan) {
    const GameMode& m = gGameMode;
    if (m.paused != 1 || simulationRan) return false;
    // The map editor paints the map without ticks; only the game screens.
    if (m.state != GAME_SCREEN && m.state != DETAIL_SCREEN) return false;
    if (gFullRedrawRequested != 0 || gStateJustEntered != 0) return false;
    // (An edge scroll that moves the view changes the look; one held at the
    // map's end, with the pointer resting in a corner, moves nothing.)
    if (gMapView.clockedImagesDrawn != 0) return false;
    return gDisplay.backBufferPixels != nullptr;
}

bool PausedWorld::putBack(bool simulationRan) {
    if (!kept_ || !mayPutBack(simulationRan) || !(look() == keptLook_)) return false;
    uint16_t* memory = gDisplay.backBufferPixels - BACK_BUFFER_WIDTH;
    const size_t width = static_cast<size_t>(columns_);
    for (int32_t r = 0; r < rowCount_; ++r) {
        uint16_t* to = memory + static_cast<ptrdiff_t>(firstRow_ - FIRST_MEMORY_ROW + r) * BACK_BUFFER_WIDTH + firstColumn_;
        std::memcpy(to, rows_.data() + static_cast<size_t>(r) * width, width * sizeof(uint16_t));
    }
    return true;
}

void PausedWorld::keep() {
    kept_ = false;
    const Look now = look();
    const bool sameLook = steadyDraws_ > 0 && now == lastLook_;
    lastLook_ = now;
    // A running game's draws show a world that moves on: only paused ones
    // count towards a picture to keep.
    if (!mayPutBack(false)) {
        steadyDraws_ = 0;
        return;
    }
    // The part the present shows; a half-size view is drawn over twice the
    // height and shrunk, so all of it is kept.
    int32_t first = FIRST_MEMORY_ROW;
    int32_t last = FIRST_MEMORY_ROW + MEMORY_ROWS;
    int32_t left = 0;
    int32_t right = BACK_BUFFER_WIDTH;
    if (gMapView.halfSize == 0) {
        first = std::clamp(gMapView.screenOriginY, FIRST_MEMORY_ROW, last);
        last = std::clamp(gMapView.screenOriginY + gDisplay.modeHeight, first, last);
        left = std::clamp(gMapView.screenOriginX, 0, right);
        right = std::clamp(gMapView.screenOriginX + gDisplay.modeWidth, left, right);
    }
    const bool sameArea = first == firstRow_ && last - first == rowCount_ && left == firstColumn_ &&
                          right - left == columns_ &&
                          rows_.size() == static_cast<size_t>(rowCount_) * static_cast<size_t>(columns_);
    // Input handled after the world draw shows in the next frame's world;
    // and what the world draw leaves as it was (a tile with nothing to draw,
    // the ground off the map) takes the fog's and the interface's blends
    // anew in every draw, so that a pause right after the fog moved shows a
    // picture that settles over several draws. Only a picture that its look
    // held and the last draws changed by no more than a step is kept.
    const bool settled = sameLook && sameArea && withinCreep();
    firstRow_ = first;
    rowCount_ = last - first;
    firstColumn_ = left;
    columns_ = right - left;
    const uint16_t* memory = gDisplay.backBufferPixels - BACK_BUFFER_WIDTH;
    rows_.resize(static_cast<size_t>(rowCount_) * static_cast<size_t>(columns_));
    for (int32_t r = 0; r < rowCount_; ++r) {
        const uint16_t* from = memory + static_cast<ptrdiff_t>(first - FIRST_MEMORY_ROW + r) * BACK_BUFFER_WIDTH + left;
        std::memcpy(rows_.data() + static_cast<size_t>(r) * static_cast<size_t>(columns_), from,
                    static_cast<size_t>(columns_) * sizeof(uint16_t));
    }
    steadyDraws_ = settled ? steadyDraws_ + 1 : 1;
    if (steadyDraws_ < DRAWS_TO_SETTLE) return;
    keptLook_ = now;
    kept_ = true;
}

bool PausedWorld::withinCreep() const {
    const bool is565 = gDisplay.pixelFormat == platform::PIXELS_565;
    const uint16_t* memory = gDisplay.backBufferPixels - BACK_BUFFER_WIDTH;
    const size_t width = static_cast<size_t>(columns_);
    for (int32_t r = 0; r < rowCount_; ++r) {
        const uint16_t* drawn =
            memory + static_cast<ptrdiff_t>(firstRow_ - FIRST_MEMORY_ROW + r) * BACK_BUFFER_WIDTH + firstColumn_;
        const uint16_t* before = rows_.data() + static_cast<size_t>(r) * width;
        if (std::memcmp(drawn, before, width * sizeof(uint16_t)) == 0) continue;
        for (size_t i = 0; i < width; ++i)
            if (channelSteps(drawn[i], before[i], is565) > CREEP_STEPS) return false;
    }
    return true;
}

void PausedWorld::reset() {
    kept_ = false;
    steadyDraws_ = 0;
    rows_.clear();
    rows_.shrink_to_fit();
}
