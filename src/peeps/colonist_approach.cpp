// The way to the structure of an activity: the tile a peep stands on for
// each activity, the walk there and the arrival; and the start of a
// requested activity, binding the structure, its part and the worker claims.
#include "app/call_trace.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "peeps/activity_codes.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t MESS_HALL = 44;
constexpr int32_t TYPE_94 = 94;
// A percentage: runApproachStep compares it with a draw from 0 to 99, so 20 lets the draws 0 to 19
// through.
constexpr int32_t DEFAULT_CHANCE = 20;
constexpr int32_t LINE_LASER_ARRIVAL = 63;
constexpr int32_t ACTION_ARRIVED = 21;
constexpr int32_t ACTION_AT_PART = 14;
constexpr int32_t ACTION_WORN_OUT = 74;
constexpr int32_t ACTION_SHORT_CIRCUIT = 73;
constexpr int32_t GARDEN_SPOTS = 52;

// The index alone is not enough, because the slot may hold another structure by now. The serial
// must match too and the state must be live; otherwise the target counts as gone.
StructureRecord* targetOf(const PeepRecord& p) {
    StructureRecord* r = gStructureManager.structureAt(p.targetIndex);
    return r != nullptr && isLiveState(r->state) && r->serial == p.targetSerial ? r : nullptr;
}

// A distance in tiles from the structure's tileX and tileY.
struct Offset {
    int8_t dx;
    int8_t dy;
};

// Where a peep sits at the pieces of a social area.
Offset socialOffset(int32_t type) {
    switch (type) {
    case 130:
    case 133: return {2, 0};
    case 131:
    case 139:
    case 141: return {-1, 2};
    case 137: return {0, 2};
    case 134: return {2, 1};
    case 138: return {0, -1};
    default: return {0, 0};
    }
}

}  // namespace

// Answers 1 with a tile in x and y, 0 when there is no tile to go to, or -1 when the peep has to
// wait. It is more than a query: it can set headingToWork, retarget the peep, reset activityTimer
// and count down hotelWait, so an extra call in a tick changes behaviour.
int32_t PeepRecord::findStandTile(int32_t* x, int32_t* y, int32_t* line, int32_t* chance) {
    *line = 0;
    *chance = DEFAULT_CHANCE;
    const int32_t a = activity;
    if (a == ACTIVITY_WALK_TO_TILE || a == ACTIVITY_MEETING_WALK) {
        if (a == ACTIVITY_WALK_TO_TILE) {
            // For a plain walk the target is whatever structure the peep stands on at this moment,
            // so it changes along the way. Cell 0 or a cell off the map gives target 0.
            const int32_t here = cell > 0 && cell < MAP_TILE_COUNT ? gMapGrid.structureIndex[cell] : 0;
            targetIndex = static_cast<int16_t>(here);
            targetSerial = gStructureManager.serialOf(here);
        }
        *x = meetingTileX;
        *y = meetingTileY;
        return 1;
    }
    // Every activity below needs a live target. The two walks above returned earlier because their
    // tile comes from the meeting fields.
    const StructureRecord* s = targetOf(*this);
    if (s == nullptr) return 0;
    const StructureTypeDef* def = s->def();
    const int32_t tx = s->tileX;
    const int32_t ty = s->tileY;
    const int32_t cx = s->centreX;
    const int32_t cy = s->centreY;
    // A type without a definition falls back to offset 0, 0, the structure's own tile.
    const int32_t spotX = def != nullptr ? def->workSpot[0] : 0;
    const int32_t spotY = def != nullptr ? def->workSpot[1] : 0;
    int32_t rx = 0;
    int32_t ry = 0;
    // Returns 1 so that a case can store its tile and report success in one statement.
    auto at = [&](int32_t px, int32_t py) {
        *x = px;
        *y = py;
        return 1;
    };
    // Offers a wished tile to the structure, which may replace it with one that suits the peep. A
    // result of 0, 0 means no tile.
    auto fixed = [&](int32_t px, int32_t py) {
        rx = px;
        ry = py;
        s->fixTileTowardsPeep(slot, &rx, &ry);
        if (rx == 0 && ry == 0) return 0;
        return at(rx, ry);
    };
    // rx and ry are still 0 here, so a search that leaves them alone also reads as no tile.
    auto ring = [&](int32_t r) {
        s->findRingTileNearPeep(slot, r, &rx, &ry);
        if (rx == 0 && ry == 0) return 0;
        return at(rx, ry);
    };
    // Only hands the line and its chance back to the caller; runApproachStep decides whether it is
    // spoken.
    auto saying = [&](int32_t l, int32_t c) {
        *line = l;
        *chance = c;
    };
    switch (a) {
    case 55:
        saying(25, 50);
        // runApproachStep clears this flag before each call, so it has to be set again on every
        // tick of the walk to work.
        headingToWork = 1;
        return at(tx, ty);
    case 60:
    case 230: return at(tx + 4, ty + 4);
    case 275:
        saying(25, 50);
        headingToWork = 1;
        return at(tx + 4, ty + 4);
    case 70: saying(24, DEFAULT_CHANCE); return at(tx + 3, ty + 3);
    // The mess hall is entered from the tile above its corner, other eateries inside. With the
    // corner at 10, 20 that is 10, 19 against 14, 24.
    case 75: return s->type() == MESS_HALL ? at(tx, ty - 1) : at(tx + 4, ty + 4);
    case 80: {
        // A peep that already has a conversation partner sets off without a line.
        if (conversationPartner == 0) saying(28, DEFAULT_CHANCE);
        const Offset o = socialOffset(s->type());
        return at(tx + o.dx, ty + o.dy);
    }
    case 85:
    case 95:
    case 175:
    case 185:
    case 195:
    case 215:
    case 220:
    case 300:
    case 305:
    case 330:
    case 335:
    case 395:
        saying(25, 50);
        headingToWork = 1;
        // The type definition supplies the place here, so one rule serves all these jobs.
        return fixed(tx + spotX, ty + spotY);
    case 90: saying(23, DEFAULT_CHANCE); return at(cx - 1, cy);
    case 385: return at(cx - 1, cy);
    case 130: saying(26, DEFAULT_CHANCE); return at(cx, cy + 1);
    case 135:
        saying(22, DEFAULT_CHANCE);
        headingToWork = 1;
        return at(tx + 2, ty + 1);
    case 140: return fixed(tx + 6, ty + 3);
    case 145:
    case 370: return ring(0);
    case 160: return ring(1);
    case 165: return at(tx + 2, ty + 2);
    case 170: return at(tx + 1, ty + 2);
    case 180:
        saying(22, DEFAULT_CHANCE);
        headingToWork = 1;
        return ring(0);
    case 190: saying(30, DEFAULT_CHANCE); return at(tx + 2, ty + 4);
    case 345: saying(31, DEFAULT_CHANCE); return at(tx + 2, ty + 4);
    case 200: saying(29, DEFAULT_CHANCE); return at(tx + 3, ty + 2);
    case 205: saying(20, DEFAULT_CHANCE); return ring(0);
    case 225:
        saying(62, 50);
        headingToWork = 1;
        return ring(0);
    case 235: {
        // Tourists wait while their ship unloads.
        const bool shipBusy = owner >= 0 && owner < PLAYER_RECORDS && gGameSession.touristShipBusy[owner] != 0;
        // The wait counts down by one per call, also while the ship is busy. With hotelWait at 2
        // and no ship, two calls answer -1 and the third gives the tile.
        if (shipBusy || hotelWait > 0) {
            if (hotelWait > 0) --hotelWait;
            return -1;
        }
        activityTimer = 0;
        return at(cx, cy + 1);
    }
    case 245:
    case 375:
        activityTimer = 0;
        s->findFreeRingTileNearPeep(slot, &rx, &ry);
        if (rx == 0 && ry == 0) return 0;
        return at(rx, ry);
    case 250:
        s->getSlotTileForPeep(slot, &rx, &ry);
        if (rx == 0 && ry == 0) return 0;
        return at(rx, ry);
    case 255: return at(tx + 1, ty + 1);
    // Uses the meeting tile like the plain walks, but is reached only while the target structure
    // is live.
    case 260: return at(meetingTileX, meetingTileY);
    case 265: saying(27, DEFAULT_CHANCE); return at(tx + 2, ty + 4);
    case 270:
    case 315:
    case 355:
        saying(a == 270 ? 32 : 25, 50);
        headingToWork = 1;
        return ring(0);
    case 280:
        saying(25, 50);
        headingToWork = 1;
        return at(tx + 9, ty + 4);
    case 285:
        saying(25, 50);
        headingToWork = 1;
        return at(tx + 4, ty + 9);
    case 320: return fixed(tx + spotX, ty + spotY);
    // The bridge has its own place for this activity; startRequestedActivity likewise picks a
    // separate part for it there.
    case 325: return s->type() == BRIDGE ? at(tx + 11, ty + 10) : at(tx + spotX, ty + spotY);
    case 360: return at(tx + 3, ty + 4);
    case 365: return at(tx + 4, ty + 4);
    case 380: return at(tx + 4, ty + 2);
    case 390: return at(cx - 1, cy - 1);
    case 400: return fixed(tx + 6, ty + 2);
    case 410:
        s->findMarkedRingTileNearPeep(slot, 0, &rx, &ry);
        if (rx == 0 && ry == 0) return 0;
        return at(rx, ry);
    default: return at(cx, cy + 1);
    }
}

// Runs one tick of an approach. It checks for interruption and a live target, asks findStandTile
// for the tile, then either arrives, which moves the activity to its next code, or keeps walking.
// Giving up sets the activity to idle, and a wait leaves it unchanged.
void PeepRecord::runApproachStep(ColonistTick& t) {
    // The activity code is left as it is here; only t.free is set.
    if (activity != ACTIVITY_SOCIAL && activity < ACTIVITY_MEETING_WALK && isMeetingInterrupt()) {
        t.free = true;
        return;
    }
    // Must be read before the two marks are made equal. The result is kept for the departure line
    // at the end, which belongs to the first tick alone.
    const bool firstTick = activitySeen != activitySeenBefore;
    if (firstTick) activitySeenBefore = activitySeen;
    // Cleared before findStandTile, which sets it again for work activities, so the flag does not
    // outlast a change of activity.
    headingToWork = 0;
    // The structure is looked up by type on each call rather than remembered, so the walk follows
    // whichever one is found now.
    if (activity == ACTIVITY_TO_TYPE_94) {
        const int32_t place = gStructureManager.findFirstOfType(owner, TYPE_94);
        targetIndex = static_cast<int16_t>(place);
        targetSerial = gStructureManager.serialOf(place);
    }
    // The two plain walks are exempt, since they may lead over ground without a structure.
    if (activity != ACTIVITY_WALK_TO_TILE && activity != ACTIVITY_MEETING_WALK && targetOf(*this) == nullptr) {
        // Gone: a peep that was inside shows again.
        activity = ACTIVITY_IDLE;
        fadeFlags |= FADE_FLAG_IN;
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    int32_t line = 0;
    int32_t chance = DEFAULT_CHANCE;
    const int32_t found = findStandTile(&x, &y, &line, &chance);
    // Waiting is not failure: the activity stays, and the next tick asks for the tile again.
    if (found < 0) {
        t.ended = true;
        return;
    }
    if (found == 0) {
        activity = ACTIVITY_IDLE;
        return;
    }

    // Arrival is tested before walking, so a peep already on the tile goes straight to the next
    // phase without a path search.
    if (tileX == x && tileY == y) {
        if (activity == ACTIVITY_LASER_GUNNER) sayColonistLine(slot, LINE_LASER_ARRIVAL);
        // The ordered visit turns into the ordinary one before the step below, so both continue in
        // the same phase.
        if (activity == ACTIVITY_ORDERED_TO_MEDICAL_BAY) activity = ACTIVITY_MEDICAL_BAY;
        // The phase after an approach has the approach's code plus one. Code 90 becomes 91, for
        // example, which the idle decisions count as asleep. New approach codes must leave the
        // next number for their follow-up phase.
        activity = static_cast<uint16_t>(activity + 1);
        // These two golf phases leave before the sprite's action is set, so it stays as it was.
        if (activity == ACTIVITY_GOLF_TEE_SHOT || activity == ACTIVITY_GOLF_PLAY_ON) return;
        const bool hasTarget = targetOf(*this) != nullptr;
        int32_t action = 0;
        // Fribulans get the part action with or without a target, tourists only with one.
        // Colonists without a target get the arrived action; the remaining cases use action 0.
        if (isFribulan()) action = ACTION_AT_PART;
        else if (isTourist()) action = hasTarget ? ACTION_AT_PART : ACTION_ARRIVED;
        else if (!hasTarget && !isAndroid()) action = ACTION_ARRIVED;
        sprite.setProperty(PROP_ACTION, action);
        return;
    }

    // No walk could be started, so the approach is given up and what it held is released.
    if (walkTo(x, y) == 0) {
        const int32_t zone = cell > 0 && cell < MAP_TILE_COUNT ? gMapGrid.zoneMap[cell] : 0;
        // A zone of fewer than two tiles leaves the peep nowhere to walk, so it is moved out. The
        // limit check comes first because the zone number indexes the table.
        if (zone < ZONE_LIMIT && gPathFinder.tilesPerZone[zone] < 2) gPathFinder.relocatePeepOutOfTinyZone(slot);
        if (activity == ACTIVITY_MEETING_WALK) {
            // runIdleHandler starts a meeting walk whenever a meeting tile is set. Without this
            // reset it could send the peep on the same failed walk again.
            meetingTileX = 0;
            meetingTileY = 0;
        }
        activity = ACTIVITY_IDLE;
        // The stations this peep claimed there are free for another.
        if (StructureRecord* s = gStructureManager.structureAt(targetIndex)) {
            // Slot and serial must both match, so a station that has passed to another peep stays
            // claimed.
            if (s->workerIndex == slot && s->workerSerial == serial) {
                s->workerIndex = 0;
                s->workerSerial = 0;
            }
            if (s->stationBPeep == slot && s->stationBSerial == serial) {
                s->stationBPeep = 0;
                s->stationBSerial = 0;
            }
            if (s->stationCPeep == slot && s->stationCSerial == serial) {
                s->stationCPeep = 0;
                s->stationCSerial = 0;
            }
        }
        return;
    }
    // Whether the departure line is said is presentation: its chance comes
    // from the presentation generator, after the walk has started.
    if (firstTick && line != 0) {
        app::traceCall("departureLine", slot, line, chance);
        if (static_cast<int32_t>(gPresentationRandom.next() % 100) < chance) sayColonistLine(slot, line);
    }
}

// ---- The start of a requested activity ----------------------------------------------------------------

namespace {

void clearOrder(PeepRecord& p) {
    p.pendingOrderCode = 0;
    p.pendingOrderStructure = 0;
    p.pendingOrderSerial = 0;
}

// The pending order's structure becomes the target.
void bindPendingOrder(PeepRecord& p) {
    // An order without a structure clears the target. The order is emptied afterwards, so it
    // cannot be carried out twice.
    p.targetIndex = p.pendingOrderStructure > 0 ? p.pendingOrderStructure : 0;
    p.targetSerial = p.pendingOrderStructure > 0 ? p.pendingOrderSerial : 0;
    clearOrder(p);
}

// Part entry k of the target becomes the peep's part.
void takePart(PeepRecord& p, int32_t k) {
    const StructureRecord* s = gStructureManager.structureAt(p.targetIndex);
    // A missing structure or an index outside the part table leaves the peep without a part
    // instead of reading past the table.
    if (s == nullptr || k < 0 || k >= STRUCTURE_PARTS) {
        p.partObject = 0;
        p.partObjectSerial = 0;
        return;
    }
    p.partObject = static_cast<int16_t>(s->partIndex[k]);
    p.partObjectSerial = s->partSerial[k];
}

// Gives 0 when the structure or its definition is missing, which takePart then treats as an
// ordinary part index.
int32_t userPartFirstOf(int32_t structure) {
    const StructureRecord* s = gStructureManager.structureAt(structure);
    const StructureTypeDef* def = s != nullptr ? s->def() : nullptr;
    return def != nullptr ? def->userPartFirst : 0;
}

// Yields 10 to 19 and advances the shared random table, unlike the departure lines with their own
// generator.
int16_t visitCount() { return static_cast<int16_t>(gRandomTable.next() % 10 + 10); }

// A claim on a station: a holder between two phases gives way; a busy one
// keeps it (false).
template <typename Slot, typename Serial>
bool claimStation(PeepRecord& p, Slot& holder, Serial& holderSerial) {
    // An empty station, the peep's own claim or a holder whose serial no longer matches can be
    // taken at once. Only a living holder in the middle of a phase refuses.
    if (holder != 0 && holder != p.slot) {
        PeepRecord* other = gPeepManager.peepInSlot(holder);
        if (other != nullptr && other->serial == holderSerial) {
            if (!isPhaseBoundary(other->activity)) return false;
            // The displaced peep loses its path as well as its activity, so it does not walk on to
            // a station it no longer holds.
            other->clearPath();
            other->activity = ACTIVITY_IDLE;
        }
    }
    holder = static_cast<Slot>(p.slot);
    holderSerial = static_cast<Serial>(p.serial);
    return true;
}

// Also forgets a job reference that has gone stale, so a caller that gets null can simply return.
StructureRecord* jobTargetOf(PeepRecord& p) {
    StructureRecord* s = gStructureManager.structureAt(p.jobTarget);
    if (s == nullptr || !isLiveState(s->state) || s->serial != p.jobTargetSerial) {
        p.jobTarget = 0;
        p.jobTargetSerial = 0;
        return nullptr;
    }
    return s;
}

// Moves the job reference into the target and empties it, so the same job is not started a second
// time.
void takeJobTarget(PeepRecord& p) {
    p.targetIndex = p.jobTarget;
    p.targetSerial = p.jobTargetSerial;
    p.jobTarget = 0;
    p.jobTargetSerial = 0;
}

void dropJobTarget(PeepRecord& p) {
    p.jobTarget = 0;
    p.jobTargetSerial = 0;
}

}  // namespace

// Turns a request code into a running activity: it binds the target, picks the part, sets the
// counters and writes the activity last. Paths that return early, such as a refused station or an
// unknown code, leave the current activity as it was.
void PeepRecord::startRequestedActivity(int32_t request) {
    switch (request) {
    case 60:
    case 130:
    case 140:
    case 145:
    case 155:
    case 160:
    case 165:
    case 170:
    case 190:
    case 200:
    case 205:
    case 230:
    case 265:
    case 320:
    case 345:
    case 360:
    case 365:
    case 370:
    case 380:
    case 400:
        // Has to come before takePart, which looks the part up through the new targetIndex.
        bindPendingOrder(*this);
        takePart(*this, userPartFirstOf(targetIndex));
        repeatCount = visitCount();
        activity = static_cast<uint16_t>(request);
        return;
    case 70:
        bindPendingOrder(*this);
        takePart(*this, userPartFirstOf(targetIndex));
        activity = static_cast<uint16_t>(request);
        return;
    case 80:
        bindPendingOrder(*this);
        activity = static_cast<uint16_t>(request);
        return;
    case 235:
    case 240:
    case 245:
    case 250:
    case 255:
    case 260:
    case 375:
        bindPendingOrder(*this);
        golfStrokes = 0;
        activityTimer = 0;
        repeatCount = 3;
        // A garden spot from 0 to 51, drawn for the whole group even where the activity makes no
        // use of it here.
        gardenSpot = static_cast<int16_t>(gRandomTable.next() % GARDEN_SPOTS);
        activity = static_cast<uint16_t>(request);
        return;
    case 325: {
        // Read before bindPendingOrder, which clears pendingOrderStructure.
        const StructureRecord* pending = gStructureManager.structureAt(pendingOrderStructure);
        const bool atBridge = pending != nullptr && pending->type() == BRIDGE;
        bindPendingOrder(*this);
        takePart(*this, atBridge ? 8 : userPartFirstOf(targetIndex));
        repeatCount = visitCount();
        activity = static_cast<uint16_t>(request);
        return;
    }
    case 90:
    case 385:
    case 390: {
        // The order code tells joining a partner from going to one's own bed. It must be read
        // before bindPendingOrder sets it to 0.
        const int32_t started = request == 90 && pendingOrderCode == 66 ? ACTIVITY_JOIN_IN_BED : request;
        bindPendingOrder(*this);
        takePart(*this, 0);
        repeatCount = 200;
        activity = static_cast<uint16_t>(started);
        return;
    }
    case 75: {
        ticksSinceMeal = 0;
        // This request searches for an eatery itself and ignores the pending order; 78 goes to the
        // ordered one. If none is found the old target stays, and runApproachStep checks whether
        // it is still live.
        const int32_t eatery = gStructureManager.findNearestEatery(slot);
        if (eatery != 0) {
            targetIndex = static_cast<int16_t>(eatery);
            targetSerial = gStructureManager.serialOf(eatery);
        }
        activity = ACTIVITY_EAT;
        return;
    }
    case 78:
        ticksSinceMeal = 0;
        bindPendingOrder(*this);
        activity = ACTIVITY_EAT;
        return;
    case 55:
    case 85:
    case 95:
    case 175:
    case 185:
    case 195:
    case 215:
    case 220:
    case 225:
    case 270:
    case 300:
    case 305:
    case 315:
    case 330:
    case 335:
    case 355:
    case 395: {
        StructureRecord* s = jobTargetOf(*this);
        if (s == nullptr) return;
        if (!claimStation(*this, s->workerIndex, s->workerSerial)) {
            // The station is busy, so the job is forgotten and the peep keeps its present
            // activity.
            dropJobTarget(*this);
            return;
        }
        // For request 55 the type recorded is that of the first linked structure, if there is one;
        // otherwise it is the job structure's own.
        const int32_t first = s->linkSlots[0];
        targetType = static_cast<int16_t>(request == 55 && first != 0 ? gStructureManager.record(first).type()
                                                                      : s->type());
        takeJobTarget(*this);
        takePart(*this, userPartFirstOf(targetIndex));
        // Litter and attack references left from earlier work are dropped, so the new job begins
        // without a target of its own.
        if (request == 315) litterTargetSerial = 0;
        if (request == 270 || request == 315 || request == 355) attackTargetIndex = 0;
        activity = static_cast<uint16_t>(request);
        return;
    }
    case 275: {
        StructureRecord* s = jobTargetOf(*this);
        if (s == nullptr) return;
        int32_t started = 0;
        int32_t partStep = 0;
        bool claimed = false;
        // The job category selects one of three stations of the same structure and the matching
        // part. With a first part of 4, category 18 takes part 4, category 19 part 5 and category
        // 20 part 6.
        switch (jobCategory) {
        case 18:
            claimed = claimStation(*this, s->workerIndex, s->workerSerial);
            started = ACTIVITY_BRIDGE_A;
            break;
        case 20:
            claimed = claimStation(*this, s->stationBPeep, s->stationBSerial);
            started = ACTIVITY_BRIDGE_B;
            partStep = 2;
            break;
        case 19:
            claimed = claimStation(*this, s->stationCPeep, s->stationCSerial);
            started = ACTIVITY_BRIDGE_C;
            partStep = 1;
            break;
        default: return;
        }
        if (!claimed) {
            dropJobTarget(*this);
            return;
        }
        targetType = static_cast<int16_t>(s->type());
        takeJobTarget(*this);
        takePart(*this, userPartFirstOf(targetIndex) + partStep);
        activity = static_cast<uint16_t>(started);
        return;
    }
    case 135:
    case 180: {
        StructureRecord* s = jobTargetOf(*this);
        if (s == nullptr) return;
        s->workerIndex = static_cast<uint16_t>(slot);
        s->workerSerial = serial;
        takeJobTarget(*this);
        takePart(*this, userPartFirstOf(targetIndex));
        repeatCount = visitCount();
        activity = static_cast<uint16_t>(request);
        return;
    }
    case 20:
        // The peep may have been inside a structure, so it is faded in before it walks.
        fadeFlags |= FADE_FLAG_IN;
        targetIndex = 0;
        targetSerial = 0;
        // The tile is taken before clearOrder empties the order.
        meetingTileX = static_cast<int16_t>(walkOrderTileX() & 0xFFFF);
        meetingTileY = static_cast<int16_t>(walkOrderTileY() & 0xFFFF);
        clearOrder(*this);
        jobTargetSerial = 0;
        activity = ACTIVITY_WALK_TO_TILE;
        return;
    case 310:
        sprite.setProperty(PROP_ACTION, ACTION_WORN_OUT);
        activity = ACTIVITY_ANDROID_WEARING_OUT;
        return;
    case 405:
        sprite.setProperty(PROP_ACTION, ACTION_SHORT_CIRCUIT);
        activity = ACTIVITY_ANDROID_SHORTING;
        return;
    case 350:
    case 415:
    case 10100:
        clearOrder(*this);
        attackTargetKind = 0;
        // Starts directly in the phase after the approach, for example 350 as 351, so no stand
        // tile is looked for.
        activity = static_cast<uint16_t>(request + 1);
        return;
    case 410:
        bindPendingOrder(*this);
        activity = ACTIVITY_SABOTAGE;
        return;
    default: return;
    }
}
