#pragma once
// The sub-lists of build entries that the menu categories -100 to -108
// stand for, titled with strings 87 to 95 of text section 241. The game's
// own lists are data of its menus; these are a small sample of our own.
#include <cstdint>

#include "ui/popup_menus.h"

constexpr int32_t MENU_CATEGORY_COUNT = 9;

// The sub-list of a category value (-100 to -108), or null for any other value.
const PopupMenuEntry* menuCategoryList(int32_t value);
