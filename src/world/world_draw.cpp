// The world draw: once a frame, the visible part of the map into the back
// buffer. Terrain goes through the tile cache; everything that stands on it
// or flies over it goes through the draw list, in two passes split by
// height, and the mouse pixel is watched to pick what it points at.
#include <algorithm>
#include <cstring>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "content/animation_scripts.h"
#include "content/shake_table.h"
#include "content/sprite_set_names.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object_def.h"
#include "gfx/animation_defs.h"
#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/tile_cache.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t HALF_SIZE_START_COLUMN = 4;
constexpr int32_t EXTRA_ROWS = 42;
// Two screen rows, one even and one odd, advance the screen table by 250 + 251 = 501 entries.
constexpr int32_t ROW_PAIR = 501;
constexpr int32_t EVEN_ROW_LENGTH = 250;
constexpr int32_t ODD_ROW_LENGTH = 251;
constexpr int32_t TILE_LIFT = 8;
// How far ahead along its row the walk asks for a tile's words.
constexpr int32_t PREFETCH_TILES = 4;
// The pass that draws the terrain is the one whose height window holds it.
constexpr int32_t GROUND_HEIGHT = 8;
// Upper end of the second pass's height window; a fly at or above it is not queued by height.
constexpr int32_t TOP_HEIGHT = 100000;

// Tile keys pack the sprite set above bit 16 and the image, counted from 0, below: this one is set
// 21, image 320.
constexpr int32_t OFF_MAP_KEY = 0x150140;
constexpr int32_t AREA_MARK_KEYS[4] = {0x15013f, 0x150141, 0x150142, 0x150143};
constexpr int32_t AREA_MARK_TOOL_FIRST = 520;
constexpr int32_t AREA_MARK_TOOL_LAST = 524;
constexpr int32_t STATE_EDITOR = 12;
// A mark key up to this value has set 0: it leaves the ground's key alone and picks an image of
// the fog sprite instead. A greater key names a set and replaces the ground.
constexpr int32_t PLAIN_MARK_LAST = 0xffff;
constexpr uint32_t TILE_MARKED_GROUND = 0x80000000;
constexpr int32_t TERRAIN_SET_STONES = 39;
constexpr int32_t TERRAIN_SET_GROUND = 255;
constexpr int32_t FOG_SET = 304;
constexpr int32_t TUTORIAL_MARKER_SET = SET_TUTORIAL_MARKERS;
constexpr int32_t TUTORIAL_SECTION = 229;
constexpr int32_t CURSOR_BASE_SET = SET_MAP_CURSOR_BASE;
constexpr int32_t CURSOR_BASE_MASK = SET_MAP_CURSOR_BASE_MASK;
constexpr int32_t CURSOR_TOP_SET = SET_MAP_CURSOR_TOP;
constexpr int32_t CURSOR_TOP_MASK = SET_MAP_CURSOR_TOP_MASK;
constexpr int32_t TYPE_LIGHT = 97;
constexpr int32_t TYPE_FARM = 104;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t FLY_TYPE_LOW_SHADOW = 75;
constexpr int32_t FLY_TYPE_CRAFT = 5;
constexpr int32_t FLY_TYPE_GROUND = 66;
constexpr int32_t PEEP_KIND_NOT_PICKED = 297;
// Part darkness steps.
constexpr int32_t PART_UNLINKED = 21;
constexpr int32_t PART_UNPOWERED = 20;
constexpr int32_t PART_OFF_NETWORK = 24;
constexpr int32_t SUBSTATE_STATE16_HIDDEN = 60;
constexpr int32_t SUBSTATE_STATE16_ALT_HIDDEN = 62;
constexpr int32_t PEEP_ACTIVITY_SOCIAL_A = 10100;
constexpr int32_t PEEP_ACTIVITY_SOCIAL_B = 10101;
constexpr int16_t RELATIONSHIP_ICON_FRAMES = 20;

// Whether a structure is switched on in the draw's eyes.
bool operating(const StructureRecord& s) { return s.operating != 0; }

// The unit lists and part chains come from saved games: every walk is
// bounded by the records there are.
template <class Next>
void walkList(int32_t first, int32_t limit, Next next) {
    // The callback returns the following index, and 0 or less ends the walk, so a callback can
    // also return 0 to stop early.
    for (int32_t i = first, steps = 0; i > 0 && steps < limit; ++steps) i = next(i);
}

// Draws one frame and is then thrown away. setUp turns the scroll into a start index and column
// limits, stores them in visibleArea and clears the picks; runPass walks those tiles twice, each
// time filling the draw list and flushing it; afterPasses draws what lies above the map and
// settles the picks. Within a tile, the terrain comes first and may change the shade that the
// things standing there receive. The members hold the state of the current pass and tile, so the
// order of these steps is fixed.
class WorldWalker {
public:
    explicit WorldWalker(MapView& view) : v_(view), g_(gMapGrid) {}

    void run();

private:
    void setUp();
    void runPass(int32_t pass);
    void prefetchTile(int32_t slot, int32_t cell) const;
    void drawTile(int32_t slot, int32_t r, bool inner);
    void drawTerrain(int32_t slot, int32_t r, bool inner, int32_t d, int32_t& s);
    void queueParts(int32_t slot, int32_t r, int32_t s, int32_t structure);
    void queueVegetation(int32_t slot, int32_t r, int32_t s, int32_t veg);
    void queuePart(const AnimObject& part, int32_t slot, int32_t r, int32_t s, int32_t darkness, int32_t* x,
                   int32_t* y, const AnimObjectDef** def);
    void queueFlies(int32_t slot, int32_t s);
    void afterPasses();
    void findUnlistedPeeps();
    void showRelationshipOfPickedPeep();
    void drawRangeRings();
    // MapView::screenSlotAt with the table of the frame's rotation.
    int32_t slotAt(int64_t index) const {
        // The table can be read a little before its start and past its end, so a walk over the
        // map's edge still finds entries. Anything further out gives slot 0.
        return index < -SCREEN_TABLE_LEAD || index >= MAP_TILE_COUNT + SCREEN_TABLE_TAIL ? 0 : screenTable_[index];
    }

    MapView& v_;
    MapGrid& g_;
    MapRotation rotation_ = MAP_ROTATION_0;
    const int32_t* screenTable_ = nullptr;
    const uint8_t* fog_ = nullptr;
    int32_t pass_ = 0;
    int32_t heightLow_ = 0;
    int32_t heightHigh_ = 0;
    bool terrainPass_ = false;
    int32_t scrollColumn_ = 0;
    int32_t firstRow_ = 0;
    int32_t penX_ = 0;
    int32_t penY_ = 0;
    // The tile cache's cell of the tile being drawn.
    int32_t cell_ = -1;
    // Peeps a full cell left out of its list: drawn at their tile all the same.
    int16_t unlisted_[PEEP_SLOTS] = {};
    int32_t unlistedCount_ = 0;
};

void WorldWalker::run() {
    setUp();
    for (int32_t pass = 0; pass < 2; ++pass) runPass(pass);
    afterPasses();
}

void WorldWalker::setUp() {
    v_.advanceClocks();
    // Cleared here and set again by draws whose image depends on the clock, such as timed icons
    // and tutorial marks.
    v_.clockedImagesDrawn = 0;
    const int32_t hs = v_.halfSize != 0 ? HALF_SIZE_START_COLUMN : 0;
    int32_t evenLimit = v_.visibleColumns + 4;
    // Odd rows start half a tile further left and so need one column more to reach the same right
    // edge.
    int32_t oddLimit = v_.visibleColumns + 5;
    const int32_t endRow = v_.visibleRows + EXTRA_ROWS;
    // Half size skips the first four columns, and 32 * 4 moves the pen along by the same distance.
    int32_t firstColumnX = 32 * hs + 70;
    if (gGameSession.quakeCounter != 0) firstColumnX += shakeOffset(gGameSession.quakeCounter);
    rotation_ = isMapRotation(g_.rotation) ? g_.rotation : MAP_ROTATION_0;
    screenTable_ = v_.screenSlots(rotation_);

    int32_t scrollX = v_.scrollX;
    if (scrollX < 0) {
        // Division rounds towards zero, so a negative scroll is first raised by whole columns. For
        // -40, k is 39 / 32 + 1 = 2: the scroll becomes 24, the pen starts 64 pixels further
        // right, and each row loses two columns.
        const int32_t k = (-1 - scrollX) / 32 + 1;
        scrollX += 32 * k;
        firstColumnX += 32 * k;
        evenLimit -= k;
        oddLimit -= k;
    }
    const int32_t scrollColumn = scrollX / 32;
    // A row pair is 16 pixels high, and the walk begins two columns left of the view. With scrollY
    // 160 and scrollX 320 the index is 10 * 501 + 10 - 2 = 5018.
    const int32_t startIndex = (v_.scrollY / 16) * ROW_PAIR + scrollColumn - 2;
    // Clearing the low bit keeps the row even and in step with the start index: a scrollY of 168
    // gives 21, cut to 20, which is twice the 10 row pairs counted above.
    const int32_t firstRow = (v_.scrollY / 8) & ~1;
    v_.firstColumnX = firstColumnX;

    // The reference tile near the view's centre, turned with the view.
    int32_t rx = 0;
    int32_t ry = 0;
    // Adding 2 takes back the margin, so the reference is measured from the first column of the
    // view itself.
    MapView::slotToTile(slotAt(startIndex + 2), &rx, &ry);
    const int32_t ox = v_.referenceOffsetX;
    const int32_t oy = v_.referenceOffsetY;
    // The offsets are given in the view's directions; each rotation swaps or negates them to get
    // map directions.
    switch (rotation_) {
    case MAP_ROTATION_6: rx += oy; ry -= ox; break;
    case MAP_ROTATION_4: rx -= ox; ry -= oy; break;
    case MAP_ROTATION_2: rx -= oy; ry += ox; break;
    default: rx += ox; ry += oy; break;
    }
    v_.referenceX = rx;
    v_.referenceY = ry;

    GfxManager& gfx = gGfxManager;
    gfx.halfScale = v_.halfSize;
    const int32_t screenHeight = gDisplay.modeHeight;
    // At half size the world is drawn at full scale over twice the height, so the clip has to grow
    // with it.
    gfx.setBackBufferClipRows(0, v_.halfSize != 0 ? 2 * screenHeight + 32 : screenHeight + 32);
    gfx.setScreenClip(0, 0, BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS);

    const TargetSurface back = gfx.backBufferSurface();
    const int32_t px = v_.screenOriginX + gMouseInput.x;
    const int32_t py = v_.screenOriginY + gMouseInput.y;
    // The pitch is in bytes and a pixel takes two, hence the halving. With the mouse outside the
    // buffer the pointer is null, and the tiles skip the pixel test.
    v_.pickPixel = back.pixels != nullptr && px >= 0 && px < back.width && py >= 0 && py < back.height
                       ? back.pixels + static_cast<ptrdiff_t>(py) * (back.pitch / 2) + px
                       : nullptr;
    v_.pickedStructure = 0;
    v_.pickedVegetation = 0;
    v_.pickedPeep = 0;
    v_.pickedAnimObject = 0;
    v_.socialIconPeep = 0;
    v_.clickStructure = 0;
    v_.socialIconText = 0;
    v_.iconHint = 0;
    // Last frame's hover has to be saved before it is cleared on the next line; in the other order
    // it would be lost.
    v_.stickyPeep = v_.hoverPeep;
    v_.hoverPeep = 0;
    gfx.target = TARGET_BACK_BUFFER;

    for (int32_t p = 1; p < PEEP_SLOTS; ++p) {
        // The screen box: where the sprite went and its width and height.
        if (PeepRecord* peep = gPeepManager.peepInSlot(p)) {
            peep->screenX = 0;
            peep->screenY = 0;
            peep->drawListWords[0] = 0;
            peep->drawListWords[1] = 0;
        }
    }
    // A structure whose own tile is not reached in this draw keeps 0, 0; drawTerrain fills in the
    // others.
    for (StructureRecord& s : gStructureManager.records) {
        if (s.state == 0) continue;
        s.screenX = 0;
        s.screenY = 0;
    }

    // The passes read their limits from here, and resetVisibleLightAndMarks later repeats the same
    // walk from it. A limit changed in one place only would leave tiles with old light.
    VisibleArea& a = v_.visibleArea;
    a.valid = 1;
    a.endRow = endRow;
    a.startIndex = startIndex;
    a.scrollColumn = scrollColumn;
    a.firstRow = firstRow;
    a.evenColumnLimit = evenLimit;
    a.oddColumnLimit = oddLimit;
    a.firstColumnX = firstColumnX;
    a.startColumn = hs;
    a.rotation = rotation_;
    // The local player's fog, as the view shows it.
    fog_ = g_.viewedFog();
    findUnlistedPeeps();
}

void WorldWalker::findUnlistedPeeps() {
    unlistedCount_ = 0;
    for (int32_t p = 1; p < PEEP_SLOTS; ++p) {
        const PeepRecord* peep = gPeepManager.peepInSlot(p);
        if (peep == nullptr || peep->hidden != 0 || peep->concealed != 0) continue;
        if (peep->cell <= 0 || peep->cell >= MAP_TILE_COUNT) continue;
        bool listed = false;
        // Looks for the peep in the list of its own cell. The callback returns 0 once it is found
        // or a record is missing, and CELL_LIST_MOST bounds the rest.
        walkList(g_.peepCellHead[peep->cell], CELL_LIST_MOST, [&](int32_t q) {
            if (q == p) listed = true;
            const PeepRecord* r = gPeepManager.peepInSlot(q);
            return listed || r == nullptr ? 0 : static_cast<int32_t>(r->nextInCell);
        });
        // Each peep slot is tried once, so the array of PEEP_SLOTS entries cannot overflow.
        if (!listed) unlisted_[unlistedCount_++] = static_cast<int16_t>(p);
    }
}

void WorldWalker::runPass(int32_t pass) {
    v_.clearDrawList();
    const VisibleArea& a = v_.visibleArea;
    pass_ = pass;
    // The two windows meet at interfaceResetWord and are open at the top, so a height equal to it
    // belongs to the second pass alone.
    heightLow_ = pass == 0 ? 0 : g_.interfaceResetWord;
    heightHigh_ = pass == 0 ? g_.interfaceResetWord : TOP_HEIGHT;
    // Holds in exactly one of the two passes: a split of 20 puts the terrain in the first, a split
    // of 8 or less in the second.
    terrainPass_ = GROUND_HEIGHT >= heightLow_ && GROUND_HEIGHT < heightHigh_;
    scrollColumn_ = a.scrollColumn;
    firstRow_ = a.firstRow;
    int64_t index = a.startIndex;
    penY_ = 8;
    const int32_t hs = a.startColumn;
    for (int32_t r = 0; r < a.endRow; ++r) {
        gDrawState.drawRow = r;
        // Rows below the view are walked as well, for what stands there and reaches up into it,
        // but the walk stops once this probe tile is off the map. resetVisibleLightAndMarks makes
        // the same test and has to stay in step.
        if (r >= v_.visibleRows && (g_.tileFlags[slotAt(index + 6 + hs)] & TILE_OFF_MAP) != 0) break;
        const bool even = r % 2 == 0;
        const int32_t limit = even ? a.evenColumnLimit : a.oddColumnLimit;
        // Even rows sit 16 pixels, half a tile, to the right of odd ones, which gives the diamond
        // pattern.
        penX_ = even ? a.firstColumnX + 16 : a.firstColumnX;
        cell_ = gTileCache.cellOf(hs + scrollColumn_, r + firstRow_);
        int32_t aheadCell = gTileCache.cellOf(hs + PREFETCH_TILES + scrollColumn_, r + firstRow_);
        for (int32_t c = hs; c < limit; ++c) {
            prefetchTile(slotAt(index + c + PREFETCH_TILES), aheadCell);
            // Tiles in the side margins are not inner: their ground is left out, but peeps, plants
            // and parts on them are still queued, since these can extend into the view.
            drawTile(slotAt(index + c), r, c >= 2 && c < limit - 6);
            penX_ += 32;
            cell_ = gTileCache.nextCellInRow(cell_);
            aheadCell = gTileCache.nextCellInRow(aheadCell);
        }
        // The index stands for column 0 of the row, so it moves by the row's full table length
        // however few columns were drawn.
        index += even ? EVEN_ROW_LENGTH : ODD_ROW_LENGTH;
        penY_ += 8;
    }
    // Flushing at the end of each pass puts the whole second list over the first, whatever rows
    // the sprites belong to.
    v_.flushDrawList();
}

// Tiles next to each other on the screen lie a map row apart, so each of
// a tile's words is a cache line of its own, and the walk would wait for
// every one in turn: the words of the tile a few steps on are asked for
// ahead of it. Asking changes nothing but when the lines arrive.
void WorldWalker::prefetchTile(int32_t slot, int32_t cell) const {
    const bool half = v_.halfSize != 0;
    __builtin_prefetch(&g_.tileFlags[slot]);
    __builtin_prefetch(&g_.flyCellHead[slot]);
    __builtin_prefetch(&g_.spriteLayers[3].set[slot]);
    __builtin_prefetch(&g_.spriteLayers[3].frame[slot]);
    __builtin_prefetch(&g_.previewSpriteHead[slot]);
    __builtin_prefetch(&g_.tileFlags2[slot]);
    // The words below are read by drawTerrain, so the other pass has no use for them.
    if (!terrainPass_) return;
    __builtin_prefetch(&fog_[slot]);
    __builtin_prefetch(&g_.light[slot]);
    const SpriteLayer& ground = g_.spriteLayers[half ? 1 : 0];
    __builtin_prefetch(&ground.set[slot]);
    __builtin_prefetch(&ground.frame[slot]);
    __builtin_prefetch(&g_.structureIndex[slot]);
    __builtin_prefetch(&g_.vegIndex[slot]);
    __builtin_prefetch(&g_.peepCellHead[slot]);
    __builtin_prefetch(&g_.robotCellHead[slot]);
    if (!half) __builtin_prefetch(&g_.animObjectHead[slot]);
    gTileCache.prefetchCell(cell, half);
}

void WorldWalker::drawTile(int32_t slot, int32_t r, bool inner) {
    DrawState& ds = gDrawState;
    ds.penX = penX_;
    ds.penY = penY_;
    const uint32_t flags = g_.tileFlags[slot];
    ds.tileFlag = flags;
    // An off-map tile gets a plain cell and nothing else: the return also skips its lists and the
    // clearing of marks.
    if ((flags & TILE_OFF_MAP) != 0) {
        if (inner && terrainPass_) {
            ds.tileKey = OFF_MAP_KEY;
            ds.tileLift = 0;
            ds.tileShade = 0;
            ds.paletteIndex = 0;
            ds.tilePaletteVariant = 0;
            ds.tileTint = 0;
            gTileCache.drawCell(cell_);
        }
        return;
    }
    ds.tileLift = TILE_LIFT;
    // The tile's shade is for its terrain and the flies over it.
    if (terrainPass_ || g_.flyCellHead[slot] != 0) {
        // The lower of fog and light wins. The light is reset to 255, so a tile that nothing has
        // lit shows its fog value.
        const int32_t d = std::min(fog_[slot], g_.light[slot]);
        // Brings 0 to 255 down to 0 to 32: 100 gives 101 >> 3 = 12, and 255 gives 32.
        int32_t s = std::max(0, (d + 1) >> 3);
        // The shade goes in by reference, so a cover mark or missing power changes it for the
        // flies queued next. In the pass without terrain they get the plain value.
        if (terrainPass_) drawTerrain(slot, r, inner, d, s);
        queueFlies(slot, s);
    }
    // Marks, previews and covers last for one draw. They are cleared in the second pass because
    // the terrain, which reads them, may be drawn in either.
    if (pass_ == 1) {
        // Most tiles hold no mark: their lines are read, not written back.
        SpriteLayer& marks = g_.spriteLayers[3];
        if (marks.frame[slot] != 1) marks.frame[slot] = 1;
        if (marks.set[slot] != 0) marks.set[slot] = 0;
        if (g_.previewSpriteHead[slot] != 0) g_.previewSpriteHead[slot] = 0;
        if ((g_.tileFlags2[slot] & (TILE2_COVER_1 | TILE2_COVER_2)) != 0) g_.tileFlags2[slot] &= ~(TILE2_COVER_1 | TILE2_COVER_2);
    }
}

// A layer's sprite as a tile key: set << 16 | image from 0; -1 none.
int32_t layerKey(const SpriteLayer& layer, int32_t slot) {
    // Set 21 with frame 5 gives 0x150004. A cleared mark layer, set 0 and frame 1, gives 0, which
    // the terrain code takes as no mark.
    return (static_cast<int32_t>(layer.set[slot]) << 16) | (static_cast<int32_t>(layer.frame[slot]) - 1);
}

void WorldWalker::drawTerrain(int32_t slot, int32_t r, bool inner, int32_t d, int32_t& s) {
    DrawState& ds = gDrawState;
    const bool half = v_.halfSize != 0;
    const uint32_t flags = g_.tileFlags[slot];
    const uint32_t flags2 = g_.tileFlags2[slot];

    // The tile's key: its ground, an editor's area mark, or a full mark.
    int32_t key = layerKey(g_.spriteLayers[half ? 1 : 0], slot);
    const int32_t mode = gInGameInterface.commandMode;
    if (gGameMode.state == STATE_EDITOR && mode >= AREA_MARK_TOOL_FIRST && mode <= AREA_MARK_TOOL_LAST) {
        const int32_t mark = g_.areaMark[slot];
        if (mark >= 1 && mark <= 4) key = AREA_MARK_KEYS[mark - 1];
    }
    const int32_t k3 = layerKey(g_.spriteLayers[3], slot);
    const bool plainMark = k3 >= 1 && k3 <= PLAIN_MARK_LAST;
    int32_t tint = 0;
    if (k3 > PLAIN_MARK_LAST) {
        key = k3;
        tint = (flags2 & TILE2_COVER_1) != 0 ? 1 : (flags2 & TILE2_COVER_2) != 0 ? 2 : 0;
    }

    const int32_t structure = g_.structureIndex[slot];
    const int32_t veg = g_.vegIndex[slot];
    // The index is checked before it reaches the records; tiles with none leave both rec and def
    // null, and later steps test for that.
    StructureRecord* rec = structure > 0 && structure < STRUCTURE_SLOTS ? &gStructureManager.records[structure] : nullptr;
    const StructureTypeDef* def = rec != nullptr ? structureTypeDef(rec->kindCopy) : nullptr;
    // A structure can cover several tiles; the one named by its record sets its screen position.
    if (rec != nullptr && rec->cell == slot) {
        rec->screenX = static_cast<int16_t>(penX_);
        rec->screenY = static_cast<int16_t>(penY_ - 8);
    }
    uint16_t* pick = v_.pickPixel;
    // Picking works by painting the pixel under the mouse magenta and looking afterwards whether
    // the tile's drawing replaced it. Tiles with nothing to pick skip this.
    const bool armed = pick != nullptr && (structure != 0 || veg != 0 || (flags & TILE_MARKED_GROUND) != 0);
    uint16_t saved = 0;
    if (armed) {
        saved = *pick;
        *pick = COLOUR_MAGENTA;
    }

    const bool unpowered = rec != nullptr && def != nullptr && !operating(*rec) && def->powerUse != 0;
    if (inner) {
        int32_t paletteIndex = 0;
        int32_t shade = 0;
        // The first cover darkens the tile and puts what stands on it at half shade, 16 of 32; the
        // second shows what stands there fully lit.
        if (tint == 1) {
            shade = 8;
            s = 16;
        } else if (tint == 2) {
            s = 0;
        } else if (d > 0 && (k3 <= 0 || plainMark)) {
            const int32_t tileSet = key >> 16;
            // Sets 39 and 255 have a finer scale than other ground: a darkness of 200 gives 200 /
            // 5 = 40 here, but 200 / 12 = 16, capped to 13, for the rest, or 200 / 19 = 10 in
            // theme 1.
            if (tileSet == TERRAIN_SET_STONES || tileSet == TERRAIN_SET_GROUND) shade = std::min(d / 5, 49);
            else if (gGfxManager.currentTheme == 1) shade = std::min(d / 19, 13);
            else shade = std::min(d / 12, 13);
        }
        if (rec != nullptr && def != nullptr) {
            const bool network = def->isFloor != 0 || def->isInterior != 0;
            if (unpowered) {
                // Without power a farm darkens on its solid tiles only, and a light does not
                // darken at all.
                if (rec->kindCopy == TYPE_FARM) {
                    if ((flags & TILE_STRUCTURE_SOLID) != 0) shade = 8;
                } else if (rec->kindCopy != TYPE_LIGHT) {
                    shade = 8;
                }
            } else if (!operating(*rec) && (network || rec->kindCopy == TYPE_CORRIDOR)) {
                paletteIndex = -1;
            } else if (operating(*rec) && ((def->isFloor != 0 && rec->supplyReached == 0) || rec->kindCopy == TYPE_CORRIDOR)) {
                const PlayerRecord* owner = gGameSession.player(rec->owner);
                // A floor its supply does not reach, or a corridor, changes palette when its
                // owner's air reserve is 0, though the structure itself is operating.
                if (owner != nullptr && owner->airReserve == 0) paletteIndex = 7;
            }
            // Comes last so that a structure without a first link takes this shade whatever was
            // chosen above, unless the tile carries a mark.
            if (k3 <= 0 && rec->linkSlots[0] == 0) shade = 9;
        }
        ds.tileKey = key;
        ds.paletteIndex = paletteIndex;
        ds.tileShade = shade;
        ds.tilePaletteVariant = 0;
        ds.tileTint = tint;
        // drawCell takes no key or shade as arguments; the fields of gDrawState set above must be
        // complete before the call.
        gTileCache.drawCell(cell_);
        if (d > 0) {
            WorldSpriteCall fogCall;
            fogCall.op = WorldSpriteOp::Blended;
            fogCall.set = FOG_SET;
            // With no mark the key is 0 and this is image 1; a plain mark with frame 4 has key 3
            // and gives image 4.
            fogCall.image = k3 + 1;
            fogCall.x = penX_;
            fogCall.y = penY_ - 8;
            // The blend level runs from 24 for a faint darkness to 255 / 32 + 24 = 31 for the
            // deepest.
            fogCall.a = d / 32 + 24;
            drawWorldSprite(fogCall);
        }
    }
    // Missing power takes away half of the light that is left: a shade of 10 becomes 32 - 22 / 2 =
    // 21. The flag is set only where rec is, so no null test is needed.
    if (unpowered && rec->kindCopy != TYPE_LIGHT) s = 32 - (32 - s) / 2;

    // A tall tile's top goes into the list, or is drawn at once for the
    // structures that stand under it.
    if (inner && !plainMark) {
        const uint32_t cellKey = gTileCache.keyOfCell(cell_);
        const int32_t set = static_cast<int32_t>(cellKey >> 16);
        const int32_t image = static_cast<int32_t>(cellKey & 0xffff);
        // The top is drawn only if the cell really holds the key asked for. The set and image
        // bounds keep the table lookups below in range.
        if (cellKey == static_cast<uint32_t>(key) && set > 0 && set < FIRST_CACHE_SLOT &&
            image < gGfxManager.setHead(set).imageCount) {
            const int32_t number = gImageTables.setFirstImage[set] + image;
            const ImageHeader& h = gImageTables.headers[number];
            if (h.contentFlag != 0 && gImageTables.images[number].tallTopStream(half) != nullptr) {
                const int32_t variant = static_cast<int32_t>(gTileCache.variantOfCell(cell_) & 0xffff);
                const int32_t x = half ? penX_ / 2 + h.tallTopX : penX_ + h.tallTopX;
                const int32_t y = half ? (penY_ - 8) / 2 - h.height : penY_ - 8 - h.height;
                if (def != nullptr && def->drawFlag != 0)
                    v_.drawSpriteImmediate(r, 0, DRAW_TERRAIN_TOP, variant, set, image + 1, static_cast<uint32_t>(slot),
                                           x, y, 0, s, 0);
                else
                    v_.queueSprite(r, 0, DRAW_TERRAIN_TOP, variant, set, image + 1, static_cast<uint32_t>(slot), x, y, 0,
                                   s, 0);
            }
        }
    }

    if (armed) {
        // A changed pixel means this tile covers the mouse. Later tiles may cover it again, so the
        // last structure or plant to do so stays picked; -1 stands for marked ground without
        // either. An unchanged pixel gets its old colour back.
        if (*pick != COLOUR_MAGENTA) {
            if (structure != 0) v_.pickedStructure = structure;
            else if (veg != 0) v_.pickedVegetation = veg;
            else v_.pickedVegetation = -1;
        } else {
            *pick = saved;
        }
    }

    if (gGameMode.peepDrawFlag != 0) {
        // addToDrawList both queues the peep and returns the next one of the cell, which drives
        // the walk.
        walkList(g_.peepCellHead[slot], PEEP_SLOTS, [&](int32_t p) {
            PeepRecord* peep = gPeepManager.peepInSlot(p);
            return peep != nullptr ? peep->addToDrawList(penX_, penY_, slot, TILE_LIFT, s, 0) : 0;
        });
        // These peeps are in no chain, so they are matched by tile and the returned index is left
        // unused.
        for (int32_t i = 0; i < unlistedCount_; ++i) {
            PeepRecord* peep = gPeepManager.peepInSlot(unlisted_[i]);
            if (peep != nullptr && peep->cell == slot) peep->addToDrawList(penX_, penY_, slot, TILE_LIFT, s, 0);
        }
        walkList(g_.robotCellHead[slot], ROBOT_SLOTS, [&](int32_t n) {
            RobotRecord* robot = gPeepManager.robotInSlot(n);
            return robot != nullptr ? robot->addToDrawList(penX_, penY_, slot, TILE_LIFT, s) : 0;
        });
    }

    if (veg != 0) queueVegetation(slot, r, s, veg);

    if ((flags2 & TILE2_TUTORIAL_MARK) != 0) {
        const TutorialController& t = gTutorialController;
        // Finds which of the two highlighted tiles this is, if either. Its colour then picks a
        // group of ten images: colour 0 gives 1 to 10, and colour 2 is raised to 3 and gives 31 to
        // 40.
        const int32_t i = slot == t.highlightSlots[0] ? 1 : slot == t.highlightSlots[1] ? 2 : 0;
        int32_t n = i > 0 ? t.highlightColours[i - 1] : 0;
        if (n > 0) ++n;
        v_.clockedImagesDrawn = 1;
        v_.queueSprite(r, 1, DRAW_SPRITE, 0, TUTORIAL_MARKER_SET, v_.tenthCounter % 10 + 10 * n + 1,
                       static_cast<uint32_t>(slot), penX_ - 45, penY_ - 8 - 123, 0, s, 0);
        if (i > 0 && t.highlightLabels[i - 1] != 0)
            v_.queueSprite(r, 1, DRAW_LABEL, 0, TUTORIAL_SECTION, t.highlightLabels[i - 1], static_cast<uint32_t>(slot),
                           penX_, penY_ - 8 - 126, 0, 0, 0);
    }
    if ((flags2 & TILE2_ENTRANCE_ALT) != 0)
        v_.queueSprite(r, 1, DRAW_ENTRANCE_ICONS_B, 0, 0, 0, static_cast<uint32_t>(slot), penX_, penY_ - 8, 0, s, 0);
    if ((flags2 & TILE2_ENTRANCE) != 0)
        v_.queueSprite(r, 1, DRAW_ENTRANCE_ICONS_A, 0, 0, 0, static_cast<uint32_t>(slot), penX_, penY_ - 8, 0, s, 0);

    if (!half) queueParts(slot, r, s, structure);

    // Preview sprites belong to full marks, so tiles with a plain mark or none do not walk their
    // list.
    if (k3 > PLAIN_MARK_LAST) {
        walkList(g_.previewSpriteHead[slot], PREVIEW_SPRITE_SLOTS, [&](int32_t p) {
            if (p > PREVIEW_SPRITE_SLOTS) return 0;
            const PreviewSprite& e = g_.previewSprites[p];
            v_.queueSprite(r, 1, DRAW_PART_SPRITE, 0, e.spriteSet, e.image, 0, penX_ + e.offsetX,
                           penY_ - 8 + e.offsetY, 0, 0, e.maskSet);
            return static_cast<int32_t>(e.next);
        });
    }
}

void WorldWalker::queueVegetation(int32_t slot, int32_t r, int32_t s, int32_t veg) {
    const VegetationManager& m = gVegetationManager;
    // One index covers two tables: numbers below the base are plants, and from the base on they
    // are ground items, counted from 0 after the subtraction.
    if (veg < GROUND_ITEM_INDEX_BASE) {
        const VegRecord* plant = m.recordInSlot(veg);
        if (plant == nullptr || plant->sprite.image == 0) return;
        const VegKindDef* def = VegetationManager::defOfKind(plant->kind);
        if (def != nullptr && def->glowFrame != 0)
            v_.queueSprite(r, 0, DRAW_GLOW, def->glowFrame, 0, 1, static_cast<uint32_t>(slot), penX_ + 16, penY_, 0, 0, 0);
        v_.queueSprite(r, 1, DRAW_PICKABLE_SPRITE, plant->paletteWord(), plant->sprite.spriteSet,
                       static_cast<int32_t>(plant->sprite.image), static_cast<uint32_t>(slot),
                       penX_ - plant->spriteOriginX + 14, penY_ - 8 - plant->spriteOriginY + 6, plant->drawFade, s,
                       plant->sprite.alphaSet);
        return;
    }
    const GroundItem* item = m.groundItemInSlot(veg - GROUND_ITEM_INDEX_BASE);
    const GroundItemKindRow* row = item != nullptr ? groundItemKindRow(item->kind) : nullptr;
    // A null row covers both a missing item and a kind without a row, so the item can be read
    // freely from here on.
    if (row == nullptr) return;
    const int32_t x = penX_ - item->spriteOriginX + 14;
    const int32_t y = penY_ - 8 - item->spriteOriginY + 6;
    if (row->tileMode == GROUND_TILE_MODE_FLAT) {
        v_.queueSprite(r, 1, DRAW_PICKABLE_SPRITE, 0, item->spriteSet, static_cast<int32_t>(item->frame),
                       static_cast<uint32_t>(slot), x, y, 0, s, 0);
    } else if (row->tileMode == GROUND_TILE_MODE_BIG && (slot & 0xFFFF) == item->drawCell) {
        // A big object is drawn once, at the tile its record names.
        v_.queueSprite(r, 1, DRAW_SPRITE, 0, item->secondSet, static_cast<int32_t>(item->frame) + 1,
                       static_cast<uint32_t>(slot), x, y, 0, s, 0);
    }
}

void WorldWalker::queueParts(int32_t slot, int32_t r, int32_t s, int32_t structure) {
    const StructureRecord& rec = gStructureManager.record(structure);
    const StructureTypeDef* def = structureTypeDef(rec.kindCopy);
    const PlayerRecord* owner = gGameSession.player(rec.owner);
    if (owner != nullptr && owner->structureDisplayToggle != 0 && def != nullptr && def->alarmAction != 0) return;
    int32_t darkness = 0;
    // The first case that fits wins: a structure without its first link counts as unlinked even if
    // it also lacks power.
    if (rec.linkSlots[0] == 0) darkness = PART_UNLINKED;
    else if (!operating(rec) && def != nullptr && def->powerUse != 0) darkness = PART_UNPOWERED;
    else if (!operating(rec) && def != nullptr && (def->isFloor != 0 || def->isInterior != 0)) darkness = PART_OFF_NETWORK;

    walkList(g_.animObjectHead[slot], ANIM_OBJECT_SLOTS, [&](int32_t n) {
        AnimObject* part = gStructureManager.animObject(n);
        if (part == nullptr) return 0;
        const int32_t next = part->nextInTile;
        // A free part is not drawn, but its link is still followed so that the parts behind it are
        // not lost.
        if (part->state == OBJECT_FREE) return next;
        int32_t x = 0;
        int32_t y = 0;
        const AnimObjectDef* partDef = nullptr;
        queuePart(*part, slot, r, s, darkness, &x, &y, &partDef);
        // Without a definition x and y were not filled in, so neither the user nor the child could
        // be placed.
        if (partDef == nullptr) return next;
        if (part->userSlot != 0) {
            if (PeepRecord* peep = gPeepManager.peepInSlot(part->userSlot))
                peep->addToDrawList(penX_ + part->drawOffsetX, penY_ + part->drawOffsetY, slot, TILE_LIFT, s, 1);
        }
        // A child part hangs on its parent, at one of the parent image's
        // attachment points when its definition names one.
        AnimObject* child = gStructureManager.animObject(part->childSlot);
        // The slot may have been given to another part since; the serial tells whether it is still
        // the same child.
        if (child != nullptr && child->serial == part->childSerial && child->state != OBJECT_FREE) {
            const AnimObjectDef* childDef = child->objectDef();
            const uint32_t image = child->sprite.image;
            if (childDef != nullptr && image != 0 && image < EMPTY_FRAME_IMAGE) {
                int32_t cx = x + childDef->drawOffsetX;
                int32_t cy = y + childDef->drawOffsetY;
                // Points are numbered from 1 in the definition and from 0 in the lookup, as are
                // images, so 1 comes off both. A parent showing no image has no point to offer.
                if (childDef->attachPoint != 0 && part->sprite.image > 0 && part->sprite.image < EMPTY_FRAME_IMAGE) {
                    const int16_t* point = gGfxManager.getAttachPoint(part->sprite.spriteSet,
                                                                      static_cast<int32_t>(part->sprite.image) - 1,
                                                                      childDef->attachPoint - 1);
                    cx += point[1];
                    cy += point[2];
                }
                const int32_t frame = child->sprite.mirrored != 0 ? -static_cast<int32_t>(image) : static_cast<int32_t>(image);
                // The child goes into its parent's layer with its parent's darkness, but keeps its
                // own shade level.
                v_.queueSprite(r, partDef->drawLayer, DRAW_PART_SPRITE, darkness, child->sprite.spriteSet, frame,
                               childDef->pickable != 0 ? static_cast<uint32_t>(slot) : 0, cx, cy, child->shadeLevel, s,
                               child->sprite.alphaSet);
            }
        }
        return next;
    });
}

void WorldWalker::queuePart(const AnimObject& part, int32_t slot, int32_t r, int32_t s, int32_t darkness, int32_t* x,
                            int32_t* y, const AnimObjectDef** defOut) {
    const AnimObjectDef* def = part.objectDef();
    *defOut = def;
    if (def == nullptr) return;
    if (def->glowFrame != 0)
        v_.queueSprite(r, 0, DRAW_GLOW, def->glowFrame, 0, 1, static_cast<uint32_t>(slot), penX_ + 16, penY_, 0, 0, 0);
    *x = penX_ + part.drawOffsetX + def->drawOffsetX;
    *y = penY_ - 8 + part.drawOffsetY + def->drawOffsetY;
    const uint32_t image = part.sprite.image;
    // An empty frame draws nothing, yet x and y are already set, so queueParts can still place a
    // child on the part.
    if (image >= EMPTY_FRAME_IMAGE) return;
    int32_t level = part.shadeLevel;
    // Keeps a third of the part's remaining solidity: level 0 becomes 32 - 32 / 3 = 22, while 32
    // stays 32.
    if ((g_.tileFlags2[slot] & (TILE2_SEE_THROUGH | TILE2_SEE_THROUGH_NOW)) != 0) level = 32 - (32 - level) / 3;
    const int32_t frame = part.sprite.mirrored != 0 ? -static_cast<int32_t>(image) : static_cast<int32_t>(image);
    const uint32_t param = def->pickable != 0 ? static_cast<uint32_t>(slot) : 0;
    if (def->drawImmediately != 0)
        v_.drawSpriteImmediate(r, def->drawLayer, DRAW_PART_SPRITE, darkness, part.sprite.spriteSet, frame, param, *x, *y,
                               level, s, part.sprite.alphaSet);
    else
        v_.queueSprite(r, def->drawLayer, DRAW_PART_SPRITE, darkness, part.sprite.spriteSet, frame, param, *x, *y, level,
                       s, part.sprite.alphaSet);
}

void WorldWalker::queueFlies(int32_t slot, int32_t s) {
    walkList(g_.flyCellHead[slot], FLY_SLOTS, [&](int32_t n) {
        FlyRecord* fly = gFlyPool.flyInSlot(n);
        if (fly == nullptr) return 0;
        int32_t darkness = s;
        bool shown;
        const int32_t type = fly->typeCopy();
        if (type == FLY_TYPE_LOW_SHADOW) {
            shown = pass_ == 0;
            // The shade is passed as a negative number, and the extra 1 keeps a shade of 0 apart
            // from the ordinary kind: 0 becomes -1 and 10 becomes -11.
            darkness = -1 - s;
        } else if (type == FLY_TYPE_CRAFT || type == FLY_TYPE_GROUND) {
            shown = pass_ == 0;
        } else {
            // Other flies are split by height, and since the windows do not overlap none is queued
            // in both passes.
            shown = fly->height >= heightLow_ && fly->height < heightHigh_;
        }
        // A fly left to the other pass must still hand on its link, or the flies behind it would
        // be skipped as well.
        if (!shown) return static_cast<int32_t>(fly->nextInTile);
        return fly->queueDraw(penX_, penY_, slot, TILE_LIFT, darkness);
    });
}

// A named colonist under the pointer shows for a while how it stands
// towards the selected one.
void WorldWalker::showRelationshipOfPickedPeep() {
    const PeepManager& m = gPeepManager;
    if (m.selectedPeep == 0 || m.selectionPanelOpen == 0 || v_.pickedPeep == m.selectedPeep) return;
    PeepRecord* peep = gPeepManager.peepInSlot(v_.pickedPeep);
    if (peep == nullptr || !peep->isNamedColonist()) return;
    if (peep->activity == PEEP_ACTIVITY_SOCIAL_A || peep->activity == PEEP_ACTIVITY_SOCIAL_B) return;
    // Set again on each draw while the pointer stays on the peep, so the count starts to matter
    // once it has moved away.
    peep->relationshipIconTicks = RELATIONSHIP_ICON_FRAMES;
}

// The range rings the interface turns on lie over the world and under the
// map cursor.
void WorldWalker::drawRangeRings() {
    const InGameInterface& ui = gInGameInterface;
    if (ui.oxygenRangesShown == 0 && ui.shieldRangesShown == 0) return;
    // The flag is shared by all users of gDraw2D, so its old value is put back after the rings.
    const int32_t held = gDraw2D.toBackBuffer;
    gDraw2D.toBackBuffer = 1;
    gStructureManager.drawOxygenRanges(ui.oxygenRangeRadius, ui.oxygenRangesShown);
    gStructureManager.drawShieldRanges(ui.shieldRangeRadius, ui.shieldRangesShown);
    gDraw2D.toBackBuffer = held;
}

void WorldWalker::afterPasses() {
    GfxManager& gfx = gGfxManager;
    // The second pass has cleared the list heads of the tiles it walked, so the preview entries
    // can be handed out again from the start.
    g_.previewSpriteCount = 0;

    if (g_.playableSize == 160 && gDisplay.displaySize == DISPLAY_1024X768 && v_.halfSize != 0 &&
        (gGameMode.subState == SUBSTATE_STATE16_HIDDEN || gGameMode.subState == SUBSTATE_STATE16_ALT_HIDDEN)) {
        const int32_t held = gDraw2D.toBackBuffer;
        gDraw2D.toBackBuffer = 1;
        const int32_t levels[4] = {26, 20, 14, 8};
        // Four single rows, 716 to 719, lead in steps to the black area that begins at row 720.
        for (int32_t i = 0; i < 4; ++i) gDraw2D.shadeBox(0, 716 + i, BACK_BUFFER_WIDTH - 1, 716 + i, levels[i]);
        gDraw2D.fillRect(0, 720, BACK_BUFFER_WIDTH - 1, 1033, COLOUR_BLACK);
        gDraw2D.toBackBuffer = held;
    }

    if (v_.socialIconPeep != 0) {
        if (PeepRecord* peep = gPeepManager.peepInSlot(v_.socialIconPeep)) {
            const bool alternate = gPeepManager.alternateIconFlag != 0;
            WorldSpriteCall c;
            c.op = WorldSpriteOp::Blended;
            c.set = SET_SOCIAL_BACKDROP;
            c.image = alternate ? 1 : 2;
            c.x = peep->screenX - (alternate ? 61 : 59);
            c.y = peep->screenY - 38;
            c.a = 16;
            drawWorldSprite(c);
            uint16_t* pick = v_.pickPixel;
            uint16_t saved = 0;
            // The same magenta test as for tiles: if the icons cover the pixel, the peep they
            // belong to becomes the picked one.
            if (pick != nullptr) {
                saved = *pick;
                *pick = COLOUR_MAGENTA;
            }
            peep->drawSocialIcons();
            if (pick != nullptr) {
                if (*pick != COLOUR_MAGENTA) v_.pickedPeep = v_.socialIconPeep;
                else *pick = saved;
            }
            // The icon's hint as the hover box's text: the icon's own string,
            // or the line for a choice that is not open now.
            const int32_t hint = v_.iconHint;
            // A positive hint passes through, -3 keeps its own meaning, and other negative values
            // become -1.
            v_.socialIconText = hint > 0 ? hint : hint == -3 ? -3 : hint < 0 ? -1 : 0;
        }
    }
    // Has to follow the social icons, which can still change the picked peep.
    showRelationshipOfPickedPeep();
    drawRangeRings();

    MouseInput& mouse = gMouseInput;
    if (v_.overMap != 0 && mouse.pickState == 1) {
        // At half size one screen pixel spans two of the buffer, so the mouse position is doubled
        // before the cursor is placed.
        const int32_t mx = v_.halfSize != 0 ? v_.screenOriginX + 2 * mouse.x + 160 : v_.screenOriginX + mouse.x;
        const int32_t my = v_.halfSize != 0 ? v_.screenOriginY + 2 * mouse.y : v_.screenOriginY + mouse.y;
        const struct {
            int32_t animation, set, mask, dy;
        } parts[2] = {{ANIM_MAP_CURSOR_BASE, CURSOR_BASE_SET, CURSOR_BASE_MASK, 117},
                      {ANIM_MAP_CURSOR_TOP, CURSOR_TOP_SET, CURSOR_TOP_MASK, 184}};
        for (const auto& p : parts) {
            const AnimationDef* def = animationDef(p.animation);
            const AnimationAction* action = def != nullptr ? def->action(0) : nullptr;
            // An action without frames is passed over, which also keeps the remainder below from
            // dividing by zero.
            if (action == nullptr || action->frameCount == 0) continue;
            // Each frame stays for two game ticks: with 8 frames, tick 21 gives 10 % 8 = 2.
            const int32_t entry = action->frameListEntry((gGameMode.gameTick / 2) % action->frameCount);
            if (entry < 0) continue;
            WorldSpriteCall c;
            c.op = WorldSpriteOp::ThroughMask;
            c.set = p.set;
            c.image = entry + 1;
            c.x = mx - 75;
            c.y = my - p.dy;
            c.maskSet = p.mask;
            c.maskImage = entry + 1;
            drawWorldSprite(c);
        }
        mouse.pickState = -1;
    }

    v_.drawBeams();

    gfx.resetScreenClip();
    if (v_.pickedPeep != 0) {
        const PeepRecord* peep = gPeepManager.peepInSlot(v_.pickedPeep);
        // Peeps of this kind are drawn like others but cannot be picked, so the pick is taken back
        // before the hover boxes are drawn.
        if (peep != nullptr && peep->kind == PEEP_KIND_NOT_PICKED) v_.pickedPeep = 0;
    }

    v_.clearMarkers();
    v_.drawTimedIcons();

    // The objective bar lies over the map, so the world under it must not react. This has to come
    // before drawHoverBoxes.
    if (gMissionManager.objectiveBar.isMouseOverIcon()) {
        v_.pickedPeep = 0;
        v_.pickedRobot = 0;
        v_.pickedFly = 0;
        v_.pickedStructure = 0;
        v_.pickedVegetation = 0;
        v_.hoverPeep = 0;
        v_.stickyPeep = 0;
    }

    v_.drawHoverBoxes();

    gfx.resetBackBufferClipRows();
    // setUp switched the shared scale for the world alone; what is drawn afterwards expects full
    // size.
    gfx.halfScale = 0;
    // The pixel belongs to this frame's back buffer only.
    v_.pickPixel = nullptr;
}

}  // namespace

void MapView::drawWorld() {
    // The light has to be in place before the walk, because drawTile reads it to shade each tile.
    relightWhilePaused();
    WorldWalker(*this).run();
}

void MapView::forgetPicks() {
    pickedStructure = 0;
    pickedVegetation = 0;
    pickedAnimObject = 0;
    pickedRobot = 0;
    pickedFly = 0;
    pickedPeep = 0;
    clickStructure = 0;
    clickRobot = 0;
    lastPickedPeep = 0;
    hoverPeep = 0;
    stickyPeep = 0;
}

void MapView::resetVisibleLightAndMarks() {
    MapGrid& g = gMapGrid;
    const VisibleArea& a = visibleArea;
    if (a.valid != 0) {
        // Exactly the tiles the last world draw walked.
        const MapRotation rotation = isMapRotation(a.rotation) ? static_cast<MapRotation>(a.rotation) : MAP_ROTATION_0;
        int64_t index = a.startIndex;
        for (int32_t r = 0; r < a.endRow; ++r) {
            // Same probe column and same condition as in runPass, so both loops end at the same
            // row.
            if (r >= visibleRows && (g.tileFlags[screenSlotAt(rotation, index + 6 + a.startColumn)] & TILE_OFF_MAP) != 0)
                break;
            const bool even = r % 2 == 0;
            const int32_t limit = even ? a.evenColumnLimit : a.oddColumnLimit;
            for (int32_t c = a.startColumn; c < limit; ++c) {
                const int32_t slot = screenSlotAt(rotation, index + c);
                g.light[slot] = 255;
                // Clears the flag that holds for this frame; TILE2_SEE_THROUGH stays as it is.
                g.tileFlags2[slot] &= ~TILE2_SEE_THROUGH_NOW;
            }
            index += even ? EVEN_ROW_LENGTH : ODD_ROW_LENGTH;
        }
    } else {
        // With no area recorded there are no limits to go by, so the whole map is reset.
        std::memset(g.light, 255, sizeof g.light);
        for (uint32_t& f : g.tileFlags2) f &= ~TILE2_SEE_THROUGH_NOW;
    }
    // A paused game leaves the beams as they are; otherwise those with a lifetime of 1 end here
    // and their entries become free.
    if (gGameMode.paused != 0) return;
    for (Beam& b : beams)
        if (b.lifetime > 0) --b.lifetime;
}
