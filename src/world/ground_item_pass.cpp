// Ground items: creation and removal, the per-tick pass with turf growing
// into a green, wrecks and rubble smoking, and the rules of flat items.
#include <cstring>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "gfx/gfx_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

// The table holds the fixed traits of the item kinds, and the functions below create, look up, age
// and remove the items held in groundItems. addGroundItem fills a free slot and leaves the item
// new; tickGroundItems turns it live on its first pass and from the next pass on updates it by
// kind. Turf, wreck and rubble have their own update steps, while flat items are checked against
// what else now stands on their tile. An item lasts as long as the map still carries its marks, so
// the map grid's flags and vegIndex must agree with the records. Removal also refreshes
// passability and marks the path zones dirty.
const GroundItemKindRow GroundItemKindTable[GROUND_ITEM_KIND_COUNT] = {
    {0, 0, 0, 0, 0, 0, 0},
    {7, 529, 16, 1, GROUND_TILE_MODE_LAYER, 5, 0},
    {7, 465, 16, 2, GROUND_TILE_MODE_LAYER, 10, 0},
    {7, 321, 16, 3, GROUND_TILE_MODE_LAYER, 50, 0},
    {7, 65, 16, 4, GROUND_TILE_MODE_LAYER, 70, 0},
    {275, 1, 32, 1, GROUND_TILE_MODE_FLAT, 0, 0},
    {536, 1, 16, 1, GROUND_TILE_MODE_FLAT, 0, 29},
    {105, 33, 1, 10, GROUND_TILE_MODE_BIG, 50, 0},
    {105, 33, 1, 10, GROUND_TILE_MODE_BIG, 50, 31},
    {105, 118, 1, 4, GROUND_TILE_MODE_BIG, 20, 0},
    {105, 1, 8, 2, GROUND_TILE_MODE_LAYER, 10, 5},
    {714, 1, 24, 1, GROUND_TILE_MODE_FLAT, 0, 0},
};

// Row 0 is a blank filler, so kind 0 gives null just as a kind beyond the table does; callers test
// for null before reading a trait.
const GroundItemKindRow* groundItemKindRow(int32_t kind) {
    return kind >= 1 && kind < GROUND_ITEM_KIND_COUNT ? &GroundItemKindTable[kind] : nullptr;
}

namespace {

// A wreck or rubble leaves when one of its tiles loses its item mark or
// takes any of these.
constexpr uint32_t BIG_ITEM_LOST_GROUND = 0xE0061448;
// A flat item goes when its tile takes a surround shape.
constexpr uint32_t FLAT_ITEM_LOST_GROUND2 = TILE2_SURROUND;
// The golf hole, whose tile counts as a full green beside turf.
constexpr int32_t GOLF_HOLE_TYPE = 115;
// Where rubble's smoke rises by its parameter 0-7: (dx, dy, height).
struct SmokeSpot {
    // dx and dy are in eighths of a tile, since updateRubble adds them to the tile number times 8;
    // 4, 4 is the middle of the item's first tile.
    int32_t dx, dy, height;
};
constexpr SmokeSpot RUBBLE_SMOKE[8] = {{4, 4, 35}, {5, 4, 35}, {4, 4, 42}, {4, 4, 42},
                                       {4, 4, 49}, {2, 4, 53}, {3, 4, 53}, {3, 4, 57}};

// The parameter's upper part counts down as turf grows: 0 to 15 gives level 4, 16 to 31 level 3,
// and 64 to 79 level 0.
int32_t turfLevelOf(int32_t parameter) { return 4 - parameter / 16; }

// A picture of an item n tiles wide takes n * n frames, one per tile, so with a footprint of 4 and
// parameter 3 the frames start 48 after the base frame.
uint32_t frameOf(const GroundItem& item) {
    const GroundItemKindRow* row = groundItemKindRow(item.kind);
    const uint32_t n = item.footprintSize;
    return n * n * item.parameter + static_cast<uint32_t>(row != nullptr ? row->baseFrame : 0);
}

}  // namespace

GroundItem* VegetationManager::groundItemInSlot(int32_t index) {
    if (index < 1 || index >= GROUND_ITEM_SLOTS) return nullptr;
    GroundItem& item = groundItems[index];
    return item.state != OBJECT_FREE ? &item : nullptr;
}

const GroundItem* VegetationManager::groundItemInSlot(int32_t index) const {
    return const_cast<VegetationManager*>(this)->groundItemInSlot(index);
}

// Both pointers are written even when the slot holds nothing, so they must not be null; an empty
// slot gives kind 0 at tile 0, 0.
int32_t VegetationManager::groundItemKindAt(int32_t index, int32_t* tileX, int32_t* tileY) const {
    const GroundItem* item = groundItemInSlot(index);
    *tileX = item != nullptr ? item->tileX : 0;
    *tileY = item != nullptr ? item->tileY : 0;
    return item != nullptr ? item->kind : 0;
}

int32_t VegetationManager::groundItemHeight(int32_t index) const {
    const GroundItem* item = groundItemInSlot(index);
    const GroundItemKindRow* row = item != nullptr ? groundItemKindRow(item->kind) : nullptr;
    return row != nullptr ? row->height : 0;
}

// Gives 0 for whatever is not turf. vegIndex is shared with plants, whose numbers lie below
// GROUND_ITEM_INDEX_BASE, so the base is taken off before the slot lookup.
int32_t VegetationManager::groundItemLevelAt(int32_t slot) const {
    if (slot <= 0 || slot >= MAP_TILE_COUNT) return 0;
    const int32_t v = gMapGrid.vegIndex[slot];
    const GroundItem* item = groundItemInSlot(v - GROUND_ITEM_INDEX_BASE);
    if (v < GROUND_ITEM_INDEX_BASE || item == nullptr || item->kind != GROUND_ITEM_TURF) return 0;
    return turfLevelOf(item->parameter);
}

// Takes the lowest free slot and returns its index, or 0 for an unknown kind, a tile off the map
// or a full pool. The map is not marked here: the caller has to set the tile flags, because the
// second pass of tickGroundItems removes an item whose tile has no item mark.
int32_t VegetationManager::addGroundItem(int32_t x, int32_t y, int32_t kind, int32_t parameter) {
    const GroundItemKindRow* row = groundItemKindRow(kind);
    if (row == nullptr || !isDiamondTile(x, y)) return 0;
    int32_t index = 0;
    for (int32_t n = 1; n < GROUND_ITEM_SLOTS && index == 0; ++n)
        if (groundItems[n].state == OBJECT_FREE) index = n;
    if (index == 0) return 0;
    GroundItem& item = groundItems[index];
    item = GroundItem{};
    item.serial = gGameMode.nextSerial++;
    item.kind = static_cast<uint16_t>(kind);
    item.state = OBJECT_NEW;
    item.footprintSize = static_cast<uint16_t>(row->footprintSize);
    item.tileX = static_cast<uint16_t>(x);
    item.tileY = static_cast<uint16_t>(y);
    item.cell = static_cast<uint32_t>(MapView::tileToSlot(x, y));
    item.parameter = static_cast<uint16_t>(parameter);
    item.frame = frameOf(item);
    item.spriteSet = static_cast<uint16_t>(row->spriteSet);
    item.spriteOriginX = static_cast<uint16_t>(gGfxManager.getSetOriginX(row->spriteSet));
    item.spriteOriginY = static_cast<uint16_t>(gGfxManager.getSetOriginY(row->spriteSet));
    if (kind == GROUND_ITEM_WRECK) {
        item.timer = static_cast<uint16_t>(gRandomTable.next() % 100 + 100);
        gPathFinder.applySightStamp(x + 4, y + 4, WRECK_SIGHT_STAMP, 0);
    }
    // The kind's update runs once at creation because it replaces the sprite origin set above and
    // fills in drawCell, which would otherwise wait for the second pass.
    if (kind == GROUND_ITEM_WRECK) updateWreck(item);
    if (kind == GROUND_ITEM_RUBBLE) updateRubble(item);
    return index;
}

// The record is cleared last, because the marks, the cell and the tile row are needed while the
// map is put right. A free slot is simply reset.
void VegetationManager::removeGroundItem(int32_t index) {
    if (index < 1 || index >= GROUND_ITEM_SLOTS) return;
    GroundItem& item = groundItems[index];
    if (item.state != OBJECT_FREE) {
        gMapGrid.removeGroundItemMarks(index);
        const int32_t cell = static_cast<int32_t>(item.cell);
        if (cell > 0 && cell < MAP_TILE_COUNT) gPathFinder.updatePassabilityAround(item.tileY, cell);
        gPathFinder.zonesDirty = 1;
    }
    item = GroundItem{};
}

// Turf grows one step, 16 off its parameter, when its four straight neighbours are far enough
// along. A neighbour that is neither turf nor the golf hole, or that lies off the map, stops it,
// so the rim of a patch stays as it is. The cell must be on the map, which tickGroundItems checks
// first.
void VegetationManager::updateTurf(GroundItem& item) {
    ++item.timer;
    int32_t ageLimit = item.timer / 100;
    if (ageLimit > 3) ageLimit = 3;
    const int32_t cell = static_cast<int32_t>(item.cell);
    // The tile's variant picks its turn within a cycle of 80 ticks, which spreads the work over
    // the patch; every 400th tick of the item's own timer is a turn as well.
    const bool turn = gGameMode.gameTick % 80 == gMapGrid.tileVariant[cell] % 80 || item.timer % 400 == 0;
    if (turn && item.parameter >= 16) {
        int32_t smallest = 1000;
        bool stopped = false;
        for (int32_t d = DIRECTION_UP; d < TILE_DIRECTION_COUNT && !stopped; d += 2) {
            const int32_t nx = item.tileX + TILE_DIRECTION_DX[d];
            const int32_t ny = item.tileY + TILE_DIRECTION_DY[d];
            if (!isDiamondTile(nx, ny)) {
                stopped = true;
                break;
            }
            const int32_t slot = MapView::tileToSlot(nx, ny);
            const int32_t v = gMapGrid.vegIndex[slot];
            int32_t count = 0;
            if (v < GROUND_ITEM_INDEX_BASE) {
                const StructureRecord& s = gStructureManager.record(gMapGrid.structureIndex[slot]);
                if (gMapGrid.structureIndex[slot] == 0 || s.kindCopy != GOLF_HOLE_TYPE) stopped = true;
                count = 3;
            } else {
                const GroundItem* other = groundItemInSlot(v - GROUND_ITEM_INDEX_BASE);
                if (other == nullptr || other->kind != GROUND_ITEM_TURF) stopped = true;
                else count = 3 - other->parameter / 16;
            }
            if (count < smallest) smallest = count;
        }
        // The weakest neighbour must be no behind this tile and no further than its age allows.
        // With parameter 50, timer 150 and a weakest neighbour at 40, the counts are 0 here, 1
        // there and an age limit of 1, so the parameter drops to 34. The low four bits are kept.
        if (!stopped && smallest <= ageLimit && smallest >= 3 - item.parameter / 16)
            item.parameter = static_cast<uint16_t>(item.parameter - 16);
    }
    item.frame = frameOf(item);
}

void VegetationManager::updateWreck(GroundItem& item) {
    item.secondSet = WRECK_SECOND_SET;
    item.spriteOriginX = item.parameter != 0 ? 76 : 69;
    item.spriteOriginY = item.parameter != 0 ? 389 : 407;
    const int32_t dx = item.tileX + 7;
    const int32_t dy = item.tileY + 7;
    item.drawCell = isDiamondTile(dx, dy) ? static_cast<uint16_t>(MapView::tileToSlot(dx, dy) & 0xFFFF) : 0;
    if (gGameSession.fogOfWar != 0)
        gPathFinder.applyStandingSightStamp(item.tileX + 4, item.tileY + 4, WRECK_SIGHT_STAMP, 0);
    if (item.timer > 0) --item.timer;
    if (item.timer != 0) return;
    // One draw decides both the wait until the next cloud, 0 to 69 ticks, and its last argument,
    // so the clouds that get 200 are followed by a wait of at most 4 ticks.
    const int32_t drawn = gRandomTable.next() % 70;
    item.timer = static_cast<uint16_t>(drawn);
    gFlyPool.spawnType71Cloud(item.tileX * 8 + 20, item.tileY * 8 + 12, 260, drawn < 5 ? 200 : 0);
}

void VegetationManager::updateRubble(GroundItem& item) {
    if (item.timer > 0) --item.timer;
    if (item.timer != 0) return;
    item.timer = static_cast<uint16_t>(gRandomTable.next() % 500);
    const SmokeSpot spot = item.parameter < 8 ? RUBBLE_SMOKE[item.parameter] : SmokeSpot{0, 0, 0};
    // For an item on tile 10, 20 with parameter 2, the puffs rise at 84, 164 and height 40.
    gFlyPool.spawnSmokePuffs(item.tileX * 8 + spot.dx, item.tileY * 8 + spot.dy, spot.height - 2, 0);
}

void VegetationManager::tickGroundItems() {
    // Counts the occupied slots as the pass meets them, including items that are removed later in
    // the same pass.
    liveGroundItemCount = 0;
    MapGrid& g = gMapGrid;
    for (int32_t n = 1; n < GROUND_ITEM_SLOTS; ++n) {
        GroundItem& item = groundItems[n];
        if (item.state == OBJECT_FREE) continue;
        gGroundItemCursor = n;
        ++liveGroundItemCount;
        if (item.state == OBJECT_NEW) {
            item.state = OBJECT_LIVE;
            continue;
        }
        if (item.state == OBJECT_DYING) {
            removeGroundItem(n);
            continue;
        }
        const GroundItemKindRow* row = groundItemKindRow(item.kind);
        const int32_t cell = static_cast<int32_t>(item.cell);
        if (row == nullptr || cell <= 0 || cell >= MAP_TILE_COUNT ||
            (g.tileFlags[cell] & (TILE_ITEM | TILE_FLAT_ITEM)) == 0) {
            removeGroundItem(n);
            continue;
        }
        if (item.kind == GROUND_ITEM_TURF) {
            updateTurf(item);
        } else if (item.kind == GROUND_ITEM_WRECK || item.kind == GROUND_ITEM_RUBBLE) {
            if (item.kind == GROUND_ITEM_WRECK) updateWreck(item);
            else updateRubble(item);
            if (gGameMode.gameTick % 10 == 0) item.animationStep = static_cast<uint16_t>((item.animationStep + 1) % 16);
            bool lost = false;
            for (int32_t dy = 0; dy < item.footprintSize && !lost; ++dy)
                for (int32_t dx = 0; dx < item.footprintSize && !lost; ++dx) {
                    if (!isDiamondTile(item.tileX + dx, item.tileY + dy)) {
                        lost = true;
                        break;
                    }
                    const uint32_t f = g.tileFlags[MapView::tileToSlot(item.tileX + dx, item.tileY + dy)];
                    // The first tile was accepted above with either mark, but here each tile of
                    // the footprint must carry the big item mark and be free of the other flags.
                    lost = (f & TILE_ITEM) == 0 || (f & BIG_ITEM_LOST_GROUND) != 0;
                }
            if (lost) {
                removeGroundItem(n);
                continue;
            }
        }
        if (row->tileMode != GROUND_TILE_MODE_FLAT) continue;
        if (g.structureIndex[cell] != 0 || (g.tileFlags2[cell] & FLAT_ITEM_LOST_GROUND2) != 0) {
            removeGroundItem(n);
            continue;
        }
        const int32_t v = g.vegIndex[cell];
        // A plant on the tile removes the flat item in the ordinary way; a vegIndex of 0 leaves it
        // alone.
        if (v >= 1 && v < GROUND_ITEM_INDEX_BASE) {
            removeGroundItem(n);
        } else if (v >= GROUND_ITEM_INDEX_BASE && v != GROUND_ITEM_INDEX_BASE + n) {
            // Another item took the tile: only this one's mark and slot go.
            g.tileFlags[cell] &= ~TILE_FLAT_ITEM;
            gPathFinder.updatePassabilityAround(item.tileY, cell);
            gPathFinder.zonesDirty = 1;
            item = GroundItem{};
        }
    }
}
