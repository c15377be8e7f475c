// Markers, beacons and border posts: the numbers beacons take and are found
// by, the invasion markers' order, a beacon dropped in and opening the fog,
// numbered beacons switching on when anyone sees them, the posts' colours
// and fog, and the move-here mark that shows only on the machine that
// selected its structure.
#include <cstring>
#include <vector>

#include "app/game_mode.h"
#include "content/fly_animation_scripts.h"
#include "fly_test_support.h"
#include "flies/settlement_flies.h"
#include "structures/structure_manager.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using flytest::FlyTest;
using flytest::MID;
using support::SmallWorld;
namespace sf = settlement_flies;

// Tiles are 8 pixels wide, so this is the column and row of the tile under a marker placed at MID;
// the fog, area mark and structure checks below look at this tile.
constexpr int32_t TILE = MID / 8;
// Set again before each test, because several tests switch gGameMode.state to map editing, where
// the same handlers behave differently.
constexpr int32_t GAME_STATE_IN_GAME = 14;

class Markers : public FlyTest {
protected:
    void SetUp() override {
        FlyTest::SetUp();
        gGameMode.state = GAME_STATE_IN_GAME;
    }
    // Creates the fly through the pool, then overwrites its number and forces it live, so a test
    // does not depend on how creation leaves those two fields. The reference points at the pool's
    // own record: later updateAll calls show through it, and a pool reset empties it.
    static FlyRecord& marker(int32_t type, int32_t number, int32_t owner = 1, int32_t x = MID, int32_t y = MID) {
        FlyRecord& f = rec(gFlyPool.createFlyAt(owner, x, y, 8, type, 0));
        f.parameter = static_cast<int16_t>(number);
        f.state = FLY_LIVE;
        return f;
    }
    static void behave(FlyRecord& f) { gFlyPool.runTypeHandler(f.slot); }
    // 255 is a tile the player has not seen; the tests take a value under 200 as opened.
    static uint8_t fogOf(int32_t player, int32_t x, int32_t y) { return gMapGrid.fogOf(player)[SmallWorld::slot(x, y)]; }
};

TEST_F(Markers, BeaconNumbersRunOutAtNinetyNineAndZeroFindsNone) {
    // Pairs the two lookups of one beacon type as member pointers, so both types go through
    // identical checks.
    struct Kind {
        int32_t type;
        int32_t (FlyPool::*next)() const;
        int32_t (FlyPool::*find)(int32_t) const;
    };
    const Kind kinds[] = {
        {sf::TYPE_BEACON, &FlyPool::nextFreeMarker69Number, &FlyPool::findMarker69ByNumber},
        {sf::TYPE_NUMBERED_BEACON, &FlyPool::nextFreeMarker78Number, &FlyPool::findMarker78ByNumber},
    };
    for (const Kind& k : kinds) {
        gFlyPool.reset();
        // Stays live through the whole round with number 0. It must neither use up a number nor be
        // what a search for 0 returns.
        const int32_t unnumbered = marker(k.type, 0).slot;
        EXPECT_EQ((gFlyPool.*k.next)(), 1) << k.type;
        std::vector<int32_t> slots;
        // Each number is asked for before the beacon carrying it exists, so the answers run 1, 2,
        // 3 up to 99. The ASSERT matters because later lines rely on slots[n - 1] holding number
        // n.
        for (int32_t n = 1; n <= 99; ++n) {
            const int32_t number = (gFlyPool.*k.next)();
            ASSERT_EQ(number, n) << k.type;
            slots.push_back(marker(k.type, number).slot);
        }
        EXPECT_EQ((gFlyPool.*k.next)(), 0) << k.type << ": the hundredth gets none";
        EXPECT_EQ((gFlyPool.*k.find)(0), 0) << k.type << ": 0 is no number, not the unnumbered beacon";
        EXPECT_NE(unnumbered, 0);
        EXPECT_EQ((gFlyPool.*k.find)(42), slots[41]) << k.type;
        // Freed numbers come back lowest first; another type's do not count.
        gFlyPool.records[slots[9]].state = FLY_REMOVED;
        gFlyPool.records[slots[4]].state = FLY_REMOVED;
        // slots[9] held number 10 and slots[4] held 5. With those two free and the other 97 taken,
        // the lowest free number is 5.
        EXPECT_EQ((gFlyPool.*k.next)(), 5) << k.type;
        EXPECT_EQ((gFlyPool.*k.find)(5), 0) << k.type << ": only live beacons";
    }
    gFlyPool.reset();
    // Number 1 is taken here by a numbered beacon, yet the plain beacons still start at 1: the two
    // types count separately.
    marker(sf::TYPE_NUMBERED_BEACON, 1);
    EXPECT_EQ(gFlyPool.nextFreeMarker69Number(), 1);
}

TEST_F(Markers, TwoBeaconsWithOneNumberTheLowerSlotWins) {
    const int32_t low = marker(sf::TYPE_BEACON, 7).slot;
    marker(sf::TYPE_BEACON, 3);
    const int32_t high = marker(sf::TYPE_BEACON, 7).slot;
    // Checks the premise that the pool gave the later beacon the higher slot; without it the next
    // lines would prove nothing about slot order.
    ASSERT_LT(low, high);
    EXPECT_EQ(gFlyPool.findMarker69ByNumber(7), low);
    gFlyPool.records[low].state = FLY_REMOVED;
    EXPECT_EQ(gFlyPool.findMarker69ByNumber(7), high);
}

TEST_F(Markers, InvasionMarkersCarryOneTwoThreeInSlotOrderEveryTick) {
    std::vector<int32_t> slots;
    // All four start with number 0 and stand 8 pixels apart, one to a tile, so the numbers checked
    // below can only come from the update.
    for (int32_t k = 0; k < 4; ++k) slots.push_back(marker(sf::TYPE_INVASION_MARKER, 0, 0, MID + 8 * k).slot);
    gFlyPool.updateAll();
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(rec(slots[k]).parameter, k + 1);
    EXPECT_EQ(rec(slots[0]).sprite.action, 1) << "nothing shows in the game";
    gFlyPool.killFly(slots[1]);
    // The numbers are counted afresh on the tick, so the gap closes: slots[2] goes from 3 to 2 and
    // slots[3] from 4 to 3.
    gFlyPool.updateAll();
    EXPECT_EQ(rec(slots[0]).parameter, 1);
    EXPECT_EQ(rec(slots[2]).parameter, 2);
    EXPECT_EQ(rec(slots[3]).parameter, 3);
    gGameMode.state = sf::GAME_STATE_MAP_EDITING;
    gFlyPool.updateAll();
    EXPECT_EQ(rec(slots[0]).sprite.action, 0) << "the editor shows them";
}

TEST_F(Markers, ABeaconSetToStepOneFallsLandsAndOpensTheFogWidestFirst) {
    FlyRecord& b = marker(sf::TYPE_BEACON, 1);
    gFlyPool.updateAll();
    EXPECT_EQ(b.trailCopyLevel, 0) << "waits for its mission event";
    EXPECT_EQ(b.sprite.action, 4);
    // Writing step 1 by hand plays the part of the mission event. The next tick lifts the beacon
    // to height 100 with a fade of 32 and moves it on to step 2, the fall.
    b.trailCopyLevel = 1;
    gFlyPool.updateAll();
    EXPECT_EQ(b.height, 100);
    EXPECT_EQ(b.fadeCounter, 32);
    int32_t last = b.height;
    int32_t ticks = 0;
    // The height may stay level for a tick but must not rise. The limit of 200 ticks keeps a
    // beacon that never lands from hanging the test; the step check after the loop then fails.
    while (b.trailCopyLevel == 2 && ticks < 200) {
        gFlyPool.updateAll();
        EXPECT_LE(b.height, last);
        last = b.height;
        ++ticks;
    }
    EXPECT_EQ(b.trailCopyLevel, 3);
    // 8 is the height marker() created it at, so the fall ends where the beacon was placed.
    EXPECT_EQ(b.height, 8) << "landed";
    EXPECT_EQ(b.fadeCounter, 0);
    EXPECT_EQ(b.sprite.action, 1);
    gFlyPool.updateAll();
    EXPECT_EQ(b.trailCopyLevel, 3) << "while the landing plays";
    // Step 3 ends with the landing animation, not after a fixed count, so the test waits for the
    // change, for 100 ticks at most.
    for (int32_t t = 0; t < 100 && b.trailCopyLevel == 3; ++t) gFlyPool.updateAll();
    EXPECT_EQ(b.trailCopyLevel, 4) << "once the landing has played";
    EXPECT_EQ(b.sprite.action, 2);
    EXPECT_EQ(fogOf(1, TILE, TILE), 255) << "nothing opened yet";
    // Stamps 18, then 17 down to 12 on successive ticks, each on the
    // owner's map alone.
    std::vector<uint8_t> expected(MAP_TILE_COUNT);
    {
        // The expected fog is made on player 1's real map: save it, stamp the seven sizes, copy
        // the result out, put the saved bytes back. Without the restore the beacon would open a
        // map that is already open.
        const std::vector<uint8_t> saved(gMapGrid.fogOf(1), gMapGrid.fogOf(1) + MAP_TILE_COUNT);
        for (int32_t n = 18; n >= 12; --n) world().stampSight(1, TILE, TILE, n);
        std::memcpy(expected.data(), gMapGrid.fogOf(1), MAP_TILE_COUNT);
        std::memcpy(gMapGrid.fogOf(1), saved.data(), MAP_TILE_COUNT);
    }
    // Seven ticks take the beacon from step 4 to step 11 with one stamp each: 18 on the tick that
    // reaches step 5, 12 on the tick that reaches step 11.
    for (int32_t step = 5; step <= 11; ++step) {
        gFlyPool.updateAll();
        EXPECT_EQ(b.trailCopyLevel, step);
    }
    EXPECT_LT(fogOf(1, TILE, TILE), 200);
    EXPECT_EQ(fogOf(2, TILE, TILE), 255) << "another player's map stays";
    // Comparing the whole map, not just the centre tile, also catches a stamp of the wrong size or
    // in the wrong place.
    EXPECT_EQ(std::memcmp(gMapGrid.fogOf(1), expected.data(), MAP_TILE_COUNT), 0);

    // At its last step it opens the fog again only after a refog.
    gMapGrid.setFog(1, SmallWorld::slot(TILE, TILE), 255);
    gFlyPool.updateAll();
    EXPECT_EQ(fogOf(1, TILE, TILE), 255);
    // The tick before this left the tile at 255 although the beacon stood at its last step.
    // Raising this flag is the one difference, and it makes the beacon stamp again.
    gGameSession.fogChanged = 1;
    gFlyPool.updateAll();
    EXPECT_LT(fogOf(1, TILE, TILE), 200);
    EXPECT_EQ(gGameSession.fogChanged, 0u) << "the pass lowers the flag";
}

TEST_F(Markers, AMissionBeaconOfNoPlayerOpensEveryMap) {
    FlyRecord& b = marker(sf::TYPE_BEACON, 1, 0);
    // Starting at step 4 skips the fall and the landing, so a single tick already opens fog. With
    // owner 0 the stamp goes to players 1 to 4 instead of to one owner.
    b.trailCopyLevel = 4;
    gFlyPool.updateAll();
    for (int32_t p = 1; p <= 4; ++p) EXPECT_LT(fogOf(p, TILE, TILE), 200) << p;
}

TEST_F(Markers, ABeaconInTheEditorIsOff) {
    FlyRecord& b = marker(sf::TYPE_BEACON, 1);
    // Step 6 lies in the middle of opening the fog, so this shows that the editor puts back even a
    // beacon already at work, not just a waiting one.
    b.trailCopyLevel = 6;
    gGameMode.state = sf::GAME_STATE_MAP_EDITING;
    gFlyPool.updateAll();
    EXPECT_EQ(b.trailCopyLevel, 0);
    EXPECT_EQ(b.sprite.action, 3);
    EXPECT_EQ(b.height, 8);
}

TEST_F(Markers, ANumberedBeaconSwitchesOnWhenAnyoneSeesItOnEveryMachine) {
    // The beacon belongs to player 1. The first case is its owner seeing it, the second another
    // player, the third nobody; the first two must give the same result.
    const struct {
        int32_t seenBy;  // 0 nobody
        bool on;
    } cases[] = {{1, true}, {2, true}, {0, false}};
    for (const auto& c : cases) {
        gFlyPool.reset();
        // The cases share one map, so the fog is closed again each time; otherwise the sight
        // stamped for an earlier case would light the beacon in the last one.
        gMapGrid.fillFog(255);
        gGameMode.state = sf::GAME_STATE_MAP_EDITING;
        FlyRecord& b = marker(sf::TYPE_NUMBERED_BEACON, 1);
        // Stamped before the editor tick, so that tick shows the beacon held at step 0 even where
        // it is already seen.
        if (c.seenBy != 0) world().stampSight(c.seenBy, TILE, TILE, 12);
        gFlyPool.updateAll();
        EXPECT_EQ(b.trailCopyLevel, 0) << "the editor holds it";
        EXPECT_EQ(b.sprite.action, 1) << "lit in the editor";
        gGameMode.state = GAME_STATE_IN_GAME;
        gFlyPool.updateAll();
        // A seen beacon goes from 0 straight to 4 in one tick, without the fall and landing steps
        // of the other type.
        EXPECT_EQ(b.trailCopyLevel, c.on ? 4 : 0) << c.seenBy;
        EXPECT_EQ(b.sprite.action, c.on ? 1 : 0) << c.seenBy;
    }
}

TEST_F(Markers, AGreenPostStaysGreenWhenItsTileIsMarkedAgain) {
    // A post hides on tiles its owner cannot see, so player 1 is given sight first and the test is
    // left with the colour alone.
    world().seeAll(1);
    const int32_t cell = SmallWorld::slot(TILE, TILE);
    gMapGrid.areaMark[cell] = 3;
    // Its creation draws its random value, then its countdown.
    script({999, 17});
    FlyRecord& post = marker(sf::TYPE_BORDER_POST, 0);
    EXPECT_EQ(post.typeI16(sf::WORD_POST_COUNTDOWN), 40 + 17);
    gFlyPool.updateAll();
    EXPECT_EQ(post.typeI16(sf::WORD_POST_COUNTDOWN), 40 + 17) << "held while marked";
    EXPECT_EQ(post.sprite.action, 0) << "red while its area is marked";
    gMapGrid.areaMark[cell] = 0;
    // The countdown starts at 57 and loses one a tick once the mark is gone: 56 ticks bring it to
    // 1 with the post still red, and the next tick turns it green.
    for (int32_t t = 0; t < 56; ++t) gFlyPool.updateAll();
    EXPECT_EQ(post.typeI16(sf::WORD_POST_COUNTDOWN), 1);
    EXPECT_EQ(post.sprite.action, 0);
    gFlyPool.updateAll();
    EXPECT_EQ(post.sprite.action, 1) << "green once the countdown ran down";
    EXPECT_EQ(post.sprite.spriteSet, FLY_SET_BORDER_POST_GREEN) << "drawn from the green set";
    gMapGrid.areaMark[cell] = 3;
    gFlyPool.updateAll();
    // The new countdown has a random part that is not scripted here, so just its base of 40 is
    // checked. It must not bring the red back.
    EXPECT_GE(post.typeI16(sf::WORD_POST_COUNTDOWN), 40);
    EXPECT_EQ(post.sprite.action, 1) << "stays green";
}

TEST_F(Markers, APostHidesOnItsOwnersUnseenTilesAndGoesUnderAStructure) {
    FlyRecord& mine = marker(sf::TYPE_BORDER_POST, 0, 1);
    FlyRecord& unowned = marker(sf::TYPE_BORDER_POST, 0, 0, MID + 8);
    world().stampSight(2, TILE, TILE, 12);
    gFlyPool.updateAll();
    EXPECT_EQ(mine.hidden, 1) << "player 2 seeing it does not show player 1's post";
    EXPECT_EQ(unowned.hidden, 0) << "a post of no player is seen when anyone sees it";
    // Hiding also takes the post out of its tile's fly list, and the tick that shows it again puts
    // it back, so searches of the tile follow what is visible.
    EXPECT_EQ(gFlyPool.countFliesOfTypeInCell(mine.cell, sf::TYPE_BORDER_POST), 0) << "off the tile's list";
    world().stampSight(1, TILE, TILE, 12);
    gFlyPool.updateAll();
    EXPECT_EQ(mine.hidden, 0);
    EXPECT_EQ(gFlyPool.countFliesOfTypeInCell(mine.cell, sf::TYPE_BORDER_POST), 1);
    gMapGrid.structureIndex[mine.cell] = 3;
    gFlyPool.updateAll();
    // Either state counts as gone, so the test does not depend on whether the slot is freed within
    // the same tick.
    EXPECT_TRUE(mine.state == FLY_REMOVED || mine.state == FLY_FREE);
}

TEST_F(Markers, TheMoveHereMarksRecordIsTheSameWhateverIsSelected) {
    world().putStructure(60, 11, 1, 200, 200);
    StructureRecord& s = gStructureManager.records[60];
    // Sharing the marker's column is what keeps the mark alive; the end of the test moves this one
    // tile aside and the mark goes.
    s.workPointX = static_cast<int16_t>(TILE);
    s.workPointY = 230;
    s.approachTileX = 204;
    s.approachTileY = 204;
    // Both runs must start from the same random table and serial counter, or the pools would
    // differ for reasons that have nothing to do with the selection.
    const RandomTable table = gRandomTable;
    const uint32_t serial = gGameMode.nextSerial;
    const auto run = [&](bool selected) {
        gFlyPool.reset();
        // The pool's reset leaves the grid's lists; a fresh start empties the tile's.
        gMapGrid.flyCellHead[SmallWorld::slot(TILE, TILE)] = 0;
        gRandomTable = table;
        gGameMode.nextSerial = serial;
        gMapView.selectedStructure = selected ? 60 : 0;
        gSideDialogWindow.number = selected ? 212 : -1;
        FlyRecord& m = rec(gFlyPool.createFlyAt(1, MID, MID, 8, sf::TYPE_MOVE_HERE, 1));
        m.homeKind = FLY_TARGET_STRUCTURE;
        m.homeSlot = 60;
        m.homeSerial = s.serial;
        gFlyPool.updateAll();
        gFlyPool.updateAll();
        EXPECT_EQ(m.state, FLY_LIVE);
        EXPECT_EQ(m.fadeCounter, 32);
        // The record's own fade stays at 32 in both runs. The selection belongs to one machine, so
        // it may change the fade used for drawing but no byte of the pool.
        EXPECT_EQ(sf::moveHereDrawFade(m), selected ? 0 : 32) << "shown only where it is selected";
        return poolBytes();
    };
    EXPECT_EQ(run(true), run(false));
    // The lambda leaves these globals as its last run set them, so they are cleared by hand before
    // the second half.
    gMapView.selectedStructure = 0;
    gSideDialogWindow.number = -1;

    // A target off the marker's row and column takes the mark away.
    FlyRecord& m = rec(gFlyPool.createFlyAt(1, MID, MID, 8, sf::TYPE_MOVE_HERE, 1));
    m.homeKind = FLY_TARGET_STRUCTURE;
    m.homeSlot = 60;
    m.homeSerial = s.serial;
    gFlyPool.updateAll();
    EXPECT_EQ(m.state, FLY_LIVE);
    s.workPointX = static_cast<int16_t>(TILE + 1);
    gFlyPool.updateAll();
    EXPECT_EQ(m.state, FLY_REMOVED);
}

TEST_F(Markers, AClickConfirmationGoesWhenItsAnimationEnds) {
    FlyRecord& m = rec(gFlyPool.createFlyAt(1, MID, MID, 8, sf::TYPE_MOVE_HERE, 0));
    gFlyPool.updateAll();
    EXPECT_EQ(m.state, FLY_LIVE);
    // Marks the animation as finished by hand instead of playing it. Running the type handler
    // alone then tests its answer to that flag, without the rest of the pool's tick.
    m.sprite.setProperty(PROP_FINISHED, 1);
    gFlyPool.runTypeHandler(m.slot);
    EXPECT_EQ(m.state, FLY_REMOVED);
}

}  // namespace
