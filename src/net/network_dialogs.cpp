/*
 * Lays out and draws the network dialogs and turns their clicks into calls on the multiplayer
 * manager. registerNetworkDialogs has to run before they can be opened: it builds the layouts from
 * file-level control arrays and passes the registry pointers to file-level definitions. Typed text
 * is not kept here; drawing and handlers read it by field number from the shared text entry
 * manager. The chat panel starts in two steps, openChatPanel raising a pending flag and the next
 * chatPanelFrame turning it into keyboard focus. Host and join clicks become a command line for
 * the manager, and the session flag afterwards decides whether the dialog closes.
 */
#include "net/network_dialogs.h"

#include <array>
#include <cstring>
#include <string>

#include "app/game_mode.h"
#include "app/input.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "net/session_texts.h"
#include "screens/menu_draw.h"
#include "screens/menu_history.h"
#include "screens/question_dialog.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"

namespace {

// These ids are positive while the recipient buttons carry negated slot numbers, so the two groups
// in the chat row cannot collide.
constexpr int32_t CODE_ALL = 31;
constexpr int32_t CODE_NONE = 32;
constexpr int32_t CODE_SEND = 33;
constexpr int32_t CODE_CLOSE = 34;
constexpr int32_t CODE_TEAM = 35;
// Handed to the question dialog's own handler, to answer it as a press on its yes button would.
constexpr int32_t QUESTION_YES = 22;
constexpr int32_t TEXT_FONT = 19;
constexpr int32_t LABEL_FONT = 18;
constexpr uint32_t LABEL_COLOUR = MENU_LABEL_WHITE;
constexpr uint32_t CHAT_TEXT_COLOUR = 0xB8EEFB;
constexpr int32_t TITLE_Y = 10;
// The field edited while no screen asks for one.
constexpr int32_t IDLE_TEXT_FIELD = 9;

// The chat panel: the text box, then a row of recipient and action buttons.
constexpr int32_t CHAT_WIDTH = 446;
constexpr int32_t CHAT_HEIGHT = 104;
constexpr int32_t CHAT_BOX_X = 12;
constexpr int32_t CHAT_BOX_Y = 34;
// 12 + 422 = 434, which leaves the same 12 pixels on the right of the 446 wide panel as on the
// left.
constexpr int32_t CHAT_BOX_WIDTH = 422;
constexpr int32_t CHAT_BOX_HEIGHT = 22;
constexpr int32_t CHAT_ROW_Y = 66;
constexpr int32_t CHAT_BUTTON_HEIGHT = 26;

// The connection dialog: a label and a field a row, the buttons below.
constexpr int32_t CONNECT_WIDTH = 440;
constexpr int32_t CONNECT_HEIGHT = 300;
constexpr int32_t CONNECT_LABEL_X = 20;
constexpr int32_t CONNECT_FIELD_X = 170;
constexpr int32_t CONNECT_FIELD_WIDTH = 250;
constexpr int32_t CONNECT_FIELD_HEIGHT = 26;
constexpr int32_t CONNECT_FIRST_ROW = 48;
constexpr int32_t CONNECT_ROW_STEP = 34;
// The fifth row starts at 48 + 4 * 34 = 184 and ends at 210. A sixth would end at 244 and still
// clear the buttons; a seventh would run into them.
constexpr int32_t CONNECT_BUTTON_Y = 250;

constexpr int32_t SMALL_WIDTH = 400;
constexpr int32_t SMALL_HEIGHT = 140;

MultiplayerManager& mm() { return gMultiplayerManager; }

const char* text(int32_t id) { return sessionText(id); }
// Gives the string's id, not its text, because the menu drawing helpers take a section and an id.
int32_t stringOf(int32_t id) { return SESSION_TEXTS[id].string; }

// The text id of every button of these dialogs.
int32_t labelOf(int32_t id) {
    // One switch can serve all the dialogs because their button ids do not overlap: 31 to 35 for
    // chat, 40 to 45 for the rest.
    switch (id) {
    case CODE_ALL: return SESSION_TEXT_CHAT_ALL;
    case CODE_NONE: return SESSION_TEXT_CHAT_NONE;
    case CODE_SEND: return SESSION_TEXT_CHAT_SEND;
    case CODE_CLOSE: return SESSION_TEXT_CHAT_CLOSE;
    case CODE_TEAM: return SESSION_TEXT_CHAT_TEAM;
    case CONNECT_BUTTON_HOST: return SESSION_TEXT_CONNECT_HOST;
    case CONNECT_BUTTON_JOIN: return SESSION_TEXT_CONNECT_JOIN;
    case CONNECT_BUTTON_BACK: return SESSION_TEXT_CONNECT_BACK;
    case NETWORK_BUTTON_YES: return SESSION_TEXT_YES;
    case NETWORK_BUTTON_NO: return SESSION_TEXT_NO;
    case NETWORK_BUTTON_GO_ON: return SESSION_TEXT_WAIT_STOP;
    // A button added without a case of its own would be drawn with the Close label.
    default: return SESSION_TEXT_CHAT_CLOSE;
    }
}

void drawButton(int32_t id) {
    drawMenuButtonLabel(SESSION_TEXT_SECTION, stringOf(labelOf(id)), MenuColours::Green, false);
}

void drawTitle(int32_t textId, int32_t x, int32_t y, int32_t w, int32_t h) {
    drawMenuTitle(SESSION_TEXT_SECTION, stringOf(textId), x, y, w, h, TITLE_Y);
}

// ---- The chat panel ------------------------------------------------------------------

// Set from the panel's opening until its first input pass takes the field.
int32_t gChatFieldPending = 0;

void chatButton(int32_t id) { mm().handleChatPanel(id); }
void recipientButton(int32_t id) { mm().toggleChatRecipient(id); }
// The control's id is the negated slot, so -3 draws slot 3. recipientButton passes the negative id
// on as it is.
void drawRecipient(int32_t id) { mm().drawChatRecipientButton(-id); }

void drawChatPanel(int32_t x, int32_t y, int32_t w, int32_t h) {
    drawTitle(SESSION_TEXT_CHAT_TITLE, x, y, w, h);
    const int32_t bx = x + CHAT_BOX_X;
    const int32_t by = y + CHAT_BOX_Y;
    gDraw2D.shadeBox(bx, by, bx + CHAT_BOX_WIDTH, by + CHAT_BOX_HEIGHT, 16);
    const char* typed = gTextEntryManager.fieldText(CHAT_TEXT_FIELD);
    const int32_t tx = bx + 4;
    const int32_t ty = by + 5;
    gTextDrawer.drawString(typed, tx, ty, 0, CHAT_TEXT_COLOUR, TEXT_FONT, 0, 0);
    // caretPixelOffset takes no field number, so the edited field is checked first; while another
    // field is edited, the box shows its text without a caret.
    if (gTextEntryManager.editing != 0 && gTextEntryManager.editedField == CHAT_TEXT_FIELD) {
        const int32_t cx = tx + gTextEntryManager.caretPixelOffset();
        gDraw2D.shadeBox(cx, by + 3, cx + 1, by + CHAT_BOX_HEIGHT - 3, 0);
    }
    gTextDrawer.drawString(text(SESSION_TEXT_CHAT_TO), x + CHAT_BOX_X, y + CHAT_ROW_Y + 7, 0, LABEL_COLOUR, TEXT_FONT,
                           0, 0);
}

// Needs room for the per-frame control, one button for each slot from 1, five action buttons and
// the end mark: PLAYER_SLOTS + 6 entries. Raising PLAYER_SLOTS above 6 would overrun it.
std::array<LayoutControl, 12> gChatControls;
ScreenLayout gChatLayout;

// The returned pointer goes into the dialog's definition, so the layout is kept at file level to
// outlive this call.
ScreenLayout* chatPanelLayout() {
    int32_t n = 0;
    gChatControls[n++] = perFrameControl(chatPanelFrame);
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        gChatControls[n++] = menuButton(-s, 40 + (s - 1) * 30, CHAT_ROW_Y, 26, CHAT_BUTTON_HEIGHT, recipientButton,
                                        drawRecipient);
    constexpr int32_t CODES[] = {CODE_ALL, CODE_NONE, CODE_TEAM, CODE_SEND, CODE_CLOSE};
    // Recipient buttons are 26 wide and 30 apart from x 40, so one for slot 4 ends at 156, clear
    // of this row. One for slot 5 would end at 186 and overlap it.
    int32_t bx = 166;
    for (int32_t code : CODES) {
        gChatControls[n++] = menuButton(code, bx, CHAT_ROW_Y, 50, CHAT_BUTTON_HEIGHT, chatButton, drawButton);
        // Gives x 166, 220, 274, 338 and 392. The wider step after the team button sets the
        // recipient choices apart from send and close, and the last button ends at 442, inside the
        // 446 wide panel.
        bx += code == CODE_TEAM ? 64 : 54;
    }
    // build gets a bare pointer without a count, so an empty control closes the list.
    gChatControls[n] = LayoutControl{};
    gChatLayout.build(gChatControls.data());
    return &gChatLayout;
}

// ---- The connection dialog --------------------------------------------------------------

void fieldButton(int32_t id) { mm().focusConnectField(id); }
void drawField(int32_t id) { mm().drawConnectField(id); }

// The index becomes the control's id and reaches the manager through focusConnectField and
// drawConnectField. It is not the text field's number: the address row is 0 while its field is 5.
struct ConnectRow {
    int32_t index;
    int32_t label;
};
constexpr ConnectRow CONNECT_ROWS[] = {
    {0, SESSION_TEXT_CONNECT_ADDRESS}, {1, SESSION_TEXT_CONNECT_PORT},      {2, SESSION_TEXT_CONNECT_PHONE},
    {3, SESSION_TEXT_CONNECT_NAME},    {10, SESSION_TEXT_CONNECT_PASSWORD},
};

// Draws only the boxes and labels; the contents come from drawField, called for each row's
// control. Both walk CONNECT_ROWS with the same first row and step, so a change to the table moves
// them together.
void drawConnectDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    drawTitle(SESSION_TEXT_CONNECT_TITLE, x, y, w, h);
    int32_t row = y + CONNECT_FIRST_ROW;
    for (const ConnectRow& r : CONNECT_ROWS) {
        gDraw2D.shadeBox(x + CONNECT_FIELD_X, row, x + CONNECT_FIELD_X + CONNECT_FIELD_WIDTH - 1,
                         row + CONNECT_FIELD_HEIGHT - 1, 16);
        gTextDrawer.drawString(text(r.label), x + CONNECT_LABEL_X, row + 6, 0, LABEL_COLOUR, LABEL_FONT, 0, 0);
        row += CONNECT_ROW_STEP;
    }
}

// Filled exactly: five rows, three buttons and the end mark. Another row or button needs a larger
// array.
std::array<LayoutControl, 9> gConnectControls;
ScreenLayout gConnectLayout;

ScreenLayout* connectLayout() {
    int32_t n = 0;
    // Positions here are relative to the dialog, whereas drawConnectDialog adds the dialog's
    // corner itself.
    int32_t row = CONNECT_FIRST_ROW;
    for (const ConnectRow& r : CONNECT_ROWS) {
        gConnectControls[n++] =
            menuButton(r.index, CONNECT_FIELD_X, row, CONNECT_FIELD_WIDTH, CONNECT_FIELD_HEIGHT, fieldButton, drawField);
        row += CONNECT_ROW_STEP;
    }
    gConnectControls[n++] = menuButton(CONNECT_BUTTON_HOST, 40, CONNECT_BUTTON_Y, 100, 27, handleConnectButton, drawButton);
    gConnectControls[n++] = menuButton(CONNECT_BUTTON_JOIN, 170, CONNECT_BUTTON_Y, 100, 27, handleConnectButton, drawButton);
    gConnectControls[n++] = menuButton(CONNECT_BUTTON_BACK, 300, CONNECT_BUTTON_Y, 100, 27, handleConnectButton, drawButton);
    gConnectControls[n] = LayoutControl{};
    gConnectLayout.build(gConnectControls.data());
    return &gConnectLayout;
}

// A field's text as one word of a command line: refused when it holds a
// quote or is empty, since it could not be told apart from the words around it.
bool quotable(const char* field) { return field[0] != '\0' && std::strchr(field, '"') == nullptr; }

// ---- Dialogs 33 and 34 ---------------------------------------------------------------------

void drawLeaveDialog(int32_t x, int32_t y, int32_t w, int32_t h) { drawTitle(SESSION_TEXT_LEAVE_QUESTION, x, y, w, h); }

void drawWaitDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    drawTitle(SESSION_TEXT_WAIT_ASKED, x, y, w, h);
    gTextDrawer.drawString(text(SESSION_TEXT_WAIT_ESCAPE), x, y + 48, w, LABEL_COLOUR, LABEL_FONT, 0, 0);
}

std::array<LayoutControl, 3> gLeaveControls;
ScreenLayout gLeaveLayout;
std::array<LayoutControl, 2> gWaitControls;
ScreenLayout gWaitLayout;

ScreenLayout* leaveLayout() {
    // Two buttons 100 wide at 80 and 220 leave 80 pixels on either side of the 400 wide dialog.
    gLeaveControls = {menuButton(NETWORK_BUTTON_YES, 80, 90, 100, 27, handleNetworkLeaveButton, drawButton),
                      menuButton(NETWORK_BUTTON_NO, 220, 90, 100, 27, handleNetworkLeaveButton, drawButton),
                      LayoutControl{}};
    gLeaveLayout.build(gLeaveControls.data());
    return &gLeaveLayout;
}

ScreenLayout* waitLayout() {
    gWaitControls = {menuButton(NETWORK_BUTTON_GO_ON, 150, 90, 100, 27, handleNetworkWaitButton, drawButton),
                     LayoutControl{}};
    gWaitLayout.build(gWaitControls.data());
    return &gWaitLayout;
}

// Registration passes the addresses of these entries, so they sit at file level and not inside
// registerNetworkDialogs.
std::array<DialogDef, 4> gDefinitions;

}  // namespace

void registerNetworkDialogs() {
    // The layout functions run while this list is filled, so the controls are ready before a
    // definition is registered.
    gDefinitions = {
        DialogDef{CHAT_PANEL_DIALOG, DIALOG_CENTRED, 372, CHAT_WIDTH, CHAT_HEIGHT, 0x40, 0, drawChatPanel,
                  chatPanelLayout(), nullptr},
        DialogDef{CONNECT_DIALOG, DIALOG_CENTRED, DIALOG_CENTRED, CONNECT_WIDTH, CONNECT_HEIGHT, 0x40, 0,
                  drawConnectDialog, connectLayout(), nullptr},
        DialogDef{NETWORK_LEAVE_DIALOG, DIALOG_CENTRED, DIALOG_CENTRED, SMALL_WIDTH, SMALL_HEIGHT, 0x40, 0,
                  drawLeaveDialog, leaveLayout(), nullptr},
        DialogDef{NETWORK_WAIT_DIALOG, DIALOG_CENTRED, DIALOG_CENTRED, SMALL_WIDTH, SMALL_HEIGHT, 0x40, 0,
                  drawWaitDialog, waitLayout(), nullptr},
    };
    for (DialogDef& def : gDefinitions) registerDialogDef(&def);
}

bool openChatPanel() {
    if (!gGameMode.isInGame() || mm().sessionOpen == 0 || gPopupDialogWindow.isShowing()) return false;
    // A T typed into another screen's field stays a letter of it.
    const TextEntryManager& t = gTextEntryManager;
    if (t.editing != 0 && t.editedField != IDLE_TEXT_FIELD && t.editedField != CHAT_TEXT_FIELD) return false;
    // The field is emptied and the flag raised only once the window has opened, so a refused
    // request leaves earlier text alone.
    if (!gPopupDialogWindow.open(CHAT_PANEL_DIALOG)) return false;
    gTextEntryManager.clearField(CHAT_TEXT_FIELD);
    gChatFieldPending = 1;
    return true;
}

bool chatPanelShown() { return gPopupDialogWindow.shownId == CHAT_PANEL_DIALOG; }

void chatPanelFrame(int32_t) {
    TextEntryManager& t = gTextEntryManager;
    if (gChatFieldPending != 0) {
        // This pass only takes the field. Returning here leaves a right press or a Return of the
        // same pass unhandled, so the panel cannot close or send as it appears.
        gChatFieldPending = 0;
        t.activateField(CHAT_TEXT_FIELD);
        t.caret[CHAT_TEXT_FIELD] = t.length[CHAT_TEXT_FIELD];
        return;
    }
    if (gMouseInput.rightPressed != 0) {
        // Closing goes the same way as the Close button. It comes before the Return check, so when
        // both happen in one pass nothing is sent.
        mm().handleChatPanel(CODE_CLOSE);
        return;
    }
    if (t.confirmed != 0 && t.editedField == CHAT_TEXT_FIELD) {
        // Cleared before sending so that one Return is acted on once.
        t.confirmed = 0;
        mm().handleChatPanel(CODE_SEND);
        // A blank line is not sent: the field stays edited.
        if (chatPanelShown()) t.activateField(CHAT_TEXT_FIELD);
    }
}

void handleConnectButton(int32_t id) {
    MultiplayerManager& m = mm();
    const TextEntryManager& t = gTextEntryManager;
    if (id == CONNECT_BUTTON_BACK) {
        gMainDialogWindow.close();
        return;
    }
    // Hosting and joining need a closed session; Back is handled above and works either way.
    if (m.sessionOpen != 0) return;
    const char* port = t.fieldText(CONNECT_PORT_FIELD);
    std::string line;
    if (id == CONNECT_BUTTON_HOST) {
        // Hosting needs a port: quotable refuses an empty one. Joining below accepts an empty port
        // and refuses only a quote in it.
        if (!quotable(port)) return;
        line = std::string("+host \"") + port + "\"";
    } else if (id == CONNECT_BUTTON_JOIN) {
        const char* address = t.fieldText(CONNECT_ADDRESS_FIELD);
        if (!quotable(address) || std::strchr(port, '"') != nullptr) return;
        std::string target = address;
        // Address alpha with port 4000 gives alpha:4000. An address that already has a colon is
        // used as typed, without the port field.
        if (target.find(':') == std::string::npos && port[0] != '\0') target += std::string(":") + port;
        line = "+connect \"" + target + "\"";
    } else {
        return;
    }
    gMouseInput.consumeClicks();
    m.parseCommandLine(line.c_str());
    // The session was closed at the check above, so an open one now comes from this line. After a
    // failure the dialog stays up with its fields for another try.
    if (m.sessionOpen != 0) gMainDialogWindow.close();
}

void handleNetworkLeaveButton(int32_t id) {
    if (id == NETWORK_BUTTON_YES) {
        // The same way out as the question before leaving a game.
        gMenuHistory.pendingQuestion = ASK_LEAVE_GAME;
        // The handler gets only the answer, so pendingQuestion must be set before the call to say
        // which question it answers.
        handleQuestionDialogButton(QUESTION_YES);
        return;
    }
    gMainDialogWindow.close();
    gMouseInput.consumeClicks();
}

void handleNetworkWaitButton(int32_t) { answerNetworkWait(); }

void answerNetworkWait() {
    MultiplayerManager& m = mm();
    // The argument has to be in place before issueChore is called.
    m.choreArgs[0] = 1;
    m.issueChore(CHORE_WAIT_ANSWER);
    // The notice is looked for in both windows, and a window is closed only while it shows this
    // notice, so another dialog stays open.
    if (gPopupDialogWindow.shownId == NETWORK_WAIT_DIALOG) gPopupDialogWindow.close();
    if (gMainDialogWindow.shownId == NETWORK_WAIT_DIALOG) gMainDialogWindow.close();
    gMouseInput.consumeClicks();
}
