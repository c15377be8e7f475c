/*
 * Holds the text typed into a set of numbered fields, one of which at a time is the edited one. A
 * field is chosen with activateField or refilled with editWith; typeChar and the delete calls then
 * change it at its caret while editing is set. Texts, lengths and carets are parallel arrays
 * indexed by field number, and each edit keeps the text zero-ended and its stored length in step.
 * The public calls check the field number, so copyInto and removeAt rely on a valid one. The key
 * queue is separate storage: pushing or popping a code changes no field.
 */
#include "ui/text_entry.h"

#include <array>
#include <cstring>

#include "app/input.h"
#include "gfx/text_drawer.h"

TextEntryManager gTextEntryManager;

namespace {

// Both ends belong to the range, so {92, 92} stands for the single code 92.
struct CodeRange {
    uint8_t first;
    uint8_t last;
};

constexpr CodeRange TEXT_RANGES[] = {{32, 90}, {92, 92}, {95, 122}, {128, 154}, {160, 167}, {192, 255}};
// No quote, '*', '.', '/', ':', '<', '>', '?', '\' or pound sign: the text
// names a file.
constexpr CodeRange FILE_NAME_RANGES[] = {{32, 33},  {35, 41},   {43, 45},   {48, 57},   {59, 59},   {61, 61},
                                          {64, 90},  {95, 122},  {128, 154}, {160, 162}, {164, 167}, {192, 255}};

// Turns the inclusive ranges into one flag per byte value, so a lookup by a uint8_t needs no
// bounds check.
template <size_t N>
constexpr std::array<bool, 256> characterTable(const CodeRange (&ranges)[N]) {
    std::array<bool, 256> table{};
    for (const CodeRange& range : ranges) {
        // The counter is an int because a uint8_t would wrap from 255 to 0 and never get past a
        // last code of 255.
        for (int c = range.first; c <= range.last; ++c) table[static_cast<size_t>(c)] = true;
    }
    return table;
}

constexpr std::array<bool, 256> TEXT_TABLE = characterTable(TEXT_RANGES);
constexpr std::array<bool, 256> FILE_NAME_TABLE = characterTable(FILE_NAME_RANGES);

// maxLength counts characters without the end byte; pixelWidth is the limit that isFieldFull holds
// the measured text against.
struct FieldStart {
    int32_t font;
    int32_t maxLength;
    int32_t pixelWidth;
    const char* text;
};

// The row's position is the field number, and takes() picks its filters by the same numbers, so
// rows must not be reordered. A start text has to fit TEXT_FIELD_BYTES with its end byte, as the
// constructor copies it without a limit.
constexpr FieldStart FIELD_STARTS[TEXT_FIELD_COUNT] = {
    {17, 249, 315, ""},                      // 0 the player's name in network games
    {18, 32, 200, "Campaign name string"},   // 1
    {18, 32, 180, ""},                       // 2 a saved game's name
    {18, 32, 180, "Game load string"},       // 3
    {19, 249, 400, "   "},                   // 4
    {17, 15, 200, ""},                       // 5 network address
    {17, 5, 200, ""},                        // 6 network port
    {17, 15, 200, ""},                       // 7 telephone number
    {0, 0, 0, ""},                           // 8 not configured
    {17, 2, 20, ""},                         // 9 edited when no screen asks for a field
    {18, 100, 400, ""},                      // 10
    {18, 4, 60, "1066"},                     // 11
    {18, 4, 60, ""},                         // 12
    {18, 4, 60, ""},                         // 13
    {18, 99, 385, ""},                       // 14
    {18, 32, 180, ""},                       // 15
};

bool validField(int32_t field) { return field >= 0 && field < TEXT_FIELD_COUNT; }

int32_t clampInt(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

bool isTextCharacter(uint8_t c) { return TEXT_TABLE[c]; }
bool isFileNameCharacter(uint8_t c) { return FILE_NAME_TABLE[c]; }

TextEntryManager::TextEntryManager() {
    for (int32_t n = 0; n < TEXT_FIELD_COUNT; ++n) {
        const FieldStart& start = FIELD_STARTS[n];
        font[n] = start.font;
        maxLength[n] = start.maxLength;
        pixelWidth[n] = start.pixelWidth;
        std::strcpy(texts[n], start.text);
        length[n] = static_cast<int32_t>(std::strlen(start.text));
    }
}

// The caret goes to the start of the kept text, whereas setFieldText and editWith leave it at the
// end. A locked manager or a bad number leaves the previous field edited.
void TextEntryManager::activateField(int32_t field) {
    if (locked != 0 || !validField(field)) return;
    editedField = field;
    caret[field] = 0;
    editing = 1;
    confirmed = 0;
}

int32_t TextEntryManager::stopEditing() {
    if (locked == 0) editing = 0;
    return locked;
}

const char* TextEntryManager::activeText() const {
    if (editing == 0 || !editedFieldValid()) return nullptr;
    return texts[editedField];
}

const char* TextEntryManager::fieldText(int32_t field) const {
    if (!validField(field)) return "";
    return texts[field];
}

// Texts come from the peer, the command line and the configuration file:
// whatever their length, no more than the field takes is copied.
void TextEntryManager::copyInto(int32_t field, const char* text) {
    // The buffer is wiped before the copy, so text must not point into this same field. A null
    // text leaves the field empty.
    char* buffer = texts[field];
    std::memset(buffer, 0, TEXT_FIELD_BYTES);
    // One byte stays reserved for the end byte, so no maxLength can make the copy exceed 249
    // characters. In field 6, with a maxLength of 5, "123456" is cut to "12345".
    int32_t limit = clampInt(maxLength[field], 0, TEXT_FIELD_BYTES - 1);
    size_t n = text != nullptr ? strnlen(text, static_cast<size_t>(limit)) : 0;
    if (n > 0) std::memcpy(buffer, text, n);
    length[field] = static_cast<int32_t>(n);
    caret[field] = length[field];
}

void TextEntryManager::setFieldText(int32_t field, const char* text) {
    if (!validField(field)) return;
    copyInto(field, text);
}

int32_t TextEntryManager::activeFont() const { return editedFieldValid() ? font[editedField] : 0; }

void TextEntryManager::clearField(int32_t field) {
    if (!validField(field)) return;
    std::memset(texts[field], 0, TEXT_FIELD_BYTES);
    length[field] = 0;
    caret[field] = 0;
}

void TextEntryManager::clearActive() {
    if (!editedFieldValid()) return;
    clearField(editedField);
    editing = 1;
    confirmed = 0;
}

void TextEntryManager::editWith(const char* text) {
    if (!editedFieldValid()) return;
    clearActive();
    copyInto(editedField, text);
    editing = 1;
    confirmed = 0;
}

int32_t TextEntryManager::isFieldFull() const {
    if (!editedFieldValid()) return FIELD_FULL;
    int32_t f = editedField;
    // The width is measured before the new character goes in, so the last one accepted may carry
    // the text past pixelWidth.
    if (gTextDrawer.measureString(texts[f], font[f]) >= pixelWidth[f]) return FIELD_FULL;
    if (caret[f] >= maxLength[f]) return FIELD_FULL;
    return 0;
}

// The filter applies to typed characters only; copyInto stores a text without asking it.
bool TextEntryManager::takes(int32_t field, uint8_t character) const {
    switch (field) {
    case 2:
    case 3:
        return isFileNameCharacter(character);
    case 5:
        return (character >= '0' && character <= '9') || character == '.';
    case 6:
    case 7:
        return character >= '0' && character <= '9';
    default:
        return isTextCharacter(character);
    }
}

void TextEntryManager::typeChar(uint8_t character) {
    if (editing == 0 || !editedFieldValid()) return;
    int32_t f = editedField;
    if (!takes(f, character)) return;
    if (isFieldFull() == FIELD_FULL) return;
    char* buffer = texts[f];
    int32_t limit = clampInt(maxLength[f], 0, TEXT_FIELD_BYTES - 1);
    int32_t len = static_cast<int32_t>(strnlen(buffer, TEXT_FIELD_BYTES - 1));
    // isFieldFull compares the caret, which may stand left of the end, so the text's own length is
    // tested here as well. Being below the limit also leaves room for the end byte to move right.
    if (len >= limit) return;
    int32_t at = clampInt(caret[f], 0, len);
    // With "abcd" and the caret at 1, typing x gives "axbcd" when inserting and "axcd" when
    // overwriting.
    if (gInsertMode.insertOn != 0) {
        // The text from the caret on, its end byte included, moves right.
        std::memmove(buffer + at + 1, buffer + at, static_cast<size_t>(len - at + 1));
    } else if (at == len) {
        buffer[at + 1] = '\0';
    }
    buffer[at] = static_cast<char>(character);
    caret[f] = clampInt(at + 1, 0, limit);
    length[f] = static_cast<int32_t>(strnlen(buffer, TEXT_FIELD_BYTES - 1));
}

// An index at or past the end is ignored, which makes Delete at the end of the text do nothing.
// With "abcd" and index 1, three bytes move and "acd" remains.
void TextEntryManager::removeAt(int32_t field, int32_t index) {
    char* buffer = texts[field];
    int32_t len = static_cast<int32_t>(strnlen(buffer, TEXT_FIELD_BYTES - 1));
    if (index < 0 || index >= len) return;
    // The rest of the text, its end byte included, moves left over it.
    std::memmove(buffer + index, buffer + index + 1, static_cast<size_t>(len - index));
    length[field] = static_cast<int32_t>(strnlen(buffer, TEXT_FIELD_BYTES - 1));
}

// Back and Delete change only a field that is being edited, so that the
// keys pressed in play never eat into a name kept from an earlier screen.
void TextEntryManager::deleteBeforeCaret() {
    if (editing == 0 || !editedFieldValid()) return;
    int32_t f = editedField;
    int32_t at = clampInt(caret[f], 0, length[f]);
    if (at <= 0) return;
    // removeAt leaves the caret alone, so it is stepped back here.
    caret[f] = at - 1;
    removeAt(f, at - 1);
}

// Delete also works in a full field: the player expects it to make room.
void TextEntryManager::deleteAtCaret() {
    if (editing == 0 || !editedFieldValid()) return;
    int32_t f = editedField;
    removeAt(f, clampInt(caret[f], 0, length[f]));
}

// Only raises the flag: editing stays on until stopEditing, and the next activateField,
// clearActive or editWith lowers the flag again.
void TextEntryManager::confirm() { confirmed = 1; }

void TextEntryManager::caretLeft() {
    if (editedFieldValid() && caret[editedField] > 0) --caret[editedField];
}

void TextEntryManager::caretRight() {
    if (editedFieldValid() && caret[editedField] < length[editedField]) ++caret[editedField];
}

void TextEntryManager::caretHome() {
    if (editedFieldValid()) caret[editedField] = 0;
}

void TextEntryManager::caretToEnd() {
    if (editedFieldValid()) caret[editedField] = length[editedField];
}

int32_t TextEntryManager::caretPixelOffset() const {
    if (!editedFieldValid()) return 0;
    int32_t f = editedField;
    int32_t n = clampInt(caret[f], 0, length[f]);
    return gTextDrawer.measureStringN(texts[f], n, font[f]);
}

void TextEntryManager::pushKey(uint8_t code) {
    // Codes from EDIT_CODE_FIRST up skip the character filter, so the edit keys get through.
    if (code < EDIT_CODE_FIRST && !isTextCharacter(code)) return;
    // A full queue gives up its oldest code: 29 codes move down and the new one lands at index 29.
    if (keyCount >= KEY_QUEUE_CAPACITY) {
        std::memmove(keyQueue, keyQueue + 1, KEY_QUEUE_CAPACITY - 1);
        keyCount = KEY_QUEUE_CAPACITY - 1;
    }
    keyQueue[keyCount++] = code;
}

int32_t TextEntryManager::popKey() {
    if (keyCount <= 0) return -1;
    int32_t code = keyQueue[0];
    std::memmove(keyQueue, keyQueue + 1, static_cast<size_t>(KEY_QUEUE_CAPACITY - 1));
    --keyCount;
    return code;
}

int32_t toLowerAscii(int32_t c) { return c >= 65 && c <= 90 ? c + 32 : c; }
