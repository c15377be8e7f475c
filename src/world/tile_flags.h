#pragma once
// The two 32-bit flag words of every tile and the masks read across the game.
#include <cstdint>

// TileFlag. Bits not listed are not used.
constexpr uint32_t TILE_FLAT_ITEM = 0x1;           // ground item of flag mode 1 (kinds 5, 6, 11)
constexpr uint32_t TILE_GOLF = 0x2;                // golf area
constexpr uint32_t TILE_PART_SPOT = 0x4;           // where attached parts and corridors join a structure
constexpr uint32_t TILE_STRUCTURE_FLOOR = 0x8;     // walkable structure tile
constexpr uint32_t TILE_EDGE_OUTER = 0x10;         // outermost tile of a row, or outside the playable area
constexpr uint32_t TILE_EDGE_INNER = 0x20;         // second tile from a row end or the playable boundary
constexpr uint32_t TILE_STRUCTURE_OPEN = 0x40;     // walkable structure tile of the second kind
constexpr uint32_t TILE_ITEM = 0x80;               // ground item of flag mode 0 or 2, or item ground
constexpr uint32_t TILE_STRUCTURE_PASSAGE = 0x100;  // passage through a solid structure (with 0x400)
constexpr uint32_t TILE_BLOCKING = 0x200;          // blocking terrain: stops walking and sight
constexpr uint32_t TILE_STRUCTURE_SOLID = 0x400;   // solid structure tile
constexpr uint32_t TILE_PLANT_LOW = 0x800;         // a plant walkers may cross
constexpr uint32_t TILE_PLANT = 0x1000;            // a plant that blocks walking
constexpr uint32_t TILE_PLANT_AREA = 0x2000;       // footprint around a blocking plant
constexpr uint32_t TILE_GROUND_1 = 0x20000;        // painted ground kind 1 (no building)
constexpr uint32_t TILE_GROUND_2 = 0x40000;        // painted ground kind 2 (no building)
constexpr uint32_t TILE_FIELD_A = 0x20000000;      // painted terrain field A
constexpr uint32_t TILE_FIELD_B = 0x40000000;      // painted terrain field B: harms units standing on it
constexpr uint32_t TILE_EMITTER = 0x80000000;      // releases fragments now and then (only on field A)

// Masks used throughout.
constexpr uint32_t TILE_OFF_MAP = 0x30;              // off the map or outside the playable area
constexpr uint32_t TILE_ANY_STRUCTURE = 0x448;       // occupied by a structure
constexpr uint32_t TILE_NOT_FREE_FOR_FOOTPRINT = 0x1678;
constexpr uint32_t TILE_BLOCKS_WALKING = 0x1630;
constexpr uint32_t TILE_NOT_FREE_FOR_PLANT = 0x600636FC;

// TileFlag2.
constexpr uint32_t TILE2_ENTRANCE = 0x4;               // entrance tile of a structure
constexpr uint32_t TILE2_ENTRANCE_ALT = 0x8;           // entrance tile of types 123 to 125
constexpr uint32_t TILE2_COVER_1 = 0x2000;             // force-field coverage shown by the placement preview
constexpr uint32_t TILE2_COVER_2 = 0x4000;
constexpr uint32_t TILE2_SURROUND = 0xF0000;           // surround shape 1-15 of a free tile beside a structure
constexpr int32_t TILE2_SURROUND_SHIFT = 16;
constexpr uint32_t TILE2_SEE_THROUGH = 0x100000;       // blocking terrain in front of a structure
constexpr uint32_t TILE2_SEE_THROUGH_NOW = 0x200000;   // hides a watched unit this frame
constexpr uint32_t TILE2_TUTORIAL_MARK = 0x1000000;    // marked by the tutorial

// The marks the view and the interface write between ticks: the simulation
// never reads them, and no save carries them.
constexpr uint32_t TILE2_VIEW_MARKS = TILE2_COVER_1 | TILE2_COVER_2 | TILE2_SEE_THROUGH_NOW;
