// The structure manager's animated map objects: creating them at a tile,
// the per-tick pass and binding them again after a saved game is read.
#include <bitset>
#include <cstring>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "gfx/anim_object_def.h"
#include "gfx/animation_def.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Children of children are created up to this depth; the definitions are
// checked at start-up never to lead back to themselves.
constexpr int32_t MAX_CHILD_DEPTH = 8;

}  // namespace

int32_t StructureManager::createAnimObject(int32_t owner, int32_t tileX, int32_t tileY, int32_t number,
                                           int32_t structure) {
    return createAnimObjectAt(owner, tileX, tileY, number, structure, 0);
}

int32_t StructureManager::createAnimObjectAt(int32_t owner, int32_t tileX, int32_t tileY, int32_t number,
                                             int32_t structure, int32_t depth) {
    const AnimObjectDef* def = animObjectDef(number);
    if (def == nullptr || !isDiamondTile(tileX, tileY)) return 0;
    int32_t slot = 0;
    for (int32_t s = 1; s < ANIM_OBJECT_SLOTS && slot == 0; ++s)
        if (animObjects[s].state == OBJECT_FREE) slot = s;
    if (slot == 0) return 0;

    AnimObject& o = animObjects[slot];
    o = AnimObject{};
    o.serial = gGameMode.nextSerial++;
    o.createdTick = static_cast<uint32_t>(gGameMode.gameTick);
    o.slot = static_cast<int16_t>(slot);
    o.owner = static_cast<int16_t>(owner);
    o.ownerCopy = o.owner;
    o.tileX = static_cast<int16_t>(tileX);
    o.tileY = static_cast<int16_t>(tileY);
    const int32_t cell = MapView::tileToSlot(tileX, tileY);
    o.cell = cell;
    o.pixelX = static_cast<int16_t>(tileX * 8);
    o.pixelY = static_cast<int16_t>(tileY * 8);
    o.height = 8;
    o.state = OBJECT_NEW;

    o.sprite.bind(def->animation);
    o.definition = def;
    o.kind = static_cast<int16_t>(number);
    o.kindCopy = o.kind;
    o.owningStructure = structure;

    o.randomValue = gRandomTable.next();
    // A definition that names no start actions starts on its first.
    const int32_t choices = def->startActions > 0 ? def->startActions : 1;
    o.sprite.setProperty(PROP_ACTION, o.randomValue % choices);

    if (def->childDef != CHILD_NOT_CHAINED) {
        uint16_t& head = gMapGrid.animObjectHead[cell];
        if (head == 0) {
            head = static_cast<uint16_t>(slot);
        } else {
            // Walk to the last record; a chain read from a file may loop or
            // lead anywhere, so the walk is bounded and a link out of the
            // slots counts as the end.
            int32_t last = head;
            int32_t steps = 0;
            while (steps < ANIM_OBJECT_SLOTS) {
                const int32_t next = animObjects[last].nextInTile;
                if (next <= 0 || next >= ANIM_OBJECT_SLOTS || next == slot) break;
                last = next;
                ++steps;
            }
            if (steps < ANIM_OBJECT_SLOTS && last != slot && last > 0 && last < ANIM_OBJECT_SLOTS)
                animObjects[last].nextInTile = static_cast<int16_t>(slot);
        }
    }

    for (int32_t k = 0; def->footprint != nullptr && k < def->footprintPairs; ++k) {
        const int32_t x = tileX + def->footprint[2 * k];
        const int32_t y = tileY + def->footprint[2 * k + 1];
        if (isDiamondTile(x, y)) gMapGrid.tileFlags[MapView::tileToSlot(x, y)] |= TILE_STRUCTURE_SOLID;
    }

    o.visible = 1;

    if (def->childDef > 0 && depth < MAX_CHILD_DEPTH) {
        const int32_t child = createAnimObjectAt(owner, tileX, tileY, def->childDef, structure, depth + 1);
        if (child != 0) {
            o.childSlot = static_cast<int16_t>(child);
            o.childSerial = animObjects[child].serial;
        }
    }
    return slot;
}

void StructureManager::clearAnimObjects() {
    for (AnimObject& o : animObjects) WorldObject::clearHeader(&o);
}

void StructureManager::tickAnimObjects() {
    animObjectBound = ANIM_OBJECT_SLOTS;
    for (int32_t slot = 1; slot < ANIM_OBJECT_SLOTS; ++slot) {
        currentAnimObject = slot;
        AnimObject& o = animObjects[slot];
        if (o.state == OBJECT_FREE) continue;
        if (o.state == OBJECT_NEW) {
            o.state = OBJECT_LIVE;
            continue;
        }
        o.sprite.tick();
        for (int32_t k = 0; k < 2; ++k) {
            o.previousTickCounters[k] = o.tickCounters[k];
            o.tickCounters[k] = 0;
        }
        const AnimObjectDef* def = o.objectDef();
        if (def != nullptr && def->relinkEachTick != 0 && o.cell >= 0 && o.cell < MAP_TILE_COUNT &&
            gMapGrid.animObjectHead[o.cell] == 0) {
            gMapGrid.animObjectHead[o.cell] = static_cast<uint16_t>(slot);
            o.nextInTile = 0;
        }
    }
}

void StructureManager::renumberPartsAfterLoad() {
    // A file written while a part's definition had another number keeps
    // that number; the structure's own part list says which it is now.
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& r = records[slot];
        const StructureTypeDef* def = r.def();
        if (r.state == STRUCTURE_FREE || def == nullptr) continue;
        for (int32_t k = 0; k < STRUCTURE_PARTS; ++k) {
            const int32_t part = r.partIndex[k];
            if (part <= 0 || part >= ANIM_OBJECT_SLOTS || def->parts[k].def <= 0) continue;
            AnimObject& o = animObjects[part];
            if (o.state != OBJECT_FREE && o.serial == r.partSerial[k] && o.owningStructure == slot)
                o.kind = o.kindCopy = def->parts[k].def;
        }
    }
}

void StructureManager::rebindAnimObjectDefs() {
    renumberPartsAfterLoad();
    for (int32_t slot = 1; slot < ANIM_OBJECT_SLOTS; ++slot) {
        AnimObject& o = animObjects[slot];
        if (o.state == OBJECT_FREE) continue;
        const AnimObjectDef* def = animObjectDef(o.kind);
        if (def == nullptr || !isDiamondTile(o.tileX, o.tileY)) {
            // A kind of no definition (0, 78, 198, beyond 380) or a tile off
            // the map: nothing can draw or tick it; the record is dropped.
            o = AnimObject{};
            continue;
        }
        o.sprite.rebind(def->animation);
        o.definition = def;
        o.slot = static_cast<int16_t>(slot);
        o.cell = MapView::tileToSlot(o.tileX, o.tileY);
        if (o.childSlot < 0 || o.childSlot >= ANIM_OBJECT_SLOTS || o.childSlot == slot) o.childSlot = 0;
    }
    repairAnimObjectChains();
}

void StructureManager::repairAnimObjectChains() {
    // Every record belongs to at most one chain, that of its own tile; a
    // walk stops at a link out of the slots, a free record, a record of
    // another tile or one already seen, and the chain ends before it.
    std::bitset<ANIM_OBJECT_SLOTS> seen;
    forEachNonZeroEntry([&](int32_t cell) {
        uint16_t& head = gMapGrid.animObjectHead[cell];
        auto belongs = [&](int32_t s) {
            return s > 0 && s < ANIM_OBJECT_SLOTS && !seen[static_cast<size_t>(s)] &&
                   animObjects[s].state != OBJECT_FREE && animObjects[s].cell == cell;
        };
        if (!belongs(head)) {
            head = 0;
            return;
        }
        int32_t s = head;
        seen[static_cast<size_t>(s)] = true;
        while (animObjects[s].nextInTile != 0) {
            const int32_t next = animObjects[s].nextInTile;
            if (!belongs(next)) {
                animObjects[s].nextInTile = 0;
                break;
            }
            seen[static_cast<size_t>(next)] = true;
            s = next;
        }
    }, gMapGrid.animObjectHead);
    // Records no chain reaches keep no link.
    for (int32_t slot = 1; slot < ANIM_OBJECT_SLOTS; ++slot)
        if (!seen[static_cast<size_t>(slot)]) animObjects[slot].nextInTile = 0;
}
