// The structure dialogs (staff 540, structure 543) and the objectives and
// hints dialogs (541, 542): the help pages by type, the buttons each
// structure offers, the staff dialog's trained colonists and their pick,
// and the hints revealed per mission.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/input.h"
#include "content/sprite_set_names.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "screen_world.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "screens/structure_dialogs.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "support/sprite_recorder.h"
#include "support/test_structure_types.h"
#include "support/text_table_writer.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"

namespace {

using support::SmallWorld;
using support::SpriteCall;
using support::SpriteCallKind;

constexpr int32_t COLONIST = 1;
constexpr int32_t JOB = 1;  // trained by code 139
constexpr int32_t PORTRAIT_SET = 841;
constexpr int32_t PLAIN_FONT_SET = SET_FONT_PLAIN;

// Most pages are named after their own type, with the number padded to two digits, but some types
// share a page, as 108 does with 35, and others have a name without a number. A type with no page,
// or outside the table such as -1 or 157, gives an empty string and not null, which EXPECT_STREQ
// tells apart.
TEST(StructureHelpPages, NamesByTypeWithTheExceptions) {
    struct Case {
        int32_t type;
        const char* page;
    };
    const Case cases[] = {
        {2, "bld02_base_nutrient_extractor.hlp"},
        {35, "bld35_bridge.hlp"},
        {108, "bld35_bridge.hlp"},
        {120, "bld120_radar.hlp"},
        {130, "bld130_social_area.hlp"},
        {131, "bld130_social_area.hlp"},
        {135, "bld130_social_area.hlp"},
        {141, "bld130_social_area.hlp"},
        {146, "maintenance.hlp"},
        {147, "piano.hlp"},
        {151, "shop.hlp"},
        {155, "bomb.hlp"},
        {13, "bld13_bike_post.hlp"},
        {80, "bld80_defence_shield.hlp"},
        {0, ""},
        {1, ""},
        {100, ""},
        {152, ""},
        {156, ""},
        {-1, ""},
        {157, ""},
        {0xFFFF, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(structureHelpPage(c.type), c.page) << c.type;
}

// Mission indexes count from 0, so index 2 has the page demo3. Hints come as a first string and a
// count: mission 1 has strings 7 to 10, mission 2 has 12 to 17. Unlike structureHelpPage(),
// missionHelpPage() answers null when there is no page.
TEST(StructureHelpPages, MissionPagesAndHintsOnlyForTheFirstThreeMissions) {
    EXPECT_STREQ(missionHelpPage(0), "demo1.hlp");
    EXPECT_STREQ(missionHelpPage(2), "demo3.hlp");
    int32_t first = 0;
    int32_t count = 0;
    ASSERT_TRUE(missionHints(1, &first, &count));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(count, 4);
    ASSERT_TRUE(missionHints(2, &first, &count));
    EXPECT_EQ(first, 12);
    EXPECT_EQ(count, 6);
    for (int32_t index : {-10, -1, 3, 5}) {
        EXPECT_EQ(missionHelpPage(index), nullptr) << index;
        EXPECT_FALSE(missionHints(index, &first, &count)) << index;
    }
}

// String n of a section reads "<section>:<n>".
std::vector<uint8_t> namedStrings() {
    // The cases look for captions from section 49 and hints from section 51; 249 is the number
    // make() puts in the dialog words.
    constexpr int32_t SECTIONS[] = {49, 51, 249};
    return support::buildNamedTextTable(SECTIONS, 160);
}

// Draws the dialogs straight into a sprite recorder, without the window's own frame. make() and
// colonist() build the world and point the dialog at a structure, drawStaff() and drawHints()
// record one frame, and text() and ofSet() read that frame back. The dialogs keep their state in
// globals, so SetUp() has to put back whatever an earlier case left there.
class StructureDialogs : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        buildDialogDefinitions();
        gMultiplayerManager.resetChoreRing();
        quietMouse();
        gMainDialogWindow.shownId = -1;
        gPopupDialogWindow.shownId = -1;
        gStructureDialogs = StructureDialogState{};
        // Revealed hints outlast the closing of their dialog, so without this a case would start
        // with those of the one before.
        for (int32_t& n : gRevealedHints) n = 0;
        recorder = std::make_unique<support::SpriteRecorder>();
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        // All three fonts draw from one sprite set, so text() finds a string whichever of them the
        // dialog uses. This comes after setUpFonts() so that these records are the ones that
        // stand.
        for (int32_t font : {17, 18, 19})
            gTextDrawer.setFontRecord(&gTextDrawer.fonts[font], PLAIN_FONT_SET, 0, 1, 12, 16, 0, 5);
        const std::vector<uint8_t> table = namedStrings();
        ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
        // Templates are indexed by kind - 1. This word picks the portrait: 4 gives image 3 x (4 -
        // 1) + 1 = 10.
        gPeepManager.characterTemplates[COLONIST - 1].words[10] = 4;
    }
    void TearDown() override { recorder.reset(); }

    // A structure of player 1 with the job, movable or not, and the dialog
    // words of a click on it.
    int32_t make(int32_t type, int32_t job, bool movable) {
        StructureTypeDef def = support::testStructureType(2);
        def.workerJob = static_cast<int16_t>(job);
        def.isInterior = movable ? 1 : 0;
        types.add(type, def);
        int32_t slot = 0;
        // Each further structure of a case goes four tiles along, at 230, 234, 238 and so on, to
        // keep it off the one before.
        world->placeStructure(230 + 4 * made++, 230, type, 1, &slot);
        EXPECT_NE(slot, 0);
        StructureDialogWords& words = gInterfaceClicks.structureDialog;
        // The dialog knows its structure by slot and serial together. Cases change the structure's
        // serial afterwards to make these words stale while the slot stays the same.
        words = StructureDialogWords{slot, gStructureManager.structureAt(slot)->serial, job, 249, type, 0};
        return slot;
    }
    // Places a colonist and enters it in player 1's roster, with the given training for JOB.
    // Training words start at code 138, so code 139 is word 1; level 0 means untrained.
    int32_t colonist(int32_t x, int32_t level) {
        const int32_t slot = SmallWorld::placePeep(COLONIST, x, 250);
        EXPECT_NE(slot, 0);
        gGameSession.addToRoster(1, slot);
        gPeepManager.peepInSlot(slot)->training[trainingCodeForWork(JOB) - 138] = level;
        return slot;
    }
    std::string text() const { return recorder->glyphText(PLAIN_FONT_SET * 1000 - 1); }
    std::vector<SpriteCall> ofSet(int32_t set) const {
        std::vector<SpriteCall> out;
        for (const SpriteCall& c : recorder->calls)
            if (c.set == set) out.push_back(c);
        return out;
    }
    // One frame of the dialog's own drawing, the window's just-opened
    // flag as the window publishes it.
    void drawStaff(bool justOpened = false) {
        gDialogJustOpened = justOpened ? 1 : 0;
        // Clearing first makes text() and ofSet() describe this frame alone; otherwise a caption
        // from an earlier frame would still be found.
        recorder->clear();
        drawStaffDialog(100, 100, 459, 225);
        gDialogJustOpened = 0;
    }
    void drawHints(bool justOpened = false) {
        gDialogJustOpened = justOpened ? 1 : 0;
        recorder->clear();
        // The dialog spans y 50 to 544, which is the stretch the reveal row is searched for in.
        drawHintsDialog(100, 50, 430, 494);
        gDialogJustOpened = 0;
    }
    // Whether a control shows: a shown button under the pointer leaves its
    // caption for the hint drawer.
    bool controlShown(int32_t id) {
        gStructureDialogs.hoverHint = DIALOG_HINT_NONE;
        gCurrentControl.reset();
        // State 1 stands for the pointer being over the control, without which a shown button
        // would leave no caption.
        gCurrentControl.state = 1;
        drawStructureControl(id);
        // Only ids 10 (help) and 11 (move) make sense here: any id other than 10 is compared with
        // the move caption.
        return gStructureDialogs.hoverHint == (id == 10 ? DIALOG_HINT_HELP : DIALOG_HINT_MOVE);
    }

    std::unique_ptr<support::SpriteRecorder> recorder;
    support::ScopedStructureTypes types;
    int32_t made = 0;
};

// Help depends on the type alone and the move button on the movable word alone, so the four cases
// cover each pairing.
TEST_F(StructureDialogs, HelpAndMoveButtonsByTypeAndMovableWord) {
    struct Case {
        int32_t type;
        bool movable;
        bool help, move;
    };
    // The test's types stand in for 2 (with a page) and 3 (without).
    const Case cases[] = {{2, true, true, true}, {2, false, true, false}, {3, true, false, true}, {3, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.movable ? " movable" : " fixed"));
        const int32_t slot = make(c.type, 0, c.movable);
        EXPECT_EQ(controlShown(10), c.help);
        EXPECT_EQ(controlShown(11), c.move);

        // No structure has slot 0, so 0 means nothing is grabbed. It is reset because the case
        // before may have left its own slot here.
        gInGameInterface.grabStructure = 0;
        gMainDialogWindow.open(DIALOG_STRUCTURE);
        handleStructureDialogB(11);
        EXPECT_EQ(gInGameInterface.grabStructure, c.movable ? slot : 0);
        EXPECT_EQ(gMainDialogWindow.isShowing(), !c.movable) << "a move closes the dialog";

        // The slot still holds a structure, but its serial no longer matches the dialog words, so
        // both buttons go and a press on move grabs nothing.
        gStructureManager.structureAt(slot)->serial += 1;
        EXPECT_FALSE(controlShown(10)) << "a stale structure offers nothing";
        EXPECT_FALSE(controlShown(11));
        gInGameInterface.grabStructure = 0;
        handleStructureDialogA(11);
        EXPECT_EQ(gInGameInterface.grabStructure, 0);
    }
}

// The clock is moved by hand to each side of the change: 2499 ms after opening the first caption
// still shows, at 2500 ms the second has replaced it.
TEST_F(StructureDialogs, StaffCaptionChangesTwoAndAHalfSecondsAfterOpening) {
    make(2, JOB, false);
    drawStaff(true);
    EXPECT_NE(text().find("49:49"), std::string::npos);
    clock.ms += 2499;
    drawStaff();
    EXPECT_NE(text().find("49:49"), std::string::npos);
    clock.ms += 1;
    drawStaff();
    EXPECT_NE(text().find("49:50"), std::string::npos);
    EXPECT_EQ(text().find("49:49"), std::string::npos);
    // No time passes before this draw, so only the just-opened flag can bring the first caption
    // back.
    drawStaff(true);
    EXPECT_NE(text().find("49:49"), std::string::npos) << "a new opening starts again";
}

// Only the first colonist meets every condition. Each of the others fails just one of them, so a
// condition that stopped working would show up as a second portrait.
TEST_F(StructureDialogs, StaffDialogShowsOnlyTrainedCountedColonists) {
    make(2, JOB, false);
    const int32_t trained = colonist(250, 2);
    colonist(252, 0);  // untrained
    const int32_t asleep = colonist(254, 3);
    gPeepManager.peepInSlot(asleep)->activity = 297;
    const int32_t dead = colonist(256, 3);
    gPeepManager.peepInSlot(dead)->dead = 1;
    const int32_t stranger = colonist(258, 3);
    // The portrait is looked up through kindCopy, so kind 2 leads to template 1, whose cast is set
    // on the next line.
    gPeepManager.peepInSlot(stranger)->kindCopy = 2;
    gPeepManager.characterTemplates[1].words[10] = 25;  // past the portraits
    const int32_t notInRoster = SmallWorld::placePeep(COLONIST, 260, 250);
    // Trained for the job through word 1, as colonist() does it, so that its absence from the
    // roster is the only thing that hides it.
    gPeepManager.peepInSlot(notInRoster)->training[1] = 4;
    drawStaff(true);
    const std::vector<SpriteCall> portraits = ofSet(PORTRAIT_SET);
    ASSERT_EQ(portraits.size(), 1u);
    EXPECT_EQ(portraits[0].image, 3 * (4 - 1) + 1) << "CastId 4, not hovered";
    EXPECT_EQ(portraits[0].x, 100 + 30 - 15);
    EXPECT_EQ(gPeepManager.peepInSlot(trained)->getTrainingLevel(139), 2);
}

TEST_F(StructureDialogs, APortraitPicksTheColonistAndSendsItToTheStructure) {
    const int32_t post = make(2, JOB, false);
    const int32_t trained = colonist(250, 2);
    gMainDialogWindow.open(DIALOG_STAFF);
    // Over the first portrait, given from the corner at (100, 100) that drawStaff() uses. The
    // first draw has the pointer there with no release, the second adds the release that makes it
    // a pick.
    gMouseInput.x = 100 + 30;
    gMouseInput.y = 100 + 85;
    drawStaff(true);
    EXPECT_TRUE(gMainDialogWindow.isShowing()) << "hovering alone picks nothing";
    EXPECT_TRUE(issued().empty());
    gMouseInput.leftReleased = 1;
    drawStaff();
    EXPECT_FALSE(gMainDialogWindow.isShowing());
    EXPECT_EQ(gPeepManager.selectedPeep, trained);
    EXPECT_EQ(gPeepManager.selectionPanelOpen, 0) << "the panel flag is the pick's alone";
    const std::vector<IssuedChore> chores = issued();
    ASSERT_FALSE(chores.empty()) << "the structure click sends the colonist";
    bool namesPost = false;
    // Any word of any chore may carry the structure's slot, so the check does not depend on how
    // the chore is laid out.
    for (const IssuedChore& c : chores)
        for (uint32_t w : c.words) namesPost = namesPost || w == static_cast<uint32_t>(post);
    EXPECT_TRUE(namesPost);
}

TEST_F(StructureDialogs, AFreedStructureOrARightPressClosesTheDialogs) {
    const int32_t slot = make(2, JOB, false);
    gMainDialogWindow.open(DIALOG_STAFF);
    drawStaff(true);
    EXPECT_TRUE(gMainDialogWindow.isShowing());
    gStructureManager.structureAt(slot)->serial += 7;
    drawStaff();
    EXPECT_FALSE(gMainDialogWindow.isShowing());

    // With the serial back the dialog words match again, so the second closing can only come from
    // the right press.
    gStructureManager.structureAt(slot)->serial -= 7;
    gMainDialogWindow.open(DIALOG_STRUCTURE);
    gMouseInput.rightPressed = 1;
    drawStructureDialog(100, 100, 459, 225);
    EXPECT_FALSE(gMainDialogWindow.isShowing());
}

TEST_F(StructureDialogs, HintsAreRevealedOneByOneAndStayRevealed) {
    gMissionManager.missionIndex = 0;  // four hints, strings 2-5
    gPopupDialogWindow.open(DIALOG_HINTS);
    // Presses at every fourth pixel down the dialog, one frame each, and stops at the first press
    // that reveals a hint, so a successful call normally adds one. False means that no height
    // tried had a row to press.
    auto clickRevealRow = [&]() {
        // The reveal row follows the revealed hints; find it by drawing
        // with the pointer swept down the dialog.
        for (int32_t y = 60; y < 540; y += 4) {
            gMouseInput.x = 100 + 60;
            gMouseInput.y = y;
            gMouseInput.leftPressed = 1;
            const int32_t before = gRevealedHints[0];
            drawHints();
            if (gRevealedHints[0] != before) return true;
        }
        return false;
    };
    drawHints(true);
    EXPECT_NE(text().find("49:55"), std::string::npos);
    EXPECT_EQ(text().find("51:2"), std::string::npos);
    ASSERT_TRUE(clickRevealRow());
    // The search leaves the button pressed on the reveal row; drawing again without this could
    // reveal the next hint too.
    quietMouse();
    drawHints();
    EXPECT_NE(text().find("51:2"), std::string::npos);
    EXPECT_EQ(text().find("51:3"), std::string::npos);

    gPopupDialogWindow.close();
    gPopupDialogWindow.open(DIALOG_HINTS);
    drawHints(true);
    EXPECT_NE(text().find("51:2"), std::string::npos) << "kept over the reopening";
    // One hint is already out, so three more make the mission's four, strings 2 to 5.
    for (int32_t n = 1; n < 4; ++n) ASSERT_TRUE(clickRevealRow()) << n;
    quietMouse();
    drawHints();
    EXPECT_NE(text().find("51:5"), std::string::npos);
    EXPECT_EQ(text().find("49:55"), std::string::npos) << "no reveal row once all are shown";
    EXPECT_FALSE(clickRevealRow());
}

TEST_F(StructureDialogs, MissionsPastTheFirstThreeOfferNeitherHintsNorHelp) {
    for (int32_t index : {-10, 5}) {
        SCOPED_TRACE(index);
        gMissionManager.missionIndex = index;
        drawHints(true);
        EXPECT_EQ(text().find("49:55"), std::string::npos);
        EXPECT_EQ(text().find("51:"), std::string::npos);
        // The controls are drawn as hovered, as in controlShown(), so a missing caption means that
        // the button is not there.
        gCurrentControl.reset();
        gCurrentControl.state = 1;
        drawObjectivesControl(1);
        drawObjectivesControl(2);
        EXPECT_EQ(gStructureDialogs.hoverHint, DIALOG_HINT_NONE);
        gMainDialogWindow.open(DIALOG_OBJECTIVES);
        handleStructureDialogA(2);
        EXPECT_FALSE(gPopupDialogWindow.isShowing());
        handleStructureDialogA(1);
        EXPECT_TRUE(gMainDialogWindow.isShowing()) << "no help page to open";
    }
    // The same press on a mission that has hints swaps the objectives for the hints dialog, which
    // shows that the refusals above came from the mission index.
    gMissionManager.missionIndex = 1;
    gMainDialogWindow.open(DIALOG_OBJECTIVES);
    handleStructureDialogA(2);
    EXPECT_FALSE(gMainDialogWindow.isShowing());
    EXPECT_EQ(gPopupDialogWindow.shownId, DIALOG_HINTS);
}

}  // namespace
