// The implode stream decoder against streams assembled bit by bit from the
// format's published code tables, and our encoder against the decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/dcl.h"
#include "support/sample_data.h"

namespace {

using platform::dcl::LiteralMode;
using platform::dcl::Status;
using Bytes = std::vector<uint8_t>;

// The codes as the format description lists them, first bit sent first.
struct LengthRow {
    // A row covers the lengths from base to base + 2^extraBits - 1, and the extra bits send the
    // offset from base. The row with base 12 and 2 extra bits covers 12 to 15.
    uint32_t base;
    uint32_t extraBits;
    const char* code;
};
// Each row starts where the one before it ends, so every length from 2 to 519 has exactly one
// encoding. The top value, 264 + 255 = 519, is the end marker, which leaves 518 as the longest
// match.
const LengthRow LENGTH_ROWS[] = {
    {2, 0, "101"},       {3, 0, "11"},        {4, 0, "100"},       {5, 0, "011"},
    {6, 0, "0101"},      {7, 0, "0100"},      {8, 0, "0011"},      {9, 0, "00101"},
    {10, 1, "00100"},    {12, 2, "00011"},    {16, 3, "00010"},    {24, 4, "000011"},
    {40, 5, "000010"},   {72, 6, "000001"},   {136, 7, "0000001"}, {264, 8, "0000000"},
};
// Indexed by the upper six bits of distance - 1, so nearer distances get the shorter codes.
const char* const DISTANCE_CODES[64] = {
    "11",       "1011",     "1010",     "10011",    "10010",    "10001",    "10000",    "011111",
    "011110",   "011101",   "011100",   "011011",   "011010",   "011001",   "011000",   "010111",
    "010110",   "010101",   "010100",   "010011",   "010010",   "010001",   "0100001",  "0100000",
    "0011111",  "0011110",  "0011101",  "0011100",  "0011011",  "0011010",  "0011001",  "0011000",
    "0010111",  "0010110",  "0010101",  "0010100",  "0010011",  "0010010",  "0010001",  "0010000",
    "0001111",  "0001110",  "0001101",  "0001100",  "0001011",  "0001010",  "0001001",  "0001000",
    "00001111", "00001110", "00001101", "00001100", "00001011", "00001010", "00001001", "00001000",
    "00000111", "00000110", "00000101", "00000100", "00000011", "00000010", "00000001", "00000000",
};
struct CodedLiteral {
    uint8_t byte;
    const char* code;
};
// A small selection with codes from 4 to 13 bits, including both ends of the byte range.
const CodedLiteral CODED_LITERALS[] = {
    {' ', "1111"}, {'e', "11011"}, {'E', "11101"}, {'\n', "0100011"}, {0x00, "00001001001"}, {0xFF, "0000000000000"},
};

// Assembles a stream token by token and keeps the bytes it must expand to.
class StreamBuilder {
public:
    // The two header bytes are whole bytes; the bit stream starts in a new byte after them.
    StreamBuilder(uint8_t mode, uint8_t dictBits) : dictBits_(dictBits) {
        out_.push_back(mode);
        out_.push_back(dictBits);
    }

    // Sends the characters in written order, while value sends a number's lowest bit first.
    void bits(const char* code) {
        for (const char* c = code; *c != 0; ++c) bit(*c == '1');
    }
    // For example, value(6, 3) sends 0, 1, 1.
    void value(uint32_t v, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) bit(((v >> i) & 1) != 0);
    }
    // A 0 bit announces a literal and a 1 bit a match, so a binary literal costs nine bits.
    void literal(uint8_t b) {
        bit(false);
        value(b, 8);
        expected_.push_back(b);
    }
    // Decodes properly only in a stream whose header has mode 1; literal is its counterpart for
    // mode 0.
    void codedLiteral(const CodedLiteral& l) {
        bit(false);
        bits(l.code);
        expected_.push_back(l.byte);
    }
    void literals(const std::string& text) {
        for (char c : text) literal(static_cast<uint8_t>(c));
    }
    void lengthCode(uint32_t length) {
        // Searching from the largest base down makes the first fit the right row: length 100 takes
        // the row with base 72 and sends 28 in 6 extra bits.
        for (int r = 15; r >= 0; --r) {
            if (length >= LENGTH_ROWS[r].base) {
                bits(LENGTH_ROWS[r].code);
                value(length - LENGTH_ROWS[r].base, LENGTH_ROWS[r].extraBits);
                return;
            }
        }
    }
    void match(uint32_t length, uint32_t distance) {
        bit(true);
        lengthCode(length);
        // Two-byte matches carry two low distance bits whatever the dictionary, so they reach 64 *
        // 4 = 256 bytes back. Longer ones carry dictBits_ low bits: 4 reach 1024 and 6 reach 4096.
        // With 4 bits, distance 100 sends code 99 >> 4 = 6 and low bits 99 & 15 = 3.
        const uint32_t low = length == 2 ? 2u : dictBits_;
        // The distance must lie between 1 and 64 << low, or the index leaves the table.
        bits(DISTANCE_CODES[(distance - 1) >> low]);
        value((distance - 1) & ((1u << low) - 1), low);
        // A match before the start (a stream that must be refused) expands to nothing.
        if (distance > expected_.size()) return;
        // Copies one byte at a time while expected_ grows, so a match longer than its distance
        // repeats bytes it has just added.
        for (uint32_t i = 0; i < length; ++i) expected_.push_back(expected_[expected_.size() - distance]);
    }
    // The end marker is a match of length 519 with no distance after it. It takes 1 + 7 + 8 = 16
    // bits, and unused bits of the last byte stay zero.
    Bytes end() {
        bit(true);
        lengthCode(519);
        return out_;
    }
    const Bytes& expected() const { return expected_; }
    size_t produced() const { return expected_.size(); }

private:
    void bit(bool on) {
        // used_ is the next free bit of the last byte, counted from the lowest. At 0 that byte is
        // full or belongs to the header, so a new one is added.
        if (used_ == 0) out_.push_back(0);
        if (on) out_.back() |= static_cast<uint8_t>(1u << used_);
        used_ = (used_ + 1) & 7;
    }
    Bytes out_;
    Bytes expected_;
    uint32_t used_ = 0;
    uint8_t dictBits_;
};

// Gives the decoder exactly capacity bytes of room, then trims the buffer to what was produced,
// even when decoding failed.
Bytes explodeAll(const Bytes& stream, size_t capacity, platform::dcl::Result* result) {
    Bytes out(capacity);
    *result = platform::dcl::explode(stream.data(), stream.size(), out.data(), out.size());
    out.resize(result->produced);
    return out;
}

TEST(Explode, PublishedExampleStream) {
    // After the header come the literals A and I, then length code 00100 with extra bit 1 (length
    // 11), distance code 11 with low bits 1 (distance 2), and the end marker. That makes 2 + 11 =
    // 13 bytes, the match copying mostly its own output.
    const Bytes stream = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F};
    platform::dcl::Result r;
    Bytes out = explodeAll(stream, 64, &r);
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), "AIAIAIAIAIAIA");
    // The padding bits of the last byte count as consumed.
    EXPECT_EQ(r.consumed, stream.size());
}

struct HandVector {
    const char* name;
    uint8_t mode;
    uint8_t dictBits;
    // Writes only the tokens; the header comes from mode and dictBits, and the test adds the end
    // marker.
    std::function<void(StreamBuilder&)> tokens;
};

// A prefix of varied bytes, so that any wrong distance copies wrong bytes.
void variedPrefix(StreamBuilder& s, uint32_t n) {
    // The i >> 8 term changes the pattern every 256 bytes. Without it the bytes would repeat with
    // that period, and a distance wrong by 256 would copy the right ones.
    for (uint32_t i = 0; i < n; ++i) s.literal(static_cast<uint8_t>((i * 37u + (i >> 8) * 11u + 5u) & 0xFF));
}

TEST(Explode, HandAssembledStreams) {
    const std::vector<HandVector> vectors = {
        {"binary literals only", 0, 4, [](StreamBuilder& s) { s.literals("Hi there!"); }},
        {"empty stream", 0, 6, [](StreamBuilder&) {}},
        {"every length boundary", 0, 6,
         [](StreamBuilder& s) {
             variedPrefix(s, 40);
             // These are mostly the first and last lengths of the table's rows, up to the longest
             // match.
             for (uint32_t len : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 15u, 16u, 23u, 24u, 39u, 40u, 71u,
                                  72u, 135u, 136u, 263u, 264u, 400u, 518u}) {
                 s.match(len, 3);
                 // A literal after each match shows that the decoder took exactly the right number
                 // of length and distance bits.
                 s.literal(static_cast<uint8_t>(len));
             }
         }},
        {"overlapping runs", 0, 4,
         [](StreamBuilder& s) {
             s.literal('x');
             // Distance 1 repeats a single byte, here at the longest length.
             s.match(518, 1);
             s.literals("ab");
             s.match(300, 2);
             s.literals("pqrstuv");
             s.match(77, 7);
         }},
        {"two-byte matches reach 256 back", 0, 6,
         [](StreamBuilder& s) {
             variedPrefix(s, 300);
             // high picks the distance code and high & 3 varies the two low bits. The last round
             // gives (252 | 3) + 1 = 256, still inside the 300-byte prefix.
             for (uint32_t high = 0; high < 64; ++high) s.match(2, (high << 2 | (high & 3)) + 1);
             s.match(2, 256);
         }},
        {"every distance code, 1024 dictionary", 0, 4,
         [](StreamBuilder& s) {
             variedPrefix(s, 1100);
             // The lengths run from 3 to 7 and avoid 2, which would switch to two low bits. The
             // multiplier 5 varies the four low bits from code to code.
             for (uint32_t high = 0; high < 64; ++high) s.match(3 + high % 5, (high << 4 | (high * 5 & 15)) + 1);
             s.match(9, 1024);
         }},
        {"every distance code, 2048 dictionary", 0, 5,
         [](StreamBuilder& s) {
             variedPrefix(s, 2100);
             for (uint32_t high = 0; high < 64; ++high) s.match(4, (high << 5 | (high * 7 & 31)) + 1);
             // 2048 is the farthest distance five low bits can express: (63 << 5 | 31) + 1.
             s.match(30, 2048);
         }},
        {"every distance code, 4096 dictionary", 0, 6,
         [](StreamBuilder& s) {
             variedPrefix(s, 4200);
             for (uint32_t high = 0; high < 64; ++high) s.match(5, (high << 6 | (high * 13 & 63)) + 1);
             // Joins the longest match with the farthest distance of the largest dictionary; the
             // prefix has to exceed 4096 bytes for this.
             s.match(518, 4096);
         }},
        {"coded literals", 1, 5,
         [](StreamBuilder& s) {
             for (const CodedLiteral& l : CODED_LITERALS) s.codedLiteral(l);
             // Repeats the six literals above. Mode 1 changes how literals are sent, while matches
             // keep the same codes.
             s.match(6, 6);
             s.codedLiteral(CODED_LITERALS[0]);
         }},
    };
    for (const HandVector& v : vectors) {
        SCOPED_TRACE(v.name);
        StreamBuilder s(v.mode, v.dictBits);
        v.tokens(s);
        const Bytes stream = s.end();
        platform::dcl::Result r;
        // Exactly the room needed: the decoder must not need slack.
        Bytes out = explodeAll(stream, s.produced(), &r);
        ASSERT_EQ(r.status, Status::Ok) << platform::dcl::statusText(r.status);
        EXPECT_EQ(out, s.expected());
        // Holds only if the decoder stops at the end marker and has used every byte up to it.
        EXPECT_EQ(r.consumed, stream.size());
    }
}

TEST(Explode, RefusesDamagedStreams) {
    StreamBuilder valid(0, 6);
    variedPrefix(valid, 20);
    valid.match(100, 7);
    valid.literals("end");
    const Bytes stream = valid.end();

    // Every strict prefix loses part of the end code.
    for (size_t n = 0; n < stream.size(); ++n) {
        Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
        // Room for the full output, so a lack of space cannot be what makes a prefix fail.
        Bytes out(valid.produced());
        auto r = platform::dcl::explode(cut.data(), cut.size(), out.data(), out.size());
        EXPECT_NE(r.status, Status::Ok) << "prefix " << n;
    }

    struct Case {
        const char* name;
        Bytes stream;
        Status status;
    };
    StreamBuilder early(0, 4);
    early.literal('a');
    // Only one byte exists when this match reaches two back. The builder still writes the match's
    // bits but adds nothing to its expected bytes.
    early.match(3, 2);
    StreamBuilder twoBack(0, 4);
    twoBack.literals("ab");
    twoBack.match(4, 3);
    // Accepted headers have mode 0 or 1 and 4 to 6 dictionary bits. The bad headers are followed
    // by two more bytes, so that they are not reported as truncated.
    const std::vector<Case> cases = {
        {"literal mode 2", {0x02, 0x04, 0xFF, 0xFF}, Status::BadHeader},
        {"dictionary bits 3", {0x00, 0x03, 0xFF, 0xFF}, Status::BadHeader},
        {"dictionary bits 7", {0x01, 0x07, 0xFF, 0xFF}, Status::BadHeader},
        {"one byte", {0x00}, Status::Truncated},
        {"header only", {0x00, 0x06}, Status::Truncated},
        {"match before the start", early.end(), Status::BadDistance},
        {"match one before the start", twoBack.end(), Status::BadDistance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(64);
        auto r = platform::dcl::explode(c.stream.data(), c.stream.size(), out.data(), out.size());
        EXPECT_EQ(r.status, c.status) << platform::dcl::statusText(r.status);
    }
}

TEST(Explode, StopsAtTheDestinationsEnd) {
    StreamBuilder s(0, 6);
    s.literals("0123456789abcdef");
    s.match(200, 16);
    s.literal('z');
    const Bytes stream = s.end();
    // The sizes stop the decoder before any output, among the literals, right after them, inside
    // the match (bytes 16 to 215), and at 216, where the match fits but the final z does not.
    for (size_t capacity : {size_t{0}, size_t{5}, size_t{16}, size_t{100}, s.produced() - 1}) {
        SCOPED_TRACE(capacity);
        // Guard bytes after the capacity must survive.
        Bytes out(capacity + 32, 0xEE);
        auto r = platform::dcl::explode(stream.data(), stream.size(), out.data(), capacity);
        EXPECT_EQ(r.status, Status::OutputFull);
        // The decoder may stop short of the capacity, but what it reports as produced must be a
        // correct beginning of the output.
        EXPECT_LE(r.produced, capacity);
        for (size_t i = capacity; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << i;
        EXPECT_EQ(0, std::memcmp(out.data(), s.expected().data(), r.produced));
    }
}

using Shape = support::SampleShape;

Bytes makeData(Shape shape, size_t size, uint32_t seed) { return support::sampleBytes(shape, size, seed); }
const char* shapeName(Shape s) { return support::sampleShapeName(s); }

// Packs data, checks the two header bytes, unpacks it into a buffer of exactly the original size
// and compares. The 64 spare bytes of the packed buffer leave room for the header and end marker
// when data is empty.
void expectRoundTrip(const Bytes& data, LiteralMode mode, size_t dict) {
    // A coded literal takes up to 14 bits.
    Bytes packed(data.size() * 14 / 8 + 64);
    auto r = platform::dcl::implode(data.data(), data.size(), packed.data(), packed.size(), mode, dict);
    ASSERT_EQ(r.status, Status::Ok);
    packed.resize(r.produced);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed[0], mode == LiteralMode::Binary ? 0 : 1);
    // The second header byte is the number of low distance bits, with dict equal to 64 << bits:
    // 1024 gives 4 and 4096 gives 6.
    EXPECT_EQ(packed[1], dict == 1024 ? 4 : dict == 2048 ? 5 : 6);
    Bytes out(data.size());
    auto e = platform::dcl::explode(packed.data(), packed.size(), out.data(), out.size());
    ASSERT_EQ(e.status, Status::Ok) << platform::dcl::statusText(e.status);
    ASSERT_EQ(e.produced, data.size());
    EXPECT_EQ(e.consumed, packed.size());
    EXPECT_TRUE(out == data);
}

TEST(Implode, RoundTripsEveryShapeSizeDictionaryAndMode) {
    for (Shape shape : {Shape::Zeros, Shape::Text, Shape::Noise, Shape::SaveLike}) {
        // 519 is one byte more than a single match can carry, and 4095 to 4097 lie around the
        // largest dictionary. Empty input must work as well.
        for (size_t size : {0u, 1u, 2u, 3u, 519u, 4095u, 4096u, 4097u, 70000u}) {
            const Bytes data = makeData(shape, size, static_cast<uint32_t>(size));
            for (size_t dict : {1024u, 2048u, 4096u}) {
                for (LiteralMode mode : {LiteralMode::Binary, LiteralMode::Coded}) {
                    SCOPED_TRACE(std::string(shapeName(shape)) + " size " + std::to_string(size) + " dict " +
                                 std::to_string(dict) + (mode == LiteralMode::Coded ? " coded" : " binary"));
                    expectRoundTrip(data, mode, dict);
                }
            }
        }
    }
}

TEST(Implode, RoundTripsAMegabyteAndCompressesWhatRepeats) {
    const size_t size = 1u << 20;
    struct Case {
        Shape shape;
        double maxRatio;  // packed / raw
    };
    // A 518-byte run at distance 1 costs 1 + 15 + 8 = 24 bits, about 0.006 of its size, so zeros
    // fit under 0.01. Noise is nearly all nine-bit literals, a ratio of 9 / 8 = 1.125, just below
    // its limit.
    for (const Case& c : {Case{Shape::Zeros, 0.01}, Case{Shape::Text, 0.5}, Case{Shape::SaveLike, 0.6},
                          Case{Shape::Noise, 1.13}}) {
        SCOPED_TRACE(shapeName(c.shape));
        const Bytes data = makeData(c.shape, size, 7);
        expectRoundTrip(data, LiteralMode::Binary, 4096);
        // Nine bits for each byte cover a stream of literals alone, with 64 bytes over for the
        // header and end marker.
        Bytes packed(size * 9 / 8 + 64);
        auto r = platform::dcl::implode(data.data(), size, packed.data(), packed.size(), LiteralMode::Binary, 4096);
        ASSERT_EQ(r.status, Status::Ok);
        EXPECT_LT(static_cast<double>(r.produced) / size, c.maxRatio);
    }
}

TEST(Implode, ReportsARefusedParameterOrAFullDestination) {
    const Bytes data = makeData(Shape::Noise, 1000, 3);
    Bytes out(2000);
    // 8192 would need seven low distance bits, which the header does not allow.
    EXPECT_EQ(platform::dcl::implode(data.data(), data.size(), out.data(), out.size(), LiteralMode::Binary, 8192).status,
              Status::BadHeader);
    EXPECT_EQ(platform::dcl::implode(data.data(), data.size(), out.data(), out.size(), static_cast<LiteralMode>(2), 4096)
                  .status,
              Status::BadHeader);
    // Noise does not shrink: it cannot fit its own size.
    Bytes guarded(data.size() + 16, 0xEE);
    // The encoder is told of data.size() bytes only; the 16 beyond them are guards.
    auto r = platform::dcl::implode(data.data(), data.size(), guarded.data(), data.size(), LiteralMode::Binary, 4096);
    EXPECT_EQ(r.status, Status::OutputFull);
    for (size_t i = data.size(); i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 0xEE);
    // The empty stream needs its header and end code: four bytes.
    EXPECT_EQ(platform::dcl::implode(nullptr, 0, out.data(), 3, LiteralMode::Binary, 4096).status, Status::OutputFull);
    // Two header bytes plus the 16 bits of the end marker fill these four bytes exactly.
    EXPECT_EQ(platform::dcl::implode(nullptr, 0, out.data(), 4, LiteralMode::Binary, 4096).status, Status::Ok);
}

TEST(Crc32, StandardCheckValuesAndRunningForm) {
    const std::string check = "123456789";
    EXPECT_EQ(platform::dcl::crc32Of(check.data(), check.size()), 0xCBF43926u);
    EXPECT_EQ(platform::dcl::crc32Of(nullptr, 0), 0u);
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(platform::dcl::crc32Of(fox.data(), fox.size()), 0x414FA339u);
    // Fed in uneven pieces, the running value ends the same.
    const Bytes data = makeData(Shape::Noise, 1001, 9);
    // The running form starts from all ones and is inverted once at the end, while crc32Of does
    // both itself. Inverting between pieces would break the chain.
    uint32_t running = 0xFFFFFFFFu;
    size_t at = 0;
    // The pieces add up to 1001, and 7, 8 and 9 lie on both sides of a multiple of eight.
    for (size_t piece : {1u, 7u, 8u, 9u, 100u, 876u}) {
        running = platform::dcl::crc32(data.data() + at, piece, running);
        at += piece;
    }
    ASSERT_EQ(at, data.size());
    EXPECT_EQ(~running, platform::dcl::crc32Of(data.data(), data.size()));
}

}  // namespace
