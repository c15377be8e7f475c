/*
 * Tests platform::Video against clips generated in memory, whose every pixel can be computed again
 * from the frame number and position. A test opens a clip, moves through it with decodeFrame and
 * nextFrame or with gotoFrame, copies the frame into a Surface filled with a marker value, and
 * compares each pixel with the pattern, so both wrong colours and writes outside the picture show
 * up. Frame numbers start at 1. Timing runs on a fake clock set by hand, and sound is checked by
 * measuring the pitch and peak of a generated tone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/video.h"
#include "support/temp_dir.h"
#include "support/video_writer.h"

namespace {

using platform::Video;
using support::TestVideo;

// Fills a surface before a copy; a pixel that still holds it afterwards counts as not written.
constexpr uint16_t SENTINEL = 0x1234;

// A 16-bit target picture whose rows are longer than its width by extraPitch pixels, so that a
// copy which mixes up width and pitch, or runs past a row's end, leaves a trace. pitchPixels must
// stay declared before pixels, because members are initialised in that order and the size of
// pixels is computed from it.
struct Surface {
    int32_t width;
    int32_t height;
    int32_t pitchPixels;
    std::vector<uint16_t> pixels;

    Surface(int32_t w, int32_t h, int32_t extraPitch = 3)
        : width(w), height(h), pitchPixels(w + extraPitch),
          pixels(static_cast<size_t>(pitchPixels) * static_cast<size_t>(h), SENTINEL) {}
    // Does not check the range; x may run up to pitchPixels - 1, which is how showsFrame reads the
    // padding.
    uint16_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * pitchPixels + x)]; }
    bool copy(const Video& video, int32_t x, int32_t y, uint32_t layout) {
        // copyFrame takes the pitch in bytes, hence two for each pixel.
        return video.copyFrame(pixels.data(), pitchPixels * 2, width, height, x, y, layout);
    }
};

// The 1555 value has its top bit set without a look at alpha, so it fits opaque pixels only; the
// alpha test works out its own values.
uint16_t expected(const TestVideo& clip, uint32_t layout, int32_t frame, int32_t x, int32_t y) {
    switch (layout) {
    case platform::VIDEO_PIXELS_565: return support::testVideoPixel565(clip, frame, x, y);
    case platform::VIDEO_PIXELS_1555: return static_cast<uint16_t>(support::testVideoPixel555(clip, frame, x, y) | 0x8000);
    default: return support::testVideoPixel555(clip, frame, x, y);
    }
}

// Every pixel of the block at (x, y) is frame n of the pattern, and every
// pixel around it is untouched.
::testing::AssertionResult showsFrame(const Surface& s, const TestVideo& clip, uint32_t layout, int32_t frame,
                                      int32_t x, int32_t y) {
    for (int32_t sy = 0; sy < s.height; ++sy) {
        for (int32_t sx = 0; sx < s.width; ++sx) {
            // Surface position to clip position. The far-off places in the clipping test still fit
            // 32 bits here: 11 + 2,000,000,000 is below 2,147,483,647.
            int32_t vx = sx - x;
            int32_t vy = sy - y;
            bool inside = vx >= 0 && vy >= 0 && vx < clip.width && vy < clip.height;
            uint16_t want = inside ? expected(clip, layout, frame, vx, vy) : SENTINEL;
            if (s.at(sx, sy) != want) {
                return ::testing::AssertionFailure() << "pixel (" << sx << ", " << sy << ") is " << std::hex
                                                     << s.at(sx, sy) << ", expected " << want << std::dec
                                                     << " (frame " << frame << ")";
            }
        }
    }
    // The columns between width and pitch belong to no visible pixel, so they must keep the marker
    // wherever the block lies.
    for (int32_t sy = 0; sy < s.height; ++sy)
        for (int32_t sx = s.width; sx < s.pitchPixels; ++sx)
            if (s.at(sx, sy) != SENTINEL) return ::testing::AssertionFailure() << "wrote into the pitch padding";
    return ::testing::AssertionSuccess();
}

// Builds a mono 16-bit PCM file by hand, a proper media file without a picture. The RIFF size
// counts what follows the first 8 bytes: 4 for "WAVE", 24 for the format chunk, 8 for the data
// chunk's header, together 36, plus 2 for each sample. For 22,050 samples that is 44,136.
std::vector<uint8_t> wavFile(int32_t rate, int32_t samples) {
    platform::ByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(static_cast<uint32_t>(36 + samples * 2));
    w.bytes("WAVEfmt ", 8);
    w.u32(16);
    w.u16(1);
    w.u16(1);
    w.u32(static_cast<uint32_t>(rate));
    w.u32(static_cast<uint32_t>(rate * 2));
    w.u16(2);
    w.u16(16);
    w.bytes("data", 4);
    w.u32(static_cast<uint32_t>(samples * 2));
    for (int32_t i = 0; i < samples; ++i) w.i16(static_cast<int16_t>((i % 50) * 100));
    return w.buffer();
}

class VideoTest : public ::testing::Test {
protected:
    // Declared before the guard that uses it, so that the guard is destroyed first.
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
};

struct OpenCase {
    const char* name;
    std::string container;
    std::string codec;
    uint32_t flags;
    bool fromFile;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class VideoOpenTest : public VideoTest, public ::testing::WithParamInterface<OpenCase> {};

// Containers that store their frame count (AVI, QuickTime) and ones that
// are counted (Matroska, NUT), from a file, preloaded and from memory.
TEST_P(VideoOpenTest, ReportsSizeFramesAndRateAndShowsEachFrameInBothPixelFormats) {
    const OpenCase& c = GetParam();
    TestVideo clip;
    clip.width = 20;
    clip.height = 12;
    clip.frames = 5;
    clip.framesPerSecond = 12;
    clip.container = c.container;
    clip.codec = c.codec;
    std::vector<uint8_t> bytes = support::makeTestVideo(clip);
    ASSERT_FALSE(bytes.empty());

    // Declared before the video, so the folder outlives the open file inside it.
    support::TempDir dir;
    Video video;
    if (c.fromFile) {
        ASSERT_TRUE(dir.write("clip.vid", bytes));
        ASSERT_TRUE(video.open(dir.file("clip.vid"), c.flags));
    } else {
        ASSERT_TRUE(video.openMemory(bytes.data(), bytes.size(), c.flags));
    }
    EXPECT_EQ(video.width(), 20);
    EXPECT_EQ(video.height(), 12);
    EXPECT_EQ(video.frameCount(), 5);
    // Only the quotient is compared, because a container may store the rate as another pair, such
    // as 24/2 for 12/1.
    EXPECT_EQ(video.frameRateNumerator() / video.frameRateDenominator(), 12);
    // The number is already 1 before anything has been decoded.
    EXPECT_EQ(video.frameNumber(), 1);
    EXPECT_FALSE(video.hasSound());

    // decodeFrame leaves the frame number as it is and nextFrame moves it on, so one decoded frame
    // can be copied several times, here once in each layout. The 20 x 12 clip at (7, 3) covers
    // columns 7 to 26 and rows 3 to 14 of the 30 x 16 surface, which leaves marker pixels on all
    // four sides to check.
    for (int32_t n = 1; n <= 5; ++n) {
        ASSERT_TRUE(video.decodeFrame());
        EXPECT_EQ(video.frameNumber(), n);
        for (uint32_t layout : {platform::VIDEO_PIXELS_555, platform::VIDEO_PIXELS_565, platform::VIDEO_PIXELS_1555}) {
            Surface s(30, 16);
            ASSERT_TRUE(s.copy(video, 7, 3, layout));
            EXPECT_TRUE(showsFrame(s, clip, layout, n, 7, 3)) << "layout " << std::hex << layout;
        }
        video.nextFrame();
    }
    // After the last frame the video starts again.
    EXPECT_EQ(video.frameNumber(), 1);
    ASSERT_TRUE(video.decodeFrame());
    Surface s(20, 12, 0);
    ASSERT_TRUE(s.copy(video, 0, 0, platform::VIDEO_PIXELS_565));
    EXPECT_TRUE(showsFrame(s, clip, platform::VIDEO_PIXELS_565, 1, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoOpenTest,
                         ::testing::Values(OpenCase{"MatroskaFile", "matroska", "ffv1", 0, true},
                                           OpenCase{"MatroskaPreloaded", "matroska", "ffv1", platform::VIDEO_PRELOAD, true},
                                           OpenCase{"AviMemory", "avi", "ffv1", 0, false},
                                           OpenCase{"NutFile", "nut", "ffv1", 0, true},
                                           OpenCase{"QuickTimeMemory", "mov", "ffv1", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, GotoFrameGoesBackAndForthAndClamps) {
    TestVideo clip;
    clip.frames = 7;
    std::vector<uint8_t> bytes = support::makeTestVideo(clip);
    Video video;
    ASSERT_TRUE(video.openMemory(bytes.data(), bytes.size(), 0));
    struct Step {
        int32_t asked;
        int32_t shown;
    };
    // Covers forward, backward and repeated jumps. Numbers outside 1 to 7 are held to the nearest
    // end: 0 and -4 show frame 1, and 99 shows frame 7. No decodeFrame follows, so gotoFrame
    // itself has to leave the frame ready to copy.
    for (Step step : {Step{5, 5}, Step{2, 2}, Step{2, 2}, Step{7, 7}, Step{0, 1}, Step{99, 7}, Step{-4, 1}, Step{6, 6}}) {
        ASSERT_TRUE(video.gotoFrame(step.asked));
        EXPECT_EQ(video.frameNumber(), step.shown);
        Surface s(clip.width, clip.height, 0);
        ASSERT_TRUE(s.copy(video, 0, 0, platform::VIDEO_PIXELS_555));
        EXPECT_TRUE(showsFrame(s, clip, platform::VIDEO_PIXELS_555, step.shown, 0, 0)) << "goto " << step.asked;
    }
}

TEST_F(VideoTest, CopyIsCutToTheSurfaceOnEverySide) {
    TestVideo clip;
    clip.width = 16;
    clip.height = 10;
    clip.frames = 1;
    std::vector<uint8_t> bytes = support::makeTestVideo(clip);
    Video video;
    // The copies below come straight after the open, so the first frame must be available without
    // a call of decodeFrame.
    ASSERT_TRUE(video.openMemory(bytes.data(), bytes.size(), 0));
    struct Place {
        int32_t x;
        int32_t y;
        bool anything;
    };
    // Over each edge and corner of a 12 x 8 surface, bigger than it, and
    // wholly outside it.
    for (Place p : {Place{-5, -3, true}, Place{4, 2, true}, Place{-2, 5, true}, Place{8, -6, true},
                    Place{-16, 0, false}, Place{12, 0, false}, Place{0, 8, false}, Place{0, -10, false},
                    Place{-2000000000, -2000000000, false}, Place{2000000000, 0, false}}) {
        Surface s(12, 8);
        EXPECT_EQ(s.copy(video, p.x, p.y, platform::VIDEO_PIXELS_565), p.anything) << p.x << "," << p.y;
        EXPECT_TRUE(showsFrame(s, clip, platform::VIDEO_PIXELS_565, 1, p.x, p.y)) << p.x << "," << p.y;
    }
    // A pitch too small for the width, a null surface, an unknown layout.
    Surface s(12, 8);
    // 12 pixels need 24 bytes a row, so 22 is refused.
    EXPECT_FALSE(video.copyFrame(s.pixels.data(), 22, 12, 8, 0, 0, platform::VIDEO_PIXELS_555));
    EXPECT_FALSE(video.copyFrame(nullptr, 24, 12, 8, 0, 0, platform::VIDEO_PIXELS_555));
    EXPECT_FALSE(video.copyFrame(s.pixels.data(), 24, 12, 8, 0, 0, 0x888));
    // At (100, 100) the block lies off the surface, so this call demands that every pixel still
    // holds the marker.
    EXPECT_TRUE(showsFrame(s, clip, platform::VIDEO_PIXELS_555, 1, 100, 100));
}

TEST_F(VideoTest, AlphaPlaneMarksAndSkipsTransparentPixelsOnlyWhenAskedFor) {
    TestVideo clip;
    clip.alpha = true;
    clip.frames = 2;
    std::vector<uint8_t> bytes = support::makeTestVideo(clip);
    for (bool keep : {true, false}) {
        Video video;
        ASSERT_TRUE(video.openMemory(bytes.data(), bytes.size(), keep ? platform::VIDEO_ALPHA : 0));
        EXPECT_EQ(video.hasAlpha(), keep);
        ASSERT_TRUE(video.gotoFrame(2));
        Surface marked(clip.width, clip.height, 0);
        Surface skipped(clip.width, clip.height, 0);
        ASSERT_TRUE(marked.copy(video, 0, 0, platform::VIDEO_PIXELS_1555));
        // With the skip flag a transparent pixel keeps what the surface held, while the 1555 copy
        // above writes its colour and leaves the top bit clear.
        ASSERT_TRUE(skipped.copy(video, 0, 0, platform::VIDEO_PIXELS_565 | platform::VIDEO_COPY_SKIP_TRANSPARENT));
        int transparent = 0;
        for (int32_t y = 0; y < clip.height; ++y) {
            for (int32_t x = 0; x < clip.width; ++x) {
                // The top 8 bits of the pattern's colour are its alpha. When the clip is opened
                // without VIDEO_ALPHA, all pixels count as opaque, whatever the file holds.
                bool opaque = !keep || (support::testVideoColour(clip, 2, x, y) >> 24) != 0;
                transparent += opaque ? 0 : 1;
                uint16_t colour555 = support::testVideoPixel555(clip, 2, x, y);
                EXPECT_EQ(marked.at(x, y), opaque ? (colour555 | 0x8000) : colour555) << x << "," << y;
                EXPECT_EQ(skipped.at(x, y), opaque ? support::testVideoPixel565(clip, 2, x, y) : SENTINEL);
            }
        }
        // Makes sure that the pattern has transparent pixels at all; without them the comparisons
        // above would prove nothing about skipping.
        EXPECT_EQ(transparent > 0, keep);
    }
}

TEST_F(VideoTest, YuvCodedFramesComeBackClose) {
    TestVideo clip;
    clip.yuv = true;
    clip.width = 32;
    clip.height = 32;
    clip.frames = 3;
    for (const char* codec : {"ffv1", "mpeg4"}) {
        clip.codec = codec;
        std::vector<uint8_t> bytes = support::makeTestVideo(clip);
        Video video;
        ASSERT_TRUE(video.openMemory(bytes.data(), bytes.size(), 0)) << codec;
        ASSERT_TRUE(video.gotoFrame(3));
        Surface s(32, 32, 0);
        ASSERT_TRUE(s.copy(video, 0, 0, platform::VIDEO_PIXELS_565));
        // Chroma is shared by 2 x 2 pixels and the codec may be lossy: compare
        // the average of each channel over 4 x 4 blocks.
        double worst = 0;
        for (int32_t by = 0; by < 32; by += 4) {
            for (int32_t bx = 0; bx < 32; bx += 4) {
                double got[3] = {0, 0, 0}, want[3] = {0, 0, 0};
                for (int32_t y = by; y < by + 4; ++y) {
                    for (int32_t x = bx; x < bx + 4; ++x) {
                        uint16_t p = s.at(x, y);
                        uint16_t q = support::testVideoPixel565(clip, 3, x, y);
                        // Unpacks 565: red is the top 5 bits, green the middle 6, blue the low 5.
                        // The factors 8, 4 and 8 bring the three to a common scale of about 0 to
                        // 250.
                        got[0] += (p >> 11) * 8.0, got[1] += ((p >> 5) & 63) * 4.0, got[2] += (p & 31) * 8.0;
                        want[0] += (q >> 11) * 8.0, want[1] += ((q >> 5) & 63) * 4.0, want[2] += (q & 31) * 8.0;
                    }
                }
                // The sums cover 16 pixels, so the division by 16 gives the difference of the
                // averages; the largest over all blocks and channels is kept.
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - want[c]) / 16.0);
            }
        }
        // On this scale 24 is three steps of a 5-bit channel.
        EXPECT_LT(worst, 24.0) << codec;
    }
}

TEST_F(VideoTest, FramesComeDueAtTheFrameRateAndPauseHoldsThem) {
    TestVideo clip;
    clip.frames = 10;
    clip.framesPerSecond = 15;  // 66.67 ms a frame
    std::vector<uint8_t> bytes = support::makeTestVideo(clip);
    clock.ms = 1000;
    Video video;
    ASSERT_TRUE(video.openMemory(bytes.data(), bytes.size(), 0));
    // The first frame is due at the moment of the open, at 1000.
    EXPECT_TRUE(video.frameDue());
    video.decodeFrame();
    video.nextFrame();

    // Frame k is due 1000 * (k - 1) / 15 ms after the open, rounded up,
    // without drift.
    clock.ms = 1066;
    EXPECT_FALSE(video.frameDue());
    clock.ms = 1067;
    EXPECT_TRUE(video.frameDue());
    video.decodeFrame();
    video.nextFrame();
    clock.ms = 1133;
    EXPECT_FALSE(video.frameDue());
    clock.ms = 1134;
    EXPECT_TRUE(video.frameDue());
    video.decodeFrame();
    video.nextFrame();
    EXPECT_EQ(video.frameNumber(), 4);

    // Paused for 500 ms: nothing is due, and afterwards the schedule has
    // moved on by the time it was paused.
    clock.ms = 1150;
    video.pause(true);
    EXPECT_TRUE(video.paused());
    clock.ms = 1650;
    EXPECT_FALSE(video.frameDue());
    video.pause(false);
    // Frame 4 was due at 1200; the pause from 1150 to 1650 moves it by 500 to 1700.
    clock.ms = 1699;
    EXPECT_FALSE(video.frameDue());
    clock.ms = 1700;
    EXPECT_TRUE(video.frameDue());
    video.decodeFrame();
    video.nextFrame();

    // A long stall does not make every missed frame due in a burst.
    clock.ms = 9000;
    EXPECT_TRUE(video.frameDue());
    video.decodeFrame();
    video.nextFrame();
    // By the old schedule frame 6 was due at about 1834 and would be shown at once. The schedule
    // starts afresh from 9000 when a frame is this late, which puts the next one at 9067.
    EXPECT_FALSE(video.frameDue());
    clock.ms = 9067;
    EXPECT_TRUE(video.frameDue());
}

// Frequency of a tone from its upward zero crossings, and its peak.
void measureTone(const std::vector<int16_t>& stereo, size_t frames, int32_t rate, double* hz, int* peak) {
    int crossings = 0;
    size_t first = 0, last = 0;
    *peak = 0;
    for (size_t i = 1; i < frames; ++i) {
        int16_t a = stereo[(i - 1) * 2];
        int16_t b = stereo[i * 2];
        *peak = std::max(*peak, std::abs(static_cast<int>(b)));
        EXPECT_EQ(stereo[i * 2], stereo[i * 2 + 1]) << "mono is the same on both sides";
        if (a < 0 && b >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    *hz = crossings > 1 ? (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first) : 0;
}

TEST_F(VideoTest, SoundIsResampledToStereoAtTheMixerRateWithVolumeAndPause) {
    TestVideo clip;
    clip.frames = 10;
    clip.framesPerSecond = 10;
    clip.soundRate = 22050;
    clip.toneHz = 1000;
    clip.toneAmplitude = 8000;
    std::vector<uint8_t> bytes = support::makeTestVideo(clip);
    Video video;
    ASSERT_TRUE(video.openMemory(bytes.data(), bytes.size(), 0));
    ASSERT_TRUE(video.hasSound());
    // The clip's sound is stored at 22,050 Hz; soundRate reports the rate after resampling.
    EXPECT_EQ(video.soundRate(), 44100);
    // Sound is queued as the frames are decoded. The last nextFrame wraps round to frame 1, and
    // the upper bound below shows that no sound of a second round has been added.
    for (int32_t n = 1; n <= 10; ++n) {
        video.decodeFrame();
        video.nextFrame();
    }
    // The whole second of sound at 44,100 Hz, also what follows the last
    // frame in the file (the resampler keeps back a few samples).
    size_t queued = video.soundQueued();
    EXPECT_GT(queued, 44000u);
    EXPECT_LE(queued, 44100u);

    // readSound counts stereo frames, not single values: 8,820 frames are 0.2 seconds and need
    // twice as many 16-bit values.
    std::vector<int16_t> out(8820 * 2);
    ASSERT_EQ(video.readSound(out.data(), 8820), 8820u);
    double hz = 0;
    int peak = 0;
    measureTone(out, 8820, 44100, &hz, &peak);
    EXPECT_NEAR(hz, 1000.0, 5.0);
    EXPECT_NEAR(peak, 8000, 300);

    // All the sound read next was queued before this call, so the volume has to act on samples
    // that are already waiting: a quarter of 8,000 is 2,000.
    video.setVolume(platform::VIDEO_FULL_VOLUME / 4);
    ASSERT_EQ(video.readSound(out.data(), 8820), 8820u);
    measureTone(out, 8820, 44100, &hz, &peak);
    EXPECT_NEAR(peak, 2000, 100);

    video.pause(true);
    // A paused video hands out nothing, but it keeps its queue, as the read after the pause shows.
    EXPECT_EQ(video.readSound(out.data(), 100), 0u);
    video.pause(false);
    EXPECT_EQ(video.readSound(out.data(), 100), 100u);

    // Going to another frame drops what was queued.
    video.gotoFrame(3);
    EXPECT_EQ(video.soundQueued(), 0u);

    Video silent;
    ASSERT_TRUE(silent.openMemory(bytes.data(), bytes.size(), platform::VIDEO_NO_SOUND));
    EXPECT_FALSE(silent.hasSound());
    EXPECT_EQ(silent.readSound(out.data(), 100), 0u);
}

TEST_F(VideoTest, MissingAndNonVideoFilesFailTheOpen) {
    support::TempDir dir;
    ASSERT_TRUE(dir.write("notes.txt", std::string("This is not a video.\n")));
    ASSERT_TRUE(dir.write("empty.bik", std::vector<uint8_t>{}));
    // A readable media file with sound but no picture must fail the open as well.
    ASSERT_TRUE(dir.write("tone.wav", wavFile(22050, 22050)));
    // Writing a file below it makes "folder.bik" a directory, so the open meets a path that exists
    // but is no file.
    ASSERT_TRUE(dir.write("folder.bik/inside", std::string("x")));
    for (const char* name : {"missing.bik", "notes.txt", "empty.bik", "tone.wav", "folder.bik"}) {
        for (uint32_t flags : {0u, platform::VIDEO_PRELOAD}) {
            Video video;
            EXPECT_FALSE(video.open(dir.file(name), flags)) << name;
            EXPECT_FALSE(video.isOpen());
            EXPECT_EQ(video.frameCount(), 0);
            EXPECT_FALSE(video.decodeFrame());
            EXPECT_FALSE(video.frameDue());
            // A 1 x 1 surface with a pitch of 2 bytes is a correct target, so the refusal can only
            // come from the video not being open.
            uint16_t pixel = SENTINEL;
            EXPECT_FALSE(video.copyFrame(&pixel, 2, 1, 1, 0, 0, platform::VIDEO_PIXELS_565));
        }
    }
}

TEST_F(VideoTest, TruncatedFilesFailTheOpenOrEndWhereTheirFramesEnd) {
    TestVideo clip;
    clip.frames = 8;
    clip.soundRate = 8000;
    int endedEarly = 0;  // opened with the whole file's frame count, ended before it
    for (const char* container : {"avi", "matroska", "mov"}) {
        clip.container = container;
        std::vector<uint8_t> whole = support::makeTestVideo(clip);
        ASSERT_FALSE(whole.empty());
        Video reference;
        ASSERT_TRUE(reference.openMemory(whole.data(), whole.size(), 0));
        for (size_t cut : {size_t{0}, size_t{4}, size_t{64}, size_t{300}, whole.size() / 3, whole.size() / 2,
                           whole.size() - 1}) {
            Video video;
            // Refusing a cut file is a correct outcome; the checks below apply to those that open.
            if (!video.openMemory(whole.data(), cut, 0)) continue;
            int32_t announced = video.frameCount();
            // What opens plays to its own end, which is no later than the
            // whole file's, and shows real frames on the way.
            int32_t shown = 0;
            // The limit of 20 steps is well above the clip's 8 frames and keeps a video that never
            // reaches its end from hanging the test.
            for (int32_t step = 0; step < 20 && video.isOpen(); ++step) {
                video.decodeFrame();
                ++shown;
                Surface s(clip.width, clip.height, 0);
                if (s.copy(video, 0, 0, platform::VIDEO_PIXELS_555)) {
                    EXPECT_TRUE(showsFrame(s, clip, platform::VIDEO_PIXELS_555, video.frameNumber(), 0, 0))
                        << container << " cut " << cut;
                }
                // frameCount is read again in each round because it can drop below the announced
                // number once decoding meets the end of the data. The loop stops before nextFrame,
                // which would wrap to frame 1 and hide where the video ended.
                if (video.frameNumber() == video.frameCount()) break;
                video.nextFrame();
            }
            EXPECT_LE(video.frameCount(), 8) << container << " cut " << cut;
            EXPECT_EQ(video.frameNumber(), video.frameCount()) << container << " cut " << cut;
            EXPECT_LE(shown, 8);
            if (video.frameCount() < announced) ++endedEarly;
        }
        // A file cut inside its header is no video.
        Video header;
        EXPECT_FALSE(header.openMemory(whole.data(), 64, 0)) << container;
    }
    // At least one cut must take the path where the count shrinks during play; otherwise the loop
    // above could pass without ever testing it.
    EXPECT_GT(endedEarly, 0);
}

TEST(VideoDecoders, ThisBuildReadsBinkFiles) { EXPECT_TRUE(platform::videoDecodersForBinkAvailable()); }

}  // namespace
