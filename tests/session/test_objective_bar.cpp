// The objective bar: values and countdowns, the flash by condition type,
// the completion from flash to hidden and back, the busy word, the layout
// that every machine shares whatever its display size, and hostile images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/display.h"
#include "session/mission_manager.h"
#include "session/objective_bar.h"
#include "gfx/text_table.h"
#include "support/call_log.h"
#include "support/text_table_writer.h"
#include "session_fixture.h"

namespace {

class ObjectiveBarTest : public SessionTest {
protected:
    ObjectiveBar& bar() { return gMissionManager.objectiveBar; }
    // Event 0's condition j of the given type, so that the bar finds the
    // condition behind slot j.
    void conditionType(int32_t j, int32_t type) {
        gMissionManager.events[0].conditions[j].type = static_cast<uint16_t>(type);
    }
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) bar().layout();
    }
};

TEST_F(ObjectiveBarTest, ACountdownKeepsTheLargestValueSeenAsItsMaximum) {
    const int32_t given[] = {200, 150, 250};
    const int32_t maxima[] = {200, 200, 250};
    const int32_t values[] = {0, 50, 0};
    for (int32_t k = 0; k < 3; ++k) {
        bar().setSlot(0, 2, 5, given[k], -1, 0, 0, 0, 1);
        EXPECT_EQ(bar().slots[2].maximum, maxima[k]) << k;
        EXPECT_EQ(bar().slots[2].value, values[k]) << k;
    }
    // A value above the target shows as the target.
    bar().setSlot(0, 3, 5, 130, 100, 0, 0, 0, 1);
    EXPECT_EQ(bar().slots[3].value, 100);
}

TEST_F(ObjectiveBarTest, ProgressFlashesAndSoundsByTheConditionType) {
    struct Case {
        int32_t type;
        int32_t from;
        int32_t to;
        int32_t target;
        int32_t silent;
        bool flash;
        bool sound;
    };
    const Case cases[] = {
        {2, 95, 99, 100, 0, true, false},   // goods: no tenth crossed
        {19, 85, 95, 100, 0, true, true},   // goods: a tenth crossed
        {3, 1, 2, 5, 0, true, true},        // goods below ten: every step sounds
        {13, 95, 99, 100, 0, true, true},
        {44, 1, 2, 100, 0, true, true},
        {15, 95, 99, 100, 0, false, false},  // only a tenth counts
        {42, 85, 95, 100, 0, true, true},
        {1, 10, 90, 100, 0, false, false},   // no progress shown at all
        {13, 95, 99, 100, 1, false, false},  // silent
        {13, 99, 95, 100, 0, false, false},  // falling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " from " + std::to_string(c.from));
        bar().clear();
        conditionType(1, c.type);
        bar().setSlot(0, 1, 4, c.from, c.target, 0, 0, 0, 1);
        support::CallLog log;
        bar().setSlot(0, 1, 4, c.to, c.target, 0, 0, c.silent, 1);
        EXPECT_EQ(bar().slots[1].state == OBJECTIVE_FLASH, c.flash);
        EXPECT_EQ(log.count("ObjectiveBar::effect(140)"), c.sound ? 1 : 0);
        EXPECT_EQ(bar().slots[1].previousValue, c.from);
    }
    // The time limits have no condition behind them.
    bar().clear();
    bar().setSlot(-1, 0, 35, 10, 100, 0, 0, 0, 1000);
    bar().setSlot(-1, 0, 35, 50, 100, 0, 0, 0, 1000);
    EXPECT_EQ(bar().slots[0].state, OBJECTIVE_SHOWN);
}

TEST_F(ObjectiveBarTest, ACompletedIconFlashesWaitsSpeaksOnceHidesAndComesBack) {
    conditionType(0, 2);
    bar().setSlot(0, 0, 7, 20, 100, 0, 0, 0, 1);
    ticks(1);
    EXPECT_EQ(bar().busy(), 1);
    support::CallLog log;
    bar().setSlot(0, 0, 7, 100, 100, 1, 0, 0, 1);
    const ObjectiveSlot& s = bar().slots[0];
    EXPECT_EQ(s.state, OBJECTIVE_FLASH);
    EXPECT_EQ(log.count("ObjectiveBar::effect(142)"), 1);
    // The flash lasts 16 ticks, then the completion waits for the full ring.
    ticks(15);
    EXPECT_EQ(s.state, OBJECTIVE_FLASH);
    ticks(1);
    EXPECT_EQ(s.state, OBJECTIVE_COMPLETING);
    int32_t n = 0;
    while (s.shownAngle < 180 && n < 400) {
        ticks(1);
        ++n;
        bar().setSlot(0, 0, 7, 100, 100, 1, 0, 0, 1);
    }
    ASSERT_EQ(s.shownAngle, 180);
    // The tick the ring fills says the phrase and starts the countdown;
    // below -120 the icon's sound plays and the sparkle runs 62 more ticks.
    EXPECT_EQ(log.count("ObjectiveBar::phrase(333)"), 1);
    EXPECT_EQ(s.timer, -2);
    ticks(118);
    EXPECT_EQ(log.count("ObjectiveBar::effect(143)"), 0);
    ticks(1);
    EXPECT_EQ(log.count("ObjectiveBar::effect(143)"), 1);
    EXPECT_EQ(s.timer, 0);
    ticks(62);
    EXPECT_EQ(s.state, OBJECTIVE_COMPLETING);
    EXPECT_EQ(bar().busy(), 1);
    ticks(1);
    EXPECT_EQ(s.state, OBJECTIVE_HIDDEN);
    EXPECT_EQ(s.drawnX, -1);
    ticks(1);
    EXPECT_EQ(bar().busy(), 0);
    EXPECT_EQ(log.count("ObjectiveBar::phrase(333)"), 1);
    // Lost again: shown again, back to state 0 once nothing moves.
    bar().setSlot(0, 0, 7, 60, 100, 0, 0, 0, 1);
    EXPECT_EQ(s.state, OBJECTIVE_SHOWN_AGAIN);
    ticks(1);  // jumps back to its place
    EXPECT_EQ(bar().busy(), 1);
    ticks(8);
    EXPECT_EQ(s.state, OBJECTIVE_SHOWN_AGAIN);
    ticks(1);
    EXPECT_EQ(s.state, OBJECTIVE_SHOWN);
}

TEST_F(ObjectiveBarTest, ALatchedSlotAlreadyFullCompletesAndDoesNotHoldTheBar) {
    conditionType(0, 1);
    bar().setSlot(0, 0, 3, 5, 5, 0, 1, 0, 1);
    ticks(1);
    EXPECT_EQ(bar().setSlot(0, 0, 3, 2, 5, 0, 1, 0, 1), 1);
    EXPECT_EQ(bar().slots[0].done, 1);
    EXPECT_EQ(bar().slots[0].value, 5);
    EXPECT_EQ(bar().slots[0].state, OBJECTIVE_FLASH);
    ticks(600);
    EXPECT_EQ(bar().slots[0].state, OBJECTIVE_HIDDEN);
    EXPECT_EQ(bar().busy(), 0);
    // Created done, a slot is hidden at once.
    bar().setSlot(0, 4, 3, 5, 5, 1, 0, 0, 1);
    EXPECT_EQ(bar().slots[4].state, OBJECTIVE_HIDDEN);
}

TEST_F(ObjectiveBarTest, BusyIgnoresTheDeadlineAndPlacesFollowPriority) {
    bar().setSlot(-1, OBJECTIVE_DEADLINE_SLOT, 34, 50, 100, 0, 0, 1, 2000);
    EXPECT_EQ(bar().busy(), 1);  // any new slot until the layout runs
    ticks(1);
    EXPECT_EQ(bar().busy(), 0);
    // Equal priorities keep slot order; smaller priorities go left.
    bar().setSlot(0, 3, 1, 0, 10, 0, 0, 0, 5);
    bar().setSlot(0, 1, 1, 0, 10, 0, 0, 0, 5);
    bar().setSlot(0, 2, 1, 0, 10, 0, 0, 0, 1);
    const int32_t order[] = {2, 1, 3, OBJECTIVE_DEADLINE_SLOT, -1};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(bar().sorted[k], order[k]) << k;
    ticks(1);
    EXPECT_EQ(bar().busy(), 1);
    EXPECT_EQ(bar().slots[2].drawnX, 0);
    EXPECT_EQ(bar().slots[1].drawnX, 70);
    EXPECT_EQ(bar().slots[3].drawnX, 140);
    // The deadline, placed before, slides 3 pixels a tick to its new place.
    EXPECT_EQ(bar().slots[OBJECTIVE_DEADLINE_SLOT].drawnX, 30 + 3);
    ticks(70);
    EXPECT_EQ(bar().slots[OBJECTIVE_DEADLINE_SLOT].drawnX, 210 + 30);
    // Slot 2 hidden: the others slide left, 3 pixels a tick.
    bar().slots[2].state = OBJECTIVE_HIDDEN;
    ticks(1);
    EXPECT_EQ(bar().slots[1].drawnX, 67);
    ticks(30);
    EXPECT_EQ(bar().slots[1].drawnX, 0);
    EXPECT_EQ(bar().slots[OBJECTIVE_DEADLINE_SLOT].drawnX, 140 + 30);
}

TEST_F(ObjectiveBarTest, EleventhIconAtTheOriginAndTheSecondRowOnlyInTheDrawing) {
    for (int32_t i = 0; i < 12; ++i) bar().setSlot(0, i, 1 + i, 0, 10, 0, 0, 0, i);
    ticks(1);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(bar().slots[i].drawnX, i == 10 ? 0 : 70 * i) << i;
    EXPECT_EQ(bar().slots[10].drawnX, 0);
    EXPECT_EQ(bar().slots[11].drawnX, -1);  // beyond the eleventh, not placed
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(bar().slots[i].drawnY, 0);
    struct Row {
        int32_t size;
        int32_t position;
        int32_t y;
    };
    const Row rows[] = {{3, 9, 0}, {2, 7, 0}, {2, 8, 26}, {1, 3, 0}, {1, 4, 26}, {1, 9, 26}, {1, 10, 0}};
    for (const Row& r : rows) EXPECT_EQ(objectiveRowOffsetY(r.size, r.position), r.y) << r.size << " " << r.position;
}

TEST_F(ObjectiveBarTest, TheSameCallsGiveTheSameBarOnEveryDisplaySize) {
    std::vector<std::vector<uint8_t>> images;
    for (uint32_t size : {1u, 2u, 3u}) {
        support::resetGame();
        gDisplay.displaySize = size;
        conditionType(0, 2);
        conditionType(1, 13);
        for (int32_t t = 0; t < 400; ++t) {
            for (int32_t j = 0; j < 9; ++j) {
                const int32_t v = t * (j + 1) / 4;
                bar().setSlot(0, j, 1 + j, v, 100, v >= 100 ? 1 : 0, 0, 0, 9 - j);
            }
            bar().setSlot(-1, OBJECTIVE_DEADLINE_SLOT, 34, 400 - t, 400, 0, 0, 1, 2000);
            bar().layout();
        }
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&bar());
        images.emplace_back(p, p + sizeof(ObjectiveBar));
    }
    EXPECT_EQ(images[0], images[1]);
    EXPECT_EQ(images[0], images[2]);
    gDisplay.displaySize = DISPLAY_800X600;
}

TEST_F(ObjectiveBarTest, AHostileImageIsCleared) {
    struct Case {
        const char* name;
        void (*spoil)(ObjectiveBar&);
    };
    const Case cases[] = {
        {"icon 38", [](ObjectiveBar& b) { b.slots[1].icon = 38; }},
        {"icon below 0", [](ObjectiveBar& b) { b.slots[1].icon = -1; }},
        {"state 5", [](ObjectiveBar& b) { b.slots[0].state = 5; }},
        {"event 50", [](ObjectiveBar& b) { b.slots[0].event = 50; }},
        {"event -3", [](ObjectiveBar& b) { b.slots[0].event = -3; }},
        {"sorted 20", [](ObjectiveBar& b) { b.sorted[2] = 20; }},
        {"sorted -2", [](ObjectiveBar& b) { b.sorted[2] = -2; }},
        {"a slot twice", [](ObjectiveBar& b) { b.sorted[1] = b.sorted[0]; }},
        {"busy 2", [](ObjectiveBar& b) { b.busyWord = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar().clear();
        bar().setSlot(0, 0, 37, 3, 10, 0, 0, 0, 1);
        bar().setSlot(-2, 10, 28, 3, 10, 0, 0, 1, 2);
        ObjectiveBar good = bar();
        EXPECT_TRUE(bar().checkLoaded());
        EXPECT_EQ(std::memcmp(&good, &bar(), sizeof good), 0);
        c.spoil(bar());
        EXPECT_FALSE(bar().checkLoaded());
        EXPECT_EQ(bar().slots[0].icon, 0);
        EXPECT_EQ(bar().sorted[0], -1);
        bar().layout();  // nothing left to index
        EXPECT_EQ(bar().busy(), 0);
    }
}

// The time-limit tooltip counts hours: 30 hours left read "1 day 6 hours",
// not "30 days", and each count takes its own singular or plural word.
TEST_F(ObjectiveBarTest, TheTimeLeftReadsInDaysAndHoursWithTheirOwnWords) {
    const int32_t sections[] = {248};
    const std::vector<uint8_t> table = support::buildNamedTextTable(sections, 160);
    ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
    struct Case {
        int32_t hours;
        const char* reads;
    };
    const Case cases[] = {
        {30, "1 248:56 6 248:137"},  {1, "1 248:57"},   {0, "0 248:137"},       {5, "5 248:137"},
        {48, "2 248:138"},           {49, "2 248:138 1 248:57"}, {-3, "0 248:137"},
    };
    for (const Case& c : cases) {
        char line[64];
        writeTimeLeft(c.hours, line, sizeof line);
        EXPECT_STREQ(line, c.reads) << c.hours << " hours";
    }
    // A line too short for the words is cut, never overrun.
    char tight[6];
    std::memset(tight, 'x', sizeof tight);
    writeTimeLeft(30, tight, 5);
    EXPECT_EQ(tight[4], '\0');
    EXPECT_EQ(tight[5], 'x');
}

}  // namespace
