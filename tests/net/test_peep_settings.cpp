// The chores of ours that carry what the interface used to write itself:
// the peep settings (115, one table over its operations), the social
// choice (116), the player's survey (117) and the tutorial's step (118),
// and the pairing request's block across a save and a load.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "chore_world.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peeps_save_blocks.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"

namespace {

using support::SmallWorld;
using support::TEST_TYPE_A;
using support::testStructureType;

// Looks the slot up anew on each call and hands back the manager's own record, so a write through
// it changes the world the chores will see. The pointer is not tested before it is dereferenced,
// so the slot has to be one the manager knows.
PeepRecord& peep(int32_t slot) { return *gPeepManager.peepInSlot(slot); }
StructureRecord& structure(int32_t slot) { return *gStructureManager.structureAt(slot); }

// One small world for the chores under test. The colonist, the partner and the trooper act for
// player 1, with the structures own and second; theirs and other stand for player 2, so that a
// case can offer something the sender does not own. The members are public because the lambdas of
// the case table reach them through a PeepSettings reference.
class PeepSettings : public ChoreWorld {
public:
    // The case table also calls this by hand before each row, so it has to build the whole world
    // again and overwrite every slot kept below, not just add to what is there.
    void SetUp() override {
        ChoreWorld::SetUp();
        types.add(TEST_TYPE_A, testStructureType(2));
        colonist = SmallWorld::placePeep(1, 250, 250);
        partner = SmallWorld::placePeep(2, 252, 250);
        theirs = SmallWorld::placePeep(3, 254, 250, 2);
        trooper = SmallWorld::placePeep(55, 256, 250);
        world->placeStructure(240, 240, TEST_TYPE_A, 1, &own);
        world->placeStructure(244, 240, TEST_TYPE_A, 1, &second);
        world->placeStructure(260, 240, TEST_TYPE_A, 2, &other);
        // The products are nonzero only when no factor is 0, so one check covers four peeps and
        // the next one three structures. Slot 0 counts as not placed.
        ASSERT_NE(colonist * partner * theirs * trooper, 0);
        ASSERT_NE(own * second * other, 0);
    }
    // Sends the five words of a peep setting: operation, peep slot, that peep's serial, then a and
    // b, whose meaning depends on the operation. For operation 1 on the partner they are {1,
    // partner, partner's serial, colonist, colonist's serial}. The serial is read from the record
    // at the moment of the call, so this helper cannot send a stale one; the row for a stale peep
    // serial builds its words itself.
    int32_t setting(int32_t peepSlot, uint32_t op, uint32_t a = 0, uint32_t b = 0, int32_t player = 1) {
        return run(CHORE_PEEP_SETTING, {op, static_cast<uint32_t>(peepSlot), peep(peepSlot).serial, a, b}, player);
    }
    uint32_t serialOfPeep(int32_t s) { return peep(s).serial; }
    uint32_t serialOfStructure(int32_t s) { return structure(s).serial; }
    // Slots as the placing calls return them, 0 until SetUp has run. A serial is looked up when
    // needed and not kept beside them.
    int32_t colonist = 0, partner = 0, theirs = 0, trooper = 0;
    int32_t own = 0, second = 0, other = 0;
};

// Every row runs in a world of its own: before prepares the records, chore sends one or more
// settings, result is what they must return, and check reads the words afterwards. Refusals are
// rows as well, most of them with a check that the word the operation would have written still has
// its old value.
TEST_F(PeepSettings, EachOperationChangesItsWordsAndRefusesWhatItCannotTrust) {
    struct Case {
        const char* what;
        std::function<void(PeepSettings&)> before;
        // A row that sends several chores returns the sum of their results, so 1 means that one
        // was carried out and 0 that none was. The sum does not tell which one it was; that is
        // left to check.
        std::function<int32_t(PeepSettings&)> chore;
        int32_t result;
        std::function<void(PeepSettings&)> check;
    };
    // Stands in where a row needs no preparation or has nothing to look at afterwards, so the loop
    // can call both functions without testing for an empty one.
    const auto none = [](PeepSettings&) {};
    const Case cases[] = {
        {"1 hold for the selection",
         none,
         [](PeepSettings& t) { return t.setting(t.partner, 1, static_cast<uint32_t>(t.colonist), t.serialOfPeep(t.colonist)); },
         1,
         [](PeepSettings& t) {
             // The hold is written on the peep the chore addresses, here the partner, and names
             // the selecting peep passed in a. The pending order code changes along with it.
             EXPECT_EQ(peep(t.partner).heldPeep, t.colonist);
             EXPECT_EQ(peep(t.partner).pendingOrderCode, 65);
         }},
        {"1 for another player's selector",
         none,
         [](PeepSettings& t) { return t.setting(t.partner, 1, static_cast<uint32_t>(t.theirs), t.serialOfPeep(t.theirs)); },
         0,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.partner).heldPeep, 0); }},
        {"2 the hold ends",
         [](PeepSettings& t) { peep(t.partner).heldPeep = static_cast<int16_t>(t.colonist); },
         [](PeepSettings& t) { return t.setting(t.partner, 2); },
         1,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.partner).heldPeep, 0); }},
        {"3 the previous job taken up again at its structure",
         [](PeepSettings& t) {
             // The stack starts as 7 at own with 5 at second beneath it. After operation 3 entry 0
             // is 5 at second and 7 has moved down to entry 1: the two jobs change places, and
             // each structure has to travel with its job.
             PeepRecord& p = peep(t.colonist);
             p.jobStack[0] = 7;
             p.jobStructures[0] = static_cast<uint16_t>(t.own);
             p.jobStack[1] = 5;
             p.jobStructures[1] = static_cast<uint16_t>(t.second);
         },
         [](PeepSettings& t) { return t.setting(t.colonist, 3); },
         1,
         [](PeepSettings& t) {
             EXPECT_EQ(peep(t.colonist).jobStack[0], 5);
             EXPECT_EQ(peep(t.colonist).jobStructures[0], t.second);
             EXPECT_EQ(peep(t.colonist).jobStack[1], 7);
         }},
        {"3 without a second entry",
         [](PeepSettings& t) { peep(t.colonist).jobStack[1] = 0; },
         [](PeepSettings& t) { return t.setting(t.colonist, 3); },
         0,
         none},
        {"4 a conversation with another player's colonist",
         none,
         [](PeepSettings& t) { return t.setting(t.colonist, 4, static_cast<uint32_t>(t.theirs), t.serialOfPeep(t.theirs)); },
         0,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.colonist).conversationPartner, 0); }},
        {"5 the conversation words cleared",
         [](PeepSettings& t) {
             // The partner is stored as a negative number here, so the row also shows that
             // clearing does not depend on the sign. The serial gets a nonzero value because the
             // check on it would otherwise pass without the chore doing anything.
             peep(t.colonist).conversationPartner = static_cast<int16_t>(-t.partner);
             peep(t.colonist).conversationPartnerSerial = 77;
         },
         [](PeepSettings& t) { return t.setting(t.colonist, 5); },
         1,
         [](PeepSettings& t) {
             EXPECT_EQ(peep(t.colonist).conversationPartner, 0);
             EXPECT_EQ(peep(t.colonist).conversationPartnerSerial, 0u);
         }},
        {"6 lodging moves the peep out of its old place",
         [](PeepSettings& t) {
             // Lodging is recorded on both sides, the structure and its serial in the peep, the
             // peep and its serial in the structure. The row sets all four words by hand, since
             // with one side missing it would not be a proper old place to move out of.
             peep(t.colonist).assignedStructure = static_cast<int16_t>(t.second);
             peep(t.colonist).assignedStructureSerial = t.serialOfStructure(t.second);
             structure(t.second).unitIndex = static_cast<uint16_t>(t.colonist);
             structure(t.second).unitSerial = t.serialOfPeep(t.colonist);
         },
         [](PeepSettings& t) { return t.setting(t.colonist, 6, static_cast<uint32_t>(t.own), t.serialOfStructure(t.own)); },
         1,
         [](PeepSettings& t) {
             // The old structure has to let go of the peep. If just the new link were written,
             // second and own would both name the colonist as their unit.
             EXPECT_EQ(structure(t.second).unitIndex, 0);
             EXPECT_EQ(peep(t.colonist).assignedStructure, t.own);
             EXPECT_EQ(structure(t.own).unitIndex, t.colonist);
             EXPECT_EQ(structure(t.own).unitSerial, t.serialOfPeep(t.colonist));
             EXPECT_EQ(structure(t.own).bedAppearance, peep(t.colonist).castId());
         }},
        {"6 into another player's structure",
         none,
         [](PeepSettings& t) { return t.setting(t.colonist, 6, static_cast<uint32_t>(t.other), t.serialOfStructure(t.other)); },
         0,
         [](PeepSettings& t) { EXPECT_EQ(structure(t.other).unitIndex, 0); }},
        {"7 the repair target",
         [](PeepSettings& t) { peep(t.colonist).activity = 356; },
         [](PeepSettings& t) { return t.setting(t.colonist, 7, static_cast<uint32_t>(t.own), t.serialOfStructure(t.own)); },
         1,
         [](PeepSettings& t) {
             // The target is kept as slot and serial together, so that a structure built later in
             // the same slot can be told from the one that was meant.
             EXPECT_EQ(peep(t.colonist).repairTarget, t.own);
             EXPECT_EQ(peep(t.colonist).repairTargetSerial, t.serialOfStructure(t.own));
             EXPECT_EQ(peep(t.colonist).pathLength, -1) << "a repair under way starts again";
         }},
        {"7 with a stale serial",
         none,
         [](PeepSettings& t) { return t.setting(t.colonist, 7, static_cast<uint32_t>(t.own), t.serialOfStructure(t.own) + 1); },
         0,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.colonist).repairTarget, 0); }},
        {"8 a pairing request",
         [](PeepSettings& t) { peep(t.colonist).futureMeetingPeep = 9; },
         [](PeepSettings& t) { return t.setting(t.colonist, 8, static_cast<uint32_t>(t.partner), t.serialOfPeep(t.partner)); },
         1,
         [](PeepSettings& t) {
             // The request is a single one held by the manager, not a word of either peep, so the
             // check reads it there. First is the peep the chore addresses and second the one
             // passed in a. The meeting word was set to 9 beforehand so that its 0 shows a real
             // change.
             const PairingRequest& r = gPeepManager.pairingRequest;
             EXPECT_EQ(r.first, t.colonist);
             EXPECT_EQ(r.firstSerial, t.serialOfPeep(t.colonist));
             EXPECT_EQ(r.second, t.partner);
             EXPECT_EQ(r.secondSerial, t.serialOfPeep(t.partner));
             EXPECT_EQ(r.progress, 0);
             EXPECT_EQ(peep(t.colonist).futureMeetingPeep, 0);
             EXPECT_EQ(peep(t.colonist).pendingOrderCode, 0) << "the hold is operation 1's";
         }},
        {"8 with itself",
         none,
         [](PeepSettings& t) { return t.setting(t.colonist, 8, static_cast<uint32_t>(t.colonist), t.serialOfPeep(t.colonist)); },
         0,
         [](PeepSettings&) { EXPECT_EQ(gPeepManager.pairingRequest.first, 0); }},
        {"9 residence: the previous resident takes the old home",
         [](PeepSettings& t) {
             // Both homes are occupied at the start: the colonist lives in second, the partner in
             // own. Sending the colonist to own must end as an exchange, with the partner in
             // second, so eight words are needed to make both links whole in both directions.
             peep(t.colonist).assignedStructure = static_cast<int16_t>(t.second);
             peep(t.colonist).assignedStructureSerial = t.serialOfStructure(t.second);
             structure(t.second).unitIndex = static_cast<uint16_t>(t.colonist);
             structure(t.second).unitSerial = t.serialOfPeep(t.colonist);
             peep(t.partner).assignedStructure = static_cast<int16_t>(t.own);
             peep(t.partner).assignedStructureSerial = t.serialOfStructure(t.own);
             structure(t.own).unitIndex = static_cast<uint16_t>(t.partner);
             structure(t.own).unitSerial = t.serialOfPeep(t.partner);
         },
         [](PeepSettings& t) { return t.setting(t.colonist, 9, static_cast<uint32_t>(t.own), t.serialOfStructure(t.own)); },
         1,
         [](PeepSettings& t) {
             // Structure and peep are checked for both homes, because an exchange that updated one
             // side alone would leave a home naming a peep that lives elsewhere.
             EXPECT_EQ(structure(t.own).unitIndex, t.colonist);
             EXPECT_EQ(peep(t.colonist).assignedStructure, t.own);
             EXPECT_EQ(structure(t.second).unitIndex, t.partner);
             EXPECT_EQ(peep(t.partner).assignedStructure, t.second);
         }},
        {"9 residence: a resident known by a stale serial counts as none",
         [](PeepSettings& t) {
             // The slot names the partner, but the serial is one higher than the partner's, as if
             // the slot had since passed to another peep. The colonist gets the structure, and
             // nobody is moved out in exchange.
             structure(t.own).unitIndex = static_cast<uint16_t>(t.partner);
             structure(t.own).unitSerial = t.serialOfPeep(t.partner) + 1;
         },
         [](PeepSettings& t) { return t.setting(t.colonist, 9, static_cast<uint32_t>(t.own), t.serialOfStructure(t.own)); },
         1,
         [](PeepSettings& t) {
             EXPECT_EQ(structure(t.own).unitIndex, t.colonist);
             EXPECT_EQ(peep(t.partner).assignedStructure, 0) << "the stale one was not moved";
         }},
        {"10 the course cleared",
         [](PeepSettings& t) { peep(t.colonist).trainingCode = 145; },
         [](PeepSettings& t) { return t.setting(t.colonist, 10); },
         1,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.colonist).trainingCode, 0); }},
        {"11 the order words reset",
         [](PeepSettings& t) {
             // Both words are made nonzero first, so that the zeros in the check can come from the
             // operation alone.
             peep(t.colonist).pendingOrderCode = 30;
             peep(t.colonist).pendingOrderStructure = static_cast<int16_t>(t.own);
         },
         [](PeepSettings& t) { return t.setting(t.colonist, 11); },
         1,
         [](PeepSettings& t) {
             EXPECT_EQ(peep(t.colonist).pendingOrderCode, 0);
             EXPECT_EQ(peep(t.colonist).pendingOrderStructure, 0);
         }},
        {"12 the training order",
         none,
         [](PeepSettings& t) { return t.setting(t.colonist, 12); },
         1,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.colonist).trainingOrderTicks, 25); }},
        {"13 stance 1 of a squad member",
         [](PeepSettings& t) { peep(t.trooper).squadMember = 1; },
         [](PeepSettings& t) { return t.setting(t.trooper, 13, 1); },
         1,
         [](PeepSettings& t) {
             // Taking a stance does more than store the number: the trooper's activity changes to
             // 22 in the same chore. The next row sends the same operation without squadMember set
             // and is refused.
             EXPECT_EQ(peep(t.trooper).stance, 1);
             EXPECT_EQ(peep(t.trooper).activity, 22);
         }},
        {"13 of a unit not in the squad, and of a colonist",
         none,
         [](PeepSettings& t) { return t.setting(t.trooper, 13, 1) + t.setting(t.colonist, 13, 1); },
         0,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.trooper).stance, 0); }},
        {"14 a job with its structure in the high half",
         none,
         [](PeepSettings& t) {
             // Operation 14 packs two values into a: the job in the low 16 bits, the structure's
             // slot in the high 16. With job 7 and slot 3 the word is 0x00030007. The structure's
             // serial takes b, so there is no word left over for the slot.
             return t.setting(t.colonist, 14, 7u | (static_cast<uint32_t>(t.own) << 16), t.serialOfStructure(t.own));
         },
         1,
         [](PeepSettings& t) {
             EXPECT_EQ(peep(t.colonist).jobStack[0], 7);
             EXPECT_EQ(peep(t.colonist).jobStructures[0], t.own);
         }},
        {"14 at another player's structure, or category 26",
         none,
         [](PeepSettings& t) {
             // Two refusals for different reasons, added up: the first has a good job at a
             // structure of player 2, the second a structure of the sender's with job 26. Either
             // one being accepted would make the sum 1 and fill entry 0 of the job stack.
             return t.setting(t.colonist, 14, 7u | (static_cast<uint32_t>(t.other) << 16), t.serialOfStructure(t.other)) +
                    t.setting(t.colonist, 14, 26u | (static_cast<uint32_t>(t.own) << 16), t.serialOfStructure(t.own));
         },
         0,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.colonist).jobStack[0], 0); }},
        {"15 an encounter with another player's colonist",
         none,
         [](PeepSettings& t) { return t.setting(t.colonist, 15, static_cast<uint32_t>(t.theirs), t.serialOfPeep(t.theirs)); },
         0,
         none},
        {"16 the wanted work",
         none,
         [](PeepSettings& t) { return t.setting(t.colonist, 16, 25) + t.setting(t.colonist, 16, 26); },
         1,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.colonist).wantedWorkCategory, 25); }},
        {"17 the squad member word",
         none,
         [](PeepSettings& t) { return t.setting(t.trooper, 17, 1) + t.setting(t.colonist, 17, 1) + t.setting(t.trooper, 17, 2); },
         1,
         [](PeepSettings& t) {
             // Of the three chores only the first may count. The 1 shows that the later value 2
             // was not stored over it, and the colonist's 0 that the operation is refused for that
             // peep.
             EXPECT_EQ(peep(t.trooper).squadMember, 1);
             EXPECT_EQ(peep(t.colonist).squadMember, 0);
         }},
        {"18 the path and the pending order forgotten",
         [](PeepSettings& t) {
             // An order and a path length of 4 are put in place so that both can be seen to go. A
             // forgotten path is written as -1, not 0.
             peep(t.colonist).pendingOrderCode = 48;
             peep(t.colonist).pathLength = 4;
         },
         [](PeepSettings& t) { return t.setting(t.colonist, 18); },
         1,
         [](PeepSettings& t) {
             EXPECT_EQ(peep(t.colonist).pendingOrderCode, 0);
             EXPECT_EQ(peep(t.colonist).pathLength, -1);
         }},
        {"19 a training place booked while any is left",
         [](PeepSettings&) { gMissionManager.trainingPlacesLeft = 1; },
         [](PeepSettings& t) { return t.setting(t.colonist, 19) + t.setting(t.colonist, 19); },
         1,
         [](PeepSettings&) { EXPECT_EQ(gMissionManager.trainingPlacesLeft, 0); }},
        {"an operation the table does not have",
         none,
         [](PeepSettings& t) { return t.setting(t.colonist, 20) + t.setting(t.colonist, 0); },
         0,
         none},
        {"another player's peep",
         [](PeepSettings& t) { peep(t.theirs).trainingCode = 145; },
         [](PeepSettings& t) { return t.setting(t.theirs, 10); },
         0,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.theirs).trainingCode, 145); }},
        {"a stale peep serial",
         none,
         [](PeepSettings& t) {
             // The words go straight to run because setting would fill in the current serial.
             // Leaving out a and b does not matter here, as operation 12 is sent without them in
             // its own row too.
             return t.run(CHORE_PEEP_SETTING, {12, static_cast<uint32_t>(t.colonist), t.serialOfPeep(t.colonist) + 1});
         },
         0,
         [](PeepSettings& t) { EXPECT_EQ(peep(t.colonist).trainingOrderTicks, 0); }},
    };
    // The rows share one test body, so the trace names the row when an expectation fails, and the
    // loop goes on to the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the world again for this row. Without it a job, a home or a hold left by an
        // earlier row would still be there: the refusal of operation 14, for one, expects entry 0
        // of the job stack to be 0 right after a row that put 7 in it.
        SetUp();
        c.before(*this);
        EXPECT_EQ(c.chore(*this), c.result);
        c.check(*this);
    }
}

// The request is made by the chore itself, written out with the whole game state, and read back
// twice: once as it was, and once with a second peep that cannot exist.
TEST_F(PeepSettings, ThePairingRequestCrossesASaveAndALoadAndAStrayOneIsCleared) {
    ASSERT_EQ(setting(colonist, 8, static_cast<uint32_t>(partner), serialOfPeep(partner)), 1);
    const PairingRequest kept = gPeepManager.pairingRequest;
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), bytes));
    // Ties the round trip to the pairing request's own block: the list that was written has to
    // contain it.
    ASSERT_NE(list.find(PAIRING_REQUEST_BLOCK_ID), nullptr);

    // Emptied between writing and reading, so that the values compared below must have come out of
    // the bytes and not from memory that was left alone.
    gPeepManager.pairingRequest = PairingRequest{};
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), bytes.data(), bytes.size(), false));
    EXPECT_EQ(gPeepManager.pairingRequest.first, kept.first);
    EXPECT_EQ(gPeepManager.pairingRequest.firstSerial, kept.firstSerial);
    EXPECT_EQ(gPeepManager.pairingRequest.second, kept.second);
    EXPECT_EQ(gPeepManager.pairingRequest.secondSerial, kept.secondSerial);

    // A file naming a peep past the array: no request after the load.
    gPeepManager.pairingRequest.second = PEEP_SLOTS;
    // The request now names PEEP_SLOTS, one past the last slot, and the state is written again to
    // give a file that carries this number.
    bytes.clear();
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), bytes));
    // A good request is put back before the load. The zeros below then prove that the load cleared
    // it; with the bad one still in memory, a load that skipped the block would be harder to tell
    // apart.
    gPeepManager.pairingRequest = kept;
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), bytes.data(), bytes.size(), false));
    EXPECT_EQ(gPeepManager.pairingRequest.first, 0);
    // The first peep was a good one, and it is dropped as well: half a request is not kept.
    EXPECT_EQ(gPeepManager.pairingRequest.second, 0);
}

// The chore adds no judgement of its own to a social choice. Two choices have to be refused, and
// for a third the chore's answer is compared with what the manager says to the same choice when
// called directly.
TEST_F(PeepSettings, ASocialChoiceGoesThroughTheColonistsOwnRefusals) {
    // An outing needs the target on the sender's roster: refused here.
    const uint32_t words[] = {3, 2, static_cast<uint32_t>(colonist), serialOfPeep(colonist),
                              static_cast<uint32_t>(partner), serialOfPeep(partner)};
    EXPECT_EQ(run(CHORE_SOCIAL_CHOICE, {words[0], words[1], words[2], words[3], words[4], words[5]}), 0);
    // The same from another player.
    EXPECT_EQ(run(CHORE_SOCIAL_CHOICE, {1, 0, words[2], words[3], words[4], words[5]}, 2), 0);
    // A talk of two of the player's colonists.
    const int32_t talk = run(CHORE_SOCIAL_CHOICE, {1, 0, words[2], words[3], words[4], words[5]});
    // The fields follow the order of the chore's six words. The slots and serials are taken before
    // the world is rebuilt, so the comparison relies on SetUp giving the two peeps the same ones
    // again.
    SocialChoice choice{1, 0, colonist, serialOfPeep(colonist), partner, serialOfPeep(partner)};
    // The talk above may have changed both colonists. The direct call needs the world as the chore
    // found it, or the two answers would be about different situations.
    SetUp();
    EXPECT_EQ(talk, gPeepManager.carryOutSocialChoice(1, choice) ? 1 : 0);
}

// A survey may start in two situations: both stamps are -1, which means none was ever started, or
// the progress has reached 500. Starting resets the progress and the tallies and stamps the
// current hour and day.
TEST_F(PeepSettings, ASurveyStartsOnlyWhenTheLastOneFinishedOrNoneEverStarted) {
    PlayerRecord& p = gGameSession.players[1];
    // Hour 7 and day 3 appear in no row's stamps, so a stamp written by the chore cannot be
    // mistaken for the one the row put there.
    gGameSession.tail.hour = 7;
    gGameSession.tail.day = 3;
    struct Case {
        int32_t progress, hourStamp, dayStamp;
        int32_t result;
    };
    // Read as progress, hour stamp, day stamp, result. 500 is finished and 499 is not. A progress
    // of 0 starts a survey when both stamps are -1, but not with stamps 2 and 1, which belong to
    // one just begun. The last row has -1 in the hour alone, and that does not count as never
    // started.
    const Case cases[] = {{0, -1, -1, 1}, {500, 2, 1, 1}, {499, 2, 1, 0}, {0, 2, 1, 0}, {0, -1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        p.surveyProgress = c.progress;
        p.surveyHourStamp = c.hourStamp;
        p.surveyDayStamp = c.dayStamp;
        // The record is used for all the rows without a new SetUp, so every word the chore may
        // write is set again here. The 9 shows whether the tallies were emptied.
        p.surveyTallies[3] = 9;
        EXPECT_EQ(run(CHORE_PLAYER_SETTING, {1, 0, 0}), c.result);
        // One set of expectations serves both outcomes: after a start the new values, after a
        // refusal exactly what the row put in. A refused chore must not leave a half-reset survey
        // behind.
        EXPECT_EQ(p.surveyProgress, c.result ? 0 : c.progress);
        EXPECT_EQ(p.surveyHourStamp, c.result ? 7 : c.hourStamp);
        EXPECT_EQ(p.surveyDayStamp, c.result ? 3 : c.dayStamp);
        EXPECT_EQ(p.surveyTallies[3], c.result ? 0 : 9);
    }
    EXPECT_EQ(run(CHORE_PLAYER_SETTING, {2, 0, 0}), 0) << "no operation 2";
}

// The step is refused by the way it arrives as well as by its numbers. The tutorial is marked as
// running first, so the two refusals that follow cannot be put down to that condition.
TEST_F(PeepSettings, TheTutorialsStepRunsOnlyThroughTheWorldTicksOwnCode) {
    MultiplayerManager& m = gMultiplayerManager;
    gGameMode.tutorialRunning = 1;
    // From the interface and from the wire: nothing.
    EXPECT_EQ(run(CHORE_TUTORIAL_STEP, {25, 0}), 0);
    EXPECT_EQ(fromPeer(CHORE_TUTORIAL_STEP, {25, 0}), 0);
    // The steps below have to be accepted outside a session, so the one the fixture was in is left
    // first.
    leaveSession();
    // Does what the world tick does: the two words go directly into the manager's arguments, and
    // the scope object marks the tick as running until the lambda returns, which covers the call
    // to runTickChore.
    auto tick = [&](uint32_t step, uint32_t phase) {
        m.choreArgs[0] = step;
        m.choreArgs[1] = phase;
        const WorldTickScope inTick;
        return m.runTickChore(CHORE_TUTORIAL_STEP, 1);
    };
    // The edges of what is accepted: step 69 passes and 70 does not, phase 3 passes and 4 does
    // not. Each refused call has one number beyond its edge and the other one good.
    EXPECT_EQ(tick(25, 0), 1);
    EXPECT_EQ(tick(69, 3), 1);
    EXPECT_EQ(tick(70, 0), 0);
    EXPECT_EQ(tick(25, 4), 0);
    // In a session, and with the tutorial not running.
    m.sessionOpen = 1;
    EXPECT_EQ(tick(25, 0), 0);
    // The session is closed again before the next condition is tried, so that the last refusal
    // comes from tutorialRunning being 2 and from nothing else.
    m.sessionOpen = 0;
    gGameMode.tutorialRunning = 2;
    EXPECT_EQ(tick(25, 0), 0);
}

}  // namespace
