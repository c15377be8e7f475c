// The whole world at once: the reset that empties it for a new game or
// map, the start that brings a loaded map into play, and the rotation.
#include <cstring>

#include "app/call_trace.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "app/save_data_file.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "screens/in_game_interface.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"
#include "world/tile_flags.h"
#include "world/timed_markers.h"
#include "world/vegetation_manager.h"

using app::traceStep;

namespace {

// The ground of an empty map: set 255, frame 1 on the outer row ends,
// frame 2 on the inner ones, frame 3 elsewhere; layer 1 frame 1 of set 20.
constexpr int32_t PLAIN_GROUND_SET = 255;
constexpr int32_t PLAIN_GROUND_OUTER = 1;
constexpr int32_t PLAIN_GROUND_INNER = 2;
constexpr int32_t PLAIN_GROUND = 3;
constexpr int32_t EMPTY_SECOND_SET = 20;
constexpr int32_t EMPTY_SECOND_FRAME = 1;
// The fog command's mode that leaves the whole map unseen.
constexpr int32_t FOG_ALL_UNSEEN = 343;

// What a saved game carries that the start's whole-map rebuild would
// otherwise overwrite: the passes each tile is still owed, and each
// structure's sight request. A game loaded goes on with them as saved.
uint8_t gKeptRebuildMarks[MAP_TILE_COUNT];
// The zones as saved, with the airlocks' link groups their numbers index:
// the game saved had its relabel still to come.
uint16_t gKeptZoneMap[MAP_TILE_COUNT];
uint8_t gKeptZoneLinkGroups[sizeof PathFinder::zoneLinkGroup];
// The see-through marks as saved: they stand until a rescan that a new
// structure asks for, and the start's forced rescan would redo them.
uint8_t gKeptSeeThrough[MAP_TILE_COUNT];
int16_t gKeptSightRefresh[STRUCTURE_SLOTS];

// The slot bounds a map starts with.
constexpr int32_t START_FLY_BOUND = FLY_SLOTS;
constexpr int32_t START_VEG_BOUND = VEG_RECORD_SLOTS;
constexpr int32_t START_STRUCTURE_BOUND = STRUCTURE_SLOTS;

void restartPathGenerations() {
    gPathFinder.generation = 1;
    std::memset(gMapGrid.generationStamps, 0, sizeof gMapGrid.generationStamps);
}

}  // namespace

void MapGrid::clearMapLayers() {
    for (SpriteLayer& layer : spriteLayers) {
        std::memset(layer.frame, 0, sizeof layer.frame);
        std::memset(layer.set, 0, sizeof layer.set);
    }
    std::memset(previewSpriteHead, 0, sizeof previewSpriteHead);
    std::memset(reservedWords, 0, sizeof reservedWords);
    std::memset(markerHead, 0, sizeof markerHead);
    std::memset(peepCellHead, 0, sizeof peepCellHead);
    std::memset(robotCellHead, 0, sizeof robotCellHead);
    std::memset(flyCellHead, 0, sizeof flyCellHead);
    std::memset(structureIndex, 0, sizeof structureIndex);
    std::memset(networkStructureIndex, 0, sizeof networkStructureIndex);
    std::memset(tileFlags, 0, sizeof tileFlags);
    std::memset(groundDetail, 0, sizeof groundDetail);
    std::memset(rebuildMark, 0, sizeof rebuildMark);
    std::memset(vegIndex, 0, sizeof vegIndex);
    std::memset(animObjectHead, 0, sizeof animObjectHead);
    std::memset(damageMark, 0, sizeof damageMark);
    std::memset(terrainCode, 0, sizeof terrainCode);
    std::memset(tileFlags2, 0, sizeof tileFlags2);
    std::memset(reservedBytes, 0, sizeof reservedBytes);
    std::memset(structureTypeByte, 0, sizeof structureTypeByte);
    std::memset(presenceBits, 0, sizeof presenceBits);
    std::memset(edgeShape, 0, sizeof edgeShape);
    std::memset(baseDistance, 0, sizeof baseDistance);
    std::memset(trailMap, 0, sizeof trailMap);
    std::memset(fog, 0, sizeof fog);
    noteFogRaised();
    std::memset(surroundOwner, 0, sizeof surroundOwner);
    std::memset(areaMark, 0, sizeof areaMark);
    std::memset(forceField, 0, sizeof forceField);
    std::memset(bridgeDistance, 0, sizeof bridgeDistance);
    std::memset(light, 255, sizeof light);
    // Every machine draws the same variants: the main cursor, slot by slot.
    for (uint16_t& variant : tileVariant) variant = static_cast<uint16_t>(gRandomTable.next());
    setRotation(MAP_ROTATION_0);
    pendingRotation = NO_PENDING_ROTATION;
}

void MapGrid::resetWorld() {
    emitterCount = 0;
    emitterTickCounter = 0;
    emitterCountdownA = 0;
    emitterCountdownB = 0;
    traceStep("MapGrid::clearMapLayers");
    clearMapLayers();

    traceStep("NoticeTimer stop");
    gNoticeTimer.countdown = 0;
    traceStep("GameSession::clearAll");
    gGameSession.clearAll();
    traceStep("clearBuildingDialogStamp");
    clearBuildingDialogStamp();

    traceStep("MapView::buildTables");
    gMapView.buildTables();
    gMapView.buildSlotRowTable();
    gMapView.setViewArea(0, 0, gDisplay.modeWidth, gDisplay.modeHeight);

    traceStep("MapGrid::markRowEnds");
    markRowEnds();
    for (int32_t slot = 0; slot < MAP_TILE_COUNT; ++slot) {
        const uint32_t f = tileFlags[slot];
        const int32_t frame = f == TILE_EDGE_OUTER   ? PLAIN_GROUND_OUTER
                              : f == TILE_EDGE_INNER ? PLAIN_GROUND_INNER
                                                     : PLAIN_GROUND;
        setTileSprites(slot, PLAIN_GROUND_SET, frame, EMPTY_SECOND_SET, EMPTY_SECOND_FRAME);
    }

    interfaceResetWord = 58;
    traceStep("PathFinder::resetRebuildRows");
    restartPathGenerations();
    gPathFinder.resetRebuildRows(0);
    if (restampPending != 0) restampStructures();
    if (terrainPending != 0) rebuildTerrainSprites();

    traceStep("MapGrid::setTileCursorMode");
    setTileCursorMode(0);
    tileCursorMode = 0;
    tileCursorModeCopy = 0;

    traceStep("StructureManager::clearAllRecords");
    gStructureManager.clearAllRecords();
    gStructureManager.clearAnimObjects();
    traceStep("FlyPool::reset");
    gFlyPool.reset();
    traceStep("PeepManager::clearAllPeeps");
    gPeepManager.clearAllPeeps();
    gPeepManager.clearAllRobots();
    gPeepManager.spawnPointCount = 0;
    traceStep("VegetationManager::clear");
    gVegetationManager.clear();
    gVegetationManager.resetGrowthCycle();
    traceStep("MissionManager::setDefaultEvents");
    gMissionManager.setDefaultEvents();
    traceStep("GameSession::resetPlayersForNewGame");
    gGameSession.resetPlayersForNewGame();
    gGameSession.clearPlayerNotes();
    gGameSession.resetForNewMap();
    gGameSession.initPlayerGoodsPrices();
    gGameSession.resetDroidRequests();
    gGameSession.resetRepairRequests();

    traceStep("MapGrid::setFogAround");
    // From slot 0 with radius index 0: no area is seen again.
    setFogAround(0, MapView::firstXOfRow(0), 0, 0, FOG_ALL_UNSEEN);

    traceStep("MapGrid::markAllForRebuild");
    gFlyPool.reset();
    markAllForRebuild();
    restampPending = 1;
    terrainPending = 1;
    groundItemPlaced = 1;

    traceStep("PathFinder::rebuildAllPassability");
    gPathFinder.rebuildAllPassability();
    gPathFinder.zonesDirty = 1;
    gPathFinder.relabelZones(1);
    groundItemPlaced = 1;

    traceStep("Minimap::drawTerrainRows");
    gMinimap.drawTerrainRows(0, 100);
    gMinimap.drawRowsHook(0, 100);
    traceStep("resetInGameInterface");
    resetInGameInterface();
    traceStep("clearGolfAreaBits");
    clearGolfAreaBits();
    previewSpriteCount = 0;
}

void MapGrid::startMapPlay() {
    // The start's forced relabels restart the zones' relabel throttle; a
    // saved game goes on with the one it carries, so that its relabels fall
    // on the ticks they would have fallen on without the save.
    const int32_t keptRelabelCountdown = gGameSession.tail.zoneRelabelCountdown;
    const int32_t keptScrollX = gMapView.scrollX;
    const int32_t keptScrollY = gMapView.scrollY;
    // The map's tiles came from a file: the next frame resets their light
    // and marks whatever the last one did.
    gMapView.lightOrMarksSet = 1;
    // What the last game lit is not this map's.
    gMapView.forgetLitSlots();
    const bool savedGame = gSaveDataFile.loadedWasMap == 0;
    if (savedGame) {
        std::memcpy(gKeptRebuildMarks, rebuildMark, sizeof gKeptRebuildMarks);
        std::memcpy(gKeptZoneMap, zoneMap, sizeof gKeptZoneMap);
        std::memcpy(gKeptZoneLinkGroups, gPathFinder.zoneLinkGroup, sizeof gKeptZoneLinkGroups);
        for (int32_t t = 0; t < MAP_TILE_COUNT; ++t) gKeptSeeThrough[t] = (tileFlags2[t] & TILE2_SEE_THROUGH) != 0;
        for (int32_t s = 0; s < STRUCTURE_SLOTS; ++s) gKeptSightRefresh[s] = gStructureManager.records[s].sightRefresh;
    }
    traceStep("MapGrid::setRotation");
    setRotation(rotation);
    // The rotation's rebuild asks every structure to see again; a saved
    // game's fog already holds their sight.
    if (savedGame)
        for (int32_t s = 0; s < STRUCTURE_SLOTS; ++s) gStructureManager.records[s].sightRefresh = gKeptSightRefresh[s];
    restartPathGenerations();
    gMapView.scrollX = keptScrollX;
    gMapView.scrollY = keptScrollY;
    gMapView.clampScroll();
    gMapView.buildTables();
    gMapView.buildSlotRowTable();
    clearBuildingDialogStamp();

    gFlyPool.highWaterMark = START_FLY_BOUND;
    gVegetationManager.slotBound = START_VEG_BOUND;
    gStructureManager.slotBound = START_STRUCTURE_BOUND;

    // The load check has put the playable size in its list; a file without
    // one plays on the whole map.
    traceStep("MapGrid::setPlayableSize");
    fillPlayableSizeDefault();
    if (!setPlayableSize(playableSize)) setPlayableSize(MAP_SIZE);
    gMapView.buildSlotRowTable();
    gPathFinder.buildBridgeDistanceMap();

    setTileCursorMode(0);
    tileCursorMode = 0;
    tileCursorModeCopy = 0;
    markAllForRebuild();
    restampPending = 1;
    terrainPending = 1;
    groundItemPlaced = 1;

    // The structures' own rebinding runs in their blocks' fix-ups, as the
    // file is applied; the peeps' needs the names first, and the flies'
    // follows the session's upgrade below.
    const int32_t loaded = static_cast<int32_t>(gSaveDataFile.loadedVersion);
    const int32_t format = static_cast<int32_t>(gSaveDataFile.formatVersion);
    traceStep("PeepManager::afterLoad");
    gPeepManager.relinkAfterLoad(gSaveDataFile.loadedVersion);

    traceStep("StructureManager::balancePower");
    for (int32_t p = 1; p <= 4; ++p) {
        gStructureManager.networkDirty[p] = 1;
        gStructureManager.balancePower(p);
    }
    // A map's structures see afresh as it comes into play; a saved game
    // goes on with the fog it carries, which their sight laid already (the
    // load itself asks again for a player whose fog the file lacked).
    if (gSaveDataFile.loadedWasMap != 0) gStructureManager.requestSightReapplyAll();

    fillPlayableSizeDefault();
    traceStep("VegetationManager::afterLoad");
    gVegetationManager.afterLoad(loaded, format);
    gGameSession.upgradeSavedData(loaded, format);
    traceStep("FlyPool::relinkAfterLoad");
    gFlyPool.relinkAfterLoad(gSaveDataFile.loadedVersion, format);

    traceStep("PathFinder::rebuildAllPassability");
    gPathFinder.rebuildAllPassability();
    gPathFinder.zonesDirty = 1;
    gPathFinder.relabelZones(1);
    gPathFinder.update();
    // A map starts the breeze afresh; a saved game goes on with the cycle it
    // carries, so that it plays on as it would have without the save.
    if (gSaveDataFile.loadedWasMap != 0) gVegetationManager.resetGrowthCycle();
    gGameSession.resetForNewMap(gSaveDataFile.loadedWasMap == 0);
    collectEmitterTiles();

    gPathFinder.relabelZones(1);
    resetInGameInterface();
    gNoticeTimer.countdown = 0;
    gTimedMarkerList.clear();
    // No chore queued in the game left behind runs in this one.
    gMultiplayerManager.resetChoreRing();
    gGameMode.paused = -1;

    traceStep("GameSession::worldTick");
    gGameSession.worldTick();

    traceStep("PathFinder::placeAreaBorderPosts");
    gPathFinder.relabelZones(1);
    // A map's closed areas get their border posts; a saved game carries the
    // posts it stood with, and setting them again would take those down and
    // put new ones in other slots.
    if (!savedGame) gPathFinder.placeAreaBorderPosts(1);
    gMinimap.drawTerrainRows(0, 100);
    gMinimap.drawRowsHook(0, 100);
    collectEmitterTiles();
    gStructureManager.golfPassFlag = 1;
    blockingTerrainTimer = 0;
    fieldBTimer = 0;
    previewSpriteCount = 0;
    rescanOccupiedTiles(1);
    if (savedGame) {
        gGameSession.tail.zoneRelabelCountdown = keptRelabelCountdown;
        // The whole map was drawn afresh by the passes of the tick above;
        // the later passes visit the tiles the saved game still owed them.
        std::memcpy(rebuildMark, gKeptRebuildMarks, sizeof gKeptRebuildMarks);
        // The zones and their link groups go on as saved until the relabel
        // the file's countdown brings, which labels them afresh.
        std::memcpy(zoneMap, gKeptZoneMap, sizeof gKeptZoneMap);
        std::memcpy(gPathFinder.zoneLinkGroup, gKeptZoneLinkGroups, sizeof gKeptZoneLinkGroups);
        // The see-through marks as saved, not as the forced rescan left them.
        for (int32_t t = 0; t < MAP_TILE_COUNT; ++t) {
            tileFlags2[t] &= ~TILE2_SEE_THROUGH;
            if (gKeptSeeThrough[t] != 0) tileFlags2[t] |= TILE2_SEE_THROUGH;
        }
        // A saved game does not carry whether a rescan was still to come:
        // the next one marks afresh, so that one the game was saved before
        // is not lost.
        rescanRequest = 1;
        gPathFinder.zonesDirty = 1;
    }
}

void MapGrid::setRotation(int32_t r) {
    gMapView.pickViewCentre();
    const MapRotation before = rotation;
    rotation = isMapRotation(r) ? static_cast<MapRotation>(r) : MAP_ROTATION_0;
    // Entrances lie where the rotation puts them, as a load marks them.
    if (rotation != before) {
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
            if (gStructureManager.records[s].state == STRUCTURE_FREE) continue;
            clearStructureEntrance(s, 1);
            markStructureEntrance(s);
        }
    }
    gMapView.recentre();
    requestRebuild();
}

void MapGrid::applyPendingRotation() {
    if (pendingRotation >= NO_PENDING_ROTATION || pendingRotation < 0) return;
    setRotation(pendingRotation);
    pendingRotation = NO_PENDING_ROTATION;
}
