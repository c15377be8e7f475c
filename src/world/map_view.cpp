/*
 * Turns the diamond-shaped map into lookup tables and uses the same geometry to place tiles and
 * structures in the back buffer. buildTables makes the row records first, and the slot rows and
 * on-map bytes are derived from them. buildSlotRowTable then takes flagged tiles off the map; it
 * only clears bytes, so a new map needs buildTables before it. The rest keeps the frame clocks,
 * prints the developer read-out and restores the scroll after a load. The static readers of the
 * class go through gMapView, so its tables must be built before they are called.
 */
#include "world/map_view.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "structures/structure_manager.h"

MapView gMapView;

namespace {

constexpr uint32_t DEBUG_TEXT_COLOUR = 0xffffff;
constexpr int32_t DEBUG_TEXT_FONT = 18;
// A loaded scroll word beyond this is far off any map.
constexpr int32_t SCROLL_LIMIT = 1 << 20;

}  // namespace

MapView::MapView() {
    // The geometry does not depend on the map, so the tables are there from
    // the start; a map reset or start builds them again with its flags.
    buildTables();
    // This step reads only the row records. buildSlotRowTable would read gMapGrid, a global of
    // another source file that may not be constructed yet when gMapView is.
    fillSlotRows();
    iconStamp = platform::nowMs();
    tenthStamp = iconStamp;
}

// The scroll counts in whole steps of 32 pixels across and, in screenYOfTile, 16 down. For tile
// (250, 250) with scrollX 4010 the scroll becomes 4000 and the result is 0 - 4000 + 4150 = 150.
int32_t MapView::screenXOfTile(int32_t x, int32_t y) const { return 16 * (x - y) - (scrollX & ~31) + 4150; }

int32_t MapView::screenYOfTile(int32_t x, int32_t y) const { return 8 * (x + y) - 1984 - (scrollY & ~15); }

int32_t MapView::screenXOfStructureOrigin(int32_t s) const {
    const StructureRecord& r = gStructureManager.record(s);
    return screenXOfTile(r.tileX, r.tileY);
}

int32_t MapView::screenYOfStructureOrigin(int32_t s) const {
    const StructureRecord& r = gStructureManager.record(s);
    return screenYOfTile(r.tileX, r.tileY);
}

int32_t MapView::screenXOfStructureCentre(int32_t s) const {
    const StructureRecord& r = gStructureManager.record(s);
    return screenXOfTile(r.centreX, r.centreY);
}

int32_t MapView::screenYOfStructureCentre(int32_t s) const {
    const StructureRecord& r = gStructureManager.record(s);
    return screenYOfTile(r.centreX, r.centreY);
}

void MapView::buildTables() {
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        MapRowRecord& r = rows[y];
        r.firstX = firstXOfRow(y);
        r.firstSlot = firstSlotOfRow(y);
        // The offset saves a subtraction in each lookup: row 10 starts at x 239 and slot 110, so
        // its offset is -129 and tile (240, 10) is slot 111.
        r.slotOffset = r.firstSlot - r.firstX;
    }
    // The record after the last row lets width and range loops read rows[y + 1] for row 499 too.
    rows[MAP_ROWS] = {249, MAP_TILE_COUNT, MAP_TILE_COUNT - 249};

    for (int32_t t = 0; t < 4; ++t) {
        int32_t* store = screenSlotStore_[t];
        // Reads a little before or after the table find slot 0, which stands for no tile.
        std::memset(store, 0, SCREEN_TABLE_LEAD * sizeof(int32_t));
        std::memset(store + SCREEN_TABLE_LEAD + MAP_TILE_COUNT, 0, SCREEN_TABLE_TAIL * sizeof(int32_t));
    }
    int32_t* tables[4];
    for (int32_t t = 0; t < 4; ++t) tables[t] = screenSlotStore_[t] + SCREEN_TABLE_LEAD;
    int32_t index = 0;
    for (int32_t s = 0; s < SCREEN_ROWS; ++s) {
        const int32_t k = s / 2;
        const int32_t entries = s % 2 == 0 ? 250 : 251;
        for (int32_t c = 0; c < entries; ++c, ++index) {
            const int32_t x = k + c;
            // One entry to the right is x + 1 and y - 1, and one screen row down raises x + y by
            // 1. Screen row 3 has k = 1 and starts at tile (1, 251).
            const int32_t y = 249 + k - c + s % 2;
            // The first table unrotated, then rotations 6, 4 and 2.
            const int32_t shown[4][2] = {{x, y}, {y, 499 - x}, {499 - x, 499 - y}, {499 - y, x}};
            for (int32_t t = 0; t < 4; ++t) {
                const int32_t tx = shown[t][0];
                const int32_t ty = shown[t][1];
                // Squares outside the diamond keep their entry as 0, so the position in the table
                // still follows from screen row and column.
                tables[t][index] = isDiamondTile(tx, ty) ? firstSlotOfRow(ty) - firstXOfRow(ty) + tx : 0;
            }
        }
    }

    for (int32_t y = 0; y < MAP_SIZE; ++y) {
        for (int32_t x = 0; x < MAP_SIZE; ++x) {
            // Slot 0 is left out although it lies on the diamond, because 0 means no tile in the
            // screen tables.
            onMap[MAP_SIZE * y + x] = isDiamondTile(x, y) && rows[y].slotOffset + x > 0 ? 1 : 0;
        }
    }
}

void MapView::fillSlotRows() {
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        for (int32_t s = rows[y].firstSlot; s < rows[y + 1].firstSlot; ++s) slotRow[s] = static_cast<int16_t>(y);
    }
}

void MapView::buildSlotRowTable() {
    fillSlotRows();
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t first = rows[y].firstX;
        const int32_t width = rows[y + 1].firstSlot - rows[y].firstSlot;
        for (int32_t x = first; x < first + width; ++x) {
            if ((gMapGrid.tileFlags[rows[y].slotOffset + x] & TILE_OFF_MAP) != 0) onMap[MAP_SIZE * y + x] = 0;
        }
    }
}

const int32_t* MapView::screenSlots(MapRotation rotation) const {
    return screenSlotStore_[screenTableOfRotation(rotation)] + SCREEN_TABLE_LEAD;
}

// The index is 64 bits wide, so a far-off position can be refused here without having been cut to
// 32 bits first. Indices from -8 on are valid, since the lead words lie before the first entry.
int32_t MapView::screenSlotAt(MapRotation rotation, int64_t index) const {
    if (index < -SCREEN_TABLE_LEAD || index >= MAP_TILE_COUNT + SCREEN_TABLE_TAIL) return 0;
    return screenSlots(rotation)[index];
}

void MapView::advanceClocks() {
    const uint32_t now = platform::nowMs();
    ++frameCounter;
    if (now - tenthStamp >= tenthPeriod) {
        // The stamp moves to now, not by one period, so a long frame is not made up for: after 350
        // ms the counter rises by 1, not 3.
        tenthStamp = now;
        ++tenthCounter;
    }
    if (now - iconStamp >= iconPeriod) {
        iconStamp = now;
        iconPhase = iconPhase + 1 >= 28 ? 0 : iconPhase + 1;
    }
}

void MapView::drawDebugOverlay(int32_t x, int32_t y) {
    // Only the array reads use the bounded slots, with slot 0 in place of a bad one; the text
    // prints the raw values.
    const int32_t anchor = anchorSlot >= 0 && anchorSlot < MAP_TILE_COUNT ? anchorSlot : 0;
    const int32_t hover = hoverSlot >= 0 && hoverSlot < MAP_TILE_COUNT ? hoverSlot : 0;
    char text[96];
    TextDrawer& t = gTextDrawer;
    std::snprintf(text, sizeof text, "Mouse Atom Ref: %d", anchorSlot);
    t.drawString(text, x + 2, y, 0, DEBUG_TEXT_COLOUR, DEBUG_TEXT_FONT, 0, 0);
    std::snprintf(text, sizeof text, "Mouse: x%d, y%d, off%d", anchorX, anchorY, hoverSlot);
    t.drawString(text, x + 2, y + 16, 0, DEBUG_TEXT_COLOUR, DEBUG_TEXT_FONT, 0, 0);
    std::snprintf(text, sizeof text, "Tile centre: x%d,y%d", referenceX, referenceY);
    t.drawString(text, x + 2, y + 32, 0, DEBUG_TEXT_COLOUR, DEBUG_TEXT_FONT, 0, 0);
    std::snprintf(text, sizeof text, "Chimp Over:%d  Struct Over:%d", pickedPeep, pickedStructure);
    t.drawString(text, x + 2, y + 64, 0, DEBUG_TEXT_COLOUR, DEBUG_TEXT_FONT, 0, 0);
    std::snprintf(text, sizeof text, "Logic Layer: %x  %x", gMapGrid.tileFlags[anchor], gMapGrid.tileFlags[hover]);
    t.drawString(text, x + 2, y + 80, 0, DEBUG_TEXT_COLOUR, DEBUG_TEXT_FONT, 0, 0);
    // The surround owner is shown as a signed byte.
    std::snprintf(text, sizeof text, "Logic2 Layer: %x  %x",
                  static_cast<unsigned>(static_cast<int8_t>(gMapGrid.surroundOwner[anchor])),
                  static_cast<unsigned>(static_cast<int8_t>(gMapGrid.surroundOwner[hover])));
    t.drawString(text, x + 22, y + 80, 0, DEBUG_TEXT_COLOUR, DEBUG_TEXT_FONT, 1, 0);
    std::snprintf(text, sizeof text, "In Range of SDS: %x",
                  static_cast<unsigned>(gStructureManager.isShielded(anchorX, anchorY)));
    t.drawString(text, x + 22, y + 96, 0, DEBUG_TEXT_COLOUR, DEBUG_TEXT_FONT, 0, 0);
}

void MapView::repairAfterLoad() {
    std::memset(viewData, 0, sizeof viewData);
    const int32_t x = fileCornerX;
    const int32_t y = fileCornerY;
    // The corner comes from a file, so it is checked before any scroll is worked out from it.
    if (x < -SCROLL_LIMIT || x > SCROLL_LIMIT || y < -SCROLL_LIMIT || y > SCROLL_LIMIT) {
        scrollX = 32;
        scrollY = 8;
        return;
    }
    scrollFromFileCorner();
}

// The object keeps its address, so references to gMapView stay valid. Tiles taken off the map by
// their flags are on it again until buildSlotRowTable runs.
void MapView::reset() {
    // Rebuilt in place: the tables are too large for a temporary.
    std::destroy_at(this);
    std::construct_at(this);
}
