// The tourists' structures: the tourist port's ship, the hotel rooms, the
// golf course's numbered tees and holes with their marker flies and area,
// the gardens' lights and doors, and the bio domes' lighting, air and wall
// sections.
#include <algorithm>
#include <cstdint>

#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_part_access.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t GOLF_TEE = 73;
constexpr int32_t GOLF_HOLE = 115;
// Numbers run from 1 to 18. A holeNumber of 0 means no number yet, so searches by number must not
// treat 0 as a match.
constexpr int32_t GOLF_NUMBERS = 18;
constexpr int32_t GOLF_MARKER = 61;
constexpr int32_t PORT_SHIP = 3;
constexpr int32_t PORT_RAMP = 4;
constexpr int32_t PORT_BEACON = 5;
constexpr int32_t DEPARTURE = 1000;
constexpr int32_t DOME_LIGHT_TICKS = 800;

// Doubles as the hotel test: the hotel methods below skip or add nothing for a type that yields 0.
int32_t roomsOf(int32_t type) {
    switch (type) {
    case 67: return 1;
    case 68: return 2;
    case 69: return 3;
    default: return 0;
    }
}

// A peep counts from the tick it was created until it is to be deleted.
bool isLivePeep(const PeepRecord& p) { return p.state == PEEP_NEW || p.state == PEEP_LIVE; }

bool isLiveOf(const StructureRecord& r, int32_t owner, int32_t type) {
    return isLiveState(r.state) && r.owner == owner && r.type() == type;
}

// Off the map and an empty tile both give 0, so a dome wall at the map's edge counts as having no
// neighbour.
int32_t structureOnTile(int32_t x, int32_t y) {
    if (MapView::isOnMap(x, y) == 0) return 0;
    return gMapGrid.structureIndex[MapView::tileToSlot(x, y)];
}

int32_t structureAtCell(int32_t cell) {
    return cell >= 0 && cell < MAP_TILE_COUNT ? gMapGrid.structureIndex[cell] : 0;
}

// A tee's marker fly while it lives.
bool markerAlive(const StructureRecord& tee) {
    // The serial tells the tee's own marker from a later fly that took over the same slot.
    const FlyRecord* f = gFlyPool.flyInSlot(tee.craftIndex);
    return tee.craftIndex != 0 && f != nullptr && f->serial == tee.craftSerial && f->state != FLY_REMOVED;
}

// One wall section of a dome: joined when a structure stands on any of its
// tiles of the far edge (the row below, or the column right of, the
// footprint).
bool sectionJoined(const StructureRecord& r, int32_t n, bool row, int32_t from, int32_t to) {
    // Both ends are included. Neighbouring sections share their border tile, so with n = 15 a
    // structure below column 7 joins both row sections, 0 to 7 and 7 to 14.
    for (int32_t i = from; i <= to; ++i) {
        const int32_t x = row ? r.tileX + i : r.tileX + n;
        const int32_t y = row ? r.tileY + n : r.tileY + i;
        if (structureOnTile(x, y) != 0) return true;
    }
    return false;
}

struct WallSection {
    bool row;
    int32_t from;
    int32_t to;
    int32_t part;
};

// Part numbers follow the wall around the corner: along the row away from the origin, then back up
// the column. That is why the column entries count downward. The ranges must stay within 0 to
// footprint - 1.
constexpr WallSection SMALL_WALLS[] = {{true, 0, 9, 1}, {false, 0, 9, 2}};
constexpr WallSection MEDIUM_WALLS[] = {{true, 0, 7, 1}, {true, 7, 14, 2}, {false, 0, 7, 4}, {false, 7, 14, 3}};
constexpr WallSection LARGE_WALLS[] = {{true, 0, 6, 1},  {true, 6, 13, 2},  {true, 13, 19, 3},
                                       {false, 0, 6, 6}, {false, 6, 13, 5}, {false, 13, 19, 4}};

}  // namespace

// ---- Hotels --------------------------------------------------------------------

int32_t StructureManager::reserveHotelRoom(int32_t owner) {
    // The first hotel by slot with a room left is taken, and the room is booked at once by raising
    // the count. Type 69 at occupancy 2 is accepted and goes to 3; the next call passes over it. A
    // result of 0 means no room was booked.
    for (int32_t s = 1; s < slotBound; ++s) {
        StructureRecord& r = records[s];
        if (!isLiveState(r.state) || r.owner != owner) continue;
        const int32_t rooms = roomsOf(r.type());
        if (rooms == 0 || r.hotelOccupancy >= rooms) continue;
        ++r.hotelOccupancy;
        return s;
    }
    return 0;
}

int32_t StructureManager::countHotelRooms(int32_t owner) {
    int32_t rooms = 0;
    for (int32_t s = 1; s < slotBound; ++s)
        if (isLiveState(records[s].state) && records[s].owner == owner) rooms += roomsOf(records[s].type());
    return rooms;
}

void StructureManager::clearHotelOccupancy(int32_t owner) {
    for (int32_t s = 1; s < slotBound; ++s) {
        StructureRecord& r = records[s];
        if (isLiveState(r.state) && r.owner == owner && roomsOf(r.type()) != 0) r.hotelOccupancy = 0;
    }
}

// The serial is stored beside the slot so that a later structure in the same slot is not mistaken
// for this one. If either side does not resolve, the peep keeps its old assignment.
void StructureManager::setPeepAssignedStructure(int32_t structure, int32_t peep) {
    PeepRecord* p = gPeepManager.peepRecord(peep);
    const StructureRecord* r = structureAt(structure);
    if (p == nullptr || r == nullptr) return;
    p->assignedStructure = static_cast<int16_t>(structure);
    p->assignedStructureSerial = r->serial;
}

// ---- Golf --------------------------------------------------------------------------

int32_t StructureManager::findFreeHoleNumber(int32_t owner, int32_t type) {
    // Numbers are handed out per owner and type, so tee 5 and hole 5 can both exist; that is how a
    // tee finds its hole. The lowest gap is used: with 1, 2 and 4 taken the result is 3, and with
    // all 18 taken it is 0.
    bool taken[GOLF_NUMBERS + 1] = {};
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        if (isLiveOf(r, owner, type) && r.holeNumber >= 1 && r.holeNumber <= GOLF_NUMBERS) taken[r.holeNumber] = true;
    }
    for (int32_t n = 1; n <= GOLF_NUMBERS; ++n)
        if (!taken[n]) return n;
    return 0;
}

int32_t StructureManager::findGolfHoleByNumber(int32_t owner, int32_t n) {
    // Without this guard a search for 0 would return a hole that has no number yet.
    if (n < 1 || n > GOLF_NUMBERS) return 0;
    for (int32_t s = 1; s < slotBound; ++s)
        if (isLiveOf(records[s], owner, GOLF_HOLE) && records[s].holeNumber == n) return s;
    return 0;
}

int32_t StructureManager::findFirstGolfTee(int32_t owner) { return findNextGolfTee(owner, 0); }

// Picks the smallest number above the given tee's. With tees 2, 5 and 9, tee 0 leads to 2, 2 leads
// to 5, and 9 gives 0: the search does not wrap. Starting from 0 also leaves out unnumbered tees.
int32_t StructureManager::findNextGolfTee(int32_t owner, int32_t tee) {
    const int32_t after = tee == 0 ? 0 : record(tee).holeNumber;
    int32_t best = 0;
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        if (!isLiveOf(r, owner, GOLF_TEE) || r.holeNumber <= after || r.holeNumber > GOLF_NUMBERS) continue;
        if (best == 0 || r.holeNumber < records[best].holeNumber) best = s;
    }
    return best;
}

void unmarkGolfArea(int32_t tileX, int32_t tileY) { gPathFinder.setGolfFlagNear(tileX, tileY, 0); }

// Runs in dependent steps: get a number, link the hole with the same number, then keep a marker
// fly going to that hole. The two countdowns space out failed searches, since each one walks the
// structure table.
void StructureRecord::updateGolfTee() {
    StructureManager& m = gStructureManager;
    if (cycle > 0) --cycle;
    // When no number is free, cycle goes to 20 and the next attempt comes 20 updates later.
    if (holeNumber == 0 && cycle == 0) {
        holeNumber = static_cast<int16_t>(m.findFreeHoleNumber(owner, GOLF_TEE));
        cycle = 20;
    }
    if (holeSearchTimer > 0) --holeSearchTimer;

    if (holeNumber == 0) {
        parts::start(*this, 0, 0);
    } else {
        parts::start(*this, 0, holeNumber);
        // The link ends when the hole is gone or its number has changed, as happens when
        // updateGolfHole takes the number away. Dropping it before the search below lets a new
        // hole be linked in the same update.
        if (teeHole != 0 &&
            (!m.isLiveReference(teeHole, teeHoleSerial) || m.records[teeHole].holeNumber != holeNumber)) {
            teeHole = 0;
            teeHoleSerial = 0;
        }
        if (teeHole == 0 && holeSearchTimer == 0) {
            const int32_t hole = m.findGolfHoleByNumber(owner, holeNumber);
            if (hole == 0) {
                holeSearchTimer = 20;
            } else {
                teeHole = static_cast<int16_t>(hole);
                teeHoleSerial = m.records[hole].serial;
            }
        }
    }

    if (teeHole != 0 && !markerAlive(*this)) {
        const StructureRecord& hole = m.records[teeHole];
        // Eight units make a tile: the marker starts two tiles into the tee's footprint and aims
        // at the middle of the hole's tile. A tee at tileX 10 starts it at 96, a hole at tileX 30
        // ends it at 244. If no fly is created, the next update tries again.
        const int32_t fly = gFlyPool.createFly(owner, tileX * 8 + 16, tileY * 8 + 16, 48, hole.tileX * 8 + 4,
                                               hole.tileY * 8 + 4, 48, GOLF_MARKER, 0);
        if (fly != 0) {
            FlyRecord& f = gFlyPool.records[fly];
            f.homeSlot = teeHole;
            f.homeSerial = hole.serial;
            f.homeKind = FLY_TARGET_STRUCTURE;
            craftIndex = static_cast<uint16_t>(fly);
            craftSerial = f.serial;
        }
    }
    parts::show(*this, 1, 0);
    parts::show(*this, 2, 0);
}

// The green is rated once per hundred updates, so a changed rating or holeBusy can take that long
// to show. The clamp keeps cycle within 0 to 999 before the remainder is taken.
void StructureRecord::updateGolfHole() {
    if (cycle < 0 || cycle > 999) cycle = 0;
    if (cycle % 100 == 0) {
        if (gPathFinder.rateGolfGreen(owner, cell) == 0) {
            // Giving up the number frees it for another hole of the owner and makes the linked tee
            // let go on its next update.
            holeNumber = 0;
            parts::start(*this, 0, 0);
        } else {
            if (holeNumber == 0) holeNumber = static_cast<int16_t>(gStructureManager.findFreeHoleNumber(owner, GOLF_HOLE));
            // A busy hole keeps its number but starts part 0 with 0 instead.
            parts::start(*this, 0, holeBusy != 0 ? 0 : holeNumber);
        }
        sprite.setProperty(PROP_ACTION, holeNumber != 0 ? 1 : 0);
        gMapGrid.stampStructure(slot);
    }
    cycle = static_cast<int16_t>(cycle == 999 ? 0 : cycle + 1);
}

// ---- The tourist port ----------------------------------------------------------

void StructureRecord::updateTouristPort() {
    // The doors are served in each state. Then activity drives the ship: 1 to 5 run in order
    // through landing, ramp and take-off back to 0, while DEPARTURE stands apart from that chain.
    // Activity 0 does nothing more.
    parts::doorByZone(*this, 1, tileX + 4, tileY + 12, 1, 0);
    parts::doorByZone(*this, 2, tileX + 12, tileY + 4, 0, 1);
    AnimObject* ship = parts::at(*this, PORT_SHIP);
    switch (activity) {
    case 1:
        parts::start(*this, PORT_SHIP, 1);
        if (ship != nullptr) {
            // The landing takes 100 updates, one step of height each, from -100 to 0. The shade
            // falls from 31 to 0 in the first 31 of them.
            ship->drawOffsetX = 0;
            ship->drawOffsetY = -100;
            ship->shadeLevel = 31;
        }
        parts::start(*this, PORT_BEACON, 1);
        if (parts::isLocal(owner)) gSpeechManager.queuePhraseWithArgs(223, 0, 0);
        activity = 2;
        break;
    case 2:
        // Without a ship part the descent could never finish, so the port goes straight on to the
        // ramp.
        if (ship == nullptr) {
            activity = 3;
            break;
        }
        ++ship->drawOffsetY;
        if (ship->shadeLevel > 0) --ship->shadeLevel;
        if (ship->drawOffsetY >= 0) {
            ship->drawOffsetY = 0;
            parts::start(*this, PORT_SHIP, 3);
            activity = 3;
        }
        break;
    case 3:
        parts::start(*this, PORT_RAMP, 1);
        activity = 4;
        break;
    case 4:
        // A missing ramp counts as finished, or the port would wait here forever. The owner's ship
        // stops being busy now, before the take-off has played out.
        if (parts::ended(*this, PORT_RAMP) || parts::at(*this, PORT_RAMP) == nullptr) {
            parts::start(*this, PORT_RAMP, 0);
            parts::start(*this, PORT_SHIP, 4);
            if (owner >= 0 && owner < PLAYER_RECORDS) gGameSession.touristShipBusy[owner] = 0;
            activity = 5;
        }
        break;
    case 5:
        // Climbing from 0, the shade starts at height -71 with 1 and reaches 32 at -102, which
        // ends the take-off on its 102nd update. A missing ship ends it at once.
        if (ship != nullptr) {
            --ship->drawOffsetY;
            if (ship->drawOffsetY < -70) ship->shadeLevel = static_cast<int16_t>(-70 - ship->drawOffsetY);
        }
        if (ship == nullptr || ship->shadeLevel > 31) {
            parts::start(*this, PORT_SHIP, 0);
            parts::start(*this, PORT_BEACON, 0);
            activity = 0;
        }
        break;
    case DEPARTURE: {
        // Every tourist of the owner must stand on the port before the ship
        // takes them, also those who came by another port.
        for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
            const PeepRecord& p = gPeepManager.peeps[s];
            // Returning leaves activity at DEPARTURE, so the check is repeated on the next update.
            // A tourist whose cell is off the grid also holds the ship back.
            if (isLivePeep(p) && p.isTourist() && p.owner == owner && structureAtCell(p.cell) != slot) return;
        }
        activity = 0;
        // A second pass, so that no tourist fades before the whole table has been checked. With no
        // tourists at all, both passes do nothing and the port returns to 0.
        for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
            PeepRecord& p = gPeepManager.peeps[s];
            if (isLivePeep(p) && p.isTourist() && p.owner == owner) p.state = PEEP_FADING_OUT;
        }
        break;
    }
    default: break;
    }
}

// ---- Gardens and domes -----------------------------------------------------------

void StructureRecord::updateGardens() {
    bool someone = false;
    for (int32_t s = 1; s < PEEP_SLOTS && !someone; ++s) {
        const PeepRecord& p = gPeepManager.peeps[s];
        if (!isLivePeep(p) || p.owner != owner || p.kind < 1 || p.kind > 40) continue;
        // The cell being stepped to counts too, so a peep on its way in already occupies the
        // gardens.
        someone = structureAtCell(p.cell) == slot || structureAtCell(p.stepCell) == slot;
    }
    if (someone) {
        // The sprite's action remembers the last state, so the parts are started and the map
        // stamped on a change and not on each update.
        if (sprite.getProperty(PROP_ACTION) != 1) {
            sprite.setProperty(PROP_ACTION, 1);
            gMapGrid.stampStructure(slot);
            for (int32_t k : {2, 3, 4, 0, 1}) parts::start(*this, k, 1);
        }
        return;
    }
    if (sprite.getProperty(PROP_ACTION) != 0) {
        sprite.setProperty(PROP_ACTION, 0);
        gMapGrid.stampStructure(slot);
        // Parts 0 and 1 are left out because they are the doors, which doorByZone takes over again
        // once nobody is there.
        for (int32_t k : {2, 3, 4}) parts::start(*this, k, 0);
    }
    parts::doorByZone(*this, 1, tileX + 5, tileY + 14, 1, 0);
    parts::doorByZone(*this, 0, tileX + 14, tileY + 5, 0, 1);
}

void StructureRecord::updateBioDome() {
    // The running sum is moved aside and cleared, so floorAmountLast holds what gathered between
    // the previous update and this one.
    floorAmountLast = static_cast<int16_t>(floorAmount);
    floorAmount = 0;

    bool lightsOn = true;
    // Any amount in the last tick refills the countdown. After it stops, the lights stay on for
    // 800 more updates and go out on the 801st.
    if (lastTickAmount != 0)
        cycle = DOME_LIGHT_TICKS;
    else if (cycle > 0)
        --cycle;
    else
        lightsOn = false;
    // Action 1 is the fading state, 0 the settled lit one. Going out sets the shade to 30 and
    // lowers it by 2 per update to 20; coming on raises it from there to 32 in six updates, then
    // switches to action 0.
    if (AnimObject* light = parts::at(*this, 0)) {
        const int32_t a = light->sprite.getProperty(PROP_ACTION);
        if (lightsOn) {
            if (a != 0) {
                light->shadeLevel = static_cast<int16_t>(light->shadeLevel + 2);
                if (light->shadeLevel >= 32) light->sprite.setProperty(PROP_ACTION, 0);
            }
        } else if (a != 1) {
            light->shadeLevel = 30;
            light->sprite.setProperty(PROP_ACTION, 1);
        } else {
            light->shadeLevel = static_cast<int16_t>(std::max(20, light->shadeLevel - 2));
        }
    }

    if (owner >= 0 && owner < PLAYER_RECORDS) {
        PlayerRecord& p = gGameSession.players[owner];
        ++p.domeCount;
        // Ranks count from 0: with domesWithAir at 2, the domes ranked 0 and 1 operate. An owner
        // outside the player table leaves operating as it was.
        operating = domeRank < p.domesWithAir ? 1 : 0;
    }

    // A missing definition gives 0, which matches no wall table, so no section is touched.
    const int32_t n = def() != nullptr ? def()->footprint : 0;
    const WallSection* walls = nullptr;
    size_t count = 0;
    if (n == 10) {
        walls = SMALL_WALLS;
        count = std::size(SMALL_WALLS);
    } else if (n == 15) {
        walls = MEDIUM_WALLS;
        count = std::size(MEDIUM_WALLS);
    } else if (n == 20) {
        walls = LARGE_WALLS;
        count = std::size(LARGE_WALLS);
    }
    // Read after the light was updated above, so the walls take this update's shade.
    const AnimObject* light = parts::at(*this, 0);
    const int32_t lightShade = light != nullptr ? light->shadeLevel : 0;
    const bool lightIdle = light != nullptr && const_cast<AnimObject*>(light)->sprite.getProperty(PROP_ACTION) == 0;
    for (size_t i = 0; i < count; ++i) {
        const WallSection& w = walls[i];
        parts::shade(*this, w.part, lightShade);
        // A section is closed when nothing adjoins it and the light is not settled at action 0.
        // Once the light is fully on, all sections therefore start with 0, joined or not.
        const bool closed = !sectionJoined(*this, n, w.row, w.from, w.to) && !lightIdle;
        parts::start(*this, w.part, closed ? 1 : 0);
    }
}
