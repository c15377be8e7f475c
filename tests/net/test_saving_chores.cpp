// The network save and load as their chores run them: the stamp and the
// loading hold of a save, and a load that leaves the game behind with its
// queued chores, on this machine and, until their saved slots arrive, from
// the other.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/game_mode.h"
#include "chore_machines.h"
#include "net/multiplayer_manager.h"
#include "screens/network_save_actions.h"
#include "support/call_log.h"

namespace {

void nameTheChore(const char* name) {
    std::memset(gMultiplayerManager.choreBytes, 0, 33);
    std::memcpy(gMultiplayerManager.choreBytes, name, std::strlen(name) + 1);
}

TEST(SavingChores, ASaveStampsTheGameAndHoldsTheTickUntilEveryMachineHasLoadedIt) {
    for (int32_t host : {1, 0}) {
        SCOPED_TRACE(host);
        chore_test::freshGame(100);
        chore_test::sessionOf(host ? 1 : 2);
        MultiplayerManager& m = gMultiplayerManager;
        m.isHost = host;
        nameTheChore("autosave");
        chore_test::issueAndCapture(CHORE_SAVE_GAME, {5000, 77, 0xFF}, 42);
        // The packing: the other present player owes its loaded report.
        const int32_t other = host ? 2 : 1;
        EXPECT_EQ(m.playerLoaded[other], 0u);
        EXPECT_EQ(m.playerLoaded[m.localPlayer], 1u);
        EXPECT_EQ(m.playerLoaded[3], 1u) << "an empty slot counts as loaded";
        chore_test::runTick();
        EXPECT_EQ(m.setupWords[0], 5000);
        EXPECT_EQ(m.setupWords[1], 77);
        EXPECT_STREQ(gNetworkSaveName, "autosave");
        EXPECT_EQ(m.playersLoading, 1);
        EXPECT_EQ(m.reportLoadedRequest, host ? 0 : 1);
        EXPECT_EQ(static_cast<int32_t>(m.choreArgs[2]), -1) << "the question word read signed";
    }
}

TEST(SavingChores, ALoadDropsTheOldGamesChoresAndThePeersUntilItsSavedSlotArrives) {
    chore_test::freshGame(100);
    chore_test::sessionOf(1, 10);
    MultiplayerManager& m = gMultiplayerManager;
    std::strcpy(m.playerNames[2], "Second");
    // A chore of each player queued in the game being left.
    m.choreArgs[0] = 1;
    m.issueChore(CHORE_SET_PLAYER_VALUE);
    const uint8_t theirs[4] = {2, 0, 5, 0};
    ASSERT_EQ(m.storeReceivedChore(CHORE_SET_PLAYER_VALUE, 2, 110, theirs, 4), CHORE_STORED);
    ASSERT_EQ(m.choreWriteIndex(), 2);

    support::CallLog log;
    nameTheChore("game1");
    m.issueChore(CHORE_LOAD_NETWORK_GAME);
    // Both gone; this machine's slot went out as its saved slot.
    for (const ChoreSlot& s : m.ring) EXPECT_EQ(s.state, CHORE_SLOT_FREE);
    EXPECT_EQ(m.savedSlot, 1);
    EXPECT_EQ(m.savedPlayerIds[2], 2);
    EXPECT_STREQ(m.savedPlayerNames[2], "Second");
    EXPECT_STREQ(gNetworkSaveName, "game1");
    EXPECT_TRUE(log.has("MultiplayerManager::executeChore(53, 1, 1)"));

    // The peer's chore issued before its own load is dropped; its saved
    // slot lets the next ones in.
    EXPECT_EQ(m.storeReceivedChore(CHORE_SET_PLAYER_VALUE, 2, 111, theirs, 4), CHORE_DROPPED);
    const uint8_t savedSlot[8] = {2, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(m.storeReceivedChore(CHORE_SAVED_SLOT, 2, 0, savedSlot, 8), CHORE_RAN);
    EXPECT_EQ(m.storeReceivedChore(CHORE_SET_PLAYER_VALUE, 2, 112, theirs, 4), CHORE_STORED);
}

TEST(SavingChores, AChoreIssuedInsideAHandlerLeavesTheOuterHandlersStateAsItWas) {
    // The peer's load runs here on arrival and issues this machine's saved
    // slot from inside its handler.
    chore_test::freshGame(100);
    chore_test::sessionOf(1);
    MultiplayerManager& m = gMultiplayerManager;
    uint8_t load[33] = {};
    std::memcpy(load, "game2", 6);
    support::CallLog log;
    ASSERT_EQ(m.storeReceivedChore(CHORE_LOAD_NETWORK_GAME, 2, 0, load, 33), CHORE_RAN);
    const std::vector<std::string> seen = log.startingWith("MultiplayerManager::");
    const std::vector<std::string> expected = {
        "MultiplayerManager::executeChore(40, 2, 0)", "MultiplayerManager::executeChore(53, 1, 1)",
        "MultiplayerManager::choreDone(53, 1, 0)", "MultiplayerManager::choreDone(40, 2, 1)"};
    EXPECT_EQ(seen, expected);
    // The load carries no words: what the saved slot's issue put in them
    // did not stay.
    EXPECT_EQ(m.choreArgs[0], 0u);
    EXPECT_EQ(m.choreArgs[1], 0u);
    EXPECT_EQ(m.choreDepth, 0);
}

}  // namespace
