#pragma once
// What a left click on a structure or a peep of the local player does in
// the world view: with no colonist picked it picks one or opens a panel or
// a structure's dialog; with a colonist picked it sends the colonist there
// or asks two colonists to pair up. Orders and every other change of a
// record leave as chores; the selection, the dialogs and the speech change
// at once.
#include <cstdint>

// Dialogs the clicks open.
enum ClickDialog : int32_t {
    DIALOG_ORDER_PANEL = 212,
    DIALOG_TRAINING = 412,
    DIALOG_COURSES = 413,
    DIALOG_CURRENT_COURSE = 414,
    DIALOG_COLONIST_STATS = 450,
    DIALOG_COLONIST_PANEL = 451,
    DIALOG_SOCIAL_PIECE = 452,
    DIALOG_SQUAD_PANEL = 454,
    DIALOG_STRUCTURE_JOB = 540,
    DIALOG_STRUCTURE_INFO = 543,
};

// What dialogs 540 and 543 show: the structure (slot and serial), the job
// offered, the title's text and the value a pick there would send.
struct StructureDialogWords {
    int32_t structure = 0;
    uint32_t structureSerial = 0;
    int32_t job = 0;
    int32_t titleSection = 0;
    int32_t titleString = 0;
    int32_t pendingPick = 0;
};

// The hold a pairing request asks of the clicked colonist while the
// selection stays on the colonist that asked; when the selection leaves
// it, the hold is ended.
struct SelectionHold {
    int32_t holder = 0;
    uint32_t holderSerial = 0;
    int32_t asker = 0;
    uint32_t askerSerial = 0;
};

class InterfaceClicks {
public:
    StructureDialogWords structureDialog;
    SelectionHold hold;

    // Each returns 1 when it consumed the click (the mouse's clicks are
    // then cleared), else 0. A structure slot below 1 takes the structure
    // of the animated part under the pointer.
    int32_t handleStructureClick(int32_t structure);
    int32_t handlePeepClick(int32_t peep);
    // A click on a robot is left to the other handlers: always 0.
    int32_t handleRobotClick(int32_t robot);
    // The picked colonist says it cannot use that.
    void sayCannotUse();

    // Each frame of the game screens: a hold asked for a selection that has
    // gone is ended, and the panel flag follows the side window.
    void watchSelection();

    void reset() { *this = InterfaceClicks{}; }
};

extern InterfaceClicks gInterfaceClicks;

// The peep of the local player's selection while it still carries its
// serial; 0 otherwise.
int32_t selectedPeepOfLocalPlayer();
