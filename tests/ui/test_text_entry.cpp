/*
 * Checks the text entry fields: their starting values, character filters, editing, length and
 * width limits, locking and the key queue. The manager keeps parallel arrays indexed by field
 * number, while one edited field and the editing, confirmed and locked flags are shared by them
 * all. Typing and deleting act on the edited field at its caret, so a field is activated and given
 * its text first. Most tests call the manager directly; the last sends events through the window
 * procedure, which feeds both the field and the queue.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/window_proc.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "support/game_reset.h"
#include "ui/text_entry.h"

namespace {

class TextEntryTest : public ::testing::Test {
protected:
    // The manager and the insert mode are globals, so without the reset one test's edits would
    // reach the next.
    void SetUp() override { support::resetGame(); }

    // Makes a field the edited one with a text and the caret at a place.
    TextEntryManager& editing(int32_t field, const char* text, int32_t caret) {
        // The order matters: editWith fills whichever field is active, and it leaves the caret at
        // the end of the text, so the caret is placed last. The caret is written directly, without
        // a check, and must lie between 0 and the text's length.
        TextEntryManager& t = gTextEntryManager;
        t.activateField(field);
        t.editWith(text);
        t.caret[field] = caret;
        return t;
    }
    // Returns a copy, so it is compared by content and later edits do not alter it.
    std::string text(int32_t field) const { return gTextEntryManager.fieldText(field); }
};

TEST_F(TextEntryTest, FieldsStartWithTheirFontsLengthsWidthsAndTexts) {
    struct Start {
        int32_t font, maxLength, pixelWidth;
        const char* text;
    };
    // Row n describes field n, for fields 0 to 15. If TEXT_FIELD_COUNT grew without a new row, the
    // missing row's text would be a null pointer and the strlen below would break. Field 8 has no
    // length or width at all.
    const Start starts[TEXT_FIELD_COUNT] = {
        {17, 249, 315, ""}, {18, 32, 200, "Campaign name string"}, {18, 32, 180, ""}, {18, 32, 180, "Game load string"},
        {19, 249, 400, "   "}, {17, 15, 200, ""}, {17, 5, 200, ""}, {17, 15, 200, ""}, {0, 0, 0, ""},
        {17, 2, 20, ""}, {18, 100, 400, ""}, {18, 4, 60, "1066"}, {18, 4, 60, ""}, {18, 4, 60, ""},
        {18, 99, 385, ""}, {18, 32, 180, ""},
    };
    // A manager of its own rather than the global one, so the constructor's values are tested and
    // not those the reset leaves.
    const TextEntryManager fresh;
    for (int32_t n = 0; n < TEXT_FIELD_COUNT; ++n) {
        SCOPED_TRACE("field " + std::to_string(n));
        EXPECT_EQ(fresh.font[n], starts[n].font);
        EXPECT_EQ(fresh.maxLength[n], starts[n].maxLength);
        EXPECT_EQ(fresh.pixelWidth[n], starts[n].pixelWidth);
        EXPECT_STREQ(fresh.fieldText(n), starts[n].text);
        EXPECT_EQ(fresh.length[n], static_cast<int32_t>(std::strlen(starts[n].text)));
        // The caret starts at 0 even where there is a text: field 1 holds 20 characters with the
        // caret before the first.
        EXPECT_EQ(fresh.caret[n], 0);
    }
    EXPECT_EQ(fresh.editedField, 9);
    EXPECT_EQ(fresh.editing, 0);
    EXPECT_EQ(fresh.confirmed, 0);
    EXPECT_EQ(fresh.locked, 0);
    // There is no active text while editing is off, although editedField already names field 9.
    EXPECT_EQ(fresh.activeText(), nullptr);
    // 16 and -1 lie just outside the fields on either side and must not index the arrays.
    EXPECT_STREQ(fresh.fieldText(16), "");
    EXPECT_STREQ(fresh.fieldText(-1), "");
}

TEST_F(TextEntryTest, CharacterTablesAtTheirBoundaries) {
    struct Case {
        int code;
        bool text;
        bool fileName;
    };
    // Codes stand on both sides of where an answer changes, such as 31 and 32 or 90 and 91. In
    // every row a file name character is also a text character; the quote, star, point, slashes,
    // colon, angle brackets and question mark are text only.
    const Case cases[] = {
        {10, false, false},  {31, false, false},  {32, true, true},    {33, true, true},    {34, true, false},
        {35, true, true},    {42, true, false},   {43, true, true},    {46, true, false},   {47, true, false},
        {48, true, true},    {57, true, true},    {58, true, false},   {59, true, true},    {60, true, false},
        {61, true, true},    {62, true, false},   {63, true, false},   {64, true, true},    {90, true, true},
        {91, false, false},  {92, true, false},   {93, false, false},  {94, false, false},  {95, true, true},
        {122, true, true},   {123, false, false}, {124, false, false}, {126, false, false}, {127, false, false},
        {128, true, true},   {154, true, true},   {155, false, false}, {159, false, false}, {160, true, true},
        {162, true, true},   {163, true, false},  {164, true, true},   {167, true, true},   {168, false, false},
        {191, false, false}, {192, true, true},   {255, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTextCharacter(static_cast<uint8_t>(c.code)), c.text) << c.code;
        EXPECT_EQ(isFileNameCharacter(static_cast<uint8_t>(c.code)), c.fileName) << c.code;
    }
}

TEST_F(TextEntryTest, EachFieldTakesTheCharactersOfItsFilter) {
    struct Case {
        int32_t field;
        char c;
        bool taken;
    };
    // The same character tells the filters apart. The point is taken by field 0, refused by the
    // file name fields 2 and 3, taken among the digits of field 5 and refused by field 6.
    const Case cases[] = {
        {0, 'a', true},   {0, '\\', true},  {0, '[', false},  {0, '~', false},  {0, '.', true},
        {2, 'a', true},   {2, ' ', true},   {2, ':', false},  {2, '/', false},  {2, '\\', false},
        {2, '.', false},  {3, '.', false},  {3, '*', false},  {3, '?', false},  {3, '"', false},
        {3, '-', true},   {5, '7', true},   {5, '.', true},   {5, 'a', false},  {5, ':', false},
        {6, '5', true},   {6, '.', false},  {6, 'x', false},  {7, '0', true},   {7, '+', false},
        {14, '{', false}, {14, 'Z', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("field ") + std::to_string(c.field) + " '" + c.c + "'");
        // Starting from an empty text, a character that is taken must leave just itself and the
        // caret at 1; a refused one must move nothing.
        TextEntryManager& t = editing(c.field, "", 0);
        t.typeChar(static_cast<uint8_t>(c.c));
        EXPECT_EQ(text(c.field), c.taken ? std::string(1, c.c) : "");
        EXPECT_EQ(t.caret[c.field], c.taken ? 1 : 0);
    }
}

TEST_F(TextEntryTest, InsertGrowsTheTextAndOverwriteReplacesAtTheCaret) {
    struct Case {
        const char* what;
        int32_t insertOn;
        const char* before;
        int32_t caret;
        const char* after;
        int32_t caretAfter;
    };
    // With the caret at 2 in "abcd", inserting gives "abXcd" and overwriting gives "abXd", and
    // both leave the caret at 3. At the end there is nothing to replace, so overwriting appends.
    const Case cases[] = {
        {"insert in the middle", 1, "abcd", 2, "abXcd", 3},
        {"insert at the start", 1, "abcd", 0, "Xabcd", 1},
        {"insert at the end", 1, "abcd", 4, "abcdX", 5},
        {"overwrite in the middle", 0, "abcd", 2, "abXd", 3},
        {"overwrite at the start", 0, "abcd", 0, "Xbcd", 1},
        {"overwrite at the end extends", 0, "abcd", 4, "abcdX", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode is a global outside the manager and applies to whichever field is being edited.
        gInsertMode.insertOn = c.insertOn;
        TextEntryManager& t = editing(0, c.before, c.caret);
        t.typeChar('X');
        EXPECT_EQ(text(0), c.after);
        EXPECT_EQ(t.length[0], static_cast<int32_t>(std::strlen(c.after)));
        EXPECT_EQ(t.caret[0], c.caretAfter);
    }
}

TEST_F(TextEntryTest, OverwriteAtTheEndKeepsTheTextEnded) {
    // Bytes left behind the end of a longer text must not join the new one.
    gInsertMode.insertOn = 0;
    TextEntryManager& t = editing(0, "abcdef", 6);
    // Delete leaves the caret where it is, so three deletes at 3 take d, e and f in turn: "abcef",
    // "abcf", "abc". The X then lands on the old end mark, and a new one has to be written behind
    // it.
    t.caret[0] = 3;
    t.deleteAtCaret();
    t.deleteAtCaret();
    t.deleteAtCaret();
    ASSERT_EQ(text(0), "abc");
    t.typeChar('X');
    EXPECT_EQ(text(0), "abcX");
    EXPECT_EQ(t.length[0], 4);
}

TEST_F(TextEntryTest, AFieldTakesNoMoreThanItsLength) {
    // Field 11 holds four characters.
    TextEntryManager& t = editing(11, "", 0);
    // The first four characters fill the field and the fifth is dropped, with the caret staying at
    // 4.
    for (char c : std::string("12345")) t.typeChar(static_cast<uint8_t>(c));
    EXPECT_EQ(text(11), "1234");
    EXPECT_EQ(t.caret[11], 4);
    EXPECT_EQ(t.isFieldFull(), FIELD_FULL);

    // A full-length text takes nothing, even with the caret at its start.
    for (int32_t insertOn : {1, 0}) {
        gInsertMode.insertOn = insertOn;
        // Overwriting would keep the length at four, yet it is refused as well: a full field takes
        // no character in either mode.
        editing(11, "1066", 0).typeChar('9');
        EXPECT_EQ(text(11), "1066") << "insert " << insertOn;
    }
}

TEST_F(TextEntryTest, AFieldAsWideAsItsWidthTakesNoMoreButBackAndDeleteStillWork) {
    TextEntryManager& t = editing(10, "abcd", 2);
    // Any text is at least as wide as nothing.
    t.pixelWidth[10] = 0;
    // Field 10 allows 100 characters, so with four in it only the width can make it full.
    EXPECT_EQ(t.isFieldFull(), FIELD_FULL);
    t.typeChar('X');
    EXPECT_EQ(text(10), "abcd");
    // Delete makes room in a full field, as Back does.
    t.deleteAtCaret();
    EXPECT_EQ(text(10), "abd");
    EXPECT_EQ(t.caret[10], 2);
    // Back takes the b before caret 2 in "abd" and moves the caret to 1. Neither way of deleting
    // may ask whether the field is full, or a full field could never be shortened.
    t.deleteBeforeCaret();
    EXPECT_EQ(text(10), "ad");
    EXPECT_EQ(t.caret[10], 1);
    EXPECT_EQ(t.length[10], 2);
}

TEST_F(TextEntryTest, CaretMovesStayWithinTheText) {
    // The caret ranges from 0 to the length, 3 here, which is the place behind the last character.
    // Moves past either end do nothing.
    TextEntryManager& t = editing(0, "abc", 0);
    t.caretLeft();
    EXPECT_EQ(t.caret[0], 0);
    t.caretRight();
    t.caretRight();
    EXPECT_EQ(t.caret[0], 2);
    t.caretToEnd();
    EXPECT_EQ(t.caret[0], 3);
    t.caretRight();
    EXPECT_EQ(t.caret[0], 3);
    t.caretLeft();
    EXPECT_EQ(t.caret[0], 2);
    t.caretHome();
    EXPECT_EQ(t.caret[0], 0);
}

TEST_F(TextEntryTest, BackAndDeleteAtTheEndsOfTheText) {
    struct Case {
        const char* what;
        int32_t caret;
        bool back;
        const char* after;
        int32_t caretAfter;
    };
    // Back removes the character before the caret and steps left with it; Delete removes the one
    // at the caret, which stays. From caret 2 in "abc", Back gives "ac" and caret 1. Back at 0 and
    // Delete at 3 have nothing to remove.
    const Case cases[] = {
        {"Back at the start", 0, true, "abc", 0},    {"Back in the middle", 2, true, "ac", 1},
        {"Back at the end", 3, true, "ab", 2},       {"Delete at the start", 0, false, "bc", 0},
        {"Delete in the middle", 1, false, "ac", 1}, {"Delete at the end", 3, false, "abc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextEntryManager& t = editing(0, "abc", c.caret);
        if (c.back) t.deleteBeforeCaret();
        else t.deleteAtCaret();
        EXPECT_EQ(text(0), c.after);
        EXPECT_EQ(t.length[0], static_cast<int32_t>(std::strlen(c.after)));
        EXPECT_EQ(t.caret[0], c.caretAfter);
    }
}

TEST_F(TextEntryTest, NothingChangesAFieldThatIsNotBeingEdited) {
    TextEntryManager& t = editing(0, "Captain", 3);
    // Stopping keeps the text and only bars changes: fieldText still reads it, while activeText
    // gives null.
    t.stopEditing();
    t.typeChar('x');
    t.deleteBeforeCaret();
    t.deleteAtCaret();
    EXPECT_EQ(text(0), "Captain");
    EXPECT_EQ(t.activeText(), nullptr);
}

TEST_F(TextEntryTest, TheKeyQueueKeepsTheNewestThirtyCodes) {
    TextEntryManager& t = gTextEntryManager;
    // -1 marks an empty queue and cannot be mistaken for a code, as the codes pushed here are
    // bytes from 0 to 255.
    EXPECT_EQ(t.popKey(), -1);
    // One code more than the queue holds. The oldest, the A of i = 0, is dropped, so popping
    // starts with the B of i = 1 and still goes from oldest to newest.
    for (int i = 0; i < 31; ++i) t.pushKey(static_cast<uint8_t>('A' + i % 26));
    EXPECT_EQ(t.keyCount, KEY_QUEUE_CAPACITY);
    for (int i = 1; i < 31; ++i) EXPECT_EQ(t.popKey(), 'A' + i % 26) << "code " << i;
    EXPECT_EQ(t.popKey(), -1);

    // Codes outside the text table are not queued; the edit codes are.
    for (uint8_t code : {uint8_t{10}, uint8_t{'['}, uint8_t{127}, uint8_t{155}, uint8_t{EDIT_RETURN},
                         uint8_t{'q'}, uint8_t{EDIT_PAGE_DOWN}, uint8_t{EDIT_BACK}}) {
        t.pushKey(code);
    }
    // Of the eight codes pushed, 10, the bracket, 127 and 155 are dropped, and the other four come
    // out in the order they went in.
    std::vector<int32_t> popped;
    for (int32_t code = t.popKey(); code != -1; code = t.popKey()) popped.push_back(code);
    EXPECT_EQ(popped, (std::vector<int32_t>{EDIT_RETURN, 'q', EDIT_PAGE_DOWN, EDIT_BACK}));
}

TEST_F(TextEntryTest, TheLockKeepsTheEditedFieldAndEditing) {
    TextEntryManager& t = editing(3, "save", 4);
    // Confirmed before the lock, because activating a field clears the mark: finding it still set
    // proves that the locked call did nothing.
    t.confirm();
    t.locked = 1;
    t.activateField(5);
    EXPECT_EQ(t.editedField, 3);
    EXPECT_EQ(t.confirmed, 1);
    EXPECT_EQ(t.caret[3], 4);
    // The result is the editing state after the call: 1 when the lock refused the stop, 0 when
    // editing ended.
    EXPECT_EQ(t.stopEditing(), 1);
    EXPECT_EQ(t.editing, 1);
    EXPECT_STREQ(t.activeText(), "save");

    t.locked = 0;
    EXPECT_EQ(t.stopEditing(), 0);
    EXPECT_EQ(t.editing, 0);
    t.activateField(5);
    EXPECT_EQ(t.editedField, 5);
    EXPECT_EQ(t.editing, 1);
    EXPECT_EQ(t.confirmed, 0);
    // A number outside the fields is ignored and the edited field stays, rather than editing being
    // left without a field.
    t.activateField(16);
    EXPECT_EQ(t.editedField, 5) << "no such field";
}

TEST_F(TextEntryTest, TextsLongerThanTheFieldAreCutToItsLength) {
    // Longer than the largest field length, 249, so every case below has to cut it.
    const std::string longText(400, 'w');
    struct Case {
        int32_t field;
        size_t kept;
    };
    // Field 8 has length 0 and so keeps nothing, the smallest case of the cut.
    for (const Case& c : {Case{0, 249}, Case{4, 249}, Case{5, 15}, Case{11, 4}, Case{8, 0}}) {
        SCOPED_TRACE("field " + std::to_string(c.field));
        TextEntryManager& t = gTextEntryManager;
        t.setFieldText(c.field, longText.c_str());
        EXPECT_EQ(text(c.field), std::string(c.kept, 'w'));
        EXPECT_EQ(t.length[c.field], static_cast<int32_t>(c.kept));
        EXPECT_EQ(t.caret[c.field], static_cast<int32_t>(c.kept));
        EXPECT_EQ(t.texts[c.field][TEXT_FIELD_BYTES - 1], '\0');

        t.activateField(c.field);
        // Activating has just cleared the mark, so it is set again to show that editWith clears it
        // too.
        t.confirm();
        t.editWith(longText.c_str());
        EXPECT_EQ(text(c.field), std::string(c.kept, 'w'));
        EXPECT_EQ(t.caret[c.field], static_cast<int32_t>(c.kept));
        EXPECT_EQ(t.editing, 1);
        EXPECT_EQ(t.confirmed, 0);
    }
    // Field 20 does not exist and the call must write nowhere. A null text leaves field 1 empty
    // instead of being read.
    gTextEntryManager.setFieldText(20, "ignored");
    gTextEntryManager.setFieldText(1, nullptr);
    EXPECT_EQ(text(1), "");
}

TEST_F(TextEntryTest, ClearingAFieldEmptiesItsWholeBuffer) {
    TextEntryManager& t = editing(10, "some text", 4);
    t.confirm();
    // Stopping does not forget the edited field, so clearActive still finds field 10 and turns
    // editing back on.
    t.stopEditing();
    t.clearActive();
    EXPECT_EQ(t.editing, 1);
    EXPECT_EQ(t.confirmed, 0);
    // Looks at every byte and not just the first, since a cleared first byte alone would already
    // read as an empty text.
    for (char c : t.texts[10]) ASSERT_EQ(c, '\0');
    EXPECT_EQ(t.length[10], 0);
    EXPECT_EQ(t.caret[10], 0);

    t.setFieldText(1, "campaign");
    // clearField takes the field's number, so field 1 is emptied while field 10 stays the edited
    // one.
    t.clearField(1);
    EXPECT_EQ(text(1), "");
    EXPECT_EQ(t.length[1], 0);
    EXPECT_EQ(t.activeFont(), 18);
}

TEST_F(TextEntryTest, ToLowerAsciiChangesOnlyCapitals) {
    // The @ and the bracket are the neighbours of A and Z in the code table. 196 lies beyond ASCII
    // and must stay as it is.
    const int32_t cases[][2] = {{'@', '@'}, {'A', 'a'}, {'M', 'm'}, {'Z', 'z'}, {'[', '['}, {'a', 'a'}, {196, 196}};
    for (const auto& c : cases) EXPECT_EQ(toLowerAscii(c[0]), c[1]) << c[0];
}

// The window procedure hands typed characters and edit keys to the edited
// field and to the key queue.
TEST_F(TextEntryTest, TypingThroughTheWindowProcedure) {
    using platform::Event;
    using platform::EventKind;
    auto type = [](const std::string& s) {
        for (char c : s) {
            Event e;
            e.kind = EventKind::Char;
            // The cast keeps codes above 127 from turning negative where char is signed.
            e.character = static_cast<uint8_t>(c);
            windowProcedure(e);
        }
    };
    // Sends the key-down event alone, with no Char event after it, so an edit key acts once.
    auto key = [](uint16_t virtualKey) {
        Event e;
        e.kind = EventKind::KeyDown;
        e.virtualKey = virtualKey;
        windowProcedure(e);
    };
    TextEntryManager& t = gTextEntryManager;
    t.activateField(0);
    t.clearActive();
    // Relies on insert mode being on after the reset. The caret goes from 7 to 5, Back takes the
    // misplaced i and leaves "Captan" with the caret at 4, Right steps over the a, and the new i
    // completes the word.
    type("Captian");
    key(platform::VK_LEFT);
    key(platform::VK_LEFT);
    key(platform::VK_BACK);
    key(platform::VK_RIGHT);
    type("i");
    EXPECT_EQ(text(0), "Captain");
    key(platform::VK_END);
    key(platform::VK_INSERT);  // overwrite
    // From the start the k replaces the C, giving "kaptain" with the caret at 1, and Delete then
    // takes the a.
    key(platform::VK_HOME);
    type("k");
    key(platform::VK_DELETE);
    EXPECT_EQ(text(0), "kptain");
    key(platform::VK_RETURN);
    EXPECT_EQ(t.confirmed, 1);

    // The 17 codes fit in the queue, so none is dropped. Insert only switches the mode and leaves
    // no code, while the other edit keys are queued besides acting on the field.
    std::vector<int32_t> queued;
    for (int32_t code = t.popKey(); code != -1; code = t.popKey()) queued.push_back(code);
    EXPECT_EQ(queued, (std::vector<int32_t>{'C', 'a', 'p', 't', 'i', 'a', 'n', EDIT_LEFT, EDIT_LEFT, EDIT_BACK, EDIT_RIGHT,
                                            'i', EDIT_END, EDIT_HOME, 'k', EDIT_DELETE, EDIT_RETURN}));
}

}  // namespace
