// The interface control sprites: pixel-accurate hit tests through the
// scratch image, the idle, hover and press animations, where and through
// what an item is drawn, the draw callbacks' targets, and a layout's
// sprite control taking clicks only on painted pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "content/control_sprite_items.h"
#include "content/sprite_set_names.h"
#include "gfx/animation_defs.h"
#include "gfx/control_graphics.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/sprite_set_writer.h"
#include "ui/screen_layout.h"
#include "app/definitions.h"
#include "data_kit.h"

namespace {

using support::CELL_CLEAR;
using support::Gm2Set;
using support::rgb555;

constexpr uint16_t BACKGROUND = 0x0421;
// The items the fixture sets serve.
constexpr int32_t CORNER_ITEM = 27;     // arrow_buttons, images 9-16
constexpr int32_t HUGE_WIDE_ITEM = 26;  // arrow_buttons, idle image 501 x 1
constexpr int32_t HUGE_TALL_ITEM = 16;  // side_bar_buttons, idle image 1 x 501
constexpr int32_t ORIGIN_ITEM = 0;      // button_bridge, placed by the set's origin
constexpr int32_t ALPHA_ITEM = 14;      // interface_buttons1, images 117-124 through 490
constexpr int32_t HOLED_ALPHA_ITEM = 15;  // images 125-132: a hole in the sprite, none in the alpha
constexpr int32_t ORIGIN_X = 3;
constexpr int32_t ORIGIN_Y = 2;

// Image n's colour: different for every image, never magenta.
uint16_t colourOf(int32_t n) { return rgb555(n % 32, n / 32 % 32, 10); }

// 6 x 4 with a transparent notch at (2, 1) and a transparent last column:
//   XXXXX.
//   XX.XX.
//   XXXXX.
//   XXXXX.
std::vector<int32_t> notched(int32_t value) {
    std::vector<int32_t> c(24, value);
    c[1 * 6 + 2] = CELL_CLEAR;
    for (int32_t y = 0; y < 4; ++y) c[static_cast<size_t>(y * 6 + 5)] = CELL_CLEAR;
    return c;
}

support::Gm2Image image(int32_t w, int32_t h, const std::vector<int32_t>& cells) {
    return support::gm2StreamImage(KIND_COLOUR_STREAM, w, h, cells);
}

Gm2Set colourSet(int32_t images, int32_t firstNotched, int32_t lastNotched) {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t n = 1; n <= images; ++n) {
        if (n >= firstNotched && n <= lastNotched) set.images.push_back(image(6, 4, notched(colourOf(n))));
        else set.images.push_back(image(1, 1, {colourOf(n)}));
    }
    return set;
}

class ControlGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_555);
        buildInterfaceColoursFor(PIXEL_FORMAT_555);
        ASSERT_EQ(buildAnimationDefinitions(), 0);
        gControlGraphics.bindItems();

        Gm2Set arrows = colourSet(16, 9, 16);
        arrows.images[0] = image(501, 1, std::vector<int32_t>(501, colourOf(1)));
        Gm2Set sideBar = colourSet(8, 0, 0);
        sideBar.images[0] = image(1, 501, std::vector<int32_t>(501, colourOf(1)));
        Gm2Set bridge = colourSet(8, 1, 8);
        bridge.originX = ORIGIN_X;
        bridge.originY = ORIGIN_Y;
        // Item 14: a solid sprite through a notched alpha image; item 15 the
        // other way round.
        Gm2Set buttons = colourSet(132, 125, 132);
        Gm2Set alpha = colourSet(132, 0, 0);
        for (int32_t n = 117; n <= 124; ++n) {
            buttons.images[static_cast<size_t>(n - 1)] = image(6, 4, std::vector<int32_t>(24, colourOf(n)));
            alpha.images[static_cast<size_t>(n - 1)] = image(6, 4, notched(rgb555(0, 0, 31)));
        }
        for (int32_t n = 125; n <= 132; ++n)
            alpha.images[static_cast<size_t>(n - 1)] = image(6, 4, std::vector<int32_t>(24, rgb555(0, 0, 31)));
        ASSERT_TRUE(support::loadSets({{SET_ARROW_BUTTONS, arrows},
                                       {SET_SIDE_BAR_BUTTONS, sideBar},
                                       {SET_BUTTON_BRIDGE, bridge},
                                       {SET_INTERFACE_BUTTONS, buttons},
                                       {SET_INTERFACE_BUTTONS_ALPHA, alpha}}));
        gControlGraphics.bindItems();
        gControlGraphics.allocScratchImage();
        gGfxManager.useSurfaces(display_.view(), back_.view());
        gGfxManager.setBackBufferClipRows(0, back_.height);
        gGfxManager.setScreenClipRows(0, display_.height);
        gGfxManager.setScreenClip(0, 0, display_.width, display_.height);
    }

    // The current control at (x, y) showing an item in a state.
    static void current(int32_t item, int32_t x, int32_t y, int32_t state = 0) {
        gCurrentControl.item = item;
        gCurrentControl.x = x;
        gCurrentControl.y = y;
        gCurrentControl.state = state;
    }
    static int32_t hitAt(int32_t item, int32_t controlX, int32_t controlY, int32_t mouseX, int32_t mouseY) {
        current(item, controlX, controlY);
        gMouseInput.x = mouseX;
        gMouseInput.y = mouseY;
        return gControlGraphics.hitTestControlSprite();
    }
    // The image each draw shows, state by state.
    static std::vector<uint32_t> drawn(int32_t item, const std::vector<int32_t>& states) {
        std::vector<uint32_t> images;
        for (int32_t state : states) {
            current(item, 10, 10, state);
            gControlGraphics.drawControlSprite();
            images.push_back(gControlGraphics.items[item].sprite.image);
        }
        return images;
    }

    support::TestSurface display_{64, 48, 64, 0, 0, BACKGROUND};
    support::TestSurface back_{64, 48, 64, 1, 1, BACKGROUND};
};

TEST_F(ControlGraphicsTest, HitTestsFollowTheOpaquePixelsOfTheCurrentImage) {
    // Every item starts idle: item 27 on its notched image 9.
    struct Case {
        const char* what;
        int32_t item;
        int32_t mouseX, mouseY;  // the control stands at (10, 20)
        int32_t hit;
    };
    const Case cases[] = {
        {"top-left pixel", CORNER_ITEM, 10, 20, 1},
        {"the notch", CORNER_ITEM, 12, 21, 0},
        {"beside the notch", CORNER_ITEM, 13, 21, 1},
        {"bottom row", CORNER_ITEM, 14, 23, 1},
        {"transparent column inside the image", CORNER_ITEM, 15, 20, 0},
        {"right of the image", CORNER_ITEM, 16, 20, 0},
        {"left of the image", CORNER_ITEM, 9, 20, 0},
        {"below the image", CORNER_ITEM, 10, 24, 0},
        {"above the image", CORNER_ITEM, 10, 19, 0},
        // Drawn at the control less the origin (3, 2): the control's point
        // is image pixel (3, 2).
        {"origin item at its control's point", ORIGIN_ITEM, 10, 20, 1},
        {"origin item's notch", ORIGIN_ITEM, 9, 19, 0},
        {"origin item's top-left pixel", ORIGIN_ITEM, 7, 18, 1},
        {"left of the origin item", ORIGIN_ITEM, 6, 18, 0},
        {"origin item's transparent column", ORIGIN_ITEM, 12, 18, 0},
        // With an alpha set the alpha image decides.
        {"solid sprite, alpha notch", ALPHA_ITEM, 12, 21, 0},
        {"solid sprite, alpha painted", ALPHA_ITEM, 11, 21, 1},
        {"sprite notch, alpha painted", HOLED_ALPHA_ITEM, 12, 21, 1},
        {"an item beyond the table", CONTROL_SPRITE_ITEM_COUNT, 10, 20, 0},
        {"a negative item", -1, 10, 20, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hitAt(c.item, 10, 20, c.mouseX, c.mouseY), c.hit) << c.what;
    }
    // The test leaves the scratch image at the pitch of the image it drew.
    EXPECT_EQ(gControlGraphics.scratchPitch, 6);
}

TEST_F(ControlGraphicsTest, ImagesTheScratchImageCannotHoldAreNotHitAndNotDrawn) {
    uint16_t* scratch = gControlGraphics.scratch;
    const size_t pixels = static_cast<size_t>(gControlGraphics.scratchCapacity());
    std::fill(scratch, scratch + pixels, 0x1234);
    EXPECT_EQ(hitAt(HUGE_WIDE_ITEM, 0, 0, 300, 0), 0);
    EXPECT_EQ(hitAt(HUGE_WIDE_ITEM, 0, 0, 500, 0), 0);
    EXPECT_EQ(hitAt(HUGE_TALL_ITEM, 0, 0, 0, 499), 0);
    EXPECT_TRUE(std::all_of(scratch, scratch + pixels, [](uint16_t p) { return p == 0x1234; }))
        << "nothing was filled or drawn";

    // The same point on a small image is a hit; without a scratch image
    // nothing is.
    EXPECT_EQ(hitAt(CORNER_ITEM, 10, 20, 10, 20), 1);
    gControlGraphics.reset();
    EXPECT_EQ(hitAt(CORNER_ITEM, 10, 20, 10, 20), 0);
}

TEST_F(ControlGraphicsTest, HoverPulsesAndAPressPlaysToItsEndThenFollowsTheMouse) {
    // Item 27: idle image 9, hover 10-13 every 3 draws, press 14-16 every 2.
    EXPECT_EQ(drawn(CORNER_ITEM, {0, 0}), (std::vector<uint32_t>{9, 9}));
    EXPECT_EQ(drawn(CORNER_ITEM, std::vector<int32_t>(13, 1)),
              (std::vector<uint32_t>{10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 10}))
        << "the hover loops and reaches its last frame";
    // Pressed once, then the mouse leaves: the press still plays out.
    EXPECT_EQ(drawn(CORNER_ITEM, {2, 0, 0, 0, 0, 0, 0, 0}), (std::vector<uint32_t>{14, 14, 15, 15, 16, 16, 9, 9}));
    // Held down, the press stays on its last frame, finished.
    EXPECT_EQ(drawn(CORNER_ITEM, {2, 2, 2, 2, 2, 2, 2, 2}), (std::vector<uint32_t>{14, 14, 15, 15, 16, 16, 16, 16}));
    EXPECT_EQ(gControlGraphics.items[CORNER_ITEM].sprite.finished, 1);
    // Let go over the control, it hovers again.
    EXPECT_EQ(drawn(CORNER_ITEM, {1, 1}), (std::vector<uint32_t>{10, 10}));
    EXPECT_EQ(gControlGraphics.items[CORNER_ITEM].sprite.action, CONTROL_ACTION_HOVER);
    // Any state bit but the press counts as hovering.
    EXPECT_EQ(drawn(CORNER_ITEM, {0, 4}), (std::vector<uint32_t>{9, 10}));
}

TEST_F(ControlGraphicsTest, ItemsAreDrawnAtTheirPlaceAndThroughTheirAlphaSet) {
    const uint16_t corner = colourOf(9);
    auto fresh = [&] { std::fill(display_.memory.begin(), display_.memory.end(), BACKGROUND); };
    gGfxManager.target = TARGET_DISPLAY;

    current(CORNER_ITEM, 10, 20);
    gControlGraphics.drawControlSprite();
    EXPECT_EQ(display_.at(10, 20), corner);
    EXPECT_EQ(display_.at(12, 21), BACKGROUND) << "the notch";
    EXPECT_EQ(display_.at(14, 23), corner);
    EXPECT_EQ(display_.at(9, 20), BACKGROUND);

    fresh();
    current(ORIGIN_ITEM, 10, 20);
    gControlGraphics.drawControlSprite();
    EXPECT_EQ(display_.at(7, 18), colourOf(1)) << "the image's corner lies the origin up and left";
    EXPECT_EQ(display_.at(9, 19), BACKGROUND);

    // Through the alpha set: the solid sprite shows only where the alpha
    // image is painted.
    fresh();
    current(ALPHA_ITEM, 10, 20);
    gControlGraphics.drawControlSprite();
    EXPECT_EQ(display_.at(11, 21), colourOf(117));
    EXPECT_EQ(display_.at(12, 21), BACKGROUND);

    // Left of the screen the clipping draw shows the columns that remain.
    fresh();
    current(CORNER_ITEM, -2, 20);
    gControlGraphics.drawControlSprite();
    EXPECT_EQ(display_.at(0, 20), corner);
    EXPECT_EQ(display_.at(0, 21), BACKGROUND) << "image column 2 of row 1 is the notch";
    EXPECT_EQ(display_.at(2, 20), corner);
    EXPECT_EQ(display_.at(3, 20), BACKGROUND) << "image column 5 is transparent";

    int32_t w = 0;
    int32_t h = 0;
    ASSERT_TRUE(gControlGraphics.itemImageSize(CORNER_ITEM, &w, &h));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    EXPECT_FALSE(gControlGraphics.itemImageSize(CONTROL_SPRITE_ITEM_COUNT, &w, &h));
}

TEST_F(ControlGraphicsTest, TheDrawCallbacksChooseTheirTargetAndLeaveTheBackBuffer) {
    struct Case {
        const char* what;
        void (*callback)(int32_t);
        int32_t gameState;
        bool toDisplay;
    };
    const Case cases[] = {
        {"to the screen", drawControlSpriteToScreen, 14, true},
        {"to the back buffer", drawControlSpriteToBackBuffer, 3, false},
        {"outside a game, on a menu", drawControlSpriteOutsideGame, 3, true},
        {"outside a game, in state 12", drawControlSpriteOutsideGame, 12, true},
        {"outside a game, in state 14", drawControlSpriteOutsideGame, 14, false},
        {"outside a game, in state 16", drawControlSpriteOutsideGame, 16, false},
    };
    for (const Case& c : cases) {
        std::fill(display_.memory.begin(), display_.memory.end(), BACKGROUND);
        std::fill(back_.memory.begin(), back_.memory.end(), BACKGROUND);
        gGameMode.state = c.gameState;
        gGfxManager.target = c.toDisplay ? TARGET_BACK_BUFFER : TARGET_DISPLAY;
        current(CORNER_ITEM, 10, 20);
        c.callback(0);
        EXPECT_EQ(display_.at(10, 20) == colourOf(9), c.toDisplay) << c.what;
        EXPECT_EQ(back_.at(10, 20) == colourOf(9), !c.toDisplay) << c.what;
        EXPECT_EQ(gGfxManager.target, TARGET_BACK_BUFFER) << c.what;
    }
}

int32_t gClicks = 0;
void countClick(int32_t) { ++gClicks; }

TEST_F(ControlGraphicsTest, ALayoutsPixelTestedSpriteControlTakesClicksOnlyOnPaintedPixels) {
    LayoutControl records[2];
    records[0].op = KIND_BUTTON;
    records[0].x = 10;
    records[0].y = 20;
    records[0].handler = countClick;
    records[0].draw = drawControlSpriteToBackBuffer;
    records[0].style = STYLE_SPRITE;
    records[0].code = CORNER_ITEM | CODE_PIXEL_HIT_TEST;
    ScreenLayout layout(records);
    // The draw pass gives the control its image's size.
    layout.walk(PASS_DRAW);
    EXPECT_EQ(records[0].w, 6);
    EXPECT_EQ(records[0].h, 4);

    gClicks = 0;
    auto click = [&](int32_t x, int32_t y) {
        gMouseInput.x = x;
        gMouseInput.y = y;
        gMouseInput.leftPressed = 1;
        gMouseInput.leftDown = 1;
        layout.processInput();
        gMouseInput.leftPressed = 0;
        gMouseInput.leftDown = 0;
        layout.processInput();
        return gClicks;
    };
    EXPECT_EQ(click(12, 21), 0) << "the notch";
    EXPECT_EQ(click(15, 22), 0) << "the transparent column";
    EXPECT_EQ(click(13, 21), 1);
    EXPECT_EQ(click(10, 23), 2);
}

// The kit's items as the program loads them: every item shows an image of
// its set, and a hit test at the middle of the help arrows' triangles hits
// while their top corners, outside the triangles, miss.
TEST(ControlKitTest, TheKitsItemsShowTheirImagesAndAreHitOnlyWherePainted) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_565);
    buildInterfaceColoursFor(PIXEL_FORMAT_565);
    buildDefinitions();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    gControlGraphics.allocScratchImage();
    for (int32_t item = 0; item < CONTROL_SPRITE_ITEM_COUNT; ++item) {
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_TRUE(gControlGraphics.itemImageSize(item, &w, &h)) << item;
        EXPECT_GT(w, 0) << item;
    }
    for (int32_t item : {14, 15}) {
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_TRUE(gControlGraphics.itemImageSize(item, &w, &h));
        gCurrentControl.item = item;
        gCurrentControl.x = 100;
        gCurrentControl.y = 50;
        gMouseInput.x = 100 + w / 2;
        gMouseInput.y = 50 + h / 2;
        EXPECT_EQ(gControlGraphics.hitTestControlSprite(), 1) << item;
        gMouseInput.x = 100;
        gMouseInput.y = item == 14 ? 50 : 50 + h - 1;
        EXPECT_EQ(gControlGraphics.hitTestControlSprite(), 0) << item;
    }
}

}  // namespace
