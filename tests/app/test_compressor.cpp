/*
 * Checks the two packers of Compressor by packing sample data, inspecting the bytes and unpacking
 * them again, then by unpacking blocks with one thing wrong. A packed block has a 12-byte header
 * (raw size, stream size, CRC of the raw bytes) before a DCL stream; a run-length block has an
 * 8-byte header (total size, raw size) before its records. Failure is 0 from packBlock,
 * unpackBlock and rlePack, but -1 from rleUnpack. Buffers made longer than the capacity passed and
 * filled with 0xEE show whether anything was written past it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/compressor.h"
#include "platform/bytes.h"
#include "platform/dcl.h"
#include "support/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;
using support::SampleShape;

uint32_t u32At(const Bytes& b, size_t at) {
    platform::ByteReader r(b.data() + at, b.size() - at);
    return r.u32();
}

// Stores v low byte first, so 3000 (0x0BB8) becomes B8 0B 00 00. The bytes at to at + 3 must
// already exist in b.
void setU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Leaves room for the raw size plus the header and no more, so data that does not shrink makes
// packBlock return 0 and the result empty. Callers have to check for that before they index into
// it.
Bytes pack(const Bytes& raw) {
    Compressor c;
    Bytes out(raw.size() + Compressor::HEADER_SIZE);
    const uint32_t n = c.packBlock(static_cast<uint32_t>(raw.size()), raw.data(), out.data(), out.size());
    out.resize(n);
    return out;
}

TEST(PackedBlock, HeaderCarriesSizesAndCrcAndRoundTrips) {
    for (SampleShape shape : {SampleShape::Zeros, SampleShape::Text, SampleShape::SaveLike}) {
        for (size_t size : {64u, 4096u, 100000u}) {
            SCOPED_TRACE(std::string(support::sampleShapeName(shape)) + " " + std::to_string(size));
            const Bytes raw = support::sampleBytes(shape, size, 11);
            Compressor c;
            Bytes block(size + Compressor::HEADER_SIZE);
            const uint32_t n = c.packBlock(static_cast<uint32_t>(size), raw.data(), block.data(), block.size());
            ASSERT_GT(n, Compressor::HEADER_SIZE);
            block.resize(n);
            EXPECT_EQ(u32At(block, 0), size);
            // The second header word counts the stream alone; the block is 12 bytes longer than it
            // says.
            EXPECT_EQ(u32At(block, 4), n - Compressor::HEADER_SIZE);
            EXPECT_EQ(u32At(block, 8), platform::dcl::crc32Of(raw.data(), raw.size()));
            EXPECT_EQ(c.lastPackedSize, n - Compressor::HEADER_SIZE);
            EXPECT_EQ(block[12], 0);  // binary literals
            EXPECT_EQ(block[13], 6);  // 4096-byte dictionary

            Bytes out(size);
            EXPECT_EQ(c.unpackBlock(block.data(), block.size(), out.data(), out.size()), size);
            EXPECT_TRUE(out == raw);
        }
    }
}

TEST(PackedBlock, AStreamThatWouldGrowFailsInsteadOfWritingStaleSizes) {
    const Bytes noise = support::sampleBytes(SampleShape::Noise, 5000, 4);
    Compressor c;
    // A successful pack first, so that stale sizes would be at hand.
    const Bytes text = support::sampleBytes(SampleShape::Text, 5000, 4);
    Bytes first(text.size() + 12);
    ASSERT_GT(c.packBlock(5000, text.data(), first.data(), first.size()), 0u);

    // The buffer is 5,028 bytes long but packBlock is told 5,012, so the last 16 bytes must keep
    // their 0xEE.
    Bytes block(noise.size() + 12 + 16, 0xEE);
    EXPECT_EQ(c.packBlock(5000, noise.data(), block.data(), noise.size() + 12), 0u);
    for (size_t i = noise.size() + 12; i < block.size(); ++i) ASSERT_EQ(block[i], 0xEE);
    // Tiny blocks cannot hold even the stream's header and end code.
    EXPECT_EQ(c.packBlock(3, text.data(), block.data(), 3 + 12), 0u);
    // Twelve bytes hold the header and leave nothing for the stream, which takes 4 bytes even for
    // empty input: hence the 16 below.
    EXPECT_EQ(c.packBlock(0, nullptr, block.data(), 12), 0u);
    // Given room, the empty block packs and expands to nothing.
    const uint32_t n = c.packBlock(0, nullptr, block.data(), 32);
    ASSERT_EQ(n, 16u);
    // Starts at 99 so that the 0 below must come from expandBlock. Its separate success flag
    // matters here: a returned size of 0, as unpackBlock gives, would look the same as a failure.
    uint32_t raw = 99;
    EXPECT_TRUE(c.expandBlock(block.data(), n, nullptr, 0, &raw));
    EXPECT_EQ(raw, 0u);
}

TEST(PackedBlock, DamagedBlocksExpandToNothing) {
    const Bytes raw = support::sampleBytes(SampleShape::SaveLike, 3000, 5);
    const Bytes good = pack(raw);
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* name;
        Bytes block;
        size_t capacity;
    };
    std::vector<Case> cases;
    Bytes b = good;
    // Flips a bit of the stored CRC only. The stream still expands to the right 3,000 bytes, so
    // the CRC comparison alone can refuse the block.
    b[8] ^= 0x01;
    cases.push_back({"stored CRC changed", b, raw.size()});
    b = good;
    b[good.size() / 2] ^= 0x10;
    cases.push_back({"stream byte changed", b, raw.size()});
    cases.push_back({"raw size above the capacity", good, raw.size() - 1});
    b = good;
    setU32(b, 0, static_cast<uint32_t>(raw.size() - 1));
    cases.push_back({"raw size one short", b, raw.size()});
    b = good;
    // The capacity grows with the false size, otherwise the capacity check would refuse the block
    // and the missing last byte would go untested.
    setU32(b, 0, static_cast<uint32_t>(raw.size() + 1));
    cases.push_back({"raw size one long", b, raw.size() + 1});
    b = good;
    // The whole block's size is 12 more than the stream's, so the stream would seem to end 12
    // bytes past the source.
    setU32(b, 4, static_cast<uint32_t>(good.size()));
    cases.push_back({"packed size past the source", b, raw.size()});
    b.assign(good.begin(), good.end() - 3);
    cases.push_back({"source cut short", b, raw.size()});
    // Eleven bytes are one short of a header, so the CRC word cannot be read whole.
    b.assign(good.begin(), good.begin() + 11);
    cases.push_back({"header cut short", b, raw.size()});
    b = good;
    setU32(b, 0, 0xFFFFFFFFu);
    cases.push_back({"huge raw size", b, raw.size()});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compressor comp;
        Bytes out(c.capacity + 16, 0xEE);
        EXPECT_EQ(comp.unpackBlock(c.block.data(), c.block.size(), out.data(), c.capacity), 0u);
        for (size_t i = c.capacity; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << i;
    }
}

// The output gets rlePackBound bytes, so lack of room is no reason to fail here. The returned size
// includes the 8-byte header.
Bytes rlePack(const Bytes& raw) {
    Compressor c;
    Bytes out(Compressor::rlePackBound(static_cast<uint32_t>(raw.size())));
    out.resize(c.rlePack(raw.data(), out.data(), static_cast<uint32_t>(raw.size()), out.size()));
    return out;
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A record starts with a 16-bit word, low byte first: the top bit marks literals and the low 15
// bits hold the count less one. Ten equal bytes give 9, 0 and the byte; "abc" gives 0x8002 and
// three bytes. One record covers at most 32,767 bytes, so 40,000 splits into 0x7FFE (32,767) and
// 0x1C40 (7,233).
TEST(RunLength, RecordsOfKnownInputs) {
    struct Case {
        const char* name;
        Bytes raw;
        Bytes packedRecords;  // after the 8-byte header
    };
    const std::vector<Case> cases = {
        {"ten equal bytes", Bytes(10, 0x41), {9, 0x00, 0x41}},
        {"abc", bytesOf("abc"), {0x02, 0x80, 'a', 'b', 'c'}},
        {"two equal bytes stay literal", bytesOf("aab"), {0x02, 0x80, 'a', 'a', 'b'}},
        {"literal, run, literal", bytesOf("abxxxxc"), {0x01, 0x80, 'a', 'b', 0x03, 0x00, 'x', 0x00, 0x80, 'c'}},
        {"40,000 equal bytes", Bytes(40000, 0), {0xFE, 0x7F, 0x00, 0x40, 0x1C, 0x00}},
        {"nothing", Bytes(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes packed = rlePack(c.raw);
        ASSERT_EQ(packed.size(), 8 + c.packedRecords.size());
        EXPECT_EQ(u32At(packed, 0), packed.size());
        EXPECT_EQ(u32At(packed, 4), c.raw.size());
        EXPECT_EQ(Bytes(packed.begin() + 8, packed.end()), c.packedRecords);
        Compressor comp;
        Bytes out(c.raw.size());
        EXPECT_EQ(comp.rleUnpack(packed.data(), packed.size(), out.data(), out.size()),
                  static_cast<int32_t>(c.raw.size()));
        EXPECT_EQ(out, c.raw);
    }
}

TEST(RunLength, LongLiteralsSplitAndMixedDataRoundTrips) {
    for (SampleShape shape : {SampleShape::Noise, SampleShape::SaveLike, SampleShape::Text}) {
        SCOPED_TRACE(support::sampleShapeName(shape));
        const Bytes raw = support::sampleBytes(shape, 100000, 8);
        const Bytes packed = rlePack(raw);
        ASSERT_GE(packed.size(), 8u);
        EXPECT_LE(packed.size(), Compressor::rlePackBound(100000));
        Compressor comp;
        Bytes out(raw.size());
        EXPECT_EQ(comp.rleUnpack(packed.data(), packed.size(), out.data(), out.size()), 100000);
        EXPECT_TRUE(out == raw);
    }
    // 70,000 bytes without three equal in a row: literal records of 32,767,
    // 32,767 and 4,466 bytes.
    Bytes cycle(70000);
    for (size_t i = 0; i < cycle.size(); ++i) cycle[i] = static_cast<uint8_t>(i % 251);
    const Bytes split = rlePack(cycle);
    ASSERT_EQ(split.size(), 8u + 70000 + 3 * 2);
    EXPECT_EQ(split[8] | split[9] << 8, 0x8000 | 32766);
    // The second record starts after the 8-byte header, one 2-byte count word and 32,767 literals;
    // the third lies the same distance further on.
    EXPECT_EQ(split[8 + 2 + 32767] | split[9 + 2 + 32767] << 8, 0x8000 | 32766);
    EXPECT_EQ(split[8 + 4 + 2 * 32767] | split[9 + 4 + 2 * 32767] << 8, 0x8000 | 4465);

    // The worst case: single literals between three-byte runs.
    Bytes worst;
    // 0xFF never equals i % 200, so no run grows beyond three. Four raw bytes become a 3-byte
    // literal record and a 3-byte run record, which makes 6,000 bytes of records from 4,000.
    for (int i = 0; i < 1000; ++i) {
        worst.push_back(0xFF);
        worst.insert(worst.end(), 3, static_cast<uint8_t>(i % 200));
    }
    const Bytes packed = rlePack(worst);
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(packed.size(), 8u + 1000 * 6);
    Compressor comp;
    Bytes small(16);
    EXPECT_EQ(comp.rlePack(worst.data(), small.data(), static_cast<uint32_t>(worst.size()), small.size()), 0u);
}

TEST(RunLength, HostileBlocksAreRefusedWithinTheirBuffers) {
    const Bytes raw = bytesOf("hello, hello, aaaaaaaaaa and more");
    const Bytes good = rlePack(raw);
    struct Case {
        const char* name;
        Bytes block;
        size_t capacity;
    };
    std::vector<Case> cases;
    Bytes b = good;
    // The text is 33 bytes long and the header now claims 30, so the last literal record would run
    // 3 bytes over.
    setU32(b, 4, static_cast<uint32_t>(raw.size() - 3));
    cases.push_back({"records longer than the raw size", b, raw.size()});
    b = good;
    setU32(b, 4, static_cast<uint32_t>(raw.size() + 5));
    // The capacity is raised along with the claimed size, which leaves the 5 missing bytes as the
    // only reason to refuse.
    cases.push_back({"records shorter than the raw size", b, raw.size() + 5});
    cases.push_back({"raw size above the capacity", good, raw.size() - 1});
    b.assign(good.begin(), good.end() - 1);
    cases.push_back({"block cut short", b, raw.size()});
    b = good;
    // The source still holds all its bytes, but the header ends the block two bytes inside the
    // last literal record.
    setU32(b, 0, static_cast<uint32_t>(good.size() - 2));
    cases.push_back({"packed size cuts a record", b, raw.size()});
    b = good;
    b.push_back(0);
    // The total size is corrected to include the extra byte; only the leftover after the last
    // record is wrong.
    setU32(b, 0, static_cast<uint32_t>(b.size()));
    cases.push_back({"bytes after the last record", b, raw.size()});
    b = good;
    setU32(b, 0, 4);
    cases.push_back({"packed size below the header", b, raw.size()});
    // The count word 0x7FFF asks for a run of 32,768 bytes where the header promises 5.
    cases.push_back({"a run past a small raw size", {11, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0x7F, 0x41}, 5});
    cases.push_back({"header only", {8, 0, 0, 0}, 16});
    b = good;
    // Read as a signed number this is -16, which would pass a signed comparison with the capacity
    // of 64.
    setU32(b, 4, 0xFFFFFFF0u);
    cases.push_back({"huge raw size", b, 64});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compressor comp;
        Bytes out(c.capacity + 32, 0xEE);
        // Failure has to be -1 because 0 is the correct result for a block packed from empty
        // input.
        EXPECT_EQ(comp.rleUnpack(c.block.data(), c.block.size(), out.data(), c.capacity), -1);
        for (size_t i = c.capacity; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << i;
    }
}

}  // namespace
