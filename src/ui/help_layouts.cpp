/*
 * Describes the controls of the help windows as lists that the layout code runs through. Small
 * factories fill in one kind of control each, and the lists combine them with positions for each
 * window. All windows share the same negative ids and callbacks, so a button acts alike wherever
 * it stands. buildHelpLayouts fills and builds the three dialog layouts, while
 * fillHelpScreenControls only fills the array of the full screen, whose layout is built elsewhere.
 */
#include "ui/help_layouts.h"

#include <array>
#include <cstddef>

#include "gfx/control_graphics.h"
#include "ui/dialog_callbacks.h"
#include "ui/help_viewer.h"

namespace {

constexpr int32_t MIN_THUMB = 24;
constexpr int32_t ARROW_UP_ITEM = 14;
constexpr int32_t ARROW_DOWN_ITEM = 15;
constexpr int32_t BACK_ITEM = 27;

// Has no place or picture; its handler fetches a key and passes it to the viewer.
LayoutControl keys() {
    LayoutControl c;
    c.op = KIND_PER_PASS;
    c.handler = handleHelpKeys;
    return c;
}

// Takes the length before the width, the reverse of the w and h order used by button.
LayoutControl scrollBar(int32_t x, int32_t y, int32_t length, int32_t width) {
    LayoutControl c;
    c.op = KIND_VERTICAL_SCROLL_BAR;
    c.x = x;
    c.y = y;
    c.w = width;
    c.h = length;
    c.valueHandler = helpScrollBarCallback;
    c.valueDraw = drawHelpScrollBar;
    c.code = MIN_THUMB;
    c.style = STYLE_VALUE;
    return c;
}

LayoutControl button(uint32_t kind, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                     ControlDraw draw = drawHelpControl) {
    return drawnControl(kind, x, y, w, h, id, handleHelpControl, draw);
}

// Leaves width and height at 0 and names the picture through code. drawHelpControl tells a sprite
// Back button from a text one by its item.
LayoutControl sprite(uint32_t kind, int32_t id, int32_t x, int32_t y, int32_t item, ControlDraw draw) {
    LayoutControl c = button(kind, id, x, y, 0, 0, draw);
    c.code = item;
    c.style = STYLE_SPRITE;
    return c;
}

// Has no draw function because the viewer draws the page itself. A click follows the link under
// the mouse or, in the editor, sets the caret.
LayoutControl pageArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    return button(KIND_BUTTON, -3, x, y, w, h, nullptr);
}

std::array<LayoutControl, 8> gPanelControls;
std::array<LayoutControl, 8> gWidePanelControls;
std::array<LayoutControl, 7> gFramedPageControls;
ScreenLayout gPanelLayout;
ScreenLayout gWidePanelLayout;
ScreenLayout gFramedPageLayout;

}  // namespace

std::array<LayoutControl, 32> gHelpScreenControls;

// Fills 31 of the 32 entries, so one more control fits before the array must grow.
void fillHelpScreenControls() {
    size_t n = 0;
    gHelpScreenControls[n++] = keys();
    // The bar runs from 95 to 480, leaving 5 pixels to the arrow that ends at 90 and to the one
    // that starts at 485.
    gHelpScreenControls[n++] = scrollBar(695, 95, 385, 20);
    gHelpScreenControls[n++] = button(KIND_REPEAT_BUTTON, -1, 695, 70, 20, 20);
    gHelpScreenControls[n++] = button(KIND_REPEAT_BUTTON, -2, 695, 485, 20, 20);
    // Must match the page area that openFullScreen sets, or clicks and text drift apart.
    gHelpScreenControls[n++] = pageArea(90, 70, 600, 435);
    gHelpScreenControls[n++] = button(KIND_BUTTON, -4, 90, 513, 80, 20);
    gHelpScreenControls[n++] = button(KIND_BUTTON, -5, 630, 513, 80, 20);

    // The editor's buttons, in sub-state 1 only.
    LayoutControl group;
    group.op = OP_SUBSTATE_GROUP;
    // openFullScreen asks for this sub-state when it opens a page for editing.
    group.id = 1;
    gHelpScreenControls[n++] = group;
    struct Place {
        int32_t id, x, y, w;
    };
    static constexpr Place EDITOR[] = {
        {1, 180, 513, 60},  {2, 250, 513, 60},  {3, 320, 513, 60},  {4, 390, 513, 60},  {20, 460, 513, 60},
        {15, 530, 513, 60}, {5, 90, 545, 60},   {6, 155, 545, 60},  {7, 220, 545, 60},  {8, 285, 545, 60},
        {9, 350, 545, 60},  {10, 415, 545, 60}, {11, 480, 545, 60}, {12, 545, 545, 60}, {13, 610, 545, 60},
        {14, 675, 545, 60}, {31, 90, 570, 60},  {32, 155, 570, 300}, {33, 460, 570, 60}, {34, 525, 570, 60},
        {35, 590, 570, 60}, {36, 655, 570, 60},
    };
    // These ids are positive, so the shared callbacks hand them on to the editor's own functions.
    for (const Place& p : EDITOR) gHelpScreenControls[n++] = button(KIND_BUTTON, p.id, p.x, p.y, p.w, 20);
    // An empty control closes each list, as build is given a pointer and no count.
    gHelpScreenControls[n++] = LayoutControl{};
}

// Each array size equals its number of entries, closing one included, so adding a control means
// raising the size too.
void buildHelpLayouts() {
    gPanelControls = {
        keys(),
        scrollBar(371, 81, 216, 24),
        sprite(KIND_REPEAT_BUTTON, -1, 371, 53, ARROW_UP_ITEM, drawControlSpriteOutsideGame),
        sprite(KIND_REPEAT_BUTTON, -2, 371, 297, ARROW_DOWN_ITEM, drawControlSpriteOutsideGame),
        pageArea(10, 50, 360, 291),
        sprite(KIND_BUTTON, -4, 363, 330, BACK_ITEM, drawHelpControl),
        button(KIND_BUTTON, -5, 413, 358, 12, 12, drawControlFrameSprite),
        LayoutControl{},
    };
    gPanelLayout.build(gPanelControls.data());

    gWidePanelControls = {
        keys(),
        scrollBar(733, 38, 322, 20),
        button(KIND_REPEAT_BUTTON, -1, 733, 17, 20, 20),
        button(KIND_REPEAT_BUTTON, -2, 733, 361, 20, 20),
        pageArea(10, 10, 728, 377),
        button(KIND_BUTTON, -4, 115, 389, 120, 27),
        button(KIND_BUTTON, -5, 533, 389, 120, 27),
        LayoutControl{},
    };
    gWidePanelLayout.build(gWidePanelControls.data());

    gFramedPageControls = {
        keys(),
        scrollBar(641, 44, 240, 24),
        sprite(KIND_REPEAT_BUTTON, -1, 641, 16, ARROW_UP_ITEM, drawControlSpriteOutsideGame),
        sprite(KIND_REPEAT_BUTTON, -2, 641, 284, ARROW_DOWN_ITEM, drawControlSpriteOutsideGame),
        pageArea(10, 10, 600, 388),
        sprite(KIND_BUTTON, -10, 601, 284, BACK_ITEM, drawHelpControl),
        LayoutControl{},
    };
    gFramedPageLayout.build(gFramedPageControls.data());
}

ScreenLayout* helpPanelLayout() { return &gPanelLayout; }
ScreenLayout* helpWidePanelLayout() { return &gWidePanelLayout; }
ScreenLayout* helpFramedPageLayout() { return &gFramedPageLayout; }
