/*
 * Sets up a small game world for tests by writing to the game's global managers, mostly without
 * going through play. The constructors reset those globals, so a SmallWorld comes first in a test
 * and a second one wipes the first one's world. Tile coordinates are turned into slots of the map
 * arrays, and the painting methods skip tiles outside the map's diamond. Many methods return the
 * object so that calls can be chained; those that make something return its slot, with 0 for an
 * unknown structure type.
 */
#include "support/small_world.h"

#include "app/definitions.h"
#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "gfx/animated_sprite.h"
#include "gfx/animation_defs.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace support {

SmallWorld::SmallWorld(int32_t playableSize) {
    gMapGrid.reset();
    gMapView.reset();
    gPathFinder.reset();
    gStructureManager.reset();
    gGameSession.reset();
    gFlyPool.reset();
    gVegetationManager.reset();
    gMapGrid.markRowEnds();
    // The size is set before the tables below are built, as the slot row table depends on which
    // tiles are off the map; refreshOnMap rebuilds it for the same reason.
    gMapGrid.setPlayableSize(playableSize);
    gMapView.buildTables();
    gMapView.buildSlotRowTable();
}

// The tag argument selects a world begun through the grid's own startMapPlay, in place of marking
// row ends and building the view's tables here.
SmallWorld::SmallWorld(StartedMap, int32_t playableSize) {
    gMapGrid.reset();
    gMapView.reset();
    gPathFinder.reset();
    gStructureManager.reset();
    gGameSession.reset();
    gFlyPool.reset();
    gVegetationManager.reset();
    gMapGrid.resetWorld();
    // Written after the resets and before startMapPlay, so that play starts with this size.
    gMapGrid.playableSize = playableSize;
    gMapGrid.startMapPlay();
}

int32_t SmallWorld::slot(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

// Gives a reference into the tile array without a diamond test, so the caller must pass a tile on
// the map.
uint32_t& SmallWorld::flags(int32_t x, int32_t y) { return gMapGrid.tileFlags[slot(x, y)]; }

// Adds flags and leaves those already set. It does not rebuild the slot row table; the square and
// diamond painters do that once, after their last tile.
SmallWorld& SmallWorld::flagTile(int32_t x, int32_t y, uint32_t flags, bool second) {
    if (!isDiamondTile(x, y)) return *this;
    (second ? gMapGrid.tileFlags2 : gMapGrid.tileFlags)[slot(x, y)] |= flags;
    return *this;
}

void SmallWorld::refreshOnMap(uint32_t flags) {
    if ((flags & TILE_OFF_MAP) != 0) gMapView.buildSlotRowTable();
}

// Player 0 means all four players; 1 to 4 clears the fog of that one alone.
SmallWorld& SmallWorld::seeAll(int32_t player) {
    for (int32_t p = 1; p <= 4; ++p) {
        if (player != 0 && p != player) continue;
        uint8_t* fog = gMapGrid.fogOf(p);
        for (int32_t slot = 0; slot < MAP_TILE_COUNT; ++slot) fog[slot] = 0;
    }
    return *this;
}

SmallWorld& SmallWorld::placeStructure(int32_t x, int32_t y, int32_t type, int32_t owner, int32_t* slot) {
    const StructureTypeDef* def = structureTypeDef(type);
    // An unknown type places nothing and reports slot 0, and the chain goes on.
    const int32_t placed = def != nullptr ? gMapGrid.placeStructure(owner, x, y, type, def->footprint, 0, 8, 0) : 0;
    if (slot != nullptr) *slot = placed;
    return *this;
}

SmallWorld& SmallWorld::flagSquare(int32_t x, int32_t y, int32_t size, uint32_t flags) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) flagTile(x + dx, y + dy, flags, false);
    }
    refreshOnMap(flags);
    return *this;
}

SmallWorld& SmallWorld::flagDiamond(int32_t x, int32_t y, int32_t radius, uint32_t flags) {
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        // Each row narrows with its distance from the centre: radius 2 gives rows of 1, 3, 5, 3
        // and 1 tiles, 13 in all.
        const int32_t reach = radius - (dy < 0 ? -dy : dy);
        for (int32_t dx = -reach; dx <= reach; ++dx) flagTile(x + dx, y + dy, flags, false);
    }
    refreshOnMap(flags);
    return *this;
}

// Needs no refreshOnMap, as TILE_OFF_MAP lives in the first flag array and this writes the second.
SmallWorld& SmallWorld::flag2Square(int32_t x, int32_t y, int32_t size, uint32_t flags) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) flagTile(x + dx, y + dy, flags, true);
    }
    return *this;
}

int32_t SmallWorld::build(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t placementArg) {
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr) return 0;
    const int32_t item = structureTypeToItemId(type);
    // Goes by item id only if the id leads back to the same type; otherwise building by item would
    // give another type, so the structure is placed by type.
    if (itemIdToStructureType(item) == type)
        return gMapGrid.buildStructure(owner, x, y, item, def->footprint, placementArg, -1);
    return gMapGrid.placeStructure(owner, x, y, type, def->footprint, placementArg, 0, 0);
}

// Fills the map row by row with one group per defined type, carrying x and y over from type to
// type. The result skips types without a definition, so an index in it is not a type number.
std::vector<int32_t> SmallWorld::buildEveryType(int32_t (*ownerOf)(int32_t type)) {
    std::vector<int32_t> mains;
    int32_t x = 0;
    int32_t y = 20;
    int32_t rowHeight = 0;
    for (int32_t type = 1; type <= STRUCTURE_TYPE_LAST; ++type) {
        const StructureTypeDef* def = structureTypeDef(type);
        if (def == nullptr) continue;
        // The box of the group: the main footprint and every member's.
        int32_t left = 0, top = 0, right = def->footprint > 0 ? def->footprint : 1, bottom = right;
        // Entry 0 is the main structure, already in the box. A main of footprint 3 with a member
        // of size 2 at dx = -2 gives left -2 and right 3.
        for (int32_t k = 1; k < def->groupCount && k < STRUCTURE_GROUP_ENTRIES; ++k) {
            const StructureGroupEntry& e = def->group[k];
            const StructureTypeDef* member = structureTypeDef(e.type);
            const int32_t size = member != nullptr && member->footprint > 0 ? member->footprint : 1;
            left = e.dx < left ? e.dx : left;
            top = e.dy < top ? e.dy : top;
            right = e.dx + size > right ? e.dx + size : right;
            bottom = e.dy + size > bottom ? e.dy + size : bottom;
        }
        // Two more than the box, for a free tile on either side: left -2 and right 3 give a width
        // of 7.
        const int32_t width = right - left + 2;
        const int32_t height = bottom - top + 2;
        // The box's corners on the playable map (the diamond is convex, and
        // so is its playable part).
        auto playable = [](int32_t tx, int32_t ty) {
            // The diamond test comes first because tileToSlot is meant for tiles on the diamond.
            return isDiamondTile(tx, ty) && (gMapGrid.tileFlags[MapView::tileToSlot(tx, ty)] & TILE_OFF_MAP) == 0;
        };
        auto fits = [&](int32_t bx, int32_t by) {
            return playable(bx, by) && playable(bx + width, by) && playable(bx, by + height) &&
                   playable(bx + width, by + height);
        };
        int32_t slot = 0;
        // Goes on until something is built or the map ends. A refused build moves x on by the
        // width and tries again.
        while (slot == 0 && y < MAP_SIZE) {
            while (x < MAP_SIZE && !fits(x, y)) ++x;
            if (x >= MAP_SIZE || !fits(x, y)) {
                x = 0;
                // Moves past the tallest group tried in this row; if there was none, rowHeight is
                // 0 and the search goes down one tile.
                y += rowHeight + 1;
                rowHeight = 0;
                continue;
            }
            // Shifts the main so that the box, not the main, starts one tile in: with left = -2 it
            // stands at x + 3 and its member at x + 1.
            slot = build(type, ownerOf(type), x + 1 - left, y + 1 - top);
            x += width;
            rowHeight = height > rowHeight ? height : rowHeight;
        }
        // Holds 0 when the map ran out before a place was found.
        mains.push_back(slot);
    }
    return mains;
}

// Calls the structure manager directly, where build goes through the map grid.
int32_t SmallWorld::create(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t placementArg) {
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr) return 0;
    return gStructureManager.createStructure(owner, x, y, 0, type, def->footprint, owner, placementArg);
}

// The slot is used as an index unchecked, here and in the member and part helpers that build on
// it.
StructureRecord& SmallWorld::structure(int32_t slot) { return gStructureManager.records[slot]; }

int32_t SmallWorld::member(int32_t slot, int32_t k) { return structure(slot).linkSlots[k]; }

// Parts live in one array shared by all structures; k is the structure's own part number, which
// partIndex turns into a place there.
AnimObject& SmallWorld::part(int32_t slot, int32_t k) {
    return gStructureManager.animObjects[structure(slot).partIndex[k]];
}

void SmallWorld::setPartAction(int32_t slot, int32_t k, int32_t action) {
    part(slot, k).sprite.setProperty(PROP_ACTION, action);
}

void SmallWorld::setPartFrame(int32_t slot, int32_t k, int32_t frame) {
    part(slot, k).sprite.setProperty(PROP_FRAME, frame);
}

void SmallWorld::setPartEnded(int32_t slot, int32_t k) { part(slot, k).sprite.setProperty(PROP_FINISHED, 1); }

void SmallWorld::setPartOccupants(int32_t slot, int32_t k, int32_t user, int32_t secondUser) {
    AnimObject& o = part(slot, k);
    o.userSlot = static_cast<uint16_t>(user);
    o.secondUserSlot = static_cast<uint16_t>(secondUser);
}

SmallWorld& SmallWorld::paintFieldA(int32_t x, int32_t y, int32_t size) {
    return flagSquare(x, y, size, TILE_FIELD_A);
}

SmallWorld& SmallWorld::paintEmitters(int32_t x, int32_t y, int32_t size, uint16_t variant) {
    flagSquare(x, y, size, TILE_FIELD_A | TILE_EMITTER);
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            if (isDiamondTile(x + dx, y + dy)) gMapGrid.tileVariant[slot(x + dx, y + dy)] = variant;
        }
    }
    // Runs last, once the flags and variants are on the tiles it collects.
    gMapGrid.collectEmitterTiles();
    return *this;
}

SmallWorld& SmallWorld::paintTerrain(int32_t x, int32_t y, int32_t radius, uint32_t kind, int32_t value) {
    // The brush takes both the slot and the row of its centre. A centre outside the diamond paints
    // nothing, even if the radius would reach the map.
    if (isDiamondTile(x, y)) gMapGrid.brushPaintTerrain(1, slot(x, y), y, radius, kind, value);
    return *this;
}

SmallWorld& SmallWorld::paintBlocking(int32_t x, int32_t y, int32_t radius) {
    if (isDiamondTile(x, y)) gMapGrid.brushPaintBlocking(slot(x, y), y, radius);
    return *this;
}

SmallWorld& SmallWorld::clearTerrain(int32_t x, int32_t y, int32_t radius) {
    if (isDiamondTile(x, y)) gMapGrid.brushClearTerrain(slot(x, y), y, radius);
    return *this;
}

SmallWorld& SmallWorld::stampSight(int32_t player, int32_t x, int32_t y, int32_t n) {
    gPathFinder.applySightStamp(x, y, n, player);
    return *this;
}

// Fills a record by hand at a slot the test chooses, where create and build leave the slot to the
// game. Definitions are built if the type has none yet; an unknown type, or a slot outside 1 to
// STRUCTURE_SLOTS - 1, changes nothing.
SmallWorld& SmallWorld::putStructure(int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y) {
    if (structureTypeDef(type) == nullptr) buildDefinitions();
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr || slot < 1 || slot >= STRUCTURE_SLOTS) return *this;
    StructureRecord& r = gStructureManager.records[slot];
    // Clears the whole record first, so that no field of an earlier occupant remains beside those
    // set below.
    r = StructureRecord{};
    r.definition = def;
    r.kind = static_cast<int16_t>(type);
    r.kindCopy = static_cast<int16_t>(type);
    r.state = OBJECT_LIVE;
    r.owner = static_cast<int16_t>(owner);
    r.ownerCopy = r.owner;
    // Takes the next number from the game's shared counter, so the record's serial differs from
    // those handed out before.
    r.serial = gGameMode.nextSerial++;
    r.slot = static_cast<int16_t>(slot);
    r.hitPoints = def->maxHitPoints;
    r.maxHitPoints = def->maxHitPoints;
    r.hitPercent = 100;
    r.tileX = static_cast<int16_t>(x);
    r.tileY = static_cast<int16_t>(y);
    // Cell 0 stands for a tile outside the diamond, as it does for the centre below.
    r.cell = isDiamondTile(x, y) ? SmallWorld::slot(x, y) : 0;
    // The centre as creation sets it: a load frees a record without one.
    const int32_t half = def->footprint / 2;
    r.centreX = static_cast<uint16_t>(x + half);
    r.centreY = static_cast<uint16_t>(y + half);
    r.centreCell = isDiamondTile(x + half, y + half) ? static_cast<uint32_t>(SmallWorld::slot(x + half, y + half)) : 0;
    // The first link is the structure itself, with slot and serial kept as a pair.
    r.linkSlots[0] = static_cast<uint16_t>(slot);
    r.linkSerials[0] = r.serial;
    for (int32_t dy = 0; dy < def->footprint; ++dy) {
        for (int32_t dx = 0; dx < def->footprint; ++dx) {
            if (!isDiamondTile(x + dx, y + dy)) continue;
            const int32_t s = SmallWorld::slot(x + dx, y + dy);
            // The grid must agree with the record: each tile of the footprint points back to the
            // slot and is marked solid.
            gMapGrid.structureIndex[s] = static_cast<uint16_t>(slot);
            gMapGrid.tileFlags[s] |= TILE_STRUCTURE_SOLID;
        }
    }
    return *this;
}

SmallWorld& SmallWorld::walkableSquare(int32_t x, int32_t y, int32_t size, uint16_t zone) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            if (!isDiamondTile(x + dx, y + dy)) continue;
            // Sets all eight passability bits, whatever the tile held before.
            gMapGrid.passability[slot(x + dx, y + dy)] = 0xFF;
            gMapGrid.zoneMap[slot(x + dx, y + dy)] = zone;
        }
    }
    return *this;
}

namespace {

// Builds the kinds once and returns at once if they exist. The animation definitions come first
// when they are absent or still have a capacity of 0.
void buildVegetationKinds() {
    if (VegetationManager::defOfKind(VEG_HYDROMORPHUS) != nullptr) return;
    if (animationDef(ANIM_SAMPLE_DOOR) == nullptr || animationDef(ANIM_SAMPLE_DOOR)->capacity == 0)
        buildAnimationDefinitions();
    buildVegKindDefinitions();
}

}  // namespace

int32_t SmallWorld::placePlant(int32_t kind, int32_t x, int32_t y) {
    // The kinds must exist before itemIdOfKind is asked for one.
    buildVegetationKinds();
    return gMapGrid.placeVegetationItem(x, y, VegetationManager::itemIdOfKind(kind));
}

int32_t SmallWorld::placeGroundItem(int32_t kind, int32_t x, int32_t y, int32_t parameter) {
    return gMapGrid.placeGroundItem(x, y, kind, parameter);
}

SmallWorld& SmallWorld::flyLine(int32_t type, int32_t count, int32_t x, int32_t y, int32_t z, int32_t owner) {
    if (flyTypeDef(1) == nullptr) buildFlyTypeDefinitions();
    // lastFlies_ holds only the latest line, one entry per fly in order along x.
    lastFlies_.clear();
    for (int32_t k = 0; k < count; ++k) {
        // Tiles are 8 units wide and the 4 puts the fly in the middle: x = 10 with k = 2 gives
        // 100.
        const int32_t px = (x + k) * 8 + 4;
        lastFlies_.push_back(gFlyPool.createFlyAt(owner, px, y * 8 + 4, z, type, 0));
    }
    return *this;
}

int32_t SmallWorld::placePeep(int32_t kind, int32_t x, int32_t y, int32_t owner) {
    // The position is the tile times 8, without the half tile flyLine adds: tile 10 gives 80.
    // placeRobot does the same.
    return gPeepManager.createPeep(owner, x * 8, y * 8, 8, kind);
}

int32_t SmallWorld::placeRobot(int32_t kind, int32_t x, int32_t y, int32_t owner) {
    return gPeepManager.createRobot(owner, x * 8, y * 8, 8, kind);
}

}  // namespace support
