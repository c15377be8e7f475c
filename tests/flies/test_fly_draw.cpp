// The fly draw: what goes into the world's draw list, which blitter draws a
// fly by its fade, darkness and draw flags, and that drawing never changes
// what the simulation keeps.
#include <vector>

#include "app/game_mode.h"
#include "content/droid_goods_images.h"
#include "fly_test_support.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "platform/bytes.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "world/draw_list.h"
#include "world/map_view.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// The draw row the fixture sets for the tests. Bucket checks find an entry at ROW * DRAW_LAYERS +
// layer, so row and layer together name one bucket.
constexpr int32_t ROW = 10;

// Installs a watcher that notes each world sprite call in calls_, so a test can check which
// operation was chosen, with which levels and images, without looking at pixels. The fixture also
// empties the draw list and resets the draw switches, because both are globals that outlive a
// test.
class FlyDraw : public FlyTest {
protected:
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }
    void SetUp() override {
        FlyTest::SetUp();
        gMapView.clearDrawList();
        gDrawState.drawRow = ROW;
        gFlyDrawSwitches = FlyDrawSwitches{};
        WorldSpriteWatcher w;
        w.context = &calls_;
        // The lambda captures nothing, so the vector reaches it through context. The cast has to
        // name the same type as calls_, whose address was stored there.
        w.onSprite = [](void* context, const WorldSpriteCall& c) {
            static_cast<std::vector<WorldSpriteCall>*>(context)->push_back(c);
        };
        // The call hands back the watcher that was installed before. It must be kept, since
        // TearDown puts it back; otherwise the global watcher would go on pointing at the calls_
        // of a fixture that is gone.
        previous_ = watchWorldSprites(w);
    }
    void TearDown() override {
        watchWorldSprites(previous_);
        // The golf shot test moves the game into other states, so both words go back to their
        // resting values here for whatever test runs next.
        gGameMode.state = 0;
        gGameMode.subState = SUBSTATE_NORMAL;
        FlyTest::TearDown();
    }
    // A fly made and given its screen place, fade and darkness as a draw
    // would leave them.
    static FlyRecord& shown(int32_t type, int32_t fade, int32_t darkness) {
        FlyRecord& f = rec(gFlyPool.createFlyAt(1, MID, MID, 20, type, 0));
        // queueDraw runs first to set the screen place. The fade and the flags are written after
        // it, so the values of the test case stand whatever the queueing put there.
        f.queueDraw(100, 200, f.cell, 8, darkness);
        f.drawFade = static_cast<int16_t>(fade);
        f.drawFlags = static_cast<uint16_t>(darkness);
        return f;
    }
    // An emptied list has a drawCount of 1, and the first real entry goes to index 1. Hence the
    // minus one here, and hence a bucket head of 1 means the first queued entry.
    static int32_t queued() { return gMapView.drawCount - 1; }
    static const DrawListEntry& lastEntry() { return gMapView.drawEntries[gMapView.drawCount - 1]; }
    // Serialises the record with writeTo, so two moments of a fly can be compared byte for byte. A
    // field that writeTo leaves out is not covered by the comparison.
    static std::vector<uint8_t> imageOf(const FlyRecord& f) {
        platform::ByteWriter out;
        f.writeTo(out);
        return out.buffer();
    }

    std::vector<WorldSpriteCall> calls_;

private:
    // The watcher found at SetUp, held until TearDown restores it.
    WorldSpriteWatcher previous_;
};

// Fade decides first: from 32 nothing is drawn, and from 1 to 31 the fly is blended with both
// levels passed on. At fade 0 the darkness alone chooses: 0 gives a plain draw and 9 a darkened
// one with 9 as its level. So fade 5 with darkness 9 arrives as Blended with a = 5 and b = 9.
TEST_F(FlyDraw, APlainFlyIsDrawnByItsFadeAndDarkness) {
    const struct {
        int32_t fade, darkness;
        bool drawn;
        WorldSpriteOp op;
        int32_t a, b;
    } cases[] = {
        {0, 0, true, WorldSpriteOp::Plain, 0, 0},     {0, 9, true, WorldSpriteOp::Darkened, 9, 0},
        {5, 9, true, WorldSpriteOp::Blended, 5, 9},   {31, 0, true, WorldSpriteOp::Blended, 31, 0},
        {32, 0, false, WorldSpriteOp::Plain, 0, 0},   {40, 3, false, WorldSpriteOp::Plain, 0, 0},
    };
    // The cargo droid has no draw flags; a smoke puff asks for an alpha
    // companion its set does not have.
    for (int32_t type : {5, 17}) {
        for (const auto& c : cases) {
            calls_.clear();
            FlyRecord& f = shown(type, c.fade, c.darkness);
            f.draw();
            // This is an ASSERT because the lines below index calls_[0], which would read past an
            // empty vector.
            ASSERT_EQ(calls_.size(), c.drawn ? 1u : 0u) << type << " " << c.fade << " " << c.darkness;
            if (!c.drawn) continue;
            EXPECT_EQ(calls_[0].op, c.op);
            EXPECT_EQ(calls_[0].a, c.a);
            EXPECT_EQ(calls_[0].b, c.b);
            EXPECT_EQ(calls_[0].set, f.sprite.spriteSet);
            EXPECT_EQ(calls_[0].image, static_cast<int32_t>(f.sprite.image));
        }
    }
}

// A masked fly has one blend level for both values. Darkness is first turned into a level (1 gives
// 10, 10 gives 14, 31 gives 23), and where both are set the table agrees with the greater: fade 20
// with darkness 10 stays 20, while fade 12 with darkness 31 becomes 23. Either value at 32 leaves
// the fly undrawn.
TEST_F(FlyDraw, MaskedFliesBlendByDarknessAndDrawNothingFromThirtyTwo) {
    const struct {
        int32_t fade, darkness, level;  // -1: nothing drawn
    } cases[] = {
        {0, 0, 0}, {5, 0, 5}, {32, 0, -1}, {0, 1, 10}, {0, 10, 14}, {0, 24, 20},
        {0, 31, 23}, {0, 32, -1}, {20, 10, 20}, {12, 31, 23},
    };
    // Each masked flag takes its mask from another place.
    const int32_t types[] = {10, 27, 1};
    for (int32_t type : types) {
        for (const auto& c : cases) {
            calls_.clear();
            FlyRecord& f = shown(type, c.fade, c.darkness);
            f.draw();
            ASSERT_EQ(calls_.size(), c.level < 0 ? 0u : 1u) << type << " " << c.fade << " " << c.darkness;
            // A level of -1 has no call to look at, so the mask checks below are skipped.
            if (c.level < 0) continue;
            const WorldSpriteCall& call = calls_[0];
            EXPECT_EQ(call.op, WorldSpriteOp::ThroughMask);
            EXPECT_EQ(call.a, c.level) << type << " " << c.fade << " " << c.darkness;
            // Type 10 carries its mask in a second sprite of its own, with its own set and image
            // number.
            if (type == 10) {
                EXPECT_EQ(call.maskSet, f.secondSprite.spriteSet);
                EXPECT_EQ(call.maskImage, static_cast<int32_t>(f.secondSprite.image));
            } else if (type == 27) {
                // Type 27 keeps the mask beside the picture: same set, next image.
                EXPECT_EQ(call.maskSet, call.set);
                EXPECT_EQ(call.maskImage, call.image + 1);
            } else {
                // Type 1 uses a companion set with the same image number. The set number is
                // checked against 0 first, so that a missing companion cannot pass as a match
                // between two zeros.
                EXPECT_NE(f.sprite.alphaSet, 0);
                EXPECT_EQ(call.maskSet, f.sprite.alphaSet);
                EXPECT_EQ(call.maskImage, call.image);
            }
        }
    }
}

// The goods word counts from 1, with 0 for an empty droid, so word 1 shows table entry 0 and word
// DROID_GOODS_IMAGE_COUNT the last one. One past the count, negative and very large words draw the
// droid alone instead of indexing outside the table.
TEST_F(FlyDraw, ADroidShowsItsGoodsOnlyForAKindOfTheTable) {
    const struct {
        int32_t word;
        bool goods;
    } cases[] = {{0, false}, {1, true}, {DROID_GOODS_IMAGE_COUNT, true}, {DROID_GOODS_IMAGE_COUNT + 1, false},
                 {-4, false}, {32000, false}};
    for (const auto& c : cases) {
        calls_.clear();
        FlyRecord& f = shown(5, 0, 0);
        f.typeI16(FLY_WORD_CARRIED_GOODS) = static_cast<int16_t>(c.word);
        f.draw();
        ASSERT_EQ(calls_.size(), c.goods ? 2u : 1u) << c.word;
        if (!c.goods) continue;
        // The goods are the first call and the droid the second; this order lets the droid cover
        // its load.
        EXPECT_EQ(calls_[0].set, DROID_GOODS_SET);
        EXPECT_EQ(calls_[0].image, droidGoodsImage(c.word - 1)->image);
        EXPECT_EQ(calls_[1].set, f.sprite.spriteSet) << "the droid over its goods";
    }
}

TEST_F(FlyDraw, HiddenFliesAndTheGolfShotOutsideItsStateAreNotQueued) {
    FlyRecord& hidden = rec(gFlyPool.createFlyAt(1, MID, MID, 20, 5, 0));
    hidden.hidden = 1;
    // Even when nothing is queued the call returns the next fly of the tile, so a caller walking
    // the tile's chain can go on past a hidden fly.
    EXPECT_EQ(hidden.queueDraw(100, 200, hidden.cell, 8, 0), hidden.nextInTile);
    EXPECT_EQ(queued(), 0);

    // Of these pairs, type 61 is queued just in state 16 with sub-state 73 or 115. State 16 alone
    // is not enough, and neither is sub-state 73 under state 14.
    const struct {
        int32_t state, subState;
        bool queuedIt;
    } cases[] = {{12, SUBSTATE_NORMAL, false}, {16, SUBSTATE_NORMAL, false}, {16, 73, true},
                 {16, 115, true},              {14, 73, false}};
    for (const auto& c : cases) {
        gMapView.clearDrawList();
        gGameMode.state = c.state;
        gGameMode.subState = c.subState;
        FlyRecord& ball = rec(gFlyPool.createFlyAt(1, MID, MID, 20, 61, 0));
        ball.queueDraw(100, 200, ball.cell, 8, 7);
        EXPECT_EQ(queued(), c.queuedIt ? 1 : 0) << c.state << " " << c.subState;
        if (c.queuedIt) {
            // A darkness of 7 was passed in, so a 0 here shows that queueDraw dropped it for this
            // type.
            EXPECT_EQ(ball.drawFlags, 0) << "drawn undarkened";
        }
        gFlyPool.freeFly(ball.slot);
    }
}

TEST_F(FlyDraw, ANegativeLevelDrawsAtOnceAndTheRestQueueInTheirLayer) {
    FlyRecord& droid = rec(gFlyPool.createFlyAt(1, MID, MID, 20, 5, 0));
    // A negative level carries the darkness as its complement: ~6 is -7, and complementing it
    // again gives the 6 checked below. The sign tells queueDraw to draw at once instead of leaving
    // an entry behind.
    droid.queueDraw(100, 200, droid.cell, 8, ~6);
    EXPECT_EQ(queued(), 0) << "nothing left in the list";
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].op, WorldSpriteOp::Unit);
    EXPECT_EQ(calls_[0].unitKind, DRAW_FLY);
    EXPECT_EQ(calls_[0].unitIndex, droid.slot);
    EXPECT_EQ(droid.drawFlags, 6) << "the level's complement";

    // Type 41 goes to layer 0 and the other three to layer 1.
    const struct {
        int32_t type, layer;
    } cases[] = {{5, 1}, {41, 0}, {25, 1}, {67, 1}};
    for (const auto& c : cases) {
        gMapView.clearDrawList();
        FlyRecord& f = rec(gFlyPool.createFlyAt(1, MID, MID, 20, c.type, 0));
        f.queueDraw(100, 200, f.cell, 8, 3);
        ASSERT_EQ(queued(), 1) << c.type;
        EXPECT_EQ(lastEntry().kind, DRAW_FLY);
        EXPECT_EQ(lastEntry().param, static_cast<uint32_t>(f.slot));
        // The list was cleared for this case, so the one queued entry has index 1 and must head
        // the bucket of its row and layer.
        EXPECT_EQ(gMapView.drawBuckets[ROW * DRAW_LAYERS + c.layer].head, 1) << c.type;
    }
}

TEST_F(FlyDraw, ALowFlyQueuesItsShadowFirst) {
    // The shadow stops at height 32: 31 still queues two entries, 32 only the fly itself.
    const struct {
        int32_t height;
        bool shadow;
    } cases[] = {{0, true}, {31, true}, {32, false}, {100, false}};
    for (const auto& c : cases) {
        gMapView.clearDrawList();
        FlyRecord& bike = rec(gFlyPool.createFlyAt(1, MID, MID, c.height, 72, 0));
        // Written again after creation so that the height being tested is exact, whatever the
        // making of the fly did to it.
        bike.height = static_cast<int16_t>(c.height);
        bike.queueDraw(100, 200, bike.cell, 8, 0);
        ASSERT_EQ(queued(), c.shadow ? 2 : 1) << c.height;
        if (!c.shadow) continue;
        const DrawListEntry& s = gMapView.drawEntries[1];
        EXPECT_EQ(s.kind, DRAW_GLOW);
        // For a shadow entry the palette field carries the shadow size from the type's definition.
        EXPECT_EQ(s.paletteIndex, flyTypeDef(72)->shadowSize);
        EXPECT_EQ(gMapView.drawBuckets[ROW * DRAW_LAYERS].head, 1) << "under the fly, in layer 0";
    }
}

TEST_F(FlyDraw, MoodIconsShowOnlyWhileTheViewShowsIconsAndNoPanelIsOpen) {
    // Both switches have to agree: icons on and no panel open. Each of the other two cases changes
    // one switch, so a failure points at the one that was ignored.
    const struct {
        int32_t icons, panel;
        bool queuedIt;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
    for (const auto& c : cases) {
        gMapView.clearDrawList();
        gFlyDrawSwitches.moodIcons = c.icons;
        gFlyDrawSwitches.panelOpen = c.panel;
        FlyRecord& icon = rec(gFlyPool.createFlyAt(1, MID, MID, 20, 66, 1));
        icon.typeI16(FLY_WORD_ICON_OFFSET_X) = 7;
        icon.queueDraw(100, 200, icon.cell, 8, 0);
        EXPECT_EQ(queued(), c.queuedIt ? 1 : 0);
        if (c.queuedIt) {
            // The icon's own offset word is added on top of the usual place, which is the tile's
            // screen x plus the offset inside the tile, less the origin of the sprite set.
            EXPECT_EQ(icon.screenX, 100 + icon.subTileDx - gGfxManager.getSetOriginX(icon.sprite.spriteSet) + 7);
        }
    }
}

TEST_F(FlyDraw, AFlyStandsByItsImagesOwnOffsetsFromItsSetsOrigin) {
    // A set of the start-up slots whose images each carry offsets of their own.
    constexpr int32_t SET = 900;
    const struct {
        int8_t across;
        int16_t up;
    } offsets[] = {{0, 0}, {5, 7}, {-3, -2}};
    support::Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    set.originX = 11;
    set.originY = 21;
    for (const auto& o : offsets) {
        support::Gm2Image image =
            support::gm2StreamImage(KIND_COLOUR_STREAM, 4, 4, std::vector<int32_t>(16, support::rgb555(31, 0, 0)));
        image.tallTopX = o.across;
        image.verticalOffset = o.up;
        set.images.push_back(image);
    }
    ASSERT_TRUE(support::loadSets({{SET, set}}));
    for (int32_t k = 0; k < 3; ++k) {
        FlyRecord& f = rec(gFlyPool.createFlyAt(1, MID, MID, 20, 5, 0));
        f.sprite.spriteSet = SET;
        // Image numbers count from 1 here, so image k + 1 is the one built from offsets[k].
        f.sprite.image = static_cast<uint32_t>(k + 1);
        f.queueDraw(100, 200, f.cell, 8, 0);
        // The sideways offset is added while the vertical one is subtracted, so a positive value
        // lifts the picture. For the second image x comes to 100 - 11 + 5 = 94 and y to 200 - 21 -
        // 7 = 172, before the place inside the tile and the height are counted in.
        EXPECT_EQ(f.screenX, 100 + f.subTileDx - 11 + offsets[k].across) << k;
        EXPECT_EQ(f.screenY, 200 + f.subTileDy - f.height - 21 - offsets[k].up) << k;
    }
}

// Drawing may work out what it likes for the screen, but the written record must come out
// unchanged. Several types are tried because they take different ways through the draw, and each
// gets a rider, a stale serial and a goods word to tempt it.
TEST_F(FlyDraw, DrawingLeavesEverySimulationWordAsItWas) {
    const int32_t peep = support::SmallWorld::placePeep(1, MID / 8, MID / 8, 1);
    ASSERT_NE(peep, 0);
    for (int32_t type : {5, 10, 66, 72, 67, 73, 37, 9}) {
        // Type 9 is made as a trail copy of a type 52 fly instead of being created directly.
        const int32_t slot = type == 9 ? gFlyPool.makeTrailCopy(gFlyPool.createFlyAt(1, MID, MID, 20, 52, 0), 12)
                                       : gFlyPool.createFlyAt(1, MID, MID, 20, type, 0);
        ASSERT_NE(slot, 0) << type;
        FlyRecord& f = rec(slot);
        // A rider whose serial has changed: the draw must leave the word.
        f.typeI16(FLY_WORD_RIDER) = static_cast<int16_t>(peep);
        f.setTypeU32(FLY_WORD_RIDER_SERIAL, gPeepManager.peeps[peep].serial + 1);
        f.typeI16(FLY_WORD_CARRIED_GOODS) = 3;
        const std::vector<uint8_t> before = imageOf(f);
        // The levels cover the plain queue, a darkened one and the immediate draw, as ~4 is -5.
        // Each round also calls draw directly and then flushes the list, so the queued way is run
        // as well.
        for (int32_t level : {0, 12, ~4}) {
            gMapView.clearDrawList();
            f.queueDraw(100, 200, f.cell, 8, level);
            f.draw();
            gMapView.flushDrawList();
        }
        EXPECT_TRUE(imageOf(f) == before) << type;
        EXPECT_EQ(f.typeI16(FLY_WORD_RIDER), peep) << type;
    }
}

}  // namespace
