// The map editor's brushes and the area operations of commands and
// impacts: clear, blocking terrain, painted kinds and ground detail, area
// marks, fog and the area wipe, each over the first tiles of the
// breadth-first walk from a tile.
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t RADIUS_INDEX_LAST = 7;
constexpr int32_t AREA_MARK_VALUE_FIRST = 8;
constexpr int32_t AREA_MARK_VALUE_LAST = 39;  // marks 0-31, the minimap's colours
constexpr int32_t FOG_REVEAL = 340;
constexpr int32_t FOG_HIDE = 341;
constexpr int32_t FOG_REVEAL_ALL = 342;
constexpr int32_t FOG_HIDE_ALL = 343;
constexpr int32_t PLANT_REBUILD_RADIUS = 3;
constexpr int32_t ITEM_REBUILD_RADIUS = 8;
constexpr int32_t EDGE_REBUILD_RADIUS = 2;
// Bounds the walk along a tile's peep or fly list, so that a list whose links run in a circle
// still ends.
constexpr int32_t CELL_LIST_LIMIT = 4096;

constexpr uint32_t FIELDS = TILE_FIELD_A | TILE_FIELD_B | TILE_EMITTER;
// What the clear brush keeps of TileFlag, and the blocking brush.
constexpr uint32_t CLEAR_KEEPS = 0x1FF9C57E;
// CLEAR_KEEPS with bit 0x200 added. TILE_BLOCKING is set separately, after this mask has been
// applied.
constexpr uint32_t BLOCKING_KEEPS = 0x1FF9C77E;
constexpr uint32_t TILE2_CLEARED_BY_BRUSH = 0x20 | 0x7C0;
constexpr uint8_t DETAIL_CLEARANCE = 0x20;  // no value-2 detail beside it
constexpr uint8_t DETAIL_EDGE = 0x2;
constexpr uint8_t TILE2_DETAIL_MARK = 0x20;

// A start tile given as (slot, row) that lies on the map, and a radius
// index the area table has.
bool validStart(const MapGrid& g, int32_t slot, int32_t row, int32_t radius) {
    // The row is tested before it indexes rowWidth. Radius index 0 passes, but its area count is
    // 0, so a brush with it visits no tile.
    if (radius < 0 || radius > RADIUS_INDEX_LAST || row < 0 || row >= MAP_ROWS) return false;
    const int32_t first = MapView::firstSlotOfRow(row);
    return slot >= first && slot < first + g.rowWidth[row];
}

// The brush loop: the n-th tile of the walk for n below the area's count,
// ending at the first tile off the playable map (also where the walk runs
// dry, at slot 0).
template <typename Visit>
void forEachAreaTile(MapGrid& g, int32_t slot, int32_t row, int32_t radius, Visit visit) {
    // Index 2 visits up to 5 tiles, index 7 up to 145.
    for (int32_t n = 0; n < AREA_COUNT[radius]; ++n) {
        // Each n begins again at the start tile, because stepToNthTile writes its result over s
        // and r.
        int32_t s = slot;
        int32_t r = row;
        g.stepToNthTile(1, n, &s, &r, slot, row);
        // The slot range is tested before the slot indexes tileFlags. The return leaves the whole
        // walk, not just this tile, so a stroke near the border can cover fewer tiles than its
        // count.
        if (s <= 0 || s >= MAP_TILE_COUNT || (g.tileFlags[s] & TILE_OFF_MAP) != 0) return;
        visit(s, r);
    }
}

// An editor timer's stamp; 0 stays the idle value.
uint32_t timerStamp() {
    // A reading of exactly 0 is stored as 1, or a timer just started would look idle.
    const uint32_t now = platform::nowMs();
    return now != 0 ? now : 1;
}

// Called once a tile's flags hold their new state. The path finder takes the row first and the
// slot second, the reverse of the order here.
void updatePassability(int32_t slot, int32_t row) {
    gPathFinder.updatePassabilityAround(row, slot);
    gPathFinder.zonesDirty = 1;
}

bool isGroundDetailValue(int32_t value) { return value == 2 || value == 16 || value == 32 || value == 64; }

// Compares for equality rather than testing bits, because the brush ORs the kind into the flag
// word: two kinds combined in one value are refused.
bool isPaintKind(uint32_t kind) {
    return kind == TILE_ITEM || kind == TILE_GROUND_1 || kind == TILE_GROUND_2 || kind == TILE_FIELD_A ||
           kind == TILE_FIELD_B || kind == TILE_EMITTER;
}

// The TileFlag bits painting a kind clears before it sets the kind.
uint32_t clearedByPaint(uint32_t kind) {
    switch (kind) {
    case TILE_ITEM: return TILE_GROUND_1 | TILE_GROUND_2 | FIELDS | TILE_BLOCKING;
    case TILE_GROUND_2: return TILE_ITEM | TILE_FLAT_ITEM | TILE_GROUND_1 | FIELDS | TILE_BLOCKING;
    case TILE_GROUND_1: return TILE_ITEM | TILE_FLAT_ITEM | TILE_GROUND_2 | FIELDS | TILE_BLOCKING;
    // The fields keep ground kind 2 under them; an emitter keeps its field.
    case TILE_FIELD_B:
        return TILE_ITEM | TILE_FLAT_ITEM | TILE_GROUND_1 | TILE_FIELD_A | TILE_EMITTER | TILE_BLOCKING;
    case TILE_FIELD_A:
        return TILE_ITEM | TILE_FLAT_ITEM | TILE_GROUND_1 | TILE_FIELD_B | TILE_EMITTER | TILE_BLOCKING;
    case TILE_EMITTER: return TILE_ITEM | TILE_FLAT_ITEM | TILE_GROUND_1 | TILE_FIELD_B | TILE_BLOCKING;
    // Reached with kind 0 when ground detail is painted. TILE_GROUND_2 is not in the set, so
    // detail can lie on ground kind 2.
    default: return TILE_ITEM | TILE_FLAT_ITEM | TILE_GROUND_1 | FIELDS | TILE_BLOCKING;
    }
}

}  // namespace

void MapGrid::brushClearTerrain(int32_t slot, int32_t row, int32_t radius) {
    if (!validStart(*this, slot, row, radius)) return;
    forEachAreaTile(*this, slot, row, radius, [&](int32_t t, int32_t r) {
        // This return skips one tile only; the walk goes on to the next. Structures and plants
        // therefore stay untouched in the middle of a cleared area.
        if ((tileFlags[t] & (TILE_ANY_STRUCTURE | TILE_PLANT)) != 0 || structureIndex[t] != 0) return;
        tileFlags[t] &= CLEAR_KEEPS;
        tileFlags2[t] &= ~TILE2_CLEARED_BY_BRUSH;
        groundDetail[t] = 0;
        reservedBytes[t] = 0;
        updatePassability(t, r);
    });
}

void MapGrid::brushPaintBlocking(int32_t slot, int32_t row, int32_t radius) {
    if (!validStart(*this, slot, row, radius)) return;
    // Stamped before the walk, so the timer starts even when every tile of the stroke is then
    // skipped.
    blockingTerrainTimer = timerStamp();
    forEachAreaTile(*this, slot, row, radius, [&](int32_t t, int32_t r) {
        // Stricter than the clear brush: a tile with TILE_ITEM is skipped as well.
        if ((tileFlags[t] & (TILE_ANY_STRUCTURE | TILE_PLANT | TILE_ITEM)) != 0 || structureIndex[t] != 0) return;
        tileFlags[t] = (tileFlags[t] & BLOCKING_KEEPS) | TILE_BLOCKING;
        tileFlags2[t] &= ~TILE2_CLEARED_BY_BRUSH;
        groundDetail[t] = 0;
        reservedBytes[t] = 0;
        updatePassability(t, r);
    });
}

// A known kind wins and the value is then ignored; only with another kind does the value choose a
// ground detail. The player is not used.
void MapGrid::brushPaintTerrain(int32_t, int32_t slot, int32_t row, int32_t radius, uint32_t kind,
                                int32_t value) {
    if (!validStart(*this, slot, row, radius)) return;
    const bool detail = !isPaintKind(kind) && isGroundDetailValue(value);
    if (!isPaintKind(kind) && !detail) return;
    if (kind == TILE_FIELD_B) fieldBTimer = timerStamp();
    bool emitters = false;
    forEachAreaTile(*this, slot, row, radius, [&](int32_t t, int32_t r) {
        // A nonzero vegIndex is a plant or a ground item, so neither is painted over.
        if ((tileFlags[t] & TILE_ANY_STRUCTURE) != 0 || structureIndex[t] != 0 || vegIndex[t] != 0) return;
        // Emitters go only on tiles that already carry field A, and clearedByPaint leaves that
        // field in place.
        if (kind == TILE_EMITTER && (tileFlags[t] & TILE_FIELD_A) == 0) return;
        if (detail) {
            if ((tileFlags[t] & TILE_FIELD_A) != 0) return;
            if (value == 2) {
                // Detail 32 is the bit 0x20, so value 2 is refused on a tile holding 32 and, by
                // the mask below, next to one.
                if ((tileFlags[t] & TILE_GROUND_1) != 0 || (groundDetail[t] & DETAIL_CLEARANCE) != 0) return;
                // neighbourMask reads its tile from this shared cursor, so slot and row must both
                // be set before the call. The cursor stays on the last tile tested.
                cursorSlot = t;
                cursorRow = r;
                if (neighbourMask(GRID_GROUND_DETAIL, DETAIL_CLEARANCE) != 0) return;
            }
            tileFlags2[t] &= ~static_cast<uint32_t>(TILE2_DETAIL_MARK);
            tileFlags[t] &= ~clearedByPaint(0);
            groundDetail[t] = static_cast<uint8_t>(value);
        } else {
            // The conflicting bits go first and the kind is set after them, which leaves the other
            // flags of the tile as they were.
            tileFlags[t] = (tileFlags[t] & ~clearedByPaint(kind)) | kind;
            groundDetail[t] = 0;
            emitters = emitters || kind == TILE_EMITTER;
        }
        updatePassability(t, r);
    });
    // The list is collected from the flags of the map, so one call after the walk serves all the
    // emitters painted.
    if (emitters) collectEmitterTiles();
}

void MapGrid::brushSetAreaMark(int32_t, int32_t slot, int32_t row, int32_t value, int32_t radius) {
    if (!validStart(*this, slot, row, radius)) return;
    if (value < AREA_MARK_VALUE_FIRST || value > AREA_MARK_VALUE_LAST) return;
    forEachAreaTile(*this, slot, row, radius, [&](int32_t t, int32_t) {
        // Other tiles keep the mark they had, also when value 8 is clearing. Value 8 stores 0 and
        // value 39 stores 31.
        if (zoneMap[t] >= 1 || (vegIndex[t] >= 1 && vegIndex[t] <= 3000))
            areaMark[t] = static_cast<uint8_t>(value - AREA_MARK_VALUE_FIRST);
    });
    gMinimap.restartRedraw(1);
}

void MapGrid::setFogAround(int32_t player, int32_t x, int32_t y, int32_t radius, int32_t mode) {
    // The whole-map modes need no tile: their callers name (0, 0), which is
    // off the diamond, and then only the whole map changes.
    const bool wholeMap = mode == FOG_REVEAL_ALL || mode == FOG_HIDE_ALL;
    const bool onMap = isDiamondTile(x, y);
    if ((!onMap && !wholeMap) || radius < 0 || radius > RADIUS_INDEX_LAST) return;
    if (mode < FOG_REVEAL || mode > FOG_HIDE_ALL) return;
    if (player < 0 || player > FOG_PLAYERS) return;
    // Player 0 stands for all four maps, 1 to 4; any other player gives a range of one.
    const int32_t first = player == 0 ? 1 : player;
    const int32_t last = player == 0 ? FOG_PLAYERS : player;
    // Counted for every mode, even a reveal that only lowers values. Without it, a sight stamp
    // laid earlier could be taken to hold where the fog has been raised.
    noteFogRaised();
    for (int32_t p = first; p <= last; ++p) {
        uint8_t* map = fogOf(p);
        if (mode == FOG_REVEAL_ALL || mode == FOG_HIDE_ALL) {
            const uint8_t whole = mode == FOG_REVEAL_ALL ? 0 : FOG_UNSEEN;
            for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) map[s] = whole;
        }
        // Only mode 341 hides the area. Mode 343 with radius index 2 fills the map with 255 and
        // then sets up to 5 tiles back to 0.
        const uint8_t area = mode == FOG_HIDE ? FOG_UNSEEN : 0;
        if (!onMap) continue;
        forEachAreaTile(*this, MapView::tileToSlot(x, y), y, radius, [&](int32_t t, int32_t) { map[t] = area; });
    }
    gGameSession.fogChanged = 1;
}

// Walks the same area three times: plants and ground items, then structures and edge detail, then
// peeps and flies.
void MapGrid::wipeArea(int32_t x, int32_t y, int32_t radius) {
    if (!isDiamondTile(x, y) || radius < 0 || radius > RADIUS_INDEX_LAST) return;
    const int32_t start = MapView::tileToSlot(x, y);
    forEachAreaTile(*this, start, y, radius, [&](int32_t t, int32_t r) {
        // Read before the removal, because the index still decides the redraw radius afterwards: 3
        // for a plant, 8 for a ground item.
        const int32_t v = vegIndex[t];
        if (v == 0) return;
        gVegetationManager.removeAtTile(t);
        gPathFinder.markRebuildArea(v < GROUND_ITEM_INDEX_BASE ? PLANT_REBUILD_RADIUS : ITEM_REBUILD_RADIUS,
                                    MapView::xOfSlot(t, r), r);
        gPathFinder.zonesDirty = 1;
    });
    forEachAreaTile(*this, start, y, radius, [&](int32_t t, int32_t r) {
        const int32_t s = structureIndex[t];
        const StructureRecord* rec = gStructureManager.structureAt(s);
        // A structure comes up once for each of its tiles in the area; a record already free or
        // dying is passed over.
        if (rec != nullptr && rec->state != OBJECT_FREE && rec->state != OBJECT_DYING)
            gStructureManager.condemnWithLinks(s);
        // Clears the one bit and keeps the rest, so 0x22 becomes 0x20. The edge shape goes with
        // it, and the ground around is marked for redrawing.
        if ((groundDetail[t] & DETAIL_EDGE) != 0) {
            groundDetail[t] = static_cast<uint8_t>(groundDetail[t] & ~DETAIL_EDGE);
            edgeShape[t] = 0;
            gPathFinder.markRebuildArea(EDGE_REBUILD_RADIUS, MapView::xOfSlot(t, r), r);
        }
    });
    forEachAreaTile(*this, start, y, radius, [&](int32_t t, int32_t) {
        // The peeps are only marked here and stay linked, so nextInCell can still be followed
        // after the state is set. The flies below are handled alike.
        int32_t p = peepCellHead[t];
        for (int32_t n = 0; p != 0 && n < CELL_LIST_LIMIT; ++n) {
            PeepRecord* peep = gPeepManager.peepInSlot(p);
            if (peep == nullptr) break;
            peep->state = PEEP_TO_DELETE;
            p = peep->nextInCell;
        }
        int32_t f = flyCellHead[t];
        for (int32_t n = 0; f != 0 && n < CELL_LIST_LIMIT; ++n) {
            FlyRecord* fly = gFlyPool.flyInSlot(f);
            if (fly == nullptr) break;
            fly->state = FLY_REMOVED;
            f = fly->nextInTile;
        }
    });
}
