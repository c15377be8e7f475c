// A fly's place on the map: the fly list of its tile and the screen offset
// of its position inside the tile.
#include "content/sub_tile_offsets.h"
#include "flies/fly_impacts.h"
#include "flies/fly_pool.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

bool isCell(int32_t cell) { return cell > 0 && cell < MAP_TILE_COUNT; }

// The low bits (a, b) of a position as the table is read at a rotation of
// the view; `last` is the largest value of one axis.
void mirrorByRotation(int32_t x, int32_t y, int32_t last, int32_t* a, int32_t* b) {
    switch (gMapGrid.rotation) {
    case MAP_ROTATION_0: *a = x, *b = y; break;
    case MAP_ROTATION_2: *a = y, *b = last - x; break;
    case MAP_ROTATION_4: *a = last - x, *b = last - y; break;
    case MAP_ROTATION_6: *a = last - y, *b = x; break;
    default: *a = y, *b = x; break;
    }
}

}  // namespace

void FlyRecord::unlinkFromTile() {
    if (!isCell(cell)) return;
    const int16_t me = slot;
    FlyPool& pool = gFlyPool;
    uint16_t* head = &gMapGrid.flyCellHead[cell];
    // The fly that follows takes over this one's predecessor.
    auto leave = [&](int32_t before) {
        if (isFlySlot(nextInTile)) pool.previousInTile[nextInTile] = static_cast<uint16_t>(before);
        nextInTile = 0;
    };
    if (*head == static_cast<uint16_t>(me)) {
        *head = static_cast<uint16_t>(nextInTile);
        leave(0);
        return;
    }
    // Each fly is in one list once, so a live fly of this tile that leads to
    // this one is the one the walk below would find.
    const int32_t hint = isFlySlot(me) ? pool.previousInTile[me] : 0;
    if (isFlySlot(hint)) {
        FlyRecord& before = pool.records[hint];
        if (before.nextInTile == me && before.cell == cell && before.state != FLY_FREE) {
            before.nextInTile = nextInTile;
            leave(hint);
            return;
        }
    }
    // The lists are short; a bound keeps a damaged one from holding the walk.
    int32_t at = *head;
    for (int32_t steps = 0; isFlySlot(at) && steps < FLY_SLOTS; ++steps) {
        FlyRecord& before = pool.records[at];
        if (before.nextInTile == me) {
            before.nextInTile = nextInTile;
            leave(at);
            return;
        }
        at = before.nextInTile;
    }
}

int32_t FlyRecord::enterTile() {
    if (hidden != 0) return 0;
    tileX = static_cast<int16_t>(pixelX / 8);
    tileY = static_cast<int16_t>(pixelY / 8);
    if (MapView::isOnMap(tileX, tileY) == 0) {
        if (typeCopy() == 7 && height < 0) state = FLY_REMOVED;
        cell = 0;
        return 1;
    }
    cell = MapView::tileToSlot(tileX, tileY);
    if ((gMapGrid.tileFlags[cell] & TILE_OFF_MAP) != 0) {
        gFlyPool.killFly(slot);
        return 0;
    }
    // A new fly strikes nothing where it is put.
    const int32_t goesOn = gFlyPool.creating != 0 ? 1 : strikeOnEntry(*this);
    nextInTile = 0;
    FlyPool& pool = gFlyPool;
    uint16_t* head = &gMapGrid.flyCellHead[cell];
    if (typeCopy() != 66 || *head == 0) {
        nextInTile = static_cast<int16_t>(*head);
        *head = static_cast<uint16_t>(slot);
        if (isFlySlot(slot)) pool.previousInTile[slot] = 0;
        if (isFlySlot(nextInTile)) pool.previousInTile[nextInTile] = static_cast<uint16_t>(slot);
        return goesOn;
    }
    // Mood icons queue at the tail, behind the flies already there.
    int32_t at = *head;
    for (int32_t steps = 0; steps < FLY_SLOTS; ++steps) {
        FlyRecord& last = pool.records[at];
        if (!isFlySlot(last.nextInTile)) {
            last.nextInTile = slot;
            if (isFlySlot(slot)) pool.previousInTile[slot] = static_cast<uint16_t>(at);
            break;
        }
        at = last.nextInTile;
    }
    return goesOn;
}

void FlyRecord::updateScreenOffset() {
    int32_t a = 0;
    int32_t b = 0;
    mirrorByRotation(pixelX & 7, pixelY & 7, 7, &a, &b);
    subTileDx = SUB_TILE_OFFSETS[a][b].dx;
    subTileDy = SUB_TILE_OFFSETS[a][b].dy;
}

void FlyRecord::updateScreenOffsetFine() {
    int32_t a = 0;
    int32_t b = 0;
    const int32_t halfX = flyTruncate(floatX * 2.0f);
    const int32_t halfY = flyTruncate(floatY * 2.0f);
    mirrorByRotation(halfX & 15, halfY & 15, 15, &a, &b);
    subTileDx = SUB_TILE_OFFSETS_FINE[a][b].dx;
    subTileDy = SUB_TILE_OFFSETS_FINE[a][b].dy;
}
