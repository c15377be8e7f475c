// Every chore type's wire record: its size, its form and its fields, packed
// from the request words and unpacked back into them on the other side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/compressor.h"
#include "app/game_mode.h"
#include "chore_machines.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"

namespace {

// The chore types as the game's tables give them: the form (Q queued, I
// immediate, L immediate and also run on the issuer, R sent back to the
// message's sender), the parameter size (-1: sized by the split flags) and
// the fields in order: wN:B a request word N of B bytes (s signed), bN a
// byte field of N bytes, "rest" the rest of the size.
struct Row {
    int32_t type;
    char form;
    int32_t size;
    const char* fields;
};

constexpr Row ROWS[] = {
    {0, 'Q', 0, ""},
    {1, 'Q', 0, ""},
    {2, 'L', 0, ""},
    {3, 'L', 0, ""},
    {4, 'L', 1, "w0:1"},
    {5, 'R', 4, "w0:4"},
    {6, 'L', 50, "b50"},
    {7, 'L', 4, "w0:4"},
    {8, 'Q', 0, ""},
    {9, 'L', 0, ""},
    {10, 'L', 254, "w0:4 b250"},
    {11, 'L', 92, "w0:4 w1:4 w2:4 b80"},
    {12, 'I', 10, "w0:2s w1:4 w2:4"},
    {13, 'L', 28, "w0:4 w1:4 b20"},
    {14, 'L', 274, "w0:4 b250 b20"},
    {15, 'Q', 0, ""},
    {16, 'Q', 0, ""},
    {17, 'Q', 0, ""},
    {18, 'Q', 5, "w0:2 w1:2 w2:1"},
    {19, 'Q', 6, "w0:2 w1:2 w2:1 w3:1"},
    {20, 'Q', 0, ""},
    {21, 'Q', 10, "w0:2 w1:2 w2:1 w3:4 w4:1"},
    {22, 'Q', 0, ""},
    {23, 'Q', 0, ""},
    {24, 'Q', 6, "w0:2 w1:2 w2:1 w3:1"},
    {25, 'Q', 12, "w0:2 w1:2 w2:2 w3:2 w4:1 w5:2s"},
    {26, 'Q', 9, "w0:2 w1:2 w2:2 w3:1 w4:2"},
    {27, 'Q', 8, "w0:2 w1:2 w2:2 w3:2"},
    {28, 'Q', 10, "w0:2 w1:2 w2:2 w3:1 w4:1 w5:2"},
    {29, 'Q', 7, "w0:2 w1:1 w2:4"},
    {30, 'Q', 0, ""},
    {31, 'Q', 0, ""},
    {32, 'Q', 8, "w0:2 w1:2 w2:4"},
    {33, 'Q', 0, ""},
    {34, 'Q', 0, ""},
    {35, 'Q', 0, ""},
    {36, 'Q', 0, ""},
    {37, 'Q', 0, ""},
    {38, 'Q', 0, ""},
    {39, 'Q', 42, "w0:4 w1:4 w2:1s b33"},
    {40, 'L', 33, "b33"},
    {41, 'Q', 0, ""},
    {42, 'Q', 0, ""},
    {43, 'Q', 0, ""},
    {44, 'Q', 6, "w0:2 w1:2 w2:2"},
    {45, 'Q', 0, ""},
    {46, 'I', -1, "rest"},
    {47, 'L', 84, "w0:4 b80"},
    {48, 'L', 88, "b80 w0:4 w1:4"},
    {49, 'L', 8, "w0:4 w1:4"},
    {50, 'L', 92, "b80 w0:4 w1:4 w2:4"},
    {51, 'L', 8, "w0:4 w1:4"},
    {52, 'L', 176, "b176"},
    {53, 'L', 8, "w0:4 w1:4"},
    {54, 'Q', 8, ""},
    {55, 'L', 72, "w0:4 w1:2s w2:2 w3:4 b12 b28 w4:4 w5:4 b12"},
    {56, 'Q', 0, ""},
    {57, 'Q', 0, ""},
    {58, 'L', 228, "w0:4 b224"},
    {59, 'Q', 0, ""},
    {60, 'L', 61960, "w0:4 b61956"},
    {61, 'L', 87268, "w0:4 b87264"},
    {62, 'L', 676, "w0:4 b672"},
    {63, 'L', 3929, "w0:4 w1:4 b3921"},
    {64, 'L', 3929, "w0:4 w1:4 b3921"},
    {65, 'L', 3929, "w0:4 w1:4 b3921"},
    {66, 'L', 0, ""},
    {67, 'L', 0, ""},
    {68, 'Q', 0, ""},
    {69, 'Q', 9, "w0:1s w1:2 w2:2 w3:2 w4:1s w5:1s"},
    {70, 'Q', 0, ""},
    {71, 'Q', 0, ""},
    {72, 'Q', 0, ""},
    {73, 'Q', 0, ""},
    {74, 'Q', 8, "w0:2 w1:2 w2:2 w3:2"},
    {75, 'Q', 8, "w0:2 w1:2 w2:4"},
    {76, 'Q', 0, ""},
    {77, 'Q', 4, "w0:2s w1:2s"},
    {78, 'Q', 0, ""},
    {79, 'Q', 0, ""},
    {80, 'Q', 0, ""},
    {81, 'L', 520, "w0:4 b516"},
    {82, 'Q', 0, ""},
    {83, 'Q', 3, "w0:2 w1:1"},
    {84, 'L', 6404, "w0:4"},
    {85, 'I', 4, "w0:4"},
    {86, 'Q', 0, ""},
    {87, 'L', 8, "w0:4 w1:4"},
    {88, 'L', 0, ""},
    {89, 'L', 4, "w0:4"},
    {90, 'L', 12, "w0:4 w1:4 w2:4"},
    {91, 'L', 0, ""},
    {92, 'L', 4, "w0:4"},
    {93, 'L', 0, ""},
    {94, 'L', 0, ""},
    {95, 'I', 4, "w0:2 w1:2"},
    {96, 'L', 250, "b250"},
    {97, 'Q', 0, ""},
    {98, 'L', 2, "w0:2s"},
    {99, 'L', 2, "w0:2s"},
    {100, 'L', 48, "b48"},
    {101, 'L', 12, "b12"},
    {102, 'Q', 4, "w0:2 w1:2"},
    {103, 'Q', 0, ""},
    {104, 'Q', 0, ""},
    {105, 'Q', 0, ""},
    {106, 'Q', 0, ""},
    {107, 'Q', 0, ""},
    {108, 'L', 7, "w0:2 w1:2 w2:1 w3:2"},
    {109, 'Q', 6, "w0:2s w1:4"},
    {110, 'Q', 13, "w0:1 w1:2 w2:2 w3:2 w4:2 w5:4"},
    {111, 'Q', 4, "w0:2 w1:2"},
    {112, 'Q', 12, "w0:2 w1:4 w2:2 w3:4"},
    {113, 'Q', 14, "w0:2 w1:4 w2:4 w3:4"},
    {114, 'Q', 10, "w0:2 w1:4 w2:2 w3:2"},
    {115, 'Q', 16, "w0:2 w1:2 w2:4 w3:4 w4:4"},
    {116, 'Q', 14, "w0:1 w1:1 w2:2 w3:4 w4:2 w5:4"},
    {117, 'Q', 8, "w0:2 w1:2 w2:4"},
    {118, 'Q', 4, "w0:2 w1:2"},
    {119, 'L', 3572, "w0:2 w1:2 w2:4 b3564"},
};
static_assert(sizeof ROWS / sizeof ROWS[0] == CHORE_TYPE_COUNT);

// Every byte of every word has its top bit set, so that a field read back
// with the wrong width or sign shows.
uint32_t patternWord(int32_t w) { return 0x80818283u + 0x04040404u * static_cast<uint32_t>(w); }
uint8_t patternByte(size_t i) { return static_cast<uint8_t>(0x91 + 13 * i); }

// The split categories of a test of the item checksums: vegetation and
// the layer chunks.
void splitTwoCategories() {
    gMultiplayerManager.splitFlags[2] = 1;
    gMultiplayerManager.splitFlags[6] = 1;
}
constexpr int32_t TWO_CATEGORY_BYTES = 12000 + 10836;

struct Expected {
    std::vector<uint8_t> wire;  // the parameters as they go out
    uint32_t words[CHORE_REQUEST_WORDS] = {};  // the request words after execution
    size_t byteFields = 0;  // the bytes of choreBytes the fields carry
};

Expected expectedOf(const Row& row, int32_t size) {
    Expected e;
    std::istringstream fields(row.fields);
    std::string f;
    size_t bytesUsed = 0;
    while (fields >> f) {
        if (f == "rest" || f[0] == 'b') {
            const size_t n = f == "rest" ? static_cast<size_t>(size) - e.wire.size() : std::stoul(f.substr(1));
            for (size_t i = 0; i < n; ++i) e.wire.push_back(patternByte(bytesUsed + i));
            bytesUsed += n;
            continue;
        }
        const int32_t w = f[1] - '0';
        const int32_t width = f[3] - '0';
        const bool isSigned = f.size() > 4 && f[4] == 's';
        uint32_t value = row.type == CHORE_PLAYER_VERSION ? 196632u : patternWord(w);
        for (int32_t b = 0; b < width; ++b) e.wire.push_back(static_cast<uint8_t>(value >> (8 * b)));
        if (width < 4) {
            const uint32_t mask = (1u << (8 * width)) - 1;
            const uint32_t top = 1u << (8 * width - 1);
            value &= mask;
            if (isSigned && (value & top) != 0) value |= ~mask;
        }
        e.words[w] = value;
    }
    e.byteFields = bytesUsed;
    e.wire.resize(static_cast<size_t>(size), 0);
    return e;
}

void fillRequest() {
    MultiplayerManager& m = gMultiplayerManager;
    for (size_t i = 0; i < sizeof m.choreBytes; ++i) m.choreBytes[i] = patternByte(i);
}

// The category and item sums carry the local slot's rows, whatever the
// issuer left in choreBytes: the rows are set to what the pattern reads as.
void sumsFromPattern() {
    MultiplayerManager& m = gMultiplayerManager;
    const int32_t slot = m.localPlayer;
    auto wordAt = [](size_t at) {
        uint32_t v = 0;
        for (size_t b = 0; b < 4; ++b) v |= static_cast<uint32_t>(patternByte(at + b)) << (8 * b);
        return v;
    };
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c) m.categorySums[slot][c] = wordAt(4 * static_cast<size_t>(c));
    size_t at = 0;
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c) {
        if (m.splitFlags[c] == 0) continue;
        for (int32_t i = 0; i < ITEM_SUMS_OF[c]; ++i, at += 4) m.itemSums[slot][itemSumStart(c) + i] = wordAt(at);
    }
}

TEST(ChoreTable, EveryTypePacksItsFieldsAndUnpacksThemBackAsTheTableSays) {
    for (const Row& row : ROWS) {
        SCOPED_TRACE(row.type);
        chore_test::freshGame();
        MultiplayerManager& m = gMultiplayerManager;
        if (row.size < 0) splitTwoCategories();
        const int32_t size = row.size < 0 ? TWO_CATEGORY_BYTES : row.size;
        const Expected e = expectedOf(row, size);
        EXPECT_EQ(choreParameterSize(row.type), size);

        std::vector<uint32_t> words;
        for (int32_t w = 0; w < CHORE_REQUEST_WORDS; ++w) words.push_back(patternWord(w));
        fillRequest();
        sumsFromPattern();
        for (int32_t w = 0; w < CHORE_REQUEST_WORDS; ++w) m.choreArgs[w] = words[static_cast<size_t>(w)];
        const int32_t measured = m.measureChore(row.type);
        const int32_t writeIndex = m.choreWriteIndex();
        // A few bytes past the size too: they go out as zeros.
        const int32_t area = row.form == 'Q' ? CHORE_PARAMETER_BYTES : CHORE_DIRECT_BUFFER_BYTES;
        const int32_t captured = std::min(size + 8, area);
        const chore_test::SentChore sent = chore_test::issueAndCapture(row.type, words, captured);
        ASSERT_EQ(sent.parameters.size(), static_cast<size_t>(captured));
        std::vector<uint8_t> wire(sent.parameters.begin(), sent.parameters.begin() + size);
        EXPECT_EQ(wire, e.wire);
        for (size_t i = static_cast<size_t>(size); i < sent.parameters.size(); ++i)
            EXPECT_EQ(sent.parameters[i], 0) << "byte " << i << " past the size";

        // The payload of the packet: the size, or packed above 200 bytes
        // but for the tile-flag chunks.
        int32_t payload = size;
        if (size > 200 && row.type != CHORE_RESYNC_TILE_FLAGS) {
            std::vector<uint8_t> packed(Compressor::rlePackBound(static_cast<uint32_t>(size)));
            payload = static_cast<int32_t>(
                          gCompressor.rlePack(e.wire.data(), packed.data(), static_cast<uint32_t>(size), packed.size())) +
                      1;
        }
        EXPECT_EQ(measured, payload);

        // Classified as the form says: a queued chore took a ring slot.
        const bool queued = row.form == 'Q';
        EXPECT_EQ(m.choreWriteIndex(), queued ? writeIndex + 1 : writeIndex);

        // Unpacked: the request words zeroed, then each field read back at
        // its width; the byte fields back into choreBytes. An immediate
        // chore runs on the issuer only when the form says so, and on
        // arrival at the other machine.
        if (queued) {
            std::memset(m.choreBytes, 0, sizeof m.choreBytes);
            // The splinter falls due 30 ticks on.
            EXPECT_EQ(sent.dueTick, row.type == CHORE_SPLINTERED ? 130 : 100);
            gGameMode.gameTick = sent.dueTick;
            m.runDueChores();
        } else {
            for (int32_t w = 0; w < CHORE_REQUEST_WORDS; ++w) {
                const uint32_t issuers = row.type == CHORE_PLAYER_VERSION && w == 0 ? 196632u : patternWord(w);
                EXPECT_EQ(m.choreArgs[w], row.form == 'L' ? e.words[w] : issuers) << "word " << w << " on the issuer";
            }
            chore_test::SentChore arrived = sent;
            arrived.parameters.resize(static_cast<size_t>(size));
            arrived.senderId = 2;
            std::memset(m.choreBytes, 0, sizeof m.choreBytes);
            std::fill(std::begin(m.choreArgs), std::end(m.choreArgs), 0x5A5A5A5Au);
            EXPECT_EQ(chore_test::deliver(arrived), CHORE_RAN);
        }
        for (int32_t w = 0; w < CHORE_REQUEST_WORDS; ++w) EXPECT_EQ(m.choreArgs[w], e.words[w]) << "word " << w;
        for (size_t i = 0; i < e.byteFields; ++i) {
            if (m.choreBytes[i] != patternByte(i)) {
                ADD_FAILURE() << "choreBytes[" << i << "] not unpacked";
                break;
            }
        }
    }
}

TEST(ChoreTable, EveryTypeHasItsNameAndTheNamesFindTheirTypes) {
    for (int32_t t = 0; t < CHORE_TYPE_COUNT; ++t) EXPECT_EQ(choreTypeFromName(choreRow(t).name), t);
    EXPECT_EQ(choreTypeFromName("CHORE_SET_FOG"), CHORE_SET_FOG);
    EXPECT_EQ(choreTypeFromName("CHORE_NO_SUCH_THING"), -1);
    EXPECT_EQ(choreTypeFromName(nullptr), -1);
}

// Byte fixtures written by hand from the wire layouts, as the peer's
// machine sends them.
TEST(ChoreTable, ASaveChoreFromThePeerSignExtendsItsQuestionWord) {
    chore_test::freshGame();
    chore_test::sessionOf(1);
    std::vector<uint8_t> wire = {0x10, 0x27, 0x00, 0x00,  // w0 10,000
                                 0x02, 0x00, 0x00, 0x80,  // w1 0x80000002
                                 0xFE};                   // w2 -2
    const char name[] = "autosave";
    wire.insert(wire.end(), name, name + sizeof name);
    wire.resize(42, 0);
    ASSERT_EQ(gMultiplayerManager.storeReceivedChore(CHORE_SAVE_GAME, 2, 100, wire.data(), 42), CHORE_STORED);
    // Unpacked at its due tick.
    chore_test::runTick();
    EXPECT_EQ(gMultiplayerManager.choreArgs[0], 10000u);
    EXPECT_EQ(gMultiplayerManager.choreArgs[1], 0x80000002u);
    EXPECT_EQ(static_cast<int32_t>(gMultiplayerManager.choreArgs[2]), -2);
    EXPECT_STREQ(reinterpret_cast<const char*>(gMultiplayerManager.choreBytes), "autosave");
}

TEST(ChoreTable, ACorridorLineCarriesItsLastWordSignedAndAPadByte) {
    chore_test::freshGame();
    chore_test::sessionOf(1);
    const std::vector<uint8_t> wire = {0x2C, 0x01, 0x2D, 0x01, 0x30, 0x01, 0x2D, 0x01,  // (300, 301) to (304, 301)
                                       0xBA,                                            // w4 186
                                       0xFF, 0xFF,                                      // w5 -1
                                       0x00};
    ASSERT_EQ(gMultiplayerManager.storeReceivedChore(CHORE_BUILD_CORRIDOR_LINE, 2, 100, wire.data(), 12),
              CHORE_STORED);
    chore_test::runTick();
    const uint32_t* w = gMultiplayerManager.choreArgs;
    EXPECT_EQ(w[0], 300u);
    EXPECT_EQ(w[1], 301u);
    EXPECT_EQ(w[2], 304u);
    EXPECT_EQ(w[3], 301u);
    EXPECT_EQ(w[4], 186u);
    EXPECT_EQ(static_cast<int32_t>(w[5]), -1);
}

TEST(ChoreTable, MapChunksCarryTheirArrayTheirChunkAnd3921Bytes) {
    for (int32_t type : {CHORE_RESYNC_MAP_BYTES, CHORE_RESYNC_MAP_WORDS}) {
        SCOPED_TRACE(type);
        chore_test::freshGame();
        chore_test::sessionOf(1);
        std::vector<uint8_t> wire = {0x0C, 0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};  // array 12, chunk 31
        for (int32_t i = 0; i < 3921; ++i) wire.push_back(static_cast<uint8_t>(i * 5));
        ASSERT_EQ(wire.size(), 3929u);
        EXPECT_EQ(gMultiplayerManager.storeReceivedChore(type, 2, 0, wire.data(), 3929), CHORE_RAN);
        EXPECT_EQ(gMultiplayerManager.choreArgs[0], 12u);
        EXPECT_EQ(gMultiplayerManager.choreArgs[1], 31u);
        EXPECT_EQ(gMultiplayerManager.choreBytes[0], 0);
        EXPECT_EQ(gMultiplayerManager.choreBytes[3920], static_cast<uint8_t>(3920 * 5));
        // One byte short or over is not the chore.
        EXPECT_EQ(gMultiplayerManager.storeReceivedChore(type, 2, 0, wire.data(), 3928), CHORE_DROPPED);
        wire.push_back(0);
        EXPECT_EQ(gMultiplayerManager.storeReceivedChore(type, 2, 0, wire.data(), 3930), CHORE_DROPPED);
    }
}

TEST(ChoreTable, TheItemChecksumsAreAsLongAsTheSplitCategoriesRows) {
    chore_test::freshGame();
    chore_test::sessionOf(1);
    MultiplayerManager& m = gMultiplayerManager;
    // Nothing split: an empty chore.
    EXPECT_EQ(choreParameterSize(CHORE_ITEM_CHECKSUMS), 0);
    EXPECT_EQ(m.storeReceivedChore(CHORE_ITEM_CHECKSUMS, 2, 0, nullptr, 0), CHORE_RAN);
    // The players (5 sums) and the teleports (200): 820 bytes in that order.
    m.splitFlags[4] = 1;
    m.splitFlags[9] = 1;
    std::vector<uint8_t> wire(820);
    for (size_t i = 0; i < wire.size(); ++i) wire[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(m.storeReceivedChore(CHORE_ITEM_CHECKSUMS, 2, 0, wire.data(), 819), CHORE_DROPPED);
    EXPECT_EQ(m.storeReceivedChore(CHORE_ITEM_CHECKSUMS, 2, 0, wire.data(), 820), CHORE_RAN);
    EXPECT_EQ(m.choreBytes[819], static_cast<uint8_t>(819));
    // Every category: the largest, which the direct buffer holds.
    for (uint8_t& f : m.splitFlags) f = 1;
    EXPECT_EQ(choreParameterSize(CHORE_ITEM_CHECKSUMS), 2800 + 24000 + 12000 + 20 + 4 + 10836 + 24000 + 800);
    EXPECT_LE(choreParameterSize(CHORE_ITEM_CHECKSUMS), CHORE_DIRECT_BUFFER_BYTES);
}

}  // namespace
