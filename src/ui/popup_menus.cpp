#include "ui/popup_menus.h"

#include "gfx/gfx_manager.h"

void drawSliderPopupDialog(int32_t, int32_t, int32_t, int32_t) {
    // The slider itself is a control of the dialog's layout.
    gGfxManager.target = 1;
}

void drawListPopupDialog(int32_t, int32_t, int32_t, int32_t) {}

void drawMenuDialog402(int32_t, int32_t, int32_t, int32_t) {
    // TODO: menu A.
}

void drawMenuDialog410(int32_t, int32_t, int32_t, int32_t) {
    // TODO: menu D.
}

void drawMenuDialog411(int32_t, int32_t, int32_t, int32_t) {
    // TODO: menu C.
}
