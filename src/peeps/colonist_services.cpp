// The use of services and leisure structures: the way into a part, how
// long a use lasts and what it gives and takes, the wear it leaves; eating,
// drinking, sleeping, the tourists' stays, gardens, golf and the seats of
// the social areas.
#include <cstdlib>
#include <iterator>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "gfx/anim_object.h"
#include "peeps/activity_codes.h"
#include "peeps/colonist_use_helpers.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t FULL_NEED = 10000;
constexpr int32_t USE_TIMER = 800;
constexpr int32_t HAPPY_USE_TICKS = 400;
// Fade level from which a peep counts as out of sight. The entry into a single-step use and into
// sleep keeps asking for the fade-out until this level is reached.
constexpr int32_t INVISIBLE = 32;
constexpr int32_t STANDING_HEIGHT = 8;
constexpr int32_t MESS_HALL = 44;
constexpr int32_t RESTAURANT = 46;
constexpr int32_t BRASSERIE = 48;
constexpr int32_t ANDROID_SHORT_CIRCUIT = 405;
constexpr int32_t GOODS_MEDICINE = 17;
constexpr int32_t CHARGED = 1000;
constexpr int32_t IMMUNE = 9600;
constexpr int32_t PHRASE_CURED = 356;
constexpr int32_t TEMPLATE_EXPECTED_PAY = 173;
constexpr int32_t TEMPLATE_SHOWER_SUIT = 9;
constexpr int32_t GARDEN_SPOTS = 52;
constexpr int32_t GOLF_BALL_FLY = 62;
constexpr int32_t GOLF_MARKER_FLY = 64;
// Values of the ball fly's activity: runGolf writes BALL_HIT itself and reads the other three to
// see how a shot came out.
constexpr int32_t BALL_LANDED = 5;
constexpr int32_t BALL_HIT = 6;
constexpr int32_t BALL_STOPPED = 9;
constexpr int32_t BALL_HOLED = 100;
constexpr int32_t ORDER_NEXT_TEE = 54;

// What a single-step use does.
enum UseRule : uint16_t {
    RULE_LEISURE = 1,       // ends by the leisure rule
    RULE_WEAR = 2,          // wears the structure on leaving
    RULE_INVISIBLE = 4,     // stays out of sight inside
    RULE_RESTART = 8,       // the action restarts on entering
    RULE_PLACE_40 = 16,     // placed inside at tile x 8 + (40, 40)
    RULE_PLACE_TILE = 32,   // placed inside at tile x 8
    RULE_WEAR_ON_ENTRY = 64,
};

// One single-step use. On entry the action is set, the sound played unless it is 0, and the timer
// loaded; the rules then steer placing, wear and leaving. The action is only a default, as
// useActionFor replaces it for 267, 62, 71 and 321.
struct UseRow {
    int16_t code;
    int16_t action;
    int16_t sound;
    int16_t timer;
    uint16_t rules;
};

constexpr uint16_t LW = RULE_LEISURE | RULE_WEAR;

// A code without a row makes runSingleStepUse return with nothing changed, so the peep would stay
// in that activity. A new single-step code therefore needs its row here.
constexpr UseRow USES[] = {
    {131, 12, 62, USE_TIMER, LW},
    {141, 0, 0, USE_TIMER, LW | RULE_INVISIBLE | RULE_PLACE_40},
    {166, 67, 0, USE_TIMER, LW},
    {171, 62, 52, USE_TIMER, LW},
    {267, 56, 0, USE_TIMER, LW},
    {361, 57, 0, USE_TIMER, LW},
    {366, 8, 0, USE_TIMER, LW},
    {371, 85, 0, USE_TIMER, LW},
    {381, 77, 0, USE_TIMER, LW},
    {401, 10, 0, USE_TIMER, RULE_PLACE_40},
    {71, 0, 0, USE_TIMER, LW},
    {191, 69, 0, 8000, 0},
    {201, 29, 0, USE_TIMER, RULE_WEAR},
    {206, 28, 0, 1000, RULE_WEAR | RULE_PLACE_TILE},
    {321, 75, 64, 500, RULE_WEAR | RULE_PLACE_TILE},
    {326, 77, 50, USE_TIMER, RULE_RESTART | RULE_WEAR_ON_ENTRY},
    // The second steps of the two-step uses.
    {62, 24, 56, USE_TIMER, LW},
    {147, 30, 63, USE_TIMER, LW | RULE_PLACE_TILE},
    {157, 34, 0, USE_TIMER, LW | RULE_PLACE_TILE},
    {162, 81, 0, USE_TIMER, LW},
    {232, 52, 0, USE_TIMER, RULE_LEISURE},
};

const UseRow* useRowFor(int32_t code) {
    for (const UseRow& r : USES) {
        if (r.code == code) return &r;
    }
    return nullptr;
}

// The seats of the social areas by row and entry.
struct SeatOffset {
    int8_t dx, dy;
};
// The offsets are in tiles from the area's own tile, and only the first count of them are seats. A
// type 133 area at tile (10, 20) has its entry 1 at {2, 0}, which is tile (12, 20).
struct SeatRow {
    int16_t type;
    int8_t count;
    SeatOffset seats[2];
};
constexpr SeatRow SEAT_ROWS[] = {
    {130, 1, {{2, 0}, {0, 0}}},    {131, 1, {{-1, 2}, {0, 0}}},  {133, 2, {{2, -1}, {2, 0}}},
    {134, 2, {{2, 1}, {3, 1}}},    {137, 2, {{-1, 2}, {1, 2}}},  {138, 2, {{-1, -1}, {2, -1}}},
    {139, 2, {{-1, 2}, {-1, 3}}},  {141, 2, {{-1, -1}, {-1, 2}}},
};

// The place a seat structure of a social area seats its peep on: the part
// the pair search counts and the area's opinion icons watch.
constexpr int32_t SEAT_PLACE_PART = 1;

const SeatRow* seatRowFor(int32_t type) {
    for (const SeatRow& r : SEAT_ROWS) {
        if (r.type == type) return &r;
    }
    return nullptr;
}

// The mess hall's seats by part entry; an entry without its own offset
// takes entry 1's.
SeatOffset messHallSeat(int32_t entry) { return entry == 2 ? SeatOffset{2, -1} : SeatOffset{2, 3}; }

// Gives the bound part only while the index is not 0 and the serial still equals the one stored by
// bindPart. A different object under the same index therefore reads as no part.
AnimObject* boundPart(const PeepRecord& p) {
    AnimObject* part = gStructureManager.animObject(p.partObject);
    return part != nullptr && p.partObject != 0 && part->serial == p.partObjectSerial ? part : nullptr;
}

// A missing or stale part and the peep's own hold both count as not held.
bool heldByAnother(const PeepRecord& p) {
    const AnimObject* part = boundPart(p);
    return part != nullptr && part->hasUser() && part->userSlot != p.slot;
}

// Index and serial are stored as a pair, because boundPart accepts the part only when both fit.
// The entry k is used unchecked, so callers must rule out the negative result of a failed pick
// first.
void bindPart(PeepRecord& p, const StructureRecord& s, int32_t k) {
    p.partObject = static_cast<int16_t>(s.partIndex[k]);
    p.partObjectSerial = s.partSerial[k];
    p.attachToPartObject();
}

// Moves a need only when it lies strictly beyond the limit. Raising with limit 2500 and target
// 3000 turns 2400 into 3000 but leaves 2500 alone; lowering works the same way from above.
void setNeed(int32_t& need, bool raise, int32_t limit, int32_t to) {
    if (raise ? need < limit : need > limit) need = to;
}

// Does nothing unless conditionFlag is set, so it can be called on every tick of a stay. It brings
// extreme needs just inside their limits rather than to their best: a stress of 9000 becomes 7000,
// one of 7400 stays.
void cureBreakdown(PeepRecord& p) {
    if (p.conditionFlag == 0) return;
    setNeed(p.fun, true, 2500, 3000);
    setNeed(p.cash, true, 2500, 3000);
    setNeed(p.hunger, false, 7500, 7000);
    setNeed(p.stress, false, 7500, 7000);
    setNeed(p.tiredness, false, 7500, 7000);
    if (p.dirtiness > 7500) p.dirtiness = 7000;
    p.conditionFlag = 0;
    p.breakdownLevel = 0;
    p.sabotageStarted = 0;
    if (colonist::isLocalPeep(p)) gSpeechManager.queuePhraseAboutPeep(PHRASE_CURED, p.slot);
}

bool operatingTarget(const PeepRecord& p) {
    return colonist::activityTarget(p) != nullptr && gStructureManager.isOperating(p.targetIndex) != 0;
}

// The structure a meal or a drink is served from.
StructureRecord* servingCounter(const StructureRecord& s) { return colonist::liveStructure(s.linkSlots[1]); }

}  // namespace

// ---- The handler -------------------------------------------------------------------------------

void PeepRecord::runServiceHandler(ColonistTick& t) {
    switch (activity) {
    case 61:
    case 146:
    case 156:
    case 161:
    case 231:
    case 266: runTwoStepChoice(t); return;
    case 76:
    case 77: runEating(t); return;
    case 81:
    case 82: runSocialSeat(t); return;
    case 91:
    case 92: runSleeping(t); return;
    case 256:
    case 261: runGolf(t); return;
    case 66: return;  // waits at the structure for a request
    // Holds the peep on its part until the animation ends, then turns it to facing 4 and lets it
    // go idle.
    case 125:
        attachToPartObject();
        faceAsPartObject();
        if (colonist::animationEnded(*this)) {
            sprite.setProperty(PROP_FACING, 4);
            activity = ACTIVITY_IDLE;
        }
        return;
    case 236:
    case 241:
        // A tourist's needs are pinned to these values on each tick spent here, and this case
        // gives it no exit of its own. Anyone else goes idle at once.
        if (!isTourist()) {
            activity = ACTIVITY_IDLE;
            return;
        }
        happiness = FULL_NEED;
        happinessCopy = FULL_NEED;
        stress = 0;
        hunger = 0;
        dirtiness = 0;
        return;
    case 246:
    case 376: {
        const StructureRecord* s = colonist::activityTarget(*this);
        if (s == nullptr) {
            activity = ACTIVITY_IDLE;
            return;
        }
        // The two fields differ only on the first tick of an activity. Recording the new value at
        // once makes the setup run a single time; otherwise the timer would be reloaded each tick
        // and the stay would not end.
        if (activitySeen != activitySeenBefore) {
            activitySeenBefore = activitySeen;
            sprite.setProperty(PROP_ACTION, isTourist() ? 14 : 0);
            sprite.setProperty(PROP_FACING, colonist::directionTowards(tileX, tileY, s->tileX, s->tileY));
            activityTimer = USE_TIMER;
        }
        // A request does not end the stay here: the peep is only reported free and keeps its
        // activity.
        if (t.request != 0) {
            t.free = true;
            return;
        }
        if (activityTimer <= 1 || !operatingTarget(*this)) activity = ACTIVITY_IDLE;
        return;
    }
    case 251: {
        const StructureRecord* s = colonist::activityTarget(*this);
        if (s == nullptr || !operatingTarget(*this)) {
            activity = ACTIVITY_IDLE;
            return;
        }
        if (activitySeen != activitySeenBefore) {
            activitySeenBefore = activitySeen;
            sprite.setProperty(PROP_ACTION, isTourist() ? 14 : 0);
            sprite.setProperty(PROP_FACING, colonist::directionTowards(tileX, tileY, s->centreX, s->centreY));
            activityTimer = 266;
        }
        if (t.request != 0) {
            t.free = true;
            return;
        }
        if (activityTimer > 1) return;
        // repeatCount holds the stops left, this one included. Starting from 3, two further spots
        // between 0 and 51 are drawn and the third stop ends idle; a value of 1 or less ends at
        // the first.
        if (--repeatCount <= 0) {
            activity = ACTIVITY_IDLE;
            return;
        }
        gardenSpot = static_cast<int16_t>(gRandomTable.next() % GARDEN_SPOTS);
        activity = ACTIVITY_GARDENS;
        return;
    }
    default: runSingleStepUse(t); return;
    }
}

// ---- Single-step uses ----------------------------------------------------------------------------

namespace {

// The answer has to stay the same throughout a use, since runSingleStepUse compares it with
// sprite.action to know that the peep has entered. A changed answer would send the peep through
// the entry again. For 62 the part decides: an even partOffset gives 24, an odd one 27.
int32_t useActionFor(const PeepRecord& p, const UseRow& row, const StructureRecord& s) {
    switch (row.code) {
    case 267: return s.type() == BRASSERIE ? 58 : 56;
    case 62: return p.partOffset % 2 == 0 ? 24 : 27;
    case 71: {
        const AnimObject* part = boundPart(p);
        const int32_t kind = part != nullptr ? part->kind : 0;
        return kind == 27 ? 15 : kind == 325 ? 2 : 11;
    }
    case 321:
        if (p.isAndroid()) return 93;
        if (p.getTemplateParam(TEMPLATE_SHOWER_SUIT) != 0) return 89;
        if (p.sex == 0) return p.showerStyle != 0 ? 79 : 75;
        return p.showerStyle != 0 ? 80 : 78;
    default: return row.action;
    }
}

}  // namespace

// Works in two phases told apart by the peep's state, not by a flag. Until the peep counts as
// entered, the first half fades it out over several ticks, then sets action, timer and place in
// one go. After that the second half applies the activity's own ending or the leisure rule on each
// tick. A lost target fades the peep back in and leaves it idle.
void PeepRecord::runSingleStepUse(ColonistTick& t) {
    const UseRow* row = useRowFor(activity);
    if (row == nullptr) return;
    StructureRecord* s = colonist::activityTarget(*this);
    if (s == nullptr) {
        fadeFlags |= FADE_FLAG_IN;
        activity = ACTIVITY_IDLE;
        return;
    }
    // Use 141 has action 0, which is also the action set during the fade-out, so the sprite cannot
    // show that it has begun; placement and fade level decide instead. Use 371 alternates between
    // 85 and 36, and without the second test each change to 36 would restart the entry.
    const bool entered = (row->rules & RULE_INVISIBLE) != 0 ? placementMode == PLACED_INSIDE && fadeLevel >= INVISIBLE
                                                          : sprite.action == useActionFor(*this, *row, *s) ||
                                                                (activity == 371 && sprite.action == 36);
    if (!entered) {
        const bool firstTick = activitySeen != activitySeenBefore;
        if (firstTick) activitySeenBefore = activitySeen;
        // The machine has to be bound before useActionFor runs below, because the action for 71
        // depends on the part's kind. Other uses arrive with a part already chosen and give up if
        // someone else holds it by now.
        if (activity == 71 && firstTick) {
            // The gym's machine is chosen on arrival.
            const int32_t k = colonist::pickFreeUserEntry(*s, 0);
            if (k < 0) {
                fadeFlags |= FADE_FLAG_IN;
                activity = ACTIVITY_IDLE;
                return;
            }
            bindPart(*this, *s, k);
        } else if (firstTick && heldByAnother(*this)) {
            fadeFlags |= FADE_FLAG_IN;
            activity = ACTIVITY_IDLE;
            return;
        }
        // A completed treatment sets the charge to 0, so the next peep is turned away here until
        // the structure is back at 1000.
        if (activity == 191 && s->charge < CHARGED) {
            activity = ACTIVITY_IDLE;
            return;
        }
        // The entry waits here, tick after tick, until the fade is complete, so the change of
        // action and place below happens out of sight.
        if (fadeLevel < INVISIBLE) {
            fadeFlags = static_cast<uint16_t>((fadeFlags & ~FADE_FLAG_IN) | FADE_FLAG_OUT);
            sprite.setProperty(PROP_ACTION, 0);
            return;
        }
        // In: the use's action, fading back in.
        const int32_t action = useActionFor(*this, *row, *s);
        // Ending the fade-out is separate from asking for the fade-in: a use with RULE_INVISIBLE
        // gets neither flag and keeps its faded level while inside.
        fadeFlags = static_cast<uint16_t>(fadeFlags & ~FADE_FLAG_OUT);
        if ((row->rules & RULE_INVISIBLE) == 0) {
            sprite.setProperty((row->rules & RULE_RESTART) != 0 ? PROP_RESTART_ACTION : PROP_ACTION, action);
            fadeFlags |= FADE_FLAG_IN;
        }
        if (activity == 71 && boundPart(*this) != nullptr && boundPart(*this)->kind == 325) faceAwayFromPartObject();
        else faceAsPartObject();
        activityTimer = row->timer;
        useTicks = 0;
        if (row->sound != 0) colonist::playAtPeep(*this, row->sound);
        // A tile is 8 pixels, so a structure at tileX 10 gives px 80, and RULE_PLACE_40 puts the
        // peep at x 120. Uses with no placing rule, apart from 371, are not moved here.
        const int32_t px = s->tileX * 8;
        const int32_t py = s->tileY * 8;
        if ((row->rules & RULE_PLACE_40) != 0) placeInside(px + 40, py + 40, STANDING_HEIGHT);
        else if ((row->rules & RULE_PLACE_TILE) != 0) placeInside(px, py, STANDING_HEIGHT);
        else if (activity == 371) placeInside(px + 32, py + 24, STANDING_HEIGHT);
        if (activity == 401 && !isAndroid()) leisureMark = 1;
        if (activity == 326) {
            colonist::wearStructure(targetIndex);
            // With the cash switch off, the pay level counts as 0. Poor pay means more rounds: an
            // expectation of 2 against level 0 gives 5 rounds, against level 3 only 2. The line
            // spoken also depends on whether the pay falls short.
            const bool paid = colonist::cashSwitchOn(owner);
            const int32_t payLevel = paid ? gGameSession.payLevel[owner] : 0;
            const int32_t expected = getTemplateParam(TEMPLATE_EXPECTED_PAY);
            repeatCount = static_cast<int16_t>(expected + 3 - payLevel);
            sayColonistLine(slot, payLevel < expected ? 80 : 127);
        }
        if (activity == 371) waitTicks = 20;
        return;
    }

    attachToPartObject();
    takeStructureLikeParam();
    const bool ended = colonist::animationEnded(*this);
    const bool works = gStructureManager.isOperating(targetIndex) != 0;
    // Wear needs both the exit's consent and RULE_WEAR in the row. An exit that passes false
    // spares the structure even when the row has the rule.
    auto leave = [&](bool wear) { leaveUse(t, wear && (row->rules & RULE_WEAR) != 0); };

    switch (activity) {
    case 71:
        if (const AnimObject* part = boundPart(*this)) {
            const int32_t frame = sprite.frame;
            if (part->kind == 4 && (frame == 1 || frame == 9)) colonist::playAtPeep(*this, 30);
            if (part->kind == 27 && frame == 1) colonist::playAtPeep(*this, 9);
        }
        // Emptying the timer does not end the use by itself. The peep still finishes the running
        // animation, while a request or a meeting takes it away at once.
        if (happiness >= FULL_NEED && useTicks > HAPPY_USE_TICKS) activityTimer = 0;
        if (t.request != 0 || isMeetingInterrupt()) {
            leave(true);
            return;
        }
        if (ended && (activityTimer < 1 || !works)) leave(true);
        return;
    case 191:
        // A request during the treatment breaks it off with no health gained and the charge still
        // in place. Only a timer that has run out reaches the lines below.
        if (activityTimer > 0) {
            if (t.request != 0) leave(false);
            return;
        }
        colonist::wearStructure(targetIndex);
        activity = ACTIVITY_IDLE;
        colonist::fadeOutAndHold(*this, true);
        s->charge = 0;
        health = FULL_NEED;
        // Health is restored in any case, but the disease goes only if a unit of medicine is in
        // stock and is really taken. The droid request for a replacement is posted only after
        // that.
        if (disease != 0 && s->goods[GOODS_MEDICINE] > 0 && s->takeGoods(GOODS_MEDICINE, 1) != 0) {
            gGameSession.postDroidRequest(s->owner, targetIndex, GOODS_MEDICINE, 100, 1, 0);
            disease = 0;
            immunity = IMMUNE;
        }
        return;
    case 201:
        // While stress remains, the timer is written back to 1 on each tick, so the test for a
        // timer below 1 cannot end the stay. A request, a meeting or a structure that stops
        // working still can.
        if (stress >= 1) {
            activityTimer = 1;
        } else {
            cureBreakdown(*this);
            if (useTicks > HAPPY_USE_TICKS) activityTimer = 0;
        }
        if (t.request != 0 || isMeetingInterrupt()) {
            leave(false);
            return;
        }
        if (ended && (activityTimer < 1 || !works)) leave(true);
        return;
    case 206:
        // The timer plays no part here: the stay lasts until the stress is gone, the structure
        // stops or a request comes. The peep is put outside before leave, since leaveUse does not
        // do that for this code.
        if (stress >= 1 && works && t.request == 0) return;
        colonist::placeOutsideNearBridge(*this, targetIndex);
        if (stress == 0) cureBreakdown(*this);
        leave(true);
        return;
    case 321:
        // Both conditions must be met for a normal end: no dirt left and the timer down to 1. A
        // clean peep thus still stays for its time, and a very dirty one stays longer.
        if ((dirtiness > 0 || activityTimer > 1) && works && t.request == 0) return;
        colonist::placeOutsideTowardsBridge(*this, targetIndex, s->tileX + 4, s->tileY + 4);
        if (dirtiness < 0) dirtiness = 0;
        leave(true);
        // This comes after leave, so the android is already idle when the short circuit is raised
        // as its request.
        if (isAndroid()) {
            t.request = ANDROID_SHORT_CIRCUIT;
            t.free = true;
        }
        return;
    case 326:
        if (!ended) return;
        // Each finished animation closes an equal share of the gap to full. With repeatCount 4 and
        // cash 2000, the rounds give 4000, 6000 and 8000, and the last one sets 10000 outright,
        // which also absorbs rounding.
        if (--repeatCount >= 1) {
            cash += (FULL_NEED - cash) / (repeatCount + 1);
            return;
        }
        activityTimer = 0;
        cash = FULL_NEED;
        leave(false);
        return;
    case 401:
        if (t.request != 0 || (ended && activityTimer < 1)) {
            colonist::placeOutsideTowardsBridge(*this, targetIndex, s->tileX + 6, s->tileY + 2);
            leave(false);
        }
        return;
    case 371:
        // 85 for 20 ticks, 36 to its end, 85 again for 80 ticks, and so on.
        if (sprite.action == 85 && --waitTicks <= 0) {
            sprite.setProperty(PROP_ACTION, 36);
        } else if (sprite.action == 36 && ended) {
            sprite.setProperty(PROP_ACTION, 85);
            waitTicks = 80;
        }
        break;
    default: break;
    }

    // The leisure rule.
    if ((row->rules & RULE_LEISURE) == 0 && activity != 62 && activity != 147) {
        if (t.request != 0 || (ended && (activityTimer < 1 || !works))) leave(true);
        return;
    }
    // The three tests only empty the timer, and the exit at the bottom still waits for the
    // animation to end. In the tutorial, use 157 stops as soon as fun is full, without the 400
    // ticks the happiness test asks for.
    if (happiness >= FULL_NEED && useTicks > HAPPY_USE_TICKS) activityTimer = 0;
    if ((activity == 147 || activity == 157) && quitWork != 0) activityTimer = 0;
    if (activity == 157 && gGameMode.tutorialRunning != 0 && fun >= FULL_NEED) activityTimer = 0;
    // An interruption leaves at once and without wear; only the regular end below wears the
    // structure.
    if (t.request != 0 || isMeetingInterrupt()) {
        leave(false);
        return;
    }
    if (ended && (activityTimer < 1 || !works)) leave(true);
}

// The common exit of the single-step uses. The old code is kept in left because the activity is
// overwritten before the fade-out.
void PeepRecord::leaveUse(ColonistTick&, bool wear) {
    if (wear) colonist::wearStructure(targetIndex);
    const int32_t left = activity;
    // Read by runTwoStepChoice, which chooses another line for a peep that returns within 80
    // ticks.
    if (left == 62) lastJacuzziTick = static_cast<uint32_t>(gGameMode.gameTick);
    // These five uses are placed inside the structure and must be put outside again, or the peep
    // would go idle in there. Uses 206, 321 and 401 are placed outside by runSingleStepUse before
    // it calls this.
    if (left == 141 || left == 147 || left == 157 || left == 162 || left == 371) {
        const StructureRecord* s = colonist::activityTarget(*this);
        if (left == 141 && s != nullptr) colonist::placeOutsideTowardsBridge(*this, targetIndex, s->tileX + 6, s->tileY + 3);
        else colonist::placeOutsideNearBridge(*this, targetIndex);
    }
    activity = ACTIVITY_IDLE;
    colonist::fadeOutAndHold(*this, true);
}

// ---- Two-step uses ------------------------------------------------------------------------------

void PeepRecord::runTwoStepChoice(ColonistTick& t) {
    // Finds a free part, binds the peep to it and moves on to the second code, one higher: 61
    // becomes 62, 266 becomes 267. Stock and part are taken only after all tests have passed, so a
    // failed choice costs nothing.
    StructureRecord* s = colonist::activityTarget(*this);
    if (s == nullptr) {
        activity = ACTIVITY_IDLE;
        return;
    }
    if (activity == 266) {
        StructureRecord* counter = servingCounter(*s);
        if (counter == nullptr || counter->stockCount <= 0) {
            activity = ACTIVITY_IDLE;
            return;
        }
    }
    if (activity == 61 && isAndroid()) {
        t.request = ANDROID_SHORT_CIRCUIT;
        t.free = true;
        return;
    }
    const StructureTypeDef* def = s->def();
    int32_t k = -1;
    if (activity == 61 && def != nullptr) {
        // Two of the cast keep to their own tub.
        const int32_t cast = castId();
        // A preference only: with userPartFirst 4, cast 12 tries entry 6 and cast 13 entry 4. If
        // that part is missing or in use, k stays -1 and the general pick below decides.
        const int32_t preferred = cast == 12 ? def->userPartFirst + 2 : cast == 13 ? def->userPartFirst : -1;
        if (preferred >= 0 && preferred < STRUCTURE_PARTS) {
            const AnimObject* part = gStructureManager.validPart(*s, preferred);
            if (part != nullptr && !part->hasAnyUser()) k = preferred;
        }
    }
    if (k < 0) k = colonist::pickFreeUserEntry(*s, 0);
    if (k < 0) {
        activity = ACTIVITY_IDLE;
        return;
    }
    bindPart(*this, *s, k);
    // Counted from the first user part: with userPartFirst 4, entry 7 gives offset 3. For 62 that
    // offset's parity selects the action.
    partOffset = static_cast<int16_t>(k - (def != nullptr ? def->userPartFirst : 0));
    if (activity == 266) {
        // The counter was tested above, before the part was picked. Taking the serving only now
        // keeps it in stock when no part is free.
        servingCounter(*s)->stockCount--;
        sprite.setProperty(PROP_ACTION, 1);
        activity = 267;
        return;
    }
    activity = static_cast<uint16_t>(activity + 1);
    // Makes the two fields differ, so runSingleStepUse sees a first tick and checks that nobody
    // else holds the part.
    activitySeenBefore = 0;
    activitySeen = static_cast<int16_t>(activity);
    if (activity == 62) {
        const bool soon = static_cast<uint32_t>(gGameMode.gameTick) - lastJacuzziTick < 80;
        sayColonistLine(slot, soon ? 132 : 131);
    } else if (activity == 147) {
        sayColonistLine(slot, 130);
    } else if (activity == 157) {
        bool othersDance = false;
        if (def != nullptr) {
            // Looks through the other user parts and skips k, which this peep has just been bound
            // to. The line is said only by a peep that starts alone.
            for (int32_t e = def->userPartFirst; e < def->userPartFirst + def->userPartCount && e < STRUCTURE_PARTS; ++e) {
                const AnimObject* part = gStructureManager.validPart(*s, e);
                if (e != k && part != nullptr && part->hasAnyUser()) othersDance = true;
            }
        }
        if (!othersDance) sayColonistLine(slot, 139);
    } else if (activity == 162) {
        if (AnimObject* part = boundPart(*this)) {
            part->floatHeight = 8.0f;
            part->floatSpeed = 0.0f;
        }
        // The table row for 162 has no placing rule, so the peep is put inside here; leaveUse
        // brings it out again.
        placeInside(s->tileX * 8 + 8, s->tileY * 8 + 8, STANDING_HEIGHT);
        sayColonistLine(slot, 133);
    }
}

// ---- Eating ----------------------------------------------------------------------------------------

void PeepRecord::runEating(ColonistTick& t) {
    // Activity 76 takes a serving and a place, and 77 eats it. At the mess hall the peep stays in
    // 76 until the handing over, action 18, has ended; elsewhere it moves on to 77 in the same
    // tick.
    StructureRecord* s = colonist::activityTarget(*this);
    if (s == nullptr) {
        fadeFlags |= FADE_FLAG_IN;
        activity = ACTIVITY_IDLE;
        return;
    }
    if (activity == 76) {
        StructureRecord* kitchen = servingCounter(*s);
        if (sprite.action == 18) {
            // The serving is being handed over at the mess hall.
            if (colonist::animationEnded(*this)) activity = 77;
            return;
        }
        if (kitchen == nullptr || kitchen->stockCount <= 0) {
            activity = ACTIVITY_IDLE;
            return;
        }
        const int32_t k = colonist::pickFreeUserEntry(*s, 0);
        if (k < 0) {
            activity = ACTIVITY_IDLE;
            return;
        }
        bindPart(*this, *s, k);
        const StructureTypeDef* def = s->def();
        partOffset = static_cast<int16_t>(k - (def != nullptr ? def->userPartFirst : 0));
        sprite.setProperty(PROP_ACTION, 18);
        colonist::playAtPeep(*this, 61);
        --kitchen->stockCount;
        if (s->type() == MESS_HALL) {
            // The seat goes by the part entry k itself, not by partOffset. At a mess hall on tile
            // (30, 40), entry 2 seats the peep at (32, 39) and any other entry at (32, 43).
            const SeatOffset o = messHallSeat(k);
            seatX = static_cast<int16_t>(s->tileX + o.dx);
            seatY = static_cast<int16_t>(s->tileY + o.dy);
        } else {
            seatX = tileX;
            seatY = tileY;
            activity = 77;
        }
        activitySeenBefore = 0;
        return;
    }
    // 77: a seat found taken at the first tick gives the serving back.
    const bool firstTick = activitySeen != activitySeenBefore;
    if (firstTick) {
        activitySeenBefore = activitySeen;
        if (heldByAnother(*this)) {
            // Undoes the decrement made in 76 and goes back there for another place. The action
            // must be reset as well, since 18 would be read as a handing over still in progress.
            if (StructureRecord* kitchen = servingCounter(*s)) ++kitchen->stockCount;
            activity = 76;
            sprite.setProperty(PROP_ACTION, 0);
            return;
        }
    }
    const int32_t eatAction = s->type() == RESTAURANT ? 59 : 9;
    if (sprite.action != eatAction) {
        sprite.setProperty(PROP_ACTION, eatAction);
        colonist::playAtPeep(*this, 66);
        placeInside(seatX * 8, seatY * 8, STANDING_HEIGHT);
        return;
    }
    attachToPartObject();
    takeStructureLikeParam();
    if (!colonist::animationEnded(*this) && t.request == 0) return;
    const bool wasHungry = hunger > 0;
    // One bite is taken per finished animation. A hunger of 5000 with a biteSize of 2000 falls to
    // 3000, 1000 and then -1000, which ends the meal and is set to 0 below. A request ends the
    // meal at once without a bite, but the structure is still worn.
    if (t.request == 0) hunger -= biteSize;
    if (t.request == 0 && hunger > 0 && gStructureManager.isOperating(targetIndex) != 0) {
        colonist::playAtPeep(*this, 66);
        return;
    }
    activity = ACTIVITY_IDLE;
    colonist::fadeOutAndHold(*this, false);
    colonist::wearStructure(targetIndex);
    if (hunger < 0) hunger = 0;
    // Tested against the hunger before the last bite, as that bite may have brought it to 0. A
    // rest that is still running is not extended.
    if (wasHungry && mealRest == 0) mealRest = gGameSession.mealSetting == 0 ? 6000 : 4000;
}

// ---- Sleeping --------------------------------------------------------------------------------------

void PeepRecord::runSleeping(ColonistTick&) {
    // Activity 91 is sleep and 92 a spell awake after an alert. The tick's request is not looked
    // at here, so what ends the sleep is the tiredness, together with repeatCount, or a bed that
    // is lost or stops working.
    StructureRecord* bed = colonist::activityTarget(*this);
    if (bed == nullptr) {
        fadeFlags |= FADE_FLAG_IN;
        activity = ACTIVITY_IDLE;
        return;
    }
    const bool works = gStructureManager.isOperating(targetIndex) != 0;
    if (repeatCount > 0) --repeatCount;
    if (wakeTimer > 0) --wakeTimer;
    auto getUp = [&] {
        if (tiredness < 0) tiredness = 0;
        activity = ACTIVITY_IDLE;
        colonist::fadeOutAndHold(*this, false);
    };
    if (activity == 92) {
        if (!works) {
            getUp();
            return;
        }
        // Action 8 is set directly, so the peep goes back to sleep without the fade, the sound and
        // the new activityTimer of a first entry. The fresh wakeTimer keeps an ongoing alert from
        // waking it again straight away.
        if (wakeTimer <= 0) {
            activity = 91;
            sprite.setProperty(PROP_ACTION, 8);
            wakeTimer = 200;
        }
        return;
    }
    if (sprite.action != 8) {
        if (sprite.action != 86 && fadeLevel < INVISIBLE) {
            fadeFlags = static_cast<uint16_t>((fadeFlags & ~FADE_FLAG_IN) | FADE_FLAG_OUT);
            return;
        }
        fadeFlags = static_cast<uint16_t>((fadeFlags & ~FADE_FLAG_OUT) | FADE_FLAG_IN);
        sprite.setProperty(PROP_ACTION, 8);
        colonist::playAtPeep(*this, 65);
        activityTimer = 1000;
        wakeTimer = 200;
        return;
    }
    attachToPartObject();
    takeStructureLikeParam();
    if (!colonist::animationEnded(*this)) return;
    // Reached only when the animation has ended. A rested peep still sleeps on while repeatCount,
    // lowered once per tick above, has not run out.
    if ((tiredness <= 0 && repeatCount < 1) || !works) {
        getUp();
        return;
    }
    // A cell outside the map's range reads as 0, no structure, and so raises no alert.
    const int32_t floor = cell > 0 && cell < MAP_TILE_COUNT ? gMapGrid.networkStructureIndex[cell] : 0;
    if (floor != 0 && gStructureManager.isRaisingAlert(floor) != 0 && wakeTimer <= 0) {
        activity = 92;
        sprite.setProperty(PROP_ACTION, 86);
        sprite.setProperty(PROP_FACING, 4);
        wakeTimer = 200;
        showBubble(18);
    }
}

// ---- Golf ------------------------------------------------------------------------------------------

namespace {

// Slot 0 stands for no fly. A ball that is fading or removed also gives null, which runGolf takes
// as no ball in play.
FlyRecord* liveFly(int32_t slot) {
    FlyRecord* f = gFlyPool.flyInSlot(slot);
    return f != nullptr && slot != 0 && f->state == FLY_LIVE ? f : nullptr;
}

// The bounds test comes first because an off-map tile has no entry in the zone map; such a tile
// gives -1.
int32_t zoneOfTile(int32_t x, int32_t y) {
    return MapView::isOnMap(x, y) != 0 ? gMapGrid.zoneMap[MapView::tileToSlot(x, y)] : -1;
}

// Leaves the next tee as a pending order and sets none when no further tee is found. The game in
// progress is not ended here, so callers follow up with endGame.
void orderNextTee(PeepRecord& p, const StructureRecord& tee) {
    const int32_t next = gStructureManager.findNextGolfTee(p.owner, tee.slot);
    if (next != 0) p.setPendingOrder(ORDER_NEXT_TEE, next);
}

}  // namespace

// The sprite's action tells the stage: shotAction is the swing, 1 and 21 are the wait for the
// ball, and any other action means the shot has yet to be set up. A lost tee or hole or a request
// ends the game at any stage.
void PeepRecord::runGolf(ColonistTick& t) {
    const StructureRecord* tee = colonist::activityTarget(*this);
    const StructureRecord* hole = tee != nullptr ? colonist::liveStructure(tee->teeHole) : nullptr;
    FlyRecord* marker = liveFly(golfMarker());
    FlyRecord* ball = liveFly(golfBall());
    // Clears the marker but not the ball, so an exit that should also take the ball off the field
    // has to set the ball's state itself.
    auto endGame = [&] {
        if (marker != nullptr) marker->state = FLY_REMOVED;
        golfMarkerState = 0;
        golfMarker() = 0;
        activity = ACTIVITY_IDLE;
    };
    if (tee == nullptr || hole == nullptr || t.request != 0) {
        endGame();
        return;
    }
    const bool teeShot = activity == ACTIVITY_GOLF_TEE_SHOT;
    const int32_t shotAction = teeShot ? 53 : 54;
    if (sprite.action != shotAction && sprite.action != 1 && sprite.action != 21) {
        sprite.setProperty(PROP_ACTION, shotAction);
        sprite.setProperty(PROP_FACING, colonist::directionTowards(tileX, tileY, hole->tileX, hole->tileY));
        // The tee shot's marker stands at a fixed point of the tee, so tileX 20 gives x 171; for
        // later shots it stands at the peep's own position.
        const int32_t mx = teeShot ? tee->tileX * 8 + 11 : pixelX;
        const int32_t my = teeShot ? tee->tileY * 8 + 11 : pixelY;
        golfMarker() = static_cast<int16_t>(gFlyPool.createFlyAt(owner, mx, my, STANDING_HEIGHT, GOLF_MARKER_FLY, slot));
        // During golf this field holds the marker fly's serial, and attackTargetSerial below holds
        // the ball's.
        meetingPartnerSerial = golfMarker() != 0 ? gFlyPool.flyInSlot(golfMarker())->serial : 0;
        golfMarkerState = 2;
        if (teeShot) repeatCount = 3;
        return;
    }
    if (sprite.action == shotAction) {
        // The ball is created at frame 13 of the swing and only while none is live, so a frame
        // that lasts several ticks does not produce a second one.
        if (teeShot && sprite.frame == 13 && ball == nullptr) {
            golfBall() = static_cast<int16_t>(gFlyPool.createFly(owner, tee->tileX * 8 + 11, tee->tileY * 8 + 11,
                                                                 STANDING_HEIGHT, hole->tileX * 8 + 4,
                                                                 hole->tileY * 8 + 4, STANDING_HEIGHT,
                                                                 GOLF_BALL_FLY, slot));
            attackTargetSerial = golfBall() != 0 ? gFlyPool.flyInSlot(golfBall())->serial : 0;
            if (marker != nullptr) sprite.setProperty(PROP_ACTION, 1);
            return;
        }
        if (!teeShot && sprite.frame == 1 && ball != nullptr) ball->activity = BALL_HIT;
        if (!colonist::animationEnded(*this)) return;
        // Only shots after the tee shot count as strokes, each once its animation has ended.
        if (!teeShot) {
            ++golfStrokes;
            int16_t& best = gGameSession.bestGolfStrokes[owner >= 0 && owner < PLAYER_RECORDS ? owner : 0];
            if (golfStrokes > best) best = golfStrokes;
        }
        sprite.setProperty(PROP_ACTION, 1);
        return;
    }
    if (!colonist::animationEnded(*this)) return;
    const int32_t myZone = zoneOfTile(tileX, tileY);
    // On a later shot a missing ball finishes this hole and the next tee is ordered. After a tee
    // shot the peep waits instead, and the third animation end without a ball, counted from 3,
    // ends the game.
    if (ball == nullptr) {
        if (!teeShot) {
            orderNextTee(*this, *tee);
            endGame();
            return;
        }
        sprite.setProperty(PROP_ACTION, 21);
        if (--repeatCount <= 0) endGame();
        return;
    }
    const bool rests = ball->activity == BALL_LANDED || ball->activity == BALL_STOPPED;
    // The peep follows the ball only within its own zone. The ball's tile is handed on in
    // meetingTileX and meetingTileY. The marker is cleared by hand because endGame would also make
    // the peep idle.
    if (rests && zoneOfTile(ball->tileX, ball->tileY) == myZone) {
        meetingTileX = ball->tileX;
        meetingTileY = ball->tileY;
        sprite.setProperty(PROP_ACTION, 21);
        if (marker != nullptr) marker->state = FLY_REMOVED;
        golfMarker() = 0;
        golfMarkerState = 0;
        activity = ACTIVITY_GOLF_BALL;
        return;
    }
    if (rests) {
        // The ball lies in another zone. After a tee shot it fades, is no longer live and leads to
        // the countdown above; after a later shot the game ends with no order for a next tee.
        ball->state = teeShot ? FLY_FADING : FLY_REMOVED;
        if (!teeShot) endGame();
        return;
    }
    if (ball->activity == BALL_HOLED) {
        ball->state = FLY_REMOVED;
        sprite.setProperty(PROP_ACTION, 21);
        orderNextTee(*this, *tee);
        endGame();
    }
}

// ---- Social areas ----------------------------------------------------------------------------------

void PeepRecord::runSocialSeat(ColonistTick& t) {
    // In ACTIVITY_SOCIAL_SIT the peep looks for a free seat it can walk to, and in
    // ACTIVITY_SOCIAL_TALK it sits there until its timer runs out or a request comes. Finding no
    // seat makes it idle.
    StructureRecord* s = colonist::activityTarget(*this);
    if (s == nullptr) {
        activity = ACTIVITY_IDLE;
        return;
    }
    if (activity == ACTIVITY_SOCIAL_SIT) {
        const SeatRow* row = seatRowFor(s->type());
        const StructureTypeDef* def = s->def();
        if (row == nullptr || def == nullptr || def->userPartCount <= 0) {
            activity = ACTIVITY_IDLE;
            return;
        }
        // The part count may exceed the row: entries past it are no seats.
        const int32_t count = def->userPartCount;
        // A random start that wraps round tries each entry once without favouring the first: with
        // count 3 and start 2 the order is 2, 0, 1.
        const int32_t start = gRandomTable.next() % count;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t entry = (start + i) % count;
            if (entry >= row->count) continue;
            const int32_t k = def->userPartFirst + entry;
            if (k < 0 || k >= STRUCTURE_LINKS) continue;
            // Each seat is a structure of its own, linked to the area, so the part is looked up
            // and bound on the seat and not on the area.
            const StructureRecord* seat = colonist::liveStructure(s->linkSlots[k]);
            if (seat == nullptr) continue;
            const AnimObject* part = gStructureManager.validPart(*seat, SEAT_PLACE_PART);
            if (part == nullptr || part->hasAnyUser()) continue;
            // The walk is tried before the binding, so a seat that cannot be reached is not taken
            // and the search goes on.
            if (walkTo(s->tileX + row->seats[entry].dx, s->tileY + row->seats[entry].dy) == 0) continue;
            bindPart(*this, *seat, SEAT_PLACE_PART);
            activity = ACTIVITY_SOCIAL_TALK;
            repeatCount = static_cast<int16_t>(gRandomTable.next() % 20 + 10);
            return;
        }
        activity = ACTIVITY_IDLE;
        return;
    }
    // 82: seated, talking.
    if (sprite.action != 16) {
        sprite.setProperty(PROP_ACTION, 16);
        faceAsPartObject();
        activityTimer = USE_TIMER;
        useTicks = 0;
    }
    attachToPartObject();
    takeStructureLikeParam();
    runSeatedConversation();
    if (happiness >= FULL_NEED && useTicks > HAPPY_USE_TICKS) activityTimer = 0;
    // A talk keeps the seat, whatever the leisure rule says.
    if (conversationPartner != 0 && activityTimer < 1) activityTimer = 1;
    if (t.request != 0 || activityTimer < 1) {
        activity = ACTIVITY_IDLE;
        // Assigned rather than only raised: an ordinary end by the timer writes false, and only a
        // request reports the peep free.
        t.free = t.request != 0;
    }
}
