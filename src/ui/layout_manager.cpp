/*
 * Chooses the layout for a game state and keeps the numbers of the page slide, which it computes
 * from the clock but does not draw. selectForState() takes the layout from the table given to
 * init(), so init() comes first; without a table it changes nothing. For a slide, setSlideBand()
 * resets the direction, startPageSlide() flips it, and updatePageSlide() must then be called
 * repeatedly to move slideOffset.
 */
#include "ui/layout_manager.h"

#include "gfx/control_graphics.h"
#include "platform/clock.h"

LayoutManager gLayoutManager;

void LayoutManager::init(const StateLayoutPair* table, int32_t, const char* exportName) {
    stateLayouts = table;
    positionFile = exportName != nullptr ? exportName : "";
    gControlGraphics.allocScratchImage();
}

void LayoutManager::setSlideBand(int32_t left, int32_t right) {
    bandLeft = left;
    bandRight = right;
    slideRunning = 0;
    slideDirection = -1;
}

void LayoutManager::startPageSlide(int32_t durationMs) {
    slideStart = platform::nowMs();
    slideDuration = durationMs;
    // setSlideBand() leaves -1 here, so the first slide after it runs with 1 and later ones
    // alternate.
    slideDirection = slideDirection < 0 ? 1 : -1;
    slideRunning = 1;
    slideProgress = 0;
}

void LayoutManager::updatePageSlide() {
    // The end is noticed one call late, so slideRunning is still 1 in the pass where the offset
    // has come back to 0.
    if (slideProgress == 100) {
        slideRunning = 0;
        return;
    }
    // A slide without a duration arrives at once.
    int64_t progress = 100;
    if (slideDuration > 0) {
        progress = static_cast<int64_t>(platform::nowMs() - slideStart) * 100 / slideDuration;
    }
    if (progress < 1) progress = 1;
    if (progress > 100) progress = 100;
    slideProgress = static_cast<int32_t>(progress);
    // With direction 1, progress 25 gives offset 94; at 50 the offset jumps to 188 - 376 = -188
    // and then climbs to 0 at 100.
    int32_t v = slideProgress * SLIDE_PAGE_WIDTH / 100;
    if (slideDirection > 0) {
        slideOffset = slideProgress < 50 ? v : v - SLIDE_PAGE_WIDTH;
    } else {
        slideOffset = slideProgress < 50 ? -v : SLIDE_PAGE_WIDTH - v;
    }
}

void LayoutManager::selectForState(int32_t state) {
    if (stateLayouts == nullptr) return;
    for (const StateLayoutPair* pair = stateLayouts; pair->state != -1; ++pair) {
        if (pair->state != state) continue;
        current = pair->layout;
        if (current != nullptr) {
            current->restart();
            // The game's position-set word stays 0: the defaults apply.
            current->applyPositionSet(0);
        }
        return;
    }
}

void LayoutManager::setOrigin(int32_t x, int32_t y) {
    originX = x;
    originY = y;
    if (current != nullptr) {
        current->x = x;
        current->y = y;
    }
}

ElementPosition LayoutManager::elementPosition(int32_t element, int32_t set) const {
    ElementPosition position;
    if (positionTable == nullptr) return position;
    for (const ElementPositionEntry* entry = positionTable; entry->defaultX != -1; ++entry) {
        if (entry->element != element) continue;
        // Sets count from 1, so set 3 reads index 2; an element at its defaults is never reported
        // hidden.
        if (set < 1 || set > POSITION_SETS || entry->setPosition[set - 1][0] == -1) {
            position.x = entry->defaultX;
            position.y = entry->defaultY;
            return position;
        }
        position.x = entry->setPosition[set - 1][0];
        position.y = entry->setPosition[set - 1][1];
        position.hidden = entry->shown[set - 1] == 0;
        return position;
    }
    return position;
}
