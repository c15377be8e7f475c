// The per-tick pass over the people's needs: the shown needs, the rests,
// what activities do to needs, breakdowns, the growth of needs with time,
// the worst need's bubble and voice line; every 18 ticks before it, the
// drift of the rosters' relationships.
#include <algorithm>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/colonist_relations.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t NEED_MOST = 10000;
constexpr int32_t SHOWN_NEED_STEP = 50;
constexpr int32_t DRIFT_PERIOD = 18;
constexpr int32_t REST_LENGTH = 6000;
constexpr int32_t REST_LENGTH_HARD = 4000;
constexpr int32_t NEED_GROWTH = 200;
// The growth counters are 16-bit: an interval counts to 6 times itself.
constexpr int32_t LONGEST_INTERVAL = 5000;
constexpr int32_t MOOD_LOW = 2500;
constexpr int32_t NEED_BAD_LOW = 2500;
constexpr int32_t NEED_BAD_HIGH = 7500;
constexpr int32_t EMPHASIS_BONUS = 1250;

// Template words.
constexpr int32_t WORD_DETENTION_RELIEF = 163;
constexpr int32_t WORD_COUNSELLING_RELIEF = 164;
constexpr int32_t WORD_STRESS_INTERVAL = 169;
constexpr int32_t WORD_DIRTINESS_PULSE_LIMIT = 170;
constexpr int32_t WORD_TIREDNESS_INTERVAL = 171;
constexpr int32_t WORD_HUNGER_INTERVAL = 172;
constexpr int32_t WORD_SPENDING_CLASS = 173;
constexpr int32_t WORD_CONTENTMENT_BONUS = 175;
constexpr int32_t WORD_FUN_INTERVAL = 176;
constexpr int32_t WORD_BREAKDOWN_RATE = 177;

// Activities.
constexpr int32_t ACTIVITY_SEATED_TALKING = 82;
constexpr int32_t ACTIVITY_EATING = 77;
constexpr int32_t ACTIVITY_SLEEPING = 91;
constexpr int32_t ACTIVITY_MEDICAL_BAY = 191;
constexpr int32_t ACTIVITY_COUNSELLING = 201;
constexpr int32_t ACTIVITY_DETENTION = 206;
constexpr int32_t ACTIVITY_SHOWER = 321;
constexpr int32_t ACTIVITY_CASH_MACHINE = 326;
constexpr int32_t ACTIVITY_LEISURE_401 = 401;
constexpr int32_t ACTIVITY_MEETING = 10002;

constexpr int32_t LEISURE_DRAIN = 83;
// Damage causes: -2 never kills below 2,000 health; -3 kills silently.
constexpr int32_t CAUSE_NEVER_KILLS = -2;
constexpr int32_t CAUSE_SILENT = -3;

// Breakdowns.
constexpr int32_t BREAKDOWN_WARNING = 2000;
constexpr int32_t BREAKDOWN_FULL = 2400;
constexpr int32_t LINE_BREAKDOWN_NEAR = 78;
constexpr int32_t SOUND_BREAKDOWN = 144;
constexpr int32_t PHRASE_BREAKDOWN = 334;

constexpr int32_t BUBBLE_CONTENT = 19;
constexpr int32_t WORST_NEED_PERIOD = 400;
constexpr int32_t CONTENT_PERIOD = 4800;

int32_t restLength() { return gGameSession.tail.gameOptionWord18 != 0 ? REST_LENGTH_HARD : REST_LENGTH; }

// Lowers a need that a rest word guards: reaching 0 from above while no
// rest runs starts one.
template <class Need>
void lowerNeed(Need& need, int32_t amount, uint16_t& rest) {
    const int32_t before = need;
    need = static_cast<Need>(before - amount);
    if (before > 0 && before - amount <= 0 && rest == 0) rest = static_cast<uint16_t>(restLength());
}

// Counts a growth counter: true when it reached 6 times the interval, and
// it starts again. An interval of 0 (a character without cast values)
// never grows and is never divided by.
bool countToInterval(int16_t& ticks, int32_t interval) {
    if (interval <= 0) {
        ticks = 0;
        return false;
    }
    const int32_t limit = 6 * std::min(interval, LONGEST_INTERVAL);
    const int32_t counted = ticks + 1;
    if (counted < limit) {
        ticks = static_cast<int16_t>(counted);
        return false;
    }
    ticks = 0;
    return true;
}

bool isWarningExempt(const PeepRecord& p) {
    const PeepKindDef* def = p.kindDef();
    if (def != nullptr ? def->isTouristKind != 0 : p.isTourist()) return true;
    if (p.standingLikeParam > 0) return true;
    switch (p.activity) {
    case 76:
    case 77:
    case 91:
    case 191:
    case 297:
    case 298:
    case 321:
    case 10002: return true;
    default: return false;
    }
}

void easeShownNeeds(PeepRecord& p) {
    const int32_t values[8] = {p.happiness, p.cash, p.tiredness, p.dirtiness, p.fun, p.stress, p.health, p.hunger};
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t v = std::clamp(values[k], 0, NEED_MOST);
        const int32_t s = p.shownNeeds[k];
        int32_t shown = v;
        if (v > s + SHOWN_NEED_STEP) {
            shown = s + SHOWN_NEED_STEP;
        } else if (v < s - SHOWN_NEED_STEP) {
            shown = s - SHOWN_NEED_STEP;
        }
        p.shownNeeds[k] = static_cast<uint16_t>(shown);
    }
}

void countDownRests(PeepRecord& p) {
    for (uint16_t* rest : {&p.cashRest, &p.tirednessRest, &p.dirtinessRest, &p.funRest, &p.stressRest, &p.mealRest})
        if (*rest != 0) --*rest;
}

// What the activity the peep is in does to its needs, every 10 life ticks.
void applyActivityEffects(PeepRecord& p) {
    const bool operating = p.isOperatingPartObject();
    switch (p.activity) {
    case ACTIVITY_SLEEPING:
        if (operating) lowerNeed(p.tiredness, 150, p.tirednessRest);
        break;
    case ACTIVITY_MEDICAL_BAY:
        if (operating) p.health += 50;
        break;
    case ACTIVITY_COUNSELLING:
        if (operating) lowerNeed(p.stress, 9 * p.getTemplateParam(WORD_COUNSELLING_RELIEF), p.stressRest);
        break;
    case ACTIVITY_DETENTION:
        if (operating) lowerNeed(p.stress, 9 * p.getTemplateParam(WORD_DETENTION_RELIEF), p.stressRest);
        break;
    case ACTIVITY_SHOWER:
        if (operating) lowerNeed(p.dirtiness, 150, p.dirtinessRest);
        break;
    case ACTIVITY_MEETING:
        if (p.conditionFlag != 0) break;
        if (p.getRelationshipValue(p.meetingPartner) >= 0) {
            lowerNeed(p.stress, 1000, p.stressRest);
        } else {
            p.stress += 100;
            p.stressRest = 0;
        }
        break;
    case ACTIVITY_SEATED_TALKING:
        if (p.conversationPartner != 0) lowerNeed(p.stress, 500, p.stressRest);
        break;
    default: break;
    }
    if (p.disease == 1) p.takeDamage(4, CAUSE_NEVER_KILLS);
    if (p.disease == 2) p.takeDamage(4, CAUSE_SILENT);
}

// Every 10 life ticks: an unhappy colonist builds up to a breakdown; a
// happier one calms down.
void buildUpBreakdown(PeepRecord& p) {
    const int32_t rate = p.getTemplateParam(WORD_BREAKDOWN_RATE);
    if (p.happiness < MOOD_LOW) {
        if (gGameSession.breakdownHoldFlag != 0 || gGameMode.scriptedSequenceWord != 0) return;
        const int32_t before = p.breakdownLevel;
        int32_t level = before;
        if (gGameSession.tail.gameOptionWord18 != 0) level += rate;
        if (before < BREAKDOWN_WARNING && level >= BREAKDOWN_WARNING)
            gSpeechManager.sayPeepLine(p.slot, LINE_BREAKDOWN_NEAR, p.tileX, p.tileY);
        if (level >= BREAKDOWN_FULL) {
            level = BREAKDOWN_FULL;
            if (p.conditionFlag == 0) {
                gSoundEffectManager.playAt(p.tileX, p.tileY, SOUND_BREAKDOWN);
                gSpeechManager.queuePhraseAboutPeep(PHRASE_BREAKDOWN, p.slot);
                p.activityTimer = 0;
                p.stress = NEED_MOST;
                p.breakdownStep = 0;
                p.conditionFlag = 1;
            }
        }
        p.breakdownLevel = static_cast<int16_t>(level);
    } else if (p.conditionFlag == 0) {
        p.breakdownLevel = static_cast<int16_t>(std::max(0, p.breakdownLevel + 2 * rate - 30));
    }
}

// How much a dirtiness pulse adds at the owner's cleanliness count.
int32_t dirtinessStep(int32_t cleanliness) {
    static constexpr int32_t BANDS[10] = {190, 180, 160, 140, 120, 100, 80, 60, 40, 20};
    for (int32_t k = 0; k < 10; ++k)
        if (cleanliness > BANDS[k]) return 100 + 50 * k;
    return 600;
}

// Ticks between two spendings (over 6) by how far the owner's spending
// level lies above the colonist's spending class; 0 spends nothing.
int32_t spendInterval(const PeepRecord& p) {
    static constexpr int32_t INTERVALS[10] = {0, 10, 10, 20, 30, 60, 120, 200, 300, 400};
    const PlayerRecord* owner = gGameSession.player(p.owner);
    int32_t level = 0;
    if (owner != nullptr && gGameSession.spendingSwitch[p.owner] != 0) level = gGameSession.spendingLevel[p.owner];
    const int64_t d = std::min<int64_t>(static_cast<int64_t>(level) - p.getTemplateParam(WORD_SPENDING_CLASS), 2);
    // A level far below the class (the interface's or a file's word) reads
    // the table's first entry, not before it.
    return INTERVALS[std::clamp<int64_t>(d + 7, 0, 9)];
}

// The named colonists' needs grow with time.
void growNeeds(PeepRecord& p) {
    if (countToInterval(p.stressTicks, p.getTemplateParam(WORD_STRESS_INTERVAL)) && p.stressRest == 0)
        p.stress += NEED_GROWTH;

    const int32_t pulseLimit = p.getTemplateParam(WORD_DIRTINESS_PULSE_LIMIT);
    if (pulseLimit > 0) {
        p.dirtinessPulse = static_cast<int16_t>(std::min<int32_t>(p.dirtinessPulse + p.rubbish, INT16_MAX));
        if (p.dirtinessPulse >= pulseLimit) {
            const bool showering = p.activity == ACTIVITY_SHOWER && p.isOperatingPartObject();
            if (!showering && p.dirtinessRest == 0) {
                const PlayerRecord* owner = gGameSession.player(p.owner);
                const int32_t c = owner != nullptr ? owner->cleanliness : 0;
                p.dirtiness = static_cast<int16_t>(std::min(p.dirtiness + dirtinessStep(c), static_cast<int32_t>(INT16_MAX)));
            }
            p.dirtinessPulse = 0;
            p.rubbish = 0;
        }
    } else {
        p.dirtinessPulse = 0;
    }

    if (countToInterval(p.spendTicks, spendInterval(p))) {
        const bool atCashMachine = p.activity == ACTIVITY_CASH_MACHINE && p.isOperatingPartObject();
        if (!atCashMachine && p.cashRest == 0) p.cash -= NEED_GROWTH;
    }

    if (countToInterval(p.tirednessTicks, p.getTemplateParam(WORD_TIREDNESS_INTERVAL))) {
        const bool sleeping = p.activity == ACTIVITY_SLEEPING && p.isOperatingPartObject();
        if (!sleeping && p.tirednessRest == 0) p.tiredness += NEED_GROWTH;
    }
}

// Hunger and fun of everyone but the androids and the fribulans.
void growHungerAndFun(PeepRecord& p) {
    if (p.activity != ACTIVITY_EATING && countToInterval(p.hungerTicks, p.getTemplateParam(WORD_HUNGER_INTERVAL)) &&
        p.mealRest == 0)
        p.hunger += NEED_GROWTH;
    if (countToInterval(p.funTicks, p.getTemplateParam(WORD_FUN_INTERVAL)) && p.funRest == 0 &&
        p.standingLikeParam == 0)
        p.fun -= NEED_GROWTH;
}

// Every 100 life ticks a named colonist in a structure it likes has fun;
// one it dislikes loses some.
void haveFunInLikedStructure(PeepRecord& p) {
    const int32_t like = p.standingLikeParam;
    if (like <= 0) return;
    const int32_t liking = p.getTemplateParam(like);
    if (liking > 0) {
        const int32_t before = p.fun;
        p.fun += NEED_GROWTH * liking;
        if (before < NEED_MOST && p.fun >= NEED_MOST && p.funRest == 0) p.funRest = static_cast<uint16_t>(restLength());
        p.clampNeeds();
    } else if (liking < 0 && p.funRest == 0) {
        p.fun -= NEED_GROWTH;
        p.clampNeeds();
    }
}

enum WorstNeed : int32_t { NEED_NONE = -1, NEED_CASH, NEED_FUN, NEED_STRESS, NEED_HUNGER, NEED_TIREDNESS, NEED_DIRTINESS, NEED_HEALTH };

struct NeedWarning {
    int32_t emphasisWord;
    int32_t bubble;
    int32_t line;  // 0 none
};
// In the worst-need order: cash, fun, stress, hunger, tiredness, dirtiness, health.
constexpr NeedWarning NEED_WARNINGS[7] = {
    {86, 20, 0}, {80, 3, 72}, {81, 8, 77}, {82, 7, 74}, {83, 11, 75}, {84, 15, 76}, {85, 6, 73},
};

int32_t findWorstNeed(const PeepRecord& p) {
    const int32_t values[7] = {p.cash, p.fun, p.stress, p.hunger, p.tiredness, p.dirtiness, p.health};
    int32_t worst = NEED_NONE;
    int32_t lowest = NEED_MOST;
    for (int32_t k = 0; k < 7; ++k) {
        const int32_t v = values[k];
        const bool goodHigh = k == NEED_CASH || k == NEED_FUN || k == NEED_HEALTH;
        if (goodHigh ? v >= NEED_BAD_LOW : v <= NEED_BAD_HIGH) continue;
        int32_t candidate = goodHigh ? v : NEED_MOST - v;
        if (p.getTemplateParam(NEED_WARNINGS[k].emphasisWord) != 0) candidate -= EMPHASIS_BONUS;
        if (candidate < lowest) {
            lowest = candidate;
            worst = k;
        }
    }
    return worst;
}

// Whether what the peep needs is there already, so that it need not say so.
bool remedyExists(PeepRecord& p, int32_t need) {
    switch (need) {
    case NEED_FUN: return gStructureManager.hasLikedFacility(p.slot) != 0;
    case NEED_HUNGER: return gStructureManager.ownerHasFood(p.owner) != 0;
    case NEED_TIREDNESS:
        return p.headingToWork != 0 || gStructureManager.namesUnit(p.assignedStructure, p.assignedStructureSerial,
                                                                      p.slot, p.serial);
    case NEED_DIRTINESS: return gStructureManager.findNearestFreeShower(p.slot) != 0;
    case NEED_HEALTH: return gStructureManager.findReadyMedicalBay(p.owner) != 0;
    default: return false;
    }
}

void warnOfWorstNeed(PeepRecord& p, bool exempt) {
    const int32_t need = findWorstNeed(p);
    if (need != NEED_NONE) {
        if (exempt || p.lifeTicks % WORST_NEED_PERIOD != 0) return;
        const NeedWarning& w = NEED_WARNINGS[need];
        p.showBubble(w.bubble);
        if (need == NEED_TIREDNESS) p.showBubble(w.bubble);
        // What is heard is this machine's own: the chance is drawn from the
        // presentation generator, so no machine's random table moves for it.
        if (w.line == 0 || p.owner != gMultiplayerManager.localPlayer || gSpeechManager.isPeepSpeaking(p.slot) ||
            !p.isAvailable() || gPresentationRandom.next() % 5 != 0 || remedyExists(p, need))
            return;
        gSpeechManager.sayPeepLine(p.slot, w.line, p.tileX, p.tileY);
    } else if (!exempt && p.lifeTicks % CONTENT_PERIOD == 0 && p.getTemplateParam(WORD_CONTENTMENT_BONUS) > 0 &&
               p.hasCompanion != 0) {
        p.showBubble(BUBBLE_CONTENT);
    }
}

void updateNeeds(PeepRecord& p) {
    ++p.lifeTicks;
    easeShownNeeds(p);
    countDownRests(p);
    const bool exempt = isWarningExempt(p);
    if (p.affectionCastId >= 0) {
        --p.affectionTicks;
        if (p.affectionTicks <= 0) {
            p.affectionTicks = 0;
            p.affectionCastId = -1;
        }
    }
    // The mark of the leisure structure drains the peep only while it is
    // there; once it has left the mark goes.
    if (p.leisureMark != 0) {
        if (p.activity == ACTIVITY_LEISURE_401) {
            p.takeDamage(LEISURE_DRAIN, CAUSE_SILENT);
        } else {
            p.leisureMark = 0;
        }
    }
    if (p.lifeTicks % 10 == 0) {
        applyActivityEffects(p);
        buildUpBreakdown(p);
    }
    if (p.isNamedColonist()) growNeeds(p);
    if (!p.isAndroid() && !p.isFribulan()) growHungerAndFun(p);
    if (p.isNamedColonist() && p.lifeTicks % 100 == 0) haveFunInLikedStructure(p);
    warnOfWorstNeed(p, exempt);
    if (p.lifeTicks % 50 == 25) applyConversationEffect(p);
    p.clampNeeds();
}

}  // namespace

void PeepManager::updateColonistNeedsAndRelations() {
    if (gGameMode.gameTick % DRIFT_PERIOD == 0) driftRosterRelationships();
    const uint32_t bound = std::min<uint32_t>(peepSlotBound, PEEP_SLOTS);
    for (uint32_t s = 1; s < bound; ++s) {
        PeepRecord& p = peeps[s];
        if (p.state == PEEP_FREE || p.dead != 0 || p.kind < 1 || p.kind > COLONIST_NAME_SLOTS) continue;
        updateNeeds(p);
    }
}

void PeepManager::resetLocalColonistNeeds() { resetColonistNeedsOf(gMultiplayerManager.localPlayer); }

void PeepManager::resetColonistNeedsOf(int32_t player) {
    const PlayerRecord* roster = gGameSession.player(player);
    if (roster == nullptr) return;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        PeepRecord* p = peepInSlot(roster->roster[i]);
        if (p == nullptr || p->serial != roster->rosterSerials[i]) continue;
        p->health = 3000;
        p->hunger = 7000;
        p->stress = 7000;
        p->cash = 3000;
        p->dirtiness = 7000;
        p->tiredness = 7000;
        p->fun = 3000;
        // happiness, cash, tiredness, dirtiness, fun, stress, health, hunger
        const int32_t shown[7] = {p->cash, p->tiredness, p->dirtiness, p->fun, p->stress, p->health, p->hunger};
        for (int32_t k = 0; k < 7; ++k) p->shownNeeds[k + 1] = static_cast<uint16_t>(shown[k]);
        p->clampNeeds();
    }
}
