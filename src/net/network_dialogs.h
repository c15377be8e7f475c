#pragma once
// The network game's dialogs of our own: the chat panel (in the pop-up
// window), the connection dialog, the question before leaving a network
// game (33) and the notice of a player's wait (34, pop-up window).
#include <cstdint>

constexpr int32_t NETWORK_LEAVE_DIALOG = 33;
constexpr int32_t NETWORK_WAIT_DIALOG = 34;
constexpr int32_t CHAT_PANEL_DIALOG = 37;
constexpr int32_t CONNECT_DIALOG = 38;

// The text field the chat panel edits, and the connection dialog's.
constexpr int32_t CHAT_TEXT_FIELD = 4;
constexpr int32_t CONNECT_NAME_FIELD = 0;
constexpr int32_t CONNECT_ADDRESS_FIELD = 5;
constexpr int32_t CONNECT_PORT_FIELD = 6;
constexpr int32_t CONNECT_PHONE_FIELD = 7;
constexpr int32_t CONNECT_PASSWORD_FIELD = 10;

// The connection dialog's buttons (the fields' controls carry their index).
constexpr int32_t CONNECT_BUTTON_HOST = 40;
constexpr int32_t CONNECT_BUTTON_JOIN = 41;
constexpr int32_t CONNECT_BUTTON_BACK = 42;
// Dialog 33's and 34's buttons.
constexpr int32_t NETWORK_BUTTON_YES = 43;
constexpr int32_t NETWORK_BUTTON_NO = 44;
constexpr int32_t NETWORK_BUTTON_GO_ON = 45;

// The four definitions, joined to the dialog registry.
void registerNetworkDialogs();

// The chat panel in the pop-up window, its field emptied; the field is
// edited from the panel's first input pass, so that the key which opened
// it is not typed into it. Only in a running network game with nothing in
// the pop-up window; true when it opened.
bool openChatPanel();
bool chatPanelShown();
// The panel's per-frame step: the field taken, Return sends, a right
// press closes.
void chatPanelFrame(int32_t id);

// The buttons of the connection dialog and of dialogs 33 and 34.
void handleConnectButton(int32_t id);
void handleNetworkLeaveButton(int32_t id);
void handleNetworkWaitButton(int32_t id);
// Escape on the wait notice: the same answer as its button.
void answerNetworkWait();
