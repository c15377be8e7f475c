// The grid's side of the vegetation: the tile bits, map entries and layer
// frames of ground items, the marks of plants, and planting at a tile.
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// Ground items, plants and their area never lie outside the rows of the map.
bool squareOnDiamond(int32_t x, int32_t y, int32_t n) {
    // The first tile off the diamond settles the answer. An n of 0 runs no pass and gives true.
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx)
            if (!isDiamondTile(x + dx, y + dy)) return false;
    return true;
}

// Calls f(slot, row) on each tile of the plant walk of radius index r from
// (x, y), in the walk's order, until f returns false, the walk meets a 0x10
// tile or runs dry.
template <class F>
void walkArea(int32_t x, int32_t y, int32_t r, F f) {
    if (r < 0) return;
    // Larger indices share the walk of index 7, which keeps the AREA_COUNT lookup at 7 or below.
    if (r > 7) r = 7;
    const int32_t start = MapView::tileToSlot(x, y);
    for (int32_t n = 0; n < AREA_COUNT[r]; ++n) {
        // Tile n is counted from the start tile, not from the tile before it, so slot and row are
        // reset on each pass.
        int32_t slot = start;
        int32_t row = y;
        gMapGrid.stepToNthTile(1, n, &slot, &row, start, y);
        // A walk that ran dry answers slot 0 on row 0, a tile outside.
        if (slot <= 0 || slot >= MAP_TILE_COUNT) return;
        if ((gMapGrid.tileFlags[slot] & TILE_EDGE_OUTER) != 0) return;
        if (!f(slot, row)) return;
    }
}

// The moon plants' ids give their variant: 537-540 and 541-544 give 0-3.
int32_t variantOfMoonItem(int32_t item) {
    if (item >= 537 && item <= 540) return item - 537;
    if (item >= 541 && item <= 544) return item - 541;
    // An id outside both ranges shares variant 0 with 537 and 541.
    return 0;
}

int32_t flagOfMode(int32_t tileMode) { return tileMode == GROUND_TILE_MODE_FLAT ? TILE_FLAT_ITEM : TILE_ITEM; }

}  // namespace

// Checks the whole footprint first, then asks for the item record, and only then changes tiles. A
// return of 0 therefore leaves the grid's tile arrays as they were; otherwise the result is the
// item number.
int32_t MapGrid::placeGroundItem(int32_t x, int32_t y, int32_t kind, int32_t parameter) {
    const GroundItemKindRow* row = groundItemKindRow(kind);
    if (row == nullptr) return 0;
    const int32_t n = row->footprintSize;
    if (!squareOnDiamond(x, y, n)) return 0;
    const uint32_t f = static_cast<uint32_t>(flagOfMode(row->tileMode));
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx) {
            const uint32_t flags = tileFlags[MapView::tileToSlot(x + dx, y + dy)];
            // The mask depends on the mode. A flat item is refused on tiles with either item bit,
            // while a non-flat one is refused only by TILE_ITEM and may go on top of a flat item.
            if ((flags & (TILE_ITEM | f)) != 0) return 0;
            // A field plant needs TILE_FIELD_A or TILE_EMITTER on every tile of its footprint, so
            // one bare tile refuses it.
            if (kind == GROUND_ITEM_FIELD_PLANT && (flags & (TILE_FIELD_A | TILE_EMITTER)) == 0) return 0;
        }
    const int32_t item = gVegetationManager.addGroundItem(x, y, kind, parameter);
    if (item == 0) return 0;
    // The ground bits go under both modes. The field and emitter bits go only under a non-flat
    // item, and the field plant test above has to read them before that happens.
    uint32_t cleared = TILE_GROUND_1 | TILE_GROUND_2;
    if (row->tileMode != GROUND_TILE_MODE_FLAT) cleared |= TILE_FIELD_A | TILE_FIELD_B | TILE_EMITTER;
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx) {
            const int32_t slot = MapView::tileToSlot(x + dx, y + dy);
            tileFlags[slot] = (tileFlags[slot] & ~cleared) | f;
            groundDetail[slot] = 0;
            // Plants and ground items share vegIndex: 0 is empty, plants store their own number,
            // and items are shifted up by GROUND_ITEM_INDEX_BASE to tell them apart.
            vegIndex[slot] = static_cast<uint16_t>(GROUND_ITEM_INDEX_BASE + item);
        }
    // A separate pass, so that each passability update finds the whole footprint already marked.
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx)
            gPathFinder.updatePassabilityAround(y + dy, MapView::tileToSlot(x + dx, y + dy));
    gPathFinder.markRebuildArea(9, x, y);
    gPathFinder.zonesDirty = 1;
    groundItemPlaced = 1;
    return item;
}

// Writes the item's picture into layers 0 and 1 from its stored record, so the item must exist
// first. Flat items are skipped.
void MapGrid::stampGroundItem(int32_t item) {
    const GroundItem* g = gVegetationManager.groundItemInSlot(item);
    const GroundItemKindRow* row = g != nullptr ? groundItemKindRow(g->kind) : nullptr;
    if (row == nullptr || row->tileMode == GROUND_TILE_MODE_FLAT) return;
    const int32_t n = g->footprintSize;
    // Sizes outside 1 to SQUARE_MAX_SIZE are dropped before they are used to look up square
    // entries.
    if (n < 1 || n > SQUARE_MAX_SIZE) return;
    const int32_t count = n * n;
    for (int32_t i = 0; i < count; ++i) {
        const SquareEntry& e = squareEntry(i, n);
        const int32_t x = g->tileX + e.dx;
        const int32_t y = g->tileY + e.dy;
        // A tile off the map is skipped and the rest of the item is still drawn.
        if (!isDiamondTile(x, y)) continue;
        const int32_t slot = MapView::tileToSlot(x, y);
        // The map's rotation picks the column that says which piece of the picture falls on this
        // tile. With a first frame of 100 and an order of 2, the tile shows frame 102.
        spriteLayers[0].frame[slot] = static_cast<uint16_t>(g->frame + static_cast<uint32_t>(e.order[rotationColumn(rotation)]));
        spriteLayers[0].set[slot] = static_cast<uint8_t>(g->spriteSet);
        spriteLayers[1].frame[slot] = 1;
        spriteLayers[1].set[slot] = 20;
    }
}

// Position and footprint come from the item's record, so this must run while the record can still
// be found.
void MapGrid::removeGroundItemMarks(int32_t item) {
    const GroundItem* g = gVegetationManager.groundItemInSlot(item);
    if (g == nullptr) return;
    const int32_t n = g->footprintSize;
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx) {
            if (!isDiamondTile(g->tileX + dx, g->tileY + dy)) continue;
            const int32_t slot = MapView::tileToSlot(g->tileX + dx, g->tileY + dy);
            tileFlags[slot] &= ~(TILE_ITEM | TILE_FLAT_ITEM);
            // Only an entry that still names the item: whatever took the
            // tile since keeps its own.
            if (vegIndex[slot] == GROUND_ITEM_INDEX_BASE + item) vegIndex[slot] = 0;
        }
}

// Paints a kind's picture into layer 3 without creating a record or touching tile bits or
// vegIndex. The tiles are all tested before the first is written, so a blocked tile leaves nothing
// half painted.
void MapGrid::paintGroundItemLayer(int32_t x, int32_t y, int32_t kind, int32_t variant) {
    const GroundItemKindRow* row = groundItemKindRow(kind);
    // The layer keeps the sprite set in one byte, so a larger number is refused instead of being
    // cut short.
    if (row == nullptr || row->spriteSet > 255) return;
    const int32_t n = row->footprintSize;
    if (!squareOnDiamond(x, y, n)) return;
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx) {
            const int32_t slot = MapView::tileToSlot(x + dx, y + dy);
            if ((tileFlags[slot] & (TILE_EDGE_OUTER | TILE_EDGE_INNER | TILE_ITEM | TILE_STRUCTURE_SOLID)) != 0) return;
            // This range holds plant numbers. Ground item entries lie above it and do not block
            // here; non-flat items are caught by TILE_ITEM.
            if (vegIndex[slot] >= 1 && vegIndex[slot] < GROUND_ITEM_INDEX_BASE) return;
        }
    // Each variant takes n * n frames in a row. A 2 by 2 kind with baseFrame 40 and variant 3
    // starts at 4 * 3 + 40 = 52.
    const int32_t base = n * n * variant + row->baseFrame;
    for (int32_t i = 0; i < n * n; ++i) {
        const SquareEntry& e = squareEntry(i, n);
        const int32_t slot = MapView::tileToSlot(x + e.dx, y + e.dy);
        spriteLayers[3].frame[slot] = static_cast<uint16_t>(base + e.order[rotationColumn(rotation)]);
        spriteLayers[3].set[slot] = static_cast<uint8_t>(row->spriteSet);
    }
}

// Reads the tile and footprint from the plant's record, so the record must still hold them when
// this is called.
void MapGrid::removePlantMarks(int32_t plant) {
    if (plant < 1 || plant >= VEG_RECORD_SLOTS) return;
    const VegRecord& r = gVegetationManager.records[plant];
    if (r.cell <= 0 || r.cell >= MAP_TILE_COUNT) return;
    // The entry is emptied only while it still names this plant.
    if (vegIndex[r.cell] == plant) vegIndex[r.cell] = 0;
    tileFlags[r.cell] &= ~(TILE_PLANT | TILE_PLANT_LOW);
    const int32_t n = r.footprintSize;
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx)
            if (isDiamondTile(r.tileX + dx, r.tileY + dy))
                tileFlags[MapView::tileToSlot(r.tileX + dx, r.tileY + dy)] &= ~TILE_PLANT_AREA;
}

// Sets TILE_PLANT_AREA around the plant when clear is 0 and removes it otherwise. The path finder
// is told of the area in both cases.
void MapGrid::markPlantArea(int32_t plant, int32_t clear) {
    if (plant < 1 || plant >= VEG_RECORD_SLOTS) return;
    const VegRecord& r = gVegetationManager.records[plant];
    if (!isDiamondTile(r.tileX, r.tileY)) return;
    walkArea(r.tileX, r.tileY, VegetationManager::plantAreaRadius(r), [&](int32_t slot, int32_t) {
        // Field tiles keep their area bit as it is, but the walk goes on past them.
        if ((tileFlags[slot] & TILE_FIELD_A) == 0) {
            if (clear != 0) tileFlags[slot] &= ~TILE_PLANT_AREA;
            else tileFlags[slot] |= TILE_PLANT_AREA;
        }
        return true;
    });
    gPathFinder.markRebuildArea(7, r.tileX, r.tileY);
}

namespace {

// Planting in both forms: `placing` for commands and flies, else spreading.
int32_t plantAt(int32_t x, int32_t y, int32_t item, bool placing) {
    const int32_t kind = VegetationManager::kindOfItemId(item);
    const VegKindDef* def = VegetationManager::defOfKind(kind);
    // No kind for the item, or a start tile off the map: nothing is planted.
    if (def == nullptr || !isDiamondTile(x, y)) return 0;
    MapGrid& g = gMapGrid;
    const int32_t cell = MapView::tileToSlot(x, y);
    const uint32_t flags = g.tileFlags[cell];
    // Placing on a field tile skips the TILE_NOT_FREE_FOR_PLANT test, though the area walk below
    // can still refuse it. Spreading never gets this exemption.
    const bool fieldA = placing && (flags & TILE_FIELD_A) != 0;
    if (!fieldA && (flags & TILE_NOT_FREE_FOR_PLANT) != 0) return 0;
    const int32_t r = VegetationManager::footprintOfKind(kind, 3);
    bool free = true;
    // One tile with a structure, an item or a vegIndex entry ends the walk and refuses the plant.
    // A walk that stops early at the map's edge leaves free true, so a plant may stand near the
    // edge.
    walkArea(x, y, r, [&](int32_t slot, int32_t) {
        if ((g.tileFlags[slot] & (TILE_ANY_STRUCTURE | TILE_ITEM)) != 0 || g.vegIndex[slot] != 0) free = false;
        return free;
    });
    if (!free) return 0;
    // Item 543 placed by command gets variant 543 - 541 = 2. A spreading plant starts with variant
    // 0 and stage 0.
    const int32_t variant = placing ? variantOfMoonItem(item) : 0;
    const int32_t stage = placing ? def->initialStage : 0;
    const int32_t plant = gVegetationManager.createRecord(x, y, kind, r, 0, variant, stage);
    if (plant == 0) return 0;
    g.tileFlags[cell] &= ~(TILE_ITEM | TILE_FLAT_ITEM);
    g.vegIndex[cell] = static_cast<uint16_t>(plant);
    // A walkableMark of 0 gives TILE_PLANT and a marked area; other kinds get TILE_PLANT_LOW and
    // no area. Marking the area reads the record, so it has to follow createRecord.
    if (def->walkableMark == 0) {
        g.tileFlags[cell] |= TILE_PLANT;
        g.markPlantArea(plant, 0);
    } else {
        g.tileFlags[cell] |= TILE_PLANT_LOW;
    }
    // Comes after the plant bits are set, so the update works from the new state of the tile.
    gPathFinder.updatePassabilityAround(y, cell);
    gPathFinder.zonesDirty = 1;
    return plant;
}

}  // namespace

int32_t MapGrid::placeVegetationItem(int32_t x, int32_t y, int32_t item) { return plantAt(x, y, item, true); }

int32_t MapGrid::spawnVegetation(int32_t x, int32_t y, int32_t item) { return plantAt(x, y, item, false); }
