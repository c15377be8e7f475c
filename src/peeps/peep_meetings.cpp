// Setting up the meetings of two peeps: how free each is, where they meet,
// the conversations at social areas and the developer panel's meetings.
#include <cstdlib>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Doubles as a threshold: an activity at or above this value counts as special, so ordinary
// activity codes must stay below 10000.
constexpr int32_t ACTIVITY_SPECIAL = 10000;
constexpr int32_t ACTIVITY_MEETING_TALK = 10001;
constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t SOCIAL_STATE_CONVERSATION = 80;
constexpr int32_t PAIR_COUNTDOWN = 400;
constexpr int32_t MEETING_COOLDOWN = 200;
constexpr int32_t PARTNER_COOLDOWN = 30;

// How free a peep is for a meeting, as getAiMode ranks it. findMeetingPlace turns down
// AI_NOT_TO_DISTURB, treats AI_BETWEEN_PHASES as AI_FREE and handles the two remaining busy modes
// alike.
enum AiMode : int32_t {
    AI_FREE = 0,
    AI_BUSY_HERE = 1,
    AI_ON_THE_WAY = 2,
    AI_NOT_TO_DISTURB = 3,
    AI_BETWEEN_PHASES = 4,
};

bool isCell(int32_t cell) { return cell >= 0 && cell < MAP_TILE_COUNT; }

// The zone of tile (x, y), or -1 off the map (so that it matches no zone).
int32_t zoneAt(int32_t x, int32_t y) {
    // The map test has to come before the lookup, since callers pass tiles one or two steps past a
    // cell that may lie on the map's edge.
    if (MapView::isOnMap(x, y) == 0) return -1;
    return gMapGrid.zoneMap[MapView::tileToSlot(x, y)];
}

// Where a busy peep is met: its tile, its stored place inside, or a tile
// of the ring of the structure it stands in; false when there is none.
bool busySpot(const PeepRecord& p, int32_t* x, int32_t* y) {
    // The first two placements answer from the record alone; any other placement falls through to
    // the structure under the peep's cell. The outputs are written only on success.
    switch (p.placementMode) {
    case PLACED_OUTSIDE:
        *x = p.tileX;
        *y = p.tileY;
        return true;
    case PLACED_INSIDE_AT_TILE:
        *x = p.placementTileX;
        *y = p.placementTileY;
        return true;
    default: break;
    }
    if (!isCell(p.cell)) return false;
    const int32_t structure = gMapGrid.structureIndex[p.cell];
    if (structure == 0) return false;
    int32_t rx = 0;
    int32_t ry = 0;
    gStructureManager.findRingTileNearBridge(structure, 0, &rx, &ry);
    // The pair (0, 0) left over from the initialisation means that no ring tile was found, so that
    // tile can never be a result.
    if (rx == 0 && ry == 0) return false;
    *x = rx;
    *y = ry;
    return true;
}

}  // namespace

// The order of the tests decides the mode. A peep heading to work is judged by that alone, even if
// it also has an outing or a partner: activity 45 gives AI_BETWEEN_PHASES, 47 gives AI_ON_THE_WAY.
int32_t PeepRecord::getAiMode() const {
    if (headingToWork != 0) return activity % 5 == 0 ? AI_BETWEEN_PHASES : AI_ON_THE_WAY;
    if (outingActivity != 0) return AI_ON_THE_WAY;
    if (outingLockTicks != 0) return AI_NOT_TO_DISTURB;
    if (activity >= 385 && activity <= 392) return AI_NOT_TO_DISTURB;
    // The partner is stored negated on the side that started the conversation, so the test is for
    // non-zero rather than for a positive slot.
    if (activity >= ACTIVITY_SPECIAL || conversationPartner != 0) return AI_NOT_TO_DISTURB;
    // Standing still with an activity other than 0 or 1 is busy on the spot. Activity 1 counts as
    // free whether or not the peep walks, and so does a walking peep that passed the tests above.
    if (walking == 0 && activity != 1) return activity != 0 ? AI_BUSY_HERE : AI_FREE;
    return AI_FREE;
}

int32_t PeepRecord::moodBand() const {
    if (happiness < 2500) return -1;
    return happiness < 7500 ? 1 : 0;
}

// Writes the meeting tiles of both peeps only when a place is found; on a 0 result the earlier
// tiles stay in the records.
int32_t PeepManager::findMeetingPlace(int32_t a, int32_t b) {
    PeepRecord* pa = peepInSlot(a);
    PeepRecord* pb = peepInSlot(b);
    if (pa == nullptr || pb == nullptr) return 0;
    if (gGameMode.tutorialRunning != 0) {
        // The tutorial's meetings are on the bridge, side by side.
        const int32_t bridge = gStructureManager.findFirstOfType(gMultiplayerManager.localPlayer, TYPE_BRIDGE);
        if (bridge != 0) {
            const StructureRecord& r = gStructureManager.record(bridge);
            // Tiles are offsets from the bridge's own tile: with the bridge at (40, 30), a stands
            // at (45, 36) and b at (47, 36), one tile apart. This path skips the getAiMode tests
            // below.
            pa->meetingTileX = static_cast<int16_t>(r.tileX + 5);
            pa->meetingTileY = static_cast<int16_t>(r.tileY + 6);
            pb->meetingTileX = static_cast<int16_t>(r.tileX + 7);
            pb->meetingTileY = static_cast<int16_t>(r.tileY + 6);
            return 1;
        }
    }
    int32_t ma = pa->getAiMode();
    int32_t mb = pb->getAiMode();
    if (ma == AI_NOT_TO_DISTURB || mb == AI_NOT_TO_DISTURB) return 0;
    if (ma == AI_BETWEEN_PHASES) ma = AI_FREE;
    if (mb == AI_BETWEEN_PHASES) mb = AI_FREE;
    int32_t ax = pa->tileX;
    int32_t ay = pa->tileY;
    int32_t bx = pb->tileX;
    int32_t by = pb->tileY;
    // A free peep keeps its current tile as the starting point; a busy one is replaced by its
    // busySpot, and without such a spot there is no meeting.
    if (ma != AI_FREE && !busySpot(*pa, &ax, &ay)) return 0;
    if (mb != AI_FREE && !busySpot(*pb, &bx, &by)) return 0;
    int32_t found = 0;
    if (ma == AI_FREE && mb == AI_FREE) {
        found = gPathFinder.findMeetingTiles(ax, ay, bx, by, 0);
    } else if (mb == AI_FREE) {
        found = gPathFinder.findMeetingTilesNearSecond(ax, ay, bx, by);
    } else if (ma == AI_FREE) {
        found = gPathFinder.findMeetingTiles(ax, ay, bx, by, 2);
    } else {
        found = gPathFinder.findMeetingTilesHalfway(ax, ay, bx, by);
    }
    if (found == 0) return 0;
    // The path finder leaves its result in its own members, so they must be copied out before
    // another search. The chosen tile goes to a, the second to b.
    pa->meetingTileX = static_cast<int16_t>(gPathFinder.chosenX);
    pa->meetingTileY = static_cast<int16_t>(gPathFinder.chosenY);
    pb->meetingTileX = static_cast<int16_t>(gPathFinder.secondX);
    pb->meetingTileY = static_cast<int16_t>(gPathFinder.secondY);
    return 1;
}

// Every refusal comes before the first write, so a 0 result leaves both peeps untouched. On
// success both hold the same structure with its serial, and each holds the other's slot and
// serial.
int32_t PeepRecord::startConversationWith(int32_t other) {
    PeepRecord* o = gPeepManager.peepInSlot(other);
    if (o == nullptr || o == this) return 0;
    if (activity >= ACTIVITY_SPECIAL || o->activity >= ACTIVITY_SPECIAL) return 0;
    if (conversationPartner != 0 || o->conversationPartner != 0) return 0;
    const int32_t place = gPathFinder.findStructureForPair(other, slot, 1);
    if (place == 0) return 0;
    const uint32_t placeSerial = gStructureManager.serialOf(place);
    for (PeepRecord* p : {this, o}) {
        p->socialState = SOCIAL_STATE_CONVERSATION;
        p->pendingOrderStructure = static_cast<int16_t>(place);
        p->pendingOrderSerial = placeSerial;
        // isMeetingInterrupt reports an interrupt while this word is set together with
        // forcedMeeting.
        p->conversationStart = 1;
        p->forcedMeeting = 1;
        p->clearPath();
    }
    gStructureManager.startPairCountdown(place, PAIR_COUNTDOWN);
    // The side that started it holds its partner negated.
    conversationPartner = static_cast<int16_t>(-other);
    conversationPartnerSerial = o->serial;
    o->conversationPartner = slot;
    o->conversationPartnerSerial = serial;
    return 1;
}

// Changes this peep only, so arrangeMeeting calls it once for each side. A partner slot that holds
// no peep is stored with serial 0.
void PeepRecord::startForcedMeeting(int32_t meetingKindToHave, int32_t partner) {
    const PeepRecord* q = gPeepManager.peepInSlot(partner);
    meetingKind = static_cast<int16_t>(meetingKindToHave);
    meetingPartner = static_cast<int16_t>(partner);
    meetingPartnerSerial = q != nullptr ? q->serial : 0;
    // Must be saved before activity is overwritten below; otherwise 10000 would be stored and
    // resumeActivityCode would fall back to 1.
    resumeActivity = static_cast<int16_t>(activity);
    clearPath();
    activity = ACTIVITY_SPECIAL;
}

int32_t meetingOutcomeForKind(int32_t, int32_t) { return 12; }

int32_t defaultMeetingKind() { return 5; }

int32_t PeepManager::arrangeMeeting(int32_t a, int32_t b, int32_t kind) {
    PeepRecord* pa = peepInSlot(a);
    PeepRecord* pb = peepInSlot(b);
    // findMeetingPlace stands last because it writes meeting tiles: it runs only for two
    // different, existing peeps.
    if (pa == nullptr || pb == nullptr || a == b || findMeetingPlace(a, b) == 0) return 0;
    const int32_t k = kind > 0 ? kind : defaultMeetingKind();
    const int32_t outcome = meetingOutcomeForKind(k, 0);
    // The two sides get different kinds: a request with kind 0 becomes 5 for a, while b gets the
    // outcome 12.
    setMeetingReactions(a, b, k, outcome);
    pa->startForcedMeeting(k, b);
    pb->startForcedMeeting(outcome, a);
    return 1;
}

bool PeepRecord::isMeetingInterrupt() const {
    const int32_t q = std::abs(futureMeetingPeep);
    const PeepRecord* other = q != 0 ? gPeepManager.peepInSlot(q) : nullptr;
    // The appointment counts only if it is mutual: the serial shows that the slot still holds the
    // same peep, and the partner must name this slot in return. The sign is dropped for the
    // comparison and read separately below.
    if (other != nullptr && other->serial == futureMeetingSerial && std::abs(other->futureMeetingPeep) == slot) {
        if (futureMeetingPeep < 0) return true;
        if (other->activity == ACTIVITY_MEETING_TALK) return true;
        // The partner is nearly there.
        if (other->activity == ACTIVITY_SPECIAL && other->walking != 0 && other->pathLength >= 0 &&
            other->pathIndex > other->pathLength - 5)
            return true;
    }
    return forcedMeeting == 1 && conversationStart != 0;
}

int32_t PeepRecord::resumeActivityCode() const {
    // Only multiples of 5 from 20 to 9995 are resumed as they are: 45 returns 45, while 47, 15 and
    // 10000 return 1.
    if (resumeActivity >= 20 && resumeActivity < ACTIVITY_SPECIAL && resumeActivity % 5 == 0) return resumeActivity;
    return 1;
}

void PeepRecord::endMeetingCooldown() {
    meetingCooldown = MEETING_COOLDOWN;
    // Drawn before the partner is looked up, so each call takes exactly one number from the table
    // whether or not the partner still exists. Remainders 60 to 99 end here, leaving the partner's
    // own cooldown unset.
    const int32_t r = gRandomTable.next();
    if (r % 100 >= 60) return;
    const PeepRecord* partner = gPeepManager.peepInSlot(meetingPartner);
    if (partner == nullptr || partner->serial != meetingPartnerSerial) return;
    // meetCooldowns is indexed by roster position, not by peep slot; a negative result means there
    // is no entry to set.
    const int32_t s = gGameSession.findRosterSlot(meetingPartner);
    if (s >= 0) meetCooldowns[s] = PARTNER_COOLDOWN;
}

int32_t isWalkThroughStructureCell(int32_t cell) {
    if (!isCell(cell)) return 0;
    const int32_t floor = gMapGrid.networkStructureIndex[cell];
    // A network structure on the cell settles the answer alone: if it is not operating, the result
    // is 0 and the structure index is not consulted.
    if (floor != 0) return gStructureManager.isOperating(floor) != 0 ? 1 : 0;
    const int32_t structure = gMapGrid.structureIndex[cell];
    if (structure == 0) return 0;
    switch (gMapGrid.structureTypeByte[cell]) {
    case TYPE_BRIDGE: return 1;
    case TYPE_CORRIDOR: return gStructureManager.isOperating(structure) != 0 ? 1 : 0;
    default: return 0;
    }
}

int32_t findCorridorCellBeside(int32_t cellA, int32_t cellB) {
    if (isWalkThroughStructureCell(cellA) == 0) return 0;
    int32_t ax = 0;
    int32_t ay = 0;
    MapView::slotToTile(cellA, &ax, &ay);
    const int32_t z = gMapGrid.zoneMap[cellA];
    if (isWalkThroughStructureCell(cellB) != 0) {
        int32_t bx = 0;
        int32_t by = 0;
        MapView::slotToTile(cellB, &bx, &by);
        // With b in a's column, the zone tested is that of the tile one step from a towards b: for
        // a at (10, 10) and b at (10, 11) that is (10, 11). The next line does the same along the
        // row.
        if (bx == ax && zoneAt(ax, by >= ay ? ay + 1 : ay - 1) == z) return cellB;
        if (by == ay && zoneAt(bx >= ax ? ax + 1 : ax - 1, ay) == z) return cellB;
    }
    // Two steps left, up, right or down, over a middle cell of a's zone.
    static constexpr int32_t STEPS[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    // The first direction that fits wins, so the order of STEPS decides between several
    // candidates.
    for (const auto& d : STEPS) {
        const int32_t fx = ax + 2 * d[0];
        const int32_t fy = ay + 2 * d[1];
        if (zoneAt(fx, fy) == z && zoneAt(ax + d[0], ay + d[1]) == z) return MapView::tileToSlot(fx, fy);
    }
    return 0;
}
