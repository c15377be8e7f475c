// The structure dialog (543) as a new player sees it over the kit's demo
// map after a click on one of player 1's structures: its background panel
// lies over the dialog's own rectangle, at its level over the map, and no
// further: past the dialog's edges a click goes to the map, and the map
// shows there as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "platform/events.h"
#include "screens/interface_clicks.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/shown_pixels.h"
#include "support/map_picks.h"
#include "support/player_steps.h"
#include "ui/dialog_window.h"

namespace {

constexpr int32_t PLAYER = 1;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_PART = 108;
// Beyond the dialog's edges, the band looked at: the panel's picture may
// not reach into it.
constexpr int32_t BAND = 150;
// The help and move buttons stand on the dialog's bottom edge and hang
// below it by as much.
constexpr int32_t BUTTONS_BELOW = 20;

struct Picture {
    std::vector<uint16_t> pixels;
    int32_t width = 0, height = 0;
};

Picture shown() {
    const Surface16 s = gDisplay.primarySurface();
    return Picture{support::shownPixels(), s.width, s.height};
}

// More than a step of creep in a colour channel.
bool differs(uint16_t a, uint16_t b) {
    const int32_t steps[3] = {std::abs((a >> 11) - (b >> 11)), std::abs(((a >> 6) & 31) - ((b >> 6) & 31)),
                              std::abs((a & 31) - (b & 31))};
    return *std::max_element(std::begin(steps), std::end(steps)) > 1;
}

// The pixels of a rectangle (cut to the picture) that differ, and how many
// it holds.
struct Count {
    int32_t changed = 0, all = 0;
};
Count changedIn(const Picture& a, const Picture& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Count c;
    for (int32_t y = std::max(0, y0); y < std::min(a.height, y1); ++y)
        for (int32_t x = std::max(0, x0); x < std::min(a.width, x1); ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x);
            ++c.all;
            if (differs(a.pixels[i], b.pixels[i])) ++c.changed;
        }
    return c;
}

TEST(StructurePanelLook, ThePanelCoversTheDialogAndNothingPastItsEdges) {
    support::GameFolders folders;
    support::HeadlessGame game;
    ASSERT_TRUE(support::startOnKitMap(game, folders, "demo"));
    game.frames(30);
    // The first of player 1's structures that a click opens dialog 543 for:
    // a named type without a job, neither a store nor the bridge.
    int32_t picked = 0, sx = 0, sy = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS && picked == 0; ++slot) {
        const StructureRecord& r = gStructureManager.records[slot];
        if (r.state == STRUCTURE_FREE || r.owner != PLAYER) continue;
        const StructureTypeDef* d = structureTypeDef(r.type());
        const int32_t type = r.type();
        if (d == nullptr || d->nameTextId == 0 || d->workerJob != 0 || type == WAREHOUSE || type == BRIDGE ||
            type == BRIDGE_PART)
            continue;
        if (support::structurePoint(game, slot, &sx, &sy)) picked = slot;
    }
    ASSERT_NE(picked, 0) << "no structure of player 1 opens the structure dialog";
    // Paused, so that the map under the dialog holds still.
    game.key('P');
    ASSERT_EQ(gGameMode.paused, 1);
    game.post(platform::EventKind::MouseMove, 2, gDisplay.modeHeight / 2);
    game.frames(8);
    const Picture before = shown();
    game.click(sx, sy);
    game.post(platform::EventKind::MouseMove, 2, gDisplay.modeHeight / 2);
    game.frames(3);
    ASSERT_EQ(gMainDialogWindow.shownId, DIALOG_STRUCTURE_INFO)
        << "type " << gStructureManager.records[picked].type();
    const Picture after = shown();

    const DialogDef& d = gMainDialogWindow.shown;
    const Count inside = changedIn(before, after, d.x, d.y, d.x + d.w, d.y + d.h);
    ASSERT_GT(inside.all, 0);
    EXPECT_GT(inside.changed, inside.all * 9 / 10) << "the panel covers " << inside.changed << " of " << inside.all
                                                   << " pixels of the dialog";
    const Count below =
        changedIn(before, after, d.x, d.y + d.h + BUTTONS_BELOW, d.x + d.w + BAND, d.y + d.h + BAND);
    const Count right = changedIn(before, after, d.x + d.w, d.y, d.x + d.w + BAND, d.y + d.h);
    // (A paused map still shows its blinking icons.)
    EXPECT_LT(below.changed, below.all / 100) << "the panel reaches below the dialog: " << below.changed << " of "
                                              << below.all << " pixels";
    EXPECT_LT(right.changed, right.all / 100) << "the panel reaches past the dialog's right edge: " << right.changed
                                              << " of " << right.all << " pixels";
    game.stop();
}

}  // namespace
