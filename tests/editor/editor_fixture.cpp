/*
 * Puts the game into a known state around each mission editor test and works the editor's layouts
 * without a mouse. The helpers walk a layout's control array up to OP_END and call the handlers
 * they find there directly. The dialog variants take the array from gMainDialogWindow, so a test
 * has to open a dialog first or they return false. Text checks rely on loadTexts, whose generated
 * strings show which entry was drawn.
 */
#include "editor_fixture.h"

#include <vector>

#include "app/definitions.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "session/falling_drops.h"
#include "session/mission_manager.h"
#include "support/game_reset.h"
#include "support/text_table_writer.h"
#include "ui/dialog_window.h"

void MissionEditorTest::SetUpTestSuite() { buildDefinitions(); }

void MissionEditorTest::SetUp() {
    support::resetGame();
    gMissionEditor.reset();
    loadTexts();
    // Every character without a glyph is 5 pixels wide.
    gTextDrawer.fonts[18].blankWidth = 5;
}

void MissionEditorTest::TearDown() {
    gMainDialogWindow.open(-1);
    gMissionEditor.reset();
    support::resetGame();
}

void MissionEditorTest::loadTexts() {
    support::TextSections sections;
    // The number in a string is its index: numbered("S", 3) gives S0, S1 and S2.
    auto numbered = [](const char* prefix, int32_t count) {
        std::vector<std::string> v;
        for (int32_t n = 0; n < count; ++n) v.push_back(prefix + std::to_string(n));
        return v;
    };
    sections[EDITOR_LABELS] = numbered("S", 130);
    // The types run from 0 to the last one inclusive, hence one string more than the highest type.
    sections[CONDITION_NAMES] = numbered("C", CONDITION_TYPE_LAST + 1);
    sections[ACTION_NAMES] = numbered("A", ACTION_TYPE_LAST + 1);
    sections[GOODS_NAMES] = numbered("G", 35);
    sections[SKILL_NAMES] = numbered("K", 20);
    sections[CAST_NAMES] = numbered("P", 21);
    sections[EDITOR_MENU_LABELS] = numbered("M", 30);
    sections[MAP_EDITOR_LABELS] = numbered("E", 80);
    sections[STRUCTURE_NAMES] = numbered("B", 200);
    // 58 strings make 57 the last index, and all but the two set below stay empty.
    std::vector<std::string> time(58, "");
    time[56] = "Day";
    time[57] = "Hour";
    sections[TIME_LABELS] = time;
    for (int32_t s : {236, 237}) sections[s] = numbered(s == 236 ? "F" : "D", 100);
    sections[MESSAGE_TEXT_SECTION] = {"none", "T1", "T2", "T3", "T4", "XXX", "T6"};
    const std::vector<uint8_t> table = support::buildTextTable(sections);
    gTextTable.loadFromBytes(table.data(), table.size());
}

// Clearing the whole array first leaves no event of an earlier call behind the new ones. The list
// has to fit into m.events.
void MissionEditorTest::setEvents(std::initializer_list<MissionEvent> events) {
    MissionManager& m = gMissionManager;
    std::memset(m.events, 0, sizeof m.events);
    uint32_t n = 0;
    for (const MissionEvent& e : events) m.events[n++] = e;
    m.eventCount = n;
}

bool MissionEditorTest::click(LayoutControl* controls, int32_t id) {
    bool found = false;
    for (LayoutControl* c = controls; c != nullptr && c->op != OP_END; ++c) {
        if (c->id != id || c->handler == nullptr || c->isScrollBar()) continue;
        // The flag is set before the call, so a handler that wants the walk to go on has to clear
        // it. The loop then tries the next control with the same id.
        gCurrentControl.stopWalk = 1;
        c->handler(id);
        found = true;
        // A label row lets the click go on, as the walk would.
        if (gCurrentControl.stopWalk != 0) return true;
    }
    // Reached with true when every handler that ran let the click go on, and with false when no
    // control matched.
    return found;
}

bool MissionEditorTest::clickDialog(int32_t id) {
    if (!gMainDialogWindow.isShowing() || gMainDialogWindow.shown.layout == nullptr) return false;
    return click(gMainDialogWindow.shown.layout->controls, id);
}

bool MissionEditorTest::slide(LayoutControl* controls, int32_t id, int32_t op, int32_t* value, int32_t* low,
                              int32_t* high) {
    for (LayoutControl* c = controls; c != nullptr && c->op != OP_END; ++c) {
        if (c->id != id || !c->isScrollBar() || c->valueHandler == nullptr) continue;
        // An unlikely start value makes it visible in low and high when the operation leaves the
        // range unset.
        int32_t minValue = -12345;
        int32_t maxValue = -12345;
        c->valueHandler(id, op, &minValue, &maxValue, value);
        if (low != nullptr) *low = minValue;
        if (high != nullptr) *high = maxValue;
        return true;
    }
    return false;
}

bool MissionEditorTest::slideDialog(int32_t id, int32_t op, int32_t* value, int32_t* low, int32_t* high) {
    if (!gMainDialogWindow.isShowing() || gMainDialogWindow.shown.layout == nullptr) return false;
    return slide(gMainDialogWindow.shown.layout->controls, id, op, value, low, high);
}

std::string MissionEditorTest::joined(const TextPieces& pieces) {
    std::string s;
    for (const TextPiece& p : pieces) {
        // A gap of whatever width becomes one space, so pieces "a" and "b" with a gap of 5 before
        // "b" join to "a b".
        if (p.gap > 0) s += ' ';
        s += p.text;
    }
    return s;
}

void MissionEditorTest::drawAll(LayoutControl* controls) {
    for (LayoutControl* c = controls; c != nullptr && c->op != OP_END; ++c) {
        // Each control goes through three states, and its value handler writes only to locals
        // here. Nothing is compared, so this only runs the drawing code.
        for (int32_t state : {0, 1, 2}) {
            gCurrentControl.state = state;
            if (c->draw != nullptr) c->draw(c->id);
            if (c->valueDraw != nullptr) c->valueDraw(c->id, 0, 0, 10, 0);
            int32_t low = 0, high = 0, value = 0;
            if (c->valueHandler != nullptr) c->valueHandler(c->id, 1, &low, &high, &value);
        }
    }
}
