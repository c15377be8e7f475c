/*
 * Checks the caption box that follows the mouse in two stages. The first test covers the placement
 * arithmetic alone on an 800 by 600 screen; the second draws a caption onto plain memory surfaces
 * and reads back single pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/display.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "ui/hover_caption.h"

namespace {

TEST(HoverCaption, TheBoxStandsBesideThePointerAndKeepsItsMarginToTheEdges) {
    struct Case {
        const char* name;
        int32_t pointerX, pointerY, textWidth;
        int32_t textX, textY;
    };
    // The text starts 33 pixels right of and below the pointer, is 19 high and keeps 10 from the
    // edges. In the corner case 799 + 33 is too far, so x becomes 800 - 10 - 100 = 690. When the
    // text is too wide for both margins, the left one wins and x is 10.
    const Case cases[] = {
        {"free", 100, 200, 60, 133, 233},
        {"right edge", 760, 200, 60, 800 - 10 - 60, 233},
        {"bottom edge", 100, 590, 60, 133, 600 - 10 - 19},
        {"corner", 799, 599, 100, 690, 571},
        {"wider than the screen", 0, 0, 900, 10, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HoverCaptionPlace p = placeHoverCaption(c.pointerX, c.pointerY, c.textWidth, 800, 600);
        EXPECT_EQ(p.textX, c.textX);
        EXPECT_EQ(p.textY, c.textY);
        EXPECT_EQ(p.boxX0, p.textX - 5);
        EXPECT_EQ(p.boxY0, p.textY - 5);
        EXPECT_EQ(p.boxX1, p.textX + c.textWidth + 5);
        EXPECT_EQ(p.boxY1, p.textY + 19 + 5);
        EXPECT_GE(p.boxX0, 5);
        EXPECT_GE(p.boxY0, 5);
        // 780 is the screen width less both margins; wider text has to run past the right edge.
        if (c.textWidth < 780) {
            EXPECT_LE(p.boxX1, 800 - 5);
        }
        EXPECT_LE(p.boxY1, 600 - 5);
    }
}

TEST(HoverCaption, TheBoxIsDarkenedAndOutlinedOnTheInterface) {
    support::resetGame();
    support::usePixelFormat(PIXEL_FORMAT_555);
    buildInterfaceColoursFor(PIXEL_FORMAT_555);
    // In the 555 format this is 15 of 31 in each channel, which leaves room to see the darkening.
    const uint16_t grey = 0x3def;
    support::TestSurface display(800, 600, 800, 0, 0, grey);
    support::TestSurface back(800, 600, 800, 0, 0);
    gGfxManager.useSurfaces(display.view(), back.view());
    gGfxManager.setScreenClipRows(0, 600);
    gDisplay.modeWidth = 800;
    gDisplay.modeHeight = 600;
    gMouseInput.x = 780;
    gMouseInput.y = 590;

    EXPECT_EQ(drawHoverCaption("").boxX1, 0) << "an empty caption draws nothing";
    // With the mouse here, a caption with text would cover this pixel.
    EXPECT_EQ(display.at(790, 590), grey);

    const HoverCaptionPlace p = drawHoverCaption("Oxygen");
    EXPECT_LE(p.boxX1, 795);
    EXPECT_LE(p.boxY1, 595);
    EXPECT_EQ(display.at(p.boxX0, p.boxY0), COLOUR_PANEL_BLUE) << "the border";
    // The far corner belongs to the box, so the first pixel outside is at boxX1 + 1.
    EXPECT_EQ(display.at(p.boxX1, p.boxY1), COLOUR_PANEL_BLUE);
    const uint16_t inside = display.at(p.boxX0 + 2, p.boxY0 + 2);
    EXPECT_LT(inside & 0x1f, grey & 0x1f) << "the inside is darkened";
    EXPECT_EQ(display.at(p.boxX1 + 1, p.boxY0 + 2), grey) << "nothing outside the box";
    EXPECT_EQ(display.at(p.boxX0 - 1, p.boxY0 + 2), grey);
    // The surfaces are locals of this test, so the manager must let go of them before they are
    // destroyed.
    gGfxManager.useDisplaySurfaces();
}

}  // namespace
