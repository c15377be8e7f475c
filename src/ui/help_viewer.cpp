#include "ui/help_viewer.h"

HelpViewer gHelpViewer;

void HelpViewer::openPage(int32_t) {
    // TODO: the help viewer.
}

void HelpViewer::close() {
    // TODO: the help viewer.
    windowOpen = 0;
}

void HelpViewer::reset() {
    // TODO: the help viewer.
    windowOpen = 0;
}

void HelpViewer::setFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    // TODO: the margin set and the view origin of the world view.
    frame = HelpRect{x, y, w, h};
    pageArea = frame;
}

void HelpViewer::drawWindow() {
    // TODO: the page layout pass and its pictures.
}
