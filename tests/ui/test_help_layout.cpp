#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/input.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "help_test_support.h"
#include "ui/help_viewer.h"

namespace {

using helptest::DrawnChar;

// Page area at (100, 50); the fake font 17 is 8 pixels wide and 16 high, so
// a 400-pixel page has text from x 25 to 375 and its first line at row 4.
constexpr int32_t AREA_X = 100;
constexpr int32_t AREA_Y = 50;

class HelpLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        bench.addPictureFile("p0.tgx");
        bench.addPictureFile("p1.tgx");
    }
    // Lays out one page of body mark-up that may show p0.tgx and p1.tgx.
    void layOut(const std::string& body, int32_t width = 400, int32_t height = 300) {
        bench.writeHelp({{"page.hlp", "<header><loadpic p0.tgx><loadpic p1.tgx><\\header><body>" + body}});
        bench.load("page.hlp", width, height);
    }
    const std::vector<DrawnChar>& draw() {
        bench.drawn.clear();
        gHelpViewer.layoutPage(1);
        return bench.drawn;
    }
    // The first drawn character c, in page coordinates (x, row).
    std::pair<int32_t, int32_t> at(uint16_t c) {
        for (const DrawnChar& d : bench.drawn) {
            if (d.character == c) return {d.x - AREA_X, d.y - AREA_Y + gHelpViewer.scroll};
        }
        ADD_FAILURE() << "not drawn: " << static_cast<char>(c);
        return {-1, -1};
    }
    const HelpRow& row(int32_t r) const { return gHelpViewer.rows[r]; }

    helptest::Bench bench;
};

TEST_F(HelpLayoutTest, WordsWrapLinesAndParagraphsStepDown) {
    // Nine five-character words: eight fit a line of 350 pixels.
    layOut("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii<newparagraph>jjjj");
    draw();
    EXPECT_EQ(at('a'), std::make_pair(25, 4));
    EXPECT_EQ(at('h'), std::make_pair(25 + 7 * 40, 4));
    // A wrap starts the next line the line height + 2 rows below.
    EXPECT_EQ(at('i'), std::make_pair(25, 4 + 16 + 2));
    // A paragraph the line height + 4 below.
    EXPECT_EQ(at('j'), std::make_pair(25, 22 + 16 + 4));
    EXPECT_EQ(gHelpViewer.contentHeight, 42 + 15 + 5);
}

TEST_F(HelpLayoutTest, AWordWiderThanThePageBreaksBetweenCharacters) {
    layOut("ab " + std::string(60, 'w') + "z");
    draw();
    std::vector<int32_t> rows;
    int32_t onFirstWordLine = 0;
    for (const DrawnChar& d : bench.drawn) {
        if (d.character != 'w') continue;
        if (d.y - AREA_Y == 4) ++onFirstWordLine;
        rows.push_back(d.y - AREA_Y);
    }
    ASSERT_EQ(rows.size(), 60u);
    // The long word goes on after "ab " and breaks where the line is full.
    EXPECT_EQ(onFirstWordLine, (375 - 49) / 8);
    EXPECT_EQ(rows.back(), 22);
    EXPECT_EQ(at('z').second, 22);
}

TEST_F(HelpLayoutTest, TextFlowsBesideLeftAndRightPictures) {
    bench.setSlotSize(0, 100, 40);
    bench.setSlotSize(1, 80, 30);
    std::string words;
    for (int i = 0; i < 30; ++i) words += "x ";
    layOut("<pic 0 left><pic 1 right>" + words);
    HelpViewer& v = gHelpViewer;
    ASSERT_EQ(v.placementCount, 2);
    EXPECT_EQ(v.placements[0].x, 25);
    EXPECT_EQ(v.placements[0].y, 4 + 25);
    EXPECT_EQ(v.placements[1].x, 375 - 80);
    EXPECT_EQ(v.placements[1].y, 4 + 25);
    // Rows from the picture's line to 25 below it (h + 50 rows) are narrowed.
    EXPECT_EQ(row(4).left, 25 + 100 + 25);
    EXPECT_EQ(row(4 + 40 + 49).left, 150);
    EXPECT_EQ(row(4 + 40 + 50).left, 25);
    EXPECT_EQ(row(4).right, 375 - 80 - 25);
    EXPECT_EQ(row(4 + 30 + 49).right, 270);
    EXPECT_EQ(row(4 + 30 + 50).right, 375);

    draw();
    // Between the pictures seven two-character words fit (150 .. 270).
    int32_t firstLine = 0;
    for (const DrawnChar& d : bench.drawn) {
        if (d.character == 'x' && d.y - AREA_Y == 4) {
            ++firstLine;
            EXPECT_GE(d.x - AREA_X, 150);
            EXPECT_LE(d.x - AREA_X + 8, 270);
        }
    }
    EXPECT_EQ(firstLine, 7);

    // The content reaches 5 rows below the last row the picture narrows.
    layOut("a<pic 0 left>");
    EXPECT_EQ(v.contentHeight, 4 + 40 + 50 + 5);
    EXPECT_EQ(v.maxScroll(), 0);
    layOut("a<pic 0 left>", 400, 60);
    EXPECT_EQ(v.maxScroll(), 99 - 60);
}

TEST_F(HelpLayoutTest, ACentredPictureKeepsItsRowsFreeOfText) {
    bench.setSlotSize(0, 100, 40);
    layOut("<pic 0 centre>after");
    ASSERT_EQ(gHelpViewer.placementCount, 1);
    EXPECT_EQ(gHelpViewer.placements[0].x, (400 - 100) / 2);
    EXPECT_EQ(row(50).left, -1);
    draw();
    EXPECT_EQ(at('a'), std::make_pair(25, 4 + 40 + 50));
}

TEST_F(HelpLayoutTest, AnInlinePictureRaisesItsLine) {
    bench.setSlotSize(0, 30, 40);
    layOut("ab<pic 0 here>cd " + std::string(50, 'e'));
    HelpViewer& v = gHelpViewer;
    ASSERT_EQ(v.placementCount, 1);
    EXPECT_EQ(v.placements[0].x, 25 + 16);
    EXPECT_EQ(v.placements[0].y, 4);
    draw();
    EXPECT_EQ(at('c'), std::make_pair(25 + 16 + 33, 4));
    // The next line starts below the picture.
    int32_t secondLine = -1;
    for (const DrawnChar& d : bench.drawn) {
        if (d.character == 'e' && d.y - AREA_Y != 4) {
            secondLine = d.y - AREA_Y;
            break;
        }
    }
    EXPECT_EQ(secondLine, 4 + 40 + 2);
}

TEST_F(HelpLayoutTest, CentredLinesShiftByHalfTheirFreeWidth) {
    layOut("<centre>ab<\\centre>cd<newparagraph>ef");
    draw();
    // "abcd" leaves 375 - 57 of its line free; "ef" is not centred.
    int32_t shift = (375 - (25 + 32)) / 2;
    EXPECT_EQ(at('a'), std::make_pair(25 + shift, 4));
    EXPECT_EQ(at('c'), std::make_pair(25 + 16 + shift, 4));
    EXPECT_EQ(at('e'), std::make_pair(25, 4 + 16 + 4));

    // A centred line ended by a wrap and the page's last line.
    layOut("<centre>" + std::string(42, 'm') + " n");
    draw();
    EXPECT_EQ(at('m').first, 25 + (375 - (25 + 43 * 8)) / 2);
    EXPECT_EQ(at('n').first, 25 + (375 - (25 + 8)) / 2);
}

TEST_F(HelpLayoutTest, ColoursLinksAndFontsApplyWhileDrawing) {
    layOut("<colour 5>a<link other.hlp>b<\\link>c<font 15>D<font 99>E<colour 12>f");
    draw();
    ASSERT_EQ(helptest::drawnText(bench.drawn), "abcDEf");
    const auto& d = bench.drawn;
    EXPECT_EQ(d[0].colour, helpRgb(255, 255, 0));
    EXPECT_EQ(d[0].underline, 0);
    EXPECT_EQ(d[1].colour, helpRgb(132, 207, 139));
    EXPECT_EQ(d[1].underline, 1);
    EXPECT_EQ(d[2].colour, helpRgb(255, 255, 0));
    // Font 15 is 12 wide; a font that does not exist changes nothing.
    EXPECT_EQ(d[4].x - d[3].x, 12);
    EXPECT_EQ(d[5].x - d[4].x, 12);

    // Numbers outside the tables, put into the stream directly, are ignored.
    HelpViewer& v = gHelpViewer;
    const uint16_t units[] = {HELP_FONT, 3, HELP_FONT, HELP_COLOUR, 40, HELP_COLOUR, 'q'};
    std::copy(std::begin(units), std::end(units), v.stream);
    v.unitCount = 7;
    v.prepareLayout();
    draw();
    ASSERT_EQ(bench.drawn.size(), 1u);
    EXPECT_EQ(bench.drawn[0].colour, helpRgb(177, 230, 108));
}

TEST_F(HelpLayoutTest, HoverFindsCharactersAndLinksAndSoundsMarkTheirLine) {
    layOut("ab<link target.hlp>cd<\\link><sound s.wav><newparagraph>" + std::string(40, '\n') +
           "<font 15>" + std::string(30 * 44, 'z') + "<sound deep.wav>");
    HelpViewer& v = gHelpViewer;
    int32_t target = v.findHelpFile("target.hlp");
    // The mouse over "d" (x 25 + 24, row 4).
    gMouseInput.x = AREA_X + 25 + 24 + 2;
    gMouseInput.y = AREA_Y + 4 + 5;
    draw();
    EXPECT_EQ(v.hoveredLink, target);
    EXPECT_EQ(v.stream[v.hoveredPosition], 'd');
    EXPECT_EQ(v.soundReached[0], 1);
    EXPECT_EQ(v.soundReached[1], 0);
    gMouseInput.x = AREA_X + 25 + 2;
    draw();
    EXPECT_EQ(v.hoveredLink, -1);
    EXPECT_EQ(v.stream[v.hoveredPosition], 'a');
}

TEST_F(HelpLayoutTest, DrawingIsClippedToThePageAreaOfItsWindowsTarget) {
    layOut("text");
    gGfxManager.setScreenClip(1, 2, 3, 4);
    gTextDrawer.textTarget = TARGET_BACK_BUFFER;
    bench.drawn.clear();
    gHelpViewer.drawWindow();
    ASSERT_FALSE(bench.drawn.empty());
    const DrawnChar& d = bench.drawn[0];
    // The panel draws straight to the screen.
    EXPECT_EQ(d.target, TARGET_DISPLAY);
    EXPECT_EQ(d.clip[0], AREA_X);
    EXPECT_EQ(d.clip[1], AREA_Y);
    EXPECT_EQ(d.clip[2], AREA_X + 400);
    EXPECT_EQ(d.clip[3], AREA_Y + 300);
    // Everything is as it was afterwards.
    EXPECT_EQ(gGfxManager.clipX1, 1);
    EXPECT_EQ(gGfxManager.clipY2, 4);
    EXPECT_EQ(gTextDrawer.textTarget, TARGET_BACK_BUFFER);

    // A page on the main window in a game draws into the back buffer.
    gHelpViewer.mode = HELP_MODE_PAGE;
    gGameMode.state = 14;
    bench.drawn.clear();
    gHelpViewer.drawWindow();
    ASSERT_FALSE(bench.drawn.empty());
    EXPECT_EQ(bench.drawn[0].target, TARGET_BACK_BUFFER);
}

TEST_F(HelpLayoutTest, AScrolledPageDrawsItsLinesMoved) {
    layOut("first", 400, 600);
    gHelpViewer.scroll = -500;
    draw();
    ASSERT_FALSE(bench.drawn.empty());
    EXPECT_EQ(bench.drawn.front().y, AREA_Y + 4 + 500);
    // Lines outside the page area are not drawn.
    gHelpViewer.scroll = 400;
    EXPECT_TRUE(draw().empty());
}

TEST_F(HelpLayoutTest, TheSymbolViewShowsElementsAsLabels) {
    layOut("<centre>Title<\\centre><newparagraph>x");
    gHelpViewer.symbolView = 1;
    gHelpViewer.prepareLayout();
    draw();
    EXPECT_EQ(helptest::drawnText(bench.drawn), "<CENTRE>Title<\\CENTRE><NEWPARAGRAPH>x");
    const auto& d = bench.drawn;
    EXPECT_EQ(d[0].colour, helpRgb(255, 0, 0));
    EXPECT_EQ(d[8].colour, helpRgb(177, 230, 108));
    // The title follows its label and is not centred.
    EXPECT_EQ(d[8].x - AREA_X, 25 + 8 * 8);
    // The new paragraph breaks the line first and then shows its label.
    EXPECT_EQ(d[22].x - AREA_X, 25);
    EXPECT_EQ(d[22].y - AREA_Y, 4 + 16 + 4);
    // Hovering a label gives the element's position.
    gMouseInput.x = AREA_X + 25 + 10;
    gMouseInput.y = AREA_Y + 6;
    draw();
    EXPECT_EQ(gHelpViewer.hoveredPosition, 0);
}

// The four shapes of a picture too large for any screen (the reader refuses
// them; the layout must not overflow even if a size like that reaches it):
// positions are summed in 64 bits and kept in their 16-bit tables.
TEST_F(HelpLayoutTest, HugePictureSizesKeepEveryPositionInItsTable) {
    struct Shape {
        int32_t w, h;
        const char* markup;
    };
    const Shape shapes[] = {
        {0x7FFFFFFF, 20, "a<pic 0 left>b<pic 1 right>c<pic 0 centre>d"},
        {0x7FFFFFFE, 20, "a<pic 0 here>b<pic 0 here>c"},
        {20, 0x7FFFFFFF, "a<pic 0 left>b<pic 0 here>c"},
        {0x7FFFFFFF, 0x7FFFFFFF, "a<pic 0 right>b<pic 0 here>c<pic 0 centre>d"},
    };
    HelpViewer& v = gHelpViewer;
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.markup);
        bench.setSlotSize(0, s.w, s.h);
        bench.setSlotSize(1, s.w, s.h);
        layOut(s.markup);
        EXPECT_GE(v.placementCount, 1);
        for (int32_t i = 0; i < v.placementCount; ++i) EXPECT_LE(v.placements[i].y, HELP_ROWS);
        EXPECT_LE(v.contentHeight, HELP_ROWS);
        for (int32_t r = 0; r < HELP_ROWS; ++r) {
            // A row narrowed by the picture has no room left, never a
            // margin that wrapped round.
            ASSERT_TRUE(row(r).left == -1 || row(r).left >= 25) << r;
            ASSERT_LE(row(r).right, 375) << r;
        }
        draw();
    }
}

TEST_F(HelpLayoutTest, LayoutStaysInsideItsTables) {
    // A picture wider than the page goes on a fresh line and is clipped.
    bench.setSlotSize(0, 1000, 20);
    layOut("ab<pic 0 here>cd");
    HelpViewer& v = gHelpViewer;
    ASSERT_EQ(v.placementCount, 1);
    EXPECT_EQ(v.placements[0].x, 25);
    EXPECT_EQ(v.placements[0].y, 22);
    draw();
    EXPECT_EQ(at('c'), std::make_pair(25, 22 + 20 + 2));

    // A picture taller than the row table.
    bench.setSlotSize(0, 50, 30000);
    layOut("a<pic 0 left>b");
    EXPECT_EQ(v.contentHeight, HELP_ROWS);

    // More pictures than placements.
    bench.setSlotSize(0, 4, 4);
    std::string many;
    for (int i = 0; i < 70; ++i) many += "<pic 0 here>";
    layOut(many + "end");
    EXPECT_EQ(v.placementCount, HELP_PLACEMENTS);
    draw();
    EXPECT_EQ(helptest::drawnText(bench.drawn), "end");

    // A page taller than the table is cut off at its last row.
    std::string tall;
    for (int i = 0; i < 1500; ++i) tall += "line<newparagraph>";
    layOut(tall);
    EXPECT_EQ(v.contentHeight, HELP_ROWS);
    v.scroll = v.maxScroll();
    draw();
    for (const DrawnChar& d : bench.drawn) EXPECT_LT(d.y - AREA_Y + v.scroll, HELP_ROWS);

    // A page area narrower than its margins still ends.
    layOut("narrow text", 30);
    draw();
    EXPECT_EQ(helptest::drawnText(bench.drawn), "narrow text");
}

}  // namespace
