// Hosts over their hive, the archangels that escort them, and what missions
// and defence structures ask of them.
#include <algorithm>
#include <cstdlib>

#include "app/geometry.h"
#include "app/random_table.h"
#include "flies/fly_aliens.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "world/map_grid.h"
#include "world/map_view.h"

using namespace fly_aliens;

namespace {

constexpr int32_t TRANSPORTER_TYPE = 143;
constexpr int32_t HI_POWER_LASER_TYPE = 84;
constexpr int32_t HOSTS_FOLLOWED = 10;
constexpr int32_t HOSTS_PICKED = 50;
constexpr float HOST_CRUISE_HEIGHT = 150.0f;
constexpr float ESCORT_SPEED = 1.8f;

// An escort entry is its slot, its respawn timer and its serial, which takes two words.
int16_t& escortSlot(FlyRecord& f, int32_t k) { return f.typeI16(FLY_WORD_ESCORTS + k * ESCORT_WORDS); }
int16_t& escortTimer(FlyRecord& f, int32_t k) { return f.typeI16(FLY_WORD_ESCORTS + k * ESCORT_WORDS + 1); }
uint32_t escortSerial(const FlyRecord& f, int32_t k) { return f.typeU32(FLY_WORD_ESCORTS + k * ESCORT_WORDS + 2); }
// Null means that the place is vacant, which is what starts the respawn timer in tickHost.
FlyRecord* escort(FlyRecord& f, int32_t k) { return flyWithSerial(escortSlot(f, k), escortSerial(f, k)); }

// The host's turn towards a point: 8, 3 or 1 degrees by how far off it is.
void hostTurn(FlyRecord& f, int32_t x, int32_t y) {
    const float b = static_cast<float>(Geometry::bearingOfVector(x - f.pixelX, y - f.pixelY));
    const double a = Geometry::angleDifference(f.heading, b);
    const float n = a >= 30.0 ? 8.0f : a >= 10.0 ? 3.0f : a >= 1.0 ? 1.0f : 0.0f;
    if (n > 0.0f) turnTowards(f, b, n);
}

// The clamp stops the speed at the target instead of swinging around it: 1.75 towards 1.8 in steps
// of 0.1 gives 1.8.
void speedTowards(FlyRecord& f, float target, float step) {
    if (f.headingSpeed < target) {
        f.headingSpeed = std::min(target, f.headingSpeed + step);
    } else if (f.headingSpeed > target) {
        f.headingSpeed = std::max(target, f.headingSpeed - step);
    }
}

// A square, not a circle: each axis is tested on its own.
bool within(const FlyRecord& f, int32_t x, int32_t y, int32_t reach) {
    return std::abs(x - f.pixelX) <= reach && std::abs(y - f.pixelY) <= reach;
}

PeepRecord* peepWithSerial(int32_t slot, uint32_t serial) {
    PeepRecord* p = gPeepManager.peepInSlot(slot);
    return p != nullptr && p->serial == serial ? p : nullptr;
}

StructureRecord* structureWithSerial(int32_t slot, uint32_t serial) {
    return gStructureManager.isReferenceValid(slot, serial) ? gStructureManager.structureAt(slot) : nullptr;
}

// Uses the structure's approach tile, not the tile it stands on, and gives the pixel centre of
// that tile.
void approachPoint(const StructureRecord& s, int32_t* x, int32_t* y) {
    *x = s.approachTileX * 8 + 4;
    *y = s.approachTileY * 8 + 4;
}

// The host goes for a colonist of the mission player: 1 when it found one.
bool takeColonist(FlyRecord& host) {
    const int32_t peep = gPeepManager.pickRandomLocalColonist();
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    // Without a colonist the host is left untouched and keeps its sub-state.
    if (p == nullptr) return false;
    host.targetKind = FLY_TARGET_PEEP;
    host.targetSlot = static_cast<int16_t>(peep);
    host.targetSerial = p->serial;
    host.subState() = 1;
    host.typeI16(FLY_WORD_ATTACK_TIMER) = HOST_ATTACK_TICKS;
    return true;
}

// A fading host no longer counts, so it is neither given orders nor holds up noHostAlive.
bool isLiveHost(const FlyRecord& f) { return f.state == FLY_LIVE && f.typeCopy() == FLY_ALIEN_HOST; }

// At least 1, so that a loop from slot 1 is simply empty for an unused pool, and never beyond the
// ordinary slots.
int32_t ordinaryBound() { return std::clamp(gFlyPool.highWaterMark, 1, FLY_FIRST_EFFECT_SLOT); }

void actionByClimb(FlyRecord& f, int32_t dz) { f.sprite.setProperty(PROP_ACTION, dz > 20 ? 1 : dz < -20 ? 2 : 0); }

}  // namespace

// Sub-state 0 circles at the hive, 1 hunts a colonist, 2 flies home, 3 flies to a target structure
// and 4 fades out there. 1 leads to 2 and 2 to 0, while 3 leads only to 4. Height changes in 0
// alone. The escorts are looked after at the end, so every early return skips that for the tick.
void FlyRecord::tickHost() {
    countPresence(*this);
    if (dying() != 0) {
        if (++fadeCounter > 31) {
            state = FLY_REMOVED;
            arrived = 1;
        }
        return;
    }
    // Keeps the host fully shown and makes the fade in sub-state 4 start from 0.
    if (subState() != 4) fadeCounter = 0;

    int16_t& timer = typeI16(FLY_WORD_ATTACK_TIMER);
    switch (subState()) {
    case 0: {
        int16_t& age = typeI16(FLY_WORD_AGE);
        const int16_t was = age;
        bumpAge(age);
        // A host made at height 100 climbs by 2.4, 2.36 and so on, passes 150 after about 27 ticks
        // and is then set to exactly 150. Coming home later does not repeat this, as its age is
        // past 0.
        if (was == 0) {
            verticalSpeed = 2.4f;
            headingSpeed = 0.25f;
            heading = static_cast<float>(gRandomTable.next() % 360);
            sprite.setProperty(PROP_ACTION, 0);
        } else if (floatZ < HOST_CRUISE_HEIGHT) {
            if (age < 51) verticalSpeed -= 0.04f;
        } else {
            verticalSpeed = 0.0f;
            floatZ = HOST_CRUISE_HEIGHT;
        }
        // Sheds the speed of a journey; with one degree a tick the circle closes in 360 ticks.
        if (headingSpeed > 0.25f) headingSpeed -= 0.1f;
        heading = wrapHeading(heading + 1.0f);
        floatZ += verticalSpeed;
        syncHeight(*this);
        break;
    }
    case 1: {
        PeepRecord* colonist = targetKind == FLY_TARGET_PEEP ? peepWithSerial(targetSlot, targetSerial) : nullptr;
        // The colonist is gone or its slot has been reused, so the host turns for home.
        if (colonist == nullptr) {
            subState() = 2;
            return;
        }
        destX = colonist->pixelX;
        destY = colonist->pixelY;
        if (headingSpeed < 1.0f) headingSpeed += 0.1f;
        hostTurn(*this, destX, destY);
        // The timer runs only while the host is over its victim, so a chase costs no attack time.
        // Odd values hurt: a timer of 10 would hit at 9, 7, 5, 3 and 1, then send the host home.
        if (within(*this, destX, destY, 7)) {
            if (timer % 2 != 0) {
                colonist->takeDamage(100, -2);
                gPeepManager.applyMoodDelta(targetSlot, -100);
                colonist->clampNeeds();
            }
            if (--timer < 1) subState() = 2;
        }
        break;
    }
    case 2:
    case 3: {
        const bool toHive = subState() == 2;
        const StructureRecord* s = toHive ? structureWithSerial(homeSlot, homeSerial)
                                          : structureWithSerial(targetSlot, targetSerial);
        // Without its hive or its target the host has nowhere to go and fades where it is.
        if (s == nullptr) {
            state = FLY_FADING;
            return;
        }
        int32_t x = 0;
        int32_t y = 0;
        approachPoint(*s, &x, &y);
        destX = static_cast<int16_t>(x);
        destY = static_cast<int16_t>(y);
        if (headingSpeed < 1.0f) headingSpeed += 0.1f;
        hostTurn(*this, x, y);
        // Going home it has to be right over the approach tile; at a target structure 23 pixels on
        // each axis will do.
        if (within(*this, x, y, toHive ? 7 : 23)) subState() = static_cast<int16_t>(toHive ? 0 : 4);
        break;
    }
    case 4:
        headingSpeed = 0.0f;
        // With no hit points left it is passed over by the hit test of other flies.
        hitPoints = 0;
        // Two a tick, so the fade takes 16 ticks, during which the escorts stay.
        if (fadeCounter < 32) {
            fadeCounter = static_cast<int16_t>(std::min(32, fadeCounter + 2));
            return;
        }
        // The return below skips the respawn code, so escorts dismissed here are not replaced. The
        // host itself waits unseen until the target structure is gone.
        for (int32_t k = 0; k < HOST_ESCORTS; ++k) {
            FlyRecord* e = escort(*this, k);
            if (e != nullptr && e->state == FLY_LIVE) e->state = FLY_FADING_MOVING;
        }
        if (structureWithSerial(targetSlot, targetSerial) == nullptr) state = FLY_REMOVED;
        return;
    default: break;
    }

    int16_t& cooldown = typeI16(FLY_WORD_STRIKE_COOLDOWN);
    if (cooldown > 0) --cooldown;
    for (int32_t k = 0; k < HOST_ESCORTS; ++k) {
        if (escort(*this, k) != nullptr) continue;
        // Counts only while the place is vacant. It was filled when the last escort was made, so
        // the delay runs from the loss of that escort.
        int16_t& respawn = escortTimer(*this, k);
        if (respawn > 0) --respawn;
        if (respawn != 0) continue;
        const int32_t x = tileX * 8 + 8;
        const int32_t y = tileY * 8 + 8;
        const int32_t made = gFlyPool.createFly(owner, x, y, 100, 0, 0, 0, FLY_ALIEN_ARCHANGEL, 0);
        FlyRecord* a = gFlyPool.flyInSlot(made);
        if (a == nullptr) continue;  // tried again next tick
        // The link is written on both sides: the escort needs its host to follow, the host needs
        // slot and serial to see the place as taken.
        a->typeI16(FLY_WORD_PARENT_SLOT) = slot;
        a->setTypeU32(FLY_WORD_PARENT_SERIAL, serial);
        escortSlot(*this, k) = static_cast<int16_t>(made);
        setTypeU32(FLY_WORD_ESCORTS + k * ESCORT_WORDS + 2, a->serial);
        respawn = ESCORT_RESPAWN_TICKS;
    }
}

// Sub-state 0 sets up the flight, 1 keeps company with the host, and 2 is the dive that
// hostStrikeBack orders. No path leads back from 2: the dive ends in fading, and the host later
// makes a replacement.
void FlyRecord::tickArchangel() {
    countPresence(*this);
    switch (subState()) {
    case 0:
        subState() = 1;
        headingSpeed = 1.0f;
        typeI16(FLY_WORD_TURN) = 0;
        heading = static_cast<float>(gRandomTable.next() % 360);
        return;
    case 1: {
        const FlyRecord* host = parentFly(*this);
        // An escort does not outlive its host while it is following it.
        if (host == nullptr) {
            state = FLY_REMOVED;
            return;
        }
        const int32_t gx = host->pixelX;
        const int32_t gy = host->pixelY;
        const int32_t gz = host->height + 80;
        setWordI32(*this, FLY_WORD_GOAL_X, gx);
        setWordI32(*this, FLY_WORD_GOAL_Y, gy);
        setWordI32(*this, FLY_WORD_GOAL_Z, gz);
        const int32_t dx = gx - pixelX;
        const int32_t dy = gy - pixelY;
        // Close by, it circles at 3 degrees a tick. Further off it turns towards the host by 2, or
        // wavers by up to one degree when already within 10 degrees of the course.
        if (std::abs(dx) + std::abs(dy) < 33) {
            heading = wrapHeading(heading + 3.0f);
            speedTowards(*this, ESCORT_SPEED, 0.1f);
        } else {
            const float b = static_cast<float>(Geometry::bearingOfVector(dx, dy));
            if (Geometry::angleDifference(heading, b) >= 10.0) {
                turnTowards(*this, b, 2.0f);
            } else {
                heading = wrapHeading(heading + static_cast<float>(1 - gRandomTable.next() % 3));
            }
            if (headingSpeed > 3.0f) headingSpeed -= 0.3f;
        }
        // The height difference changes the speed, not the height, so the escort swings gently
        // above and below its goal 80 over the host.
        if (gz > height) verticalSpeed += 0.01f;
        else if (gz < height) verticalSpeed -= 0.01f;
        floatZ += verticalSpeed;
        syncHeight(*this);
        actionByClimb(*this, gz - height);
        return;
    }
    case 2: {
        // Once the strike has set the fading state, nothing more is done, so it lands only once.
        if (state != FLY_LIVE) return;
        if (within(*this, destX, destY, 11)) {
            // Looks at the tile the archangel is over now, which can differ from the one it was
            // sent to.
            const int32_t at = cell > 0 && cell < MAP_TILE_COUNT ? gMapGrid.structureIndex[cell] : 0;
            StructureRecord* s = gStructureManager.structureAt(at);
            if (s != nullptr && s->state != OBJECT_FREE && s->typeCopy() == HI_POWER_LASER_TYPE) {
                // The laser falls only together with its operator. An unmanned one, or a structure
                // of another type, is unharmed, yet the archangel is spent all the same.
                if (PeepRecord* op = peepWithSerial(s->workerIndex, s->workerSerial)) {
                    op->takeDamage(10000, 0);
                    s->takeDamage(10000000, 0);
                }
            }
            state = FLY_FADING;
            return;
        }
        hostTurn(*this, destX, destY);
        speedTowards(*this, ESCORT_SPEED, 0.1f);
        const int32_t dz = destZ - height;
        // The dive slows as it nears the goal: at height 180 with goal 20 it sinks 1.6 a tick.
        // Within 10 the fixed 0.5 takes over, as the proportional rate would fade to almost
        // nothing.
        verticalSpeed = dz > 0 ? 0.0f : dz >= -10 ? -0.5f : static_cast<float>(dz) * 0.01f;
        floatZ += verticalSpeed;
        syncHeight(*this);
        actionByClimb(*this, dz);
        return;
    }
    default: return;
    }
}

void FlyRecord::hostStrikeBack(int32_t structure) {
    const StructureRecord* s = gStructureManager.structureAt(structure);
    if (s == nullptr) return;
    int16_t& cooldown = typeI16(FLY_WORD_STRIKE_COOLDOWN);
    // Further hits during the cooldown get no answer, so constant fire cannot drain all the
    // escorts at once.
    if (cooldown > 0) return;
    for (int32_t k = 0; k < HOST_ESCORTS; ++k) {
        FlyRecord* e = escort(*this, k);
        // Only an escort that is following can go: one just made is still in sub-state 0, one
        // already diving is in 2. The first match in table order is sent.
        if (e == nullptr || e->subState() != 1) continue;
        e->destX = static_cast<int16_t>(s->tileX * 8 + 4);
        e->destY = static_cast<int16_t>(s->tileY * 8 + 4);
        e->destZ = 20;
        e->subState() = 2;
        break;
    }
    // Starts even when no escort was free to go.
    cooldown = STRIKE_BACK_COOLDOWN;
    // A host already on its way keeps its own target.
    if (subState() == 0) takeColonist(*this);
}

void FlyPool::sendStructureCraft(int32_t hostFly, int32_t structure) {
    FlyRecord* host = flyInSlot(hostFly);
    // The type test matters because the words hostStrikeBack reads mean something else in other
    // flies.
    if (host == nullptr || host->typeCopy() != FLY_ALIEN_HOST) return;
    if (gStructureManager.structureAt(structure) == nullptr) return;
    host->hostStrikeBack(structure);
}

// Returns 1 when no live host is left and 0 at the first one found.
int32_t FlyPool::noHostAlive() const {
    const int32_t bound = std::clamp(highWaterMark, 1, FLY_SLOTS);
    for (int32_t s = 1; s < bound; ++s)
        if (isLiveHost(records[s])) return 0;
    return 1;
}

// Redirects up to n live hosts in slot order, whatever they were doing. Hosts already on their way
// are counted again, so a second call does not reach further ones. The result is the transporter's
// slot even when no host was sent; 0 means there is no transporter.
int32_t FlyPool::sendHostsToTransporter(int32_t n) {
    const int32_t transporter = gStructureManager.findFirstOfType(MISSION_PLAYER, TRANSPORTER_TYPE);
    const StructureRecord* t = gStructureManager.structureAt(transporter);
    if (t == nullptr) return 0;
    int32_t sent = 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT && sent < n; ++s) {
        FlyRecord& f = records[s];
        if (!isLiveHost(f)) continue;
        f.subState() = 3;
        f.targetKind = FLY_TARGET_STRUCTURE;
        f.targetSlot = static_cast<int16_t>(transporter);
        f.targetSerial = t->serial;
        ++sent;
    }
    return transporter;
}

// Centres the view on the middle of the box around the hosts flying to a structure, the first ten
// at most. Hosts at x 80 and 240 give pixel 160, tile 20.
void FlyPool::centreViewOnHosts() {
    uint32_t& follow = gGameSession.tail.gameOptionWords[GAME_OPTION_FOLLOW_HOSTS];
    if (follow == 0) return;
    int32_t found = 0;
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT && found < HOSTS_FOLLOWED; ++s) {
        const FlyRecord& f = records[s];
        if (!isLiveHost(f) || f.subState() != 3) continue;
        // The first host sets the box; starting from the zeros would stretch it to the map's
        // corner.
        if (found == 0) {
            minX = maxX = f.pixelX;
            minY = maxY = f.pixelY;
        } else {
            minX = std::min<int32_t>(minX, f.pixelX);
            maxX = std::max<int32_t>(maxX, f.pixelX);
            minY = std::min<int32_t>(minY, f.pixelY);
            maxY = std::max<int32_t>(maxY, f.pixelY);
        }
        ++found;
    }
    if (found == 0) {
        // Following switches itself off once no host is under way, so the hosts must be sent
        // before the next call.
        follow = 0;
        return;
    }
    // Only the view moves: nothing of the simulation reads it.
    gMapView.centreOnTile((minX + maxX) / 2 / 8, (minY + maxY) / 2 / 8);
}

void FlyPool::sendHostToColonist() {
    int32_t idle[HOSTS_PICKED];
    int32_t count = 0;
    const int32_t bound = ordinaryBound();
    for (int32_t s = 1; s < bound && count < HOSTS_PICKED; ++s) {
        const FlyRecord& f = records[s];
        if (isLiveHost(f) && f.subState() == 0) idle[count++] = s;
    }
    // Leaves before the draw: with no idle host there is nothing to choose from and the remainder
    // by 0 must not be taken.
    if (count == 0) return;
    FlyRecord& host = records[idle[gRandomTable.next() % count]];
    takeColonist(host);
}

// Makes a host over its hive with its three escorts and returns its slot, or 0 without a hive or a
// free fly.
int32_t FlyPool::createHostWithEscort(int32_t hive) {
    const StructureRecord* s = gStructureManager.structureAt(hive);
    if (s == nullptr || s->state == OBJECT_FREE) return 0;
    const int32_t x = s->tileX * 8 + 8;
    const int32_t y = s->tileY * 8 + 8;
    const int32_t made = createFlyAt(s->owner, x, y, 100, FLY_ALIEN_HOST, 0);
    FlyRecord* host = flyInSlot(made);
    if (host == nullptr) return 0;
    // The home reference is what the host flies back to after an attack; if it no longer matches,
    // the host fades.
    host->homeKind = FLY_TARGET_STRUCTURE;
    host->homeSlot = static_cast<int16_t>(hive);
    host->homeSerial = s->serial;
    host->typeI16(FLY_WORD_STRIKE_COOLDOWN) = 0;
    for (int32_t k = 0; k < HOST_ESCORTS; ++k) {
        const int32_t a = createFlyAt(s->owner, x, y, 100, FLY_ALIEN_ARCHANGEL, 0);
        FlyRecord* angel = flyInSlot(a);
        // Set before the null test, so an escort that could not be made now is tried again by
        // tickHost after the normal delay.
        escortTimer(*host, k) = ESCORT_RESPAWN_TICKS;
        if (angel == nullptr) continue;
        angel->typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(made);
        angel->setTypeU32(FLY_WORD_PARENT_SERIAL, host->serial);
        escortSlot(*host, k) = static_cast<int16_t>(a);
        host->setTypeU32(FLY_WORD_ESCORTS + k * ESCORT_WORDS + 2, angel->serial);
    }
    return made;
}
