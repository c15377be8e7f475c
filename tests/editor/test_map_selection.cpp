// The editors' map selection: the list of the maps folder, the double
// click, Load and Save with their refusals, and a map made with the tools,
// saved from the screen and read back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/definitions.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "app/input.h"
#include "editor/editor_map_list.h"
#include "editor/map_editor.h"
#include "editor/scenario_editor.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/menu_history.h"
#include "session/game_session.h"
#include "map_blocks.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "ui/text_entry.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace fs = std::filesystem;

namespace {

// The tests steer the screen by calling editorMapListHandler directly: ids from ROW upwards click
// a row, 4 loads, 5 saves, and -100 and -101 scroll up and down. Maps are written into the user
// folder first, then entering the selection builds the list that the handler works on. Results are
// read from global state: the requested game state, the pending question, the selected row and the
// name field. A requested state is not applied by itself here, so editAndSave copies it into the
// current state before it goes on to the next screen. Fixture and helpers share those globals,
// which is why they are reset around each test.
constexpr int32_t ROW = 1000;

// Reads through stream buffer iterators, which skip no whitespace, so the bytes come back exactly.
// A file that cannot be opened gives an empty vector, and two missing files would therefore
// compare equal; callers that compare two saves check first that one of them is not empty.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MapSelection : public testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        support::resetGame();
        folders_.emplace();
        // From here the game reads fake_.ms as its time, so a test sets the gap between two clicks
        // exactly instead of waiting.
        clock_ = std::make_unique<platform::ScopedClock>(fake_.source());
        fake_.ms = 10000;
    }
    void TearDown() override {
        clock_.reset();
        folders_.reset();
        support::resetGame();
    }
    std::string mapPath(const std::string& name) const { return folders_->user().path() + "/maps/" + name + ".map"; }
    // A map of the user's own, written from a small started world.
    void writeMap(const std::string& name, int32_t hidden = 0) {
        // The world has to live until the save is done, because saveMapFile takes the map from the
        // global game state that this object sets up.
        support::SmallWorld world(support::SmallWorld::StartedMap{});
        // A nonzero word here keeps the map out of the list. It is put back to 0 after the save so
        // that the next map written is listed again.
        gGameMode.descriptionWordE = hidden;
        std::string why;
        // A failed ASSERT returns from this helper only; the calling test runs on and usually
        // trips over its own check of the list count.
        ASSERT_TRUE(saveMapFile(name, &why)) << why;
        gGameMode.descriptionWordE = 0;
    }
    static void enterOpenMode() {
        gGameMode.state = 101;
        gGameMode.subState = MAP_SELECTION_OPEN;
        gScenarioEditor.editingMap = 0;
        gScenarioEditor.enterMapSelection();
    }
    static void settle() {
        gGameMode.state = gGameMode.requestedState;
        gGameMode.subState = gGameMode.requestedSubState;
        gGameMode.requestDelay = -1;
    }
    static std::string listed(int32_t position) {
        // rowOrder turns a place on the list into the file service's index, so the two must not be
        // mixed. A null name becomes an empty string, which std::string could not be built from
        // otherwise.
        const char* name = gFileService.listedName(gMenuHistory.rowOrder[position]);
        return name != nullptr ? name : "";
    }

    // Declared before clock_, so it is destroyed after it: the scoped clock holds this object's
    // source.
    platform::FakeClock fake_;
    std::unique_ptr<platform::ScopedClock> clock_;
    std::optional<support::GameFolders> folders_;
};

TEST_F(MapSelection, TwoClicksOnOneRowCloserThan500MsOpenIt) {
    writeMap("alpha");
    writeMap("beta");
    struct Case {
        uint32_t gap;
        int32_t secondRow;
        bool opens;
    };
    // The limit is exclusive: 499 ms opens the map, exactly 500 ms does not. In the third case 100
    // ms would be quick enough, but the second click falls on row 1 and only selects it.
    const Case cases[] = {{499, 0, true}, {500, 0, false}, {100, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        enterOpenMode();
        // The first case leaves a request for state 12 behind; -1 clears it so that the next case
        // starts with nothing pending.
        gGameMode.requestDelay = -1;
        ASSERT_EQ(gMenuHistory.listCount, 2);
        EXPECT_EQ(gMenuHistory.selectedRow, 0);
        editorMapListHandler(ROW);
        fake_.ms += c.gap;
        editorMapListHandler(ROW + c.secondRow);
        EXPECT_EQ(gMenuHistory.selectedRow, c.secondRow);
        // requestedState alone would not do, since it can still hold the 12 of an earlier case;
        // the request must be pending as well.
        EXPECT_EQ(gGameMode.requestPending() && gGameMode.requestedState == 12, c.opens);
        EXPECT_EQ(gScenarioEditor.editingMap, c.opens ? 1 : 0);
        // A full second passes so that this case's last click cannot pair up with the first click
        // of the next one.
        fake_.ms += 1000;
    }
}

TEST_F(MapSelection, LoadOpensTheMapForEditingAsPlayerOne) {
    writeMap("alpha");
    enterOpenMode();
    // Starts from another player, so the check for player 1 below shows that Load itself made the
    // change.
    gMultiplayerManager.localPlayer = 3;
    editorMapListHandler(4);
    EXPECT_EQ(gGameMode.requestedState, 12);
    EXPECT_EQ(gMultiplayerManager.localPlayer, 1);
    EXPECT_EQ(gGameSession.players[1].credits, 0);
    EXPECT_EQ(gGameSession.players[1].wageRate, 4);
    EXPECT_EQ(gScenarioEditor.mapLoaded, 1);
    EXPECT_STREQ(gTextEntryManager.fieldText(EDITOR_NAME_FIELD), "alpha");
    EXPECT_EQ(gTextEntryManager.locked, 0);
}

TEST_F(MapSelection, ADamagedMapIsRefusedAndTheScreenStaysInOpenMode) {
    writeMap("alpha");
    std::vector<uint8_t> bytes = fileBytes(mapPath("alpha"));
    ASSERT_GT(bytes.size(), 100u);
    // Half of a valid file keeps its beginning but lacks the rest, so it appears on the list and
    // fails only when it is loaded.
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(support::writeHostFile(mapPath("broken"), bytes));
    enterOpenMode();
    ASSERT_EQ(gMenuHistory.listCount, 2);
    // With exactly two maps listed, the damaged one is at 0 or else at 1, so the test does not
    // depend on the sort order.
    int32_t broken = listed(0) == "broken" ? 0 : 1;
    editorMapListHandler(ROW + broken);
    testing::internal::CaptureStderr();
    editorMapListHandler(4);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken"), std::string::npos);
    EXPECT_NE(gGameMode.requestedState, 12);
    EXPECT_EQ(gScenarioEditor.editingMap, 0);
    EXPECT_EQ(gScenarioEditor.mapLoaded, 0);
    EXPECT_EQ(gMenuHistory.pendingQuestion, ASK_LOAD_FAILED);
    EXPECT_EQ(gMenuHistory.selectedRow, broken);
    EXPECT_EQ(gMenuHistory.listCount, 2);
}

TEST_F(MapSelection, HiddenMapsAreNotListedAndShortListsDoNotScroll) {
    for (int32_t k = 0; k < 17; ++k) writeMap("map" + std::to_string(100 + k));
    writeMap("secret", 1);
    enterOpenMode();
    EXPECT_EQ(gMenuHistory.listCount, 17);
    for (int32_t p = 0; p < 17; ++p) EXPECT_NE(listed(p), "secret");
    int32_t lo = 0, hi = 0, value = 0;
    // With 1 as its second argument the function reports the range through the pointers. The view
    // holds 17 rows, so 17 maps give a highest position of 0 and the 18th map written below raises
    // it to 1.
    mapListScrollBar(0, 1, &lo, &hi, &value);
    EXPECT_EQ(hi, 0);
    editorMapListHandler(-101);
    EXPECT_EQ(gMenuHistory.topRow, 0);
    writeMap("map200");
    enterOpenMode();
    mapListScrollBar(0, 1, &lo, &hi, &value);
    EXPECT_EQ(hi, 1);
    editorMapListHandler(-101);
    // The second step down has nowhere to go: topRow stays at 1. The pair of steps up below tests
    // the stop at 0 in the same way.
    editorMapListHandler(-101);
    EXPECT_EQ(gMenuHistory.topRow, 1);
    editorMapListHandler(-100);
    editorMapListHandler(-100);
    EXPECT_EQ(gMenuHistory.topRow, 0);
}

TEST_F(MapSelection, SaveModeCopiesNamesAndAsksBeforeOverwriting) {
    writeMap("alpha");
    enterOpenMode();
    // These fields, set by hand, put the handler into saving: with a map loaded and being edited,
    // a click on a row copies its name into the field instead of opening it.
    gScenarioEditor.mapLoaded = 1;
    gScenarioEditor.editingMap = 1;
    gTextEntryManager.locked = 0;
    gTextEntryManager.setFieldText(EDITOR_NAME_FIELD, "");
    editorMapListHandler(5);
    EXPECT_FALSE(gGameMode.requestPending() && gGameMode.requestedState == 117) << "an empty name saves nothing";
    editorMapListHandler(ROW);
    EXPECT_STREQ(gTextEntryManager.fieldText(EDITOR_NAME_FIELD), "alpha");
    EXPECT_NE(gGameMode.requestedState, 12);
    const std::vector<uint8_t> before = fileBytes(mapPath("alpha"));
    // Changes the live map so that an overwritten file must differ from the bytes read before;
    // otherwise the check after the confirmed save would prove nothing.
    gMapGrid.editorBrushRadius = 3;
    gMapGrid.areaMark[MapView::tileToSlot(250, 250)] = 2;
    editorMapListHandler(5);
    EXPECT_EQ(gMenuHistory.pendingQuestion, ASK_EDITOR_MAP);
    EXPECT_EQ(fileBytes(mapPath("alpha")), before) << "No leaves the file as it was";
    gMenuHistory.closeMenu();
    // Stands for a Yes to the question. Only this id writes over the existing file; the plain save
    // above stopped at asking.
    editorMapListHandler(MAP_LIST_SAVE_CONFIRMED);
    EXPECT_NE(fileBytes(mapPath("alpha")), before);
    EXPECT_EQ(gGameMode.requestedState, 117);
    EXPECT_EQ(gScenarioEditor.rescanMaps, 1);
    // The next screen can edit a field of its own.
    EXPECT_EQ(gTextEntryManager.locked, 0);
    gTextEntryManager.activateField(4);
    EXPECT_EQ(gTextEntryManager.editedField, 4);
}

TEST_F(MapSelection, HostileNamesAreRefused) {
    enterOpenMode();
    gScenarioEditor.mapLoaded = 1;
    gTextEntryManager.locked = 0;
    for (const char* name : {"..", "a\\b", "c/d", "e\tf"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that a question left by the previous name cannot pass for this
        // one's.
        gMenuHistory.pendingQuestion = 0;
        gTextEntryManager.setFieldText(EDITOR_NAME_FIELD, name);
        testing::internal::CaptureStderr();
        editorMapListHandler(5);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(gMenuHistory.pendingQuestion, ASK_BAD_SAVE_NAME);
        EXPECT_NE(gGameMode.requestedState, 117);
        gMenuHistory.closeMenu();
    }
    EXPECT_FALSE(fs::exists(folders_->user().path() + "/c"));
}

// Opens the map from the list, paints three tiles of field A with the
// tools (unless told not to), finishes and saves the map under the name.
void editAndSave(const std::string& name, const std::string& from = "alpha", bool paint = true) {
    gScenarioEditor.editingMap = 0;
    gGameMode.state = 101;
    gGameMode.subState = MAP_SELECTION_OPEN;
    gScenarioEditor.enterMapSelection();
    // Load acts on the selected row, so the row is looked up by name; the check after the loop
    // catches a name that is not on the list.
    for (int32_t r = 0; r < gMenuHistory.listCount; ++r)
        if (gFileService.listedName(gMenuHistory.rowOrder[r]) == from) gMenuHistory.selectedRow = r;
    ASSERT_EQ(gFileService.listedName(gMenuHistory.rowOrder[gMenuHistory.selectedRow]), from);
    editorMapListHandler(4);
    gGameMode.state = gGameMode.requestedState;
    gGameMode.subState = gGameMode.requestedSubState;
    gGameMode.requestDelay = -1;
    ASSERT_EQ(gGameMode.state, 12);
    // With no latency the strokes fall due on the very next tick, which is why one step of
    // gameTick below is enough to run them.
    gMultiplayerManager.choreLatency = 0;
    gMapEditor.enterEditor();
    gMapView.overMap = 1;
    onEditorToolChoice(10000);
    gMapEditor.currentMenuKind = KIND_TERRAIN;
    onEditorToolChoice(17);
    MouseInput& mouse = gMouseInput;
    mouse.x = 400;
    for (int32_t x = 240; x <= 242 && paint; ++x) {
        gMapView.hoverSlot = MapView::tileToSlot(x, 240);
        // Only the first tile sees a fresh press; the other two see the button held, so 240 to 242
        // form a single drag.
        mouse.leftPressed = x == 240 ? 1 : 0;
        mouse.leftDown = 1;
        handleEditorMapClick(0);
    }
    mouse.leftDown = 0;
    // The finish right after the stroke: it waits for the stroke to run.
    gScenarioEditor.editingMap = 1;
    onEditorToolChoice(-9);
    if (paint) {
        EXPECT_NE(gGameMode.requestedState, 101);
        // The painting is queued as chores and reaches the map only when they run. Until then
        // finishing must not ask for state 101, or the map would be saved without the stroke.
        gGameMode.gameTick += 1;
        gMultiplayerManager.runDueChores();
    }
    finishEditorWhenDrained(0);
    ASSERT_EQ(gGameMode.requestedState, 101);
    gGameMode.state = 101;
    gGameMode.subState = gGameMode.requestedSubState;
    gGameMode.requestDelay = -1;
    ASSERT_EQ(gGameMode.subState, MAP_SELECTION_SAVE);
    gScenarioEditor.enterMapSelection();
    gTextEntryManager.locked = 0;
    gTextEntryManager.setFieldText(EDITOR_NAME_FIELD, name.c_str());
    editorMapListHandler(5);
    ASSERT_EQ(gGameMode.requestedState, 117);
}

TEST_F(MapSelection, AMapSavedFromTheScreenSavesAgainByteForByte) {
    writeMap("alpha");
    editAndSave("made");
    // Opened in the editor again and saved with no change.
    support::resetGame();
    editAndSave("again", "made", false);
    const std::map<int32_t, SavedBlock> first = blocksOfFile(fileBytes(mapPath("made")));
    ASSERT_FALSE(first.empty());
    // Comparing block by block first makes a failure name the blocks that differ; the comparison
    // of whole files after it also covers the bytes outside them.
    EXPECT_EQ(blockDifferences(first, blocksOfFile(fileBytes(mapPath("again")))), "");
    EXPECT_EQ(fileBytes(mapPath("again")), fileBytes(mapPath("made")));
}

TEST_F(MapSelection, AMapMadeWithTheToolsIsReadBackWhole) {
    writeMap("alpha");
    editAndSave("made");
    const std::vector<uint8_t> saved = fileBytes(mapPath("made"));
    ASSERT_FALSE(saved.empty());
    // The same editing again writes the same file.
    support::resetGame();
    editAndSave("twin");
    EXPECT_EQ(fileBytes(mapPath("twin")), saved);

    support::resetGame();
    std::string why;
    ASSERT_TRUE(loadMapFile("made", &why)) << why;
    for (int32_t x = 240; x <= 242; ++x)
        EXPECT_NE(gMapGrid.tileFlags[MapView::tileToSlot(x, 240)] & TILE_FIELD_A, 0u) << x;
    // The tile next to the stroke must stay bare, so the brush painted no wider than the three
    // tiles.
    EXPECT_EQ(gMapGrid.tileFlags[MapView::tileToSlot(243, 240)] & TILE_FIELD_A, 0u);
    // Played and saved again, the map stays as it is.
    ASSERT_TRUE(saveMapFile("again", &why)) << why;
    support::resetGame();
    ASSERT_TRUE(loadMapFile("again", &why)) << why;
    ASSERT_TRUE(saveMapFile("again2", &why)) << why;
    EXPECT_EQ(fileBytes(mapPath("again2")), fileBytes(mapPath("again")));
}

TEST(EditorCommandLine, TheEditorIsRefusedWithHost) {
    // The count passed with the arguments includes the program's name, hence 4 here and 2 below.
    const char* withHost[] = {"nembrel", "--editor", "+host", "4000"};
    EXPECT_FALSE(parseProgramArguments(4, withHost).error.empty());
    const char* alone[] = {"nembrel", "--editor"};
    const CommandLine line = parseProgramArguments(2, alone);
    EXPECT_TRUE(line.error.empty());
    EXPECT_TRUE(line.editor);
}

}  // namespace
