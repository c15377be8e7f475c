#pragma once
// The in-game interface: the command mode and its companions, the words of
// the map clicks (placement, corridor drag, delete, the structure move,
// the order panel's target), the cursor choice and the interface reset.
//
// All of it is this machine's own view state: never saved, never read by a
// simulation decision. Whatever the player does to the world leaves here
// as a chore.
#include <cstdint>

// Command modes beside the build items and the map editor's tools.
enum CommandModeId : int32_t {
    MODE_NONE = 0,
    MODE_EDITOR = 33,  // startCommandMode only: the map editor
    MODE_DELETE = 39,
    MODE_CORRIDOR = 456,
};

// setCommandMode's one-shot commands.
enum CommandModeShot : int32_t {
    SHOT_REBUILD_MAP = 203,
    SHOT_REVEAL_MAP = 342,
    SHOT_FOG_MAP = 343,
};

// The demolitions one delete drag has issued, so that holding the button
// over a structure asks for it once.
constexpr int32_t DRAG_DEMOLITIONS = 64;

class InGameInterface {
public:
    // What a left click on the map does: 0 select and order, 39 delete,
    // 456 a corridor line, a build item places it, or a map editor tool.
    int32_t commandMode = 0;
    // Set whenever a menu starts a mode.
    int32_t modeStarted = 0;
    // The build item placed last since the mode started (0 none).
    int32_t lastPlacedItem = 0;
    // A delete drag is under way (the button went down on a structure that
    // may be deleted); and this frame's structure may not be deleted (the
    // cursor shows it).
    int32_t deleteDragging = 0;
    int32_t deleteRefused = 0;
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
    // plants and defence shields (1 shows them) and their radius in pixels;
    // the game screen's frame turns them on while those types are placed.
    int32_t oxygenRangesShown = 0;
    int32_t oxygenRangeRadius = 0;
    int32_t shieldRangesShown = 0;
    int32_t shieldRangeRadius = 0;

    // ---- Placement --------------------------------------------------------------
    // The footprint's edge of the item held; the look the wheel chooses for
    // items 513 and 519 (0-14) and when it last stepped (ms).
    int32_t footprint = 0;
    int32_t wheelVariant = 0;
    uint32_t wheelStepTime = 0;
    // The tile under the pointer, the corridor drag's ends and the
    // footprint's top-left tile.
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    int32_t dragEndX = 0;
    int32_t dragEndY = 0;
    int32_t footprintX = 0;
    int32_t footprintY = 0;
    // The pointer places by the tile it is over rather than by the anchor
    // (a key toggles it).
    int32_t freePointer = 0;
    // The structure standing where the preview is shown, and the afford
    // test's count word (0: the test always passes).
    int32_t previewStructure = 0;
    int32_t affordTest = 0;
    // The placement's appearance words A and B (the option dialogs choose
    // them) and the corridor's style word; they travel in the build chores.
    int32_t placementStyleA = 0;
    int32_t placementStyleB = 0;
    int32_t corridorStyle = 0;
    // The structure the view draws highlighted this frame.
    int32_t highlightedStructure = 0;

    // ---- The structure move ------------------------------------------------------
    // The structure a dialog grabbed, the grab's time (ms, 0 none), whether
    // the view has lifted it, the tile it would go to (0, 0 none) and the
    // preview's state: 0 it fits there, 1 it does not, 2 it may not move.
    int32_t grabStructure = 0;
    uint32_t grabTime = 0;
    int32_t grabLifted = 0;
    int32_t grabTargetX = 0;
    int32_t grabTargetY = 0;
    int32_t grabState = 0;

    // ---- Panels ------------------------------------------------------------------
    // 1 while the side window shows the selected colonist's panel (451); a
    // page word of that panel, cleared when a colonist is picked.
    int32_t colonistPanel = 0;
    int32_t colonistPanelPage = 0;
    // The structure order panel (212): it waits for a target tile for its
    // structure (slot and serial).
    int32_t orderPanelWaiting = 0;
    int32_t orderPanelStructure = 0;
    uint32_t orderPanelSerial = 0;

    // ---- The main bar's words the reset clears ---------------------------------------
    // Raised while the interface is busy; the fast speed is on; why the
    // pause was lifted last (1 a mode started, 2 a structure moved).
    int32_t interfaceBusy = 0;
    int32_t fastFlag = 0;
    int32_t resumeReason = 0;

    // ---- The delete drag's demolitions ------------------------------------------------
    int32_t dragDemolitionCount = 0;
    int32_t dragDemolitionSlots[DRAG_DEMOLITIONS] = {};
    uint32_t dragDemolitionSerials[DRAG_DEMOLITIONS] = {};

    // A one-shot command (203, 342, 343) or a mode: the ground-item tools
    // 205-208, 266 and 268 also choose the look they place.
    void setCommandMode(int32_t mode);

    void reset() { *this = InGameInterface{}; }
};

extern InGameInterface gInGameInterface;

// A menu enters a mode for the local player: nothing while the network
// game is held or the player's actions are blocked; 33 opens the map
// editor; the game screen goes back to its normal sub-state and a pause
// is lifted.
void startCommandMode(int32_t mode);

// The network game holds the player's input: a resynchronisation runs or
// the players are still loading.
bool isNetworkGameHeld();
// The tutorial runs and locks the interface (the running flag is 1).
bool isTutorialLocking();
// Whether a build item is one the placement handler places.
bool isPlacementItem(int32_t item);

void updateMouseCursor();
// A new world or a map start: the in-game overlays, the pointer command
// mode, the interface flags, the speed and the mouse drag go.
void resetInGameInterface();
// The structure move's grab ends: its structure and time are cleared.
void clearBuildingDialogStamp();
// A structure dialog starts a move of its structure (slot).
void grabStructureForMove(int32_t structure);
// No part of the game binds an animation to the interface: both do nothing.
void initInterfaceAnimation();
void updateInterfaceAnimation();

// Draw callbacks of overlays 0, 1 and 18 (nothing) and of overlay 2 (the
// "Connect" or "Path linkage" read-out for values 1 and 2).
void drawBlankInterfaceOverlay(int32_t x, int32_t y, int32_t value);
void drawLinkageOverlay(int32_t x, int32_t y, int32_t value);

// Per-pass control of the menu dialogs 402, 410 and 411: the row hit test of
// the menu shown on window 0, 1 or 2 (the control's id).
void handleDialogMenuClick(int32_t window);
