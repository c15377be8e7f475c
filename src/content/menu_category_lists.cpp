/*
 * Turns a menu category number into a fixed popup menu: a title, the structures to build and an
 * end entry. The length is not returned, so a reader has to stop at the end entry. In each build
 * entry the item is the type plus 349, as 6 gives 355.
 */
#include "content/menu_category_lists.h"

namespace {

constexpr uint16_t TITLE_SECTION = 241;
constexpr uint16_t NAME_SECTION = 249;

constexpr PopupMenuEntry title(uint16_t string) { return PopupMenuEntry{TITLE_SECTION, string, 0}; }
// A build entry: the structure type's name and its build item.
constexpr PopupMenuEntry build(uint16_t type, int16_t item) { return PopupMenuEntry{NAME_SECTION, type, item}; }
constexpr PopupMenuEntry separator() { return PopupMenuEntry{MENU_SEPARATOR, 0, 0}; }
constexpr PopupMenuEntry end() { return PopupMenuEntry{}; }

const PopupMenuEntry LIST_0[] = {title(87), build(6, 355), build(5, 354), end()};
const PopupMenuEntry LIST_1[] = {title(88), build(4, 353), separator(), build(11, 360), end()};
const PopupMenuEntry LIST_2[] = {title(89), build(15, 364), build(16, 365), end()};
const PopupMenuEntry LIST_3[] = {title(90), build(44, 393), build(46, 395), end()};
const PopupMenuEntry LIST_4[] = {title(91), build(52, 401), build(53, 402), end()};
const PopupMenuEntry LIST_5[] = {title(92), build(60, 409), build(61, 410), end()};
const PopupMenuEntry LIST_6[] = {title(93), build(83, 432), build(84, 433), end()};
const PopupMenuEntry LIST_7[] = {title(94), build(67, 416), build(68, 417), end()};
const PopupMenuEntry LIST_8[] = {title(95), build(97, 446), build(98, 447), end()};

const PopupMenuEntry* const LISTS[MENU_CATEGORY_COUNT] = {LIST_0, LIST_1, LIST_2, LIST_3, LIST_4,
                                                          LIST_5, LIST_6, LIST_7, LIST_8};

}  // namespace

const PopupMenuEntry* menuCategoryList(int32_t value) {
    // Category numbers count down, so the first is the largest and the bounds run in reverse.
    // MENU_CATEGORY_FIRST gives index 0, and three less gives index 3; values outside the range
    // must leave here, before the subtraction indexes LISTS.
    if (value > MENU_CATEGORY_FIRST || value < MENU_CATEGORY_LAST) return nullptr;
    return LISTS[MENU_CATEGORY_FIRST - value];
}
