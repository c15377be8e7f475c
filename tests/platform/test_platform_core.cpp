/*
 * Checks the small parts the platform layer is built on: byte readers and writers, a zero-filled
 * buffer, the event queue and the clock. The readers share one rule: a field that runs past the
 * end gives zero and ok() stays false, so a caller can read several fields and test once. Event
 * source and clock are installed for the whole process, so their tests have to undo or scope what
 * they install.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/page_buffer.h"

namespace {

TEST(ByteReader, ReadsLittleEndianAndFailsPastTheEnd) {
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE};
    platform::ByteReader r(data, sizeof data);
    EXPECT_EQ(r.u32(), 0x04030201u);
    // FF FE is 0xFEFF in little-endian order, which is -257 as a signed value.
    EXPECT_EQ(r.i16(), static_cast<int16_t>(0xFEFF));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u8(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u32(), 0u);
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(r.bytes(out, 4));
    // A failed copy clears the output, so the 9 put there before must be gone.
    EXPECT_EQ(out[0], 0);
}

TEST(ByteReader, ShortFieldLeavesTheRestUnread) {
    const uint8_t data[] = {0xAA, 0xBB, 0xCC};
    platform::ByteReader r(data, sizeof data);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_FALSE(r.ok());
    // Three bytes are still unread, but after one failure the reader gives nothing more.
    EXPECT_EQ(r.view(1), nullptr);
    EXPECT_FALSE(r.seek(4));
}

// A load's buffer: zero bytes of the size asked for, kept through a move,
// cut to what a read filled, and a size the system cannot give refused
// with nothing held, so that the load reports it instead of writing
// through a null pointer.
TEST(PageBuffer, GivesZeroedBytesKeepsThemThroughAMoveAndRefusesTheImpossible) {
    platform::PageBuffer a;
    // Five bytes over three blocks of 4096, so the size must be kept exactly and not rounded up.
    ASSERT_TRUE(a.allocate(3 * 4096 + 5));
    ASSERT_NE(a.data(), nullptr);
    ASSERT_EQ(a.size(), 3u * 4096 + 5);
    bool allZero = true;
    for (size_t i = 0; i < a.size(); ++i) allZero &= a.data()[i] == 0;
    EXPECT_TRUE(allZero);
    // Marks the very last byte, to be found again after the move.
    a.data()[a.size() - 1] = 7;

    platform::PageBuffer b = std::move(a);
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.size(), 0u);
    ASSERT_EQ(b.size(), 3u * 4096 + 5);
    EXPECT_EQ(b.data()[b.size() - 1], 7);
    b.truncate(100);
    EXPECT_EQ(b.size(), 100u);
    b.truncate(200);
    EXPECT_EQ(b.size(), 100u) << "a cut never grows the contents";

    // No system can supply this much. The 100 bytes b held before are given up too.
    EXPECT_FALSE(b.allocate(SIZE_MAX - 4096));
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.size(), 0u);
    EXPECT_TRUE(b.allocate(0));
    EXPECT_EQ(b.size(), 0u);
}

TEST(BigEndianReader, TwoByteOperands) {
    const uint8_t data[] = {0x12, 0x34, 0x80};
    platform::BigEndianReader r(data, sizeof data);
    // 12 34 gives 0x1234, high byte first; the single 80 left is too short for a second value.
    EXPECT_EQ(r.u16(), 0x1234u);
    EXPECT_EQ(r.u16(), 0u);
    EXPECT_FALSE(r.ok());
}

TEST(ByteWriter, FixedTextIsPaddedAndPatchable) {
    platform::ByteWriter w;
    w.u32(0);
    w.fixedText("abc", 5);
    // Overwrites the four bytes reserved at the start without changing the size: 4 + 5 stays 9.
    // The lowest byte, EF, comes first.
    w.patchU32(0, 0xDEADBEEF);
    const auto& b = w.buffer();
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b[0], 0xEF);
    EXPECT_EQ(b[3], 0xDE);
    EXPECT_EQ(b[4], 'a');
    EXPECT_EQ(b[7], 0);
    EXPECT_EQ(b[8], 0);
}

// The writer grows ahead of its writes: what buffer() and size() give is
// exactly what was written, also across growth, a clear, a change made
// through buffer() and a copy.
TEST(ByteWriter, TheBufferHoldsExactlyWhatWasWrittenWhateverCameBetween) {
    platform::ByteWriter w;
    std::vector<uint8_t> expected;
    for (uint32_t i = 0; i < 3000; ++i) {
        w.u32(0x01020304u * i);
        // The expected bytes are made by shifting, independent of the writer. The product may
        // wrap, which is well defined for unsigned values.
        for (int k = 0; k < 4; ++k) expected.push_back(static_cast<uint8_t>((0x01020304u * i) >> (8 * k)));
        w.u8(static_cast<uint8_t>(i));
        expected.push_back(static_cast<uint8_t>(i));
        EXPECT_EQ(w.size(), expected.size());
    }
    w.zeros(7);
    expected.insert(expected.end(), 7, 0);
    EXPECT_EQ(w.buffer(), expected);

    w.buffer().clear();
    EXPECT_EQ(w.size(), 0u);
    w.u16(0xBEEF);
    w.i32(-2);
    EXPECT_EQ(w.buffer(), (std::vector<uint8_t>{0xEF, 0xBE, 0xFE, 0xFF, 0xFF, 0xFF}));

    // A change through the buffer is where the next write goes on.
    w.buffer().resize(3);
    w.buffer()[2] = 0x55;
    w.bytes("xy", 2);
    // The buffer is EF BE 55 x y here, and the patch replaces the last four bytes, right up to the
    // end.
    w.patchU32(1, 0x0A0B0C0D);
    EXPECT_EQ(w.buffer(), (std::vector<uint8_t>{0xEF, 0x0D, 0x0C, 0x0B, 0x0A}));

    // Writer and copy each get a different byte, which would show if they shared storage.
    platform::ByteWriter copy = w;
    copy.u8(9);
    w.u8(8);
    EXPECT_EQ(copy.buffer().back(), 9);
    EXPECT_EQ(w.buffer().back(), 8);
    EXPECT_EQ(w.size(), 6u);
    const platform::ByteWriter& constant = w;
    EXPECT_EQ(constant.buffer().size(), 6u);
}

TEST(Events, PostedEventsComeFirstAndScriptWaitsForEmptyPolls) {
    platform::ScriptedEventSource script;
    platform::Event move;
    move.kind = platform::EventKind::MouseMove;
    move.x = 5;
    script.add(move, 0);
    // The number is how many polls must come up empty first: 0 delivers at once, 2 gives the two
    // false polls below.
    script.addClose(2);
    platform::installEventSource(script.source());
    // Posted events come before the script, so leftovers from an earlier test would upset the
    // order.
    platform::clearPostedEvents();
    platform::postQuit();

    platform::Event e;
    ASSERT_TRUE(platform::pollEvent(&e));
    EXPECT_EQ(e.kind, platform::EventKind::Quit);
    ASSERT_TRUE(platform::pollEvent(&e));
    EXPECT_EQ(e.kind, platform::EventKind::MouseMove);
    EXPECT_EQ(e.x, 5);
    EXPECT_FALSE(platform::pollEvent(&e));
    EXPECT_FALSE(platform::pollEvent(&e));
    ASSERT_TRUE(platform::pollEvent(&e));
    EXPECT_EQ(e.kind, platform::EventKind::Close);
    EXPECT_TRUE(script.finished());
    // script ends with this test, so a source that does not depend on it takes its place.
    platform::installEventSource(platform::emptyEventSource());
}

TEST(Clock, FakeClockAdvancesPerRead) {
    platform::FakeClock clock;
    clock.ms = 10;
    clock.msStepPerRead = 3;
    clock.hour = 4;
    platform::ScopedClock scoped(clock.source());
    EXPECT_EQ(platform::nowMs(), 10u);
    // A read returns the time first and then steps it: 10, then 10 + 3.
    EXPECT_EQ(platform::nowMs(), 13u);
    EXPECT_EQ(platform::localHour(), 4);
    EXPECT_EQ(platform::counterFrequency(), 0u);
}

}  // namespace
