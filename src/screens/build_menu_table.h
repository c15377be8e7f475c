#pragma once
// The build menus' table: one row per structure type that a build button
// offers, with the name's text, the availability key and the icon.
#include <cstdint>

struct BuildMenuRow {
    int32_t section;  // text section of the name (249)
    int32_t type;     // the StructureType, also the name's string number
    int32_t key;      // the BuildItemId, or a special key below
    int32_t icon;     // odd image of sprite set 623; the next one is lit
};

// Keys of the four rows that open an option dialog (named by the dialog),
// and the items whose availability they stand for.
constexpr int32_t BUILD_KEY_DIALOG_430 = -200;  // item 392
constexpr int32_t BUILD_KEY_DIALOG_432 = -150;  // item 423
constexpr int32_t BUILD_KEY_DIALOG_433 = -120;  // item 519
constexpr int32_t BUILD_KEY_DIALOG_431 = -109;  // item 513

constexpr int32_t BUILD_MENU_ROW_COUNT = 92;

// The rows, ended by a row whose first word is -1.
extern const BuildMenuRow BUILD_MENU_ROWS[BUILD_MENU_ROW_COUNT + 1];

// The row of a structure type, or null.
const BuildMenuRow* findBuildMenuRow(int32_t type);
// The item whose availability a key stands for: the key itself, or the
// item of a special key.
int32_t availabilityItemOfKey(int32_t key);
