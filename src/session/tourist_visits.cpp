// The tourists' nine-day cycle: they arrive at the tourist port at noon of
// day 0 as many as the settlement's rating draws and its hotels can take,
// go out at midnight of day 1, return to their rooms at midnight of day 5
// and leave by the port at noon that day. Each arrival draws one main-cursor
// value for its size and one for each conversion that has rooms to spare,
// in that order, on every machine alike.
#include <algorithm>
#include <cstdint>

#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"
#include "session/session_statistics.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t TOURIST_PORT = 117;
constexpr int32_t CYCLE_DAYS = 9;
constexpr int32_t NOON = 12;
constexpr int32_t MIDNIGHT = 0;
constexpr int32_t ARRIVAL_DAY = 0;
constexpr int32_t OUTING_DAY = 1;
constexpr int32_t DEPARTURE_DAY = 5;

constexpr int32_t TOURIST_DAD = 35;
constexpr int32_t TOURIST_MUM = 36;
constexpr int32_t TOURIST_BOY = 37;
constexpr int32_t TOURIST_GIRL = 38;
constexpr int32_t ORDER_TO_ROOM = 50;
constexpr int32_t ORDER_DEPART = 51;
// The port's visit word: 1 starts a ship's arrival, 1,000 its departure.
constexpr uint16_t PORT_ARRIVAL = 1;
constexpr uint16_t PORT_DEPARTURE = 1000;
// The tourist flags of a peep record.
constexpr uint16_t TOURIST_ON_OUTING = 1;
constexpr uint16_t TOURIST_LEAVING = 2;
constexpr int32_t TOURIST_HEIGHT = 8;
constexpr int32_t START_DELAY_STEP = 10;

// Tourists arriving by rating 0-10, in five columns one of which is drawn.
constexpr int32_t TOURIST_TABLE[RATING_MAX + 1][5] = {
    {0, 0, 0, 0, 0},      {1, 1, 1, 2, 2},      {1, 2, 3, 4, 5},      {3, 4, 5, 6, 7},
    {5, 7, 9, 11, 12},    {7, 9, 12, 15, 18},   {10, 13, 16, 19, 22}, {15, 17, 20, 22, 25},
    {20, 22, 25, 27, 30}, {28, 32, 35, 38, 38}, {36, 37, 38, 39, 40},
};

struct Groups {
    int32_t families = 0;
    int32_t couples = 0;
    int32_t singles = 0;
    int32_t rooms() const { return families + couples + singles; }
};

bool isLiveTourist(const PeepRecord& p, int32_t owner) {
    return (p.state == PEEP_NEW || p.state == PEEP_LIVE) && p.dead == 0 && p.isTourist() && p.owner == owner;
}

// How n tourists come in groups of four, two and one, a room each; while
// rooms are left over, a few families split into two couples and then a
// few couples into two singles.
Groups groupsFor(int32_t n, int32_t rooms) {
    Groups g;
    g.families = n / 4;
    g.couples = n % 4 >= 2 ? 1 : 0;
    g.singles = n % 2;
    if (g.rooms() > rooms) g.singles = 0;
    if (g.rooms() > rooms) g.couples = 0;
    int32_t spare = rooms - g.rooms();
    if (spare > 0) {
        const int32_t k = std::min(spare, g.families / 2);
        const int32_t split = gRandomTable.next() % (k + 1);
        g.families -= split;
        g.couples += 2 * split;
        spare -= split;
    }
    if (spare > 0) {
        const int32_t k = std::min(spare, g.couples / 2);
        const int32_t split = gRandomTable.next() % (k + 1);
        g.couples -= split;
        g.singles += 2 * split;
    }
    return g;
}

class Arrival {
public:
    Arrival(PlayerRecord& p, int32_t owner, const StructureRecord& port)
        : p_(p), owner_(owner), x_(port.centreX * 8), y_(port.centreY * 8) {}

    // One group into one room: its members, each going to the room after
    // the one before.
    void group(const int32_t* kinds, int32_t members) {
        StructureManager& structures = gStructureManager;
        const int32_t room = structures.reserveHotelRoom(owner_);
        if (room == 0) return;
        for (int32_t m = 0; m < members; ++m) {
            const int32_t slot = gPeepManager.createPeep(owner_, x_, y_, TOURIST_HEIGHT, kinds[m]);
            PeepRecord* t = gPeepManager.peepRecord(slot);
            if (slot == 0 || t == nullptr) continue;
            t->setPendingOrder(ORDER_TO_ROOM, room);
            t->hotelWait = static_cast<int16_t>(delay_);
            t->decisionCooldown = static_cast<uint16_t>(2 * (delay_ + START_DELAY_STEP) + 500);
            structures.setPeepAssignedStructure(room, slot);
            ++p_.structureScores[RATING_TOURIST_COUNT];
            delay_ += START_DELAY_STEP;
        }
    }

private:
    PlayerRecord& p_;
    int32_t owner_;
    int32_t x_;
    int32_t y_;
    int32_t delay_ = 0;
};

void arrive(PlayerRecord& p, int32_t owner) {
    StructureManager& structures = gStructureManager;
    const int32_t rating = std::clamp<int32_t>(p.structureScores[RATING_OVERALL], 0, RATING_MAX);
    int32_t n = TOURIST_TABLE[rating][gRandomTable.next() % 5];
    const int32_t rooms = structures.countHotelRooms(owner);
    n = std::min({n, 4 * std::max<int32_t>(p.structureScores[RATING_HOTEL_CAPACITY], 0), 4 * rooms});
    const Groups g = groupsFor(n, rooms);
    const int32_t portSlot = structures.findFirstOfType(owner, TOURIST_PORT);
    if (portSlot == 0 || g.rooms() == 0) return;
    StructureRecord& port = structures.records[portSlot];
    port.activity = PORT_ARRIVAL;
    // The arriving ship holds the tourists at the port until it has
    // unloaded them; the port lowers it.
    p.structureFlagForColonists = 1;
    gGameSession.touristShipBusy[owner] = 1;

    static constexpr int32_t SINGLE[] = {TOURIST_DAD};
    static constexpr int32_t COUPLE[] = {TOURIST_DAD, TOURIST_MUM};
    static constexpr int32_t FAMILY[] = {TOURIST_DAD, TOURIST_MUM, TOURIST_BOY, TOURIST_GIRL};
    Arrival a(p, owner, port);
    for (int32_t i = 0; i < g.singles; ++i) a.group(SINGLE, 1);
    for (int32_t i = 0; i < g.couples; ++i) a.group(COUPLE, 2);
    for (int32_t i = 0; i < g.families; ++i) a.group(FAMILY, 4);
}

void sendOut(int32_t owner) {
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& t = gPeepManager.peeps[s];
        if (isLiveTourist(t, owner)) t.touristFlags |= TOURIST_ON_OUTING;
    }
}

void sendToRooms(int32_t owner) {
    const StructureManager& structures = gStructureManager;
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& t = gPeepManager.peeps[s];
        if (!isLiveTourist(t, owner)) continue;
        if (structures.isLiveReference(t.assignedStructure, t.assignedStructureSerial))
            t.setPendingOrder(ORDER_TO_ROOM, t.assignedStructure);
    }
}

void depart(int32_t owner) {
    StructureManager& structures = gStructureManager;
    structures.clearHotelOccupancy(owner);
    const int32_t portSlot = structures.findFirstOfType(owner, TOURIST_PORT);
    if (portSlot == 0) return;
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& t = gPeepManager.peeps[s];
        if (!isLiveTourist(t, owner)) continue;
        t.setPendingOrder(ORDER_DEPART, portSlot);
        t.touristFlags |= TOURIST_LEAVING;
    }
    structures.records[portSlot].activity = PORT_DEPARTURE;
}

}  // namespace

void GameSession::runTouristVisits() {
    // The first tick of a game hour; the ticks a menu holds after it keep
    // the cycle step at 0 and bring nobody.
    if (cycleStep != 0 || !stepRan) return;
    const int32_t d = tail.day % CYCLE_DAYS;
    const int32_t h = tail.hour;
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) {
        PlayerRecord& p = players[n];
        if (d == ARRIVAL_DAY && h == NOON) arrive(p, n);
        if (p.structureScores[RATING_TOURIST_COUNT] <= 0) continue;
        if (d == OUTING_DAY && h == MIDNIGHT) sendOut(n);
        if (d == DEPARTURE_DAY && h == MIDNIGHT) sendToRooms(n);
        if (d == DEPARTURE_DAY && h == NOON) depart(n);
    }
}
