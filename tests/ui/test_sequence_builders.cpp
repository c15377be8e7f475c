/*
 * Tests for the functions that append commands and text lines to the shared gSequence: the tests
 * call them and read the stored list back, and no test here plays it. Picture sizes, strings and
 * load results come from a fake set of services that is installed before each test. The second
 * half builds the whole demo closing sequence, cuts its flat list into pages, and compares them
 * with the pictures, sounds, texts and links expected there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "gfx/text_table.h"
#include "screens/front_end_flags.h"
#include "sequence_fakes.h"
#include "support/game_reset.h"
#include "ui/closing_sequence.h"
#include "ui/sequence.h"

namespace {

// gtest makes a new fixture object for each test, so `fake` starts fresh, but gSequence and the
// other game state are globals and have to be reset around each test.
class SequenceBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        installSequenceServices(fake.services());
    }
    void TearDown() override { support::resetGame(); }

    // Needs a non-empty list, as a count of 0 would index -1. After a refused append it still
    // gives the command before it, which the full-list test relies on.
    const SequenceCommand& last() const { return gSequence.commands[gSequence.commandCount - 1]; }

    seqtest::FakeSequenceServices fake;
};

TEST_F(SequenceBuilderTest, FullListAndTextTableIgnoreFurtherAppends) {
    // Each command carries its own index as its argument, so the last of the 288 holds 287 and an
    // overwritten last slot would show up as 999.
    for (int32_t i = 0; i < SEQUENCE_MAX_COMMANDS; ++i) addSequenceCodeWithValue(SEQ_WAIT_FRAMES, i);
    ASSERT_EQ(gSequence.commandCount, 288);
    addSequenceCodeWithValue(SEQ_WAIT_FRAMES, 999);
    addSequenceSound("a.wav", 3, 0, 100);
    EXPECT_EQ(gSequence.commandCount, 288);
    EXPECT_EQ(last().arg, 287);

    // Appending a text line gives back the line's index, which text commands use to name it; -1
    // tells that the table is full.
    for (int32_t i = 0; i < SEQUENCE_MAX_TEXT_LINES; ++i) ASSERT_EQ(addSequenceTextLine("line"), i);
    EXPECT_EQ(addSequenceTextLine("one too many"), -1);
    EXPECT_EQ(gSequence.textLineCount, 45);
}

TEST_F(SequenceBuilderTest, TextLinesUpTo1023CharactersAreKept) {
    // With its terminating zero this string takes 1024 bytes; one more character is refused as a
    // whole, not cut short.
    std::string longest(1023, 'a');
    std::string tooLong(1024, 'b');
    EXPECT_EQ(addSequenceTextLine(longest.c_str()), 0);
    EXPECT_EQ(addSequenceTextLine(tooLong.c_str()), -1);
    // The refused line used up no index: this one gets 1, not 2.
    EXPECT_EQ(addSequenceTextLine("next"), 1);
    EXPECT_EQ(std::string(gSequence.textLines[0]), longest);
    EXPECT_EQ(std::string(gSequence.textLines[1]), "next");
}

TEST_F(SequenceBuilderTest, CommandsThatCouldNotRunAreNotAppended) {
    // Makes index 0 valid, so that 1 and -1 in the cases below are the nearest indexes without a
    // line.
    addSequenceTextLine("the only line");
    const std::string name51(51, 'n');
    const std::string name52(52, 'n');
    struct Case {
        const char* what;
        std::function<void()> build;
        bool appended;
    };
    // Some cases sit on both sides of a limit, such as names of 51 and 52 characters; others hand
    // a builder a code it does not take.
    const Case cases[] = {
        {"text command for line 0", [] { addSequenceTextCommand(SEQ_SHOW_TEXT, 0, 7, 0, 1, 2, 100, 0); }, true},
        {"text command for a missing line", [] { addSequenceTextCommand(SEQ_SHOW_TEXT, 1, 7, 0, 1, 2, 100, 0); },
         false},
        {"text command for line -1", [] { addSequenceTextCommand(SEQ_FADE_IN_TEXT, -1, 7, 0, 1, 2, 100, 0); }, false},
        {"text fade-out with a show code", [] { addSequenceTextFadeOut(SEQ_SHOW_TEXT, 0); }, false},
        {"picture 0", [] { addSequencePictureNoHover(SEQ_SHOW_PICTURE, 0, 0, 0, 0); }, true},
        {"negative picture", [] { addSequencePictureNoHover(SEQ_FADE_IN_PICTURE, -1, 0, 0, 0); }, false},
        {"picture with a remove code", [] { addSequencePictureNoHover(SEQ_REMOVE_PICTURE, 0, 0, 0, 0); }, false},
        {"picture fade-out with a show code", [] { addSequencePictureFadeOut(SEQ_SHOW_PICTURE, 0); }, false},
        {"code 0", [] { addSequenceCode(0); }, false},
        {"code 40", [] { addSequenceCode(40); }, false},
        {"video named in 51 characters", [&] { addSequenceVideo(SEQ_PLAY_VIDEO, name51.c_str(), 0, 0, 0, -1); },
         true},
        {"video named in 52 characters", [&] { addSequenceVideo(SEQ_PLAY_VIDEO, name52.c_str(), 0, 0, 0, -1); },
         false},
        {"video with another code", [] { addSequenceVideo(SEQ_PLAY_SOUND, "a.bik", 0, 0, 0, -1); }, false},
        {"sound named in 51 characters", [&] { addSequenceSound(name51.c_str(), 3, 0, 100); }, true},
        {"sound named in 52 characters", [&] { addSequenceSound(name52.c_str(), 3, 0, 100); }, false},
        {"sound without a name", [] { addSequenceSound(nullptr, 3, 0, 100); }, false},
    };
    for (const Case& c : cases) {
        int32_t before = gSequence.commandCount;
        c.build();
        EXPECT_EQ(gSequence.commandCount - before, c.appended ? 1 : 0) << c.what;
    }
    // The longest names are kept whole.
    int32_t longNames = 0;
    for (int32_t i = 0; i < gSequence.commandCount; ++i) {
        if (std::string(gSequence.commands[i].name) == name51) ++longNames;
    }
    EXPECT_EQ(longNames, 2);
}

TEST_F(SequenceBuilderTest, CommandsCarryTheirWords) {
    // The builders copy a picture's size into the command when it is appended, so the fake has to
    // know the sizes first.
    fake.setPictureSize(3, 120, 80);
    fake.setPictureSize(4, 16, 12);

    addSequencePicture(SEQ_FADE_IN_PICTURE, 3, 9, 10, 20, 4);
    EXPECT_EQ(last().code, SEQ_FADE_IN_PICTURE);
    EXPECT_EQ(last().arg, 3);
    EXPECT_EQ(last().width, 120);
    EXPECT_EQ(last().height, 80);
    EXPECT_EQ(last().fade, SEQ_FADE_IN);
    EXPECT_EQ(last().hoverPicture, 9);
    EXPECT_EQ(last().layer, 4);

    addSequencePictureFadeOut(SEQ_FADE_OUT_PICTURE, 3);
    EXPECT_EQ(last().fade, SEQ_FADE_OUT);
    EXPECT_EQ(last().hoverPicture, -1);

    // Only a picture and a position are passed. The rest is filled in: the size from the picture,
    // layer 7, and the picture number plus one as hover picture, so 4 gives 5.
    addSequenceHotspot(4, 750, 550);
    EXPECT_EQ(last().code, SEQ_ADD_HOTSPOT);
    EXPECT_EQ(last().width, 16);
    EXPECT_EQ(last().height, 12);
    EXPECT_EQ(last().layer, 7);
    EXPECT_EQ(last().hoverPicture, 5);

    // Loop 0 plays once (flags 1), loop 1 endlessly (flags 0).
    addSequenceSound("fx\\once.wav", 3, 0, 70);
    EXPECT_EQ(last().mode, 1);
    EXPECT_EQ(last().channel, 3);
    EXPECT_EQ(last().volume, 70);
    EXPECT_STREQ(last().name, "fx\\once.wav");
    addSequenceSound("fx\\loop.wav", 8, 1, 100);
    EXPECT_EQ(last().mode, 0);

    addSequenceVideo(SEQ_PLAY_VIDEO, "clip.bik", 29, 20, 2, -1);
    EXPECT_EQ(last().channel, 2);
    EXPECT_EQ(last().mode, -1);
    EXPECT_EQ(last().x, 29);
    EXPECT_STREQ(last().name, "clip.bik");

    addSequenceScrollC(1, 4);
    EXPECT_EQ(last().code, SEQ_SCROLL_C_LOWER);
    addSequenceScrollC(0, 4);
    EXPECT_EQ(last().code, SEQ_SCROLL_C_UPPER);

    // The third argument goes into gSequence as the command is appended, not when it runs; the
    // first two travel in the command's x and y.
    addSequenceSpeakers(5, 6, 1);
    EXPECT_EQ(gSequence.scrollCSide, 1);
    EXPECT_EQ(last().x, 5);
    EXPECT_EQ(last().y, 6);
}

TEST_F(SequenceBuilderTest, NarrativeMusicIsLeftOutWhileTheGameModeBlocksIt) {
    addSequenceNarrativeMusic(7);
    EXPECT_EQ(gSequence.commandCount, 1);
    // The flag is looked at while the list is being built, so 7 is already in and only 8 is left
    // out.
    gGameMode.narrativeMusicBlocked = 1;
    addSequenceNarrativeMusic(8);
    EXPECT_EQ(gSequence.commandCount, 1);
}

TEST_F(SequenceBuilderTest, ResetEmptiesTheListButKeepsThePageCount) {
    addSequenceTextLine("x");
    addSequenceCode(SEQ_SCREEN_FADE_IN);
    // Set by hand, as no player runs here, along with the fields below; pageCount is the one
    // expected to survive the reset.
    gSequence.pageCount = 3;
    gSequence.commandIndex = 1;
    gSequence.elements[5].kind = ELEMENT_TEXT;
    gSequence.screenFadeState = 2;
    resetSequence();
    EXPECT_EQ(gSequence.commandCount, 0);
    EXPECT_EQ(gSequence.textLineCount, 0);
    EXPECT_EQ(gSequence.commandIndex, 0);
    EXPECT_EQ(gSequence.elements[5].kind, ELEMENT_FREE);
    EXPECT_EQ(gSequence.screenFadeState, 0);
    EXPECT_EQ(gSequence.pageCount, 3);
}

// --- The closing sequence ---------------------------------------------------

// The commands of each page, split at the next-page commands.
std::vector<std::vector<SequenceCommand>> pages() {
    // A next-page command stays as the last entry of its own page and opens an empty one. A list
    // of A, NEXT, B, NEXT thus gives two pages of two and a trailing empty page, which is dropped.
    // An empty list gives no pages at all, not one empty page.
    std::vector<std::vector<SequenceCommand>> result(1);
    for (int32_t i = 0; i < gSequence.commandCount; ++i) {
        result.back().push_back(gSequence.commands[i]);
        if (gSequence.commands[i].code == SEQ_NEXT_PAGE) result.emplace_back();
    }
    if (result.back().empty()) result.pop_back();
    return result;
}

std::vector<SequenceCommand> withCode(const std::vector<SequenceCommand>& page, int32_t code) {
    std::vector<SequenceCommand> found;
    for (const SequenceCommand& command : page) {
        if (command.code == code) found.push_back(command);
    }
    return found;
}

class ClosingSequenceTest : public SequenceBuilderTest {
protected:
    // Writes strings 0 to 44 over whatever the test put there, so a test with a special string has
    // to do these steps itself.
    void build() {
        for (int32_t n = 0; n < 45; ++n) fake.strings[{CLOSING_TEXT_SECTION, n}] = "text " + std::to_string(n);
        resetSequence();
        buildDemoClosingSequence();
    }
    // Asks the fake which number the load gave the file; a negative number means that it did not
    // load.
    int32_t number(int32_t which) const { return fake.pictureNumber(closingPictureFile(which, 0)); }
};

TEST_F(ClosingSequenceTest, FivePagesEachWithItsBackgroundArrowAndClickWait) {
    build();
    auto all = pages();
    ASSERT_EQ(all.size(), 5u);
    const int32_t backgrounds[5] = {CLOSING_PEOPLE, CLOSING_ALIENS, CLOSING_ROBOTS, CLOSING_BIG_STORY, CLOSING_END};
    for (size_t p = 0; p < all.size(); ++p) {
        const auto& page = all[p];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // Guards the size() - 2 below, which is unsigned and would wrap around on a page of one
        // command.
        ASSERT_GE(page.size(), 3u);
        EXPECT_EQ(page.front().code, SEQ_BACKGROUND);
        EXPECT_EQ(page.front().arg, 1);
        EXPECT_EQ(page.front().x, number(backgrounds[p]));
        EXPECT_EQ(page[page.size() - 2].code, SEQ_WAIT_HOTSPOT_CLICK);
        EXPECT_EQ(page.back().code, SEQ_NEXT_PAGE);

        auto hotspots = withCode(page, SEQ_ADD_HOTSPOT);
        ASSERT_EQ(hotspots.size(), 1u);
        EXPECT_EQ(hotspots[0].arg, number(CLOSING_ARROW));
        EXPECT_EQ(hotspots[0].hoverPicture, number(CLOSING_ARROW_HIGH));
        EXPECT_EQ(hotspots[0].x, 750);
        EXPECT_EQ(hotspots[0].y, 550);

        // Each sound on the narration channel plays once and is waited for
        // before the next one starts.
        bool waiting = false;
        int32_t sounds = 0;
        // `waiting` is set by a sound and cleared by a wait for channel 3, so a second sound in
        // between fails, as does a page that ends with a sound still unheard.
        for (const SequenceCommand& command : page) {
            if (command.code == SEQ_PLAY_SOUND) {
                EXPECT_EQ(command.channel, 3);
                EXPECT_EQ(command.mode, 1);
                EXPECT_FALSE(waiting) << command.name << " starts before the one before it was heard";
                waiting = true;
                ++sounds;
            } else if (command.code == SEQ_WAIT_SOUND && command.arg == 3) {
                waiting = false;
            }
        }
        EXPECT_FALSE(waiting);
        EXPECT_GE(sounds, 3);
    }
    // The first page's arrow comes after its first narration; the last
    // page's after its buttons.
    auto first = all[0];
    EXPECT_EQ(first[1].code, SEQ_PLAY_SOUND);
    EXPECT_STREQ(first[1].name, "fx\\speech\\demo\\pr01.wav");
    EXPECT_EQ(first[2].code, SEQ_WAIT_SOUND);
    EXPECT_EQ(first[3].code, SEQ_ADD_HOTSPOT);
    auto lastPage = all[4];
    EXPECT_EQ(lastPage[lastPage.size() - 3].code, SEQ_ADD_HOTSPOT);
}

TEST_F(ClosingSequenceTest, PicturesKeepTheNumbersTheLoadsReturned) {
    const char* missingCases[] = {nullptr, "demo_screen_people.tgx", "r_arrow_high.tgx", "jigsaw1.tgx",
                                  "demo_screen_bigstory.tgx", "demo_screen_quillon_logo_1.tgx",
                                  "demo_screen_nb_logo_2.tgx"};
    for (const char* missing : missingCases) {
        SCOPED_TRACE(missing == nullptr ? "all pictures there" : missing);
        support::resetGame();
        // A fresh fake drops the missing file, the picture numbers and the poolEmptied count of
        // the run before.
        fake = seqtest::FakeSequenceServices{};
        installSequenceServices(fake.services());
        if (missing != nullptr) fake.missingPictures.insert(missing);
        build();
        EXPECT_EQ(fake.poolEmptied, 1);

        if (missing == nullptr) {
            // With no load failing, the numbers are the CLOSING_ constants themselves. The checks
            // below ask number() instead, because they also run with a file missing.
            for (int32_t i = 0; i < CLOSING_PICTURE_COUNT; ++i) EXPECT_EQ(number(i), i);
        }
        auto all = pages();
        ASSERT_EQ(all.size(), 5u);

        // A missing background leaves the plain colour.
        const int32_t backgrounds[5] = {CLOSING_PEOPLE, CLOSING_ALIENS, CLOSING_ROBOTS, CLOSING_BIG_STORY,
                                        CLOSING_END};
        for (int32_t p = 0; p < 5; ++p) {
            int32_t expected = number(backgrounds[p]);
            EXPECT_EQ(all[p].front().arg, expected >= 0 ? 1 : 0) << "page " << p + 1;
            if (expected >= 0) {
                EXPECT_EQ(all[p].front().x, expected) << "page " << p + 1;
            }
        }

        // The jigsaw pieces that loaded, in the order they fade in.
        std::vector<int32_t> expectedPieces;
        // Piece 2 fades in before piece 1, so this is not number order; a piece that did not load
        // drops out and the others keep their order.
        for (int32_t piece : {CLOSING_JIGSAW_2, CLOSING_JIGSAW_1, CLOSING_JIGSAW_3}) {
            if (number(piece) >= 0) expectedPieces.push_back(number(piece));
        }
        std::vector<int32_t> pieces;
        for (const SequenceCommand& command : withCode(all[3], SEQ_FADE_IN_PICTURE)) pieces.push_back(command.arg);
        EXPECT_EQ(pieces, expectedPieces);

        // The buttons, their hover pictures and the pages they open.
        struct Button {
            int32_t picture, hover, page;
        };
        const Button buttons[] = {{CLOSING_PRODUCT_LOGO, CLOSING_PRODUCT_LOGO_HIGH, WEB_PRODUCT},
                                  {CLOSING_MAKER_LOGO, CLOSING_MAKER_LOGO_HIGH, WEB_MAKER},
                                  {CLOSING_PUBLISHER_LOGO, CLOSING_PUBLISHER_LOGO_HIGH, WEB_PUBLISHER},
                                  {CLOSING_BOX, CLOSING_BOX_HIGH, WEB_PRODUCT}};
        std::vector<std::vector<int32_t>> expectedButtons, shownButtons, links;
        for (const Button& button : buttons) {
            // A button drops out with its own picture only. If just its hover picture is missing
            // the button stays, with the number the fake gives for that picture.
            if (number(button.picture) < 0) continue;
            expectedButtons.push_back({number(button.picture), number(button.hover), button.page});
        }
        for (const SequenceCommand& command : withCode(all[4], SEQ_FADE_IN_PICTURE)) {
            int32_t page = -1;
            for (const SequenceLink& link : gSequence.links) {
                if (link.picture == command.arg) page = link.page;
            }
            shownButtons.push_back({command.arg, command.hoverPicture, page});
            EXPECT_EQ(command.layer, 4);
        }
        EXPECT_EQ(shownButtons, expectedButtons);
    }
}

TEST_F(ClosingSequenceTest, TextLinesAreTheSectionsStringsInTheirPlaces) {
    // Longer than the 1023 characters a line can hold. build() is not used here because it would
    // overwrite this string.
    fake.strings[{CLOSING_TEXT_SECTION, 5}] = std::string(1500, 'x');
    for (int32_t n = 0; n < 45; ++n) {
        if (n != 5) fake.strings[{CLOSING_TEXT_SECTION, n}] = "text " + std::to_string(n);
    }
    resetSequence();
    buildDemoClosingSequence();
    // All 45 lines count, although addSequenceTextLine refuses one this long: text commands name
    // lines by index, so closing the gap would shift the later texts by one.
    ASSERT_EQ(gSequence.textLineCount, 45);
    // The string that does not fit leaves its line empty; the next keep theirs.
    EXPECT_STREQ(gSequence.textLines[5], "");
    EXPECT_STREQ(gSequence.textLines[6], "text 6");
    EXPECT_STREQ(gSequence.textLines[44], "text 44");
}

TEST_F(ClosingSequenceTest, MarksTheFrontEndWordAndSelectsTrack2) {
    build();
    EXPECT_EQ(gClosingSequenceWord, 1);
    EXPECT_EQ(fake.selectedTracks, std::vector<int32_t>{2});
}

TEST_F(ClosingSequenceTest, BoxEditionAndFirstPageTextsFollowTheLanguage) {
    struct Case {
        int32_t language;
        const char* box;
        const char* boxHigh;
        int32_t font;
        int32_t secondTextY;
    };
    const Case cases[] = {
        {0, "demo_screen_box_1_euro.tgx", "demo_screen_box_2_euro.tgx", 7, 288},
        {1, "demo_screen_box_1.tgx", "demo_screen_box_2.tgx", 7, 313},
        {2, "demo_screen_box_1_euro.tgx", "demo_screen_box_2_euro.tgx", 8, 313},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        support::resetGame();
        fake = seqtest::FakeSequenceServices{};
        installSequenceServices(fake.services());
        // Set after the reset and before build(), so that the box files and the first page's
        // layout are chosen for this language.
        gTextTable.language = c.language;
        build();
        // Asks for the files by name, so the check shows which edition was loaded under the box's
        // numbers.
        EXPECT_EQ(fake.pictureNumber(c.box), CLOSING_BOX);
        EXPECT_EQ(fake.pictureNumber(c.boxHigh), CLOSING_BOX_HIGH);
        auto texts = withCode(pages()[0], SEQ_FADE_IN_TEXT);
        ASSERT_EQ(texts.size(), 3u);
        const int32_t lines[3] = {11, 10, 12};
        const int32_t xs[3] = {140, 400, 660};
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(texts[i].arg, lines[i]);
            EXPECT_EQ(texts[i].x, xs[i]);
            EXPECT_EQ(texts[i].font, c.font);
            EXPECT_EQ(texts[i].centred, 1);
            EXPECT_EQ(texts[i].colour, 0);
        }
        // The middle text stands at 288 in language 0 and at 313 in 1 and 2, while the font
        // differs just for language 2.
        EXPECT_EQ(texts[1].y, c.secondTextY);
    }
}

}  // namespace
