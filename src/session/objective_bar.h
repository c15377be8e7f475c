#pragma once
// The objective bar: the row of icons along the top of the game screen,
// one for each condition of the win event being shown and one for the
// mission's time limit. The event evaluator feeds it on every armed tick;
// the world tick lays it out once per tick and the frame loop draws it.
//
// The bar is simulation state (saved whole, read by the win sequence's
// busy test and by the colonists' talk), so its layout places the icons by
// one row on every machine; only the drawing adds the second row of the
// smaller display sizes.
#include <cstddef>
#include <cstdint>

enum ObjectiveSlotState : int16_t {
    OBJECTIVE_SHOWN = 0,
    OBJECTIVE_FLASH = 1,
    OBJECTIVE_COMPLETING = 2,
    OBJECTIVE_HIDDEN = 3,
    OBJECTIVE_SHOWN_AGAIN = 4,
};

// One icon of the bar, as saved.
struct ObjectiveSlot {
    int16_t icon = 0;   // the objective icon 1-37, 0 an empty slot
    int16_t state = 0;  // ObjectiveSlotState
    int32_t value = 0;  // not above the maximum
    int32_t shownAngle = 0;  // the ring, 0-180, one step a tick toward value
    int32_t previousValue = 0;
    int32_t maximum = 0;  // the target; in countdown form the largest value seen
    int32_t timer = 0;    // ticks in the state
    int16_t phraseSaid = 0;
    int16_t done = 0;
    int16_t drawnX = -1;  // -1 not placed
    int16_t event = 0;    // the live event; -1 the time limit, -2 the special deadline
    int16_t silentAtCreation = 0;
    int16_t drawnY = 0;
    int16_t priority = 0;  // smaller further left
    uint8_t spare[26] = {};
};
static_assert(sizeof(ObjectiveSlot) == 64);
static_assert(offsetof(ObjectiveSlot, value) == 4);
static_assert(offsetof(ObjectiveSlot, timer) == 20);
static_assert(offsetof(ObjectiveSlot, drawnX) == 28);
static_assert(offsetof(ObjectiveSlot, priority) == 36);

constexpr int32_t OBJECTIVE_SLOTS = 20;
// Slots 0-9 follow conditions 0-9 of the win event; slot 0 also serves the
// survive-until time limit, slot 10 the deadline.
constexpr int32_t OBJECTIVE_TIME_LIMIT_SLOT = 0;
constexpr int32_t OBJECTIVE_DEADLINE_SLOT = 10;
// At most this many icons are placed; the eleventh at the bar's origin.
constexpr int32_t OBJECTIVE_PLACED = 11;
constexpr int32_t OBJECTIVE_ICON_LAST = 37;
constexpr int32_t OBJECTIVE_ICON_SPACING = 70;
constexpr int32_t OBJECTIVE_DEADLINE_SHIFT = 30;
// The local effects of the bar.
constexpr int32_t OBJECTIVE_SOUND_PROGRESS = 140;
constexpr int32_t OBJECTIVE_SOUND_DONE = 142;
constexpr int32_t OBJECTIVE_SOUND_GONE = 143;
constexpr int32_t OBJECTIVE_PHRASE_DONE = 333;

class ObjectiveBar {
public:
    ObjectiveSlot slots[OBJECTIVE_SLOTS];
    // 1 while an icon other than the deadline's is shown: the win sequence
    // waits for it.
    int32_t busyWord = 0;
    // The non-empty slots by priority, -1 after the last.
    int32_t sorted[OBJECTIVE_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // A slot from an objective: the icon, the current value and the target
    // (below 0: a countdown whose maximum is the largest value seen), done,
    // whether it latches, whether it is silent, and its priority. 1 when a
    // latched slot has reached its target, so that its condition stays met.
    int32_t setSlot(int32_t event, int32_t slot, int32_t icon, int32_t current, int32_t target, int32_t done,
                    int32_t latch, int32_t silent, int32_t priority);
    int32_t setSlotLoud(int32_t event, int32_t slot, int32_t icon, int32_t current, int32_t target, int32_t done,
                        int32_t latch, int32_t priority) {
        return setSlot(event, slot, icon, current, target, done, latch, 0, priority);
    }
    int32_t setSlotSilent(int32_t event, int32_t slot, int32_t icon, int32_t current, int32_t target, int32_t done,
                          int32_t latch, int32_t priority) {
        return setSlot(event, slot, icon, current, target, done, latch, 1, priority);
    }
    int32_t busy() const { return busyWord; }
    void draw(int32_t x, int32_t y);
    // Every in-game tick: the icons placed, moved and animated.
    void layout();
    // Whether the mouse is over one of the shown objective icons; the world
    // draw then lets nothing on the map be picked.
    bool isMouseOverIcon();
    // Mission start: every slot empty.
    void clear();
    // After a load: a bar whose image could not have been saved is cleared.
    // true when it was kept.
    bool checkLoaded();

    // The row position (0-10) the layout gives each slot, -1 for none;
    // the draw recounts it to add the display size's second row.
    void positionsOf(int32_t (&position)[OBJECTIVE_SLOTS]) const;

private:
    void sortSlots();
};
static_assert(sizeof(ObjectiveBar) == 1364);

// Where the last draw put the bar's origin on the screen; the map's pick,
// which runs after the frame's draw, tests the mouse against it.
void setObjectiveBarOrigin(int32_t x, int32_t y);

// The hours left of a time-limit or deadline slot as the tooltip words
// them: "2 days 5 hours", "1 day 1 hour", "3 hours" (days only when there
// are any, hours only when there are any or no days); at most size - 1
// characters.
void writeTimeLeft(int32_t hoursLeft, char* out, size_t size);

// The second-row offset a display size (1-3) gives row position n.
int32_t objectiveRowOffsetY(int32_t displaySize, int32_t position);
