// The mood of a colonist from its needs, and the clamping of the needs.
#include <algorithm>

#include "peeps/peep_record.h"

namespace {

constexpr int32_t NEED_MOST = 10000;

// The template words that double a need's weight: fun, stress, hunger,
// tiredness, dirtiness, health, cash.
constexpr int32_t EMPHASIS_FUN = 80;
constexpr int32_t EMPHASIS_STRESS = 81;
constexpr int32_t EMPHASIS_HUNGER = 82;
constexpr int32_t EMPHASIS_TIREDNESS = 83;
constexpr int32_t EMPHASIS_DIRTINESS = 84;
constexpr int32_t EMPHASIS_HEALTH = 85;
constexpr int32_t EMPHASIS_CASH = 86;

// A need's score, its value oriented so that high is good.
int64_t score(int64_t v) {
    if (v < 2500) return 5 * v - 12500;
    if (v < 7500) return 2 * v - 5000;
    return 10000;
}

int32_t clampNeed(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, NEED_MOST)); }

}  // namespace

int32_t PeepRecord::computeMood() const {
    if (affectionCastId >= 0) return NEED_MOST;
    if (hasCompanion != 0 && companyTicks > 0) return NEED_MOST;
    struct Term {
        int64_t value;
        int32_t weight;
        int32_t emphasis;
    };
    const Term terms[] = {
        {cash, 15, EMPHASIS_CASH},
        {fun, 15, EMPHASIS_FUN},
        {health, 14, EMPHASIS_HEALTH},
        {NEED_MOST - static_cast<int64_t>(stress), 14, EMPHASIS_STRESS},
        {NEED_MOST - static_cast<int64_t>(hunger), 14, EMPHASIS_HUNGER},
        {NEED_MOST - static_cast<int64_t>(tiredness), 14, EMPHASIS_TIREDNESS},
        {NEED_MOST - static_cast<int64_t>(dirtiness), 14, EMPHASIS_DIRTINESS},
    };
    int64_t sum = 0;
    int64_t weights = 0;
    for (const Term& t : terms) {
        const int64_t w = getTemplateParam(t.emphasis) != 0 ? 2 * t.weight : t.weight;
        // Each term and the mood truncate toward zero.
        sum += score(t.value) * w / 100;
        weights += w;
    }
    return clampNeed(sum * 100 / weights);
}

void PeepRecord::clampNeeds() {
    hunger = clampNeed(hunger);
    health = clampNeed(health);
    stress = clampNeed(stress);
    tiredness = clampNeed(tiredness);
    dirtiness = static_cast<int16_t>(clampNeed(dirtiness));
    fun = clampNeed(fun);
    // The mood sees the cash before it is clamped.
    happiness = computeMood();
    happinessCopy = static_cast<int16_t>(clampNeed(happiness));
    cash = clampNeed(cash);
}
