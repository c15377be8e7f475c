// The structures that serve one colonist at a time and show a number about
// that colonist on a three-digit read-out: the training pod, the library,
// the detention pod and the medical bay with its treatment sequence.
#include <cstdint>
#include <initializer_list>

#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "structures/service_parts.h"
#include "structures/structure_units.h"
#include "structures/structure_workers.h"

using service::action;
using service::ended;
using service::occupied;
using service::setAction;

namespace {

constexpr int32_t SOUND_POD_OPENS = 103;
constexpr int32_t SOUND_POD_CLOSES = 104;
constexpr int32_t SOUND_BOOK_OPENS = 58;
constexpr int32_t SOUND_PAGE_A = 59;
constexpr int32_t SOUND_PAGE_B = 60;
constexpr int32_t SOUND_DOOR_CLOSES = 7;
constexpr int32_t SOUND_DOOR_OPENS = 8;
constexpr int32_t PHRASE_DETAINED = 36;
constexpr int32_t LINE_TREATED = 128;
constexpr int32_t MEDICINE = 17;
constexpr int32_t CHARGED = 1000;
constexpr int32_t MEDICAL_TRAINING = 154;
constexpr int32_t LAST_TRAINING_CODE_SHOWN = 156;

void blankDigits(const StructureRecord& r, std::initializer_list<int32_t> parts) {
    for (int32_t k : parts) setAction(r, k, 0);
}

void playAtCentre(const StructureRecord& r, int32_t sound) { gSoundEffectManager.playAt(r.centreX, r.centreY, sound); }

// The attendant keeps working here while in one of the activities, and is
// sent off while the structure does not work.
void checkAttendant(StructureRecord& r, std::initializer_list<int32_t> activities) {
    PeepRecord* attendant = countWorker(r, activities);
    if (attendant != nullptr && r.operating == 0) attendant->quitWork = 1;
}

// What is left to study of the skill, 999 for all of it; -1 shows nothing
// and -2 blanks the read-out.
int64_t studyLeft(const PeepRecord& reader) {
    const int32_t code = reader.trainingCode;
    // The code also indexes trainingProgress, so codes outside the shown range have to stop here.
    if (code == 0 || code < FIRST_TRAINING_CODE || code > LAST_TRAINING_CODE_SHOWN) return -1;
    const int64_t effort = reader.getTrainingEffort(code);
    // An effort of 0 would divide by zero below.
    if (effort <= 0) return -2;
    const int64_t progress = reader.trainingProgress[code - FIRST_TRAINING_CODE];
    // The share left is scaled to three digits: an effort of 400 with 100 done gives 300 * 999 /
    // 400 = 749.
    return (effort - progress) * 999 / effort;
}

int32_t clampShown(int64_t v) { return v < 0 ? 0 : (v > 999 ? 999 : static_cast<int32_t>(v)); }

}  // namespace

// Part 0 follows the user: 1 then 2 while somebody is inside, 3 once the pod is empty. Without
// part 0 nothing is done, the attendant's check included.
void StructureRecord::updateTrainingPod() {
    constexpr int32_t USER_PART = 4;
    if (service::part(*this, 0) == nullptr) return;
    const int32_t pod = action(*this, 0);
    if (!occupied(*this, USER_PART)) {
        blankDigits(*this, {1, 2, 3});
        if (pod != 0) {
            // The closing sound belongs to the change to 3 only; on later ticks the action is set
            // again in silence.
            if (pod != 3) playAtCentre(*this, SOUND_POD_CLOSES);
            setAction(*this, 0, 3);
        }
    } else {
        if (pod == 0 || pod == 3) {
            setAction(*this, 0, 1);
            playAtCentre(*this, SOUND_POD_OPENS);
        } else if (pod == 1) {
            setAction(*this, 0, 2);
        }
        // The read-out shows a fifth of the timer, so 600 appears as 120.
        if (const PeepRecord* user = service::occupant(*this, USER_PART))
            showThreeDigits(1, 2, 3, user->activityTimer / 5, 3);
    }
    checkAttendant(*this, {180, 181});
}

// The book on part 1 goes from 0 to 1 when a reader sits down, to 2 when the place is empty, and
// back to 0 after that closing has ended.
void StructureRecord::updateLibrary() {
    const int32_t book = action(*this, 1);
    if (!occupied(*this, 0)) {
        blankDigits(*this, {2, 3, 4});
        if (book == 1)
            setAction(*this, 1, 2);
        else if (book == 2 && ended(*this, 1))
            setAction(*this, 1, 0);
    } else {
        if (book == 0) {
            setAction(*this, 1, 1);
            gSoundEffectManager.playAt(tileX, tileY, SOUND_BOOK_OPENS);
        } else {
            // The page sounds are tied to the book's frames 8 and 12, so they keep time with its
            // animation.
            if (service::enteredFrame(*this, 1, 8)) gSoundEffectManager.playAt(tileX, tileY, SOUND_PAGE_A);
            if (service::enteredFrame(*this, 1, 12)) gSoundEffectManager.playAt(tileX, tileY, SOUND_PAGE_B);
        }
        if (const PeepRecord* reader = service::occupant(*this, 0)) {
            const int64_t left = studyLeft(*reader);
            // Only -2 blanks the digits; -1 leaves them as they were.
            if (left == -2)
                blankDigits(*this, {2, 3, 4});
            else if (left != -1)
                showThreeDigits(2, 3, 4, clampShown(left), 3);
        }
    }
    checkAttendant(*this, {135, 136});
}

void StructureRecord::updateDetentionPod() {
    constexpr int32_t FIRST_BAR = 1;
    constexpr int32_t LAST_BAR = 16;
    const int32_t door = action(*this, 0);
    if (!occupied(*this, 0)) {
        // Doors at 0 or 2 are already open, so the sound and the 17 part changes happen once per
        // release.
        if (door != 2 && door != 0) {
            playAtCentre(*this, SOUND_DOOR_OPENS);
            for (int32_t k = 0; k <= LAST_BAR; ++k) setAction(*this, k, 2);
        }
        blankDigits(*this, {17, 18, 19});
        return;
    }
    // True only on the first tick with a detainee, since part 0 is then set to 1. This keeps the
    // sound and the phrase from repeating.
    if (door != 1) {
        playAtCentre(*this, SOUND_DOOR_CLOSES);
        if (owner == gMultiplayerManager.localPlayer) gSpeechManager.queuePhrase(PHRASE_DETAINED);
        setAction(*this, 0, 1);
        for (int32_t k = FIRST_BAR; k <= LAST_BAR; ++k) setAction(*this, k, 1);
    }
    // Stress is shown in tenths, so 5240 reads 524, and anything from 9990 up reads 999.
    if (const PeepRecord* detainee = service::occupant(*this, 0))
        showThreeDigits(17, 18, 19, clampShown(detainee->stress / 10), 5);
}

// Sets the two indicator parts and the charge read-out, then moves the treatment on. The treatment
// is a chain of parts in which each one starts only after the one before has ended at action 1, so
// the part actions are its only memory of how far it has come.
void StructureRecord::updateMedicalBay() {
    constexpr int32_t A = 6;
    constexpr int32_t B = 4;
    constexpr int32_t C = 8;
    constexpr int32_t D = 5;
    setAction(*this, 3, goods[MEDICINE] != 0 ? 1 : 0);
    setAction(*this, 7, charge >= CHARGED ? 1 : 0);
    // The bridge colonist marks the bay on every tick it charges it.
    if (chargeWorker != 0 && units::isPeepReference(chargeWorker, chargeWorkerSerial, false)) {
        const PeepRecord& charger = gPeepManager.peeps[chargeWorker];
        // Estimates the charging left, which shrinks with training: level 5 at charge 400 shows 6
        // * 600 / 10 = 360. Level 0 at charge 0 would be 1100 and is shown as 999.
        const int64_t level = charger.getTrainingLevel(MEDICAL_TRAINING);
        showThreeDigits(9, 10, 11, clampShown((11 - level) * (CHARGED - charge) / 10), 3);
    } else {
        blankDigits(*this, {9, 10, 11});
    }
    // The mark lasts for one update; if the bridge does not set it again, the read-out goes blank
    // on the next.
    chargeWorker = 0;

    PeepRecord* patient = occupied(*this, 0) ? service::occupant(*this, 0) : nullptr;
    // A timer of 0 means there is nothing to treat, either not yet or no longer.
    if (patient == nullptr || patient->activityTimer == 0) return;
    // One step of the treatment a tick.
    const int32_t a = action(*this, A);
    if (a == 0) {
        setAction(*this, A, 1);
    } else if (a == 1 && ended(*this, A)) {
        const int32_t b = action(*this, B);
        if (b == 0) {
            setAction(*this, B, 1);
        } else if (b == 1 && ended(*this, B)) {
            const int32_t c = action(*this, C);
            if (c == 0) {
                setAction(*this, C, 1);
            } else if (c == 1 && ended(*this, C)) {
                const int32_t d = action(*this, D);
                if (d == 0) {
                    // Spoken as D starts, so the patient's line is heard once per treatment.
                    gSpeechManager.sayPeepLine(patient->slot, LINE_TREATED, patient->tileX, patient->tileY);
                    setAction(*this, D, 1);
                } else if (d == 1 && ended(*this, D)) {
                    setAction(*this, D, 0);
                    // With C at 2 the chain no longer looks at D, so D, just reset to 0, is not
                    // started again.
                    setAction(*this, C, 2);
                }
            } else if (c == 2 && ended(*this, C)) {
                setAction(*this, C, 0);
                setAction(*this, B, 0);
                // A at 2 keeps the chain closed in the same way, so B and C can rest at 0 while A
                // finishes.
                setAction(*this, A, 2);
            }
        }
    } else if (a == 2 && ended(*this, A)) {
        setAction(*this, A, 0);
        // Ends the treatment: the timer test above now returns early, and A stays at 0 until a
        // patient with a running timer is here.
        patient->activityTimer = 0;
    }
}
