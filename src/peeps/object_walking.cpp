// Placing map objects, their cell links and the walk of peeps and robots
// along a path of direction codes, one pixel at a time.
#include <algorithm>
#include <cstring>

#include "app/random_table.h"
#include "gfx/animation_def.h"
#include "peeps/peep_manager.h"
#include "peeps/world_object.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// The pixel at which a step in direction d has passed its middle: the
// object then stands in the step's tile.
constexpr int16_t SWITCH_POINT[TILE_DIRECTION_COUNT] = {4, 4, 3, 3, 3, 4, 4, 4};

// The screen step per pixel for an eight-way facing.
constexpr int16_t FACING_STEP_X[8] = {2, 4, 2, 0, -2, -4, -2, 0};
// Uses the same axes as updateSubTileOffset, where one pixel less of b moves the offset by 2
// across and -1 down. That is facing 0 here; facing 1 adds one pixel of a to it and gives 4 and 0.
constexpr int16_t FACING_STEP_Y[8] = {-1, 0, 1, 2, 1, 0, -1, -2};

// Tile flags that refuse a wander target, and the narrower set of the
// rodent, which may wander onto structure floors.
constexpr uint32_t WANDER_BLOCKED = 0x16F8;
// Lacks the bits 0x40 and 0x08 of the wider mask, so a tile flagged with nothing but those is
// accepted.
constexpr uint32_t WANDER_BLOCKED_FLOORS_ALLOWED = 0x16B0;

// The cell of a tile of the diamond; -1 for any other tile, so that no
// per-cell array is ever indexed with it.
int32_t cellOf(int32_t x, int32_t y) { return isDiamondTile(x, y) ? MapView::tileToSlot(x, y) : -1; }

// Takes the -1 of cellOf as well as cell 0 and answers zone 0 for both, so callers need no check
// of their own.
int32_t zoneOfCell(int32_t cell) { return cell > 0 && cell < MAP_TILE_COUNT ? gMapGrid.zoneMap[cell] : 0; }

// Two codes share a byte, the even index in the low half: a byte of 0x52 holds 2 for index 0 and 5
// for index 1. An index outside the buffer reads as 0, which is also a real direction, so callers
// must bound the index by pathLength.
int32_t pathCode(const PeepRecord& p, int32_t i) {
    if (i < 0 || i >= PATH_MAX_CODES) return 0;
    const uint8_t b = p.pathCodes[i / 2];
    return (i % 2 == 0 ? b : b >> 4) & 0x0F;
}

// An even index overwrites the whole byte and clears its upper half, so codes must be written in
// rising order. There is no range check; walkStraight limits the count beforehand.
void setPathCode(PeepRecord& p, int32_t i, int32_t d) {
    uint8_t& b = p.pathCodes[i / 2];
    b = i % 2 == 0 ? static_cast<uint8_t>(d & 0x0F) : static_cast<uint8_t>((b & 0x0F) | ((d & 0x0F) << 4));
}

// The facing a four-facing action turns to for a diagonal code, from its
// current facing and the previous step's direction.
int32_t fourFacingTarget(int32_t code, int32_t facing, int32_t previous) {
    switch (code) {
    // Diagonal 1 lies between facings 0 and 2, and either is kept to avoid a needless turn. From
    // facing 4 after a step in direction 3 the result is 2, the side that both diagonals share;
    // after other steps it is 0. The remaining cases follow the same pattern around the circle.
    case 1:
        if (facing == 0 || facing == 2) return facing;
        return previous == 3 ? 2 : 0;
    case 3:
        if (facing == 4 || facing == 2) return facing;
        return previous == 1 ? 2 : 4;
    case 5:
        if (facing == 4 || facing == 6) return facing;
        return previous == 7 ? 6 : 4;
    case 7:
        if (facing == 0 || facing == 6) return facing;
        return previous == 5 ? 6 : 0;
    default: return code;
    }
}

// Expects the codes to be in pathCodes already. The start tile is recorded because
// stopShortOfPathEnd replays the codes from it. subStep is left alone, so a step in progress is
// finished before the first new code is read.
void startWalk(PeepRecord& p, int32_t length, bool straight) {
    p.pathLength = static_cast<int16_t>(length);
    p.pathState = PATH_WALKING;
    p.pathIndex = 0;
    p.pathStartX = p.tileX;
    p.pathStartY = p.tileY;
    p.pathStartCell = p.cell;
    p.straightWalk = straight ? 1 : 0;
    p.walking = 1;
}

// What every walk request does first.
void beginWalkRequest(PeepRecord& p) {
    p.walkStarted = 1;
    p.hopTimer = 0;
    p.walking = 0;
    // pathState is not reset here. If the request is then refused during a walk, the zero length
    // makes stepAlongPath end that walk at the next tile boundary.
    p.pathLength = 0;
}

// The path finder is shared by all walkers, so its buffer and start must be set before each
// search. It writes straight into this peep's own codes, which means that the old path is lost
// even when the search fails.
void prepareSearch(PeepRecord& p, int32_t fromX, int32_t fromY) {
    std::memset(p.pathCodes, 0, sizeof p.pathCodes);
    gPathFinder.setPathBuffer(p.pathCodes);
    gPathFinder.startX = fromX;
    gPathFinder.startY = fromY;
}

// The path finder writes at most 800 codes; a count beyond that is not
// trusted.
int32_t codesWritten(int32_t n) { return std::clamp(n, 0, PATH_MAX_CODES); }

}  // namespace

// Peeps and robots both use the PeepRecord layout; other classes give null, and the walking
// methods then do nothing or return a neutral answer.
PeepRecord* WorldObject::asPeep() {
    const ObjectClass c = objectClass();
    return c == OBJECT_CLASS_PEEP_KIND || c == OBJECT_CLASS_ROBOT_KIND ? static_cast<PeepRecord*>(this) : nullptr;
}

const PeepRecord* WorldObject::asPeep() const { return const_cast<WorldObject*>(this)->asPeep(); }

// Takes a pixel position at a tile's corner and puts the object 4 pixels further in, at its
// middle: x = 80 gives pixelX 84 and tileX 10. It changes cell without touching the cell links, so
// an object already linked must go through moveToPosition.
void WorldObject::setPosition(int32_t x, int32_t y, int32_t z) {
    height = static_cast<int16_t>(z);
    pixelX = static_cast<int16_t>(x + 4);
    pixelY = static_cast<int16_t>(y + 4);
    tileX = static_cast<int16_t>(pixelX / 8);
    tileY = static_cast<int16_t>(pixelY / 8);
    cell = cellOf(tileX, tileY);
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    p->stepTileX = tileX;
    p->stepTileY = tileY;
    p->stepCell = cell;
    p->targetX = tileX;
    p->targetY = tileY;
    // 8 means standing at a tile boundary, so the next walking step reads a new code instead of
    // finishing an old step.
    p->subStep = 8;
    p->pastMidStep = 0;
    p->heightF = static_cast<float>(z);
    p->verticalSpeed = 0.0f;
}

void WorldObject::moveToPosition(int32_t x, int32_t y, int32_t z) {
    // Must come first: unlinking looks the object up under its present cell, which setPosition
    // overwrites.
    unlinkFromCell();
    setPosition(x, y, z);
    linkToCell();
}

void WorldObject::linkToCell() {
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    // This is where a walker changes tiles. Once past the middle of a step it is linked into the
    // step's tile, so unlinkFromCell has to run before this while cell still names the old one.
    if (p->pastMidStep != 0) {
        cell = p->stepCell;
        tileX = p->stepTileX;
        tileY = p->stepTileY;
    }
    if (objectClass() == OBJECT_CLASS_ROBOT_KIND) {
        gPeepManager.linkRobotIntoCell(slot, cell);
    } else {
        gPeepManager.linkPeepIntoCell(slot, cell);
    }
}

void WorldObject::unlinkFromCell() {
    if (asPeep() == nullptr) return;
    if (objectClass() == OBJECT_CLASS_ROBOT_KIND) {
        gPeepManager.unlinkRobotFromCell(slot, cell);
    } else {
        gPeepManager.unlinkPeepFromCell(slot, cell);
    }
}

void WorldObject::takeOffMap() {
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    p->hidden = 1;
    p->fadeLevel = 0;
    // cell and the tile position are kept, which is what lets putBackOnMap link the object in
    // again without being given a place.
    unlinkFromCell();
}

void WorldObject::putBackOnMap() {
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    p->hidden = 0;
    linkToCell();
}

void WorldObject::updateSubTileOffset() {
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    // The pixel within the tile, 0 to 7, is turned with the view and then projected. At rotation
    // 2, px 1 and py 5 become a 5 and b 6, giving offsets 12 and 11. Across, the result lies
    // between 0 and 28, down between 0 and 14.
    const int32_t px = pixelX & 7;
    const int32_t py = pixelY & 7;
    int32_t a = px;
    int32_t b = py;
    switch (gMapGrid.rotation) {
    case 0: break;
    case 2:
        a = py;
        b = 7 - px;
        break;
    case 4:
        a = 7 - px;
        b = 7 - py;
        break;
    case 6:
        a = 7 - py;
        b = px;
        break;
    default:
        a = py;
        b = px;
        break;
    }
    p->subTileOffsetX = static_cast<int16_t>(14 + 2 * a - 2 * b);
    p->subTileOffsetY = static_cast<int16_t>(a + b);
}

// Moves the offset on by one pixel instead of computing it afresh. Before mid-step the object
// still counts as in its old tile, while the low bits of its pixel may already have wrapped into
// the next one; recomputing then would make the sprite jump back.
void WorldObject::addFacingOffset() {
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    const int32_t k = sprite.getProperty(PROP_DRAWN_FACING_8);
    if (k < 0 || k > 7) return;
    p->subTileOffsetX = static_cast<int16_t>(p->subTileOffsetX + FACING_STEP_X[k]);
    p->subTileOffsetY = static_cast<int16_t>(p->subTileOffsetY + FACING_STEP_Y[k]);
}

int32_t WorldObject::walkTo(int32_t x, int32_t y) {
    PeepRecord* p = asPeep();
    if (p == nullptr) return 0;
    beginWalkRequest(*p);
    // The target records what was asked for, even if the request fails; dest changes only on
    // arrival or success, so it keeps the last goal that was accepted.
    p->targetX = static_cast<int16_t>(x);
    p->targetY = static_cast<int16_t>(y);
    if (x == tileX && y == tileY) {
        p->destX = static_cast<int16_t>(x);
        p->destY = static_cast<int16_t>(y);
        p->destCell = cell;
        p->pathState = PATH_NONE;
        p->pathIndex = 0;
        p->pathStartX = tileX;
        p->pathStartY = tileY;
        p->pathStartCell = cell;
        p->straightWalk = 0;
        return 1;
    }
    const int32_t goal = cellOf(x, y);
    p->destZone = static_cast<int16_t>(zoneOfCell(goal));
    // Zones that are not linked cannot be walked between, so the costly search is skipped. A goal
    // off the diamond arrives here as zone 0.
    if (gPathFinder.zonesLinked(zoneOfCell(cell), p->destZone) == 0) return 0;
    // The search starts from the step's tile, because a step under way is completed before the new
    // codes are used.
    prepareSearch(*p, p->stepTileX, p->stepTileY);
    gPathFinder.goalX = x;
    gPathFinder.goalY = y;
    const int32_t n = codesWritten(gPathFinder.findPath(owner));
    if (n < 1) return 0;
    p->destX = static_cast<int16_t>(x);
    p->destY = static_cast<int16_t>(y);
    p->destCell = goal;
    startWalk(*p, n, false);
    return 1;
}

int32_t WorldObject::walkToForPlayer(int32_t x, int32_t y, int32_t player) {
    PeepRecord* p = asPeep();
    if (p == nullptr) return 0;
    // The destination stays what the last walkTo made it: a refused step
    // re-plans towards that one.
    beginWalkRequest(*p);
    p->targetX = static_cast<int16_t>(x);
    p->targetY = static_cast<int16_t>(y);
    if (x == tileX && y == tileY) {
        p->pathState = PATH_NONE;
        p->pathIndex = 0;
        p->pathStartX = tileX;
        p->pathStartY = tileY;
        p->pathStartCell = cell;
        p->straightWalk = 0;
        return 1;
    }
    prepareSearch(*p, tileX, tileY);
    gPathFinder.goalX = x;
    gPathFinder.goalY = y;
    // The search only fills in the way; tracePath then turns it into codes, and their number is
    // read from pathCodeCount. A result of 0 leaves the object without a path.
    if (gPathFinder.searchAvoidingBase(x, y, player, 0) == 0) return 0;
    gPathFinder.tracePath(tileX, tileY, x, y, 1, 0);
    const int32_t n = codesWritten(gPathFinder.pathCodeCount);
    if (n < 1) return 0;
    startWalk(*p, n, false);
    return 1;
}

int32_t WorldObject::walkToAsOwner(int32_t x, int32_t y) { return walkToForPlayer(x, y, owner); }

// Follows the base distance map instead of heading for a tile, so neither target nor destination
// is set. Returns 1 if at least one code was traced.
int32_t WorldObject::walkByBaseDistance(int32_t maxSteps, int32_t level, int32_t player) {
    PeepRecord* p = asPeep();
    if (p == nullptr) return 0;
    beginWalkRequest(*p);
    prepareSearch(*p, tileX, tileY);
    const int32_t n = codesWritten(gPathFinder.traceTowardsBaseDistance(maxSteps, level, player));
    if (n < 1) return 0;
    startWalk(*p, n, false);
    return 1;
}

void WorldObject::walkStraight(int32_t n, int32_t d) {
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    // The buffer holds 800 codes and no more.
    n = std::clamp(n, 0, PATH_MAX_CODES);
    std::memset(p->pathCodes, 0, sizeof p->pathCodes);
    // With n = 3 and d = 2 the bytes become 0x22 and 0x02. The straight flag set below makes
    // stepAlongPath skip its check for blocked steps, so this walk goes through whatever lies
    // ahead, even off the diamond.
    for (int32_t i = 0; i < n; ++i) setPathCode(*p, i, d & 7);
    startWalk(*p, n, true);
}

void WorldObject::stopShortOfPathEnd(int32_t n) {
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    p->pendingShorten = 0;
    // Dropping fewer than no steps would lengthen the path past its codes.
    n = std::max(n, 0);
    int32_t x = p->pathStartX;
    int32_t y = p->pathStartY;
    // Dropping the whole path leaves the start tile as the destination. Otherwise the remaining
    // codes are replayed from the start: of 10 codes with n = 3 the first 7 are added up to find
    // the new end tile.
    if (n >= p->pathLength) {
        p->pathLength = 0;
    } else {
        p->pathLength = static_cast<int16_t>(p->pathLength - n);
        for (int32_t i = 0; i < p->pathLength; ++i) {
            const int32_t d = pathCode(*p, i) & 7;
            x += TILE_DIRECTION_DX[d];
            y += TILE_DIRECTION_DY[d];
        }
    }
    p->destX = static_cast<int16_t>(x);
    p->destY = static_cast<int16_t>(y);
    p->destCell = cellOf(x, y);
    p->targetX = p->destX;
    p->targetY = p->destY;
}

void WorldObject::applyPendingShorten() {
    PeepRecord* p = asPeep();
    if (p != nullptr && p->pendingShorten > 0) stopShortOfPathEnd(p->pendingShorten);
}

void WorldObject::clearPath() {
    PeepRecord* p = asPeep();
    if (p == nullptr) return;
    p->pathIndex = 0;
    // With the index at 0, a length of -1 meets the end test at the next tile boundary. The walk
    // thus stops in the middle of a tile, not between two.
    p->pathLength = -1;
}

// Moves n + 1 pixels, so n = 0 still moves one. Returns 1 while the object moves or turns, and 0
// when it is dead, not walking, at the end of its path or held up by a refused step.
int32_t WorldObject::stepAlongPath(int32_t n) {
    PeepRecord* p = asPeep();
    if (p == nullptr || dead != 0) return 0;
    if (p->pathState != PATH_WALKING) {
        p->subStep = 8;
        updateSubTileOffset();
        return 0;
    }
    if (p->walkCountdown != 0) --p->walkCountdown;
    if (p->stepDelayExtra != 0) --p->stepDelayExtra;
    for (int32_t k = 0; k <= n; ++k) {
        ++p->subStep;
        p->pastMidStep = 0;
        if (p->subStep < 8) {
            // Set again for each pixel, as the flag tells linkToCell which tile the object belongs
            // to.
            if (p->subStep >= SWITCH_POINT[p->stepDirection & 7]) p->pastMidStep = 1;
        } else {
            // At a tile boundary: the next code, once the sprite faces it.
            if (p->pathIndex >= p->pathLength) {
                p->pathState = PATH_NONE;
                p->subStep = 8;
                return 0;
            }
            p->subStep = 0;
            const int32_t d = pathCode(*p, p->pathIndex) & 7;
            const int32_t previous = p->stepDirection;
            p->stepDirection = static_cast<int16_t>(d);
            const AnimationAction* action = sprite.currentAction();
            int32_t facing = d;
            if (action != nullptr && action->directions == 4 && d % 2 == 1)
                facing = fourFacingTarget(d, sprite.getProperty(PROP_FACING_8), previous);
            sprite.setProperty(PROP_TARGET_FACING, facing);
            if (sprite.facing != sprite.targetFacing) {
                // Still turning: no move, and the same code next time.
                p->subStep = 8;
                return 1;
            }
            // Counted only once the sprite faces the step, so a turning object reads the same code
            // again.
            ++p->pathIndex;
            if (p->straightWalk == 0 && gPathFinder.canStepInDirection(cell, tileY, d) == 0) {
                // The way was open when planned but is not now. A new path to the destination is
                // sought from here and any pending shortening applied to it; subStep 8 makes the
                // next call begin with its first code.
                walkTo(p->destX, p->destY);
                applyPendingShorten();
                p->subStep = 8;
                return 0;
            }
            if (kind < 35 && objectClass() == OBJECT_CLASS_PEEP_KIND) p->dropLitter();
            p->stepTileX = static_cast<int16_t>(tileX + TILE_DIRECTION_DX[d]);
            p->stepTileY = static_cast<int16_t>(tileY + TILE_DIRECTION_DY[d]);
            // The neighbour's cell through the row's step; a step off the
            // diamond (a straight walk) has no cell.
            p->stepCell = isDiamondTile(p->stepTileX, p->stepTileY) && tileY >= 0 && tileY < MAP_ROWS && cell >= 0
                              ? cell + gMapGrid.neighbourDelta[tileY][d]
                              : -1;
        }
        // Unlink, move and link form one unit for every pixel, because linkToCell may change cell
        // and the old link must be gone by then.
        unlinkFromCell();
        pixelX = static_cast<int16_t>(pixelX + TILE_DIRECTION_DX[p->stepDirection & 7]);
        pixelY = static_cast<int16_t>(pixelY + TILE_DIRECTION_DY[p->stepDirection & 7]);
        linkToCell();
        if (p->pastMidStep != 0) {
            updateSubTileOffset();
        } else {
            addFacingOffset();
        }
    }
    return 1;
}

// Tells only that no walk is in progress. A path ended by clearPath answers true as well, wherever
// the object stands.
bool WorldObject::isAtDestination() const {
    const PeepRecord* p = asPeep();
    if (p == nullptr) return true;
    if (p->pathState == PATH_FINISHED) return true;
    return p->pathState == PATH_NONE;
}

bool WorldObject::isTargetOtherThan(int32_t x, int32_t y) const {
    const PeepRecord* p = asPeep();
    if (p == nullptr) return false;
    // A finished path counts as a different target even when the coordinates match.
    return p->pathState == PATH_FINISHED || p->targetX != x || p->targetY != y;
}

bool WorldObject::isNotWalking() const {
    const PeepRecord* p = asPeep();
    return p == nullptr || p->pathState != PATH_WALKING;
}

void WorldObject::traceStraightPath(int32_t* steps, int32_t* x, int32_t* y) const {
    const PeepRecord* p = asPeep();
    int32_t cx = p != nullptr ? p->stepTileX : tileX;
    int32_t cy = p != nullptr ? p->stepTileY : tileY;
    int32_t count = 0;
    if (p != nullptr) {
        const int32_t end = std::min<int32_t>(p->pathLength, PATH_MAX_CODES);
        for (int32_t i = std::max<int32_t>(p->pathIndex, 0); i < end; ++i) {
            *x = cx;
            *y = cy;
            const int32_t d = pathCode(*p, i) & 7;
            cx += TILE_DIRECTION_DX[d];
            cy += TILE_DIRECTION_DY[d];
            const int32_t c = cellOf(cx, cy);
            // Looks one tile ahead and stops before a structure floor. If the third remaining code
            // leads onto one, steps is 2 and x, y name the tile reached after two. A tile off the
            // diamond has no cell and does not stop the trace.
            if (c >= 0 && gMapGrid.structureIndex[c] != 0 && (gMapGrid.tileFlags[c] & TILE_STRUCTURE_FLOOR) != 0) {
                *steps = count;
                return;
            }
            ++count;
        }
    }
    *x = cx;
    *y = cy;
    *steps = count;
}

namespace {

int32_t wanderWithMask(WorldObject& o, int32_t c, int32_t radius, uint32_t mask) {
    // A radius below 1 would make the remainder below divide by 0 or run over a negative range.
    if (radius < 1 || c <= 0 || c >= MAP_TILE_COUNT) return 0;
    int32_t cx = 0;
    int32_t cy = 0;
    MapView::slotToTile(c, &cx, &cy);
    // The picks run from R below the centre to one short of R above it.
    const int32_t r = gRandomTable.next();
    // One random number serves both axes, the second using it without its low 7 bits. Radius 5
    // gives offsets from -5 to 4.
    const int32_t x = r % (2 * radius) - radius + cx;
    const int32_t y = (r >> 7) % (2 * radius) - radius + cy;
    if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE || MapView::isOnMap(x, y) == 0) return 0;
    const int32_t target = MapView::tileToSlot(x, y);
    if ((gMapGrid.tileFlags[target] & mask) != 0) return 0;
    // walkTo tests this too, but only after it has cleared the present path. Testing first lets a
    // bad pick be refused without disturbing a walk in progress; no second pick is tried.
    if (gPathFinder.zonesLinked(zoneOfCell(o.cell), zoneOfCell(target)) == 0) return 0;
    return o.walkTo(x, y);
}

}  // namespace

int32_t WorldObject::wanderNear(int32_t c, int32_t radius) { return wanderWithMask(*this, c, radius, WANDER_BLOCKED); }

int32_t WorldObject::wanderNearAllowingFloors(int32_t c, int32_t radius) {
    return wanderWithMask(*this, c, radius, WANDER_BLOCKED_FLOORS_ALLOWED);
}
