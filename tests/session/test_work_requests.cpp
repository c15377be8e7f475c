// The structures' work requests: droid requests posted, aged and ordered,
// the jobs a cargo droid is given, repair requests most damaged first with
// the repair craft's jobs, and the robot orders of the robotics plants.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/session_save_blocks.h"
#include "structures/structure_manager.h"
#include "support/small_world.h"
#include "session_fixture.h"

namespace {

// Each test puts a few structures into a small world, posts requests through gGameSession, runs a
// sort or a job pick, and then reads the player, request and fly records directly. Those records
// are globals, so a test that runs several cases must clear requests and flies between them. A
// claim is kept on both sides, by slot and serial, in the request and in the craft's words, and
// much of what is checked is that the two sides agree. Creating a craft already runs its job
// search, so a test that wants an idle one must create it before it posts anything.
constexpr int32_t OWNER = 1;
constexpr int32_t WAREHOUSE = 10;
constexpr int32_t CONSUMER = 11;
constexpr int32_t PRODUCER = 12;
constexpr int32_t SECOND_WAREHOUSE = 13;
constexpr int32_t TRADER = 14;
constexpr int32_t GOODS = 4;
constexpr int32_t OTHER_GOODS = 7;
// Cancelling writes this into a request's 16-bit direction and leaves the request in the list
// until the next sort. The request list uses the same value, written out as 65535, for an entry
// that names no request.
constexpr uint16_t CANCELLED = 65535;

// The warehouse starts with three units of GOODS in its slot 0 and nothing of OTHER_GOODS, and
// several expected sources rest on that. SECOND_WAREHOUSE and TRADER are constants only: a test
// that needs one must put it down itself.
class WorkRequests : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        buildFlyTypeDefinitions();
        world_ = std::make_unique<support::SmallWorld>(200);
        world_->putStructure(WAREHOUSE, 11, OWNER, 240, 240);
        world_->putStructure(CONSUMER, 26, OWNER, 270, 240);
        world_->putStructure(PRODUCER, 26, OWNER, 240, 270);
        // Stocking writes into the warehouse's record, so it has to come after the structure is
        // placed.
        stock(WAREHOUSE, 0, GOODS, 3);
    }

    static StructureRecord& structure(int32_t slot) { return gStructureManager.records[slot]; }
    static PlayerRecord& player() { return gGameSession.players[OWNER]; }
    static DroidRequest& request(int32_t slot) { return player().droidRequests[slot]; }
    static FlyRecord& fly(int32_t slot) { return gFlyPool.records[slot]; }

    // The slot is overwritten but the per-kind total is added to, so the two agree only if the
    // slot was empty before. Stocking slot 0 with 3 of kind 4 and slot 2 with 4 of kind 7 gives
    // totals of 3 and 4; stocking slot 0 twice would count the first load as well.
    static void stock(int32_t warehouse, int32_t slot, int32_t kind, int32_t count) {
        StructureRecord& w = structure(warehouse);
        w.slotKind[slot] = static_cast<uint16_t>(kind);
        w.slotCount[slot] = static_cast<uint16_t>(count);
        w.goods[kind] = static_cast<uint16_t>(w.goods[kind] + count);
    }
    // Every slot of the warehouse full of another kind.
    static void fill(int32_t warehouse) {
        StructureRecord& w = structure(warehouse);
        // Totals are cleared before the slots are refilled, so that the stock put there earlier no
        // longer counts as goods the warehouse holds.
        std::memset(w.goods, 0, sizeof w.goods);
        for (int32_t k = 0; k < WAREHOUSE_SLOTS; ++k) {
            w.slotKind[k] = 8;
            w.slotCount[k] = 10;
        }
        // A fixed 40 is ten units in each of four slots, so it has to change together with
        // WAREHOUSE_SLOTS or the count above.
        w.goods[8] = 40;
    }
    // Direction 0 asks for goods to be brought to the structure and 1 for goods to be fetched from
    // it. Step and direction stand in the opposite order in postDroidRequest. The result is the
    // request's slot, or 0 when the post is refused.
    static int32_t post(int32_t at, int32_t kind, int32_t priority, int32_t direction, int32_t step = 1) {
        return gGameSession.postDroidRequest(OWNER, at, kind, priority, step, direction);
    }
    // This copies just the counted entries, in the order they are served. A copy taken before a
    // later sort or post therefore keeps the old order.
    static std::vector<int32_t> list() {
        const PlayerRecord& p = player();
        return std::vector<int32_t>(p.droidRequestList, p.droidRequestList + p.droidRequestCount);
    }
    // A cargo droid of the warehouse over a tile. A droid looks for a job as
    // soon as it is made: the tests make theirs before the requests.
    static int32_t droidAt(int32_t tileX, int32_t tileY) {
        // A tile is 8 units wide, so adding 4 puts the droid at the tile's middle: tile 244
        // becomes 1956. The home is written after creation, so the job search that runs during
        // creation does not see it.
        const int32_t d = gFlyPool.createFlyAt(OWNER, tileX * 8 + 4, tileY * 8 + 4, 120, 5, 0);
        fly(d).homeSlot = WAREHOUSE;
        fly(d).homeSerial = structure(WAREHOUSE).serial;
        return d;
    }
    // Only the request's side of the claim is written. The droid's own claim words stay as they
    // were, and a test that depends on them has to set them too.
    static void takeBy(int32_t slot, int32_t droid) {
        request(slot).droid = static_cast<uint16_t>(droid);
        request(slot).droidSerial = fly(droid).serial;
    }

    std::unique_ptr<support::SmallWorld> world_;
};

// ---- Posting and ordering -----------------------------------------------------

TEST_F(WorkRequests, SlotsOneTo999AreHandedOutWithSerialsOfTheSharedCounter) {
    // The counter is read first because its starting value is not fixed. Slot i then gets serial
    // first + i - 1, so slot 999 gets first + 998 and the counter stands at first + 999.
    const uint32_t first = gGameMode.requestSerial;
    for (int32_t i = 1; i < DROID_REQUEST_SLOTS; ++i) ASSERT_EQ(post(CONSUMER, GOODS, 100, 0), i);
    EXPECT_EQ(post(CONSUMER, GOODS, 100, 0), 0) << "all of 1-999 in use";
    EXPECT_EQ(player().droidRequestCount, 999);
    EXPECT_EQ(request(0).state, 0) << "slot 0 is never handed out";
    EXPECT_EQ(request(999).serial, first + 998);
    EXPECT_EQ(gGameMode.requestSerial, first + 999) << "a refused post takes no serial";
    // A repair request takes the next serial of the same counter.
    structure(PRODUCER).hitPoints /= 2;
    // The refused post left the counter at first + 999, so that is the serial the repair request
    // must get.
    const int32_t repair = gGameSession.addRepairRequest(OWNER, PRODUCER, 0);
    EXPECT_EQ(player().repairRequests[repair].serial, first + 999);
}

TEST_F(WorkRequests, AFreedSlotPostedAgainGetsANewSerialThatNoOldClaimMatches) {
    const int32_t d = droidAt(300, 300);
    const int32_t a = post(CONSUMER, GOODS, 100, 0);
    const int32_t b = post(PRODUCER, GOODS, 100, 1);
    ASSERT_EQ(b, 2);
    // A loaded droid still holds a claim on b when b goes and another
    // collection takes its slot.
    const uint32_t oldSerial = request(b).serial;
    // The claim is written by hand as slot and serial together. The slot number alone will match
    // the new request as well, so only the serial can tell the two apart.
    fly(d).typeI16(CRAFT_WORD_FIRST_CLAIM) = static_cast<int16_t>(b);
    fly(d).setTypeU32(CRAFT_WORD_FIRST_CLAIM_SERIAL, oldSerial);
    fly(d).typeI16(CRAFT_WORD_LOADED) = 1;
    gGameSession.removeDroidRequest(OWNER, b);
    ASSERT_EQ(post(PRODUCER, GOODS, 100, 1), b);
    EXPECT_NE(request(b).serial, oldSerial);
    EXPECT_GT(request(b).serial, request(a).serial);
    // Letting the old claim go leaves the new request alone.
    fly(d).releaseDroidClaims();
    // A state of 2 is a posted request and 0 a free slot. Had the release compared slots only, it
    // would have touched the new request in slot 2.
    EXPECT_EQ(request(b).state, 2);
    EXPECT_EQ(list(), (std::vector<int32_t>{a, b}));
}

// Each case posts into slots 1, 2 and so on, so the position in the posted list gives the
// request's number. The first case shows why ageing matters: 50 + 60 is 110, which overtakes the
// standing 100. In the second, 2147483600 + 100 would pass the top of the range and is held at
// INT_MAX.
TEST_F(WorkRequests, AgeingRaisesEachPriorityByItsStepHeldInsideTheI32Range) {
    struct Posted {
        int32_t priority, step;
    };
    struct Case {
        const char* what;
        std::vector<Posted> posted;
        std::vector<int32_t> aged;       // by slot, after one ageing pass
        std::vector<int32_t> servedOrder;  // the list after the next sort
        // The expected number of requests at priority 0. Such a request does not climb whatever
        // its step is: 0 with step 5 stays 0, while 7 with step 1 becomes 8.
        int32_t parked;
    };
    const Case cases[] = {
        {"100 standing, 50 climbing by 60", {{100, 0}, {50, 60}}, {100, 110}, {2, 1}, 0},
        {"saturates at the top", {{2147483600, 100}, {5, 1}}, {INT_MAX, 6}, {1, 2}, 0},
        {"a negative step saturates at the bottom", {{INT_MIN + 50, -100}, {-7, -1}}, {INT_MIN, -8}, {2, 1}, 0},
        {"priority 0 is parked and counted", {{0, 5}, {7, 1}, {0, 0}}, {0, 8, 0}, {2, 1, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGameSession.resetDroidRequests();
        for (const Posted& p : c.posted) post(CONSUMER, GOODS, p.priority, 0, p.step);
        // This pass adds each step exactly once, and the priorities are checked before anything
        // else can change them.
        gGameSession.sortAllDroidRequests(1);
        for (size_t i = 0; i < c.aged.size(); ++i) EXPECT_EQ(request(static_cast<int32_t>(i) + 1).priority, c.aged[i]);
        EXPECT_EQ(gGameSession.zeroPriorityCount[OWNER], c.parked);
        // The order is read after a second sort so that it rests on the aged priorities, whether
        // the pass above ages before or after it sorts.
        gGameSession.sortDroidRequests(OWNER, 0);
        EXPECT_EQ(list(), c.servedOrder);
    }
}

// Priorities are chosen so that they alone would give a different order. The cancelled 2000 and
// the stale 1000 must vanish, the open 10 must lead, and the taken 50 stands ahead of the taken
// 900, so a high priority does not lift a request once it is taken.
TEST_F(WorkRequests, OpenRequestsComeFirstThenTakenOnesAndTheDeadStructuresRequestsGo) {
    const int32_t d = droidAt(300, 300);
    const int32_t open = post(CONSUMER, GOODS, 10, 0);
    const int32_t taken = post(CONSUMER, GOODS, 50, 0);
    const int32_t stale = post(PRODUCER, GOODS, 1000, 1);
    const int32_t takenStale = post(PRODUCER, GOODS, 900, 1);
    const int32_t cancelled = post(CONSUMER, GOODS, 2000, 0);
    takeBy(taken, d);
    takeBy(takenStale, d);
    request(cancelled).direction = CANCELLED;
    // A new serial in the same slot makes both of PRODUCER's requests refer to a structure that no
    // longer exists. Only the one without a droid may be dropped.
    structure(PRODUCER).serial += 7;  // demolished and built over
    gGameSession.sortDroidRequests(OWNER, 0);
    // The droid that holds one finishes or lets it go itself.
    EXPECT_EQ(list(), (std::vector<int32_t>{open, taken, takenStale}));
    EXPECT_EQ(request(stale).state, 0);
    EXPECT_EQ(request(cancelled).state, 0);
    // Five entries shrink to three, and the first place behind them must be marked empty so that
    // no dropped request number is left there.
    EXPECT_EQ(player().droidRequestList[3], 65535);
}

TEST_F(WorkRequests, ARequestWhoseDroidIsGoneIsOfferedAgain) {
    const int32_t d = droidAt(300, 300);
    // This droid is made before the request too, or it would take the request at its creation. It
    // hovers over the warehouse, which holds GOODS, so it can serve the delivery once it is on
    // offer.
    const int32_t other = droidAt(244, 244);
    const int32_t r = post(CONSUMER, GOODS, 100, 0);
    takeBy(r, d);
    gGameSession.sortAllDroidRequests(1);
    EXPECT_EQ(request(r).droid, d) << "its droid lives";
    // The warehouse went and its droid with it, holding the claim.
    fly(d).state = FLY_FREE;
    gGameSession.sortAllDroidRequests(1);
    EXPECT_EQ(request(r).droid, 0);
    EXPECT_EQ(request(r).droidSerial, 0u);
    EXPECT_EQ(gGameSession.pickDroidJob(other, 0), 1);
    EXPECT_EQ(request(r).droid, other);
}

TEST_F(WorkRequests, EqualPrioritiesStandInSlotOrderWhereverTheListHadThemAndAfterALoad) {
    for (int32_t i = 0; i < 6; ++i) post(i % 2 == 0 ? CONSUMER : PRODUCER, GOODS, 100, i % 2);
    // Slot 3 freed and posted again lands at the end of the list.
    gGameSession.removeDroidRequest(OWNER, 3);
    // The freed number 3 is handed out again rather than 7. No sort is called before the list is
    // read, so posting itself has to leave the list in order.
    ASSERT_EQ(post(CONSUMER, GOODS, 100, 0), 3);
    const std::vector<int32_t> slotOrder = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(list(), slotOrder);
    // With all priorities equal, a sort that merely kept the existing order would leave the list
    // reversed. Slot number has to decide ties.
    std::reverse(player().droidRequestList, player().droidRequestList + 6);
    gGameSession.sortDroidRequests(OWNER, 0);
    EXPECT_EQ(list(), slotOrder);

    SaveBlockList blocks;
    addSessionSaveBlocks(blocks);
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(blocks.entries(), file));
    // The session is cleared between writing and reading, so what is compared afterwards can only
    // come from the saved bytes.
    gGameSession.reset();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(blocks.entries(), file.data(), file.size(), false));
    // Ageing adds the same step of 1 to each request, so all six go from 100 to 101 and the tie
    // remains.
    gGameSession.sortAllDroidRequests(1);
    EXPECT_EQ(list(), slotOrder);
}

// ---- The cargo droid's job ---------------------------------------------------

struct DroidJob {
    int32_t taken;
    int32_t firstClaim, secondClaim;
    int32_t source, destination;
    int32_t goodsKind, warehouseSlot;
    int32_t noRoom;
};

// Each case needs the same start: no requests, no flies, both warehouses put down again, and one
// droid made while there is nothing to take. Only then does the case post its requests and call
// the pick.
TEST_F(WorkRequests, ACargoDroidIsGivenTheFirstJobItCanDo) {
    // Requests are numbered in the order posted; a negative source means the
    // droid's source words stay as they were.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int32_t droidX, droidY, carried;
        DroidJob job;
    };
    const Case cases[] = {
        {"a loaded droid takes only a delivery of its kind",
         [] {
             // Request 1 is of the wrong kind and request 2 is a collection, so the droid ends up
             // with request 3 although its priority is the lowest of the three.
             post(CONSUMER, OTHER_GOODS, 200, 0);
             post(PRODUCER, GOODS, 150, 1);
             post(CONSUMER, GOODS, 100, 0);
         },
         300, 300, GOODS, {1, 3, 0, -1, CONSUMER, GOODS, 0, 0}},
        {"a loaded droid serves a compound kind with one of its members",
         [] { post(CONSUMER, 50, 100, 0); }, 300, 300, 11, {1, 1, 0, -1, CONSUMER, 11, 0, 0}},
        {"over the warehouse that holds the goods: from there, unpaired",
         [] {
             // The same two requests are posted in the next case, where only the droid's position
             // differs. Over the warehouse it loads there and leaves the collection to others; at
             // tile 300 it takes both requests as a pair.
             post(CONSUMER, GOODS, 100, 0);
             post(PRODUCER, GOODS, 100, 1);
         },
         244, 244, 0, {1, 1, 0, WAREHOUSE, CONSUMER, GOODS, 0, 0}},
        {"elsewhere: a delivery paired with a collection",
         [] {
             post(CONSUMER, GOODS, 100, 0);
             post(PRODUCER, GOODS, 100, 1);
         },
         300, 300, 0, {1, 1, 2, PRODUCER, CONSUMER, GOODS, 0, 0}},
        {"a parked collection does not pair while a warehouse holds the kind",
         [] {
             // Priority 0 parks the collection. The warehouse has three GOODS, so it is the source
             // and no second request is claimed.
             post(CONSUMER, GOODS, 100, 0);
             post(PRODUCER, GOODS, 0, 1);
         },
         300, 300, 0, {1, 1, 0, WAREHOUSE, CONSUMER, GOODS, 0, 0}},
        {"with no warehouse holding the kind even a parked collection pairs",
         [] {
             post(CONSUMER, OTHER_GOODS, 100, 0);
             post(PRODUCER, OTHER_GOODS, 0, 1);
         },
         300, 300, 0, {1, 1, 2, PRODUCER, CONSUMER, OTHER_GOODS, 0, 0}},
        {"a delivery nobody can serve is passed over",
         [] {
             // OTHER_GOODS is in no warehouse and nobody offers it for collection, so the delivery
             // with priority 200 cannot be filled and request 2 is taken.
             post(CONSUMER, OTHER_GOODS, 200, 0);
             post(CONSUMER, GOODS, 100, 0);
         },
         300, 300, 0, {1, 2, 0, WAREHOUSE, CONSUMER, GOODS, 0, 0}},
        {"the warehouse's slot holding the kind",
         [] {
             stock(WAREHOUSE, 2, OTHER_GOODS, 4);
             post(CONSUMER, OTHER_GOODS, 100, 0);
         },
         300, 300, 0, {1, 1, 0, WAREHOUSE, CONSUMER, OTHER_GOODS, 2, 0}},
        {"a collection paired with a delivery",
         [] {
             // The collection leads with 300. Request 2 asks for kind 50 and is no match for
             // GOODS, so the second claim falls on request 3.
             post(PRODUCER, GOODS, 300, 1);
             post(CONSUMER, 50, 100, 0);
             post(CONSUMER, GOODS, 100, 0);
         },
         300, 300, 0, {1, 1, 3, PRODUCER, CONSUMER, GOODS, 0, 0}},
        {"a loaded droid passes collections by",
         [] { post(PRODUCER, GOODS, 300, 1); }, 300, 300, GOODS, {0, 0, 0, -1, 0, 0, 0, 0}},
        {"a collection with no match goes to the warehouse with room",
         [] {
             // Slots full of another kind leave no place for GOODS, so the second warehouse
             // becomes the destination.
             fill(WAREHOUSE);
             post(PRODUCER, GOODS, 100, 1);
         },
         300, 300, 0, {1, 1, 0, PRODUCER, SECOND_WAREHOUSE, GOODS, 0, 0}},
        {"a collection with no match and no room raises the flag",
         [] {
             fill(WAREHOUSE);
             fill(SECOND_WAREHOUSE);
             post(PRODUCER, GOODS, 100, 1);
         },
         300, 300, 0, {0, 0, 0, -1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGameSession.resetDroidRequests();
        // The flies go after the requests and before the new droid, so no droid from the case
        // before is left to hold a claim or answer for one.
        gFlyPool.reset();
        world_->putStructure(WAREHOUSE, 11, OWNER, 240, 240);
        world_->putStructure(SECOND_WAREHOUSE, 11, OWNER, 200, 240);
        stock(WAREHOUSE, 0, GOODS, 3);
        const int32_t d = droidAt(c.droidX, c.droidY);
        c.setUp();
        FlyRecord& f = fly(d);
        // A marker no expected source uses. If it is still there after the pick, the source word
        // was not written, which is right for a droid that is already loaded.
        f.typeI16(CRAFT_WORD_SOURCE) = 77;
        EXPECT_EQ(gGameSession.pickDroidJob(d, c.carried), c.job.taken);
        EXPECT_EQ(gGameSession.noRoomFlag[OWNER], c.job.noRoom);
        if (c.job.taken == 0) {
            // A refused pick must not leave a half-made claim behind, so no listed request may
            // name a droid.
            for (int32_t r : list()) EXPECT_EQ(request(r).droid, 0) << r;
            continue;
        }
        // The droid's words name the requests and structures with their serials.
        EXPECT_EQ(f.typeI16(CRAFT_WORD_FIRST_CLAIM), c.job.firstClaim);
        EXPECT_EQ(f.typeU32(CRAFT_WORD_FIRST_CLAIM_SERIAL), request(c.job.firstClaim).serial);
        EXPECT_EQ(request(c.job.firstClaim).droid, d);
        EXPECT_EQ(request(c.job.firstClaim).droidSerial, f.serial);
        EXPECT_EQ(f.typeI16(CRAFT_WORD_SECOND_CLAIM), c.job.secondClaim);
        if (c.job.secondClaim != 0) {
            EXPECT_EQ(f.typeU32(CRAFT_WORD_SECOND_CLAIM_SERIAL), request(c.job.secondClaim).serial);
            EXPECT_EQ(request(c.job.secondClaim).droid, d);
        }
        const int32_t source = c.job.source < 0 ? 77 : c.job.source;
        EXPECT_EQ(f.typeI16(CRAFT_WORD_SOURCE), source);
        // The source's serial is checked only when the pick was meant to name a source; with the
        // marker in place it says nothing.
        if (c.job.source > 0) {
            EXPECT_EQ(f.typeU32(CRAFT_WORD_SOURCE_SERIAL), structure(source).serial);
        }
        EXPECT_EQ(f.typeI16(CRAFT_WORD_DESTINATION), c.job.destination);
        EXPECT_EQ(f.typeU32(CRAFT_WORD_DESTINATION_SERIAL), structure(c.job.destination).serial);
        EXPECT_EQ(f.typeI16(CRAFT_WORD_GOODS_KIND), c.job.goodsKind);
        EXPECT_EQ(f.typeI16(CRAFT_WORD_WAREHOUSE_SLOT), c.job.warehouseSlot);
    }
}

// Kind 52 stands for whatever the owner can spare, so the pick has to settle on a real kind. The
// two halves differ in the sell-above level: without one there is no surplus and the request is
// cancelled, with one the request is served and posted again.
TEST_F(WorkRequests, AnySurplusIsCancelledWithoutOneAndAskedForAgainAt500WithOne) {
    const int32_t d = droidAt(300, 300);
    const int32_t surplus = post(CONSUMER, 52, 300, 0);
    const int32_t plain = post(CONSUMER, GOODS, 100, 0);
    structure(CONSUMER).requestPending = 1;
    // Nothing to spare: cancelled, the structure's word cleared, the walk
    // goes on to the next request; the cancelled one goes at the next sort.
    ASSERT_EQ(gGameSession.pickDroidJob(d, 0), 1);
    EXPECT_EQ(request(surplus).direction, CANCELLED);
    EXPECT_EQ(structure(CONSUMER).requestPending, 0);
    EXPECT_EQ(fly(d).typeI16(CRAFT_WORD_FIRST_CLAIM), plain);
    EXPECT_EQ(list(), (std::vector<int32_t>{surplus, plain}));
    gGameSession.sortDroidRequests(OWNER, 0);
    EXPECT_EQ(list(), (std::vector<int32_t>{plain}));

    // Three units of kind 4 against a sell-above level of 1: two to spare.
    gGameSession.resetDroidRequests();
    gFlyPool.reset();
    // A surplus is the stock above this level, here 3 - 1 = 2.
    player().sellAboveLevel[GOODS] = 1;
    player().buyBelowLevel[GOODS] = 0;
    const int32_t e = droidAt(300, 300);
    const int32_t any = post(CONSUMER, 52, 300, 0);
    ASSERT_EQ(gGameSession.pickDroidJob(e, 0), 1);
    EXPECT_EQ(fly(e).typeI16(CRAFT_WORD_GOODS_KIND), GOODS);
    EXPECT_EQ(fly(e).typeI16(CRAFT_WORD_SOURCE), WAREHOUSE);
    EXPECT_EQ(request(any).droid, e);
    // The first half left this word at 0, so a 1 here shows that the structure has a request
    // pending again.
    EXPECT_EQ(structure(CONSUMER).requestPending, 1);
    const std::vector<int32_t> now = list();
    ASSERT_EQ(now.size(), 2u);
    // The new request is open and so stands ahead of the one just taken.
    const DroidRequest& again = request(now[0]);
    EXPECT_EQ(now[1], any) << "the taken one behind";
    EXPECT_EQ(again.structure, CONSUMER);
    EXPECT_EQ(again.goodsKind, 52);
    EXPECT_EQ(again.priority, 500);
    EXPECT_EQ(again.priorityStep, 1);
    EXPECT_EQ(again.direction, 1);
    // A droid that takes that collection has a job of kind 52, which its
    // record keeps through a save and a load.
    const int32_t f = droidAt(301, 300);
    EXPECT_EQ(fly(f).typeI16(CRAFT_WORD_FIRST_CLAIM), now[0]) << "taken at its making";
    EXPECT_EQ(fly(f).typeI16(CRAFT_WORD_GOODS_KIND), 52);
    // A null result means the check of the droid's words accepts 52 as a goods kind.
    EXPECT_EQ(craftWordsFault(fly(f)), nullptr);
}

// Five droids each miss or meet one condition: a claim on a trader's request, a matching serial, a
// load, and the right kind. For GOODS only the first passes; for OTHER_GOODS only the one whose
// kind was changed.
TEST_F(WorkRequests, TradingRequestsCountTheDroidsLoadedWithTheKind) {
    world_->putStructure(TRADER, 99, OWNER, 280, 280);
    // All five are made before the first post, or one of them would take a request by itself and
    // spoil the count.
    const int32_t loaded = droidAt(300, 300);
    const int32_t empty = droidAt(301, 300);
    const int32_t other = droidAt(302, 300);
    const int32_t gone = droidAt(303, 300);
    const int32_t elsewhere = droidAt(304, 300);
    for (int32_t d : {loaded, empty, other, gone}) {
        takeBy(post(TRADER, GOODS, 100, 0), d);
        fly(d).typeI16(CRAFT_WORD_GOODS_KIND) = GOODS;
        fly(d).typeI16(CRAFT_WORD_LOADED) = 1;
    }
    fly(empty).typeI16(CRAFT_WORD_LOADED) = 0;
    fly(other).typeI16(CRAFT_WORD_GOODS_KIND) = OTHER_GOODS;
    // The serial changes after the claim was written, so the request names a droid that is no
    // longer the one in that slot.
    fly(gone).serial += 1;
    // Deliveries elsewhere do not count.
    takeBy(post(CONSUMER, GOODS, 100, 0), elsewhere);
    fly(elsewhere).typeI16(CRAFT_WORD_GOODS_KIND) = GOODS;
    fly(elsewhere).typeI16(CRAFT_WORD_LOADED) = 1;
    EXPECT_EQ(gGameSession.countRequestsForGoods(OWNER, GOODS), 1);
    EXPECT_EQ(gGameSession.countRequestsForGoods(OWNER, OTHER_GOODS), 1);
    EXPECT_EQ(gGameSession.countRequestsForGoods(2, GOODS), 0);
}

// ---- Repairs ------------------------------------------------------------------

class Repairs : public WorkRequests {
protected:
    static constexpr int32_t FACILITY = 20;
    static constexpr int32_t LOW = 21;
    static constexpr int32_t HIGH = 22;
    static constexpr int32_t TAKEN = 23;
    void SetUp() override {
        WorkRequests::SetUp();
        world_->putStructure(FACILITY, 40, OWNER, 300, 300);
        for (int32_t s : {LOW, HIGH, TAKEN}) world_->putStructure(s, 26, OWNER, 200 + 12 * (s - LOW), 200);
        operatorPeep_ = support::SmallWorld::placePeep(1, 301, 301, OWNER);
        // The facility knows its operator by index and serial. Both have to match the peep, so a
        // replaced peep in the same place does not count as staff.
        structure(FACILITY).workerIndex = static_cast<uint16_t>(operatorPeep_);
        structure(FACILITY).workerSerial = gPeepManager.peeps[operatorPeep_].serial;
        // This activity is the one under which the operator counts as working; with activity 1 the
        // craft gets no job.
        gPeepManager.peeps[operatorPeep_].activity = 396;
        player().conditionStatus = 3;
    }
    // The percentage is what is left, not what is lost: 10 is worse than 70 and comes first.
    static void damage(int32_t slot, int32_t percent) { structure(slot).hitPercent = static_cast<uint16_t>(percent); }
    static RepairRequest& repair(int32_t slot) { return player().repairRequests[slot]; }
    static std::vector<int32_t> repairList() {
        const PlayerRecord& p = player();
        return std::vector<int32_t>(p.repairList, p.repairList + p.repairCount);
    }
    // As with the droids, the home is written only after creation, so the craft's first job search
    // runs without it.
    int32_t craft() {
        const int32_t c = gFlyPool.createFlyAt(OWNER, 300 * 8, 300 * 8, 159, 8, 0);
        fly(c).homeSlot = FACILITY;
        fly(c).homeSerial = structure(FACILITY).serial;
        return c;
    }
    int32_t operatorPeep_ = 0;
};

TEST_F(Repairs, TheMostDamagedComesFirstAndTakenOnesBehindThem) {
    // A craft looks for a job as soon as it is made: before the requests.
    const int32_t c = craft();
    // LOW at 20 goes before HIGH at 70. TAKEN is the worst at 10 but goes last while a craft holds
    // it, and moves to the front once that craft is gone.
    damage(HIGH, 70);
    damage(LOW, 20);
    damage(TAKEN, 10);
    const int32_t high = gGameSession.addRepairRequest(OWNER, HIGH, 0);
    const int32_t taken = gGameSession.addRepairRequest(OWNER, TAKEN, 0);
    const int32_t low = gGameSession.addRepairRequest(OWNER, LOW, 0);
    EXPECT_EQ(repair(low).targetSerial, structure(LOW).serial);
    repair(taken).craft = static_cast<uint16_t>(c);
    repair(taken).craftSerial = fly(c).serial;
    gGameSession.sortAllRepairRequests();
    EXPECT_EQ(repairList(), (std::vector<int32_t>{low, high, taken}));
    EXPECT_EQ(player().baseDamage, 3);
    EXPECT_EQ(player().robotRepairTally, 0);
    // Its craft gone, a taken request is offered again.
    fly(c).state = FLY_FREE;
    gGameSession.sortAllRepairRequests();
    EXPECT_EQ(repairList(), (std::vector<int32_t>{taken, low, high}));
    EXPECT_EQ(repair(taken).craft, 0);
}

TEST_F(Repairs, ADestroyedRobotsRequestIsDroppedAndCountedInNeitherTally) {
    const int32_t robot = support::SmallWorld::placeRobot(41, 250, 250, OWNER);
    ASSERT_NE(robot, 0);
    damage(LOW, 50);
    // The last argument tells the target's kind: 1 is a robot and 0 a structure. It decides which
    // table the slot number is looked up in.
    const int32_t forRobot = gGameSession.addRepairRequest(OWNER, robot, 1);
    const int32_t forLow = gGameSession.addRepairRequest(OWNER, LOW, 0);
    ASSERT_NE(forRobot, 0);
    EXPECT_EQ(repair(forRobot).targetSerial, gPeepManager.robots[robot].serial);
    EXPECT_EQ(repair(forRobot).targetKind, 1);
    // The first tally counts both kinds of target and the second only robots, so one robot and one
    // structure give 2 and 1. When the robot is dead they fall to 1 and 0.
    EXPECT_EQ(player().baseDamage, 2);
    EXPECT_EQ(player().robotRepairTally, 1);
    gPeepManager.robots[robot].dead = 1;
    gGameSession.sortRepairRequests(OWNER);
    EXPECT_EQ(repairList(), (std::vector<int32_t>{forLow}));
    EXPECT_EQ(repair(forRobot).state, 0);
    EXPECT_EQ(player().baseDamage, 1);
    EXPECT_EQ(player().robotRepairTally, 0);
    // A target that is not there posts nothing.
    EXPECT_EQ(gGameSession.addRepairRequest(OWNER, robot + 1, 1), 0);
    EXPECT_EQ(gGameSession.addRepairRequest(OWNER, 999, 0), 0);
    // Removing a request takes it out of the list.
    gGameSession.removeRepairRequest(OWNER, forLow);
    EXPECT_TRUE(repairList().empty());
    EXPECT_EQ(repair(forLow).state, 0);
}

// The first case shows that the setup does earn a job, and each later case takes away one
// condition. The damage is made after the request is posted, so it is the assignment that must
// notice it.
TEST_F(Repairs, ACraftGetsAJobOnlyFromAStaffedHomeWhileTheSettlementIsDamaged) {
    struct Case {
        const char* what;
        // A plain function pointer cannot hold captures, so the operator's index is handed in as
        // an argument.
        void (*spoil)(int32_t operatorPeep);
        int32_t given;
    };
    const Case cases[] = {
        {"everything in order", [](int32_t) {}, 1},
        {"the operator at another activity", [](int32_t o) { gPeepManager.peeps[o].activity = 1; }, 0},
        {"the operator gone", [](int32_t o) { gPeepManager.peeps[o].serial += 1; }, 0},
        {"repair status 0", [](int32_t) { player().conditionStatus = 0; }, 0},
        {"the home gone", [](int32_t) { structure(FACILITY).serial += 1; }, 0},
        {"every request taken",
         [](int32_t) {
             for (int32_t r : repairList()) repair(r).craft = 1;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGameSession.resetRepairRequests();
        gFlyPool.reset();
        const int32_t c1 = craft();
        damage(LOW, 40);
        const int32_t r = gGameSession.addRepairRequest(OWNER, LOW, 0);
        // Some cases change these serials, so they are kept here and put back after the checks.
        // Otherwise the next case would start with its home or operator already gone.
        const uint32_t facility = structure(FACILITY).serial;
        const uint32_t peep = gPeepManager.peeps[operatorPeep_].serial;
        // A value other than 0 is needed here, or the later check could not tell a cleared timer
        // from an untouched one.
        fly(c1).typeI16(REPAIR_WORD_TIMER) = 33;
        c.spoil(operatorPeep_);
        EXPECT_EQ(gGameSession.assignRepairJob(c1), c.given);
        if (c.given != 0) {
            const FlyRecord& f = fly(c1);
            EXPECT_EQ(f.typeI16(FLY_WORD_REPAIR_REQUEST), r);
            EXPECT_EQ(f.typeU32(REPAIR_WORD_REQUEST_SERIAL), repair(r).serial);
            EXPECT_EQ(f.typeI16(REPAIR_WORD_JOB_KIND), 0);
            EXPECT_EQ(f.typeI16(REPAIR_WORD_REQUEST_TARGET), LOW);
            EXPECT_EQ(f.typeU32(REPAIR_WORD_REQUEST_TARGET_SERIAL), structure(LOW).serial);
            EXPECT_EQ(f.typeI16(REPAIR_WORD_TIMER), 0) << "its progress starts afresh";
            EXPECT_EQ(repair(r).craft, c1);
            EXPECT_EQ(repair(r).craftSerial, f.serial);
        } else if (repair(r).craft != 1) {
            EXPECT_EQ(repair(r).craft, 0);
        }
        structure(FACILITY).serial = facility;
        gPeepManager.peeps[operatorPeep_].serial = peep;
        gPeepManager.peeps[operatorPeep_].activity = 396;
        player().conditionStatus = 3;
    }
}

// ---- Robot orders -------------------------------------------------------------

TEST_F(WorkRequests, ARobotOrderIsPlacedTakenReleasedAndFulfilled) {
    constexpr int32_t RECIPE = 3;
    constexpr int32_t PLANT = 30;
    constexpr int32_t OTHER_PLANT = 31;
    world_->putStructure(PLANT, 26, OWNER, 300, 200);
    world_->putStructure(OTHER_PLANT, 26, OWNER, 320, 200);
    // The result is 1 for success and not the order's place; the order itself goes to the first
    // free place, index 0.
    ASSERT_EQ(gGameSession.addRobotOrder(RECIPE, CONSUMER), 1);
    // This reference stays good for the whole test because removal clears the entry where it
    // stands, and the second order lands in the same place.
    RobotOrder& o = gGameSession.tail.robotOrders[OWNER][0];
    EXPECT_EQ(o.structure, CONSUMER);
    EXPECT_EQ(o.structureSerial, structure(CONSUMER).serial);
    EXPECT_EQ(gGameSession.findRobotOrder(OWNER, RECIPE), 0);
    // Index 0 is a valid find, so a miss has to be -1.
    EXPECT_EQ(gGameSession.findRobotOrder(OWNER, RECIPE + 1), -1);
    EXPECT_EQ(gGameSession.findRobotOrder(2, RECIPE), -1) << "another owner's";
    // A plant takes it: only untaken orders are found.
    o.plant = PLANT;
    o.plantSerial = structure(PLANT).serial;
    EXPECT_EQ(gGameSession.findRobotOrder(OWNER, RECIPE), -1);
    // Release goes by the plant's slot, so a plant can give back only an order it holds itself.
    gGameSession.releaseRobotOrder(OWNER, OTHER_PLANT);
    EXPECT_EQ(gGameSession.findRobotOrder(OWNER, RECIPE), -1) << "not the other plant's";
    gGameSession.releaseRobotOrder(OWNER, PLANT);
    EXPECT_EQ(gGameSession.findRobotOrder(OWNER, RECIPE), 0);
    EXPECT_EQ(o.plantSerial, 0u);
    EXPECT_EQ(o.recipe, RECIPE);

    // Made: the order goes and the structure orders no more, while it is
    // the structure that placed it.
    structure(CONSUMER).robotOrderPending = 1;
    gGameSession.removeRobotOrder(OWNER, 0);
    EXPECT_EQ(o.recipe, 0);
    EXPECT_EQ(structure(CONSUMER).robotOrderPending, 0);
    ASSERT_EQ(gGameSession.addRobotOrder(RECIPE, CONSUMER), 1);
    structure(CONSUMER).robotOrderPending = 1;
    // The order keeps the serial from when it was placed. With the structure rebuilt they differ,
    // so the removal clears the order but must leave the new structure's pending word at 1.
    structure(CONSUMER).serial += 1;  // rebuilt meanwhile
    gGameSession.removeRobotOrder(OWNER, 0);
    EXPECT_EQ(o.recipe, 0);
    EXPECT_EQ(structure(CONSUMER).robotOrderPending, 1);
    // All 100 in use: the 101st is refused.
    for (int32_t i = 0; i < ROBOT_ORDER_SLOTS; ++i) ASSERT_EQ(gGameSession.addRobotOrder(RECIPE, PRODUCER), 1);
    EXPECT_EQ(gGameSession.addRobotOrder(RECIPE, PRODUCER), 0);
}

// ---- Loading -------------------------------------------------------------------

TEST_F(WorkRequests, ALoadedListHoldsEachOpenRequestOnceAndPacked) {
    const int32_t a = post(CONSUMER, GOODS, 300, 0);
    const int32_t b = post(CONSUMER, GOODS, 200, 0);
    const int32_t c = post(CONSUMER, GOODS, 100, 0);
    PlayerRecord& p = player();
    // A file lists b twice and a gap before it, and forgets c.
    p.droidRequestList[0] = static_cast<uint16_t>(a);
    p.droidRequestList[1] = 65535;
    p.droidRequestList[2] = static_cast<uint16_t>(b);
    p.droidRequestList[3] = static_cast<uint16_t>(b);
    p.droidRequestList[4] = 65535;
    p.droidRequestCount = 4;
    // Slot 9 was never posted. It is marked as in use with a direction no request has, so it must
    // be cleared and not be added to the list.
    request(9).state = 2;
    request(9).direction = 7;
    // Capturing has to begin before the check and ends when the text is fetched, so the messages
    // can be searched for both findings.
    testing::internal::CaptureStderr();
    EXPECT_GT(gGameSession.checkAfterLoad(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("droid request list entry"), std::string::npos) << said;
    EXPECT_NE(said.find("droid request direction"), std::string::npos) << said;
    EXPECT_EQ(list(), (std::vector<int32_t>{a, b, c}));
    EXPECT_EQ(request(9).state, 0);
    // A second run finds nothing more to change, which shows that the first left the records
    // consistent.
    EXPECT_EQ(gGameSession.checkAfterLoad(), 0);
}

}  // namespace
