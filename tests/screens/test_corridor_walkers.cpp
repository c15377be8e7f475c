// A colonist walking along a corridor on the kit's demo map shows: the
// corridor pieces are a floor, and the piece in front of the colonist does
// not hide it. The colonist is drawn on a piece with another piece in front
// of it, and on a piece with none, where nothing can cover it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/shown_pixels.h"
#include "support/structure_finds.h"
#include "session/game_session.h"
#include "world/tile_flags.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t PLAYER = 1;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t CORRIDOR_RUN = 6;
// Around the point that picks the colonist's tile: where its figure stands.
constexpr int32_t BOX_LEFT = -40, BOX_RIGHT = 40, BOX_UP = -96, BOX_DOWN = 24;

std::vector<uint16_t> shown() { return support::shownPixels(); }

int32_t changedAround(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int32_t cx, int32_t cy) {
    const Surface16 s = gDisplay.primarySurface();
    int32_t changed = 0;
    for (int32_t y = std::max(0, cy + BOX_UP); y < std::min(s.height, cy + BOX_DOWN); ++y)
        for (int32_t x = std::max(0, cx + BOX_LEFT); x < std::min(s.width, cx + BOX_RIGHT); ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x);
            if (a[i] != b[i]) ++changed;
        }
    return changed;
}

int32_t corridorAt(int32_t x, int32_t y) {
    const int32_t slot = MapView::tileToSlot(x, y);
    if (slot < 0) return 0;
    const StructureRecord* r = gStructureManager.structureAt(gMapGrid.structureIndex[slot]);
    return r != nullptr && isLiveState(r->state) && r->owner == PLAYER && r->type() == CORRIDOR ? 1 : 0;
}

// Open ground player 1 sees, clear of structures and plants.
bool openGround(int32_t x, int32_t y) {
    const int32_t slot = MapView::tileToSlot(x, y);
    return slot >= 0 && gMapGrid.structureIndex[slot] == 0 && gMapGrid.vegIndex[slot] == 0 &&
           gMapGrid.fog[PLAYER][slot] == 0 && (gMapGrid.tileFlags[slot] & TILE_BLOCKING) == 0;
}

// The pixels a colonist of the kind changes when it stands on the tile,
// the view brought over it; -1 when the tile cannot be shown.
int32_t colonistPixelsOn(support::HeadlessGame& game, int32_t kind, int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    if (!support::screenPointOfTile(x, y, &sx, &sy)) return -1;
    support::HeadlessGame::post(platform::EventKind::MouseMove, 2, gDisplay.modeHeight / 2);
    game.frames(3);
    const std::vector<uint16_t> before = shown();
    const int32_t peep = gPeepManager.createPeep(PLAYER, x * 8, y * 8, 8, kind);
    if (peep == 0) return -1;
    game.frames(3);
    const std::vector<uint16_t> after = shown();
    gPeepManager.deletePeep(peep);
    game.frames(1);
    return changedAround(before, after, sx, sy);
}

TEST(CorridorWalkers, AColonistBehindAnotherPieceShowsAsOnTheLastPiece) {
    support::GameFolders folders;
    support::HeadlessGame game;
    ASSERT_TRUE(support::startOnKitMap(game, folders, "demo"));
    game.frames(30);
    // Paused, so that nothing but the colonist changes.
    game.key('P');
    ASSERT_EQ(gGameMode.paused, 1);
    // The kind of player 1's first colonist.
    const PeepRecord* first = gPeepManager.peepInSlot(gGameSession.players[PLAYER].roster[0]);
    ASSERT_NE(first, nullptr);
    const int32_t kind = first->kind;
    // A corridor laid by player 1 as an L on open ground near its bridge.
    int32_t bridge = support::firstStructureOfType(PLAYER, BRIDGE);
    if (bridge == 0) bridge = support::firstStructureOfType(PLAYER, BRIDGE_SITE);
    ASSERT_NE(bridge, 0);
    const StructureRecord& b = gStructureManager.records[bridge];
    int32_t lx = -1, ly = -1;
    for (int32_t r = 0; r < 40 && lx < 0; ++r)
        for (int32_t dx = -r; dx <= r && lx < 0; ++dx) {
            const int32_t x = b.tileX + dx, y = b.tileY + 16 + r;
            bool clear = true;
            for (int32_t k = 0; k < CORRIDOR_RUN && clear; ++k)
                clear = openGround(x + k, y) && openGround(x, y + k) && openGround(x + k, y + 4) &&
                        openGround(x + k, y + 8);
            if (!clear) continue;
            lx = x;
            ly = y;
        }
    ASSERT_GE(lx, 0) << "no open ground near the bridge";
    gGameSession.players[PLAYER].credits = 1000000;
    gMapGrid.buildCorridorLine(PLAYER, lx, ly, lx + CORRIDOR_RUN - 1, ly);
    gMapGrid.buildCorridorLine(PLAYER, lx, ly, lx, ly + CORRIDOR_RUN - 1);
    game.frames(3);
    // A piece with another in front of it, lower on the screen, whose
    // tall top would cover a walker, and one with none in front.
    auto hasPieceInFront = [](int32_t x, int32_t y) {
        for (const auto& d : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
            const int32_t fx = x + d.first, fy = y + d.second;
            if (corridorAt(fx, fy) != 0 && gMapView.screenYOfTile(fx, fy) > gMapView.screenYOfTile(x, y)) return true;
        }
        return false;
    };
    std::pair<int32_t, int32_t> covered{-1, -1}, clear{-1, -1};
    // (The lines are laid two pieces wide.)
    for (int32_t y = ly; y <= ly + CORRIDOR_RUN; ++y)
        for (int32_t x = lx; x <= lx + CORRIDOR_RUN; ++x) {
            if (corridorAt(x, y) == 0) continue;
            std::pair<int32_t, int32_t>& pick = hasPieceInFront(x, y) ? covered : clear;
            if (pick.first < 0) pick = {x, y};
        }
    ASSERT_GE(covered.first, 0) << "no corridor piece has another in front of it";
    ASSERT_GE(clear.first, 0) << "every corridor piece has another in front of it";
    const int32_t alone = colonistPixelsOn(game, kind, clear.first, clear.second);
    const int32_t behind = colonistPixelsOn(game, kind, covered.first, covered.second);
    ASSERT_GT(alone, 50) << "the colonist's figure on the last piece";
    EXPECT_GE(behind * 10, alone * 8) << "behind another piece the colonist changes " << behind
                                      << " pixels, on the last piece " << alone;
    game.stop();
}

}  // namespace
