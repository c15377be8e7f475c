#pragma once
// The interface control sprite items: for each of the 55 items the sprite
// set its definition draws from, the alpha set its pixels are blended and
// hit-tested through, whether it is placed by its set's origin or at the
// control's corner, and where its images lie in the set. Every item's
// definition has three actions: 0 idle, 1 hover, 2 press.
#include <cstdint>

#include "content/animation_scripts.h"

constexpr int32_t CONTROL_SPRITE_ITEM_COUNT = 55;

// The sets of the items. interface_buttons1 and the three alpha sets have
// these numbers in the game's own tables; the others are ours.
enum ControlSpriteSet : int32_t {
    SET_INTERFACE_BUTTONS = 489,
    SET_INTERFACE_BUTTONS_ALPHA = 490,
    SET_HELP_ICON = 906,
    SET_HELP_ICON_ALPHA = 907,
    SET_HINT_ICON = 908,
    SET_HINT_ICON_ALPHA = 909,
    SET_BUTTON_BRIDGE = 940,
    SET_BUTTON_ENGINEERING = 941,
    SET_BUTTON_HR = 942,
    SET_BUTTON_INDUSTRY = 943,
    SET_BUTTON_FOOD = 944,
    SET_BUTTON_MAP = 945,
    SET_BUTTON_MILITARY = 946,
    SET_BUTTON_OPTIONS = 947,
    SET_BUTTON_RADAR = 948,
    SET_BUTTON_RECREATION = 949,
    SET_BUTTON_TOURISM = 950,
    SET_BUTTON_DELETE = 951,
    SET_SIDE_BAR_BUTTONS = 952,
    SET_BUTTON_FURNITURE = 953,
    SET_ARROW_BUTTONS = 954,
    SET_FRONT_END_BUTTONS = 955,
    SET_SIDE_BAR_MILITARY_BUTTONS = 956,
    SET_BUTTON_BRIEFING = 957,
    SET_HELP_MINI_ICON = 958,
};

// Images of one item in its set, from its first: the idle picture, the
// hover pulse, then the press.
constexpr int32_t CONTROL_HOVER_FRAMES = 4;
constexpr int32_t CONTROL_PRESS_FRAMES = 3;
constexpr int32_t CONTROL_ITEM_IMAGES = 1 + CONTROL_HOVER_FRAMES + CONTROL_PRESS_FRAMES;
// interface_buttons1 begins with the tiles of the framed panels; its items
// follow them.
constexpr int32_t INTERFACE_BUTTONS_FIRST_ITEM_IMAGE = 101;

struct ControlSpriteItemRow {
    int32_t set;
    int32_t alphaSet;  // 0 none
    bool byOrigin;     // placed by the set's origin, else at the control's corner
    int32_t firstImage;
    int32_t definition;  // the AnimationId of the item's definition
};

// Item 0-54; the caller keeps it in range.
const ControlSpriteItemRow& controlSpriteItemRow(int32_t item);

// The scripts of the items' definitions, numbered from
// ANIM_CONTROL_ITEMS_FIRST (items 19-22 use the definitions of 14 and 15).
const AnimationScript* controlItemScripts();
int32_t controlItemScriptCount();
