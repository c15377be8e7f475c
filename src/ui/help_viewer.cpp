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
