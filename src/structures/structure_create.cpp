// Creating a structure record: a free slot, the shared serial, the type's
// sprites and values, one draw of the random table, its parts, then the
// type's own set-up (structure_setup.cpp).
#include "app/game_mode.h"
#include "app/random_table.h"
#include "gfx/animated_sprite.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t CORRIDOR = 93;
constexpr int32_t REVEAL_KIND_HIDDEN = 2;
constexpr int32_t SIGHT_RADIUS = 18;

// The footprint's four corners on the diamond: the whole square is then on it.
bool footprintOnMap(int32_t x, int32_t y, int32_t footprint) {
    const int32_t far = footprint > 1 ? footprint - 1 : 0;
    return isDiamondTile(x, y) && isDiamondTile(x + far, y) && isDiamondTile(x, y + far) &&
           isDiamondTile(x + far, y + far);
}

}  // namespace

int32_t StructureManager::createStructure(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t type,
                                          int32_t footprint, int32_t, int32_t placementArg,
                                          StructureAppearance appearance) {
    if (type == CORRIDOR && STRUCTURE_SLOTS - liveCount < CORRIDOR_FREE_SLOTS) return 0;
    // A record the load check would free is never made: a type of no
    // definition, an owner outside 0-4, a footprint off the map.
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr || owner < 0 || owner >= STRUCTURE_PLAYERS || footprint < 0 ||
        !footprintOnMap(x, y, footprint)) {
        return 0;
    }
    int32_t slot = 0;
    for (int32_t s = 1; s < STRUCTURE_SLOTS && slot == 0; ++s)
        if (records[s].state == STRUCTURE_FREE) slot = s;
    if (slot == 0) return 0;
    if (slot >= slotBound) slotBound = slot + 1;

    StructureRecord& r = records[slot];
    r = StructureRecord{};
    r.serial = gGameMode.nextSerial++;
    r.slot = static_cast<int16_t>(slot);
    r.createdTick = static_cast<uint32_t>(gGameMode.gameTick);
    r.tileX = static_cast<int16_t>(x);
    r.tileY = static_cast<int16_t>(y);
    r.state = STRUCTURE_NEW;
    r.owner = static_cast<int16_t>(owner);
    r.ownerCopy = r.owner;
    r.cell = MapView::tileToSlot(x, y);
    r.pixelX = static_cast<int16_t>(8 * x);
    r.pixelY = static_cast<int16_t>(8 * y);
    r.height = static_cast<int16_t>(z);

    r.sprite.setProperty(PROP_DEFINITION, static_cast<int32_t>(def->animation));
    r.sprite2.setProperty(PROP_DEFINITION, static_cast<int32_t>(def->animation2));
    // The third sprite is bound only after a load; it starts as a load
    // leaves it, so that a saved and reloaded record is the record saved.
    r.sprite3.setProperty(PROP_REBIND, static_cast<int32_t>(def->animation3));
    r.definition = def;
    r.type() = static_cast<int16_t>(type);
    r.typeCopy() = r.type();

    r.switchedOn = 1;
    r.operating = 0;
    r.hitPoints = def->maxHitPoints;
    r.maxHitPoints = def->maxHitPoints;
    r.sightRefresh = 1;
    r.hitPercent = 100;
    r.placementArg = static_cast<uint16_t>(placementArg);
    r.sightRadius = def->revealKind == REVEAL_KIND_HIDDEN ? 0 : SIGHT_RADIUS;

    const int32_t half = footprint / 2;
    r.centreX = static_cast<uint16_t>(x + half);
    r.centreY = static_cast<uint16_t>(y + half);
    r.centreCell = static_cast<uint32_t>(MapView::tileToSlot(x + half, y + half));

    r.randomValue = gRandomTable.next();
    r.variantOffset =
        def->variantCount != 0
            ? static_cast<uint16_t>((r.randomValue % def->variantCount) * footprint * footprint)
            : 0;

    for (int32_t k = 0; k < STRUCTURE_PARTS; ++k) createPart(slot, k);

    setUpType(slot, appearance);
    return slot;
}

void StructureManager::createPart(int32_t slot, int32_t k) {
    StructureRecord& r = records[slot];
    const StructureTypeDef* def = r.def();
    if (def == nullptr || k < 0 || k >= STRUCTURE_PARTS) return;
    const StructurePartEntry& e = def->parts[k];
    if (e.def <= 0) return;
    const int32_t part = createAnimObject(r.owner, r.tileX + e.dx, r.tileY + e.dy, e.def, slot);
    if (part == 0) return;
    r.partIndex[k] = static_cast<uint16_t>(part);
    r.partSerial[k] = animObjects[part].serial;
    animObjects[part].sprite.setProperty(PROP_FACING, e.facing);
}
