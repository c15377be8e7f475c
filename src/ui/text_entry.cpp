#include "ui/text_entry.h"

TextEntryManager gTextEntryManager;

// TODO: the sixteen text fields, their filters, the caret and the key queue.
void TextEntryManager::activateField(int32_t) {}
void TextEntryManager::editWith(const char*) {}
const char* TextEntryManager::fieldText(int32_t) const { return ""; }
void TextEntryManager::typeChar(uint8_t) {}
void TextEntryManager::pushKey(uint8_t) {}
void TextEntryManager::confirm() {}
void TextEntryManager::caretLeft() {}
void TextEntryManager::caretRight() {}
void TextEntryManager::caretHome() {}
void TextEntryManager::caretToEnd() {}
void TextEntryManager::deleteBeforeCaret() {}
void TextEntryManager::deleteAtCaret() {}
