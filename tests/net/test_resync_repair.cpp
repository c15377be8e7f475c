// The records' sums and the repair of a split world: the people,
// structures, plants and flies summed over their saved images, and a
// client whose world differs from the host's in every kind of record taken
// back to the host's by the transfer and the clocks chore.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "net/resync_clocks.h"
#include "net/resync_records.h"
#include "net/state_checksums.h"
#include "category_sums.h"
#include "net_fixture.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"
#include "world/veg_kinds.h"

namespace {

using net_test::Bytes;
using support::SmallWorld;

// Indexes into the category sums, and the argument that picks a category's items. CHI holds both
// the colonists and the robots, STR both the structures and the anim objects. The numbers have to
// agree with the order the sums are kept in, or the tests would look at another category.
constexpr int32_t CHI = 0;
constexpr int32_t STR = 1;
constexpr int32_t VEG = 2;
constexpr int32_t PLA = 4;
constexpr int32_t GAM = 5;
constexpr int32_t LAY = 6;
constexpr int32_t FLY = 7;
constexpr int32_t TELE = 9;

using net_test::changedCategories;
using net_test::changedItems;
using net_test::Sums;
using net_test::takeSums;

// One of each kind of record: a colonist, a robot, a structure, a plant and
// a line of flies.
struct RecordWorld {
    // The comma runs buildDefinitions and then yields true, which turns the call into a member
    // initialiser. Members are initialised in the order they are declared, so it has to stay above
    // world for the definitions to exist before anything is placed.
    bool defined = (buildDefinitions(), true);
    SmallWorld world{500};
    // This and the members below are slots in the tables of their managers. 0 means that nothing
    // was placed, which is why the tests compare them with 0 before using them.
    int32_t peep = 0;
    int32_t robot = 0;
    int32_t structure = 0;
    int32_t plant = 0;
    int32_t fly = 0;

    RecordWorld() {
        peep = SmallWorld::placePeep(1, 245, 245);
        robot = SmallWorld::placeRobot(41, 250, 245);
        world.placeStructure(230, 250, 77, 1, &structure);
        plant = SmallWorld::placePlant(VEG_BAMBOO, 260, 260);
        world.flyLine(21, 3, 250, 270);
        // Takes the second fly of the line just made; the tests change and compare this one and
        // leave the others alone.
        fly = world.lastFlies().at(1);
    }
};

// The people's names come from the text table the network tests load.
using RecordSums = net_test::NetTest;

// A sum has to show where two worlds differ, so a changed word may move its own category and its
// own item and no other. Words that serve the view may differ between machines and must not move a
// sum.
TEST_F(RecordSums, OneWordOfARecordChangesItsItemAndCategoryAndAViewWordChangesNothing) {
    RecordWorld w;
    ASSERT_NE(w.peep, 0);
    ASSERT_NE(w.robot, 0);
    ASSERT_NE(w.structure, 0);
    ASSERT_NE(w.plant, 0);
    ASSERT_NE(w.fly, 0);
    // References into the live tables: the lambdas below capture them, and the sums are taken from
    // the same records.
    PeepRecord& peep = gPeepManager.peeps[w.peep];
    RobotRecord& robot = gPeepManager.robots[w.robot];
    StructureRecord& structure = gStructureManager.records[w.structure];
    VegRecord& plant = gVegetationManager.records[w.plant];
    FlyRecord& fly = gFlyPool.records[w.fly];
    struct Case {
        const char* what;
        std::function<void()> change;
        int32_t category;  // -1: no sum changes
        // Counted within the category, not over the whole list of items. Robots follow the
        // colonists in CHI, so the robot in slot 41 would be item 541.
        int32_t item;
    };
    const Case cases[] = {
        {"a colonist's hit points", [&] { peep.hitPoints += 7; }, CHI, w.peep},
        {"a robot's hit points", [&] { robot.hitPoints += 7; }, CHI, 500 + w.robot},
        {"a structure's damage", [&] { structure.damage += 3; }, STR, w.structure},
        {"a plant's growth", [&] { plant.growthStage += 1; }, VEG, w.plant},
        {"a fly's position", [&] { fly.pixelX += 2; }, FLY, w.fly},
        {"a structure's screen position", [&] { structure.screenX += 5; }, -1, 0},
        {"a colonist's thought bubble", [&] { peep.thoughtBubble += 1; }, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each row, because the changes are not undone: a later row starts from a
        // world that the earlier ones have already altered.
        const Sums before = takeSums();
        c.change();
        const Sums after = takeSums();
        if (c.category < 0) {
            EXPECT_TRUE(changedCategories(before, after).empty());
            EXPECT_TRUE(changedItems(before, after).empty());
            continue;
        }
        // The whole lists are compared, so a second category or item that moved along would fail
        // the test as well. itemSumStart turns the item within its category into its place in the
        // full list.
        EXPECT_EQ(changedCategories(before, after), std::vector<int32_t>{c.category});
        EXPECT_EQ(changedItems(before, after), std::vector<int32_t>{itemSumStart(c.category) + c.item});
    }
}

// Both machines and saved reports compare these sums: however the pass
// takes them, each item stays the sum of its record's saved image as the
// block writers make it, and the small world's sums stay the values below.
TEST_F(RecordSums, EveryRecordItemIsTheSumOfItsSavedImageAndTheSmallWorldsSumsStayPinned) {
    RecordWorld w;
    const Sums s = takeSums();
    // Works out each item a second time the long way, by writing the record's image and summing
    // that, and compares it with what the pass over the world gave.
    for (int32_t c : {CHI, STR, VEG, FLY}) {
        for (int32_t i = 0; i < ITEM_SUMS_OF[c]; ++i) {
            const RecordItem r = recordItemOf(c, i);
            // Stays 0 for an item whose record is free and for an item that names no record, so
            // those are checked too and not skipped.
            uint32_t expected = 0;
            // The kind is tested before the slot is used, since the same slot number points into a
            // different table for each kind. An item of kind RECORD_NONE matches none of the lines
            // and is not live.
            const bool live = (r.kind == RECORD_PEEP && gPeepManager.peeps[r.slot].state != 0) ||
                              (r.kind == RECORD_ROBOT && gPeepManager.robots[r.slot].state != 0) ||
                              (r.kind == RECORD_STRUCTURE && gStructureManager.records[r.slot].state != 0) ||
                              (r.kind == RECORD_ANIM_OBJECT && gStructureManager.animObjects[r.slot].state != 0) ||
                              (r.kind == RECORD_VEGETATION && gVegetationManager.records[r.slot].state != 0) ||
                              (r.kind == RECORD_FLY && gFlyPool.records[r.slot].state != 0);
            if (live) {
                platform::ByteWriter image;
                writeRecordImage(r, image);
                // The size promised for the kind has to be the number of bytes really written; the
                // sum below runs over exactly that many.
                ASSERT_EQ(image.size(), recordImageBytes(r.kind)) << "category " << c << " item " << i;
                expected = Geometry::checksumWords(static_cast<int32_t>(image.size()), image.buffer().data());
            }
            ASSERT_EQ(s.items[static_cast<size_t>(itemSumStart(c) + i)], expected) << "category " << c << " item " << i;
        }
    }
    // These values depend on the saved layout of the records, on the way of summing and on what
    // RecordWorld places, so a change to one of the three can move them. The category value for
    // VEG and the item value of the one plant are the same number, 0xA9010116.
    EXPECT_EQ(s.categories[CHI], 0xBECD5C59u);
    EXPECT_EQ(s.categories[STR], 0xCBEE902Au);
    EXPECT_EQ(s.categories[VEG], 0xA9010116u);
    EXPECT_EQ(s.categories[FLY], 0x891076FBu);
    const uint32_t* items = s.items.data();
    EXPECT_EQ(items[itemSumStart(CHI) + w.peep], 0x90355E04u);
    EXPECT_EQ(items[itemSumStart(CHI) + 500 + w.robot], 0x6C5F47D0u);
    EXPECT_EQ(items[itemSumStart(STR) + w.structure], 0x40A1D7CCu);
    EXPECT_EQ(items[itemSumStart(VEG) + w.plant], 0xA9010116u);
    EXPECT_EQ(items[itemSumStart(FLY) + w.fly], 0x8E62D254u);
}

TEST_F(RecordSums, AFreeRecordSumsToNothingAndEveryItemNamesOneRecord) {
    RecordWorld w;
    EXPECT_NE(recordItemSum(CHI, w.peep), 0u);
    // Whatever a freed slot still holds, a save carries nothing of it.
    gPeepManager.peeps[w.peep].state = 0;
    EXPECT_EQ(recordItemSum(CHI, w.peep), 0u);
    for (int32_t c : {CHI, STR, VEG, FLY}) {
        SCOPED_TRACE(c);
        for (int32_t i = 0; i < ITEM_SUMS_OF[c]; ++i) {
            const RecordItem r = recordItemOf(c, i);
            // Items without a record have no way back to check. For the others the two functions
            // must undo each other, which also means that no two items can name the same record.
            if (r.kind == RECORD_NONE) continue;
            ASSERT_EQ(itemOfRecord(r), i);
        }
    }
    // Slot 0 names no record in these tables. In CHI that leaves out item 0 and also item 500,
    // where the robots begin; in STR it leaves out item 3000, ahead of the anim objects. The last
    // items, 699 and 5999, still name a record.
    EXPECT_EQ(recordItemOf(CHI, 0).kind, RECORD_NONE);
    EXPECT_EQ(recordItemOf(CHI, 500).kind, RECORD_NONE);
    EXPECT_EQ(recordItemOf(STR, 3000).kind, RECORD_NONE);
    EXPECT_EQ(recordItemOf(FLY, 0).kind, RECORD_NONE);
    EXPECT_EQ(recordItemOf(PLA, 1).kind, RECORD_NONE);
    EXPECT_EQ(recordItemOf(CHI, 699).kind, RECORD_ROBOT);
    EXPECT_EQ(recordItemOf(STR, 5999).kind, RECORD_ANIM_OBJECT);
}

// A test first plays the host and calls recordHostTransfer, then puts the world into the client's
// state, calls becomeClient and feeds the packets back through fromPeer. The packets are kept in
// the fixture because becomeClient resets the manager and the net.
class Resync : public net_test::NetTest {
protected:
    // Host and client are this one process in turn: the host's world, its
    // transfer recorded; then the client's, the recording played to it.
    std::vector<Bytes> hostTransfer;
    Bytes splitCategories;

    // Has to be called while the world is the host's and a peer is connected. The client exists
    // here just as the sums passed in, which are written where the host keeps those of player 2.
    void recordHostTransfer(const Sums& client) {
        MultiplayerManager& m = gMultiplayerManager;
        m.computeStateChecksums(1);
        std::memcpy(m.categorySums[2], client.categories.data(), sizeof m.categorySums[2]);
        std::memcpy(m.itemSums[2], client.items.data(), sizeof m.itemSums[2]);
        for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c)
            m.splitFlags[c] = m.categorySums[1][c] != m.categorySums[2][c] ? 1 : 0;
        // The packet that tells the client which categories are split, built from the flags just
        // set. It is kept apart from the transfer because the client has to get it first.
        splitCategories = net_test::choreOf(CHORE_SPLIT_CATEGORIES, 0, {}, Bytes(m.splitFlags, m.splitFlags + 12));
        // Phase and player state are set by hand to the point where the host starts measuring.
        // Measuring moves the phase on to 2, and the sending below runs for as long as it stays
        // there.
        m.resyncPhase = 1;
        m.resyncState[2] = 1;
        m.measureResyncData();
        ASSERT_EQ(m.resyncPhase, 2);
        // Each round sends, keeps what went out and answers with an acknowledgement from the peer.
        // The limit of 50 turns a transfer that does not finish into a failed check on the phase
        // instead of an endless loop.
        for (int32_t round = 0; round < 50 && m.resyncPhase == 2; ++round) {
            m.sendResyncData();
            for (const auto& message : sent()) hostTransfer.push_back(message.bytes);
            fromPeer(net_test::choreOf(CHORE_RESYNC_ACK, 0, {}));
        }
        ASSERT_EQ(m.resyncPhase, 3);
        ASSERT_FALSE(hostTransfer.empty());
        // The clocks chore must be the last message: it follows the records, so what the client
        // does on receiving it works on the full set.
        EXPECT_EQ(hostTransfer.back()[0], CHORE_RESYNC_CLOCKS);
    }

    // The session begins again with this machine joining; the world stays.
    void becomeClient() {
        // Manager and net are reset before the backend and the delivery callback are put in place,
        // and joining comes after that. The game tick is handed on as it stands, so the client is
        // at the same tick the host was.
        gMultiplayerManager.reset();
        net.reset();
        platform::installNetBackend(net.backend(0));
        net.onDeliver = answer;
        net.onDeliverContext = this;
        joinPeer();
        inGame(gGameMode.gameTick);
        // Puts the client in the phase in which the transfer is expected, without playing the
        // messages that would lead there.
        gMultiplayerManager.resyncPhase = 3;
    }

    // Adds up the whole array of counters, so a test sees that a packet was refused whatever the
    // reason it was counted under.
    int32_t refused() const {
        uint32_t n = 0;
        for (uint32_t r : gMultiplayerManager.refusedPackets) n += r;
        return static_cast<int32_t>(n);
    }
};

// What splits the client from the host: a byte of every summed kind of
// record, done and undone alike.
struct Split {
    RecordWorld& w;
    int32_t sign = 1;
    // Call it with 1 to split the world and with -1 to join it again. The additions cancel, 11 and
    // then -11 for the hit points, and the three XORs undo themselves when repeated whatever the
    // argument is. Two calls with 1 would therefore not leave a clear state.
    void apply(int32_t s) {
        sign = s;
        gPeepManager.peeps[w.peep].hitPoints += 11 * s;
        gPeepManager.robots[w.robot].hitPoints += 5 * s;
        gStructureManager.records[w.structure].damage = static_cast<int16_t>(gStructureManager.records[w.structure].damage + 4 * s);
        gVegetationManager.records[w.plant].growthStage = static_cast<int16_t>(gVegetationManager.records[w.plant].growthStage + s);
        gFlyPool.records[w.fly].pixelY = static_cast<int16_t>(gFlyPool.records[w.fly].pixelY + 3 * s);
        gGameSession.players[2].credits += 900 * s;
        // The offset starts from the first checked byte of the tail, so the changed byte lies in
        // the part the sums cover.
        reinterpret_cast<uint8_t*>(&gGameSession.tail)[SESSION_TAIL_CHECKED_FROM + 40] ^= 0x21;
        gPathFinder.sharedRoutes[17][100] ^= 0x42;
        reinterpret_cast<uint8_t*>(gMapGrid.tileFlags)[502000 - 7] ^= 0x10;
    }
};

// Runs the repair from end to end in one process. The host's sums are taken, the world is split to
// get the client's and joined again for the recording, then split once more and repaired by
// playing the recorded packets.
TEST_F(Resync, AClientSplitInEveryKindOfRecordEndsWithTheHostsWorldAndItsClocks) {
    RecordWorld w;
    ASSERT_NE(w.fly, 0);
    hostWithPeer();
    inGame(600);
    MultiplayerManager& m = gMultiplayerManager;
    m.isHost = 1;
    // The host's serial, cursors and countdown get values that the client will not share, so that
    // finding them on the client at the end proves they were carried over.
    gGameMode.nextSerial = 5000;
    gRandomTable.mainCursor = 123;
    gRandomTable.secondaryCursor = 4567;
    gMapGrid.emitterCountdownA = 9;
    const Sums host = takeSums();
    Split split{w};
    split.apply(1);
    const Sums client = takeSums();
    // The split is undone before anything is recorded. The transfer is taken from the live world,
    // and with the split still in place the host would send the client's own errors back.
    split.apply(-1);
    // Nine changes make eight categories, because the colonist and the robot both fall under CHI.
    EXPECT_EQ(changedCategories(host, client), (std::vector<int32_t>{CHI, STR, VEG, PLA, GAM, LAY, FLY, TELE}));
    recordHostTransfer(client);
    // The host ran its own clocks chore: what it rebuilds is rebuilt alike.
    const Sums hostAfter = takeSums();
    // What the host shows is the first split category, the number of its items that differ and the
    // first of them. The colonist's item comes before the robot's, which starts from 500.
    EXPECT_EQ(m.shownSplitCategory, CHI);
    EXPECT_EQ(m.shownSplitCount, 2) << "the colonist and the robot";
    EXPECT_EQ(m.shownSplitItem, w.peep);

    // The client: the same world split, its clocks elsewhere.
    split.apply(1);
    gGameMode.nextSerial = 4990;
    gRandomTable.mainCursor = 77;
    gRandomTable.secondaryCursor = 3;
    gMapGrid.emitterCountdownA = 2;
    // Comes after the split and the changed clocks, since it resets the session and leaves the
    // world as it finds it.
    becomeClient();
    // The split categories go ahead of the records, and the recorded packets follow in the order
    // they were sent, with the clocks at the end.
    fromPeer(splitCategories);
    for (const Bytes& b : hostTransfer) fromPeer(b);
    EXPECT_EQ(refused(), 0);
    EXPECT_EQ(m.resyncPhase, 3);
    const Sums repaired = takeSums();
    EXPECT_TRUE(changedCategories(hostAfter, repaired).empty());
    // Reports every item that is still wrong by its number, which points to the record; the
    // category check alone would not.
    for (int32_t i : changedItems(hostAfter, repaired)) ADD_FAILURE() << "item " << i << " still differs";
    EXPECT_EQ(gGameMode.nextSerial, 5000u);
    EXPECT_EQ(gRandomTable.mainCursor, 123u);
    EXPECT_EQ(gRandomTable.secondaryCursor, 4567u);
    EXPECT_EQ(gMapGrid.emitterCountdownA, 9);
    EXPECT_EQ(gGameMode.gameTick, 600);
}

// After the clocks chore both machines must draw the same numbers from the random table. The
// host's draws are recorded, the cursors are then moved elsewhere, and the client has to repeat
// the draws from the packet alone.
TEST_F(Resync, AfterTheClocksTwoMachinesDrawTheSameValues) {
    hostWithPeer();
    inGame(800);
    MultiplayerManager& m = gMultiplayerManager;
    gRandomTable.fill(99);
    // The two cursors are moved by different amounts, 321 and 45, so that mixing them up would
    // give other draws.
    for (int32_t i = 0; i < 321; ++i) gRandomTable.next();
    for (int32_t i = 0; i < 45; ++i) gRandomTable.nextSecondary();
    gGameMode.nextSerial = 777;
    gMapGrid.emitterTickCounter = 5;
    gMapGrid.emitterCountdownB = 6;
    gMapGrid.decaySweepCursor = 1400;
    // Packed before the host draws, because each draw moves a cursor on and the packet has to hold
    // the position the draws start from.
    packResyncClocks(m);
    const Bytes clocks = net_test::choreOf(CHORE_RESYNC_CLOCKS, 0,
                                           {m.choreArgs[0], m.choreArgs[1], m.choreArgs[2], m.choreArgs[3],
                                            m.choreArgs[4], m.choreArgs[5]},
                                           Bytes(m.choreBytes, m.choreBytes + 52));
    std::vector<int32_t> hostDraws;
    for (int32_t i = 0; i < 50; ++i) hostDraws.push_back(gRandomTable.next());
    for (int32_t i = 0; i < 5; ++i) hostDraws.push_back(gRandomTable.nextSecondary());

    // Filled from the same number as on the host, so the tables agree and a difference in the
    // draws can come only from the cursors. Seven draws then put the main cursor somewhere other
    // than 321.
    gRandomTable.fill(99);
    for (int32_t i = 0; i < 7; ++i) gRandomTable.next();
    gGameMode.nextSerial = 3;
    gMapGrid.emitterTickCounter = 0;
    gMapGrid.emitterCountdownB = 0;
    gMapGrid.decaySweepCursor = 0;
    becomeClient();
    fromPeer(clocks);
    EXPECT_EQ(refused(), 0);
    std::vector<int32_t> clientDraws;
    for (int32_t i = 0; i < 50; ++i) clientDraws.push_back(gRandomTable.next());
    for (int32_t i = 0; i < 5; ++i) clientDraws.push_back(gRandomTable.nextSecondary());
    EXPECT_EQ(clientDraws, hostDraws);
    EXPECT_EQ(gGameMode.nextSerial, 777u);
    EXPECT_EQ(gMapGrid.emitterTickCounter, 5);
    EXPECT_EQ(gMapGrid.emitterCountdownB, 6);
    EXPECT_EQ(gMapGrid.decaySweepCursor, 1400);
    EXPECT_EQ(gGameMode.gameTick, 800);
    size_t count = 0;
    const ResyncClockField* fields = resyncClockFields(&count);
    EXPECT_GE(count, 10u);
    // A field without a source would have nothing to be packed from, so the table is checked entry
    // by entry.
    for (size_t i = 0; i < count; ++i) EXPECT_NE(fields[i].source, nullptr);
}

TEST_F(Resync, RecordsFromAClientOrOutOfRangeAreRefusedAndAFlyThatFailsItsCheckChangesNothing) {
    RecordWorld w;
    const int32_t hp = gPeepManager.peeps[w.peep].hitPoints;
    // The host refuses a record from a client.
    hostWithPeer();
    inGame(400);
    gMultiplayerManager.isHost = 1;
    Bytes image(3564, 0x5A);
    // The slot is a live colonist and the same form of packet is used for the client below, so
    // what is wrong here is the sender: a host takes no records from its clients.
    fromPeer(net_test::choreOf(CHORE_RESYNC_RECORD, 0, {0, 0, static_cast<uint32_t>(w.peep)}, image));
    EXPECT_EQ(refused(), 1);
    EXPECT_EQ(gPeepManager.peeps[w.peep].hitPoints, hp);

    becomeClient();
    // A full copy taken before the packets, for the comparison at the end of the test.
    const FlyRecord before = gFlyPool.records[w.fly];
    struct Case {
        const char* what;
        Bytes packet;
    };
    // The three words of a record packet are category, kind and slot, and the first three rows go
    // wrong in one of them at a time. The numbers lie just past the edge, such as slot 500 or
    // route 200; for plants it is slot 0, which holds no record.
    const Case cases[] = {
        {"a record category past the structures", net_test::choreOf(CHORE_RESYNC_RECORD, 0, {2, 0, 1}, image)},
        {"a kind past the second table", net_test::choreOf(CHORE_RESYNC_RECORD, 0, {0, 2, 1}, image)},
        {"a peep slot past the table", net_test::choreOf(CHORE_RESYNC_RECORD, 0, {0, 0, 500}, image)},
        {"a plant slot 0", net_test::choreOf(CHORE_RESYNC_VEG_RECORD, 0, {0}, Bytes(224, 1))},
        {"a player record past the five", net_test::choreOf(CHORE_RESYNC_PLAYER_RECORD, 0, {5}, Bytes(61956, 1))},
        {"a shared route past the 200", net_test::choreOf(CHORE_RESYNC_TELEPORT_RECORD, 0, {200}, Bytes(516, 1))},
        {"a fly image of garbage", net_test::choreOf(CHORE_RESYNC_FLY_RECORD, 0, {static_cast<uint32_t>(w.fly)},
                                                     Bytes(672, 0xEE))},
    };
    int32_t expected = refused();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fromPeer(c.packet);
        // The expected count goes up by one for each packet. A packet that was accepted, or
        // counted twice, shows at its own row.
        EXPECT_EQ(refused(), ++expected);
    }
    // The last row aimed its garbage at this fly. Comparing the bytes shows that the image was
    // checked before any of it reached the record.
    EXPECT_EQ(std::memcmp(&gFlyPool.records[w.fly], &before, sizeof before), 0);
}

// A peep image is taken in as it comes and judged later, when the clocks chore runs the load check
// over the people. The test follows one bad record through both steps.
TEST_F(Resync, AHostilePeepImageIsFreedAsADamagedFilesWouldBe) {
    RecordWorld w;
    becomeClient();
    // A live state word and nothing else: no kind, no definition, no cell.
    Bytes image(3564, 0);
    // Makes the state word nonzero, so the slot counts as live. With the word at 0 the slot would
    // be free already, and the check would have nothing to refuse.
    image[54] = 2;
    fromPeer(net_test::choreOf(CHORE_RESYNC_RECORD, 0, {0, 0, 7}, image));
    EXPECT_EQ(refused(), 0) << "the image waits for the load check";
    MultiplayerManager& m = gMultiplayerManager;
    size_t count = 0;
    resyncClockFields(&count);
    // The clocks are packed from this machine's own values, so the packet brings no new ones; it
    // is sent for the check that comes with it.
    packResyncClocks(m);
    const Bytes clocks = net_test::choreOf(CHORE_RESYNC_CLOCKS, 0,
                                           {m.choreArgs[0], m.choreArgs[1], m.choreArgs[2], m.choreArgs[3],
                                            m.choreArgs[4], m.choreArgs[5]},
                                           Bytes(m.choreBytes, m.choreBytes + 52));
    fromPeer(clocks);
    EXPECT_EQ(gPeepManager.peeps[7].state, 0) << "refused by the people's load check";
    EXPECT_NE(gPeepManager.peeps[w.peep].state, 0) << "the others stay";
}

}  // namespace
