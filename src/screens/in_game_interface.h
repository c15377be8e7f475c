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
    // The number of pieces placed with one build command.
    int32_t placementCount = 1;
    // Training orders the colonists did not carry out in time.
    uint32_t lapsedTrainingOrders = 0;
    // The alien-life switch: while it is off the planet's plants neither
    // spread nor release what they breed.
    int32_t alienLife = 1;
    // The range rings the world draw shows around the local player's oxygen
    // plants and defence shields (1 shows them) and their radius in pixels.
    // TODO: the command modes that place those types turn them on with the
    // type's range (the in-game interface's command modes).
    int32_t oxygenRangesShown = 0;
    int32_t oxygenRangeRadius = 0;
    int32_t shieldRangesShown = 0;
    int32_t shieldRangeRadius = 0;

    void setCommandMode(int32_t mode);

    void reset() { *this = InGameInterface{}; }
};

extern InGameInterface gInGameInterface;

void updateMouseCursor();
// A new world or a map start: the in-game overlays, the pointer command
// mode, the interface flags and the mouse drag go.
void resetInGameInterface();
// The building dialogs forget their time stamp and building.
void clearBuildingDialogStamp();
void initInterfaceAnimation();
void updateInterfaceAnimation();

// Draw callbacks of overlays 0, 1 and 18 (nothing) and of overlay 2 (the
// "Connect" or "Path linkage" read-out for values 1 and 2).
void drawBlankInterfaceOverlay(int32_t x, int32_t y, int32_t value);
void drawLinkageOverlay(int32_t x, int32_t y, int32_t value);

// Per-pass control of the menu dialogs 402, 410 and 411: the row hit test of
// the menu shown on window 0, 1 or 2 (the control's id).
void handleDialogMenuClick(int32_t window);
