/*
 * Decides when the advisor speaks up about base maintenance, damage and attacks, and when pop-up
 * hints appear. The level and warning functions compare the present situation with a word in
 * gMissionManager.eventWords, store the new value there and queue phrases in gSpeechManager for
 * the changes worth saying. Hints take another path: checkAdvisorHints builds a HintRun, passes it
 * to the function for the current mission and clears the three event marks last. Pop-ups go out
 * through gMissionManager, and a word or process flag set beforehand keeps them from repeating.
 */
#include "audio/speech_announcements.h"

#include <algorithm>
#include <cstring>

#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "world/vegetation_manager.h"

namespace {

// Military counters: two resting values, anything else counts down to one.
constexpr uint16_t WARNING_QUIET = 10000;
// The distance to WARNING_QUIET has to stay above 600, the longest hold set below, or a countdown
// from 10600 would stop at the wrong resting value.
constexpr uint16_t WARNING_ALERT = 20000;
constexpr int32_t PHRASE_ALIENS_GONE = 231;
constexpr int32_t PHRASE_ALIENS_ATTACK = 232;
constexpr int32_t PHRASE_CREATURES_ATTACK = 233;

// Upkeep steps beyond 10 (or below 0) are remembered but never spoken.
constexpr int32_t STEP_CEILING = 11;

struct UpkeepPhrases {
    int32_t stepOne;
    int32_t falling;  // steps 2-4 and 6-10, followed by the percentage
    int32_t stepFive;
};

constexpr UpkeepPhrases MAINTENANCE_PHRASES = {528, 529, 530};
constexpr UpkeepPhrases DAMAGE_PHRASES = {531, 532, 533};

// The spoken percentage after steps 2-4 and 6-10.
int32_t percentPhrase(int32_t step) {
    // Steps 1 and 5 have no entry because announceUpkeep speaks them as whole phrases.
    switch (step) {
    case 2: return 163;
    case 3: return 165;
    case 4: return 167;
    case 6: return 170;
    case 7: return 171;
    case 8: return 172;
    case 9: return 173;
    case 10: return 174;
    default: return 0;
    }
}

// Speaks when the ten-percent step differs from the one stored in eventWords[eventWord]. With
// value 44 and maximum 90, 45 * 100 / 90 gives 50 percent and step 5. A maximum of 0 is turned
// away before the division.
void announceUpkeep(int32_t player, int32_t value, int32_t maximum, int32_t eventWord, const UpkeepPhrases& phrases) {
    if (player != gMultiplayerManager.localPlayer || maximum == 0) return;
    int32_t percent = (value + 1) * 100 / maximum;
    // The clamp also keeps the step comparable with the unsigned word: a stored -1 would read back
    // as 65535 and never match.
    int32_t step = std::clamp(percent / 10, 0, STEP_CEILING);
    uint16_t& remembered = gMissionManager.eventWords[eventWord];
    if (step == remembered) return;
    // Silent steps are stored as well, so going from 10 to 11 and back announces step 10 again.
    remembered = static_cast<uint16_t>(step);
    if (step == 1) gSpeechManager.queuePhrase(phrases.stepOne);
    else if (step == 5) gSpeechManager.queuePhrase(phrases.stepFive);
    else if (step >= 2 && step <= 10) gSpeechManager.queueTwoPhrases(phrases.falling, percentPhrase(step));
}

bool isResting(uint16_t counter) { return counter == WARNING_QUIET || counter == WARNING_ALERT; }

// Hints ------------------------------------------------------------------------

constexpr int32_t HINT_STATE_A = 14;
constexpr int32_t HINT_STATE_B = 16;
constexpr const char* HINT_SCENARIO = "demo";
// The once-only marks of the hints after the first two.
enum HintMark : int32_t {
    // The members are consecutive indices into eventWords, which saved games carry along, so
    // inserting or reordering them would give old marks a new meaning.
    MARK_437 = EVENT_WORD_HINTS_FIRST,
    MARK_424,
    MARK_428,
    MARK_509,
    MARK_438,
    MARK_454,
    MARK_460,
    MARK_510,
    MARK_X,  // 511 and 516: whichever comes first
    MARK_Y,  // 512-514 and 515: whichever comes first
    MARK_444,
    MARK_445,
    MARK_517,
    MARK_518,
    MARK_519,
    MARK_520,
};
// The vegetation whose presence the second mission's hint remarks on.
constexpr int32_t HINT_VEGETATION_KIND = 4;
constexpr int32_t GOODS_KIND_3 = 3;
constexpr int32_t GOODS_KIND_4 = 4;
constexpr int32_t TRAINING_CODE_154 = 154;

// The first two hints are said once per process.
bool gProcessMark429 = false;
bool gProcessMark443 = false;

// Folds only A to Z. If one string ends first, its terminator differs from the other's character,
// so the loop stops before reading past either end.
bool equalsNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
        if (x != y) return false;
        if (x == '\0') return true;
    }
}

// Snapshot for one pass over the hints. Hours and presenters are fixed at construction, while
// stock and structures are looked up on request.
class HintRun {
public:
    HintRun() : world_(gSpeechManager.world()) {
        elapsed_ = gGameSession.tail.day * 24 + gGameSession.tail.hour;
        int32_t deadline = gMissionManager.timeLimit.day * 24 + gMissionManager.timeLimit.hour;
        // Turns negative once the deadline has passed, so the "less than N hours left" tests keep
        // holding.
        remaining_ = deadline - elapsed_;
        mission_ = gMissionManager.missionIndex + 1;
        // Slot 0 stays empty, which is why hints given by BOSS skip hasPresenter. A cast member
        // who is not found, or cannot present, leaves a 0 too.
        for (int32_t castIndex = 1; castIndex <= 3; ++castIndex) {
            int32_t peep = world_.findRosterPeepByCastId(world_.context, 1, castIndex);
            if (peep != 0 && world_.canPresent(world_.context, peep)) presenter_[castIndex] = peep;
        }
    }

    int32_t elapsed() const { return elapsed_; }
    int32_t remaining() const { return remaining_; }
    int32_t mission() const { return mission_; }
    bool hasPresenter(int32_t n) const { return presenter_[n] != 0; }
    int32_t presenter(int32_t n) const { return presenter_[n]; }
    bool noStructure(int32_t type) const {
        return world_.findFirstOfType(world_.context, gMultiplayerManager.localPlayer, type) == 0;
    }
    int32_t stock(int32_t goods) const { return world_.countWarehouseStock(world_.context, 1, goods); }
    const SpeechWorld& world() const { return world_; }

    // Says the hint unless its mark is set, and sets the mark.
    static void once(int32_t mark, int32_t presenter, int32_t popup) {
        // The mark is set before the pop-up is queued and no result comes back, so a hint counts
        // as given once requested.
        uint16_t& word = gMissionManager.eventWords[mark];
        if (word != 0) return;
        word = 1;
        present(presenter, popup);
    }
    static void present(int32_t presenter, int32_t popup) {
        switch (presenter) {
        case 1: gMissionManager.queuePopupOrla(popup); break;
        case 2: gMissionManager.queuePopupBrann(popup); break;
        case 3: gMissionManager.queuePopupKeld(popup); break;
        default: gMissionManager.queuePopupBoss(popup); break;
        }
    }

private:
    const SpeechWorld& world_;
    int32_t elapsed_ = 0;
    int32_t remaining_ = 0;
    int32_t mission_ = 0;
    int32_t presenter_[4] = {};
};

constexpr int32_t BOSS = 0;

// The hours are minimums, not appointments: a hint whose presenter is missing at its hour can
// still come in a later run, provided its other conditions hold then. Several hints may go out in
// one run.
void missionOneHints(const HintRun& run) {
    int32_t e = run.elapsed();
    if (e >= 14 && run.hasPresenter(2) && run.noStructure(44)) HintRun::once(MARK_437, 2, 437);
    if (e >= 36 && run.hasPresenter(1) && run.noStructure(2) && run.stock(GOODS_KIND_3) == 0) {
        HintRun::once(MARK_424, 1, 424);
    }
    if (e >= 24 && run.hasPresenter(3) && !run.world().hasValidLodging(run.world().context, run.presenter(3))) {
        HintRun::once(MARK_428, 3, 428);
    }
    if (e >= 96) HintRun::once(MARK_509, BOSS, 509);
    if (e >= 72 && run.hasPresenter(3) && run.noStructure(126)) HintRun::once(MARK_438, 3, 438);
}

void missionTwoHints(const HintRun& run) {
    int32_t e = run.elapsed();
    const SpeechWorld& world = run.world();
    if (e >= 8 && run.hasPresenter(2) && gVegetationManager.kindTally[HINT_VEGETATION_KIND] != 0) {
        HintRun::once(MARK_454, 2, 454);
    }
    if (e >= 4 && run.hasPresenter(1) && !run.noStructure(15)) HintRun::once(MARK_460, 1, 460);
    if (e >= 48 && run.stock(GOODS_KIND_4) == 0) HintRun::once(MARK_510, BOSS, 510);
    if (e >= 96 && run.stock(GOODS_KIND_4) < 10) HintRun::once(MARK_X, BOSS, 511);
    // The window opens at 120 hours left. Stock at the first run inside it decides for good: 30
    // gives 514, 31 to 40 gives 513 and 41 gives 512, unless hint 515 has already taken the mark.
    if (run.remaining() < 121) {
        int32_t stock = run.stock(GOODS_KIND_4);
        HintRun::once(MARK_Y, BOSS, stock < 31 ? 514 : (stock <= 40 ? 513 : 512));
    }
    // Comes after the 511 test, so when both conditions first hold in the same run, 511 takes the
    // shared mark.
    if (world.countColonistsWithCondition(world.context, 1) != 0) HintRun::once(MARK_X, BOSS, 516);
    if (e >= 24 && world.countUnhealthyColonists(world.context, 1) != 0 &&
        world.countColonistsWithTraining(world.context, 1, TRAINING_CODE_154) == 0) {
        HintRun::once(MARK_Y, BOSS, 515);
    }
}

// With both presenters there and neither hint given, a raised mark 3 goes to presenter 2 with 444.
// Zeroing the word makes the second test fail, so 445 waits until the mark is raised again.
void missionThreeHints(const HintRun& run) {
    // Either presenter takes event mark 3, the first one that has not yet
    // given its hint.
    uint16_t* words = gMissionManager.eventWords;
    if (words[MARK_444] == 0 && run.hasPresenter(2) && words[EVENT_WORD_MARK_3] != 0) {
        words[EVENT_WORD_MARK_3] = 0;
        HintRun::once(MARK_444, 2, 444);
    }
    if (words[MARK_445] == 0 && run.hasPresenter(1) && words[EVENT_WORD_MARK_3] != 0) {
        words[EVENT_WORD_MARK_3] = 0;
        HintRun::once(MARK_445, 1, 445);
    }
    if (run.elapsed() >= 24) HintRun::once(MARK_517, BOSS, 517);
    // The limits nest: a first run with 8 hours left queues 518, 519 and 520 together.
    if (run.remaining() < 121) HintRun::once(MARK_518, BOSS, 518);
    if (run.remaining() < 73) HintRun::once(MARK_519, BOSS, 519);
    if (run.remaining() < 9) HintRun::once(MARK_520, BOSS, 520);
}

}  // namespace

void announceMaintenanceLevel(int32_t player) {
    const PlayerRecord* record = gGameSession.player(player);
    if (record == nullptr) return;
    announceUpkeep(player, record->baseMaintenance, record->baseMaintenanceMax, EVENT_WORD_MAINTENANCE_STEP,
                   MAINTENANCE_PHRASES);
}

// The structure count serves as the maximum, so a player without structures hears nothing. Damage
// 4 with 20 structures gives 25 percent, step 2, spoken as phrases 532 and 163.
void announceDamageLevel(int32_t player) {
    const PlayerRecord* record = gGameSession.player(player);
    if (record == nullptr) return;
    announceUpkeep(player, record->baseDamage, record->structureCount, EVENT_WORD_DAMAGE_STEP, DAMAGE_PHRASES);
}

// Counts one step per call, so it must run once per tick. Aliens appearing at a resting 10000
// queue phrase 232 and set 20600; after 600 calls the counter rests at 20000, and the next call
// queues 231 if they are gone. The creature counter goes back to quiet without a phrase.
void announceMilitaryWarnings() {
    uint16_t& a = gMissionManager.eventWords[EVENT_WORD_ALIEN_WARNING];
    uint16_t& b = gMissionManager.eventWords[EVENT_WORD_CREATURE_WARNING];
    bool aliens = gGameSession.tail.tickTallyPair[0] != 0;
    int32_t local = gMultiplayerManager.localPlayer;
    bool creatures = local >= 0 && local < PEEP_PLAYER_SLOTS && gGameSession.creaturesInBaseCount[local] > 0;

    // A counter read back as 0 from a damaged save would otherwise count
    // down from the top of its range.
    if (a != 0 && b == 0) b = WARNING_QUIET;
    if (a == 0) {
        // The first tick of a mission only takes the situation in.
        b = creatures ? WARNING_ALERT : WARNING_QUIET;
        a = aliens ? WARNING_ALERT : WARNING_QUIET;
        return;
    }

    if (!isResting(b)) {
        --b;
    } else if (!creatures) {
        b = WARNING_QUIET;
    } else if (b == WARNING_QUIET) {
        gSpeechManager.queuePhrase(PHRASE_CREATURES_ATTACK);
        b = WARNING_ALERT + 400;
    }

    if (!isResting(a)) {
        --a;
    } else if (aliens) {
        if (a == WARNING_QUIET) {
            gSpeechManager.queuePhrase(PHRASE_ALIENS_ATTACK);
            a = WARNING_ALERT + 600;
        } else {
            // While aliens stay, their absence is not checked again until 20400 has counted down
            // to 20000.
            a = WARNING_ALERT + 400;
        }
    } else if (a == WARNING_ALERT) {
        gSpeechManager.queuePhrase(PHRASE_ALIENS_GONE);
        a = WARNING_QUIET + 600;
    } else {
        a = WARNING_QUIET + 400;
    }
}

void checkAdvisorHints() {
    if (gGameMode.state != HINT_STATE_A && gGameMode.state != HINT_STATE_B) return;
    char name[MISSION_NAME_BYTES + 1] = {};
    // The buffer is one byte longer and zero-filled, so a name that uses all MISSION_NAME_BYTES is
    // still terminated.
    std::memcpy(name, gMissionManager.campaignName, MISSION_NAME_BYTES);
    if (!equalsNoCase(name, HINT_SCENARIO)) return;

    HintRun run;
    uint16_t* words = gMissionManager.eventWords;
    if (run.hasPresenter(3) && words[EVENT_WORD_MARK_1] != 0 && !gProcessMark429) {
        gProcessMark429 = true;
        HintRun::present(3, 429);
    }
    if (run.hasPresenter(2) && words[EVENT_WORD_MARK_2] != 0 && !gProcessMark443) {
        gProcessMark443 = true;
        HintRun::present(2, 443);
    }
    switch (run.mission()) {
    case 1: missionOneHints(run); break;
    case 2: missionTwoHints(run); break;
    case 3: missionThreeHints(run); break;
    default: break;
    }
    // Has to follow the mission hints, which read mark 3. A mark whose presenter was absent is
    // dropped here, not kept for a later run.
    words[EVENT_WORD_MARK_1] = 0;
    words[EVENT_WORD_MARK_2] = 0;
    words[EVENT_WORD_MARK_3] = 0;
}

void resetProcessHintMarks() {
    gProcessMark429 = false;
    gProcessMark443 = false;
}
