// A paused game on the kit's demo map, headless: while nothing moves the
// picture, the frame puts back the world it drew last instead of drawing
// the map again, and what the window is shown stays exactly the picture a
// fresh draw gives, also when the pause came right after a tick that moved
// the fog; a view move, the pointer or the end of the pause bring
// the drawing back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/headless_game.h"
#include "support/shown_pixels.h"
#include "ui/game_states.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// The pointer of the desktop stays still: the cases move the game's own.
constexpr support::HeadlessSettings SETTINGS{40, 10000, 1, true};
constexpr int32_t GAME_SCREEN = 14;
// The ticks a light takes to reach its full sight, and two more.
constexpr int32_t SIGHT_SETTLE_TICKS = 20;
// Enough frames after a change for the picture to be kept.
constexpr int SETTLE_FRAMES = 8;
// The most frames a picture takes to settle after the fog moved.
constexpr int MOST_SETTLE_FRAMES = 240;

class PausedWorldFrames : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        folders_.emplace();
        ASSERT_TRUE(datakit::writeDataKit(folders_->data().path()));
        testing::internal::CaptureStderr();
        game_.start(folders_->data().path(), folders_->user().path(), CommandLine{}, SETTINGS);
        const bool started = startMapFromCommandLine("demo");
        testing::internal::GetCapturedStderr();
        ASSERT_NE(gTextTable.loaded, 0) << "the kit's text table loads";
        ASSERT_TRUE(started);
        frames(3);
        ASSERT_EQ(gGameMode.state, GAME_SCREEN);
        if (!settleSight_) return;
        // The cases start once the first ticks have laid the structures'
        // sight: the map opens on player 1's bridge, and the light beside it
        // reaches out over its first ticks, moving the fog in the view.
        const int32_t settled = gGameMode.gameTick + SIGHT_SETTLE_TICKS;
        ASSERT_TRUE(game_.framesUntil([settled] { return gGameMode.gameTick >= settled; }, 4 * SIGHT_SETTLE_TICKS));
    }
    void TearDown() override {
        game_.stop();
        folders_.reset();
    }

    void frames(int count) { game_.frames(count); }
    // World draws over a number of frames.
    uint32_t drawsOver(int count) {
        const uint32_t before = gMapView.frameCounter;
        frames(count);
        return gMapView.frameCounter - before;
    }
    // What the window was last shown.
    static std::vector<uint16_t> shown() { return support::shownPixels(); }
    static std::string difference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        if (a.size() != b.size()) return "sizes differ";
        const int32_t w = gDisplay.primarySurface().width;
        int32_t n = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) continue;
            ++n;
            const int32_t x = static_cast<int32_t>(i) % w, y = static_cast<int32_t>(i) / w;
            x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y);
        }
        return std::to_string(n) + " pixels in " + std::to_string(x0) + "," + std::to_string(y0) + " - " +
               std::to_string(x1) + "," + std::to_string(y1);
    }
    // The largest difference of one 5-bit channel between two pictures, in
    // steps: one step of creep is allowed, a missing world or a darkened
    // box is many.
    static int32_t largestStep(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        if (a.size() != b.size()) return 1 << 30;
        int32_t most = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const int32_t steps[3] = {std::abs((a[i] >> 11) - (b[i] >> 11)),
                                      std::abs(((a[i] >> 6) & 31) - ((b[i] >> 6) & 31)), std::abs((a[i] & 31) - (b[i] & 31))};
            for (int32_t s : steps) most = std::max(most, s);
        }
        return most <= 1 ? 0 : most;
    }
    // Paused and settled: the first frames after the pause still draw,
    // until what the world draw leaves as it was has taken its blends.
    void pauseAndSettle() {
        gGameMode.paused = 1;
        frames(SETTLE_FRAMES);
        // Bounded: a picture that never settles goes on being drawn, which
        // the cases' checks then show.
        for (int n = 0; n < MOST_SETTLE_FRAMES && drawsOver(1) != 0; ++n) {
        }
    }
    // The picture a still paused game keeps against a fresh draw of the same
    // moment: the largest step a channel differs by (0 for a step of creep).
    // The interface draws over the put-back world every frame, and some of
    // it moves with the clock: the same moment drawn afresh must give the
    // same picture, with nothing darkened, smeared or left behind. (Off the
    // map, where the world draw leaves the pixels as they were, the
    // interface's see-through parts still creep by a step now and then, in
    // every frame of a running game too.)
    int32_t freshDrawAgainstPutBack(std::string* where) {
        const uint32_t moment = game_.clock.ms;
        frames(1);
        const std::vector<uint16_t> putBack = shown();
        game_.clock.ms = moment;
        // As if an event had come: the world is drawn, the interface as before.
        ++gWindowEventCount;
        EXPECT_EQ(drawsOver(1), 1u);
        *where = difference(shown(), putBack);
        return largestStep(shown(), putBack);
    }

    bool settleSight_ = true;

    std::optional<support::GameFolders> folders_;
    support::HeadlessGame game_;
};

TEST_F(PausedWorldFrames, AStillPausedGameKeepsItsPictureWithoutDrawingTheWorld) {
    EXPECT_EQ(drawsOver(5), 5u) << "a running game draws its world every frame";
    pauseAndSettle();
    EXPECT_EQ(drawsOver(30), 0u) << "nothing moved: the world is put back, not drawn";
    std::string where;
    EXPECT_EQ(freshDrawAgainstPutBack(&where), 0) << "a fresh draw of the same moment differs: " << where;

    gGameMode.paused = 0;
    EXPECT_EQ(drawsOver(3), 3u) << "the game runs again and draws every frame";
}

TEST_F(PausedWorldFrames, WhatMovesThePictureDrawsTheWorldAgain) {
    const struct {
        const char* what;
        void (*change)();
        bool pictureChanges;
    } cases[] = {
        // The map opens on player 1's bridge, with the view held at a
        // scroll limit: it scrolls whichever way the limits let it.
        {"the view scrolled",
         [] {
             const int32_t before = gMapView.scrollX;
             gMapView.scrollX += 64;
             gMapView.clampScroll();
             if (gMapView.scrollX == before) gMapView.scrollX -= 64;
         },
         true},
        {"the pointer moved over the map", [] { gMouseInput.rawX = static_cast<uint16_t>(gMouseInput.rawX + 40); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pauseAndSettle();
        ASSERT_EQ(drawsOver(3), 0u);
        const std::vector<uint16_t> before = shown();
        c.change();
        EXPECT_GE(drawsOver(2), 1u);
        if (c.pictureChanges) {
            EXPECT_FALSE(shown() == before);
        }
    }
    pauseAndSettle();
    EXPECT_EQ(drawsOver(5), 0u) << "still again, the picture is kept again";
}

// The colonists carry lights, lit by the ticks that run: a paused game's
// ticks light nothing, and the light its world draws read stays what the
// running game showed in its last frame, also when the paused world is
// drawn again.
TEST_F(PausedWorldFrames, APausedPictureKeepsTheLightOfTheLastRunningFrame) {
    // A tile lit by a colonist, in the view, in the frame before the pause.
    int32_t litX = -1, litY = -1, sx = 0, sy = 0;
    for (int n = 0; n < 200 && litX < 0; ++n) {
        frames(1);
        for (int32_t slot = 1; slot < MAP_TILE_COUNT && litX < 0; ++slot) {
            if (gMapGrid.light[slot] == 255) continue;
            int32_t x = 0, y = 0;
            MapView::slotToTile(slot, &x, &y);
            if (support::pointInView(x, y, &sx, &sy)) {
                litX = x;
                litY = y;
            }
        }
    }
    ASSERT_GE(litX, 0) << "a lit tile shows in the view";
    const std::vector<uint8_t> runningLight(gMapGrid.light, gMapGrid.light + MAP_TILE_COUNT);
    const uint8_t level = gMapGrid.light[MapView::tileToSlot(litX, litY)];

    gGameMode.paused = 1;
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(testing::Message() << "paused frame " << n);
        // Every other frame as if an event had come: the world is drawn again.
        if (n % 2 == 1) ++gWindowEventCount;
        frames(1);
        EXPECT_EQ(gMapGrid.light[MapView::tileToSlot(litX, litY)], level)
            << "the light of (" << litX << ", " << litY << ")";
        EXPECT_TRUE(std::equal(runningLight.begin(), runningLight.end(), gMapGrid.light))
            << "the light over the map is the running game's";
    }
    pauseAndSettle();
    EXPECT_EQ(drawsOver(10), 0u) << "a still paused game with lights keeps its picture";
    EXPECT_EQ(gMapGrid.light[MapView::tileToSlot(litX, litY)], level);

    // Running again, the ticks light the map afresh.
    gGameMode.paused = 0;
    EXPECT_EQ(drawsOver(3), 3u);
    int32_t lit = 0;
    for (int32_t slot = 1; slot < MAP_TILE_COUNT; ++slot) lit += gMapGrid.light[slot] != 255 ? 1 : 0;
    EXPECT_GT(lit, 0);
}

// The light by the bridge reaches out over the mission's first ticks: a
// pause right after a tick that moved the fog keeps the picture of the
// fog as it then stands.
class PausedAfterAFogChange : public PausedWorldFrames {
protected:
    PausedAfterAFogChange() { settleSight_ = false; }
};

TEST_F(PausedAfterAFogChange, APauseRightAfterTheFogMovedKeepsWhatAFreshDrawShows) {
    const uint8_t* fog = gMapGrid.viewedFog();
    std::vector<uint8_t> seen(fog, fog + MAP_TILE_COUNT);
    bool moved = false;
    for (int n = 0; n < 4 * SIGHT_SETTLE_TICKS && !moved; ++n) {
        frames(1);
        moved = !std::equal(seen.begin(), seen.end(), fog);
        seen.assign(fog, fog + MAP_TILE_COUNT);
    }
    ASSERT_TRUE(moved) << "the fog in view never moved";
    // What the fog's change left settles over some draws before the
    // picture is kept.
    pauseAndSettle();
    EXPECT_EQ(drawsOver(30), 0u);
    std::string where;
    EXPECT_EQ(freshDrawAgainstPutBack(&where), 0) << "a fresh draw of the same moment differs: " << where;
}

}  // namespace
