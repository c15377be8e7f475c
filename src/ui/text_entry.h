#pragma once
// The text-entry fields and the key queue of the edited one.
#include <cstdint>

constexpr int32_t TEXT_FIELD_COUNT = 16;
constexpr int32_t TEXT_FIELD_BYTES = 250;

class TextEntryManager {
public:
    int32_t editedField = 9;
    char texts[TEXT_FIELD_COUNT][TEXT_FIELD_BYTES] = {};

    void activateField(int32_t field);
    // Puts a text into the edited field.
    void editWith(const char* text);
    // The current text of a field ("" for an unknown field).
    const char* fieldText(int32_t field) const;
    void typeChar(uint8_t character);
    void pushKey(uint8_t code);
    // The oldest queued key code, or -1 when none is queued.
    int32_t popKey();
    void confirm();
    void caretLeft();
    void caretRight();
    void caretHome();
    void caretToEnd();
    void deleteBeforeCaret();
    void deleteAtCaret();

    void reset() { *this = TextEntryManager{}; }
};

extern TextEntryManager gTextEntryManager;
