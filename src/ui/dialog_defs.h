#pragma once
// The dialog registry: one definition per dialog id with its geometry,
// frame flags, draw callback and control layout.
#include <cstdint>

class ScreenLayout;

using DialogDrawCallback = void (*)(int32_t x, int32_t y, int32_t w, int32_t h);

// Frame and behaviour flags.
constexpr uint32_t DIALOG_FILL = 0x1;
constexpr uint32_t DIALOG_TITLE_STRIP = 0x2;
constexpr uint32_t DIALOG_DRAGGABLE = 0x4;  // with the title strip
constexpr uint32_t DIALOG_DARKEN = 0x8;
constexpr uint32_t DIALOG_SHADED_ROUNDED_BOX = 0x10;
constexpr uint32_t DIALOG_HELP_FRAME = 0x20;
constexpr uint32_t DIALOG_PLAIN = 0x40;  // carried by most; nothing tests it
constexpr uint32_t DIALOG_ROUNDED_BOX = 0x80;
constexpr uint32_t DIALOG_ROUNDED_BOX_ON_BLACK = 0x100;
constexpr uint32_t DIALOG_TILED_BORDER = 0x200;
constexpr uint32_t DIALOG_FADES = 0x400;
constexpr uint32_t DIALOG_MOUSE_ONLY_OVER_CONTROLS = 0x800;
constexpr uint32_t DIALOG_NEVER_UNDER_MOUSE = 0x1000;
constexpr uint32_t DIALOG_GREEN_TINT = 0x2000;

// Placement codes of x and y.
constexpr int32_t DIALOG_CENTRED = -1;
constexpr int32_t DIALOG_BOTTOM_EDGE = -2;
constexpr int32_t DIALOG_TOP_EDGE = -3;
constexpr int32_t DIALOG_RIGHT_EDGE = -4;
// A positive x with this bit is measured from the left of an 800-wide area
// that ends at the screen's right edge.
constexpr int32_t DIALOG_FROM_RIGHT_AREA = 1 << 28;

// Title strip height.
constexpr int32_t DIALOG_TITLE_HEIGHT = 12;
// Tile size of the tiled border.
constexpr int32_t DIALOG_BORDER_TILE = 24;
constexpr int32_t BUILT_IN_DIALOG_COUNT = 133;

struct DialogDef {
    int32_t id = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    uint32_t flags = 0;
    uint32_t colour = 0;
    DialogDrawCallback draw = nullptr;
    ScreenLayout* layout = nullptr;
    DialogDef* next = nullptr;
};

// Head of the registry, null when empty; linked at the head.
extern DialogDef* gDialogDefList;

void registerDialogDef(DialogDef* def);
void clearDialogDefs();
// The first definition with the id, or null.
DialogDef* findDialogDef(int32_t id);
// Builds the game's 133 definitions (and those of the developer screen's
// dialog and the file chooser).
void buildDialogDefinitions();
// Applies position set 0 to the layout of every definition.
void resetAllDialogLayouts();
