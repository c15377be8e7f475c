#include "ui/layout_manager.h"

LayoutManager gLayoutManager;

void ScreenLayout::processInput() {
    // TODO: the layout walker's input pass.
}

void ScreenLayout::walk(int32_t) {
    // TODO: the layout walker.
}

void ScreenLayout::updateHoverHint() {
    // TODO: the delayed tooltip.
}

void LayoutManager::init(const void*, int32_t, const char*) {
    // TODO: the state-to-layout table.
}

void LayoutManager::setSlideBand(int32_t, int32_t) {
    // TODO: the page slide.
}

void LayoutManager::selectForState(int32_t) {
    // TODO: choose the state's layout.
}

void LayoutManager::setOrigin(int32_t x, int32_t y) {
    originX = x;
    originY = y;
    if (current != nullptr) {
        current->originX = x;
        current->originY = y;
    }
}
