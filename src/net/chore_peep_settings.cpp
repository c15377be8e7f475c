// The peep-setting chore (115): the choices of the colonist panels, the
// clicks on structures and peeps and the training dialogs that change a
// peep, each an operation of its own with its checks. The peep is the
// issuing player's, live with its serial; a and b name another peep or a
// structure by slot and serial where the operation needs one.
#include <cstdint>
#include <utility>

#include "net/chore_checks.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"

using namespace chore_checks;

namespace {

// These values travel in word 0 of the chore, so every machine must number them alike; apply
// refuses a value it has no case for.
enum PeepSettingOperation : int32_t {
    PEEP_HOLD_FOR_SELECTION = 1,
    PEEP_RELEASE_HOLD = 2,
    PEEP_SWAP_JOBS = 3,
    PEEP_CONVERSATION = 4,
    PEEP_END_CONVERSATION = 5,
    PEEP_LODGING = 6,
    PEEP_REPAIR_TARGET = 7,
    PEEP_PAIRING_REQUEST = 8,
    PEEP_RESIDENCE = 9,
    PEEP_CLEAR_COURSE = 10,
    PEEP_RESET_ORDERS = 11,
    PEEP_TRAINING_ORDER = 12,
    PEEP_SQUAD_STANCE = 13,
    PEEP_ASSIGN_JOB = 14,
    PEEP_TUTORIAL_PAIRING = 15,
    PEEP_WANTED_WORK = 16,
    PEEP_SQUAD_MEMBER = 17,
    PEEP_FORGET_PATH = 18,
    PEEP_BOOK_TRAINING_PLACE = 19,
};

constexpr int32_t ACTIVITY_REPAIR_A = 356;
constexpr int32_t ACTIVITY_REPAIR_B = 357;
constexpr int32_t ACTIVITY_SQUAD_ALERT = 22;
constexpr int16_t TRAINING_ORDER_TICKS = 25;
// The last category accepted, itself included: 25 passes, while 0 and 26 are refused.
constexpr int32_t WORK_CATEGORY_LAST = 25;
// Splits the packed argument of a job order: 0x00120005 gives category 5 and structure slot 18.
constexpr uint32_t JOB_CATEGORY_MASK = 0xFFFF;
constexpr int32_t JOB_STRUCTURE_SHIFT = 16;

bool isSquadUnit(const PeepRecord& p) {
    return p.kind == PEEP_KIND_COMMANDO || p.kind == PEEP_KIND_SOLDIER || p.kind == PEEP_KIND_DOG_BOT;
}

// The four fields describe one order, so they are emptied together and no code is left beside a
// stale structure or serial.
void clearPendingOrder(PeepRecord& p) {
    p.pendingOrderCode = 0;
    p.pendingOrderStructure = 0;
    p.pendingOrderSerial = 0;
    p.pendingOrderExtra = 0;
}

// The resident a structure records, while it lives with its serial.
PeepRecord* residentOf(StructureRecord& s) {
    // The slot may have been taken by another peep since it was recorded; only an equal serial
    // shows that it is still the same one.
    PeepRecord* r = gPeepManager.peepInSlot(s.unitIndex);
    return r != nullptr && r->serial == s.unitSerial ? r : nullptr;
}

// The structure a peep lives in, while it stands with its serial.
StructureRecord* homeOf(PeepRecord& p) {
    if (!gStructureManager.isLiveReference(p.assignedStructure, p.assignedStructureSerial)) return nullptr;
    return gStructureManager.structureAt(p.assignedStructure);
}

// Writes the structure's side of the link only. A caller that moves a peep must also call setHome,
// or the two records disagree. Null clears slot and serial together.
void setResident(StructureRecord& s, PeepRecord* p) {
    s.unitIndex = p != nullptr ? static_cast<uint16_t>(p->slot) : 0;
    s.unitSerial = p != nullptr ? p->serial : 0;
}

// The peep's side of the link, the counterpart of setResident.
void setHome(PeepRecord& p, StructureRecord* s) {
    p.assignedStructure = s != nullptr ? static_cast<int16_t>(s->slot) : 0;
    p.assignedStructureSerial = s != nullptr ? s->serial : 0;
}

// Quarters: the peep moves in; whoever lived there takes the peep's old
// home, or is left without one. Every reference is trusted only with its
// serial.
bool takeResidence(PeepRecord& p, StructureRecord& quarters) {
    // Returns false when the peep already lives there. With peep 5 in A and peep 9 in B, moving 5
    // into B leaves B with 5 and A with 9, both sides of each link rewritten.
    StructureRecord* oldHome = homeOf(p);
    if (oldHome == &quarters) return false;
    // Read before setResident overwrites the record it comes from.
    PeepRecord* previous = residentOf(quarters);
    setResident(quarters, &p);
    setHome(p, &quarters);
    if (previous != nullptr && previous != &p) {
        // A null oldHome clears the reference, which leaves the displaced peep without a home.
        setHome(*previous, oldHome);
        if (oldHome != nullptr) setResident(*oldHome, previous);
    } else if (oldHome != nullptr && residentOf(*oldHome) == &p) {
        // Nobody takes over the old home, so it is emptied, but only while it still names this
        // peep; a resident recorded there since is left alone.
        setResident(*oldHome, nullptr);
    }
    return true;
}

// True means the operation took effect and becomes the chore's result. What a and b mean depends
// on the operation: mostly slot and serial, but also a plain value or a packed pair.
bool apply(PeepRecord& p, int32_t operation, uint32_t a, uint32_t b) {
    const int32_t other = static_cast<int32_t>(a);
    switch (operation) {
    case PEEP_HOLD_FOR_SELECTION:
        // The ownership check comes first, so the order is only given for a slot whose serial has
        // matched.
        return ownPeep(other, b) != nullptr && p.orderHoldForSelection(other, b) != 0;
    case PEEP_RELEASE_HOLD:
        p.releaseHold();
        return true;
    case PEEP_SWAP_JOBS:
        // A zero second entry means there is no other job to change to.
        if (p.jobStack[1] == 0) return false;
        // If the peep's current work category already is the second entry, the two entries just
        // change places; otherwise that entry is assigned as a job. Category, structure and serial
        // at one index belong together, so all three arrays are swapped.
        if (p.jobStack[1] == p.getWorkCategory()) {
            std::swap(p.jobStack[0], p.jobStack[1]);
            std::swap(p.jobStructures[0], p.jobStructures[1]);
            std::swap(p.jobSerials[0], p.jobSerials[1]);
        } else {
            p.assignJobAt(p.jobStack[1], p.jobStructures[1]);
        }
        return true;
    case PEEP_CONVERSATION: {
        const PeepRecord* partner = ownPeep(other, b);
        return partner != nullptr && partner != &p && p.startConversationWith(other) != 0;
    }
    case PEEP_END_CONVERSATION:
        // Clears this peep's side only; the partner's record is not touched here.
        p.conversationPartner = 0;
        p.conversationPartnerSerial = 0;
        return true;
    case PEEP_LODGING: {
        StructureRecord* lodging = ownStructure(other, b);
        if (lodging == nullptr) return false;
        StructureRecord* old = homeOf(p);
        // The old home is vacated before the new one is written. If both are the same structure,
        // it is cleared and then filled again, so the peep still ends up recorded there.
        if (old != nullptr && residentOf(*old) == &p) {
            setResident(*old, nullptr);
            old->bedAppearance = 0;
        }
        setHome(p, lodging);
        setResident(*lodging, &p);
        lodging->bedAppearance = static_cast<uint16_t>(p.castId());
        return true;
    }
    case PEEP_REPAIR_TARGET:
        if (ownStructure(other, b) == nullptr) return false;
        p.repairTarget = static_cast<int16_t>(other);
        p.repairTargetSerial = b;
        // A repair under way starts again for the new target.
        if (p.activity == ACTIVITY_REPAIR_A || p.activity == ACTIVITY_REPAIR_B) p.clearPath();
        return true;
    case PEEP_PAIRING_REQUEST: {
        PeepRecord* picked = ownPeep(other, b);
        if (picked == nullptr || picked == &p) return false;
        // Both peeps drop the meeting they had planned before the new request is recorded.
        for (PeepRecord* q : {&p, picked}) {
            q->futureMeetingPeep = 0;
            q->futureMeetingSerial = 0;
        }
        gStructureManager.surveyLeisureTypes(p.owner);
        // There is a single request record for all peeps, so a later request replaces this one.
        gPeepManager.pairingRequest = {p.slot, p.serial, other, b, 0};
        return true;
    }
    case PEEP_RESIDENCE: {
        StructureRecord* quarters = ownStructure(other, b);
        return quarters != nullptr && takeResidence(p, *quarters);
    }
    case PEEP_CLEAR_COURSE:
        p.trainingCode = 0;
        return true;
    case PEEP_RESET_ORDERS:
        clearPendingOrder(p);
        return true;
    case PEEP_TRAINING_ORDER:
        // Set, not added: a repeated order starts again at 25.
        p.trainingOrderTicks = TRAINING_ORDER_TICKS;
        return true;
    case PEEP_SQUAD_STANCE:
        // The stance is 0 or 1, and only for a squad unit already marked as a member. As a is
        // unsigned, a negative value sent by mistake is refused as a large one.
        if (!isSquadUnit(p) || p.squadMember == 0 || a > 1) return false;
        p.clearPath();
        p.stance = static_cast<uint16_t>(a);
        // Stance 1 also changes the activity; stance 0 leaves it as it was.
        if (a == 1) p.activity = ACTIVITY_SQUAD_ALERT;
        return true;
    case PEEP_ASSIGN_JOB: {
        // a: the work category in its low 16 bits, the structure's slot in
        // its high 16 bits; b: that structure's serial.
        const int32_t category = static_cast<int32_t>(a & JOB_CATEGORY_MASK);
        const int32_t structure = static_cast<int32_t>(a >> JOB_STRUCTURE_SHIFT);
        // Category and structure are both checked before assignJob, so a refused order changes
        // nothing on the peep.
        if (category < 1 || category > WORK_CATEGORY_LAST || ownStructure(structure, b) == nullptr) return false;
        p.assignJob(category, structure);
        return true;
    }
    case PEEP_TUTORIAL_PAIRING: {
        const PeepRecord* partner = ownPeep(other, b);
        return partner != nullptr && partner != &p && p.tryEncounter(other, 0) != 0;
    }
    case PEEP_WANTED_WORK:
        if (other < 1 || other > WORK_CATEGORY_LAST) return false;
        p.wantedWorkCategory = static_cast<int16_t>(other);
        return true;
    case PEEP_SQUAD_MEMBER:
        if (!isSquadUnit(p) || a > 1) return false;
        // Clearing this to 0 also makes later stance orders fail, since they require membership.
        p.squadMember = static_cast<uint16_t>(a);
        return true;
    case PEEP_FORGET_PATH:
        p.clearPath();
        clearPendingOrder(p);
        return true;
    case PEEP_BOOK_TRAINING_PLACE:
        // The count belongs to the mission, not to the peep, and is kept from falling below zero.
        if (gMissionManager.trainingPlacesLeft <= 0) return false;
        --gMissionManager.trainingPlacesLeft;
        return true;
    default:
        return false;
    }
}

}  // namespace

// Word 0 is the operation, word 1 and argument 2 the peep's slot and serial, arguments 3 and 4
// become a and b. The result was set to 0 before the handler ran, so each refusal simply leaves it
// there.
void executePeepSetting() {
    PeepRecord* p = ownPeep(word(1), gMultiplayerManager.choreArgs[2]);
    if (p == nullptr) return;
    if (apply(*p, word(0), gMultiplayerManager.choreArgs[3], gMultiplayerManager.choreArgs[4]))
        gMultiplayerManager.choreResult = 1;
}
