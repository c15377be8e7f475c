// The small per-tick routines of the service posts, the cash machine, the
// plants and the annexes: a worker reference kept honest, whether the
// worker is out, the payday clock, and states copied from a main
// structure.
#include <algorithm>
#include <cstdint>

#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "structures/service_parts.h"
#include "structures/structure_units.h"
#include "structures/structure_workers.h"

using service::action;
using service::ended;
using service::setAction;

namespace {

constexpr int32_t FLY_FLOATING_NUMBER = 73;
constexpr int32_t FLOAT_HEIGHT = 70;
constexpr int32_t TICKS_PER_HOUR = 200;
constexpr int32_t HOURS_BETWEEN_PAYDAYS = 4;
constexpr int32_t TICKS_PER_CLOCK_FRAME = 20;
constexpr int32_t CLOCK_FRAMES = 40;

// The post's own look changes only when it must; the map keeps a stamped
// copy of it.
void showOnPost(StructureRecord& r, int32_t a) {
    if (service::ownAction(r) != a) service::setOwnActionAndStamp(r, a);
}

}  // namespace

void StructureRecord::updateWeederPost() {
    beingOperated = 0;
    const PeepRecord* weeder = countWorker(*this, {270, 271, 272, 273});
    const bool out = weeder != nullptr && weeder->activity != 270;
    showOnPost(*this, out ? 1 : 0);
}

void StructureRecord::updatePost146() {
    beingOperated = 0;
    const PeepRecord* worker = countWorker(*this, {355, 356, 357, 358});
    showOnPost(*this, worker != nullptr ? 1 : 0);
}

void StructureRecord::updateCleaningPost() {
    beingOperated = 0;
    countWorker(*this, {315, 316, 317, 318});
}

void StructureRecord::updateShowerBlock() {
    beingOperated = 0;
    countWorker(*this, {320, 321});
}

void StructureRecord::updateCashMachine() {
    beingOperated = 0;
    countWorker(*this, {325, 326});
    if (action(*this, 0) == 1) {
        setAction(*this, 1, 0);
        if (ended(*this, 0)) setAction(*this, 0, 0);
    }
    if (action(*this, 0) == 0) {
        // One frame of the clock per 20 ticks of the 800 between paydays.
        const PlayerRecord* p = gGameSession.player(owner);
        const int32_t hours = p != nullptr ? p->hoursSincePayday : 0;
        const int32_t left = (HOURS_BETWEEN_PAYDAYS - hours) * TICKS_PER_HOUR - gGameSession.cycleStep;
        setAction(*this, 1, 1);
        service::setPartProperty(*this, 1, PROP_FRAME, std::clamp(left / TICKS_PER_CLOCK_FRAME + 1, 1, CLOCK_FRAMES));
    }
    if (floatValue != 0) {
        const int32_t x = centreX * 8 - 30;
        const int32_t y = centreY * 8;
        gFlyPool.createFly(owner, x, y, FLOAT_HEIGHT, x, y, FLOAT_HEIGHT, FLY_FLOATING_NUMBER, floatValue);
        floatValue = 0;
    }
}

void StructureRecord::updatePlants() {
    if (PlayerRecord* p = gGameSession.player(owner)) ++p->plantTickCount;
    if (plantsBusy > 0) --plantsBusy;
}

void StructureRecord::updateType1() {
    StructureRecord* other = service::linked(*this, 1);
    if (other == nullptr) return;
    if (other->workerIndex == 0 || !units::isPeepReference(other->workerIndex, other->workerSerial, false)) {
        other->workerIndex = 0;
        other->workerSerial = 0;
    }
}

void StructureRecord::copyLinkedOperating() {
    if (linkSlots[0] == 0) return;
    // A main structure that is gone leaves its slot to whatever is built
    // next; the annex must not follow that one.
    const StructureRecord* main = service::linked(*this, 0);
    operating = main != nullptr ? main->operating : 0;
}
