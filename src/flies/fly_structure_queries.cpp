// What the flies ask of the structures.
#include "flies/fly_pool.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t HOVER_MINE_ATTRACTOR = 78;
constexpr int32_t MINES_PER_ATTRACTOR = 8;

}  // namespace

// The scan starts at slot 1, so a result of 0 means that no attractor has room. The lowest
// matching slot wins: a count of 7 mines still has room, 8 does not.
int32_t FlyPool::findMineAttractorWithRoom(int32_t player) const {
    const StructureManager& m = gStructureManager;
    for (int32_t slot = 1; slot < m.slotBound && slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (isLiveState(r.state) && r.owner == player && r.type() == HOVER_MINE_ATTRACTOR &&
            r.mineCount < MINES_PER_ATTRACTOR)
            return slot;
    }
    return 0;
}
