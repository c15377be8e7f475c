// The food counter that turns units of food into servings for its eating
// place, and the eating places' own animations: the restaurant, the
// brasserie and the pub with its row of servings.
#include <cstdint>

#include "session/game_session.h"
#include "structures/service_parts.h"

namespace {

constexpr int32_t FOOD = 3;
constexpr int32_t PUB = 47;
constexpr int32_t FOOD_PRIORITY = 1000;
constexpr int32_t FOOD_PRIORITY_STEP = 2;
constexpr int32_t SERVINGS_PER_UNIT = 4;
constexpr int32_t PUB_SERVINGS_PER_UNIT = 8;

// A counter beside a pub pours twice the servings from a unit, and its
// display counts them one to a step.
bool isPubLinked(const StructureRecord& r) {
    const StructureRecord* main = service::linked(r, 0);
    return main != nullptr && main->type() == PUB;
}

void showServings(StructureRecord& r, int32_t servings, bool pub) {
    service::setAction(r, 0, pub ? servings : 2 * servings);
}

// The service animation goes back to rest once it has played.
void settleService(StructureRecord& r) {
    if (service::action(r, 0) == 1 && service::ended(r, 0)) service::setAction(r, 0, 0);
}

}  // namespace

void StructureRecord::updateFoodCounter() {
    if (service::action(*this, 1) == 1 && service::ended(*this, 1)) service::setAction(*this, 1, 0);
    if (operating == 0) return;
    const bool pub = isPubLinked(*this);
    if (cycle == 0 && stockCount == 0) {
        // The unit the servings came from is used up now; the next one is
        // asked for at once, whether or not another is already here.
        if (goods[FOOD] != 0) takeGoods(FOOD, 1);
        cycle = 1;
        gGameSession.addDroidRequest(owner, slot, FOOD, FOOD_PRIORITY, FOOD_PRIORITY_STEP, 0);
        gGameSession.sortDroidRequests(owner, 0);
    } else if (cycle == 1 && goods[FOOD] != 0) {
        cycle = 0;
        stockCount = static_cast<int16_t>(pub ? PUB_SERVINGS_PER_UNIT : SERVINGS_PER_UNIT);
    }
    showServings(*this, stockCount, pub);
}

void StructureRecord::showFoodCounter() {
    if (goods[FOOD] == 0) return;
    const bool pub = isPubLinked(*this);
    // Food waiting to be served shows as a full display.
    const int32_t servings =
        stockCount != 0 ? stockCount : (pub ? PUB_SERVINGS_PER_UNIT : SERVINGS_PER_UNIT);
    showServings(*this, servings, pub);
}

void StructureRecord::updateServingPlace() { settleService(*this); }

void StructureRecord::updatePub() {
    settleService(*this);
    const StructureRecord* counter = service::linked(*this, 1);
    if (counter == nullptr) return;
    const int32_t s = counter->stockCount;
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t a = s >= 2 * k + 2 ? 2 : (s == 2 * k + 1 ? 1 : 0);
        service::setAction(*this, 4 + k, a);
    }
}
