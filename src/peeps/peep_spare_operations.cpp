// Operations of the people that nothing in the game calls yet: the job
// target without a job, the training badges, the nearest colonist within a
// radius, the fades started from outside, a kind flag, the base-band
// target finds, the job search for the current job and a few fixed
// answers. They follow the conventions of the operations the game does
// call: slots in ascending order, the first of equals, 0 for none.
#include <cstdlib>

#include "app/geometry.h"
#include "content/fly_hit_damage.h"
#include "flies/fly_pool.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t MINING_CODE = 138;
// The badge of a training code: its level on from this base.
constexpr int32_t BADGE_CODE_STEP = 5;
constexpr int32_t BADGE_CODE_BASE = 689;
// The mining categories share code 138; each has its own row of badges.
constexpr int32_t FIRST_MINING_CATEGORY = 2;
constexpr int32_t MINING_BADGES[3] = {565, 515, 540};
constexpr int32_t MINING_BADGES_SMALL[3] = {530, 480, 505};
constexpr int32_t NO_TRAINING_BADGE_SMALL = 111;
constexpr int32_t BAND_KIND_A = 47;
constexpr int32_t BAND_KIND_B = 52;

int32_t badgeImage(const PeepRecord* p, int32_t category, const int32_t (&mining)[3]) {
    const int32_t code = trainingCodeForWork(category);
    if (p == nullptr || code == 0) return 0;
    const int32_t level = p->getTrainingLevel(code);
    if (code != MINING_CODE) return level - 1 + BADGE_CODE_STEP * code - BADGE_CODE_BASE;
    const int32_t row = category - FIRST_MINING_CATEGORY;
    return row >= 0 && row < 3 ? level - 1 + mining[row] : 0;
}

// A peep of the two band kinds standing on a tile of the player's base map
// whose axis distance from the point lies in nearest..farthest; -1 when it
// does not qualify.
int32_t bandDistance(const PeepRecord& p, int32_t player, int32_t x, int32_t y, int32_t nearest, int32_t farthest) {
    if (p.state != PEEP_LIVE || (p.kind != BAND_KIND_A && p.kind != BAND_KIND_B)) return -1;
    if (player < 0 || player >= MAP_PLAYERS || MapView::isOnMap(p.tileX, p.tileY) == 0) return -1;
    if (gMapGrid.baseDistance[player][MapView::tileToSlot(p.tileX, p.tileY)] == 0) return -1;
    const int32_t d = gGeometry.axisDistance(x, y, p.tileX, p.tileY);
    return d >= nearest && d <= farthest ? d : -1;
}

}  // namespace

int32_t WorldObject::takeDamageFromFly(int32_t fly) {
    const FlyRecord* f = gFlyPool.flyInSlot(fly);
    if (f == nullptr) return 0;
    return takeDamage(flyHitDamage(f->kindCopy), f->owner);
}

int32_t PeepRecord::setJobTarget(int32_t category, int32_t structure) {
    jobRetries = 0;
    const int32_t main = structure > 0 && structure < STRUCTURE_SLOTS ? gStructureManager.getMainLink(structure) : 0;
    if (main <= 0 || main >= STRUCTURE_SLOTS) return 0;
    jobTarget = static_cast<int16_t>(main);
    jobTargetSerial = gStructureManager.serialOf(main);
    jobCategory = static_cast<int16_t>(category);
    return static_cast<int32_t>(jobTargetSerial);
}

int32_t PeepRecord::findBuildingForCurrentJob() { return findBuildingForJob(0); }

int32_t trainingBadgeImage(int32_t peep, int32_t category) {
    return badgeImage(gPeepManager.peepInSlot(peep), category, MINING_BADGES);
}

int32_t trainingBadgeImageSmall(int32_t peep, int32_t category) {
    if (trainingCodeForWork(category) == 0) return NO_TRAINING_BADGE_SMALL;
    return badgeImage(gPeepManager.peepInSlot(peep), category, MINING_BADGES_SMALL);
}

int32_t PeepManager::findNearestColonistWithin(int32_t x, int32_t y, int32_t radius) {
    const int64_t limit = int64_t{radius} * radius;
    int64_t best = 100000000;
    int32_t found = 0;
    const uint32_t bound = peepSlotBound < static_cast<uint32_t>(PEEP_SLOTS) ? peepSlotBound : PEEP_SLOTS;
    for (uint32_t s = 1; s < bound; ++s) {
        const PeepRecord& p = peeps[s];
        if (p.state == PEEP_FREE || !p.isColonist() || p.walking == 0) continue;
        if (MapView::isOnMap(p.tileX, p.tileY) != 0 && gMapGrid.structureIndex[p.cell] != 0) continue;
        const int64_t dx = p.tileX - x;
        const int64_t dy = p.tileY - y;
        const int64_t d = dx * dx + dy * dy;
        if (d < best && d < limit) {
            best = d;
            found = static_cast<int32_t>(s);
        }
    }
    return found;
}

void PeepRecord::startFadeIn(int32_t steps, int32_t interval) {
    fadeStep = static_cast<int16_t>(-steps);
    fadeLevel = static_cast<int16_t>(32 - steps);
    fadeInterval = static_cast<uint16_t>(interval);
    fadeCounter = 0;
}

void PeepRecord::startFadeOut(int32_t steps, int32_t interval) {
    fadeStep = static_cast<int16_t>(steps);
    fadeInterval = static_cast<uint16_t>(interval);
    fadeCounter = 0;
}

int32_t PeepRecord::getKindFlag(int32_t n) const {
    const PeepKindDef* def = kindDef();
    if (def == nullptr || n < 1 || n > PEEP_KIND_FLAGS) return 0;
    return static_cast<int8_t>(def->flags[n - 1]);
}

int32_t PeepManager::findBandTarget(int32_t player, int32_t x, int32_t y, int32_t nearest, int32_t farthest) {
    int32_t found = 0;
    int32_t best = 0;
    const uint32_t bound = peepSlotBound < static_cast<uint32_t>(PEEP_SLOTS) ? peepSlotBound : PEEP_SLOTS;
    for (uint32_t s = 1; s < bound; ++s) {
        const int32_t d = bandDistance(peeps[s], player, x, y, nearest, farthest);
        if (d < 0 || (found != 0 && d >= best)) continue;
        found = static_cast<int32_t>(s);
        best = d;
    }
    return found;
}

int32_t PeepManager::isPeepInBand(int32_t slot, uint32_t serial, int32_t player, int32_t x, int32_t y,
                                  int32_t nearest, int32_t farthest) {
    const PeepRecord* p = peepInSlot(slot);
    if (p == nullptr || p->serial != serial) return 0;
    return bandDistance(*p, player, x, y, nearest, farthest) >= 0 ? 1 : 0;
}

void stubNoEffect(int32_t) {}
int32_t stubAnswerZero() { return 0; }
int32_t stubAnswerOne() { return 1; }
int32_t stubAnswerFive() { return 5; }
