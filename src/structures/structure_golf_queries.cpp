// What the tourists' choices ask about the golf course: the first tee and
// whether a tourist is playing.
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t GOLF_TEE = 73;

}  // namespace

int32_t StructureManager::findFirstGolfTee(int32_t owner) {
    // TODO: the lowest tee number among the owner's tees (the golf course);
    // until then the first live tee in slot order.
    return findFirstOfType(owner, GOLF_TEE);
}

int32_t isAnyPeepGolfing(int32_t owner) {
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        const PeepRecord& p = gPeepManager.peeps[s];
        if (p.state != PEEP_LIVE || !p.isTourist() || p.owner != owner) continue;
        const int32_t a = p.activity;
        if (a == 255 || a == 256 || a == 260 || a == 261) return 1;
    }
    return 0;
}
