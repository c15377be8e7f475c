/*
 * Checks the run-length image streams in two ways: a table of byte strings goes through
 * validateImageStream, which gives a verdict, and skipStreamLines is walked over hand-built
 * streams to see where it lands. A stream opens with a blank-line count, followed by control
 * bytes: 0xFE ends the image, 0xFF ends a line, bit 7 marks a skip and bit 6 a fill, and otherwise
 * a literal run follows. Bit 5 on a run ends its line as well. The encoding decides how many
 * payload bytes a run has, so both functions need it to tell payload from control bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/image_stream.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Two bytes a pixel in a literal, and one two-byte colour for a fill. The low five bits of the
// control byte hold the length less 1, so 0x5F fills 32 pixels.
constexpr StreamEncoding C16 = StreamEncoding::Colour16;
// One byte a pixel. Fills keep their length less 1 in the low four bits, because bit 4 marks a
// fill with index 0 that has no payload byte.
constexpr StreamEncoding P8 = StreamEncoding::Palette8;
// Literals take six bits a pixel, rounded up to whole bytes: 5 pixels are 30 bits, so 4 bytes.
// Fills work as in Palette8, with a whole byte for the index.
constexpr StreamEncoding P6 = StreamEncoding::Packed6;

struct StreamCase {
    const char* what;
    StreamEncoding encoding;
    Bytes bytes;
    // The most pixels a line may cover, skips included.
    int32_t width;
    StreamCheck expected;
};

class StreamValidation : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamValidation, ChecksBoundsWidthAndEnd) {
    const StreamCase& c = GetParam();
    // An empty vector may give a null data(), so the case without bytes also covers a null pointer
    // with size 0.
    EXPECT_EQ(validateImageStream(c.encoding, c.bytes.data(), c.bytes.size(), c.width), c.expected)
        << c.what << ": " << describeStreamCheck(validateImageStream(c.encoding, c.bytes.data(), c.bytes.size(), c.width));
}

// Each refused stream has a single defect, so the expected verdict does not depend on the order of
// the checks. The streams with a short payload, for instance, are given a width that their runs
// fit.
const StreamCase kStreams[] = {
    // Accepted.
    {"blank lines only", C16, {0x05, 0xFE}, 8, StreamCheck::Ok},
    {"empty lines", P8, {0x00, 0xFF, 0xFF, 0xFE}, 0, StreamCheck::Ok},
    {"a line exactly as wide as the image", P8, {0x00, 0x83, 0x03, 1, 2, 3, 4, 0xFE}, 8, StreamCheck::Ok},
    {"each line ends by 0xFF", P8, {0x00, 0x07, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0x87, 0xFE}, 8, StreamCheck::Ok},
    {"each line ends by bit 5", P8, {0x00, 0x27, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 9, 0xFE}, 8, StreamCheck::Ok},
    {"16-bit fill of 32", C16, {0x00, 0x5F, 0x34, 0x12, 0xFE}, 32, StreamCheck::Ok},
    {"palette fill of 16 (low four bits)", P8, {0x00, 0x4F, 7, 0xFE}, 16, StreamCheck::Ok},
    {"palette zero fill carries no index", P8, {0x00, 0x5F, 0xFE}, 16, StreamCheck::Ok},
    {"packed literal of 5 in 4 bytes", P6, {0x00, 0x04, 1, 2, 3, 4, 0xFE}, 5, StreamCheck::Ok},
    {"packed literal of 8 in 6 bytes", P6, {0x00, 0x07, 1, 2, 3, 4, 5, 6, 0xFE}, 8, StreamCheck::Ok},
    {"packed literal of 32 in 24 bytes", P6, [] {
         // 0x1F is a literal of 32 pixels, 32 * 6 / 8 = 24 bytes. They all look like the end byte;
         // counting one too many would swallow the real one.
         Bytes b = {0x00, 0x1F};
         b.insert(b.end(), 24, 0xFE);
         b.push_back(0xFE);
         return b;
     }(), 32, StreamCheck::Ok},
    {"0xFE inside a payload is a pixel", C16, {0x00, 0x01, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}, 2, StreamCheck::Ok},
    {"bytes after the end are ignored", C16, {0x00, 0xFE, 0x7F}, 1, StreamCheck::Ok},

    // Refused.
    {"no bytes", C16, {}, 8, StreamCheck::Empty},
    {"only the blank-line byte", C16, {0x00}, 8, StreamCheck::MissingEnd},
    {"lines without an end", P8, {0x00, 0x81, 0xFF, 0x00, 5}, 8, StreamCheck::MissingEnd},
    {"0xFE only inside a payload", C16, {0x00, 0x01, 0xFE, 0xFE, 0xFE, 0xFE}, 2, StreamCheck::MissingEnd},
    {"16-bit literal short of its pixels", C16, {0x00, 0x02, 1, 2, 3, 4, 5}, 8, StreamCheck::PayloadPastEnd},
    {"16-bit fill short of its colour", C16, {0x00, 0x40, 0x12}, 8, StreamCheck::PayloadPastEnd},
    {"palette fill without its index", P8, {0x00, 0x40}, 8, StreamCheck::PayloadPastEnd},
    {"palette literal short", P8, {0x00, 0x03, 1, 2, 3}, 8, StreamCheck::PayloadPastEnd},
    {"packed literal of 5 in 3 bytes", P6, {0x00, 0x04, 1, 2, 3}, 8, StreamCheck::PayloadPastEnd},
    {"packed literal of 8 in 5 bytes", P6, {0x00, 0x07, 1, 2, 3, 4, 5}, 8, StreamCheck::PayloadPastEnd},
    {"a skip past the width", C16, {0x00, 0x88, 0xFE}, 8, StreamCheck::LineTooWide},
    {"skips and runs past the width", P8, {0x00, 0x83, 0x04, 1, 2, 3, 4, 5, 0xFE}, 8, StreamCheck::LineTooWide},
    {"a run after a full line without a line end", P8, {0x00, 0x07, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 9, 0xFE}, 8,
     StreamCheck::LineTooWide},
    {"16-bit fill of 32 in 31", C16, {0x00, 0x5F, 0x34, 0x12, 0xFE}, 31, StreamCheck::LineTooWide},
    {"palette fill of 16 in 15", P8, {0x00, 0x5F, 0xFE}, 15, StreamCheck::LineTooWide},
    {"any pixel in a negative width", P8, {0x00, 0x80, 0xFE}, -1, StreamCheck::LineTooWide},
};

INSTANTIATE_TEST_SUITE_P(Table, StreamValidation, ::testing::ValuesIn(kStreams));

TEST(StreamWalk, SkippingLinesPassesEveryPayloadAndStopsAtTheEnd) {
    // Each line holds payload bytes that look like control bytes.
    const Bytes s = {0x00,
                     0x01, 0xFF, 0xFE, 0xFF, 0xFE,  // 16-bit literal 2 of 0xFEFF
                     0x60, 0xFE, 0xFF,              // fill of 1, ends the line
                     0x40, 0xFF, 0xFF, 0xFF,        // fill then the line end
                     0x81, 0xFF,                    // a skip then the line end
                     0xFE};
    // The walk starts at the first control byte, past the blank-line count.
    const uint8_t* start = s.data() + 1;
    EXPECT_EQ(skipStreamLines(C16, start, 0), start);
    EXPECT_EQ(skipStreamLines(C16, start, 1), s.data() + 9);
    EXPECT_EQ(skipStreamLines(C16, start, 2), s.data() + 13);
    EXPECT_EQ(skipStreamLines(C16, start, 3), s.data() + 15);
    // The fourth line would begin at the 0xFE, so there is no such line to skip.
    EXPECT_EQ(skipStreamLines(C16, start, 4), nullptr);

    // 0x50 is a zero fill without payload, 0x40 takes the first 0xFF as its index, and the second
    // 0xFF ends the line at offset 5.
    const Bytes p = {0x00, 0x50, 0x40, 0xFF, 0xFF, 0x04, 0xFE, 0xFE, 0xFE, 0xFE, 0xFF, 0xFE};
    EXPECT_EQ(skipStreamLines(P6, p.data() + 1, 1), p.data() + 5);
    EXPECT_EQ(skipStreamLines(P6, p.data() + 1, 2), p.data() + 11);
    // Read as 8-bit, the literal of 5 takes five bytes and swallows the 0xFF at offset 10, so the
    // 0xFE comes before the second line has ended.
    EXPECT_EQ(skipStreamLines(P8, p.data() + 1, 2), nullptr) << "the same bytes read as 8-bit indices";
}

// An image table that does not fit its bytes (a stale entry, a height larger
// than the stream's lines) must not walk the skip past the stream.
TEST(StreamWalk, SkippingStopsAtTheEndOfTheValidatedBytes) {
    const Bytes lines = {0x00, 0x60, 0x34, 0x12, 0x60, 0x34, 0x12};  // two lines, no 0xFE
    const uint8_t* start = lines.data() + 1;
    const uint8_t* end = lines.data() + lines.size();
    // Landing exactly on the end is a success, as the second line was complete; one line more
    // gives null.
    EXPECT_EQ(skipStreamLines(C16, start, 2, end), end);
    EXPECT_EQ(skipStreamLines(C16, start, 3, end), nullptr);
    EXPECT_EQ(skipStreamLines(C16, start, 1000, end), nullptr);

    const Bytes cut = {0x00, 0x03, 1, 2, 3};  // a literal of 4 pixels with 3 of its 8 bytes
    EXPECT_EQ(skipStreamLines(C16, cut.data() + 1, 1, cut.data() + cut.size()), nullptr);
    // As 8-bit indices the run needs 4 bytes and still has only 3.
    EXPECT_EQ(skipStreamLines(P8, cut.data() + 1, 1, cut.data() + cut.size()), nullptr);
    // 0x23 is 0x03 with bit 5 set, so the line is complete without a 0xFF.
    const Bytes whole = {0x00, 0x23, 1, 2, 3, 4};  // the same run of 8-bit indices, ending the line
    EXPECT_EQ(skipStreamLines(P8, whole.data() + 1, 1, whole.data() + whole.size()), whole.data() + whole.size());
}

}  // namespace
