// The training, course, current-course and lodging dialogs: what they
// list and allow, and the chores a training or course order sends, with
// the place booked and the order marked only when the chores run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/input.h"
#include "audio/speech_manager.h"
#include "content/sprite_set_names.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "screen_world.h"
#include "screens/colonist_panels.h"
#include "screens/interface_clicks.h"
#include "screens/training_dialogs.h"
#include "screens/training_list.h"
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

constexpr int32_t COLONIST = 1;

// Builds a text table for the four sections these dialogs draw from, 160 strings each. Each string
// names its own place, so a test can look for "248:140" in the drawn text and know which string
// was asked for, whatever its wording.
std::vector<uint8_t> namedStrings() {
    constexpr int32_t SECTIONS[] = {242, 247, 248, 249};
    return support::buildNamedTextTable(SECTIONS, 160);
}

// Sets up one colonist, selected, and one structure whose training list offers three skills, with
// two training places left. The tests open a dialog, draw it or press its buttons through the
// screen functions, then look at three records: the sprites drawn, the chores issued and the
// phrases queued. Chores take effect only at runTick(), so a state read before it is still the old
// one.
class Training : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        buildDialogDefinitions();
        // The chore ring and the speech queue are global. They are emptied here so that issued()
        // and phraseQueued() answer for this test alone.
        gMultiplayerManager.resetChoreRing();
        quietMouse();
        gMainDialogWindow.shownId = -1;
        gSpeechManager.clearQueue();
        recorder = std::make_unique<support::SpriteRecorder>();
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        // All three fonts are given the same sprite set, so text() finds the glyphs whichever of
        // them a dialog draws with.
        for (int32_t font : {15, 18, 19})
            gTextDrawer.setFontRecord(&gTextDrawer.fonts[font], SET_FONT_PLAIN, 0, 1, 12, 16, 0, 5);
        const std::vector<uint8_t> table = namedStrings();
        ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
        colonist = SmallWorld::placePeep(COLONIST, 250, 250);
        ASSERT_NE(colonist, 0);
        PeepRecord& p = *gPeepManager.peepInSlot(colonist);
        // The selection is a slot with a serial, and both must match the record. The dialogs close
        // once the serial differs.
        gPeepManager.selectedPeep = colonist;
        gPeepManager.selectedPeepSerial = p.serial;
        types.add(support::TEST_TYPE_A, support::testStructureType(2));
        world->placeStructure(230, 230, support::TEST_TYPE_A, 1, &school);
        ASSERT_NE(school, 0);
        TrainingList& t = gTrainingList;
        t.reset();
        t.structure = school;
        t.structureSerial = gStructureManager.structureAt(school)->serial;
        t.count = 3;
        t.codes[0] = 139;
        t.codes[1] = 140;
        t.codes[2] = 141;
        // Skill levels are stored from code 138 on, so code 140 is entry 2. It stands in row 1 of
        // the list, between two skills that can still be trained.
        p.training[140 - 138] = 5;  // the second skill at the top level
        gMissionManager.trainingPlacesLeft = 2;
    }
    void TearDown() override { recorder.reset(); }
    PeepRecord& peep() { return *gPeepManager.peepInSlot(colonist); }
    void open(int32_t dialog) {
        gMainDialogWindow.open(dialog);
        ASSERT_EQ(gMainDialogWindow.shownId, dialog);
    }
    // The text colours of the rows drawn, one per row with an entry.
    std::vector<uint32_t> rowColours() {
        // Each row is drawn alone into a cleared recorder, so the glyphs found belong to that row,
        // and the first one's colour stands for the whole row. A row past the end of the list
        // draws no glyph and adds nothing: three skills give three colours.
        std::vector<uint32_t> colours;
        for (int32_t r = 0; r < TRAINING_ROWS_VISIBLE; ++r) {
            recorder->clear();
            gCurrentControl.reset();
            drawTrainingRow(r);
            const auto glyphs = recorder->ofKind(support::SpriteCallKind::Glyph);
            if (glyphs.empty()) continue;
            colours.push_back(glyphs.front().colour);
        }
        return colours;
    }
    std::string text() const { return recorder->glyphText(SET_FONT_PLAIN * 1000 - 1); }
    // Looks only at the first phrase of each queued entry; a phrase further on in an entry is not
    // found.
    bool phraseQueued(int32_t phrase) const {
        for (int32_t k = 0; k < gSpeechManager.queueCount; ++k)
            if (gSpeechManager.queue[k].phrase[0] == phrase) return true;
        return false;
    }

    std::unique_ptr<support::SpriteRecorder> recorder;
    support::ScopedStructureTypes types;
    int32_t colonist = 0;
    int32_t school = 0;
};

TEST_F(Training, WithoutPlacesTheTrainingListIsGreyAndOrdersNothing) {
    gMissionManager.trainingPlacesLeft = 0;
    open(DIALOG_TRAINING);
    // A row is selected before the draw so that there is a selection for the draw to clear.
    gTrainingList.selectedRow = 0;
    recorder->clear();
    drawTrainingDialog(100, 40, 462, 524);
    EXPECT_NE(text().find("248:140"), std::string::npos);
    EXPECT_EQ(gTrainingList.selectedRow, -1) << "the selection is cleared";
    const std::vector<uint32_t> colours = rowColours();
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[0], colours[1]) << "every row as grey as the top-level one";
    EXPECT_EQ(colours[0], colours[2]);
    // Selected again, since the draw has just cleared it. The refusal below then comes from the
    // missing places and not from an empty selection.
    gTrainingList.selectedRow = 0;
    EXPECT_FALSE(trainingOrderEnabled(DIALOG_TRAINING));
    EXPECT_TRUE(trainingOrderEnabled(DIALOG_COURSES)) << "courses take no places";
    gGameSession.players[1].credits = 0;
    EXPECT_TRUE(trainingOrderEnabled(DIALOG_COURSES)) << "nor money";
}

TEST_F(Training, ATopLevelSkillIsGreyAndCannotBeOrdered) {
    open(DIALOG_TRAINING);
    const std::vector<uint32_t> colours = rowColours();
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_NE(colours[1], colours[0]);
    EXPECT_EQ(colours[0], colours[2]);
    gTrainingList.selectedRow = 1;
    EXPECT_FALSE(trainingOrderEnabled(DIALOG_TRAINING));
    EXPECT_FALSE(trainingOrderEnabled(DIALOG_COURSES));
    // Button 84 places the order. Calling its handler directly goes past the greyed button, so
    // this shows that the handler itself refuses too.
    handleTrainingButtons(84);
    EXPECT_TRUE(issued().empty());
}

TEST_F(Training, TooLittleMoneySaysSoAndIssuesNothing) {
    open(DIALOG_TRAINING);
    gTrainingList.selectedRow = 0;
    // One credit short of the skill's training time, which is enough to refuse the order: a time
    // of 100 would leave 99 credits.
    gGameSession.players[1].credits = peep().getTrainingTime(139) - 1;
    EXPECT_FALSE(trainingOrderEnabled(DIALOG_TRAINING));
    handleTrainingButtons(84);
    EXPECT_TRUE(phraseQueued(PHRASE_TOO_LITTLE_MONEY));
    EXPECT_TRUE(issued().empty());
    EXPECT_TRUE(gMainDialogWindow.isShowing());
}

TEST_F(Training, AnOrderBooksItsPlaceAtTheTickWhileTheColonistLives) {
    // Both passes send the same order and differ only in whether the colonist's serial still
    // matches at the tick. The ring, the places and the order mark are put back first, so nothing
    // carries over from the first pass.
    for (const bool diesFirst : {false, true}) {
        SCOPED_TRACE(diesFirst ? "the colonist is gone at the tick" : "the colonist lives");
        gMultiplayerManager.resetChoreRing();
        gMissionManager.trainingPlacesLeft = 2;
        peep().trainingOrderTicks = 0;
        open(DIALOG_TRAINING);
        gTrainingList.selectedRow = 0;
        ASSERT_TRUE(trainingOrderEnabled(DIALOG_TRAINING));
        handleTrainingButtons(84);
        EXPECT_FALSE(gMainDialogWindow.isShowing());
        const std::vector<IssuedChore> sent = issued();
        ASSERT_EQ(sent.size(), 4u);
        // The order itself is the second of four chores, between settings 11, 12 and 19. Its words
        // carry category 10, the structure, the colonist and the skill's code, 139 from row 0.
        EXPECT_EQ(sent[0].type, CHORE_PEEP_SETTING);
        EXPECT_EQ(sent[0].words[0], 11u);
        EXPECT_EQ(sent[1].type, CHORE_ORDER_PEEP);
        EXPECT_EQ(sent[1].words[0], 0u);
        EXPECT_EQ(sent[1].words[1], 10u);
        EXPECT_EQ(sent[1].words[2], static_cast<uint32_t>(school));
        EXPECT_EQ(sent[1].words[3], static_cast<uint32_t>(colonist));
        EXPECT_EQ(sent[1].words[4], 139u);
        EXPECT_EQ(sent[2].words[0], 12u);
        EXPECT_EQ(sent[3].words[0], 19u);
        EXPECT_EQ(gMissionManager.trainingPlacesLeft, 2) << "nothing at the click";
        // A changed serial makes the slot look reused, so the reference in the chores no longer
        // fits although the record is still there.
        if (diesFirst) peep().serial += 1;
        runTick();
        // Two places become one when the colonist is found, and stay two when it is not.
        EXPECT_EQ(gMissionManager.trainingPlacesLeft, diesFirst ? 2 : 1);
        if (diesFirst) {
            // Put back so that the selected serial fits the record again.
            peep().serial -= 1;
        } else {
            EXPECT_EQ(peep().trainingOrderTicks, 25);
        }
    }
}

TEST_F(Training, ACourseOrderNeedsNoPlaceAndCarriesItsCategory) {
    gMissionManager.trainingPlacesLeft = 0;
    open(DIALOG_COURSES);
    // Row 2 holds code 141, which comes back as the order's last word. A course goes out as
    // category 22 with two chores, where a training order uses category 10 and four.
    gTrainingList.selectedRow = 2;
    handleTrainingButtons(84);
    const std::vector<IssuedChore> sent = issued();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].type, CHORE_ORDER_PEEP);
    EXPECT_EQ(sent[1].words[1], 22u);
    EXPECT_EQ(sent[1].words[4], 141u);
}

TEST_F(Training, FewerThanFourteenSkillsScrollNowhere) {
    EXPECT_EQ(lastTrainingListRow(), 0);
    scrollTrainingList(-2);
    EXPECT_EQ(gTrainingList.firstRow, 0);
    gTrainingList.count = 19;
    // Fourteen rows fit, so 19 skills leave 19 - 14 = 5 as the last first row.
    EXPECT_EQ(lastTrainingListRow(), 5);
    // Nine calls are more than the five rows there are to move, so ending at 5 shows that the
    // scroll stops at the last row.
    for (int32_t n = 0; n < 9; ++n) scrollTrainingList(-2);
    EXPECT_EQ(gTrainingList.firstRow, 5);
    scrollTrainingList(-1);
    EXPECT_EQ(gTrainingList.firstRow, 4);
}

TEST_F(Training, TheCurrentCourseContinuesOrIsDropped) {
    // Code 144 is in none of the list's three rows, so the order's last word below must come from
    // the colonist's own record.
    peep().trainingCode = 144;
    open(DIALOG_CURRENT_COURSE);
    handleCurrentCourseButtons(87);
    std::vector<IssuedChore> sent = issued();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, CHORE_ORDER_PEEP);
    EXPECT_EQ(sent[0].words[1], 22u);
    EXPECT_EQ(sent[0].words[4], 144u);
    EXPECT_FALSE(gMainDialogWindow.isShowing());

    // Emptied again so that issued() holds only what the second button sends.
    gMultiplayerManager.resetChoreRing();
    open(DIALOG_CURRENT_COURSE);
    // Button 88 drops the course. The courses dialog opens at once, while the colonist keeps code
    // 144 until the setting chore runs.
    handleCurrentCourseButtons(88);
    sent = issued();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, CHORE_PEEP_SETTING);
    EXPECT_EQ(sent[0].words[0], 10u);
    EXPECT_TRUE(phraseQueued(PHRASE_OTHER_COURSE));
    EXPECT_EQ(gMainDialogWindow.shownId, DIALOG_COURSES);
    EXPECT_EQ(peep().trainingCode, 144) << "cleared only at the tick";
    runTick();
    EXPECT_EQ(peep().trainingCode, 0);
}

TEST_F(Training, TheLodgingShowsItsResidentByTheReferencesSerial) {
    StructureRecord& bed = *gStructureManager.structureAt(school);
    gAssignmentDialog = AssignmentDialogWords{school, bed.serial};
    // The resident is kept as a slot with a serial. While both fit the colonist the dialog draws
    // string 96, and string 95 otherwise.
    bed.unitIndex = static_cast<uint16_t>(colonist);
    bed.unitSerial = peep().serial;
    open(DIALOG_LODGING);
    recorder->clear();
    drawLodgingDialog(100, 100, 462, 293);
    EXPECT_NE(text().find("248:96"), std::string::npos);
    // The slot number still points at a living colonist, but the serial no longer fits, so the
    // lodging must count as having no resident.
    bed.unitSerial += 1;
    recorder->clear();
    drawLodgingDialog(100, 100, 462, 293);
    EXPECT_NE(text().find("248:95"), std::string::npos);
    EXPECT_EQ(text().find("248:96"), std::string::npos);

    // A hidden button draws nothing, so a single recorded sprite call is enough to tell that it is
    // shown.
    auto drawn = [&](int32_t id) {
        recorder->clear();
        gCurrentControl.reset();
        drawLodgingButton(id);
        return !recorder->calls.empty();
    };
    // Button 97 depends on the colonist having an assigned structure; button 98 is drawn without
    // one.
    peep().assignedStructure = 0;
    EXPECT_FALSE(drawn(97));
    EXPECT_TRUE(drawn(98));
    peep().assignedStructure = static_cast<int16_t>(school);
    EXPECT_TRUE(drawn(97));
}

TEST_F(Training, TheDialogsCloseWithoutTheirColonist) {
    for (const int32_t dialog : {int32_t{DIALOG_TRAINING}, int32_t{DIALOG_COURSES}, int32_t{DIALOG_CURRENT_COURSE},
                                 DIALOG_LODGING}) {
        SCOPED_TRACE(dialog);
        open(dialog);
        gPeepManager.selectedPeepSerial += 1;
        // The dialog's own draw callback notices that the colonist is gone and closes the window;
        // no button is pressed.
        gMainDialogWindow.shown.draw(100, 40, 462, 400);
        EXPECT_FALSE(gMainDialogWindow.isShowing());
        // Restored so that the next dialog in the loop opens for a selection that fits.
        gPeepManager.selectedPeepSerial -= 1;
    }
}

}  // namespace
