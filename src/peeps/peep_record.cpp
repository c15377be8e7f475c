/*
 * Changes a peep's state in small steps: its kind, its place on the map, its height, its fade and
 * its hold on a structure part. Parts, structures, flies and other peeps are reached by slot
 * through global managers, and a link to a part also keeps a serial, which tells a reused slot
 * from the part first meant. Cell lists are keyed by position, so the placing methods leave the
 * old list before they move the peep and join the new one after. The functions at the end pass
 * questions on to the structure manager.
 */
#include "peeps/peep_record.h"

#include <algorithm>
#include <memory>

#include "gfx/animated_sprite.h"
#include "gfx/anim_object.h"
#include "gfx/facing.h"
#include "flies/fly_pool.h"
#include "gfx/gfx_manager.h"
#include "peeps/activity_codes.h"
#include "peeps/kind_start.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

int32_t minOfSix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) { return std::min({a, b, c, d, e, f}); }

int32_t maxOfSix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) { return std::max({a, b, c, d, e, f}); }

void PeepRecord::clear() { *this = PeepRecord{}; }

void RobotRecord::clear() {
    // Rebuilt in place: the record is too large to be worth a temporary.
    std::destroy_at(this);
    // With no arguments this value-initialises the record, so the robot's own words come back as 0
    // as well as the peep-shaped part.
    std::construct_at(this);
}

void PeepRecord::setKind(int32_t newKind) {
    const PeepKindDef* def = peepKindDef(newKind);
    // An unknown kind leaves the record exactly as it was.
    if (def == nullptr) return;
    sprite.bind(def->animation);
    definition = def;
    kind = static_cast<int16_t>(newKind);
    // getTemplateParam looks the template up by this copy and not by kind, so both must change
    // together.
    kindCopy = kind;
    startKindBasics(*this, *def);
    // A cleared record holds 0 here, which does not mean "none"; -1 does.
    affectionCastId = -1;
    if (newKind >= 1 && newKind <= 40) applyCharacterTemplate(newKind);
}

int32_t PeepRecord::getTemplateParam(int32_t n) const {
    // Kinds count from 1 and template rows from 0, so kind 1 reads row 0. Kind 0, as in a cleared
    // record, stops here instead of reading row -1.
    if (kindCopy < 1 || kindCopy > COLONIST_NAME_SLOTS || n < 0 || n >= CHARACTER_TEMPLATE_WORDS) return 0;
    return gPeepManager.characterTemplates[kindCopy - 1].words[n];
}

void PeepRecord::placeOutside(int32_t x, int32_t y, int32_t z) {
    unlinkFromCell();
    setPosition(x, y, z);
    placementMode = PLACED_OUTSIDE;
    linkToCell();
}

void PeepRecord::placeInside(int32_t x, int32_t y, int32_t z) {
    unlinkFromCell();
    setPosition(x, y, z);
    placementMode = PLACED_INSIDE;
    linkToCell();
}

void PeepRecord::placeInsideAtTile(int32_t x, int32_t y, int32_t z, int32_t tileXAt, int32_t tileYAt) {
    unlinkFromCell();
    setPosition(x, y, z);
    placementMode = PLACED_INSIDE_AT_TILE;
    placementTileX = static_cast<int16_t>(tileXAt);
    // The mode and tile are complete before the peep joins the cell's list, so nothing that finds
    // it there sees a half-set placement.
    placementTileY = static_cast<int16_t>(tileYAt);
    linkToCell();
}

namespace {

constexpr int32_t OPEN_GROUND_HEIGHT = 8;
constexpr int32_t RAISED_FLOOR_HEIGHT = 23;
constexpr int32_t TYPE_62_FLOOR_HEIGHT = 15;
constexpr int32_t COMPANION_ON_BED_HEIGHT = 36;
constexpr int32_t TYPE_BED = 42;

// The height at which the peep stands on its cell.
int32_t standingHeightFor(const PeepRecord& p) {
    // Checked before the cell is used as an index, since a peep off the map has no valid cell.
    if (!MapView::isOnMap(p.tileX, p.tileY)) return OPEN_GROUND_HEIGHT;
    const int32_t structure = gMapGrid.structureIndex[p.cell];
    if (structure == 0) return OPEN_GROUND_HEIGHT;
    switch (gMapGrid.structureTypeByte[p.cell]) {
    case 33:
    case 34:
    case 103:
    case 111:
    case 112: return RAISED_FLOOR_HEIGHT;
    case 62: return TYPE_62_FLOOR_HEIGHT;
    case TYPE_BED:
        if (p.kind == PEEP_KIND_COMPANION) {
            // A companion keeps its colonist in its assigned structure.
            const PeepRecord* colonist = gPeepManager.peepInSlot(p.assignedStructure);
            // For a companion, assignedStructure holds a peep slot and not a structure. The raised
            // height needs that colonist to be the same one by serial and assigned to the very bed
            // on this cell; otherwise the companion stands at ground height.
            if (colonist != nullptr && colonist->serial == p.assignedStructureSerial &&
                colonist->assignedStructure == structure)
                return COMPANION_ON_BED_HEIGHT;
        }
        return OPEN_GROUND_HEIGHT;
    default: return OPEN_GROUND_HEIGHT;
    }
}

}  // namespace

// Moves by at most 4 a call and never past the target, because no step exceeds the lower edge of
// its band. Rising from 8 to 23 gives 12, 16, 19, 22, 23, five calls; falling from 23 to 8 gives
// 19, 16, 13, 11, 10, 9, 8, seven calls.
void PeepRecord::settleStandingHeight() {
    const int32_t standing = standingHeightFor(*this);
    const int32_t d = standing - height;
    if (d > 0) {
        // Rising: 4, 3, 2 or 1 by bands of 8, 4, 2 and 1.
        height = static_cast<int16_t>(height + (d >= 8 ? 4 : d >= 4 ? 3 : d >= 2 ? 2 : 1));
    } else if (d < 0) {
        // Falling: 4, 3, 2 or 1 by bands of 12, 8, 4 and 1.
        const int32_t e = -d;
        height = static_cast<int16_t>(height - (e >= 12 ? 4 : e >= 8 ? 3 : e >= 4 ? 2 : 1));
    } else {
        // Reached only on a call that finds the height already right, so the normal pace returns
        // one call after the last height step.
        moveDelay = baseMoveDelay;
    }
}

void PeepRecord::attachToPartObject() {
    AnimObject* part = gStructureManager.animObject(partObject);
    if (part == nullptr || part->serial != partObjectSerial) return;
    part->userSlot = static_cast<uint16_t>(slot);
    partObjectAttached = 1;
}

void PeepRecord::releasePartObjectOnTheWay() {
    // The talk on a walk keeps its seat part. A use that ends makes the
    // peep idle and fades it out at its part; once faded it is done there.
    if (partObjectAttached == 0 || activity == ACTIVITY_SOCIAL_TALK) return;
    // Idle alone is not enough: while either fade-out flag is set the peep is still vanishing at
    // its part and must keep it.
    const bool doneWithIt = activity == ACTIVITY_IDLE && (fadeFlags & (FADE_FLAG_OUT | FADE_FLAG_OUT_AND_HOLD)) == 0;
    if (walking == 0 && !doneWithIt) return;
    partObjectAttached = 0;
    AnimObject* part = gStructureManager.animObject(partObject);
    // The part is freed only if it still names this peep, so a later user is not thrown off.
    if (part != nullptr && part->userSlot == slot) part->userSlot = 0;
}

bool PeepRecord::isOperatingPartObject() const {
    // For example, activity 5101 can count as operating, while 5100 cannot.
    if (walking != 0 || activity >= 10000 || activity % 5 == 0) return false;
    const AnimObject* part = gStructureManager.animObject(partObject);
    return part != nullptr && part->serial == partObjectSerial && part->hasUser();
}

void PeepRecord::faceAsPartObject() {
    AnimObject* part = gStructureManager.animObject(partObject);
    if (part == nullptr || part->serial != partObjectSerial) return;
    sprite.setProperty(PROP_FACING, part->sprite.facing);
}

void PeepRecord::faceAwayFromPartObject() {
    AnimObject* part = gStructureManager.animObject(partObject);
    if (part == nullptr || part->serial != partObjectSerial) return;
    // Half a turn in eight directions; the remainder wraps it, so facing 6 gives 10 % 8 = 2.
    sprite.setProperty(PROP_FACING, (part->sprite.getProperty(PROP_FACING_8) + 4) % 8);
}

void PeepRecord::takeStructureLikeParam() {
    if (!MapView::isOnMap(tileX, tileY)) return;
    standingLikeParam = static_cast<uint16_t>(gStructureManager.interestOf(gMapGrid.structureIndex[cell]));
}

void PeepRecord::stepFade() {
    ++fadeCounter;
    // With an interval of 3, two calls only count and the third changes the level; 0 or 1 changes
    // it on every call.
    if (fadeCounter < fadeInterval) return;
    fadeCounter = 0;
    int32_t level = fadeLevel + fadeStep;
    // The fade ends on the step that would pass the limit, not on the one that reaches it: level 1
    // with step -1 goes to 0 and keeps its step, and the next change gives -1, which is held at 0
    // and clears the step. Upwards, 31 is the highest level stored.
    if (level < 0) {
        level = 0;
        fadeStep = 0;
    } else if (level >= 32) {
        level = 31;
        fadeStep = 0;
    }
    fadeLevel = static_cast<int16_t>(level);
}

int32_t PeepRecord::hitByFly(int32_t fly, int32_t amount) {
    const FlyRecord* f = gFlyPool.flyInSlot(fly);
    if (f == nullptr) return 0;
    if (concealed != 0) {
        switch (f->kindCopy) {
        case 25:
        case 31:
        case 32:
        case 33:
        case 42:
        case 49:
        case 50:
        case 52:
        case 59: return 0;
        default: break;
        }
    }
    // The fly's owner is passed on as the source of the damage.
    takeDamage(amount, f->owner);
    return 0;
}

int32_t PeepRecord::structureStock(int32_t structure, int32_t goodsKind) {
    return gStructureManager.stockOf(structure, goodsKind);
}

int32_t PeepRecord::ringTileNearPeep(int32_t structure, int32_t* x, int32_t* y) const {
    return gStructureManager.findRingTileNearPeep(structure, slot, 0, x, y);
}

int32_t PeepRecord::ringTileNearBridge(int32_t structure, int32_t* x, int32_t* y) {
    return gStructureManager.findRingTileNearBridge(structure, 0, x, y);
}

int32_t PeepRecord::canOperateStationAsked(int32_t structure, int32_t mode) {
    return gStructureManager.canOperate(structure, mode, 1);
}

int32_t PeepRecord::canOperateStation(int32_t structure, int32_t mode) {
    return gStructureManager.canOperate(structure, mode, 0);
}

// Gives the same answer as canOperateStation with mode 0.
int32_t PeepRecord::canOperateAtAll(int32_t structure) { return gStructureManager.canOperate(structure, 0, 0); }
