// Structures on the map grid: placing a type with its parts, drawing its
// sprites into the layers, taking it off again, the surround and edge
// shapes of the tiles around it, its entrance, and the see-through marks of
// the blocking terrain in front of it.
#include <algorithm>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"
#include "world/map_view.h"
#include "world/minimap.h"
#include "world/structure_grid_helpers.h"

using namespace structure_grid;

namespace {

constexpr int32_t TYPE_OXYGEN_PLANT = 4;
constexpr int32_t TYPE_RUBBLE_PLANT = 5;
constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_GOLF_TEE = 73;
constexpr int32_t TYPE_FORCE_FIELD_A = 81;
constexpr int32_t TYPE_FORCE_FIELD_B = 82;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t TYPE_LIGHT = 97;
constexpr int32_t TYPE_CHICKEN_FARMER = 104;
constexpr int32_t TYPE_GOLF_HOLE = 115;
constexpr int32_t TYPE_DOME_FIRST = 123;
constexpr int32_t TYPE_DOME_LAST = 125;
constexpr int32_t EDITOR_STATE = 12;

constexpr uint32_t FOOTPRINT_CLEARED_FLAGS = 0x54C;  // part spot, both floors, passage, solid
constexpr int32_t FORCE_FIELD_REACH = 15;            // the 31 x 31 square around the tile
constexpr int32_t LIGHT_FOG_OFFSET = 33;             // the 66 x 66 square of a light
constexpr int32_t LIGHT_FOG_SIDE = 66;
constexpr int32_t BLOCK_WALK_STEPS = 10;

// Peeps a tile's list may hold; a longer walk follows a damaged chain.
constexpr int32_t PEEP_LIST_LIMIT = 500;

// The remainder in C++ keeps the sign of v, so a negative v needs the second step: v = -3 and m =
// 8 give -3, then 5, and 5 again. The result lies in 0 to m - 1; m must be above zero.
int32_t positiveMod(int32_t v, int32_t m) { return ((v % m) + m) % m; }

// Guards the arrays held per player: an owner outside the range must not index powerDirty or
// networkDirty.
bool isPlayer(int32_t player) { return player >= 0 && player < STRUCTURE_PLAYERS; }

// Every on-diamond tile of the border of the size x size square at (x, y).
template <typename Visit>
void forEachRingTile(int32_t x, int32_t y, int32_t size, Visit visit) {
    // i counts the square row by row, so i % size is the column and i / size the row. A square of
    // side 1 or 2 is all border; side 3 gives 8 of its 9 tiles. Tiles off the map are dropped
    // here, so a visitor may index the grid arrays with slot directly.
    for (int32_t i = 0; i < size * size; ++i) {
        if (MapGrid::isSquareBorderEntry(i, size) == 0) continue;
        const int32_t tx = x + i % size;
        const int32_t ty = y + i / size;
        const int32_t slot = tileSlot(tx, ty);
        if (slot >= 0) visit(slot, tx, ty);
    }
}

// Every on-diamond tile of the size x size square at (x, y), row by row.
template <typename Visit>
void forEachSquareTile(int32_t x, int32_t y, int32_t size, Visit visit) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t slot = tileSlot(x + dx, y + dy);
            if (slot >= 0) visit(slot, x + dx, y + dy);
        }
    }
}

bool holdsSurroundStructure(int32_t slot) {
    const StructureTypeDef* d = defOfStructure(structureOnTile(slot));
    return d != nullptr && d->hasSurround != 0;
}

// Structures of a type the player already has, when a placement puts down
// the one its type allows: they stop, their sight goes and they are taken
// out of their groups. The structures of this placement stay.
void retireOwnedOfType(int32_t player, int32_t type, const StructureRecord* placing) {
    // Slot 0 is passed over because index 0 stands for "no structure" throughout the grid.
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        StructureRecord& r = gStructureManager.records[s];
        if (!isLiveState(r.state) || r.owner != player || r.type() != type) continue;
        bool ours = false;
        // Slot and serial must both match, since a slot number alone does not tell one record from
        // a later one in the same slot. With no main laid yet, placing is null and nothing is
        // spared.
        for (int32_t k = 0; placing != nullptr && k < STRUCTURE_LINKS && !ours; ++k)
            ours = placing->linkSlots[k] == s && placing->linkSerials[k] == r.serial;
        if (ours) continue;
        r.operating = 0;
        r.requestSightRefreshNearby();
        refogAroundStructure(s);
        gStructureManager.detachLinks(s);
    }
}

// An annex laid with an extractor's group takes over the robot of that
// group's extractor (StructureManager::lastExtractor). The word belongs to
// this one placement: cleared as it starts and again as it ends, so that a
// later annex, laid alone or in a game loaded since, finds no extractor and
// takes over nobody's robot.
struct ExtractorOfThisPlacement {
    ExtractorOfThisPlacement() { gStructureManager.lastExtractor = 0; }
    // The destructor runs on each return of placeStructure, the early ones included. Copying is
    // deleted because the end of a copy would clear the word in the middle of a placement.
    ~ExtractorOfThisPlacement() { gStructureManager.lastExtractor = 0; }
    ExtractorOfThisPlacement(const ExtractorOfThisPlacement&) = delete;
    ExtractorOfThisPlacement& operator=(const ExtractorOfThisPlacement&) = delete;
};

}  // namespace

// Steps 4 to 8 of a placement: the footprint's tiles, the rebuild marks,
// the see-through marks, the surround and edge shapes and the power flag.
static void layFootprint(MapGrid& g, int32_t slot, const StructureTypeDef& d, int32_t type, int32_t x, int32_t y,
                         int32_t size, int32_t player) {
    // The record is used unchecked, so slot must be one that createStructure has just handed out.
    StructureRecord& r = *structureOf(slot);
    for (int32_t i = 0; i < size * size; ++i) {
        const SquareEntry& e = g.squareEntry(i, size);
        const int32_t t = tileSlot(x + e.dx, y + e.dy);
        if (t < 0) continue;
        // The record lists only the first FOOTPRINT_SLOTS tiles of a larger footprint, while the
        // grid arrays below are written for every tile on the map. An entry whose tile is off the
        // map is not written.
        if (i < FOOTPRINT_SLOTS) r.footprintSlots[i] = static_cast<uint32_t>(t);
        g.tileFlags[t] = occupiedFlags(g.tileFlags[t], occupancyBits(d.tag1003Value, i, size));
        // A floor is entered in both index arrays, any other structure only in structureIndex. The
        // floor below therefore stays known in networkStructureIndex, and clearStructureFootprint
        // puts it back from there.
        if (d.isFloor != 0) g.networkStructureIndex[t] = static_cast<uint16_t>(slot);
        g.structureIndex[t] = static_cast<uint16_t>(slot);
        g.structureTypeByte[t] = static_cast<uint8_t>(type);
        g.tileFlags2[t] &= ~TILE2_SURROUND;
        g.damageMark[t] = 0;
        g.rebuildMark[t] = 2;
    }
    gPathFinder.markRebuildArea(size < 6 ? 9 : size + 5, x, y);
    g.markBlocksInFront(slot);
    if (type != TYPE_CHICKEN_FARMER) {
        if (d.hasSurround != 0) {
            // The surround comes first because computeEdgeShapes counts surround tiles as
            // occupied. The edges then go one ring further out: a footprint of side 2 has its
            // surround on the border of a 4 x 4 square and its edge shapes on the border of a 6 x
            // 6 one.
            g.updateStructureSurroundTiles(x, y, size, player);
            g.computeEdgeShapes(x - 1, y - 1, size + 2);
        } else {
            g.computeEdgeShapes(x, y, size);
        }
    }
    // What draws power is handed its share by the next balance; until then
    // it would stand unpowered.
    if ((d.airNetwork != 0 || d.powerUse > 0 || type == TYPE_OXYGEN_PLANT || type == TYPE_CORRIDOR) && isPlayer(player))
        gStructureManager.powerDirty[player] = 1;
}

// Lays the main structure, then the parts of its group, then copies the main's link table to each
// part. The result is the slot of the main record, or 0 if nothing was laid or a step failed. A
// type laid as corridor pieces may lose single pieces to blocked ground; the first piece that does
// get laid then serves as the main.
int32_t MapGrid::placeStructure(int32_t player, int32_t x, int32_t y, int32_t type, int32_t size, int32_t a,
                                int32_t b, int32_t skipParts, int32_t appearanceAction, int32_t appearanceFrame) {
    const ExtractorOfThisPlacement extractorScope;
    const StructureAppearance look{appearanceAction, appearanceFrame};
    const StructureTypeDef* d = structureTypeDef(type);
    if (d == nullptr || size < 0 || size > SQUARE_MAX_SIZE) {
        placementBlocked = PLACEMENT_BLOCKED;
        return 0;
    }
    // Types laid as corridor pieces are tested piece by piece, and each
    // piece is a corridor record.
    const bool corridorPieces = d->tag1014Value == 0;
    int32_t main = 0;
    bool mainLaid = true;
    int32_t createType = type;
    if (corridorPieces) {
        createType = TYPE_CORRIDOR;
        // The test leaves its verdict in placementBlocked, which is read two lines below. It is
        // given the requested type, though the record will be a corridor. If the main piece is
        // refused, main stays 0 and the group loop still tries the other pieces.
        testStructurePlacement(player, x, y, 0, type, size, 0, PLACEMENT_IN_COMMAND);
        const int32_t at = tileSlot(x, y);
        mainLaid = placementBlocked == PLACEMENT_FREE && at >= 0 && structureIndex[at] == 0;
    }
    if (mainLaid) {
        partNumber = 0;
        main = gStructureManager.createStructure(player, x, y, b, createType, size, player, a, look);
        if (main < 1) return 0;
        lastStructureCreated = main;
        StructureRecord& r = *structureOf(main);
        // Entry 0 of the link table is the main itself. With its serial filled in,
        // retireOwnedOfType recognises the main as part of this placement.
        r.linkSlots[0] = static_cast<uint16_t>(main);
        r.linkSerials[0] = r.serial;
        // The counter is raised before it is read, so a player's count of 0 gives the sequence
        // number 1. Only the low 16 bits are kept, and parts get no number here.
        if (PlayerRecord* p = gGameSession.player(player)) r.buildSequence = static_cast<uint16_t>(++p->buildCounter);
        r.jobCode = static_cast<uint16_t>(d->workerJob);
        r.useCode = static_cast<uint16_t>(d->useKind);
        r.backLinkIndex = 0;
        // The grid receives createType, which is the corridor type for pieces, while the floor,
        // surround and power rules still come from the definition of the requested type.
        layFootprint(*this, main, *d, createType, x, y, size, player);
        forEachPlacementSpot(*d, [&](int32_t dx, int32_t dy) {
            const int32_t t = tileSlot(x + dx, y + dy);
            if (t >= 0) tileFlags[t] |= TILE_PART_SPOT;
        });
        if (d->isInterior != 0) {
            const int32_t at = tileSlot(x, y);
            // layFootprint writes networkStructureIndex only for floors, so after an interior
            // structure is laid this entry still names the floor beneath it, which is asked to be
            // drawn again.
            if (StructureRecord* floor = at >= 0 ? structureOf(networkStructureIndex[at]) : nullptr)
                floor->restampRequest = 2;
        }
        markStructureEntrance(main);
        // Passability is worked out last, when the footprint, part spot and entrance flags of this
        // structure are all in place.
        updatePathCellsAroundStructure(main);
    }

    // The clamp keeps k inside the group array. Entry 0 is the main, so a count of 0 or 1 means
    // there are no parts.
    const int32_t members = std::clamp<int32_t>(d->groupCount, 0, STRUCTURE_GROUP_ENTRIES);
    if (skipParts == 0 && d->isAllowedForPlayer(player) != 0) {
        for (int32_t k = 1; k < members; ++k) {
            const StructureGroupEntry& e = d->group[k];
            const StructureTypeDef* pd = structureTypeDef(e.type);
            if (pd == nullptr) {
                placementBlocked = PLACEMENT_BLOCKED;
                return 0;
            }
            const int32_t px = x + e.dx;
            const int32_t py = y + e.dy;
            const int32_t psize = footprintOf(*pd);
            int32_t partType = e.type;
            if (corridorPieces) {
                testStructurePlacement(player, px, py, 0, e.type, psize, 0, PLACEMENT_IN_COMMAND);
                const int32_t at = tileSlot(px, py);
                // A blocked corridor piece is skipped and the rest of the group goes on. Parts of
                // other types are not tested in this loop.
                if (placementBlocked != PLACEMENT_FREE || at < 0 || structureIndex[at] != 0) continue;
                partType = TYPE_CORRIDOR;
            }
            // This must run before the part is created: the new record is not yet in the main's
            // link table and would be retired along with the old ones. Parts of the same type laid
            // earlier in this loop are already linked and are spared.
            if (d->ownedPriceRule != 0) retireOwnedOfType(player, e.type, main != 0 ? structureOf(main) : nullptr);
            partNumber = k;
            const int32_t part = gStructureManager.createStructure(player, px, py, b, partType, psize, player, a, look);
            if (part < 1) return 0;
            // With no main piece laid, the first part becomes the main, and m and p below are then
            // the same record.
            if (main == 0) main = part;
            StructureRecord& m = *structureOf(main);
            StructureRecord& p = *structureOf(part);
            m.linkSlots[k] = static_cast<uint16_t>(part);
            m.linkSerials[k] = p.serial;
            p.backLinkIndex = static_cast<uint16_t>(k);
            // Job and use codes come from the main's definition d, while the footprint below is
            // laid with the part's own definition pd.
            p.jobCode = static_cast<uint16_t>(d->workerJob);
            p.useCode = static_cast<uint16_t>(d->useKind);
            if (d->noHitPoints != 0) {
                p.hitPoints = 0;
                p.maxHitPoints = 0;
            }
            layFootprint(*this, part, *pd, partType, px, py, psize, player);
            markStructureEntrance(part);
            updatePathCellsAroundStructure(part);
        }
    }

    // Every member knows every other.
    if (StructureRecord* m = structureOf(main)) {
        for (int32_t k = 1; k < members; ++k) {
            StructureRecord* p = structureOf(m->linkSlots[k]);
            // Passes over entries of pieces that were not laid, the main itself when a part took
            // that role, and a slot whose serial shows that it now holds another structure.
            if (p == nullptr || p == m || p->serial != m->linkSerials[k]) continue;
            std::copy_n(m->linkSlots, members, p->linkSlots);
            std::copy_n(m->linkSerials, members, p->linkSerials);
        }
    }
    return main;
}

// Writes sprites only and leaves the index arrays as they are. These must already be filled in,
// because a floor compares them to learn which of its tiles are covered.
void MapGrid::stampStructure(int32_t structure) {
    // A step the building tick's tests watch, to act between its records.
    app::traceCall("MapGrid::stampStructure", structure);
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr && r->state != STRUCTURE_FREE ? defOfRecord(*r) : nullptr;
    if (d == nullptr) return;
    const int32_t size = footprintOf(*d);
    const int32_t type = r->type();
    int32_t variant = r->variantOffset;
    const PlayerRecord* owner = gGameSession.player(r->owner);
    // While the owner's landingWord is set, a type with an alarmAction is drawn only if it is a
    // floor, a corridor or a bridge. Such a type of side 1 takes its variant, 0 to 9, from
    // progressValue.
    if (d->alarmAction != 0 && owner != nullptr && owner->landingWord != 0) {
        if (size == 1) variant = positiveMod(r->progressValue, 10);
        if (d->isFloor == 0 && type != TYPE_CORRIDOR && type != TYPE_BRIDGE) return;
    }
    // Takes bits 2 to 4 of the tile's variant: 0x16 shifted right by two is 5. The sign extension
    // has no effect, as the mask keeps three bits. This replaces any variant chosen above.
    if (type == TYPE_CORRIDOR && r->cell >= 0 && r->cell < MAP_TILE_COUNT)
        variant = (static_cast<int8_t>(tileVariant[r->cell] & 0xFF) >> 2) & 7;

    const int32_t f0 = static_cast<int32_t>(r->sprite.image);
    const int32_t s0 = r->sprite.spriteSet;
    const int32_t f1 = static_cast<int32_t>(r->sprite2.image);
    const int32_t s1 = r->sprite2.spriteSet;
    const int32_t facing = r->sprite.facing;
    // Each facing has size² frames in the order of the square iteration;
    // 15 has no facing, 8 is the fixed ninth group.
    auto frameOffset = [&](int32_t s, int32_t order) {
        // With size 2 and facing - rotation = -2, the group is 6 and the frame 4 * 6 + order, so
        // 24 to 27. Facing 8 gives 32 to 35 at any rotation, and facing 15 uses the order alone.
        if (facing == 15) return order;
        if (facing == 8) return 8 * s * s + order;
        return s * s * positiveMod(facing - rotation, 8) + order;
    };
    auto stampTile = [&](int32_t t, int32_t k) {
        if (t < 0) return;
        if (d->isFloor != 0) {
            const bool joint = (tileFlags[t] & TILE_PART_SPOT) != 0;
            // Where the two indexes differ, another structure stands on the floor and its sprite
            // must not be overwritten. A joint is drawn even there, with a frame from 1 to 8.
            if (networkStructureIndex[t] != structureIndex[t] && !joint) return;
            if (joint) {
                setTileSprites(t, PREVIEW_JOINT_SET, (tileVariant[t] & 7) + 1, 1, 1);
                return;
            }
        }
        setTileSprites(t, s0, f0 + variant + k, s1, f1 + k);
        // Layer 2 keeps the frame without the variant. The variant goes into the first sprite
        // only, never into the second.
        spriteLayers[2].frame[t] = static_cast<uint16_t>(f0 + k);
        spriteLayers[2].set[t] = static_cast<uint8_t>(s0);
    };

    const int32_t x = r->tileX;
    const int32_t y = r->tileY;
    // The order of the frames over the tiles depends on the view, so a stamp holds for the current
    // rotation only.
    const int32_t column = rotationColumn(rotation);
    if (size == FOOTPRINT_MAX_SIZE) {
        if (type == TYPE_CHICKEN_FARMER) {
            for (int32_t i = 0; i < 25; ++i) {
                // This type covers only the first 5 x 5 tiles of its footprint and uses the order
                // directly as the frame, with no facing.
                const SquareEntry& e = squareEntry(i, 5);
                stampTile(tileSlot(x + e.dx, y + e.dy), e.order[column]);
            }
            return;
        }
        // The four quarters show the same 10 x 10 frames.
        for (int32_t i = 0; i < 100; ++i) {
            const SquareEntry& e = squareEntry(i, 10);
            // The order runs from 0 to 99 within a quarter, but the step from one facing to the
            // next is still the square of the full footprint's side, hence FOOTPRINT_MAX_SIZE and
            // not 10.
            const int32_t k = frameOffset(FOOTPRINT_MAX_SIZE, e.order[column]);
            stampTile(tileSlot(x + e.dx, y + e.dy), k);
            stampTile(tileSlot(x + e.dx + 10, y + e.dy), k);
            stampTile(tileSlot(x + e.dx, y + e.dy + 10), k);
            stampTile(tileSlot(x + e.dx + 10, y + e.dy + 10), k);
        }
        return;
    }
    for (int32_t i = 0; i < size * size; ++i) {
        const SquareEntry& e = squareEntry(i, size);
        stampTile(tileSlot(x + e.dx, y + e.dy), frameOffset(size, e.order[column]));
    }
}

// Takes the structure off the grid but does not free its record. The record must stay valid to the
// end, since the calls below look up its definition, centre and position again.
void MapGrid::unstampStructure(int32_t structure, int32_t keepFog) {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr && r->state != STRUCTURE_FREE ? defOfRecord(*r) : nullptr;
    if (d == nullptr) return;
    const int32_t x = r->tileX;
    const int32_t y = r->tileY;
    const int32_t size = footprintOf(*d);
    const int32_t type = r->type();
    const int32_t owner = r->owner;
    StructureManager& m = gStructureManager;

    clearStructureEntrance(structure, 0);
    // This has to come before the surround update further down, which looks at the neighbouring
    // structures and would otherwise still find this one.
    clearStructureFootprint(x, y, size);
    switch (type) {
    case TYPE_OXYGEN_PLANT:
    case TYPE_BRIDGE:
        onLifeSupportRemoved(owner);
        if (type == TYPE_BRIDGE) m.corridorRefreshCountdown = 3;
        break;
    case TYPE_GOLF_TEE:
    case TYPE_GOLF_HOLE:
        unmarkGolfArea(r->centreX, r->centreY);
        m.golfPassFlag = 1;
        break;
    case TYPE_FORCE_FIELD_A:
    case TYPE_FORCE_FIELD_B:
        // Zeroes the whole square of 15 tiles to each side, whatever field value a tile holds.
        // Tiles off the map are skipped.
        forEachSquareTile(x - FORCE_FIELD_REACH, y - FORCE_FIELD_REACH, 2 * FORCE_FIELD_REACH + 1,
                          [&](int32_t t, int32_t, int32_t) { forceField[t] = 0; });
        m.fieldsDirty = 1;
        break;
    case TYPE_CORRIDOR:
    case TYPE_DOME_FIRST:
    case TYPE_DOME_FIRST + 1:
    case TYPE_DOME_LAST: m.corridorRefreshCountdown = 3; break;
    case TYPE_CHICKEN_FARMER: removeKind48PeepsOnSquare(x, y, size); break;
    default: break;
    }
    // Part spots are given by offsets in the definition and may lie outside the footprint, where
    // clearStructureFootprint has not removed the flag.
    forEachPlacementSpot(*d, [&](int32_t dx, int32_t dy) {
        const int32_t t = tileSlot(x + dx, y + dy);
        if (t >= 0) tileFlags[t] &= ~TILE_PART_SPOT;
    });
    updateStructureSurroundTiles(x, y, size, owner);
    if (type == TYPE_RUBBLE_PLANT) placeGroundItem(r->centreX, r->centreY, GROUND_ITEM_RUBBLE, positiveMod(r->progressValue, 8));

    updatePathCellsAroundStructure(structure);
    gPathFinder.markRebuildArea(size + 6, x, y);
    gPathFinder.zonesDirty = 1;
    gMinimap.restartRedraw(1);
    m.fieldsDirty = 1;
    rescanRequest = 1;
    if (gGameMode.state != EDITOR_STATE) {
        // A light is fogged over its wider square first and then goes through the common call as
        // well. With x = 100 the square runs from 67 to 132. If keepFog is set, no fog is laid and
        // only sight nearby is refreshed.
        if (keepFog == 0) {
            // A light's reach: the 66 x 66 square itself, without the
            // footprint's margin.
            if (type == TYPE_LIGHT)
                refogSquare(owner, x - LIGHT_FOG_OFFSET, y - LIGHT_FOG_OFFSET, x - LIGHT_FOG_OFFSET + LIGHT_FOG_SIDE - 1,
                            y - LIGHT_FOG_OFFSET + LIGHT_FOG_SIDE - 1);
            m.refogAndRefreshSight(x, y, size, owner);
        } else {
            m.requestSightRefreshNear(x, y);
        }
    }
    gPathFinder.updateBaseDistance(x, y, 80, owner);
}

// Works from the square and the grid alone: the structure is found through the index on the tiles.
// Its record must not be freed before this call, because the owner is read from it at the end.
void MapGrid::clearStructureFootprint(int32_t x, int32_t y, int32_t size) {
    gStructureManager.surroundCountdown = 2;
    int32_t found = 0;
    auto clearTile = [&](int32_t t) {
        tileFlags[t] &= ~FOOTPRINT_CLEARED_FLAGS;
        const int32_t plain = structureIndex[t];
        const int32_t network = networkStructureIndex[t];
        // With floor 12 under structure 40, the tile goes back to index 12 and regains the floor
        // flag, which the mask above has taken off. If both indexes are equal, or there is no
        // floor, the tile becomes empty.
        if (network != 0 && network != plain) {
            // The floor under the structure has the tile again.
            structureIndex[t] = static_cast<uint16_t>(network);
            tileFlags[t] |= TILE_STRUCTURE_FLOOR;
            if (StructureRecord* floor = structureOf(network)) floor->restampRequest = 1;
        } else {
            structureIndex[t] = 0;
            networkStructureIndex[t] = 0;
        }
        animObjectHead[t] = 0;
        surroundOwner[t] = 0;
        damageMark[t] = 0;
        rebuildMark[t] = 2;
    };
    forEachSquareTile(x, y, size, [&](int32_t t, int32_t, int32_t) {
        // The index is read before clearTile overwrites it. The first one that is not zero, row by
        // row, names the structure for the second sweep.
        if (found == 0) found = structureIndex[t];
        clearTile(t);
    });
    if (found == 0) return;
    // Indexes of the structure left round its footprint. Near the map's
    // edge the grown square reaches off the map; those tiles do not exist.
    const int32_t grown = std::min(size + 8, SQUARE_MAX_SIZE);
    // A footprint of side 2 grows to 10 with a margin of 4, so at x = 50 the sweep covers 46 to
    // 55. The cap on the side makes the margin smaller for large footprints.
    const int32_t margin = (grown - size) / 2;
    forEachSquareTile(x - margin, y - margin, grown, [&](int32_t t, int32_t, int32_t) {
        if (structureIndex[t] == found) clearTile(t);
    });
    const StructureRecord* r = structureOf(found);
    const StructureTypeDef* d = r != nullptr ? defOfRecord(*r) : nullptr;
    if (r != nullptr && isPlayer(r->owner)) {
        if (d != nullptr && d->airNetwork != 0) gStructureManager.powerDirty[r->owner] = 1;
        gStructureManager.networkDirty[r->owner] = 1;
    }
}

// Rebuilds the ring from the structures that stand there now, so it serves both after placing and
// after removal. The first sweep empties the bits, which lets the second one simply OR the new
// shape in.
void MapGrid::updateStructureSurroundTiles(int32_t x, int32_t y, int32_t size, int32_t owner) {
    forEachRingTile(x - 1, y - 1, size + 2, [&](int32_t t, int32_t, int32_t) {
        tileFlags2[t] &= ~TILE2_SURROUND;
        surroundOwner[t] = 0;
    });
    forEachRingTile(x - 1, y - 1, size + 2, [&](int32_t t, int32_t tx, int32_t ty) {
        if ((tileFlags[t] & TILE_ANY_STRUCTURE) != 0) return;
        const int32_t mask = neighbourMaskOf(tx, ty, holdsSurroundStructure);
        if (mask == 0) return;
        tileFlags2[t] |= static_cast<uint32_t>(surroundShapeOfMask(mask)) << TILE2_SURROUND_SHIFT;
        surroundOwner[t] = static_cast<uint8_t>(owner);
    });
    // A damage mark is kept only where a surround or a structure is left to carry it.
    forEachRingTile(x - 1, y - 1, size + 2, [&](int32_t t, int32_t, int32_t) {
        if ((tileFlags2[t] & TILE2_SURROUND) == 0 && structureOnTile(t) == 0) damageMark[t] = 0;
    });
    // The point passed is the middle of the ring: x = 10 and size 3 give 9 + 5 / 2 = 11, the
    // centre of 10 to 12.
    gPathFinder.markRebuildArea(size + 5, x - 1 + (size + 2) / 2, y - 1 + (size + 2) / 2);
}

// Works on the ring just outside the given square and only adds shapes: a tile without occupied
// neighbours keeps what it had. Old shapes are taken away by refreshStructureSurroundings.
void MapGrid::computeEdgeShapes(int32_t x, int32_t y, int32_t size) {
    forEachRingTile(x - 1, y - 1, size + 2, [&](int32_t t, int32_t tx, int32_t ty) {
        if ((tileFlags[t] & TILE_ANY_STRUCTURE) != 0) return;
        const int32_t mask = neighbourMaskOf(tx, ty, [&](int32_t n) {
            return (tileFlags[n] & TILE_ANY_STRUCTURE) != 0 || (tileFlags2[n] & TILE2_SURROUND) != 0;
        });
        if (mask == 0) return;
        edgeShape[t] = static_cast<uint8_t>(edgeShapeOfMask(mask));
        // This bit goes with edgeShape; the two are set together here and cleared together in
        // refreshStructureSurroundings.
        groundDetail[t] |= 0x2;
    });
    gPathFinder.markRebuildArea(size + 5, x - 1 + (size + 2) / 2, y - 1 + (size + 2) / 2);
}

// Only clears. Edge shapes lie on the first ring around a plain structure and on the second around
// one with a surround, so both rings are emptied. New shapes need a call of computeEdgeShapes.
void MapGrid::refreshStructureSurroundings(int32_t structure) {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr ? defOfRecord(*r) : nullptr;
    if (d == nullptr) return;
    const int32_t size = footprintOf(*d);
    auto clear = [&](int32_t t, int32_t, int32_t) {
        edgeShape[t] = 0;
        groundDetail[t] &= static_cast<uint8_t>(~0x2);
    };
    forEachRingTile(r->tileX - 1, r->tileY - 1, size + 2, clear);
    forEachRingTile(r->tileX - 2, r->tileY - 2, size + 4, clear);
    gPathFinder.markRebuildArea(size + 7, r->tileX - 2 + (size + 4) / 2, r->tileY - 2 + (size + 4) / 2);
}

// Domes use a bit of their own. Marking and clearing both ask here, so that they agree on the bit
// for a type.
static uint32_t entranceBitOf(int32_t type) {
    return type >= TYPE_DOME_FIRST && type <= TYPE_DOME_LAST ? TILE2_ENTRANCE_ALT : TILE2_ENTRANCE;
}

void MapGrid::markStructureEntrance(int32_t structure) {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr ? defOfRecord(*r) : nullptr;
    if (d == nullptr) return;
    const int32_t size = footprintOf(*d);
    if (size == 0) return;
    const uint32_t bit = entranceBitOf(r->type());
    // The bit is removed from the whole footprint first, so a call after the view has turned moves
    // the entrance and does not leave a second one.
    forEachSquareTile(r->tileX, r->tileY, size, [&](int32_t t, int32_t, int32_t) { tileFlags2[t] &= ~bit; });
    const SquareEntry& e = squareEntry(entranceIndex(size, rotation), size);
    const int32_t t = tileSlot(r->tileX + e.dx, r->tileY + e.dy);
    if (t >= 0) tileFlags2[t] |= bit;
}

void MapGrid::clearStructureEntrance(int32_t structure, int32_t both) {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr ? defOfRecord(*r) : nullptr;
    if (d == nullptr) return;
    const uint32_t bits = both != 0 ? TILE2_ENTRANCE | TILE2_ENTRANCE_ALT : entranceBitOf(r->type());
    forEachSquareTile(r->tileX, r->tileY, footprintOf(*d), [&](int32_t t, int32_t, int32_t) { tileFlags2[t] &= ~bits; });
}

void MapGrid::updatePathCellsAroundStructure(int32_t structure) {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr ? defOfRecord(*r) : nullptr;
    if (d != nullptr) updatePathCellsAroundSquare(r->tileX, r->tileY, footprintOf(*d));
}

void MapGrid::updatePathCellsAroundSquare(int32_t x, int32_t y, int32_t size) {
    // The square is one tile wider on each side, so the tiles bordering the footprint are brought
    // up to date too.
    forEachSquareTile(x - 1, y - 1, size + 2,
                      [&](int32_t t, int32_t, int32_t ty) { gPathFinder.updatePassabilityAround(ty, t); });
}

void MapGrid::removeKind48PeepsOnSquare(int32_t x, int32_t y, int32_t size) {
    forEachSquareTile(x, y, size, [&](int32_t t, int32_t, int32_t) {
        int32_t p = peepCellHead[t];
        // Peeps are only marked and stay in the list during the walk, so nextInCell can still be
        // followed. The walk ends at index 0, at a slot without a peep or at the limit.
        for (int32_t n = 0; p != 0 && n < PEEP_LIST_LIMIT; ++n) {
            PeepRecord* peep = gPeepManager.peepInSlot(p);
            if (peep == nullptr) break;
            // The peep pass removes a peep in this state.
            if (peep->kind == PEEP_KIND_ALIEN_CHICKEN) peep->state = PEEP_TO_DELETE;
            p = peep->nextInCell;
        }
    });
}

// Gives 0 as soon as one tile's two indexes differ, as on a floor with something standing on it.
// An unknown structure counts as single.
int32_t MapGrid::isFootprintSingle(int32_t structure) const {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr ? defOfRecord(*r) : nullptr;
    if (d == nullptr) return 1;
    const int32_t size = footprintOf(*d);
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t t = tileSlot(r->tileX + dx, r->tileY + dy);
            if (t >= 0 && networkStructureIndex[t] != structureIndex[t]) return 0;
        }
    }
    return 1;
}

// The code holds the side of the block in bits 12 to 15 and the tile's order in the low byte. For
// 0x3005 the side is 3 and the order 5, which the table finds at dx = 2, dy = 0. From tile (20,
// 30) the corner is then (18, 30), and the bit goes on all nine tiles of the block.
void MapGrid::markBlockAt(int32_t slot, uint32_t bit) {
    if (slot < 0 || slot >= MAP_TILE_COUNT) return;
    const int32_t code = terrainCode[slot];
    const int32_t size = (code >> 12) & 0xF;
    const int32_t order = code & 0xFF;
    // A code that no block can have marks nothing.
    if (size < 1 || size > 8 || order >= size * size) return;
    int32_t dx = 0;
    int32_t dy = 0;
    findSquareEntryByOrder(order, size, &dx, &dy);
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(slot, &x, &y);
    forEachSquareTile(x - dx, y - dy, size, [&](int32_t t, int32_t, int32_t) { tileFlags2[t] |= bit; });
}

void MapGrid::markBlocksInFront(int32_t structure) {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr ? defOfRecord(*r) : nullptr;
    if (d == nullptr) return;
    forEachSquareTile(r->tileX, r->tileY, footprintOf(*d),
                      [&](int32_t, int32_t fx, int32_t fy) { markBlocksInFrontOfTile(fx, fy); });
}

// Walks up to ten tiles down-right from the given one, which is not tested itself, and at each
// step tests the tile and its left and right neighbours.
void MapGrid::markBlocksInFrontOfTile(int32_t x, int32_t y) {
    auto test = [&](int32_t t) {
        // markBlockAt marks a whole block at once, so a tile that already has the mark needs no
        // second pass over its block.
        if (t >= 0 && (tileFlags[t] & TILE_BLOCKING) != 0 && (tileFlags2[t] & TILE2_SEE_THROUGH) == 0)
            markBlockAt(t, TILE2_SEE_THROUGH);
    };
    int32_t cx = x;
    int32_t cy = y;
    for (int32_t step = 0; step < BLOCK_WALK_STEPS; ++step) {
        cx += TILE_DIRECTION_DX[DIRECTION_DOWN_RIGHT];
        cy += TILE_DIRECTION_DY[DIRECTION_DOWN_RIGHT];
        // The walk ends at the map's edge: beyond it no tile exists.
        const int32_t t = tileSlot(cx, cy);
        // The slot is checked before the flags are read, since a negative one must not index the
        // array. Only the middle tile ends the walk; a side tile off the map is ignored by the
        // test.
        if (t < 0 || (tileFlags[t] & TILE_OFF_MAP) != 0) break;
        test(t);
        test(tileSlot(cx + TILE_DIRECTION_DX[DIRECTION_LEFT], cy + TILE_DIRECTION_DY[DIRECTION_LEFT]));
        test(tileSlot(cx + TILE_DIRECTION_DX[DIRECTION_RIGHT], cy + TILE_DIRECTION_DY[DIRECTION_RIGHT]));
    }
}
