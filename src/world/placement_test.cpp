// The placement test: whether a structure type may stand at a site and,
// when not, why; one tile's rules; the player's structure beside a
// footprint; and the structure under the cursor as a command's target.
#include <algorithm>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_helpers.h"
#include "world/vegetation_manager.h"

using namespace structure_grid;

namespace {

// Decides whether a structure type may be built at a site, and which existing structure a command
// under the cursor refers to. testStructurePlacement runs the early refusals first, then stores
// the type's terrain masks in MapGrid members, because the tile test reads them from there.
// testSquare walks the footprint, calls checkPlacementTile per tile and returns counts that are
// weighed against the type's requirements. Answers are left in placementBlocked, placementReason
// and placeableParts rather than returned, so each run overwrites the last one.
// checkStructureUnderCursor reports through placementBlocked too, and through commandTarget.
constexpr int32_t TYPE_WAREHOUSE = 11;
constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t TYPE_STORE_ANNEX = 100;
constexpr int32_t TYPE_BRIDGE_SITE = 108;
constexpr int32_t EDITOR_STATE = 12;
// vegIndex holds both plant records, 1 up to this value, and ground items, which count from
// GROUND_ITEM_INDEX_BASE. A plant lookup must stay inside the first range.
constexpr int32_t PLANT_RECORD_LAST = 2999;
constexpr int32_t ENEMY_REACH = 10;
constexpr int32_t ENEMY_REACH_CLOSE = 5;
// A required neighbour type of -1 asks for a store in line with the site.
constexpr int32_t NEIGHBOUR_STORE_IN_LINE = -1;

bool isCrossablePlantKind(int32_t kind) { return kind >= 15 && kind <= 17; }

// The fog the building player sees at a slot; without a player of its own
// (the creatures' player 0) the tile as anyone sees it.
// Only a person's builds need a seen site. A computer player's fog shows
// nothing of the base the census razed (the start fogs the whole map after
// it), so asking sight of its rebuilds would keep it from ever building.
bool buildsNeedSight(int32_t player) {
    const PlayerRecord* p = gGameSession.player(player);
    // A player number without a record is treated as a person, so it needs sight as well.
    return p == nullptr || p->playerKind == PLAYER_KIND_PERSON;
}

uint8_t fogOfPlayerAt(int32_t player, int32_t slot) {
    const uint8_t* fog = gMapGrid.fogOf(player);
    return fog != nullptr ? fog[slot] : gMapGrid.sharedFog(slot);
}

// The first frame of an animation's action, as the cursor draws it.
int32_t firstFrameOf(const AnimationDef* def, int32_t action) {
    const AnimationAction* a = def != nullptr ? def->action(action) : nullptr;
    if (a == nullptr || a->frameCount == 0) return 0;
    // Frames are counted from 1 here, so an action whose first image is 0 gives 1 and the result 0
    // is left to mean no frame. loadPreviewSprites relies on that for its fallback.
    return a->firstImage + 1;
}

// What one pass over a tested square found.
struct SquareCount {
    int32_t tiles = 0;
    // Tiles that carry all the bits of placementShareMask. With a mask of 0 every tile counts, so
    // callers look at the mask before they use this.
    int32_t share = 0;
    // Tiles that carry all the bits of placementSomewhereMask, with the same caution about a mask
    // of 0.
    int32_t somewhere = 0;
    int32_t seen = 0;
    int32_t marked = 0;
    // Tiles refused by checkPlacementTile; the off-map case is not counted here.
    int32_t failures = 0;
    int32_t blocked = PLACEMENT_FREE;
    bool offMap = false;
};

}  // namespace

// Returns 0 when the tile may be used and 1 when it may not. A negative type means one of the
// type's extra spots is tested instead of its footprint, and border is nonzero for a tile of the
// surround. The share mask and rubble word must already be set for the type, since the field rules
// at the end read them.
int32_t MapGrid::checkPlacementTile(int32_t slot, int32_t, int32_t type, int32_t border) {
    const bool spot = type < 0;
    const StructureTypeDef* d = structureTypeDef(spot ? -type : type);
    if (d == nullptr || slot < 0 || slot >= MAP_TILE_COUNT) return 1;
    const uint32_t flags = tileFlags[slot];
    const int32_t plain = structureIndex[slot];
    if (plain == 0) {
        // An interior type needs a structure to stand in, so bare ground refuses it.
        if (d->isInterior != 0) return 1;
    } else {
        const StructureTypeDef* e = defOfStructure(plain);
        const bool replaceable = e != nullptr && e->replaceable != 0;
        const bool network = e != nullptr && e->isFloor != 0;
        if (border == 0) {
            if (d->isInterior == 0) {
                // Outside, the only structure that may be built over is a replaceable one, and
                // only by a floor type that is not itself replaceable. This keeps one replaceable
                // piece from being laid on another.
                if (!(replaceable && d->replaceable == 0 && d->isFloor != 0)) return 1;
            } else if (!network) {
                return 1;
            }
        } else if (networkStructureIndex[slot] == 0) {
            // A surround tile may overlap a network structure, a replaceable one or a bridge. When
            // networkStructureIndex is set for the tile, the plain structure there is not examined
            // at all.
            const int32_t t = structureOf(plain) != nullptr ? structureOf(plain)->type() : 0;
            if (!(replaceable || network || t == TYPE_BRIDGE || t == TYPE_BRIDGE_SITE)) return 1;
        }
    }
    if (d->tag1052Flag == 0 && (tileFlags2[slot] & TILE2_SURROUND) != 0) return 1;
    if (peepCellHead[slot] != 0 || robotCellHead[slot] != 0 || presenceBits[slot] != 0 ||
        gFlyPool.isTileBlockedByFly(slot) != 0)
        return 1;
    // Only the footprint proper is kept off another structure's part spots; surround tiles and the
    // type's own spots may share them.
    if (border == 0 && !spot && (flags & TILE_PART_SPOT) != 0) return 1;
    if ((flags & TILE_PLANT) != 0) {
        const int32_t v = vegIndex[slot];
        // The range check comes first so that plantKind is asked only about plant records, never
        // about a ground item's number.
        const bool crossable =
            v >= 1 && v <= PLANT_RECORD_LAST && isCrossablePlantKind(gVegetationManager.plantKind(v));
        if (!crossable) return 1;
    }
    if ((flags & (TILE_BLOCKING | TILE_GROUND_2 | TILE_GROUND_1)) != 0) return 1;
    if ((flags & TILE_ITEM) != 0) {
        int32_t ix = 0;
        int32_t iy = 0;
        const int32_t v = vegIndex[slot];
        const bool rubble = v >= GROUND_ITEM_INDEX_BASE &&
                            gVegetationManager.groundItemKindAt(v - GROUND_ITEM_INDEX_BASE, &ix, &iy) == GROUND_ITEM_RUBBLE;
        if (!(d->tag1054Flag != 0 && rubble)) return 1;
    }
    // Field ground is reserved: a tile of it passes only for a type whose share mask asks for that
    // field, or, for field B, for a type that needs rubble.
    if ((flags & TILE_FIELD_B) != 0 && placementRubbleWord == 0 && (placementShareMask & TILE_FIELD_B) == 0) return 1;
    if ((flags & TILE_FIELD_A) != 0 && (placementShareMask & TILE_FIELD_A) == 0) return 1;
    return 0;
}

// One pass of the tested square (grown by a tile for a type that draws a
// surround, whose border tiles are then tested as border tiles): the
// counts, and blocked 2 at the first tile off the map.
static SquareCount testSquare(MapGrid& g, int32_t player, int32_t x, int32_t y, int32_t type, int32_t size,
                              bool surround) {
    SquareCount c;
    // The surround adds one tile on each side, so size 3 at x = 10 covers 9 to 13, 25 tiles.
    // Border tiles enter the counts as well, and percentages are therefore taken of 25, not 9.
    const int32_t side = surround ? size + 2 : size;
    const int32_t ox = surround ? x - 1 : x;
    const int32_t oy = surround ? y - 1 : y;
    for (int32_t dy = 0; dy < side; ++dy) {
        for (int32_t dx = 0; dx < side; ++dx) {
            // The site comes from a command: a tile beyond the map's edge is
            // off the map before its flags are read.
            const int32_t t = tileSlot(ox + dx, oy + dy);
            if (t < 0 || (g.tileFlags[t] & TILE_OFF_MAP) != 0) {
                c.offMap = true;
                // The counts are partial at this point and blocked may still say free, so callers
                // must look at offMap before anything else.
                return c;
            }
            ++c.tiles;
            const uint32_t f = g.tileFlags[t];
            if ((f & g.placementShareMask) == g.placementShareMask) ++c.share;
            if ((f & g.placementSomewhereMask) == g.placementSomewhereMask) ++c.somewhere;
            // Lower fog means clearer sight.
            if (fogOfPlayerAt(player, t) < PLACEMENT_SEEN_FOG) ++c.seen;
            if (g.areaMark[t] != 0) ++c.marked;
            const bool border = surround && (dx == 0 || dy == 0 || dx == side - 1 || dy == side - 1);
            if (g.checkPlacementTile(t, player, type, border ? 1 : 0) != 0) {
                c.blocked = PLACEMENT_BLOCKED;
                ++c.failures;
            }
        }
    }
    return c;
}

static int32_t areaMarkReason(PlacementRun run) {
    // Only the command's run, on every machine alike, may move the shared
    // table; the interface's frames choose from the view's own generator.
    const int32_t pick = run == PLACEMENT_IN_COMMAND ? gRandomTable.nextSecondary() % 3
                                                     : static_cast<int32_t>(gPresentationRandom.next() % 3);
    return pick == 0 ? REASON_AREA_MARKED_1 : pick == 1 ? REASON_AREA_MARKED_2 : REASON_AREA_MARKED_3;
}

// A nonzero item overrides type. With fullCheck 1, a type made of several parts has its other
// members tested too; otherwise only the lead square is judged. Off-map results return at once, so
// the final relaxation for corridor pieces cannot lift them.
void MapGrid::testStructurePlacement(int32_t player, int32_t x, int32_t y, int32_t item, int32_t type, int32_t size,
                                     int32_t fullCheck, PlacementRun run) {
    placementBlocked = PLACEMENT_FREE;
    placementReason = REASON_NONE;
    placeableParts = 0;
    placementFacingClass = 15;
    placementPlayer = player;
    if (item != 0) type = itemIdToStructureType(item);
    const StructureTypeDef* d = structureTypeDef(type);
    if (d == nullptr) {
        placementType = type;
        placementBlocked = PLACEMENT_BLOCKED;
        return;
    }
    // Loaded before any refusal, so the cursor has a picture to draw even when the site is
    // rejected.
    loadPreviewSprites(type);

    if (d->storedKind != 0 && findAdjacentStructure(player, x, y, size, d->storedKind) == 0) {
        placementBlocked = PLACEMENT_BLOCKED;
        return;
    }
    if (d->tag1021Value != 0 && d->ownedPriceRule != 0) {
        const StructureRecord* own = structureOf(gStructureManager.findFirstOfType(player, type));
        if (own != nullptr && gFlyPool.isBusyCraft(own->craftIndex, own->craftSerial)) {
            placementBlocked = PLACEMENT_BLOCKED;
            return;
        }
    }
    const bool editor = gGameMode.state == EDITOR_STATE;
    if (!editor && d->isInterior == 0 && type != TYPE_CORRIDOR) {
        const int32_t reach = player < 2 && d->tag1059Flag != 0 ? ENEMY_REACH_CLOSE : ENEMY_REACH;
        // The distance is measured from the centre of the footprint. For size 4 the centre is x +
        // 2, y + 2 and the radius is 2 + 10 = 12, or 2 + 5 = 7 with the close reach.
        if (gPathFinder.isEnemyStructureNear(player, x + size / 2, y + size / 2, size / 2 + reach) != 0) {
            placementBlocked = PLACEMENT_BLOCKED;
            placementReason = REASON_ENEMY_NEAR;
            return;
        }
    }
    // These three must be set before testSquare, which reads the masks from the grid and passes
    // tiles to checkPlacementTile, where they decide about field ground.
    placementShareMask = d->placementFlags;
    placementSomewhereMask = d->placementFlags2;
    placementRubbleWord = static_cast<uint32_t>(d->tag1054Flag);

    const bool surround = d->hasSurround != 0;
    const SquareCount c = testSquare(*this, player, x, y, type, size, surround);
    if (c.offMap) {
        placementBlocked = PLACEMENT_OFF_MAP;
        return;
    }
    placementBlocked = c.blocked;
    int32_t failures = c.failures;
    bool requirementFailed = false;
    bool spotOffMap = false;
    forEachPlacementSpot(*d, [&](int32_t dx, int32_t dy) {
        // The callback cannot stop the iteration, so the flag makes the remaining spots do nothing
        // once one lies off the map.
        if (spotOffMap) return;
        const int32_t t = tileSlot(x + dx, y + dy);
        if (t < 0 || (tileFlags[t] & TILE_OFF_MAP) != 0) {
            spotOffMap = true;
            return;
        }
        if (checkPlacementTile(t, player, -type, 0) != 0) placementBlocked = PLACEMENT_BLOCKED;
    });
    if (spotOffMap) {
        placementBlocked = PLACEMENT_OFF_MAP;
        return;
    }
    const int32_t needsSight = d->tag1030Value;
    // A positive value asks sight of every player, a negative one only of player 1. One seen tile
    // in the square is enough.
    if ((needsSight > 0 || (needsSight < 0 && player == 1)) && c.seen == 0 && buildsNeedSight(player)) {
        placementBlocked = PLACEMENT_BLOCKED;
        ++failures;
    }
    if (!editor && player == 1 && c.marked > 0) {
        placementBlocked = PLACEMENT_BLOCKED;
        placementReason = areaMarkReason(run);
        ++failures;
    }
    // Counted before the share, somewhere, rubble and spacing rules, so a part can be included
    // here and the site still be refused below.
    if (placementBlocked == PLACEMENT_FREE) ++placeableParts;
    // Integer division rounds the demand down: a share of 50 on 9 tiles gives 450 / 100 = 4, so
    // four matching tiles suffice.
    if (placementShareMask != 0 && c.share < (d->placementShare * c.tiles) / 100) {
        placementBlocked = PLACEMENT_BLOCKED;
        requirementFailed = true;
        if ((placementShareMask & TILE_FIELD_B) != 0)
            placementReason = REASON_FIELD_B;
        else if ((placementShareMask & TILE_FIELD_A) != 0)
            placementReason = REASON_FIELD_A;
    }
    // For the lead square a single matching tile is enough, while group members below need a
    // percentage.
    if (placementSomewhereMask != 0 && c.somewhere == 0) {
        placementBlocked = PLACEMENT_BLOCKED;
        requirementFailed = true;
        if (placementSomewhereMask == TILE_EMITTER) placementReason = REASON_FIELD_A;
    }
    if (placementRubbleWord != 0) {
        const int32_t side = surround ? size + 2 : size;
        const int32_t ox = surround ? x - 1 : x;
        const int32_t oy = surround ? y - 1 : y;
        bool rubble = false;
        for (int32_t i = 0; i < side * side && !rubble; ++i) {
            const int32_t t = tileSlot(ox + i % side, oy + i / side);
            if (t < 0 || (tileFlags[t] & TILE_ITEM) == 0 || vegIndex[t] < GROUND_ITEM_INDEX_BASE) continue;
            int32_t ix = 0;
            int32_t iy = 0;
            const int32_t kind = gVegetationManager.groundItemKindAt(vegIndex[t] - GROUND_ITEM_INDEX_BASE, &ix, &iy);
            // The tile carrying the item is not enough; the position reported for the item must
            // also lie between x and x + side - 2, and likewise for y. With size 3 and no surround
            // that allows x and x + 1.
            rubble = kind == GROUND_ITEM_RUBBLE && ix >= x && iy >= y && ix <= x + side - 2 && iy <= y + side - 2;
        }
        if (!rubble) {
            placementBlocked = PLACEMENT_BLOCKED;
            requirementFailed = true;
        }
    }
    if (d->isFloor != 0 && placementBlocked == PLACEMENT_FREE) {
        // Network structures keep two free tiles between one another.
        auto networkNear = [&](int32_t ox, int32_t oy, int32_t side) {
            for (int32_t i = 0; i < side * side; ++i) {
                if (isSquareBorderEntry(i, side) == 0) continue;
                const int32_t t = tileSlot(ox + i % side, oy + i / side);
                if (t >= 0 && networkStructureIndex[t] != 0) return true;
            }
            return false;
        };
        // Two rings are checked, one and two tiles out. For size 1 at (10, 10) they run around 9
        // to 11 and 8 to 12. Tiles beyond the map are ignored.
        if (networkNear(x - 1, y - 1, size + 2) || networkNear(x - 2, y - 2, size + 4))
            placementBlocked = PLACEMENT_BLOCKED;
    }
    if (fullCheck != 1 || d->isAllowedForPlayer(player) == 0) return;

    const int32_t members = std::clamp<int32_t>(d->groupCount, 0, STRUCTURE_GROUP_ENTRIES);
    // Starts at 1 because the lead square was tested above. The count is clamped so that the loop
    // stays inside the group array.
    for (int32_t k = 1; k < members; ++k) {
        const StructureGroupEntry& e = d->group[k];
        const StructureTypeDef* p = structureTypeDef(e.type);
        if (p == nullptr) {
            placementBlocked = PLACEMENT_BLOCKED;
            return;
        }
        // The masks now belong to this member, since testSquare reads them from the grid. After
        // the loop they hold the last member's values.
        placementShareMask = p->placementFlags;
        placementSomewhereMask = p->placementFlags2;
        const int32_t px = x + e.dx;
        const int32_t py = y + e.dy;
        const SquareCount pc = testSquare(*this, player, px, py, e.type, footprintOf(*p), p->hasSurround != 0);
        if (pc.offMap) {
            placementBlocked = PLACEMENT_OFF_MAP;
            return;
        }
        if (pc.blocked != PLACEMENT_FREE) placementBlocked = PLACEMENT_BLOCKED;
        failures += pc.failures;
        if (d->tag1030Value != 0 && pc.seen == 0 && buildsNeedSight(player)) {
            placementBlocked = PLACEMENT_BLOCKED;
            ++failures;
        } else if (pc.failures == 0) {
            ++placeableParts;
        }
        if (!editor && player == 1 && pc.marked > 0) {
            placementBlocked = PLACEMENT_BLOCKED;
            placementReason = areaMarkReason(run);
            ++failures;
        }
        if (placementShareMask != 0 && pc.share < (p->placementShare * pc.tiles) / 100) {
            placementBlocked = PLACEMENT_BLOCKED;
            requirementFailed = true;
        }
        if (placementSomewhereMask != 0 && pc.somewhere < (p->placementCount2 * pc.tiles) / 100) {
            placementBlocked = PLACEMENT_BLOCKED;
            requirementFailed = true;
        }
    }
    // Corridor pieces are each tested again when they are laid: the line is
    // refused only when every piece failed.
    if (d->tag1014Value == 0 && !requirementFailed && failures != d->groupCount) placementBlocked = PLACEMENT_FREE;
}

// An unknown type still becomes placementType but leaves the previous sprites in place. Missing
// pictures fall back in steps: no second animation means the first is used for both, and no action
// 1 means action 0's frame is used again.
void MapGrid::loadPreviewSprites(int32_t type) {
    placementType = type;
    const StructureTypeDef* d = structureTypeDef(type);
    if (d == nullptr) return;
    const AnimationDef* graphics = animationDef(static_cast<int32_t>(d->animation));
    const AnimationDef* alternative = d->animation2 != 0 ? animationDef(static_cast<int32_t>(d->animation2)) : graphics;
    const AnimationAction* shown = graphics != nullptr ? graphics->action(0) : nullptr;
    const AnimationAction* altShown = alternative != nullptr ? alternative->action(0) : nullptr;
    cursorSet = shown != nullptr ? shown->spriteSet : 0;
    cursorFrameA = firstFrameOf(graphics, 0);
    cursorFrameB = firstFrameOf(graphics, 1) != 0 ? firstFrameOf(graphics, 1) : cursorFrameA;
    altCursorSet = altShown != nullptr ? altShown->spriteSet : 0;
    altCursorFrameA = firstFrameOf(alternative, 0);
    altCursorFrameB = firstFrameOf(alternative, 1) != 0 ? firstFrameOf(alternative, 1) : altCursorFrameA;
}

// Returns the index of a live structure of the player touching the square's sides, or 0. Border
// tiles are taken row by row, each looking above, below, left and right, and the first match wins.
// Diagonal contact does not count: for size 3 at (10, 10), tile (9, 9) is never looked at.
int32_t MapGrid::findAdjacentStructure(int32_t player, int32_t x, int32_t y, int32_t size, int32_t type) {
    auto matches = [&](int32_t tx, int32_t ty, bool vertical) {
        const int32_t t = tileSlot(tx, ty);
        if (t < 0) return 0;
        const int32_t s = structureIndex[t];
        const StructureRecord* r = structureOf(s);
        if (r == nullptr || !isLiveState(r->state) || r->owner != player) return 0;
        if (type == NEIGHBOUR_STORE_IN_LINE) {
            const bool store = r->type() == TYPE_WAREHOUSE || r->type() == TYPE_STORE_ANNEX;
            // In line means that the store's own tile shares the site's column when it lies above
            // or below, or the site's row when it lies to the side.
            const bool inLine = vertical ? r->tileX == x : r->tileY == y;
            return store && inLine ? s : 0;
        }
        return r->type() == type ? s : 0;
    };
    for (int32_t i = 0; i < size * size; ++i) {
        if (isSquareBorderEntry(i, size) == 0) continue;
        const int32_t dx = i % size;
        const int32_t dy = i / size;
        int32_t found = 0;
        if (found == 0 && dy == 0) found = matches(x + dx, y - 1, true);
        if (found == 0 && dy == size - 1) found = matches(x + dx, y + size, true);
        if (found == 0 && dx == 0) found = matches(x - 1, y + dy, false);
        if (found == 0 && dx == size - 1) found = matches(x + size, y + dy, false);
        if (found != 0) return found;
    }
    return 0;
}

// Even a refused structure is stored in commandTarget; it is 0 only when nothing live is under the
// cursor, so callers must read placementBlocked too.
void MapGrid::checkStructureUnderCursor(int32_t player) {
    placementBlocked = PLACEMENT_FREE;
    int32_t candidate = gMapView.hoverStructure;
    const StructureRecord* r = structureOf(candidate);
    if (r == nullptr || !isLiveState(r->state)) {
        placementBlocked = PLACEMENT_BLOCKED;
        commandTarget = 0;
        return;
    }
    // Ownership is judged on the structure under the cursor, before the link below may replace it.
    // Player 0 may point at anyone's.
    if (r->owner != player && player != 0) placementBlocked = PLACEMENT_BLOCKED;
    // A live link redirects the command to the linked structure, and the type rules below then
    // apply to that one. The serial is checked along with the slot, so an outdated link leaves the
    // hovered structure as the target.
    if (r->linkSlots[0] != 0 && gStructureManager.isLiveReference(r->linkSlots[0], r->linkSerials[0])) {
        candidate = r->linkSlots[0];
        r = structureOf(candidate);
    }
    const int32_t type = r->type();
    // Once a corridor has been picked, other types are refused. The flag is set here but not
    // cleared, so it carries over to later calls.
    if (corridorPicked != 0 && type != TYPE_CORRIDOR) placementBlocked = PLACEMENT_BLOCKED;
    if (type == 9 || type == TYPE_BRIDGE || type == TYPE_BRIDGE_SITE || type == 155) placementBlocked = PLACEMENT_BLOCKED;
    if (type == TYPE_CORRIDOR) corridorPicked = 1;
    commandTarget = candidate;
}
