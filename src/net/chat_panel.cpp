// The chat panel's buttons and recipients, the chat send, and the
// connection dialog's fields.
#include <cstring>

#include "app/display.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "net/network_dialogs.h"
#include "platform/bytes.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"

namespace {

// Commands have positive codes. A negative code -s stands for player slot s, so the two kinds
// cannot collide.
constexpr int32_t CODE_ALL = 31;
constexpr int32_t CODE_NONE = 32;
constexpr int32_t CODE_SEND = 33;
constexpr int32_t CODE_CLOSE = 34;
constexpr int32_t CODE_TEAM = 35;
constexpr int32_t RECIPIENT_FONT = 19;
constexpr int32_t FIELD_FONT = 17;
constexpr uint32_t FIELD_COLOUR = 0x6CE6B1;
constexpr uint32_t RECIPIENT_ON = 0xFFFFFF;
constexpr uint32_t RECIPIENT_OFF = 0x707070;
constexpr int32_t FIELD_INSET = 6;
// The translucency level of the name drawn by index 4.
constexpr int32_t NAME_LEVEL = 16;

bool validSlot(int32_t s) { return s >= 0 && s < PLAYER_SLOTS; }

// Only spaces count as blank, and the scan ends at the field's size even without a terminator.
bool holdsNonBlank(const char* text) {
    for (size_t n = 0; n < TEXT_FIELD_BYTES && text[n] != '\0'; ++n)
        if (text[n] != ' ') return true;
    return false;
}

// Editing stops only if the chat field has it, so another field being edited keeps its focus.
void closePanel() {
    if (gPopupDialogWindow.isShowing()) gPopupDialogWindow.close();
    if (gTextEntryManager.editedField == CHAT_TEXT_FIELD) gTextEntryManager.stopEditing();
}

// Indexes 3 and 4 share the name field: 3 can take the focus, 4 only shows the text. Unknown
// indexes give -1, which callers must check.
int32_t fieldOfIndex(int32_t index) {
    switch (index) {
    case 0: return CONNECT_ADDRESS_FIELD;
    case 1: return CONNECT_PORT_FIELD;
    case 2: return CONNECT_PHONE_FIELD;
    case 3:
    case 4: return CONNECT_NAME_FIELD;
    case 10: return CONNECT_PASSWORD_FIELD;
    default: return -1;
    }
}

}  // namespace

// A slot code picks that player alone: -3 leaves only slot 3 set, plus the local player, whom the
// last line adds after every code.
void MultiplayerManager::handleChatPanel(int32_t code) {
    if (code < 0 && code > -PLAYER_SLOTS) {
        for (int32_t s = 0; s < PLAYER_SLOTS; ++s) chatRecipients[s] = s == -code ? 1 : 0;
    } else {
        switch (code) {
        case CODE_ALL:
            for (uint8_t& r : chatRecipients) r = 1;
            break;
        case CODE_NONE:
            for (uint8_t& r : chatRecipients) r = 0;
            break;
        case CODE_SEND:
            // A blank message sends nothing and leaves the panel open.
            if (holdsNonBlank(gTextEntryManager.fieldText(CHAT_TEXT_FIELD))) {
                // This cannot wait for the same step at the end of the function, because
                // sendChatKind packs the recipients straight away.
                if (validSlot(localPlayer)) chatRecipients[localPlayer] = 1;
                sendChatKind(0);
                closePanel();
            }
            break;
        case CODE_CLOSE: closePanel(); break;
        case CODE_TEAM:
            if (!validSlot(localPlayer)) break;
            for (int32_t s = 1; s < PLAYER_SLOTS; ++s) chatRecipients[s] = teamWords[s] == teamWords[localPlayer] ? 1 : 0;
            break;
        default: break;
        }
    }
    if (validSlot(localPlayer)) chatRecipients[localPlayer] = 1;
}

// Unlike handleChatPanel, a slot code flips one player and keeps the others; any other code clears
// the list. The local player is set again at the end, so toggling that slot cannot remove it.
void MultiplayerManager::toggleChatRecipient(int32_t code) {
    if (code < 0 && code > -PLAYER_SLOTS) {
        chatRecipients[-code] = chatRecipients[-code] != 0 ? 0 : 1;
    } else {
        for (uint8_t& r : chatRecipients) r = 0;
    }
    if (validSlot(localPlayer)) chatRecipients[localPlayer] = 1;
}

void MultiplayerManager::drawChatRecipientButton(int32_t slot) {
    if (!validSlot(slot)) return;
    const CurrentControl& c = gCurrentControl;
    // Only the button that set the hover may clear it. Otherwise drawing the next, unhovered
    // button would wipe out the slot just recorded.
    if ((c.state & 1) != 0) hoveredRecipient = slot;
    else if (hoveredRecipient == slot) hoveredRecipient = 0;
    gControlGraphics.drawButtonBackground(chatRecipients[slot] != 0 ? 0 : -1, -1);
    const uint32_t colour = chatRecipients[slot] != 0 ? RECIPIENT_ON : RECIPIENT_OFF;
    // A two-digit number starts further left, so that it stays centred.
    const int32_t offset = slot >= 10 ? 4 : 0;
    const int32_t lineHeight = gTextDrawer.fonts[RECIPIENT_FONT].lineHeight;
    // With c.x = 100 and a width of 40, slot 7 is drawn at 117 and slot 12 at 113.
    gTextDrawer.drawNumber(slot, c.x + c.width / 2 - 3 - offset, c.y + (c.height - lineHeight) / 2, 0, colour,
                           RECIPIENT_FONT, 0, 0);
}

// The chore's bytes hold the text in a fixed block of CHAT_TEXT_BYTES, followed by one 32-bit word
// per recipient slot.
void MultiplayerManager::sendChatKind(int32_t kind) {
    chatKind = kind;
    choreArgs[0] = static_cast<uint32_t>(kind);
    // Clearing first removes what an earlier chore left behind the text. As at most
    // CHAT_TEXT_BYTES - 1 bytes are then copied, the text always ends in a zero.
    std::memset(choreBytes, 0, CHAT_TEXT_BYTES + 4 * PLAYER_SLOTS);
    const char* text = gTextEntryManager.fieldText(CHAT_TEXT_FIELD);
    std::memcpy(choreBytes, text, strnlen(text, CHAT_TEXT_BYTES - 1));
    platform::SpanWriter w(choreBytes + CHAT_TEXT_BYTES, 4 * PLAYER_SLOTS);
    for (uint8_t r : chatRecipients) w.u32(r);
    issueChore(CHORE_CHAT);
}

// The name cannot be focused through index 3 while arcadeLineFound is 1, and drawConnectField
// leaves it out under the same condition; the two tests must stay in step.
void MultiplayerManager::focusConnectField(int32_t index) {
    if (index == 3 && arcadeLineFound == 1) return;
    if (index == 4) return;
    const int32_t field = fieldOfIndex(index);
    if (field >= 0) gTextEntryManager.activateField(field);
}

void MultiplayerManager::drawConnectField(int32_t index) {
    const int32_t field = fieldOfIndex(index);
    if (field < 0) return;
    if (index == 3 && arcadeLineFound == 1) return;
    const CurrentControl& c = gCurrentControl;
    const TextEntryManager& t = gTextEntryManager;
    const bool edited = t.editing != 0 && t.editedField == field;
    // Index 4 always gets the filled background, though it never takes the focus; other fields get
    // it only while edited.
    if (edited || index == 4) gDraw2D.fillRect(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, gDisplay.packRgb(40, 72, 96));
    const int32_t tx = c.x + FIELD_INSET;
    const int32_t ty = c.y + FIELD_INSET;
    if (index == 10) {
        // The password shows only its length.
        char stars[TEXT_FIELD_BYTES];
        // The limit leaves room in stars for the terminator, even when the field is full.
        const size_t n = strnlen(t.fieldText(field), TEXT_FIELD_BYTES - 1);
        std::memset(stars, '*', n);
        stars[n] = '\0';
        gTextDrawer.drawString(stars, tx, ty, 0, FIELD_COLOUR, FIELD_FONT, 0, 0);
        return;
    }
    gTextDrawer.drawString(t.fieldText(field), tx, ty, 0, FIELD_COLOUR, FIELD_FONT, 0, index == 4 ? NAME_LEVEL : 0);
}
