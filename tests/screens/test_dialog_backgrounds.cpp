// The backgrounds the kit draws for the dialogs, as the start-up load reads
// them: each as large as its dialog, where its draw puts it. A larger one
// shows a panel past the dialog's edges, where clicks reach the map; a
// smaller one leaves the dialog's controls on the bare map.
#include <gtest/gtest.h>

#include <string>

#include "app/definitions.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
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
};

TEST(DialogBackgrounds, EachCoversItsDialogToItsEdgesAndNoFurther) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_555);
    buildDefinitions();
    testing::internal::CaptureStderr();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    testing::internal::GetCapturedStderr();
    buildDialogDefinitions();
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
