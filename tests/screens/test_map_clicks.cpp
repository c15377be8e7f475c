// What the mouse does over the map: walks with the squad's formation, the
// weeders' order, the right press, the order panel's target, the peep
// clicked a moment ago, the delete drag and the structure move. The
// chores are read back from the ring; where the effect matters the tick
// runs and the records are checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <utility>

#include "app/game_mode.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "screen_world.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "screens/map_clicks.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/test_structure_types.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;

constexpr int32_t COLONIST = 1;

// Both helpers dereference the manager's pointer without checking it, so pass only slots that a
// placement has just filled.
PeepRecord& peep(int32_t slot) { return *gPeepManager.peepInSlot(slot); }
StructureRecord& structure(int32_t slot) { return *gStructureManager.structureAt(slot); }

// Writes the selection straight into the manager rather than clicking for it. The serial is copied
// from the record, so the peep has to be placed first and its serial left alone afterwards.
void select(int32_t slot) {
    gPeepManager.selectedPeep = slot;
    gPeepManager.selectedPeepSerial = peep(slot).serial;
    gPeepManager.peepSelectionActive = 1;
    gPeepManager.selectionPanelOpen = 1;
}

class MapClicks : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        // The ring is emptied after the world is set up, so a test that counts chores sees only
        // those its own clicks issued.
        gMultiplayerManager.resetChoreRing();
        quietMouse();
    }
    // A left release over the tile with nothing picked under the pointer.
    void releaseOver(int32_t x, int32_t y) {
        // The picks are zeroed after the pointer is placed, so the handler finds neither a peep, a
        // structure nor a robot under the release and treats it as a click on ground.
        // lastPickedPeep is deliberately not touched here: the hover test sets it beforehand and
        // needs it to reach the handler.
        quietMouse();
        pointAtTile(x, y);
        gMapView.pickedPeep = 0;
        gMapView.clickStructure = 0;
        gMapView.clickRobot = 0;
        gMouseInput.leftReleased = 1;
        handleGameMapClick(0);
    }
    support::ScopedStructureTypes types;
};

TEST_F(MapClicks, AClickOnGroundWalksThePickedColonistThere) {
    const int32_t c = SmallWorld::placePeep(COLONIST, 250, 250);
    ASSERT_NE(c, 0);
    select(c);
    gSideDialogWindow.shownId = DIALOG_COLONIST_PANEL;
    releaseOver(256, 254);
    const std::vector<IssuedChore> walks = issuedOfType(CHORE_ORDER_PEEP);
    ASSERT_EQ(walks.size(), 1u);
    // A walk chore carries 2 in its first word, then the target tile's x and y, the peep's slot in
    // word 3 and its serial in word 5.
    EXPECT_EQ(walks[0].words[0], 2u);
    EXPECT_EQ(walks[0].words[1], 256u);
    EXPECT_EQ(walks[0].words[2], 254u);
    EXPECT_EQ(walks[0].words[3], static_cast<uint32_t>(c));
    EXPECT_EQ(walks[0].words[5], peep(c).serial);
    // Counts chores of every type, so the walk must be the only thing the click asked for.
    EXPECT_EQ(issued().size(), 1u);

    // Without the panel open the same click walks nobody.
    gMultiplayerManager.resetChoreRing();
    gSideDialogWindow.shownId = -1;
    releaseOver(256, 254);
    EXPECT_TRUE(issued().empty());
}

// Four troopers have squadMember set and a fifth is only in the trooper list. Three walks come
// out: the leader takes the clicked tile itself, a and b take the first two formation tiles, c is
// left out for want of a tile, and the fifth is not ordered at all.
TEST_F(MapClicks, ASquadWalksToItsFormationTilesSkippingThoseWithoutOne) {
    const int32_t leader = SmallWorld::placePeep(PEEP_KIND_SOLDIER, 250, 250);
    const int32_t a = SmallWorld::placePeep(PEEP_KIND_SOLDIER, 251, 250);
    const int32_t b = SmallWorld::placePeep(PEEP_KIND_COMMANDO, 252, 250);
    const int32_t c = SmallWorld::placePeep(PEEP_KIND_DOG_BOT, 253, 250);
    const int32_t outside = SmallWorld::placePeep(PEEP_KIND_SOLDIER, 254, 250);
    for (int32_t s : {leader, a, b, c, outside}) ASSERT_NE(s, 0);
    PeepManager& m = gPeepManager;
    int32_t n = 0;
    // The list order matters: members are given formation tiles in this order, which is why a gets
    // the first free tile and b the second.
    for (int32_t s : {leader, a, b, c, outside}) m.trooperList[n++] = static_cast<uint32_t>(s);
    for (int32_t s : {leader, a, b, c}) peep(s).squadMember = 1;
    select(leader);
    gSideDialogWindow.shownId = DIALOG_SQUAD_PANEL;

    // The target lies in a zone of its own with room for two beside it:
    // the third member gets no formation tile.
    constexpr int32_t TX = 300;
    constexpr int32_t TY = 300;
    MapGrid& grid = gMapGrid;
    for (int32_t dy = -5; dy <= 5; ++dy)
        for (int32_t dx = -5; dx <= 5; ++dx) grid.zoneMap[MapView::tileToSlot(TX + dx, TY + dy)] = 3;
    // Repaints the 9 by 9 square around the target as zone 4, the centre excepted. What is left of
    // zone 3 is the centre and the ring at distance 5, which lies beyond the four rings the
    // formation search covers.
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t dy = -r; dy <= r; ++dy)
            for (int32_t dx = -r; dx <= r; ++dx)
                if (dx != 0 || dy != 0) grid.zoneMap[MapView::tileToSlot(TX + dx, TY + dy)] = 4;
    grid.zoneMap[MapView::tileToSlot(TX, TY)] = 3;
    // Going clockwise from the tile above, (301, 300) is met before (300, 301), so index 0 yields
    // the first and index 1 the second. Index 2 finds nothing more in zone 3.
    grid.zoneMap[MapView::tileToSlot(TX + 1, TY)] = 3;
    grid.zoneMap[MapView::tileToSlot(TX, TY + 1)] = 3;

    releaseOver(TX, TY);
    const std::vector<IssuedChore> walks = issuedOfType(CHORE_ORDER_PEEP);
    ASSERT_EQ(walks.size(), 3u);
    EXPECT_EQ(walks[0].words[3], static_cast<uint32_t>(leader));
    EXPECT_EQ(std::make_pair(walks[0].words[1], walks[0].words[2]), std::make_pair(300u, 300u));
    EXPECT_EQ(walks[1].words[3], static_cast<uint32_t>(a));
    EXPECT_EQ(std::make_pair(walks[1].words[1], walks[1].words[2]), std::make_pair(301u, 300u));
    EXPECT_EQ(walks[2].words[3], static_cast<uint32_t>(b));
    EXPECT_EQ(std::make_pair(walks[2].words[1], walks[2].words[2]), std::make_pair(300u, 301u));
}

// For a peep with activity 272 and an assigned structure, a ground click does not issue a walk. It
// sends a setting chore to the structure with the clicked tile, then one to the peep. The total of
// two proves that no CHORE_ORDER_PEEP was added.
TEST_F(MapClicks, AWeederIsSentToWeedThroughItsPostAndForgetsItsPath) {
    types.add(support::TEST_TYPE_A, support::testStructureType(2));
    int32_t post = 0;
    world->placeStructure(240, 240, support::TEST_TYPE_A, 1, &post);
    ASSERT_NE(post, 0);
    const int32_t w = SmallWorld::placePeep(COLONIST, 250, 250);
    peep(w).activity = 272;
    // Slot and serial are both recorded, so the assignment names this very structure and not
    // merely whatever occupies the slot.
    peep(w).assignedStructure = static_cast<int16_t>(post);
    peep(w).assignedStructureSerial = structure(post).serial;
    select(w);
    gSideDialogWindow.shownId = DIALOG_COLONIST_PANEL;
    releaseOver(260, 260);
    const std::vector<IssuedChore> all = issued();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].type, CHORE_STRUCTURE_SETTING);
    EXPECT_EQ(all[0].words[0], 5u);
    EXPECT_EQ(all[0].words[1], static_cast<uint32_t>(post));
    // The tile travels as a single map slot here, not as the x and y pair that a walk chore uses.
    EXPECT_EQ(all[0].words[3], static_cast<uint32_t>(MapView::tileToSlot(260, 260)));
    EXPECT_EQ(all[1].type, CHORE_PEEP_SETTING);
    EXPECT_EQ(all[1].words[0], 18u);
    EXPECT_EQ(all[1].words[1], static_cast<uint32_t>(w));
}

// Without the tutorial a right press takes mode 412 back to 0, whether the pointer is over the map
// or not. With the tutorial running the mode stays 412 in both places.
TEST_F(MapClicks, ARightPressLeavesTheModeButNotInTheTutorial) {
    struct Case {
        int32_t overMap;
        int32_t tutorial;
        int32_t mode;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{0, 0, 0}, Case{1, 1, 412}, Case{0, 1, 412}}) {
        SCOPED_TRACE(testing::Message() << "over map " << c.overMap << " tutorial " << c.tutorial);
        gGameMode.tutorialRunning = c.tutorial;
        gInGameInterface.commandMode = 412;
        quietMouse();
        pointAtTile(250, 250);
        // Set after pointAtTile so that the case's own value is what the handler reads.
        gMapView.overMap = c.overMap;
        gMouseInput.rightPressed = 1;
        handleGameMapClick(0);
        EXPECT_EQ(gInGameInterface.commandMode, c.mode);
    }
}

// While orderPanelWaiting is 1 the next release becomes the structure's target. Taking it clears
// the flag, so the second release adds nothing: the ring is not reset in between and the count
// stays at 1.
TEST_F(MapClicks, TheOrderPanelTakesTheReleasedTileOnce) {
    types.add(support::TEST_TYPE_A, support::testStructureType(2));
    int32_t bunker = 0;
    world->placeStructure(240, 240, support::TEST_TYPE_A, 1, &bunker);
    InGameInterface& ui = gInGameInterface;
    ui.orderPanelStructure = bunker;
    ui.orderPanelSerial = structure(bunker).serial;
    ui.orderPanelWaiting = 1;
    gSideDialogWindow.shownId = DIALOG_ORDER_PANEL;
    releaseOver(262, 258);
    std::vector<IssuedChore> target = issuedOfType(CHORE_STRUCTURE_SETTING);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0].words[0], 5u);
    EXPECT_EQ(target[0].words[1], static_cast<uint32_t>(bunker));
    EXPECT_EQ(target[0].words[2], structure(bunker).serial);
    EXPECT_EQ(target[0].words[3], static_cast<uint32_t>(MapView::tileToSlot(262, 258)));
    EXPECT_EQ(ui.orderPanelWaiting, 0);
    releaseOver(263, 258);
    EXPECT_EQ(issuedOfType(CHORE_STRUCTURE_SETTING).size(), 1u);
}

// A peep picked 199 ms before the release is still selected although nothing is under the pointer
// now; one picked 201 ms before is not. The exact limit of 200 is not tried.
TEST_F(MapClicks, APeepHoveredJustBeforeTheReleaseStillTakesIt) {
    const int32_t c = SmallWorld::placePeep(COLONIST, 250, 250);
    for (uint32_t ago : {199u, 201u}) {
        SCOPED_TRACE(ago);
        // Cleared on each pass, or the selection made at 199 ms would still be there when 201 ms
        // is checked.
        gPeepManager.selectedPeep = 0;
        gPeepManager.selectionPanelOpen = 0;
        gSideDialogWindow.shownId = -1;
        gMapView.lastPickedPeep = c;
        gMapView.lastPickedPeepTime = clock.ms - ago;
        // Stops the test clock from moving on when it is read; otherwise the handler could see 199
        // as 200 or more.
        clock.msStepPerRead = 0;
        releaseOver(255, 255);
        EXPECT_EQ(gPeepManager.selectedPeep == c, ago < 200);
    }
}

// One press and five held frames over the first structure give one chore, and three held frames
// over the second bring the total to two. No tick runs, so the structures still stand, and only
// the drag's own memory keeps the requests from repeating.
TEST_F(MapClicks, AHeldDeleteDragDemolishesEachStructureOnce) {
    StructureTypeDef plain = support::testStructureType(2);
    types.add(support::TEST_TYPE_A, plain);
    int32_t first = 0;
    int32_t second = 0;
    world->placeStructure(240, 240, support::TEST_TYPE_A, 1, &first).placeStructure(250, 240, support::TEST_TYPE_A, 1, &second);
    ASSERT_NE(second, 0);
    gInGameInterface.commandMode = MODE_DELETE;
    auto frame = [&](int32_t over, bool press) {
        quietMouse();
        pointAtTile(241, 241);
        // The pointer stays on the same tile throughout; this field alone decides which structure
        // a frame is over.
        gMapView.hoverStructure = over;
        gMouseInput.leftPressed = press ? 1 : 0;
        gMouseInput.leftDown = 1;
        handleDeleteClick(0);
    };
    frame(first, true);
    for (int32_t i = 0; i < 5; ++i) frame(first, false);
    std::vector<IssuedChore> demolitions = issuedOfType(CHORE_DEMOLISH_STRUCTURE);
    ASSERT_EQ(demolitions.size(), 1u);
    // The chore names the structure by slot and serial, with 50 in the word between them.
    EXPECT_EQ(demolitions[0].words[0], static_cast<uint32_t>(first));
    EXPECT_EQ(demolitions[0].words[1], 50u);
    EXPECT_EQ(demolitions[0].words[2], structure(first).serial);
    for (int32_t i = 0; i < 3; ++i) frame(second, false);
    EXPECT_EQ(issuedOfType(CHORE_DEMOLISH_STRUCTURE).size(), 2u);

    // A new drag after the release may ask again.
    quietMouse();
    // The handler has to see a frame with the button up to end the drag and forget what it has
    // already asked for. Without this call the third request would not come.
    handleDeleteClick(0);
    frame(first, true);
    EXPECT_EQ(issuedOfType(CHORE_DEMOLISH_STRUCTURE).size(), 3u);
}

// The definition is the same one the drag test demolishes, so it is type number 9 that brings the
// refusal. The press issues no chore and raises deleteRefused instead.
TEST_F(MapClicks, AStructureThatMayNotGoIsNotDemolished) {
    types.add(9, support::testStructureType(2));
    int32_t blocked = 0;
    world->placeStructure(240, 240, 9, 1, &blocked);
    ASSERT_NE(blocked, 0);
    gInGameInterface.commandMode = MODE_DELETE;
    pointAtTile(241, 241);
    gMapView.hoverStructure = blocked;
    gMouseInput.leftPressed = 1;
    gMouseInput.leftDown = 1;
    handleDeleteClick(0);
    EXPECT_TRUE(issued().empty());
    EXPECT_EQ(gInGameInterface.deleteRefused, 1);
}

// A floor of player 1 with a piece standing on it, grabbed for a move.
class StructureMoveClicks : public MapClicks {
protected:
    void SetUp() override {
        MapClicks::SetUp();
        StructureTypeDef floorDef = support::testStructureType(20, 1);
        floorDef.isFloor = 1;
        StructureTypeDef pieceDef = support::testStructureType(2);
        pieceDef.isInterior = 1;
        types.add(support::TEST_TYPE_C, floorDef).add(support::TEST_TYPE_D, pieceDef);
        // The floor goes down first, because the piece is then placed on top of it, two tiles in
        // from its corner.
        world->placeStructure(200, 200, support::TEST_TYPE_C, 1, &floor).placeStructure(202, 202, support::TEST_TYPE_D, 1, &piece);
        ASSERT_NE(piece, 0);
        gGameMode.state = 14;
    }
    // One frame of dragging: the button is down with neither a press nor a release, so the handler
    // only judges the spot and sets grabState.
    void holdOver(int32_t x, int32_t y) {
        quietMouse();
        pointAtTile(x, y);
        gMouseInput.leftDown = 1;
        handleGameMapClick(0);
    }
    void releaseAfter(uint32_t ms, int32_t x, int32_t y) {
        // The clock moves before the handler runs, so ms counts as time the structure was held.
        // The tests use 10 for a real drop and 3 for one that comes too soon.
        clock.ms += ms;
        quietMouse();
        pointAtTile(x, y);
        gMapView.pickedPeep = 0;
        gMapView.clickStructure = 0;
        gMouseInput.leftReleased = 1;
        handleGameMapClick(0);
    }
    int32_t floor = 0;
    int32_t piece = 0;
};

// The move has two halves: the release only issues a chore with slot, serial and target tile, and
// the tick then changes the record. During the drag grabState is 0 where the piece fits and 1
// where it does not.
TEST_F(StructureMoveClicks, ADroppedStructureMovesAtTheTick) {
    grabStructureForMove(piece);
    holdOver(210, 212);
    EXPECT_EQ(gInGameInterface.grabState, 0);
    EXPECT_EQ(gInGameInterface.highlightedStructure, piece);
    // Half off the floor it does not fit.
    holdOver(198, 210);
    EXPECT_EQ(gInGameInterface.grabState, 1);
    // Goes back to a spot that fits, so the release is judged with grabState at 0 again.
    holdOver(210, 212);
    releaseAfter(10, 210, 212);
    const std::vector<IssuedChore> moves = issuedOfType(CHORE_MOVE_STRUCTURE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].words[0], static_cast<uint32_t>(piece));
    EXPECT_EQ(moves[0].words[1], structure(piece).serial);
    EXPECT_EQ(moves[0].words[2], 210u);
    EXPECT_EQ(moves[0].words[3], 212u);
    EXPECT_EQ(structure(piece).tileX, 202) << "nothing moves before the tick";
    // A grabTime of 0 means nothing is held any more, even though the piece has not moved yet.
    EXPECT_EQ(gInGameInterface.grabTime, 0u);
    runTick();
    EXPECT_EQ(structure(piece).tileX, 210);
    EXPECT_EQ(structure(piece).tileY, 212);
}

TEST_F(StructureMoveClicks, AUnitSteppingOnTheFootprintBeforeTheTickHoldsIt) {
    grabStructureForMove(piece);
    holdOver(210, 212);
    releaseAfter(10, 210, 212);
    ASSERT_EQ(issuedOfType(CHORE_MOVE_STRUCTURE).size(), 1u);
    // The peep is put on the tile where the piece stands now, not on its destination. The chore is
    // already in the ring, so it is the tick that has to check again and leave the piece at 202.
    ASSERT_NE(SmallWorld::placePeep(COLONIST, 202, 202), 0);
    runTick();
    EXPECT_EQ(structure(piece).tileX, 202);
}

TEST_F(StructureMoveClicks, AQuickReleaseOrARightPressMovesNothing) {
    grabStructureForMove(piece);
    holdOver(210, 212);
    releaseAfter(3, 210, 212);
    EXPECT_TRUE(issued().empty());

    // The quick release ended the first grab, so the piece is grabbed afresh. This time the right
    // press drops it, and a release after 10 ms, long enough for a move otherwise, issues nothing.
    grabStructureForMove(piece);
    holdOver(210, 212);
    quietMouse();
    gMouseInput.rightPressed = 1;
    handleGameMapClick(0);
    releaseAfter(10, 210, 212);
    EXPECT_TRUE(issued().empty());
}

TEST_F(StructureMoveClicks, AMoveOfAStaleSerialDoesNothingAtTheTick) {
    grabStructureForMove(piece);
    holdOver(210, 212);
    releaseAfter(10, 210, 212);
    std::vector<IssuedChore> moves = issuedOfType(CHORE_MOVE_STRUCTURE);
    ASSERT_EQ(moves.size(), 1u);
    // The ring's copy names a serial the slot no longer carries.
    structure(piece).serial += 1;
    runTick();
    EXPECT_EQ(structure(piece).tileX, 202);
}

// The formation of our own: the index-th standing tile on the rings
// around the target, clockwise from the tile above.
class Formation : public ::testing::Test {
protected:
    void SetUp() override { world.emplace(400); }
    std::optional<SmallWorld> world;
};

// The first ring has 8 tiles and the second 16, so twelve members fill the first and take 4 of the
// second, all within 2 tiles of the target. The target itself is never handed out, since the
// leader walks there.
TEST_F(Formation, ASquadOfTwelveStandsOnDistinctTilesAroundTheTarget) {
    world->walkableSquare(230, 230, 40);
    std::set<std::pair<int32_t, int32_t>> tiles;
    for (int32_t i = 0; i < 12; ++i) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_EQ(gPathFinder.formationTile(0, i, 250, 250, &x, &y), 1) << i;
        EXPECT_LE(std::abs(x - 250), 2);
        EXPECT_LE(std::abs(y - 250), 2);
        EXPECT_FALSE(x == 250 && y == 250);
        tiles.insert({x, y});
    }
    EXPECT_EQ(tiles.size(), 12u);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_EQ(gPathFinder.formationTile(0, 0, 250, 250, &x, &y), 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(250, 249));
    // Four rings hold 80 tiles and no more.
    EXPECT_EQ(gPathFinder.formationTile(0, 79, 250, 250, &x, &y), 1);
    EXPECT_EQ(gPathFinder.formationTile(0, 80, 250, 250, &x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
}

TEST_F(Formation, NoMemberStandsInTheWallBesideTheTarget) {
    world->walkableSquare(230, 230, 40);
    // A wall along x = 251: neither passable nor in the zone.
    for (int32_t y = 240; y <= 260; ++y) {
        // The wall runs from y 240 to 260, well past the outermost ring's 246 to 254, so no ring
        // tile gets round its ends.
        const int32_t s = MapView::tileToSlot(251, y);
        gMapGrid.zoneMap[s] = 0;
        gMapGrid.passability[s] = 0;
    }
    // And the ground beyond it is another zone.
    for (int32_t y = 240; y <= 260; ++y)
        for (int32_t x = 252; x <= 260; ++x) gMapGrid.zoneMap[MapView::tileToSlot(x, y)] = 2;
    // The ground from x = 252 is still passable and is ruled out by its zone alone. On the near
    // side the first ring offers 5 tiles and the second 9, so 14 are there for the twelve asked
    // for.
    for (int32_t i = 0; i < 12; ++i) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_EQ(gPathFinder.formationTile(0, i, 250, 250, &x, &y), 1) << i;
        EXPECT_LE(x, 250) << i;
    }
    // A target without a zone has no formation.
    int32_t x = 0;
    int32_t y = 0;
    // The target is now a wall tile with zone 0, so even index 0 fails although walkable ground
    // lies right beside it.
    EXPECT_EQ(gPathFinder.formationTile(0, 0, 251, 250, &x, &y), 0);
}

}  // namespace
