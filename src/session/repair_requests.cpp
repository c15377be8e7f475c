// The repair requests: a structure or robot hit from full strength posts
// one, every tick orders each player's list most damaged first, and the
// repair craft take them in that order (work_request_services.cpp).
#include <algorithm>
#include <cstdint>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/work_requests.h"
#include "structures/structure_manager.h"

namespace {

// The sort keys, lowest first: a target's hit-point percentage (0-100),
// then requests a craft has taken, then empty entries.
constexpr uint64_t KEY_TAKEN = 9999;
// Must stay the highest key: the ordering relies on empty entries coming last to find the new
// count, and also uses this key as its mark for an entry to drop.
constexpr uint64_t KEY_EMPTY = 10000;

// Scratch space shared by all players' lists. Each ordering fills the first count words afresh, so
// nothing carries over, but two orderings must not overlap.
uint64_t gSortWords[REPAIR_REQUEST_SLOTS];

// The target's record while it still is the one the request was made for.
const WorldObject* liveTarget(const RepairRequest& r) {
    if (r.targetKind == REPAIR_TARGET_ROBOT) {
        const RobotRecord* robot = gPeepManager.robotInSlot(r.target);
        return robot != nullptr && robot->serial == r.targetSerial && robot->dead == 0 ? robot : nullptr;
    }
    // A request of any other kind has no live target, so the next ordering frees it.
    if (r.targetKind != REPAIR_TARGET_STRUCTURE) return nullptr;
    return gStructureManager.isLiveReference(r.target, r.targetSerial) ? &gStructureManager.records[r.target]
                                                                       : nullptr;
}

// Slot 0 means no request, so it is never a valid entry. Test this before using an entry as an
// index.
bool isListedSlot(int32_t entry) { return entry >= 1 && entry < REPAIR_REQUEST_SLOTS; }

}  // namespace

int32_t repairRequestsInList(const PlayerRecord& p) {
    return std::clamp<int32_t>(p.repairCount, 0, REPAIR_REQUEST_SLOTS);
}

// Returns the new request's slot, from 1 up, or 0 when nothing was posted: unknown player, kind or
// target, or no room.
int32_t GameSession::addRepairRequest(int32_t playerSlot, int32_t target, int32_t targetKind) {
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr || (targetKind != REPAIR_TARGET_STRUCTURE && targetKind != REPAIR_TARGET_ROBOT)) return 0;
    const WorldObject* t = nullptr;
    if (targetKind == REPAIR_TARGET_ROBOT) {
        t = gPeepManager.robotInSlot(target);
    } else if (StructureRecord* s = gStructureManager.structureAt(target); s != nullptr && isLiveState(s->state)) {
        t = s;
    }
    if (t == nullptr) return 0;
    // The ordering packs the list at the front, so the count is also the index of the first free
    // entry.
    const int32_t at = repairRequestsInList(*p);
    if (at >= REPAIR_REQUEST_SLOTS) return 0;
    for (int32_t i = 1; i < REPAIR_REQUEST_SLOTS; ++i) {
        RepairRequest& r = p->repairRequests[i];
        if (r.state != REQUEST_FREE) continue;
        r = RepairRequest{};
        r.state = REQUEST_OPEN;
        r.target = static_cast<int16_t>(target);
        // The serial lets liveTarget tell this target from a later occupant of the same slot.
        r.targetSerial = t->serial;
        r.postedTick = static_cast<uint32_t>(gGameMode.gameTick);
        r.serial = gGameMode.requestSerial++;
        r.targetKind = static_cast<uint16_t>(targetKind);
        p->repairList[at] = static_cast<uint16_t>(i);
        p->repairCount = static_cast<int16_t>(at + 1);
        // The count must already include the new entry, or the ordering would pass over it. A
        // target at 40 percent moves ahead of one at 70 at once.
        orderRepairRequests(*this, playerSlot);
        return i;
    }
    return 0;
}

void GameSession::sortRepairRequests(int32_t playerSlot) { orderRepairRequests(*this, playerSlot); }

void GameSession::sortAllRepairRequests() {
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) orderRepairRequests(*this, n);
}

// Rebuilds one player's list in a single pass: drops dead entries, releases lost craft, recounts
// the tallies, then sorts and trims. Posting and removing both end here.
void orderRepairRequests(GameSession& g, int32_t playerSlot) {
    PlayerRecord* pp = g.player(playerSlot);
    if (pp == nullptr) return;
    PlayerRecord& p = *pp;
    const int32_t count = repairRequestsInList(p);
    const FlyPool& flies = gFlyPool;
    uint16_t kept = 0;
    uint16_t robots = 0;
    bool inOrder = true;
    for (int32_t i = 0; i < count; ++i) {
        uint16_t& entry = p.repairList[i];
        uint64_t key = KEY_EMPTY;
        if (isListedSlot(entry) && p.repairRequests[entry].state != REQUEST_FREE) {
            RepairRequest& r = p.repairRequests[entry];
            const WorldObject* t = liveTarget(r);
            if (t == nullptr) {
                // The request's slot becomes free for reuse, and the key stays at empty, so the
                // list entry goes as well.
                r = RepairRequest{};
            } else {
                ++kept;
                if (r.targetKind == REPAIR_TARGET_ROBOT) ++robots;
                // A craft removed with its home lets no request go itself.
                if (r.craft != 0) {
                    const FlyRecord* c = flies.flyInSlot(r.craft);
                    if (c == nullptr || c->serial != r.craftSerial) {
                        // With the craft cleared, the request is ranked by damage again in this
                        // same pass.
                        r.craft = 0;
                        r.craftSerial = 0;
                    }
                }
                key = r.craft != 0 ? KEY_TAKEN : t->hitPercent;
            }
        }
        if (key == KEY_EMPTY) entry = LIST_EMPTY;
        // The key sits above the 16-bit entry, so one comparison orders both: 35 percent in slot 2
        // gives 35 * 65536 + 2 = 2293762. Equal keys fall back to the lower slot, which leaves no
        // tie for the sort to settle its own way.
        gSortWords[i] = (key << 16) | entry;
        if (i > 0 && gSortWords[i] < gSortWords[i - 1]) inOrder = false;
    }
    // Despite the name, this holds the number of requests with a live target, robots included.
    p.baseDamage = kept;
    p.robotRepairTally = robots;
    if (!inOrder) std::sort(gSortWords, gSortWords + count);
    int32_t used = count;
    for (int32_t i = 0; i < count; ++i) {
        const auto entry = static_cast<uint16_t>(gSortWords[i] & 0xFFFF);
        p.repairList[i] = entry;
        // The first empty entry marks the new count: keys 70, empty, 20 sort to 20, 70, empty,
        // giving 2.
        if (entry == LIST_EMPTY && used == count) used = i;
    }
    p.repairCount = static_cast<int16_t>(used);
}

void GameSession::removeRepairRequest(int32_t playerSlot, int32_t request) {
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr || !isListedSlot(request)) return;
    p->repairRequests[request] = RepairRequest{};
    // Covers the whole list, past the count too, since the ordering leaves the entries beyond it
    // untouched.
    for (uint16_t& entry : p->repairList)
        if (entry == request) entry = LIST_EMPTY;
    orderRepairRequests(*this, playerSlot);
}
