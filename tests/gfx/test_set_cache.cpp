// The animation-set cache: loading into its slots, the event frame, pins and
// marks, eviction by score and by budget, the fallback set, and a cache with
// nothing left to evict.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_mode.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/sprite_set_writer.h"

namespace {

using support::Gm2Set;
using support::rgb555;

// A 16-bit set of `images` images w pixels wide, `padding` zero bytes after
// each stream's end.
Gm2Set colourSet(int32_t images, int32_t w = 4, size_t padding = 0, uint16_t colour = rgb555(9, 9, 9)) {
    Gm2Set set;
    set.kind = 1;
    set.directions = 8;
    set.frameDelay = 3;
    set.layoutFlag = 1;
    for (int32_t k = 0; k < images; ++k) {
        support::Gm2Image image =
            support::gm2StreamImage(1, w, 2, std::vector<int32_t>(static_cast<size_t>(w) * 2, colour + k));
        image.data.resize(image.data.size() + padding, 0);
        set.images.push_back(image);
    }
    return set;
}

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_555);
        small = support::writeGm2(colourSet(2));
    }
    int32_t request(int32_t character, int32_t action, int32_t pin, const std::vector<uint8_t>* file = nullptr) {
        const std::vector<uint8_t>& bytes = file != nullptr ? *file : small;
        return gGfxManager.getCachedAnimationSetFromBytes(&info, bytes.data(), bytes.size(), character, action, pin);
    }
    // Every slot taken, character c / action a at tick 100 * (slot index).
    void fillCache(int32_t pin = 0) {
        for (int32_t i = 0; i < CACHE_SLOT_COUNT; ++i) {
            gGameMode.gameTick = 100 * i;
            ASSERT_EQ(request(1 + i / CACHE_ACTIONS, i % CACHE_ACTIONS, pin), FIRST_CACHE_SLOT + i);
        }
    }
    int32_t entryOf(int32_t i) const { return gGfxManager.cachedSetSlot(1 + i / CACHE_ACTIONS, i % CACHE_ACTIONS); }

    std::vector<uint8_t> small;
    CachedSetInfo info;
    support::GameFolders folders;
};

TEST_F(CacheTest, ASetLoadsOnceAndLaterRequestsAnswerFromItsSlot) {
    gGameMode.gameTick = 40;
    const int32_t slot = request(3, 7, 0);
    ASSERT_EQ(slot, FIRST_CACHE_SLOT);
    EXPECT_TRUE(gGfxManager.cacheSlotOccupied(slot));
    EXPECT_EQ(gGfxManager.cacheMarks(slot), 0);
    EXPECT_EQ(info.imageCount, 2);
    EXPECT_EQ(info.directions, 8);
    EXPECT_EQ(info.frameDelay, 3);
    EXPECT_EQ(info.layoutFlag, 1);
    // Images are numbered in the slot's own range with their sizes kept.
    EXPECT_EQ(gImageTables.setFirstImage[slot], FIRST_CACHE_IMAGE);
    EXPECT_NE(gImageTables.images[FIRST_CACHE_IMAGE + 1].data, nullptr);
    EXPECT_EQ(gImageTables.cachedSizes[1].width, 4);
    EXPECT_EQ(gImageTables.cachedSizes[1].height, 2);
    EXPECT_EQ(static_cast<uint32_t>(gGfxManager.cacheBytesUsed), gGfxManager.setHead(slot).cacheDataSize);

    const uint8_t* data = gImageTables.images[FIRST_CACHE_IMAGE].data;
    const std::vector<uint8_t> other = support::writeGm2(colourSet(5));
    EXPECT_EQ(request(3, 7, 0, &other), slot);
    EXPECT_EQ(gImageTables.images[FIRST_CACHE_IMAGE].data, data);  // not loaded again
    EXPECT_EQ(info.imageCount, 2);
    EXPECT_EQ(request(3, 8, 0), FIRST_CACHE_SLOT + 1);
    EXPECT_EQ(gImageTables.setFirstImage[FIRST_CACHE_SLOT + 1], FIRST_CACHE_IMAGE + CACHE_SLOT_IMAGES);
}

TEST_F(CacheTest, TheFirstFrameAboveTheMarkIsTheEventFrame) {
    struct Case {
        std::vector<uint16_t> stored;
        uint8_t eventFrame;
        std::vector<uint16_t> decoded;
    };
    const Case cases[] = {
        {{1, 2, 0xFFFC, 4}, 2, {1, 2, 3, 4}},
        {{0x9000, 7, 0x8005}, 0, {0x6FFF, 7, 0x8005}},  // later marks stay as stored
        {{0x8000, 5}, NO_EVENT_FRAME, {0x8000, 5}},     // not above the mark
        {{}, NO_EVENT_FRAME, {}},
    };
    int32_t action = 0;
    for (const Case& c : cases) {
        Gm2Set set = colourSet(1);
        set.frameList = c.stored;
        const std::vector<uint8_t> file = support::writeGm2(set);
        const int32_t slot = request(1, action++, 0, &file);
        ASSERT_NE(slot, 0);
        EXPECT_EQ(gGfxManager.cacheEventFrame(slot), c.eventFrame);
        ASSERT_EQ(info.frameListLength, static_cast<int32_t>(c.decoded.size()));
        EXPECT_EQ(std::vector<uint16_t>(info.frameList, info.frameList + info.frameListLength), c.decoded);
    }
}

TEST_F(CacheTest, PinsAndMarks) {
    const int32_t pinned = request(1, 0, 1);
    const int32_t loose = request(1, 1, 0);
    EXPECT_EQ(gGfxManager.cacheMarks(pinned), CACHE_PINNED);
    EXPECT_EQ(gGfxManager.cacheMarks(loose), 0);
    // A later pinned request pins a set that was loaded loose.
    EXPECT_EQ(request(1, 1, 1), loose);
    EXPECT_EQ(gGfxManager.cacheMarks(loose), CACHE_PINNED);

    const int32_t used = request(2, 5, 0);
    gGfxManager.markCachedSetUsed(2, 5);
    gGfxManager.markCachedSetUsed(2, 6);  // names no slot: nothing happens
    gGfxManager.markCachedSetUsed(0, 5);
    EXPECT_EQ(gGfxManager.cacheMarks(used), CACHE_USED_THIS_TICK);
    gGfxManager.clearSetUsedMarks();
    EXPECT_EQ(gGfxManager.cacheMarks(used), 0);
    EXPECT_EQ(gGfxManager.cacheMarks(pinned), CACHE_PINNED);
}

TEST_F(CacheTest, TheRequestAfterAFullCacheEvictsTheHighestScore) {
    fillCache();
    // Slot 0 was asked for at tick 0, slot 511 at 51,100. Make slot 10 the
    // most used of the old ones and slot 3 one asked for again lately.
    gGameMode.gameTick = 60000;
    for (int k = 0; k < 8; ++k) request(1, 10, 0);
    request(1, 3, 0);
    gGameMode.gameTick = 70000;
    // Ages over 15,000 score their age: slot 0 (age 70,000) goes.
    EXPECT_EQ(request(40, 99, 0), FIRST_CACHE_SLOT);
    EXPECT_EQ(entryOf(0), 0);
    EXPECT_EQ(gGfxManager.cachedSetSlot(40, 99), FIRST_CACHE_SLOT);
    // Next: slot 1 (age 69,900).
    EXPECT_EQ(request(40, 98, 0), FIRST_CACHE_SLOT + 1);
    EXPECT_EQ(entryOf(1), 0);
}

TEST_F(CacheTest, AmongRecentSetsTheLeastAskedForGoesAndTiesTakeTheLowestSlot) {
    fillCache();
    // Every set asked for again within the last 15,000 ticks: the score is
    // the age divided by half the uses (rounded up, at least 1).
    gGameMode.gameTick = 60000;
    for (int32_t i = 0; i < CACHE_SLOT_COUNT; ++i) {
        request(1 + i / CACHE_ACTIONS, i % CACHE_ACTIONS, 0);
        request(1 + i / CACHE_ACTIONS, i % CACHE_ACTIONS, 0);  // 3 uses: weight 2
    }
    gGameMode.gameTick = 61000;
    request(1, 0, 0);  // 4 uses, weight 2, age 1,000 less
    gGameMode.gameTick = 70000;
    EXPECT_EQ(gGfxManager.cacheScore(1, 1), 5000);
    EXPECT_EQ(gGfxManager.cacheScore(1, 0), 4500);
    // Slots 1 to 511 tie: the lowest of them goes.
    EXPECT_EQ(request(40, 99, 0), FIRST_CACHE_SLOT + 1);

    gGfxManager.clearSetTables();
    fillCache();
    gGameMode.gameTick = 60000;
    for (int32_t i = 0; i < CACHE_SLOT_COUNT; ++i) {
        const int32_t times = i == 300 ? 1 : 4;
        for (int k = 0; k < times; ++k) request(1 + i / CACHE_ACTIONS, i % CACHE_ACTIONS, 0);
    }
    gGameMode.gameTick = 65000;
    // Age 5,000 for all: slot 300 (2 uses, weight 1) scores 5,000, the
    // others (5 uses, weight 3) 1,666.
    EXPECT_EQ(gGfxManager.cacheScore(1 + 300 / CACHE_ACTIONS, 300 % CACHE_ACTIONS), 5000);
    EXPECT_EQ(gGfxManager.cacheScore(1, 0), 1666);
    EXPECT_EQ(request(40, 99, 0), FIRST_CACHE_SLOT + 300);
}

TEST_F(CacheTest, PinnedAndMarkedSetsAreNeverEvicted) {
    fillCache();
    for (int32_t i = 0; i < CACHE_SLOT_COUNT; ++i) {
        if (i == 7) continue;
        if (i % 2 == 0) request(1 + i / CACHE_ACTIONS, i % CACHE_ACTIONS, 1);
        else gGfxManager.markCachedSetUsed(1 + i / CACHE_ACTIONS, i % CACHE_ACTIONS);
    }
    gGameMode.gameTick = 200000;
    EXPECT_EQ(request(40, 99, 0), FIRST_CACHE_SLOT + 7);
    EXPECT_EQ(entryOf(7), 0);
}

TEST_F(CacheTest, ACacheWithNothingToEvictRefusesTheRequestInsteadOfWaiting) {
    fillCache(1);
    const int32_t bytesBefore = gGfxManager.cacheBytesUsed;
    EXPECT_EQ(request(40, 99, 0), 0);
    EXPECT_EQ(request(40, 98, 1), 0);
    EXPECT_EQ(gGfxManager.cachedSetSlot(40, 99), 0);
    EXPECT_EQ(gGfxManager.cacheBytesUsed, bytesBefore);
    for (int32_t i = 0; i < CACHE_SLOT_COUNT; ++i) ASSERT_EQ(entryOf(i), FIRST_CACHE_SLOT + i);

    // Over the budget with every loaded set in use: the same.
    gGfxManager.clearSetTables();
    gGfxManager.cacheBudget = CACHE_HEADROOM;
    ASSERT_EQ(request(1, 0, 0), FIRST_CACHE_SLOT);
    gGfxManager.markCachedSetUsed(1, 0);
    EXPECT_EQ(request(1, 1, 0), 0);
    EXPECT_TRUE(gGfxManager.cacheSlotOccupied(FIRST_CACHE_SLOT));
    EXPECT_FALSE(gGfxManager.cacheSlotOccupied(FIRST_CACHE_SLOT + 1));
}

TEST_F(CacheTest, TheBudgetEvictsBeforeAFreeSlotIsTaken) {
    const int32_t first = request(1, 0, 0);
    const int32_t setBytes = gGfxManager.cacheBytesUsed;
    ASSERT_GT(setBytes, 0);
    gGfxManager.cacheBudget = CACHE_HEADROOM + setBytes + setBytes / 2;
    gGameMode.gameTick = 10;
    EXPECT_EQ(request(1, 1, 0), first + 1);
    gGameMode.gameTick = 20;
    // Two sets' bytes are past the budget less its head-room: the oldest
    // goes, and its slot is then the lowest free one.
    EXPECT_EQ(request(1, 2, 0), first);
    EXPECT_EQ(gGfxManager.cachedSetSlot(1, 0), 0);
    EXPECT_EQ(gGfxManager.cachedSetSlot(1, 1), first + 1);
    EXPECT_EQ(gGfxManager.cacheBytesUsed, 2 * setBytes);
}

TEST_F(CacheTest, AnEvictedOrClearedSetDrawsNothingAndKeepsNoImages) {
    support::TestSurface display{16, 8, 16, 0, 0}, back{16, 8, 16, 1, 1};
    gGfxManager.useSurfaces(display.view(), back.view());
    gGfxManager.setBackBufferClipRows(0, back.height);
    fillCache();
    gGfxManager.drawSprite(FIRST_CACHE_SLOT, 1, 0, 0);
    EXPECT_EQ(back.at(0, 0), rgb555(9, 9, 9));
    back.at(0, 0) = 0;
    // Slot 1024 scores highest and goes; the pinned set meant for it is
    // refused, so the slot stays empty.
    gGameMode.gameTick = 900000;
    const std::vector<uint8_t> damaged(SPRITE_SET_HEAD_BYTES - 1, 0);
    EXPECT_EQ(request(40, 99, 1, &damaged), 0);
    EXPECT_FALSE(gGfxManager.cacheSlotOccupied(FIRST_CACHE_SLOT));
    EXPECT_EQ(gGfxManager.setHead(FIRST_CACHE_SLOT).imageCount, 0);
    EXPECT_EQ(gImageTables.images[FIRST_CACHE_IMAGE].data, nullptr);
    gGfxManager.drawSprite(FIRST_CACHE_SLOT, 1, 0, 0);
    EXPECT_EQ(back.at(0, 0), 0);

    gGfxManager.clearSetTables();
    EXPECT_EQ(gGfxManager.cacheBytesUsed, 0);
    for (int32_t i = 0; i < CACHE_SLOT_COUNT; ++i) {
        ASSERT_FALSE(gGfxManager.cacheSlotOccupied(FIRST_CACHE_SLOT + i));
        ASSERT_EQ(entryOf(i), 0);
        ASSERT_EQ(gImageTables.images[cacheSlotFirstImage(FIRST_CACHE_SLOT + i)].data, nullptr);
    }
    gGfxManager.drawSprite(FIRST_CACHE_SLOT + 1, 1, 0, 0);
    EXPECT_EQ(back.at(0, 0), 0);
}

TEST_F(CacheTest, AMissingSetFallsBackToTheSpacesuitUnlessPinned) {
    const Gm2Set suit = colourSet(3, 6, 0, rgb555(1, 30, 1));
    ASSERT_TRUE(folders.writeData("gm\\other\\spacesuit.gm2", support::writeGm2(suit)));
    ASSERT_TRUE(folders.writeData("people\\ada\\gm\\ada_walk.gm2", support::writeGm2(colourSet(4))));

    int32_t slot = gGfxManager.getCachedAnimationSet(&info, "people\\ada\\gm\\ada_walk", 5, 1, 1);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(info.imageCount, 4);

    slot = gGfxManager.getCachedAnimationSet(&info, "people\\ada\\gm\\ada_run", 5, 2, 0);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(info.imageCount, 3);
    EXPECT_EQ(gImageTables.cachedSizes[(slot - FIRST_CACHE_SLOT) * CACHE_SLOT_IMAGES].width, 6);

    // Pinned: no fallback, and the entry is forgotten.
    slot = gGfxManager.getCachedAnimationSet(&info, "people\\ada\\gm\\ada_sit", 5, 3, 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(gGfxManager.cachedSetSlot(5, 3), 0);
    EXPECT_FALSE(gGfxManager.cacheSlotOccupied(FIRST_CACHE_SLOT + 2));
    EXPECT_EQ(gGfxManager.cacheMarks(FIRST_CACHE_SLOT + 2), 0);
    // A damaged file counts as missing.
    ASSERT_TRUE(folders.writeData("people\\ada\\gm\\ada_sit.gm2", std::vector<uint8_t>(100, 7)));
    EXPECT_NE(gGfxManager.getCachedAnimationSet(&info, "people\\ada\\gm\\ada_sit", 5, 3, 0), 0);
    EXPECT_EQ(info.imageCount, 3);

    // Without the spacesuit nothing stands in.
    ASSERT_TRUE(folders.removeData("gm\\other\\spacesuit.gm2"));
    EXPECT_EQ(gGfxManager.getCachedAnimationSet(&info, "people\\ada\\gm\\ada_lie", 5, 4, 0), 0);
    EXPECT_EQ(gGfxManager.cachedSetSlot(5, 4), 0);
    // A path that leaves the data folder is never opened.
    ASSERT_TRUE(folders.writeData("walk.gm2", support::writeGm2(colourSet(1))));
    EXPECT_EQ(gGfxManager.getCachedAnimationSet(&info, "people\\..\\..\\walk", 5, 5, 1), 0);
}

TEST_F(CacheTest, EntriesOutsideTheCharacterAndActionRangesNameNoSet) {
    EXPECT_EQ(request(0, 0, 0), 0);
    EXPECT_EQ(request(41, 0, 0), 0);
    EXPECT_EQ(request(1, -1, 0), 0);
    EXPECT_EQ(request(1, 100, 0), 0);
    EXPECT_EQ(request(40, 99, 0), FIRST_CACHE_SLOT);
    EXPECT_EQ(gGfxManager.cachedSetSlot(41, 0), 0);
}

TEST_F(CacheTest, CachedSetsThatDoNotFitTheirSlotOrBufferAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    cases.push_back({"257 images", support::writeGm2(colourSet(CACHE_SLOT_IMAGES + 1))});
    std::vector<uint8_t> tooSmall = support::writeGm2(colourSet(3));
    tooSmall[support::GM2_CACHE_DATA_SIZE_AT] = 4;  // less than the images need
    for (int i = 1; i < 4; ++i) tooSmall[support::GM2_CACHE_DATA_SIZE_AT + i] = 0;
    cases.push_back({"buffer smaller than its images", tooSmall});
    std::vector<uint8_t> tooLarge = support::writeGm2(colourSet(3));
    tooLarge[support::GM2_CACHE_DATA_SIZE_AT + 3] = 0x7F;  // more than the file holds
    cases.push_back({"buffer larger than the file", tooLarge});
    int32_t action = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(request(2, action++, 1, &c.file), 0);
        EXPECT_EQ(gGfxManager.cacheBytesUsed, 0);
    }
    const std::vector<uint8_t> full = support::writeGm2(colourSet(CACHE_SLOT_IMAGES));
    EXPECT_EQ(request(2, action, 1, &full), FIRST_CACHE_SLOT);
    EXPECT_NE(gImageTables.images[cacheSlotFirstImage(FIRST_CACHE_SLOT) + 255].data, nullptr);
    EXPECT_EQ(gImageTables.images[cacheSlotFirstImage(FIRST_CACHE_SLOT + 1)].data, nullptr);
}

}  // namespace
