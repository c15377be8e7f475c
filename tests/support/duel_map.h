#pragma once
// The data kit's sample map made ready for a network game of two: credits
// for players 1 and 2 and, near a tile given for each, a site where that
// player may build a structure type, found by the interface's own
// placement test; saved as "maps\NAME.map" in the data folder. The data
// kit must be in the data folder already.
#include <cstdint>
#include <string>

namespace support {

class GameFolders;

struct DuelSite {
    int32_t player = 0;
    int32_t x = 0, y = 0;  // near here on the way in; the site's corner on the way out
};

// False, with the reason, when the map cannot be opened or saved or a
// player has no free site within 20 tiles.
bool makeDuelMap(const GameFolders& folders, const std::string& name, int32_t structureType, DuelSite* sites,
                 int32_t siteCount, std::string* why);

}  // namespace support
