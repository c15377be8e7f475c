// Pending orders: what the player's commands, the decisions and the
// tutorial ask of a colonist, bound by the colonist behaviour at its start.
#include "peeps/peep_record.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

namespace {

constexpr int32_t ORDER_BED = 35;
constexpr int32_t ORDER_59 = 59;
constexpr int32_t ORDER_65 = 65;
constexpr int32_t ORDER_WALK = 48;

}  // namespace

bool PeepRecord::isAvailable() const { return activity < 10000 && conversationPartner == 0; }

int32_t PeepRecord::setPendingOrder(int32_t code, int32_t structure) {
    if (code == ORDER_59) {
        pendingOrderCode = static_cast<int16_t>(code);
        pendingOrderStructure = ORDER_STRUCTURE_59;
        return 1;
    }
    if (code == ORDER_65) {
        pendingOrderCode = static_cast<int16_t>(code);
        pendingOrderStructure = ORDER_STRUCTURE_65;
        return 1;
    }
    if (code == ORDER_BED) {
        structure = assignedStructure;
        if (structure == 0 || !gStructureManager.isReferenceValid(structure, assignedStructureSerial)) return 0;
    }
    // A structure slot from the peer or a file outside the records, or no
    // structure at all: the order stays as it was, on every machine alike.
    if (structure <= 0 || structure >= STRUCTURE_SLOTS) return 0;
    const int32_t main = gStructureManager.getMainLink(structure);
    if (main <= 0 || main >= STRUCTURE_SLOTS) return 0;
    pendingOrderCode = static_cast<int16_t>(code);
    pendingOrderStructure = static_cast<int16_t>(main);
    pendingOrderSerial = gStructureManager.serialOf(main);
    jobTarget = 0;
    jobTargetSerial = 0;
    return 1;
}

void PeepRecord::orderWalkToTile(int32_t x, int32_t y) {
    // A tile off the map is refused the same way on both machines.
    if (MapView::isOnMap(x, y) == 0) return;
    pendingOrderCode = ORDER_WALK;
    pendingOrderStructure = ORDER_WALK_TO_TILE;
    walkOrderTileX() = static_cast<uint32_t>(x);
    jobTarget = 0;
    walkOrderTileY() = static_cast<uint32_t>(y);
}
