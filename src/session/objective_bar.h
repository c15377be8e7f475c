#pragma once
// The objective bar: the row of icons along the top of the game screen,
// one for each condition of the win event being shown and one for the
// mission's time limit. The event evaluator feeds it on every armed tick;
// the world tick lays it out once per tick and the frame loop draws it.
#include <cstdint>

// One icon of the bar: in use while its objective icon is above 0, with
// the value reached and the value aimed at.
struct ObjectiveSlot {
    int16_t inUse = 0;  // the objective icon, 0 an empty slot
    int32_t current = 0;
    int32_t target = 0;  // the maximum; in countdown form the largest value seen
    int16_t done = 0;
    int16_t event = 0;  // the live event; -1 the time limit, -2 the special deadline
    int16_t priority = 0;
    int16_t silent = 0;
};
constexpr int32_t OBJECTIVE_SLOTS = 20;
// Slots 0-9 follow conditions 0-9 of the win event; slot 0 also serves the
// survive-until time limit, slot 10 the deadline.
constexpr int32_t OBJECTIVE_TIME_LIMIT_SLOT = 0;
constexpr int32_t OBJECTIVE_DEADLINE_SLOT = 10;

class ObjectiveBar {
public:
    ObjectiveSlot slots[OBJECTIVE_SLOTS];
    // Set by the bar's draw while the mouse is over one of its icons.
    int32_t mouseOverIcon = 0;

    // A slot from an objective: the icon, the current value and the target
    // (below 0: a countdown whose maximum is the largest value seen), done,
    // whether it latches, whether it is silent, and its priority. 1 when a
    // latched slot has reached its target, so that its condition stays met.
    int32_t setSlot(int32_t event, int32_t slot, int32_t icon, int32_t current, int32_t target, int32_t done,
                    int32_t latch, int32_t silent, int32_t priority);
    // 1 while an icon other than the deadline's is shown: the win sequence
    // waits for it.
    int32_t busy() const;
    void draw(int32_t x, int32_t y);
    // Every in-game tick: the icons laid out from the objective slots.
    void layout();
    // Whether the mouse is over one of the shown objective icons; the world
    // draw then lets nothing on the map be picked.
    bool isMouseOverIcon();
    // Mission start: every slot empty.
    void clear();
};
