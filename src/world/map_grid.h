#pragma once
// The diamond map of 500 rows and everything kept per tile: the neighbour
// steps between slots, the four sprite layers, the flag words, what stands
// on each tile, the maps the path finder, the light and the editor keep, and
// the grid's small shared states (rotation, playable size, the square
// iteration and the neighbourhood cursor).
#include <cstdint>
#include <utility>

#include "world/map_rotation.h"
#include "world/structure_grid_tables.h"
#include "world/tile_direction.h"
#include "world/tile_flags.h"

// Tiles of the diamond map: 500 rows of 2, 4 … 500, 500 … 4, 2 tiles.
constexpr int32_t MAP_SIZE = 500;
constexpr int32_t MAP_ROWS = 500;
constexpr int32_t MAP_TILE_COUNT = 125500;
// A cell index that names a tile of the grid (cell 0 stands for none).
constexpr bool isMapCell(int32_t cell) { return cell > 0 && cell < MAP_TILE_COUNT; }
constexpr int32_t SPRITE_LAYER_COUNT = 4;
// Players 0 (creatures and neutrals) to 4.
constexpr int32_t MAP_PLAYERS = 5;

// The playable sizes, largest first; 500 is the whole map.
constexpr int32_t PLAYABLE_SIZES[] = {500, 400, 300, 200, 160, 100};
constexpr bool isPlayableSize(int32_t size) {
    for (int32_t s : PLAYABLE_SIZES) {
        if (s == size) return true;
    }
    return false;
}

// Square offset table: sizes 0-24, each with 24 x 24 entries.
constexpr int32_t SQUARE_MAX_SIZE = 24;
constexpr int32_t SQUARE_ENTRIES = SQUARE_MAX_SIZE * SQUARE_MAX_SIZE;
// Tiles of the breadth-first walk for a brush radius index 0-7.
constexpr int32_t AREA_COUNT[8] = {0, 1, 5, 13, 25, 41, 85, 145};
// Step codes of the spiral around a tile (stepToNthTile mode 0).
constexpr int32_t SPIRAL_STEPS = 37;
constexpr int32_t SPIRAL_NO_STEP = 15;
extern const uint8_t SPIRAL_CODES[SPIRAL_STEPS];

// pendingRotation when no rotation waits.
constexpr int32_t NO_PENDING_ROTATION = 8;

// True when tile (x, y) lies on the diamond: |x - 249.5| + |y - 249.5| <= 250.
// The plain shape test, whatever the flags say (MapView::isOnMap also leaves
// out slot 0 and the row ends).
bool isDiamondTile(int32_t x, int32_t y);

// Entry i of an s x s square: its offset from the square's top-left tile,
// and its place in the back-to-front order of a footprint per rotation
// (order[rotation / 2]). Sprite frames of footprints are stored in that order.
struct SquareEntry {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t order[4] = {};
};

struct SpriteLayer {
    uint16_t frame[MAP_TILE_COUNT] = {};
    uint8_t set[MAP_TILE_COUNT] = {};
};

// An animated part shown by the placement preview at a tile.
struct PreviewSprite {
    uint16_t spriteSet = 0;
    uint16_t maskSet = 0;
    int16_t image = 0;  // negative: mirrored
    int16_t offsetX = 0;
    int16_t offsetY = 0;
    uint16_t next = 0;
};
constexpr int32_t PREVIEW_SPRITE_SLOTS = 30;  // numbered from 1

constexpr int32_t EMITTER_SLOTS = 1000;

// The fog of war: one map per player 1-4, a byte per tile. 255 is unseen,
// lower values are seen, 0 clearly.
constexpr int32_t FOG_PLAYERS = 4;
constexpr uint8_t FOG_UNSEEN = 255;
// Emitters fire only on tiles someone sees better than this.
constexpr uint8_t FOG_EMITTER_VISIBLE = 180;
// Light of a lamp's own tile; each step out in x or y adds the step.
constexpr uint8_t LIGHT_CENTRE = 168;
constexpr uint8_t LIGHT_STEP = 12;
// The decay sweep takes this many slots a tick.
constexpr int32_t DECAY_SWEEP_SLOTS = 200;
// The first command modes of the animated cursors and the last.
constexpr int32_t ANIMATED_CURSOR_FIRST = 160;
constexpr int32_t ANIMATED_CURSOR_LAST = 328;

// The per-tile arrays the neighbourhood cursor builds masks over.
enum GridArray : int32_t {
    GRID_TILE_FLAGS = 0,
    GRID_GROUND_DETAIL = 1,
    GRID_REBUILD_MARK = 2,
    GRID_TILE_FLAGS2 = 3,
    GRID_TERRAIN_CODE = 4,
};

class MapGrid {
public:
    MapGrid();
    // Never destroyed while the process runs; the exit hook does nothing.

    // ---- Geometry -------------------------------------------------------------
    // Slot step from a tile of row y to its neighbour in TileDirection d; valid
    // only where that neighbour lies on the map.
    int32_t neighbourDelta[MAP_ROWS][TILE_DIRECTION_COUNT] = {};
    int32_t rowWidth[MAP_ROWS] = {};

    // ---- Per tile, by slot ----------------------------------------------------
    // Layer 0 the ground, 1 a second ground sprite, 2 a structure's body,
    // 3 the editor's and the placement preview's marks.
    SpriteLayer spriteLayers[SPRITE_LAYER_COUNT];
    uint16_t previewSpriteHead[MAP_TILE_COUNT] = {};
    uint16_t reservedWords[MAP_TILE_COUNT] = {};  // zeroed, saved and sent; no other use
    uint16_t markerHead[MAP_TILE_COUNT] = {};
    uint16_t tileVariant[MAP_TILE_COUNT] = {};  // random per tile: sprite variants, ambient phase
    uint32_t tileFlags[MAP_TILE_COUNT] = {};    // TileFlag
    uint8_t groundDetail[MAP_TILE_COUNT] = {};
    uint8_t rebuildMark[MAP_TILE_COUNT] = {};  // 3 whole-map request, 2 local change
    // 0 nothing; 1-2,999 a plant record; 3,000 + n ground item n.
    uint16_t vegIndex[MAP_TILE_COUNT] = {};
    // The first animated structure part on the tile; 0 none.
    uint16_t animObjectHead[MAP_TILE_COUNT] = {};
    uint16_t structureIndex[MAP_TILE_COUNT] = {};
    // A network structure (corridor-like) on the tile; readers take it first.
    uint16_t networkStructureIndex[MAP_TILE_COUNT] = {};
    uint8_t structureTypeByte[MAP_TILE_COUNT] = {};
    // Heads of the tile's lists of peeps, robots and flies.
    uint16_t peepCellHead[MAP_TILE_COUNT] = {};
    uint8_t robotCellHead[MAP_TILE_COUNT] = {};
    uint16_t flyCellHead[MAP_TILE_COUNT] = {};
    uint8_t reservedBytes[MAP_TILE_COUNT] = {};  // zeroed and sent; no other use
    uint32_t tileFlags2[MAP_TILE_COUNT] = {};    // TileFlag2
    uint8_t damageMark[MAP_TILE_COUNT] = {};
    // Painted terrain and blocking-terrain blocks: order | size << 12 | variant << 8.
    uint16_t terrainCode[MAP_TILE_COUNT] = {};
    // The path finder's maps: movement zones, passability bits (1 << d),
    // the players standing on a tile, the search levels and their stamps.
    uint16_t zoneMap[MAP_TILE_COUNT] = {};
    uint8_t passability[MAP_TILE_COUNT] = {};
    uint8_t presenceBits[MAP_TILE_COUNT] = {};
    int16_t distanceField[MAP_TILE_COUNT] = {};
    int16_t generationStamps[MAP_TILE_COUNT] = {};
    uint8_t edgeShape[MAP_TILE_COUNT] = {};  // 1-15 beside a structure
    int16_t baseDistance[MAP_PLAYERS][MAP_TILE_COUNT] = {};
    uint8_t trailMap[MAP_TILE_COUNT] = {};
    // The fog of war of players 1-4 (fogOf); block 3031 carries player 1's
    // map, block 3200 the other three in order.
    uint8_t fog[FOG_PLAYERS][MAP_TILE_COUNT];
    // Counts the writes that may raise a fog value (setFog, a refog, a fill,
    // a fog brush, a reset, a load); lowering writes leave it. A sight stamp
    // laid since the last count still holds everywhere it reached, so laying
    // it again changes nothing (PathFinder::applyStandingSightStamp). Not
    // saved: a load counts as a raise.
    uint64_t fogRaises = 1;
    uint8_t light[MAP_TILE_COUNT] = {};          // 255 unlit, lower is brighter
    uint8_t surroundOwner[MAP_TILE_COUNT] = {};  // player 0-4
    uint8_t buildArea[MAP_TILE_COUNT] = {};      // scratch of the structure-move tool
    uint8_t areaMark[MAP_TILE_COUNT] = {};       // mission area marks; 0 none
    int8_t forceField[MAP_TILE_COUNT] = {};
    uint16_t bridgeDistance[MAP_TILE_COUNT] = {};

    // ---- Scalars ----------------------------------------------------------------
    PreviewSprite previewSprites[PREVIEW_SPRITE_SLOTS + 1] = {};
    int32_t previewSpriteCount = 0;
    // 0 the main structure, 1 and up the attached parts, while one is placed.
    int32_t partNumber = 0;
    int32_t emitterCount = 0;
    int32_t emitterTickCounter = 0;
    int32_t emitterCountdownA = 0;
    int32_t emitterCountdownB = 0;
    int32_t emitterSlots[EMITTER_SLOTS] = {};
    // The restamp and terrain passes run while their count is above 0.
    int32_t restampPending = 1;
    int32_t terrainPending = 1;
    int32_t groundItemPlaced = 0;
    int32_t lastStructureCreated = 0;
    // Alternates between 80 and 81 once a second (placement ghosts, cursors).
    int32_t animationPhase = 80;
    int32_t phaseCycle = 0;
    uint32_t phaseStamp = 0;
    uint32_t phaseCycleStamp = 0;
    MapRotation rotation = MAP_ROTATION_0;
    int32_t pendingRotation = NO_PENDING_ROTATION;
    int32_t tileCursorMode = 0;
    int32_t tileCursorModeCopy = 0;
    // Fields of the in-game interface kept in the grid (the pointer command
    // mode itself is InGameInterface::commandMode).
    int32_t editorBrushRadius = 7;
    int32_t editorFacing = 0;
    int32_t variantChoice74 = 0;
    int32_t variantChoice129 = 0;
    int32_t variantChoice130To141 = 0;
    int32_t variantChoice150 = 0;
    int32_t interfaceResetWord = 58;  // the world reset sets it to 58
    // The placement test's result.
    int32_t placementBlocked = 0;
    int32_t placementReason = 0;
    int32_t placementFacingClass = 0;
    int32_t cursorSet = 0;
    int32_t cursorFrameA = 0;
    int32_t cursorFrameB = 0;
    int32_t altCursorSet = 0;
    int32_t altCursorFrameA = 0;
    int32_t altCursorFrameB = 0;
    // The square iteration: read right after loadSquareEntry.
    int32_t squareCount = 0;
    int32_t squareDx = 0;
    int32_t squareDy = 0;
    int32_t squareOrder = 0;
    int32_t decaySweepCursor = 0;
    int32_t playableSize = 500;
    // Editor rebuild timers (milliseconds, 0 idle) and the see-through rescan.
    uint32_t blockingTerrainTimer = 0;
    uint32_t fieldBTimer = 0;
    int32_t rescanRequest = 0;
    int32_t rescanCountdown = 0;
    // The editor cursor the last tickEditorRebuilds saw.
    int32_t lastEditorCursor = 0;
    // The neighbourhood cursor of the rebuild passes.
    int32_t cursorRow = 0;
    int32_t cursorSlot = 0;
    uint8_t cursorMask = 0;
    int32_t cursorColumn = 0;

    // ---- The grid's own operations -------------------------------------------
    void markAllForRebuild();
    // The fresh map's row ends: 0x10 on each row's first and last tile, 0x20
    // on the second and second-to-last of rows wider than 2.
    void markRowEnds();
    // Marks everything outside the centred diamond of the size as outside the
    // playable area. Refuses (false, nothing changed) a size not in
    // PLAYABLE_SIZES.
    bool setPlayableSize(int32_t size);
    void fillPlayableSizeDefault();
    // 500, 400, 300, 200, 160, 100, then 500 again.
    void stepPlayableSizeDown();
    void setTileCursorMode(int32_t mode);
    void setTileSprites(int32_t slot, int32_t set0, int32_t frame0, int32_t set1, int32_t frame1);
    int16_t getGroundFrame(int32_t slot) const;
    void hoverTileHook(int32_t slot);

    // ---- Square iteration and tile steps (square_table.cpp) --------------------
    void buildSquareOffsetTable(int32_t size);
    void buildAllSquareTables();
    // Entry i of size s, without touching the shared iteration state.
    const SquareEntry& squareEntry(int32_t i, int32_t size) const;
    // squareCount = s², squareDx, squareDy and squareOrder (for the current
    // rotation) of entry i of size s.
    void loadSquareEntry(int32_t i, int32_t size);
    void findSquareEntryByOrder(int32_t order, int32_t size, int32_t* dx, int32_t* dy) const;
    static int32_t isSquareBorderEntry(int32_t i, int32_t size);
    static int32_t isSquareFarEdgeEntry(int32_t i, int32_t size);
    // Mode 0 applies spiral code n to (slot, row); mode 1 takes the n-th tile
    // of the path finder's small breadth-first walk from the start.
    void stepToNthTile(int32_t mode, int32_t n, int32_t* slot, int32_t* row, int32_t startSlot, int32_t startRow);
    // At the cursor: bit 0x80 >> d for every direction d whose neighbour has a
    // bit of `test` in the array; also stored in cursorMask.
    uint8_t neighbourMask(GridArray array, uint32_t test);
    uint32_t gridValue(GridArray array, int32_t slot) const;

    // ---- Saved games (map_grid_load_check.cpp) ---------------------------------
    // After a load: every value that would index a table out of range, a
    // rotation or playable size outside their lists and a block code that
    // cannot be drawn are repaired. Returns the number of entries changed.
    int32_t repairAfterLoad();
    // Once the structures are loaded and checked: an index (plain or of the
    // network) that names no live structure, or one whose footprint does not
    // hold the tile, is cleared, as a removal would have left it; a tile of
    // a floor keeps the floor. Returns the number of entries cleared.
    int32_t clearStrayStructureIndexes();
    // Clears the marks the view and the interface leave in TileFlag2.
    void clearViewMarks();

    // ---- Building at a tile (map_grid_structures.cpp) ---------------------------
    // Places the build item's placement group for the player, creating the
    // members main structure first and linking them; the main slot, or 0.
    // The appearance is the build command's choice for the decorative types.
    // test >= 0 runs the placement test first and charges the price; test
    // < 0 (the game's own conversions) builds without either. A command's
    // item must be 350-549 with a definition and its size the type's
    // footprint, all of it on the map; anything else changes nothing.
    // placementBlocked tells the outcome (10: the player cannot pay).
    int32_t buildStructure(int32_t player, int32_t x, int32_t y, int32_t item, int32_t footprint, int32_t shapeArg,
                           int32_t testFlag, int32_t appearanceAction = 0, int32_t appearanceFrame = 0);
    // Corridor pieces from (x0, y0) towards (x1, y1), the end tile left
    // out; an airlock on the way becomes a piece, and the first piece the
    // player cannot pay ends the line.
    // The command's two further words travel with it; the line keeps its
    // own corridor piece.
    void buildCorridorLine(int32_t player, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t valueA = 0,
                           int32_t valueB = 0);

    // ---- Vegetation and ground items on the grid (vegetation_grid.cpp) --------------
    // A ground item of a kind over its square at (x, y): its index, 0 when
    // the square is taken (or leaves the map) or no item slot is free.
    int32_t placeGroundItem(int32_t x, int32_t y, int32_t kind, int32_t parameter);
    // Ground item n's frames into layers 0 and 1 of its square (not for the
    // flat kinds, which are drawn as sprites over their ground).
    void stampGroundItem(int32_t item);
    void removeGroundItemMarks(int32_t item);
    // The editor's preview of a ground item in layer 3.
    void paintGroundItemLayer(int32_t x, int32_t y, int32_t kind, int32_t variant);
    void removePlantMarks(int32_t plant);
    // Sets (or clears) 0x2000 over the plant's area.
    void markPlantArea(int32_t plant, int32_t clear);
    // A plant of the item's kind at (x, y): from a placing command or a fly
    // (at the kind's initial stage; a field-A start tile is accepted), or
    // spread (stage 0). Its index, 0 when refused.
    int32_t placeVegetationItem(int32_t x, int32_t y, int32_t item);
    int32_t spawnVegetation(int32_t x, int32_t y, int32_t item);

    // ---- Fog of war (fog_of_war.cpp) ---------------------------------------------
    // A player's map (players 1-4); null for any other number. Every decision
    // that has a player reads that player's map.
    uint8_t* fogOf(int32_t player);
    const uint8_t* fogOf(int32_t player) const;
    // The tile as anyone sees it: the lowest of the four values. Decisions
    // without a player of their own read this, so every machine makes them
    // alike. 255 for a slot off the map.
    uint8_t sharedFog(int32_t slot) const;
    // The map the view shows: the local player's (player 1's when the local
    // player is not 1-4). Nothing in the simulation reads it.
    const uint8_t* viewedFog() const;
    // Writers name the player whose map they change; player 0 (creatures,
    // plants, wrecks, unowned and mission objects) changes all four, any
    // other number none. Slots off the map are ignored.
    void lowerFog(int32_t player, int32_t slot, uint8_t value);
    void setFog(int32_t player, int32_t slot, uint8_t value);
    // Every tile of the map in columns x0-x1 and rows y0-y1 back to unseen on
    // the player's maps, then the fog-changed flag of the session is raised
    // (also when no tile changed).
    void refogSquare(int32_t player, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void fillFog(uint8_t value);
    // What a writer of the fog arrays themselves calls when it may have
    // raised a value.
    void noteFogRaised() { ++fogRaises; }

    // ---- Tile effects and periodic upkeep (tile_effects.cpp) -------------------
    // Damage landing on the structure of a tile, for the attacking player: 1
    // when the structure counts as destroyed (also for a free or dying one), 0
    // otherwise. The two unused words are what callers pass through.
    int32_t damageStructureAtTile(int32_t slot, int32_t x, int32_t y, int32_t amount, int32_t unusedA,
                                  int32_t attacker, int32_t unusedB, int32_t force = 0);
    // Everything on the tile takes the damage (a burning plant's fire).
    void damageAllAtTile(int32_t slot, int32_t amount);
    // A fly's impact on the 3 x 3 tiles around (x, y), then a rebuild mark.
    void damageStructures3x3(int32_t slot, int32_t x, int32_t y, int32_t amount, int32_t attacker, int32_t force);
    // The 5 x 5 light of a lamp at the slot, only in the last tick of a
    // frame; the second word callers pass is not read. View state: the
    // simulation never reads the light map.
    void stampLight(int32_t slot, int32_t unused = 0);
    // The lamp's 5 x 5 light itself, at any time (a paused frame's relight).
    void lightSquare(int32_t slot);
    // The draw height of things lying on the tile, and the height at which a
    // unit stands on it.
    int32_t getSurfaceHeight(int32_t slot) const;
    int32_t getStandingHeight(int32_t slot) const;
    // Once a second by the wall clock: the phase word and the animated
    // command cursors. Interface state only, though the world tick calls it.
    void tickAnimationPhases();
    // 200 slots of the trail and force-field decay a tick.
    void tickTileDecay();
    // The emitter list from the flags, in slot order, at most 1,000.
    void collectEmitterTiles();
    // One draw of the main cursor, the two countdowns, and the emitters that
    // fire this tick.
    void tickAmbientEvents();
    // After a load: the ambient values and the decay cursor back into the
    // ranges the upkeep keeps them in. Returns the number changed.
    int32_t repairTileEffectsAfterLoad();

    // The tall structures and terrain that hide the tile are see-through
    // this frame (view state only); the peep's own structure (at its cell)
    // stays as it is. peep 0: none.
    void markOccludersOfTile(int32_t x, int32_t y, int32_t peep);

    // ---- Brushes and area operations (map_brushes.cpp) -------------------------
    // Each works on the first AREA_COUNT[radius] tiles of the breadth-first
    // walk from the start tile and stops at the first tile with 0x30. A start
    // tile off the map, a radius index outside 0-7, an area-mark value
    // outside 8-39, a paint kind it does not know or a fog mode outside
    // 340-343 changes nothing. The player is the command's issuer.
    void brushClearTerrain(int32_t slot, int32_t row, int32_t radius);
    void brushPaintBlocking(int32_t slot, int32_t row, int32_t radius);
    // kind: TILE_ITEM, TILE_GROUND_1, TILE_GROUND_2, TILE_FIELD_A,
    // TILE_FIELD_B or TILE_EMITTER; any other kind with value 2, 16, 32 or
    // 64 paints that ground detail.
    void brushPaintTerrain(int32_t player, int32_t slot, int32_t row, int32_t radius, uint32_t kind, int32_t value);
    // areaMark = value - 8 on the zoned and planted tiles (8 clears).
    void brushSetAreaMark(int32_t player, int32_t slot, int32_t row, int32_t value, int32_t radius);
    // On the player's fog map (player 0: all four): 340 the area seen, 341
    // unseen, 342 the whole map seen, 343 the whole map unseen and then the
    // area seen.
    void setFogAround(int32_t player, int32_t x, int32_t y, int32_t radius, int32_t mode);
    // Plants and ground items removed, structures condemned with their
    // links, peeps and flies to be deleted.
    void wipeArea(int32_t x, int32_t y, int32_t radius);

    // ---- Rebuild passes (map_rebuild.cpp) ---------------------------------------
    // The two per-tick passes over the pending rows: the restamp pass
    // redraws the ground and re-stamps structures and ground items of the
    // marked tiles, the terrain pass draws the blocking terrain and the
    // painted fields the restamp pass left.
    void restampStructures();
    void rebuildTerrainSprites();
    // Editor passes: the edge, interior and block codes of a painted field
    // (TILE_FIELD_A or TILE_FIELD_B), and the blocks of blocking terrain.
    void rebuildTerrainKindSprites(uint32_t kind);
    void rebuildBlockingTerrainSprites(int32_t full);
    // Per tick before the restamp pass: the editor's delayed passes and the
    // ground-item-placed follow-up.
    void tickEditorRebuilds();
    // Every 200 calls (at once with force) re-marks the blocking terrain in
    // front of structures as see-through when a rescan was asked for.
    void rescanOccupiedTiles(int32_t force);

    // ---- The whole world (world_reset.cpp) ---------------------------------------
    // Every layer and per-tile map emptied, the light unlit, a fresh random
    // variant per tile, rotation 0 and none pending.
    void clearMapLayers();
    // An empty world for a new game or map: the grid, the view's tables, the
    // session and every simulation manager reset, the ground plain, every
    // fog unseen. Start-up, a new game or map and the editor call it.
    void resetWorld();
    // A map or saved game whose blocks have been read (and checked) comes
    // into play: the derived tables, the after-load steps of every manager,
    // power and sight, the zones, and one world tick.
    void startMapPlay();
    void requestRebuild();
    // The view keeps the slot at its centre; the rotation is simulation
    // state (entrances, square orders) and changes only at the start of a
    // tick through pendingRotation. A value not 0, 2, 4 or 6 gives 0.
    void setRotation(int32_t rotation);
    void applyPendingRotation();

    // ---- Structures on the grid ---------------------------------------------------
    // The rest of the placement test's result (it starts with placementBlocked
    // above): the parts that passed, the type tested, for whom, and the
    // terrain its site must carry: on a share of the tiles, somewhere, and
    // rubble.
    int32_t placeableParts = 0;
    int32_t placementType = 0;
    int32_t placementPlayer = 0;
    uint32_t placementShareMask = 0;
    uint32_t placementSomewhereMask = 0;
    uint32_t placementRubbleWord = 0;
    // checkStructureUnderCursor: a corridor was picked, and the target.
    int32_t corridorPicked = 0;
    int32_t commandTarget = 0;
    // Pieces the last corridor drag tested.
    int32_t corridorLineSteps = 0;

    // Footprints (structure_footprints.cpp). placeStructure creates the
    // records of a type and its parts at (x, y) and lays them on the grid;
    // the main structure's slot, or 0. a and b go to the record's creation
    // (its placement argument and height).
    // The appearance is the build command's choice of look for the
    // decorative types, given to every record created.
    int32_t placeStructure(int32_t player, int32_t x, int32_t y, int32_t type, int32_t size, int32_t a, int32_t b,
                           int32_t skipParts, int32_t appearanceAction = 0, int32_t appearanceFrame = 0);
    // Draws a structure's sprites into layers 0-2.
    void stampStructure(int32_t structure);
    // Takes a structure off the grid; keepFog 0 puts the fog back over it.
    void unstampStructure(int32_t structure, int32_t keepFog);
    void clearStructureFootprint(int32_t x, int32_t y, int32_t size);
    void updateStructureSurroundTiles(int32_t x, int32_t y, int32_t size, int32_t owner);
    void computeEdgeShapes(int32_t x, int32_t y, int32_t size);
    void refreshStructureSurroundings(int32_t structure);
    void markStructureEntrance(int32_t structure);
    void clearStructureEntrance(int32_t structure, int32_t both);
    void updatePathCellsAroundStructure(int32_t structure);
    void updatePathCellsAroundSquare(int32_t x, int32_t y, int32_t size);
    void removeKind48PeepsOnSquare(int32_t x, int32_t y, int32_t size);
    // 1 when on every footprint tile the network index is the plain one.
    int32_t isFootprintSingle(int32_t structure) const;
    // See-through marks: the bit on every tile of the blocking-terrain block
    // at the slot, and 0x100000 on the blocks in front of a structure.
    void markBlockAt(int32_t slot, uint32_t bit);
    void markBlocksInFront(int32_t structure);
    // The same walk of 10 steps towards the front of the screen from one tile.
    void markBlocksInFrontOfTile(int32_t x, int32_t y);

    // The structure-move tool (structure_move.cpp). moveStructure runs only
    // from a command at its due tick; it returns 0 and changes nothing when
    // the structure is not live or a footprint would leave the map.
    void buildMoveArea(int32_t player, int32_t structure);
    int32_t fitsMoveArea(int32_t structure, int32_t x, int32_t y);
    int32_t isFootprintClearOfUnits(int32_t structure);
    int32_t moveStructure(int32_t structure, int32_t x, int32_t y);
    // What the move command asks before it moves: the structure is live, its
    // type movable (it stands on a floor) and no unit stands on it; and it
    // fits at (x, y) in its owner's move area.
    int32_t canMoveStructure(int32_t structure);
    int32_t fitsAtTile(int32_t structure, int32_t x, int32_t y);
    // The interface's drag of a grabbed structure: the player's move area,
    // which fitsMoveArea then tests every frame; the structure itself stays
    // where it is until the move command runs.
    void liftStructureForMove(int32_t player, int32_t structure);
    // The placement preview takes the looks of a type: the cursor-class
    // words the placement test would load.
    void loadPreviewSprites(int32_t type);

    // The placement test (placement_test.cpp): 1 when the tile blocks a type
    // (-type: a placement spot of the type); the result fields of a site;
    // the player's structure of a type beside a footprint; the hovered
    // structure as a command's target.
    int32_t checkPlacementTile(int32_t slot, int32_t player, int32_t type, int32_t border);
    void testStructurePlacement(int32_t player, int32_t x, int32_t y, int32_t item, int32_t type, int32_t size,
                                int32_t fullCheck, PlacementRun run);
    int32_t findAdjacentStructure(int32_t player, int32_t x, int32_t y, int32_t size, int32_t type);
    void checkStructureUnderCursor(int32_t player);

    // The placement preview (placement_preview.cpp): layer 3, the coverage
    // bits and the preview sprites of one frame, which the world draw clears.
    void showPlacementPreview(int32_t x, int32_t y, int32_t item, int32_t size);
    // An animated part's picture at a tile: the entry number, 0 when the
    // frame's 30 are taken.
    int32_t addPreviewSprite(int32_t definition, int32_t action, int32_t x, int32_t y, int32_t facing);
    void previewCorridorLine(int32_t player, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void testEditorItemPlacement(int32_t x, int32_t y, int32_t item);
    // What the world draw clears of a drawn tile, and at the end of a frame
    // the preview sprites.
    void clearPreviewTile(int32_t slot);
    void endPreviewFrame();

    // Back to the state after construction, without a large temporary.
    void reset();

private:
    void buildNeighbourDeltas();
    SquareEntry squareTable_[SQUARE_MAX_SIZE + 1][SQUARE_ENTRIES] = {};
};

extern MapGrid gMapGrid;

// The OR of the entries at + K. The caller's loop keeps them inside the
// array, so the sanitizers' checks of every step (which a fuzzing build
// would trace as comparisons) are left out of this one.
template <class T, int32_t... K>
__attribute__((no_sanitize("undefined"))) inline uint32_t orOfEntries(const T* entries, int32_t at,
                                                                       std::integer_sequence<int32_t, K...>) {
    return (static_cast<uint32_t>(entries[at + K]) | ...);
}

// Calls visit(slot), in slot order, for every slot at which one of the
// per-tile arrays holds an entry other than 0. The load checks walk the
// whole map for the few entries a map holds: 16 tiles are tested at a time.
template <class T, class... Rest, class Visit>
void forEachNonZeroEntry(Visit visit, const T (&first)[MAP_TILE_COUNT], const Rest (&... rest)[MAP_TILE_COUNT]) {
    constexpr int32_t STEP = 16;
    int32_t slot = 0;
    for (; slot + STEP <= MAP_TILE_COUNT; slot += STEP) {
        constexpr auto block = std::make_integer_sequence<int32_t, STEP>{};
        if ((orOfEntries(+first, slot, block) | ... | orOfEntries(+rest, slot, block)) == 0) continue;
        for (int32_t k = slot; k < slot + STEP; ++k)
            if ((static_cast<uint32_t>(first[k]) | ... | rest[k]) != 0) visit(k);
    }
    for (; slot < MAP_TILE_COUNT; ++slot)
        if ((static_cast<uint32_t>(first[slot]) | ... | rest[slot]) != 0) visit(slot);
}

// A cell outside: off the grid, no structure on it, or no structure floor.
inline bool isOutdoorCell(int32_t cell) {
    if (!isMapCell(cell)) return true;
    return gMapGrid.structureIndex[cell] == 0 || (gMapGrid.tileFlags[cell] & TILE_STRUCTURE_FLOOR) == 0;
}
