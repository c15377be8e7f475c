// Force fields: each follows its operating word up or down, and the
// network pass links every player's live fields of a type to their nearest
// and second-nearest neighbours with beam flies, which mark the ground the
// creatures must not cross.
#include <cstdint>
#include <vector>

#include "flies/fly_pool.h"
#include "structures/defence.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

using namespace defence;

namespace {

constexpr int32_t FORCE_FIELD = 81;
constexpr int32_t HIGH_POWER_FIELD = 82;
constexpr int32_t BEAM_FLY = 38;
constexpr int32_t COVERAGE_REACH = 15;
constexpr int32_t FIELD_REACH_SQUARED = 256;
constexpr int32_t HIGH_POWER_REACH_SQUARED = 576;

struct Beam {
    int16_t slot = 0;
    uint32_t serial = 0;
};

Beam makeBeam(int32_t player, const StructureRecord& a, const StructureRecord& b, int32_t height, int32_t parameter) {
    Beam beam;
    const int32_t fly = gFlyPool.createFly(player, a.tileX * 8 + 4, a.tileY * 8 + 4, height, b.tileX * 8 + 4,
                                           b.tileY * 8 + 4, height, BEAM_FLY, parameter);
    if (const FlyRecord* f = gFlyPool.flyInSlot(fly)) {
        beam.slot = static_cast<int16_t>(fly);
        beam.serial = f->serial;
    }
    return beam;
}

// The beams of field i toward j: one for a force field, a lower and an
// upper one for a high-power field.
void linkFields(int32_t player, int32_t type, const StructureRecord& from, const StructureRecord& to, int16_t* lower,
                uint32_t* lowerSerial, int16_t* upper, uint32_t* upperSerial) {
    const bool high = type == HIGH_POWER_FIELD;
    const Beam first = makeBeam(player, from, to, high ? 38 : 48, high ? 1 : 0);
    *lower = first.slot;
    *lowerSerial = first.serial;
    if (!high) return;
    const Beam second = makeBeam(player, from, to, 58, 1);
    *upper = second.slot;
    *upperSerial = second.serial;
}

void buildNetwork(StructureManager& m, int32_t player, int32_t type, std::vector<int32_t>& fields) {
    fields.clear();
    for (int32_t s = 1; s < m.slotBound; ++s) {
        StructureRecord& r = m.records[s];
        if (!isLiveState(r.state) || r.type() != type || r.owner != player || r.operating == 0) continue;
        r.fieldNear = 0;
        r.fieldNext = 0;
        r.beamNear = 0;
        r.beamNext = 0;
        r.beamNearUpper = 0;
        r.beamNextUpper = 0;
        fields.push_back(s);
    }
    if (fields.size() < 2) return;
    const int32_t reach = type == FORCE_FIELD ? FIELD_REACH_SQUARED : HIGH_POWER_REACH_SQUARED;
    for (int32_t i : fields) {
        StructureRecord& a = m.records[i];
        int32_t nearest = 0;
        int32_t second = 0;
        int32_t nearestD = reach;
        int32_t secondD = reach;
        for (int32_t j : fields) {
            if (j == i) continue;
            const StructureRecord& b = m.records[j];
            const int32_t dx = b.tileX - a.tileX;
            const int32_t dy = b.tileY - a.tileY;
            const int32_t d = dx * dx + dy * dy;
            if (d >= reach) continue;
            // Strict tests: of equal distances the earlier slot stays.
            if (d < nearestD) {
                second = nearest;
                secondD = nearestD;
                nearest = j;
                nearestD = d;
            } else if (d < secondD) {
                second = j;
                secondD = d;
            }
        }
        if (nearest != 0) {
            const StructureRecord& b = m.records[nearest];
            a.fieldNear = static_cast<int16_t>(nearest);
            a.fieldNearSerial = b.serial;
            linkFields(player, type, a, b, &a.beamNear, &a.beamNearSerial, &a.beamNearUpper, &a.beamNearUpperSerial);
        }
        if (second != 0) {
            const StructureRecord& b = m.records[second];
            a.fieldNext = static_cast<int16_t>(second);
            a.fieldNextSerial = b.serial;
            linkFields(player, type, a, b, &a.beamNext, &a.beamNextSerial, &a.beamNextUpper, &a.beamNextUpperSerial);
        }
    }
}

}  // namespace

void StructureRecord::runForceField() {
    AnimObject* field = gStructureManager.validPart(*this, 0);
    if (field == nullptr) return;
    const int32_t a = action(*field);
    if (operating != 0 && a == 0) {
        start(*field, 1);
        gStructureManager.fieldsDirty = 1;
    } else if (operating == 0 && a == 1) {
        for (int32_t y = tileY - COVERAGE_REACH; y <= tileY + COVERAGE_REACH; ++y)
            for (int32_t x = tileX - COVERAGE_REACH; x <= tileX + COVERAGE_REACH; ++x)
                if (isDiamondTile(x, y)) gMapGrid.forceField[MapView::tileToSlot(x, y)] = 0;
        start(*field, 0);
        gStructureManager.fieldsDirty = 1;
    }
}

void StructureManager::rebuildForceFieldNetwork() {
    if (fieldsDirty == 0) return;
    fieldsDirty = 0;
    // Every beam goes, also one made earlier in this tick (not yet live)
    // or above the last pass's high-water mark: the tick may rebuild twice.
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
        FlyRecord& f = gFlyPool.records[s];
        if ((f.state == FLY_LIVE || f.state == FLY_NEW) && f.type() == BEAM_FLY) f.state = FLY_REMOVED;
    }
    std::vector<int32_t> fields;
    fields.reserve(64);
    for (int32_t player = 1; player <= 4; ++player) {
        buildNetwork(*this, player, FORCE_FIELD, fields);
        buildNetwork(*this, player, HIGH_POWER_FIELD, fields);
    }
}
