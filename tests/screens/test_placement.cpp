// Placing a structure in a build mode and laying a corridor line: the
// preview while the pointer moves, the build chore on the release with its
// fields, the refusals and what the advisor says about them.
#include <gtest/gtest.h>

#include "app/game_mode.h"
#include "app/input.h"
#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "screen_world.h"
#include "screens/in_game_interface.h"
#include "screens/map_clicks.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/test_structure_types.h"
#include "ui/hover_hint.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;

// A type with a build item of its own, its definition the test's.
constexpr int32_t TYPE_WITH_ITEM = 117;

// Compares the first phrase of each of the queueCount waiting entries; a phrase further along
// inside an entry is not found, and an empty queue gives false.
bool advisorQueued(int32_t phrase) {
    const SpeechManager& s = gSpeechManager;
    for (int32_t i = 0; i < s.queueCount; ++i)
        if (s.queue[i].phrase[0] == phrase) return true;
    return false;
}

// Every case starts with one placeable type of price 500, no chores and no phrases, so whatever
// issued() or advisorQueued() reports comes from the case's own frames.
class Placement : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        StructureTypeDef def = support::testStructureType(3);
        def.tag1013Flag = 1;
        def.price = 500;
        types.add(TYPE_WITH_ITEM, def);
        // The build modes work with item ids, the map and the type table with structure types, so
        // the type's item is looked up once here.
        item = structureTypeToItemId(TYPE_WITH_ITEM);
        gMultiplayerManager.resetChoreRing();
        gSpeechManager.clearQueue();
        quietMouse();
    }
    // A frame of the handler with the pointer over (x, y).
    void frame(int32_t x, int32_t y, bool release) {
        // Quieted before the pointer and the release are set, so nothing of an earlier frame's
        // input is left in this one.
        quietMouse();
        pointAtTile(x, y);
        gMouseInput.leftReleased = release ? 1 : 0;
        handlePlacementClick(0);
    }
    support::ScopedStructureTypes types;
    int32_t item = 0;
};

// Follows one build from the preview through the chore to the standing structure: the release only
// issues the chore, and the tick carries it out.
TEST_F(Placement, AReleaseOverFreeGroundIssuesTheBuildAndItStandsAfterTheTick) {
    ASSERT_TRUE(isPlacementItem(item)) << item;
    gInGameInterface.commandMode = item;
    // Two different values, so that exchanged styles would show in the packed word checked below.
    gInGameInterface.placementStyleA = 5;
    gInGameInterface.placementStyleB = 9;
    frame(251, 251, false);
    EXPECT_TRUE(issued().empty()) << "the pointer only previews";
    frame(251, 251, true);
    const std::vector<IssuedChore> builds = issuedOfType(CHORE_BUILD_STRUCTURE);
    ASSERT_EQ(builds.size(), 1u);
    // The footprint's top-left tile lies half a footprint up-left of the pointer.
    EXPECT_EQ(builds[0].words[0], 250u);
    // Made with size 3, the type reaches 3 / 2 = 1 whole tile to each side of the pointer: 251 - 1
    // = 250 on both axes.
    EXPECT_EQ(builds[0].words[1], 250u);
    EXPECT_EQ(builds[0].words[2], static_cast<uint32_t>(item));
    EXPECT_EQ(builds[0].words[3], 3u);
    // Compared with what the map grid holds after the frame, so the chore must carry the facing
    // the preview settled on.
    EXPECT_EQ(builds[0].words[4], static_cast<uint32_t>(gMapGrid.placementFacingClass));
    // Style A sits above the low four bits and style B in them: 5 * 16 + 9 = 89. Exchanged they
    // would give 149.
    EXPECT_EQ(builds[0].words[5], (5u << 4) | 9u);
    EXPECT_EQ(gInGameInterface.lastPlacedItem, item);
    EXPECT_EQ(gMapGrid.structureIndex[MapView::tileToSlot(251, 251)], 0) << "nothing stands before the tick";
    runTick();
    // Index 0 means an empty tile, so the check for it has to come before the structure is looked
    // up.
    const int32_t built = gMapGrid.structureIndex[MapView::tileToSlot(251, 251)];
    ASSERT_NE(built, 0);
    EXPECT_EQ(gStructureManager.structureAt(built)->owner, 1);
}

TEST_F(Placement, WithoutCreditsTheHintAndThePhraseComeAndNoChore) {
    // Player 1 issues the builds here; with 0 credits the price of 500 cannot be paid, though the
    // ground is free.
    gGameSession.players[1].credits = 0;
    gInGameInterface.commandMode = item;
    frame(251, 251, true);
    EXPECT_TRUE(issued().empty());
    EXPECT_EQ(gHoverHint.textSection, 248);
    EXPECT_EQ(gHoverHint.textString, 104);
    EXPECT_TRUE(advisorQueued(242));
}

TEST_F(Placement, ARefusedSiteSaysSoAndIssuesNothing) {
    int32_t standing = 0;
    // A footprint of three tiles at 249 overlaps the one asked for around 251, which covers 250 to
    // 252 on both axes.
    world->placeStructure(249, 249, TYPE_WITH_ITEM, 1, &standing);
    ASSERT_NE(standing, 0);
    gInGameInterface.commandMode = item;
    frame(251, 251, true);
    EXPECT_TRUE(issued().empty());
    // The refusal's reason is itself the number of the phrase to speak; where the map grid gives
    // none, phrase 243 stands in.
    const int32_t reason = gMapGrid.placementReason != 0 ? gMapGrid.placementReason : 243;
    EXPECT_TRUE(advisorQueued(reason));
}

// The looks run from 0 to 14 and wrap at both ends: toward the user counts up, away from the user
// counts down.
TEST_F(Placement, TheWheelStepsTheLookOfItems513And519Around) {
    for (int32_t wheelItem : {513, 519}) {
        SCOPED_TRACE(wheelItem);
        const int32_t type = itemIdToStructureType(wheelItem);
        StructureTypeDef def = support::testStructureType(1);
        def.tag1013Flag = 1;
        types.add(type, def);
        gInGameInterface.commandMode = wheelItem;
        quietMouse();
        pointAtTile(250, 250);
        // The option dialogs choose up to 15, one past the wheel's last look:
        // the wheel brings it back into range either way.
        for (int32_t wheel : {WHEEL_TOWARD_USER, WHEEL_AWAY_FROM_USER}) {
            // Set again for each direction, since the handler's step changes it: from 15 one way
            // leads to 0, the other to 14.
            gInGameInterface.wheelVariant = 15;
            gMouseInput.wheel = wheel;
            handlePlacementClick(0);
            EXPECT_EQ(gInGameInterface.wheelVariant, wheel == WHEEL_TOWARD_USER ? 0 : 14);
        }
        gInGameInterface.wheelVariant = 14;
        gMouseInput.wheel = WHEEL_TOWARD_USER;
        handlePlacementClick(0);
        EXPECT_EQ(gInGameInterface.wheelVariant, 0);
        gMouseInput.wheel = WHEEL_AWAY_FROM_USER;
        handlePlacementClick(0);
        EXPECT_EQ(gInGameInterface.wheelVariant, 14);
        // The wheel is not set again: the handler leaves the input as it is, and each call takes
        // one step for it.
        handlePlacementClick(0);
        EXPECT_EQ(gInGameInterface.wheelVariant, 13) << "one step per event";
    }
    // Any other item leaves the look alone.
    gInGameInterface.commandMode = item;
    // The look is still 13 from the loop's last pass; a step taken for this item would make it 14.
    gMouseInput.wheel = WHEEL_TOWARD_USER;
    handlePlacementClick(0);
    EXPECT_EQ(gInGameInterface.wheelVariant, 13);
}

// A squad holds twelve: the mode survives a frame with eleven troopers listed and ends, without
// any click, on the frame after the twelfth joins.
TEST_F(Placement, AFullSquadLeavesTheUnitsModes) {
    for (int32_t unitItem : {424, 425, 426}) {
        SCOPED_TRACE(unitItem);
        const int32_t type = itemIdToStructureType(unitItem);
        StructureTypeDef def = support::testStructureType(1);
        def.tag1013Flag = 1;
        types.add(type, def);
        PeepManager& m = gPeepManager;
        // Emptied on each pass, because the pass before left all twelve places taken.
        std::fill(std::begin(m.trooperList), std::end(m.trooperList), 0u);
        for (int32_t i = 0; i < 11; ++i)
            m.trooperList[i] = static_cast<uint32_t>(SmallWorld::placePeep(PEEP_KIND_SOLDIER, 200 + i, 200));
        gInGameInterface.commandMode = unitItem;
        frame(250, 250, false);
        EXPECT_EQ(gInGameInterface.commandMode, unitItem) << "eleven leave room";
        m.trooperList[11] = static_cast<uint32_t>(SmallWorld::placePeep(PEEP_KIND_SOLDIER, 220, 200));
        frame(250, 250, false);
        EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE);
    }
}

TEST_F(Placement, ACorridorDragIssuesOneLineOnTheRelease) {
    gInGameInterface.commandMode = MODE_CORRIDOR;
    gInGameInterface.corridorStyle = 2;
    quietMouse();
    pointAtTile(240, 240);
    // Pressed and down together mark the first frame of a drag, which fixes the start tile; the
    // frames after it have the button down only.
    gMouseInput.leftPressed = 1;
    gMouseInput.leftDown = 1;
    handleCorridorDrag(0);
    for (int32_t x = 241; x <= 246; ++x) {
        quietMouse();
        pointAtTile(x, 240);
        gMouseInput.leftDown = 1;
        handleCorridorDrag(0);
        // The start stays at 240 while the end follows the pointer, one tile per frame.
        EXPECT_EQ(gInGameInterface.dragStartX, 240);
        EXPECT_EQ(gInGameInterface.dragEndX, x);
    }
    EXPECT_TRUE(issued().empty()) << "the drag only previews";
    // Quieting lifts the button as well, so this frame carries the release alone, over the tile
    // the drag ended on.
    quietMouse();
    pointAtTile(246, 240);
    gMouseInput.leftReleased = 1;
    handleCorridorDrag(0);
    const std::vector<IssuedChore> lines = issuedOfType(CHORE_BUILD_CORRIDOR_LINE);
    ASSERT_EQ(lines.size(), 1u);
    // Words 0 and 1 are the start tile, 2 and 3 the end tile, and word 5 is the corridor style.
    EXPECT_EQ(lines[0].words[0], 240u);
    EXPECT_EQ(lines[0].words[1], 240u);
    EXPECT_EQ(lines[0].words[2], 246u);
    EXPECT_EQ(lines[0].words[3], 240u);
    EXPECT_EQ(lines[0].words[5], 2u);
    // Counts chores of every type, so the drag has left nothing behind besides the line.
    EXPECT_EQ(issued().size(), 1u);
}

}  // namespace
