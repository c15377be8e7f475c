// The use of structures by peeps: whether a structure can be worked and
// why not, free work positions, the searches that choose a structure for
// a peep, and the bed.
#include <functional>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"

namespace {

// Gives the static helpers, and the table lambdas that call them without capturing the fixture, a
// way to the current world. It points into the running test's fixture, so use it only while that
// fixture exists.
support::SmallWorld* gWorld = nullptr;

// The helpers are static so that the arranging lambdas can call them without capturing the
// fixture. They write straight into the global managers and hand back references or slot numbers,
// so a test can adjust a record after putting it and before asking the question.
class StructureUseTest : public StructureTest {
protected:
    StructureUseTest() { gWorld = &world_; }
    support::SmallWorld world_;

    static StructureRecord& put(int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y) {
        return putOperating(*gWorld, slot, type, owner, x, y);
    }
    // Part k of the structure is a live place held by `user`.
    static AnimObject& place(int32_t slot, int32_t k, int32_t user = 0) {
        StructureRecord& r = gStructureManager.records[slot];
        // Gives a slot its own block of 30 objects starting above zero: slot 3, part 0 takes
        // object 3 * 30 + 0 + 1 = 91. A part index of 30 or more would run into the next slot's
        // block, as slot 3, part 30 and slot 4, part 0 are both 121.
        const int32_t object = slot * 30 + k + 1;
        AnimObject& o = gStructureManager.animObjects[object];
        // The same serial goes into the object and into the record's part entry below. The two
        // must match for the part to count as live; adding the object number keeps the serials of
        // different objects apart.
        o.serial = 0x60000u + static_cast<uint32_t>(object);
        o.userSlot = static_cast<uint16_t>(user);
        r.partIndex[k] = static_cast<uint16_t>(object);
        r.partSerial[k] = o.serial;
        return o;
    }
    // Index of the first part that a user occupies. The definition is dereferenced without a
    // check, so pass only types that have one.
    static int32_t userPart(int32_t type) { return structureTypeDef(type)->userPartFirst; }
    // Returns the new peep's slot, not a reference. The default owner 1 matches the owner that
    // most structures here are given.
    static int32_t peepAt(int32_t x, int32_t y, int32_t owner = 1) { return support::SmallWorld::placePeep(1, x, y, owner); }
    static PeepRecord& peep(int32_t slot) { return gPeepManager.peeps[slot]; }
    // A worker is held as a slot plus the serial it had at this moment, so a later change to
    // either serial makes the link stale. Passing 0 clears both halves.
    static void setWorker(StructureRecord& r, int32_t p) {
        r.workerIndex = static_cast<uint16_t>(p);
        r.workerSerial = p != 0 ? peep(p).serial : 0;
    }
};

// The bridge with its three station places, the owner's power and air.
void readyBridge(StructureRecord& b) {
    // Uses the fixed objects 200 to 202 instead of place(). They are clear of slot 3, whose block
    // is 91 to 120, but place() would hand object 200 to slot 6, part 19, so don't mix the two
    // there.
    const int32_t first = b.def()->userPartFirst;
    for (int32_t k = 0; k < 3; ++k) {
        AnimObject& o = gStructureManager.animObjects[200 + k];
        o.serial = 0x900u + static_cast<uint32_t>(k);
        b.partIndex[first + k] = static_cast<uint16_t>(200 + k);
        b.partSerial[first + k] = o.serial;
    }
    PlayerRecord& p = gGameSession.players[b.owner];
    // This baseline lets stations A and B work: both reserves are 1000, far below the limits the
    // table probes. Each bridge row then changes only the fields it is about. A dome count of 0
    // leaves the nominal air unreduced.
    p.powerStationEnabled = 1;
    p.runningPlantCount = 1;
    p.powerReserve = 1000;
    p.airSupplyFactor = 1;
    p.airNominal = 360000;
    p.airReserve = 1000;
    p.domeCount = 0;
}

// A marker that none of the expected reasons uses, so finding it afterwards proves that canOperate
// wrote nothing. It differs from -1, which one row expects to be written.
constexpr int32_t NO_REASON = 777;

// Each row puts one structure of player 1 in slot 3, arranges it, and asks canOperate once through
// the record and once through the manager. Neighbouring rows often differ in a single value, so a
// failing row points at the rule or limit that moved.
TEST_F(StructureUseTest, CanOperateByTypeAndSource) {
    struct Case {
        std::string name;
        int32_t type;
        std::function<void(StructureRecord&)> arrange;
        // On the bridge the mode picks the station: 0 is A, 1 is B and 2 is C. The other types are
        // asked with 0.
        int32_t mode;
        // 0 stands for the simulation's question and 2 for the interface's. The answer can depend
        // on it: station A at a power reserve of 999,999 is refused to the first and allowed to
        // the second.
        int32_t source;
        int32_t leftClick;
        int32_t expected;
        int32_t reason;  // NO_REASON: left as it was
    };
    // Puts a peep with the given activity in the structure's first user place. With `asker` set,
    // that same peep is also the one asking, which separates "you are already there" from "someone
    // else is there".
    auto occupied = [](int32_t activity, bool asker) {
        return [activity, asker](StructureRecord& r) {
            const int32_t p = peepAt(240, 240);
            peep(p).activity = static_cast<uint16_t>(activity);
            place(r.slot, userPart(r.type()), p);
            if (asker) gStructureManager.queryPeep = static_cast<uint32_t>(p);
        };
    };
    auto withPlace = [](StructureRecord& r) { place(r.slot, userPart(r.type())); };
    // The baseline must come first: readyBridge() writes the power and air fields, so running it
    // after `f` would undo the change that the row is about.
    auto bridgeWith = [](std::function<void(PlayerRecord&)> f) {
        return [f](StructureRecord& r) {
            readyBridge(r);
            f(gGameSession.players[r.owner]);
        };
    };
    // Parts are goods 8 and wire is goods 19. The rows show that one part and five wire are
    // enough, and that the reason depends on what is short: 343 for both, 276 for parts alone, 279
    // for wire alone.
    auto cybernetics = [](int32_t parts, int32_t wire) {
        return [parts, wire](StructureRecord& r) {
            r.goods[8] = static_cast<uint16_t>(parts);
            r.goods[19] = static_cast<uint16_t>(wire);
        };
    };
    const std::vector<Case> cases = {
        {"damaged: refused without a reason", 50, [](StructureRecord& r) { r.damage = 100; }, 0, 2, 0, 0, NO_REASON},
        {"a library that works", 50, [](StructureRecord&) {}, 0, 0, 0, 1, NO_REASON},
        {"a library that does not", 50, [](StructureRecord& r) { r.operating = 0; }, 0, 0, 0, 0, 342},
        {"a type without work", 11, [](StructureRecord&) {}, 0, 0, 0, 0, NO_REASON},
        {"the asking peep holds the place", 4, occupied(7, true), 0, 2, 0, 0, -1},
        {"the asking peep counts as an occupant for the simulation", 4, occupied(7, true), 0, 0, 0, 0, NO_REASON},
        {"an occupant between activities does not block", 4, occupied(10, false), 0, 0, 0, 1, NO_REASON},
        {"an occupant at work blocks", 4, occupied(11, false), 0, 2, 1, 0, NO_REASON},
        {"an oxygen plant with a free place", 4, withPlace, 0, 0, 0, 1, NO_REASON},
        {"an oxygen plant without its place", 4, [](StructureRecord&) {}, 0, 0, 0, 0, NO_REASON},
        {"an oxygen plant that is off", 4, [](StructureRecord& r) { r.operating = 0; }, 0, 0, 0, 0, 341},
        {"station A for the simulation at 199,000", 35, bridgeWith([](PlayerRecord& p) { p.powerReserve = 199000; }),
         0, 0, 0, 1, NO_REASON},
        {"station A for the simulation above 199,000", 35,
         bridgeWith([](PlayerRecord& p) { p.powerReserve = 199001; }), 0, 0, 0, 0, NO_REASON},
        {"station A for the interface above 199,000", 35,
         bridgeWith([](PlayerRecord& p) { p.powerReserve = 999999; }), 0, 2, 0, 1, NO_REASON},
        {"station A for the interface at 1,000,000", 35,
         bridgeWith([](PlayerRecord& p) { p.powerReserve = 1000000; }), 0, 2, 0, 0, NO_REASON},
        {"station A without a power station", 35, bridgeWith([](PlayerRecord& p) { p.powerStationEnabled = 0; }), 0,
         2, 0, 0, 338},
        {"station A without running plants", 35, bridgeWith([](PlayerRecord& p) { p.runningPlantCount = 0; }), 0, 2,
         0, 0, 340},
        {"station B without air supply", 35, bridgeWith([](PlayerRecord& p) { p.airSupplyFactor = 0; }), 1, 0, 0, 0,
         339},
        {"station B for the simulation below the nominal less the domes", 35,
         bridgeWith([](PlayerRecord& p) {
             // Two domes lower the limit by 4800, that is 2400 each, to 355,200. This reserve of
             // 355,199 is one below it, so the station may still run.
             p.domeCount = 2;
             p.airReserve = 360000 - 4801;
         }),
         1, 0, 0, 1, NO_REASON},
        {"station B for the simulation at the nominal less the domes", 35,
         bridgeWith([](PlayerRecord& p) {
             // The reserve is exactly at the limit of 355,200 and the station is refused, so the
             // comparison is strictly "below".
             p.domeCount = 2;
             p.airReserve = 360000 - 4800;
         }),
         1, 0, 0, 0, NO_REASON},
        {"station B for the interface up to five times the nominal", 35,
         bridgeWith([](PlayerRecord& p) { p.airReserve = 5 * 360000 - 1; }), 1, 2, 0, 1, NO_REASON},
        {"station C without a bay to charge", 35, bridgeWith([](PlayerRecord&) {}), 2, 0, 0, 0, NO_REASON},
        {"a bridge station whose place is missing", 35, [](StructureRecord&) {}, 0, 0, 0, 0, NO_REASON},
        {"cybernetics with 4 wire and no parts", 32, cybernetics(0, 4), 0, 0, 0, 0, 343},
        {"cybernetics with 5 wire and no parts", 32, cybernetics(0, 5), 0, 0, 0, 0, 276},
        {"cybernetics with parts and 4 wire", 32, cybernetics(1, 4), 0, 0, 0, 0, 279},
        {"cybernetics with both", 32, cybernetics(1, 5), 0, 0, 0, 1, NO_REASON},
        {"an extractor whose annex is stale", 2,
         [](StructureRecord& r) {
             // The extractor has its own place, so the annex alone decides. The link names the
             // right slot but a serial one too high, and the answer is the same reason 341 as for
             // an oxygen plant that is off.
             place(r.slot, userPart(2));
             StructureRecord& annex = put(9, 3, r.owner, 300, 300);
             r.linkSlots[1] = 9;
             r.linkSerials[1] = annex.serial + 1;
         },
         0, 0, 0, 0, 341},
        {"an electronics fab with chips", 26,
         [](StructureRecord& r) {
             place(r.slot, userPart(26));
             r.goods[4] = 1;
         },
         0, 0, 0, 1, NO_REASON},
        {"an electronics fab asked by the interface counts the warehouses", 26,
         [](StructureRecord& r) {
             // The two chips lie in a type-11 structure of the same owner, not in the fab. They
             // are entered both in its goods total and in its first storage slot, so the two
             // accounts agree.
             place(r.slot, userPart(26));
             put(9, 11, r.owner, 300, 300).goods[4] = 2;
             gStructureManager.records[9].slotKind[0] = 4;
             gStructureManager.records[9].slotCount[0] = 2;
         },
         0, 2, 0, 1, NO_REASON},
        {"an electronics fab asked by the simulation does not", 26,
         [](StructureRecord& r) {
             // Same stock as in the row above, so the source is the only difference: the
             // simulation does not count the chips in the warehouse and gets reason 272.
             place(r.slot, userPart(26));
             put(9, 11, r.owner, 300, 300).goods[4] = 2;
             gStructureManager.records[9].slotKind[0] = 4;
             gStructureManager.records[9].slotCount[0] = 2;
         },
         0, 0, 0, 0, 272},
        {"a weeder post with nothing to cut", 118, [](StructureRecord&) {}, 0, 0, 1, 0, 264},
        {"a cleaning post with litter about", 126,
         [](StructureRecord& r) { gGameSession.players[r.owner].litterCount = 3; }, 0, 0, 0, 1, NO_REASON},
        {"a repair post with something to mend", 146,
         [](StructureRecord& r) { put(9, 50, r.owner, 300, 300).damage = 100; }, 0, 0, 0, 1, NO_REASON},
        {"a control console asks its main structure", 36,
         [](StructureRecord& r) {
             // The main structure is a library, which can work by itself, so the console's answer
             // of 1 comes through link 0. Slot and serial are both filled in, since the link must
             // be live.
             put(9, 50, r.owner, 300, 300);
             r.linkSlots[0] = 9;
             r.linkSerials[0] = gStructureManager.records[9].serial;
         },
         0, 2, 0, 1, NO_REASON},
        {"a control console whose main structure is gone", 36,
         [](StructureRecord& r) {
             // Nothing is put in slot 9 for this row, so the link leads to no live structure. The
             // console refuses and leaves the reason alone.
             r.linkSlots[0] = 9;
             r.linkSerials[0] = 1234;
         },
         0, 0, 0, 0, NO_REASON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand because the framework runs it once per test, while each row needs a fresh
        // start. Otherwise the slot 9 structures and player values of earlier rows would carry
        // over.
        SetUp();
        StructureRecord& r = put(3, c.type, 1, 230, 230);
        c.arrange(r);
        // Set after arranging and just before the call, so that whatever is found there next comes
        // from canOperate.
        m_.reasonTextId = NO_REASON;
        EXPECT_EQ(r.canOperate(c.mode, c.source, c.leftClick), c.expected);
        EXPECT_EQ(m_.reasonTextId, c.reason);
        // The marker is not restored before this second call, so only the returned answer is
        // compared here, not the reason.
        EXPECT_EQ(m_.canOperate(3, c.mode, c.source, c.leftClick), c.expected) << "the manager's form";
    }
}

TEST_F(StructureUseTest, OnlyTheInterfacesClickRaisesANoticeOrAThoughtBubble) {
    // The posts that refuse for lack of work show their notice on the
    // player's click, never for a question of the simulation.
    const int32_t notices[][2] = {{118, 3}, {126, 2}, {146, 1}};
    // Each pair is a structure type and the notice icon it shows. The refusal is the same 0 in the
    // three calls; only the one with source 2 and a left click may touch the notice.
    for (const auto& n : notices) {
        SCOPED_TRACE(n[0]);
        SetUp();
        StructureRecord& r = put(3, n[0], 1, 230, 230);
        EXPECT_EQ(r.canOperate(0, 0, 1), 0);
        EXPECT_EQ(r.noticeIcon, 0) << "source 0 on a left click";
        EXPECT_EQ(r.canOperate(0, 2, 0), 0);
        EXPECT_EQ(r.noticeIcon, 0) << "the interface without a click";
        // Starts from a value other than 0, so that the 0 expected below proves the click
        // restarted the count.
        r.noticeTicks = 40;
        EXPECT_EQ(r.canOperate(0, 2, 1), 0);
        EXPECT_EQ(r.noticeIcon, n[1]);
        EXPECT_EQ(r.noticeTicks, 0);
    }

    SetUp();
    // Now the place is blocked by somebody else: the holder is at work with activity 11, and the
    // asker is a different peep, so a bubble has someone to show.
    StructureRecord& plant = put(3, 4, 1, 230, 230);
    const int32_t asker = peepAt(200, 200);
    const int32_t holder = peepAt(240, 240);
    peep(holder).activity = 11;
    // Values other than those expected later, so that both "left alone" and "replaced with age 0"
    // can be told apart.
    peep(asker).thoughtBubble = 5;
    peep(asker).thoughtBubbleAge = 9;
    place(3, userPart(4), holder);
    m_.queryPeep = static_cast<uint32_t>(asker);
    EXPECT_EQ(plant.canOperate(0, 0, 1), 0);
    EXPECT_EQ(plant.canOperate(0, 2, 0), 0);
    EXPECT_EQ(peep(asker).thoughtBubble, 5) << "no click, or the simulation's question: no bubble";
    EXPECT_EQ(plant.canOperate(0, 2, 1), 0);
    // The bubble is built from the holder's cast id, not the asker's: it shows who is in the way.
    EXPECT_EQ(peep(asker).thoughtBubble, peep(holder).castId() + 50);
    EXPECT_EQ(peep(asker).thoughtBubbleAge, 0);
}

TEST_F(StructureUseTest, FreeWorkPositionsByTypeAndMode) {
    // One peep serves all the rows, and the lambdas capture its slot by value. That is why the
    // loop below resets records by hand and does not call SetUp() for each row.
    const int32_t worker = peepAt(200, 200);
    struct Case {
        std::string name;
        int32_t type;
        std::function<void(StructureRecord&)> arrange;
        int32_t mode;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"a library without a worker", 50, [](StructureRecord&) {}, 0, 1},
        {"a library with its worker", 50, [worker](StructureRecord& r) { setWorker(r, worker); }, 0, 0},
        {"a library whose worker's slot was reused", 50,
         [worker](StructureRecord& r) {
             // The slot still names the peep, but the serial is one too high, so the stored worker
             // counts as gone and the position as free.
             setWorker(r, worker);
             r.workerSerial += 1;
         },
         0, 1},
        {"an interior structure that is off", 50, [](StructureRecord& r) { r.operating = 0; }, 0, 0},
        {"a structure whose main link is stale", 50, [](StructureRecord& r) { r.linkSerials[0] += 1; }, 0, 0},
        {"a gas rig with room for goods", 18, [](StructureRecord&) {}, 0, 1},
        {"a gas rig that is full", 18, [](StructureRecord& r) { r.goods[1] = 1; }, 0, 0},
        {"a gas rig with power use that is off", 18, [](StructureRecord& r) { r.operating = 0; }, 0, 0},
        {"the bridge's first station", 35, [](StructureRecord&) {}, 0, 1},
        {"the bridge's first station taken", 35, [worker](StructureRecord& r) { setWorker(r, worker); }, 0, 0},
        {"station B's worker is for mode 2", 35,
         [worker](StructureRecord& r) {
             // The modes are crossed here: hasFreeWorkPosition looks at station B's worker for
             // mode 2 and at station C's for mode 1, whereas canOperate takes mode 1 as station B.
             // Keep this in mind when passing a mode from one to the other.
             r.stationBPeep = static_cast<int16_t>(worker);
             r.stationBSerial = peep(worker).serial;
         },
         2, 0},
        {"station B's worker leaves mode 1 free", 35,
         [worker](StructureRecord& r) {
             // The same worker as in the row above, asked with mode 1. Getting 1 shows that the
             // two stations are checked separately.
             r.stationBPeep = static_cast<int16_t>(worker);
             r.stationBSerial = peep(worker).serial;
         },
         1, 1},
        {"station C's worker is for mode 1", 35,
         [worker](StructureRecord& r) {
             r.stationCPeep = static_cast<int16_t>(worker);
             r.stationCSerial = peep(worker).serial;
         },
         1, 0},
        {"the bridge has no fourth station", 35, [](StructureRecord&) {}, 3, 0},
        {"a repair facility while everything is whole", 40, [](StructureRecord&) {}, 0, 0},
        {"a repair facility while something is hurt", 40,
         [](StructureRecord& r) { gGameSession.players[r.owner].conditionStatus = 3; }, 0, 1},
        {"a medical bay below full charge", 52, [](StructureRecord&) {}, 0, 1},
        {"a charged medical bay", 52, [](StructureRecord& r) { r.charge = 1000; }, 0, 0},
        {"a type without work", 11, [](StructureRecord&) {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The repair facility row sets this to 3, and it belongs to the player, not to a record,
        // so it would otherwise leak into the rows that follow.
        gGameSession.players[1].conditionStatus = 0;
        // Wipes slots 1 to 9, so that worker, station and goods fields of the previous row cannot
        // decide this one. The peep stays in place.
        for (int32_t s = 1; s < 10; ++s) m_.records[s] = StructureRecord{};
        StructureRecord& r = put(3, c.type, 1, 230, 230);
        c.arrange(r);
        EXPECT_EQ(r.hasFreeWorkPosition(c.mode), c.expected);
    }
}

// A peep at (200, 230) on open ground of zone 1; the nearer candidate's
// ring lies in zone 2, which the peep cannot reach.
class StructureChoiceTest : public StructureUseTest {
protected:
    // The base set-up runs first, then the ground is laid and the asker placed on it, so tests in
    // this class start with a peep that has somewhere to walk.
    void SetUp() override {
        StructureUseTest::SetUp();
        gWorld->walkableSquare(180, 180, 120, 1);
        // Zone sizes are entered by hand and must agree with the ground: 120 * 120 = 14,400 tiles.
        gPathFinder.tilesPerZone[1] = 14400;
        asker_ = peepAt(200, 230);
    }
    // The structure's ring and footprint in zone 2.
    static void cutOff(const StructureRecord& r) {
        // The square covers the footprint and one tile around it, so a footprint of 3 gives 5 * 5
        // = 25 tiles. Call it after the structure is put, since it reads its position. The size of
        // zone 2 is overwritten, not added to, by each call.
        const int32_t n = r.def()->footprint;
        gWorld->walkableSquare(r.tileX - 1, r.tileY - 1, n + 2, 2);
        gPathFinder.tilesPerZone[2] = static_cast<uint32_t>((n + 2) * (n + 2));
    }
    int32_t asker_ = 0;
};

// Each kind of amenity gets a good candidate and, for several, a rival that must lose for a known
// reason: out of reach, not charged, taken, or of lower preference.
TEST_F(StructureChoiceTest, AmenitiesTakeTheNearestThePeepReaches) {
    StructureRecord& nearBay = put(2, 52, 1, 205, 228);
    nearBay.charge = 1000;
    place(2, 0);
    cutOff(nearBay);
    StructureRecord& farBay = put(3, 52, 1, 230, 228);
    farBay.charge = 1000;
    place(3, 0);
    put(4, 52, 1, 215, 240).charge = 999;  // not charged
    place(4, 0);
    put(5, 128, 1, 212, 215);
    place(5, 0);
    put(6, 128, 1, 260, 260);
    place(6, 0, 9);  // taken
    put(7, 127, 1, 240, 200);
    place(7, 0);
    // Farther from the asker than the restaurant at (210, 240), so choosing it shows that the type
    // outranks distance. Its food is the stock of the annex on link 1.
    StructureRecord& hall = put(8, 44, 1, 250, 250);
    place(8, userPart(44));
    StructureRecord& annex = put(20, 19, 1, 255, 250);
    annex.stockCount = 1;
    hall.linkSlots[1] = 20;
    hall.linkSerials[1] = annex.serial;
    StructureRecord& restaurant = put(9, 46, 1, 210, 240);
    place(9, userPart(46));
    StructureRecord& counter = put(21, 19, 1, 216, 240);
    counter.stockCount = 2;
    restaurant.linkSlots[1] = 21;
    restaurant.linkSerials[1] = counter.serial;

    // The asker likes nothing yet.
    for (int32_t w = 92; w <= 110; ++w) gPeepManager.characterTemplates[peep(asker_).kindCopy - 1].words[w] = 0;
    AmenityChoice a = m_.findNearestAmenities(asker_);
    EXPECT_EQ(a.medicalBay, 3) << "the nearer bay is out of reach";
    EXPECT_EQ(a.shower, 5);
    EXPECT_EQ(a.cashMachineOrBridge, 7);
    EXPECT_EQ(a.eatery, 8) << "a mess hall before a nearer restaurant";
    // The hall still has its free place but nothing to serve, so the choice falls to the
    // restaurant.
    annex.stockCount = 0;
    a = m_.findNearestAmenities(asker_);
    EXPECT_EQ(a.eatery, 9);
    // Takes the restaurant's place while the hall is still without stock, which leaves no eatery
    // at all.
    m_.animObjects[m_.records[9].partIndex[userPart(46)]].userSlot = 4;
    EXPECT_EQ(m_.findNearestAmenities(asker_).eatery, 0);

    // A liked amenity (the library's interest) with a free place.
    const int32_t interest = structureTypeDef(50)->interest;
    gPeepManager.characterTemplates[peep(asker_).kindCopy - 1].words[interest] = 0;
    put(10, 50, 1, 260, 230);
    place(10, userPart(50));
    EXPECT_EQ(m_.findNearestAmenities(asker_).likedAmenityFree, 0) << "not liked";
    gPeepManager.characterTemplates[peep(asker_).kindCopy - 1].words[interest] = 2;
    // The library itself is left out (type 50); a test of the other kinds
    // needs a liked type that is not: the gym.
    EXPECT_EQ(m_.findNearestAmenities(asker_).likedAmenityFree, 0);
    const int32_t gymInterest = structureTypeDef(63)->interest;
    // Guards the test itself: with an interest of 0 the next line would write to word 0 and the
    // check would say nothing about the gym.
    ASSERT_NE(gymInterest, 0);
    gPeepManager.characterTemplates[peep(asker_).kindCopy - 1].words[gymInterest] = 1;
    StructureRecord& gym = put(11, 63, 1, 270, 230);
    place(11, userPart(63));
    EXPECT_EQ(m_.findNearestAmenities(asker_).likedAmenityFree, 1);
    // Moves the gym's surroundings into zone 2 and changes nothing else, so only reach can turn
    // the answer back to 0.
    cutOff(gym);
    EXPECT_EQ(m_.findNearestAmenities(asker_).likedAmenityFree, 0) << "out of reach";

    EXPECT_EQ(m_.findNearestAmenities(peepAt(200, 231, 2)).medicalBay, 0) << "another owner's peep";
}

// Three searches run in turn over the same records 2, 3 and 4, each starting from the state the
// one before left. Reordering the parts, or changing a record early on, affects the later ones.
TEST_F(StructureChoiceTest, DamagedRaidedAndVisitedStructuresAreTheNearestReached) {
    // Mending: the nearer damaged structure is out of reach.
    StructureRecord& nearHurt = put(2, 50, 1, 205, 228);
    // 100 is enough damage to be a candidate; the structure in slot 4 with 99 is passed over.
    nearHurt.damage = 100;
    cutOff(nearHurt);
    StructureRecord& farHurt = put(3, 50, 1, 240, 228);
    farHurt.damage = 120;
    put(4, 50, 1, 210, 210).damage = 99;
    // This search settles on the nearest structure first and checks reach afterwards. It therefore
    // returns no cell, yet leaves the target recorded on the peep, and does not go on to the
    // farther one.
    EXPECT_EQ(m_.findNearestDamagedStructure(asker_), 0) << "the nearest is taken, and cannot be reached";
    EXPECT_EQ(peep(asker_).repairTarget, 2);
    EXPECT_EQ(peep(asker_).repairTargetSerial, nearHurt.serial);
    nearHurt.operating = 0;  // no longer a candidate
    const int32_t cell = m_.findNearestDamagedStructure(asker_);
    EXPECT_NE(cell, 0);
    EXPECT_EQ(peep(asker_).repairTarget, 3);
    EXPECT_EQ(gMapGrid.zoneMap[cell], 1) << "a ring tile the peep reaches";
    // Made operating again for the raid search below, where it must lose by reach and not because
    // it is off.
    nearHurt.operating = 1;
    nearHurt.damage = 0;
    farHurt.damage = 0;
    EXPECT_EQ(m_.findNearestDamagedStructure(asker_), 0);
    EXPECT_EQ(peep(asker_).repairTarget, 0);

    // Raiding: interior structures with work or use, nearest reached; one
    // a live raider holds is skipped, a stale claim is cleared.
    const int32_t raider = peepAt(199, 230);
    ASSERT_NE(raider, 0);
    int32_t x = 0, y = 0;
    // This search does skip what cannot be reached. Of the rest, slot 4 at (210, 210) is nearer to
    // the asker at (200, 230) than slot 3 at (240, 228).
    EXPECT_EQ(m_.pickStructureToRaid(asker_, &x, &y), 4) << "2 is out of reach";
    EXPECT_EQ(gMapGrid.zoneMap[support::SmallWorld::slot(x, y)], 1);
    // A claim holds when both sides agree: the structure names the raider, and the raider's target
    // gives this slot and serial.
    m_.records[4].raiderClaim = static_cast<uint16_t>(raider);
    peep(raider).kind = 69;
    peep(raider).attackTargetIndex = 4;
    peep(raider).attackTargetSerial = m_.records[4].serial;
    EXPECT_EQ(m_.pickStructureToRaid(asker_, &x, &y), 3);
    EXPECT_EQ(m_.records[4].raiderClaim, raider) << "kept";
    // A raider that fell, or is on its way out, holds nothing.
    for (const bool fallen : {true, false}) {
        // Set again on each pass because the search clears it. The first pass has a dead peep in a
        // live state, the second a living one marked for deletion, so each condition is tested
        // alone.
        m_.records[4].raiderClaim = static_cast<uint16_t>(raider);
        peep(raider).dead = fallen ? 1 : 0;
        peep(raider).state = fallen ? PEEP_LIVE : PEEP_TO_DELETE;
        EXPECT_EQ(m_.pickStructureToRaid(asker_, &x, &y), 4) << fallen;
        EXPECT_EQ(m_.records[4].raiderClaim, 0) << fallen;
    }
    peep(raider).dead = 0;
    peep(raider).state = PEEP_LIVE;
    m_.records[4].raiderClaim = static_cast<uint16_t>(raider);
    // Only the target slot changes; the raider is alive again, and its target serial is still that
    // of slot 4.
    peep(raider).attackTargetIndex = 3;
    EXPECT_EQ(m_.pickStructureToRaid(asker_, &x, &y), 4);
    EXPECT_EQ(m_.records[4].raiderClaim, 0) << "the raider went elsewhere: the claim is cleared";
    put(5, 42, 1, 201, 226);  // beds are never raided
    EXPECT_EQ(m_.pickStructureToRaid(asker_, &x, &y), 4);

    // Visiting: needs a floor tile on the ring two tiles out.
    EXPECT_EQ(m_.findNearestVisitable(asker_), 0) << "no floor tiles";
    for (int32_t s : {2, 3, 4, 5}) {
        const StructureRecord& r = m_.records[s];
        // A ring two tiles out spans footprint + 4 tiles, starting two before the corner. The bed
        // in slot 5 gets its floor too, so it is not left out for lack of one.
        gWorld->flagSquare(r.tileX - 2, r.tileY - 2, r.def()->footprint + 4, TILE_STRUCTURE_FLOOR);
    }
    // The marked search falls back to an unlinked zone: the nearest with a
    // floor tile on its ring wins, the bed left out.
    EXPECT_EQ(m_.findNearestVisitable(asker_), 2);
    const StructureRecord& r2 = m_.records[2];
    // Setting this bit over the same square spoils the tiles around slot 2, and the choice moves
    // on to slot 4.
    gWorld->flag2Square(r2.tileX - 2, r2.tileY - 2, r2.def()->footprint + 4, 0x10000);
    EXPECT_EQ(m_.findNearestVisitable(asker_), 4) << "no usable tile at the nearest";
}

TEST_F(StructureUseTest, EachBedOfPlayerThreeTakesOneUnhousedColonist) {
    const int32_t a = peepAt(200, 200, 3);
    const int32_t b = peepAt(201, 200, 3);
    const int32_t housed = peepAt(202, 200, 3);
    PlayerRecord& p3 = gGameSession.players[3];
    // The housed peep comes first on purpose: it has to be passed over before `a` and then `b` are
    // taken in roster order.
    const int32_t roster[] = {housed, a, b};
    for (int32_t i = 0; i < 3; ++i) {
        // The names go into entries 2 to 4 of the roster, with each serial stored beside its slot.
        p3.roster[i + 2] = static_cast<int16_t>(roster[i]);
        p3.rosterSerials[i + 2] = peep(roster[i]).serial;
    }
    // Any structure number other than 0 counts as housed; no structure is put in slot 40 here.
    peep(housed).assignedStructure = 40;
    StructureRecord& first = put(3, 42, 3, 230, 230);
    StructureRecord& second = put(4, 42, 3, 240, 230);
    gGameMode.gameTick = 14;
    first.updateBed();
    EXPECT_EQ(first.unitIndex, 0) << "only on ticks 5 mod 10";
    gGameMode.gameTick = 15;
    // Cleared so that the 2 expected below is one for each of the two beds updated on this tick.
    p3.bedTickCount = 0;
    first.updateBed();
    second.updateBed();
    EXPECT_EQ(first.unitIndex, a);
    EXPECT_EQ(second.unitIndex, b);
    EXPECT_EQ(peep(a).assignedStructure, 3);
    EXPECT_EQ(peep(a).assignedStructureSerial, first.serial);
    EXPECT_EQ(peep(b).assignedStructure, 4);
    EXPECT_EQ(p3.bedTickCount, 2);
    EXPECT_EQ(first.bedAppearance, peep(a).castId());
    EXPECT_EQ(first.sprite.getProperty(PROP_ACTION), peep(a).castId());

    // The occupant's slot reused: the bed empties.
    peep(a).serial += 1;
    // Not a tick on which beds take someone in (16 mod 10 is 6), so the emptying is seen without a
    // new occupant at once.
    gGameMode.gameTick = 16;
    first.updateBed();
    EXPECT_EQ(first.unitIndex, 0);
    EXPECT_EQ(first.unitSerial, 0u);
    EXPECT_EQ(first.bedAppearance, 0);
    EXPECT_EQ(p3.bedTickCount, 2);

    // Another player's bed takes nobody of its own accord.
    StructureRecord& mine = put(5, 42, 1, 250, 230);
    // 25 mod 10 is 5, a tick on which player 3's beds would take someone, so the tick is not what
    // keeps this bed empty.
    gGameMode.gameTick = 25;
    mine.updateBed();
    EXPECT_EQ(mine.unitIndex, 0);
}

}  // namespace
