// The training pod, the library, the detention pod and the medical bay:
// their read-outs about the colonist they serve, the guards on words from
// files, the door and pod sounds, and the treatment one step a tick.
#include <cstdint>

#include "service_test.h"

namespace {

class CareTest : public ServiceTest {};

// Each case seats a colonist, sets the numbers the read-out depends on, runs the behaviour once
// and compares the three digit parts.
TEST_F(CareTest, ReadOutsShowTheirColonistsNumbers) {
    struct Case {
        const char* what;
        int32_t type;
        void (*prepare)(StructureRecord& r, PeepRecord& p);
        int32_t a, b, c;  // the digit parts
        // The expected actions of the three parts: 0 is blank and n + 1 shows the digit n. Stress
        // 1234 shows as 123 and gives 2, 3, 4; a value of 1 gives 0, 0, 2, because leading zeros
        // stay blank.
        std::vector<int32_t> shown;
    };
    const Case cases[] = {
        {"pod: 500 ticks left", 51, [](StructureRecord&, PeepRecord& p) { p.activityTimer = 500; }, 1, 2, 3, {2, 1, 1}},
        {"pod: 9 ticks", 51, [](StructureRecord&, PeepRecord& p) { p.activityTimer = 9; }, 1, 2, 3, {0, 0, 2}},
        {"detainee calm", 59, [](StructureRecord&, PeepRecord& p) { p.stress = 1234; }, 17, 18, 19, {2, 3, 4}},
        {"detainee at 10,000", 59, [](StructureRecord&, PeepRecord& p) { p.stress = 10000; }, 17, 18, 19, {10, 10, 10}},
        {"reader past the effort", 50,
         [](StructureRecord&, PeepRecord& p) {
             p.trainingCode = 140;
             // With more progress than the effort asks for, the study left counts as 0 and shows
             // as a single zero digit, not as a negative number.
             p.trainingProgress[140 - FIRST_TRAINING_CODE] = p.getTrainingEffort(140) + 500;
         },
         2, 3, 4, {0, 0, 1}},
        {"reader half way", 50,
         [](StructureRecord&, PeepRecord& p) {
             p.trainingCode = 140;
             // Half the study is left, and on a scale that ends at 999 this comes to 499, so the
             // digits 4, 9, 9 give 5, 10, 10.
             p.trainingProgress[140 - FIRST_TRAINING_CODE] = p.getTrainingEffort(140) / 2;
         },
         2, 3, 4, {5, 10, 10}},  // 499
        {"reader at the start", 50,
         [](StructureRecord&, PeepRecord& p) {
             p.trainingCode = 156;
             p.trainingProgress[156 - FIRST_TRAINING_CODE] = 0;
         },
         2, 3, 4, {10, 10, 10}},
        {"reader whose effort is nothing", 50,
         [](StructureRecord&, PeepRecord& p) {
             p.trainingCode = 140;
             p.personality[0] = 200;  // the effort comes out below 0
         },
         2, 3, 4, {0, 0, 0}},
        // Progress from a damaged file far below 0: the study left is worked
        // out without overflowing and shows as all of it.
        {"reader with a wild progress", 50,
         [](StructureRecord&, PeepRecord& p) {
             p.trainingCode = 140;
             p.trainingProgress[140 - FIRST_TRAINING_CODE] = INT32_MIN;
         },
         2, 3, 4, {10, 10, 10}},
        // A code from a file outside the skills leaves the read-out alone.
        {"reader of no skill", 50, [](StructureRecord&, PeepRecord& p) { p.trainingCode = 137; }, 2, 3, 4, {4, 4, 4}},
        {"reader of a code past them", 50, [](StructureRecord&, PeepRecord& p) { p.trainingCode = 157; }, 2, 3, 4,
         {4, 4, 4}},
        {"reader of nothing", 50, [](StructureRecord&, PeepRecord& p) { p.trainingCode = 0; }, 2, 3, 4, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        fresh();
        const int32_t slot = place(c.type);
        StructureRecord& r = World::structure(slot);
        // The training pod seats its user at part 4, the other two types at part 0.
        const int32_t userPart = c.type == 51 ? 4 : 0;
        PeepRecord& p = seat(slot, userPart);
        // Action 4 serves as a mark: the cases that expect 4, 4, 4 prove that the read-out was not
        // written at all, which blank digits could not show.
        for (int32_t k : {c.a, c.b, c.c}) World::setPartAction(slot, k, 4);
        if (c.type == 50) {
            // Checked before prepare runs, because one case pushes the effort below 0 on purpose.
            // The half way and past the effort cases make sense only with a positive effort.
            ASSERT_GT(p.getTrainingEffort(140), 0);
        }
        c.prepare(r, p);
        r.runBehaviour();
        EXPECT_EQ(digits(slot, c.a, c.b, c.c), c.shown) << c.what;
    }
}

TEST_F(CareTest, TheMedicalBayShowsTheChargeLeftOnlyWhileABridgeColonistCharges) {
    const int32_t bay = place(52);
    StructureRecord& r = World::structure(bay);
    PeepRecord& charger = colonist();
    charger.training[154 - FIRST_TRAINING_CODE] = 5;
    struct Case {
        int32_t charge;
        std::vector<int32_t> shown;
    };
    // The read-out falls as the charge rises: 0 shows 600, 500 shows 300 and 1000 shows a single
    // 0. A blank read-out means that nobody is charging.
    for (const Case& c : {Case{0, {7, 1, 1}}, Case{500, {4, 1, 1}}, Case{1000, {0, 0, 1}}}) {
        r.charge = static_cast<int16_t>(c.charge);
        // Set again in every round, since the update clears the worker once it has used it. The
        // call after the loop leaves this out and so gets the blank read-out.
        r.chargeWorker = charger.slot;
        r.chargeWorkerSerial = charger.serial;
        r.updateMedicalBay();
        EXPECT_EQ(digits(bay, 9, 10, 11), c.shown) << c.charge;
        EXPECT_EQ(r.chargeWorker, 0) << "the bridge marks it again each tick";
        EXPECT_EQ(action(bay, 7), c.charge >= 1000 ? 1 : 0);
    }
    r.updateMedicalBay();
    EXPECT_EQ(digits(bay, 9, 10, 11), (std::vector<int32_t>{0, 0, 0})) << "nobody charging";
    r.chargeWorker = charger.slot;
    // The slot is right but the serial is one off, so the reference counts as stale and the
    // read-out stays blank.
    r.chargeWorkerSerial = charger.serial + 1;
    r.updateMedicalBay();
    EXPECT_EQ(digits(bay, 9, 10, 11), (std::vector<int32_t>{0, 0, 0})) << "a colonist since gone";
    EXPECT_EQ(action(bay, 3), 0);
    r.addGoodsToStore(17, 1);
    r.updateMedicalBay();
    EXPECT_EQ(action(bay, 3), 1) << "medicine in stock";
}

TEST_F(CareTest, TheTreatmentRunsInItsOrderOneStepATick) {
    const int32_t bay = place(52);
    StructureRecord& r = World::structure(bay);
    PeepRecord& patient = seat(bay, 0);
    patient.activityTimer = 300;
    // The parts in the order in which they start. Each waits for the animation of the one before
    // it: A, B, C, D, then C and A run a second action that takes the patient back out.
    constexpr int32_t A = 6, B = 4, C = 8, D = 5;
    auto state = [&] { return std::vector<int32_t>{action(bay, A), action(bay, B), action(bay, C), action(bay, D)}; };
    using S = std::vector<int32_t>;
    struct Step {
        int32_t endPart;  // the part whose animation ends before the tick, -1 none
        S after;
    };
    const Step steps[] = {
        {-1, {1, 0, 0, 0}}, {-1, {1, 0, 0, 0}}, {A, {1, 1, 0, 0}}, {B, {1, 1, 1, 0}}, {C, {1, 1, 1, 1}},
        {-1, {1, 1, 1, 1}}, {D, {1, 1, 2, 0}},  {-1, {1, 1, 2, 0}}, {C, {2, 0, 0, 0}}, {-1, {2, 0, 0, 0}},
        {A, {0, 0, 0, 0}},
    };
    int32_t n = 0;
    for (const Step& s : steps) {
        EXPECT_NE(patient.activityTimer, 0) << "still being treated before step " << n;
        // Ends one part's animation by hand. The steps with -1 show that the state holds still
        // until the awaited animation is over.
        if (s.endPart >= 0) World::setPartEnded(bay, s.endPart);
        r.updateMedicalBay();
        EXPECT_EQ(state(), s.after) << "step " << n;
        ++n;
    }
    // The last step, the end of A's second action, is what sets the timer to 0. The loop checks
    // before every step that this has not happened sooner.
    EXPECT_EQ(patient.activityTimer, 0) << "the treatment is over";
    r.updateMedicalBay();
    EXPECT_EQ(state(), (S{0, 0, 0, 0})) << "nothing starts for a patient whose treatment ended";
}

TEST_F(CareTest, TheTrainingPodClosesWithOneSoundAndSendsItsAttendantOffWhenOff) {
    const int32_t pod = place(51);
    StructureRecord& r = World::structure(pod);
    PeepRecord& attendant = staff(pod, 180);
    PeepRecord& user = seat(pod, 4);
    user.activityTimer = 100;
    r.updateTrainingPod();
    EXPECT_EQ(action(pod, 0), 1);
    EXPECT_EQ(heard(103), 1);
    // The opening takes two updates, action 1 with its sound and then the open state 2.
    r.updateTrainingPod();
    EXPECT_EQ(action(pod, 0), 2);
    World::setPartOccupants(pod, 4, 0);
    quiet();
    // More updates than the closing needs, so a sound repeated on every tick would be counted more
    // than once.
    for (int32_t t = 0; t < 4; ++t) r.updateTrainingPod();
    EXPECT_EQ(action(pod, 0), 3);
    EXPECT_EQ(heard(104), 1) << "closing is heard once";
    EXPECT_EQ(digits(pod, 1, 2, 3), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(attendant.quitWork, 0);
    // Switching the pod off asks the attendant to quit but keeps the reference. It is dropped on a
    // later update, when the attendant's activity is no longer work at the pod.
    r.operating = 0;
    r.updateTrainingPod();
    EXPECT_EQ(attendant.quitWork, 1);
    attendant.activity = 1;
    r.updateTrainingPod();
    EXPECT_EQ(r.workerIndex, 0);
}

TEST_F(CareTest, TheLibraryBookOpensWithItsReaderAndClosesAfterThem) {
    const int32_t library = place(50);
    StructureRecord& r = World::structure(library);
    PeepRecord& librarian = staff(library, 136);
    seat(library, 0);
    r.updateLibrary();
    EXPECT_EQ(action(library, 1), 1);
    EXPECT_EQ(heard(58), 1);
    // Puts the open book on the exact frame and tick count at which sound 59 is due, instead of
    // running the animation up to it.
    World::setPartFrame(library, 1, 8);
    World::part(library, 1).sprite.tickCount = 0;
    r.updateLibrary();
    EXPECT_EQ(heard(59), 1);
    EXPECT_EQ(heard(60), 0);
    World::setPartOccupants(library, 0, 0);
    r.updateLibrary();
    EXPECT_EQ(action(library, 1), 2);
    r.updateLibrary();
    // Without the end of the animation the book stays at action 2. Only after setPartEnded does
    // the next update bring it back to 0.
    EXPECT_EQ(action(library, 1), 2) << "closing";
    World::setPartEnded(library, 1);
    r.updateLibrary();
    EXPECT_EQ(action(library, 1), 0);
    EXPECT_EQ(r.workerIndex, librarian.slot);
}

TEST_F(CareTest, TheDetentionPodClosesOnItsDetaineeAndOpensWhenEmpty) {
    const int32_t pod = place(59);
    StructureRecord& r = World::structure(pod);
    PeepRecord& detainee = seat(pod, 0);
    detainee.stress = 10000;
    // Three updates in a row show that the door sound and the phrase come once, when the pod
    // closes, and not on every tick.
    for (int32_t t = 0; t < 3; ++t) r.updateDetentionPod();
    EXPECT_EQ(heard(7), 1);
    EXPECT_EQ(phrases(), std::vector<int32_t>{36});
    // Parts 0 to 16 move together as the door, and parts 17 to 19 are the digits.
    for (int32_t k = 0; k <= 16; ++k) EXPECT_EQ(action(pod, k), 1) << k;
    EXPECT_EQ(digits(pod, 17, 18, 19), (std::vector<int32_t>{10, 10, 10}));
    World::setPartOccupants(pod, 0, 0);
    for (int32_t t = 0; t < 3; ++t) r.updateDetentionPod();
    EXPECT_EQ(heard(8), 1);
    for (int32_t k = 0; k <= 16; ++k) EXPECT_EQ(action(pod, k), 2) << k;
    EXPECT_EQ(digits(pod, 17, 18, 19), (std::vector<int32_t>{0, 0, 0}));
    // A user word from a file that names no peep closes the door, shows nothing.
    World::setPartOccupants(pod, 0, 4000);
    r.updateDetentionPod();
    EXPECT_EQ(action(pod, 0), 1);
    EXPECT_EQ(digits(pod, 17, 18, 19), (std::vector<int32_t>{0, 0, 0}));
}

}  // namespace
