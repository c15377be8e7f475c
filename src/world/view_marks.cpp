// Beams, timed icons and markers: short-lived things the simulation asks
// the world view to show, drawn over everything else on the map.
#include <algorithm>

#include "app/display.h"
#include "app/game_mode.h"
#include "content/sprite_set_names.h"
#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

// Holds beams, timed icons and markers in fixed arrays and draws the first two; a request that
// finds no room is dropped. A beam lasts until the light reset of a running game counts it down,
// an icon ages by the clock, and markers, chained per tile from gMapGrid.markerHead, are cleared
// near the end of each world draw. The light reset leaves the old record of lit tiles standing
// until a new one is noted, so a paused game can light its view again from that record.
const uint8_t ICON_SEQUENCE[ICON_SEQUENCE_LENGTH] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
    24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,
};

namespace {

constexpr int32_t ICON_SET = SET_TIMED_ICONS;
constexpr int32_t ICON_MASK_SET = SET_TIMED_ICONS_MASK;
constexpr int32_t SECOND_SEQUENCE = 25;
constexpr int32_t ICON_STEP_MS = 25;
constexpr int32_t TEXT_FADE_MS_PER_LEVEL = 12;
constexpr uint32_t WHITE = 0xffffff;
constexpr uint32_t SHADOW = 0;
constexpr int32_t FONT = 18;
constexpr int32_t MARKER_FLOAT_SET = 304;

// Back-buffer point of a map pixel raised by a height, as beams are drawn.
int32_t beamScreenX(const MapView& v, int32_t px, int32_t py) { return 2 * (px - py) + 4150 - (v.scrollX & ~31); }
// The scroll is cut down to whole steps, 32 across and 16 down, because the world walk also starts
// on whole columns and row pairs; a scrollY of 1999 counts as 1984.
int32_t beamScreenY(const MapView& v, int32_t px, int32_t py, int32_t h) {
    return px + py - h - (v.scrollY & ~15) - 1988;
}

// Slot 0 stands for a free entry, so the tile of that number can carry neither icon nor marker.
// The upper bound matters too, as the slot indexes gMapGrid.markerHead.
bool usableSlot(int32_t slot) { return slot > 0 && slot < MAP_TILE_COUNT; }

// A keeper is an animated part while one of its users works it; a number
// outside the records names none.
bool keeperWorked(int32_t keeper) {
    const AnimObject* part = gStructureManager.animObject(keeper);
    return part != nullptr && (part->userSlot != 0 || part->secondUserSlot != 0);
}

}  // namespace

// ---- Beams -----------------------------------------------------------------------

void MapView::resetLightAndMarksOfFrame() {
    const VisibleArea& a = visibleArea;
    // In a pause with nothing lit or marked since the last reset, and the same area in view, the
    // tiles still hold what that reset left. No beam misses its countdown by this, since a paused
    // reset does not count beams down.
    if (gGameMode.paused == 1 && lightOrMarksSet == 0 && a.valid != 0 && a == lastResetArea) return;
    resetVisibleLightAndMarks();
    lightOrMarksSet = 0;
    lastResetArea = a;
    lightAwaitsTicks = 1;
}

void MapView::noteLitSlot(int32_t slot) {
    // The first tile noted after a reset starts the record afresh. Emptying it in the reset itself
    // would leave relightWhilePaused nothing to light when no tick follows.
    if (lightAwaitsTicks != 0) {
        litSlotCount = 0;
        lightAwaitsTicks = 0;
    }
    // Tiles past the record's end are dropped, so they are not lit again during a pause.
    if (litSlotCount < LIT_SLOT_RECORD) litSlots[litSlotCount++] = slot;
}

void MapView::forgetLitSlots() {
    litSlotCount = 0;
    lightAwaitsTicks = 0;
}

void MapView::relightWhilePaused() {
    // A running game's ticks light what the frame shows; the pause may
    // also have come in this frame's first tick, after the reset.
    if (gGameMode.paused != 1 || lightAwaitsTicks == 0) return;
    for (int32_t i = 0; i < litSlotCount; ++i) gMapGrid.lightSquare(litSlots[i]);
}

void MapView::addBeam(int32_t px1, int32_t py1, int32_t dx1, int32_t h1, int32_t px2, int32_t py2, int32_t h2,
                      int32_t kind, int32_t percent) {
    // With no free entry the beam is lost together with its light, as the return comes before the
    // stamp. The lifetime of 1 given below lasts until the next reset outside a pause, so a beam
    // stays on show while the game is paused.
    Beam* free = std::find_if(std::begin(beams), std::end(beams), [](const Beam& b) { return b.lifetime == 0; });
    if (free == std::end(beams)) return;
    *free = Beam{px1, px2, py1, py2, dx1, h1, h2, kind, percent, 1};
    if (kind == BEAM_UNLIT) return;
    // A unit's target may lie anywhere; only a tile of the map is lit.
    const int32_t x = px2 / 8;
    // Eight map pixels make a tile: the centre of tile 102 is pixel 820, and 820 / 8 gives 102
    // again.
    const int32_t y = py2 / 8;
    if (isOnMap(x, y)) gMapGrid.stampLight(tileToSlot(x, y), 0);
}

void MapView::addBeamAt(int32_t px1, int32_t py1, int32_t dx1, int32_t h1, int32_t px2, int32_t py2, int32_t h2,
                        int32_t kind) {
    addBeam(px1, py1, dx1, h1, px2, py2, h2, kind, 0);
}

void MapView::drawBeams() {
    for (const Beam& b : beams) {
        if (b.lifetime <= 0) continue;
        const int32_t x1 = beamScreenX(*this, b.px1, b.py1) + b.dx1;
        const int32_t y1 = beamScreenY(*this, b.px1, b.py1, b.h1);
        const int32_t x2 = beamScreenX(*this, b.px2, b.py2);
        const int32_t y2 = beamScreenY(*this, b.px2, b.py2, b.h2);
        if (b.kind == BEAM_WIDE) gDraw2D.drawWideBeam(x1, y1, x2, y2, b.kind, b.percent);
        else gDraw2D.drawBeam(x1, y1, x2, y2, b.kind, b.percent);
    }
}

// ---- Timed icons -----------------------------------------------------------------

void MapView::postTimedIcon(int32_t slot, int32_t offsetX, int32_t offsetY, int32_t textSection, int32_t textString,
                            int32_t variant, int32_t keeper) {
    // Tile, text section and text string together identify an icon. A match takes over variant and
    // keeper, while its offsets stay as first posted.
    for (TimedIcon& icon : timedIcons) {
        if (icon.slot == 0 || static_cast<int32_t>(icon.slot) != slot || icon.textSection != textSection ||
            icon.textString != textString)
            continue;
        // Posting again keeps the first start, so the text fades on its time.
        if (keeper == TIMED_ICON_REMOVE) {
            icon = TimedIcon{};
        } else {
            icon.variant = static_cast<int16_t>(variant);
            icon.keeper = static_cast<int16_t>(keeper);
        }
        return;
    }
    // Reached when no icon matched: a removal then has nothing to do, and it must not create an
    // entry.
    if (keeper == TIMED_ICON_REMOVE || !usableSlot(slot)) return;
    TimedIcon* free = std::find_if(std::begin(timedIcons), std::end(timedIcons),
                                   [](const TimedIcon& i) { return i.slot == 0; });
    if (free == std::end(timedIcons)) return;
    TimedIcon& icon = *free;
    icon = TimedIcon{};
    icon.slot = static_cast<uint32_t>(slot);
    icon.startTime = platform::nowMs();
    icon.offsetX = static_cast<int16_t>(offsetX);
    icon.offsetY = static_cast<int16_t>(offsetY);
    icon.textSection = static_cast<int16_t>(textSection);
    icon.textString = static_cast<int16_t>(textString);
    icon.one = 1;
    icon.variant = static_cast<int16_t>(variant);
    icon.keeper = static_cast<int16_t>(keeper);
}

void MapView::drawTimedIcons() {
    // The text drawer's target is shared state, so it is put back after the loop.
    const int32_t heldTarget = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_BACK_BUFFER;
    const uint32_t now = platform::nowMs();
    for (TimedIcon& icon : timedIcons) {
        if (icon.slot == 0) continue;
        const int32_t slot = static_cast<int32_t>(icon.slot);
        if (!usableSlot(slot)) {
            icon = TimedIcon{};
            continue;
        }
        int32_t tx = 0;
        int32_t ty = 0;
        slotToTile(slot, &tx, &ty);
        const int32_t x = screenXOfTile(tx, ty) + nudgeX + icon.offsetX;
        const int32_t y = screenYOfTile(tx, ty) + nudgeY + icon.offsetY;
        // Unsigned subtraction keeps the age right even when the millisecond count wraps round
        // between start and now.
        const uint32_t elapsed = now - icon.startTime;
        if (x > 0 && x < BACK_BUFFER_WIDTH && y > 0 && y < BACK_BUFFER_ROWS) {
            clockedImagesDrawn = 1;
            // At 700 ms the step is 28, where the sequence is already on its way back at 20; the
            // second set of images makes that 45, and the calls below add 1 because images count
            // from 1. A full swing takes 48 * 25 = 1200 ms.
            int32_t image = ICON_SEQUENCE[(elapsed / ICON_STEP_MS) % ICON_SEQUENCE_LENGTH];
            if (icon.variant >= 0) image += SECOND_SEQUENCE;
            if (icon.textSection != 0)
                gTextDrawer.drawTableStringShadowedEx(icon.textSection, icon.textString, x, y, 0, WHITE, SHADOW, FONT,
                                                      0, icon.textLevel);
            WorldSpriteCall c;
            c.op = WorldSpriteOp::ThroughMask;
            c.set = ICON_SET;
            c.image = image + 1;
            c.x = x - 27;
            c.y = y + 3;
            c.maskSet = ICON_MASK_SET;
            c.maskImage = image + 1;
            drawWorldSprite(c);
        }
        // The icon ages by the clock, on screen or off, but not while paused.
        if (gGameMode.paused != 0) continue;
        if (elapsed < TIMED_ICON_LIFETIME) {
            // The level rises by one each 12 ms: 1300 ms gives 184 / 12 = 15, and 1500 ms gives
            // 384 / 12 = 32, so the text is gone just as the lifetime ends.
            if (elapsed > TIMED_ICON_FADE_START)
                icon.textLevel =
                    static_cast<int16_t>(std::clamp<int32_t>((elapsed - TIMED_ICON_FADE_START) / TEXT_FADE_MS_PER_LEVEL, 0, 32));
        } else {
            icon.textLevel = 32;
            // While the keeper is worked the icon goes on without its text; the first unpaused
            // draw that finds the keeper idle frees the entry.
            if (!keeperWorked(icon.keeper)) icon = TimedIcon{};
        }
    }
    gTextDrawer.textTarget = heldTarget;
}

void MapView::clearTimedIcons() { std::fill(std::begin(timedIcons), std::end(timedIcons), TimedIcon{}); }

// ---- Markers ---------------------------------------------------------------------

void MapView::addMarker(int32_t set, int32_t frame, int32_t x, int32_t y, int32_t slot, int32_t extra) {
    // Index 0 ends a chain, so it must never be handed out; a count below 1 is refused until
    // clearMarkers has set it to 1.
    if (markerCount < 1 || markerCount >= MAP_MARKER_SLOTS || !usableSlot(slot)) return;
    // One set and frame is kept once per tile, whatever its position. The step bound ends the walk
    // even if the links form a ring.
    for (int32_t m = gMapGrid.markerHead[slot], steps = 0; m > 0 && m < markerCount && steps < MAP_MARKER_SLOTS;
         m = markers[m].next, ++steps) {
        if (markers[m].set == set && markers[m].frame == frame) return;
    }
    MapMarker& marker = markers[markerCount];
    marker.frame = frame;
    marker.set = set;
    marker.offsetX = x - gGfxManager.getSetOriginX(set);
    marker.offsetY = y - gGfxManager.getSetOriginY(set);
    marker.slot = slot;
    marker.extra = extra;
    // The new marker goes in at the head of the tile's chain, so it must take over the old head
    // before the head is replaced.
    marker.next = gMapGrid.markerHead[slot];
    gMapGrid.markerHead[slot] = static_cast<uint16_t>(markerCount);
    ++markerCount;
}

void MapView::addMarker(int32_t frame, int32_t x, int32_t y, int32_t slot, int32_t extra) {
    addMarker(MARKER_FLOAT_SET, frame, x, y, slot, extra);
}

void MapView::clearMarkers() {
    for (int32_t m = 1; m < markerCount && m < MAP_MARKER_SLOTS; ++m) {
        // Clearing the heads of the tiles in use is enough to empty the chains and spares a pass
        // over the whole map.
        if (usableSlot(markers[m].slot)) gMapGrid.markerHead[markers[m].slot] = 0;
        markers[m].next = 0;
    }
    markerCount = 1;
}
