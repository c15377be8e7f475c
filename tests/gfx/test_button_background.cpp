// The plain button background of the current control: which pieces of set
// 314 a control's size gets and where, their shadows while it is lit, the
// blend level of the pieces, and the target it is drawn into.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_mode.h"
#include "content/sprite_set_names.h"
#include "gfx/blend_table.h"
#include "gfx/control_graphics.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/sprite_set_writer.h"
#include "ui/screen_layout.h"

namespace {

using support::rgb555;

constexpr int32_t PIECE_IMAGES = 181;

// Image n is a single pixel whose colour names it: full blue (so that it
// serves as a mask of full opacity too), red and green even so that a
// blend still tells one image from another.
uint16_t colourOf(int32_t n) { return rgb555(2 * (n / 16), 2 * (n % 16), 31); }

struct Piece {
    int32_t x, y, image;
    int32_t weight;  // 31 drawn opaque, else the blend weight it was drawn with
    bool operator==(const Piece& o) const { return std::tie(x, y, image, weight) == std::tie(o.x, o.y, o.image, o.weight); }
    bool operator<(const Piece& o) const { return std::tie(y, x, image) < std::tie(o.y, o.x, o.image); }
};

std::string describe(const std::vector<Piece>& pieces) {
    std::string s;
    // Appended piece by piece: GCC 12 at -O3 takes a literal plus a
    // temporary string for overlapping copies (-Wrestrict).
    for (const Piece& p : pieces) {
        s += '(';
        s += std::to_string(p.x);
        s += ',';
        s += std::to_string(p.y);
        s += " #";
        s += std::to_string(p.image);
        s += " w";
        s += std::to_string(p.weight);
        s += ") ";
    }
    return s;
}

class ButtonBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_555);
        support::Gm2Set set;
        set.kind = KIND_COLOUR_STREAM;
        for (int32_t n = 1; n <= PIECE_IMAGES; ++n)
            set.images.push_back(support::gm2StreamImage(KIND_COLOUR_STREAM, 1, 1, {colourOf(n)}));
        ASSERT_TRUE(support::loadSets({{SET_DIALOG_BORDER, set}}));
        gControlGraphics.allocScratchImage();
        gGfxManager.useSurfaces(display_.view(), back_.view());
        gGfxManager.setBackBufferClipRows(0, back_.height);
        gGfxManager.setScreenClipRows(0, display_.height);
        // Every image as the masked blend leaves it over black: opaque, and
        // at the weight of level 0's pieces.
        for (int32_t weight : {31, 17})
            for (int32_t n = 1; n <= PIECE_IMAGES; ++n) {
                const uint16_t p = weight == 31 ? colourOf(n) : gBlendTable.at(weight, colourOf(n));
                ASSERT_EQ(decode_.count(p), 0u) << "two pieces would look alike";
                decode_[p] = {n, weight};
            }
    }

    std::vector<Piece> drawn(support::TestSurface& s) {
        std::vector<Piece> pieces;
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                const uint16_t p = s.at(x, y);
                if (p == 0) continue;
                auto found = decode_.find(p);
                if (found == decode_.end()) {
                    ADD_FAILURE() << "pixel " << p << " at " << x << "," << y << " is no piece";
                    continue;
                }
                pieces.push_back({x, y, found->second.first, found->second.second});
            }
        std::sort(pieces.begin(), pieces.end());
        return pieces;
    }

    std::vector<Piece> background(int32_t x, int32_t y, int32_t w, int32_t h, int32_t state, int32_t level,
                                  int32_t target = -1) {
        std::fill(display_.memory.begin(), display_.memory.end(), 0);
        std::fill(back_.memory.begin(), back_.memory.end(), 0);
        gCurrentControl.x = x;
        gCurrentControl.y = y;
        gCurrentControl.width = w;
        gCurrentControl.height = h;
        gCurrentControl.state = state;
        gControlGraphics.drawButtonBackground(level, target);
        return drawn(gGameMode.isInGame() || target == TARGET_BACK_BUFFER ? back_ : display_);
    }

    support::TestSurface display_{520, 140, 520, 0, 0, 0};
    support::TestSurface back_{520, 140, 520, 1, 1, 0};
    std::map<uint16_t, std::pair<int32_t, int32_t>> decode_;
};

// A row of caps and middles: `count` pieces from x, 10 apart.
std::vector<Piece> pieceRow(int32_t first, int32_t x, int32_t y, int32_t count, int32_t weight) {
    std::vector<Piece> row;
    for (int32_t i = 0; i < count; ++i) row.push_back({x + 10 * i, y, first + (i == 0 ? 0 : i == count - 1 ? 2 : 1), weight});
    return row;
}

std::vector<Piece> joined(std::vector<std::vector<Piece>> parts) {
    std::vector<Piece> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    std::sort(all.begin(), all.end());
    return all;
}

TEST_F(ButtonBackgroundTest, EachSizeGetsItsPieceCentredOrCapsAndMiddles) {
    // Level 0: pieces at blend weight 17 (b = 14), shadows opaque.
    constexpr int32_t P = 17;
    struct Case {
        const char* what;
        int32_t w, h, state;
        std::vector<Piece> expected;  // the control stands at (200, 60)
    };
    const Case cases[] = {
        {"40 x 15: piece 24, 60 wide, 10 left", 40, 15, 0, {{190, 60, 24, P}}},
        {"40 x 15 lit: and its shadow", 40, 15, 1, {{185, 54, 26, 31}, {190, 60, 24, P}}},
        {"20 x 10: piece 27", 20, 10, 0, {{200, 60, 27, P}}},
        {"30 x 19: piece 27, 20 wide", 30, 19, 0, {{205, 60, 27, P}}},
        {"70 x 19: piece 24", 70, 19, 0, {{205, 60, 24, P}}},
        {"85 x 12: piece 42, 80 wide", 85, 12, 2, {{197, 54, 44, 31}, {202, 60, 42, P}}},
        {"100 x 100: piece 179", 100, 100, 0, {{200, 60, 179, P}}},
        {"100 x 36: piece 39, 200 wide", 100, 36, 0, {{150, 60, 39, P}}},
        {"220 x 50: piece 39", 220, 50, 0, {{210, 60, 39, P}}},
        {"221 x 35: piece 97, 300 wide", 221, 35, 0, {{161, 60, 97, P}}},
        {"310 x 80: piece 97", 310, 80, 3, {{200, 54, 99, 31}, {205, 60, 97, P}}},
        {"320 x 40: caps and middles", 320, 40, 0, pieceRow(106, 200, 60, 32, P)},
        {"95 x 20: caps and middles rounded up and centred", 95, 20, 0, pieceRow(106, 198, 60, 10, P)},
        {"91 x 19: caps and middles", 91, 19, 0, pieceRow(106, 196, 60, 10, P)},
        {"50 x 34 lit: every shadow 6 up, the left cap's also 5 left", 50, 34, 1,
         joined({pieceRow(106, 200, 60, 5, P),
                 {{195, 54, 112, 31}, {210, 54, 113, 31}, {220, 54, 113, 31}, {230, 54, 113, 31}, {240, 54, 114, 31}}})},
    };
    for (const Case& c : cases) {
        const std::vector<Piece> got = background(200, 60, c.w, c.h, c.state, 0);
        std::vector<Piece> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << c.what << "\n got " << describe(got) << "\nwant " << describe(expected);
    }
}

TEST_F(ButtonBackgroundTest, TheSlimStyleUsesItsOwnPiecesAtAnySize) {
    struct Case {
        const char* what;
        int32_t w, h;
        int32_t first, firstShadow;
    };
    const Case cases[] = {
        {"low", 40, 15, 124, 130},
        {"30 high", 40, 30, 124, 130},
        {"31 high", 40, 31, 115, 121},
        {"tall and wide", 320, 100, 115, 121},
    };
    for (const Case& c : cases) {
        const int32_t n = (c.w + 9) / 10;
        const int32_t x = 200 - (n * 10 - c.w) / 2;
        // The slim style blends its pieces as level 0 does.
        const std::vector<Piece> plain = background(200, 60, c.w, c.h, 0, -1);
        EXPECT_EQ(plain, pieceRow(c.first, x, 60, n, 17)) << c.what;
        // Lit: every shadow 6 up, the left cap's also 6 left.
        std::vector<Piece> shadows = pieceRow(c.firstShadow, x, 54, n, 31);
        shadows[0].x -= 6;
        const std::vector<Piece> lit = background(200, 60, c.w, c.h, 1, -1);
        EXPECT_EQ(lit, joined({pieceRow(c.first, x, 60, n, 17), shadows})) << c.what;
    }
}

TEST_F(ButtonBackgroundTest, TheLevelSetsThePiecesBlendAndTheCallersLevelTheShadows) {
    // A 40 x 15 control at (200, 60), lit: piece 24 at (190, 60), its
    // shadow 26 at (185, 54). Each is drawn through a mask of full opacity
    // less its level, over black.
    struct Case {
        int32_t level;
        int32_t pieceWeight;   // 0: nothing of the piece shows
        int32_t shadowWeight;  // 0: nothing of the shadow shows
    };
    const Case cases[] = {
        {0, 17, 31},    // b = 14
        {-25, 31, 31},  // b = 0: opaque; the shadow's level holds at 0
        {16, 8, 15},    // b = 23
        {8, 12, 23},    // b = 19
        {30, 0, 1},     // b = 31: a mask at full threshold lets nothing through
        {31, 0, 0},     // b = 32: nothing at all
        {32, 0, 0},
        {64, 0, 0},
    };
    auto blended = [](int32_t image, int32_t weight) -> uint16_t {
        if (weight == 0) return 0;
        return weight == 31 ? colourOf(image) : gBlendTable.at(weight, colourOf(image));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::fill(display_.memory.begin(), display_.memory.end(), 0);
        gCurrentControl.x = 200;
        gCurrentControl.y = 60;
        gCurrentControl.width = 40;
        gCurrentControl.height = 15;
        gCurrentControl.state = 1;
        gControlGraphics.drawButtonBackground(c.level, -1);
        EXPECT_EQ(display_.at(190, 60), blended(24, c.pieceWeight));
        EXPECT_EQ(display_.at(185, 54), blended(26, c.shadowWeight));
        const auto lit = std::count_if(display_.memory.begin(), display_.memory.end(), [](uint16_t p) { return p != 0; });
        EXPECT_LE(lit, 2);
    }
}

TEST_F(ButtonBackgroundTest, SinglePiecesGoWhereTheGameModeSaysCapsWhereTheCallerSays) {
    auto drewInto = [&](int32_t state, int32_t w, int32_t h, int32_t target) {
        gGameMode.state = state;
        std::fill(display_.memory.begin(), display_.memory.end(), 0);
        std::fill(back_.memory.begin(), back_.memory.end(), 0);
        gCurrentControl = CurrentControl{};
        gCurrentControl.x = 200;
        gCurrentControl.y = 60;
        gCurrentControl.width = w;
        gCurrentControl.height = h;
        gGfxManager.target = TARGET_DISPLAY;
        gControlGraphics.drawButtonBackground(0, target);
        const bool onDisplay = !drawn(display_).empty();
        const bool onBack = !drawn(back_).empty();
        EXPECT_EQ(gGfxManager.target, TARGET_DISPLAY) << "the caller's target comes back";
        return onDisplay && !onBack ? std::string("display") : onBack && !onDisplay ? "back" : "both or neither";
    };
    EXPECT_EQ(drewInto(3, 40, 15, TARGET_BACK_BUFFER), "display") << "a single piece ignores the target";
    EXPECT_EQ(drewInto(14, 40, 15, TARGET_DISPLAY), "back");
    EXPECT_EQ(drewInto(3, 320, 40, TARGET_BACK_BUFFER), "back");
    EXPECT_EQ(drewInto(14, 320, 40, TARGET_DISPLAY), "display");
    EXPECT_EQ(drewInto(12, 320, 40, -1), "back");
    EXPECT_EQ(drewInto(3, 320, 40, -1), "display");
}

}  // namespace
