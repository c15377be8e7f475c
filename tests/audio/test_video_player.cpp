/*
 * Plays small generated films through the video player on a fake clock and reads the pixels back
 * from the display surfaces. Each film frame has its own pattern, so comparing a block of pixels
 * with the pattern tells which frame was drawn. A typical test opens a channel, calls update with
 * a pass number, checks the surface and the channel's state, and then moves the clock by a frame
 * time. The sound tests also start the sound system and pull the mix themselves, or from a second
 * thread, to measure what the videos play. The player, display and sound system are globals, so
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/files.h"
#include "platform/timer.h"
#include "screens/front_end_flags.h"
#include "support/game_reset.h"
#include "support/sound_writers.h"
#include "support/temp_dir.h"
#include "support/video_writer.h"

namespace {

using support::TestVideo;

// The frames are small enough to compare pixel by pixel, and advance(100) is one frame's time. A
// film of n frames therefore runs for n x 100 ms.
TestVideo smallFilm(int32_t frames = 3) {
    TestVideo clip;
    clip.width = 16;
    clip.height = 12;
    clip.frames = frames;
    clip.framesPerSecond = 10;  // a frame every 100 ms
    return clip;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        platform::setDataRoot(data.path());
        platform::setUserRoot(user.path());
        clock.ms = 5000;
    }
    // The videos go first, then the display they draw on. The null backend is installed because
    // the recording one belongs to this fixture and is destroyed with it, while the global display
    // lives on.
    void TearDown() override {
        gVideoPlayer.reset();
        gDisplay.shutdown();
        gDisplay.installBackend(platform::nullDisplayBackend());
        support::resetGame();
    }

    // The display takes its pixel format from the backend's green mask, so the mask and the size
    // must be set before create(). A failed ASSERT leaves only this helper, not the test that
    // called it.
    void startDisplay(uint32_t pixelFormat, uint32_t size = DISPLAY_800X600) {
        backend.greenMask = pixelFormat == platform::PIXELS_565 ? platform::GREEN_MASK_565 : platform::GREEN_MASK_555;
        gDisplay.installBackend(backend.backend());
        gDisplay.displaySize = size;
        ASSERT_TRUE(gDisplay.create("test", 0));
        ASSERT_EQ(gDisplay.pixelFormat, pixelFormat);
    }
    void addFilm(const std::string& relative, const TestVideo& clip) {
        std::vector<uint8_t> bytes = support::makeTestVideo(clip);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(data.write(relative, bytes));
    }
    void advance(uint32_t ms) { clock.ms += ms; }

    // Target 0 is the display surface and any other value is the back buffer. Both pointers are
    // read afresh on each call, so the display must have been created first.
    static uint16_t* surface(int32_t target) { return target != 0 ? gDisplay.backBufferPixels : gDisplay.displayPixels; }
    // The display's pitch is in bytes and is halved to count 16-bit pixels, while the back
    // buffer's width is used as a pixel count directly.
    static int32_t pitch(int32_t target) { return target != 0 ? BACK_BUFFER_WIDTH : gDisplay.pitch / 2; }
    // There is no bounds check, so callers must keep x and y within the surface.
    static uint16_t& at(int32_t target, int32_t x, int32_t y) { return surface(target)[y * pitch(target) + x]; }
    static uint16_t colour(const TestVideo& clip, int32_t frame, int32_t x, int32_t y) {
        return gDisplay.pixelFormat == platform::PIXELS_565 ? support::testVideoPixel565(clip, frame, x, y)
                                                            : support::testVideoPixel555(clip, frame, x, y);
    }
    // The frame of the pattern the block at (x, y) shows, 0 when none.
    static int32_t shownFrame(const TestVideo& clip, int32_t target, int32_t x, int32_t y) {
        // Frames are numbered from 1, which leaves 0 free to mean that no frame matches. Every
        // pixel of the block has to agree, so a partly drawn or shifted frame gives 0 as well.
        for (int32_t n = 1; n <= clip.frames; ++n) {
            bool all = true;
            for (int32_t vy = 0; vy < clip.height && all; ++vy)
                for (int32_t vx = 0; vx < clip.width && all; ++vx) all = at(target, x + vx, y + vy) == colour(clip, n, vx, vy);
            if (all) return n;
        }
        return 0;
    }
    // Blanks the block so that whatever is found there later was drawn by a later pass and is not
    // left over from an earlier one.
    static void clearBlock(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h) {
        for (int32_t yy = y; yy < y + h; ++yy)
            for (int32_t xx = x; xx < x + w; ++xx) at(target, xx, yy) = 0;
    }

    // The clock must stay declared before the scoped override that uses it: members are built in
    // this order and destroyed in reverse, so the override goes away while the clock still exists.
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock.source()};
    support::TempDir data;
    support::TempDir user;
    platform::RecordingDisplayBackend backend;
};

// One combination of pixel format, target surface (0 display, 1 back buffer) and way of opening,
// where alpha chooses openAlpha() over open().
struct DrawCase {
    const char* name;
    uint32_t pixelFormat;
    int32_t target;
    bool alpha;
};

// GoogleTest finds this by name and prints the case's name in failure messages instead of the
// bytes of the struct.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class VideoPlayerDrawTest : public VideoPlayerTest, public ::testing::WithParamInterface<DrawCase> {};

// Each frame appears at the channel's position in its target, one frame
// per frame time, redrawn in every pass in between.
TEST_P(VideoPlayerDrawTest, ShowsFrameNAtTheChannelPosition) {
    const DrawCase& c = GetParam();
    startDisplay(c.pixelFormat);
    TestVideo clip = smallFilm(4);
    addFilm("binks/film.bik", clip);
    bool opened = c.alpha ? gVideoPlayer.openAlpha(2, "film.bik", VIDEO_END_HOLD, c.target, 37, 21, 1)
                          : gVideoPlayer.open(2, "film.bik", VIDEO_END_HOLD, c.target, 37, 21, 1);
    ASSERT_TRUE(opened);
    // Each frame gets two passes. The first comes when the frame falls due and the second 50 ms
    // later, halfway through its time. The block is blanked between them, so the second match
    // proves a redraw.
    for (int32_t n = 1; n <= 4; ++n) {
        gVideoPlayer.update(1);
        EXPECT_EQ(shownFrame(clip, c.target, 37, 21), n);
        // Nothing around the block was touched.
        EXPECT_EQ(at(c.target, 36, 21), 0);
        EXPECT_EQ(at(c.target, 37 + 16, 21), 0);
        EXPECT_EQ(at(c.target, 37, 20), 0);
        EXPECT_EQ(at(c.target, 37, 21 + 12), 0);
        advance(50);
        clearBlock(c.target, 37, 21, 16, 12);
        gVideoPlayer.update(1);
        EXPECT_EQ(shownFrame(clip, c.target, 37, 21), n) << "redrawn while the next frame is not due";
        advance(50);
    }
    // Moved while playing: the held frame follows.
    gVideoPlayer.setChannelPosition(2, 90, 60);
    // The film's time has run out by now, but the hold mode keeps frame 4 on the channel, and the
    // new position applies from the next pass.
    gVideoPlayer.update(1);
    EXPECT_EQ(shownFrame(clip, c.target, 90, 60), 4);
}

INSTANTIATE_TEST_SUITE_P(
    FormatsAndTargets, VideoPlayerDrawTest,
    ::testing::Values(DrawCase{"Display565", platform::PIXELS_565, 0, false},
                      DrawCase{"Display555", platform::PIXELS_555, 0, false},
                      DrawCase{"BackBuffer565", platform::PIXELS_565, 1, false},
                      DrawCase{"BackBuffer555", platform::PIXELS_555, 1, false},
                      DrawCase{"AlphaDisplay565", platform::PIXELS_565, 0, true},
                      DrawCase{"AlphaBackBuffer555", platform::PIXELS_555, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One end mode with the results expected from it. The two lists run in step, one entry per pass,
// so they must have the same length.
struct EndCase {
    const char* name;
    int32_t endMode;
    int32_t loopsLeft;
    // Per pass, one frame time apart: the frame shown (0 nothing, the
    // channel closed) and whether the channel reported its end.
    std::vector<int32_t> shown;
    std::vector<int32_t> finished;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class VideoPlayerEndTest : public VideoPlayerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(VideoPlayerEndTest, EndModes) {
    const EndCase& c = GetParam();
    startDisplay(platform::PIXELS_565);
    TestVideo clip = smallFilm(3);
    addFilm("binks/film.bik", clip);
    ASSERT_TRUE(gVideoPlayer.open(0, "film.bik", c.endMode, 0, 10, 10, 1));
    // Set after opening because open() clears the count.
    gVideoPlayer.channels[0].loopsLeft = c.loopsLeft;
    for (size_t pass = 0; pass < c.shown.size(); ++pass) {
        clearBlock(0, 10, 10, 16, 12);
        gVideoPlayer.update(1);
        EXPECT_EQ(shownFrame(clip, 0, 10, 10), c.shown[pass]) << "pass " << pass;
        EXPECT_EQ(gVideoPlayer.isFinished(0), c.finished[pass] != 0) << "pass " << pass;
        EXPECT_EQ(gVideoPlayer.isOpen(0), c.shown[pass] != 0) << "pass " << pass;
        advance(100);
    }
}

// In the closing mode the last frame is never shown: the pass in which frame 3 falls due reports
// the end and closes the channel, hence 1, 2, 0. A loop count of 3 ends the same way on its third
// time round, after 1, 2, 3, 1, 2, 3, 1, 2. A count of 0 loops without end and never reports one.
INSTANTIATE_TEST_SUITE_P(
    Modes, VideoPlayerEndTest,
    ::testing::Values(
        EndCase{"CloseAtTheEnd", VIDEO_END_CLOSE, 0, {1, 2, 0, 0}, {0, 0, 1, 0}},
        EndCase{"HoldTheLastFrame", VIDEO_END_HOLD, 0, {1, 2, 3, 3, 3}, {0, 0, 1, 1, 1}},
        EndCase{"LoopThreeTimes", VIDEO_END_LOOP, 3, {1, 2, 3, 1, 2, 3, 1, 2, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        EndCase{"LoopEndlessly", VIDEO_END_LOOP, 0, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1}, std::vector<int32_t>(13, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, HeldChannelReportsItsEndOnlyInPassesWhereAFrameWasDue) {
    startDisplay(platform::PIXELS_565);
    TestVideo clip = smallFilm(2);
    addFilm("binks/film.bik", clip);
    ASSERT_TRUE(gVideoPlayer.open(4, "film.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    gVideoPlayer.update(1);
    advance(100);
    gVideoPlayer.update(1);
    EXPECT_TRUE(gVideoPlayer.isFinished(4));
    // The last frame was taken at 100 ms. These passes come 30, 60 and 90 ms later, before the
    // next frame time, so the frame is redrawn but the end is not reported. The 10 ms after the
    // loop complete the next 100 ms, and the end is reported again.
    for (int i = 0; i < 3; ++i) {
        advance(30);
        clearBlock(0, 0, 0, 16, 12);
        gVideoPlayer.update(1);
        EXPECT_FALSE(gVideoPlayer.isFinished(4));
        EXPECT_EQ(shownFrame(clip, 0, 0, 0), 2);
    }
    advance(10);
    gVideoPlayer.update(1);
    EXPECT_TRUE(gVideoPlayer.isFinished(4));
}

TEST_F(VideoPlayerTest, OnlyTheChannelsOfThePassAreSteppedDrawnAndCleared) {
    startDisplay(platform::PIXELS_565);
    TestVideo clip = smallFilm(1);
    addFilm("binks/one.bik", clip);
    // The last argument is the pass the channel belongs to, here 25 and then 1. With a film of one
    // frame, the first pass over a channel already reaches its end.
    ASSERT_TRUE(gVideoPlayer.open(1, "one.bik", VIDEO_END_HOLD, 0, 0, 0, 25));
    ASSERT_TRUE(gVideoPlayer.open(2, "one.bik", VIDEO_END_HOLD, 0, 40, 0, 1));
    gVideoPlayer.update(25);
    EXPECT_TRUE(gVideoPlayer.isFinished(1));
    EXPECT_EQ(shownFrame(clip, 0, 0, 0), 1);
    EXPECT_EQ(shownFrame(clip, 0, 40, 0), 0) << "the pass-1 channel was drawn by pass 25";

    clearBlock(0, 0, 0, 16, 12);
    advance(100);
    gVideoPlayer.update(1);
    EXPECT_TRUE(gVideoPlayer.isFinished(1)) << "cleared by another pass";
    EXPECT_TRUE(gVideoPlayer.isFinished(2));
    EXPECT_EQ(shownFrame(clip, 0, 0, 0), 0) << "the pass-25 channel was drawn by pass 1";
    EXPECT_EQ(shownFrame(clip, 0, 40, 0), 1);

    // The clock moved 100 ms since this channel's last pass, so a frame is due and the end is
    // reported again. The second call comes with no time gone by and clears the report.
    gVideoPlayer.update(25);
    EXPECT_TRUE(gVideoPlayer.isFinished(1));
    gVideoPlayer.update(25);
    EXPECT_FALSE(gVideoPlayer.isFinished(1)) << "no frame due in this pass";
}

TEST_F(VideoPlayerTest, ChannelNumbersOutsideTheNineAreRefusedAndPreloadsAreChannelsToo) {
    startDisplay(platform::PIXELS_565);
    TestVideo clip = smallFilm(3);
    // Sound makes the file bigger than what reading ahead keeps of it.
    clip.soundRate = 44100;
    clip.soundChannels = 2;
    addFilm("binks/film.bik", clip);
    addFilm("binks/other.bik", smallFilm(2));
    // Valid numbers are 0 to 8, or the same with 1000 added. 1009 and 1999 would stand for
    // channels 9 and 999, so they are refused as well.
    for (int32_t channel : {-1, 9, 10, 999, 1009, 1999, -1000, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(gVideoPlayer.open(channel, "film.bik", 0, 0, 0, 0, 1)) << channel;
        EXPECT_FALSE(gVideoPlayer.openAlpha(channel, "film.bik", 0, 0, 0, 0, 1)) << channel;
        EXPECT_FALSE(gVideoPlayer.openCastClip(channel, 0, "hello", 0, 0, 0, 0, 1)) << channel;
        // The other operations ignore them too.
        gVideoPlayer.close(channel);
        gVideoPlayer.setChannelPosition(channel, 1, 1);
        gVideoPlayer.centreAtPosition(channel);
        gVideoPlayer.tieSoundChannel(channel, 3);
        EXPECT_EQ(gVideoPlayer.videoHeight(channel), 0);
        EXPECT_FALSE(gVideoPlayer.isFinished(channel));
    }
    for (int32_t c = 0; c < VIDEO_CHANNEL_COUNT; ++c) EXPECT_FALSE(gVideoPlayer.isOpen(c));

    // 1003 is channel 3 with the whole file read at the open: it keeps
    // looping after the file is overwritten, where channel 4 cannot.
    ASSERT_TRUE(gVideoPlayer.open(1003, "film.bik", VIDEO_END_LOOP, 0, 0, 0, 1));
    ASSERT_TRUE(gVideoPlayer.open(4, "film.bik", VIDEO_END_LOOP, 0, 40, 0, 1));
    EXPECT_TRUE(gVideoPlayer.isOpen(3));
    // Overwrites the file while both channels are open. From here on, a channel can show only what
    // it had already read.
    ASSERT_TRUE(data.write("binks/film.bik", std::string("gone")));
    std::vector<int32_t> preloaded, streamed;
    for (int pass = 0; pass < 7; ++pass) {
        gVideoPlayer.update(1);
        preloaded.push_back(shownFrame(clip, 0, 0, 0));
        streamed.push_back(shownFrame(clip, 0, 40, 0));
        advance(100);
    }
    EXPECT_EQ(preloaded, (std::vector<int32_t>{1, 2, 3, 1, 2, 3, 1}));
    // The streamed one runs out of file, and goes on with frames it had.
    EXPECT_NE(streamed, preloaded);
    for (int32_t frame : streamed) EXPECT_NE(frame, 0);
    EXPECT_TRUE(gVideoPlayer.isOpen(4));

    // A second open on the channel replaces the first video.
    ASSERT_TRUE(gVideoPlayer.open(3, "other.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    // The frame count tells the films apart: the first had three frames, this one has two.
    EXPECT_EQ(gVideoPlayer.channels[3].video.frameCount(), 2);
}

TEST_F(VideoPlayerTest, MissingOrBrokenFilesLeaveTheChannelClosed) {
    startDisplay(platform::PIXELS_565);
    addFilm("binks/film.bik", smallFilm(3));
    ASSERT_TRUE(data.write("binks/text.bik", std::string("not a video at all")));
    std::vector<uint8_t> whole = support::makeTestVideo(smallFilm(3));
    ASSERT_TRUE(data.write("binks/cut.bik", std::vector<uint8_t>(whole.begin(), whole.begin() + 40)));
    for (const char* name : {"missing.bik", "text.bik", "cut.bik", ""}) {
        // Opens a good film first in each round, so the failed open that follows is seen to close
        // a channel that was in use and not just to leave an empty one alone.
        ASSERT_TRUE(gVideoPlayer.open(6, "film.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
        gVideoPlayer.update(1);
        EXPECT_FALSE(gVideoPlayer.open(6, name, VIDEO_END_HOLD, 0, 0, 0, 1)) << name;
        EXPECT_FALSE(gVideoPlayer.isOpen(6)) << name;
        EXPECT_FALSE(gVideoPlayer.isFinished(6));
        clearBlock(0, 0, 0, 16, 12);
        advance(100);
        // A frame would have been due in this pass if the old film were still there. The block was
        // blanked, so a 0 means that nothing was drawn.
        gVideoPlayer.update(1);
        EXPECT_EQ(at(0, 0, 0), 0) << "a closed channel draws nothing";
        EXPECT_EQ(gVideoPlayer.videoHeight(6), 0);
    }
    // A name that cannot make a path is refused before anything changes.
    ASSERT_TRUE(gVideoPlayer.open(6, "film.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    std::string longName(80, 'a');
    // These are a name of 80 characters, two that step up through a parent folder and one with a
    // control character. Unlike a missing or broken file, they leave the film already on the
    // channel open.
    for (const char* name : {longName.c_str(), "..\\binks\\film.bik", "sub\\..\\film.bik", "a\x01.bik"}) {
        EXPECT_FALSE(gVideoPlayer.open(6, name, 0, 0, 0, 0, 1)) << name;
        EXPECT_TRUE(gVideoPlayer.isOpen(6)) << name;
    }
}

TEST_F(VideoPlayerTest, FilesAreFoundWhateverTheCaseOfTheirFolders) {
    startDisplay(platform::PIXELS_565);
    // The stored path and the requested one differ in case in the file name as well as in the
    // folders, and the request separates them with a backslash.
    addFilm("Binks/Intro/Logo.BIK", smallFilm(1));
    EXPECT_TRUE(gVideoPlayer.open(0, "intro\\logo.bik", 0, 0, 0, 0, 1));
}

TEST_F(VideoPlayerTest, CastClipsNeedACastIndexOfTheTable) {
    startDisplay(platform::PIXELS_565);
    addFilm("people/none/none_hello.bik", smallFilm(2));
    struct Case {
        int32_t cast;
        bool opens;
    };
    // Index 0 leads to the clip stored in the "none" folder. It has to stay last in the list,
    // because the checks after the loop need channels 5 and 7 to be open.
    for (Case c : {Case{-1, false}, Case{27, false}, Case{1000, false}, Case{INT_MIN, false}, Case{0, true}}) {
        EXPECT_EQ(gVideoPlayer.openCastClip(5, c.cast, "hello", VIDEO_END_LOOP, 0, 0, 0, 1), c.opens) << c.cast;
        EXPECT_EQ(gVideoPlayer.openCastClipAlpha(7, c.cast, "hello", VIDEO_END_LOOP, 0, 0, 0, 1), c.opens) << c.cast;
    }
    EXPECT_TRUE(gVideoPlayer.channels[7].alphaCopy);
    EXPECT_FALSE(gVideoPlayer.channels[5].alphaCopy);

    // The clip operations keep the loops a caller set; the file ones clear them.
    addFilm("binks/film.bik", smallFilm(2));
    gVideoPlayer.channels[5].loopsLeft = 4;
    ASSERT_TRUE(gVideoPlayer.openCastClip(5, 0, "hello", VIDEO_END_LOOP, 0, 0, 0, 1));
    EXPECT_EQ(gVideoPlayer.channels[5].loopsLeft, 4);
    ASSERT_TRUE(gVideoPlayer.open(5, "film.bik", VIDEO_END_LOOP, 0, 0, 0, 1));
    EXPECT_EQ(gVideoPlayer.channels[5].loopsLeft, 0);
}

// Frequency of a tone from its upward zero crossings on the left side.
double toneHz(const std::vector<int16_t>& stereo) {
    // Counts each step from a negative sample to one at or above zero, and remembers where the
    // first and last of them were.
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < stereo.size() / 2; ++i) {
        if (stereo[(i - 1) * 2] < 0 && stereo[i * 2] >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    // n crossings enclose n - 1 whole periods. With 200 crossings spread over 8776 frames this
    // gives 199 x 44100 / 8776, or about 1000 Hz. Fewer than two crossings span no period, so the
    // result is 0.
    return crossings > 1 ? (crossings - 1) * 44100.0 / static_cast<double>(last - first) : 0.0;
}

int peakOf(const std::vector<int16_t>& stereo) {
    int best = 0;
    for (int16_t v : stereo) best = std::max(best, std::abs(static_cast<int>(v)));
    return best;
}

// Adds a started sound system and a film with sound: ten frames, so one second, with a tone of
// 1000 Hz at amplitude 8000. The base setup must run first, because its reset would otherwise undo
// what is prepared here.
class VideoSoundTest : public VideoPlayerTest {
protected:
    void SetUp() override {
        VideoPlayerTest::SetUp();
        gSoundSystem.installTimer(timer.service());
        gSoundSystem.startup();
        ASSERT_EQ(gSoundSystem.started, 1);
        startDisplay(platform::PIXELS_565);
        TestVideo clip = smallFilm(10);
        clip.soundRate = 22050;
        clip.toneHz = 1000;
        clip.toneAmplitude = 8000;
        addFilm("binks/talk.bik", clip);
    }
    std::vector<int16_t> render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        gSoundSystem.mixer().render(out.data(), frames);
        return out;
    }
    // Updates before moving the clock, so play(4) shows four frames and leaves the next one just
    // due.
    void play(int passes) {
        for (int i = 0; i < passes; ++i) {
            gVideoPlayer.update(1);
            advance(100);
        }
    }
    platform::ManualTimer timer;
};

TEST_F(VideoSoundTest, TheVideosSoundReachesTheMixerAtTheFilesVolume) {
    // Other sounds may already hold mixer handles, so the test compares against this starting
    // count. An open video adds one handle, and closing it gives the handle back.
    int32_t handles = gSoundSystem.mixer().handlesInUse();
    ASSERT_TRUE(gVideoPlayer.open(0, "talk.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    EXPECT_EQ(gSoundSystem.mixer().handlesInUse(), handles + 1);
    play(4);
    // Four frames cover 400 ms of the film, and 8820 output frames are 200 ms, so the measured
    // stretch lies within the sound already played in and some is left for the pause check.
    std::vector<int16_t> out = render(8820);
    EXPECT_NEAR(toneHz(out), 1000.0, 5.0);
    // The file's volume (100 when the volume table does not name it) x 250
    // of the video library's full 32,768.
    EXPECT_NEAR(peakOf(out), 8000 * 25000 / 32768, 150);

    gVideoPlayer.pauseAll(1);
    EXPECT_EQ(peakOf(render(441)), 0);
    gVideoPlayer.pauseAll(0);
    EXPECT_GT(peakOf(render(441)), 5000);

    gVideoPlayer.close(0);
    EXPECT_EQ(gSoundSystem.mixer().handlesInUse(), handles);
    EXPECT_EQ(peakOf(render(441)), 0);
}

// The volume is settled when the video is opened. Turning sound on afterwards does not bring it
// back, so the video has to be opened again to be heard.
TEST_F(VideoSoundTest, AVideoOpenedWhileSoundIsOffStaysSilent) {
    gSoundSystem.soundOn = 0;
    ASSERT_TRUE(gVideoPlayer.open(0, "talk.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    EXPECT_EQ(gVideoPlayer.channels[0].video.volume(), 0);
    gSoundSystem.soundOn = 1;
    play(4);
    EXPECT_EQ(peakOf(render(8820)), 0);
    EXPECT_EQ(gVideoPlayer.channels[0].video.volume(), 0);

    // Opened with sound on, the same file is heard.
    ASSERT_TRUE(gVideoPlayer.open(0, "talk.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    play(4);
    EXPECT_GT(peakOf(render(8820)), 5000);
}

// The output's thread mixes while the main thread plays, pauses, moves
// and reopens the videos.
TEST_F(VideoSoundTest, TheMixerPullsFromItsOwnThreadWhileVideosOpenAndClose) {
    std::atomic<bool> stop{false};
    std::atomic<int> loudest{0};
    std::thread output([&] {
        std::vector<int16_t> out(441 * 2);
        while (!stop.load()) {
            gSoundSystem.mixer().render(out.data(), 441);
            // Reading and then storing is not one atomic step, but no other thread writes this
            // value, so no peak can be lost between the two.
            loudest.store(std::max(loudest.load(), peakOf(out)));
        }
    });
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(gVideoPlayer.open(round % 3, "talk.bik", VIDEO_END_LOOP, 0, 0, 0, 1));
        play(3);
        gVideoPlayer.pauseAll(round % 2);
        // round % 10 + 1 stays within 1 to 10, the frames this film has.
        gVideoPlayer.channels[round % 3].video.gotoFrame(round % 10 + 1);
        gVideoPlayer.update(1);
        if (round % 4 == 3) gVideoPlayer.closeAll();
    }
    // The last round closed every video: open one again, so that what the
    // output thread pulls below does not hang on whether it ran during the
    // rounds, which on a loaded machine it may not have.
    ASSERT_TRUE(gVideoPlayer.open(0, "talk.bik", VIDEO_END_LOOP, 0, 0, 0, 1));
    // Round 19 ended with pauseAll(1), since 19 is odd, so the pause has to be lifted before the
    // reopened film can be relied on to make sound.
    gVideoPlayer.pauseAll(0);
    play(3);
    // Give the output thread time to pull what the last frames queued.
    for (int wait = 0; wait < 500 && loudest.load() <= 1000; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop.store(true);
    output.join();
    EXPECT_GT(loudest.load(), 1000);
}

TEST_F(VideoPlayerTest, WithoutStartedSoundVideosAreSilent) {
    addFilm("binks/film.bik", smallFilm(1));
    ASSERT_EQ(gSoundSystem.started, 0);
    ASSERT_TRUE(gVideoPlayer.open(0, "film.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    // Opening still succeeds without sound. The volume is 0, and a stream number of -1 marks that
    // the channel has none.
    EXPECT_EQ(gVideoPlayer.channels[0].video.volume(), 0);
    EXPECT_EQ(gVideoPlayer.channels[0].soundStream, -1);
}

TEST_F(VideoPlayerTest, ClosingPositionsAndQueries) {
    startDisplay(platform::PIXELS_565);
    addFilm("binks/film.bik", smallFilm(1));
    for (int32_t c = 0; c < VIDEO_CHANNEL_COUNT; ++c) ASSERT_TRUE(gVideoPlayer.open(c, "film.bik", 0, 0, 100, 50, 1));
    EXPECT_EQ(gVideoPlayer.videoHeight(3), 12);
    // The position given at the open becomes the centre of the 16 x 12 film: 100 - 8 = 92 and 50 -
    // 6 = 44. The original x of 100 is kept in savedX.
    gVideoPlayer.centreAtPosition(3);
    EXPECT_EQ(gVideoPlayer.channels[3].x, 92);
    EXPECT_EQ(gVideoPlayer.channels[3].y, 44);
    EXPECT_EQ(gVideoPlayer.channels[3].savedX, 100);

    gFrontEndVideoFlag = 1;
    // Besides closing the first five channels, this call clears the front end's flag and sets the
    // game mode's mark for channel 1. Channels 5 to 8 stay open.
    gVideoPlayer.closeChannels0To4();
    EXPECT_EQ(gFrontEndVideoFlag, 0);
    EXPECT_EQ(gGameMode.videoChannel1Closed, 1);
    for (int32_t c = 0; c < VIDEO_CHANNEL_COUNT; ++c) EXPECT_EQ(gVideoPlayer.isOpen(c), c > 4) << c;

    // A closed channel is neither moved nor measured.
    gVideoPlayer.setChannelPosition(2, 7, 7);
    EXPECT_EQ(gVideoPlayer.channels[2].x, 100);
    gVideoPlayer.setChannelPosition(6, 7, 8);
    EXPECT_EQ(gVideoPlayer.channels[6].x, 7);
    EXPECT_EQ(gVideoPlayer.channels[6].y, 8);
    EXPECT_EQ(gVideoPlayer.videoHeight(2), 0);

    gVideoPlayer.closeAll();
    for (int32_t c = 0; c < VIDEO_CHANNEL_COUNT; ++c) EXPECT_FALSE(gVideoPlayer.isOpen(c));
}

TEST_F(VideoPlayerTest, PausedVideosWaitAndGoOnWhereTheyWere) {
    startDisplay(platform::PIXELS_565);
    TestVideo clip = smallFilm(4);
    addFilm("binks/film.bik", clip);
    ASSERT_TRUE(gVideoPlayer.open(0, "film.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    gVideoPlayer.update(1);
    advance(100);
    gVideoPlayer.update(1);
    EXPECT_EQ(shownFrame(clip, 0, 0, 0), 2);
    gVideoPlayer.pauseAll(1);
    // The pause lasts ten frame times. If it counted as playing time, the first pass after
    // resuming would already move on from frame 2.
    advance(1000);
    gVideoPlayer.update(1);
    EXPECT_EQ(shownFrame(clip, 0, 0, 0), 2);
    gVideoPlayer.pauseAll(0);
    gVideoPlayer.update(1);
    EXPECT_EQ(shownFrame(clip, 0, 0, 0), 2) << "the rest of the frame's time still to wait";
    advance(100);
    gVideoPlayer.update(1);
    EXPECT_EQ(shownFrame(clip, 0, 0, 0), 3);
}

// A frame bigger than the room where it is staged is cut there, and a block
// near the edge of its destination is cut to it.
TEST_F(VideoPlayerTest, FramesAreCutToTheStagingRoomAndTheDestination) {
    // Staging starts at (200, 100) on a 640 x 480 surface, which leaves 440 x 380 pixels. The film
    // of 480 x 400 loses its last 40 columns and 20 rows, so its pixel (439, 379) is the last one
    // to arrive.
    startDisplay(platform::PIXELS_565, DISPLAY_640X480);
    TestVideo big = smallFilm(1);
    big.width = 480;  // the display surface has 440 x 380 from (200, 100)
    big.height = 400;
    addFilm("binks/big.bik", big);
    ASSERT_TRUE(gVideoPlayer.open(0, "big.bik", VIDEO_END_HOLD, 1, 30, 20, 1));
    gVideoPlayer.update(1);
    EXPECT_EQ(at(1, 30, 20), colour(big, 1, 0, 0));
    EXPECT_EQ(at(1, 30 + 439, 20 + 379), colour(big, 1, 439, 379));
    EXPECT_EQ(at(1, 30 + 440, 20), 0);
    EXPECT_EQ(at(1, 30, 20 + 380), 0);

    TestVideo small = smallFilm(1);
    addFilm("binks/small.bik", small);
    struct Place {
        int32_t x;
        int32_t y;
    };
    // The first place keeps 10 x 10 pixels of the film, and the second loses six columns and four
    // rows. The last two lie wholly outside, so no pixel is compared for them and they check just
    // that drawing there does no harm to the run.
    for (Place p : {Place{630, 470}, Place{-6, -4}, Place{635, -20}, Place{-2000, 100}}) {
        ASSERT_TRUE(gVideoPlayer.open(1, "small.bik", VIDEO_END_HOLD, 0, p.x, p.y, 1));
        gVideoPlayer.update(1);
        for (int32_t vy = 0; vy < small.height; ++vy) {
            for (int32_t vx = 0; vx < small.width; ++vx) {
                int32_t x = p.x + vx, y = p.y + vy;
                if (x >= 0 && y >= 0 && x < 640 && y < 480) {
                    EXPECT_EQ(at(0, x, y), colour(small, 1, vx, vy));
                }
            }
        }
    }
}

TEST_F(VideoPlayerTest, BlendedCopyWeighsTheOldPixelByTheLevel) {
    startDisplay(platform::PIXELS_565);
    TestVideo clip = smallFilm(1);
    addFilm("binks/film.bik", clip);
    ASSERT_TRUE(gVideoPlayer.open(7, "film.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    gVideoPlayer.channels[7].blendLevel = 8;
    const uint16_t below = 0xFFFF;  // white
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x) at(0, x, y) = below;
    gVideoPlayer.update(1);
    // Scales red, green and blue separately and drops the fractions before the two parts are
    // added. At level 8 the new pixel weighs 24/32 and the old one 8/32. White over white gives 23
    // + 7 = 30 for red and 47 + 15 = 62 for green, so no sum spills into the next colour and white
    // comes out slightly darker.
    auto scale = [](uint16_t c, uint32_t level) {
        return static_cast<uint16_t>(((((c >> 11) * level) / 32) << 11) | (((((c >> 5) & 63) * level) / 32) << 5) |
                                     (((c & 31) * level) / 32));
    };
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            uint16_t want = static_cast<uint16_t>(scale(support::testVideoPixel565(clip, 1, x, y), 24) + scale(below, 8));
            ASSERT_EQ(at(0, x, y), want) << x << "," << y;
        }
    }
}

TEST_F(VideoPlayerTest, AlphaChannelsLeaveWhatIsBelowTheirTransparentPixels) {
    startDisplay(platform::PIXELS_555);
    TestVideo clip = smallFilm(1);
    clip.alpha = true;
    addFilm("binks/cutout.bik", clip);
    // The same film is opened both ways over a background of 0x1234. openAlpha() keeps the
    // background where the film's alpha byte is 0, while open() copies the film's colour even
    // there.
    for (bool alpha : {true, false}) {
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 16; ++x) at(1, 50 + x, 40 + y) = 0x1234;
        ASSERT_TRUE(alpha ? gVideoPlayer.openAlpha(8, "cutout.bik", VIDEO_END_HOLD, 1, 50, 40, 1)
                          : gVideoPlayer.open(8, "cutout.bik", VIDEO_END_HOLD, 1, 50, 40, 1));
        gVideoPlayer.update(1);
        int kept = 0;
        for (int32_t y = 0; y < 12; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                bool transparent = alpha && (support::testVideoColour(clip, 1, x, y) >> 24) == 0;
                EXPECT_EQ(at(1, 50 + x, 40 + y), transparent ? 0x1234 : colour(clip, 1, x, y)) << x << "," << y;
                kept += transparent ? 1 : 0;
            }
        }
        // Makes sure the film really has transparent pixels, as otherwise the alpha round would
        // pass without testing them.
        EXPECT_EQ(kept > 0, alpha);
    }
}

TEST_F(VideoPlayerTest, NoSoundIsTiedWhileSoundIsNotStarted) {
    startDisplay(platform::PIXELS_565);
    addFilm("binks/film.bik", smallFilm(2));
    ASSERT_TRUE(gVideoPlayer.open(0, "film.bik", VIDEO_END_CLOSE, 0, 0, 0, 1));
    gVideoPlayer.tieSoundChannel(0, 3);
    // A value of 0 here means that no sound is tied. The request is ignored, not kept for when
    // sound starts.
    EXPECT_EQ(gVideoPlayer.channels[0].tiedSoundChannel, 0);
}

// A playing tied sound keeps an end-mode-0 video on its last frame until it
// ends, or for 20 seconds at most.
TEST_F(VideoSoundTest, ATiedSoundHoldsTheLastFrameWhileItPlays) {
    // Two frames last 200 ms, so in this end mode the film would have closed during play(5)
    // without the tie.
    TestVideo clip = smallFilm(2);
    addFilm("binks/film.bik", clip);
    ASSERT_TRUE(data.write("fx/speech/line.wav", support::wavPcm16(std::vector<int16_t>(44100, 1000), 1, 44100)));
    for (bool waitForTheEnd : {true, false}) {
        // The line lasts one second of output, and it moves on only when the test renders. In the
        // second round nothing is rendered, so it is still playing when the time limit runs out.
        ASSERT_EQ(gSoundSystem.playVoiceOnChannel3("fx\\speech\\line.wav", 1), 1);
        ASSERT_TRUE(gVideoPlayer.open(0, "film.bik", VIDEO_END_CLOSE, 0, 0, 0, 1));
        gVideoPlayer.tieSoundChannel(0, 3);
        EXPECT_EQ(gVideoPlayer.channels[0].tiedSoundChannel, 3);
        EXPECT_EQ(gVideoPlayer.channels[0].tieTime, clock.ms);
        play(5);
        EXPECT_TRUE(gVideoPlayer.isOpen(0));
        EXPECT_EQ(shownFrame(clip, 0, 0, 0), 2);
        if (waitForTheEnd) {
            render(44100 + 1000);  // the line plays out
        } else {
            advance(VIDEO_TIE_LIMIT_MS);
        }
        ASSERT_EQ(gSoundSystem.isPlaying(3), !waitForTheEnd);
        // A single pass both drops the tie and closes the channel. This happens whether the sound
        // ended or the limit was passed while it was still playing.
        gVideoPlayer.update(1);
        EXPECT_EQ(gVideoPlayer.channels[0].tiedSoundChannel, 0);
        EXPECT_FALSE(gVideoPlayer.isOpen(0)) << "closed at its last frame once the tie went";
        // In the second round the line is still playing here and has to be stopped. In the first
        // it has already ended.
        gSoundSystem.stop(3);
    }
}

TEST_F(VideoPlayerTest, NothingIsDrawnWithoutADisplay) {
    addFilm("binks/film.bik", smallFilm(2));
    ASSERT_TRUE(gVideoPlayer.open(0, "film.bik", VIDEO_END_HOLD, 0, 0, 0, 1));
    ASSERT_TRUE(gVideoPlayer.openAlpha(1, "film.bik", VIDEO_END_HOLD, 1, 0, 0, 1));
    // With no display created, the films still step through their frames on both targets, so the
    // end is reported on time although nothing can be drawn.
    gVideoPlayer.update(1);
    advance(100);
    gVideoPlayer.update(1);
    EXPECT_TRUE(gVideoPlayer.isFinished(0));
}

}  // namespace
