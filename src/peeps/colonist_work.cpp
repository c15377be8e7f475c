// Work at structures: the stations indoors (the plants, the bridge, the
// library, the training pod, the hi-power laser), how long a worker stays,
// how it moves on to another building of its job, and the patrols outside
// around the weeder post, the cleaning post and the repair depot.
#include <cstdlib>

#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "gfx/anim_object.h"
#include "peeps/activity_codes.h"
#include "peeps/colonist_use_helpers.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// Starting values for activityTimer. Entry casts them to int16_t, so they must stay below 32768.
constexpr int32_t WORK_PERIOD = 11200;
constexpr int32_t POD_PERIOD = 500;
constexpr int32_t REST_AFTER_USE = 200;
// The fadeLevel from which a peep counts as faded out. Going in, and going out for a request, both
// wait for it.
constexpr int32_t INVISIBLE = 32;
constexpr int32_t STANDING_HEIGHT = 8;
constexpr int32_t WORN_OUT = 100;
constexpr int32_t LINE_NO_SHIFT = 85;
constexpr int32_t PHRASE_TRAINING_STARTED = 38;
constexpr int32_t PHRASE_TRAINED = 39;
constexpr int32_t PHRASE_TRAINING_BROKEN_OFF = 299;
constexpr int32_t MONEY_FLOW_EXPENSE = 6;
constexpr int32_t MOST_TRAINING = 5;
constexpr int32_t ACTION_WALK_POSE = 0;
constexpr int32_t ACTION_ARRIVED = 21;

constexpr int32_t JOB_WEEDER = 17;
constexpr int32_t JOB_CLEANER = 23;
constexpr int32_t JOB_REPAIRER = 25;
constexpr int32_t JOB_AIR_STATION = 19;

constexpr int32_t SOUND_WEEDING = 155;
constexpr int32_t SOUND_CLEANING = 51;
constexpr int32_t CUTTING_FLY = 67;
constexpr int32_t LITTER_REMOVED = 8;
constexpr int32_t CLEANER_WAIT = 40;
constexpr int32_t TRAINING_WEEDING = 151;
constexpr int32_t TRAINING_CLEANING = 155;
constexpr int32_t TRAINING_REPAIR = 156;

// Selects which pair of peep slot and serial in the structure record a station uses, so one
// structure can hold up to three workers at once.
enum Claim : int8_t { CLAIM_MAIN, CLAIM_SECOND, CLAIM_THIRD };
enum Placement : int8_t { PLACE_NONE, PLACE_INSIDE, PLACE_AT_DISPLAY_TILE };
// The work category that must stay among the first two jobs.
enum CategoryTest : int8_t { TEST_NONE, TEST_OWN_JOB, TEST_FIRST_LINK, TEST_FIXED };

// How each indoor station differs from a production plant.
struct StationRow {
    int16_t code;  // the walking code W; the station is W + 1
    Claim claim;
    // Doubles as the mark of being inside: runIndoorStation compares sprite.action with it.
    int16_t action;
    int8_t station;  // canOperate's station; -1 asks nothing
    // The mode passed to canOperate on entry; retryMode is passed instead when a peep without the
    // claim asks whether another building is worth looking for.
    int8_t mode;
    int8_t retryMode;
    Placement placement;
    // In tiles, added to the structure's tile, unlike the exit offsets, which are in pixels.
    int8_t displayDx, displayDy;
    int16_t sound;
    CategoryTest test;
    int16_t category;
    int16_t exitDx, exitDy;  // pixels from the structure's tile; 0, 0 near the bridge
    // The activity taken on leaving when another workplace exists. Both values used, 57 and 277,
    // lead to runNextWorkplace.
    int16_t followUp;
    // Wears the structure by one point on every exit, whether for a request or at the end of the
    // work.
    bool wearEveryExit;
};

// The category stays 0 here because TEST_OWN_JOB reads the job from the structure's type.
constexpr StationRow plant(int16_t code) {
    return {code, CLAIM_MAIN, 19, 0, 0, 0, PLACE_INSIDE, 0, 0, 0, TEST_OWN_JOB, 0, 0, 0, 57, false};
}

constexpr StationRow STATIONS[] = {
    plant(85), plant(95), plant(175), plant(185), plant(195), plant(215), plant(220), plant(300),
    plant(305), plant(330), plant(335), plant(395),
    {55, CLAIM_MAIN, 10, 0, 0, 0, PLACE_NONE, 0, 0, 0, TEST_FIRST_LINK, 0, 0, 0, 57, true},
    {275, CLAIM_MAIN, 57, 0, 1, 0, PLACE_AT_DISPLAY_TILE, 4, 4, 125, TEST_FIXED, 18, 32, 32, 277, false},
    {280, CLAIM_THIRD, 64, 1, 1, 0, PLACE_AT_DISPLAY_TILE, 4, 9, 126, TEST_FIXED, 19, 72, 32, 277, false},
    {285, CLAIM_SECOND, 63, 2, 1, 0, PLACE_AT_DISPLAY_TILE, 9, 4, 127, TEST_FIXED, 20, 32, 72, 277, false},
    {135, CLAIM_MAIN, 25, 2, 0, 0, PLACE_NONE, 0, 0, 0, TEST_NONE, 0, 0, 0, 57, true},
    {180, CLAIM_MAIN, 22, -1, 0, 0, PLACE_INSIDE, 0, 0, 0, TEST_NONE, 0, 0, 0, 57, true},
    {225, CLAIM_MAIN, 51, 0, 0, 0, PLACE_INSIDE, 0, 0, 0, TEST_FIXED, 15, 0, 0, 57, false},
};

// The first match wins, so each code may appear in the table once. Callers pass activity - 1 and
// must handle null.
const StationRow* stationRowFor(int32_t code) {
    for (const StationRow& r : STATIONS) {
        if (r.code == code) return &r;
    }
    return nullptr;
}

// One of a structure's three worker claims: a peep slot and its serial.
class ClaimWords {
public:
    // Keeps a reference to the record, so copies of this object write to the same structure and
    // none may outlive it.
    ClaimWords(StructureRecord& s, Claim c) : s_(s), c_(c) {}
    int32_t peep() const {
        switch (c_) {
        case CLAIM_SECOND: return s_.stationBPeep;
        case CLAIM_THIRD: return s_.stationCPeep;
        default: return s_.workerIndex;
        }
    }
    uint32_t serial() const {
        switch (c_) {
        case CLAIM_SECOND: return s_.stationBSerial;
        case CLAIM_THIRD: return s_.stationCSerial;
        default: return s_.workerSerial;
        }
    }
    // Writes slot and serial together, as holdsClaim needs both to agree. The pair 0, 0 means the
    // station is vacant.
    void set(int32_t peep, uint32_t serial) {
        switch (c_) {
        case CLAIM_SECOND:
            s_.stationBPeep = static_cast<int16_t>(peep);
            s_.stationBSerial = serial;
            break;
        case CLAIM_THIRD:
            s_.stationCPeep = static_cast<int16_t>(peep);
            s_.stationCSerial = serial;
            break;
        default:
            s_.workerIndex = static_cast<uint16_t>(peep);
            s_.workerSerial = serial;
            break;
        }
    }

private:
    StructureRecord& s_;
    Claim c_;
};

ClaimWords claimOf(StructureRecord& s, Claim c) { return ClaimWords(s, c); }

// The serial keeps a newcomer in a reused peep slot from inheriting the claim of the peep before
// it.
bool holdsClaim(const PeepRecord& p, const ClaimWords& w) { return w.peep() == p.slot && w.serial() == p.serial; }

void releaseClaim(const PeepRecord& p, ClaimWords w) {
    // Another worker's claim stays untouched, so callers may release without first asking who
    // holds it.
    if (holdsClaim(p, w)) w.set(0, 0);
}

// Tries all three claims, so the caller need not know which station the peep had. Those held by
// others are left alone.
void releaseAnyClaim(const PeepRecord& p, int32_t structure) {
    StructureRecord* s = colonist::liveStructure(structure);
    if (s == nullptr) return;
    releaseClaim(p, claimOf(*s, CLAIM_MAIN));
    releaseClaim(p, claimOf(*s, CLAIM_SECOND));
    releaseClaim(p, claimOf(*s, CLAIM_THIRD));
}

bool onJobStack(const PeepRecord& p, int32_t category) {
    // Jobs further down the stack do not count: a worker whose category slips below the first two
    // places has to quit.
    return category == p.jobStack[0] || category == p.jobStack[1];
}

// A shift length of 0 counts as over even with the clock at 0, which is the case the LINE_NO_SHIFT
// remark is for.
bool shiftOver(const PeepRecord& p) { return p.workClock >= p.shiftLength; }

// Gives the category the worker must keep on its job stack; 0 means there is nothing to test.
// TEST_FIRST_LINK takes the job of the structure in the first link slot, not of the station
// itself.
int32_t categoryTested(const StationRow& row, const StructureRecord& s) {
    switch (row.test) {
    case TEST_OWN_JOB: return s.def() != nullptr ? s.def()->workerJob : 0;
    case TEST_FIRST_LINK: {
        const StructureRecord* first = colonist::liveStructure(s.linkSlots[0]);
        return first != nullptr && first->def() != nullptr ? first->def()->workerJob : 0;
    }
    case TEST_FIXED: return row.category;
    default: return 0;
    }
}

void backToIdle(PeepRecord& p) {
    p.fadeFlags |= FADE_FLAG_IN;
    p.activity = ACTIVITY_IDLE;
    p.restAfterUse = REST_AFTER_USE;
}

int32_t trainingIndex(int32_t code) {
    const int32_t i = code - FIRST_TRAINING_CODE;
    // Codes outside the range give -1, which callers must check before they index the training
    // arrays.
    return i >= 0 && i < TRAINING_ENTRIES - 1 ? i : -1;
}

void raiseTraining(PeepRecord& p, int32_t code) {
    const int32_t i = trainingIndex(code);
    if (i < 0) return;
    // Progress restarts even when the level is already at its cap of 5, so finished study is not
    // counted a second time.
    p.trainingProgress[i] = 0;
    if (p.training[i] < MOST_TRAINING) ++p.training[i];
}

void sayAdvisorPhrase(const PeepRecord& p, int32_t phrase) {
    if (colonist::isLocalPeep(p)) gSpeechManager.queuePhraseAboutPeep(phrase, p.slot);
}

// The hi-power laser's gunner faces the turret part.
void faceTurret(PeepRecord& p, StructureRecord& s) {
    AnimObject* turret = gStructureManager.validPart(s, 0);
    if (turret == nullptr) return;
    const int32_t property = turret->sprite.getProperty(PROP_FACING_16);
    // Maps 16 turret facings starting at 52 onto gunner facings 60 to 75. The added 16 keeps a
    // negative remainder in range: property 50 gives -2, which wraps to 14 and ends as 74.
    p.sprite.setProperty(PROP_FACING, (((property - 52) % 16 + 16) % 16) + 60);
}

}  // namespace

// ---- Indoor stations ------------------------------------------------------------------------

void PeepRecord::runWorkHandler(ColonistTick& t) {
    // Picks the handler by activity code. Codes not listed go to the indoor stations, where one
    // without a table row does nothing.
    switch (activity) {
    case 57:
    case 277: runNextWorkplace(t); return;
    case 271:
    case 272:
    case 273: runWeederPatrol(t); return;
    case 316:
    case 317:
    case 318: runCleanerPatrol(t); return;
    case 356:
    case 357:
    case 358: runRepairPatrol(t); return;
    default: runIndoorStation(t); return;
    }
}

// Advances an indoor job by one step per call. A peep still outside checks its claim and
// permission, fades out, then goes in; one inside works until a request, a meeting or the end of
// its work takes it out. No phase is stored: the sprite's action tells whether the peep is inside.
void PeepRecord::runIndoorStation(ColonistTick& t) {
    // The table holds walking codes and the station activity is one higher, so activity 86 finds
    // the row for 85.
    const StationRow* row = stationRowFor(activity - 1);
    if (row == nullptr) return;
    StructureRecord* s = colonist::activityTarget(*this);
    const bool inside = sprite.action == row->action;
    if (s == nullptr) {
        if (!inside) {
            backToIdle(*this);
            t.ended = true;
            return;
        }
        // The structure vanished around a worker already inside, so it still has to be put back
        // outside, which leaveStation does without needing the record.
        quitWork = 1;
        leaveStation(t);
        return;
    }
    ClaimWords claim = claimOf(*s, row->claim);
    bool holds = holdsClaim(*this, claim);
    // A vacant claim is taken on the way in. A peep already inside that lost its claim does not
    // take it back here.
    if (!holds && claim.peep() == 0 && !inside) {
        claim.set(slot, serial);
        holds = true;
    }

    if (!inside) {
        const bool study = row->code == ACTIVITY_TRAINING_POD;
        // The claim is needed in every case. A row with station -1 does not ask canOperate; there
        // the training pod also wants a training code chosen beforehand.
        const bool allowed = holds && (row->station < 0 ? !study || trainingCode != 0
                                                        : gStructureManager.canOperate(targetIndex, row->station,
                                                                                       row->mode) != 0);
        if (!allowed) {
            backToIdle(*this);
            // Looks for another building when someone else has the claim. With jobRetries at 0 the
            // search gets 0 and the counter becomes 1; the next refusal passes 1; at 2 the peep
            // stays idle.
            if (!holds && jobRetries <= 1 && !shiftOver(*this) && row->station >= 0 &&
                gStructureManager.canOperate(targetIndex, row->station, row->retryMode) != 0) {
                ++jobRetries;
                const int32_t found = findBuildingForJob(jobRetries - 1);
                if (found != 0) {
                    // The found building goes back to the caller through the tick as the next
                    // request, with the peep marked free to take it.
                    t.request = found;
                    t.free = true;
                }
            }
            return;
        }
        // Fades out in its walking pose, then goes in.
        if (fadeLevel < INVISIBLE) {
            // Repeated on each call until the fade reaches 32. Fade in is cleared so that the two
            // directions never run together.
            fadeFlags = static_cast<uint16_t>((fadeFlags & ~FADE_FLAG_IN) | FADE_FLAG_OUT);
            sprite.setProperty(PROP_ACTION, ACTION_WALK_POSE);
            return;
        }
        // From here on the peep counts as inside, so the rest of this block runs once per entry:
        // timer, placement, sound, clock and payment.
        sprite.setProperty(PROP_ACTION, row->action);
        fadeFlags = static_cast<uint16_t>((fadeFlags & ~FADE_FLAG_OUT) | FADE_FLAG_IN);
        faceAsPartObject();
        if (row->code == ACTIVITY_LASER_GUNNER) faceTurret(*this, *s);
        activityTimer = static_cast<int16_t>(study ? POD_PERIOD : WORK_PERIOD);
        const int32_t px = s->tileX * 8;
        const int32_t py = s->tileY * 8;
        if (row->placement == PLACE_INSIDE) placeInside(px, py, STANDING_HEIGHT);
        else if (row->placement == PLACE_AT_DISPLAY_TILE)
            placeInsideAtTile(px, py, STANDING_HEIGHT, s->tileX + row->displayDx, s->tileY + row->displayDy);
        if (row->sound != 0) colonist::playAtPeep(*this, row->sound);
        wrapWorkClock();
        if (study) {
            sayAdvisorPhrase(*this, PHRASE_TRAINING_STARTED);
            const int32_t price = getTrainingTime(trainingCode);
            // The peep has already gone in when payment is tried. If it fails, quitWork makes the
            // next call break the training off without raising the level, unless the tutorial is
            // running.
            if (gGameSession.spendCredits(owner, price, MONEY_FLOW_EXPENSE) == 0) quitWork = 1;
        }
        return;
    }

    // Inside. A worker who faded out for a request goes out now.
    if (fadeLevel >= INVISIBLE && fadeFlags == FADE_FLAG_REFRESH_PART) {
        if (row->code == ACTIVITY_TRAINING_POD && activityTimer > 0) sayAdvisorPhrase(*this, PHRASE_TRAINING_BROKEN_OFF);
        if (row->exitDx != 0 || row->exitDy != 0)
            placeOutside(s->tileX * 8 + row->exitDx, s->tileY * 8 + row->exitDy, STANDING_HEIGHT);
        else
            colonist::placeOutsideNearBridge(*this, targetIndex);
        if (row->wearEveryExit) colonist::wearStructure(targetIndex);
        fadeFlags = FADE_FLAG_IN;
        // This exit skips leaveStation: the peep goes idle and free for what called it away, with
        // no search for a next workplace.
        t.free = true;
        activity = ACTIVITY_IDLE;
        restAfterUse = REST_AFTER_USE;
        releaseClaim(*this, claim);
        return;
    }
    attachToPartObject();
    lastStationActivity = static_cast<int16_t>(activity);
    const bool tutorial = gGameMode.tutorialRunning != 0;
    if (tutorial) {
        // Reset on each call, so neither the shift nor the timer can run out during the tutorial.
        // The test for staying also lets the tutorial override quitWork.
        workClock = 0;
        activityTimer = 1;
    }
    const int32_t category = categoryTested(*row, *s);
    // Covers a player who changes the worker's jobs during the shift: once the category leaves the
    // first two places, the worker quits.
    if (category != 0 && !onJobStack(*this, category)) quitWork = 1;
    // The pod alone insists on the claim while the peep is inside.
    if (row->code == ACTIVITY_TRAINING_POD && !holds) quitWork = 1;

    if (row->code == ACTIVITY_LIBRARY && quitWork == 0) {
        // Each working call in the library adds one point of progress until it reaches the effort
        // for this training. An invalid code ends the stay.
        const int32_t i = trainingIndex(trainingCode);
        if (i < 0) {
            quitWork = 1;
        } else if (++trainingProgress[i] >= getTrainingEffort(trainingCode)) {
            sayAdvisorPhrase(*this, PHRASE_TRAINED);
            // Must come before trainingCode is cleared, since the code selects the entry to raise.
            raiseTraining(*this, trainingCode);
            trainingCode = 0;
            dropCurrentJob();
        }
    }

    bool keepsOn = !shiftOver(*this);
    if (row->category == JOB_AIR_STATION) {
        const PlayerRecord* pr = gGameSession.player(owner);
        // An air alarm lifts only the end of the shift. quitWork, the timer or a station that
        // stops working still sends the worker out.
        if (pr != nullptr && pr->airAlarmCountdown != 0) keepsOn = true;
    }
    bool works = gStructureManager.isOperating(targetIndex) != 0;
    if (row->test == TEST_FIRST_LINK) {
        const StructureRecord* first = colonist::liveStructure(s->linkSlots[0]);
        // This row is judged by its first linked structure, which must be live with damage below
        // 100, in place of its own operating state.
        works = first != nullptr && first->damage < WORN_OUT;
    }
    // All four must hold: no wish to quit, time on the timer, shift running or alarm, and a
    // working station.
    const bool stays = quitWork == 0 && activityTimer > 0 && keepsOn && works;
    if (stays || tutorial) {
        if (t.request == 0 && !isMeetingInterrupt()) return;
        // Only starts the fade. The actual exit happens on a later call, in the invisible branch
        // above.
        colonist::fadeOutAndHold(*this, true);
        return;
    }
    if (row->code == ACTIVITY_TRAINING_POD) {
        // Training counts as finished when the timer has run out and nothing made the peep quit;
        // leaving for any other reason, such as the shift ending early, breaks it off and leaves
        // the level as it was.
        if (activityTimer <= 0 && quitWork == 0) {
            sayAdvisorPhrase(*this, PHRASE_TRAINED);
            raiseTraining(*this, trainingCode);
            trainingOrderTicks = 0;
        } else {
            sayAdvisorPhrase(*this, PHRASE_TRAINING_BROKEN_OFF);
        }
    }
    leaveStation(t);
}

// Ends a stay for good: puts the peep outside, wears the structure where the row says so, gives up
// its claims and chooses between the next workplace and idling. It finds its row from activity, so
// activity must still be the station code when this is called.
void PeepRecord::leaveStation(ColonistTick&) {
    const StationRow* row = stationRowFor(activity - 1);
    StructureRecord* s = colonist::activityTarget(*this);
    if (s != nullptr && row != nullptr && (row->exitDx != 0 || row->exitDy != 0))
        placeOutside(s->tileX * 8 + row->exitDx, s->tileY * 8 + row->exitDy, STANDING_HEIGHT);
    else
        colonist::placeOutsideNearBridge(*this, targetIndex);
    fadeFlags = FADE_FLAG_IN;
    if (row != nullptr && row->wearEveryExit) colonist::wearStructure(targetIndex);
    if (row != nullptr && row->code == ACTIVITY_BRIDGE_A && colonist::isLocalPeep(*this))
        gGameSession.bridgeWarningFlag = 0;
    // Skipped when the serial no longer matches, as the slot then belongs to another structure or
    // none.
    if (s != nullptr) releaseAnyClaim(*this, targetIndex);
    // This only asks whether another workplace exists. The search itself runs on a later call,
    // through the follow-up activity.
    if (!shiftOver(*this) && hasOtherWorkplace(targetIndex, jobCategory) != 0) {
        activity = static_cast<uint16_t>(row != nullptr ? row->followUp : 57);
    } else {
        if (shiftLength == 0) sayColonistLine(slot, LINE_NO_SHIFT);
        activity = ACTIVITY_IDLE;
    }
    // Cleared last so the next job starts fresh; a quitWork left at 1 would end it at once.
    quitWork = 0;
    activityTimer = 0;
    restAfterUse = REST_AFTER_USE;
}

void PeepRecord::runNextWorkplace(ColonistTick& t) {
    // Starts from targetIndex, still the building just left, so that must not be cleared on
    // leaving.
    const int32_t found = findNextWorkplace(targetIndex, jobCategory);
    if (found != 0) {
        t.request = found;
        t.free = true;
        return;
    }
    activity = ACTIVITY_IDLE;
    activityTimer = 0;
    restAfterUse = REST_AFTER_USE;
}

// ---- Outdoor patrols -----------------------------------------------------------------------

namespace {

// The patrol goes on while its job is on the stack, the shift runs, the
// worker holds the post and has not quit; else it moves on as a worker
// leaving a station.
bool patrolGoesOn(PeepRecord& p, int32_t category) {
    // Checked on each call of the walking phase. It reads the main claim, so a peep that found the
    // post taken in startPatrol fails here on its next call.
    StructureRecord* post = colonist::activityTarget(p);
    return post != nullptr && onJobStack(p, category) && !shiftOver(p) && p.quitWork == 0 &&
           holdsClaim(p, claimOf(*post, CLAIM_MAIN));
}

// The outdoor counterpart of leaveStation, with no placement and no wear. It also drops the aim,
// so a later patrol does not go after an old weed or piece of litter.
void endPatrol(PeepRecord& p) {
    releaseAnyClaim(p, p.targetIndex);
    if (!shiftOver(p) && p.hasOtherWorkplace(p.targetIndex, p.jobCategory) != 0) {
        p.activity = 57;
    } else {
        if (p.shiftLength == 0) sayColonistLine(p.slot, LINE_NO_SHIFT);
        p.activity = ACTIVITY_IDLE;
    }
    p.quitWork = 0;
    p.activityTimer = 0;
    p.restAfterUse = REST_AFTER_USE;
    p.attackTargetIndex = 0;
    p.attackTargetSerial = 0;
}

// The claim on the post at the patrol's start.
void startPatrol(PeepRecord& p) {
    if (StructureRecord* post = colonist::activityTarget(p)) {
        ClaimWords w = claimOf(*post, CLAIM_MAIN);
        // Takes the post only when it is vacant. The phase advances either way, and patrolGoesOn
        // turns a peep without the claim away.
        if (w.peep() == 0) w.set(p.slot, p.serial);
    }
    p.wrapWorkClock();
    // Each patrol's codes are consecutive: 271 becomes 272, 316 becomes 317 and 356 becomes 357.
    p.activity = static_cast<uint16_t>(p.activity + 1);
}

// Frees the patrol for a request or a meeting; true when it did.
bool patrolInterrupted(PeepRecord& p, ColonistTick& t) {
    // No fade is needed outdoors, so the peep is free at once. Its activity and claim on the post
    // stay as they are.
    if (t.request == 0 && !p.isMeetingInterrupt()) return false;
    t.free = true;
    p.restAfterUse = REST_AFTER_USE;
    return true;
}

// Walks to the cell; on it, the next phase.
void walkToCell(PeepRecord& p, int32_t cell, int32_t arrived) {
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(cell, &x, &y);
    if (p.tileX == x && p.tileY == y) {
        p.activity = static_cast<uint16_t>(arrived);
        return;
    }
    // An unreachable cell does not end the patrol here; quitWork makes patrolGoesOn fail on the
    // next call, which then runs endPatrol.
    if (p.walkTo(x, y) == 0) p.quitWork = 1;
}

const VegRecord* aimedWeed(const PeepRecord& p) {
    const VegRecord* r = gVegetationManager.recordInSlot(p.attackTargetIndex);
    // Slot 0 means no aim, and the serial rejects a different weed that has since taken the slot.
    return r != nullptr && p.attackTargetIndex != 0 && r->serial == p.attackTargetSerial && r->state == OBJECT_LIVE
               ? r
               : nullptr;
}

FlyRecord* aimedLitter(const PeepRecord& p) {
    FlyRecord* f = gFlyPool.flyInSlot(p.attackTargetIndex);
    // Litter shares attackTargetIndex with the weeds but has a serial field of its own.
    return f != nullptr && p.attackTargetIndex != 0 && f->serial == p.litterTargetSerial && f->state == FLY_LIVE
               ? f
               : nullptr;
}

}  // namespace

// Phase 271 claims the post, 272 finds a weed and walks to it, 273 cuts it and returns to 272. The
// walking phase alone tests shift, claim and requests, so cutting that has begun is not
// interrupted by them.
void PeepRecord::runWeederPatrol(ColonistTick& t) {
    if (activity == 271) {
        startPatrol(*this);
        return;
    }
    if (activity == 272) {
        if (!patrolGoesOn(*this, JOB_WEEDER)) {
            endPatrol(*this);
            return;
        }
        if (patrolInterrupted(*this, t)) return;
        if (aimedWeed(*this) == nullptr) {
            // The search names the weed in the activity's target: the post
            // stays there, the weed becomes the aim.
            const int16_t post = targetIndex;
            // Saved before the search, which overwrites both target fields. Without restoring them
            // the patrol would lose its post and fail patrolGoesOn.
            const uint32_t postSerial = targetSerial;
            const int32_t cell = gVegetationManager.findWeedTarget(slot, post);
            // When no cell is found the target fields name no new weed, so the aim is cleared.
            attackTargetIndex = cell != 0 ? targetIndex : 0;
            attackTargetSerial = cell != 0 ? targetSerial : 0;
            targetIndex = post;
            targetSerial = postSerial;
            if (cell == 0) {
                quitWork = 1;
                return;
            }
            // Kept on the peep so that later calls walk to the same cell without a new search
            // while the weed lives.
            weederTargetCell() = cell;
        }
        walkToCell(*this, weederTargetCell(), 273);
        return;
    }
    const VegRecord* weed = aimedWeed(*this);
    const int32_t weedingAction = isAndroid() ? 92 : 61;
    // The weed may disappear while the peep stands at it. Clearing the index alone is enough,
    // since aimedWeed treats 0 as no aim.
    if (weed == nullptr) {
        activity = ACTIVITY_WEEDING_WALK;
        sprite.setProperty(PROP_ACTION, isAndroid() ? 0 : ACTION_ARRIVED);
        attackTargetIndex = 0;
        return;
    }
    if (sprite.action != weedingAction) {
        colonist::playAtPeep(*this, SOUND_WEEDING);
        sprite.setProperty(PROP_ACTION, weedingAction);
        sprite.setProperty(PROP_FACING, colonist::directionTowards(tileX, tileY, weed->tileX, weed->tileY));
        // Counts finished animation checks: the first brings it to 1 and creates the fly, the
        // second brings it to 0 and sends the peep on to the next weed.
        repeatCount = 2;
        return;
    }
    if (!colonist::animationEnded(*this)) return;
    --repeatCount;
    if (repeatCount == 1) {
        gFlyPool.createFlyAt(owner, weed->tileX * 8, weed->tileY * 8, STANDING_HEIGHT, CUTTING_FLY,
                             getTrainingLevel(TRAINING_WEEDING));
    } else if (repeatCount <= 0) {
        attackTargetIndex = 0;
        attackTargetSerial = 0;
        activity = ACTIVITY_WEEDING_WALK;
        sprite.setProperty(PROP_ACTION, isAndroid() ? 0 : ACTION_ARRIVED);
    }
}

// Phase 316 claims the post, 317 finds litter and walks to it, 318 waits for the post's unit and
// then cleans. Each return from 318 to 317 goes through leave318 and wears the post by one point.
void PeepRecord::runCleanerPatrol(ColonistTick& t) {
    if (activity == 316) {
        startPatrol(*this);
        return;
    }
    if (activity == 317) {
        if (!patrolGoesOn(*this, JOB_CLEANER)) {
            endPatrol(*this);
            return;
        }
        if (patrolInterrupted(*this, t)) return;
        if (aimedLitter(*this) == nullptr) {
            int32_t litterCell = 0;
            // Returns the cell to stand on, which is where the peep walks; 0 means there is no
            // work, and the patrol ends on the next call.
            const int32_t stand = gFlyPool.findLitterForCleaner(slot, &litterCell);
            if (stand == 0) {
                quitWork = 1;
                return;
            }
            weederTargetCell() = stand;
        }
        walkToCell(*this, weederTargetCell(), 318);
        // walkToCell changes the activity on arrival, so the counters are reset once, just before
        // the cleaning phase begins.
        if (activity == 318) {
            waitTicks = 0;
            repeatCount = 0;
        }
        return;
    }
    FlyRecord* litter = aimedLitter(*this);
    auto leave318 = [&](int32_t next) {
        colonist::wearStructure(targetIndex);
        activity = static_cast<uint16_t>(next);
        sprite.setProperty(PROP_ACTION, ACTION_ARRIVED);
        attackTargetIndex = 0;
    };
    if (litter == nullptr) {
        leave318(317);
        return;
    }
    if (sprite.action != 76) {
        // The post's cleaning unit must stand on the litter first.
        const StructureRecord* post = colonist::activityTarget(*this);
        const PeepRecord* unit = post != nullptr ? gPeepManager.peepInSlot(post->unitIndex) : nullptr;
        // The serial makes sure that the peep in the slot is still the post's own unit.
        const bool unitThere = unit != nullptr && unit->serial == post->unitSerial && unit->cell == litterTargetCell;
        if (!unitThere) {
            // A unit on its way costs no waiting time. It is non-null only when post is, so post
            // can be read here.
            if (unit != nullptr && unit->walking != 0 && unit->serial == post->unitSerial) return;
            // With the unit absent or standing elsewhere, the cleaner gives up on the 41st such
            // call.
            if (++waitTicks > CLEANER_WAIT) {
                quitWork = 1;
                leave318(317);
            }
            return;
        }
        colonist::playAtPeep(*this, SOUND_CLEANING);
        sprite.setProperty(PROP_ACTION, 76);
        sprite.setProperty(PROP_FACING, colonist::directionTowards(tileX, tileY, litter->tileX, litter->tileY));
        // Better training means fewer rounds: level 0 takes 6 animations, level 5 just 1.
        repeatCount = static_cast<int16_t>(6 - getTrainingLevel(TRAINING_CLEANING));
        return;
    }
    if (!colonist::animationEnded(*this)) return;
    if (--repeatCount > 0) {
        colonist::playAtPeep(*this, SOUND_CLEANING);
        sprite.setProperty(PROP_RESTART_ACTION, 76);
        return;
    }
    // Changed before the count is asked, so the warning level can drop back to 0 with the last
    // piece.
    litter->state = LITTER_REMOVED;
    if (gFlyPool.getPlayerLitterCount(owner) == 0) gGameSession.litterWarningLevel = 0;
    leave318(317);
}

// Phase 356 claims the post, 357 walks to a damaged structure, 358 repairs it. Unlike the other
// patrols it keeps its aim in repairTarget.
void PeepRecord::runRepairPatrol(ColonistTick& t) {
    if (activity == 356) {
        startPatrol(*this);
        return;
    }
    StructureRecord* aim = gStructureManager.structureAt(repairTarget);
    // The damage test drops a structure that has been repaired in the meantime.
    const bool aimed = aim != nullptr && repairTarget != 0 && isLiveState(aim->state) &&
                       aim->serial == repairTargetSerial && aim->damage > 0;
    if (activity == 357) {
        if (!patrolGoesOn(*this, JOB_REPAIRER)) {
            endPatrol(*this);
            return;
        }
        if (patrolInterrupted(*this, t)) return;
        int32_t cell = 0;
        // A worn-out aim is kept and approached by a ring tile near the peep. Any other case, an
        // aim with less damage included, goes through the search again.
        if (aimed && aim->damage >= WORN_OUT) {
            int32_t x = 0;
            int32_t y = 0;
            aim->findRingTileNearPeep(slot, 0, &x, &y);
            if (x != 0 || y != 0) cell = MapView::tileToSlot(x, y);
        } else {
            cell = gStructureManager.findNearestDamagedStructure(slot);
        }
        if (cell == 0) {
            quitWork = 1;
            return;
        }
        walkToCell(*this, cell, 358);
        // The repair phase derives damage from this count, so it has to start at 0 on arrival.
        if (activity == 358) repeatCount = 0;
        return;
    }
    if (!aimed) {
        activity = 357;
        return;
    }
    if (sprite.action != 84) {
        sprite.setProperty(PROP_ACTION, 84);
        sprite.setProperty(PROP_FACING, colonist::directionTowards(tileX, tileY, aim->centreX, aim->centreY));
    }
    repeatCount = static_cast<int16_t>(repeatCount + getTrainingLevel(TRAINING_REPAIR) + 1);
    // Damage follows from repeatCount alone, not from its previous value. At level 0 each call
    // adds 1, so 8 calls give 99 and 800 give 0; at level 5 each adds 6, and 134 calls reach 804,
    // which gives 0.
    aim->damage = static_cast<int16_t>(WORN_OUT - repeatCount / 8);
    if (aim->damage < 1) {
        aim->damage = 0;
        // Clearing the aim makes phase 357 search for the next damaged structure.
        repairTarget = 0;
        repairTargetSerial = 0;
        activity = 357;
        sprite.setProperty(PROP_ACTION, ACTION_ARRIVED);
    }
}
