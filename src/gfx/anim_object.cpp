#include "gfx/anim_object.h"

#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

void AnimObject::free() {
    if (state == OBJECT_FREE) return;
    StructureManager& m = gStructureManager;
    const int32_t mySlot = this >= m.animObjects && this < m.animObjects + ANIM_OBJECT_SLOTS
                               ? static_cast<int32_t>(this - m.animObjects)
                               : 0;

    // The link is dropped before the child is freed, so records that name
    // each other as children end.
    const int32_t child = childSlot;
    childSlot = 0;
    AnimObject* c = m.animObject(child);
    if (c != nullptr && c != this && c->serial == childSerial) c->free();
    if (state == OBJECT_FREE) return;

    // Out of the tile's chain, so that the chain never leads to a free or
    // reused record.
    if (mySlot != 0 && isDiamondTile(tileX, tileY)) {
        uint16_t& head = gMapGrid.animObjectHead[MapView::tileToSlot(tileX, tileY)];
        if (head == mySlot) {
            head = static_cast<uint16_t>(nextInTile > 0 && nextInTile < ANIM_OBJECT_SLOTS ? nextInTile : 0);
        } else {
            int32_t s = head;
            for (int32_t steps = 0; s > 0 && s < ANIM_OBJECT_SLOTS && steps < ANIM_OBJECT_SLOTS; ++steps) {
                AnimObject& o = m.animObjects[s];
                if (o.nextInTile == mySlot) {
                    o.nextInTile = nextInTile;
                    break;
                }
                s = o.nextInTile;
            }
        }
    }
    *this = AnimObject{};
}
