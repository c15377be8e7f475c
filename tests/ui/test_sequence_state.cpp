/*
 * Drives the closing sequence one update at a time against fakes for the display, clock, sequence
 * services and web page opener. The fixture installs the fakes, and a test then calls enter(),
 * plays on to a click wait and sets the mouse globals before the next update(). Results are read
 * from global state: gSequence for the progress, gDisplay.quitRequest or gGameMode for the way
 * out, and the recording opener for addresses. The mouse may be placed only after enter(), because
 * its page places depend on the layout origin that the redraw sets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/url_opener.h"
#include "screens/front_end_flags.h"
#include "sequence_fakes.h"
#include "support/game_reset.h"
#include "ui/closing_sequence.h"
#include "ui/layout_manager.h"
#include "ui/sequence.h"
#include "ui/sequence_state.h"

namespace {

// Restores an environment variable when it goes.
class ScopedEnvironment {
public:
    // The old value is copied into a string, since the pointer from getenv may not survive the
    // setenv below. hadValue_ keeps a variable that was set but empty apart from one that was not
    // set at all. A null value unsets the variable for the scope.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadValue_ = old != nullptr;
        if (hadValue_) old_ = old;
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (hadValue_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string old_;
    bool hadValue_ = false;
};

class SequenceStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        installSequenceServices(fake.services());
        platform::installUrlOpener(urls.opener());
        gDisplay.installBackend(backend.backend());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // display that did not start.
        ASSERT_TRUE(gDisplay.start(0, 2));
        // 100 counts at a frequency of 6000 make 1/60 of a second, so pacing follows clock reads
        // and not the speed of the machine.
        clock.frequency = 6000;
        clock.countStepPerRead = 100;
        for (int32_t n = 0; n < 45; ++n) fake.strings[{CLOSING_TEXT_SECTION, n}] = "line " + std::to_string(n);
        fake.defaultWidth = 40;
        fake.defaultHeight = 30;
    }
    // The global display outlives the fixture, so it is given the null backend before the member
    // backend is destroyed.
    void TearDown() override {
        gDisplay.installBackend(platform::nullDisplayBackend());
        support::resetGame();
    }

    void enter() {
        enterSequenceState();
        redrawSequenceState();
    }
    // Pressed and released are events of a single frame. Clearing them after the update makes a
    // click count once, so a test must set them again for a second click. leftDown is left as it
    // is.
    void update() {
        updateSequenceState();
        gMouseInput.leftReleased = 0;
        gMouseInput.leftPressed = 0;
    }
    // Turns a place on the page into a screen place. With the origin at 112, 84 the arrow at 760,
    // 560 is clicked at 872, 644.
    void mouseAt(int32_t pageX, int32_t pageY) {
        gMouseInput.x = gLayoutManager.originX + pageX;
        gMouseInput.y = gLayoutManager.originY + pageY;
    }
    // Valid only while commandIndex is below commandCount; at the end of the list there is no
    // current command.
    const SequenceCommand& current() const { return gSequence.commands[gSequence.commandIndex]; }

    // Plays on as a patient viewer would: every sound ends a frame after it
    // began, every video finishes, and at the wait for a click the arrow is
    // clicked; until the page count reaches `page` and its click wait.
    void playToClickWaitOfPage(int32_t page) {
        // The bound turns a sequence that never gets there into a failure instead of an endless
        // loop.
        for (int n = 0; n < 20000; ++n) {
            // Must come before current() is read. Running off the end is no failure here, so a
            // caller that depends on the page has to check pageCount itself.
            if (gSequence.commandIndex >= gSequence.commandCount) return;
            // Tested before the click below, or the wanted page would be clicked away. Pages count
            // from 0, so 4 means the fifth page.
            if (gSequence.pageCount == page && current().code == SEQ_WAIT_HOTSPOT_CLICK) return;
            if (current().code == SEQ_WAIT_HOTSPOT_CLICK) {
                mouseAt(760, 560);
                gMouseInput.leftReleased = 1;
            }
            for (bool& playing : fake.playing) playing = false;
            update();
        }
        FAIL() << "the sequence did not reach page " << page;
    }
    int32_t pictureElements() const {
        int32_t n = 0;
        for (const SequenceElement& element : gSequence.elements) n += element.kind == ELEMENT_PICTURE ? 1 : 0;
        return n;
    }

    platform::RecordingDisplayBackend backend;
    platform::FakeClock clock;
    // Declared after clock, whose source it takes: members are built in this order and destroyed
    // in reverse, so the clock outlives its use.
    platform::ScopedClock scopedClock{clock.source()};
    platform::RecordingUrlOpener urls;
    seqtest::FakeSequenceServices fake;
};

TEST_F(SequenceStateTest, EnteringBuildsTheClosingSequenceAndStartsPacing) {
    // Leftovers from earlier play, set to values that entering has to replace.
    FrameTimer::frameFactor = 3.0f;
    gSequence.pageCount = 3;
    enter();
    EXPECT_EQ(gSequence.pageCount, 0);
    EXPECT_EQ(gSequence.commandIndex, 0);
    EXPECT_GT(gSequence.commandCount, 0);
    EXPECT_EQ(FrameTimer::frameFactor, 1.0f);
    EXPECT_EQ(gClosingSequenceWord, 1);
    // The redraw puts the page in the middle of the 1024 x 768 screen.
    EXPECT_EQ(gLayoutManager.originX, 112);
    // Half of what an 800 x 600 page leaves over: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
    EXPECT_EQ(gLayoutManager.originY, 84);
}

TEST_F(SequenceStateTest, ClosingSequencePlaysThroughItsFivePagesAndQuits) {
    enter();
    playToClickWaitOfPage(4);
    ASSERT_EQ(gSequence.pageCount, 4);
    // Page 5's four buttons show.
    EXPECT_EQ(pictureElements(), 4);
    EXPECT_EQ(gDisplay.quitRequest, 0u);
    // The videos of pages 1-3 were opened on channels 0-2 at their page
    // places, for the sequence's pass.
    ASSERT_EQ(fake.videos.size(), 9u);
    EXPECT_EQ(fake.videos[0].name, "twins_demo.bik");
    // Videos are placed in screen coordinates, the layout origin plus the place on the page.
    EXPECT_EQ(fake.videos[0].x, 112 + 29);
    EXPECT_EQ(fake.videos[5].name, "fribulan_demo.bik");
    EXPECT_EQ(fake.videos[5].endMode, 1);
    EXPECT_EQ(fake.videos[5].channel, 2);

    mouseAt(760, 560);
    gMouseInput.leftReleased = 1;
    update();  // passes the click wait
    EXPECT_EQ(gDisplay.quitRequest, 0u);
    update();  // the fifth next page ends the list
    EXPECT_EQ(gSequence.pageCount, 5);
    EXPECT_EQ(gDisplay.quitRequest, 1u);
    EXPECT_TRUE(urls.opened.empty());
}

TEST_F(SequenceStateTest, WithTheReturnFlagTheEndGoesBackToTheMainScreen) {
    gSequenceReturnFlag = 1;
    enter();
    // Jumps behind the last command, so the next update meets the end of the list without playing
    // the pages.
    gSequence.commandIndex = gSequence.commandCount;
    update();
    EXPECT_EQ(gGameMode.requestedState, 106);
    EXPECT_EQ(gGameMode.requestDelay, 0);
    EXPECT_EQ(gDisplay.quitRequest, 0u);
}

TEST_F(SequenceStateTest, LastPageButtonsOpenTheirWebPagesAndQuit) {
    struct Case {
        const char* button;
        int32_t x, y;
        const char* address;
    };
    // The places are in page coordinates, and the click lands 5 pixels inside them. The product
    // logo and the box share one address.
    const Case cases[] = {
        {"product logo", 131, 490, "https://nembrel.example/"},
        {"maker's logo", 241, 509, "https://quillon.example/"},
        {"publisher's logo", 406, 510, "https://brackwell.example/"},
        {"box", 575, 426, "https://nembrel.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The case before left a quit request and an opened address behind, which would hide a
        // click that did nothing.
        gDisplay.quitRequest = 0;
        urls.opened.clear();
        enter();
        playToClickWaitOfPage(4);
        mouseAt(c.x + 5, c.y + 5);
        gMouseInput.leftPressed = 1;
        gMouseInput.leftDown = 1;
        update();
        EXPECT_EQ(urls.opened, std::vector<std::string>{c.address});
        EXPECT_EQ(gDisplay.quitRequest, 1u);
    }
}

TEST_F(SequenceStateTest, ButtonsOpenNothingBeforeTheLastPage) {
    // The logos' pictures are on page 5 only; a click where they will be
    // does nothing on page 1.
    enter();
    for (int32_t i = 0; i < 5; ++i) update();
    // The product logo's place, 131, 490, plus 5 each way.
    mouseAt(136, 495);
    gMouseInput.leftPressed = 1;
    update();
    EXPECT_TRUE(urls.opened.empty());
    EXPECT_EQ(gDisplay.quitRequest, 0u);
}

TEST_F(SequenceStateTest, AMissingLogoLeavesTheOtherButtonsTheirPages) {
    // Without the product logo the picture numbers after it belong to other
    // pictures; none of them opens the product's page.
    fake.missingPictures.insert("demo_screen_nb_logo_1.tgx");
    enter();
    playToClickWaitOfPage(4);
    EXPECT_EQ(pictureElements(), 3);
    mouseAt(136, 495);
    gMouseInput.leftPressed = 1;
    update();
    EXPECT_TRUE(urls.opened.empty());
    // The maker's logo at 241, 509 plus 5. The click on the missing logo's place neither opened a
    // page nor left the wait, so the same page can be clicked again.
    mouseAt(246, 514);
    gMouseInput.leftPressed = 1;
    update();
    EXPECT_EQ(urls.opened, std::vector<std::string>{"https://quillon.example/"});
}

TEST_F(SequenceStateTest, AnAddressSettingIsTakenOnlyWhenItIsAWebAddress) {
    struct Case {
        const char* setting;
        const char* used;
    };
    // Plain http and https addresses replace the default. Another scheme, an option-like word or a
    // space inside the address falls back to it.
    const Case cases[] = {
        {nullptr, "https://quillon.example/"},
        {"https://www.example.org/studio", "https://www.example.org/studio"},
        {"http://example.net/", "http://example.net/"},
        {"file:///etc/passwd", "https://quillon.example/"},
        {"--help", "https://quillon.example/"},
        {"https://example.org/a b", "https://quillon.example/"},
        {"", "https://quillon.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting == nullptr ? "no setting" : c.setting);
        // Lives for one pass of the loop, so the setting has to be read anew at each call; a
        // cached first answer would fail the second case.
        ScopedEnvironment setting("NEMBREL_MAKER_URL", c.setting);
        EXPECT_STREQ(sequenceWebAddress(WEB_MAKER), c.used);
    }
    EXPECT_STREQ(sequenceWebAddress(WEB_PRODUCT), "https://nembrel.example/");
    EXPECT_STREQ(sequenceWebAddress(WEB_PUBLISHER), "https://brackwell.example/");
    EXPECT_STREQ(sequenceWebAddress(7), "");
}

TEST_F(SequenceStateTest, AnOpenerThatFailsStillEndsTheSequence) {
    // The opener still records the address but reports failure, and the quit request must not
    // depend on its answer.
    urls.result = false;
    enter();
    playToClickWaitOfPage(4);
    mouseAt(136, 495);
    gMouseInput.leftPressed = 1;
    update();
    EXPECT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(gDisplay.quitRequest, 1u);
}

}  // namespace
