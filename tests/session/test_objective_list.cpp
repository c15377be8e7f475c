// The objective list: which events it lists, the lines it draws with their
// tick boxes in both looks, and a draw that leaves the records as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "content/sprite_set_names.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/campaign_writer.h"
#include "support/sprite_recorder.h"
#include "support/text_table_writer.h"
#include "session_fixture.h"

namespace {

using support::SpriteCall;
using support::SpriteCallKind;

// Sprites drawn from this set count as tick boxes in these tests. Glyphs reach the same recorder,
// so the set number is what tells the two apart.
constexpr int32_t TICK_SET = 493;

// String n of the list's sections reads "<section>:<n>".
std::vector<uint8_t> namedStrings() {
    // Sections the expected texts draw on. The 130 strings in each must reach past index 126,
    // which the header "235:126" uses, and stay far below the out-of-range subjects the hostile
    // test passes.
    constexpr int32_t SECTIONS[] = {49, 231, 233, 235, 242, 246};
    return support::buildNamedTextTable(SECTIONS, 130);
}

class ObjectiveListTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        recorder_ = std::make_unique<support::SpriteRecorder>();
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        // Both fonts get the same plain glyph set, so text() can read back whichever of the two a
        // line is drawn with.
        for (int32_t font : {18, 19}) gTextDrawer.setFontRecord(&gTextDrawer.fonts[font], SET_FONT_PLAIN, 0, 1, 12, 16, 0, 5);
        const std::vector<uint8_t> table = namedStrings();
        ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
    }
    void TearDown() override {
        // The recorder goes before the base fixture tears down, the reverse of the order in SetUp.
        recorder_.reset();
        SessionTest::TearDown();
    }
    // Replaces the mission's events from index 0, so a position in the list is the event index
    // that objectiveEvents reports. Entries beyond the new count keep their old contents. The
    // objective list isn't rebuilt here: call collectObjectives() afterwards.
    static void events(std::initializer_list<MissionEvent> list) {
        MissionManager& m = gMissionManager;
        m.eventCount = 0;
        for (const MissionEvent& e : list) m.events[m.eventCount++] = e;
    }
    // Keeps the order of drawing, so box k belongs to the k-th line that has a box.
    std::vector<SpriteCall> tickBoxes() const {
        std::vector<SpriteCall> out;
        for (const SpriteCall& c : recorder_->calls)
            if (c.kind == SpriteCallKind::Sprite && c.set == TICK_SET) out.push_back(c);
        return out;
    }
    // Glyphs are joined with no separator between lines, which is why the expected strings run
    // together.
    std::string text() const { return recorder_->glyphText(SET_FONT_PLAIN * 1000 - 1); }

    std::unique_ptr<support::SpriteRecorder> recorder_;
};

TEST_F(ObjectiveListTest, OnlyWinEventsWithObjectivesOfTheirOwnAreListed) {
    MissionManager& m = gMissionManager;
    m.setDefaultEvents();
    m.collectObjectives();
    EXPECT_EQ(m.objectivesListed, 0u) << "the two default loss events";
    recorder_->clear();
    EXPECT_EQ(m.drawObjectiveList(100, 50, 0, 0), 110) << "the header alone";
    EXPECT_EQ(text(), "235:126");
    EXPECT_TRUE(tickBoxes().empty());

    // Events 0 and 3 fail by their action, and event 2 wins but holds nothing except default
    // conditions. That leaves 1 and 4, in event order.
    events({support::missionEvent({{CONDITION_NO_BRIDGE}}, ACTION_LOSE),
            support::missionEvent({{CONDITION_NO_BRIDGE}, {CONDITION_STOCK_1, 3, 40}}, ACTION_WIN),
            support::missionEvent({{CONDITION_NO_BRIDGE}, {CONDITION_NO_COLONISTS}}, ACTION_WIN),
            support::missionEvent({{CONDITION_CREDITS, 900}}, ACTION_CREDITS),
            support::missionEvent({{CONDITION_MISSION_FLAGS, 2}}, ACTION_WIN)});
    m.collectObjectives();
    ASSERT_EQ(m.objectivesListed, 2u);
    EXPECT_EQ(m.objectiveEvents[0], 1) << "a win event with a condition other than the defaults";
    EXPECT_EQ(m.objectiveEvents[1], 4);
}

TEST_F(ObjectiveListTest, LinesSubjectsTargetsAndTickBoxesInBothLooks) {
    MissionManager& m = gMissionManager;
    MissionEvent win = support::missionEvent(
        {{CONDITION_CREDITS, 900}, {CONDITION_STOCK_1, 3, 40}, {CONDITION_MISSION_FLAGS, 1}, {CONDITION_CAST_PAIR, 2, 5}},
        ACTION_WIN);
    events({win});
    m.collectObjectives();
    gGameSession.players[MISSION_PLAYER].credits = 1000;  // the credits are met
    struct Look {
        int32_t state;
        int32_t line;
        int32_t raise;
    };
    // With the first line at 50 + 60 = 110, five lines end at 260 in state 100 and at 245 in state
    // 14.
    for (const Look look : {Look{100, 30, 0}, Look{14, 27, 2}}) {
        gGameMode.state = look.state;
        recorder_->clear();
        const int32_t bottom = m.drawObjectiveList(100, 50, 0, 0);
        const int32_t first = 50 + 60;
        // Credits (one line), goods (title and subject), flags (none), the
        // pair (title and names).
        EXPECT_EQ(bottom, first + 5 * look.line) << look.state;
        const std::vector<SpriteCall> boxes = tickBoxes();
        ASSERT_EQ(boxes.size(), 3u) << look.state;
        const int32_t lines[] = {0, 1, 3};
        for (size_t k = 0; k < boxes.size(); ++k) {
            EXPECT_EQ(boxes[k].x, 100);
            EXPECT_EQ(boxes[k].y, first + lines[k] * look.line - 4 - look.raise) << look.state << " " << k;
        }
        const int32_t met = 3;
        const int32_t notMet = 1;
        EXPECT_EQ(boxes[0].image, met);
        EXPECT_EQ(boxes[1].image, notMet);
        EXPECT_EQ(boxes[2].image, notMet);
        // Reads as header 235:126, then 233:22 with target 900, 233:2 with target 40, subject
        // 246:3, title 233:31 and the names 231:2&231:5.
        EXPECT_EQ(text(), "235:126233:22900233:240246:3233:31231:2&231:5");
    }
    // Compact: no header and no targets.
    recorder_->clear();
    // State 14 is still set from the loop's last pass, hence 27 a line. Without the header the
    // lines start at y itself, ending at 185.
    EXPECT_EQ(m.drawObjectiveList(100, 50, 0, 1), 50 + 5 * 27);
    EXPECT_EQ(text(), "233:22233:2246:3233:31231:2&231:5");
}

TEST_F(ObjectiveListTest, ABarSlotDoneTicksItsLineAndAnAlwaysLineOnlyOnTheWinScreen) {
    MissionManager& m = gMissionManager;
    events({support::missionEvent({{CONDITION_ALWAYS}, {CONDITION_STOCK_1, 3, 40}}, ACTION_WIN)});
    m.collectObjectives();
    // Slot 1 stands for condition 1 of event 0, the goods. Its done flag alone ticks the line,
    // though no stock was set up here.
    m.objectiveBar.slots[1].icon = 2;
    m.objectiveBar.slots[1].event = 0;
    m.objectiveBar.slots[1].done = 1;
    const int32_t met = 3;
    for (const int32_t state : {100, 104}) {
        gGameMode.state = state;
        recorder_->clear();
        m.drawObjectiveList(0, 0, 0, 0);
        const std::vector<SpriteCall> boxes = tickBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        // An equality of two truths: the box must be ticked in state 104 and must not be in state
        // 100.
        EXPECT_EQ(boxes[0].image == met, state == 104) << state;
        EXPECT_EQ(boxes[1].image, met) << "the bar's slot is done";
    }
}

TEST_F(ObjectiveListTest, StringsOutsideTheTableDrawNothingAndAHostileCountListsNothing) {
    MissionManager& m = gMissionManager;
    // Subjects past the end of a section and below zero. Titles and the "&" between the names
    // still draw.
    events({support::missionEvent({{CONDITION_STOCK_1, 100000, 40}, {CONDITION_CAST_PAIR, -7, 99999}}, ACTION_WIN)});
    m.collectObjectives();
    recorder_->clear();
    m.drawObjectiveList(0, 0, 0, 1);
    EXPECT_EQ(text(), "233:2233:31&") << "the names the data has no strings for draw nothing";
    m.objectivesListed = 51;
    recorder_->clear();
    // The returned bottom equals the y passed in, so no line was counted.
    EXPECT_EQ(m.drawObjectiveList(0, 0, 0, 1), 0);
}

// An empty roster gives no count to divide by, so the average has to be settled as zero.
TEST_F(ObjectiveListTest, AverageRosterMoodOfAnEmptyRosterIsZero) { EXPECT_EQ(averageRosterMood(MISSION_PLAYER), 0); }

}  // namespace
