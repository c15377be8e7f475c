#include "ui/text_entry.h"

#include <cstring>

TextEntryManager gTextEntryManager;

// The field texts are kept so that the configuration keeps the player's
// network settings and name between runs.
void TextEntryManager::activateField(int32_t field) {
    // TODO: the lock, the caret and the editing flags.
    if (field >= 0 && field < TEXT_FIELD_COUNT) editedField = field;
}

void TextEntryManager::editWith(const char* text) {
    // TODO: the field's length and caret, the editing flags.
    char* buffer = texts[editedField];
    std::memset(buffer, 0, TEXT_FIELD_BYTES);
    if (text != nullptr) std::memcpy(buffer, text, strnlen(text, TEXT_FIELD_BYTES - 1));
}

const char* TextEntryManager::fieldText(int32_t field) const {
    if (field < 0 || field >= TEXT_FIELD_COUNT) return "";
    return texts[field];
}

// TODO: the start texts, the filters, the caret and the key queue.
void TextEntryManager::typeChar(uint8_t) {}
void TextEntryManager::pushKey(uint8_t) {}
void TextEntryManager::confirm() {}
void TextEntryManager::caretLeft() {}
void TextEntryManager::caretRight() {}
void TextEntryManager::caretHome() {}
void TextEntryManager::caretToEnd() {}
void TextEntryManager::deleteBeforeCaret() {}
void TextEntryManager::deleteAtCaret() {}

int32_t TextEntryManager::popKey() {
    // TODO: the key queue; until then no key is queued.
    return -1;
}
