// What the tourists' choices ask about the golf course: the first tee and
// whether a tourist is playing.
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"

int32_t isAnyPeepGolfing(int32_t owner) {
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        const PeepRecord& p = gPeepManager.peeps[s];
        if (p.state != PEEP_LIVE || !p.isTourist() || p.owner != owner) continue;
        const int32_t a = p.activity;
        if (a == 255 || a == 256 || a == 260 || a == 261) return 1;
    }
    return 0;
}
