// Which kinds of leisure an owner can offer its colonists, for the social
// icons of the in-game interface.
#include <algorithm>
#include <iterator>

#include "structures/structure_manager.h"

namespace {

// The leisure flag a structure type sets, -1 none.
int32_t leisureFlagOfType(int32_t type) {
    switch (type) {
    case 130: case 131: case 133: case 134: case 137: case 138: case 139: case 141: return 0;
    case 46: return 1;
    case 47: case 48: return 2;
    case 62: return 3;
    case 63: case 105: case 145: return 4;
    case 60: return 5;
    case 61: return 6;
    default: return -1;
    }
}

}  // namespace

void StructureManager::surveyLeisureTypes(int32_t owner) {
    // TODO: the structure queries' own survey takes this one's place; until
    // then a plain scan of the owner's live structures.
    std::fill(std::begin(leisureFlags), std::end(leisureFlags), 0);
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = records[s];
        if (!isLiveState(r.state) || r.owner != owner) continue;
        const int32_t flag = leisureFlagOfType(r.typeCopy());
        if (flag >= 0) leisureFlags[flag] = 1;
    }
}
