#pragma once
// The isometric world view: the tables that turn tiles into screen
// positions and back (row table, slot rows, on-map bytes, the four
// screen-order tables), the scroll and its limits, the half-size view,
// picking under the mouse, the frame clocks and the developer read-out.
#include <cstdint>

#include "world/draw_list.h"
#include "world/map_grid.h"
#include "world/view_marks.h"

// One record per map row, and a sentinel for row 500.
struct MapRowRecord {
    int32_t firstX = 0;
    int32_t firstSlot = 0;
    int32_t slotOffset = 0;  // firstSlot - firstX: slot(x, y) = slotOffset of row y + x
};

// What the last world draw walked; read by the per-frame light reset.
struct VisibleArea {
    int32_t valid = 0;
    int32_t endRow = 0;
    int32_t startIndex = 0;
    int32_t scrollColumn = 0;
    int32_t firstRow = 0;
    int32_t evenColumnLimit = 0;
    int32_t oddColumnLimit = 0;
    int32_t firstColumnX = 0;
    int32_t startColumn = 0;
    int32_t rotation = 0;  // whose screen-order table the start index is in
    bool operator==(const VisibleArea&) const = default;
};

// Screen-order tables: 501 screen rows, 250 entries on even rows and 251 on
// odd ones, so a pair of rows spans 501 entries. Each table has zero words
// ahead and zero rows after it, deeper than any pick or draw at the largest
// scroll reads, and every lookup is bounded as well.
constexpr int32_t SCREEN_ROWS = 501;
constexpr int32_t SCREEN_ROW_PAIR = 501;
constexpr int32_t SCREEN_TABLE_LEAD = 8;
constexpr int32_t SCREEN_TABLE_TAIL = 4 * SCREEN_ROW_PAIR;
constexpr int32_t SCREEN_TABLE_STRIDE = SCREEN_TABLE_LEAD + MAP_TILE_COUNT + SCREEN_TABLE_TAIL;
// The lights a frame's last tick may leave: every peep, robot and fly lit
// at once, and a beam's target each.
constexpr int32_t LIT_SLOT_RECORD = 8192;
// 1,200 bytes saved with games under the view's name; nothing reads them.
constexpr int32_t VIEW_DATA_BYTES = 1200;

// The box the hover step drew in a frame, kept for tools and tests.
enum class HoverBoxKind : uint8_t {
    None,
    Peep,
    Robot,
    Fly,
    Social,
    WorkProgress,  // the selected colonist at its work: its progress
    RepairAnswer,  // the selected colonist may mend the damaged structure
    WorkAnswer,    // whether the selected colonist can be sent here
    Refund,
    Name,
    Job,
    Cybernetics,  // the cybernetics factory's stock or state
    Bridge,
    Description,  // a plant's or ground item's text
};
// The description box's phases: the frame grows, it is shaded, the text types out.
enum class TipPhase : uint8_t { None, Frame, Shade, Type };
struct HoverBoxShown {
    HoverBoxKind kind = HoverBoxKind::None;
    int32_t subject = 0;  // peep, robot, fly or structure slot; the description's vegIndex
    int32_t x = 0;        // back-buffer anchor after the clamp
    int32_t y = 0;
    int32_t width = 0;
    int32_t extraHeight = 0;
    int32_t barValue = 0;
    int32_t barMaximum = 0;
    int32_t barWidth = 0;  // 0 no bar
    int32_t icon = 0;      // image of the work icons, 0 none
    int32_t number = 0;    // the refund; the description's characters shown
    TipPhase tipPhase = TipPhase::None;
};

class MapView {
public:
    MapView();

    // ---- Picking results ------------------------------------------------------
    int32_t overMap = 0;
    // The current tile, from hoverSlot or anchorSlot.
    int32_t tileX = 0;
    int32_t tileY = 0;
    // Slot of the tile under the mouse; cleared while a dialog window has the mouse.
    int32_t hoverSlot = 0;
    int32_t lastActionSlot = -1;  // the interface's alone
    int32_t hoverStructure = 0;
    // What this frame's world draw found under the mouse pixel.
    int32_t pickedStructure = 0;
    int32_t pickedVegetation = 0;  // -1: marked ground
    int32_t pickedAnimObject = 0;
    int32_t pickedRobot = 0;
    int32_t pickedFly = 0;
    int32_t pickedPeep = 0;
    int32_t clickStructure = 0;
    int32_t clickRobot = 0;
    int32_t lastPickedPeep = 0;
    uint32_t lastPickedPeepTime = 0;
    // The hover boxes' fields: the peep boxed this frame, the one boxed
    // last and when it was last under the mouse (ms), the social icon's
    // text, and the description box (the vegIndex it shows, where the
    // mouse rested, its last refresh and its start, 0 none; the reveal's
    // time at which the shading finished, 0 not yet).
    int32_t hoverPeep = 0;
    int32_t stickyPeep = 0;
    uint32_t stickyTime = 0;
    int32_t socialIconText = 0;
    int32_t tipObject = 0;
    int32_t tipMouseX = 0;
    int32_t tipMouseY = 0;
    uint32_t tipLastTime = 0;
    uint32_t tipStartTime = 0;
    int32_t tipShadeDoneAt = 0;
    // What the last drawHoverBoxes put up; view state only.
    HoverBoxShown shownBox;
    int32_t anchorSlot = 0;
    int32_t anchorSlotCopy = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    uint16_t* pickPixel = nullptr;  // the back-buffer pixel under the mouse
    int32_t selectedStructure = 0;
    // Set while the last simulation tick of a frame runs.
    int32_t lastTickOfFrame = 0;

    // ---- Scroll and display ---------------------------------------------------
    // Raised once per world draw.
    uint32_t frameCounter = 0;
    // Back-buffer pixels of the unscrolled map picture: 32 per column, 8 per row.
    int32_t scrollX = 32;
    int32_t scrollY = 8;
    // Where the screen's top-left corner lies in the back buffer.
    int32_t screenOriginX = 0;
    int32_t screenOriginY = 0;
    // Per display size (setViewArea): the view in 32-pixel columns and
    // 8-pixel rows, its centre, and the reference tile's offset.
    int32_t visibleColumns = 0;
    int32_t visibleRows = 0;
    int32_t centreColumn = 0;
    int32_t centreRow = 0;
    int32_t referenceOffsetX = 0;
    int32_t referenceOffsetY = 0;
    int32_t halfSize = 0;
    int32_t firstColumnX = 0;
    // A tile near the view centre, recomputed by every world draw;
    // positional sounds and voice lines are measured from it.
    int32_t referenceX = 0;
    int32_t referenceY = 0;
    int32_t socialIconPeep = 0;
    // The social icon under the pointer: its number, minus it for a
    // disabled one, 0 none; the world draw turns it into socialIconText.
    int32_t iconHint = 0;

    // ---- Tables -----------------------------------------------------------------
    uint8_t onMap[MAP_SIZE * MAP_SIZE] = {};  // row y at 500 * y
    int16_t slotRow[MAP_TILE_COUNT] = {};
    MapRowRecord rows[MAP_ROWS + 1] = {};

    VisibleArea visibleArea;
    // The view rectangle (screen pixels) and the slot at its centre.
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    int32_t centreSlot = 0;

    // ---- Clocks -----------------------------------------------------------------
    int32_t iconPhase = 0;  // 0-27
    int32_t tenthCounter = 0;
    uint32_t iconStamp = 0;
    uint32_t tenthStamp = 0;
    uint32_t iconPeriod = 160;
    uint32_t tenthPeriod = 100;
    // Set by the last world draw when it showed an image that moves with
    // these clocks or the frame counter (which run in a paused game too):
    // that picture changes from frame to frame without any input.
    int32_t clockedImagesDrawn = 0;
    // Set by whatever lights a tile or marks it see-through for the frame,
    // cleared by the frame's reset of them, with the tiles that reset
    // walked: while it stays clear over the same tiles, another reset would
    // write what they hold.
    int32_t lightOrMarksSet = 1;
    VisibleArea lastResetArea;
    // The frame's reset of the light and the see-through marks of the
    // frame, left out in a paused game while it would change nothing (its
    // ticks light nothing).
    void resetLightAndMarksOfFrame();
    // The tiles the last ticks that ran lit, in the order they were lit: a
    // paused game's ticks light nothing, so its frames light these again
    // after the reset and show what the running game showed before the
    // pause. The first light after a reset starts the list anew; a new map
    // or a load forgets it.
    int32_t litSlots[LIT_SLOT_RECORD] = {};
    int32_t litSlotCount = 0;
    int32_t lightAwaitsTicks = 0;  // the frame's reset cleared the light, and nothing lit it since
    void noteLitSlot(int32_t slot);
    void forgetLitSlots();
    // In a paused game, the light of the last ticks that ran put back over
    // a reset; called by the world draw.
    void relightWhilePaused();

    uint8_t viewData[VIEW_DATA_BYTES] = {};
    // The view position as files hold it, whatever the display that wrote
    // them: the top-left corner of an 800 x 600 view of the same centre
    // (maps and saved games start where their maker looked, at any size).
    int32_t fileCornerX = 32;
    int32_t fileCornerY = 8;
    // The scroll as a file's corner, before a save (and when a list of the
    // blocks is made, so that a file without them keeps the view).
    void scrollToFileCorner();
    // A loaded corner as this display's scroll of the same centre.
    void scrollFromFileCorner();

    // ---- Geometry readers ---------------------------------------------------------
    // Slots run row by row; these are the row table's values by formula.
    static constexpr int32_t firstXOfRow(int32_t y) { return y <= 249 ? 249 - y : y - 250; }
    static constexpr int32_t firstSlotOfRow(int32_t y) {
        if (y <= 250) return y * (y + 1);
        const int32_t n = y - 250;  // rows 250 .. y - 1 hold 500, 498 … tiles
        return 62750 + n * (501 - n);
    }

    // 0 when x or y lies outside 0-499, else the on-map byte: the diamond less
    // slot 0 and, once the flags are set, the tiles with a 0x30 bit.
    static int32_t isOnMap(int32_t x, int32_t y);
    // The slot of tile (x, y), which must lie on the diamond.
    static int32_t tileToSlot(int32_t x, int32_t y);
    static int32_t xOfSlot(int32_t slot, int32_t y);
    static void slotToTile(int32_t slot, int32_t* x, int32_t* y);
    static int32_t rowOfSlot(int32_t slot);
    // Back-buffer position of the tile's column centre and row pen line in the
    // unrotated view.
    int32_t screenXOfTile(int32_t x, int32_t y) const;
    int32_t screenYOfTile(int32_t x, int32_t y) const;
    int32_t screenXOfStructureOrigin(int32_t structure) const;
    int32_t screenYOfStructureOrigin(int32_t structure) const;
    int32_t screenXOfStructureCentre(int32_t structure) const;
    int32_t screenYOfStructureCentre(int32_t structure) const;

    // ---- Tables -------------------------------------------------------------------
    void buildTables();
    // The row of every slot; takes the tiles with a 0x30 bit off the map.
    void buildSlotRowTable();
    // The screen-order table of a rotation (first entry; the lead words lie
    // before it, the zero rows after it).
    const int32_t* screenSlots(MapRotation rotation) const;
    // Entry `index` of a rotation's table; 0 outside the table.
    int32_t screenSlotAt(MapRotation rotation, int64_t index) const;

    // ---- Scrolling (map_view_scroll.cpp) ------------------------------------------
    void setViewArea(int32_t x, int32_t y, int32_t width, int32_t height);
    void clampScroll();
    void setHalfSize(int32_t on);
    void reapplyHalfSize();
    void centreOnSlot(int32_t slot);
    // A tile outside 0-499 or off the diamond leaves the scroll unchanged.
    void centreOnTile(int32_t x, int32_t y);
    // A point outside the map's pixels leaves the scroll unchanged.
    void centreOnMapPoint(int32_t px, int32_t py);
    void pickViewCentre();
    void recentre();

    // ---- Picking (map_view_pick.cpp) ----------------------------------------------
    // The slot shown at a screen point, by the sub-tile rule; 0 outside the tables.
    int32_t slotAtScreen(int32_t mx, int32_t my) const;
    void pickAtScreen(int32_t mx, int32_t my);
    void pickAnchor(int32_t mx, int32_t my);
    void updateHoverTileXY();
    void updateAnchorTileXY();
    void clampBoxToScreen(int32_t* x, int32_t* y, int32_t width, int32_t height) const;

    // ---- Per frame ----------------------------------------------------------------
    void advanceClocks();
    void resetVisibleLightAndMarks();
    // What the last world draw found under the pointer belongs to the map
    // it drew: a new map starts with nothing picked, so the release of the
    // click that opened it cannot take a structure or a peep of the old one.
    void forgetPicks();
    void drawWorld();
    // The view's developer read-out at (x, y).
    void drawDebugOverlay(int32_t x, int32_t y);

    // ---- The world draw (draw_list.cpp, world_draw.cpp, structure_overlay.cpp) -----
    // The draw list: the next free entry (1 after a clear), the row buckets
    // of three layers, the entries.
    int32_t drawCount = 1;
    DrawBucket drawBuckets[DRAW_BUCKETS] = {};
    DrawListEntry drawEntries[DRAW_LIST_ENTRIES] = {};
    // A developer's nudge of a few sprites and of the timed icons; 0.
    int32_t nudgeX = 0;
    int32_t nudgeY = 0;

    void clearDrawList();
    // Appends an entry to bucket (row, layer). Nothing is queued when the
    // list is full, when the row or layer lies outside the buckets, for a
    // part sprite (kind 8) of frame 0, or for a frame the record cannot
    // hold (the empty image 65,536 among them).
    void queueSprite(int32_t row, int32_t layer, int32_t kind, int32_t paletteIndex, int32_t set, int32_t frame,
                     uint32_t param, int32_t x, int32_t y, int32_t level, int32_t darkness, int32_t maskSet);
    void queueSpriteEntry(int32_t row, int32_t layer, int32_t kind, int32_t paletteIndex, int32_t set, int32_t frame,
                          uint32_t param, int32_t x, int32_t y, int32_t level, int32_t darkness);
    void queueDrawCall(int32_t row, int32_t layer, int32_t kind, uint32_t param);
    // The same entries drawn at once instead of queued, under the same rules.
    void drawSpriteImmediate(int32_t row, int32_t layer, int32_t kind, int32_t paletteIndex, int32_t set,
                             int32_t frame, uint32_t param, int32_t x, int32_t y, int32_t level, int32_t darkness,
                             int32_t maskSet);
    void drawCallImmediate(int32_t row, int32_t layer, int32_t kind, uint32_t param);
    // Draws the buckets row by row, layers 0, 1, 2 within a row.
    void flushDrawList();
    // Draws one entry by its kind, picking what covers the mouse pixel;
    // returns the entry's next.
    uint16_t drawListEntry(const DrawListEntry& entry);
    // The status icons of a structure at (x, y).
    void drawStructureOverlay(int32_t structure, int32_t x, int32_t y, int32_t slot);
    // The hover information boxes after the world draw (hover_boxes.cpp):
    // at most one box beside the pointer, the picks the interface's clicks
    // read, and MouseInput::hoverWord (0 nothing, 1 the selected colonist
    // can be sent to the structure, 2 refused).
    void drawHoverBoxes();
    // What removing a structure of the type pays back: the price up to an
    // age of 400 ticks, then falling to a quarter over 8,400 ticks; nothing
    // for a corridor piece.
    static int32_t structureRefund(int32_t type, int32_t price, int32_t age);

    // ---- Beams, timed icons and markers (view_marks.cpp) ---------------------------
    Beam beams[BEAM_SLOTS] = {};
    // The light effects setting: while 0 the guns draw no beams. View state;
    // nothing the simulation decides may depend on it.
    int32_t lightEffects = 1;
    TimedIcon timedIcons[TIMED_ICON_SLOTS] = {};
    MapMarker markers[MAP_MARKER_SLOTS] = {};
    int32_t markerCount = 1;  // 1 when empty

    // A beam for this frame; the ground at the target is lit unless kind 6.
    void addBeam(int32_t px1, int32_t py1, int32_t dx1, int32_t h1, int32_t px2, int32_t py2, int32_t h2,
                 int32_t kind, int32_t percent);
    void addBeamAt(int32_t px1, int32_t py1, int32_t dx1, int32_t h1, int32_t px2, int32_t py2, int32_t h2,
                   int32_t kind);
    void drawBeams();
    // keeper -1 takes the icon of (slot, section, string) away.
    void postTimedIcon(int32_t slot, int32_t offsetX, int32_t offsetY, int32_t textSection, int32_t textString,
                       int32_t variant, int32_t keeper);
    void drawTimedIcons();
    void clearTimedIcons();
    void addMarker(int32_t set, int32_t frame, int32_t x, int32_t y, int32_t slot, int32_t extra);
    // The same with set 304.
    void addMarker(int32_t frame, int32_t x, int32_t y, int32_t slot, int32_t extra);
    void clearMarkers();

    // ---- Saved games ----------------------------------------------------------------
    // After a load: the view data is not read, and the file's corner
    // becomes this display's scroll; one far off any map goes back to the
    // start values.
    void repairAfterLoad();

    // Back to the state after construction, without a large temporary.
    void reset();

private:
    void fillSlotRows();
    int32_t screenSlotStore_[4][SCREEN_TABLE_STRIDE] = {};
};

extern MapView gMapView;

// Which screen-order table serves a rotation: 0 the first, 6 the second,
// 4 the third, 2 the fourth.
constexpr int32_t screenTableOfRotation(int32_t rotation) {
    switch (rotation) {
        case MAP_ROTATION_6: return 1;
        case MAP_ROTATION_4: return 2;
        case MAP_ROTATION_2: return 3;
        default: return 0;
    }
}

inline int32_t MapView::isOnMap(int32_t x, int32_t y) {
    if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE) return 0;
    return gMapView.onMap[MAP_SIZE * y + x] != 0 ? 1 : 0;
}

inline int32_t MapView::tileToSlot(int32_t x, int32_t y) { return gMapView.rows[y].slotOffset + x; }

inline int32_t MapView::xOfSlot(int32_t slot, int32_t y) { return slot - gMapView.rows[y].slotOffset; }

inline void MapView::slotToTile(int32_t slot, int32_t* x, int32_t* y) {
    *y = gMapView.slotRow[slot];
    *x = slot - gMapView.rows[*y].slotOffset;
}

inline int32_t MapView::rowOfSlot(int32_t slot) { return gMapView.slotRow[slot]; }
