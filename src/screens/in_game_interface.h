#pragma once
// The in-game interface: command modes, cursor choice and its animation.
#include <cstdint>

class InGameInterface {
public:
    int32_t commandMode = 0;
    int32_t placementFacing = 0;
    int32_t placementRotationIndex = 0;
    // Set by the saved-data loader; the front end reads it after a load.
    int32_t loadedFromFile = 0;
    // 0 while the minimap is drawn in the interface panel; -1 once its
    // dialog's close button was used.
    int32_t minimapWindowMode = 0;

    void setCommandMode(int32_t mode);
};

extern InGameInterface gInGameInterface;

void updateMouseCursor();
void initInterfaceAnimation();
void updateInterfaceAnimation();
