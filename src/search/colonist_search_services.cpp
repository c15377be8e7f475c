// The searches the colonist behaviour and its orders ask of the map.
#include "peeps/peep_manager.h"
#include "search/path_finder.h"

void PathFinder::relocatePeepOutOfTinyZone(int32_t) {
    // TODO: the nearest tile of a zone with more tiles, where the peep is
    // put (the searches for colonists and visitors).
}

int32_t PathFinder::findStructureForPeepNeed(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the scored search over the player's structures by the peep's
    // needs and likes (the searches for colonists and visitors).
    foundStructure = 0;
    return 0;
}

int32_t PathFinder::findStructureWithFreePlace(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the nearest structure with a free user place (the searches for
    // colonists and visitors).
    foundStructure = 0;
    return 0;
}

int32_t PathFinder::findType43Structure(int32_t, int32_t, int32_t, int32_t) {
    foundStructure = 0;
    return 0;
}

void PathFinder::pickRandomWanderTile(int32_t peep) {
    // TODO: the random wander tile of the searches for colonists and
    // visitors. Until then the peep stays where it is.
    const PeepRecord* p = gPeepManager.peepRecord(peep);
    pickX = p != nullptr ? p->tileX : 0;
    pickY = p != nullptr ? p->tileY : 0;
}
