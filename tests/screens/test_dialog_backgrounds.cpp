// The backgrounds the kit draws for the dialogs, as the start-up load reads
// them: each as large as its dialog, where its draw puts it. A larger one
// shows a panel past the dialog's edges, where clicks reach the map; a
// smaller one leaves the dialog's controls on the bare map. Their close
// boxes are marked where the close controls stand, and the bridge's gauges
// rise from their base line without reaching the picture below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "screens/bridge_screen.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/sprite_recorder.h"
#include "ui/dialog_defs.h"

namespace {

struct Background {
    const char* what;
    int32_t dialog;
    int32_t set;
    int32_t image;
    // Where the draw puts the image's corner, from the dialog's.
    int32_t dx;
};

constexpr Background BACKGROUNDS[] = {
    {"the staff dialog", 540, 887, 1, 0},
    {"the structure dialog", 543, 887, 1, 0},
    {"the objectives dialog", 541, 905, 1, 0},
    {"the hints dialog", 542, 913, 1, 0},
    {"the small build menu", 440, 606, 1, 0},
    {"the medium build menu", 441, 606, 2, 0},
    {"the large build menu", 442, 606, 3, 0},
    {"the plants' options", 431, 904, 1, 0},
    {"the statues' options", 433, 904, 1, 0},
    // Drawn 5 pixels left of the panel.
    {"the colonist panel", 451, 732, 1, -5},
    {"the robot panel", 451, 902, 1, 0},
    {"the relationships page's backdrop", 452, 346, 1, 0},
    {"the relationships page's frame", 452, 343, 1, 0},
    {"the centred help panel", 15, SET_HELP_PANEL, 1, 0},
    {"the bridge", 403, 313, 1, 0},
    {"the squad panel", 454, 458, 1, 0},
};

class KitDialogPictures : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        ASSERT_TRUE(datakit::writeDataKit(folders_.data().path()));
        support::usePixelFormat(PIXEL_FORMAT_555);
        buildDefinitions();
        testing::internal::CaptureStderr();
        gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
        testing::internal::GetCapturedStderr();
        buildDialogDefinitions();
    }

    const support::GameFolders folders_;
};

using DialogBackgrounds = KitDialogPictures;

TEST_F(DialogBackgrounds, EachCoversItsDialogToItsEdgesAndNoFurther) {
    for (const Background& b : BACKGROUNDS) {
        SCOPED_TRACE(b.what);
        const DialogDef* d = findDialogDef(b.dialog);
        ASSERT_NE(d, nullptr);
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_TRUE(gGfxManager.spriteImageSize(b.set, b.image, &w, &h)) << spriteSetNames()[b.set];
        // From where it is drawn to the dialog's right and bottom edges.
        EXPECT_EQ(w, d->w - b.dx);
        EXPECT_EQ(h, d->h);
    }
}

}  // namespace

namespace {

constexpr uint16_t WHITE_555 = 0x7FFF;
constexpr uint16_t UNDRAWN = 0x0421;

struct CloseBox {
    const char* what;
    // The pictures drawn at the dialog's corner, in order (0 ends).
    int32_t sets[2];
    int32_t image;
    int32_t x, y, w, h;
};

constexpr CloseBox CLOSE_BOXES[] = {
    {"the staff and structure dialogs", {887, 0}, 1, 443, 206, 12, 12},
    {"the objectives dialog", {905, 0}, 1, 413, 225, 12, 12},
    {"the hints dialog", {913, 0}, 1, 413, 473, 12, 12},
    {"the centred help panel", {SET_HELP_PANEL, 0}, 1, 413, 358, 12, 12},
    {"the relationships page", {346, 343}, 1, 399, 527, 12, 12},
    {"the small build menu", {606, 0}, 1, 472, 216, 12, 12},
    {"the medium build menu", {606, 0}, 2, 473, 299, 12, 12},
    {"the large build menu", {606, 0}, 3, 473, 392, 12, 12},
    {"the plants' and statues' options", {904, 0}, 1, 405, 12, 12, 12},
    {"the squad panel", {458, 0}, 1, 150, 329, 23, 14},
};

int32_t whiteIn(support::TestSurface& s, int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t n = 0;
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) n += s.at(i, j) == WHITE_555 ? 1 : 0;
    return n;
}

}  // namespace

// A close box is drawn from its set only while hovered: unhovered, the
// backdrop's own mark is all that shows where to click.
TEST_F(KitDialogPictures, EachCloseBoxIsMarkedWithACrossOnItsBackdrop) {
    support::TestSurface display{800, 600, 800, 0, 0, UNDRAWN};
    support::TestSurface back{800, 600, 800, 2, 2, UNDRAWN};
    gGfxManager.useSurfaces(display.view(), back.view());
    gGfxManager.setBackBufferClipRows(0, back.height);
    for (const CloseBox& c : CLOSE_BOXES) {
        SCOPED_TRACE(c.what);
        std::fill(back.memory.begin(), back.memory.end(), UNDRAWN);
        for (int32_t set : c.sets)
            if (set != 0) gGfxManager.drawSprite(set, c.image, 0, 0);
        const int32_t side = std::min(c.w, c.h) - 6;
        // Both strokes of the cross, inside the box.
        EXPECT_GE(whiteIn(back, c.x, c.y, c.w, c.h), 2 * side - 1);
        // And nowhere else near it: the mark is the box, not a plate of marks.
        EXPECT_EQ(whiteIn(back, c.x - 12, c.y, 12, c.h), 0);
        EXPECT_NE(back.at(c.x, c.y), UNDRAWN) << "the box stands on the picture";
    }
    // The lit box drawn over it while hovered covers the box and no more.
    int32_t w = 0, h = 0;
    ASSERT_TRUE(gGfxManager.spriteImageSize(SET_CLOSE_BOX, 1, &w, &h));
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 12);
    gGfxManager.resetBackBufferClipRows();
}

// The gauges stand on their base line (y 390 of the bridge) with the status
// picture 20 rows below it: at every reading the column fills the rows from
// the head's top (y - h - 81) down to the base line without a gap, and
// nothing of it lies on or below the line.
TEST_F(KitDialogPictures, TheBridgeGaugesRiseFromTheirBaseLineWithoutAGap) {
    constexpr int32_t BASE_X = 57, BASE_Y = 390, FULL = 200000;
    std::set<int32_t> heights;
    for (int32_t point : {0, 9, 63, 65, 100, 749, 2000}) {
        const int32_t h = reserveGaugeHeight(point);
        heights.insert(h);
        for (int32_t variant : {0, 1}) {
            SCOPED_TRACE("reading " + std::to_string(h) + ", gauge " + std::to_string(variant));
            support::SpriteRecorder recorder;
            drawReserveGauge(BASE_X, BASE_Y, point * (FULL / 2000), FULL, variant);
            std::vector<int32_t> rows(BASE_Y + 200, 0);
            int32_t lowest = 0, highest = BASE_Y + 200;
            for (const support::SpriteCall& call : recorder.ofKind(support::SpriteCallKind::Sprite)) {
                int32_t w = 0, ih = 0;
                ASSERT_TRUE(gGfxManager.spriteImageSize(call.set, call.image, &w, &ih)) << call.image;
                EXPECT_EQ(call.x, BASE_X);
                EXPECT_EQ(w, 48) << "image " << call.image;
                ASSERT_GE(call.y, 0);
                for (int32_t r = call.y; r < call.y + ih && r < static_cast<int32_t>(rows.size()); ++r) rows[r] = 1;
                lowest = std::max(lowest, call.y + ih);
                highest = std::min(highest, call.y);
            }
            EXPECT_EQ(highest, BASE_Y - h - 81);
            EXPECT_EQ(lowest, BASE_Y) << "the column ends on its base line";
            for (int32_t r = highest; r < BASE_Y; ++r) ASSERT_EQ(rows[r], 1) << "a gap at row " << r;
        }
    }
    EXPECT_TRUE(heights.count(50) == 1 && heights.count(51) == 1 && heights.count(268) == 1)
        << "the cases reach both sides of the single image's limit and the full gauge";
}
