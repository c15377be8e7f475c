#include "session/objective_bar.h"

int32_t ObjectiveBar::setSlot(int32_t event, int32_t slot, int32_t icon, int32_t current, int32_t target,
                              int32_t done, int32_t latch, int32_t silent, int32_t priority) {
    // TODO: the slot's states, ring angle, flashes, sounds and priority
    // order (the objectives issue). Until then only what the evaluator
    // relies on: the value and maximum, done, and the latch's report.
    if (slot < 0 || slot >= OBJECTIVE_SLOTS) return 0;
    ObjectiveSlot& s = slots[slot];
    int32_t value = 0;
    int32_t maximum = s.target;
    if (target >= 0) {
        value = current < target ? current : target;
        maximum = target;
    } else {
        if (current > maximum) maximum = current;
        value = maximum - current;
    }
    int32_t result = 0;
    const bool created = s.inUse == 0;
    if (created) {
        s.event = static_cast<int16_t>(event);
        s.silent = static_cast<int16_t>(silent);
    } else if (latch != 0 && s.current == s.target) {
        done = 1;
        result = 1;
        value = target;
    } else if (done != 0) {
        value = target;
    }
    s.inUse = static_cast<int16_t>(icon);
    s.priority = static_cast<int16_t>(priority);
    s.current = value;
    s.target = maximum;
    s.done = static_cast<int16_t>(done != 0 ? 1 : 0);
    return result;
}

int32_t ObjectiveBar::busy() const {
    // TODO: the busy word the layout keeps while icons finish their
    // completion animation (the objectives issue); until then a shown icon
    // other than the deadline's keeps the bar busy until it is done.
    for (int32_t i = 0; i < OBJECTIVE_SLOTS; ++i)
        if (i != OBJECTIVE_DEADLINE_SLOT && slots[i].inUse > 0 && slots[i].done == 0) return 1;
    return 0;
}

void ObjectiveBar::layout() {
    // TODO: the icons from the objective slots (the objectives issue).
}

void ObjectiveBar::draw(int32_t, int32_t) {
    // TODO: objective icons.
}

bool ObjectiveBar::isMouseOverIcon() {
    // TODO: the objective icons and their boxes, which the bar's draw
    // measures against the mouse.
    return mouseOverIcon != 0;
}

void ObjectiveBar::clear() { *this = ObjectiveBar{}; }
