/*
 * Runs sequences through the player one frame at a time and checks what happens to gSequence and
 * what is asked of the fake services: pictures, texts and shades drawn, sounds, videos and music.
 * A typical test appends commands, then calls frame(), which paces on a fake clock, runs the
 * commands and draws the page, in that order; setFrameLength makes frames late. Mouse tests set
 * gMouseInput before a frame. The scroll tests start the scroll texts directly and draw the page
 * at chosen millisecond times, mostly reading pixels back from the display surface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display.h"
#include "app/frame_timer.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "sequence_fakes.h"
#include "support/game_reset.h"
#include "ui/layout_manager.h"
#include "ui/sequence.h"
#include "ui/sequence_player.h"

namespace {

// Counter ticks per second: one sequence frame (1/60 s) is 100 ticks.
constexpr uint64_t COUNTER_FREQUENCY = 6000;
constexpr uint64_t TICKS_PER_FRAME = 100;

class SequencePlayerTest : public ::testing::Test {
protected:
    // The backend goes in before the display starts, and the clock gets its frequency and step
    // before pacing starts from it.
    void SetUp() override {
        support::resetGame();
        installSequenceServices(fake.services());
        gDisplay.installBackend(backend.backend());
        ASSERT_TRUE(gDisplay.start(0, 1));
        gLayoutManager.setOrigin(0, 0);
        clock.frequency = COUNTER_FREQUENCY;
        setFrameLength(1);
        FrameTimer::startPacing();
    }
    // gDisplay outlives the fixture, so it must not keep the `backend` member installed after the
    // test.
    void TearDown() override {
        gDisplay.installBackend(platform::nullDisplayBackend());
        support::resetGame();
    }

    // Every sequence frame takes this many frames' worth of time.
    void setFrameLength(uint64_t frames) { clock.countStepPerRead = frames * TICKS_PER_FRAME; }

    // One sequence frame as state 26 runs it.
    void frame() {
        // Commands run before the page, so an element is drawn in the same frame in which its
        // command adds it.
        FrameTimer::waitNextFrame();
        runSequenceCommands();
        runSequencePage();
        // A press or release counts for one frame only; left set, a single click would act again
        // in the next frame. The position stays.
        gMouseInput.leftReleased = 0;
        gMouseInput.leftPressed = 0;
    }
    // Frames until the command index moves past `index`; -1 when it has not
    // after `limit` frames.
    int framesToPass(int32_t index, int limit = 2000) {
        // Counts from 1, so the frame in which the command passes is included. The limit keeps a
        // command that does not pass from hanging the test.
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (gSequence.commandIndex > index) return n;
        }
        return -1;
    }
    void releaseAt(int32_t x, int32_t y) {
        gMouseInput.x = x;
        gMouseInput.y = y;
        gMouseInput.leftReleased = 1;
    }
    int32_t count(int32_t kind) const {
        int32_t n = 0;
        for (const SequenceElement& element : gSequence.elements) n += element.kind == kind ? 1 : 0;
        return n;
    }
    // Gives the first matching slot itself, not a copy, so a test can keep the pointer and watch
    // the fade change; nullptr once no slot matches.
    const SequenceElement* find(int32_t kind, int32_t id) const {
        for (const SequenceElement& element : gSequence.elements) {
            if (element.kind == kind && element.id == id) return &element;
        }
        return nullptr;
    }
    std::vector<int32_t> drawnPictures() const {
        std::vector<int32_t> pictures;
        for (const seqtest::PictureDraw& draw : fake.pictures) pictures.push_back(draw.picture);
        return pictures;
    }

    platform::RecordingDisplayBackend backend;
    platform::FakeClock clock;
    // Puts the fake clock in place as long as the fixture lives. Declared after `clock`, it is
    // destroyed before it.
    platform::ScopedClock scopedClock{clock.source()};
    seqtest::FakeSequenceServices fake;
};

TEST_F(SequencePlayerTest, FrameWaitsKeepTheirLengthInRealTimeWhenFramesComeLate) {
    struct Case {
        uint64_t frameLength;
        int32_t waitFrames;
        int expectedFrames;
    };
    // The wait passes once the accumulated factor exceeds its frames; the
    // factor is at most 5.
    const Case cases[] = {{1, 180, 181}, {2, 180, 91}, {3, 30, 11}, {5, 30, 7}, {10, 30, 7}};
    // Passing needs more than the wait, not just as much: at a factor of 2 the sum is exactly 180
    // after 90 frames, so the 91st passes. Frames ten long count as 5, hence 7 for a wait of 30,
    // since 6 x 5 is just 30.
    for (const Case& c : cases) {
        SCOPED_TRACE("frames of " + std::to_string(c.frameLength) + ", a wait of " + std::to_string(c.waitFrames));
        resetSequence();
        setFrameLength(c.frameLength);
        FrameTimer::startPacing();
        addSequenceCodeWithValue(SEQ_WAIT_FRAMES, c.waitFrames);
        addSequenceEnd();
        uint64_t start = clock.count;
        EXPECT_EQ(framesToPass(0), c.expectedFrames);
        EXPECT_EQ(gSequence.waitAccumulator, 0.0f);
        // Longer frames lose time to the cap: 7 frames of 10 last about 70/60 s for a wait of 30.
        // At a length of 5 the overshoot is 35 against 31 frames, within the 0.1 s allowed.
        if (c.frameLength <= 5) {
            // About the same time whatever the frame length.
            double seconds = static_cast<double>(clock.count - start) / COUNTER_FREQUENCY;
            EXPECT_NEAR(seconds, (c.waitFrames + 1) / 60.0, 0.1);
        }
    }
}

TEST_F(SequencePlayerTest, WaitsOnSilentChannelsClosedVideosAndMissingElementsPassAtOnce) {
    addSequenceCodeWithValue(SEQ_WAIT_SOUND, 3);
    addSequenceCodeWithValue(SEQ_WAIT_VIDEO, 1);
    addSequenceCodeWithValue(SEQ_WAIT_PICTURE_FADE, 7);
    addSequenceCodeWithValue(SEQ_WAIT_TEXT_FADE, 2);
    addSequenceCode(SEQ_WAIT_SCREEN_FADE);
    // The player takes one of these commands a frame, so five frames are enough only if no wait
    // holds for a second one.
    for (int32_t i = 0; i < 5; ++i) frame();
    EXPECT_EQ(gSequence.commandIndex, 5);

    // The same waits hold while there is something to wait for.
    gSequence.commandIndex = 0;
    fake.playing[3] = true;
    frame();
    frame();
    EXPECT_EQ(gSequence.commandIndex, 0);
    fake.playing[3] = false;
    fake.open[1] = true;
    frame();
    frame();
    EXPECT_EQ(gSequence.commandIndex, 1);
    // A finished video lets the wait pass although its channel is still open.
    fake.finished[1] = true;
    frame();
    EXPECT_EQ(gSequence.commandIndex, 2);
}

TEST_F(SequencePlayerTest, MediaCommandsOpenPlayAndCloseTheirChannels) {
    gLayoutManager.setOrigin(112, 84);
    addSequenceVideo(SEQ_PLAY_VIDEO, "clip.bik", 29, 20, 1, -1);
    addSequenceSound("fx\\speech\\a.wav", 3, 0, 40);
    addSequenceCodeWithValue(SEQ_STOP_SOUND, 3);
    addSequenceCodeWithValue(SEQ_CLOSE_VIDEO, 1);
    addSequenceCodeWithValue(SEQ_NARRATIVE_MUSIC, 7);
    // Asks for the track that is already chosen, which has to cause no second fade-out or change.
    addSequenceCodeWithValue(SEQ_NARRATIVE_MUSIC, 7);
    for (int32_t i = 0; i < 6; ++i) frame();

    ASSERT_EQ(fake.videos.size(), 1u);
    EXPECT_EQ(fake.videos[0].channel, 1);
    EXPECT_EQ(fake.videos[0].name, "clip.bik");
    EXPECT_EQ(fake.videos[0].endMode, -1);
    EXPECT_EQ(fake.videos[0].x, 112 + 29);
    EXPECT_EQ(fake.videos[0].y, 84 + 20);
    EXPECT_EQ(fake.videos[0].pass, SEQUENCE_VIDEO_PASS);
    // Sounds play at full volume whatever they were built with.
    ASSERT_EQ(fake.sounds.size(), 1u);
    EXPECT_EQ(fake.sounds[0].flags, 1u);
    EXPECT_EQ(fake.playVolume[3], 100);
    EXPECT_FALSE(fake.playing[3]);
    EXPECT_FALSE(fake.open[1]);
    // The track changes once, at the narrative volume.
    EXPECT_EQ(fake.musicFadeOuts, 1);
    ASSERT_EQ(fake.chosenMusic.size(), 1u);
    EXPECT_EQ(fake.chosenMusic[0], std::make_pair(7, 90));
    // Every page draw runs the sequence's video pass.
    EXPECT_EQ(fake.videoPasses, std::vector<int32_t>(6, SEQUENCE_VIDEO_PASS));
}

TEST_F(SequencePlayerTest, NextPageClosesTheFirstThreeVideosAndEmptiesThePage) {
    addSequenceTextLine("words");
    addSequencePictureNoHover(SEQ_SHOW_PICTURE, 0, 0, 0, 0);
    addSequenceTextCommand(SEQ_SHOW_TEXT, 0, 7, 1, 0, 0, 100, 0);
    addSequenceHotspot(0, 10, 10);
    addSequenceCode(SEQ_NEXT_PAGE);
    // Channel 1 is not open and 3 is outside the first three, so just 0 and 2 are expected among
    // the closed channels.
    fake.open[0] = fake.open[2] = fake.open[3] = true;
    for (int32_t i = 0; i < 3; ++i) frame();
    EXPECT_EQ(count(ELEMENT_PICTURE) + count(ELEMENT_TEXT) + count(ELEMENT_HOTSPOT), 3);
    frame();
    EXPECT_EQ(gSequence.pageCount, 1);
    EXPECT_EQ(fake.closedChannels, (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(fake.open[3]);
    EXPECT_EQ(count(ELEMENT_PICTURE) + count(ELEMENT_TEXT) + count(ELEMENT_HOTSPOT), 0);
}

TEST_F(SequencePlayerTest, ElementsBeyondTheTwentyFourSlotsAreDroppedAndTheListGoesOn) {
    // Each picture's x is its index, so the last one, which finds no free slot, would be known by
    // its x of 24 if it took over the first slot.
    for (int32_t i = 0; i < SEQUENCE_ELEMENTS + 1; ++i) addSequencePictureNoHover(SEQ_SHOW_PICTURE, 0, i, 0, 0);
    for (int32_t i = 0; i < SEQUENCE_ELEMENTS + 1; ++i) frame();
    EXPECT_EQ(gSequence.commandIndex, SEQUENCE_ELEMENTS + 1);
    EXPECT_EQ(count(ELEMENT_PICTURE), SEQUENCE_ELEMENTS);
    EXPECT_EQ(find(ELEMENT_PICTURE, 0)->x, 0);
}

TEST_F(SequencePlayerTest, ClickOnAHotspotSkipsToThePagesClickWaitWhichTheSameClickPasses) {
    // A page with a video, a picture, a text and the arrow, in the middle of
    // its narration and a long wait; then the next page.
    fake.setPictureSize(0, 200, 100);
    fake.setPictureSize(1, 40, 30);
    addSequenceTextLine("caption");
    addSequenceVideo(SEQ_PLAY_VIDEO, "alien.bik", 16, 21, 0, -1);
    addSequenceVideo(SEQ_PLAY_VIDEO, "other.bik", 303, 119, 1, -1);
    addSequencePictureNoHover(SEQ_FADE_IN_PICTURE, 0, 100, 100, 2);
    addSequenceTextCommand(SEQ_FADE_IN_TEXT, 0, 7, 3, 140, 176, 200, 1);
    addSequenceHotspot(1, 750, 550);
    addSequenceSound("fx\\speech\\computer\\alien.wav", 3, 0, 100);
    addSequenceCodeWithValue(SEQ_WAIT_FRAMES, 600);
    addSequenceCodeWithValue(SEQ_WAIT_SOUND, 3);
    addSequenceCode(SEQ_WAIT_HOTSPOT_CLICK);
    addSequenceCode(SEQ_NEXT_PAGE);
    addSequenceCodeWithValue(SEQ_WAIT_FRAMES, 5);
    // Six frames run the commands up to the long wait; the other four are spent in it, so the
    // accumulator is above 0.
    for (int32_t i = 0; i < 10; ++i) frame();
    ASSERT_EQ(gSequence.commands[gSequence.commandIndex].code, SEQ_WAIT_FRAMES);
    ASSERT_GT(gSequence.waitAccumulator, 0.0f);

    // A release elsewhere does nothing.
    releaseAt(10, 10);
    frame();
    EXPECT_EQ(gSequence.commands[gSequence.commandIndex].code, SEQ_WAIT_FRAMES);

    releaseAt(760, 560);
    // One frame does both: the skip moves the index from the frame wait to the click wait, and the
    // same release then passes that wait. The index ends on the next-page command, which runs a
    // frame later.
    frame();
    EXPECT_EQ(gSequence.commands[gSequence.commandIndex].code, SEQ_NEXT_PAGE);
    // The skip leaves video 1 open and the hotspot in its slot; the next-page command clears
    // those.
    EXPECT_EQ(fake.closedChannels, std::vector<int32_t>{0});
    EXPECT_EQ(count(ELEMENT_PICTURE), 0);
    EXPECT_EQ(count(ELEMENT_TEXT), 0);
    EXPECT_EQ(count(ELEMENT_HOTSPOT), 1);
    // Without this the next page's wait of 5 would start with what the long wait had gathered, and
    // take fewer than 6 frames.
    EXPECT_EQ(gSequence.waitAccumulator, 0.0f);

    frame();
    EXPECT_EQ(gSequence.pageCount, 1);
    EXPECT_EQ(fake.closedChannels, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(count(ELEMENT_HOTSPOT), 0);
    // The next page's wait is whole.
    EXPECT_EQ(framesToPass(gSequence.commandIndex), 6);
}

TEST_F(SequencePlayerTest, HotspotsAndPicturesShowTheirHoverPicturesWhileTheMouseIsInside) {
    gLayoutManager.setOrigin(112, 84);
    fake.setPictureSize(4, 40, 30);
    fake.setPictureSize(8, 100, 50);
    addSequenceHotspot(4, 100, 100);
    addSequencePicture(SEQ_SHOW_PICTURE, 8, 14, 300, 300, 4);
    addSequenceCode(SEQ_WAIT_HOTSPOT_CLICK);
    addSequenceEnd();
    frame();
    frame();
    struct Case {
        int32_t x, y;
        std::vector<int32_t> drawn;
    };
    // Mouse positions on the screen; the page starts at (112, 84).
    const Case cases[] = {
        {0, 0, {8, 4}},
        {112 + 100, 84 + 100, {8, 5}},
        {112 + 139, 84 + 129, {8, 5}},
        {112 + 140, 84 + 129, {8, 4}},
        {112 + 300, 84 + 300, {14, 4}},
        {112 + 399, 84 + 349, {14, 4}},
        {112 + 400, 84 + 349, {8, 4}},
    };
    // Right and lower edges lie outside: the 40 wide hotspot at 100 holds 139 but not 140, the
    // picture at 300 holds 399 but not 400. The picture on layer 4 is drawn before the hotspot,
    // although the hotspot was added first.
    for (const Case& c : cases) {
        SCOPED_TRACE("mouse at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        gMouseInput.x = c.x;
        gMouseInput.y = c.y;
        fake.clearDraws();
        frame();
        EXPECT_EQ(drawnPictures(), c.drawn);
    }
    ASSERT_EQ(fake.pictures.size(), 2u);
    EXPECT_EQ(fake.pictures[0].x, 112 + 300);
    EXPECT_EQ(fake.pictures[0].y, 84 + 300);

    // Only a release over the hotspot passes the wait for a click.
    EXPECT_EQ(gSequence.commandIndex, 2);
    gMouseInput.leftPressed = 1;
    gMouseInput.x = 112 + 110;
    gMouseInput.y = 84 + 110;
    frame();
    releaseAt(112 + 310, 84 + 310);
    frame();
    EXPECT_EQ(gSequence.commandIndex, 2);
    releaseAt(112 + 110, 84 + 110);
    frame();
    EXPECT_EQ(gSequence.commandIndex, 3);
    gMouseInput.x = 112 + 310;
    gMouseInput.y = 84 + 310;
    // The lookup also finds this picture, which has a hover picture, and returns its number, so a
    // hit does not by itself mean a hotspot.
    EXPECT_EQ(findSequenceHotspotAtMouse(), 8);
    gMouseInput.x = 0;
    EXPECT_EQ(findSequenceHotspotAtMouse(), -1);
}

TEST_F(SequencePlayerTest, FullScreenPicturesAreCentredAndPicturesOffTheScreenClipped) {
    fake.setPictureSize(0, 1024, 768);
    fake.setPictureSize(1, 100, 100);
    addSequenceBackground(1, 0);
    addSequencePictureNoHover(SEQ_SHOW_PICTURE, 1, 10, 10, 0);
    addSequencePictureNoHover(SEQ_SHOW_PICTURE, 1, 750, 10, 1);
    for (int32_t i = 0; i < 3; ++i) frame();
    fake.clearDraws();
    frame();
    ASSERT_EQ(fake.pictures.size(), 3u);
    EXPECT_EQ(fake.pictures[0].picture, 0);
    EXPECT_EQ(fake.pictures[0].x, (800 - 1024) / 2);
    EXPECT_EQ(fake.pictures[0].y, (600 - 768) / 2);
    EXPECT_TRUE(fake.pictures[0].clipped);
    EXPECT_FALSE(fake.pictures[1].clipped);
    EXPECT_TRUE(fake.pictures[2].clipped);
    for (const seqtest::PictureDraw& draw : fake.pictures) EXPECT_EQ(draw.level, -1);
}

// Sizes a picture pool never holds (the reader refuses them), in case one is
// reported: the screen test sums them in 64 bits and clips the picture.
TEST_F(SequencePlayerTest, PicturesOfAnySizeAreTestedAgainstTheScreenWithoutOverflow) {
    // Added to the position of 10, the huge values pass the largest int32_t; an edge that wrapped
    // around would come out negative and seem to lie on the screen.
    const std::pair<int32_t, int32_t> shapes[] = {
        {0x7FFFFFFF, 10}, {0x7FFFFFFE, 10}, {10, 0x7FFFFFFF}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (int32_t i = 0; i < 4; ++i) fake.setPictureSize(i, shapes[i].first, shapes[i].second);
    for (int32_t i = 0; i < 4; ++i) addSequencePictureNoHover(SEQ_SHOW_PICTURE, i, 10, 10, 0);
    for (int32_t i = 0; i < 5; ++i) frame();
    fake.clearDraws();
    frame();
    ASSERT_EQ(fake.pictures.size(), 4u);
    for (const seqtest::PictureDraw& draw : fake.pictures) {
        EXPECT_TRUE(draw.clipped) << draw.picture;
        EXPECT_EQ(draw.x, 10) << draw.picture;
    }
}

TEST_F(SequencePlayerTest, ElementFadesRunToTheirEndsByTheFrameFactor) {
    struct Case {
        const char* what;
        bool text;
        uint64_t frameLength;
        int fadeInFrames;
        int fadeOutFrames;
    };
    // Pictures move by 1 a frame, texts by 0.5, each times the factor.
    const Case cases[] = {
        {"picture", false, 1, 31, 31},
        {"picture, frames twice as long", false, 2, 16, 16},
        {"text", true, 1, 61, 61},
        {"text, frames twice as long", true, 2, 31, 31},
    };
    // The counts fit a fade that is over once it has moved by more than 30: 31 x 1 and 16 x 2 for
    // the picture, 61 x 0.5 and 31 x 1 for the text, while 60 x 0.5 would just reach 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetSequence();
        setFrameLength(c.frameLength);
        FrameTimer::startPacing();
        if (c.text) {
            addSequenceTextLine("fading");
            addSequenceTextCommand(SEQ_FADE_IN_TEXT, 0, 7, 1, 0, 0, 100, 0);
            addSequenceCodeWithValue(SEQ_WAIT_TEXT_FADE, 0);
            addSequenceTextFadeOut(SEQ_FADE_OUT_TEXT, 0);
        } else {
            addSequencePictureNoHover(SEQ_FADE_IN_PICTURE, 0, 0, 0, 0);
            addSequenceCodeWithValue(SEQ_WAIT_PICTURE_FADE, 0);
            addSequencePictureFadeOut(SEQ_FADE_OUT_PICTURE, 0);
        }
        int32_t kind = c.text ? ELEMENT_TEXT : ELEMENT_PICTURE;
        addSequenceCodeWithValue(SEQ_WAIT_FRAMES, 1000);

        frame();  // adds the element and draws it at its first level
        const SequenceElement* element = find(kind, 0);
        ASSERT_NE(element, nullptr);
        int frames = 1;
        while (element->fade != SEQ_FADE_NONE && frames < 200) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.fadeInFrames);
        // The wait for the fade passes in the next frame, then the fade-out starts.
        frame();
        EXPECT_EQ(gSequence.commandIndex, 2);
        frame();
        ASSERT_EQ(element->fade, SEQ_FADE_OUT);
        frames = 1;
        // A fade-out ends by freeing its slot, unlike a fade-in, which leaves the element in place
        // with SEQ_FADE_NONE.
        while (find(kind, 0) != nullptr && frames < 200) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.fadeOutFrames);
    }
}

TEST_F(SequencePlayerTest, FadingElementsAreDrawnAtTheirLevels) {
    addSequencePictureNoHover(SEQ_FADE_IN_PICTURE, 0, 0, 0, 0);
    addSequenceCodeWithValue(SEQ_WAIT_PICTURE_FADE, 0);
    std::vector<int32_t> levels;
    // The level falls from 31 by 1 a frame, so frame n draws 32 - n: the 31st draws 1 and the 32nd
    // is the first without a fade. Higher levels are the fainter ones here.
    for (int32_t i = 0; i < 33; ++i) {
        frame();
        levels.push_back(fake.pictures.back().level);
    }
    EXPECT_EQ(levels[0], 31);
    EXPECT_EQ(levels[1], 30);
    EXPECT_EQ(levels[30], 1);
    // Done fading, it is drawn opaque.
    EXPECT_EQ(levels[31], -1);
    EXPECT_EQ(levels[32], -1);
}

TEST_F(SequencePlayerTest, ScreenAndRectangleFadesReachTheirEndLevels) {
    struct Case {
        const char* what;
        int32_t code;
        int frames;  // until the fade is over
        // For shades the scale runs the other way than for pictures: 0 is the dark end and 31 the
        // clear one.
        int32_t firstLevel;
        int32_t lastLevel;
    };
    // 63 frames fit half a level a frame, 31 / 0.5 = 62 steps after the first draw; 32 fit a whole
    // level a frame, 31 steps after it.
    const Case cases[] = {
        {"screen fade in", SEQ_SCREEN_FADE_IN, 63, 0, 31},
        {"screen fade out", SEQ_SCREEN_FADE_OUT, 63, 31, 0},
        {"rectangle fade in", SEQ_RECT_FADE_IN, 32, 0, 31},
        {"rectangle fade out", SEQ_RECT_FADE_OUT, 32, 31, 0},
    };
    gLayoutManager.setOrigin(112, 84);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetSequence();
        fake.clearDraws();
        addSequenceBackground(1, 0);
        // The four words are x, y, width and height, so the right and lower edges checked below
        // are 10 + 300 and 20 + 200 from the origin.
        if (c.code == SEQ_RECT_FADE_IN || c.code == SEQ_RECT_FADE_OUT) addSequenceCodeWithFour(c.code, 10, 20, 300, 200);
        else addSequenceCode(c.code);
        addSequenceCode(SEQ_WAIT_SCREEN_FADE);
        addSequenceEnd();
        int32_t commands = gSequence.commandCount;
        frame();
        ASSERT_TRUE(fake.shades.empty());
        int frames = 0;
        // screenFadeState is still 0 here, so a frame has to run before the loop tests it.
        do {
            frame();
            ++frames;
        } while (gSequence.screenFadeState != 0 && frames < 200);
        EXPECT_EQ(frames, c.frames);
        ASSERT_EQ(fake.shades.size(), static_cast<size_t>(c.frames));
        EXPECT_EQ(fake.shades.front().level, c.firstLevel);
        EXPECT_EQ(fake.shades.back().level, c.lastLevel);
        if (c.code == SEQ_SCREEN_FADE_IN || c.code == SEQ_SCREEN_FADE_OUT) {
            // A fade of the whole screen ignores the layout origin; the rectangle below is moved
            // by it.
            EXPECT_EQ(fake.shades.front().x1, 0);
            EXPECT_EQ(fake.shades.front().x2, 800);
            EXPECT_EQ(fake.shades.front().y2, 600);
        } else {
            EXPECT_EQ(fake.shades.front().x1, 112 + 10);
            EXPECT_EQ(fake.shades.front().y1, 84 + 20);
            EXPECT_EQ(fake.shades.front().x2, 112 + 310);
            EXPECT_EQ(fake.shades.front().y2, 84 + 220);
        }
        // A fade-out leaves the plain background at once; the list keeps
        // its length.
        bool fadeOut = c.code == SEQ_SCREEN_FADE_OUT || c.code == SEQ_RECT_FADE_OUT;
        EXPECT_EQ(gSequence.backgroundMode, fadeOut ? 0 : 1);
        EXPECT_EQ(gSequence.commandCount, commands);
        frame();
        EXPECT_EQ(gSequence.commandIndex, commands - 1);
    }
}

TEST_F(SequencePlayerTest, TextsWithASecondColourAreDrawnTwiceUnlessTheirShadowFontIsMissing) {
    gLayoutManager.setOrigin(112, 84);
    struct Case {
        int32_t colour;
        int32_t font;
        int32_t centred;
        std::vector<std::pair<uint32_t, int32_t>> draws;  // colour and font, in order
    };
    // The second colour is drawn first, in the font five numbers up, and the text's own colour
    // goes over it: font 7 has its shadow in 12. Colours 1, 2 and 9 are drawn once.
    const Case cases[] = {
        {0, 7, 1, {{rgbWord(255, 200, 200), 12}, {rgbWord(255, 0, 255), 7}}},
        {1, 7, 1, {{rgbWord(0, 0, 0), 7}}},
        {2, 7, 0, {{rgbWord(255, 0, 255), 7}}},
        {3, 10, 0, {{rgbWord(0, 180, 0), 15}, {rgbWord(0, 255, 0), 10}}},
        {4, 14, 1, {{rgbWord(0, 160, 220), 19}, {rgbWord(0, 255, 255), 14}}},
        {9, 7, 1, {{rgbWord(255, 0, 255), 7}}},
        // Fonts 15-19 have no font five numbers up: no shadow.
        {0, 15, 1, {{rgbWord(255, 0, 255), 15}}},
        {3, 19, 0, {{rgbWord(0, 255, 0), 19}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.colour) + ", font " + std::to_string(c.font));
        resetSequence();
        addSequenceTextLine("Hello");
        addSequenceTextCommand(SEQ_SHOW_TEXT, 0, c.font, c.colour, 40, 50, 300, c.centred);
        fake.clearDraws();
        frame();
        ASSERT_EQ(fake.texts.size(), c.draws.size());
        for (size_t i = 0; i < c.draws.size(); ++i) {
            const seqtest::TextDraw& draw = fake.texts[i];
            EXPECT_EQ(draw.rgb, c.draws[i].first);
            EXPECT_EQ(draw.font, c.draws[i].second);
            EXPECT_EQ(draw.text, "Hello");
            EXPECT_EQ(draw.x, 112 + 40);
            EXPECT_EQ(draw.y, 84 + 50);
            EXPECT_EQ(draw.align, c.centred != 0 ? 1 : -1);
            EXPECT_EQ(draw.target, SEQ_TARGET_DISPLAY);
            // A text without a fade is drawn at level 0, where a picture without one is drawn at
            // -1.
            EXPECT_EQ(draw.level, 0);
        }
    }
}

TEST_F(SequencePlayerTest, ClearingTheScreenCoversTheWholeSurfaceAtEverySize) {
    const uint32_t sizes[] = {DISPLAY_800X600, DISPLAY_1024X768, DISPLAY_1280X1024, DISPLAY_640X480};
    for (uint32_t size : sizes) {
        SCOPED_TRACE("display size " + std::to_string(size));
        ASSERT_TRUE(gDisplay.start(0, size));
        Surface16 screen = gDisplay.displaySurface();
        for (int32_t y = 0; y < screen.height; ++y) {
            // Rows start a pitch apart, which can be more than the width; only the visible pixels
            // are filled and checked.
            std::fill(screen.pixels + y * screen.pitchPixels, screen.pixels + y * screen.pitchPixels + screen.width,
                      uint16_t{0x5555});
        }
        clearScreenForDisplayMode(0x1234);
        int32_t wrong = 0;
        for (int32_t y = 0; y < screen.height; ++y) {
            for (int32_t x = 0; x < screen.width; ++x) wrong += screen.pixels[y * screen.pitchPixels + x] != 0x1234;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SequencePlayerTest, SkipAndStopStopTheMediaAndMoveOn) {
    addSequenceCodeWithValue(SEQ_WAIT_FRAMES, 100);
    addSequenceCodeWithValue(SEQ_NARRATIVE_MUSIC, 5);
    addSequenceCodeWithValue(SEQ_WAIT_FRAMES, 100);
    addSequenceEnd();
    addSequenceCodeWithValue(SEQ_WAIT_FRAMES, 100);
    addSequencePictureNoHover(SEQ_SHOW_PICTURE, 0, 0, 0, 0);
    gSequence.elements[0].kind = ELEMENT_PICTURE;
    gSequence.scrollA.on = 1;
    gSequence.screenFadeState = 1;

    // Goes on to the end command at index 3, not past it. The music command on the way is still
    // carried out, while the waits are passed over.
    stopSequenceStep();
    EXPECT_EQ(gSequence.commandIndex, 3);
    EXPECT_EQ(count(ELEMENT_PICTURE), 0);
    EXPECT_EQ(gSequence.scrollA.on, 0);
    EXPECT_EQ(gSequence.screenFadeState, 0);
    EXPECT_EQ(fake.chosenMusic, (std::vector<std::pair<int32_t, int32_t>>{{5, 90}}));
    const std::vector<int32_t> stopped = {1, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(fake.stoppedChannels, stopped);
    // Unlike the next-page command, which left a channel that was not open alone, this closes 0
    // and 1 though no video was opened.
    EXPECT_EQ(fake.closedChannels, (std::vector<int32_t>{0, 1}));

    // Goes past the end command as well, to a position where a further frame leaves the index
    // alone.
    skipSequence();
    EXPECT_EQ(gSequence.commandIndex, gSequence.commandCount);
    frame();
    EXPECT_EQ(gSequence.commandIndex, gSequence.commandCount);
}

// --- Scroll texts --------------------------------------------------------------

class SequenceScrollTest : public SequencePlayerTest {
protected:
    uint16_t pixel(int32_t x, int32_t y) const {
        Surface16 screen = gDisplay.displaySurface();
        return screen.pixels[y * screen.pitchPixels + x];
    }
    // The screen rows of column x that hold the mark.
    std::vector<int32_t> rowsOfMark(int32_t x, uint16_t mark) const {
        std::vector<int32_t> rows;
        Surface16 screen = gDisplay.displaySurface();
        for (int32_t y = 0; y < screen.height; ++y) {
            if (pixel(x, y) == mark) rows.push_back(y);
        }
        return rows;
    }
    void at(uint32_t ms) {
        // Only the page is drawn, without commands or pacing, so scroll positions follow the
        // millisecond clock, apart from the counter that frame() uses.
        clock.ms = ms;
        fake.clearDraws();
        runSequencePage();
    }
};

TEST_F(SequenceScrollTest, ScrollTextsBAndCKeepTheirOwnScratchAreas) {
    addSequenceTextLine("B text");
    addSequenceTextLine("C text");
    clock.ms = 1000;
    // The fake writes this value as the text's pixel. It is set before each start because the text
    // is drawn to the back buffer at the start, not when the page is drawn.
    fake.textMark = 0xAAAA;
    startSequenceScrollB(0);
    fake.textMark = 0xBBBB;
    startSequenceScrollC(2, 1);
    ASSERT_EQ(fake.texts.size(), 2u);
    EXPECT_EQ(fake.texts[0].target, SEQ_TARGET_BACK_BUFFER);
    EXPECT_EQ(fake.texts[0].font, 17);
    // The text drawer's colour words are red in the low byte.
    EXPECT_EQ(fake.texts[0].rgb, rgbWord(177, 230, 108));

    // B rises 1 row each 44 ms from row 520: 10 rows after 440 ms. C is
    // short and stays at row 432 of the lower band, at x 224.
    at(1440);
    EXPECT_EQ(pixel(400 + 5, 510 + 5), 0xAAAA);
    EXPECT_EQ(pixel(224 + 4, 432 + 4), 0xBBBB);
}

TEST_F(SequenceScrollTest, ScrollTextPositionsFollowTheirClocks) {
    struct Case {
        const char* what;
        int32_t scroll;  // 0 A, 1 C upper, 2 C lower
        const char* language;
        int32_t textHeight;
        int32_t side;
        uint32_t elapsed;
        int32_t column;
        std::vector<int32_t> rows;  // screen rows of the text's first pixel
    };
    // A row takes 80 ms: A has moved 100 rows after 8000 ms, and a long C, which waits 15 s in
    // English, 10 rows after 15800. In German 10 rows at 12800 mean a wait of 12 s. In the last
    // case 40 rows bring the pixel to 36 - 40 = -4, outside the band.
    const Case cases[] = {
        {"A at its start", 0, "english", 20, 0, 0, 20 + 15, {20 + 205}},
        {"A after 8 s", 0, "english", 20, 0, 8000, 20 + 15, {20 + 105}},
        {"A, clock far off", 0, "english", 20, 0, 1000001, 20 + 15, {20 + 205}},
        {"C long, before 15 s", 1, "english", 400, 0, 14900, 32 + 4, {36}},
        {"C long, after 15.8 s", 1, "english", 400, 0, 15800, 32 + 4, {26}},
        {"C long, German, 12.8 s", 1, "german", 400, 0, 12800, 32 + 4, {26}},
        {"C long, French, 12.8 s", 1, "french", 400, 0, 12800, 32 + 4, {36 - 3}},
        {"C short stays", 1, "german", 20, 0, 60000, 32 + 4, {36}},
        {"C upper, side set", 1, "english", 20, 1, 0, 224 + 4, {36}},
        {"C lower, side set", 2, "english", 20, 1, 0, 32 + 4, {436}},
        // Out of the band, nothing is shown.
        {"C long, far up", 1, "english", 400, 0, 15000 + 80 * 40, 32 + 4, {}},
    };
    addSequenceTextLine("scrolling");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.strings[{6, 0}] = c.language;
        fake.wrappedHeight = c.textHeight;
        fake.textMark = 0x7777;
        // Otherwise the scroll text of the case before would still be drawn and add its own rows.
        gSequence.scrollA.on = gSequence.scrollC.on = 0;
        // Swaps the columns of C's two bands: the upper goes from x 32 to 224, the lower from 224
        // to 32.
        gSequence.scrollCSide = c.side;
        // A start time other than 0 shows that the elapsed time is counted from the start call.
        clock.ms = 5000;
        if (c.scroll == 0) startSequenceScrollA(0);
        else startSequenceScrollC(c.scroll, 0);
        at(5000 + c.elapsed);
        EXPECT_EQ(rowsOfMark(c.column, 0x7777), c.rows);
    }
}

TEST_F(SequenceScrollTest, ScrollAStopsAfter580Rows) {
    addSequenceTextLine("long text");
    clock.ms = 0;
    startSequenceScrollA(0);
    // A mark far down the pre-rendered text, as a long text would leave.
    Surface16 back = gDisplay.backBufferSurface();
    // Row 701 of the back buffer belongs at screen row 720 before scrolling, below the screen; 580
    // rows later it is at 140.
    back.pixels[(700 + 1) * back.pitchPixels + 30] = 0x4321;
    // At 80 ms a row, 46400 ms just reaches 580 rows, and the two later times have to give the
    // same row. The longest, 400000 ms, is still below the 1000001 ms at which the test above
    // finds A back at its start.
    for (uint32_t ms : {80u * 580, 80u * 700, 80u * 5000}) {
        at(ms);
        EXPECT_EQ(rowsOfMark(20 + 30, 0x4321), std::vector<int32_t>{20 + 700 - 580}) << ms << " ms";
    }
}

TEST_F(SequenceScrollTest, BandsGetSoftEdges) {
    addSequenceTextLine("text");
    startSequenceScrollB(0);
    at(0);
    // There are 30 steps of two rows at both edges, top and bottom in turn. Step n has level 2 +
    // n, so entry 58 is step 29 at the top: level 31, 58 rows in.
    ASSERT_EQ(fake.shades.size(), 60u);
    // Darkest at the edges, two rows a step.
    EXPECT_EQ(fake.shades[0].level, 2);
    EXPECT_EQ(fake.shades[0].x1, 400);
    EXPECT_EQ(fake.shades[0].x2, 750);
    EXPECT_EQ(fake.shades[0].y1, 80);
    EXPECT_EQ(fake.shades[0].y2, 82);
    EXPECT_EQ(fake.shades[1].y1, 518);
    EXPECT_EQ(fake.shades[1].y2, 520);
    EXPECT_EQ(fake.shades[58].level, 31);
    EXPECT_EQ(fake.shades[58].y1, 80 + 58);
}

}  // namespace
