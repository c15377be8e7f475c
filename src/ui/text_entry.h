#pragma once
// The sixteen text-entry fields, the one being edited, and the queue of the
// keys typed into it (which the help page editor reads).
//
// The text filter lets '\', '/', ':' and '.' through: a field's text that
// becomes part of a path or goes to the peer is checked where it is used
// (platform::isSafeName), not here.
#include <cstdint>

constexpr int32_t TEXT_FIELD_COUNT = 16;
constexpr int32_t TEXT_FIELD_BYTES = 250;
constexpr int32_t KEY_QUEUE_CAPACITY = 30;

// Edit codes queued for the edit keys; they lie above the character range.
enum EditKeyCode : uint8_t {
    EDIT_CODE_FIRST = 240,
    EDIT_RETURN = 241,
    EDIT_LEFT = 242,
    EDIT_RIGHT = 243,
    EDIT_UP = 244,
    EDIT_DOWN = 245,
    EDIT_HOME = 246,
    EDIT_END = 247,
    EDIT_BACK = 248,
    EDIT_DELETE = 249,
    EDIT_PAGE_UP = 250,
    EDIT_PAGE_DOWN = 251,
};

// isFieldFull's answer for a field that takes no more characters.
constexpr int32_t FIELD_FULL = 2;

// 1 for the characters a text field takes, and for those a file-name field
// (the save and load names) takes.
bool isTextCharacter(uint8_t c);
bool isFileNameCharacter(uint8_t c);

class TextEntryManager {
public:
    int32_t editedField = 9;
    int32_t editing = 0;
    int32_t confirmed = 0;
    // Set by the menus: no field becomes edited and editing does not end.
    int32_t locked = 0;
    int32_t font[TEXT_FIELD_COUNT] = {};
    int32_t maxLength[TEXT_FIELD_COUNT] = {};
    int32_t length[TEXT_FIELD_COUNT] = {};
    int32_t caret[TEXT_FIELD_COUNT] = {};
    int32_t pixelWidth[TEXT_FIELD_COUNT] = {};
    char texts[TEXT_FIELD_COUNT][TEXT_FIELD_BYTES] = {};
    uint8_t keyQueue[KEY_QUEUE_CAPACITY] = {};
    int32_t keyCount = 0;

    // The fields' fonts, lengths, widths and start texts.
    TextEntryManager();

    void activateField(int32_t field);
    // Ends editing unless locked; returns the lock.
    int32_t stopEditing();
    // The edited field's text while editing, else null.
    const char* activeText() const;
    // A field's text ("" for a number that is no field).
    const char* fieldText(int32_t field) const;
    // Puts a text into a field, cut to the field's length; the caret goes to its end.
    void setFieldText(int32_t field, const char* text);
    int32_t activeFont() const;
    void clearActive();
    void clearField(int32_t field);
    // Empties the edited field, puts a text into it (cut to its length) and edits it.
    void editWith(const char* text);

    // Edits of the edited field.
    void typeChar(uint8_t character);
    void deleteBeforeCaret();
    void deleteAtCaret();
    void confirm();
    void caretLeft();
    void caretRight();
    void caretHome();
    void caretToEnd();
    // FIELD_FULL when the edited field takes no more characters, else 0.
    int32_t isFieldFull() const;
    // Width of the edited field's text before the caret, in the field's font.
    int32_t caretPixelOffset() const;

    // The key queue keeps the newest 30 codes.
    void pushKey(uint8_t code);
    // The oldest queued code, or -1 when none is queued.
    int32_t popKey();

    void reset() { *this = TextEntryManager{}; }

private:
    bool takes(int32_t field, uint8_t character) const;
    void copyInto(int32_t field, const char* text);
    void removeAt(int32_t field, int32_t index);
    bool editedFieldValid() const { return editedField >= 0 && editedField < TEXT_FIELD_COUNT; }
};

extern TextEntryManager gTextEntryManager;

// Codes 65-90 become lower case; others are returned unchanged.
int32_t toLowerAscii(int32_t c);
