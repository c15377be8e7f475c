#include "session/objective_bar.h"

#include "app/call_trace.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "session/mission_manager.h"

namespace {

// How a condition's progress shows on its icon.
enum ProgressRule { PROGRESS_NONE, PROGRESS_GOODS, PROGRESS_ALWAYS, PROGRESS_TENTHS };

ProgressRule progressRuleOf(int32_t type) {
    if ((type >= 2 && type <= 5) || (type >= 18 && type <= 21)) return PROGRESS_GOODS;
    if (type == 13 || type == 14 || type == 17 || type == 23 || type == 25 || (type >= 27 && type <= 39) ||
        type == 44)
        return PROGRESS_ALWAYS;
    if (type == 15 || type == 16 || type == 24 || type == 40 || type == 42) return PROGRESS_TENTHS;
    return PROGRESS_NONE;
}

// The condition type behind a slot; 0 for the time limits.
int32_t conditionTypeOf(int32_t event, int32_t slot) {
    if (event < 0 || event >= MISSION_EVENTS || slot < 0 || slot >= EVENT_CONDITIONS) return 0;
    return gMissionManager.events[event].conditions[slot].type;
}

// The bar's sounds and phrase are local effects: nothing in the simulation
// reads whether they played.
void playEffect(int32_t effect) {
    app::traceCall("ObjectiveBar::effect", effect);
    gSoundEffectManager.play(effect);
}

void sayPhrase(int32_t phrase) {
    app::traceCall("ObjectiveBar::phrase", phrase);
    gSpeechManager.sayNow(phrase);
}

int32_t angleFor(const ObjectiveSlot& s) {
    if (s.maximum <= 0) return 0;
    int64_t a = static_cast<int64_t>(s.value) * 180 / s.maximum;
    if (a < 0) a = 0;
    if (a > 180) a = 180;
    return static_cast<int32_t>(a);
}

int16_t stepToward(int16_t from, int32_t to, int32_t step) {
    if (from < to) return static_cast<int16_t>(from + step < to ? from + step : to);
    if (from > to) return static_cast<int16_t>(from - step > to ? from - step : to);
    return from;
}

void startFlash(ObjectiveSlot& s) {
    s.state = OBJECTIVE_FLASH;
    s.timer = -1;
}

}  // namespace

int32_t ObjectiveBar::setSlot(int32_t event, int32_t slot, int32_t icon, int32_t current, int32_t target,
                              int32_t done, int32_t latch, int32_t silent, int32_t priority) {
    if (slot < 0 || slot >= OBJECTIVE_SLOTS) return 0;
    ObjectiveSlot& s = slots[slot];
    int32_t value = 0;
    int32_t maximum = s.maximum;
    if (target >= 0) {
        value = current < target ? current : target;
        maximum = target;
    } else {
        if (current > maximum) maximum = current;
        value = maximum - current;
    }
    const bool created = s.icon == 0;
    s.icon = static_cast<int16_t>(icon);
    s.priority = static_cast<int16_t>(priority);
    if (created) {
        s.event = static_cast<int16_t>(event);
        s.state = done != 0 ? OBJECTIVE_HIDDEN : OBJECTIVE_SHOWN;
        s.value = value;
        s.previousValue = value;
        s.maximum = maximum;
        s.shownAngle = angleFor(s);
        s.timer = 0;
        s.phraseSaid = 0;
        s.done = static_cast<int16_t>(done != 0 ? 1 : 0);
        s.drawnX = -1;
        s.drawnY = 0;
        s.silentAtCreation = static_cast<int16_t>(silent);
        sortSlots();
        busyWord = 1;
        return 0;
    }
    int32_t result = 0;
    // A done slot shows its full ring; a countdown's target is below 0, so
    // its full value is the maximum seen.
    const int32_t full = target >= 0 ? target : maximum;
    if (latch != 0 && s.value == s.maximum) {
        done = 1;
        result = 1;
        value = full;
    } else if (done != 0) {
        value = full;
    }
    const int32_t old = s.value;
    const bool wasDone = s.done != 0;
    s.previousValue = old;
    s.value = value;
    s.maximum = maximum;
    if (silent == 0 && s.state == OBJECTIVE_SHOWN) {
        if (done != 0 && (value > old || !wasDone)) {
            // Also when the value was already full: a slot done in state 0
            // would otherwise never be hidden and the bar would stay busy.
            startFlash(s);
            playEffect(OBJECTIVE_SOUND_DONE);
        } else if (value > old && done == 0) {
            const bool tenth = target >= 10 && static_cast<int64_t>(old) * 10 / target !=
                                                   static_cast<int64_t>(value) * 10 / target;
            switch (progressRuleOf(conditionTypeOf(s.event, slot))) {
            case PROGRESS_GOODS:
                startFlash(s);
                if (target < 10 || tenth) playEffect(OBJECTIVE_SOUND_PROGRESS);
                break;
            case PROGRESS_ALWAYS:
                startFlash(s);
                playEffect(OBJECTIVE_SOUND_PROGRESS);
                break;
            case PROGRESS_TENTHS:
                if (tenth) {
                    startFlash(s);
                    playEffect(OBJECTIVE_SOUND_PROGRESS);
                }
                break;
            case PROGRESS_NONE: break;
            }
        }
    }
    s.done = static_cast<int16_t>(done != 0 ? 1 : 0);
    if (done == 0 && s.state == OBJECTIVE_HIDDEN) {
        s.state = OBJECTIVE_SHOWN_AGAIN;
        s.timer = -1;
    }
    return result;
}

void ObjectiveBar::sortSlots() {
    int32_t n = 0;
    for (int32_t i = 0; i < OBJECTIVE_SLOTS; ++i)
        if (slots[i].icon != 0) sorted[n++] = i;
    for (int32_t i = n; i < OBJECTIVE_SLOTS; ++i) sorted[i] = -1;
    // Stable: equal priorities keep slot order.
    for (int32_t pass = 0; pass + 1 < n; ++pass)
        for (int32_t j = 0; j + 1 < n - pass; ++j)
            if (slots[sorted[j]].priority > slots[sorted[j + 1]].priority) {
                const int32_t t = sorted[j];
                sorted[j] = sorted[j + 1];
                sorted[j + 1] = t;
            }
}

void ObjectiveBar::positionsOf(int32_t (&position)[OBJECTIVE_SLOTS]) const {
    for (int32_t& p : position) p = -1;
    int32_t n = 0;
    for (int32_t k = 0; k < OBJECTIVE_PLACED; ++k) {
        const int32_t i = sorted[k];
        if (i < 0 || i >= OBJECTIVE_SLOTS || slots[i].icon == 0) continue;
        if (slots[i].state == OBJECTIVE_HIDDEN) continue;
        position[i] = n++;
    }
}

void ObjectiveBar::layout() {
    busyWord = 0;
    int32_t position[OBJECTIVE_SLOTS];
    positionsOf(position);
    bool moved = false;
    for (int32_t k = 0; k < OBJECTIVE_PLACED; ++k) {
        const int32_t i = sorted[k];
        if (i < 0 || i >= OBJECTIVE_SLOTS || slots[i].icon == 0) continue;
        ObjectiveSlot& s = slots[i];
        const int32_t n = position[i];
        if (n >= 0) {
            if (i != OBJECTIVE_DEADLINE_SLOT) busyWord = 1;
            // One row on every machine: the second row of the smaller
            // display sizes is the drawing's.
            int32_t x = n < OBJECTIVE_PLACED - 1 ? n * OBJECTIVE_ICON_SPACING : 0;
            if (i == OBJECTIVE_DEADLINE_SLOT && n < OBJECTIVE_PLACED - 1) x += OBJECTIVE_DEADLINE_SHIFT;
            const int32_t y = 0;
            if (s.drawnX < 0) {
                s.drawnX = static_cast<int16_t>(x);
                s.drawnY = static_cast<int16_t>(y);
                moved = true;
            } else if (s.drawnX != x || s.drawnY != y) {
                s.drawnX = stepToward(s.drawnX, x, 3);
                s.drawnY = stepToward(s.drawnY, y, 3);
                moved = true;
            }
        }
        const int32_t aim = angleFor(s);
        if (s.shownAngle < aim) ++s.shownAngle;
        else if (s.shownAngle > aim) --s.shownAngle;
        switch (s.state) {
        case OBJECTIVE_FLASH:
            if (++s.timer > 14) {
                s.state = s.done != 0 ? OBJECTIVE_COMPLETING : OBJECTIVE_SHOWN;
                s.timer = -1;
            }
            break;
        case OBJECTIVE_COMPLETING:
            if (s.timer < 0) {
                if (s.done == 0) {
                    s.state = OBJECTIVE_SHOWN;
                    break;
                }
                if (s.shownAngle < 180) break;
                if (s.phraseSaid == 0) {
                    sayPhrase(OBJECTIVE_PHRASE_DONE);
                    s.phraseSaid = 1;
                }
                if (--s.timer < -120) {
                    playEffect(OBJECTIVE_SOUND_GONE);
                    s.timer = 0;
                }
            } else if (++s.timer > 62) {
                s.state = OBJECTIVE_HIDDEN;
                s.drawnX = -1;
            }
            break;
        default: break;
        }
    }
    if (!moved) {
        for (int32_t i = 0; i <= OBJECTIVE_DEADLINE_SLOT; ++i) {
            ObjectiveSlot& s = slots[i];
            if (s.state != OBJECTIVE_SHOWN_AGAIN) continue;
            if (++s.timer >= 8) {
                s.state = OBJECTIVE_SHOWN;
                s.timer = 0;
            }
        }
    }
}

void ObjectiveBar::clear() { *this = ObjectiveBar{}; }

bool ObjectiveBar::checkLoaded() {
    bool ok = busyWord == 0 || busyWord == 1;
    bool seen[OBJECTIVE_SLOTS] = {};
    for (int32_t k = 0; ok && k < OBJECTIVE_SLOTS; ++k) {
        const int32_t i = sorted[k];
        if (i == -1) continue;
        if (i < 0 || i >= OBJECTIVE_SLOTS || seen[i]) ok = false;
        else seen[i] = true;
    }
    for (int32_t i = 0; ok && i < OBJECTIVE_SLOTS; ++i) {
        const ObjectiveSlot& s = slots[i];
        if (s.icon < 0 || s.icon > OBJECTIVE_ICON_LAST || s.state < OBJECTIVE_SHOWN ||
            s.state > OBJECTIVE_SHOWN_AGAIN || s.event < -2 || s.event >= MISSION_EVENTS)
            ok = false;
    }
    if (!ok) clear();
    return ok;
}

int32_t objectiveRowOffsetY(int32_t displaySize, int32_t position) {
    switch (displaySize) {
    case 3: return 0;
    case 2: return position >= 8 && position <= 9 ? 26 : 0;
    default: return position >= 4 && position <= 9 ? 26 : 0;
    }
}
