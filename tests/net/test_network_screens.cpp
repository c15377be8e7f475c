// The network game's screens through their handlers: the chat panel from
// the T key to the line on both machines, the connection dialog's Host and
// Join, the leave question (33), the wait notice (34) and the captions of
// the resynchronisation and of a silent player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_keys.h"
#include "net/multiplayer_manager.h"
#include "net/network_dialogs.h"
#include "net/packet_format.h"
#include "net_fixture.h"
#include "platform/keys.h"
#include "screens/game_menus.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "ui/overlay_draws.h"
#include "ui/overlays.h"
#include "ui/text_entry.h"

namespace {

using net_test::Bytes;

// The codes the chat panel's buttons hand to handleChatPanel. A negative code stands for a player
// slot instead: -3 is slot 3.
constexpr int32_t CODE_ALL = 31;
constexpr int32_t CODE_NONE = 32;
constexpr int32_t CODE_SEND = 33;
constexpr int32_t CODE_CLOSE = 34;
constexpr int32_t CODE_TEAM = 35;
constexpr int32_t GAME_MENU_LEAVE = 7;
constexpr int32_t MAIN_SCREEN_STATE = 106;

platform::Event keyDown(uint16_t key) {
    platform::Event e;
    e.kind = platform::EventKind::KeyDown;
    e.virtualKey = key;
    return e;
}

platform::Event character(char c) {
    platform::Event e;
    e.kind = platform::EventKind::Char;
    // Through uint8_t, so that a character above 127 does not turn negative where char is signed.
    e.character = static_cast<uint8_t>(c);
    return e;
}

// The characters as the window gives them, one key at a time.
void type(const std::string& text) {
    for (char c : text) handleCharMessage(character(c));
}

// A vector copy lets one comparison cover the whole array and print it on failure; the index is
// the player slot.
std::vector<uint8_t> recipientsOf(const MultiplayerManager& m) {
    return std::vector<uint8_t>(std::begin(m.chatRecipients), std::end(m.chatRecipients));
}

// The network fixture with the dialogs defined. Where a test calls restart() to play a second
// machine, it has to build the dialog definitions again, as SetUp does.
class NetworkScreens : public net_test::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        buildDialogDefinitions();
    }

    void hostInGame() {
        hostWithPeer();
        inGame(500);
    }

    // The T key, the first input pass of the panel, then the text typed.
    void openAndType(const std::string& text) {
        handleKeyDown(keyDown('T'));
        // The key's own character comes before the panel takes the field.
        type("t");
        // A failure here leaves only this helper; the calling test runs on with no panel open.
        ASSERT_TRUE(chatPanelShown());
        // The panel takes the text field in this pass, so the text must be typed after it. Typed
        // before, it would be lost like the 't' above.
        chatPanelFrame(0);
        type(text);
    }

    // The chore packets of the type among what this machine sent.
    std::vector<Bytes> sentOfType(int32_t type) {
        // sent() hands over what has gone out since it was last asked, so a second call here does
        // not find the same packets again.
        std::vector<Bytes> out;
        for (const auto& msg : sent()) {
            // Two bytes are needed because a packed packet keeps its type in the second.
            if (msg.bytes.size() < 2) continue;
            const int32_t first = static_cast<int8_t>(msg.bytes[0]);
            // A packed packet opens with the marker and carries the chore type behind it; a plain
            // one opens with the type itself. Without this, a chore that goes out packed would be
            // missed.
            const int32_t t = first == PACKED_CHORE_BYTE ? msg.bytes[1] : first;
            if (t == type) out.push_back(msg.bytes);
        }
        return out;
    }
};

TEST_F(NetworkScreens, TheTKeyOpensTheChatPanelOnlyInARunningNetworkGameWithThePopUpWindowFree) {
    MultiplayerManager& m = gMultiplayerManager;
    // A running game without a session: the tick alone is not enough for the panel.
    inGame(10);
    handleKeyDown(keyDown('T'));
    EXPECT_FALSE(chatPanelShown()) << "a game of one player has nobody to talk to";

    hostInGame();
    ASSERT_TRUE(gPopupDialogWindow.open(NETWORK_WAIT_DIALOG));
    handleKeyDown(keyDown('T'));
    EXPECT_EQ(gPopupDialogWindow.shownId, NETWORK_WAIT_DIALOG) << "the pop-up window is taken";
    gPopupDialogWindow.open(-1);

    // Another field is being edited, so the key belongs to that text.
    gTextEntryManager.activateField(2);
    handleKeyDown(keyDown('T'));
    EXPECT_FALSE(chatPanelShown()) << "a T typed into a save name stays a letter of it";
    gTextEntryManager.stopEditing();

    // Text from an earlier use must be gone when the panel opens, or the line would read 'left
    // overhello'.
    gTextEntryManager.setFieldText(CHAT_TEXT_FIELD, "left over");
    openAndType("hello");
    EXPECT_STREQ(gTextEntryManager.fieldText(CHAT_TEXT_FIELD), "hello") << "the T itself is not typed";
    EXPECT_EQ(m.sessionOpen, 1);
}

TEST_F(NetworkScreens, ASentLineShowsOnBothMachinesThroughTheWire) {
    MultiplayerManager& m = gMultiplayerManager;
    hostInGame();
    openAndType("meet at the dome");
    // Return sends, as the Send button does.
    handleKeyDown(keyDown(platform::VK_RETURN));
    chatPanelFrame(0);
    EXPECT_FALSE(chatPanelShown()) << "a send closes the panel";
    // newestChat is an index into the history: -1 while it is empty, 0 for the first line.
    ASSERT_EQ(m.newestChat, 0) << "the sender sees its own line";
    EXPECT_STREQ(m.chatHistory[0].text, "meet at the dome");
    EXPECT_EQ(m.chatHistory[0].senderSlot, 1);
    const std::vector<Bytes> chats = sentOfType(CHORE_CHAT);
    ASSERT_EQ(chats.size(), 1u);

    // The other machine: the same bytes arrive from its host.
    restart();
    buildDialogDefinitions();
    joinPeer();
    inGame(500);
    fromPeer(chats[0]);
    ASSERT_EQ(m.newestChat, 0);
    EXPECT_STREQ(m.chatHistory[0].text, "meet at the dome");
    EXPECT_STREQ(m.chatHistory[0].senderName, "Host");
}

TEST_F(NetworkScreens, ALineForTheHostAloneDoesNotShowOnTheClient) {
    MultiplayerManager& m = gMultiplayerManager;
    joinPeer();
    inGame(500);
    openAndType("only you");
    m.handleChatPanel(CODE_NONE);
    // Picking a slot by its negative code drops the others but keeps the local one. This machine
    // is slot 2, so -1 gives slots 1 and 2.
    m.handleChatPanel(-1);
    ASSERT_EQ(recipientsOf(m), (std::vector<uint8_t>{0, 1, 1, 0, 0})) << "the host and the sender itself";
    m.handleChatPanel(CODE_SEND);
    const std::vector<Bytes> chats = sentOfType(CHORE_CHAT);
    ASSERT_EQ(chats.size(), 1u);

    restart();
    buildDialogDefinitions();
    hostWithPeer();
    inGame(500);
    fromPeer(chats[0]);
    ASSERT_EQ(m.newestChat, 0) << "the host is a recipient";
    EXPECT_STREQ(m.chatHistory[0].text, "only you");

    // Sent by the host to slot 3 alone: the client (slot 2) is not named.
    restart();
    buildDialogDefinitions();
    hostInGame();
    openAndType("not for slot 2");
    m.handleChatPanel(-3);
    m.handleChatPanel(CODE_SEND);
    const std::vector<Bytes> toThree = sentOfType(CHORE_CHAT);
    ASSERT_EQ(toThree.size(), 1u);
    restart();
    buildDialogDefinitions();
    joinPeer();
    inGame(500);
    fromPeer(toThree[0]);
    EXPECT_EQ(m.newestChat, -1) << "no line on a machine that is not a recipient";
    EXPECT_STREQ(m.chatLine, "not for slot 2") << "its buffer takes the text all the same";
}

TEST_F(NetworkScreens, ABlankTextIsNotSentAndThePanelStaysOpen) {
    MultiplayerManager& m = gMultiplayerManager;
    hostInGame();
    for (const std::string& text : {std::string(), std::string("   ")}) {
        openAndType(text);
        m.handleChatPanel(CODE_SEND);
        EXPECT_TRUE(chatPanelShown()) << "'" << text << "'";
        EXPECT_TRUE(sentOfType(CHORE_CHAT).empty()) << "'" << text << "'";
        EXPECT_EQ(m.newestChat, -1);
        // The refused text left the panel open; it is closed by hand so that the next round's T
        // key can open it afresh.
        m.handleChatPanel(CODE_CLOSE);
        EXPECT_FALSE(chatPanelShown());
    }
}

TEST_F(NetworkScreens, ARightPressClosesThePanelWithoutSending) {
    hostInGame();
    openAndType("never mind");
    // The pass reads the press from this global, so it is put back afterwards; left set, it could
    // act on a later pass too.
    gMouseInput.rightPressed = 1;
    chatPanelFrame(0);
    gMouseInput.rightPressed = 0;
    EXPECT_FALSE(chatPanelShown());
    EXPECT_TRUE(sentOfType(CHORE_CHAT).empty());
}

TEST_F(NetworkScreens, TheRecipientCodesKeepTheLocalSlotChosen) {
    MultiplayerManager& m = gMultiplayerManager;
    hostInGame();
    // The teams of the session's row: slots 1 and 3 together, 2 and 4 apart.
    const uint32_t teams[PLAYER_SLOTS] = {0, 1, 2, 1, 3};
    std::copy(std::begin(teams), std::end(teams), m.teamWords);
    struct Row {
        const char* what;
        int32_t code;
        bool toggle;
        std::vector<uint8_t> from;
        std::vector<uint8_t> after;
    };
    // The local slot is 1 and ends up chosen in every row, even where the starting set lacked it.
    // The local team comes out as slots 1 and 3, which share the team word 1.
    const Row rows[] = {
        {"slot 3 alone", -3, false, {1, 1, 1, 1, 1}, {0, 1, 0, 1, 0}},
        {"all", CODE_ALL, false, {0, 1, 0, 0, 0}, {1, 1, 1, 1, 1}},
        {"none", CODE_NONE, false, {1, 1, 1, 1, 1}, {0, 1, 0, 0, 0}},
        {"the local team", CODE_TEAM, false, {1, 1, 1, 1, 1}, {1, 1, 0, 1, 0}},
        {"the local slot cannot be left out", -1, true, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},
        {"a toggle adds", -4, true, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 1}},
        {"a toggle removes", -2, true, {0, 1, 1, 0, 0}, {0, 1, 0, 0, 0}},
        {"a code of no button changes nothing", 77, false, {0, 0, 1, 0, 0}, {0, 1, 1, 0, 0}},
        {"a toggle with another code leaves the local slot", 5, true, {1, 1, 1, 1, 1}, {0, 1, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        std::copy(row.from.begin(), row.from.end(), m.chatRecipients);
        // The same negative code does two things: through handleChatPanel it replaces the choice,
        // through toggleChatRecipient it flips that one slot, as -4 turns {0, 1, 0, 0, 0} into {0,
        // 1, 0, 0, 1}.
        if (row.toggle) m.toggleChatRecipient(row.code);
        else m.handleChatPanel(row.code);
        EXPECT_EQ(recipientsOf(m), row.after) << row.what;
    }
}

TEST_F(NetworkScreens, TheConnectionDialogsHostAndJoinOpenTheSessionAsTheCommandLineDoes) {
    MultiplayerManager& m = gMultiplayerManager;
    ASSERT_TRUE(gMainDialogWindow.open(CONNECT_DIALOG));
    // The argument numbers the dialog's controls: 0 is the address, 1 the port, 2 the phone, 3 the
    // name and 10 the password. The characters typed next go to the field this call puts under
    // editing.
    m.focusConnectField(1);
    EXPECT_EQ(gTextEntryManager.editedField, CONNECT_PORT_FIELD);
    type("2300");
    m.focusConnectField(10);
    EXPECT_EQ(gTextEntryManager.editedField, CONNECT_PASSWORD_FIELD);
    type("secret");
    handleConnectButton(CONNECT_BUTTON_HOST);
    EXPECT_EQ(m.sessionOpen, 1);
    EXPECT_EQ(m.isHost, 1);
    EXPECT_EQ(m.commandLinePort, 2300);
    EXPECT_EQ(m.localPlayer, 1);
    EXPECT_EQ(gMainDialogWindow.shownId, -1) << "the dialog goes once the session is open";
    const platform::NetBackend peer = net.backend(net_test::PEER);
    ASSERT_EQ(peer.join(peer.context, "h", 2300, 0), platform::NET_OK);
    // The peer's request makes the host send its set-up chores, so the search below has real
    // packets to look through.
    fromPeer(net_test::choreOf(CHORE_SESSION_SETUP, 0, {1}));
    for (const auto& msg : sent()) {
        const std::string bytes(msg.bytes.begin(), msg.bytes.end());
        EXPECT_EQ(bytes.find("secret"), std::string::npos) << "the password never leaves the machine";
    }

    // Joining: the address and port fields, as "+connect h:2300".
    restart();
    buildDialogDefinitions();
    const platform::NetBackend host = net.backend(net_test::PEER);
    uint16_t port = 0;
    // The other machine must be listening before Join is pressed, because the button call runs the
    // whole handshake.
    ASSERT_EQ(host.host(host.context, "", 2300, 2, &port), platform::NET_OK);
    // Lets the fixture answer the join request during that call; unanswered, the handshake would
    // time out and leave no session.
    answerJoin_ = true;
    ASSERT_TRUE(gMainDialogWindow.open(CONNECT_DIALOG));
    m.focusConnectField(0);
    EXPECT_EQ(gTextEntryManager.editedField, CONNECT_ADDRESS_FIELD);
    type("127.0.0.1");
    m.focusConnectField(1);
    type("2300");
    handleConnectButton(CONNECT_BUTTON_JOIN);
    EXPECT_EQ(m.sessionOpen, 1);
    EXPECT_EQ(m.joinAccepted, 1);
    EXPECT_EQ(m.isHost, 0);
    // The stored address keeps its colon, the port being split off behind it.
    EXPECT_STREQ(m.commandLineAddress, "127.0.0.1:");
    EXPECT_EQ(m.commandLinePort, 2300);
}

TEST_F(NetworkScreens, TheConnectionDialogRefusesWhatTheCommandLineCouldNotCarry) {
    MultiplayerManager& m = gMultiplayerManager;
    ASSERT_TRUE(gMainDialogWindow.open(CONNECT_DIALOG));
    struct Row {
        const char* address;
        const char* port;
        int32_t button;
    };
    // A missing address or port leaves nothing to start from. A quote would end the quoted
    // argument early, and the rest of the second address would then read as an option of its own,
    // +host.
    const Row rows[] = {
        {"", "2300", CONNECT_BUTTON_JOIN},
        {"a\" +host \"9", "2300", CONNECT_BUTTON_JOIN},
        {"127.0.0.1", "", CONNECT_BUTTON_HOST},
        {"127.0.0.1", "2\"3", CONNECT_BUTTON_HOST},
    };
    for (const Row& row : rows) {
        gTextEntryManager.setFieldText(CONNECT_ADDRESS_FIELD, row.address);
        gTextEntryManager.setFieldText(CONNECT_PORT_FIELD, row.port);
        handleConnectButton(row.button);
        EXPECT_EQ(m.sessionOpen, 0) << row.address << " " << row.port;
        EXPECT_EQ(m.commandLineSession, 0) << row.address << " " << row.port;
    }
    handleConnectButton(CONNECT_BUTTON_BACK);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(NetworkScreens, TheNameFieldIsFixedWhenALaunchLineNamedThePlayer) {
    MultiplayerManager& m = gMultiplayerManager;
    m.focusConnectField(3);
    EXPECT_EQ(gTextEntryManager.editedField, CONNECT_NAME_FIELD);
    gTextEntryManager.stopEditing();
    // A field number that the name control does not give, so that a focus which is ignored can be
    // told from one that works.
    gTextEntryManager.editedField = 9;
    m.arcadeLineFound = 1;
    m.focusConnectField(3);
    EXPECT_EQ(gTextEntryManager.editedField, 9);
    m.focusConnectField(2);
    EXPECT_EQ(gTextEntryManager.editedField, CONNECT_PHONE_FIELD);
}

TEST_F(NetworkScreens, TheGameMenusLeaveAsksFirstAndYesLeavesTheNetworkGame) {
    MultiplayerManager& m = gMultiplayerManager;
    hostInGame();
    handleGameMenuButton(GAME_MENU_LEAVE);
    ASSERT_EQ(gMainDialogWindow.shownId, NETWORK_LEAVE_DIALOG);
    handleNetworkLeaveButton(NETWORK_BUTTON_NO);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    EXPECT_EQ(m.sessionOpen, 1) << "No stays in the game";

    handleGameMenuButton(GAME_MENU_LEAVE);
    ASSERT_EQ(gMainDialogWindow.shownId, NETWORK_LEAVE_DIALOG);
    handleNetworkLeaveButton(NETWORK_BUTTON_YES);
    EXPECT_EQ(m.sessionOpen, 0);
    // Leaving closes the session within the call, while the change to the main screen is left as a
    // request in gGameMode.
    EXPECT_EQ(gGameMode.requestedState, MAIN_SCREEN_STATE);
}

TEST_F(NetworkScreens, APlayersWaitOpensTheNoticeAndEscapeAnswersIt) {
    hostInGame();
    fromPeer(net_test::choreOf(CHORE_ASK_WAIT, 0, {}));
    ASSERT_EQ(gPopupDialogWindow.shownId, NETWORK_WAIT_DIALOG);
    EXPECT_EQ(gMultiplayerManager.waitOpen, 1);
    // Empties the list of sent packets, so that what follows holds just what Escape caused.
    sent();
    handleKeyDown(keyDown(platform::VK_ESCAPE));
    EXPECT_EQ(gPopupDialogWindow.shownId, -1);
    EXPECT_EQ(gMultiplayerManager.waitOpen, 0);
    const std::vector<Bytes> answers = sentOfType(CHORE_WAIT_ANSWER);
    ASSERT_EQ(answers.size(), 1u);
    // Four bytes of header and one 32-bit parameter; byte 4 is that parameter's lowest.
    ASSERT_GE(answers[0].size(), 8u);
    EXPECT_EQ(answers[0][4], 1) << "the answer that ends the wait";
}

TEST_F(NetworkScreens, TheWaitingCaptionGoesOnceTheSilentPlayerIsHeardOrGone) {
    MultiplayerManager& m = gMultiplayerManager;
    hostInGame();
    // Set by hand as the watch would leave it for a peer last heard now; one millisecond past ten
    // seconds then counts as silent.
    m.silenceWatched[2] = 1;
    m.silentSinceMs[2] = clock.ms;
    clock.ms += 10001;
    m.waitedForSlot = 2;
    setOverlayValue(OVERLAY_WAITING, 1);
    // The draw call itself decides whether the caption stays, from the slot waited for and the
    // time since when that slot has been silent.
    drawWaitingOverlay(0, 0, 1);
    EXPECT_EQ(isOverlayShown(OVERLAY_WAITING), 1) << "still silent";
    m.silentSinceMs[2] = clock.ms;
    drawWaitingOverlay(0, 0, 1);
    EXPECT_EQ(isOverlayShown(OVERLAY_WAITING), 0) << "heard from again";

    setOverlayValue(OVERLAY_WAITING, 1);
    // By time alone the slot would count as silent again; clearing the slot has to be enough to
    // end the caption.
    clock.ms += 20000;
    m.clearPlayerSlot(2);
    drawWaitingOverlay(0, 0, 1);
    EXPECT_EQ(isOverlayShown(OVERLAY_WAITING), 0) << "gone";
    EXPECT_EQ(setOverlayValue(OVERLAY_RESYNC, 1), 1) << "the resynchronising caption is in the list";
}

}  // namespace
