#include "ui/dialog_window.h"

DialogWindow gMainDialogWindow(0);
DialogWindow gSideDialogWindow(1);
DialogWindow gPopupDialogWindow(2);

void DialogWindow::open(int32_t id, int32_t) {
    // TODO: the dialog registry, placement and fades.
    shownId = id;
}

void DialogWindow::handleInput() {
    // TODO: per-frame input of the shown dialog.
    mouseOver = 0;
}

void DialogWindow::draw() {
    // TODO: frames and draw callbacks.
}
