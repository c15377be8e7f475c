/*
 * Describes the interface's control sprite items in one table of rows and derives from it, at
 * compile time, an animation script for each definition. scriptOf turns a row into opcode bytes,
 * buildScripts collects these by definition, and buildEntries wraps them with ids and sizes for
 * the animation builder. Items and definitions are numbered differently because some items share a
 * definition, so definitionIndex and itemOfDefinition convert between the two and must be changed
 * together. The static assertions stop the build when the numbering or the shared rows disagree.
 */
#include "content/control_sprite_items.h"

#include <cstddef>

#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace {

constexpr bool O = true;   // by the set's origin
constexpr bool C = false;  // at the control's corner

// Items 19-22 repeat the definitions of 14 and 15; every other item has
// one of its own, in item order.
constexpr int32_t definitionIndex(int32_t item) {
    // Odd items take 14 and even ones 15, so 19 and 21 share one definition, 20 and 22 the other.
    if (item >= 19 && item <= 22) return item % 2 == 1 ? 14 : 15;
    // The four sharing items leave a gap that later items close: item 23 has definition 19 and
    // item 54 has definition 50.
    return item < 19 ? item : item - 4;
}
static_assert(definitionIndex(CONTROL_SPRITE_ITEM_COUNT - 1) == CONTROL_ITEM_DEFINITIONS - 1);

constexpr int32_t def(int32_t item) { return ANIM_CONTROL_ITEMS_FIRST + definitionIndex(item); }

constexpr int32_t IB = SET_INTERFACE_BUTTONS;
constexpr int32_t IBA = SET_INTERFACE_BUTTONS_ALPHA;
constexpr int32_t FE = SET_FRONT_END_BUTTONS;
constexpr int32_t MIL = SET_SIDE_BAR_MILITARY_BUTTONS;

// Sets, alpha sets and placements are the game's; the image positions ours.
constexpr ControlSpriteItemRow ROWS[CONTROL_SPRITE_ITEM_COUNT] = {
    {SET_BUTTON_BRIDGE, 0, O, 1, def(0)},
    {SET_BUTTON_ENGINEERING, 0, O, 1, def(1)},
    {SET_BUTTON_HR, 0, O, 1, def(2)},
    {SET_BUTTON_INDUSTRY, 0, O, 1, def(3)},
    {SET_BUTTON_FOOD, 0, O, 1, def(4)},
    {SET_BUTTON_MAP, 0, O, 1, def(5)},
    {SET_BUTTON_MILITARY, 0, O, 1, def(6)},
    {SET_BUTTON_OPTIONS, 0, O, 1, def(7)},
    {SET_BUTTON_RADAR, 0, O, 1, def(8)},
    {SET_BUTTON_RECREATION, 0, O, 1, def(9)},
    {SET_BUTTON_TOURISM, 0, O, 1, def(10)},
    {SET_BUTTON_DELETE, 0, O, 1, def(11)},
    {IB, IBA, C, 101, def(12)},
    {IB, IBA, C, 109, def(13)},
    {IB, IBA, C, 117, def(14)},
    {IB, IBA, C, 125, def(15)},
    {SET_SIDE_BAR_BUTTONS, 0, C, 1, def(16)},
    {SET_SIDE_BAR_BUTTONS, 0, O, 9, def(17)},
    {SET_SIDE_BAR_BUTTONS, 0, O, 17, def(18)},
    {IB, IBA, C, 117, def(19)},
    {IB, IBA, C, 125, def(20)},
    {IB, IBA, C, 117, def(21)},
    {IB, IBA, C, 125, def(22)},
    {SET_BUTTON_FURNITURE, 0, O, 1, def(23)},
    {IB, IBA, C, 133, def(24)},
    {IB, IBA, C, 141, def(25)},
    {SET_ARROW_BUTTONS, 0, C, 1, def(26)},
    {SET_ARROW_BUTTONS, 0, C, 9, def(27)},
    {SET_BUTTON_OPTIONS, 0, O, 9, def(28)},
    {SET_BUTTON_OPTIONS, 0, O, 17, def(29)},
    {SET_BUTTON_OPTIONS, 0, O, 25, def(30)},
    {SET_SIDE_BAR_BUTTONS, 0, O, 25, def(31)},
    {FE, 0, C, 1, def(32)},
    {FE, 0, C, 9, def(33)},
    {FE, 0, C, 17, def(34)},
    {FE, 0, C, 25, def(35)},
    {FE, 0, C, 33, def(36)},
    {FE, 0, C, 41, def(37)},
    {FE, 0, C, 49, def(38)},
    {FE, 0, C, 57, def(39)},
    {FE, 0, C, 65, def(40)},
    {FE, 0, C, 73, def(41)},
    {FE, 0, C, 81, def(42)},
    {FE, 0, C, 89, def(43)},
    {FE, 0, C, 97, def(44)},
    {MIL, 0, O, 1, def(45)},
    {MIL, 0, O, 9, def(46)},
    {SET_BUTTON_BRIEFING, 0, O, 1, def(47)},
    {MIL, 0, O, 17, def(48)},
    {MIL, 0, O, 25, def(49)},
    {MIL, 0, O, 33, def(50)},
    {SET_HELP_ICON, SET_HELP_ICON_ALPHA, O, 1, def(51)},
    {SET_HINT_ICON, SET_HINT_ICON_ALPHA, O, 1, def(52)},
    {SET_HELP_MINI_ICON, 0, O, 1, def(53)},
    {SET_HELP_MINI_ICON, 0, O, 9, def(54)},
};

// ---- The definitions' scripts ----------------------------------------------

constexpr size_t SCRIPT_CAPACITY = 64;
constexpr uint8_t HOVER_DELAY = 3;
constexpr uint8_t PRESS_DELAY = 2;
// The user byte of action 0 that places an item by its set's origin.
constexpr uint8_t PLACE_BY_ORIGIN = 255;

// A script under construction: size is both the number of bytes written and the place of the next
// one. The tables are built at compile time, so a script longer than the capacity fails to compile
// instead of overrunning.
struct ItemScript {
    uint8_t bytes[SCRIPT_CAPACITY] = {};
    size_t size = 0;

    constexpr void put(uint8_t b) { bytes[size++] = b; }
    // Writes the high byte first: 520 becomes 2, 8.
    constexpr void word(int32_t v) {
        put(static_cast<uint8_t>(v >> 8));
        put(static_cast<uint8_t>(v & 0xFF));
    }
    // Frames are numbered from 0 in each action, since the action sets its own first image
    // beforehand. The two marks close the list, which carries no count.
    constexpr void frames(int32_t count) {
        put(OP_FRAME_LIST);
        for (int32_t f = 0; f < count; ++f) put(static_cast<uint8_t>(f));
        put(FRAME_LIST_MARK_1);
        put(FRAME_LIST_MARK_2);
    }
};

// Idle holds one picture; hover pulses through its frames; press plays
// once and holds its last frame, finished, until the item is let go.
constexpr ItemScript scriptOf(const ControlSpriteItemRow& row) {
    ItemScript s;
    s.put(OP_KIND_TAG);
    s.put(105);
    s.put(OP_SPRITE_SET);
    s.word(row.set);
    // An alpha set of 0 means the item has none, and the opcode is left out altogether.
    if (row.alphaSet != 0) {
        s.put(OP_ALPHA_SET);
        s.word(row.alphaSet);
    }
    s.put(OP_BEGIN_ACTION);
    s.put(0);
    s.put(OP_FIRST_IMAGE);
    s.word(row.firstImage);
    s.put(OP_PLAY_MODE);
    s.put(PLAY_FROZEN);
    s.frames(1);
    // Placement is written in action 0 alone; the hover and press actions carry no user bytes.
    s.put(OP_USER_BYTES_A);
    s.put(row.byOrigin ? PLACE_BY_ORIGIN : 0);
    s.put(0);
    s.put(OP_BEGIN_ACTION);
    s.put(1);
    s.put(OP_FIRST_IMAGE);
    // An item's images lie in a row: one idle picture, then the hover frames, then the press
    // frames. With a first image of 101, hover starts at 102 and press at 102 plus the number of
    // hover frames. Changing either frame count therefore moves what the following images are
    // taken for.
    s.word(row.firstImage + 1);
    s.put(OP_PLAY_MODE);
    s.put(PLAY_LOOP);
    s.put(OP_DELAY);
    s.put(HOVER_DELAY);
    s.frames(CONTROL_HOVER_FRAMES);
    s.put(OP_BEGIN_ACTION);
    s.put(2);
    s.put(OP_FIRST_IMAGE);
    s.word(row.firstImage + 1 + CONTROL_HOVER_FRAMES);
    s.put(OP_PLAY_MODE);
    s.put(PLAY_HOLD_LAST);
    s.put(OP_DELAY);
    s.put(PRESS_DELAY);
    s.frames(CONTROL_PRESS_FRAMES);
    s.put(OP_END);
    s.put(0);
    return s;
}

// The reverse of definitionIndex: definition 18 is item 18, 19 is item 23. For a shared definition
// it gives the first item that uses it, 14 or 15, whose row then supplies the script.
constexpr int32_t itemOfDefinition(int32_t k) { return k < 19 ? k : k + 4; }

struct ScriptTable {
    ItemScript scripts[CONTROL_ITEM_DEFINITIONS];
};

constexpr ScriptTable buildScripts() {
    ScriptTable t;
    for (int32_t k = 0; k < CONTROL_ITEM_DEFINITIONS; ++k) t.scripts[k] = scriptOf(ROWS[itemOfDefinition(k)]);
    return t;
}

// Needs to be a stored constant, as the entries below keep pointers to its bytes.
constexpr ScriptTable SCRIPT_BYTES = buildScripts();

struct EntryTable {
    AnimationScript entries[CONTROL_ITEM_DEFINITIONS];
};

constexpr EntryTable buildEntries() {
    EntryTable t{};
    // The id has to equal what def() gives the rows, or an item would name another item's
    // animation. The small slot size is enough, as each script has three actions.
    for (int32_t k = 0; k < CONTROL_ITEM_DEFINITIONS; ++k)
        t.entries[k] = AnimationScript{ANIM_CONTROL_ITEMS_FIRST + k, "ANIM_CONTROL_ITEM", false,
                                       SCRIPT_BYTES.scripts[k].bytes, SCRIPT_BYTES.scripts[k].size};
    return t;
}

constexpr EntryTable ENTRIES = buildEntries();

constexpr bool itemsAgreeWithTheirDefinitions() {
    for (int32_t i = 0; i < CONTROL_SPRITE_ITEM_COUNT; ++i) {
        // The owner is the item whose row the script was built from: for item 21 that is item 14.
        // An item with a definition of its own is compared with itself and passes.
        const ControlSpriteItemRow& owner = ROWS[itemOfDefinition(definitionIndex(i))];
        const ControlSpriteItemRow& r = ROWS[i];
        if (r.set != owner.set || r.alphaSet != owner.alphaSet || r.byOrigin != owner.byOrigin ||
            r.firstImage != owner.firstImage || r.definition != owner.definition)
            return false;
    }
    return true;
}
static_assert(itemsAgreeWithTheirDefinitions(), "an item that shares a definition shares its row");

}  // namespace

// The item number indexes the table directly, so it must be 0-54.
const ControlSpriteItemRow& controlSpriteItemRow(int32_t item) { return ROWS[item]; }

// Points to the first of controlItemScriptCount() entries, in definition order and not item order.
const AnimationScript* controlItemScripts() { return ENTRIES.entries; }

int32_t controlItemScriptCount() { return CONTROL_ITEM_DEFINITIONS; }
