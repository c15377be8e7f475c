/*
 * Turns the mouse over the map into previews and orders. The handlers work out the tile under the
 * pointer, update the interface state in gInGameInterface and, when an action is due, fill the six
 * shared chore arguments and issue a chore, which carries the change to the game. commandMode
 * decides who acts: ordinary clicks need MODE_NONE, placement reads an item id from it, and
 * corridors and deletion have modes of their own. The four pointer handlers do no more than clear
 * a display word while the network game is held.
 */
#include "screens/map_clicks.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/hover_hint.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"
#include "world/timed_markers.h"

namespace {

// A grab must last longer than this to count as a move: at 5 ms the release is still a click, at 6
// ms it is a drop.
constexpr uint32_t GRAB_MIN_MS = 5;
constexpr uint32_t RECENT_PEEP_MS = 200;
constexpr int32_t ACTIVITY_RIDING = 26;
constexpr int32_t ACTIVITY_BUSY = 206;
constexpr int32_t ACTIVITY_WEEDER_FIRST = 271;
constexpr int32_t ACTIVITY_WEEDER_LAST = 273;
constexpr int32_t LINE_WALKING = 21;
constexpr uint32_t ORDER_WALK = 2;
constexpr uint32_t SETTING_TARGET_TILE = 5;
constexpr uint32_t OP_FORGET_PATH = 18;
constexpr int32_t SQUAD_MOST = 12;
constexpr int32_t RESUME_STRUCTURE_MOVED = 2;
constexpr int32_t PHRASE_CANNOT_AFFORD = 242;
constexpr int32_t PHRASE_BLOCKED = 243;
constexpr int32_t VARIANT_WHEEL_LAST = 14;
constexpr int32_t STYLE_BITS = 4;
constexpr int32_t GESTURE_HALF_SIZE = 4;
constexpr int32_t GESTURE_HIDE_INTERFACE = 5;
constexpr int32_t GESTURE_DONE = 2;
constexpr int32_t AFFORD_HINT_SECTION = 248;
constexpr int32_t AFFORD_HINT_STRING = 104;
constexpr int32_t AFFORD_HINT_MS = 6000;
constexpr int32_t DEMOLISH_VALUE = 50;

constexpr int32_t GAME_SCREEN = 14;
constexpr int32_t DETAIL_SCREEN = 16;

InGameInterface& ui() { return gInGameInterface; }
MultiplayerManager& net() { return gMultiplayerManager; }
int32_t localPlayer() { return gMultiplayerManager.localPlayer; }

// These kinds may be sent to tiles of zone 0, take their squad along and speak no walking line.
bool isSquadKind(int32_t kind) {
    return kind == PEEP_KIND_COMMANDO || kind == PEEP_KIND_SOLDIER || kind == PEEP_KIND_DOG_BOT;
}

// Gives null for an empty slot, for a dead or dying peep and for a state other than new or live,
// so callers must test the result.
PeepRecord* livePeep(int32_t slot) {
    PeepRecord* p = gPeepManager.peepInSlot(slot);
    if (p == nullptr || p->dead != 0 || p->dying != 0) return nullptr;
    return p->state == PEEP_NEW || p->state == PEEP_LIVE ? p : nullptr;
}

// Writes all six words, so nothing from an earlier chore is left behind. The buffer is shared:
// call this directly before issueChore, with no other chore between them.
void setArgs(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) {
    uint32_t* args = net().choreArgs;
    args[0] = a0;
    args[1] = a1;
    args[2] = a2;
    args[3] = a3;
    args[4] = a4;
    args[5] = a5;
}

// The serial travels with the slot, so that the order names this peep and not merely whoever holds
// the slot.
void issueWalk(const PeepRecord& p, int32_t x, int32_t y) {
    setArgs(ORDER_WALK, static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(p.slot), 0, p.serial);
    net().issueChore(CHORE_ORDER_PEEP);
}

void issueTargetTile(int32_t structure, uint32_t serial, int32_t tileSlot) {
    setArgs(SETTING_TARGET_TILE, static_cast<uint32_t>(structure), serial, static_cast<uint32_t>(tileSlot), 0, 0);
    net().issueChore(CHORE_STRUCTURE_SETTING);
}

// Lifts only a pause whose value is exactly 1, and records the reason only when it did so.
void liftPauseFor(int32_t reason) {
    if (gGameMode.paused != 1) return;
    gGameMode.paused = 0;
    ui().resumeReason = reason;
}

// A grabTime of 0 is what handleGameMapClick reads as no grab, and a target of 0,0 means none
// chosen yet. grabState is left alone because each drag frame works it out again.
void endGrab() {
    InGameInterface& u = ui();
    u.grabTime = 0;
    u.grabStructure = 0;
    u.grabLifted = 0;
    u.grabTargetX = 0;
    u.grabTargetY = 0;
}

// The pointer tile: the anchor the view picks, or with the free pointer
// the tile the pointer is over.
void updatePointerTile() {
    MapView& view = gMapView;
    if (ui().freePointer != 0) view.updateHoverTileXY();
    else view.updateAnchorTileXY();
    ui().pointerX = view.tileX;
    ui().pointerY = view.tileY;
}

// Counts the local player's living troopers, for the limit on placing more.
int32_t localSquadCount() {
    int32_t n = 0;
    for (uint32_t slot : gPeepManager.trooperList) {
        const PeepRecord* p = livePeep(static_cast<int32_t>(slot));
        if (p != nullptr && p->owner == localPlayer()) ++n;
    }
    return n;
}

// The walk of the selected peep to the hovered tile, with its squad.
void orderWalk() {
    MapView& view = gMapView;
    PeepRecord* p = livePeep(selectedPeepOfLocalPlayer());
    if (p == nullptr || p->activity == ACTIVITY_BUSY || p->activity == ACTIVITY_RIDING) return;
    const int32_t tile = view.hoverSlot;
    // Slot 0 is a legal index but stands for no tile here, so it takes no order.
    if (!isMapCell(tile) || tile == 0) return;
    const bool squad = isSquadKind(p->kind);
    const int32_t zone = gMapGrid.zoneMap[tile];
    // Zone 0 is refused to a single peep but open to squad kinds; a tile with an area mark is
    // refused to both.
    if (zone == 0 && !squad) return;
    if (gMapGrid.areaMark[tile] != 0) return;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(tile, &x, &y);
    const bool onStructure = gMapGrid.structureIndex[tile] != 0;
    if (p->activity >= ACTIVITY_WEEDER_FIRST && p->activity <= ACTIVITY_WEEDER_LAST && !onStructure) {
        // A weeder is sent to weed there: its post takes the tile as its
        // target, and the weeder forgets where it was going.
        issueTargetTile(p->assignedStructure, p->assignedStructureSerial, tile);
        // This second chore names the peep, while the one before it named the structure the peep
        // is assigned to. Both are needed, and no walk is issued.
        setArgs(OP_FORGET_PATH, static_cast<uint32_t>(p->slot), p->serial, 0, 0, 0);
        net().issueChore(CHORE_PEEP_SETTING);
        return;
    }
    issueWalk(*p, x, y);
    if (squad) {
        int32_t index = 0;
        for (uint32_t slot : gPeepManager.trooperList) {
            const PeepRecord* m = livePeep(static_cast<int32_t>(slot));
            // The selected peep is skipped because it already has its walk to the clicked tile
            // itself.
            if (m == nullptr || m == p || m->owner != localPlayer() || m->squadMember == 0) continue;
            int32_t fx = x;
            int32_t fy = y;
            // In zone 0 the formation search is skipped and every member is sent to the clicked
            // tile. Elsewhere a member without a formation tile gets no order.
            if (zone != 0 && gPathFinder.formationTile(m->slot, index, x, y, &fx, &fy) == 0) continue;
            issueWalk(*m, fx, fy);
            // Counts only members that were sent, so the formation has no gaps: if the second of
            // three finds no tile, the third is tried with index 1.
            ++index;
        }
    }
    // The line is kept for a lone peep of the local player, sent to a tile without a structure,
    // and it never interrupts a peep that is already speaking.
    if (p->owner == localPlayer() && !squad && !gSpeechManager.isPeepSpeaking(p->slot) && !onStructure)
        gSpeechManager.sayPeepLine(p->slot, LINE_WALKING, p->tileX, p->tileY);
}

// The grabbed structure follows the pointer while the button is held.
void dragGrabbedStructure() {
    InGameInterface& u = ui();
    MapGrid& grid = gMapGrid;
    StructureRecord* s = gStructureManager.structureAt(u.grabStructure);
    // The structure can go while it is held, so it is looked up afresh every frame and the grab
    // ends if it is no longer live.
    if (s == nullptr || !isLiveState(s->state)) {
        endGrab();
        return;
    }
    // Lifting happens once per grab, on the first drag frame. The drop insists on this flag, so a
    // grab that was never dragged cannot move anything.
    if (u.grabLifted == 0) {
        u.grabLifted = 1;
        grid.liftStructureForMove(localPlayer(), u.grabStructure);
    }
    const MapView& view = gMapView;
    const int32_t hx = view.tileX;
    const int32_t hy = view.tileY;
    // 2 means the structure cannot move at all, 1 that it can but not to this tile, and 0 that it
    // fits. Only 0 lets the drop issue a move.
    if (grid.canMoveStructure(u.grabStructure) == 0) u.grabState = 2;
    else if (grid.fitsMoveArea(u.grabStructure, hx, hy) == 0) u.grabState = 1;
    else u.grabState = 0;
    const StructureTypeDef* def = s->def() != nullptr ? s->def() : structureTypeDef(s->type());
    const int32_t item = s->buildItemId;
    const int32_t size = def != nullptr ? def->footprint : 1;
    u.footprint = size;
    u.wheelVariant = s->placementArg;
    grid.placementFacingClass = 15;
    grid.loadPreviewSprites(s->type());
    if (u.grabState == 0) {
        u.grabTargetX = hx;
        u.grabTargetY = hy;
    } else {
        // Until a fitting tile has been found, the structure's own tile serves as the target, so
        // the free preview has somewhere to stand.
        if (u.grabTargetX == 0 && u.grabTargetY == 0) {
            u.grabTargetX = s->tileX;
            u.grabTargetY = s->tileY;
        }
        // The word is set before each preview, so the two are shown differently. If the structure
        // fits at 40,30 and the pointer goes on to an unfit 41,30, the blocked preview stands at
        // 41,30 and the free one stays at 40,30. A release at that moment moves nothing.
        grid.placementBlocked = PLACEMENT_BLOCKED;
        grid.showPlacementPreview(hx, hy, item, size);
    }
    grid.placementBlocked = PLACEMENT_FREE;
    grid.showPlacementPreview(u.grabTargetX, u.grabTargetY, item, size);
    // handleGameMapClick clears the highlight at its start, so a drag has to set it again each
    // frame.
    if (u.grabState != 2) u.highlightedStructure = u.grabStructure;
}

// The drop of the grabbed structure: a move chore when it fits.
void dropGrabbedStructure(uint32_t now) {
    InGameInterface& u = ui();
    const StructureRecord* s = gStructureManager.structureAt(u.grabStructure);
    // Checked again at the release, because the structure may have gone since the last drag frame.
    // The null test comes first, as the serial is read from the record below.
    const bool fits = s != nullptr && isLiveState(s->state) && u.grabLifted != 0 && u.grabState == 0 &&
                      (u.grabTargetX != 0 || u.grabTargetY != 0);
    if (fits && now - u.grabTime > GRAB_MIN_MS) {
        setArgs(static_cast<uint32_t>(u.grabStructure), s->serial, static_cast<uint32_t>(u.grabTargetX),
                static_cast<uint32_t>(u.grabTargetY), 0, 0);
        net().issueChore(CHORE_MOVE_STRUCTURE);
        // The pause is lifted only when a move was really issued; a refused drop leaves the game
        // paused.
        liftPauseFor(RESUME_STRUCTURE_MOVED);
    }
    endGrab();
}

// On a press the anchor takes the hovered tile, and follows it while the
// button is held.
void trackAnchor() {
    MapView& view = gMapView;
    const MouseInput& mouse = gMouseInput;
    if ((mouse.leftPressed != 0 || mouse.leftDown != 0) && view.anchorSlot != view.hoverSlot) {
        view.anchorSlot = view.hoverSlot;
        view.updateAnchorTileXY();
    }
}

// Slot and serial must both match, so a different structure that later stands in the same slot is
// not taken for one already demolished.
bool wasDemolishedThisDrag(int32_t slot, uint32_t serial) {
    const InGameInterface& u = ui();
    for (int32_t i = 0; i < u.dragDemolitionCount; ++i)
        if (u.dragDemolitionSlots[i] == slot && u.dragDemolitionSerials[i] == serial) return true;
    return false;
}

void noteDemolished(int32_t slot, uint32_t serial) {
    InGameInterface& u = ui();
    if (u.dragDemolitionCount >= DRAG_DEMOLITIONS) return;
    u.dragDemolitionSlots[u.dragDemolitionCount] = slot;
    u.dragDemolitionSerials[u.dragDemolitionCount] = serial;
    ++u.dragDemolitionCount;
}

}  // namespace

// A release is a click on the game screen only when its press was seen
// there and no control took it: buttons act on the press, so the
// briefing's start would leave its release to the mission it opens, and a
// bar button its release to the map under it.
// (A release with no press seen at all is kept: the map's own tests drive
// the edges.)
bool releasedOnTheGameScreens(const MouseInput& mouse) {
    if (mouse.leftReleased == 0 || mouse.leftPressTaken != 0) return false;
    // A negative state means that no press was seen. Otherwise the press must have come on one of
    // the two screens that show the map.
    return mouse.leftPressState < 0 || mouse.leftPressState == GAME_SCREEN || mouse.leftPressState == DETAIL_SCREEN;
}

// Works from the general to the particular: gestures, the right button, a command mode, and then
// the left button's release or drag. A release goes to the first taker, and each one that accepts
// it ends the call, so the order of the tests is the priority between things that overlap on the
// map.
void handleGameMapClick(int32_t) {
    InGameInterface& u = ui();
    MouseInput& mouse = gMouseInput;
    MapView& view = gMapView;
    u.highlightedStructure = 0;
    if (isNetworkGameHeld()) return;

    // The consumed mark makes one gesture toggle once, although it may still be reported in later
    // frames.
    if (mouse.gesture == GESTURE_HALF_SIZE && mouse.gestureConsumed[0] != GESTURE_DONE) {
        mouse.gestureConsumed[0] = GESTURE_DONE;
        view.setHalfSize(view.halfSize != 0 ? 0 : 1);
        gDisplay.presentRequest = 2;
        gFullRedrawRequested = 1;
    } else if (mouse.gesture == GESTURE_HIDE_INTERFACE && mouse.gestureConsumed[1] != GESTURE_DONE) {
        mouse.gestureConsumed[1] = GESTURE_DONE;
        gGameMode.toggleInterfaceHidden();
    }
    u.colonistPanel = gSideDialogWindow.shownId == DIALOG_COLONIST_PANEL ? 1 : 0;

    // Off the map a right press can still leave the command mode, unless the tutorial holds it.
    // The mouse history is dropped, so that movement outside does not count towards a later
    // gesture.
    if (view.overMap == 0) {
        if (mouse.rightPressed != 0 && !isTutorialLocking()) u.commandMode = MODE_NONE;
        mouse.resetHistory();
        return;
    }
    gMapGrid.markOccludersOfTile(view.tileX, view.tileY, -1);
    if (mouse.rightPressed != 0) {
        // The tutorial can hold the command mode, but a right press always cancels a grab, and no
        // move is issued.
        if (!isTutorialLocking()) u.commandMode = MODE_NONE;
        endGrab();
        return;
    }

    const bool grab = u.grabTime != 0;
    const bool released = releasedOnTheGameScreens(mouse);
    // Without a held button or a grab, only a release in MODE_NONE goes further. With either of
    // them, a command mode leaves just the anchor to follow here, and the mode's own handler does
    // the rest.
    if (mouse.leftDown == 0 && !grab) {
        if (!released || u.commandMode != MODE_NONE) return;
    } else if (u.commandMode != MODE_NONE) {
        trackAnchor();
        return;
    }

    if (released) {
        const uint32_t now = platform::nowMs();
        if (grab && u.grabStructure != 0 && now - u.grabTime > GRAB_MIN_MS) {
            dropGrabbedStructure(now);
            return;
        }
        // A grab too short for a drop ends here, and the release carries on as an ordinary click.
        endGrab();
        // Letting go after a drag is not a click and selects nothing.
        if (mouse.dragging != 0) return;
        // An order panel that waits for a tile comes before peeps and structures, so that
        // something standing on the tile cannot take the click. The reference is checked by
        // serial, and the waiting flag is cleared so that one click sets one target.
        if (gSideDialogWindow.shownId == DIALOG_ORDER_PANEL && view.hoverSlot != 0 && u.orderPanelWaiting != 0 &&
            gStructureManager.isLiveReference(u.orderPanelStructure, u.orderPanelSerial)) {
            issueTargetTile(u.orderPanelStructure, u.orderPanelSerial, view.hoverSlot);
            u.orderPanelWaiting = 0;
            return;
        }
        InterfaceClicks& clicks = gInterfaceClicks;
        const int32_t picked = view.pickedPeep;
        if (picked != 0 && clicks.handlePeepClick(picked) != 0) return;
        // A peep that was under the pointer a moment ago still takes the click.
        if (view.lastPickedPeep != 0 && view.lastPickedPeep != picked &&
            now - view.lastPickedPeepTime < RECENT_PEEP_MS && clicks.handlePeepClick(view.lastPickedPeep) != 0)
            return;
        // Robots come after peeps and before structures; the walk order comes last, once nothing
        // under the pointer has taken the click.
        if (clicks.handleRobotClick(view.clickRobot) != 0) return;
        if (clicks.handleStructureClick(view.clickStructure) != 0) return;
        if (!isTutorialLocking() && (gSideDialogWindow.shownId == DIALOG_SQUAD_PANEL || u.colonistPanel != 0))
            orderWalk();
    } else if (mouse.leftDown != 0 && grab && gMissionManager.result == RESULT_RUNNING) {
        // A structure can be dragged only while the mission is still running.
        dragGrabbedStructure();
    }
    trackAnchor();
}

// Tests the footprint at the pointer every frame, shows the preview while the button is up or
// held, and builds on the release. commandMode is not cleared after a build, so the same item can
// be placed again with the next click.
void handlePlacementClick(int32_t) {
    InGameInterface& u = ui();
    MouseInput& mouse = gMouseInput;
    MapGrid& grid = gMapGrid;
    u.previewStructure = 0;
    if (isNetworkGameHeld()) return;
    // Zeroed before the placement test; for types priced by the piece it is read afterwards as the
    // number to pay for.
    u.affordTest = 0;
    const int32_t item = u.commandMode;
    if (!isPlacementItem(item)) return;
    const StructureTypeDef* def = structureDefForItemId(item);
    if (def == nullptr || def->tag1013Flag == 0) return;
    u.footprint = def->footprint;
    // With twelve living troopers already there, these items drop out of placement mode before
    // anything is shown.
    if (item >= 424 && item <= 426 && localSquadCount() >= SQUAD_MOST) {
        u.commandMode = MODE_NONE;
        return;
    }
    if (item == 513 || item == 519) {
        if (mouse.wheel == WHEEL_TOWARD_USER) {
            // The variant runs in a ring from 0 to 14: a step towards the user from 14 gives 0,
            // and a step away from 0 gives 14.
            u.wheelVariant = u.wheelVariant >= VARIANT_WHEEL_LAST ? 0 : u.wheelVariant + 1;
            u.wheelStepTime = platform::nowMs();
        } else if (mouse.wheel == WHEEL_AWAY_FROM_USER) {
            u.wheelVariant = u.wheelVariant <= 0 ? VARIANT_WHEEL_LAST : u.wheelVariant - 1;
            u.wheelStepTime = platform::nowMs();
        }
    }
    gHoverHint.show(HINT_BUILDING, -1, 0, item, 50, -1);
    if (gMapView.overMap == 0) return;
    updatePointerTile();
    // While the view scrolls at its edge the footprint stays where it was, unless the button is
    // pressed in this frame.
    if (mouse.leftPressed == 0 && gEdgeScroll.scrolling != 0) return;
    // Centres the footprint on the pointer by whole-number division: with the pointer at 50, a
    // size of 3 starts at 49 and a size of 4 at 48.
    u.footprintX = u.pointerX - u.footprint / 2;
    u.footprintY = u.pointerY - u.footprint / 2;
    const int32_t local = localPlayer();
    grid.testStructurePlacement(local, u.footprintX, u.footprintY, item, 0, u.footprint, 1, PLACEMENT_FOR_INTERFACE);
    if (mouse.leftReleased == 0) {
        grid.showPlacementPreview(u.footprintX, u.footprintY, item, u.footprint);
        // The subtraction above can put the corner off the map, so this is checked before the tile
        // becomes an index into the grid.
        if (MapView::isOnMap(u.footprintX, u.footprintY) != 0) {
            const int32_t standing = grid.structureIndex[MapView::tileToSlot(u.footprintX, u.footprintY)];
            if (standing != 0) u.previewStructure = standing;
        }
        return;
    }
    if (grid.placementBlocked == PLACEMENT_FREE) {
        // The afford test counts one structure unless the type is priced
        // by the piece; the build chore charges what is laid.
        const int32_t count = def->groupPrice == 0 ? 1 : u.affordTest;
        // A player who cannot pay gets a hint and a phrase, and no chore is issued.
        if (gGameSession.canAffordStructures(item, local, 1, count) == 0) {
            gHoverHint.show(HINT_TEXT, AFFORD_HINT_SECTION, AFFORD_HINT_STRING, 0, 100, AFFORD_HINT_MS);
            gSpeechManager.queuePhrase(PHRASE_CANNOT_AFFORD);
            return;
        }
        gTimedMarkerList.add(u.footprintX, u.footprintY, item, u.footprint);
        const bool wheelItem = item == 513 || item == 423 || item == 519;
        const int32_t variant = wheelItem ? u.wheelVariant : grid.placementFacingClass;
        // Packs two styles into one word, with A above the low four bits: A of 2 and B of 3 give
        // 35. B must stay below 16 or it would run into A.
        const uint32_t style =
            (static_cast<uint32_t>(u.placementStyleA) << STYLE_BITS) | static_cast<uint32_t>(u.placementStyleB);
        setArgs(static_cast<uint32_t>(u.footprintX), static_cast<uint32_t>(u.footprintY), static_cast<uint32_t>(item),
                static_cast<uint32_t>(u.footprint), static_cast<uint32_t>(variant), style);
        net().issueChore(CHORE_BUILD_STRUCTURE);
        u.lastPlacedItem = item;
        gTutorialController.placed = item;
        return;
    }
    // A footprint off the map shows nothing and says nothing.
    if (grid.placementBlocked == PLACEMENT_OFF_MAP) return;
    // The grid's own reason is spoken if it gave one, otherwise the general phrase.
    gSpeechManager.queuePhrase(grid.placementReason != 0 ? grid.placementReason : PHRASE_BLOCKED);
}

// A press fixes the start, holding the button moves the end and previews the line, and the release
// issues it. A press at 10,5 and a release at 14,5 send 10, 5, 14, 5 as the first four words.
void handleCorridorDrag(int32_t) {
    InGameInterface& u = ui();
    const MouseInput& mouse = gMouseInput;
    if (u.commandMode != MODE_CORRIDOR || gMapView.overMap == 0 || isNetworkGameHeld()) return;
    updatePointerTile();
    const int32_t local = localPlayer();
    if (mouse.leftPressed != 0) {
        u.dragStartX = u.pointerX;
        u.dragStartY = u.pointerY;
    }
    if (mouse.leftReleased == 0 && mouse.leftDown == 0) {
        // With no button down both ends sit on the pointer, so the preview is a single tile.
        // During edge scrolling they are left as they were.
        if (gEdgeScroll.scrolling == 0) {
            u.dragStartX = u.dragEndX = u.pointerX;
            u.dragStartY = u.dragEndY = u.pointerY;
            gMapGrid.previewCorridorLine(local, u.dragStartX, u.dragStartY, u.dragStartX, u.dragStartY);
        }
        return;
    }
    u.dragEndX = u.pointerX;
    u.dragEndY = u.pointerY;
    if (mouse.leftReleased != 0) {
        setArgs(static_cast<uint32_t>(u.dragStartX), static_cast<uint32_t>(u.dragStartY),
                static_cast<uint32_t>(u.dragEndX), static_cast<uint32_t>(u.dragEndY), MODE_CORRIDOR,
                static_cast<uint32_t>(u.corridorStyle));
        net().issueChore(CHORE_BUILD_CORRIDOR_LINE);
        return;
    }
    gMapGrid.previewCorridorLine(local, u.dragStartX, u.dragStartY, u.dragEndX, u.dragEndY);
}

// Acts on the press and while the button is held, not on the release, so one stroke can clear
// several structures.
void handleDeleteClick(int32_t) {
    InGameInterface& u = ui();
    const MouseInput& mouse = gMouseInput;
    MapGrid& grid = gMapGrid;
    if (u.commandMode != MODE_DELETE || isNetworkGameHeld()) return;
    u.deleteRefused = 0;
    if (gMapView.overMap == 0) return;
    gMapView.updateAnchorTileXY();
    u.pointerX = gMapView.tileX;
    u.pointerY = gMapView.tileY;
    // Holding the button counts only after a press that hit a structure which may be deleted. A
    // press on bare ground that slides onto a structure therefore deletes nothing. Any other frame
    // ends the drag and empties its list.
    if (mouse.leftPressed == 0 && !(u.deleteDragging != 0 && mouse.leftDown != 0)) {
        u.deleteDragging = 0;
        grid.corridorPicked = 0;
        u.dragDemolitionCount = 0;
        return;
    }
    grid.checkStructureUnderCursor(localPlayer());
    const StructureRecord* s = gStructureManager.structureAt(grid.commandTarget);
    if (grid.placementBlocked != PLACEMENT_FREE || s == nullptr) {
        // The refusal is shown only with a structure under the pointer; bare ground gives no sign.
        // An ongoing drag is not broken by it.
        if (gMapView.hoverStructure != 0) u.deleteRefused = 1;
        return;
    }
    u.deleteDragging = 1;
    // Each structure once per drag: a held button would otherwise ask
    // every frame, and each demolition pays its refund.
    if (wasDemolishedThisDrag(grid.commandTarget, s->serial)) return;
    // Noted before the chore is issued, so that the next frame of the same drag finds it in the
    // list.
    noteDemolished(grid.commandTarget, s->serial);
    setArgs(static_cast<uint32_t>(grid.commandTarget), DEMOLISH_VALUE, s->serial, 0, 0, 0);
    net().issueChore(CHORE_DEMOLISH_STRUCTURE);
    gNoticeTimer.countdown = 0;
}

// Sends the stored choice as one chore and then sets the record back to its default, so that the
// next call does not send it again. The choice is held by reference, so the reset reaches the peep
// manager's own record, and it must come after the arguments are copied out.
void issueClickedSocialChoice() {
    SocialChoice& choice = gPeepManager.clickedSocialChoice;
    if (choice.kind == SOCIAL_CHOICE_NONE) return;
    setArgs(static_cast<uint32_t>(choice.kind), static_cast<uint32_t>(choice.outingKind),
            static_cast<uint32_t>(choice.sender), choice.senderSerial, static_cast<uint32_t>(choice.target),
            choice.targetSerial);
    net().issueChore(CHORE_SOCIAL_CHOICE);
    choice = SocialChoice{};
}
