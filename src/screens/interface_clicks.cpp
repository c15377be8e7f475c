/*
 * Turns clicks on peeps and structures into selections, panels, spoken lines and orders for the
 * local player. A click on a peep selects it, or pairs it with the colonist already picked; a
 * click on a structure opens its dialog, or sends the picked colonist there to repair, work,
 * learn, lodge or use it. The selection is shared through gPeepManager as a slot with its serial,
 * so a new peep in an old slot is not mistaken for the picked one, and it only steers clicks while
 * its side panel is open. Orders to peeps go out as chores through gMultiplayerManager. A handler
 * returns 1 when it has dealt with the click and 0 to let it go on.
 */
#include "screens/interface_clicks.h"

#include "app/game_mode.h"
#include "app/input.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "gfx/anim_object.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "screens/bridge_screen.h"
#include "screens/in_game_interface.h"
#include "screens/peep_setting.h"
#include "screens/training_list.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "world/map_view.h"

InterfaceClicks gInterfaceClicks;

namespace {

// The peep-setting chore's operations the clicks use.
enum PeepSettingOp : uint32_t {
    // Sent to the clicked colonist when a pairing is asked for; watchSelection later sends the
    // matching release.
    OP_HOLD_FOR_SELECTION = 1,
    OP_RELEASE_HOLD = 2,
    OP_REPAIR_TARGET = 7,
    OP_PAIRING_REQUEST = 8,
    OP_RESIDENCE = 9,
    OP_RESET_ORDERS = 11,
    OP_ASSIGN_JOB = 14,
    OP_TUTORIAL_PAIRING = 15,
    OP_WANTED_WORK = 16,
    OP_SQUAD_MEMBER = 17,
};

// The order chore's modes.
enum OrderMode : uint32_t {
    ORDER_JOB = 0,
    ORDER_USE = 1,
};

// Voice lines of the colonists and the advisor's phrases.
enum ClickLine : int32_t {
    LINE_COMMENT = 15,
    LINE_COMMENT_QUARTERS = 16,
    LINE_CANNOT = 18,
    LINE_COMMENT_USE_47 = 20,
    LINE_COMMENT_USE_46 = 29,
    LINE_WILL_WORK = 82,
    LINE_NOT_TRAINED = 83,
    LINE_BUSY_TALKING = 84,
    LINE_ON_MY_WAY = 87,
};
// Numbers for the phrase queue. PHRASE_PLACES_BASE is an offset for a count from 1 to 20: three
// places left gives phrase 127.
enum ClickPhrase : int32_t {
    PHRASE_CANNOT_AFFORD = 242,
    PHRASE_CHOOSE_COURSE = 300,
    PHRASE_CONTINUE_COURSE = 301,
    PHRASE_NO_POWER_PLANT = 338,
    PHRASE_NO_OXYGEN_PLANT = 339,
    PHRASE_NOT_WORKING = 341,
    PHRASE_NOT_RUNNING = 342,
    PHRASE_NO_MEDICAL_BAY = 351,
    PHRASE_TRAINING_PLACES = 534,
    PHRASE_NO_TRAINING_PLACES = 535,
    PHRASE_PLACES_BASE = 124,
};

constexpr int32_t STATE_GAME = 14;
constexpr int32_t STATE_DETAIL = 16;
constexpr int32_t SUBSTATE_SWITCHING = 6;
constexpr int32_t SUBSTATE_ORDER_PANEL = 27;
constexpr int32_t ACTIVITY_RIDING = 26;
constexpr int32_t ACTIVITY_TEACHING = 181;
constexpr int32_t ACTIVITY_BUSY = 206;
constexpr int32_t ACTIVITY_HELD_A = 10100;
constexpr int32_t ACTIVITY_HELD_B = 10101;
// Activities from this value up count as special, both held ones included: such a colonist stays
// silent in sayIfAnswering and takes no order to use a place.
constexpr int32_t ACTIVITY_SPECIAL = 10000;
constexpr int32_t DAMAGE_BROKEN = 100;
constexpr int32_t TYPE_OXYGEN_PLANT = 4;
constexpr int32_t TYPE_POWER_FIRST = 5;
constexpr int32_t TYPE_POWER_LAST = 7;
constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_MEDICAL_BAY = 52;
constexpr int32_t TYPE_TALK_A = 53;
constexpr int32_t TYPE_TALK_B = 59;
constexpr int32_t TYPE_SOCIAL_FIRST = 130;
constexpr int32_t TYPE_SOCIAL_LAST = 141;
constexpr int32_t PART_POWER_STATION = 107;
constexpr int32_t PART_AIR_STATION = 108;
constexpr int32_t PART_MEDICAL_STATION = 110;
constexpr int32_t JOB_POWER_STATION = 18;
constexpr int32_t JOB_AIR_STATION = 19;
constexpr int32_t JOB_MEDICAL_STATION = 20;
constexpr int32_t JOB_TRAINING = 10;
constexpr int32_t JOB_COURSES = 22;
constexpr int32_t USE_QUARTERS = 35;
constexpr int32_t USE_TUTORIAL_SECOND = 41;
constexpr int32_t USE_CHARGED = 45;
constexpr int32_t USE_COMMENT_29 = 46;
constexpr int32_t USE_COMMENT_20 = 47;
constexpr int32_t USE_CASH = 55;
constexpr int32_t MEDICAL_CHARGED = 1000;
constexpr int32_t PLACES_SPOKEN_MOST = 20;
constexpr int32_t JOB_STRUCTURE_SHIFT = 16;
// The tutorial's enable flags (index n - 1 of flag n).
constexpr int32_t TUTORIAL_STRUCTURE_CLICKS = 1;
constexpr int32_t TUTORIAL_CLICK_COUNTER = 3;
constexpr int32_t TUTORIAL_STEP_ANY_COLONIST = 40;
constexpr int32_t TUTORIAL_STEP_FIRST_ONLY = 43;
// The harvester lesson: the second colonist is sent to the harvester.
constexpr int32_t TUTORIAL_STEP_HARVESTER = 50;
constexpr int32_t TUTORIAL_HARVESTER_TYPE = 2;

MultiplayerManager& net() { return gMultiplayerManager; }
int32_t localPlayer() { return gMultiplayerManager.localPlayer; }
bool tutorialRuns() { return gGameMode.tutorialRunning == 1; }

// Ends a handler that has used the click: the mouse input's clicks are consumed, so that nothing
// else acts on them, and the 1 is passed back to the caller.
int32_t consumed() {
    gMouseInput.consumeClicks();
    return 1;
}

// Gives null for an empty slot, for a dead or dying peep, and for states other than new and live.
// It knows nothing of serials, so a caller with a remembered slot has to compare the serial
// itself.
PeepRecord* livePeep(int32_t slot) {
    PeepRecord* p = gPeepManager.peepInSlot(slot);
    if (p == nullptr || p->dead != 0 || p->dying != 0) return nullptr;
    return p->state == PEEP_NEW || p->state == PEEP_LIVE ? p : nullptr;
}

bool isSquadKind(int32_t kind) {
    return kind == PEEP_KIND_COMMANDO || kind == PEEP_KIND_SOLDIER || kind == PEEP_KIND_DOG_BOT;
}

// A peep whose kind has no definition counts as unrestricted.
bool isRestricted(const PeepRecord& p) {
    const PeepKindDef* def = p.kindDef();
    return def != nullptr && def->isAndroidKind != 0;
}

bool inConversation(const PeepRecord& p) { return p.conversationPartner != 0; }
// Free of the special activities; a colonist in a conversation still
// answers that it is busy.
bool answers(const PeepRecord& p) { return p.activity < ACTIVITY_SPECIAL; }

// Fills the shared argument words and then issues the chore, so all six must be set first. The
// meaning of a and b follows the mode: the job or use number, then the structure's slot. The
// peep's serial travels with its slot to tell it from a later peep there.
void issueOrder(uint32_t mode, uint32_t a, uint32_t b, const PeepRecord& p, uint32_t skill) {
    uint32_t* args = net().choreArgs;
    args[0] = mode;
    args[1] = a;
    args[2] = b;
    args[3] = static_cast<uint32_t>(p.slot);
    args[4] = skill;
    args[5] = p.serial;
    net().issueChore(CHORE_ORDER_PEEP);
}

// Packs the job into the low 16 bits and the structure's slot above them: job 18 at slot 5 gives 5
// * 65536 + 18 = 327698. The job must stay below 65536, or it would run into the slot.
void issueJob(const PeepRecord& p, int32_t category, const StructureRecord& s) {
    const uint32_t a = static_cast<uint32_t>(category) | (static_cast<uint32_t>(s.slot) << JOB_STRUCTURE_SHIFT);
    issuePeepSetting(OP_ASSIGN_JOB, p, a, s.serial);
}

// A colonist of the local player says a line where it stands, unless it
// is speaking already.
void say(const PeepRecord& p, int32_t line) {
    if (p.owner != localPlayer() || gSpeechManager.isPeepSpeaking(p.slot)) return;
    gSpeechManager.sayPeepLine(p.slot, line, 0, 0);
}

void sayIfAnswering(const PeepRecord& p, int32_t line) {
    if (answers(p)) say(p, line);
}

void phrase(int32_t p) { gSpeechManager.queuePhrase(p); }

// The local player owns a live structure of the type (or of one of the types).
bool ownsType(int32_t first, int32_t last) {
    // Both ends of the range are tested, and a found slot of 0 means that there is none.
    for (int32_t t = first; t <= last; ++t)
        if (gStructureManager.findFirstOfType(localPlayer(), t) != 0) return true;
    return false;
}

// Slot and serial have to be set together, since selectedPeepOfLocalPlayer drops a pair that does
// not match. A side panel has to be up as well, or watchSelection switches the selection off
// again.
void selectPeep(const PeepRecord& p) {
    PeepManager& m = gPeepManager;
    m.selectedPeep = p.slot;
    m.selectedPeepSerial = p.serial;
    m.peepSelectionActive = 1;
    // The outings the icons offered were the last selection's.
    m.outingsMenuOpen = 0;
}

void openSidePanel(int32_t dialog) {
    if (gGameMode.state == STATE_GAME) gGameMode.requestState(STATE_GAME, 0);
    gSideDialogWindow.open(dialog);
    // Both click handlers read this flag to decide whether the selected peep takes the click as an
    // order.
    gPeepManager.selectionPanelOpen = 1;
}

// Fills the shared words before the dialog opens, so that it cannot start with those of the
// structure shown before. A pick still pending from that one is dropped.
void openStructureDialog(int32_t dialog, const StructureRecord& s, int32_t job) {
    StructureDialogWords& words = gInterfaceClicks.structureDialog;
    words.structure = s.slot;
    words.structureSerial = s.serial;
    words.job = job;
    words.titleSection = 249;
    words.titleString = s.type();
    words.pendingPick = 0;
    gMainDialogWindow.open(dialog);
}

// The members of the squad list with their member word set, in the list's
// order, the given peep left out.
int32_t firstOtherMember(int32_t leftOut) {
    // Finds the unit that takes over the squad panel when the selected one leaves; 0 when there is
    // no other.
    for (uint32_t slot : gPeepManager.trooperList) {
        const PeepRecord* p = livePeep(static_cast<int32_t>(slot));
        if (p == nullptr || p->slot == leftOut || p->owner != localPlayer() || p->squadMember == 0) continue;
        return p->slot;
    }
    return 0;
}

// Counts the selected unit too if its member word is set, so a result above 1 means that another
// unit remains.
int32_t membersSet() {
    int32_t n = 0;
    for (uint32_t slot : gPeepManager.trooperList) {
        const PeepRecord* p = livePeep(static_cast<int32_t>(slot));
        if (p != nullptr && p->owner == localPlayer() && p->squadMember != 0) ++n;
    }
    return n;
}

}  // namespace

// Gives the selected slot only while its peep is alive, is still the same one by serial, and
// belongs to the local player; otherwise 0. Whether the panel is open is not tested, so callers
// look at that themselves.
int32_t selectedPeepOfLocalPlayer() {
    const PeepManager& m = gPeepManager;
    const PeepRecord* p = livePeep(m.selectedPeep);
    if (p == nullptr || p->serial != m.selectedPeepSerial || p->owner != localPlayer()) return 0;
    return p->slot;
}

void InterfaceClicks::sayCannotUse() {
    const PeepRecord* s = livePeep(selectedPeepOfLocalPlayer());
    if (s != nullptr) say(*s, LINE_CANNOT);
}

// Never takes a click. The scavenger robot's click is dealt with in handlePeepClick.
int32_t InterfaceClicks::handleRobotClick(int32_t) { return 0; }

void InterfaceClicks::watchSelection() {
    PeepManager& m = gPeepManager;
    const int32_t side = gSideDialogWindow.shownId;
    // The selection acts on the map only while its panel is open: a closed
    // panel left it set for good, and a structure under a colonist then
    // took every click meant for the colonist.
    if (side != DIALOG_COLONIST_PANEL && side != DIALOG_SQUAD_PANEL) {
        m.selectionPanelOpen = 0;
        m.peepSelectionActive = 0;
    }
    if (hold.holder == 0) return;
    // The hold lasts as long as the selection stays on the colonist that asked. Closing the panel
    // above does not end it, because selectedPeep keeps its value there.
    const bool askerStillSelected = m.selectedPeep == hold.asker && m.selectedPeepSerial == hold.askerSerial;
    if (askerStillSelected) return;
    const PeepRecord* holder = livePeep(hold.holder);
    // Only the colonist that took the hold is released. If it has died, or another peep now has
    // its slot, no chore goes out, but the record is cleared all the same.
    if (holder != nullptr && holder->serial == hold.holderSerial) issuePeepSetting(OP_RELEASE_HOLD, *holder, 0, 0);
    hold = SelectionHold{};
}

int32_t InterfaceClicks::handlePeepClick(int32_t n) {
    if (*gGameSession.gameOption(GAME_OPTION_CLICKS_IGNORED) != 0) return consumed();
    PeepRecord* p = livePeep(n);
    if (tutorialRuns()) {
        const int32_t counter = gTutorialController.enableFlags[TUTORIAL_CLICK_COUNTER];
        // In the tutorial a counter above zero blocks clicks on colonists, zero admits the first
        // designated colonist, and one below zero admits the second, except at step 43, which
        // stays with the first. So -1 at step 50 admits the second, and -1 at step 43 the first.
        if (counter > 0) return 0;
        const int32_t step = gTutorialController.step;
        // At this step, with the colonist panel already up, the limit to one designated colonist
        // is lifted, so that another can be clicked.
        const bool anyColonist = step == TUTORIAL_STEP_ANY_COLONIST && gSideDialogWindow.shownId == DIALOG_COLONIST_PANEL;
        if (!anyColonist) {
            const int32_t allowed = counter < 0 && step != TUTORIAL_STEP_FIRST_ONLY
                                        ? gTutorialController.designatedColonist(2)
                                        : gTutorialController.designatedColonist(1);
            if (n != allowed) return 0;
        }
    }
    if (p == nullptr || p->owner != localPlayer()) return 0;
    PeepManager& m = gPeepManager;
    const int32_t selected = selectedPeepOfLocalPlayer();
    const bool panel = m.selectionPanelOpen != 0;

    // A second click on the selected peep. With its own panel still open the click is passed on;
    // with the panel closed it falls through and selects the peep again, which reopens the panel.
    if (n == selected) {
        if (gSideDialogWindow.shownId == DIALOG_SQUAD_PANEL) {
            // The selected unit leaves the squad's picks, or the panel closes.
            if (membersSet() > 1) {
                issuePeepSetting(OP_SQUAD_MEMBER, *p, 0, 0);
                // The clicked unit is left out by its number, since its member word may still be
                // set while the chore is on its way.
                const PeepRecord* next = livePeep(firstOtherMember(n));
                if (next != nullptr) selectPeep(*next);
                // The portrait of the unit shown plays on channel 5.
                gVideoPlayer.close(5);
            } else {
                gSideDialogWindow.open(-1);
                m.selectionPanelOpen = 0;
            }
            return consumed();
        }
        if (panel) return 0;
    }

    if (p->isColonist()) {
        // Only a picked colonist whose panel is open can ask for a pairing. In other cases s is
        // null or no colonist, and the click simply selects p.
        PeepRecord* s = panel ? livePeep(selected) : nullptr;
        if (s != nullptr && s->isColonist()) {
            if (s == p) return 0;
            // A restricted colonist cannot ask for a pairing: the click ends here without a spoken
            // line.
            if (isRestricted(*s)) return 1;
            if ((isRestricted(*p) || p->activity == ACTIVITY_BUSY) && p->isAvailable()) {
                say(*p, LINE_CANNOT);
            } else if (s->activity == ACTIVITY_BUSY && s->isAvailable()) {
                say(*s, LINE_CANNOT);
            } else if (inConversation(*p) || inConversation(*s)) {
                // The one that is in a conversation gives the answer; if both are, it is the
                // clicked one.
                PeepRecord& talking = inConversation(*p) ? *p : *s;
                sayIfAnswering(talking, LINE_BUSY_TALKING);
            } else if (tutorialRuns()) {
                // The tutorial pairs through its own operation and sets no hold, so watchSelection
                // has nothing to release afterwards.
                issuePeepSetting(OP_TUTORIAL_PAIRING, *p, static_cast<uint32_t>(s->slot), s->serial);
            } else if (p->activity != ACTIVITY_HELD_A && p->activity != ACTIVITY_HELD_B &&
                       s->activity != ACTIVITY_HELD_A && s->activity != ACTIVITY_HELD_B) {
                // The clicked colonist asks for the pairing and holds for the
                // picked one while the selection stays on it.
                issuePeepSetting(OP_PAIRING_REQUEST, *p, static_cast<uint32_t>(s->slot), s->serial);
                issuePeepSetting(OP_HOLD_FOR_SELECTION, *p, static_cast<uint32_t>(s->slot), s->serial);
                // Kept with both serials, so that watchSelection can tell when the asker is no
                // longer selected and whether the holder is still the same colonist.
                hold = SelectionHold{p->slot, p->serial, s->slot, s->serial};
            }
            return consumed();
        }
        selectPeep(*p);
        // A newly selected colonist starts on the panel's first page, whatever page the last one
        // was on.
        gInGameInterface.colonistPanelPage = 0;
        openSidePanel(DIALOG_COLONIST_PANEL);
        return consumed();
    }

    // While a selection panel is open, a click on a peep that is no colonist is passed on and does
    // not replace the selection.
    if (panel) return 0;
    if (isSquadKind(p->kind)) {
        if (gSideDialogWindow.shownId != DIALOG_SQUAD_PANEL) {
            issuePeepSetting(OP_SQUAD_MEMBER, *p, 1, 0);
            selectPeep(*p);
            openSidePanel(DIALOG_SQUAD_PANEL);
        } else {
            issuePeepSetting(OP_SQUAD_MEMBER, *p, p->squadMember != 0 ? 0 : 1, 0);
        }
        return consumed();
    }
    if (p->kind == PEEP_KIND_SCAVENGER_ROBOT) {
        gHelpViewer.close();
        InGameInterface& ui = gInGameInterface;
        const StructureRecord* home = gStructureManager.structureAt(p->assignedStructure);
        // A robot whose structure is gone opens the order panel with slot 0 in place of a stale
        // one.
        ui.orderPanelStructure = home != nullptr ? p->assignedStructure : 0;
        ui.orderPanelSerial = p->assignedStructureSerial;
        ui.orderPanelWaiting = 0;
        // Stored before state 16 is requested, so that it is already in place when the state is
        // entered.
        gGameMode.rememberedSubState16 = SUBSTATE_ORDER_PANEL;
        gGameMode.requestState(STATE_DETAIL, 0);
        return consumed();
    }
    return 0;
}

int32_t InterfaceClicks::handleStructureClick(int32_t n) {
    if (*gGameSession.gameOption(GAME_OPTION_CLICKS_IGNORED) != 0) return consumed();
    // A selection without its open panel does not count here, so the click opens the structure's
    // dialog instead of sending anyone.
    const int32_t picked = gPeepManager.selectionPanelOpen != 0 ? selectedPeepOfLocalPlayer() : 0;
    PeepRecord* s = livePeep(picked);
    // Other kinds of peep are treated as if nobody were picked.
    if (s != nullptr && !s->isColonist() && !isSquadKind(s->kind)) s = nullptr;
    const bool restricted = tutorialRuns() && gTutorialController.enableFlags[TUTORIAL_STRUCTURE_CLICKS] != 0;
    // While the lesson limits structure clicks, one gets through only with a peep picked and the
    // counter not above zero.
    if (restricted && (gTutorialController.enableFlags[TUTORIAL_CLICK_COUNTER] > 0 || s == nullptr)) return 0;

    // The part under the pointer, when the click names no structure or
    // the part belongs to it.
    const AnimObject* part = gStructureManager.animObject(gMapView.pickedAnimObject);
    bool fromPart = false;
    // Without a structure of its own the click takes the owner of the part under the pointer. The
    // fromPart mark matters later: social pieces, training and plain use refuse a click that came
    // this way.
    if (n < 1) {
        if (part == nullptr) return 0;
        n = part->owningStructure;
        fromPart = true;
    }
    StructureRecord* r = gStructureManager.structureAt(n);
    if (r == nullptr || !isLiveState(r->state) || r->owner != localPlayer()) return 0;
    // A structure linked to a live one hands the click over to it, so that dialogs and orders name
    // the linked structure. One link is followed, not a chain.
    if (r->linkSlots[0] != 0 && gStructureManager.isLiveReference(r->linkSlots[0], r->linkSerials[0])) {
        n = r->linkSlots[0];
        r = gStructureManager.structureAt(n);
    }
    // Compared after the link was followed: a part counts only if it belongs to the structure that
    // now takes the click, else its kind is 0.
    const int32_t partKind = part != nullptr && part->owningStructure == n ? part->kind : 0;
    const int32_t type = r->type();
    if (restricted && type != 2 && type != 42 && type != 62 && type != 103) return 0;
    const StructureTypeDef* def = r->def() != nullptr ? r->def() : structureTypeDef(type);
    if (def == nullptr) return 0;

    // Nobody is picked, so the click is about the structure itself: it is switched, or a dialog or
    // screen opens for it.
    if (s == nullptr) {
        if (gGameMode.state == STATE_DETAIL && gGameMode.subState == SUBSTATE_SWITCHING) {
            uint32_t* args = net().choreArgs;
            args[0] = static_cast<uint32_t>(n);
            // The exclusive or turns 1 into 0 and 0 into 1, so each click asks for the opposite of
            // the present setting.
            args[1] = static_cast<uint32_t>(r->switchedOn ^ 1);
            args[2] = r->serial;
            net().issueChore(CHORE_SWITCH_STRUCTURE);
            return consumed();
        }
        // Within a lesson the click is used up here without opening a dialog.
        if (tutorialRuns()) return consumed();
        if (type == TYPE_BRIDGE) {
            // Each station part of the bridge opens the job dialog for its own job, and the bare
            // bridge opens its screen on the page last held there. A part of another kind falls
            // through to the general choice below.
            if (partKind == PART_AIR_STATION || partKind == PART_POWER_STATION || partKind == PART_MEDICAL_STATION) {
                const int32_t job = partKind == PART_AIR_STATION     ? JOB_AIR_STATION
                                    : partKind == PART_POWER_STATION ? JOB_POWER_STATION
                                                                     : JOB_MEDICAL_STATION;
                openStructureDialog(DIALOG_STRUCTURE_JOB, *r, job);
                return consumed();
            }
            if (partKind == 0) {
                openBridgeScreen(gBridgeScreen.page, 0);
                return consumed();
            }
        }
        const int32_t job = def->workerJob;
        // These structures have no ordinary worker to show in the job dialog, so they get the
        // trade page or the information dialog. One without a name text lets the click go on.
        if (job == 0 || job == JOB_TRAINING || job == JOB_COURSES) {
            const bool store = type == 9 || type == 10 || type == 11 || type == 95 || type == 99 || type == 100 ||
                               type == 109;
            if (store) {
                // The trade page opens, and the click goes on to the view.
                openBridgeScreen(BRIDGE_PAGE_TRADE, 0);
                return 0;
            }
            if (def->nameTextId == 0) return 0;
            openStructureDialog(DIALOG_STRUCTURE_INFO, *r, job);
            return consumed();
        }
        openStructureDialog(DIALOG_STRUCTURE_JOB, *r, job);
        return consumed();
    }

    // A colonist is picked: it is sent there.
    if (isRestricted(*s) && buildingAcceptsRestrictedPeep(n) == 0) return 0;
    // A picked squad unit or a riding colonist gets no order here and the click goes on. Below
    // this line s is a colonist.
    if (s->kind == PEEP_KIND_COMMANDO || !s->isColonist() || s->activity == ACTIVITY_RIDING) return 0;
    // Damage is tested before conversation, work and use, so a click on a broken structure asks
    // for its repair, even from a colonist who is talking.
    if (r->damage >= DAMAGE_BROKEN) {
        issuePeepSetting(OP_REPAIR_TARGET, *s, static_cast<uint32_t>(n), r->serial);
        return consumed();
    }
    // A talking colonist can still be sent to the two types where talk goes on; anywhere else it
    // answers that it is busy.
    if (inConversation(*s) && type != TYPE_TALK_A && type != TYPE_TALK_B) {
        sayIfAnswering(*s, LINE_BUSY_TALKING);
        return consumed();
    }
    if (s->activity == ACTIVITY_BUSY) {
        sayIfAnswering(*s, LINE_CANNOT);
        return consumed();
    }
    const int32_t workerJob = def->workerJob;
    const int32_t use = def->useKind;
    // Nothing to work at or use. The oxygen and power plants are let through even without a worker
    // job, because further down the bridge's stations take their place.
    if (workerJob == 0 && use == 0 && partKind == 0 && type != TYPE_OXYGEN_PLANT &&
        !(type >= TYPE_POWER_FIRST && type <= TYPE_POWER_LAST)) {
        if (def->tag1028Flag != 0) return 0;
        sayCannotUse();
        return consumed();
    }
    if (type >= TYPE_SOCIAL_FIRST && type <= TYPE_SOCIAL_LAST) {
        if (fromPart) sayCannotUse();
        else gMainDialogWindow.open(DIALOG_SOCIAL_PIECE);
        return consumed();
    }
    if (workerJob == JOB_TRAINING) {
        if (fromPart) {
            sayCannotUse();
            return consumed();
        }
        const PeepRecord* teacher = livePeep(r->workerIndex);
        // While a lesson is being taught no list opens. Another colonist says that it cannot, and
        // the teacher's own click is used up in silence.
        if (teacher != nullptr && teacher->serial == r->workerSerial && teacher->activity == ACTIVITY_TEACHING) {
            if (teacher != s) sayIfAnswering(*s, LINE_CANNOT);
            return consumed();
        }
        if (teacher == s) return consumed();
        // The list has to be set up for this structure before its dialog opens.
        setUpTrainingList(n);
        const int32_t places = gMissionManager.trainingPlacesLeft;
        // Up to 20 places the number is spoken: 5 places queue phrases 534, 129 and 300. Above
        // that there is no phrase for the number, so it is left out.
        if (places <= 0) phrase(PHRASE_NO_TRAINING_PLACES);
        else if (places <= PLACES_SPOKEN_MOST)
            gSpeechManager.queueThreePhrases(PHRASE_TRAINING_PLACES, PHRASE_PLACES_BASE + places, PHRASE_CHOOSE_COURSE);
        else gSpeechManager.queueTwoPhrases(PHRASE_TRAINING_PLACES, PHRASE_CHOOSE_COURSE);
        gMainDialogWindow.open(DIALOG_TRAINING);
        return consumed();
    }
    if (workerJob == JOB_COURSES) {
        setUpTrainingList(n);
        // A training code of 0 means that the colonist has no course yet and chooses one;
        // otherwise the dialog of its current course opens.
        if (s->trainingCode == 0) {
            gMainDialogWindow.open(DIALOG_COURSES);
            phrase(PHRASE_CHOOSE_COURSE);
        } else {
            gMainDialogWindow.open(DIALOG_CURRENT_COURSE);
            phrase(PHRASE_CONTINUE_COURSE);
        }
        return consumed();
    }

    // The job the click offers, and where: the oxygen and power plants
    // send their colonist to the bridge's stations, as the bridge's own
    // station parts do.
    int32_t job = workerJob;
    StructureRecord* at = r;
    const int32_t bridge = gStructureManager.findFirstOfType(localPlayer(), TYPE_BRIDGE);
    StructureRecord* bridgeRecord = bridge != 0 ? gStructureManager.structureAt(bridge) : nullptr;
    bool atBridge = false;
    // This needs a bridge that the local player owns. Without one, the job and the place stay
    // those of the clicked plant itself.
    if (type == TYPE_OXYGEN_PLANT && bridgeRecord != nullptr) {
        job = JOB_AIR_STATION;
        at = bridgeRecord;
        atBridge = true;
    } else if (type >= TYPE_POWER_FIRST && type <= TYPE_POWER_LAST && bridgeRecord != nullptr) {
        job = JOB_POWER_STATION;
        at = bridgeRecord;
        atBridge = true;
    } else if (type == TYPE_BRIDGE && partKind != 0) {
        if (partKind == PART_AIR_STATION) job = JOB_AIR_STATION;
        else if (partKind == PART_POWER_STATION) job = JOB_POWER_STATION;
        else if (partKind == PART_MEDICAL_STATION) job = JOB_MEDICAL_STATION;
        // Only a station part changes the job. With any other part the bridge's own worker job
        // stays, and the colonist is not treated as going to a station.
        atBridge = job != workerJob;
    }
    if (job != 0) {
        // The lesson takes only the jobs it teaches: the first colonist at
        // the bridge's power station (its own station counts as at the
        // bridge too), and the second at the harvester, which the lesson's
        // harvester works as if its colonist were trained.
        const TutorialController& lesson = gTutorialController;
        const bool harvesterLesson = tutorialRuns() && lesson.step == TUTORIAL_STEP_HARVESTER &&
                                     type == TUTORIAL_HARVESTER_TYPE && job == def->workerJob &&
                                     s->slot == lesson.designatedColonist(2);
        if (tutorialRuns() && !harvesterLesson &&
            !(job == JOB_POWER_STATION && (atBridge || at == bridgeRecord) && s->slot == lesson.designatedColonist(1)))
            return consumed();
        const int32_t code = trainingCodeForWork(job);
        // Code 0 marks a job that needs no training; for the others a level other than 0 is
        // enough. The harvester lesson skips the test.
        if (code == 0 || harvesterLesson || s->getTrainingLevel(code) != 0) {
            // The three stations depend on another structure. If the player has none, the advisor
            // says so, but the job is still given to the colonist.
            if (job == JOB_MEDICAL_STATION && !ownsType(TYPE_MEDICAL_BAY, TYPE_MEDICAL_BAY)) {
                phrase(PHRASE_NO_MEDICAL_BAY);
                issueJob(*s, job, *at);
            } else if (job == JOB_POWER_STATION && !ownsType(TYPE_POWER_FIRST, TYPE_POWER_LAST)) {
                phrase(PHRASE_NO_POWER_PLANT);
                issueJob(*s, job, *at);
            } else if (job == JOB_AIR_STATION && !ownsType(TYPE_OXYGEN_PLANT, TYPE_OXYGEN_PLANT)) {
                phrase(PHRASE_NO_OXYGEN_PLANT);
                issueJob(*s, job, *at);
            } else if (atBridge && s->pendingOrderCode == 0) {
                // A station of the bridge: the job goes on the colonist, who
                // walks to it by itself.
                issuePeepSetting(OP_RESET_ORDERS, *s, 0, 0);
                sayIfAnswering(*s, LINE_ON_MY_WAY);
                issueJob(*s, job, *at);
            } else {
                // canOperate takes no peep, so the one asked about is set here first, and the
                // reason is read straight after the call, before another query can replace it.
                gStructureManager.queryPeep = static_cast<uint32_t>(s->slot);
                const int32_t workable = at->canOperate(0, 2, 1);
                const int32_t reason = gStructureManager.reasonTextId;
                // Four outcomes: a workable place gets an order to go there; reason 0 makes the
                // colonist decline and a positive reason is spoken as a phrase, yet both still
                // assign the job; a negative reason brings only the colonist's opinion of the
                // place.
                if (workable != 0) {
                    sayIfAnswering(*s, LINE_WILL_WORK);
                    gPeepManager.sayOpinionOfBuilding(LINE_COMMENT_QUARTERS, s->slot, at->slot);
                    issueOrder(ORDER_JOB, static_cast<uint32_t>(job), static_cast<uint32_t>(at->slot), *s, 0);
                } else if (reason == 0) {
                    say(*s, LINE_CANNOT);
                    issueJob(*s, job, *at);
                } else if (reason > 0) {
                    phrase(reason);
                    issueJob(*s, job, *at);
                } else {
                    gPeepManager.sayOpinionOfBuilding(LINE_COMMENT_QUARTERS, s->slot, at->slot);
                }
            }
        } else {
            // An untrained colonist is not sent. The job is recorded as work it wants, and it says
            // that it lacks the training.
            issuePeepSetting(OP_WANTED_WORK, *s, static_cast<uint32_t>(job), 0);
            sayIfAnswering(*s, LINE_NOT_TRAINED);
        }
        return consumed();
    }

    // Lodging and use.
    if (tutorialRuns()) {
        const int32_t step = gTutorialController.step;
        // The lessons let quarters be taken at steps 20 to 24 and the second kind of use at steps
        // 27 to 29; any other use is swallowed without a word.
        const bool allowed = (use == USE_QUARTERS && step >= 20 && step <= 24) ||
                             (use == USE_TUTORIAL_SECOND && step >= 27 && step <= 29);
        if (!allowed) return consumed();
    }
    if (isRestricted(*s) && use == USE_CASH) {
        sayCannotUse();
        return consumed();
    }
    if (use == USE_CASH) {
        const int32_t local = localPlayer();
        // The bounds guard the index into wagesPaid. A player whose entry is 0 cannot use a place
        // that costs cash.
        if (local >= 0 && local < PLAYER_RECORDS && gGameSession.tail.wagesPaid[local] == 0) {
            phrase(PHRASE_CANNOT_AFFORD);
            return consumed();
        }
    }
    if (use == USE_QUARTERS) {
        gPeepManager.sayOpinionOfBuilding(LINE_COMMENT_QUARTERS, s->slot, n);
        // Slot and serial must both match, or a new building in an old slot would pass for the
        // colonist's home.
        const bool livesThere = s->assignedStructure == n && s->assignedStructureSerial == r->serial;
        if (!livesThere) {
            const PeepRecord* resident = livePeep(r->unitIndex);
            const bool hadResident = resident != nullptr && resident->serial == r->unitSerial;
            const bool hadHome = gStructureManager.isLiveReference(s->assignedStructure, s->assignedStructureSerial);
            issuePeepSetting(OP_RESIDENCE, *s, static_cast<uint32_t>(n), r->serial);
            // If the quarters stood empty and the colonist had no home, the click only moves it in
            // and ends here, letting a paused game run on. In the other cases, and in the
            // tutorial, it goes on to the use order below.
            if (!hadResident && !hadHome && !tutorialRuns()) {
                if (gGameMode.paused == 1) {
                    gGameMode.paused = 0;
                    gInGameInterface.resumeReason = 2;
                }
                return consumed();
            }
        }
    } else if (r->operating == 0) {
        // Out of order (no power, switched off): the work positions of the
        // worked types say nothing about a place to use.
        phrase(def->tag1028Flag != 0 ? PHRASE_NOT_RUNNING : PHRASE_NOT_WORKING);
        return consumed();
    }
    // A place that is not charged up takes nobody: at 999 the click is used up silently, at 1000
    // the order may go out.
    if (use == USE_CHARGED && r->charge < MEDICAL_CHARGED) return consumed();
    if (fromPart) {
        sayCannotUse();
        return consumed();
    }
    // A colonist with an order still pending or in a special activity gets no new one, though its
    // click is used up all the same.
    if (s->pendingOrderCode == 0 && s->activity < ACTIVITY_SPECIAL) {
        // The quarters had their comment with the move.
        if (use != USE_QUARTERS) {
            const int32_t line = use == USE_COMMENT_20   ? LINE_COMMENT_USE_47
                                 : use == USE_COMMENT_29 ? LINE_COMMENT_USE_46
                                                         : LINE_COMMENT;
            gPeepManager.sayOpinionOfBuilding(line, s->slot, n);
        }
        issuePeepSetting(OP_RESET_ORDERS, *s, 0, 0);
        issueOrder(ORDER_USE, static_cast<uint32_t>(use), static_cast<uint32_t>(n), *s, 0);
    }
    return consumed();
}
