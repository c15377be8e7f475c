// The objective bar on the screen: its icons, rings, flashes and sparkle,
// the hover and the tooltip. Nothing here changes the bar's saved state.
#include <cstdio>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "session/mission_manager.h"
#include "session/game_session.h"
#include "session/objective_bar.h"
#include "world/map_view.h"

namespace {

constexpr int32_t SET_ICONS = 847;
constexpr int32_t SET_RINGS = 848;
constexpr int32_t SET_FLASH = 849;
constexpr int32_t SET_FLASH_MASK = 850;
constexpr int32_t SET_SPARKLE = 860;
constexpr int32_t SET_SPARKLE_MASK = 861;
constexpr int32_t ICON_BOX = 63;
// The hover box is inset from the sprite's corner: an icon drawn at (100, 0) answers for x 177 to
// 239 and y 6 to 68.
constexpr int32_t ICON_BOX_X = 77;
constexpr int32_t ICON_BOX_Y = 6;
constexpr int32_t TOOLTIP_FONT = 18;
constexpr int32_t TOOLTIP_OFFSET = 33;
constexpr int32_t TOOLTIP_BOTTOM_MARGIN = 44;
constexpr uint32_t HINT_GAP_MS = 30000;
constexpr uint32_t HINT_SHOWN_MS = 500;

// Hover state between frames, kept outside ObjectiveBar because the bar is saved. A lastHint of 0
// means that no hint has been shown yet.
struct Hover {
    int32_t slot = -1;
    uint32_t since = 0;
    uint32_t lastHint = 0;
    bool hint = false;
};
Hover gHover;
// The origin of the last draw: the map's pick asks after the frame's draw.
int32_t gDrawnOriginX = 0;
int32_t gDrawnOriginY = 0;

// Where a slot is drawn: the layout's one-row place plus the display size's
// second row.
bool drawnAt(const ObjectiveBar& bar, const int32_t (&position)[OBJECTIVE_SLOTS], int32_t i, int32_t originX,
             int32_t originY, int32_t* x, int32_t* y) {
    const ObjectiveSlot& s = bar.slots[i];
    // position[i] is -1 for a slot the layout does not place. On false, x and y are left
    // unwritten, so callers must skip the slot.
    if (s.icon == 0 || s.state == OBJECTIVE_HIDDEN || s.drawnX < 0 || position[i] < 0) return false;
    const int32_t size = static_cast<int32_t>(gDisplay.displaySize);
    *x = originX + s.drawnX;
    *y = originY + s.drawnY + objectiveRowOffsetY(size, position[i]);
    return true;
}

// The pointer where the bar draws: a running game's window shows the back
// buffer from the view's screen origin on, and the bar's places are the
// back buffer's.
int32_t pointerX() { return gMouseInput.x + gMapView.screenOriginX; }
int32_t pointerY() { return gMouseInput.y + gMapView.screenOriginY; }

bool covers(int32_t x, int32_t y, int32_t mx, int32_t my) {
    return mx >= x + ICON_BOX_X && mx < x + ICON_BOX_X + ICON_BOX && my >= y + ICON_BOX_Y &&
           my < y + ICON_BOX_Y + ICON_BOX;
}

// Falls, holds and rises again over the flash: timer 0 gives 32, 3 gives 20, 4 to 10 give 16, 11
// gives 20, and from 14 on it stays at 31.
int32_t flashLevel(int32_t timer) {
    if (timer < 4) {
        const int32_t l = (8 - timer) * 4;
        return l < 16 ? 16 : l;
    }
    if (timer > 10) {
        const int32_t l = timer * 4 - 24;
        return l > 31 ? 31 : l;
    }
    return 16;
}

const char* textOr(int32_t section, int32_t n) { return n > 0 ? gTextDrawer.getString(section, n) : ""; }

constexpr int32_t WORDS_SECTION = 248;
constexpr int32_t DAY_WORD = 56;
constexpr int32_t HOUR_WORD = 57;
constexpr int32_t HOURS_WORD = 137;
constexpr int32_t DAYS_WORD = 138;

void drawTooltip(const ObjectiveBar& bar, int32_t slot) {
    const ObjectiveSlot& s = bar.slots[slot];
    const char* title = nullptr;
    char line[64] = {};
    // The hint comes first and leaves the second line empty, so it takes the place of the slot's
    // own text while it lasts.
    if (gHover.hint) {
        title = gTextDrawer.getString(49, 13);
    } else if (slot == OBJECTIVE_TIME_LIMIT_SLOT && s.event == -1) {
        title = gTextDrawer.getString(49, 15);
        writeTimeLeft(s.value, line, sizeof line);
    } else if (slot == OBJECTIVE_DEADLINE_SLOT) {
        title = s.event == -2 ? gTextDrawer.getString(235, 37) : gTextDrawer.getString(49, 14);
        writeTimeLeft(s.value, line, sizeof line);
    } else {
        int32_t type = 0;
        // The event and the slot both index the mission's tables, so both are checked first;
        // otherwise the type stays 0.
        if (s.event >= 0 && s.event < MISSION_EVENTS && slot < EVENT_CONDITIONS)
            type = gMissionManager.events[s.event].conditions[slot].type;
        title = gTextDrawer.getString(233, type);
        std::snprintf(line, sizeof line, "%d / %d", s.value, s.maximum);
    }
    const int32_t width1 = gTextDrawer.measureString(title, TOOLTIP_FONT);
    const int32_t width2 = gTextDrawer.measureString(line, TOOLTIP_FONT);
    const int32_t width = width1 > width2 ? width1 : width2;
    int32_t x = pointerX() + TOOLTIP_OFFSET;
    int32_t y = pointerY() + TOOLTIP_OFFSET;
    const int32_t height = line[0] != 0 ? 48 : 24;
    const int32_t bottom = gMapView.screenOriginY + 600 - TOOLTIP_BOTTOM_MARGIN;
    // Moves the box up when it would pass the lower margin. With a screen origin of 0 the limit is
    // 556, so a two-line tooltip at y = 520 moves to 508.
    if (y + height > bottom) y = bottom - height;
    // Over the icons, into the back buffer they are drawn in.
    const int32_t previousBox = gDraw2D.toBackBuffer;
    const int32_t previousText = gTextDrawer.textTarget;
    gDraw2D.toBackBuffer = 1;
    gTextDrawer.textTarget = 1;
    gDraw2D.drawShadedBoxWithBorder(x - 5, y - 5, x + width + 5, y + height + 5, COLOUR_PANEL_BLUE, 16);
    const uint32_t colour = rgbWord(218, 158, 93);
    gTextDrawer.drawString(title, x, y, 0, colour, TOOLTIP_FONT, 0, 0);
    if (line[0] != 0) gTextDrawer.drawString(line, x, y + 24, 0, colour, TOOLTIP_FONT, 0, 0);
    // Both targets are shared drawing state; left changed, they would redirect whatever is drawn
    // next.
    gDraw2D.toBackBuffer = previousBox;
    gTextDrawer.textTarget = previousText;
}

}  // namespace

void setObjectiveBarOrigin(int32_t x, int32_t y) {
    gDrawnOriginX = x;
    gDrawnOriginY = y;
}

void ObjectiveBar::draw(int32_t x, int32_t y) {
    // Leaving here keeps the previous origin and hover, so isMouseOverIcon goes on testing the
    // places of the last visible draw.
    if (gGameMode.subState == SUBSTATE_HIDDEN) return;
    setObjectiveBarOrigin(x, y);
    int32_t position[OBJECTIVE_SLOTS];
    positionsOf(position);
    int32_t hovered = -1;
    // Stops after the deadline slot, so 11 of the 20 slots are considered, as in isMouseOverIcon.
    for (int32_t i = 0; i <= OBJECTIVE_DEADLINE_SLOT; ++i) {
        const ObjectiveSlot& s = slots[i];
        int32_t ix = 0;
        int32_t iy = 0;
        if (!drawnAt(*this, position, i, x, y, &ix, &iy)) continue;
        // The sparkle replaces the icon and advances one picture every two ticks: timers 0 and 1
        // use picture 1, 2 and 3 use picture 2. The continue also skips the hover test, so a
        // completing icon shows no tooltip, though isMouseOverIcon still counts it.
        if (s.state == OBJECTIVE_COMPLETING && s.timer >= 0) {
            gGfxManager.drawSpriteThroughMask(SET_SPARKLE, s.timer / 2 + 1, ix - 217, iy - 20, SET_SPARKLE_MASK,
                                              s.timer / 2 + 1, 0);
            continue;
        }
        if (s.state == OBJECTIVE_SHOWN_AGAIN) {
            gGfxManager.drawSprite(SET_ICONS, s.icon, ix, iy);
            // Picture 181 is the ring for the full angle of 180. Its level falls from 32 at timer
            // 0 to 0 at timer 8.
            gGfxManager.drawSpriteTranslucent(SET_RINGS, 181, ix, iy, (8 - s.timer) * 4);
        } else {
            gGfxManager.drawSprite(SET_ICONS, s.icon, ix, iy);
            // Ring pictures are numbered from the angle plus one; an angle of 0 draws none.
            if (s.shownAngle != 0) gGfxManager.drawSprite(SET_RINGS, s.shownAngle + 1, ix, iy);
            if (s.state == OBJECTIVE_FLASH)
                gGfxManager.drawSpriteThroughMask(SET_FLASH, 1, ix, iy, SET_FLASH_MASK, 1, flashLevel(s.timer));
        }
        // Where boxes overlap, the lowest slot number wins.
        if (hovered < 0 && covers(ix, iy, pointerX(), pointerY())) hovered = i;
    }
    const uint32_t now = platform::nowMs();
    // Only a change of slot restarts the timing, and leaving the icons counts as one. Unsigned
    // subtraction keeps the intervals right when the millisecond counter wraps.
    if (hovered != gHover.slot) {
        gHover.slot = hovered;
        gHover.since = now;
        // The hint appears on the first hover and then at most once per 30 seconds, when the
        // pointer enters an icon.
        gHover.hint = hovered >= 0 && (gHover.lastHint == 0 || now - gHover.lastHint >= HINT_GAP_MS);
        if (gHover.hint) gHover.lastHint = now;
    }
    if (gHover.hint && now - gHover.since > HINT_SHOWN_MS) gHover.hint = false;
    // Drawn after the loop so that later icons do not cover it.
    if (hovered >= 0) drawTooltip(*this, hovered);
}

bool ObjectiveBar::isMouseOverIcon() {
    // The same places the draw uses, with the bar's origin on the screen.
    int32_t position[OBJECTIVE_SLOTS];
    positionsOf(position);
    const int32_t originX = gDrawnOriginX;
    const int32_t originY = gDrawnOriginY;
    for (int32_t i = 0; i <= OBJECTIVE_DEADLINE_SLOT; ++i) {
        int32_t ix = 0;
        int32_t iy = 0;
        if (!drawnAt(*this, position, i, originX, originY, &ix, &iy)) continue;
        if (covers(ix, iy, pointerX(), pointerY())) return true;
    }
    return false;
}

// With 24 hours to a day, 53 hours give 2 days and 5 hours, 48 give the days alone, and 0 or less
// gives zero hours, so a non-empty buffer gets some text if it has room.
void writeTimeLeft(int32_t hoursLeft, char* out, size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    const int32_t left = hoursLeft < 0 ? 0 : hoursLeft;
    const int32_t days = left / HOURS_PER_DAY;
    const int32_t hours = left % HOURS_PER_DAY;
    int written = 0;
    if (days > 0)
        written = std::snprintf(out, size, "%d %s", days, textOr(WORDS_SECTION, days == 1 ? DAY_WORD : DAYS_WORD));
    if (written < 0) written = 0;
    if (hours > 0 || days == 0) {
        // snprintf returns the length it wanted, not what fitted. If 12 characters were wanted in
        // a buffer of 8, the hours start at index 7, where only the terminator fits.
        const size_t at = static_cast<size_t>(written) < size ? static_cast<size_t>(written) : size - 1;
        std::snprintf(out + at, size - at, "%s%d %s", days > 0 ? " " : "", hours,
                      textOr(WORDS_SECTION, hours == 1 ? HOUR_WORD : HOURS_WORD));
    }
}
