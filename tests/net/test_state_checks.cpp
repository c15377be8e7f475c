// The state checks: the chunk geometry of the map arrays, the category and
// item sums, the host's detection and waits, and the chat lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "net/chore_types.h"
#include "net/map_chunks.h"
#include "net/multiplayer_manager.h"
#include "category_sums.h"
#include "net_fixture.h"
#include "net/state_checksums.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "world/map_grid.h"

namespace {

using net_test::Bytes;
using net_test::NetTest;

// One row of the chunk geometry. With 3920 bytes to a full chunk the numbers tie together as
// (count - 1) * 3920 + lastBytes = arrayBytes: for array 0 that is 128 * 3920 + 240 = 502000.
struct ChunkCase {
    int32_t array;
    int32_t count;
    int32_t lastBytes;
    int32_t arrayBytes;
};

TEST(MapChunks, EveryArrayIsCutIntoChunksThatCoverItExactlyAndNeverCollide) {
    // Three sizes occur, one for each element width: 502000, 251000 and 125500 bytes hold the same
    // 125500 tiles at four, two and one byte each. That is why the last chunk shrinks from 240 to
    // 120 to 60 bytes.
    const ChunkCase cases[] = {
        {0, 129, 240, 502000}, {1, 65, 120, 251000}, {9, 65, 120, 251000},
        {10, 33, 60, 125500},  {16, 33, 60, 125500}, {20, 33, 60, 125500},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.array);
        EXPECT_EQ(mapChunkCount(c.array), c.count);
        EXPECT_EQ(mapChunkBytes(c.array, c.count - 1), c.lastBytes);
        EXPECT_EQ(mapChunkBytes(c.array, c.count), 0) << "no chunk past the end";
        int32_t covered = 0;
        for (int32_t k = 0; k < c.count; ++k) covered += mapChunkBytes(c.array, k);
        EXPECT_EQ(covered, c.arrayBytes);
        const MapArrayView v = mapArrayView(c.array);
        // Array 20 has a chunk count but no view, so the byte count is compared just where there
        // is storage behind the number.
        if (v.bytes != nullptr) {
            EXPECT_EQ(v.byteCount, c.arrayBytes);
        }
    }
    // Each item number may be claimed by one array and chunk. The entry starts at -1 and takes the
    // array's number when claimed, so a second claim fails, and the message names the array and
    // chunk that came second.
    std::vector<int32_t> owner(MAP_CHUNK_ITEMS, -1);
    for (int32_t a = 0; a < MAP_ARRAY_NUMBERS; ++a)
        for (int32_t k = 0; k < mapChunkCount(a); ++k) {
            const int32_t item = mapChunkItem(a, k);
            // These two are ASSERTs because the item indexes the owner vector next; going on with
            // a number out of range would read and write outside it.
            ASSERT_GE(item, 0);
            ASSERT_LT(item, MAP_CHUNK_ITEMS);
            EXPECT_EQ(owner[static_cast<size_t>(item)], -1) << "array " << a << " chunk " << k;
            owner[static_cast<size_t>(item)] = a;
        }
}

TEST(MapChunks, TheArraysBehindTheNumbersAreTheMapGridsOwn) {
    MapGrid& g = gMapGrid;
    EXPECT_EQ(mapArrayView(0).bytes, reinterpret_cast<uint8_t*>(g.tileFlags));
    EXPECT_EQ(mapArrayView(1).bytes, reinterpret_cast<uint8_t*>(g.tileVariant));
    EXPECT_EQ(mapArrayView(3).bytes, reinterpret_cast<uint8_t*>(g.vegIndex));
    EXPECT_EQ(mapArrayView(4).bytes, reinterpret_cast<uint8_t*>(g.structureIndex));
    EXPECT_EQ(mapArrayView(5).bytes, reinterpret_cast<uint8_t*>(g.peepCellHead));
    EXPECT_EQ(mapArrayView(6).bytes, reinterpret_cast<uint8_t*>(g.flyCellHead));
    EXPECT_EQ(mapArrayView(8).bytes, reinterpret_cast<uint8_t*>(g.zoneMap));
    EXPECT_EQ(mapArrayView(9).bytes, reinterpret_cast<uint8_t*>(g.terrainCode));
    EXPECT_EQ(mapArrayView(10).bytes, g.damageMark);
    EXPECT_EQ(mapArrayView(13).bytes, g.passability);
    EXPECT_EQ(mapArrayView(16).bytes, g.groundDetail);
    // Numbers inside the range without an array and numbers outside it, such as -1, give the same
    // null view, so a caller has to test the pointer before using it.
    for (int32_t none : {2, 7, 11, 15, 17, 20, 21, -1}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(mapArrayView(none).bytes, nullptr);
    }
}

TEST(MapChunks, AChunkIsWrittenOnlyByItsKindsChoreAndOnlyInsideItsArray) {
    support::resetGame();
    // The chunk is filled with 0xAB, which differs from the zeros that the reset leaves in the
    // map, so each byte written shows up in the checks below.
    std::vector<uint8_t> chunk(3921, 0xAB);
    struct Case {
        int32_t chore;
        uint32_t array;
        uint32_t chunk;
        bool accepted;
    };
    // The accepted rows write the last chunk of their array, and the rows with 129, 65 and 33 ask
    // for the chunk just past it. The others pair a chore with an array of another width or with a
    // number that has no array. 0xFFFFFFFF must be refused as well, not wrap round to an index.
    const Case cases[] = {
        {CHORE_RESYNC_TILE_FLAGS, 0, 128, true},  {CHORE_RESYNC_TILE_FLAGS, 0, 129, false},
        {CHORE_RESYNC_TILE_FLAGS, 1, 0, false},   {CHORE_RESYNC_MAP_WORDS, 4, 64, true},
        {CHORE_RESYNC_MAP_WORDS, 4, 65, false},   {CHORE_RESYNC_MAP_WORDS, 0, 0, false},
        {CHORE_RESYNC_MAP_WORDS, 10, 0, false},   {CHORE_RESYNC_MAP_WORDS, 2, 0, false},
        {CHORE_RESYNC_MAP_BYTES, 13, 32, true},   {CHORE_RESYNC_MAP_BYTES, 13, 33, false},
        {CHORE_RESYNC_MAP_BYTES, 9, 0, false},    {CHORE_RESYNC_MAP_BYTES, 17, 0, false},
        {CHORE_RESYNC_MAP_BYTES, 0xFFFFFFFF, 0, false}, {CHORE_RESYNC_MAP_BYTES, 10, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chore << " " << c.array << " " << c.chunk);
        EXPECT_EQ(writeMapChunk(c.chore, c.array, c.chunk, chunk.data()), c.accepted);
    }
    // The accepted tails took exactly their bytes: the words just before
    // the arrays that follow are untouched.
    EXPECT_EQ(gMapGrid.tileFlags[MAP_TILE_COUNT - 1], 0xABABABABu);
    // The last chunk starts at byte 128 * 3920 = 501760, which is word 125440, or 60 words before
    // the end. The word at -60 is thus the first one written and the word at -61 the last one left
    // alone.
    EXPECT_EQ(gMapGrid.tileFlags[MAP_TILE_COUNT - 60], 0xABABABABu);
    EXPECT_EQ(gMapGrid.tileFlags[MAP_TILE_COUNT - 61], 0u);
    EXPECT_EQ(gMapGrid.structureIndex[MAP_TILE_COUNT - 1], 0xABABu);
    // The same boundary in two-byte elements: chunk 64 carries 120 bytes, again 60 tiles.
    EXPECT_EQ(gMapGrid.structureIndex[MAP_TILE_COUNT - 60], 0xABABu);
    EXPECT_EQ(gMapGrid.structureIndex[MAP_TILE_COUNT - 61], 0u);
    EXPECT_EQ(gMapGrid.passability[MAP_TILE_COUNT - 60], 0xABu);
    EXPECT_EQ(gMapGrid.passability[MAP_TILE_COUNT - 61], 0u);
    EXPECT_EQ(gMapGrid.presenceBits[0], 0u);
    support::resetGame();
}

using net_test::changedCategories;
using net_test::changedItems;
using net_test::Sums;
using net_test::takeSums;

// Flips one byte at a time and compares the sums taken before and after. It pins both directions:
// a covered byte must show in exactly one category and one item, and a byte outside the sums must
// show nowhere.
TEST(StateChecksums, OneByteChangesItsItemAndCategoryAndNothingElse) {
    support::resetGame();
    struct Case {
        const char* what;
        uint8_t* byte;
        int32_t category;  // -1: a part no sum covers
        int32_t item;      // within the category
    };
    auto* player2 = reinterpret_cast<uint8_t*>(&gGameSession.players[2]);
    auto* tail = reinterpret_cast<uint8_t*>(&gGameSession.tail);
    auto* flags = reinterpret_cast<uint8_t*>(gMapGrid.tileFlags);
    auto* zones = reinterpret_cast<uint8_t*>(gMapGrid.zoneMap);
    // In category 6 the rows give each map array 129 items, the chunk count of the largest array,
    // so an item is 129 * array + chunk. The zone byte at 250998 lies in chunk 250998 / 3920 = 64,
    // hence 129 * 8 + 64; the passability byte at 125499 lies in chunk 32.
    const Case cases[] = {
        {"a player's shared part", player2 + PLAYER_RECORD_CHECKED_FROM + 1000, 4, 2},
        {"a player's bridge-page choice", player2 + 4, -1, 0},
        {"the session block", tail + SESSION_TAIL_CHECKED_FROM + 7, 5, 0},
        {"the session tail's own part", tail + 3, -1, 0},
        {"the tile flags' last bytes", flags + 502000 - 1, 6, 128},
        {"the tile flags' first chunk", flags + 5, 6, 0},
        {"a zone word's tail", zones + 251000 - 2, 6, 129 * 8 + 64},
        {"the passability tail", gMapGrid.passability + MAP_TILE_COUNT - 1, 6, 129 * 13 + 32},
        {"the ground detail", gMapGrid.groundDetail + 3920, 6, 129 * 16 + 1},
        {"a shared route", gPathFinder.sharedRoutes[199] + 515 - 3, 9, 199},
        {"the fog", &gMapGrid.fog[0][100], -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The byte is flipped again with the same mask after the second measurement, which
        // restores it. Each case therefore starts from the same state, and the order of the rows
        // does not matter.
        const Sums before = takeSums();
        *c.byte ^= 0x5A;
        const Sums after = takeSums();
        *c.byte ^= 0x5A;
        // Such bytes may differ between machines without a splinter, so neither level of the sums
        // may react to them.
        if (c.category < 0) {
            EXPECT_TRUE(changedCategories(before, after).empty());
            EXPECT_TRUE(changedItems(before, after).empty());
            continue;
        }
        EXPECT_EQ(changedCategories(before, after), std::vector<int32_t>{c.category});
        // The row's item counts from the start of its category, while the changed items are
        // numbered through all categories, so the category's first item is added.
        EXPECT_EQ(changedItems(before, after), std::vector<int32_t>{itemSumStart(c.category) + c.item});
    }
}

class StateChecks : public NetTest {
protected:
    // Sets up the host's side at tick 400. This machine's sums are then found at index 1 and the
    // peer's at index 2, which the tests below rely on.
    void hostInGame() {
        hostWithPeer();
        inGame(400);
        gMultiplayerManager.isHost = 1;
    }
    // The peer's checksum report of a tick.
    void peerReports(uint32_t total, int32_t tick) {
        // The total is the second word and the tick the third; the host compares totals just when
        // the ticks match.
        fromPeer(net_test::choreOf(CHORE_CHECKSUM_REPORT, 0, {0, total, static_cast<uint32_t>(tick)}));
    }
    // Looks at the slot state as well as the type, so that a slot which is no longer queued does
    // not count even if its type is still there.
    int32_t queuedOf(int32_t type) const {
        int32_t n = 0;
        for (const ChoreSlot& s : gMultiplayerManager.ring)
            if (isChoreSlotQueued(s.state) && s.type == type) ++n;
        return n;
    }
    static int32_t count(const std::vector<int32_t>& types, int32_t type) {
        int32_t n = 0;
        for (int32_t t : types) n += t == type ? 1 : 0;
        return n;
    }
};

TEST_F(StateChecks, TheReportCarriesTheLocalTotalAndItsTick) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    m.computeStateChecksums(0);
    EXPECT_EQ(m.checksumTicks[1], 400);
    uint32_t total = 0;
    // The addition is unsigned and may wrap; the total is the same on both machines as long as
    // their category sums are.
    for (uint32_t c : m.categorySums[1]) total += c;
    EXPECT_EQ(m.checksumTotals[1], total);
    EXPECT_EQ(sentChoreTypes(), std::vector<int32_t>{CHORE_CHECKSUM_REPORT});
    m.computeStateChecksums(1);
    // Reading the sent types also takes them, so this sees what went out since the previous check
    // and not the first report again.
    EXPECT_TRUE(sentChoreTypes().empty()) << "asked not to report";
    m.checksumRoundsToSkip = 2;
    // The tick is set to 0 as a marker. A skipped round leaves it at 0, and the third call, with
    // both skips used up, stamps 400 again.
    m.checksumTicks[1] = 0;
    m.computeStateChecksums(0);
    m.computeStateChecksums(0);
    EXPECT_EQ(m.checksumTicks[1], 0) << "two rounds skipped after a host change";
    EXPECT_TRUE(sentChoreTypes().empty());
    m.computeStateChecksums(0);
    EXPECT_EQ(m.checksumTicks[1], 400);
}

TEST_F(StateChecks, OnlyADifferingTotalOfTheSameTickSplintersAndOnlyOnce) {
    struct Case {
        const char* what;
        uint32_t peerTotal;
        int32_t peerTick;
        bool splinters;
    };
    // Just the last row has a nonzero foreign total for the host's own tick. A total of 0 stands
    // for a report that has not come, so it must not count as a difference.
    const Case cases[] = {
        {"equal", 0, 400, false},  // filled in below with the host's own
        {"another tick", 12345, 399, false},
        {"no report yet", 0, 400, false},
        {"differs", 12345, 400, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        restart();
        hostInGame();
        MultiplayerManager& m = gMultiplayerManager;
        m.computeStateChecksums(1);
        // If the host's total were 0, the row without a report would pass as equal and prove
        // nothing about how a zero is treated.
        ASSERT_NE(m.checksumTotals[1], 0u);
        peerReports(i == 0 ? m.checksumTotals[1] : c.peerTotal, c.peerTick);
        EXPECT_EQ(m.checksumTotals[2], i == 0 ? m.checksumTotals[1] : c.peerTotal);
        m.detectSplinter();
        EXPECT_EQ(queuedOf(CHORE_SPLINTERED), c.splinters ? 1 : 0);
        EXPECT_EQ(m.splinterFlag, c.splinters ? 1 : 0);
        if (!c.splinters) continue;
        // The slot's tick has to be at least 430, the current 400 plus 30. The latency comes on
        // top, so the check is a lower bound and not an exact tick.
        bool dueLater = false;
        for (const ChoreSlot& s : m.ring)
            if (isChoreSlotQueued(s.state) && s.type == CHORE_SPLINTERED) dueLater = s.dueTick >= 400 + 30;
        EXPECT_TRUE(dueLater) << "the splinter falls due 30 ticks after the latency";
        // The totals still differ here; what holds back a second chore is the splinter flag set by
        // the first call.
        m.detectSplinter();
        EXPECT_EQ(queuedOf(CHORE_SPLINTERED), 1) << "not again while the flag is set";
    }
}

TEST_F(StateChecks, ANewHostComparesNothingWhileItSkipsRounds) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    m.computeStateChecksums(1);
    peerReports(777, 400);
    // The peer's 777 is for the host's own tick and would otherwise count as a difference, so the
    // remaining round to skip is what keeps the flag at 0.
    m.checksumRoundsToSkip = 1;
    m.detectSplinter();
    EXPECT_EQ(m.splinterFlag, 0);
}

TEST_F(StateChecks, TheHostSplitsTheCategoriesThatDifferFromItsOwn) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    m.computeStateChecksums(1);
    // Phase 10 is the wait for the category sums. It is left for phase 1 when the peer's sums have
    // arrived, not when the first comparison is made.
    m.resyncPhase = 10;
    m.resyncWaitStartMs = platform::nowMs();
    m.compareCategoryChecksums();
    EXPECT_EQ(m.resyncPhase, 10) << "waiting for the peer's sums";
    Bytes sums;
    // The bracket is a bool that adds 1 for categories 6 and 9, so the peer's sums equal the
    // host's everywhere else and just those two may be flagged.
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c) net_test::putU32(sums, m.categorySums[1][c] + (c == 6 || c == 9));
    fromPeer(net_test::choreOf(CHORE_CATEGORY_SUMS, 0, {}, sums));
    EXPECT_EQ(m.categoryReported[2], 1);
    // Takes what has been sent so far, so that the check after the comparison sees the split chore
    // alone.
    sent();
    m.compareCategoryChecksums();
    EXPECT_EQ(m.resyncPhase, 1);
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c) EXPECT_EQ(m.splitFlags[c], c == 6 || c == 9 ? 1 : 0) << c;
    EXPECT_EQ(sentChoreTypes(), std::vector<int32_t>{CHORE_SPLIT_CATEGORIES});
}

TEST_F(StateChecks, TheHostsSplitPutsAClientIntoItsMeasure) {
    joinPeer();
    inGame(400);
    MultiplayerManager& m = gMultiplayerManager;
    // One byte for each flag, twelve in all. Reading the last one, index 11, shows that the
    // payload is copied to its end.
    Bytes flags(12, 1);
    fromPeer(net_test::choreOf(CHORE_SPLIT_CATEGORIES, 0, {}, flags));
    EXPECT_EQ(m.resyncPhase, 1);
    EXPECT_EQ(m.splitFlags[11], 1);
}

TEST_F(StateChecks, ASilentPeerEndsTheSessionAfterSixtySecondsAndOneThatAnsweredIsDroppedAfterFortyFive) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    m.resyncPhase = 10;
    m.resyncWaitStartMs = platform::nowMs();
    // 59 seconds are still within the wait and the next step makes 61, so the two calls stand on
    // either side of the limit of 60 seconds.
    clock.ms += 59000;
    m.compareCategoryChecksums();
    EXPECT_EQ(m.sessionOpen, 1);
    clock.ms += 2000;
    m.compareCategoryChecksums();
    EXPECT_EQ(m.sessionOpen, 0) << "the host gave the session up";

    // The second half needs a new session, since the first one was closed. The reference m stays
    // usable because it names the global manager.
    restart();
    hostInGame();
    m.resyncPhase = 3;
    // The armed flag is what a peer's item sums set on arrival. It stands here for a peer that has
    // answered before, and for such a peer the limit is 45 seconds, tested at 44 and 46.
    m.resyncTimeoutArmed = 1;
    m.resyncWaitStartMs = platform::nowMs();
    clock.ms += 44000;
    m.waitForResyncDone();
    EXPECT_TRUE(sentChoreTypes().empty());
    clock.ms += 2000;
    m.waitForResyncDone();
    const std::vector<int32_t> types = sentChoreTypes();
    EXPECT_EQ(count(types, CHORE_DROP_PLAYER), 1);
    // Dropping the player and finishing the resync happen in one call. Otherwise the host would go
    // on waiting for a player who has left.
    EXPECT_EQ(count(types, CHORE_RESYNC_DONE), 1) << "the dropped player counts as answered";
    EXPECT_EQ(count(types, CHORE_CONNECTION_TIMEOUT), 0);
}

TEST_F(StateChecks, TheItemSumsOfTheSplitCategoriesReachTheHostInCategoryOrder) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    // The flags must be set before the packet comes: it carries bare sums without category
    // numbers, and the host places them by walking the split categories in order.
    m.splitFlags[4] = 1;
    m.splitFlags[5] = 1;
    Bytes rows;
    // Category 4 takes five sums, 100 to 104, so the sixth word, 555, falls to the first item of
    // category 5.
    for (int32_t i = 0; i < 5; ++i) net_test::putU32(rows, 100 + static_cast<uint32_t>(i));
    net_test::putU32(rows, 555);
    fromPeer(net_test::chorePacket(CHORE_ITEM_CHECKSUMS, 0, rows));
    EXPECT_EQ(m.itemSums[2][itemSumStart(4) + 4], 104u);
    EXPECT_EQ(m.itemSums[2][itemSumStart(5)], 555u);
    EXPECT_EQ(m.resyncState[2], 1);
    EXPECT_EQ(m.resyncTimeoutArmed, 1);
}

// The chat chore as a peer sends it: kind, text, recipient flags.
Bytes chatFrom(const std::string& text, std::vector<uint32_t> recipients, size_t textBytes = CHAT_TEXT_BYTES) {
    Bytes b;
    net_test::putText(b, text, textBytes);
    // Brings the text field to its fixed size whatever length came before. The fill is 'x' and not
    // zero, so it never supplies a terminator that the text itself lacks.
    b.resize(CHAT_TEXT_BYTES, 'x');
    for (uint32_t r : recipients) net_test::putU32(b, r);
    return b;
}

TEST_F(StateChecks, AChatLineIsAddedOnlyWhereItsRecipientIs) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    // The flags are indexed by player slot. This list names slots 1 and 2, and the host sits in
    // slot 1; the next message names slot 2 alone, which is the sender.
    fromPeer(net_test::choreOf(CHORE_CHAT, 0, {0}, chatFrom("for you", {0, 1, 1, 0, 0})));
    ASSERT_EQ(m.newestChat, 0);
    EXPECT_STREQ(m.chatHistory[0].text, "for you");
    EXPECT_STREQ(m.chatHistory[0].senderName, "Peer");
    EXPECT_EQ(m.chatHistory[0].senderSlot, 2);
    fromPeer(net_test::choreOf(CHORE_CHAT, 0, {0}, chatFrom("not for you", {0, 0, 1, 0, 0})));
    EXPECT_STREQ(m.chatLine, "not for you") << "the buffer takes every line";
    EXPECT_EQ(m.newestChat, 0) << "but no line is added";
}

TEST_F(StateChecks, AChatTextWithoutItsTerminatorIsCutInsideItsBuffer) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    // The field is full of nonzero bytes up to its end. The terminator has to take the last byte,
    // which leaves CHAT_TEXT_BYTES - 1 characters in both the line buffer and the history.
    fromPeer(net_test::choreOf(CHORE_CHAT, 0, {0}, chatFrom(std::string(CHAT_TEXT_BYTES, 'y'), {1, 1, 1, 1, 1}, 0)));
    EXPECT_EQ(std::strlen(m.chatLine), static_cast<size_t>(CHAT_TEXT_BYTES - 1));
    EXPECT_EQ(std::strlen(m.chatHistory[0].text), static_cast<size_t>(CHAT_TEXT_BYTES - 1));
}

TEST_F(StateChecks, TheTwentyFirstLineReplacesTheFirstAndAResetEmptiesTheChat) {
    MultiplayerManager& m = gMultiplayerManager;
    for (int32_t i = 0; i < 21; ++i) m.addChatLine(1, 0, std::to_string(i).c_str());
    EXPECT_EQ(m.newestChat, 0);
    EXPECT_STREQ(m.chatHistory[0].text, "20");
    EXPECT_STREQ(m.chatHistory[1].text, "1");
    m.chatRecipients[3] = 0;
    m.clearChat();
    // -1 means that there is no line, so the next one added goes to index 0. Clearing also
    // switches the recipients back on, which is why one was turned off beforehand.
    EXPECT_EQ(m.newestChat, -1);
    EXPECT_EQ(m.chatHistory[1].used, 0);
    EXPECT_EQ(m.chatRecipients[3], 1);
}

TEST_F(StateChecks, AChatLineIsMarkedUnusedOnceTenSecondsOld) {
    MultiplayerManager& m = gMultiplayerManager;
    m.addChatLine(1, 0, "old");
    clock.ms += 4000;
    m.addChatLine(1, 0, "newer");
    // Brings the first line to an age of CHAT_LINE_MS - 1; the second is 4000 ms younger. The age
    // is tested when the lines are drawn, so each step of the clock needs a draw before its check.
    clock.ms += CHAT_LINE_MS - 4000 - 1;
    m.drawChatLines(20, 400, 0);
    EXPECT_EQ(m.chatHistory[0].used, 1) << "one millisecond before its time";
    clock.ms += 1;
    m.drawChatLines(20, 400, 0);
    EXPECT_EQ(m.chatHistory[0].used, 0);
    EXPECT_EQ(m.chatHistory[1].used, 1);
}

}  // namespace

namespace {

// Builds the chore as it travels: array number, chunk number, then a data part of fixed size. The
// size stays the same for a short last chunk, so the receiver must work out for itself how many
// bytes to take.
Bytes chunkChore(int32_t type, uint32_t array, uint32_t chunk, uint8_t fill) {
    Bytes b;
    net_test::putU32(b, array);
    net_test::putU32(b, chunk);
    b.resize(8 + 3921, fill);
    return net_test::chorePacket(type, 0, b);
}

TEST_F(StateChecks, AClientTakesTheHostsChunksInsideTheirArraysAndRefusesTheRest) {
    joinPeer();
    inGame(400);
    MultiplayerManager& m = gMultiplayerManager;
    fromPeer(chunkChore(CHORE_RESYNC_TILE_FLAGS, 0, 128, 0x11));
    EXPECT_EQ(gMapGrid.tileFlags[MAP_TILE_COUNT - 1], 0x11111111u) << "the tail of the tile flags is repaired";
    EXPECT_EQ(m.refusedPackets[1], 0u);
    // Chunk 65 is one past the end of array 4, and array 9 has two-byte elements and so does not
    // belong to the byte chore. Both refusals are counted under slot 1, the host that sent them.
    fromPeer(chunkChore(CHORE_RESYNC_MAP_WORDS, 4, 65, 0x22));
    fromPeer(chunkChore(CHORE_RESYNC_MAP_BYTES, 9, 0, 0x33));
    EXPECT_EQ(m.refusedPackets[1], 2u);
    EXPECT_EQ(gMapGrid.terrainCode[0], 0u);
    EXPECT_EQ(gMapGrid.damageMark[0], 0u);
}

TEST_F(StateChecks, TheHostRefusesAClientsChunkAndWritesNothing) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    // Array 13 and chunk 0 are valid for this chore, so the refusal rests on who sent it. It is
    // counted under the sender's slot, 2.
    fromPeer(chunkChore(CHORE_RESYNC_MAP_BYTES, 13, 0, 0x44));
    EXPECT_EQ(gMapGrid.passability[0], 0u);
    EXPECT_EQ(m.refusedPackets[2], 1u);
}

TEST_F(StateChecks, AClientCopiesTheProgressAndAcknowledgesIt) {
    joinPeer();
    inGame(400);
    MultiplayerManager& m = gMultiplayerManager;
    // The words are the bytes sent so far and the bytes in all. The client has to answer, because
    // the host sends its next batch after the acknowledgement.
    fromPeer(net_test::choreOf(CHORE_RESYNC_PROGRESS, 0, {40100, 100000}));
    EXPECT_EQ(m.resyncBytesSent, 40100);
    EXPECT_EQ(m.resyncBytesInAll, 100000);
    EXPECT_EQ(sentChoreTypes(), std::vector<int32_t>{CHORE_RESYNC_ACK});
}

}  // namespace

namespace {

TEST_F(StateChecks, AHundredThousandDifferingBytesGoInThreeBatchesAndTheLastEndsWithTheClocks) {
    hostInGame();
    MultiplayerManager& m = gMultiplayerManager;
    // 26 chunks of bytes that do not pack, each differing on the peer.
    uint32_t seed = 12345;
    auto* flags = reinterpret_cast<uint8_t*>(gMapGrid.tileFlags);
    for (int32_t i = 0; i < 26 * MAP_CHUNK_BYTES; ++i) {
        // A linear congruential generator with unsigned wraparound. The byte is taken from bit 16
        // upwards because the low bits of such a generator repeat after short periods and could
        // pack well.
        seed = seed * 1103515245u + 12345u;
        flags[i] = static_cast<uint8_t>(seed >> 16);
    }
    m.computeStateChecksums(1);
    // Makes the peer's sums of the first 26 chunks differ by one. It must follow the host's own
    // checksums, from which the values are derived. 26 * 3920 gives 101920 bytes, just over
    // 100000.
    for (int32_t k = 0; k < 26; ++k) m.itemSums[2][itemSumStart(6) + k] = m.itemSums[1][itemSumStart(6) + k] + 1;
    m.splitFlags[6] = 1;
    m.resyncPhase = 1;
    m.resyncState[2] = 1;
    m.measureResyncData();
    ASSERT_EQ(m.resyncPhase, 2);
    EXPECT_GT(m.resyncBytesInAll, 100000);
    EXPECT_EQ(m.batchBudget, 40000);
    EXPECT_EQ(sentChoreTypes(), std::vector<int32_t>{CHORE_RESYNC_TOTALS});

    std::vector<int32_t> batches;
    int32_t ends[2] = {};
    // The limit of five rounds and the break on an empty send keep the test from looping for ever
    // if the phase does not move on.
    for (int32_t round = 0; round < 5 && m.resyncPhase == 2; ++round) {
        m.sendResyncData();
        const std::vector<int32_t> types = sentChoreTypes();
        if (types.empty()) break;
        batches.push_back(count(types, CHORE_RESYNC_TILE_FLAGS));
        ends[0] += count(types, CHORE_RESYNC_PROGRESS);
        ends[1] += count(types, CHORE_RESYNC_CLOCKS);
        // The last batch changes the phase at once, so there is no acknowledgement to wait for or
        // to send.
        if (m.resyncPhase != 2) break;
        m.sendResyncData();
        EXPECT_TRUE(sentChoreTypes().empty()) << "nothing more before the peer's acknowledgement";
        fromPeer(net_test::choreOf(CHORE_RESYNC_ACK, 0, {}));
    }
    // A budget of 40000 holds about ten chunks of 3920 bytes, so 26 chunks need three batches. The
    // first two end with a progress chore and the last with the clocks.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0] + batches[1] + batches[2], 26);
    EXPECT_EQ(ends[0], 2);
    EXPECT_EQ(ends[1], 1);
    EXPECT_EQ(m.resyncBytesSent, m.resyncBytesInAll);
    EXPECT_EQ(m.resyncPhase, 3);
}

}  // namespace
