// The kit's sample map, "maps\sample.map", made by the game's own
// operations as the map editor would: the world reset, a small playable
// size, terrain painted with the brushes and finished by the editor's
// passes, ground items, plants and the four deposits, an area-marked patch,
// the fog seen for every player, the view on the painted area, and a
// landmark tile of plain ground whose image is one flat colour.
#include <vector>

#include "app/definitions.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "content/cast_names.h"
#include "data_kit.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/rebuild_frames.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace datakit {

namespace {

constexpr int32_t SAMPLE_SEED = 28;
// The casts of the six visitor kinds.
constexpr int32_t FIRST_VISITOR_CAST = 21;
constexpr int32_t VISITOR_CASTS = 6;
constexpr int32_t PAINTER = 1;
constexpr int32_t FOG_WHOLE_MAP_SEEN = 342;
// Ground-detail value 16, painted by the brush of "other" kinds.
constexpr uint32_t DETAIL_KIND = 0;
constexpr int32_t DETAIL_VALUE = 16;
constexpr int32_t AREA_MARK_VALUE = 9;  // stored as mark 1

struct Stroke {
    int32_t x, y, radius;
    uint32_t kind;
    int32_t value;
};

// Around the landmark, each a few tiles clear of it.
constexpr Stroke STROKES[] = {
    {240, 240, 4, TILE_FIELD_A, 0},  {240, 240, 1, TILE_EMITTER, 0}, {261, 240, 4, TILE_FIELD_B, 0},
    {240, 261, 3, TILE_GROUND_1, 0}, {261, 261, 3, TILE_GROUND_2, 0}, {250, 232, 2, TILE_ITEM, 0},
    {268, 250, 3, DETAIL_KIND, DETAIL_VALUE},
};
constexpr int32_t BLOCKING_X = 232;
constexpr int32_t BLOCKING_Y = 250;
constexpr int32_t BLOCKING_RADIUS = 4;
constexpr int32_t AREA_X = 250;
constexpr int32_t AREA_Y = 268;

struct Item {
    int32_t kind, x, y;
};
// Rocks of the four kinds, turf and rubble.
constexpr Item GROUND_ITEMS[] = {{1, 254, 244}, {2, 256, 246}, {3, 244, 254}, {4, 246, 256},
                                 {GROUND_ITEM_TURF, 256, 254}, {GROUND_ITEM_RUBBLE, 244, 246}};
constexpr Item PLANTS[] = {
    {VEG_BAMBOO, 236, 236},        {VEG_MOON_GRASS, 243, 250},   {VEG_SPINEWEED, 257, 250},
    {VEG_MOON_FLOWERS, 250, 243},  {VEG_IRIDIUM_CRYSTALS, 266, 236}, {VEG_IRON, 266, 264},
    {VEG_TITANIUM, 234, 264},      {VEG_SILICON, 250, 276},
};

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

}  // namespace

int32_t sampleLandmarkFrame() {
    return plainGroundFrame(SAMPLE_LANDMARK_X, SAMPLE_LANDMARK_Y, MAP_ROTATION_0, [](int32_t c, int32_t r) {
        return gMapGrid.squareEntry(r * 9 + c, 9).order[0];
    });
}

void makeSampleWorld() {
    buildDefinitions();
    gRandomTable.fill(SAMPLE_SEED);
    gMapView.setViewArea(0, 0, 640, 480);
    gMapGrid.resetWorld();
    gMapGrid.setPlayableSize(SAMPLE_PLAYABLE_SIZE);
    gMapView.buildSlotRowTable();

    for (const Stroke& s : STROKES)
        gMapGrid.brushPaintTerrain(PAINTER, slotOf(s.x, s.y), s.y, s.radius, s.kind, s.value);
    gMapGrid.brushPaintBlocking(slotOf(BLOCKING_X, BLOCKING_Y), BLOCKING_Y, BLOCKING_RADIUS);
    // What the editor runs once the painting ends.
    gMapGrid.rebuildBlockingTerrainSprites(1);
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_A);
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_B);

    for (const Item& i : GROUND_ITEMS) gMapGrid.placeGroundItem(i.x, i.y, i.kind, 0);
    for (const Item& p : PLANTS) gMapGrid.placeVegetationItem(p.x, p.y, VegetationManager::itemIdOfKind(p.kind));
    gMapGrid.brushSetAreaMark(PAINTER, slotOf(AREA_X, AREA_Y), AREA_Y, AREA_MARK_VALUE, 2);

    gMapGrid.setFogAround(0, SAMPLE_LANDMARK_X, SAMPLE_LANDMARK_Y, 0, FOG_WHOLE_MAP_SEEN);
    gMapView.centreOnTile(SAMPLE_LANDMARK_X, SAMPLE_LANDMARK_Y);
}

bool sampleMapBytes(std::vector<uint8_t>* bytes) {
    makeSampleWorld();
    SaveBlockList list;
    buildGameStateBlockList(list);
    return gSaveDataFile.writeToBytes(list.entries(), *bytes);
}

bool writeSampleMap(KitFolder& kit) {
    // A map's start sets up the visitors' kinds, whose clips it reads.
    for (int32_t cast = FIRST_VISITOR_CAST; cast < FIRST_VISITOR_CAST + VISITOR_CASTS; ++cast)
        writeCharacterClips(kit, castName(cast));
    std::vector<uint8_t> bytes;
    return sampleMapBytes(&bytes) && kit.write("maps\\sample.map", bytes);
}

int32_t buildBridgeAirlock(int32_t owner, int32_t bridgeX, int32_t bridgeY) {
    constexpr int32_t AIRLOCK = 98;
    constexpr int32_t BRIDGE_SIDE = 14;
    const StructureTypeDef* def = structureTypeDef(AIRLOCK);
    if (def == nullptr) return 0;
    // On the bridge's ring, halfway along its west side: one column on the
    // ring, one outside it.
    const int32_t x = bridgeX - def->footprint;
    const int32_t y = bridgeY + (BRIDGE_SIDE - def->footprint) / 2;
    return gMapGrid.buildStructure(owner, x, y, structureTypeToItemId(AIRLOCK), def->footprint, 0, -1);
}

}  // namespace datakit
