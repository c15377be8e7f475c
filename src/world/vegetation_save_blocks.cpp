/*
 * Moves the plant records, ground items, breeze cycle and per-kind tally between
 * gVegetationManager and four byte images that the save list stores. Before a save, each block's
 * hook refreshes its own image from the manager. The four blocks share one load function, which
 * rebuilds the manager from all four images whichever block calls it. That load checks used slots
 * against the tile geometry, and records also against gMapGrid.vegIndex, so the map's entries must
 * be in place before it runs. A slot that fails is zeroed rather than repaired.
 */
#include "world/vegetation_save_blocks.h"

#include <cstdio>
#include <cstring>

#include "app/save_block_list.h"
#include "platform/bytes.h"
#include "world/map_grid.h"
#include "world/map_view.h"

VegetationBlockImages gVegetationBlockImages;

// The header, the fifteen vegetation words and 38 bytes of zeros.
static_assert(WORLD_OBJECT_SAVED_BYTES + 15 * 2 + 38 == VEG_RECORD_SAVED_BYTES);
static_assert(VEG_RECORD_SAVED_BYTES == 224 && GROUND_ITEM_SAVED_BYTES == 40 && BREEZE_CYCLE_SAVED_BYTES == 28);

namespace {

// Where the state word lies in a record's and a ground item's image.
constexpr size_t RECORD_STATE_AT = 54;
// A ground item starts with three 32-bit words (frame, cell, serial), so its first 16-bit word,
// the state, begins at byte 12.
constexpr size_t ITEM_STATE_AT = 12;

// The largest variant each kind's creation can give.
int32_t largestVariant(int32_t kind) {
    switch (kind) {
    case VEG_HYDROMORPHUS: return 1;
    case VEG_PROTORAPTOR_POD:
    case VEG_SPINEWEED:
    case VEG_STRIPPER_POD:
    case VEG_MOON_GRASS:
    case VEG_PHOTOCYN:
    case VEG_PYROCYN: return 3;
    case VEG_XEROXIAN_INKJET: return 21;
    case VEG_POISONOUS_VERONICA:
    case VEG_IRIDIUM_CRYSTALS:
    case VEG_TITANIUM:
    case VEG_SILICON:
    case VEG_MOON_FLOWERS: return 15;
    case VEG_IRON: return 31;
    case VEG_BAMBOO: return 5;
    case VEG_LUPULUS: return 2;
    // A kind not listed accepts only variant 0; if creation starts giving it variants, add it
    // above or its saved records are freed on load.
    default: return 0;
    }
}

// The square grows from (x, y) towards higher x and y. An n of 0 or less tests no tile and gives
// true.
bool squareOnDiamond(int32_t x, int32_t y, int32_t n) {
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx)
            if (!isDiamondTile(x + dx, y + dy)) return false;
    return true;
}

// The tile's slot, or -1 when it is off the diamond.
int32_t cellOf(int32_t x, int32_t y) { return isDiamondTile(x, y) ? MapView::tileToSlot(x, y) : -1; }

// The order matters: the kind must have a definition before its footprint is read, and the cell
// must be in range before it indexes vegIndex in the last test.
bool recordIsSound(int32_t index, const VegRecord& r) {
    if (r.state > OBJECT_DYING) return false;
    const VegKindDef* def = VegetationManager::defOfKind(r.kind);
    if (def == nullptr || r.kindCopy != r.kind) return false;
    // Slot 0 is never a tile of the map's play.
    if (r.cell <= 0 || r.cell >= MAP_TILE_COUNT || r.cell != cellOf(r.tileX, r.tileY)) return false;
    // Metaflaxus always occupies one tile here, whatever footprint its definition states.
    const int32_t size = r.kind == VEG_METAFLAXUS ? 1 : def->footprintSize;
    if (r.footprintSize != size || !squareOnDiamond(r.tileX, r.tileY, size)) return false;
    const int32_t palette = r.paletteWord();
    if (palette < 0 || palette > (r.kind == VEG_HYDROMORPHUS ? 8 : 0)) return false;
    if (r.variant < 0 || r.variant > largestVariant(r.kind)) return false;
    // The map must point back at this record. An entry holds one index, so two records claiming
    // the same tile cannot both pass.
    return gMapGrid.vegIndex[r.cell] == index;
}

// Unlike a record, an item is not compared with its vegIndex entry; its kind, state, position and
// footprint decide.
bool groundItemIsSound(const GroundItem& item) {
    const GroundItemKindRow* row = groundItemKindRow(item.kind);
    if (row == nullptr || item.state > OBJECT_DYING) return false;
    const int32_t cell = cellOf(item.tileX, item.tileY);
    // The stored cell is unsigned; a value too large for int32_t turns negative in the cast and
    // cannot equal a positive cell.
    if (cell <= 0 || static_cast<int32_t>(item.cell) != cell) return false;
    if (item.footprintSize != row->footprintSize || !squareOnDiamond(item.tileX, item.tileY, row->footprintSize))
        return false;
    if (item.kind == GROUND_ITEM_WRECK) {
        // A wreck is drawn from the tile seven further along both axes. drawCell holds 16 bits, so
        // only the low half of the slot is compared: slot 70000 would be stored as 4464.
        const int32_t drawCell = cellOf(item.tileX + 7, item.tileY + 7);
        if (drawCell < 0 || item.drawCell != (drawCell & 0xFFFF)) return false;
    }
    return true;
}

// The map entry a slot may leave behind: cleared where it names the slot.
void clearEntry(uint32_t cell, int32_t value) {
    // An entry already naming another record or item is left alone. A negative cell cast to
    // unsigned becomes huge and fails the range test.
    if (cell < static_cast<uint32_t>(MAP_TILE_COUNT) && gMapGrid.vegIndex[cell] == value) gMapGrid.vegIndex[cell] = 0;
}

void writeRecordsImage() {
    platform::ByteWriter w;
    w.buffer().reserve(VEG_RECORDS_BLOCK_BYTES);
    // Free slots are written too, so record i always starts at i * 224, which is where the load
    // looks for it.
    for (const VegRecord& r : gVegetationManager.records) r.writeImageTo(w);
    std::memcpy(gVegetationBlockImages.records, w.buffer().data(), VEG_RECORDS_BLOCK_BYTES);
}

void writeGroundItemsImage() {
    platform::ByteWriter w;
    w.buffer().reserve(GROUND_ITEMS_BLOCK_BYTES);
    for (const GroundItem& item : gVegetationManager.groundItems) item.writeImageTo(w);
    std::memcpy(gVegetationBlockImages.groundItems, w.buffer().data(), GROUND_ITEMS_BLOCK_BYTES);
}

void writeBreezeImage() {
    const BreezeCycle& b = gVegetationManager.breeze;
    platform::ByteWriter w;
    w.i32(b.value);
    w.i32(b.position);
    w.i32(b.countdown);
    w.i32(b.parity);
    // The fifth word has no field behind it; writing 0 keeps the image at seven words, 28 bytes,
    // and the load discards it.
    w.i32(0);
    w.i32(b.breezeStarted);
    w.i32(b.calmStarted);
    std::memcpy(gVegetationBlockImages.breeze, w.buffer().data(), BREEZE_CYCLE_SAVED_BYTES);
}

void writeTallyImage() {
    platform::ByteWriter w;
    for (uint32_t n : gVegetationManager.kindTally) w.u32(n);
    std::memcpy(gVegetationBlockImages.tally, w.buffer().data(), VEG_TALLY_BLOCK_BYTES);
}

void loadVegetationBlocks() { loadVegetationBlockImages(); }

}  // namespace

void VegRecord::writeImageTo(platform::ByteWriter& out) const {
    writeHeaderTo(out);
    // The order of this list is the stored layout and must match the list in readImageFrom word
    // for word.
    for (int16_t v : {variant, footprintSize, spriteOriginX, spriteOriginY, growthStage, timer, breezeValue, robotMark,
                      witheringCountdown, spreadWait, spreadCount, harvestState, breezeFlag, workedFlag,
                      restCountdown, spawned})
        out.i16(v);
    // The header takes 156 of the 224 bytes and these sixteen words 32, which leaves 36 zeros.
    out.zeros(VEG_RECORD_SAVED_BYTES - WORLD_OBJECT_SAVED_BYTES - 32);
}

void VegRecord::readImageFrom(platform::ByteReader& in) {
    readHeaderFrom(in);
    for (int16_t* v : {&variant, &footprintSize, &spriteOriginX, &spriteOriginY, &growthStage, &timer, &breezeValue,
                       &robotMark, &witheringCountdown, &spreadWait, &spreadCount, &harvestState, &breezeFlag,
                       &workedFlag, &restCountdown, &spawned})
        *v = static_cast<int16_t>(in.u16());
    in.skip(VEG_RECORD_SAVED_BYTES - WORLD_OBJECT_SAVED_BYTES - 32);
    // Pointers never come from a file: the kind binds both again.
    definition = nullptr;
    sprite.definition = nullptr;
}

void GroundItem::writeImageTo(platform::ByteWriter& out) const {
    out.u32(frame);
    out.u32(cell);
    out.u32(serial);
    // Fourteen 16-bit words follow the three 32-bit ones: 12 + 28 = 40 bytes, so no padding is
    // needed. The reader's list must keep the same order.
    for (uint16_t v : {state, spriteSet, kind, tileX, tileY, footprintSize, parameter, timer, drawCell, spriteOriginX,
                       spriteOriginY, secondSet, animationStep, spare})
        out.u16(v);
}

void GroundItem::readImageFrom(platform::ByteReader& in) {
    frame = in.u32();
    cell = in.u32();
    serial = in.u32();
    for (uint16_t* v : {&state, &spriteSet, &kind, &tileX, &tileY, &footprintSize, &parameter, &timer, &drawCell,
                        &spriteOriginX, &spriteOriginY, &secondSet, &animationStep, &spare})
        *v = in.u16();
}

void writeVegetationBlockImages() {
    writeRecordsImage();
    writeGroundItemsImage();
    writeBreezeImage();
    writeTallyImage();
}

// A zero state word marks a slot free, so cleared images load as no records, no items and a zero
// tally.
void clearVegetationBlockImages() { std::memset(&gVegetationBlockImages, 0, sizeof gVegetationBlockImages); }

int32_t loadVegetationBlockImages() {
    VegetationManager& m = gVegetationManager;
    const VegetationBlockImages& images = gVegetationBlockImages;
    int32_t freed = 0;

    for (int32_t i = 0; i < VEG_RECORD_SLOTS; ++i) {
        VegRecord& r = m.records[i];
        // Zeroing first removes whatever the slot held before the load, also when the image shows
        // it free and the loop moves on.
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        // A free record carries nothing: it is not read word by word.
        const uint8_t* image = images.records + static_cast<size_t>(i) * VEG_RECORD_SAVED_BYTES;
        // Both bytes are tested because either one may be the non-zero half of the state word.
        if (image[RECORD_STATE_AT] == 0 && image[RECORD_STATE_AT + 1] == 0) continue;
        platform::ByteReader record(image, VEG_RECORD_SAVED_BYTES);
        r.readImageFrom(record);
        // Index 0 means "nothing here" in the map, so slot 0 can never hold a record. A used one
        // is freed and counted, with no map entry to clear.
        if (i == 0 || !recordIsSound(i, r)) {
            if (i != 0) {
                // A failed record may disagree with itself about where it stands, so the entries
                // at its stored cell and at its tile coordinates are both tried.
                clearEntry(static_cast<uint32_t>(r.cell), i);
                if (isDiamondTile(r.tileX, r.tileY)) clearEntry(static_cast<uint32_t>(cellOf(r.tileX, r.tileY)), i);
            }
            std::memset(static_cast<void*>(&r), 0, sizeof r);
            ++freed;
        }
    }

    for (int32_t n = 0; n < GROUND_ITEM_SLOTS; ++n) {
        GroundItem& item = m.groundItems[n];
        const uint8_t* image = images.groundItems + static_cast<size_t>(n) * GROUND_ITEM_SAVED_BYTES;
        if (image[ITEM_STATE_AT] == 0 && image[ITEM_STATE_AT + 1] == 0) {
            item = GroundItem{};
            continue;
        }
        platform::ByteReader one(image, GROUND_ITEM_SAVED_BYTES);
        item.readImageFrom(one);
        if (n == 0 || !groundItemIsSound(item)) {
            if (n != 0) {
                // The map names items as GROUND_ITEM_INDEX_BASE plus the slot, which keeps them
                // apart from record indices.
                clearEntry(item.cell, GROUND_ITEM_INDEX_BASE + n);
                if (isDiamondTile(item.tileX, item.tileY))
                    clearEntry(static_cast<uint32_t>(cellOf(item.tileX, item.tileY)), GROUND_ITEM_INDEX_BASE + n);
            }
            item = GroundItem{};
            ++freed;
            continue;
        }
        // The set is always the kind's; a file does not choose what is drawn.
        item.spriteSet = static_cast<uint16_t>(groundItemKindRow(item.kind)->spriteSet);
    }

    platform::ByteReader breeze(images.breeze, sizeof images.breeze);
    BreezeCycle& b = m.breeze;
    b.value = breeze.i32();
    b.position = breeze.i32();
    b.countdown = breeze.i32();
    b.parity = breeze.i32();
    // Reads past the unused fifth word; without this the two start words would be taken from the
    // wrong place.
    breeze.i32();
    b.breezeStarted = breeze.i32();
    b.calmStarted = breeze.i32();
    // A position outside the breeze table restarts at its first entry.
    if (b.position < 0 || b.position >= BREEZE_TABLE_SIZE) b.position = 0;
    if (b.value < 0 || b.value > BREEZE_BLOWING) b.value = BREEZE_CALM;
    // The cycle steps every other tick and counts its double ticks down
    // from the start value; words outside those ranges (a file's extreme
    // ones would overflow) start the step or the count again.
    if (b.parity < 0 || b.parity > 1) b.parity = 0;
    if (b.countdown < 0 || b.countdown > BREEZE_COUNTDOWN_START) b.countdown = BREEZE_COUNTDOWN_START;

    platform::ByteReader tally(images.tally, sizeof images.tally);
    for (uint32_t& n : m.kindTally) n = tally.u32();

    // The highest used slot is not worked out here; the full bound makes scans limited by
    // slotBound visit every record.
    m.slotBound = VEG_RECORD_SLOTS;
    if (freed > 0)
        std::fprintf(stderr, "nembrel: vegetation: %d records and ground items failed their checks and were freed\n",
                     freed);
    return freed;
}

void addVegetationSaveBlocks(SaveBlockList& list) {
    // The list is given pointers into this global, which lives as long as the program.
    VegetationBlockImages& i = gVegetationBlockImages;
    list.add(VEG_RECORDS_BLOCK_ID, i.records, sizeof i.records, true, loadVegetationBlocks);
    list.setBeforeSave(VEG_RECORDS_BLOCK_ID, writeRecordsImage);
    list.add(GROUND_ITEMS_BLOCK_ID, i.groundItems, sizeof i.groundItems, true, loadVegetationBlocks);
    list.setBeforeSave(GROUND_ITEMS_BLOCK_ID, writeGroundItemsImage);
    list.add(BREEZE_BLOCK_ID, i.breeze, sizeof i.breeze, false, loadVegetationBlocks);
    list.setBeforeSave(BREEZE_BLOCK_ID, writeBreezeImage);
    list.add(VEG_TALLY_BLOCK_ID, i.tally, sizeof i.tally, true, loadVegetationBlocks);
    list.setBeforeSave(VEG_TALLY_BLOCK_ID, writeTallyImage);
}
