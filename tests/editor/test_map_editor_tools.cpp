// The map editor's tools on a small started map in state 12: the menu
// tables, a row's choice, the chores a press and a drag issue and what the
// tick makes of them, the wheel, the fog preview, the finish that waits for
// the queue, and the local player slot put back on leaving.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/random_table.h"
#include "editor/map_editor.h"
#include "editor/scenario_editor.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "ui/dialog_window.h"
#include "ui/popup_menus.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t EDITOR_STATE = 12;

// Row 0 is the menu's title, so the count starts at row 1. Separators are counted too, which makes
// the result the index of the last row as well as the number of rows. The table needs an end entry
// somewhere after row 0.
int32_t menuRows(const PopupMenuEntry* menu) {
    int32_t n = 0;
    while (!menu[n + 1].isEnd()) ++n;
    return n;
}

// One queued chore as the tests see it: its type and the first six request words. Type -1 marks an
// entry that was never filled.
struct Queued {
    int32_t type = -1;
    uint32_t words[6] = {};
};

// Starts each test from a reset game with a small world, a fake clock and the editor entered. The
// static helpers act only on the game's globals: choose and chooseValue pick a tool, pointAt feeds
// one frame of the mouse, queued looks at the chores that came of it, and runChores applies them.
class EditorTools : public testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        support::resetGame();
        // The fake clock goes in before the world is started and the editor entered, so code that
        // asks this clock for the time sees the test's value from then on.
        clock_ = std::make_unique<platform::ScopedClock>(fake_.source());
        fake_.ms = 5000;
        world_.emplace(support::SmallWorld::StartedMap{});
        gGameMode.state = EDITOR_STATE;
        gGameMode.subState = 0;
        gGameMode.gameRunning = 1;
        gGameMode.gameTick = 100;
        // Without latency a chore issued at tick 100 is already due at tick 100. That lets
        // runChores apply it without the tests ever moving the game tick.
        gMultiplayerManager.choreLatency = 0;
        // Entered last, once the world, the state and the tick are in place. The local player slot
        // at this moment is the one that leaving the editor puts back.
        gMapEditor.enterEditor();
        gMapView.overMap = 1;
    }
    void TearDown() override {
        clock_.reset();
        support::resetGame();
    }

    // Chooses a sub-menu row the way a click on it does.
    static void choose(const PopupMenuEntry* menu, int32_t row) {
        // The callback gets only the row's value. The string, the section and the row number for
        // the tool label have to be in the pop-up's chosen fields before it is called.
        gPopupMenuA.chosenString = menu[row].string;
        gPopupMenuA.chosenSection = menu[row].section;
        gPopupMenuA.chosenRow = row;
        onEditorToolChoice(menu[row].value);
    }
    // Finds the row by its value and chooses it, taking the first match from row 1 on. The kind is
    // set first because choose does not set it. A failed assertion here returns from this helper
    // only, and the calling test carries on.
    static void chooseValue(int32_t kind, int32_t value) {
        const PopupMenuEntry* menu = editorSubMenuOfKind(kind);
        ASSERT_NE(menu, nullptr);
        gMapEditor.currentMenuKind = kind;
        for (int32_t r = 1; !menu[r].isEnd(); ++r) {
            if (menu[r].value == value) {
                choose(menu, r);
                return;
            }
        }
        FAIL() << "no row of value " << value;
    }
    // The pointer over tile (x, y) at screen x, left button as given.
    static void pointAt(int32_t x, int32_t y, bool pressed, bool held, int32_t screenX = 400) {
        MouseInput& mouse = gMouseInput;
        MapView& view = gMapView;
        // The slot and the tile coordinates describe the same tile and are set together, standing
        // in for the view's own pick of the tile under the pointer.
        view.hoverSlot = MapView::tileToSlot(x, y);
        view.tileX = x;
        view.tileY = y;
        mouse.x = screenX;
        mouse.leftPressed = pressed ? 1 : 0;
        mouse.leftDown = held ? 1 : 0;
        // Cleared so that a right release left by an earlier step cannot drop the tool during a
        // left-button frame. Tests of the right button call the handler directly for this reason.
        mouse.rightReleased = 0;
        handleEditorMapClick(0);
        // A press lasts one frame, while leftDown stays as given until the next call. A drag is
        // therefore one call with pressed and held, then calls with held alone, and a call with
        // neither ends it.
        mouse.leftPressed = 0;
    }
    // The words come from the single request buffer, not from the slot, so with several chores
    // queued each entry carries the words of the latest request. Check that the size is 1 before
    // reading words; types and the count hold for any number.
    static std::vector<Queued> queued() {
        std::vector<Queued> out;
        for (const ChoreSlot& s : gMultiplayerManager.ring) {
            if (!isChoreSlotQueued(s.state)) continue;
            // The request words the tool filled; the ring holds them packed.
            Queued q;
            q.type = s.type;
            std::memcpy(q.words, gMultiplayerManager.choreArgs, sizeof q.words);
            out.push_back(q);
        }
        return out;
    }
    // Applies what is due and then empties the ring, so that the next queued() sees only chores
    // issued afterwards.
    static void runChores() {
        gMultiplayerManager.runDueChores();
        gMultiplayerManager.resetChoreRing();
    }

    platform::FakeClock fake_;
    std::unique_ptr<platform::ScopedClock> clock_;
    std::optional<support::SmallWorld> world_;
};

TEST_F(EditorTools, TheMenusHaveTheirRows) {
    EXPECT_EQ(menuRows(editorToolMenu()), 12);
    struct Case {
        int32_t kind;
        int32_t rows;
    };
    // The row counts include separators but not the title, as menuRows counts them.
    const Case cases[] = {{KIND_BRUSH, 7},     {KIND_TERRAIN, 14},  {KIND_VEGETATION, 15},
                          {KIND_CREATURE, 15}, {KIND_STRUCTURE, 6}, {KIND_ITEM, 4},
                          {KIND_BUILD_CATEGORY, 9}, {KIND_PLAYER, 4}, {KIND_AREA_MARK, 5}};
    for (const Case& c : cases) {
        const PopupMenuEntry* menu = editorSubMenuOfKind(c.kind);
        ASSERT_NE(menu, nullptr) << c.kind;
        EXPECT_EQ(menuRows(menu), c.rows) << c.kind;
    }
    // Every tool-menu row that opens a sub-menu opens the one of its kind.
    for (int32_t r = 1; r <= 12; ++r) {
        const int32_t value = editorToolMenu()[r].value;
        const int32_t kind = editorSubMenuKindOfValue(value);
        if (kind != KIND_NO_MENU) {
            EXPECT_EQ(editorSubMenuOfValue(value), editorSubMenuOfKind(kind)) << value;
        }
    }
    // A kind can exist without a sub-menu table. Callers get null for it, and the wheel test below
    // relies on such a kind.
    EXPECT_EQ(editorSubMenuOfKind(KIND_SIDE_WINDOW), nullptr);
}

TEST_F(EditorTools, SettingsKeepTheLabelAndModesReplaceIt) {
    MapEditor& editor = gMapEditor;
    // Choosing a terrain mode sets the label that the settings below must leave alone: string 19,
    // at row 3 of its menu.
    chooseValue(KIND_TERRAIN, 17);
    EXPECT_EQ(gInGameInterface.commandMode, 17);
    EXPECT_EQ(editor.toolLabels[LABEL_STRING], 19);
    EXPECT_EQ(editor.toolLabels[LABEL_KIND], KIND_TERRAIN);
    struct Setting {
        int32_t kind;
        int32_t value;
    };
    const Setting settings[] = {{KIND_BRUSH, 10002}, {KIND_PLAYER, 10012}, {KIND_AREA_MARK, 10021},
                                {KIND_BUILD_CATEGORY, 11004}};
    for (const Setting& s : settings) {
        chooseValue(s.kind, s.value);
        EXPECT_EQ(editor.toolLabels[LABEL_STRING], 19) << s.value;
        EXPECT_EQ(editor.toolLabels[LABEL_ROW], 3) << s.value;
    }
    EXPECT_EQ(editor.openCategory, 11004);
    // The category's build menu, and the editor's own list for 11013.
    EXPECT_EQ(gBuildMenu.titleString, buildCategoryList(4)[1]);
    chooseValue(KIND_BUILD_CATEGORY, 11013);
    EXPECT_EQ(gBuildMenu.titleSection, 241);
    EXPECT_EQ(gBuildMenu.titleString, 118);
    EXPECT_EQ(editor.toolLabels[LABEL_STRING], 19);
    chooseValue(KIND_CREATURE, 500);
    EXPECT_EQ(editor.toolLabels[LABEL_STRING], 53);
    EXPECT_EQ(editor.toolLabels[LABEL_KIND], KIND_CREATURE);
    // Above 20000: a started mode, and the editor stays where it is.
    chooseValue(KIND_CREATURE, 20469);
    // The mode is the value less 20000: 20469 gives 469.
    EXPECT_EQ(gInGameInterface.commandMode, 469);
    EXPECT_EQ(editor.toolLabels[LABEL_STRING], 62);
    EXPECT_NE(gGameMode.requestedState, 14);
}

TEST_F(EditorTools, BrushSizesPlayersAndAreaMarks) {
    for (int32_t v = 10000; v <= 10006; ++v) {
        onEditorToolChoice(v);
        // The radius is the value less 9999, so 10000 gives 1 and 10006 gives 7.
        EXPECT_EQ(gMapGrid.editorBrushRadius, v - 9999);
    }
    for (int32_t v = 10010; v <= 10013; ++v) {
        onEditorToolChoice(v);
        EXPECT_EQ(gMapEditor.editorPlayer, v - 10009);
        // Choosing a player also moves the local player slot: 10010 gives 1 and 10013 gives 4.
        // This is why leaving the editor has to put the slot back.
        EXPECT_EQ(gMultiplayerManager.localPlayer, v - 10009);
    }
    // The modes do not simply follow the values: 10020 to 10023 give 521 to 524, but the last
    // value, 10024, gives 520.
    const int32_t modes[] = {521, 522, 523, 524, 520};
    for (int32_t v = 10020; v <= 10024; ++v) {
        // The brush goes back to radius 1 before each mark, so the 7 found below can only come
        // from the mark's own choice.
        onEditorToolChoice(10000);
        onEditorToolChoice(v);
        EXPECT_EQ(gMapGrid.editorBrushRadius, 7);
        EXPECT_EQ(gInGameInterface.commandMode, modes[v - 10020]);
    }
}

TEST_F(EditorTools, APressIssuesTheModesChoreWithItsFields) {
    struct Case {
        int32_t kind;
        int32_t mode;
        int32_t chore;
        uint32_t word2;  // radius, item or mode
        uint32_t word3;
    };
    onEditorToolChoice(10002);  // brush 3
    // The brush stays at 3 throughout, yet mode 49 sends radius 1. Modes 205, 208, 266 and 268
    // share item 20 and differ in word 3: 205 and 208 give 1 and 4 (the mode less 204), 266 and
    // 268 give 8 and 10 (the mode less 258).
    const Case cases[] = {
        {KIND_TERRAIN, 21, CHORE_BRUSH_CLEAR, 3, 0},
        {KIND_TERRAIN, 484, CHORE_BRUSH_CLEAR, 3, 1},
        {KIND_TERRAIN, 10, CHORE_BRUSH_PAINT, 3, 128},
        {KIND_TERRAIN, 17, CHORE_BRUSH_PAINT, 3, 0x20000000u},
        {KIND_TERRAIN, 26, CHORE_BRUSH_PAINT, 3, 0x40000000u},
        {KIND_TERRAIN, 49, CHORE_BRUSH_PAINT, 1, 0x80000000u},
        {KIND_TERRAIN, 205, CHORE_PLACE_ITEM, 20, 1},
        {KIND_TERRAIN, 208, CHORE_PLACE_ITEM, 20, 4},
        {KIND_TERRAIN, 266, CHORE_PLACE_ITEM, 20, 8},
        {KIND_TERRAIN, 268, CHORE_PLACE_ITEM, 20, 10},
        {KIND_TERRAIN, 463, CHORE_PLACE_ITEM, 463, 5},
        {KIND_VEGETATION, 471, CHORE_PLACE_ITEM, 471, 6},
        {KIND_TERRAIN, 483, CHORE_PLACE_ITEM, 483, 11},
        {KIND_VEGETATION, 461, CHORE_PLACE_ITEM, 461, 0},
        {KIND_CREATURE, 500, CHORE_PLACE_OBJECT, 500, 0},
        {KIND_CREATURE, 50, CHORE_PLACE_OBJECT, 50, 0},
    };
    // Each case gets a tile of its own, 4 further along, so the sixteen presses run from x 230 to
    // x 290 and none falls on a tile already used.
    int32_t x = 230;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        chooseValue(c.kind, c.mode);
        pointAt(x, 240, true, true);
        const std::vector<Queued> q = queued();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].type, c.chore);
        EXPECT_EQ(q[0].words[0], static_cast<uint32_t>(x));
        EXPECT_EQ(q[0].words[1], 240u);
        EXPECT_EQ(q[0].words[2], c.word2);
        // Word 3 is not checked for placed objects; the 0 in their table rows only fills the
        // column.
        if (c.chore != CHORE_PLACE_OBJECT) {
            EXPECT_EQ(q[0].words[3], c.word3);
        }
        // Word 4 is a variant picked at placement, so only its range can be checked: 0 to 31 for
        // mode 463, 48 to 63 for 471 and 0 to 23 for 483.
        if (c.mode == 463) {
            EXPECT_LT(q[0].words[4], 32u);
        }
        if (c.mode == 471) {
            EXPECT_TRUE(q[0].words[4] >= 48 && q[0].words[4] < 64);
        }
        if (c.mode == 483) {
            EXPECT_LT(q[0].words[4], 24u);
        }
        // The chore is dropped, not run, so the map stays the same for the next case. The release
        // after it ends the stroke, so the next press begins a new one.
        gMultiplayerManager.resetChoreRing();
        pointAt(x, 240, false, false);
        x += 4;
    }
    onEditorToolChoice(-7);
    pointAt(260, 260, true, true);
    std::vector<Queued> q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].type, CHORE_WIPE_AREA);
    // The wipe uses the brush radius, still 3 from the choice at the top of the test.
    EXPECT_EQ(q[0].words[2], 3u);
    gMultiplayerManager.resetChoreRing();
    pointAt(260, 260, false, false);
    onEditorToolChoice(10022);
    pointAt(262, 262, true, true);
    q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].type, CHORE_MARK_AREA);
    EXPECT_EQ(q[0].words[2], 523u);
    EXPECT_EQ(q[0].words[3], 7u);
}

TEST_F(EditorTools, TheTickPaintsTheStrokesAndTheMarks) {
    world_->walkableSquare(230, 230, 30);
    chooseValue(KIND_TERRAIN, 17);
    onEditorToolChoice(10000);  // brush 1
    pointAt(240, 240, true, true);
    pointAt(241, 240, false, true);
    pointAt(242, 240, false, true);
    // The press and the two tiles entered while held give one chore each. They wait in the ring
    // together and a single run applies all three.
    EXPECT_EQ(queued().size(), 3u);
    runChores();
    for (int32_t x = 240; x <= 242; ++x)
        EXPECT_NE(gMapGrid.tileFlags[MapView::tileToSlot(x, 240)] & TILE_FIELD_A, 0u) << x;
    pointAt(242, 240, false, false);
    // Marks 1-4 painted, then 0 clears.
    const int32_t values[] = {10020, 10021, 10022, 10023, 10024};
    // Clearing comes last on purpose: all five strokes hit the same tile, so the 0 is found where
    // the 4 stood before and cannot be mistaken for an untouched tile.
    const int32_t marks[] = {1, 2, 3, 4, 0};
    for (int32_t k = 0; k < 5; ++k) {
        onEditorToolChoice(values[k]);
        pointAt(250, 250, true, true);
        runChores();
        pointAt(250, 250, false, false);
        EXPECT_EQ(gMapGrid.areaMark[MapView::tileToSlot(250, 250)], marks[k]) << values[k];
    }
}

TEST_F(EditorTools, StrokesIssueOncePerTileEnteredAndNeverOnThePanel) {
    chooseValue(KIND_TERRAIN, 17);
    pointAt(240, 240, true, true);
    // Four more frames on the same tile with the button held add nothing; only entering another
    // tile issues again.
    for (int k = 0; k < 4; ++k) pointAt(240, 240, false, true);
    EXPECT_EQ(queued().size(), 1u);
    gMultiplayerManager.resetChoreRing();
    pointAt(240, 240, false, false);
    // The edge itself is the first column that counts as map: one pixel to its left the press is
    // ignored, and at the edge it issues a chore.
    pointAt(245, 245, true, true, EDITOR_PANEL_EDGE - 1);
    EXPECT_EQ(queued().size(), 0u);
    pointAt(245, 245, false, false);
    pointAt(246, 245, true, true, EDITOR_PANEL_EDGE);
    EXPECT_EQ(queued().size(), 1u);

    // A drag over three tiles while the view's pick puts its own anchor on
    // each tile the pointer enters, before the editor sees it: still one
    // chore a tile.
    gMultiplayerManager.resetChoreRing();
    pointAt(246, 245, false, false);
    for (int32_t x = 250; x <= 252; ++x) {
        // Set before the handler runs, so the anchor already equals the hovered tile when the
        // editor looks. A stroke that took the anchor for its own last tile would issue nothing
        // here, so the editor has to keep its own record.
        gMapView.anchorSlot = MapView::tileToSlot(x, 245);
        pointAt(x, 245, x == 250, true);
    }
    EXPECT_EQ(queued().size(), 3u);
}

TEST_F(EditorTools, ARightReleaseClearsTheToolUnlessItEndsAGesture) {
    chooseValue(KIND_TERRAIN, 17);
    // The handler is called directly because pointAt would zero the right release. With a gesture
    // in progress the release belongs to that gesture and the mode stays 17; the same release
    // without one sets the mode to 0.
    gMouseInput.gesture = 5;
    gMouseInput.gestureConsumed[1] = 0;
    gMouseInput.rightReleased = 1;
    handleEditorMapClick(0);
    EXPECT_EQ(gInGameInterface.commandMode, 17);
    gMouseInput.gesture = 0;
    gMouseInput.rightReleased = 1;
    handleEditorMapClick(0);
    EXPECT_EQ(gInGameInterface.commandMode, 0);
}

TEST_F(EditorTools, GroundItemsGetANewVariantAndSendThePreviewedOne) {
    chooseValue(KIND_TERRAIN, 266);
    // A value outside this mode's range, set by hand. Hovering without a press is enough to reduce
    // it: 7 has its lowest bit set, so it becomes 1, and the press that follows sends that same 1.
    gMapEditor.groundItemVariant = 7;
    pointAt(240, 240, false, false);
    EXPECT_EQ(gMapEditor.groundItemVariant, 1);  // the lowest bit, written back
    pointAt(240, 240, true, true);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].words[4], 1u);
    // Over many placements the variant keeps changing, within its range.
    chooseValue(KIND_TERRAIN, 205);
    int32_t changes = 0;
    for (int32_t k = 0; k < 20; ++k) {
        gMultiplayerManager.resetChoreRing();
        // Read before the frame, because the placement sends the variant shown so far and only
        // then picks the next one. Comparing with the value afterwards would compare with the next
        // item's variant.
        const int32_t before = gMapEditor.groundItemVariant;
        pointAt(241 + k, 240, false, true);
        ASSERT_EQ(queued().size(), 1u);
        EXPECT_EQ(queued()[0].words[4], static_cast<uint32_t>(before));
        EXPECT_LT(gMapEditor.groundItemVariant, 16);
        changes += gMapEditor.groundItemVariant != before ? 1 : 0;
    }
    // A new pick may equal the old one, so not all 20 placements need to change it. More than 10
    // changes is enough to show that the variant is not stuck.
    EXPECT_GT(changes, 10);
}

TEST_F(EditorTools, ToolsNeverDrawFromTheSharedTable) {
    // A copy of the whole table from before the tools run. A draw would move one of its cursors,
    // so finding both where they were shows that the variants are picked from somewhere else.
    const RandomTable before = gRandomTable;
    chooseValue(KIND_TERRAIN, 205);
    for (int32_t k = 0; k < 10; ++k) pointAt(240 + k, 240, k == 0, true);
    chooseValue(KIND_TERRAIN, 463);
    pointAt(240, 250, true, true);
    chooseValue(KIND_VEGETATION, 471);
    pointAt(240, 252, true, true);
    pointAt(240, 252, false, false);
    EXPECT_EQ(gRandomTable.mainCursor, before.mainCursor);
    EXPECT_EQ(gRandomTable.secondaryCursor, before.secondaryCursor);
}

TEST_F(EditorTools, TheWheelStepsThroughTheSubMenuSkippingSeparators) {
    const PopupMenuEntry* creatures = editorSubMenuOfKind(KIND_CREATURE);
    // With 15 rows the last is 15, the separator is 14 and the row chosen below is 13. The wheel
    // then goes 13, 15, 1 towards the user and 15, 13 back.
    const int32_t last = menuRows(creatures);
    ASSERT_TRUE(creatures[last - 1].isSeparator());
    gMouseInput.wheel = WHEEL_TOWARD_USER;
    stepEditorToolByWheel(0);
    EXPECT_EQ(gInGameInterface.commandMode, 0) << "no label, no step";
    // Set by hand because choose, unlike chooseValue, leaves the kind alone, and the label takes
    // its kind from here.
    gMapEditor.currentMenuKind = KIND_CREATURE;
    choose(creatures, last - 2);  // 62 -> 20469
    gMouseInput.wheel = WHEEL_TOWARD_USER;
    stepEditorToolByWheel(0);
    EXPECT_EQ(gMapEditor.toolLabels[LABEL_ROW], last);
    EXPECT_EQ(gInGameInterface.commandMode, 509);
    // The step does not need the wheel set again. From the last row it wraps to row 1, not to row
    // 0, which is the title.
    stepEditorToolByWheel(0);
    EXPECT_EQ(gMapEditor.toolLabels[LABEL_ROW], 1);
    EXPECT_EQ(gInGameInterface.commandMode, 500);
    gMouseInput.wheel = WHEEL_AWAY_FROM_USER;
    stepEditorToolByWheel(0);
    EXPECT_EQ(gMapEditor.toolLabels[LABEL_ROW], last);
    stepEditorToolByWheel(0);
    EXPECT_EQ(gMapEditor.toolLabels[LABEL_ROW], last - 2);
    EXPECT_EQ(gInGameInterface.commandMode, 469);
    // A label of a kind without a sub-menu steps nothing.
    gMapEditor.toolLabels[LABEL_KIND] = KIND_SIDE_WINDOW;
    stepEditorToolByWheel(0);
    EXPECT_EQ(gMapEditor.toolLabels[LABEL_ROW], last - 2);
}

TEST_F(EditorTools, TheFogPreviewEndsByItselfEvenWhenStartedAtZero) {
    // A start time of 0 is a valid time, so whether the preview runs must not be judged by the
    // start time being nonzero.
    fake_.ms = 0;
    onEditorToolChoice(-8);
    EXPECT_EQ(gMapEditor.timedPreviewFlag, 1u);
    fake_.ms = FOG_PREVIEW_DURATION_MS - 1;
    gMapEditor.endFogPreviewWhenDue();
    EXPECT_EQ(gMapEditor.timedPreviewFlag, 1u);
    // The end is inclusive: at one millisecond less than the duration the preview still shows, and
    // at exactly the duration it ends.
    fake_.ms = FOG_PREVIEW_DURATION_MS;
    gMapEditor.endFogPreviewWhenDue();
    EXPECT_EQ(gMapEditor.timedPreviewFlag, 0u);
    // Chosen again, it ends at once.
    onEditorToolChoice(-8);
    EXPECT_EQ(gMapEditor.timedPreviewFlag, 1u);
    onEditorToolChoice(-8);
    EXPECT_EQ(gMapEditor.timedPreviewFlag, 0u);
}

// The preview's start hides the whole map from the editor's player and its
// end shows it all again: the whole-map fog chores name no tile of the map.
TEST_F(EditorTools, TheFogPreviewHidesAndItsEndRevealsTheWholeMap) {
    // One tile in the middle and one far out on each side, so a chore that covered only part of
    // the map would be noticed.
    const int32_t corners[][2] = {{250, 250}, {10, 249}, {489, 250}, {250, 10}, {250, 489}};
    auto fogAt = [](int32_t x, int32_t y) { return gMapGrid.fogOf(1)[MapView::tileToSlot(x, y)]; };
    onEditorToolChoice(-8);
    // Choosing the preview only issues the fog chore; the fog itself changes when the chore runs.
    runChores();
    for (const auto& c : corners) EXPECT_EQ(fogAt(c[0], c[1]), FOG_UNSEEN) << c[0] << ", " << c[1];
    onEditorToolChoice(-8);
    runChores();
    for (const auto& c : corners) EXPECT_EQ(fogAt(c[0], c[1]), 0) << c[0] << ", " << c[1];
}

TEST_F(EditorTools, TheFinishWaitsForTheQueueAndPutsTheSlotBack) {
    // The slot must be set before enterEditor, which takes note of it. Choosing player 3
    // afterwards moves the live slot but not the one to go back to.
    gMultiplayerManager.localPlayer = 1;
    gMapEditor.enterEditor();
    onEditorToolChoice(10012);  // player 3
    EXPECT_EQ(gMultiplayerManager.localPlayer, 3);
    chooseValue(KIND_TERRAIN, 17);
    pointAt(240, 240, true, true);
    gScenarioEditor.editingMap = 1;
    onEditorToolChoice(-9);
    // The stroke has not run: the finish waits.
    EXPECT_EQ(gGameMode.requestedState == 101, false);
    // The stroke's chore is still in the ring, so this call must change nothing. Once runChores
    // has emptied the ring, the same call makes the request.
    finishEditorWhenDrained(0);
    EXPECT_EQ(gGameMode.requestedState == 101, false);
    runChores();
    finishEditorWhenDrained(0);
    EXPECT_EQ(gGameMode.requestedState, 101);
    EXPECT_EQ(gGameMode.requestedSubState, 1);
    EXPECT_EQ(gMultiplayerManager.localPlayer, 1);

    // Outside the map selection: the game screen in sub-state 12.
    gGameMode.requestDelay = -1;
    gMapEditor.enterEditor();
    onEditorToolChoice(10013);
    gScenarioEditor.editingMap = 0;
    // No stroke was made this time, so the ring is empty and the choice itself completes the
    // finish, without a call to finishEditorWhenDrained.
    onEditorToolChoice(-9);
    EXPECT_EQ(gGameMode.requestedState, 14);
    EXPECT_EQ(gGameMode.requestedSubState, 12);
    EXPECT_EQ(gInGameInterface.commandMode, 0);
    EXPECT_EQ(gMultiplayerManager.localPlayer, 1);
}

}  // namespace

namespace {

// A menu callback is a plain function and cannot capture, so the kind goes into a global. It is
// read during the call, which shows that the kind was set before the callback ran and not after.
// The value -1 means no call.
int32_t gKindSeenByCallback = -1;
void recordKind(int32_t) { gKindSeenByCallback = gMapEditor.currentMenuKind; }

TEST_F(EditorTools, RowsChosenOnTheSideAndPopUpWindowsSetKinds9And10) {
    PopupMenuEntry list[4];
    list[0].section = 240;
    list[0].string = 0;
    list[1].section = 240;
    list[1].string = 1;
    list[1].value = 7;
    // The last entry stays at its defaults and closes the list, which leaves row 1 as the only row
    // to choose.
    list[2] = PopupMenuEntry{};
    struct Case {
        int32_t window;
        PopupMenu* menu;
        DialogWindow* host;
        int32_t kind;
    };
    const Case cases[] = {{1, &gPopupMenuD, &gSideDialogWindow, KIND_SIDE_WINDOW},
                          {2, &gPopupMenuC, &gPopupDialogWindow, KIND_POPUP_WINDOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Set anew for each window, so a kind left by the first case cannot pass for the result of
        // the second.
        gMapEditor.currentMenuKind = KIND_TERRAIN;
        c.menu->open(list, recordKind, 300, 200, c.window);
        ASSERT_TRUE(c.host->isShowing());
        // Away from the rows: nothing chosen, the kind stays.
        gMouseInput.x = c.host->shown.x - 50;
        gMouseInput.y = c.host->shown.y - 50;
        gMouseInput.leftPressed = 1;
        gKindSeenByCallback = -1;
        handleDialogMenuClick(c.window);
        EXPECT_EQ(gKindSeenByCallback, -1);
        EXPECT_EQ(gMapEditor.currentMenuKind, KIND_TERRAIN);
        gMouseInput.x = c.host->shown.x + 30;
        // The row's height on the window is read from the list only after open, since the test
        // never sets it. The 5 pixels put the pointer inside the row, not on its upper border.
        gMouseInput.y = c.host->shown.y + list[1].rowY + 5;
        handleDialogMenuClick(c.window);
        EXPECT_EQ(gKindSeenByCallback, c.kind);
        // The button is released and the window closed before the next case, which opens another
        // window and clicks there.
        gMouseInput.leftPressed = 0;
        c.host->close();
    }
}

}  // namespace
