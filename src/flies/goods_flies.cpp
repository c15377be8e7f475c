// The flies that carry goods: pallets over the conveyor tracks into the
// warehouse slots, the container of the import bay with its cranes, and the
// fribulan harvest's cargo ship with the goods that rise into it or float
// over the creature that carries them.
#include "app/geometry.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "flies/settlement_flies.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

using namespace settlement_flies;

namespace {

constexpr int32_t STRUCTURE_TYPE_IMPORT_BAY = 100;
constexpr uint32_t TILE_CONVEYOR = 0x100;
// The way a pallet leaves a warehouse: the four side neighbours.
constexpr int32_t LEAVE_DIRECTIONS[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
// Per warehouse slot: the tile on the warehouse's edge where a pallet
// enters, and the way out of the warehouse from it (0 +x, 1 +y, 2 -y,
// 3 -x). Each lies on the edge in front of the slot's crate place (tiles
// (1, 1), (7, 1), (1, 7), (7, 7) of the 9 x 9 warehouse).
constexpr int32_t WAREHOUSE_EDGE = 8;
constexpr int32_t SLOT_ACCESS[4][2] = {{WAREHOUSE_EDGE, 1}, {7, WAREHOUSE_EDGE}, {1, 0}, {0, 7}};
constexpr int32_t SLOT_OUTWARD[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
constexpr int32_t APPROACH_TILES_OUT = 3;
constexpr int32_t PALLET_SALE_FACTOR = 10;
// These 48 pixels are 6 tiles, the same distance as EXIT_WEST_TILES, so looking west after the
// exit leg finds the tile it began on: from tile 40 the pallet ends on 46, and 46 - 6 is 40.
constexpr int32_t PALLET_EXIT_PIXELS = 48;
constexpr int32_t EXIT_WEST_TILES = 6;
// The top of the fade count used here: the flies below count down from it to 0 to appear and up to
// it to vanish.
constexpr int16_t HIDDEN_FADE = 32;

// Slot and serial must both still match, so a stored reference never leads to a later structure in
// the same slot.
StructureRecord* liveStructure(int32_t slot, uint32_t serial) {
    if (!gStructureManager.isLiveReference(slot, serial)) return nullptr;
    return gStructureManager.structureAt(slot);
}

// Cell 0 stands for a place off the map. A doomed structure counts as none, so a pallet over one
// is removed.
StructureRecord* structureUnder(const FlyRecord& f) {
    if (f.cell <= 0 || f.cell >= MAP_TILE_COUNT) return nullptr;
    StructureRecord* s = gStructureManager.structureAt(gMapGrid.structureIndex[f.cell]);
    if (s == nullptr || s->state == STRUCTURE_FREE || s->state == STRUCTURE_DOOMED) return nullptr;
    return s;
}

// The pallet a structure keeps (its craft reference), live and of type 28.
FlyRecord* linkedPallet(const StructureRecord& s) {
    // recordContainer stores a container in these same craft words, so the type has to be tested
    // as well as the serial.
    FlyRecord* p = gFlyPool.flyInSlot(s.craftIndex);
    if (p == nullptr || p->serial != s.craftSerial || p->typeCopy() != TYPE_PALLET) return nullptr;
    if (p->state == FLY_REMOVED) return nullptr;
    return p;
}

// A level leg from where the fly is now; callers then wait for `arrived` before the next step.
void legTo(FlyRecord& f, int32_t x, int32_t y) { f.launch(f.pixelX, f.pixelY, f.height, x, y, f.height); }

// Moves a fly to a point and lets it enter the tile there.
void putAt(FlyRecord& f, int32_t x, int32_t y) { f.launch(x, y, f.height, x, y, f.height); }

// The goods kind of a pallet is kept as its sprite's action, so setting another action would
// change what it carries.
int32_t goodsKindOf(FlyRecord& f) { return f.sprite.getProperty(PROP_ACTION); }

// The range test comes first because k may be -1 or a stale stored word. A slot is empty only with
// no goods counted and no crate fly standing in it.
bool slotStillEmpty(const StructureRecord& w, int32_t k) {
    return k >= 0 && k < WAREHOUSE_SLOTS && w.slotCount[k] == 0 &&
           gFlyPool.flyInSlot(w.crateFly[k]) == nullptr;
}

}  // namespace

// ---- Pallets -------------------------------------------------------------------

void FlyRecord::tickPallet() {
    // Tested on every tick, also in the middle of a leg: a pallet that has no structure under it
    // is removed.
    StructureRecord* here = structureUnder(*this);
    if (here == nullptr) {
        state = FLY_REMOVED;
        return;
    }
    // Sub-states 2, 3, 4 and 5 take a pallet out of a warehouse, along the conveyor to the import
    // bay and away. 100 and 101 bring one to a warehouse slot, where it rests in 0. The numbers
    // are shared with other pallets, which these steps read and change.
    switch (subState()) {
    case 2: {
        // The owner's import bay, the only step that needs it.
        StructureManager& m = gStructureManager;
        StructureRecord* port = m.structureAt(m.findFirstOfType(owner, STRUCTURE_TYPE_IMPORT_BAY));
        // A random first direction, then the others in turn: a start of 2 tries -x, -y, +x and +y.
        // With no conveyor beside it the pallet stays in sub-state 2 and tries again next tick.
        const int32_t first = gRandomTable.next() % 4;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t* d = LEAVE_DIRECTIONS[(first + k) % 4];
            const int32_t x = tileX + d[0];
            const int32_t y = tileY + d[1];
            if (MapView::isOnMap(x, y) == 0) continue;
            if ((gMapGrid.tileFlags[MapView::tileToSlot(x, y)] & TILE_CONVEYOR) == 0) continue;
            legTo(*this, x * 8, y * 8);
            subState() = 3;
            if (port != nullptr) {
                FlyRecord* waiting = linkedPallet(*port);
                if (waiting != nullptr && waiting != this && waiting->subState() == 100) waiting->subState() = 101;
            }
            break;
        }
        break;
    }
    case 3:
        if (arrived == 0) break;
        if (here->type() == STRUCTURE_TYPE_IMPORT_BAY) {
            subState() = 4;
        } else if (gPathFinder.findMarkedTileRoute(owner, tileX, tileY) != 0) {
            legTo(*this, gPathFinder.chosenX * 8, gPathFinder.chosenY * 8);
        } else {
            state = FLY_REMOVED;
        }
        break;
    case 4: {
        if (arrived == 0) break;
        FlyRecord* waiting = here->type() == STRUCTURE_TYPE_IMPORT_BAY ? linkedPallet(*here) : nullptr;
        // The bay may have this very pallet as its link. Without this line it would see its own
        // sub-state 4 as another pallet in the way and never leave.
        if (waiting == this) waiting = nullptr;
        if (waiting != nullptr && waiting->subState() == 100) {
            waiting->subState() = 101;
            break;
        }
        // Holds the pallet at the bay until the linked one is at rest in sub-state 0 or there is
        // none.
        if (waiting != nullptr && waiting->subState() != 0) break;
        legTo(*this, pixelX + PALLET_EXIT_PIXELS, pixelY);
        subState() = 5;
        break;
    }
    case 5: {
        if (arrived == 0) break;
        // Set before the lookups, so whichever of the breaks below is taken, the pallet goes.
        state = FLY_REMOVED;
        // Next to the map's western edge there is no structure to wake.
        const int32_t x = tileX - EXIT_WEST_TILES;
        if (MapView::isOnMap(x, tileY) == 0) break;
        const StructureRecord* west =
            gStructureManager.structureAt(gMapGrid.structureIndex[MapView::tileToSlot(x, tileY)]);
        if (west == nullptr) break;
        FlyRecord* next = linkedPallet(*west);
        // The next pallet is started only from rest, and only when the owner's count of active
        // type 28 flies is 0, which keeps the pallets going one after another.
        if (next != nullptr && next != this && next->subState() == 0 && gFlyPool.countActiveType28(owner) == 0)
            next->subState() = 1;
        break;
    }
    case 100: {
        if (arrived == 0) break;
        const int32_t kind = goodsKindOf(*this);
        StructureRecord* w =
            liveStructure(typeI16(WORD_PALLET_WAREHOUSE), typeU32(WORD_PALLET_WAREHOUSE_SERIAL));
        int32_t k = typeI16(WORD_PALLET_WAREHOUSE_SLOT);
        // The remembered warehouse slot is kept while it is live and empty. Otherwise a new one is
        // looked for from the present tile, and stored below for the following ticks.
        if (w == nullptr || !slotStillEmpty(*w, k)) {
            // Starting at -1 makes a search that sets no slot fail the range test below.
            int32_t chosenSlot = -1;
            w = gStructureManager.structureAt(
                gStructureManager.listEmptyWarehouseSlots(owner, tileX, tileY, 0, &chosenSlot));
            k = chosenSlot;
            if (w == nullptr || k < 0 || k >= WAREHOUSE_SLOTS) {
                // Nowhere to store it: the goods are sold where they are.
                const PlayerRecord* p = gGameSession.player(owner);
                // Only kinds 0 to 13 have a price. Any other kind, or a missing player record,
                // sells for 0 and the pallet is still removed. A price of 12 pays 120 credits.
                const int32_t price = p != nullptr && kind >= 0 && kind < 14 ? p->goodsPrices[kind].sell : 0;
                gGameSession.addCredits(owner, PALLET_SALE_FACTOR * price, 1);
                typeI16(WORD_PALLET_WAREHOUSE) = 0;
                setTypeU32(WORD_PALLET_WAREHOUSE_SERIAL, 0);
                state = FLY_REMOVED;
                break;
            }
            typeI16(WORD_PALLET_WAREHOUSE) = static_cast<int16_t>(w->slot);
            setTypeU32(WORD_PALLET_WAREHOUSE_SERIAL, w->serial);
            typeI16(WORD_PALLET_WAREHOUSE_SLOT) = static_cast<int16_t>(k);
        }
        // The approach tile lies three tiles straight out from the access tile. For a warehouse at
        // (20, 30), slot 0 has access (28, 31) and approach (31, 31); slot 2 has access (21, 30)
        // and approach (21, 27).
        const int32_t accessX = w->tileX + SLOT_ACCESS[k][0];
        const int32_t accessY = w->tileY + SLOT_ACCESS[k][1];
        const int32_t approachX = accessX + SLOT_OUTWARD[k][0] * APPROACH_TILES_OUT;
        const int32_t approachY = accessY + SLOT_OUTWARD[k][1] * APPROACH_TILES_OUT;
        // Only from the approach tile does the last leg start, so the pallet enters in line with
        // its slot. Elsewhere it takes one stop of the route, and with no route it stays in 100.
        if (tileX == approachX && tileY == approachY) {
            legTo(*this, accessX * 8, accessY * 8);
            subState() = 101;
        } else if (gPathFinder.findMarkedTileRouteNear(owner, tileX, tileY, approachX, approachY) != 0) {
            legTo(*this, gPathFinder.chosenX * 8, gPathFinder.chosenY * 8);
        }
        break;
    }
    case 101: {
        if (arrived == 0) break;
        StructureRecord* w =
            liveStructure(typeI16(WORD_PALLET_WAREHOUSE), typeU32(WORD_PALLET_WAREHOUSE_SERIAL));
        const int32_t k = typeI16(WORD_PALLET_WAREHOUSE_SLOT);
        const int32_t kind = goodsKindOf(*this);
        // The slot takes the pallet only once it has taken the goods: a slot
        // that refuses them leaves the goods on the pallet, which looks for
        // another slot or the sale.
        if (w == nullptr || !slotStillEmpty(*w, k) || w->addGoods(kind, goodsKindRow(kind).unitsPerLoad, k) == 0) {
            subState() = 100;
            break;
        }
        // From here on slotStillEmpty fails for this slot, so other pallets leave it alone. The
        // pallet stays there as the visible crate.
        w->crateFly[k] = slot;
        w->crateFlySerial[k] = serial;
        subState() = 0;
        break;
    }
    default: break;
    }
}

// ---- The import bay's container -------------------------------------------------

namespace {

StructureRecord* portLink(const StructureRecord& port, int32_t k) {
    return liveStructure(port.linkSlots[k], port.linkSerials[k]);
}

// The cranes are links 1 to 3 of the bay: words (30, 20, 10) give link 1 the 30, link 2 the 20 and
// link 3 the 10. A crane that is gone is passed over.
void setCraneWords(const StructureRecord& port, int32_t a, int32_t b, int32_t c) {
    const int32_t words[3] = {a, b, c};
    for (int32_t k = 0; k < 3; ++k)
        if (StructureRecord* crane = portLink(port, k + 1)) crane->activity = static_cast<uint16_t>(words[k]);
}

// A missing first crane reads as 0. That never satisfies the waits for a last digit of 1, but it
// does end the wait for 0 in sub-state 205.
int32_t firstCraneWord(const StructureRecord& port) {
    const StructureRecord* crane = portLink(port, 1);
    return crane != nullptr ? crane->activity : 0;
}

// The state word is 1 for a container that has finished its legs in sub-state 3 and 2 for one
// placed to wait in 199.
void recordContainer(StructureRecord& s, const FlyRecord& f, int32_t stateWord) {
    s.craftType = static_cast<uint16_t>(stateWord);
    s.craftIndex = static_cast<uint16_t>(f.slot);
    s.craftSerial = f.serial;
    s.activity = 1;
}

}  // namespace

void FlyRecord::tickContainer() {
    // The steps form separate runs: 1 to 4, 100 to 199, 101 by 102 to 0, and 200 to 205 and back
    // to 100. Nothing in this method moves the container out of 0, 4 or 199.
    const int32_t sub = subState();
    // Taken from the sub-state at the start of the tick, so a container that changes state below
    // shows or hides one tick later.
    const bool waiting = sub == 100 || sub == 101 || sub == 102 || sub == 199 || sub == 205;
    fadeCounter = waiting ? HIDDEN_FADE : 0;
    PlayerRecord* player = gGameSession.player(owner);
    // The owner's import bay, looked for only where a step needs it: the
    // search reads the records and changes nothing.
    bool portKnown = false;
    // portKnown is kept apart from the pointer so that a search that found no bay is not repeated
    // within the tick.
    StructureRecord* portFound = nullptr;
    auto port = [&]() {
        if (!portKnown) {
            StructureManager& m = gStructureManager;
            portFound = m.structureAt(m.findFirstOfType(owner, STRUCTURE_TYPE_IMPORT_BAY));
            portKnown = true;
        }
        return portFound;
    };
    switch (sub) {
    case 1:
        legTo(*this, pixelX, pixelY - 59);
        subState() = 2;
        break;
    case 2:
        if (arrived == 0) break;
        legTo(*this, pixelX + 59, pixelY);
        subState() = 3;
        break;
    case 3:
        if (arrived == 0) break;
        subState() = 4;
        if (StructureRecord* s = structureUnder(*this)) recordContainer(*s, *this, 1);
        break;
    case 100:
        // The low 16 bits are read as a signed number, so 40000 counts as -25536 and starts
        // nothing.
        if (player == nullptr || static_cast<int16_t>(player->boughtGoodsDelivered) <= 0 || port() == nullptr) break;
        subState() = 199;
        putAt(*this, port()->tileX * 8 + 139, (port()->tileY + 25) * 8);
        if (StructureRecord* first = portLink(*port(), 1)) recordContainer(*first, *this, 2);
        break;
    case 101:
        if (port() == nullptr) break;
        subState() = 102;
        // For a bay at tile (10, 20) this is pixel (160, 224). The legs of sub-states 200 and 201
        // end at the same point, as their offsets of 80 and 64 pixels are 10 and 8 tiles.
        putAt(*this, (port()->tileX + 10) * 8, (port()->tileY + 8) * 8);
        setCraneWords(*port(), 30, 20, 10);
        break;
    case 102:
        // Waits for a last digit of 1 in the first crane's word, such as 31 or 21; the 30 written
        // in sub-state 101 does not pass.
        if (port() != nullptr && firstCraneWord(*port()) % 10 == 1) subState() = 0;
        break;
    // Held at 0 while waiting, so that sub-state 200 counts its ticks from 1 and moves off on the
    // 21st.
    case 199: busy = 0; break;
    case 200:
        ++busy;
        if (busy > 20 && port() != nullptr) {
            legTo(*this, port()->tileX * 8 + 80, pixelY);
            subState() = 201;
        }
        break;
    case 201:
        if (arrived == 0 || port() == nullptr) break;
        legTo(*this, pixelX, port()->tileY * 8 + 64);
        subState() = 202;
        break;
    case 202:
        if (arrived == 0) break;
        subState() = 203;
        // Cleared before the container gets back to sub-state 100, which would otherwise start
        // another delivery from the same count.
        if (player != nullptr) player->boughtGoodsDelivered = 0;
        break;
    case 203:
        if (port() != nullptr) setCraneWords(*port(), 130, 120, 110);
        subState() = 204;
        break;
    case 204:
        if (port() != nullptr && firstCraneWord(*port()) % 10 == 1) subState() = 205;
        break;
    case 205:
        // A bay that is gone also ends the wait, so the container cannot stay stuck here.
        if (port() == nullptr || firstCraneWord(*port()) == 0) subState() = 100;
        break;
    default: break;
    }
}

// ---- The fribulan cargo ship and its goods ------------------------------------------

namespace {

// The harvest counters the ship empties, in the order it lifts them.
constexpr int32_t LIFT_ORDER[5] = {8, 6, 4, 5, 3};
constexpr int32_t UNITS_TO_COME_DOWN = 5;

int64_t pendingHarvest(const PlayerRecord& p) {
    int64_t sum = 0;
    // Each counter is widened to 64 bits as an unsigned number, so even five full ones add up
    // without overflow.
    for (int32_t kind : LIFT_ORDER) sum += static_cast<uint32_t>(p.playerNotes[kind]);
    return sum;
}

void setHeightFromFloat(FlyRecord& f) { f.height = static_cast<int16_t>(flyTruncate(f.floatZ)); }

// The kinds here are harvest counters. carriedGoodsLook numbers its kinds differently (8 gives
// look 3 here and 1 there), so the two cannot be swapped.
int32_t liftedGoodsLook(int32_t kind) {
    switch (kind) {
    case 3: return 2;
    case 8: return 3;
    case 5: return 1;
    case 6: return 5;
    case 4: return 4;
    default: return 0;
    }
}

int32_t carriedGoodsLook(int32_t kind) {
    switch (kind) {
    case 1: return 2;
    case 7: return 3;
    case 8: return 1;
    case 9: return 5;
    case 10: return 4;
    default: return 0;
    }
}

// The dying word stops a goods fly and removes it.
bool endIfDying(FlyRecord& f) {
    // On true the fly is already marked as removed and the caller must return at once.
    if (f.dying() == 0) return false;
    f.arrived = 1;
    f.state = FLY_REMOVED;
    return true;
}

}  // namespace

void FlyRecord::tickCargoShip() {
    sprite.setProperty(PROP_ACTION, 0);
    if (endIfDying(*this)) return;
    PlayerRecord* p = gGameSession.player(owner);
    const int64_t pending = p != nullptr ? pendingHarvest(*p) : 0;
    float& vz = velocityZ;
    // The ship comes down in 0, swings up in 1 and down in 2 while harvest is pending, climbs away
    // in 3 and waits high up in 4. Speed is subtracted from the height in 0 and 2 and added in 1
    // and 3, so a positive value means down in the first pair and up in the second.
    switch (subState()) {
    case 0:
        // Gathers speed above 260 and brakes below it, ending the descent at 200.
        vz = floatZ > 260.0f ? vz + 0.02f : vz - 0.04f;
        floatZ = floatZ - vz;
        if (floatZ <= 200.0f) {
            subState() = 1;
            vz = 0.05f;
        }
        if (fadeCounter > 0) --fadeCounter;
        break;
    case 1:
        vz = floatZ >= 250.0f ? vz - 0.003f : vz + 0.005f;
        floatZ = floatZ + vz;
        if (floatZ >= 300.0f) {
            vz = 0.05f;
            // At the top of each swing the ship leaves if nothing is pending; otherwise it sinks
            // for the next unit.
            subState() = pending == 0 ? 3 : 2;
        }
        break;
    case 2:
        vz = floatZ > 250.0f ? vz + 0.005f : vz - 0.003f;
        if (floatZ > 200.0f) floatZ = floatZ - vz;
        if (floatZ <= 200.0f) {
            vz = 0.05f;
            if (pending == 0 || p == nullptr) {
                subState() = 3;
                break;
            }
            subState() = 1;
            // One unit is lifted at each low point, from the first counter in the order that is
            // not 0. With two of kind 6 and one of kind 4, three swings lift 6, 6 and 4.
            for (int32_t kind : LIFT_ORDER) {
                if (p->playerNotes[kind] == 0) continue;
                const int32_t goods = gFlyPool.createFlyAt(owner, pixelX, pixelY, 20, TYPE_LIFTED_GOODS, 0);
                if (FlyRecord* g = gFlyPool.flyInSlot(goods)) {
                    g->fadeCounter = HIDDEN_FADE;
                    g->typeI16(WORD_GOODS_KIND) = static_cast<int16_t>(kind);
                    g->sprite.setProperty(PROP_ACTION, liftedGoodsLook(kind));
                }
                // The harvest counter and the shipped total change even if no fly could be made to
                // show the unit.
                --p->playerNotes[kind];
                if (owner >= 0 && owner < PLAYER_RECORDS) ++gGameSession.shippedGoods[owner][kind];
                break;
            }
        }
        break;
    case 3:
        vz = vz + 0.04f;
        floatZ = floatZ + vz;
        if (floatZ >= 400.0f) {
            subState() = 4;
            vz = 0.05f;
        }
        if (floatZ > 350.0f && fadeCounter < HIDDEN_FADE) ++fadeCounter;
        break;
    case 4:
        if (fadeCounter < HIDDEN_FADE) ++fadeCounter;
        vz = 0.1f;
        // Creeps up by 0.1 a tick and stops at exactly 500. Only there does it look at the
        // harvest: 4 pending units leave it waiting, 5 bring it down.
        if (floatZ < 500.0f) {
            floatZ = floatZ + 0.1f;
            if (floatZ > 500.0f) floatZ = 500.0f;
        } else if (pending >= UNITS_TO_COME_DOWN) {
            subState() = 0;
            vz = 0.05f;
        }
        break;
    default: break;
    }
    // The flight is worked out in floatZ, and every path through the switch reaches this line, so
    // the whole-number height stays in step.
    setHeightFromFloat(*this);
}

void FlyRecord::tickLiftedGoods() {
    sprite.setProperty(PROP_ACTION, liftedGoodsLook(typeI16(WORD_GOODS_KIND)));
    if (endIfDying(*this)) return;
    float& vz = velocityZ;
    if (subState() == 0) {
        // From rest at 20, reaching 100 builds a speed of about 2.5. The braking of 0.01 a tick
        // would need some 320 more to use that up, so the goods still pass 300, where they end.
        vz = vz + 0.04f;
        floatZ = floatZ + vz;
        if (floatZ >= 100.0f) subState() = 1;
        if (floatZ > 50.0f && fadeCounter > 0) --fadeCounter;
    } else {
        vz = vz - 0.01f;
        floatZ = floatZ + vz;
        if (floatZ > 200.0f && fadeCounter < HIDDEN_FADE) ++fadeCounter;
        // The pool frees it on its next pass.
        if (floatZ > 300.0f) dying() = 1;
    }
    setHeightFromFloat(*this);
}

void FlyRecord::tickCarriedGoods() {
    sprite.setProperty(PROP_ACTION, carriedGoodsLook(typeI16(WORD_GOODS_KIND)));
    // Its creature names itself as the parent once the fly exists.
    if (gFlyPool.creating != 0) return;
    PeepRecord* parent = gPeepManager.peepInSlot(typeI16(FLY_WORD_PARENT_SLOT));
    // Setting the dying word makes the next line return, which is why the code below can use
    // parent without a null test.
    if (parent == nullptr || parent->serial != typeU32(FLY_WORD_PARENT_SERIAL)) dying() = 1;
    if (endIfDying(*this)) return;
    float& vz = velocityZ;
    if (subState() == 0) {
        vz = vz + 0.1f;
        floatZ = floatZ + vz;
        // The speed is dropped to 0 so that the hovering below starts from rest.
        if (floatZ >= 90.0f) {
            subState() = 1;
            vz = 0.0f;
        }
        if (fadeCounter > 0) --fadeCounter;
    } else {
        // Pulls down more weakly from 70 up than it pushes up below, so the load bobs around that
        // height.
        vz = floatZ >= 70.0f ? vz - 0.004f : vz + 0.01f;
        floatZ = floatZ + vz;
        const int32_t dx = parent->pixelX - pixelX;
        const int32_t dy = parent->pixelY - pixelY;
        heading = static_cast<float>(Geometry::bearingOfVector(dx, dy));
        const int32_t ax = dx < 0 ? -dx : dx;
        const int32_t ay = dy < 0 ? -dy : dy;
        // Either distance over 100 speeds up by 0.06, both under 51 slow down by 0.01, and the
        // rest gain 0.04. So (120, 0) gives +0.06, (60, 10) gives +0.04 and (30, 30) gives -0.01.
        if (ax > 100 || ay > 100) {
            headingSpeed = headingSpeed + 0.06f;
        } else if (ax < 51 && ay < 51) {
            headingSpeed = headingSpeed - 0.01f;
        } else {
            headingSpeed = headingSpeed + 0.04f;
        }
        // Kept within 0 to 3, so slowing down near the creature never turns into flying backwards.
        if (headingSpeed < 0.0f) headingSpeed = 0.0f;
        if (headingSpeed > 3.0f) headingSpeed = 3.0f;
        // The creature put its load down.
        if (parent->carriedVegKind() == 0) state = FLY_REMOVED;
    }
    setHeightFromFloat(*this);
}
