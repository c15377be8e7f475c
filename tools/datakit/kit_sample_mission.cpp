// The sample campaign's map: the sample map with what the campaign's
// missions find on it, placed as the map editor's commands place it (no cost, the editor's numbering of
// beacons): player 1's bridge site with two colonists, a warehouse holding
// food, a transporter, a code console, a missile silo, a light and a solar
// power plant; player 3's small
// base with its bridge site, a warehouse and an oxygen plant; player 2's
// alien hive; the
// invasion marker the drops fall at, a beacon and a numbered beacon.
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "content/cast_names.h"
#include "data_kit.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/campaign_writer.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace datakit {

namespace {

constexpr int32_t EDITOR_STATE = 12;
constexpr int32_t FOOD = 3;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t UNITS_PER_WAREHOUSE_SLOT = 10;
constexpr int32_t COMPUTER_PLAYER_CREDITS = 50000;
constexpr int32_t COMPUTER_PLAYER_GAS = 5000;
constexpr int32_t BRIDGE_SITE_SIDE = 14;

struct Piece {
    int16_t type;
    int16_t owner;
    int16_t x;
    int16_t y;
};

// Inside the playable area, clear of one another and of the landmark.
constexpr Piece PIECES[] = {
    {108, 1, 244, 212},  // player 1's bridge site
    {11, 1, 277, 241},   // its warehouse
    {143, 1, 277, 252},  // its transporter
    {155, 1, 266, 234},  // its code console
    {87, 1, 259, 228},   // its missile silo
    {6, 1, 262, 244},    // its solar power plant, which lets the bridge's power station be worked
    {108, 3, 212, 243},  // player 3's bridge site
    {11, 3, 219, 233},   // and warehouse
    {4, 3, 226, 226},    // and an oxygen plant, which it rebuilds on its own ground
    {88, 2, 222, 258},   // player 2's alien hive
};

// Player 1's light by the bridge. The mission's start fogs the map, and
// the bridge sees only its own ground and a ring: a light sees far around
// itself, so a new player has ground to build on beside the base.
constexpr Piece LIGHT = {97, 1, 266, 222};

struct Colonist {
    int32_t cast;
    int32_t x, y;
};
constexpr Colonist COLONISTS[] = {{1, 248, 227}, {2, 253, 227}};

struct Marker {
    int32_t flyType;
    int32_t x, y;
};
constexpr Marker MARKERS[] = {
    {68, support::SAMPLE_MARKER_68_X, support::SAMPLE_MARKER_68_Y},
    {69, support::SAMPLE_MARKER_69_X, support::SAMPLE_MARKER_69_Y},
    {78, support::SAMPLE_MARKER_78_X, support::SAMPLE_MARKER_78_Y},
};

int32_t build(const Piece& p) {
    const StructureTypeDef* def = structureTypeDef(p.type);
    if (def == nullptr) return 0;
    return gMapGrid.buildStructure(p.owner, p.x, p.y, structureTypeToItemId(p.type), def->footprint, 0, -1);
}

void placeMarker(const Marker& m) {
    const int32_t cell = MapView::tileToSlot(m.x, m.y);
    const int32_t height = gMapGrid.getSurfaceHeight(cell);
    int32_t number = 0;
    if (m.flyType == 69) number = gFlyPool.nextFreeMarker69Number();
    if (m.flyType == 78) number = gFlyPool.nextFreeMarker78Number();
    gFlyPool.createFly(0, m.x * 8, m.y * 8, height, m.x * 8, m.y * 8, height, m.flyType, number);
}

}  // namespace

void placeSampleMissionPieces() {
    const int32_t heldState = gGameMode.state;
    gGameMode.state = EDITOR_STATE;
    for (const Piece& p : PIECES) {
        const int32_t slot = build(p);
        // The bridge the site turns into is entered through an airlock.
        if (slot != 0 && p.type == BRIDGE_SITE) buildBridgeAirlock(p.owner, p.x, p.y);
        // The first mission's win asks for food in player 1's warehouse.
        if (slot != 0 && p.type == 11 && p.owner == 1) {
            StructureRecord& w = gStructureManager.records[slot];
            w.addGoods(FOOD, UNITS_PER_WAREHOUSE_SLOT, 0);
            w.addGoods(FOOD, UNITS_PER_WAREHOUSE_SLOT, 1);
        }
    }
    build(LIGHT);
    for (const Colonist& c : COLONISTS) {
        const int32_t kind = gPeepManager.registerColonistName(castName(c.cast));
        const int32_t peep = kind > 0 ? gPeepManager.createPeep(1, c.x * 8, c.y * 8, 8, kind) : 0;
        if (peep != 0) gGameSession.addToRoster(1, peep);
    }
    for (const Marker& m : MARKERS) placeMarker(m);
    gGameSession.players[2].playerKind = PLAYER_KIND_ALIEN_HIVE;
    gGameSession.players[3].playerKind = PLAYER_KIND_COMPUTER;
    // The computer players pay for what they rebuild and breed.
    gGameSession.players[2].gas = COMPUTER_PLAYER_GAS;
    gGameSession.players[3].credits = COMPUTER_PLAYER_CREDITS;
    gGameSession.players[3].gas = COMPUTER_PLAYER_GAS;
    gGameMode.state = heldState;
}

void makeSampleMissionWorld() {
    makeSampleWorld();
    placeSampleMissionPieces();
    // A mission's start fogs the map and leaves seen only what the
    // structures see: the map keeps its view on player 1's bridge, or a new
    // player opens on black.
    const Piece& bridge = PIECES[0];
    gMapView.centreOnTile(bridge.x + BRIDGE_SITE_SIDE / 2, bridge.y + BRIDGE_SITE_SIDE / 2);
}

bool writeSampleMissionMap(KitFolder& kit) {
    makeSampleMissionWorld();
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> bytes;
    return gSaveDataFile.writeToBytes(list.entries(), bytes) && kit.write("maps\\demo.map", bytes);
}

}  // namespace datakit
