// The rebuild passes: the ground sprites of the marked tiles of the pending
// rows follow the flags and codes once a tick, the map editor turns painted
// terrain into edge, interior and block codes once the player stops
// painting, and the see-through marks of the blocking terrain in front of
// structures are renewed now and then.
#include "app/game_mode.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/rebuild_frames.h"
#include "world/structure_grid_helpers.h"
#include "world/vegetation_manager.h"

using namespace structure_grid;

namespace {

constexpr int32_t EDITOR_STATE = 12;
constexpr uint32_t EDITOR_PASS_DELAY_MS = 2000;
constexpr int32_t BLOCKING_BRUSH_CURSOR = 484;
constexpr int32_t FIELD_B_BRUSH_CURSOR = 26;
// Counted in calls of rescanOccupiedTiles, not in milliseconds.
constexpr int32_t RESCAN_PERIOD = 200;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr uint32_t TILE2_RESTAMP_CLEARS = 0x3C0 | 0x800;
constexpr uint8_t DETAIL_EDGE = 0x2;
constexpr uint8_t DETAIL_CLEARANCE = 0x20;
constexpr uint32_t PAINTED_FIELDS = TILE_FIELD_A | TILE_FIELD_B;
constexpr int32_t FIELD_BLOCK_SIZE_LARGEST = 4;

// The range kept by the path finder may run past the map at either end, so both ends are clamped
// before they index a row table. When the last row comes out below the first, the sweeps over the
// range do nothing.
int32_t firstPendingRow() {
    const int32_t first = gPathFinder.rebuildRowFirst;
    return first < 0 ? 0 : first;
}
int32_t lastPendingRow() {
    const int32_t last = gPathFinder.rebuildRowLast;
    return last >= MAP_ROWS ? MAP_ROWS - 1 : last;
}

// Every tile of the pending rows in slot order: (slot, x, row), with the
// neighbourhood cursor on the tile.
template <typename Visit>
void forEachPendingTile(MapGrid& g, Visit visit) {
    // Both ends are read once, before the first visit. Rows that a visit adds to the pending range
    // are therefore left to the next sweep, which reads the range afresh.
    const int32_t last = lastPendingRow();
    for (int32_t y = firstPendingRow(); y <= last; ++y) {
        const int32_t first = MapView::firstSlotOfRow(y);
        const int32_t x0 = MapView::firstXOfRow(y);
        // neighbourMask is given no tile; it works from these cursor fields, so they have to be
        // set before each visit.
        g.cursorRow = y;
        for (int32_t c = 0; c < g.rowWidth[y]; ++c) {
            g.cursorSlot = first + c;
            g.cursorColumn = c;
            visit(first + c, x0 + c, y);
        }
    }
}

// The order of tile (c, r) in a 9 x 9 square in rotation 0.
struct Order9 {
    // Entries of the square are numbered row by row, so tile (2, 1) reads entry 1 * 9 + 2 = 11.
    const MapGrid& g;
    int32_t operator()(int32_t c, int32_t r) const { return g.squareEntry(r * 9 + c, 9).order[0]; }
};

// Where a tile of a block code sits in its block: (dx, dy) from the top-left.
bool blockPlace(const MapGrid& g, uint16_t code, int32_t* dx, int32_t* dy) {
    const int32_t size = blockCodeSize(code);
    const int32_t order = blockCodeOrder(code);
    // The order is checked against the size too: a block of size 3 has the orders 0 to 8, so order
    // 9 is refused. On a refusal dx and dy stay unwritten, and the caller must not use them.
    if (size < 1 || size > BLOCK_SIZE_MAX || order >= size * size) return false;
    g.findSquareEntryByOrder(order, size, dx, dy);
    return true;
}

bool isLive(const StructureRecord* r) { return r != nullptr && r->state != OBJECT_FREE; }

// A structure of the type on the tile, by either of its indices.
bool holdsType(const MapGrid& g, int32_t slot, int32_t type) {
    const StructureRecord* network = structureOf(g.networkStructureIndex[slot]);
    const StructureRecord* plain = structureOf(g.structureIndex[slot]);
    return (isLive(network) && network->type() == type) || (isLive(plain) && plain->type() == type);
}

}  // namespace

// Each call spends one of the runs counted in restampPending and one count of each marked tile's
// rebuildMark, so a mark of 2 keeps a tile in for two runs. The first sweep wipes the marked
// tiles; the second gives each its ground by the first case that applies: structure, item, ground
// kind, emitter, painted or blocking terrain, edge, surround, plain ground.
void MapGrid::restampStructures() {
    if (restampPending <= 0) return;
    --restampPending;
    forEachPendingTile(*this, [&](int32_t t, int32_t, int32_t) {
        if ((tileFlags[t] & TILE_OFF_MAP) != 0 || rebuildMark[t] == 0) return;
        // The wipe is finished for all rows before anything is stamped. In a single sweep, a stamp
        // that reaches a later tile would have its work there cleared again.
        tileFlags2[t] &= ~TILE2_RESTAMP_CLEARS;
        markerHead[t] = 0;
    });
    const Order9 order9{*this};
    forEachPendingTile(*this, [&](int32_t t, int32_t x, int32_t y) {
        if ((tileFlags[t] & TILE_OFF_MAP) != 0 || rebuildMark[t] == 0) return;
        // Lowered before the early returns below, so that each marked tile on the map pays for
        // this run whichever case it takes.
        --rebuildMark[t];
        const uint32_t f = tileFlags[t];
        const uint16_t v = tileVariant[t];
        if (structureIndex[t] != 0) {
            const StructureRecord* r = structureOf(structureIndex[t]);
            // A structure has several tiles but is stamped only when the sweep reaches its own
            // cell, so it is done once per run. If that cell is not marked, its other marked tiles
            // are left as they are.
            if (isLive(r) && r->cell == t) stampStructure(structureIndex[t]);
            return;
        }
        if ((f & (TILE_ITEM | TILE_FLAT_ITEM)) != 0) {
            if (vegIndex[t] < GROUND_ITEM_INDEX_BASE) {
                setTileSprites(t, SET_ITEM_GROUND, itemGroundFrame(v), SET_GROUND_UNDERLAY, 1);
                return;
            }
            // From the base on, the difference is the slot of a ground item. If the slot gives no
            // item, or its kind has no row, the tile goes on to the ground cases below, just as it
            // does under a flat item.
            const int32_t item = vegIndex[t] - GROUND_ITEM_INDEX_BASE;
            const GroundItem* g = gVegetationManager.groundItemInSlot(item);
            const GroundItemKindRow* row = g != nullptr ? groundItemKindRow(g->kind) : nullptr;
            // A flat item lies over its ground; the others are stamped
            // once, from their own tile, over their whole square.
            if (row != nullptr && row->tileMode != GROUND_TILE_MODE_FLAT) {
                if (static_cast<int32_t>(g->cell) == t) stampGroundItem(item);
                return;
            }
        } else if ((f & (TILE_GROUND_1 | TILE_GROUND_2)) != 0) {
            const int32_t frame = (f & TILE_GROUND_1) != 0 ? groundKind1Frame(v) : groundKind2Frame(v);
            setTileSprites(t, SET_GROUND_KINDS, frame, SET_GROUND_UNDERLAY, 1);
            return;
        } else if ((f & TILE_EMITTER) != 0) {
            setTileSprites(t, SET_FIELD_A_INNER, 1, SET_GROUND_UNDERLAY, 1);
            return;
        }
        const int32_t shape = static_cast<int32_t>((tileFlags2[t] & TILE2_SURROUND) >> TILE2_SURROUND_SHIFT);
        if ((f & (PAINTED_FIELDS | TILE_BLOCKING)) != 0) {
            // Left for the terrain pass.
            setTileSprites(t, 0, 0, SET_GROUND_UNDERLAY, 1);
        } else if ((groundDetail[t] & DETAIL_EDGE) != 0 && shape == 0) {
            setTileSprites(t, SET_EDGE_SHAPES, edgeShapeFrame(edgeShape[t], v), SET_GROUND_UNDERLAY, 1);
        } else if (shape != 0) {
            const int32_t column = x - MapView::firstXOfRow(y);
            int32_t set = SET_SURROUND_PLAIN;
            bool corridor = false;
            // Every second direction is tried, and the search ends at the first corridor found. A
            // negative slot means there is no tile on that side.
            for (int32_t d = DIRECTION_UP; d < TILE_DIRECTION_COUNT && !corridor; d += 2) {
                const int32_t n = tileSlot(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d]);
                corridor = n >= 0 && holdsType(*this, n, TYPE_CORRIDOR);
            }
            // Damage wins over a corridor neighbour, and a corridor neighbour wins over the
            // owner's landing state; the later cases are not even looked at.
            if (damageMark[t] != 0) {
                set = SET_SURROUND_DAMAGED;
            } else if (corridor) {
                // Beside a corridor, one tile in three along a row takes the corridor set, which
                // gives diagonal stripes: (4, 7) has remainders 1 and 1 and takes it, (4, 8) has 1
                // and 2 and stays plain.
                set = x % 3 == y % 3 ? SET_SURROUND_CORRIDOR : SET_SURROUND_PLAIN;
            } else {
                const PlayerRecord* owner = gGameSession.player(surroundOwner[t]);
                if (owner != nullptr && owner->landingWord != 0) set = SET_SURROUND_LANDING;
            }
            setTileSprites(t, set, surroundFrame(shape, column, y), SET_GROUND_UNDERLAY, 1);
        } else {
            setTileSprites(t, SET_PLAIN_GROUND, plainGroundFrame(x, y, rotation, order9), SET_GROUND_UNDERLAY, 1);
        }
    });
}

// Draws the painted and blocking terrain from terrainCode; it writes no codes itself, so the code
// passes have to run first for a change to show. A run is spent from terrainPending even when no
// rows are pending.
void MapGrid::rebuildTerrainSprites() {
    if (terrainPending <= 0) return;
    --terrainPending;
    if (gPathFinder.hasRebuildRows() == 0) return;
    const int32_t column = rotationColumn(rotation);
    forEachPendingTile(*this, [&](int32_t t, int32_t, int32_t) {
        const uint32_t f = tileFlags[t];
        // Tiles are chosen by an empty first layer, not by rebuildMark: one that already has a
        // frame there keeps it.
        if ((f & TILE_OFF_MAP) != 0 || spriteLayers[0].frame[t] != 0) return;
        const uint16_t code = terrainCode[t];
        const uint16_t v = tileVariant[t];
        if ((f & TILE_BLOCKING) != 0) {
            // A code that no block can have draws nothing.
            int32_t dx = 0;
            int32_t dy = 0;
            if (!blockPlace(*this, code, &dx, &dy)) return;
            const int32_t size = blockCodeSize(code);
            // The code holds the tile's order for rotation 0. Going back to its place in the block
            // and reading the column of the current rotation lets the map turn without new codes.
            // In a block of size 3, place (2, 1) is entry 5, and rotation 4 reads its column 2.
            const int32_t order = squareEntry(dy * size + dx, size).order[column];
            setTileSprites(t, SET_BLOCKS, blockFrame(size, blockCodeVariant(code), order), SET_GROUND_UNDERLAY, 1);
        } else if ((f & TILE_FIELD_A) != 0) {
            int32_t frame = 0;
            if ((code & FIELD_KIND_BITS) == FIELD_EDGE) {
                if ((code & FIELD_LINE) != 0) {
                    frame = fieldALineFrame(v);
                } else {
                    const uint8_t same = neighbourMask(GRID_TILE_FLAGS, TILE_FIELD_A | TILE_ITEM);
                    const uint8_t detail = neighbourMask(GRID_GROUND_DETAIL, DETAIL_CLEARANCE);
                    // A neighbour counts as open when it is missing from the first mask or has the
                    // clearance detail, even if it is field itself. The cast cuts the promoted
                    // complement back to eight bits: 0xFE becomes 0x01.
                    frame = fieldAEdgeFrame(static_cast<uint8_t>(~same | detail), v);
                }
            }
            // Frame 0 stands for no edge picture. It covers the tiles that are not coded as an
            // edge as well as an edge whose neighbours give no frame.
            if (frame != 0) setTileSprites(t, SET_FIELD_A_EDGES, frame, SET_GROUND_UNDERLAY, 1);
            else setTileSprites(t, SET_FIELD_A_INNER, 1, SET_GROUND_UNDERLAY, 1);
        } else if ((f & TILE_FIELD_B) != 0) {
            const int32_t size = fieldBlockSize(code);
            int32_t frame = 0;
            if (size != 0) {
                // Unlike a blocking code, a field code keeps the place in the block row by row, so
                // it indexes the square table directly.
                const int32_t order = squareEntry(fieldCodeIndex(code), size).order[column];
                frame = fieldBBlockFrame(size, fieldCodeVariant(code), order);
            } else {
                const bool edge = (code & FIELD_KIND_BITS) == FIELD_EDGE;
                const uint8_t same = neighbourMask(GRID_TILE_FLAGS, TILE_FIELD_B);
                // A tile coded as an edge still gets the inner picture when its only gaps lie
                // outside EDGE_NEIGHBOUR_BITS.
                frame = fieldBEdgeFrame(edge && (~same & EDGE_NEIGHBOUR_BITS) != 0, v);
            }
            setTileSprites(t, SET_FIELD_B, frame, SET_GROUND_UNDERLAY, 1);
        }
    });
}

// Works in three steps: code the marked tiles of the kind as edge, interior or may-join; gather
// may-join tiles into blocks; turn the leftovers into interior. FIELD_MAY_JOIN is thus a working
// value that does not outlast the call in the pending rows. Any other kind is ignored.
void MapGrid::rebuildTerrainKindSprites(uint32_t kind) {
    if (kind != TILE_FIELD_A && kind != TILE_FIELD_B) return;
    forEachPendingTile(*this, [&](int32_t t, int32_t x, int32_t y) {
        const uint32_t f = tileFlags[t];
        if (rebuildMark[t] == 0 || (f & TILE_OFF_MAP) != 0 || (f & kind) == 0) return;
        // Emitter tiles keep their code; restampStructures has a sprite of its own for them.
        if (kind == TILE_FIELD_A && (f & TILE_EMITTER) != 0) return;
        const uint8_t m = neighbourMask(GRID_TILE_FLAGS, kind);
        uint16_t code = 0;
        // A mask of 255 means that all eight neighbours are of the kind; one gap makes the tile an
        // edge. Among the enclosed tiles, a variant whose low six bits are 0, such as 64, stays
        // single, while 65 may join a block.
        if (m < 255) code = static_cast<uint16_t>(FIELD_EDGE | (isFieldLine(m) ? FIELD_LINE : 0));
        else code = (tileVariant[t] & 63) != 0 ? FIELD_MAY_JOIN : FIELD_INTERIOR;
        if (code == terrainCode[t]) return;
        terrainCode[t] = code;
        gPathFinder.markRebuildArea(1, x, y);
    });
    // The interior tiles that may join a block take the largest block that
    // has them at its top-left corner, then the rest stay interior.
    for (int32_t n = FIELD_BLOCK_SIZE_LARGEST; n >= 2; --n) {
        const uint16_t blockKind = n == 4 ? FIELD_BLOCK_4 : n == 3 ? FIELD_BLOCK_3 : FIELD_BLOCK_2;
        forEachPendingTile(*this, [&](int32_t t, int32_t x, int32_t y) {
            if (terrainCode[t] != FIELD_MAY_JOIN) return;
            for (int32_t i = 0; i < n * n; ++i) {
                const int32_t s = tileSlot(x + i % n, y + i / n);
                if (s < 0 || terrainCode[s] != FIELD_MAY_JOIN) return;
            }
            // The top-left tile's variant goes into the codes of the whole block, so that its
            // tiles draw parts of the same picture. The place lies from bit 6 and the variant from
            // bit 12: in a block of 3, i = 5 is tile (x + 2, y + 1), and with variant 2 it adds
            // 0x140 and 0x2000 to the block kind.
            const int32_t variant = tileVariant[t] & 15;
            for (int32_t i = 0; i < n * n; ++i)
                terrainCode[tileSlot(x + i % n, y + i / n)] = static_cast<uint16_t>(blockKind | (i << 6) | (variant << 12));
        });
    }
    forEachPendingTile(*this, [&](int32_t t, int32_t, int32_t) {
        if (terrainCode[t] == FIELD_MAY_JOIN) terrainCode[t] = FIELD_INTERIOR;
    });
}

// Wipes the codes of the marked blocking tiles and covers them with square blocks again, largest
// first. The argument decides only whether the editor's timer is started; the blocks are laid in
// either case.
void MapGrid::rebuildBlockingTerrainSprites(int32_t full) {
    const int32_t firstRow = firstPendingRow();
    const int32_t lastRow = lastPendingRow();
    // An empty range has to leave here, because lastRow may then be negative and it indexes
    // rowWidth below.
    if (firstRow > lastRow) return;
    if (firstRow == 0 && lastRow == MAP_ROWS - 1) full = 1;
    bool cleared = false;
    forEachPendingTile(*this, [&](int32_t t, int32_t, int32_t) {
        if (rebuildMark[t] == 0 || (tileFlags[t] & TILE_BLOCKING) == 0) return;
        terrainCode[t] = 0;
        cleared = true;
    });
    // A local pass leaves the blocks to a full one after the delay.
    if (cleared && full == 0) {
        const uint32_t now = platform::nowMs();
        // Zero means that the timer is not running, so a clock reading of exactly 0 is stored as
        // 1.
        blockingTerrainTimer = now != 0 ? now : 1;
    }
    const int32_t firstSlot = MapView::firstSlotOfRow(firstRow);
    const int32_t lastSlot = MapView::firstSlotOfRow(lastRow) + rowWidth[lastRow] - 1;
    // A blocking tile with code 0 belongs to no block yet. The tile need not be marked: an
    // unmarked one with code 0 may be taken into a block too.
    auto freeBlocking = [&](int32_t s) {
        return s >= 0 && (tileFlags[s] & TILE_BLOCKING) != 0 && terrainCode[s] == 0;
    };
    // Each size is tried with t as the bottom-right corner, going backwards from the last slot,
    // while y follows t up the rows. The final round with n = 1 takes every marked tile that is
    // still free, so none is left without a block.
    for (int32_t n = BLOCK_SIZE_MAX; n >= 1; --n) {
        int32_t y = lastRow;
        for (int32_t t = lastSlot; t >= firstSlot; --t) {
            while (t < MapView::firstSlotOfRow(y)) --y;
            if (rebuildMark[t] == 0 || !freeBlocking(t)) continue;
            const int32_t x = MapView::xOfSlot(t, y);
            bool fits = true;
            for (int32_t i = 0; i < n * n && fits; ++i) fits = freeBlocking(tileSlot(x - i % n, y - i / n));
            if (!fits) continue;
            const uint16_t corner = tileVariant[t];
            // Where n is above 4, the corner's variant picks a size from 5 to n. With n = 6, a
            // corner of 0x35 gives 5 + 3 % 2 = 6 and 0x25 gives 5 + 2 % 2 = 5. The result never
            // exceeds n, so the block stays inside the square just tested, and tiles it leaves out
            // remain free.
            const int32_t size = n > 4 ? 5 + (corner >> 4) % (n - 4) : n;
            const int32_t variant = corner & blockVariantMask(size);
            // The smaller block keeps the bottom-right corner: x = 10 and size 3 give left = 8.
            const int32_t left = x - size + 1;
            const int32_t top = y - size + 1;
            for (int32_t i = 0; i < size * size; ++i) {
                const SquareEntry& e = squareEntry(i, size);
                terrainCode[tileSlot(left + e.dx, top + e.dy)] = blockCode(e.order[0], size, variant);
            }
        }
    }
}

void MapGrid::tickEditorRebuilds() {
    const int32_t cursor = gInGameInterface.commandMode;
    if (gGameMode.state == EDITOR_STATE) {
        const uint32_t now = platform::nowMs();
        // A pass starts once the delay is over or as soon as the brush is put down, seen as a
        // change from the cursor of the previous call. The unsigned difference stays right when
        // the millisecond clock wraps.
        if (blockingTerrainTimer != 0 &&
            (now - blockingTerrainTimer >= EDITOR_PASS_DELAY_MS ||
             (lastEditorCursor == BLOCKING_BRUSH_CURSOR && cursor != BLOCKING_BRUSH_CURSOR))) {
            // The pass looks only at marked tiles in pending rows, so the rebuild is requested
            // before it.
            requestRebuild();
            rebuildBlockingTerrainSprites(1);
            blockingTerrainTimer = 0;
        }
        if (fieldBTimer != 0 && (now - fieldBTimer >= EDITOR_PASS_DELAY_MS ||
                                 (lastEditorCursor == FIELD_B_BRUSH_CURSOR && cursor != FIELD_B_BRUSH_CURSOR))) {
            requestRebuild();
            rebuildTerrainKindSprites(TILE_FIELD_B);
            fieldBTimer = 0;
        }
    }
    lastEditorCursor = cursor;
    if (groundItemPlaced != 0) {
        groundItemPlaced = 0;
        if (gGameMode.state == EDITOR_STATE) {
            rebuildTerrainKindSprites(TILE_FIELD_A);
            rebuildTerrainKindSprites(TILE_FIELD_B);
            rebuildBlockingTerrainSprites(0);
        }
        // The code passes above leave rebuildMark untouched, so the restamp asked for here still
        // finds the same tiles marked.
        restampPending = 1;
    }
}

// A request waits until the countdown runs out, and the countdown starts again even if there was
// none. After a scan, the next one can come at the 200th call; force makes it happen in this call.
void MapGrid::rescanOccupiedTiles(int32_t force) {
    if (force != 0) {
        rescanRequest = 1;
        rescanCountdown = 0;
    }
    if (rescanCountdown > 0) --rescanCountdown;
    if (rescanCountdown > 0) return;
    rescanCountdown = RESCAN_PERIOD;
    if (rescanRequest == 0) return;
    rescanRequest = 0;
    // All marks are dropped first and set anew from the structures that stand now; otherwise the
    // marks of a removed structure would stay.
    for (uint32_t& f : tileFlags2) f &= ~TILE2_SEE_THROUGH;
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t first = MapView::firstSlotOfRow(y);
        const int32_t x0 = MapView::firstXOfRow(y);
        for (int32_t c = 0; c < rowWidth[y]; ++c) {
            const uint32_t f = tileFlags[first + c];
            if ((f & TILE_ANY_STRUCTURE) != 0 && (f & TILE_OFF_MAP) == 0) markBlocksInFrontOfTile(x0 + c, y);
        }
    }
}
