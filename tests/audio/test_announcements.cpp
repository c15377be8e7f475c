/*
 * Checks when the game speaks up by itself: upkeep and damage levels, military warnings and the
 * advisors' pop-up hints. Each test sets session fields and the fake world, runs one announcing
 * function, then drains what it produced, either the speech queue through said() or the single
 * pop-up through hint(). The code under test remembers what it has already said, much of it in the
 * mission manager's event words, so the steps within a test depend on their order and newMission()
 * wipes those words to start afresh.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "app/game_mode.h"
#include "audio/speech_announcements.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "speech_fixture.h"
#include "world/vegetation_manager.h"

namespace {

using Phrases = std::vector<int32_t>;

class AnnouncementTest : public soundtest::SpeechTest {
protected:
    // The queued requests' phrases, in order, and the queue emptied.
    Phrases said() {
        // Phrase slots holding 0 are skipped and all requests run together into one list, so a
        // result does not show where one request ends and the next begins.
        Phrases phrases;
        for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) {
            for (int16_t p : gSpeechManager.queue[i].phrase) {
                if (p != 0) phrases.push_back(p);
            }
        }
        // Without this the next step would see these phrases again as its own.
        gSpeechManager.queueCount = 0;
        return phrases;
    }
};

TEST_F(AnnouncementTest, UpkeepLevelsAreAnnouncedWhenTheirStepChanges) {
    PlayerRecord& player = gGameSession.players[1];
    player.baseMaintenanceMax = 100;
    // This is the maximum for the damage level, as baseMaintenanceMax is for maintenance.
    player.structureCount = 200;
    struct Step {
        int16_t value;
        Phrases maintenance;
    };
    // Percent = (value + 1) x 100 / maximum, in steps of ten.
    const Step steps[] = {
        {18, {528}},       // 19 %: step 1
        {18, {}},          // the same step again
        {19, {529, 163}},  // 20 %
        {18, {528}},       // back to 19 %
        {29, {529, 165}},  {39, {529, 167}},  {49, {530}},       {59, {529, 170}}, {69, {529, 171}},
        {79, {529, 172}},  {89, {529, 173}},  {99, {529, 174}},  // 100 %
        {119, {}},         // 120 %: remembered, not said
        {8, {}},           // step 0
        {9, {528}},
    };
    // The rows build on each other, since a phrase depends on the step remembered from the row
    // before. The last row, (9 + 1) x 100 / 100 = 10 %, speaks because the silent row before it
    // went down to step 0.
    for (const Step& s : steps) {
        player.baseMaintenance = s.value;
        announceMaintenanceLevel(1);
        EXPECT_EQ(said(), s.maintenance) << s.value;
    }
    // Damage by its own phrases and memory.
    player.baseDamage = 19;  // 10 %
    // (19 + 1) x 100 / 200 structures = 10 %.
    announceDamageLevel(1);
    EXPECT_EQ(said(), (Phrases{531}));
    player.baseDamage = 99;  // 50 %
    announceDamageLevel(1);
    EXPECT_EQ(said(), (Phrases{533}));
    player.baseDamage = 139;  // 70 %
    announceDamageLevel(1);
    EXPECT_EQ(said(), (Phrases{532, 171}));

    // Only for the local player, only with a maximum, only for a real player.
    gGameSession.players[2] = player;
    // The copy was taken while the maximum was still 100, so player 2 stands at 50 %, a new step.
    // Only not being the local player keeps it silent.
    gGameSession.players[2].baseMaintenance = 49;
    announceMaintenanceLevel(2);
    player.baseMaintenanceMax = 0;
    announceMaintenanceLevel(1);
    announceMaintenanceLevel(5);
    announceMaintenanceLevel(-1);
    // One check covers all four calls above, so none of them may have queued anything.
    EXPECT_EQ(said(), Phrases{});
}

TEST_F(AnnouncementTest, MilitaryWarningsRestAndCountDown) {
    // One row holds the attack counts for a number of ticks, then the phrases expected over all of
    // them and the two warning words after the last one.
    struct Tick {
        int32_t aliens, creatures;
        int ticks;  // run this many ticks
        Phrases phrases;
        uint16_t a, b;
    };
    // A word is 10000 when quiet or 20000 when alert, plus the ticks left to rest. Aliens striking
    // give 20600, and 599 ticks later 20001. When word A has rested out with nothing changed it
    // starts again at 400: in the row of 400 ticks it falls from 10399 to 10000 in 399 ticks, and
    // the last tick makes it 10400.
    const Tick ticks[] = {
        {0, 0, 1, {}, 10000, 10000},       // the first tick takes stock silently
        {1, 0, 1, {232}, 20600, 10000},    // aliens strike
        {1, 0, 599, {}, 20001, 10000},     // counting down
        {0, 0, 1, {}, 20000, 10000},
        {1, 0, 1, {}, 20400, 10000},       // still under attack: no new warning
        {0, 0, 400, {}, 20000, 10000},
        {0, 0, 1, {231}, 10600, 10000},    // the attacks have ended
        {0, 0, 600, {}, 10000, 10000},
        {0, 0, 1, {}, 10400, 10000},       // quiet: it keeps counting
        {0, 3, 1, {233}, 10399, 20400},    // creatures at the structures
        {0, 3, 400, {}, 10400, 20000},     // A rested at 10,000 and went on again
        {0, 3, 1, {}, 10399, 20000},       // B stays alert while they attack
        {0, 0, 1, {}, 10398, 10000},
    };
    // A running total, used only to place a failure in the messages.
    int tick = 0;
    for (const Tick& t : ticks) {
        gGameSession.tail.tickTallyPair[0] = static_cast<uint32_t>(t.aliens);
        // The index is the player's number, and the local player here is 1.
        gGameSession.creaturesInBaseCount[1] = static_cast<uint32_t>(t.creatures);
        for (int i = 0; i < t.ticks; ++i) announceMilitaryWarnings();
        tick += t.ticks;
        EXPECT_EQ(said(), t.phrases) << "tick " << tick;
        EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_ALIEN_WARNING], t.a) << "tick " << tick;
        EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_CREATURE_WARNING], t.b) << "tick " << tick;
    }
}

// Attacks already going on set both words straight to alert, without a phrase and without the rest
// of 600 or 400 ticks that a fresh strike brings.
TEST_F(AnnouncementTest, TheFirstTickOfAMissionTakesTheAttacksUnderWayAsKnown) {
    gGameSession.tail.tickTallyPair[0] = 2;
    gGameSession.creaturesInBaseCount[1] = static_cast<uint32_t>(1);
    gGameSession.creaturesInBaseCount[2] = static_cast<uint32_t>(0);
    announceMilitaryWarnings();
    EXPECT_EQ(said(), Phrases{});
    EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_ALIEN_WARNING], 20000);
    EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_CREATURE_WARNING], 20000);
    // The structures watched are the local player's.
    gMultiplayerManager.localPlayer = 2;
    // Player 2 has no creatures in the base, so the word drops from 20000 to 10000.
    announceMilitaryWarnings();
    EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_CREATURE_WARNING], 10000);
}

// Stands in the presenter's place when no pop-up was queued, so a table row can expect one fixed
// pair whatever style the empty pop-up holds.
constexpr int32_t NO_POPUP = -1;

class AdvisorHintTest : public AnnouncementTest {
protected:
    void SetUp() override {
        AnnouncementTest::SetUp();
        // The mixed case shows that the campaign's name is matched without regard to case.
        std::strcpy(gMissionManager.campaignName, "DeMo");
        // Twenty days and no hours, from which the tests count the time left: day 15 leaves five
        // days, or 120 hours.
        gMissionManager.timeLimit = {20, 0};
        // Peeps 11 to 13 carry cast numbers 1 to 3; presenters() decides which of them the roster
        // can find.
        for (int32_t cast = 1; cast <= 3; ++cast) {
            fake.peeps[10 + cast] = {};
            fake.peeps[10 + cast].castIndex = cast;
        }
    }
    void presenters(bool one, bool two, bool three) {
        fake.roster.clear();
        if (one) fake.roster[{1, 1}] = 11;
        if (two) fake.roster[{1, 2}] = 12;
        if (three) fake.roster[{1, 3}] = 13;
    }
    void at(int32_t mission, int32_t day, int32_t hour) {
        // The tests number missions from 1, while the manager counts from 0.
        gMissionManager.missionIndex = mission - 1;
        gGameSession.tail.day = day;
        gGameSession.tail.hour = hour;
    }
    // The pop-up a run of the hints queued, then taken off the queue.
    std::pair<int32_t, int32_t> hint() {
        checkAdvisorHints();
        std::pair<int32_t, int32_t> shown{gMissionManager.popup.speechId, gMissionManager.popup.style};
        if (shown.first == 0) shown.second = NO_POPUP;
        // A pop-up left here would keep the next run from showing its own.
        gMissionManager.popup = AdvisorPopup{};
        // The next pop-up's jingle may play at once again.
        gSpeechManager.phraseLastStart[PHRASE_POPUP_JINGLE_BOSS] = 0;
        gSpeechManager.phraseLastStart[PHRASE_POPUP_JINGLE] = 0;
        return shown;
    }
    // Clears every event word, the hints' marks among them. A hint remembered elsewhere, such as
    // 429, stays said.
    void newMission() { std::memset(gMissionManager.eventWords, 0, sizeof gMissionManager.eventWords); }
};

TEST_F(AdvisorHintTest, EachHintOnceWhenTheSettlementCallsForIt) {
    // The world function runs on emptied structures and stocks, so a row sets up only what
    // differs. A popup of 0 means that no hint is expected.
    struct Case {
        const char* what;
        int32_t mission, day, hour;
        std::function<void(soundtest::FakeSpeechWorld&)> world;
        int32_t popup, presenter;
    };
    using W = soundtest::FakeSpeechWorld;
    const Case cases[] = {
        {"too early for anything", 1, 0, 13, [](W&) {}, 0, NO_POPUP},
        {"no life support after 14 hours", 1, 0, 14, [](W&) {}, 437, POPUP_BRANN},
        {"with life support there is no such hint", 1, 0, 14, [](W& w) { w.structures[{1, 44}] = 7; }, 0,
         NO_POPUP},
        {"nowhere to sleep", 1, 1, 0,
         [](W& w) {
             w.structures[{1, 44}] = 7;
             w.peeps[13].lodged = false;
         },
         428, POPUP_KELD},
        {"no plant and no stock", 1, 1, 12, [](W& w) { w.structures[{1, 44}] = 7; }, 424, POPUP_ORLA},
        {"stock in the warehouses", 1, 1, 12,
         [](W& w) {
             w.structures[{1, 44}] = 7;
             w.stock[{1, 3}] = 1;
         },
         0, NO_POPUP},
        {"the boss at four days", 1, 4, 0,
         [](W& w) {
             w.structures[{1, 44}] = 7;
             w.structures[{1, 2}] = 3;
             w.structures[{1, 126}] = 1;
         },
         509, POPUP_BOSS},
        {"mission 2: weeds", 2, 0, 8, [](W&) { gVegetationManager.kindTally[4] = 3; }, 454, POPUP_BRANN},
        {"mission 2: a structure of type 15", 2, 0, 4, [](W& w) { w.structures[{1, 15}] = 9; }, 460, POPUP_ORLA},
        {"mission 3: a day in", 3, 1, 0, [](W&) {}, 517, POPUP_BOSS},
        {"mission 3: five days left", 3, 15, 0, [](W&) {}, 518, POPUP_BOSS},
        {"mission 3: three days left", 3, 17, 0, [](W&) {}, 519, POPUP_BOSS},
        {"mission 3: eight hours left", 3, 19, 16, [](W&) {}, 520, POPUP_BOSS},
    };
    for (const Case& c : cases) {
        newMission();
        gVegetationManager.reset();
        fake.structures.clear();
        fake.stock.clear();
        // The row about sleeping takes the lodging away, so it is given back before each row.
        fake.peeps[13].lodged = true;
        c.world(fake);
        presenters(true, true, true);
        // Earlier hints of the mission are taken as said, so each case sees its own.
        if (c.mission == 3) {
            // The row for 520 first runs days 1, 15 and 17, which use up 517, 518 and 519. At day
            // 19, hour 16, eight hours of the twenty days remain and only 520 is left to say.
            at(3, 1, 0);
            if (c.popup != 517) hint();
            if (c.popup == 519 || c.popup == 520) {
                at(3, 15, 0);
                hint();
            }
            if (c.popup == 520) {
                at(3, 17, 0);
                hint();
            }
        }
        at(c.mission, c.day, c.hour);
        EXPECT_EQ(hint(), std::make_pair(c.popup, c.presenter)) << c.what;
        // The same moment asked again must stay silent, which shows that the first run left its
        // mark.
        EXPECT_EQ(hint().first, 0) << c.what << ": said once";
    }
}

// Each refusal is tried with everything else in order. None of them may use up the hint, since 437
// still has to come once all conditions hold.
TEST_F(AdvisorHintTest, OnlyTheDemoInTheGameWithFreePresenters) {
    presenters(true, true, true);
    at(1, 0, 14);
    std::strcpy(gMissionManager.campaignName, "demo2");
    EXPECT_EQ(hint().first, 0);
    std::strcpy(gMissionManager.campaignName, "demo");
    gGameMode.state = 12;
    EXPECT_EQ(hint().first, 0);
    gGameMode.state = 16;
    fake.peeps[12].canPresent = false;  // busy elsewhere
    EXPECT_EQ(hint().first, 0);
    fake.peeps[12].canPresent = true;
    presenters(true, false, true);
    EXPECT_EQ(hint().first, 0);
    presenters(true, true, true);
    EXPECT_EQ(hint().first, 437);
    // A name filling the whole field is not "demo".
    std::memset(gMissionManager.campaignName, 'd', sizeof gMissionManager.campaignName);
    // With the marks wiped, the silence can only come from the name and not from 437 having been
    // said above.
    newMission();
    EXPECT_EQ(hint().first, 0);
}

TEST_F(AdvisorHintTest, PairedHintsShareOneMark) {
    // An empty roster shows that these hints need no presenter.
    presenters(false, false, false);
    // X: fewer than 10 goods of kind 4 after four days, or a colonist with
    // the condition: whichever comes first.
    at(2, 4, 0);
    fake.stock[{1, 4}] = 5;
    EXPECT_EQ(hint().first, 511);
    fake.withCondition = 1;
    // The low stock has already used the shared mark, so the colonist's condition goes
    // unmentioned.
    EXPECT_EQ(hint().first, 0);

    newMission();
    at(2, 0, 1);
    // Enough stock to keep the low-stock hint out, leaving the condition to take the mark this
    // time.
    fake.stock[{1, 4}] = 50;
    EXPECT_EQ(hint().first, 516);
    at(2, 4, 0);
    fake.stock[{1, 4}] = 5;
    EXPECT_EQ(hint().first, 0);

    // Y: the deadline warning by the stock, or the sick without a doctor.
    for (auto [stock, popup] : {std::pair{30, 514}, {31, 513}, {40, 513}, {41, 512}}) {
        // Stock up to 30 gives 514, 31 to 40 gives 513 and more gives 512. All four values are at
        // least 10, so the low-stock hint of X does not interfere.
        newMission();
        fake.withCondition = 0;
        at(2, 15, 0);  // 120 hours left
        fake.stock[{1, 4}] = stock;
        EXPECT_EQ(hint().first, popup) << stock;
    }
    newMission();
    at(2, 1, 0);
    fake.stock[{1, 4}] = 50;
    fake.unhealthy = 2;
    // One colonist with training 154 is enough to hold the hint back, even with two unhealthy.
    fake.trained154 = 1;
    EXPECT_EQ(hint().first, 0);
    fake.trained154 = 0;
    EXPECT_EQ(hint().first, 515);
    at(2, 15, 0);
    // A stock of 50 would call for 512 here, but 515 has already taken the mark.
    EXPECT_EQ(hint().first, 0);
}

TEST_F(AdvisorHintTest, EventMarksAreReadOnceAndClearedAfterEveryRun) {
    presenters(true, true, true);
    at(5, 0, 0);  // a mission without hints of its own
    gMissionManager.eventWords[EVENT_WORD_MARK_1] = 1;
    EXPECT_EQ(hint(), std::make_pair(429, static_cast<int32_t>(POPUP_KELD)));
    EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_MARK_1], 0);
    // Said once for the whole run of the program, not per mission.
    newMission();
    // Raised again after the wipe, so the silence below shows that this hint is remembered outside
    // the event words.
    gMissionManager.eventWords[EVENT_WORD_MARK_1] = 1;
    EXPECT_EQ(hint().first, 0);
    gMissionManager.eventWords[EVENT_WORD_MARK_2] = 1;
    EXPECT_EQ(hint(), std::make_pair(443, static_cast<int32_t>(POPUP_BRANN)));

    // Mark 3 in mission 3 goes to the second presenter, then to the first.
    newMission();
    at(3, 0, 0);
    gMissionManager.eventWords[EVENT_WORD_MARK_3] = 1;
    EXPECT_EQ(hint(), std::make_pair(444, static_cast<int32_t>(POPUP_BRANN)));
    gMissionManager.eventWords[EVENT_WORD_MARK_3] = 1;
    EXPECT_EQ(hint(), std::make_pair(445, static_cast<int32_t>(POPUP_ORLA)));
    gMissionManager.eventWords[EVENT_WORD_MARK_3] = 1;
    // Both hints for this mark have been said, yet the mark is still cleared, as the next check
    // shows.
    EXPECT_EQ(hint().first, 0);
    EXPECT_EQ(gMissionManager.eventWords[EVENT_WORD_MARK_3], 0);
}

TEST_F(AdvisorHintTest, APopupWaitingOrTheTutorialTakesTheHintsTurn) {
    presenters(true, true, true);
    at(1, 0, 14);
    // Any number other than 0 means the pop-up is taken; the run must leave it untouched.
    gMissionManager.popup.speechId = 999;
    checkAdvisorHints();
    EXPECT_EQ(gMissionManager.popup.speechId, 999);
    gMissionManager.popup.speechId = 0;
    EXPECT_EQ(hint().first, 0);  // its mark was set all the same

    // Wiping the marks makes 437 due again, so only the tutorial can be what silences it.
    newMission();
    gGameMode.tutorialRunning = 1;
    EXPECT_EQ(hint().first, 0);
}

}  // namespace
