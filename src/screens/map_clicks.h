#pragma once
// What the mouse does over the map in the game screens (states 14 and 16):
// four handlers of the screens' layouts, each run once per frame in layout
// order. Every order leaves as a chore; the selection, the preview and the
// highlight are the view's own.
#include <cstdint>

class MouseInput;
// Whether this frame's left release ends a press the game screen saw.
bool releasedOnTheGameScreens(const MouseInput& mouse);

// Selection, orders, the drop and drag of a grabbed structure, the order
// panel's target tile and the mouse gestures.

void handleGameMapClick(int32_t id);
// Placing a structure of the build item in the command mode.
void handlePlacementClick(int32_t id);
// Dragging a line of corridor (mode 456).
void handleCorridorDrag(int32_t id);
// Deleting the player's structures (mode 39), once each per drag.
void handleDeleteClick(int32_t id);

// Each frame of the game screens: a choice made on the social icons over a
// peep goes out as a chore.
void issueClickedSocialChoice();
