#pragma once
// The tutorial box's dialogs (113, 114 and 117, one per display size): its
// draw callback and its buttons.
#include <cstdint>

class ScreenLayout;

void drawTutorialBox(int32_t x, int32_t y, int32_t w, int32_t h);
ScreenLayout* tutorialBoxLayout();
// After a load: a game saved mid-tutorial goes on at its step, the box, the
// arrow, the marks and the locks as that step shows them (its world changes
// came back with the records); any other game ends a running tutorial.
void resumeTutorialAfterLoad();
