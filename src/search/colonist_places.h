#pragma once
// What the colonists' searches ask of one structure: its live links, its
// free user places, and whether it serves a peep's interest.
#include <cstdint>

class PeepRecord;
struct StructureRecord;

// Link k of a structure while its serial still matches; 0 for none, for a
// stale link and for k outside the links.
int32_t liveLink(const StructureRecord& s, int32_t k);

// The free user places of the structure's type (userPartFirst onwards).
int32_t countFreeUserPlaces(const StructureRecord& s);
bool hasFreeUserPlace(const StructureRecord& s);

// A social piece (types 130-141): the room it belongs to when a piece of
// that room has its place free, else 0.
int32_t roomWithFreePiece(const StructureRecord& piece);

// A room's places for a pair: a piece's place counts while both its user
// words are 0, or while one is 0 and the other is one of the pair.
int32_t countPairPlaces(const StructureRecord& room, int32_t peepA, int32_t peepB);

// The verdict of the need searches on one structure.
struct NeedVerdict {
    int32_t room = 0;           // a social piece's room: the search ends with it
    bool hasFreePlace = false;  // the structure serves and has a free place
};
NeedVerdict judgeStructureForNeed(int32_t slot, int32_t player, const PeepRecord& peep, bool fribulan,
                                  int32_t* liking);
