#pragma once
// The tables by which structures lie on the map grid: the occupancy bits of
// each footprint tile by occupancy mode, the footprint entry of the
// entrance, the shapes of the surround and edge tiles beside a footprint,
// and the placement test's results and reasons.
#include <cstdint>

// Footprints are at most 20 x 20 tiles; the entrance table goes that far.
constexpr int32_t FOOTPRINT_MAX_SIZE = 20;

// The occupancy bits (TileFlag 0x8, 0x40, 0x400, 0x500) of entry i of an
// s x s footprint laid in occupancy mode 0-8; 0 for another mode.
uint32_t occupancyBits(int32_t mode, int32_t i, int32_t size);
// Whether a footprint of that mode lays walkable floor (0x8) on some tile.
bool occupancyLaysFloor(int32_t mode);
// The occupancy word of a tile after a footprint of that mode is laid on
// it: 0x8 and 0x40 give way to the pattern, 0x400 stays once set.
uint32_t occupiedFlags(uint32_t flags, uint32_t pattern);

// The footprint entry that carries the entrance mark, by footprint size
// and view rotation; 0 for sizes outside 0-20.
int32_t entranceIndex(int32_t size, int32_t rotation);

// The surround shape (1-15) of a free tile from the mask of its neighbours
// (bit 0x80 >> direction) that hold a structure drawing a surround; 0 for
// an empty mask.
int32_t surroundShapeOfMask(int32_t mask);
// The edge shape (1-15) of a free tile from the mask of its neighbours that
// are occupied or carry a surround shape; 0 for an empty mask.
int32_t edgeShapeOfMask(int32_t mask);

// The placement test's blocked values.
enum PlacementBlocked : int32_t {
    PLACEMENT_FREE = 0,
    PLACEMENT_BLOCKED = 1,
    PLACEMENT_OFF_MAP = 2,  // a tile off the map or outside the playable area: no preview
    PLACEMENT_UNPAID = 10,  // the build command: a corridor piece the player cannot pay for
};

// Reasons: the advisor phrases the interface speaks for a blocked site.
enum PlacementReason : int32_t {
    REASON_NONE = 0,
    REASON_CANNOT_AFFORD = 242,     // spoken by the interface, never set by the test
    REASON_BLOCKED = 243,           // spoken by the interface for a site blocked without a reason
    REASON_FIELD_A = 244,           // too little field A, or no emitter where one is needed
    REASON_FIELD_B = 245,           // too little field B
    REASON_ENEMY_NEAR = 302,        // another team's structure stands too close
    REASON_AREA_MARKED_1 = 383,     // area-marked tiles (one of three, at random)
    REASON_AREA_MARKED_2 = 406,
    REASON_AREA_MARKED_3 = 522,
};

// The phrase file of a reason code; null for a code that names none.
const char* placementReasonPhrase(int32_t reason);

// Who runs the placement test. The interface tests every frame while a
// structure is held on the mouse, on one machine only; a command tests on
// every machine at its due tick. Only the command's run may draw from the
// shared random table.
enum PlacementRun : int32_t {
    PLACEMENT_FOR_INTERFACE = 0,
    PLACEMENT_IN_COMMAND = 1,
};

// Sprite sets and frames of the preview marks on layer 3.
constexpr int32_t PREVIEW_MARK_SET = 0;
constexpr int32_t PREVIEW_MARK_BLOCKS = 55;  // the tile blocks the structure
constexpr int32_t PREVIEW_MARK_FREE = 62;    // it does not
constexpr int32_t PREVIEW_JOINT_SET = 132;   // the joints of placement spots
constexpr int32_t PREVIEW_CHICKEN_YARD_SET = 4;
// The frame the world draw leaves on layer 3: set 0, frame 1 shows nothing.
constexpr int32_t PREVIEW_CLEAR_FRAME = 1;

// The fog below which a tile counts as seen for the placement test.
constexpr int32_t PLACEMENT_SEEN_FOG = 226;

// The map editor's cursor mark of an editor item (frames of set 0), 0 for
// an item without marks; *oneTile tells whether it marks the tile under
// the cursor only or the brush's area.
int32_t editorItemMark(int32_t item, bool* oneTile);
