/*
 * Keeps the plant and deposit records in a fixed array and moves them through new, live, dying and
 * free. createRecord fills the lowest free slot, tick walks the slots in use, and removeRecord
 * unlinks a record from the map before zeroing it. Code that kills a plant sets it to dying, and a
 * later tick does the removal. The map's vegIndex and the record's cell must name each other; a
 * live record that has lost its tile's entry is made dying. tickGrowthCycle steps the shared
 * breeze value, which tickRecord spreads over the rows. After a load, afterLoad must bind the
 * definitions and sprites before anything ticks.
 */
#include "world/vegetation_manager.h"

#include <cstring>
#include <memory>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "gfx/animation_def.h"
#include "gfx/gfx_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/map_view.h"

VegetationManager gVegetationManager;
int32_t gVegRecordCursor = 0;
int32_t gGroundItemCursor = 0;

// Positions 0-9 calm, 10-12 breeze, 13-16 calm, 17-19 breeze, 20-28 calm,
// 29-33 breeze, 34-39 calm.
const int32_t BREEZE_TABLE[BREEZE_TABLE_SIZE] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1,
};

namespace {

// The hydromorphus's palette word from the low four bits of its tile variant.
int32_t hydromorphusPalette(int32_t v) {
    // Values 0-8 stand for themselves and 9-15 fold back onto lower words: 10 gives 0, 12 gives 1,
    // 14 gives 6 and 15 gives 4.
    const int32_t low = v & 15;
    if (low <= 8) return low;
    if (low <= 10) return 0;
    if (low <= 12) return 1;
    if (low <= 14) return 6;
    return 4;
}

// A variant of the kind's looks from the tile variant copy v, the pixel x
// and the variant the caller gave.
int32_t variantOfKind(int32_t kind, int32_t v, int32_t pixelX, int32_t given) {
    // createRecord passes v masked with 0x7FF, so it is 0-2047 and no remainder here can be
    // negative.
    switch (kind) {
    // Both bits must be set for variant 1: 0x35 gives 1, 0x25 gives 0.
    case VEG_HYDROMORPHUS: return (v & 0x30) == 0x30 ? 1 : 0;
    case VEG_PROTORAPTOR_POD:
    case VEG_SPINEWEED: return pixelX & 3;
    case VEG_XEROXIAN_INKJET: return v % 22;
    case VEG_POISONOUS_VERONICA:
    case VEG_IRIDIUM_CRYSTALS:
    case VEG_SILICON:
    case VEG_TITANIUM: return v % 16;
    case VEG_IRON: return v % 32;
    case VEG_BAMBOO: return v % 6;
    case VEG_STRIPPER_POD: return v % 4;
    case VEG_LUPULUS: return v % 3;
    case VEG_MOON_GRASS: return given;
    // The caller's variant picks a group of four and the tile picks within it: given 2 and v 7
    // make 3 + 8 = 11.
    case VEG_MOON_FLOWERS: return v % 4 + 4 * given;
    case VEG_PHOTOCYN:
    case VEG_PYROCYN: return v % 4;
    default: return 0;
    }
}

bool onGrid(int32_t x, int32_t y) { return isDiamondTile(x, y); }

}  // namespace

VegetationManager::VegetationManager() {
    clear();
    resetGrowthCycle();
}

void VegetationManager::reset() {
    std::destroy_at(this);
    std::construct_at(this);
    // The cursors live outside the object, so rebuilding it does not touch them.
    gVegRecordCursor = 0;
    gGroundItemCursor = 0;
}

// Ground item numbers start at VEG_RECORD_SLOTS, so a raw vegIndex may be passed in: an item or an
// empty tile gives null. New and dying records are still returned, so callers that need a live one
// must check the state.
VegRecord* VegetationManager::recordInSlot(int32_t index) {
    if (index < 1 || index >= VEG_RECORD_SLOTS) return nullptr;
    VegRecord& r = records[index];
    return r.state != OBJECT_FREE ? &r : nullptr;
}

const VegRecord* VegetationManager::recordInSlot(int32_t index) const {
    return const_cast<VegetationManager*>(this)->recordInSlot(index);
}

int32_t VegetationManager::plantKind(int32_t index) const {
    const VegRecord* r = recordInSlot(index);
    return r != nullptr ? r->kind : 0;
}

void VegetationManager::clear() {
    liveRecordCount = 0;
    liveGroundItemCount = 0;
    inkjetCount = 0;
    std::memset(static_cast<void*>(records), 0, sizeof records);
    std::memset(kindTally, 0, sizeof kindTally);
    std::memset(static_cast<void*>(groundItems), 0, sizeof groundItems);
    // The full bound makes tick scan every slot until its next recount narrows it.
    slotBound = VEG_RECORD_SLOTS;
}

void VegetationManager::resetGrowthCycle() {
    breeze.value = 0;
    breeze.position = 0;
    // With the countdown at 0, the second tickGrowthCycle call takes it to -1 and loads the first
    // table value at once. Until then the sweep gives every live record the value 0.
    breeze.countdown = 0;
    breeze.parity = 0;
}

int32_t VegetationManager::plantAreaRadius(const VegRecord& r) {
    // A seedling covers its cell; the area grows with the first stages up
    // to the kind's footprint.
    const int32_t size = r.footprintSize < 1 ? 1 : r.footprintSize > 7 ? 7 : r.footprintSize;
    // With a footprint of 5, stage 0 gives 1, stage 2 gives 3, and stage 4 or later gives 5. A
    // negative stage counts as stage 0.
    const int32_t byStage = r.growthStage < 0 ? 1 : r.growthStage + 1;
    return byStage < size ? byStage : size;
}

// Reads the sprite's present set, so it has to run after an action change.
void VegetationManager::takeSpriteOrigin(VegRecord& r) const {
    r.spriteOriginX = static_cast<int16_t>(gGfxManager.getSetOriginX(r.sprite.spriteSet));
    r.spriteOriginY = static_cast<int16_t>(gGfxManager.getSetOriginY(r.sprite.spriteSet));
    const VegKindDef* def = r.kindDef();
    if (r.kind == VEG_HYDROMORPHUS && r.variant == 1 && def != nullptr && r.growthStage == def->matureStage) {
        r.spriteOriginX = static_cast<int16_t>(r.spriteOriginX - 25);
        r.spriteOriginY = static_cast<int16_t>(r.spriteOriginY + 27);
    }
}

int32_t VegetationManager::createRecord(int32_t x, int32_t y, int32_t kind, int32_t size, int32_t paletteWord,
                                        int32_t variant, int32_t stage) {
    const VegKindDef* def = defOfKind(kind);
    if (def == nullptr || !onGrid(x, y)) return 0;
    int32_t index = 0;
    // The loop ends at the first free slot, so a freed low slot is used again before a higher one.
    for (int32_t i = 1; i < VEG_RECORD_SLOTS && index == 0; ++i)
        if (records[i].state == OBJECT_FREE) index = i;
    if (index == 0) return 0;
    // tick stops at slotBound, so a record above it would not be updated until the next recount.
    if (slotBound < static_cast<uint32_t>(index + 1)) slotBound = static_cast<uint32_t>(index + 1);

    if (kind == VEG_METAFLAXUS) size = 1;
    // A negative stage -n draws the stage 0 .. n-1.
    if (stage < 0) stage = gRandomTable.next() % -stage;

    VegRecord& r = records[index];
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    const int32_t cell = MapView::tileToSlot(x, y);
    // Slots are reused, so holders keep the serial beside the index to tell this record from an
    // earlier one in the same slot.
    r.serial = gGameMode.nextSerial++;
    r.footprintSize = static_cast<int16_t>(size);
    r.tileX = static_cast<int16_t>(x);
    r.tileY = static_cast<int16_t>(y);
    r.slot = static_cast<int16_t>(index);
    r.state = OBJECT_NEW;
    r.pixelX = static_cast<int16_t>(x * 8 + 3);
    r.pixelY = static_cast<int16_t>(y * 8 + 3);
    r.cell = cell;
    r.paletteWord() = static_cast<int16_t>(paletteWord);
    r.kind = static_cast<int16_t>(kind);
    r.kindCopy = static_cast<int16_t>(kind);
    r.tileVariantCopy() = gMapGrid.tileVariant[cell] & 0x7FF;
    r.sprite.bind(const_cast<AnimationDef*>(def->animation));
    r.definition = def;
    // updateActions returns early for several kinds without taking the origin, and two pods skip
    // it below, so they depend on this call.
    takeSpriteOrigin(r);
    r.hitPoints = def->hitPoints;
    r.maxHitPoints = def->hitPoints;
    r.hitPercent = 100;
    r.breezeValue = BREEZE_CALM;
    r.growthStage = static_cast<int16_t>(stage);
    r.spreadWait = 0;

    const int32_t v = r.tileVariantCopy();
    // A hydromorphus ignores the caller's palette word and takes its own from the tile.
    if (kind == VEG_HYDROMORPHUS) r.paletteWord() = static_cast<int16_t>(hydromorphusPalette(v));
    // Must precede the actions below, which read r.variant.
    r.variant = static_cast<int16_t>(variantOfKind(kind, v, r.pixelX, variant));
    switch (kind) {
    case VEG_PROTORAPTOR_POD: r.sprite.setProperty(PROP_RESTART_ACTION, 0); break;
    case VEG_STRIPPER_POD: r.sprite.setProperty(PROP_RESTART_ACTION, r.variant); break;
    // The light plants see around them: the sight of player 0 reaches
    // every player's map.
    case VEG_LUPULUS: gPathFinder.applySightStamp(x, y, LUPULUS_SIGHT_STAMP, 0); break;
    case VEG_PHOTOCYN: gPathFinder.applySightStamp(x, y, PHOTOCYN_SIGHT_STAMP, 0); break;
    default: break;
    }
    // These two pods got their action in the switch above; the general formula in updateActions
    // would replace it.
    if (kind != VEG_PROTORAPTOR_POD && kind != VEG_STRIPPER_POD) updateActions(r);
    // The veronica's first look shows its variant's frame; set after its
    // action starts, which begins at frame 0.
    if (kind == VEG_POISONOUS_VERONICA) r.sprite.setProperty(PROP_FRAME, r.variant);
    runKindUpdate(r);
    return index;
}

void VegetationManager::updateActions(VegRecord& r) {
    const VegKindDef* def = r.kindDef();
    AnimatedSprite& s = r.sprite;
    switch (r.kind) {
    case VEG_XEROXIAN_INKJET:
    case VEG_IRON:
    case VEG_TITANIUM:
    case VEG_SILICON:
    case VEG_MOON_FLOWERS:
        s.setProperty(PROP_RESTART_ACTION, 0);
        s.setProperty(PROP_FRAME, r.variant);
        return;
    case VEG_BAMBOO: {
        // Harvested wins over being worked, and both win over the growth stage. The variant's
        // frame is set only for the stage actions, below 16.
        const int32_t action = r.harvestState != 0 ? 16 : r.workedFlag != 0 ? 17 : r.growthStage;
        s.setProperty(PROP_RESTART_ACTION, action);
        if (action < 16) s.setProperty(PROP_FRAME, r.variant);
        return;
    }
    case VEG_MOON_GRASS:
        s.setProperty(PROP_RESTART_ACTION, r.variant);
        // Spreads the grass over frames 0-249, four neighbouring tile variants sharing one: 1203 /
        // 4 is 300, which gives frame 50.
        s.setProperty(PROP_FRAME, (r.tileVariantCopy() / 4) % 250);
        return;
    case VEG_PHOTOCYN:
    case VEG_PYROCYN: s.setProperty(PROP_RESTART_ACTION, r.variant); return;
    default: break;
    }
    if (r.kind == VEG_POISONOUS_VERONICA && r.growthStage == 0) {
        s.setProperty(PROP_RESTART_ACTION, 0);
        return;
    }
    // Each stage owns a block of eight actions. From stage 12 the blocks run backwards, stage s
    // sharing that of stage 23 - s: with variant 0, stages 10 and 13 both give 81.
    int32_t action = r.growthStage < 12 ? r.growthStage * 8 + r.variant + 1 : r.variant - r.growthStage * 8 + 185;
    // The first state that applies picks the offset. Stage 3 with variant 1 starts at 26 and
    // becomes 30 when harvested, 32 when worked and 28 in a breeze.
    if (r.harvestState != 0) action += 4;
    else if (r.workedFlag != 0) action += 6;
    else if (r.breezeFlag != 0 && def != nullptr && def->breezeFrames != 0) action += 2;
    s.setProperty(PROP_RESTART_ACTION, action);
    takeSpriteOrigin(r);
}

// The map calls get only the index, so the record stays whole until they are done and is zeroed
// last. Zeroing is what frees the slot.
void VegetationManager::removeRecord(int32_t index) {
    if (index < 1 || index >= VEG_RECORD_SLOTS) return;
    VegRecord& r = records[index];
    const int32_t cell = r.cell;
    if (cell > 0 && cell < MAP_TILE_COUNT) {
        // The tile's entry goes only when it still names this record.
        if (gMapGrid.vegIndex[cell] == index) gMapGrid.vegIndex[cell] = 0;
        gMapGrid.removePlantMarks(index);
        gPathFinder.updatePassabilityAround(r.tileY, cell);
        gPathFinder.zonesDirty = 1;
        gMapGrid.markPlantArea(index, 1);
    }
    std::memset(static_cast<void*>(&r), 0, sizeof r);
}

void VegetationManager::removeAtTile(int32_t slot) {
    if (slot <= 0 || slot >= MAP_TILE_COUNT) return;
    const int32_t v = gMapGrid.vegIndex[slot];
    if (v == 0) return;
    // 3007 names ground item 7, while anything below 3000 is a record index.
    if (v < GROUND_ITEM_INDEX_BASE) {
        removeRecord(v);
    } else {
        removeGroundItem(v - GROUND_ITEM_INDEX_BASE);
    }
}

bool VegetationManager::isSeen(const VegRecord& r) { return gMapGrid.sharedFog(r.cell) < VEG_SEEN_FOG; }

void VegetationManager::tick() {
    // The kind updates count the inkjets again during this pass.
    inkjetCount = 0;
    gGameSession.vegetationCounters = {};
    // createRecord only raises slotBound, so every tenth step a full scan lowers it again. With
    // slot 41 the highest in use it becomes 42, and with none in use 1, which skips the loop.
    if (gGameSession.cycleStep % 10 == 8) {
        uint32_t bound = 1;
        for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i)
            if (records[i].state != OBJECT_FREE) bound = static_cast<uint32_t>(i + 1);
        slotBound = bound;
    }
    std::memset(kindTally, 0, sizeof kindTally);
    liveRecordCount = 0;
    // The clamp keeps the loop inside the array whatever slotBound holds. The bound is fixed for
    // the pass, so a record created beyond it waits for the next tick.
    const int32_t bound = slotBound > static_cast<uint32_t>(VEG_RECORD_SLOTS) ? VEG_RECORD_SLOTS
                                                                              : static_cast<int32_t>(slotBound);
    for (int32_t i = 1; i < bound; ++i) {
        VegRecord& r = records[i];
        if (r.state == OBJECT_FREE) continue;
        // Set before the update because the kind updates read their own index from it.
        gVegRecordCursor = i;
        // New and dying records count here too, whereas kindTally takes only those that reach
        // tickRecord.
        ++liveRecordCount;
        if (r.state == OBJECT_NEW) {
            r.state = OBJECT_LIVE;
        } else if (r.state == OBJECT_DYING) {
            removeRecord(i);
        } else {
            tickRecord(i, r);
        }
    }
}

void VegetationManager::tickRecord(int32_t index, VegRecord& r) {
    const VegKindDef* def = defOfKind(r.kind);
    if (def == nullptr || r.cell <= 0 || r.cell >= MAP_TILE_COUNT) {
        // Only a record no load check saw can get here; it goes next tick.
        r.state = OBJECT_DYING;
        return;
    }
    if (r.kind >= 0 && r.kind < VEG_KIND_TALLY_SIZE) ++kindTally[r.kind];
    // Calm is 1, so plants animate in calm as well; only the value 0 from before the first table
    // entry holds an untouched plant still.
    if (r.harvestState != 0 || r.workedFlag != 0 || r.breezeValue != 0) r.sprite.tick();
    // The sweep: each 32-row band takes the new value from its last row up.
    if ((r.tileY & 31) >= breeze.countdown) r.breezeValue = static_cast<int16_t>(breeze.value);
    // Zero means not withering. Started at 1, the countdown reaches 31 after 30 ticks.
    if (r.witheringCountdown != 0) {
        ++r.witheringCountdown;
        if (r.witheringCountdown >= WITHERING_END) r.state = OBJECT_DYING;
    }
    if (r.restCountdown != 0) --r.restCountdown;
    runKindUpdate(r);
    // Withering or the kind's update may have ended the record already, so the checks below are
    // only for live ones.
    if (r.state != OBJECT_LIVE) return;
    // The tile now names something else. removeRecord compares the entry again, so the newcomer's
    // stays.
    if (gMapGrid.vegIndex[r.cell] != index) {
        r.state = OBJECT_DYING;
    } else if (def->weed != 0) {
        const uint32_t zone = gMapGrid.zoneMap[r.cell];
        // A zone number out of range counts as 0 tiles, so the weed dies, as it does with 49 tiles
        // but not with 50.
        const uint32_t tiles = zone < ZONE_LIMIT ? gPathFinder.tilesPerZone[zone] : 0;
        if (tiles < WEED_SMALLEST_ZONE) r.state = OBJECT_DYING;
    }
}

void VegetationManager::tickGrowthCycle() {
    ++breeze.parity;
    // Only every second call goes on. A table value lasts 33 such steps, from 32 down past 0, so
    // 66 calls.
    if (breeze.parity < 2) return;
    breeze.parity = 0;
    breeze.breezeStarted = 0;
    breeze.calmStarted = 0;
    --breeze.countdown;
    if (breeze.countdown >= 0) return;
    breeze.countdown = BREEZE_COUNTDOWN_START;
    const int32_t at = breeze.position >= 0 && breeze.position < BREEZE_TABLE_SIZE ? breeze.position : 0;
    breeze.value = BREEZE_TABLE[at];
    // Raised at each load, even when the value repeats the one before, and dropped at the next
    // double tick.
    if (breeze.value == BREEZE_BLOWING) breeze.breezeStarted = 1;
    if (breeze.value == BREEZE_CALM) breeze.calmStarted = 1;
    breeze.position = at + 1 < BREEZE_TABLE_SIZE ? at + 1 : 0;
}

void VegetationManager::afterLoad(int32_t savedVersion, int32_t currentVersion) {
    for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) {
        VegRecord& r = records[i];
        if (r.state == OBJECT_FREE) continue;
        const VegKindDef* def = defOfKind(r.kind);
        if (def == nullptr) {
            // The load check frees these; nothing binds a kind it cannot find.
            std::memset(static_cast<void*>(&r), 0, sizeof r);
            continue;
        }
        r.sprite.rebind(const_cast<AnimationDef*>(def->animation));
        r.definition = def;
    }
    // tick has not run since the load, so the count is made here for whoever reads it first.
    inkjetCount = 0;
    for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i)
        if (records[i].state != OBJECT_FREE && records[i].state != OBJECT_DYING &&
            records[i].kind == VEG_XEROXIAN_INKJET)
            ++inkjetCount;
    for (int32_t n = 1; n < GROUND_ITEM_SLOTS; ++n) {
        GroundItem& item = groundItems[n];
        if (item.state == OBJECT_FREE) continue;
        const int32_t cell = static_cast<int32_t>(item.cell);
        // Item and map must agree both ways: item 7 on cell 120 stays only if vegIndex[120] is
        // 3007 and the tile carries an item flag.
        const bool named = cell > 0 && cell < MAP_TILE_COUNT && gMapGrid.vegIndex[cell] == GROUND_ITEM_INDEX_BASE + n;
        const bool marked = cell > 0 && cell < MAP_TILE_COUNT && (gMapGrid.tileFlags[cell] & (TILE_ITEM | TILE_FLAT_ITEM)) != 0;
        if (!named || !marked) removeGroundItem(n);
    }
    // Files older than 203 get these deposits' variants worked out again by the rule createRecord
    // uses: 50 gives 18 for iron and 2 for titanium or silicon. updateActions then needs the
    // sprites bound above.
    if (savedVersion != currentVersion && savedVersion < 203) {
        for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) {
            VegRecord& r = records[i];
            if (r.state == OBJECT_FREE) continue;
            const int32_t v = r.tileVariantCopy();
            if (r.kind == VEG_IRON) r.variant = static_cast<int16_t>(v % 32);
            else if (r.kind == VEG_TITANIUM || r.kind == VEG_SILICON) r.variant = static_cast<int16_t>(v % 16);
            else continue;
            updateActions(r);
        }
    }
}

// Only marks the plant; the next tick's removal clears its tile and its area.
void VegetationManager::destroyPlantByHitAtTile(int32_t slot) {
    if (slot < 0 || slot >= MAP_TILE_COUNT) return;
    // A ground item is never hit down; a plant only when its kind can be.
    VegRecord* r = recordInSlot(gMapGrid.vegIndex[slot]);
    if (r == nullptr) return;
    const VegKindDef* kind = defOfKind(r->kind);
    if (kind != nullptr && kind->shootable != 0) r->state = OBJECT_DYING;
}
