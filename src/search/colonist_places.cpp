/*
 * Judges one structure at a time from its record, its type definition and its links to other
 * structures. Places come in two forms: a plain structure has them among its own user parts, while
 * a room's user part numbers index links to separate pieces, each with its place in part 1.
 * judgeStructureForNeed joins the two, first running through the refusals, then asking
 * roomWithFreePiece for social pieces and hasFreeUserPlace for the rest. A type without a
 * definition gives 0, false or an empty verdict.
 */
#include "search/colonist_places.h"

#include "peeps/peep_record.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

constexpr int32_t INTEREST_NONE_A = 100;
constexpr int32_t INTEREST_NONE_B = 102;
constexpr int32_t TYPE_TRAINING_POD = 51;
constexpr int32_t DAMAGE_UNUSABLE = 100;
constexpr int32_t SUPPLY_LINK = 1;
constexpr int32_t ROOM_LINK = 0;
constexpr int32_t PIECE_PLACE_PART = 1;
constexpr int32_t SOCIAL_PIECE_FIRST = 130;
constexpr int32_t SOCIAL_PIECE_LAST = 141;

// Folds "no such structure" and "not in a live state" into one null, so callers need a single
// test.
const StructureRecord* liveRecord(int32_t slot) {
    const StructureRecord* s = gStructureManager.structureAt(slot);
    return s != nullptr && isLiveState(s->state) ? s : nullptr;
}

}  // namespace

int32_t liveLink(const StructureRecord& s, int32_t k) {
    // Callers pass numbers computed from a type definition, so k is checked before it indexes the
    // link arrays.
    if (k < 0 || k >= STRUCTURE_LINKS) return 0;
    const int32_t slot = s.linkSlots[k];
    return slot != 0 && gStructureManager.isReferenceValid(slot, s.linkSerials[k]) ? slot : 0;
}

int32_t countFreeUserPlaces(const StructureRecord& s) {
    const StructureTypeDef* def = structureTypeDef(s.typeCopy());
    if (def == nullptr) return 0;
    int32_t n = 0;
    for (int32_t k = 0; k < def->userPartCount; ++k) {
        if (gStructureManager.isUserPlaceFree(s, def->userPartFirst + k)) ++n;
    }
    return n;
}

bool hasFreeUserPlace(const StructureRecord& s) {
    const StructureTypeDef* def = structureTypeDef(s.typeCopy());
    if (def == nullptr) return false;
    for (int32_t k = 0; k < def->userPartCount; ++k) {
        if (gStructureManager.isUserPlaceFree(s, def->userPartFirst + k)) return true;
    }
    return false;
}

// The free piece may be any in the room, not just the one passed in, which only serves to find the
// room.
int32_t roomWithFreePiece(const StructureRecord& piece) {
    const int32_t room = liveLink(piece, ROOM_LINK);
    const StructureRecord* r = liveRecord(room);
    const StructureTypeDef* def = r != nullptr ? structureTypeDef(r->typeCopy()) : nullptr;
    if (def == nullptr) return 0;
    for (int32_t k = 0; k < def->userPartCount; ++k) {
        const StructureRecord* c = liveRecord(liveLink(*r, def->userPartFirst + k));
        if (c != nullptr && gStructureManager.isUserPlaceFree(*c, PIECE_PLACE_PART)) return room;
    }
    return 0;
}

// For the pair 7 and 9, a place with the words 0 and 7 counts; one with 7 and 9 doesn't, as
// neither word is 0.
int32_t countPairPlaces(const StructureRecord& room, int32_t peepA, int32_t peepB) {
    const StructureTypeDef* def = structureTypeDef(room.typeCopy());
    if (def == nullptr) return 0;
    auto oneOfPair = [&](int32_t user) { return user != 0 && (user == peepA || user == peepB); };
    int32_t n = 0;
    for (int32_t k = 0; k < def->userPartCount; ++k) {
        const StructureRecord* c = liveRecord(liveLink(room, def->userPartFirst + k));
        if (c == nullptr) continue;
        const AnimObject* place = gStructureManager.validPart(*c, PIECE_PLACE_PART);
        if (place == nullptr) continue;
        const int32_t a = place->userSlot;
        const int32_t b = place->secondUserSlot;
        // Each word on its own: two other peeps' slots OR-ed together can
        // look like one of the pair.
        if ((a == 0 && b == 0) || (a == 0 && oneOfPair(b)) || (b == 0 && oneOfPair(a))) ++n;
    }
    return n;
}

NeedVerdict judgeStructureForNeed(int32_t slot, int32_t player, const PeepRecord& peep, bool fribulan,
                                  int32_t* liking) {
    // Starts as a refusal, so every early return below means "does not serve".
    NeedVerdict v;
    const StructureRecord* s = liveRecord(slot);
    if (s == nullptr) return v;
    const StructureTypeDef* def = structureTypeDef(s->typeCopy());
    if (def == nullptr) return v;
    const int32_t interest = def->interest;
    if (interest == INTEREST_NONE_A || interest == INTEREST_NONE_B || s->typeCopy() == TYPE_TRAINING_POD) return v;
    // Only types that use power or are interior must be operating; others pass while idle.
    if ((def->powerUse != 0 || def->isInterior != 0) && s->operating == 0) return v;
    if (s->owner != player && !fribulan) return v;
    // Refusals up to here leave *liking untouched, so the caller has to set it beforehand.
    if (interest == 0) return v;
    *liking = peep.getTemplateParam(interest);
    if (*liking < 1 || s->damage >= DAMAGE_UNUSABLE) return v;
    switch (s->typeCopy()) {
        case 44:
        case 45:
        case 47:
        case 48:
        case 49: {
            // An eating place whose supply holds nothing has nothing to serve.
            const StructureRecord* supply = liveRecord(liveLink(*s, SUPPLY_LINK));
            // Only a supply that exists and is empty refuses; a place with no live supply linked
            // passes.
            if (supply != nullptr && supply->stockCount == 0) return v;
            break;
        }
        case 46:
        case 50:
        case 51: return v;
        default:
            if (s->typeCopy() >= SOCIAL_PIECE_FIRST && s->typeCopy() <= SOCIAL_PIECE_LAST) {
                // Returns even when no room was found: a social piece is never judged by its own
                // user parts.
                v.room = roomWithFreePiece(*s);
                return v;
            }
            break;
    }
    v.hasFreePlace = hasFreeUserPlace(*s);
    return v;
}
