// The jobs the cargo droids and repair craft ask for: a walk over the
// owner's ordered list that pairs a delivery with a collection or a
// warehouse, and the first untaken repair.
#include <algorithm>
#include <iterator>

#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"
#include "session/work_requests.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t REPAIR_OPERATOR_ACTIVITY = 396;
// The player's repair status while any of its structures is below full
// strength: only then do its repair craft work.
constexpr uint16_t REPAIR_STATUS_DAMAGED = 3;
// A structure whose surplus was taken asks again for the next.
constexpr int32_t SURPLUS_PRIORITY = 500;

// The plan for one job, filled in by pickDroidJob and written to the droid and its requests only
// by takeJob, so an entry given up halfway leaves no trace on them. Since 0 means no pair, request
// slot 0 cannot serve as one.
struct Job {
    int32_t request = 0;
    int32_t paired = 0;  // 0 none
    int32_t goodsKind = 0;
    int32_t source = 0;  // 0: the droid carries the unit already
    int32_t destination = 0;
    int32_t warehouseSlot = 0;
};

// Structure words come in twos: the slot at the given word and the structure's serial right after
// it. The serial is what tells a later structure in the same slot from this one.
void setStructureWords(FlyRecord& f, int32_t word, int32_t slot) {
    f.typeI16(word) = static_cast<int16_t>(slot);
    f.setTypeU32(word + 1, gStructureManager.record(slot).serial);
}

// Links both ways: the request gets the droid's slot and serial, the droid gets the request's. A
// nonzero droid in the request is what makes other searches here pass it over.
void claim(FlyRecord& f, DroidRequest& r, int32_t word, int32_t slot) {
    r.droid = static_cast<uint16_t>(f.slot);
    r.droidSerial = f.serial;
    f.typeI16(word) = static_cast<int16_t>(slot);
    f.setTypeU32(word + 1, r.serial);
}

// The droid takes the job: its requests are marked taken by it and its
// words name them and the structures, each with its serial.
void takeJob(FlyRecord& f, PlayerRecord& p, const Job& job, bool carrying) {
    claim(f, p.droidRequests[job.request], CRAFT_WORD_FIRST_CLAIM, job.request);
    if (job.paired != 0) {
        claim(f, p.droidRequests[job.paired], CRAFT_WORD_SECOND_CLAIM, job.paired);
    } else {
        // Wiped so that a second claim from an earlier job is not taken for part of this one.
        f.typeI16(CRAFT_WORD_SECOND_CLAIM) = 0;
        f.setTypeU32(CRAFT_WORD_SECOND_CLAIM_SERIAL, 0);
    }
    f.typeI16(CRAFT_WORD_GOODS_KIND) = static_cast<int16_t>(job.goodsKind);
    // A droid that already carries its unit has nothing to fetch, so its source words are left as
    // they were.
    if (!carrying) setStructureWords(f, CRAFT_WORD_SOURCE, job.source);
    setStructureWords(f, CRAFT_WORD_DESTINATION, job.destination);
    // A warehouse search may leave the slot at -1, which is stored as 0; a paired job keeps the
    // default 0.
    f.typeI16(CRAFT_WORD_WAREHOUSE_SLOT) = static_cast<int16_t>(job.warehouseSlot >= 0 ? job.warehouseSlot : 0);
}

// What the walk over a player's list asks again and again, worked out once
// per walk: the warehouses by goods kind, and for each kind the first
// untaken request in list order that would pair with a request of that
// kind. Nothing is taken during the walk, so all of it holds until the
// walk cancels a request, which makes the pairs be looked up afresh.
class JobWalk {
public:
    // Keeps a reference to the player record, which must outlive the walk. The owner must be that
    // same player's number, because the warehouse searches go by the number and the pair tables by
    // the record.
    explicit JobWalk(const PlayerRecord& p, int32_t owner) : p_(p), owner_(owner) {}

    // StructureManager::findWarehouseToTakeFrom and findWarehouseToStore.
    int32_t takeFrom(int32_t kind, int32_t* slot) { return warehouse(take_, kind, slot, false); }
    int32_t storeTo(int32_t kind, int32_t* slot) { return warehouse(store_, kind, slot, true); }

    // GameSession::findMatchingRequest for a request of the walk.
    int32_t match(int32_t request, int32_t* kind, int32_t requirePriority) {
        // Kinds outside the tables go to the full search, which may change the kind through the
        // pointer just as the code below does.
        if (!inTable(*kind)) return gGameSession.findMatchingRequest(owner_, request, kind, requirePriority);
        build();
        // Opposites pair: a request that is not a delivery looks for a delivery, and a delivery
        // looks for a collection of its kind's first member. In the second case the caller's kind
        // becomes that member, so it must be read again after the call.
        if (p_.droidRequests[request].direction != DIRECTION_DELIVERY) return orNone(delivery_[*kind]);
        const int32_t member = goodsKindMember(*kind, 0);
        if (member < 0) return -1;
        *kind = member;
        return orNone(requirePriority != 0 ? collectionWithPriority_[member] : collection_[member]);
    }
    // Drops the pair tables only; warehouse answers already found are kept for the rest of the
    // walk.
    void requestCancelled() { built_ = false; }

private:
    static constexpr int32_t KINDS = GOODS_COMPOUND_LAST + 1;
    struct Found {
        bool known = false;
        int32_t structure = 0;
        int32_t slot = -1;
    };
    static bool inTable(int32_t kind) { return kind >= 0 && kind < KINDS; }
    // The tables use 0 for an empty entry while callers expect -1 for no match.
    static int32_t orNone(int32_t slot) { return slot != 0 ? slot : -1; }

    // A failed search is remembered too: known is set even when the structure is 0, so a kind
    // without a warehouse is searched for once per walk.
    int32_t warehouse(Found* found, int32_t kind, int32_t* slot, bool store) {
        StructureManager& structures = gStructureManager;
        if (!inTable(kind)) {
            return store ? structures.findWarehouseToStore(owner_, kind, slot)
                         : structures.findWarehouseToTakeFrom(owner_, kind, slot);
        }
        Found& f = found[kind];
        if (!f.known) {
            f.structure = store ? structures.findWarehouseToStore(owner_, kind, &f.slot)
                                : structures.findWarehouseToTakeFrom(owner_, kind, &f.slot);
            f.known = true;
        }
        *slot = f.slot;
        return f.structure;
    }

    void build() {
        // Built on the first match that needs it, so a carrying droid's walk, which asks for no
        // pairs, never scans the list for them.
        if (built_) return;
        built_ = true;
        std::fill(std::begin(delivery_), std::end(delivery_), 0);
        std::fill(std::begin(collection_), std::end(collection_), 0);
        std::fill(std::begin(collectionWithPriority_), std::end(collectionWithPriority_), 0);
        const int32_t count = droidRequestsInList(p_);
        for (int32_t i = 0; i < count; ++i) {
            const uint16_t entry = p_.droidRequestList[i];
            if (entry == LIST_EMPTY || entry >= DROID_REQUEST_SLOTS) continue;
            const DroidRequest& m = p_.droidRequests[entry];
            const int32_t kind = m.goodsKind;
            if (m.droid != 0 || !inTable(kind)) continue;
            if (m.direction == DIRECTION_COLLECTION) {
                // The first entry in list order stays, since later ones find the place filled. If
                // request 7 with priority 0 comes before request 4 with priority 300, both
                // collecting one kind, collection_ holds 7 and collectionWithPriority_ holds 4.
                if (collection_[kind] == 0) collection_[kind] = entry;
                if (m.priority != 0 && collectionWithPriority_[kind] == 0) collectionWithPriority_[kind] = entry;
            } else if (m.direction == DIRECTION_DELIVERY) {
                // A delivery pairs with a collection of its kind, and a
                // compound one with a collection of its first member too.
                if (delivery_[kind] == 0) delivery_[kind] = entry;
                const int32_t member = kind >= GOODS_COMPOUND_FIRST ? goodsKindMember(kind, 0) : -1;
                // A compound delivery is filed under two kinds, so a collection of its first
                // member finds it as well. An earlier delivery filed under that member keeps its
                // place.
                if (inTable(member) && delivery_[member] == 0) delivery_[member] = entry;
            }
        }
    }

    const PlayerRecord& p_;
    int32_t owner_;
    Found take_[KINDS];
    Found store_[KINDS];
    bool built_ = false;
    int32_t delivery_[KINDS] = {};
    int32_t collection_[KINDS] = {};
    int32_t collectionWithPriority_[KINDS] = {};
};

}  // namespace

// Takes the first request in list order that can be carried out now and returns 1, or returns 0
// with no job given. A carriedKind of 0 means an empty droid; a loaded one is only matched to
// deliveries. Each candidate becomes a Job, with JobWalk finding the other end, and takeJob then
// commits it.
int32_t GameSession::pickDroidJob(int32_t droid, int32_t carriedKind) {
    FlyRecord* f = gFlyPool.flyInSlot(droid);
    if (f == nullptr) return 0;
    const int32_t owner = f->owner;
    PlayerRecord* pp = player(owner);
    if (pp == nullptr) return 0;
    PlayerRecord& p = *pp;
    // Cleared on every call and raised when a collection finds no place to store its goods. It
    // stays raised even if a later entry gives the droid a job.
    noRoomFlag[owner] = 0;
    StructureManager& structures = gStructureManager;
    const bool carrying = carriedKind != 0;
    // Off the map this is 0, which never equals a warehouse below because that test also requires
    // a nonzero warehouse.
    const int32_t underDroid =
        f->cell >= 0 && f->cell < MAP_TILE_COUNT ? gMapGrid.structureIndex[f->cell] : 0;

    JobWalk walk(p, owner);
    const int32_t count = droidRequestsInList(p);
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t entry = p.droidRequestList[i];
        if (entry == LIST_EMPTY || entry >= DROID_REQUEST_SLOTS) continue;
        DroidRequest& r = p.droidRequests[entry];
        // A request of priority 0 never starts a job, but it can still be chosen as the other half
        // of a pair.
        if (r.droid != 0 || r.priority == 0 || r.structure == 0) continue;
        if (!structures.isReferenceValid(r.structure, r.structureSerial)) continue;
        Job job;
        job.request = entry;
        int32_t kind = r.goodsKind;

        if (r.direction == DIRECTION_DELIVERY) {
            job.destination = r.structure;
            if (carrying) {
                if (goodsKindMatches(kind, carriedKind) == 0) continue;
                // The job records what the droid really holds, not the kind the request named, as
                // the two may match without being equal.
                job.goodsKind = carriedKind;
                takeJob(*f, p, job, true);
                return 1;
            }
            const bool anySurplus = kind == GOODS_ANY_SURPLUS;
            if (anySurplus) {
                kind = structures.findSurplusKind(r.structure);
                if (kind == 0) {
                    // With no surplus left the request is withdrawn and the structure's pending
                    // mark cleared. The pair tables were built from the old directions, so they
                    // must be dropped before the next match.
                    r.direction = DIRECTION_CANCELLED;
                    structures.records[r.structure].requestPending = 0;
                    walk.requestCancelled();
                    continue;
                }
            }
            int32_t slot = -1;
            const int32_t warehouse = walk.takeFrom(kind, &slot);
            // When a warehouse can supply the goods, only a collection with a nonzero priority may
            // compete with it; without one, any untaken collection will do.
            const int32_t match = walk.match(entry, &kind, warehouse != 0 ? 1 : 0);
            // Order of choice for the source: the warehouse the droid is over, then a paired
            // collection whose structure is live, then a warehouse elsewhere. A pair whose
            // structure is gone thus falls back to the warehouse, or the entry is skipped if there
            // is none.
            if (warehouse != 0 && underDroid == warehouse) {
                job.source = warehouse;
                job.warehouseSlot = slot;
            } else if (match > 0 && structures.isLiveReference(p.droidRequests[match].structure,
                                                               p.droidRequests[match].structureSerial)) {
                job.paired = match;
                job.source = p.droidRequests[match].structure;
            } else if (warehouse != 0) {
                job.source = warehouse;
                job.warehouseSlot = slot;
            } else {
                continue;
            }
            // Read only now because the match may have replaced a compound kind by its first
            // member.
            job.goodsKind = kind;
            takeJob(*f, p, job, false);
            if (anySurplus) {
                const int32_t at = r.structure;
                structures.records[at].requestPending = 1;
                addDroidRequest(owner, at, GOODS_ANY_SURPLUS, SURPLUS_PRIORITY, 1, DIRECTION_COLLECTION);
                // Adding and reordering change the very list this loop walks, so the return must
                // follow directly.
                orderDroidRequests(*this, owner, false);
            }
            return 1;
        }

        // Cancelled requests drop out here, as does every collection when the droid is already
        // loaded.
        if (r.direction != DIRECTION_COLLECTION || carrying) continue;
        job.source = r.structure;
        const int32_t match = walk.match(entry, &kind, 0);
        // A waiting delivery is preferred to storage; a warehouse is looked for only when no
        // delivery pairs with this collection.
        if (match > 0) {
            job.paired = match;
            job.destination = p.droidRequests[match].structure;
        } else {
            int32_t slot = -1;
            job.destination = walk.storeTo(kind, &slot);
            if (job.destination == 0) {
                noRoomFlag[owner] = 1;
                continue;
            }
            job.warehouseSlot = slot;
        }
        job.goodsKind = kind;
        takeJob(*f, p, job, false);
        return 1;
    }
    return 0;
}

// Gives the craft the first open, unclaimed repair in list order and returns 1. It returns 0
// unless the owner's status is damaged, the craft's home is live and the home's worker is at the
// operator activity.
int32_t GameSession::assignRepairJob(int32_t craft) {
    FlyRecord* f = gFlyPool.flyInSlot(craft);
    if (f == nullptr) return 0;
    PlayerRecord* p = player(f->owner);
    if (p == nullptr || p->conditionStatus != REPAIR_STATUS_DAMAGED) return 0;
    StructureManager& structures = gStructureManager;
    // Must come before the home's record is read, since the slot may by now be empty or hold
    // another structure.
    if (!structures.isLiveReference(f->homeSlot, f->homeSerial)) return 0;
    const StructureRecord& home = structures.records[f->homeSlot];
    const PeepRecord* op = gPeepManager.peepInSlot(home.workerIndex);
    // The serial comparison keeps a different peep in the worker's old slot from counting as the
    // operator.
    if (op == nullptr || op->serial != home.workerSerial || op->activity != REPAIR_OPERATOR_ACTIVITY) return 0;

    const int32_t count = repairRequestsInList(*p);
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t entry = p->repairList[i];
        if (entry == LIST_EMPTY || entry >= REPAIR_REQUEST_SLOTS) continue;
        RepairRequest& r = p->repairRequests[entry];
        if (r.state != REQUEST_OPEN || r.craft != 0) continue;
        // The claim is written on both sides, each with a serial, and the target is copied into
        // the craft's own words.
        r.craft = static_cast<uint16_t>(craft);
        r.craftSerial = f->serial;
        f->typeI16(FLY_WORD_REPAIR_REQUEST) = static_cast<int16_t>(entry);
        f->setTypeU32(REPAIR_WORD_REQUEST_SERIAL, r.serial);
        f->typeI16(REPAIR_WORD_JOB_KIND) = static_cast<int16_t>(r.targetKind);
        f->typeI16(REPAIR_WORD_REQUEST_TARGET) = r.target;
        f->setTypeU32(REPAIR_WORD_REQUEST_TARGET_SERIAL, r.targetSerial);
        // Starts the new job from zero whatever the previous one left.
        f->typeI16(REPAIR_WORD_TIMER) = 0;
        return 1;
    }
    return 0;
}
