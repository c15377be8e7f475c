// The objective list of the briefing, the win screen and the bridge's
// pages: a line for each condition of the mission's win events, with its
// subject, its target and a tick box. It only draws: the tests it makes of
// the conditions leave every simulation record as it was.
#include <cstdio>

#include "app/game_mode.h"
#include "gfx/gfx_manager.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "session/event_conditions.h"
#include "session/game_session.h"
#include "session/mission_manager.h"

namespace {

constexpr int32_t SET_TICK_BOXES = 493;
constexpr int32_t TICK_MET = 3;
constexpr int32_t TICK_NOT_MET = 1;
constexpr int32_t WIN_SCREEN_STATE = 104;

struct ListLook {
    int32_t font;
    int32_t lineHeight;
    int32_t valueColumn;
    int32_t tickRaise;
};
constexpr ListLook LOOK = {18, 30, 386, 0};
// The game screen's pages are smaller.
constexpr ListLook LOOK_IN_GAME = {19, 27, 316, 2};

// A string the mission's data numbers: a number no string has draws nothing.
const char* missionString(int32_t section, int32_t n) { return n >= 0 ? gTextDrawer.getString(section, n) : ""; }

bool takesNoLine(int32_t type) {
    return type == CONDITION_EMPTY || type == CONDITION_NO_BRIDGE || type == CONDITION_NO_COLONISTS ||
           type == CONDITION_MISSION_FLAGS;
}

bool isGoodsType(int32_t type) {
    return (type >= CONDITION_STOCK_1 && type <= CONDITION_RIVAL_STOCK_4) ||
           (type >= CONDITION_TRADED_1 && type <= CONDITION_TRADED_4) || type == CONDITION_STOCK_BELOW;
}

const char* titleOf(int32_t type) {
    switch (type) {
    case CONDITION_ALWAYS: return gTextDrawer.getString(235, 36);
    case CONDITION_LITTER_CLEARED: return gTextDrawer.getString(49, 17);
    case CONDITION_VEGETATION_CLEARED: return gTextDrawer.getString(49, 18);
    default: return missionString(233, type);
    }
}

// The condition's target as the value column shows it; false for a
// condition without one.
bool targetText(const EventCondition& c, char* out, size_t size) {
    switch (c.type) {
    case CONDITION_TRAINED_COLONISTS: {
        const int32_t level = c.third();
        if (level == 1) std::snprintf(out, size, "%d x %s", static_cast<int>(c.second), gTextDrawer.getString(235, 87));
        else
            std::snprintf(out, size, "%d x %d %s", static_cast<int>(c.second), static_cast<int>(level - 1),
                          gTextDrawer.getString(235, 83));
        return true;
    }
    case CONDITION_ROSTER_MOOD: std::snprintf(out, size, "%d %%", static_cast<int>(c.third())); return true;
    case CONDITION_STRUCTURE_STATISTIC:
    case CONDITION_CREDITS:
    case CONDITION_DAMAGE_EVENTS:
    case CONDITION_TOURISTS:
    case CONDITION_COLONIST_DEATHS:
    case CONDITION_COLONIST_COUNTER:
    case CONDITION_SETTLEMENT_RATING:
    case CONDITION_ARMED_SILOS:
    case CONDITION_POWER_RESERVE: std::snprintf(out, size, "%d", static_cast<int>(c.first)); return true;
    default:
        if (!isGoodsType(c.type)) return false;
        std::snprintf(out, size, "%d", static_cast<int>(c.second));
        return true;
    }
}

// Whether the list shows the condition met: its bar slot is done, or its
// test holds now. The test is the evaluator's, which may note a finding in
// the mission player's record; the list puts that back, as a draw must.
bool shownMet(int32_t event, int32_t j) {
    MissionManager& m = gMissionManager;
    const EventCondition& c = m.events[event].conditions[j];
    if (c.type == CONDITION_ALWAYS) return gGameMode.state == WIN_SCREEN_STATE;
    const ObjectiveSlot& slot = m.objectiveBar.slots[j];
    if (slot.event == event && slot.icon != 0 && slot.done != 0) return true;
    PlayerRecord& p = gGameSession.players[MISSION_PLAYER];
    const int16_t keptFlag = p.missionCharactersFlag;
    const bool met = testEventCondition(event, j, false);
    p.missionCharactersFlag = keptFlag;
    return met;
}

}  // namespace

int32_t MissionManager::drawObjectiveList(int32_t x, int32_t y, int32_t level, int32_t compact) {
    const ListLook& look = gGameMode.state == 14 ? LOOK_IN_GAME : LOOK;
    const uint32_t colour = rgbWord(255, 255, 255);
    auto text = [&](const char* s, int32_t tx, int32_t ty) {
        if (s != nullptr && s[0] != 0) gTextDrawer.drawString(s, tx, ty, 0, colour, look.font, 0, level);
    };
    if (compact == 0) {
        text(gTextDrawer.getString(235, 126), x, y);
        y += 60;
    }
    const int32_t listed = objectivesListed <= MISSION_EVENTS ? static_cast<int32_t>(objectivesListed) : 0;
    for (int32_t n = 0; n < listed; ++n) {
        const int32_t e = objectiveEvents[n];
        if (e < 0 || e >= MISSION_EVENTS) continue;
        for (int32_t j = 0; j < EVENT_CONDITIONS; ++j) {
            const EventCondition& c = events[e].conditions[j];
            if (takesNoLine(c.type)) continue;
            text(titleOf(c.type), x + 30, y);
            char target[96];
            if (compact == 0 && targetText(c, target, sizeof target)) text(target, x + look.valueColumn, y);
            const int32_t tick = shownMet(e, j) ? TICK_MET : TICK_NOT_MET;
            const int32_t tickY = y - 4 - look.tickRaise;
            if (level == 0) drawSpriteEntry(SET_TICK_BOXES, tick, x, tickY);
            else gGfxManager.drawSpriteTranslucent(SET_TICK_BOXES, tick, x, tickY, level);
            y += look.lineHeight;
            // The subject, a line each below the title.
            if (isGoodsType(c.type)) {
                text(missionString(246, c.first), x + 36, y);
                y += look.lineHeight;
            } else if (c.type == CONDITION_TRAINED_COLONISTS) {
                text(missionString(242, c.first < 0 ? -1 : c.first + 1), x + 36, y);
                y += look.lineHeight;
            } else if (c.type == CONDITION_CAST_TOGETHER) {
                for (int32_t cast = 1; cast <= CONDITION_CAST_FLAGS; ++cast) {
                    if (c.castFlag(cast) == 0) continue;
                    text(gTextDrawer.getString(231, cast), x + 36, y);
                    y += look.lineHeight;
                }
            } else if (c.type == CONDITION_CAST_PAIR) {
                char pair[160];
                std::snprintf(pair, sizeof pair, "%s & %s", missionString(231, c.first),
                              missionString(231, c.second));
                text(pair, x + 36, y);
                y += look.lineHeight;
            }
        }
    }
    return y;
}
