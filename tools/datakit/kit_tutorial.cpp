// The tutorial's files: the words of its box (text section 229), its 66
// spoken lines as short tones of our own, and "maps\tutorial.map", the
// sample map's ground with the settlement the lesson works on.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "data_kit.h"
#include "session/mission_manager.h"
#include "session/tutorial_script.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "kit_menu_text.h"
#include "support/sound_writers.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace datakit {

namespace {

constexpr int32_t TUTORIAL_SECTION = 229;
constexpr int32_t EDITOR_STATE = 12;
constexpr int32_t BRIDGE = 35;
constexpr int32_t DOME = 124;
constexpr int32_t LINE_RATE = 11025;

struct TutorialText {
    int32_t string;
    const char* english;
};

// What the box says at each step, in our own words.
constexpr TutorialText TEXTS[] = {
    {1, "OK"},
    {2, "Welcome to your new settlement. This lesson shows you how to run it. Press OK to go on."},
    {3, "This is your bridge, the heart of the settlement. The marked tiles show its parts."},
    {4, "The oxygen plant makes the air your colonists breathe. Keep it working."},
    {5, "The bridge station runs the power plants. It works only while someone mans it."},
    {6, "This structure stores what your settlement makes."},
    {7, "Your first colonist is on the way. Wait until the shuttle brings them in."},
    {8, "Here is your first colonist."},
    {9, "Open the bridge with its button on the main bar."},
    {10, "Send power to the reserve until it is full enough for the settlement."},
    {11, "Close the bridge again."},
    {12, "Your colonist walks to the bridge. Press OK."},
    {13, "Colonists need somewhere to sleep. Open the build menu for lodgings."},
    {14, "Choose the beds and place them on the floor of the dome."},
    {15, "Your colonist is tired. Click on the colonist to open its panel."},
    {16, "Sleeping restores your colonist. Press OK."},
    {17, "These bars show what your colonist needs. Press OK."},
    {18, "A colonist who lacks something says so. Press OK."},
    {19, "Colonists want fun too. Open the build menu for leisure."},
    {20, "Send your colonist to the new structure to enjoy it."},
    {21, "Fun makes a colonist happy. Press OK."},
    {22, "This page shows your colonists' wages. Press OK."},
    {23, "This page shows your settlement's power. Press OK."},
    {26, "This page shows your stores. Press OK."},
    {27, "This page shows your settlement's air. Press OK."},
    {28, "A second colonist is coming. Press OK."},
    {29, "Colonists who like one another work better together. Press OK."},
    {30, "Move the pointer to an edge of the screen to look around, then press OK."},
    {31, "Your settlement needs food. Open the build menu for production."},
    {32, "Choose a light and place it south of the bridge: lights show the ground round them. Find the plants that grow there."},
    {33, "Open the build menu again for a harvester."},
    {34, "Choose the harvester and place it near the plants."},
    {35, "Click on your second colonist, then on the harvester to send it there to work."},
    {36, "Open the build menu for catering."},
    {37, "Choose the mess hall and place it on the floor of the dome."},
    {38, "Your colonists eat when they are hungry. Wait until one eats at the mess hall."},
    {39, "Your settlement feeds itself now. Press OK."},
    {41, "Oxygen"},
    {42, "Power"},
    {43, "Stores"},
    {44, "Reports"},
    {45, "Money"},
    {46, "Colonists"},
    {47, "Goods"},
    {48, "Creatures"},
    {49, "The bridge"},
    {50, "Yes"},
    {51, "No"},
    {58, "Click on your colonist, then send it to the bridge station."},
    {60, "Your colonists are paid every few hours. Press OK."},
    {61, "Select your first colonist, then click on the second to make them meet."},
    {62, "The mess hall opens once its food counter is ready. Wait for it."},
    {63, "Your colonist goes to bed. Wait until it sleeps."},
    {64, "Wait until your colonist has had enough fun."},
    {65, "Let the two colonists finish their talk."},
    {67, "Your second colonist walks to the harvester."},
    {68, "The harvester is gathering. Wait until it is full."},
    {69, "The food goes to the stores. Wait for the first load."},
    {70, "That is the end of the lesson. Press OK to play on by yourself."},
    {73, "Creatures live around your settlement. Press OK."},
    {74, "Colonists like a place to meet. Open the build menu for a social area."},
    {75, "Choose the social area from the list."},
    {76, "Pick its layout, then place it on the floor of the dome."},
    {77, "Click on your first colonist."},
    {78, "Open the page of your colonist's friends."},
    {79, "Close the page again."},
    {80, "Friends keep each other happy. Press OK."},
    {81, "Creatures have been seen near the settlement. Wait until you see one."},
    {82, "Some creatures are harmless, others attack. Press OK."},
};

// Where the lesson's structures stand, inside the sample map's playable
// area; the creatures of the lesson appear around tiles (280-284, 261-263).
struct Piece {
    int16_t type;
    int16_t x;
    int16_t y;
};
constexpr Piece PIECES[] = {
    {35, 244, 220},   // the bridge
    {4, 262, 222},    // an oxygen plant
    {124, 262, 236},  // the structure of step 7
    {11, 248, 242},   // a warehouse
    {9, 226, 220},    // the shuttle pad the colonists arrive by
    {6, 244, 236},    // the power plant the bridge station runs
    {97, 250, 212},   // a light, the base's only sight past its own ground (below)
    {97, 282, 258},   // and one over the creatures' ground
};

// Player 1 sees the settlement's ground and the creatures' ground of the
// lesson's end; the rest lies under fog until the player's structures
// look out over it. The mission's start fogs the whole map again, and a
// structure sees only its own ground and at most a ring round it, which
// its surround keeps from being built on: the light north of the bridge
// is what shows the ground south of it, dimly, far enough to build on.
// The lesson's kind-1 plants stand there, south of the bridge, where the
// lights the player places by the bridge bring them into clear sight.
// The second light keeps the creatures' ground of the lesson's end in clear
// sight while the base has power.
constexpr int32_t SEEN_X = 248;
constexpr int32_t SEEN_Y = 236;
constexpr int32_t SEEN_RADIUS = 34;
constexpr int32_t CREATURES_X = 282;
constexpr int32_t CREATURES_Y = 262;
constexpr int32_t CREATURES_RADIUS = 6;
constexpr int32_t FOG_UNSEEN_LEVEL = 255;
struct Spot {
    int16_t x;
    int16_t y;
};
constexpr Spot FOGGED_PLANTS[] = {{251, 238}, {245, 241}, {247, 240}};
// The plants' own ground stays under fog in the map as saved, too.
constexpr int32_t PLANT_FOG_RADIUS = 1;

// The sample ground's patch of harmful terrain lies where the dome stands:
// the lesson's colonists live and play there, so the tutorial's ground has
// none of it.
constexpr int32_t HARMFUL_PATCH_X = 261;
constexpr int32_t HARMFUL_PATCH_Y = 240;
constexpr int32_t HARMFUL_PATCH_RADIUS = 4;

// No structure on the square, a tile's margin round it included.
bool clearGround(int32_t x, int32_t y, int32_t side) {
    for (int32_t ty = y - 1; ty <= y + side; ++ty) {
        for (int32_t tx = x - 1; tx <= x + side; ++tx) {
            if (MapView::isOnMap(tx, ty) == 0 || gMapGrid.structureIndex[MapView::tileToSlot(tx, ty)] != 0) return false;
        }
    }
    return true;
}

// Builds the type at the nearest site to (x, y) that takes it; whether
// one did.
bool buildNear(int32_t type, int32_t x, int32_t y) {
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr) return false;
    const int32_t item = structureTypeToItemId(type);
    for (int32_t r = 0; r < 24; ++r) {
        for (int32_t dy = -r; dy <= r; ++dy) {
            for (int32_t dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r || !clearGround(x + dx, y + dy, def->footprint)) continue;
                if (gMapGrid.buildStructure(1, x + dx, y + dy, item, def->footprint, 0, -1) != 0) return true;
            }
        }
    }
    return false;
}

bool within(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The dome south-east of the bridge, joined to it by a corridor two tiles
// wide: out of the middle of the bridge's east side, south past the oxygen
// plant, east along the dome's north side and into the middle of it, where
// corridors join the two. The colonists walk to what is built in the dome
// on floor all the way. A line stops short of its end tile.
void joinDomeToBridge() {
    const StructureRecord* bridge = tutorialFirstStructure(1, BRIDGE);
    const StructureRecord* dome = tutorialFirstStructure(1, DOME);
    const StructureTypeDef* bridgeDef = structureTypeDef(BRIDGE);
    const StructureTypeDef* domeDef = structureTypeDef(DOME);
    if (bridge == nullptr || dome == nullptr || bridgeDef == nullptr || domeDef == nullptr) return;
    const int32_t fromX = bridge->tileX + bridgeDef->footprint;
    const int32_t fromY = bridge->tileY + bridgeDef->footprint / 2 - 1;
    const int32_t column = fromX + 1;
    const int32_t row = dome->tileY - 3;
    const int32_t intoDome = dome->tileX + domeDef->footprint / 2 - 1;
    if (row <= fromY || intoDome <= column) return;
    gMapGrid.buildCorridorLine(1, fromX, fromY, column, fromY);
    gMapGrid.buildCorridorLine(1, column, fromY, column, row);
    gMapGrid.buildCorridorLine(1, column, row, intoDome, row);
    gMapGrid.buildCorridorLine(1, intoDome, row, intoDome, dome->tileY);
}

void layFog() {
    uint8_t* fog = gMapGrid.fogOf(1);
    if (fog == nullptr) return;
    for (int32_t y = 0; y < MAP_SIZE; ++y) {
        for (int32_t x = 0; x < MAP_SIZE; ++x) {
            if (!isDiamondTile(x, y)) continue;
            bool fogged = false;
            for (const Spot& p : FOGGED_PLANTS) fogged = fogged || within(x, y, p.x, p.y, PLANT_FOG_RADIUS);
            const bool seen = !fogged && (within(x, y, SEEN_X, SEEN_Y, SEEN_RADIUS) ||
                                          within(x, y, CREATURES_X, CREATURES_Y, CREATURES_RADIUS));
            fog[MapView::tileToSlot(x, y)] = seen ? 0 : FOG_UNSEEN_LEVEL;
        }
    }
}

std::vector<uint8_t> lineSound(int32_t line) {
    // A short tone whose pitch tells the lines apart.
    std::vector<int16_t> samples(LINE_RATE / 4);
    const int32_t period = 20 + line % 40;
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((static_cast<int32_t>(i) % period) < period / 2 ? 3000 : -3000);
    return support::wavPcm16(samples, 1, LINE_RATE);
}

}  // namespace

void addTutorialTexts(support::TextSections& sections) {
    std::vector<std::string>& strings = sections[TUTORIAL_SECTION];
    for (const TutorialText& t : TEXTS) {
        while (strings.size() <= static_cast<size_t>(t.string))
            strings.push_back("Text 229." + std::to_string(strings.size()));
        strings[static_cast<size_t>(t.string)] = t.english;
    }
}

bool writeTutorialLines(KitFolder& kit) {
    for (int32_t line = 1; line <= TUTORIAL_LINES; ++line) {
        const char* file = tutorialLineFile(line);
        if (file != nullptr) kit.write(file, lineSound(line));
    }
    return kit.ok();
}

bool writeTutorialMap(KitFolder& kit) {
    makeSampleWorld();
    gMapGrid.brushClearTerrain(MapView::tileToSlot(HARMFUL_PATCH_X, HARMFUL_PATCH_Y), HARMFUL_PATCH_Y,
                               HARMFUL_PATCH_RADIUS);
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_B);
    const int32_t heldState = gGameMode.state;
    gGameMode.state = EDITOR_STATE;
    for (const Piece& p : PIECES) buildNear(p.type, p.x, p.y);
    // The crew walk in to the bridge's stations from the shuttle pad's side.
    if (const StructureRecord* bridge = tutorialFirstStructure(1, BRIDGE)) buildBridgeAirlock(1, bridge->tileX, bridge->tileY);
    for (const Spot& p : FOGGED_PLANTS)
        gMapGrid.placeVegetationItem(p.x, p.y, VegetationManager::itemIdOfKind(VEG_HYDROMORPHUS));
    layFog();
    // Built where the player sees, as a player builds.
    joinDomeToBridge();
    // The lesson opens on the bridge, as a mission does.
    if (const StructureRecord* bridge = tutorialFirstStructure(1, BRIDGE)) gMapView.centreOnTile(bridge->centreX, bridge->centreY);
    gGameMode.state = heldState;
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> bytes;
    return gSaveDataFile.writeToBytes(list.entries(), bytes) && kit.write("maps\\tutorial.map", bytes);
}

}  // namespace datakit
