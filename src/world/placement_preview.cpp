// The placement preview the build mode paints every frame: red and green
// marks of a blocked site, the ghost frames of a free one, the coverage
// marks of force-field projectors, the parts' pictures; the dragged
// corridor line, and the map editor's cursor marks. The preview writes
// layer 3, the two coverage bits and the preview sprites only; the world
// draw clears them after each frame.
#include <algorithm>

#include "gfx/anim_object_def.h"
#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "net/multiplayer_manager.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_helpers.h"

using namespace structure_grid;

namespace {

constexpr int32_t TYPE_FORCE_FIELD_A = 81;
constexpr int32_t TYPE_FORCE_FIELD_B = 82;
constexpr int32_t TYPE_ZOO = 74;
constexpr int32_t TYPE_CHICKEN_FARMER = 104;
constexpr int32_t TYPE_PLANTS = 129;
constexpr int32_t TYPE_DECOR_FIRST = 130;
constexpr int32_t TYPE_DECOR_LAST = 141;
constexpr int32_t TYPE_PLANTER = 150;
constexpr int32_t ITEM_FACED = 492;
constexpr int32_t ITEM_CORRIDOR_PIECE = 442;
// Reach handed to isNearTypeOrNone for type 81; type 82 uses the 24 below.
constexpr int32_t FORCE_FIELD_A_REACH = 16;
constexpr int32_t FORCE_FIELD_B_REACH = 24;
constexpr int32_t PHASE_FIRST = 80;

// The graphics a ghost is drawn with.
struct CursorClass {
    int32_t set = 0;
    // Both frames are one above the image number, so 0 can mean that there is none. drawGhost
    // picks one of the two by animation phase and map rotation.
    int32_t frameA = 0;
    int32_t frameB = 0;
};

// Returns 0 for a missing definition, a missing action or one without frames. The added 1 keeps a
// real first image of 0 apart from that, as it comes back as 1.
int32_t firstFrameOf(const AnimationDef* def, int32_t action) {
    const AnimationAction* a = def != nullptr ? def->action(action) : nullptr;
    return a != nullptr && a->frameCount != 0 ? a->firstImage + 1 : 0;
}

// A part's cursor class, as the placement test loads the main type's.
CursorClass cursorClassOf(const StructureTypeDef& d, bool halfSize) {
    // The half-size view uses animation2, but a type that has none (0) keeps its normal animation.
    const uint32_t id = halfSize && d.animation2 != 0 ? d.animation2 : d.animation;
    const AnimationDef* def = animationDef(static_cast<int32_t>(id));
    const AnimationAction* a = def != nullptr ? def->action(0) : nullptr;
    CursorClass c;
    c.set = a != nullptr ? a->spriteSet : 0;
    c.frameA = firstFrameOf(def, 0);
    // Without frames in action 1 both phases show frameA, so the ghost stands still instead of
    // vanishing every other phase.
    c.frameB = firstFrameOf(def, 1) != 0 ? firstFrameOf(def, 1) : c.frameA;
    return c;
}

// The variant the interface keeps for the types whose look it chooses.
int32_t interfaceVariant(const MapGrid& g, int32_t type, int32_t fallback) {
    // For parts the fallback is the part's own extra value, and a negative result makes drawGhost
    // leave that part out.
    if (type == TYPE_ZOO) return g.variantChoice74;
    if (type == TYPE_PLANTS) return g.variantChoice129;
    if (type >= TYPE_DECOR_FIRST && type <= TYPE_DECOR_LAST) return g.variantChoice130To141;
    if (type == TYPE_PLANTER) return g.variantChoice150;
    return fallback;
}

// Does no range check, so each caller must rule out bad slots first. A tile holds one layer 3
// entry and the last write wins, which makes the drawing order in the callers matter.
void markLayer3(MapGrid& g, int32_t slot, int32_t set, int32_t frame) {
    g.spriteLayers[3].set[slot] = static_cast<uint8_t>(set);
    g.spriteLayers[3].frame[slot] = static_cast<uint16_t>(frame);
}

}  // namespace

// The red and green marks of a blocked site over one tested square.
static void markTestedSquare(MapGrid& g, int32_t player, int32_t x, int32_t y, int32_t type, int32_t size,
                             bool surround) {
    // With a surround the square grows by one tile on each side: size 3 at x 10 tests 5 columns, 9
    // to 13.
    const int32_t side = surround ? size + 2 : size;
    const int32_t ox = surround ? x - 1 : x;
    const int32_t oy = surround ? y - 1 : y;
    for (int32_t dy = 0; dy < side; ++dy) {
        for (int32_t dx = 0; dx < side; ++dx) {
            const int32_t t = tileSlot(ox + dx, oy + dy);
            // Tiles under a solid structure get no mark, neither red nor green.
            if (t < 0 || (g.tileFlags[t] & TILE_STRUCTURE_SOLID) != 0) continue;
            const bool border = surround && (dx == 0 || dy == 0 || dx == side - 1 || dy == side - 1);
            // The last argument tells the placement check that the tile belongs to the surrounding
            // ring, not to the footprint itself.
            const bool blocks = g.checkPlacementTile(t, player, type, border ? 1 : 0) != 0;
            markLayer3(g, t, PREVIEW_MARK_SET, blocks ? PREVIEW_MARK_BLOCKS : PREVIEW_MARK_FREE);
        }
    }
}

static void markBlockedSpots(MapGrid& g, int32_t player, const StructureTypeDef& d, int32_t type, int32_t x,
                             int32_t y) {
    forEachPlacementSpot(d, [&](int32_t dx, int32_t dy) {
        const int32_t t = tileSlot(x + dx, y + dy);
        if (t < 0 || (g.tileFlags[t] & TILE_STRUCTURE_SOLID) != 0) return;
        // The type goes in negated here, which sets a placement spot apart from the footprint
        // tiles that markTestedSquare tests with the positive type.
        const bool blocks = g.checkPlacementTile(t, player, -type, 0) != 0;
        markLayer3(g, t, PREVIEW_MARK_SET, blocks ? PREVIEW_MARK_BLOCKS : PREVIEW_MARK_FREE);
    });
}

// The ghost of one structure of the group: its frames, its parts'
// pictures and the joints of its placement spots.
static void drawGhost(MapGrid& g, const StructureTypeDef& d, int32_t type, const CursorClass& c, int32_t x,
                      int32_t y, int32_t size, int32_t item, uint32_t coverBit) {
    const bool turned = g.rotation == MAP_ROTATION_2 || g.rotation == MAP_ROTATION_6;
    const bool firstPhase = g.animationPhase == PHASE_FIRST;
    // Rotations 2 and 6 swap the two frames: the first phase then shows frameB and the other
    // phases frameA.
    const int32_t base = (turned ? !firstPhase : firstPhase) ? c.frameA : c.frameB;
    int32_t variant = 0;
    // Each facing takes four frames. The double modulo brings negative facings into 0-7: -3
    // becomes 5, which gives variant 20.
    if (item == ITEM_FACED) variant = 4 * (((g.editorFacing % 8) + 8) % 8);
    if (type == TYPE_PLANTS) variant += g.variantChoice129;
    const int32_t column = rotationColumn(g.rotation);
    // Off-map tiles are skipped, so a ghost may hang over the edge. The coverage bit is set with
    // the frame, and a coverBit of 0 changes nothing.
    auto paint = [&](int32_t t, int32_t set, int32_t frame) {
        if (t < 0) return;
        markLayer3(g, t, set, frame);
        g.tileFlags2[t] |= coverBit;
    };
    if (size == FOOTPRINT_MAX_SIZE) {
        if (type == TYPE_CHICKEN_FARMER) {
            // The yard goes down over the whole footprint first; the 5 x 5 building painted after
            // it replaces the yard frames on its own tiles.
            for (int32_t dy = 0; dy < size; ++dy) {
                for (int32_t dx = 0; dx < size; ++dx) paint(tileSlot(x + dx, y + dy), PREVIEW_CHICKEN_YARD_SET, 1);
            }
            // A facing is 400 frames apart here, so facing 2 starts 800 frames further on.
            const int32_t facing = 400 * (((g.editorFacing % 8) + 8) % 8);
            for (int32_t i = 0; i < 25; ++i) {
                const SquareEntry& e = g.squareEntry(i, 5);
                paint(tileSlot(x + e.dx, y + e.dy), c.set, base + variant + facing + e.order[column]);
            }
        } else {
            // The 10 x 10 picture is repeated four times, ten tiles apart in x and y, with the
            // same frame in each copy.
            for (int32_t i = 0; i < 100; ++i) {
                const SquareEntry& e = g.squareEntry(i, 10);
                const int32_t frame = base + variant + e.order[column];
                paint(tileSlot(x + e.dx, y + e.dy), c.set, frame);
                paint(tileSlot(x + e.dx + 10, y + e.dy), c.set, frame);
                paint(tileSlot(x + e.dx, y + e.dy + 10), c.set, frame);
                paint(tileSlot(x + e.dx + 10, y + e.dy + 10), c.set, frame);
            }
        }
    } else {
        // The entry gives the tile offset and, for the current rotation's column, which piece of
        // the picture belongs there.
        for (int32_t i = 0; i < size * size; ++i) {
            const SquareEntry& e = g.squareEntry(i, size);
            paint(tileSlot(x + e.dx, y + e.dy), c.set, base + variant + e.order[column]);
        }
    }
    for (const StructurePartEntry& p : d.parts) {
        if (p.def <= 0) continue;
        const int32_t action = interfaceVariant(g, type, p.extra);
        if (action >= 0) g.addPreviewSprite(p.def, action, x + p.dx, y + p.dy, p.facing);
    }
    // Joints are written last so that they replace a ghost frame on the same tile. The low three
    // bits of the tile variant choose frames 1 to 8: variant 11 gives 3, so frame 4.
    forEachPlacementSpot(d, [&](int32_t dx, int32_t dy) {
        const int32_t t = tileSlot(x + dx, y + dy);
        if (t >= 0) markLayer3(g, t, PREVIEW_JOINT_SET, (g.tileVariant[t] & 7) + 1);
    });
}

// Works from the result in placementBlocked, so the placement test for this spot must run before
// it. An item of 0 means the type is taken from placementType.
void MapGrid::showPlacementPreview(int32_t x, int32_t y, int32_t item, int32_t size) {
    if (placementBlocked == PLACEMENT_OFF_MAP) return;
    const int32_t type = item != 0 ? itemIdToStructureType(item) : placementType;
    const StructureTypeDef* d = structureTypeDef(type);
    if (d == nullptr) return;
    // The group's parts are shown where a build would put them down.
    const bool parts = d->isAllowedForPlayer(placementPlayer) != 0;
    // The clamp keeps a bad count from reading past the group array. The loops over it start at 1
    // because the main structure is drawn separately.
    const int32_t members = std::clamp<int32_t>(d->groupCount, 0, STRUCTURE_GROUP_ENTRIES);
    if (placementBlocked != PLACEMENT_FREE) {
        const int32_t local = gMultiplayerManager.localPlayer;
        markTestedSquare(*this, local, x, y, type, size, d->hasSurround != 0);
        for (int32_t k = 1; parts && k < members; ++k) {
            const StructureGroupEntry& e = d->group[k];
            if (const StructureTypeDef* p = structureTypeDef(e.type))
                markTestedSquare(*this, local, x + e.dx, y + e.dy, e.type, footprintOf(*p), p->hasSurround != 0);
        }
        // Runs after the squares so that the result for a placement spot overrides the mark a
        // square left on the same tile.
        markBlockedSpots(*this, local, *d, type, x, y);
        return;
    }
    uint32_t coverBit = 0;
    if (type == TYPE_FORCE_FIELD_A || type == TYPE_FORCE_FIELD_B) {
        const int32_t reach = type == TYPE_FORCE_FIELD_A ? FORCE_FIELD_A_REACH : FORCE_FIELD_B_REACH;
        // The second coverage bit is used when the manager finds a match within reach, the first
        // otherwise. The choice is made once, at the main structure's position, and shared by the
        // whole group.
        const int32_t mark = gStructureManager.isNearTypeOrNone(placementPlayer, x, y, reach, type) != 0 ? 2 : 1;
        coverBit = mark == 1 ? TILE2_COVER_1 : TILE2_COVER_2;
    }
    const bool half = gMapView.halfSize != 0;
    const CursorClass main{half ? altCursorSet : cursorSet, half ? altCursorFrameA : cursorFrameA,
                           half ? altCursorFrameB : cursorFrameB};
    drawGhost(*this, *d, type, main, x, y, size, item, coverBit);
    for (int32_t k = 1; parts && k < members; ++k) {
        const StructureGroupEntry& e = d->group[k];
        const StructureTypeDef* p = structureTypeDef(e.type);
        if (p == nullptr) continue;
        // Members get item 0, so the facing variant of ITEM_FACED applies to the main structure
        // only.
        drawGhost(*this, *p, e.type, cursorClassOf(*p, half), x + e.dx, y + e.dy, footprintOf(*p), 0, coverBit);
    }
}

// Returns the entry's number, or 0 when the table is full, the tile is off the map or the
// definition is unknown. Numbers start at 1 because 0 ends a tile's chain.
int32_t MapGrid::addPreviewSprite(int32_t definition, int32_t action, int32_t x, int32_t y, int32_t facing) {
    if (previewSpriteCount >= PREVIEW_SPRITE_SLOTS) return 0;
    const int32_t t = tileSlot(x, y);
    const AnimObjectDef* def = animObjectDef(definition);
    if (t < 0 || def == nullptr) return 0;
    // A throwaway sprite works out the sets and the image for this action and facing; only the
    // results are kept.
    AnimatedSprite scratch{};
    scratch.bind(def->animation);
    scratch.setProperty(PROP_ACTION, action);
    scratch.setProperty(PROP_FACING, facing);
    const int32_t n = ++previewSpriteCount;
    PreviewSprite& e = previewSprites[n];
    e.spriteSet = static_cast<uint16_t>(scratch.spriteSet);
    e.maskSet = static_cast<uint16_t>(scratch.alphaSet);
    const int32_t image = static_cast<int32_t>(scratch.image);
    // The sign carries the mirroring: image 37 drawn mirrored is stored as -37.
    e.image = static_cast<int16_t>(scratch.mirrored != 0 ? -image : image);
    e.offsetX = def->drawOffsetX;
    e.offsetY = def->drawOffsetY;
    // Entries are reused each frame, so an old link must be cleared or the chain would run on into
    // unrelated pictures.
    e.next = 0;
    if (previewSpriteHead[t] == 0) {
        previewSpriteHead[t] = static_cast<uint16_t>(n);
        return n;
    }
    // Entries only ever link to later ones, so the walk ends.
    int32_t last = previewSpriteHead[t];
    // Finds the end of the chain: with 2 linked to 5 and 5 to 0, a new entry 9 is hung on 5. A
    // link that does not go forward also stops the walk.
    for (int32_t guard = 0; guard < PREVIEW_SPRITE_SLOTS; ++guard) {
        const int32_t next = last >= 1 && last <= PREVIEW_SPRITE_SLOTS ? previewSprites[last].next : 0;
        if (next == 0 || next <= last) break;
        last = next;
    }
    if (last >= 1 && last <= PREVIEW_SPRITE_SLOTS && last != n) previewSprites[last].next = static_cast<uint16_t>(n);
    return n;
}

// corridorLineSteps stays 0 when either end is off the map; otherwise it counts blocked tiles too.
void MapGrid::previewCorridorLine(int32_t player, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    corridorLineSteps = 0;
    if (MapView::isOnMap(x0, y0) == 0 || MapView::isOnMap(x1, y1) == 0) return;
    int32_t x = x0;
    int32_t y = y0;
    // Moves diagonally until one axis matches, then straight. From (0,0) to (3,1) it tests (0,0),
    // (1,1) and (2,1) and stops on reaching the end. Testing the condition last gives equal ends
    // one step.
    do {
        ++corridorLineSteps;
        // Must come directly before the preview call, which reads the placementBlocked this test
        // leaves. Blocked tiles of the line get no marks.
        testStructurePlacement(player, x, y, ITEM_CORRIDOR_PIECE, 0, 1, 1, PLACEMENT_FOR_INTERFACE);
        if (placementBlocked == PLACEMENT_FREE) showPlacementPreview(x, y, ITEM_CORRIDOR_PIECE, 1);
        if (x != x1) x += x1 > x ? 1 : -1;
        if (y != y1) y += y1 > y ? 1 : -1;
    } while (x != x1 || y != y1);
}

void MapGrid::testEditorItemPlacement(int32_t x, int32_t y, int32_t item) {
    placementBlocked = PLACEMENT_BLOCKED;
    bool oneTile = false;
    const int32_t mark = editorItemMark(item, &oneTile);
    const int32_t start = tileSlot(x, y);
    if (mark == 0 || start < 0) return;
    // The clamp keeps the brush radius within the indices 0-7 used for AREA_COUNT.
    const int32_t radius = std::clamp<int32_t>(editorBrushRadius, 0, 7);
    const int32_t count = oneTile ? 1 : AREA_COUNT[radius];
    for (int32_t n = 0; n < count; ++n) {
        // Slot and row start again from the centre for every n, since stepToNthTile moves them
        // through the pointers.
        int32_t slot = start;
        int32_t row = y;
        stepToNthTile(1, n, &slot, &row, start, y);
        if (slot <= 0 || slot >= MAP_TILE_COUNT) continue;
        markLayer3(*this, slot, PREVIEW_MARK_SET, mark);
    }
}

void MapGrid::clearPreviewTile(int32_t slot) {
    if (slot < 0 || slot >= MAP_TILE_COUNT) return;
    markLayer3(*this, slot, PREVIEW_MARK_SET, PREVIEW_CLEAR_FRAME);
    // Detaches the tile's chain without touching the entries, which endPreviewFrame releases.
    previewSpriteHead[slot] = 0;
    tileFlags2[slot] &= ~(TILE2_COVER_1 | TILE2_COVER_2);
}

// Only the count is reset, and new entries overwrite the old from 1 up. Tile heads have to be
// cleared through clearPreviewTile as well, or they would point at entries that now belong to
// other tiles.
void MapGrid::endPreviewFrame() { previewSpriteCount = 0; }
