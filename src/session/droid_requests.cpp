// The cargo droids' work requests: structures post them, every tick ages
// and orders each player's list, and a droid asks for the next job it can
// do (work_request_services.cpp hands the jobs out).
//
// The list decides which request a droid takes, so its order is the same
// on every machine and after a load: stale requests are marked cancelled in
// a pass of their own, then the list is ordered by a key that ends with the
// request slot, so that no two entries but empty ones compare equal.
#include <algorithm>
#include <cstdint>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "session/work_requests.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t TRADING_STRUCTURE = 99;
constexpr int32_t CARGO_DROID = 5;

// The order of a list entry as one word, highest first: open requests by
// priority, then taken ones, then cancelled ones, then empty entries; equal
// ranks by the lower slot.
constexpr uint64_t RANK_EMPTY = 0;
constexpr uint64_t RANK_CANCELLED = 1;
constexpr uint64_t RANK_TAKEN = 2;
constexpr uint64_t RANK_OPEN_BASE = 3;

uint64_t sortWord(const PlayerRecord& p, uint16_t entry) {
    uint64_t rank = RANK_EMPTY;
    if (entry != LIST_EMPTY) {
        const DroidRequest& r = p.droidRequests[entry];
        if (r.droid != 0)
            rank = RANK_TAKEN;
        else if (r.direction == DIRECTION_CANCELLED)
            rank = RANK_CANCELLED;
        else
            rank = RANK_OPEN_BASE + static_cast<uint64_t>(static_cast<int64_t>(r.priority) - INT32_MIN);
    }
    return (rank << 16) | static_cast<uint64_t>(LIST_EMPTY - entry);
}

// The scratch of one sort; the lists are never longer.
uint64_t gSortWords[DROID_REQUEST_SLOTS];

bool isListedSlot(int32_t entry) { return entry >= 1 && entry < DROID_REQUEST_SLOTS; }

}  // namespace

int32_t droidRequestsInList(const PlayerRecord& p) {
    return std::clamp<int32_t>(p.droidRequestCount, 0, DROID_REQUEST_SLOTS);
}

int32_t GameSession::addDroidRequest(int32_t playerSlot, int32_t structure, int32_t kind, int32_t priority,
                                     int32_t step, int32_t flag) {
    app::traceCall("GameSession::addDroidRequest", kind);
    PlayerRecord* p = player(playerSlot);
    const StructureRecord* s = gStructureManager.structureAt(structure);
    if (p == nullptr || s == nullptr) return 0;
    // Every sort leaves the count at the entries in use; one past the last
    // open slot there is always room, unless a file lied about the count.
    const int32_t at = droidRequestsInList(*p);
    if (at >= DROID_REQUEST_SLOTS) return 0;
    for (int32_t i = 1; i < DROID_REQUEST_SLOTS; ++i) {
        DroidRequest& r = p->droidRequests[i];
        if (r.state != REQUEST_FREE) continue;
        r = DroidRequest{};
        r.state = REQUEST_OPEN;
        r.structure = static_cast<int16_t>(structure);
        r.structureSerial = s->serial;
        r.goodsKind = static_cast<int16_t>(kind);
        r.priority = priority;
        r.priorityStep = step;
        r.postedTick = static_cast<uint32_t>(gGameMode.gameTick);
        r.serial = gGameMode.requestSerial++;
        r.direction = static_cast<uint16_t>(flag);
        p->droidRequestList[at] = static_cast<uint16_t>(i);
        p->droidRequestCount = static_cast<int16_t>(at + 1);
        return i;
    }
    return 0;
}

int32_t GameSession::postDroidRequest(int32_t playerSlot, int32_t structure, int32_t kind, int32_t priority,
                                      int32_t step, int32_t flag) {
    app::traceCall("GameSession::postDroidRequest", kind);
    const int32_t index = addDroidRequest(playerSlot, structure, kind, priority, step, flag);
    sortDroidRequests(playerSlot, 0);
    return index;
}

void GameSession::sortDroidRequests(int32_t playerSlot, int32_t mode) {
    app::traceCall("GameSession::sortDroidRequests", mode);
    orderDroidRequests(*this, playerSlot, mode != 0);
}

void GameSession::sortAllDroidRequests(int32_t ageing) {
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) orderDroidRequests(*this, n, ageing != 0);
}

void orderDroidRequests(GameSession& g, int32_t playerSlot, bool ageing) {
    PlayerRecord* pp = g.player(playerSlot);
    if (pp == nullptr) return;
    PlayerRecord& p = *pp;
    const int32_t count = droidRequestsInList(p);
    const StructureManager& structures = gStructureManager;
    const FlyPool& flies = gFlyPool;

    // Marking first: a request whose structure has gone is cancelled, and
    // one whose droid has gone is offered again (a droid removed with its
    // home lets no claim go itself).
    for (int32_t i = 0; i < count; ++i) {
        uint16_t& entry = p.droidRequestList[i];
        if (entry == LIST_EMPTY) continue;
        if (!isListedSlot(entry) || p.droidRequests[entry].state == REQUEST_FREE) {
            entry = LIST_EMPTY;
            continue;
        }
        DroidRequest& r = p.droidRequests[entry];
        if (r.droid != 0) {
            const FlyRecord* d = flies.flyInSlot(r.droid);
            if (d == nullptr || d->serial != r.droidSerial) {
                r.droid = 0;
                r.droidSerial = 0;
            }
        }
        if (r.droid == 0 && r.direction != DIRECTION_CANCELLED &&
            !structures.isReferenceValid(r.structure, r.structureSerial))
            r.direction = DIRECTION_CANCELLED;
    }

    bool inOrder = true;
    for (int32_t i = 0; i < count; ++i) {
        gSortWords[i] = sortWord(p, p.droidRequestList[i]);
        if (i > 0 && gSortWords[i] > gSortWords[i - 1]) inOrder = false;
    }
    if (!inOrder) std::sort(gSortWords, gSortWords + count, [](uint64_t a, uint64_t b) { return a > b; });
    int32_t used = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto entry = static_cast<uint16_t>(LIST_EMPTY - (gSortWords[i] & 0xFFFF));
        p.droidRequestList[i] = entry;
        if (entry != LIST_EMPTY) used = i + 1;
    }
    p.droidRequestCount = static_cast<int16_t>(used);

    if (ageing) {
        int32_t parked = 0;
        for (int32_t i = 0; i < used; ++i) {
            DroidRequest& r = p.droidRequests[p.droidRequestList[i]];
            if (r.priority == 0) {
                ++parked;
                continue;
            }
            const int64_t aged = static_cast<int64_t>(r.priority) + r.priorityStep;
            r.priority = static_cast<int32_t>(std::clamp<int64_t>(aged, INT32_MIN, INT32_MAX));
        }
        g.zeroPriorityCount[playerSlot] = parked;
    }

    // The cancelled requests stand together at the end of the entries in
    // use: they go, and the list stays packed.
    while (used > 0) {
        uint16_t& entry = p.droidRequestList[used - 1];
        DroidRequest& r = p.droidRequests[entry];
        if (r.droid != 0 || r.direction != DIRECTION_CANCELLED) break;
        r = DroidRequest{};
        entry = LIST_EMPTY;
        --used;
    }
    p.droidRequestCount = static_cast<int16_t>(used);
}

void GameSession::removeDroidRequest(int32_t playerSlot, int32_t request) {
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr || !isListedSlot(request)) return;
    p->droidRequests[request] = DroidRequest{};
    for (uint16_t& entry : p->droidRequestList)
        if (entry == request) entry = LIST_EMPTY;
    orderDroidRequests(*this, playerSlot, false);
}

int32_t GameSession::findMatchingRequest(int32_t playerSlot, int32_t request, int32_t* goodsKind,
                                         int32_t requirePriority) {
    const PlayerRecord* p = player(playerSlot);
    if (p == nullptr || !isListedSlot(request) || goodsKind == nullptr) return -1;
    const DroidRequest& wanted = p->droidRequests[request];
    const int32_t count = droidRequestsInList(*p);
    if (wanted.direction != DIRECTION_DELIVERY) {
        // Goods to collect: a delivery of that kind, or of a compound kind
        // whose first member it is.
        const int32_t kind = *goodsKind;
        for (int32_t i = 0; i < count; ++i) {
            const uint16_t entry = p->droidRequestList[i];
            if (!isListedSlot(entry)) continue;
            const DroidRequest& m = p->droidRequests[entry];
            if (m.droid != 0 || m.direction != DIRECTION_DELIVERY) continue;
            if (m.goodsKind == kind || (m.goodsKind >= GOODS_COMPOUND_FIRST && goodsKindMember(m.goodsKind, 0) == kind))
                return entry;
        }
        return -1;
    }
    // Goods wanted: a collection of the first member of the kind; a kind
    // without members (52, any surplus) pairs with none.
    const int32_t kind = goodsKindMember(*goodsKind, 0);
    if (kind < 0) return -1;
    *goodsKind = kind;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t entry = p->droidRequestList[i];
        if (!isListedSlot(entry)) continue;
        const DroidRequest& m = p->droidRequests[entry];
        if (m.droid != 0 || m.direction != DIRECTION_COLLECTION || m.goodsKind != kind) continue;
        if (requirePriority != 0 && m.priority == 0) continue;
        return entry;
    }
    return -1;
}

int32_t GameSession::countRequestsForGoods(int32_t playerSlot, int32_t goodsKind) {
    const PlayerRecord* p = player(playerSlot);
    if (p == nullptr) return 0;
    const int32_t count = droidRequestsInList(*p);
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t entry = p->droidRequestList[i];
        if (!isListedSlot(entry)) continue;
        const DroidRequest& r = p->droidRequests[entry];
        if (r.direction != DIRECTION_DELIVERY || r.droid == 0) continue;
        if (gStructureManager.record(r.structure).type() != TRADING_STRUCTURE) continue;
        const FlyRecord* d = gFlyPool.flyInSlot(r.droid);
        if (d == nullptr || d->serial != r.droidSerial || d->typeCopy() != CARGO_DROID) continue;
        if (d->typeI16(CRAFT_WORD_LOADED) != 0 && d->typeI16(CRAFT_WORD_GOODS_KIND) == goodsKind) ++n;
    }
    return n;
}
