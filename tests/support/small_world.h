#pragma once
// A small world for simulation tests, built in a few lines: a fresh map
// grid with its row ends and playable size, the view's tables over it, tile
// flags laid over squares or diamonds of tiles, field A and its emitters,
// sight stamped into a player's fog, open ground, peeps and robots placed by
// kind, lines of flies, structure records laid straight into the grid, and
// structures placed through the map grid's placement, by build item with
// their placement group (the definitions must be built) or by type. Later
// work adds plants, ground items and the real world reset.
//
//   support::SmallWorld world(400);
//   world.flagSquare(250, 250, 3, TILE_BLOCKING).flagDiamond(240, 260, 2, TILE_FIELD_A);
//   world.paintEmitters(200, 200, 2, 35).stampSight(2, 201, 201, 0);
//   const int32_t colonist = world.placePeep(1, 245, 245);
//   const int32_t pad = world.build(9, 1, 240, 240);
//   world.setPartAction(pad, 0, 1);
//   int32_t bar = 0;
//   world.placeStructure(200, 200, support::TEST_TYPE_A, 1, &bar);
//   world.flyLine(21, 5, 250, 250);  // five wasps standing in a row
//   const int32_t bamboo = world.placePlant(VEG_BAMBOO, 230, 230);
#include <cstdint>
#include <vector>

struct AnimObject;
struct StructureRecord;

namespace support {

class SmallWorld {
public:
    // Resets the grid, the view, the path finder, the structures and the
    // players and the fly pool, leaves every fog map unseen, marks the row
    // ends, sets the playable size (500, 400, 300, 200, 160 or 100) and builds
    // the view's tables over the flags.
    explicit SmallWorld(int32_t playableSize = 500);
    // The world as the game makes a new map: the world reset (random tile
    // variants, plain ground, passable open ground), then the map start
    // with the playable size, which runs one world tick.
    struct StartedMap {};
    SmallWorld(StartedMap, int32_t playableSize = 500);

    // ORs flags into every tile of the size x size square whose top-left
    // tile is (x, y), or of the diamond |dx| + |dy| <= radius around (x, y);
    // tiles off the diamond map are left out. Flags with a 0x30 bit take
    // their tiles off the view's on-map table as well.
    SmallWorld& flagSquare(int32_t x, int32_t y, int32_t size, uint32_t flags);
    SmallWorld& flagDiamond(int32_t x, int32_t y, int32_t radius, uint32_t flags);
    // The same for TileFlag2.
    SmallWorld& flag2Square(int32_t x, int32_t y, int32_t size, uint32_t flags);

    // Every tile seen by a player (1-4), or by all four with 0.
    SmallWorld& seeAll(int32_t player = 0);

    // Places a structure of a type (with its parts) at (x, y) for an owner
    // through the map grid's placement, its footprint the definition's;
    // the main structure's slot goes to *slot (0 when nothing was placed).
    SmallWorld& placeStructure(int32_t x, int32_t y, int32_t type, int32_t owner, int32_t* slot = nullptr);

    // Field A over the square; with emitters, every tile of it also emits,
    // its tile variant is `variant`, and the grid collects its emitters.
    SmallWorld& paintFieldA(int32_t x, int32_t y, int32_t size);
    SmallWorld& paintEmitters(int32_t x, int32_t y, int32_t size, uint16_t variant);
    // Terrain painted as the map editor paints it, through the grid's
    // brushes over the first AREA_COUNT[radius] tiles of the walk from
    // (x, y): a kind (TILE_ITEM, TILE_GROUND_1, TILE_GROUND_2, TILE_FIELD_A,
    // TILE_FIELD_B, TILE_EMITTER, or 0 with a ground-detail value 2, 16, 32
    // or 64), blocking terrain, or the clear brush.
    SmallWorld& paintTerrain(int32_t x, int32_t y, int32_t radius, uint32_t kind, int32_t value = 0);
    SmallWorld& paintBlocking(int32_t x, int32_t y, int32_t radius);
    SmallWorld& clearTerrain(int32_t x, int32_t y, int32_t radius);
    // Sight stamp n at (x, y) into the player's fog (player 0: all four).
    SmallWorld& stampSight(int32_t player, int32_t x, int32_t y, int32_t n);
    // A live structure record of the type in the slot with its definition's
    // hit points (the definitions are built if need be), its footprint over
    // the grid's structure index with 0x400; the main structure of its own
    // group.
    SmallWorld& putStructure(int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y);

    // Open ground over the square: every tile may be stepped from in all
    // eight directions and lies in the movement zone (what the path finder
    // gives open ground).
    SmallWorld& walkableSquare(int32_t x, int32_t y, int32_t size, uint16_t zone = 1);

    // A peep or robot of a kind standing on tile (x, y) for the owner (0
    // unowned), made by the peep manager; its slot, 0 when refused.
    static int32_t placePeep(int32_t kind, int32_t x, int32_t y, int32_t owner = 1);
    static int32_t placeRobot(int32_t kind, int32_t x, int32_t y, int32_t owner = 1);

    // A line of `count` flies of a type, created standing through the fly
    // pool from tile (x, y) eastward, one on each tile's centre at height z
    // (the fly types are built first when they are not). lastFlies() holds
    // their slots, 0 for one the pool refused.
    SmallWorld& flyLine(int32_t type, int32_t count, int32_t x, int32_t y, int32_t z = 8, int32_t owner = 1);
    const std::vector<int32_t>& lastFlies() const { return lastFlies_; }

    // A plant of a vegetation kind on tile (x, y), placed as the placing
    // command does (at the kind's initial stage), or a ground item of a
    // kind over its square with its parameter; the index, 0 when refused.
    // The kinds and their animations are built first when they are not.
    static int32_t placePlant(int32_t kind, int32_t x, int32_t y);
    static int32_t placeGroundItem(int32_t kind, int32_t x, int32_t y, int32_t parameter = 0);

    // The slot of tile (x, y), and its TileFlag word.
    static int32_t slot(int32_t x, int32_t y);
    static uint32_t& flags(int32_t x, int32_t y);

    // ---- Structures -----------------------------------------------------------
    // The type's placement group for the owner at (x, y) through the map
    // grid's placement, main structure first; the main slot, 0 when refused.
    // The types a build item does not name (132, 135, 136, 140 and the
    // tests' own) go straight to the grid's placement.
    static int32_t build(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t placementArg = 0);
    // One placement of every defined type, packed in rows over the playable
    // map without overlapping, each owned by ownerOf(type); the main slots.
    // The corridor is laid only where its owner sees the ground.
    static std::vector<int32_t> buildEveryType(int32_t (*ownerOf)(int32_t type));
    // The record alone (createStructure), with the type's footprint; 0 when
    // refused.
    static int32_t create(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t placementArg = 0);
    static StructureRecord& structure(int32_t slot);
    // Member k of a structure's placement group (its link k).
    static int32_t member(int32_t slot, int32_t k);
    // Part k of a structure; the part must exist.
    static AnimObject& part(int32_t slot, int32_t k);
    static void setPartAction(int32_t slot, int32_t k, int32_t action);
    static void setPartFrame(int32_t slot, int32_t k, int32_t frame);
    // The part's current action has run through.
    static void setPartEnded(int32_t slot, int32_t k);
    static void setPartOccupants(int32_t slot, int32_t k, int32_t user, int32_t secondUser = 0);

private:
    SmallWorld& flagTile(int32_t x, int32_t y, uint32_t flags, bool second);
    void refreshOnMap(uint32_t flags);

    std::vector<int32_t> lastFlies_;
};

}  // namespace support
