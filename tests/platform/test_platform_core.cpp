#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/events.h"

namespace {

TEST(ByteReader, ReadsLittleEndianAndFailsPastTheEnd) {
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE};
    platform::ByteReader r(data, sizeof data);
    EXPECT_EQ(r.u32(), 0x04030201u);
    EXPECT_EQ(r.i16(), static_cast<int16_t>(0xFEFF));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u8(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u32(), 0u);
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(r.bytes(out, 4));
    EXPECT_EQ(out[0], 0);
}

TEST(ByteReader, ShortFieldLeavesTheRestUnread) {
    const uint8_t data[] = {0xAA, 0xBB, 0xCC};
    platform::ByteReader r(data, sizeof data);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.view(1), nullptr);
    EXPECT_FALSE(r.seek(4));
}

TEST(BigEndianReader, TwoByteOperands) {
    const uint8_t data[] = {0x12, 0x34, 0x80};
    platform::BigEndianReader r(data, sizeof data);
    EXPECT_EQ(r.u16(), 0x1234u);
    EXPECT_EQ(r.u16(), 0u);
    EXPECT_FALSE(r.ok());
}

TEST(ByteWriter, FixedTextIsPaddedAndPatchable) {
    platform::ByteWriter w;
    w.u32(0);
    w.fixedText("abc", 5);
    w.patchU32(0, 0xDEADBEEF);
    const auto& b = w.buffer();
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b[0], 0xEF);
    EXPECT_EQ(b[3], 0xDE);
    EXPECT_EQ(b[4], 'a');
    EXPECT_EQ(b[7], 0);
    EXPECT_EQ(b[8], 0);
}

TEST(Events, PostedEventsComeFirstAndScriptWaitsForEmptyPolls) {
    platform::ScriptedEventSource script;
    platform::Event move;
    move.kind = platform::EventKind::MouseMove;
    move.x = 5;
    script.add(move, 0);
    script.addClose(2);
    platform::installEventSource(script.source());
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
    platform::installEventSource(platform::emptyEventSource());
}

TEST(Clock, FakeClockAdvancesPerRead) {
    platform::FakeClock clock;
    clock.ms = 10;
    clock.msStepPerRead = 3;
    clock.hour = 4;
    platform::ScopedClock scoped(clock.source());
    EXPECT_EQ(platform::nowMs(), 10u);
    EXPECT_EQ(platform::nowMs(), 13u);
    EXPECT_EQ(platform::localHour(), 4);
    EXPECT_EQ(platform::counterFrequency(), 0u);
}

}  // namespace
