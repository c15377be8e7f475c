// The hover information boxes: after every world draw at most one small box
// beside the pointer for what the pick found under it, the memory of the
// last hovered peep that keeps a walking colonist's box from flickering,
// the description box of a plant or ground item with its reveal, and the
// answer for the cursor whether the selected colonist can work at the
// hovered structure.
//
// Everything here is view state: the boxes read the simulation and write
// only the view's fields, the mouse's hover word and pick state, and
// presentation words of the records (the peep's highlight counter, the
// structure manager's asking peep), none of which the simulation reads.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "content/sprite_set_names.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// Once per world draw, run settles which picks count, choose follows one of them, and the box
// methods measure their texts, place the frame, draw and report what was shown. The order of
// choice is peep, robot, fly, a wider search for a peep, structure, and last the description of a
// plant or ground item. With a colonist selected, structures go through selectionBoxes, which
// answers whether it can work there and falls back on plainBoxes. x_ and y_ are set by anchor,
// mostly through frame, and the drawing and report after it depend on them. The answer gathers in
// result_ and reaches the mouse's hover word at the end of run.
constexpr int32_t BOX_FONT = 18;
constexpr int32_t TIP_TITLE_FONT = 17;
constexpr uint32_t BOX_TEXT_COLOUR = 0xDA9E5D;
constexpr int32_t BOX_SHADE_LEVEL = 16;
constexpr int32_t BOX_OFFSET = 33;  // from the pointer to the box's anchor
constexpr int32_t LINE_HEIGHT = 24;
constexpr int32_t BAR_HEIGHT = 10;  // the extra height a bar adds
constexpr int32_t GAP = 6;          // between the pieces of a line

constexpr int32_t REMOVE_MODE = 39;  // the command mode that removes structures
constexpr int32_t EDITOR_STATE = 12;
constexpr uint32_t STICKY_MS = 500;
constexpr uint32_t SOLDIER_PANEL_SHORTENING = 350;  // their box lingers 150 ms
constexpr int32_t SOLDIER_PANEL_DIALOG = 454;
// Used twice by the description box: as the wait before it appears and as the time it stays after
// the pick has lost its plant.
constexpr uint32_t TIP_DELAY_MS = 500;
constexpr int32_t TIP_WIDTH = 200;
constexpr int32_t TIP_MS_PER_CHARACTER = 3;
constexpr int32_t MARKED_GROUND_TIP = 33;

// This bound is exclusive and the next one inclusive: kind 34 is the last colonist, while kind 40
// still has a name of its own and kind 41 takes unit name 1.
constexpr int32_t COLONIST_KINDS = 35;  // below: named colonists
constexpr int32_t PEEP_NAMED_KINDS = 40;
constexpr int32_t ACTIVITY_NOT_BOXED = 297;
constexpr int32_t ACTIVITY_HELD_A = 10100;
constexpr int32_t ACTIVITY_HELD_B = 10101;
constexpr int32_t ACTIVITY_REPAIR_FIRST = 355;
constexpr int32_t ACTIVITY_REPAIR_LAST = 358;
constexpr int32_t ACTIVITY_CONSOLE = 56;
constexpr int32_t HIGHLIGHT_FRAMES = 20;
constexpr int32_t HEALTH_FULL = 10000;
constexpr int32_t HEALTH_BAR_WIDTH = 20;

// Damage runs against a scale of 100, since the bars show 100 less the damage; at this value the
// bar is empty and the structure counts as out of use.
constexpr int32_t DAMAGED = 100;
constexpr int32_t CHARGED = 1000;
constexpr int32_t USE_NEEDS_CHARGE = 45;
constexpr int32_t JOB_TRAINING_POD = 10;
constexpr int32_t JOB_TRAINING = 22;
constexpr int32_t JOB_PERIOD = 500;  // the training pod's period

constexpr int32_t TYPE_OXYGEN_PLANT = 4;
constexpr int32_t TYPE_CYBERNETICS = 32;
constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_BED = 42;
constexpr int32_t TYPE_MEDICAL_BAY = 52;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t TYPE_CASH_MACHINE = 127;
constexpr int32_t FLY_TYPE_BIKE = 72;
constexpr int32_t BRIDGE_PART_A = 107;
constexpr int32_t BRIDGE_PART_B = 108;
constexpr int32_t BRIDGE_PART_CASH = 109;
constexpr int32_t BRIDGE_PART_C = 110;
// The cybernetics factory's inputs: one unit of kind 8 and five of kind 19.
constexpr int32_t CYBER_FIRST_KIND = 8;
constexpr int32_t CYBER_SECOND_KIND = 19;

// Text sections.
constexpr int32_t TEXT_SOCIAL_ICONS = 27;
constexpr int32_t TEXT_SOCIAL_CLOSED = 29;
constexpr int32_t TEXT_BOX_LINES = 49;
constexpr int32_t TEXT_TIPS = 232;
constexpr int32_t TEXT_FLY_NAMES = 236;
constexpr int32_t TEXT_UNIT_NAMES = 237;
constexpr int32_t TEXT_BIKE = 241;
constexpr int32_t TEXT_BRIDGE_STATIONS = 242;
constexpr int32_t TEXT_WORK = 244;
constexpr int32_t TEXT_BOX_WORDS = 248;
constexpr int32_t TEXT_STRUCTURE_NAMES = 249;

const char* text(int32_t section, int32_t n) { return gTextDrawer.getString(section, n); }
int32_t widthOf(const char* s) { return gTextDrawer.measureString(s, BOX_FONT); }
int32_t widthOf(int32_t section, int32_t n) { return widthOf(text(section, n)); }

// A bar under a box's title: value of maximum, `width` 0 for none.
struct Bar {
    int32_t value = 0;
    int32_t maximum = 0;
    int32_t width = 0;
};

// The bar of a peep, robot or fly: health for a colonist, else hit points.
Bar unitBar(const WorldObject& unit, bool colonist) {
    // A colonist's bar is 20 wide whatever its health. Others get one pixel per 500 maximum hit
    // points and at least 10, so 20000 gives 40 and 3000 gives 10; a maximum of 0 gives no bar.
    if (colonist) return {unit.asPeep() != nullptr ? unit.asPeep()->health : 0, HEALTH_FULL, HEALTH_BAR_WIDTH};
    if (unit.maxHitPoints == 0) return {};
    return {unit.hitPoints, unit.maxHitPoints, std::max(unit.maxHitPoints / 500, 10)};
}

bool isColonistPeep(const PeepRecord& p) { return p.kind < COLONIST_KINDS; }

void plainSprite(int32_t set, int32_t image, int32_t x, int32_t y) {
    WorldSpriteCall c;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    drawWorldSprite(c);
}

// The state of one pass, built anew for each world draw. What has to outlast the frame, such as
// the sticky peep and the description's timers, is kept in the view.
class HoverBoxStep {
public:
    explicit HoverBoxStep(MapView& view) : v_(view) {}
    void run();

private:
    MapView& v_;
    PeepManager& peeps_ = gPeepManager;
    StructureManager& structures_ = gStructureManager;
    int32_t sel_ = 0;     // the selected colonist, 0 none
    int32_t p0_ = 0;      // the peep the pixels picked this frame
    int32_t p_ = 0;       // the peep the boxes are about
    // 0 says nothing about work, 1 that the selected colonist can work here, 2 that it cannot. A
    // refusal set early must survive the later steps.
    uint32_t result_ = 0;  // the hover word
    // Read once per pass, so that the sticky box and the description measure their times against
    // the same moment.
    uint32_t now_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;

    bool selectionActive() const { return peeps_.peepSelectionActive != 0; }
    bool removeMode() const { return gInGameInterface.commandMode == REMOVE_MODE; }
    PeepRecord* peep(int32_t slot) { return peeps_.peepInSlot(slot); }
    // Gives null for a record that is not live, so callers need no state test of their own.
    StructureRecord* structure(int32_t slot) {
        StructureRecord* r = structures_.structureAt(slot);
        return r != nullptr && isLiveState(r->state) ? r : nullptr;
    }
    // The structure in s's first link while that link still names a live
    // record with its serial; a stale link gives null.
    StructureRecord* firstLink(const StructureRecord& s) {
        const int32_t m = s.linkSlots[0];
        if (m == 0 || !structures_.isReferenceValid(m, s.linkSerials[0])) return nullptr;
        return structure(m);
    }
    const char* peepName(int32_t slot) { return peeps_.getPeepName(slot); }

    void choose();
    bool findPeepUnderMouse(int32_t* found);
    void peepStep();
    void structureStep();
    void descriptionStep();

    // ---- Geometry -------------------------------------------------------------
    void anchor(int32_t width, int32_t extraHeight);
    void frame(int32_t width, int32_t extraHeight);
    void drawBar(const Bar& bar, int32_t width, int32_t barY);
    void report(HoverBoxKind kind, int32_t subject, int32_t width, int32_t extraHeight, const Bar& bar = {});
    void drawTitle(const char* title, int32_t width, int32_t titleY) {
        gTextDrawer.drawString(title, x_, titleY, width, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    }

    // ---- Boxes --------------------------------------------------------------
    void titledUnitBox(HoverBoxKind kind, int32_t subject, const char* title, const Bar& bar);
    void peepBox(PeepRecord& p);
    void socialBox();
    void structureBox(int32_t s, bool selectionFlag);
    void selectionBoxes(StructureRecord& S, int32_t t);
    void workProgressBox(PeepRecord& sel, const StructureRecord& S);
    void jobCheck(StructureRecord& S, int32_t t, bool fromCashStep);
    void trainingBox(StructureRecord& S, int32_t t, int32_t category);
    void answerBox(HoverBoxKind kind, const StructureRecord& S, const char* second, const std::string& residentName);
    void plainBoxes(StructureRecord& S, int32_t t);
    void refundBox(const StructureRecord& S, int32_t t);
    Bar linkBar(const StructureRecord& S);
    void nameBox(StructureRecord& S, int32_t t);
    void jobBox(StructureRecord& S, int32_t t);
    void cyberneticsBox(StructureRecord& S, int32_t t);
    void bridgeBox(const StructureRecord& S);
    void drawWorkIcon(int32_t category, int32_t width);
};

// The box size goes into the clamp, so a box has to be measured before it is placed. The position
// includes the screen origin, as drawing goes to the back buffer.
void HoverBoxStep::anchor(int32_t width, int32_t extraHeight) {
    x_ = v_.screenOriginX + gMouseInput.x + BOX_OFFSET;
    y_ = v_.screenOriginY + gMouseInput.y + BOX_OFFSET;
    v_.clampBoxToScreen(&x_, &y_, width, extraHeight);
}

// The border lies 5 pixels outside the text. With extraHeight 0 the frame runs from y_ - 5 to y_ +
// 19 and holds one line; 24 more makes room for a second.
void HoverBoxStep::frame(int32_t width, int32_t extraHeight) {
    anchor(width, extraHeight);
    gDraw2D.drawShadedBoxWithBorder(x_ - 5, y_ - 5, x_ + width + 5, y_ + extraHeight + 19, COLOUR_PANEL_BLUE,
                                    BOX_SHADE_LEVEL);
}

// Centres the bar in the box: a bar of 50 in a box of 100 starts 25 from the left.
void HoverBoxStep::drawBar(const Bar& bar, int32_t width, int32_t barY) {
    if (bar.width == 0) return;
    gDraw2D.drawLevelBarBlueFrame(x_ + width / 2 - bar.width / 2, barY, bar.width, 5, bar.value, bar.maximum);
}

// Takes the position from x_ and y_, so it must come after the box was placed. It also resets the
// whole record, so a number or icon has to be stored after this call.
void HoverBoxStep::report(HoverBoxKind kind, int32_t subject, int32_t width, int32_t extraHeight, const Bar& bar) {
    HoverBoxShown& b = v_.shownBox;
    b = HoverBoxShown{};
    b.kind = kind;
    b.subject = subject;
    b.x = x_;
    b.y = y_;
    b.width = width;
    b.extraHeight = extraHeight;
    b.barValue = bar.value;
    b.barMaximum = bar.maximum;
    b.barWidth = bar.width;
}

void HoverBoxStep::run() {
    v_.shownBox = HoverBoxShown{};
    // Preparation: a selection whose record was reused is dropped.
    sel_ = peeps_.selectedPeep;
    if (sel_ != 0) {
        const PeepRecord* s = peep(sel_);
        // The serial tells a reused slot from the colonist that was selected, since the slot
        // number alone would match both.
        if (s == nullptr || s->serial != peeps_.selectedPeepSerial) {
            sel_ = 0;
            peeps_.selectedPeep = 0;
            peeps_.peepSelectionActive = 0;
        }
    }
    // Copied before the picks are cleared below, so the robot under the pointer stays known in
    // clickRobot even when it gets no box.
    v_.clickRobot = v_.pickedRobot;
    // Also kept from before the clearing: peepStep and peepBox use it to tell a peep hit by its
    // pixels from one that the search or the sticky memory supplied.
    p0_ = v_.pickedPeep;
    if (removeMode()) {
        v_.pickedPeep = 0;
        v_.pickedRobot = 0;
        v_.pickedFly = 0;
    }
    // With an active selection, robots and flies are passed over, so that the structure behind
    // them can answer for the selected colonist.
    if (selectionActive()) {
        v_.pickedRobot = 0;
        v_.pickedFly = 0;
    }
    v_.clickStructure = v_.pickedStructure;

    // Under a dialog or off the map no box is chosen, and result_ keeps its 0.
    if (gMainDialogWindow.mouseOver == 0 && gSideDialogWindow.mouseOver == 0 && v_.overMap != 0) {
        gDraw2D.toBackBuffer = 1;
        gTextDrawer.textTarget = 1;
        now_ = platform::nowMs();
        result_ = 0;
        // Structure boxes reached without a hovered peep are then about the selected colonist.
        p_ = sel_;
        choose();
    }

    // Both targets are put back whether or not a box was drawn, and the hover word is written even
    // when it is 0, which clears the previous frame's answer.
    gDraw2D.toBackBuffer = 0;
    gTextDrawer.textTarget = 0;
    gMouseInput.hoverWord = result_;
}

// Looks for a peep by position instead of by pixels, in three steps: the sticky peep, then the
// local player's humanoids in slot order, then the sticky peep once more from memory. The first
// that fits wins and sets hoverPeep.
bool HoverBoxStep::findPeepUnderMouse(int32_t* found) {
    const int32_t px = v_.screenOriginX + gMouseInput.x;
    const int32_t py = v_.screenOriginY + gMouseInput.y;
    // Trying the last peep first keeps the box on it when two peeps overlap; slot order alone
    // could make the box jump to the other.
    if (v_.stickyPeep != 0) {
        const PeepRecord* s = peep(v_.stickyPeep);
        if (s != nullptr && s->isUnderScreenPoint(px, py)) {
            *found = v_.stickyPeep;
            v_.hoverPeep = *found;
            v_.stickyTime = now_;
            return true;
        }
    }
    const int32_t local = gMultiplayerManager.localPlayer;
    // Slot 0 means no peep, so the walk starts at 1; the bound is capped so that it cannot run
    // past the array.
    const int32_t bound = std::min<int32_t>(static_cast<int32_t>(peeps_.peepSlotBound), PEEP_SLOTS);
    for (int32_t i = 1; i < bound; ++i) {
        const PeepRecord& p = peeps_.peeps[i];
        if (p.state == PEEP_FREE || p.owner != local || !p.isHumanoid() || p.activity == ACTIVITY_NOT_BOXED) continue;
        if (!p.isUnderScreenPoint(px, py)) continue;
        *found = i;
        v_.hoverPeep = i;
        v_.stickyTime = now_;
        return true;
    }
    // The last hovered peep keeps its box a while after it walked away.
    if (v_.stickyPeep != 0 && v_.stickyTime != 0 && now_ - v_.stickyTime < STICKY_MS && peep(v_.stickyPeep) != nullptr) {
        *found = v_.stickyPeep;
        // stickyTime is not renewed here. The box therefore ends 500 ms after the last real hit,
        // where renewing it would hold the box up as long as the peep exists.
        v_.hoverPeep = *found;
        return true;
    }
    return false;
}

// The order of the tests is the order of precedence, and a branch that has found its subject
// returns, which keeps it to one box per frame.
void HoverBoxStep::choose() {
    if (v_.pickedPeep > 0) {
        v_.stickyPeep = v_.pickedPeep;
        v_.stickyTime = now_;
        p_ = v_.pickedPeep;
        peepStep();
        return;
    }
    if (v_.pickedRobot > 0) {
        const int32_t r = v_.pickedRobot;
        // Taking the robot drops its pick and the memory of the last peep, so an old peep box
        // cannot return when the pointer moves on. The fly branch does the same.
        v_.pickedRobot = 0;
        v_.hoverPeep = 0;
        v_.stickyPeep = 0;
        v_.stickyTime = 0;
        if (RobotRecord* robot = peeps_.robotInSlot(r))
            titledUnitBox(HoverBoxKind::Robot, r, text(TEXT_UNIT_NAMES, robot->kind - PEEP_NAMED_KINDS),
                          unitBar(*robot, false));
        return;
    }
    if (v_.pickedFly > 0) {
        const int32_t f = v_.pickedFly;
        v_.pickedFly = 0;
        v_.hoverPeep = 0;
        v_.stickyPeep = 0;
        v_.stickyTime = 0;
        if (const FlyRecord* fly = gFlyPool.flyInSlot(f)) {
            const int32_t type = fly->typeCopy();
            const char* title = type == FLY_TYPE_BIKE ? text(TEXT_BIKE, 112) : text(TEXT_FLY_NAMES, type);
            titledUnitBox(HoverBoxKind::Fly, f, title, unitBar(*fly, false));
        }
        return;
    }
    int32_t found = 0;
    // With a selected colonist and an active selection there is no search, because a nearby peep
    // would otherwise take the box from the structure being asked about.
    const bool looked = !(sel_ != 0 && selectionActive()) && findPeepUnderMouse(&found);
    // Removing concerns structures alone, so a peep the search found is dropped together with the
    // sticky memory.
    if (removeMode()) {
        v_.stickyPeep = 0;
        v_.hoverPeep = 0;
        structureStep();
        return;
    }
    if (looked) {
        v_.pickedPeep = found;
        p_ = found;
        peepStep();
        return;
    }
    structureStep();
}

// Decides whether a hovered peep gets its own box or gives way to a structure. The structure wins
// when the peep is the selected colonist itself, when the peep was not hit by its pixels and the
// structure offers work, or when the peep is working the structure it stands on.
void HoverBoxStep::peepStep() {
    v_.hoverPeep = p_;
    PeepRecord* p = peep(p_);
    if (p == nullptr) return;
    const int32_t picked = v_.pickedStructure;
    if (p_ == sel_ && selectionActive() && picked > 0) {
        structureBox(picked, true);
        return;
    }
    if (p0_ == 0 && picked > 0 && selectionActive()) {
        if (StructureRecord* s = structure(picked)) {
            // Work is looked up on the linked main structure if there is one, since the hovered
            // record may be just a part of the group.
            const StructureRecord* linked = firstLink(*s);
            const StructureRecord& m = linked != nullptr ? *linked : *s;
            if (m.jobCode != 0 || m.useCode != 0 || (m.type() >= 130 && m.type() <= 141)) {
                structureBox(picked, true);
                return;
            }
        }
    }
    const int32_t cell = p->cell;
    // Cell 0 and cells beyond the map count as having no structure.
    const int32_t s2 = cell > 0 && cell < MAP_TILE_COUNT ? gMapGrid.structureIndex[cell] : 0;
    if (s2 != 0 && selectionActive()) {
        // For the rest of this pass the hovered peep plays the selected one, so that
        // selectionBoxes finds it as the worker and shows its progress. peeps_.selectedPeep is
        // unchanged, and peepBox reads that one.
        sel_ = p_;
        const StructureRecord* r = structure(s2);
        if (r != nullptr && r->workerIndex == p_ && r->jobCode != 0 && p->isOperatingPartObject()) {
            structureBox(s2, true);
            return;
        }
    }
    if (v_.socialIconText != 0) socialBox();
    else peepBox(*p);
}

// With no structure under the pointer the description box gets its turn.
void HoverBoxStep::structureStep() {
    const int32_t s = v_.pickedStructure;
    if (s <= 0) {
        descriptionStep();
        return;
    }
    const StructureRecord* r = structure(s);
    if (r == nullptr) return;
    if (removeMode() && r->def() != nullptr && r->def()->isFloor != 0 && gMapGrid.isFootprintSingle(s) == 0) {
        // A network piece inside a larger run is not removed by itself.
        v_.pickedStructure = 0;
        return;
    }
    structureBox(s, selectionActive());
}

// ---- Unit boxes -------------------------------------------------------------------

void HoverBoxStep::titledUnitBox(HoverBoxKind kind, int32_t subject, const char* title, const Bar& bar) {
    // The box is as wide as the wider of title and bar; a bar adds 10 to the height and sits 20
    // below the title's top.
    const int32_t width = std::max(bar.width, widthOf(title));
    const int32_t extra = bar.width != 0 ? BAR_HEIGHT : 0;
    frame(width, extra);
    drawTitle(title, width, y_);
    drawBar(bar, width, y_ + 20);
    report(kind, subject, width, extra, bar);
}

void HoverBoxStep::peepBox(PeepRecord& p) {
    const int32_t kindCopy = p.kindCopy;
    // For these kinds an open soldier panel cuts the sticky time short, and pickState changes just
    // when the pixels were hit, not while the box merely lingers.
    if (p.kind >= COLONIST_KINDS && (kindCopy == 55 || kindCopy == 56 || kindCopy == 58)) {
        if (gSideDialogWindow.shownId == SOLDIER_PANEL_DIALOG) v_.stickyTime -= SOLDIER_PANEL_SHORTENING;
        if (p_ == p0_) gMouseInput.pickState = -2;
    }
    const char* title = p.kind <= PEEP_NAMED_KINDS ? peepName(p_) : text(TEXT_UNIT_NAMES, kindCopy - PEEP_NAMED_KINDS);
    titledUnitBox(HoverBoxKind::Peep, p_, title, unitBar(p, isColonistPeep(p)));
    // Hovering another colonist while one is selected refreshes its highlight; the counter is set
    // again on each such frame and can run out after the pointer leaves.
    if (peeps_.selectedPeep != 0 && selectionActive() && isColonistPeep(p) && p_ != peeps_.selectedPeep &&
        p.activity != ACTIVITY_HELD_A && p.activity != ACTIVITY_HELD_B)
        p.highlightCounter = HIGHLIGHT_FRAMES;
}

void HoverBoxStep::socialBox() {
    // A positive value is a line number of the section, -3 and -1 stand for two fixed lines, and
    // other values draw no box.
    const int32_t t = v_.socialIconText;
    const char* line;
    if (t > 0) line = text(TEXT_SOCIAL_ICONS, t);
    else if (t == -3) line = text(TEXT_SOCIAL_CLOSED, 1);
    else if (t == -1) line = text(TEXT_BOX_LINES, 41);
    else return;
    const char* name = peepName(p_);
    const int32_t n = widthOf(name);
    const int32_t w0 = std::max(n, 200);
    const int32_t lineWidth = widthOf(line);
    int32_t width;
    int32_t extra;
    if (lineWidth > w0) {
        width = w0;
        extra = gTextDrawer.layoutWrappedText(gTextDrawer.font(BOX_FONT), line, 0, 0, width, BOX_TEXT_COLOUR, 0,
                                              WRAP_HEIGHT);
    } else {
        width = std::max(n, lineWidth);
        extra = LINE_HEIGHT;
    }
    frame(width, extra);
    gTextDrawer.drawString(name, x_, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    gTextDrawer.drawWrappedTextInFont(line, x_, y_ + LINE_HEIGHT, width, BOX_TEXT_COLOUR, BOX_FONT, 0);
    report(HoverBoxKind::Social, p_, width, extra);
}

// ---- Structure boxes ----------------------------------------------------------------

void HoverBoxStep::structureBox(int32_t s, bool selectionFlag) {
    StructureRecord* own = structure(s);
    if (own == nullptr || own->def() == nullptr) return;
    // The main structure of the group: a stale first link names a freed or
    // reused record, and then the structure stands for itself.
    StructureRecord* linked = own->type() == TYPE_CORRIDOR ? nullptr : firstLink(*own);
    // Whichever record is taken has a definition, and selectionBoxes and jobCheck rely on that
    // when they read def() without a test.
    StructureRecord& S = linked != nullptr && linked->def() != nullptr ? *linked : *own;
    const int32_t t = S.type();
    if (!selectionFlag) {
        plainBoxes(S, t);
        return;
    }
    selectionBoxes(S, t);
}

// Answers for the selected colonist by ruling out cases in order: damage, structures of types 130
// to 141, no work on offer, already at work, not running, restricted. What is left goes to the
// check for its type. The order matters, because an earlier case also hides what the later ones
// would say.
void HoverBoxStep::selectionBoxes(StructureRecord& S, int32_t t) {
    PeepRecord* sel = peep(sel_);
    const PeepRecord* p = peep(p_);
    if (sel == nullptr) {
        plainBoxes(S, t);
        return;
    }
    const bool repairing = p != nullptr && p->activity >= ACTIVITY_REPAIR_FIRST && p->activity <= ACTIVITY_REPAIR_LAST;
    // A damaged structure shows its plain box unless the peep in question is on a repair activity;
    // in both cases the hover word stays 0.
    if (S.damage >= DAMAGED) {
        if (!repairing) {
            plainBoxes(S, t);
            return;
        }
        const char* name = peepName(sel_);
        const int32_t width = std::max(widthOf(name), widthOf(TEXT_BOX_LINES, 43) + widthOf(TEXT_STRUCTURE_NAMES, t) + GAP);
        frame(width, LINE_HEIGHT);
        gTextDrawer.drawString(name, x_, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
        gTextDrawer.drawString(text(TEXT_BOX_LINES, 43), x_, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
        gTextDrawer.drawString(text(TEXT_STRUCTURE_NAMES, t), x_ + GAP, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT,
                               1, 0);
        report(HoverBoxKind::RepairAnswer, S.slot, width, LINE_HEIGHT);
        return;
    }
    const PeepKindDef* kindOfP = p != nullptr ? p->kindDef() : nullptr;
    if (t >= 130 && t <= 141 && (kindOfP == nullptr || kindOfP->isAndroidKind == 0)) {
        const char* name = peepName(sel_);
        const int32_t width = std::max(widthOf(name), widthOf(TEXT_BOX_LINES, 42));
        frame(width, LINE_HEIGHT);
        gTextDrawer.drawString(name, x_, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
        gTextDrawer.drawString(text(TEXT_BOX_LINES, 42), x_, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
        report(HoverBoxKind::WorkAnswer, S.slot, width, LINE_HEIGHT);
        return;
    }
    if (S.jobCode == 0 && S.useCode == 0) {
        plainBoxes(S, t);
        return;
    }

    // Who works the structure now, or the bridge station under the pointer.
    const AnimObject* part = t == TYPE_BRIDGE ? structures_.animObject(v_.pickedAnimObject) : nullptr;
    const int32_t partType = part != nullptr ? part->kind : 0;
    const StructureRecord* R = structure(structures_.getMainLink(S.slot));
    int32_t op = 0;
    uint32_t serial = 0;
    if (R != nullptr) {
        op = R->workerIndex;
        serial = R->workerSerial;
        // The letters cross: part B reads station C and part C reads station B. Other parts keep
        // the structure's main worker.
        if (partType == BRIDGE_PART_B) {
            op = R->stationCPeep;
            serial = R->stationCSerial;
        } else if (partType == BRIDGE_PART_C) {
            op = R->stationBPeep;
            serial = R->stationBSerial;
        } else if (partType == BRIDGE_PART_CASH) {
            // No peep works the cash station, and this pair cannot match the selected colonist, so
            // the progress box is passed over.
            op = 0;
            serial = 0xFFFFFFFFu;
        }
    }
    // Slot and serial must both match, or a new peep in a reused slot would be shown as the
    // worker.
    if (op == sel_ && serial == sel->serial && S.jobCode != 0 && sel->isOperatingPartObject()) {
        workProgressBox(*sel, S);
        return;
    }

    const StructureTypeDef* def = S.def();
    const bool restricted = sel->kindDef() != nullptr && sel->kindDef()->isAndroidKind != 0;
    // A structure that needs power or is an interior refuses while it is not operating; the word
    // becomes 2 and the ordinary box is shown.
    if ((def->powerUse != 0 || def->isInterior != 0) && S.operating == 0) {
        result_ = 2;
        plainBoxes(S, t);
        return;
    }
    if (restricted && buildingAcceptsRestrictedPeep(S.slot) == 0) {
        result_ = 2;
        plainBoxes(S, t);
        return;
    }
    switch (t) {
    case TYPE_MEDICAL_BAY:
        if (S.charge < CHARGED) {
            result_ = 2;
            plainBoxes(S, t);
            return;
        }
        jobCheck(S, t, false);
        return;
    case TYPE_OXYGEN_PLANT: trainingBox(S, t, 19); return;
    case 5:
    case 6:
    case 7: trainingBox(S, t, 18); return;
    case TYPE_BRIDGE:
        switch (partType) {
        // Without a station under the pointer there is nothing to ask about, so the bridge shows
        // its plain box and the word stays 0.
        case 0: plainBoxes(S, t); return;
        case BRIDGE_PART_B: trainingBox(S, t, 19); return;
        case BRIDGE_PART_A: trainingBox(S, t, 18); return;
        case BRIDGE_PART_C: trainingBox(S, t, 20); return;
        case BRIDGE_PART_CASH:
            if (restricted) {
                result_ = 2;
                plainBoxes(S, t);
                return;
            }
            // S is still the bridge here, but the type passed on is the cash machine's, which
            // selects the title and the wage test; the flag skips the bridge's own worker job.
            jobCheck(S, TYPE_CASH_MACHINE, true);
            return;
        default: plainBoxes(S, t); return;
        }
    default: jobCheck(S, t, false); return;
    }
}

// The caller has made sure that sel is the worker. The bar depends on the job: the activity timer
// out of 500, the training done so far, or the peep's own health or hit points.
void HoverBoxStep::workProgressBox(PeepRecord& sel, const StructureRecord& S) {
    const char* name = peepName(sel_);
    int32_t width = std::max(50, widthOf(name));
    Bar bar;
    switch (S.jobCode) {
    case JOB_TRAINING_POD:
        anchor(width, 14);
        gDraw2D.drawShadedBoxWithBorder(x_ - 5, y_ - 5, x_ + width + 5, y_ + 33, COLOUR_PANEL_BLUE, BOX_SHADE_LEVEL);
        bar = {sel.activityTimer, JOB_PERIOD, 50};
        gDraw2D.drawBarBlueFrame(x_, y_ + 22, 50, 4, bar.value, bar.maximum, COLOUR_FOREST_GREEN, COLOUR_GREEN);
        break;
    case JOB_TRAINING: {
        const int32_t code = sel.trainingCode;
        const int32_t e = sel.getTrainingEffort(code);
        // The entry counts what is left to learn: effort 400 with an entry of 100 shows 300 of
        // 400. A code outside the table reads as 0 and fills the bar.
        const int32_t progress =
            code >= FIRST_TRAINING_CODE && code < FIRST_TRAINING_CODE + TRAINING_ENTRIES ? sel.trainingProgress[code - FIRST_TRAINING_CODE] : 0;
        frame(width, 14);
        bar = {e - progress, e, 50};
        gDraw2D.drawBarBlueFrame(x_, y_ + 22, 50, 4, bar.value, bar.maximum, COLOUR_FOREST_GREEN, COLOUR_GREEN);
        break;
    }
    default:
        bar = unitBar(sel, isColonistPeep(sel));
        width = std::max(bar.width, widthOf(name));
        anchor(width, 14);
        gDraw2D.drawShadedBoxWithBorder(x_ - 5, y_ - 5, x_ + width + 5, y_ + 29, COLOUR_PANEL_BLUE, BOX_SHADE_LEVEL);
        drawBar(bar, width, y_ + 20);
        break;
    }
    gTextDrawer.drawString(name, x_, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    report(HoverBoxKind::WorkProgress, S.slot, width, 14, bar);
    // With an active selection the peep pick is left standing; otherwise it is dropped, as in the
    // other structure boxes.
    if (!selectionActive()) v_.pickedPeep = 0;
}

// Collects the reasons against the work in result_ and turns it into 1 at the end if none was
// found. A missing skill ends in the plain box, whereas the later refusals keep the answer box and
// change just the word. selectionBoxes has already ruled out a null sel.
void HoverBoxStep::jobCheck(StructureRecord& S, int32_t t, bool fromCashStep) {
    PeepRecord* sel = peep(sel_);
    if (!fromCashStep) {
        const int32_t j = S.def()->workerJob;
        // No job and the two training jobs ask for no skill, so a beginner can be sent there.
        if (j != 0 && j != JOB_TRAINING_POD && j != JOB_TRAINING) {
            if (sel->getTrainingLevel(trainingCodeForWork(j)) == 0) {
                result_ = 2;
                plainBoxes(S, t);
                return;
            }
            // The asking peep must be in place before canOperate is called, since the call itself
            // does not name it.
            structures_.queryPeep = static_cast<uint32_t>(sel_);
            if (S.canOperate(0, 2) == 0) result_ = 2;
        }
    }
    // The cash machine refuses while the local player's wages are marked unpaid; a player number
    // outside the records skips the test.
    if (t == TYPE_CASH_MACHINE) {
        const int32_t local = gMultiplayerManager.localPlayer;
        if (local >= 0 && local < PLAYER_RECORDS && gGameSession.tail.wagesPaid[local] == 0) result_ = 2;
    }
    if (S.def()->useKind == USE_NEEDS_CHARGE && S.charge < CHARGED) result_ = 2;

    std::string residentName;
    const char* second;
    if (t == TYPE_BED) {
        // A bed without a resident has its own wording; one with a resident shows the type's name
        // followed by the resident's.
        if (S.unitIndex == 0) {
            second = text(TEXT_BOX_WORDS, 100);
        } else {
            second = text(TEXT_STRUCTURE_NAMES, TYPE_BED);
            residentName = peepName(S.unitIndex);
        }
    } else {
        second = text(TEXT_STRUCTURE_NAMES, t);
    }
    answerBox(HoverBoxKind::WorkAnswer, S, second, residentName);
    // A 2 from any test above must stand, so the word becomes 1 just when it is still 0.
    if (result_ == 0) result_ = 1;
    v_.pickedPeep = 0;
}

// For stations tied to one skill. The second line names the work and not the structure, and having
// the skill is enough for a 1.
void HoverBoxStep::trainingBox(StructureRecord& S, int32_t t, int32_t category) {
    PeepRecord* sel = peep(sel_);
    if (sel->getTrainingLevel(trainingCodeForWork(category)) == 0) {
        result_ = 2;
        plainBoxes(S, t);
        return;
    }
    answerBox(HoverBoxKind::WorkAnswer, S, text(TEXT_WORK, category), {});
    result_ = 1;
    v_.pickedPeep = 0;
}

// The selected colonist's name and an arrow, and under it where it would go.
void HoverBoxStep::answerBox(HoverBoxKind kind, const StructureRecord& S, const char* second,
                             const std::string& residentName) {
    static const char* const ARROW = "->";
    static const char* const DASH = " - ";
    const char* name = peepName(sel_);
    int32_t secondWidth = widthOf(second);
    if (!residentName.empty()) secondWidth += widthOf(DASH) + widthOf(residentName.c_str());
    // Both lines are measured: a name of 60, an arrow of 12 and the gap make 78, so a second line
    // of 100 sets the width.
    const int32_t width = std::max(secondWidth, widthOf(name) + widthOf(ARROW) + GAP);
    frame(width, LINE_HEIGHT);
    gTextDrawer.drawString(name, x_, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    // The 1 makes a piece follow the text drawn just before it, so the pieces of a line have to be
    // drawn in reading order.
    gTextDrawer.drawString(ARROW, x_ + GAP, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 1, 0);
    gTextDrawer.drawString(second, x_, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    if (!residentName.empty()) {
        gTextDrawer.drawString(DASH, x_, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT, 1, 0);
        gTextDrawer.drawString(residentName.c_str(), x_, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT, 1, 0);
    }
    report(kind, S.slot, width, LINE_HEIGHT);
}

// In remove mode this shows the refund, except in the editor and for the listed types, which fall
// through to their ordinary boxes. While the tutorial runs, network pieces, type 98 and corridors
// show just their name.
void HoverBoxStep::plainBoxes(StructureRecord& S, int32_t t) {
    const StructureRecord* m = firstLink(S);
    const int32_t type = S.type();
    const int32_t mType = m != nullptr ? m->type() : 0;
    if (removeMode()) {
        const bool network = S.def() != nullptr && S.def()->isFloor != 0;
        if (gGameMode.tutorialRunning != 0 && (network || t == 98 || t == TYPE_CORRIDOR)) {
            nameBox(S, t);
            return;
        }
        const auto special = [](int32_t k) { return k == TYPE_BRIDGE || k == 108 || k == 9; };
        if (gGameMode.state != EDITOR_STATE && !special(type) && !special(mType) && type != 155) {
            refundBox(S, t);
            return;
        }
    }
    if (type == TYPE_CYBERNETICS) cyberneticsBox(S, t);
    else if (type == TYPE_BRIDGE) bridgeBox(S);
    else if (S.jobCode == 0) nameBox(S, t);
    else jobBox(S, t);
}

void HoverBoxStep::refundBox(const StructureRecord& S, int32_t t) {
    const int32_t age = gGameMode.gameTick - static_cast<int32_t>(S.createdTick);
    // A structure without a definition counts as costing nothing. The age is in game ticks, the
    // unit structureRefund expects.
    const int32_t v = MapView::structureRefund(t, S.def() != nullptr ? S.def()->price : 0, age);
    const char* title = text(TEXT_STRUCTURE_NAMES, t);
    const char* pays = text(TEXT_BOX_WORDS, 126);
    const char* credits = text(TEXT_BOX_WORDS, 46);
    // The two gaps stand on either side of the number, and the last piece is offset by both
    // because its x is counted from the start of the line.
    const int32_t width = std::max(widthOf(title), widthOf(pays) + gTextDrawer.measureNumber(v, BOX_FONT) +
                                                       widthOf(credits) + 2 * GAP);
    frame(width, LINE_HEIGHT);
    gTextDrawer.drawString(title, x_, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    gTextDrawer.drawString(pays, x_, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    gTextDrawer.drawNumber(v, x_ + GAP, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT, 1, 0);
    gTextDrawer.drawString(credits, x_ + 2 * GAP, y_ + LINE_HEIGHT, 0, BOX_TEXT_COLOUR, BOX_FONT, 1, 0);
    report(HoverBoxKind::Refund, S.slot, width, LINE_HEIGHT);
    v_.shownBox.number = v;
}

// The bar belongs to the linked main structure, and without a link there is none. Interiors show
// 100 less their damage; others show hit points with a width held between 10 and 250, so a maximum
// of 60000 gives 120 and 150000 gives 250.
Bar HoverBoxStep::linkBar(const StructureRecord& S) {
    const StructureRecord* m = firstLink(S);
    if (m == nullptr || m->def() == nullptr || m->def()->drawFloor == 0) return {};
    if (m->def()->isInterior != 0) return {100 - m->damage, 100, 100};
    if (m->maxHitPoints == 0) return {};
    return {m->hitPoints, m->maxHitPoints, std::clamp(m->maxHitPoints / 500, 10, 250)};
}

void HoverBoxStep::nameBox(StructureRecord& S, int32_t t) {
    const Bar bar = linkBar(S);
    const int32_t extra = bar.width != 0 ? BAR_HEIGHT : 0;
    if (t == TYPE_BED && S.unitIndex != 0) {
        // The bed with its resident, the three pieces centred by hand.
        static const char* const DASH = " - ";
        const char* bed = text(TEXT_STRUCTURE_NAMES, TYPE_BED);
        const char* resident = peepName(S.unitIndex);
        const int32_t titleWidth = widthOf(bed) + widthOf(DASH) + widthOf(resident);
        const int32_t width = std::max(bar.width, titleWidth);
        frame(width, extra);
        // The three pieces are centred as one: in a box of 200 with 120 of text they start 40 in.
        // All are given the same left edge, as the later ones follow on by themselves.
        const int32_t left = x_ + width / 2 - titleWidth / 2;
        gTextDrawer.drawString(bed, left, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
        gTextDrawer.drawString(DASH, left, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 1, 0);
        gTextDrawer.drawString(resident, left, y_, 0, BOX_TEXT_COLOUR, BOX_FONT, 1, 0);
        drawBar(bar, width, y_ + 20);
        report(HoverBoxKind::Name, S.slot, width, extra, bar);
    } else {
        const char* title = t == TYPE_BED ? text(TEXT_BOX_WORDS, 100) : text(TEXT_STRUCTURE_NAMES, t);
        const int32_t width = std::max(bar.width, widthOf(title));
        frame(width, extra);
        drawTitle(title, width, y_);
        drawBar(bar, width, y_ + 20);
        report(HoverBoxKind::Name, S.slot, width, extra, bar);
    }
    // The box is about the structure, so a peep picked in the same frame is let go.
    v_.pickedPeep = 0;
}

// Call it after frame and report: it places the picture by x_ and y_, and report would wipe the
// icon number stored here.
void HoverBoxStep::drawWorkIcon(int32_t category, int32_t width) {
    plainSprite(SET_HOVER_WORK_ICONS, trainingIndexForWork(category), x_ + width / 2 - 48, y_ - 15);
    v_.shownBox.icon = trainingIndexForWork(category);
}

void HoverBoxStep::jobBox(StructureRecord& S, int32_t t) {
    const Bar bar = linkBar(S);
    const char* title = text(TEXT_STRUCTURE_NAMES, t);
    const int32_t width = std::max(bar.width, widthOf(title));
    // The icon takes 38 pixels, which is why the bar is drawn at y_ + 58 here and at y_ + 20 in
    // the boxes without an icon.
    const int32_t extra = 38 + (bar.width != 0 ? BAR_HEIGHT : 0);
    frame(width, extra);
    report(HoverBoxKind::Job, S.slot, width, extra, bar);
    drawWorkIcon(S.jobCode, width);
    drawTitle(title, width, y_);
    drawBar(bar, width, y_ + 58);
    v_.pickedPeep = 0;
}

void HoverBoxStep::cyberneticsBox(StructureRecord& S, int32_t t) {
    const StructureRecord* m = firstLink(S);
    const StructureRecord& main = m != nullptr ? *m : S;
    // Shows the main structure's condition; the width stays 0 until it is known which of the two
    // layouts is drawn.
    Bar bar{100 - main.damage, 100, 0};
    const char* title = text(TEXT_STRUCTURE_NAMES, t);
    int32_t width = std::max(100, widthOf(title));
    const int32_t first = S.goods[CYBER_FIRST_KIND];
    const int32_t second = S.goods[CYBER_SECOND_KIND];
    // Both goods have to be complete. With one unit of the first and four of the second the box
    // still lists what is missing.
    if (first > 0 && second >= 5) {
        // Everything is in: whether the console's colonist is at work.
        const StructureRecord* console =
            S.linkSlots[1] != 0 && structures_.isReferenceValid(S.linkSlots[1], S.linkSerials[1]) ? structure(S.linkSlots[1]) : nullptr;
        const PeepRecord* worker = console != nullptr ? peep(console->workerIndex) : nullptr;
        const char* line = text(TEXT_BOX_LINES, worker != nullptr && worker->activity == ACTIVITY_CONSOLE ? 38 : 37);
        const int32_t lineWidth = widthOf(line);
        width = std::max(width, lineWidth);
        bar.width = lineWidth;
        frame(width, 34);
        drawTitle(title, width, y_);
        gTextDrawer.drawString(line, x_, y_ + LINE_HEIGHT, width, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
        drawBar(bar, width, y_ + 44);
        report(HoverBoxKind::Cybernetics, S.slot, width, 34, bar);
        return;
    }
    // What is still missing, by count and picture.
    const char* missing = text(TEXT_BOX_LINES, 39);
    const int32_t q = widthOf(missing);
    // The 105 pixels after the text hold two counts, at 6 and 60, each with its picture 17 further
    // on.
    bar.width = q + 105;
    width = std::max(width, bar.width);
    frame(width, 64);
    drawTitle(title, width, y_);
    gTextDrawer.drawString(missing, x_, y_ + 34, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    // With none of the first kind and three of the second delivered, the counts read 1 and 2.
    gTextDrawer.drawNumber(1 - first, x_ + q + 6, y_ + 34, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    plainSprite(SET_RESOURCE_PODS, 2, x_ + q + 23, y_ + 18);
    gTextDrawer.drawNumber(5 - second, x_ + q + 60, y_ + 34, 0, BOX_TEXT_COLOUR, BOX_FONT, 0, 0);
    plainSprite(SET_RESOURCE_PODS, 9, x_ + q + 77, y_ + 18);
    drawBar(bar, width, y_ + 74);
    report(HoverBoxKind::Cybernetics, S.slot, width, 64, bar);
}

// The station under the pointer gives title and icon, with the same categories selectionBoxes
// tests: 18 for part A, 19 for B and 20 for C. The two lists have to agree. Without a station the
// bridge's own name stands alone.
void HoverBoxStep::bridgeBox(const StructureRecord& S) {
    const AnimObject* part = structures_.animObject(v_.pickedAnimObject);
    const int32_t partType = part != nullptr ? part->kind : 0;
    const char* title = text(TEXT_STRUCTURE_NAMES, TYPE_BRIDGE);
    int32_t category = 0;
    switch (partType) {
    case BRIDGE_PART_B:
        title = text(TEXT_BRIDGE_STATIONS, 16);
        category = 19;
        break;
    case BRIDGE_PART_C:
        title = text(TEXT_BRIDGE_STATIONS, 17);
        category = 20;
        break;
    case BRIDGE_PART_A:
        title = text(TEXT_BRIDGE_STATIONS, 15);
        category = 18;
        break;
    case BRIDGE_PART_CASH: title = text(TEXT_STRUCTURE_NAMES, TYPE_CASH_MACHINE); break;
    default: break;
    }
    const int32_t width = widthOf(title);
    const int32_t extra = category != 0 ? 38 : 0;
    frame(width, extra);
    report(HoverBoxKind::Bridge, S.slot, width, extra);
    if (category != 0) drawWorkIcon(category, width);
    drawTitle(title, width, y_);
    v_.pickedPeep = 0;
}

// ---- The description box -------------------------------------------------------------

// The text number of what the description shows; 0 for nothing.
int32_t tipTextOf(int32_t vegIndex) {
    // The value -1 marks ground without a plant or item record, so it must be caught before the
    // lookups below.
    if (vegIndex == -1) return MARKED_GROUND_TIP;
    if (vegIndex >= GROUND_ITEM_INDEX_BASE) {
        const int32_t item = vegIndex - GROUND_ITEM_INDEX_BASE;
        // A number past the last slot, or a slot whose kind has no row, has no text. Plants must
        // also be live, so new and dying ones stay silent.
        if (item >= GROUND_ITEM_SLOTS) return 0;
        const GroundItemKindRow* row = groundItemKindRow(gVegetationManager.groundItems[item].kind);
        return row != nullptr ? row->tooltip : 0;
    }
    const VegRecord* r = gVegetationManager.recordInSlot(vegIndex);
    if (r == nullptr || r->state != OBJECT_LIVE) return 0;
    const VegKindDef* def = VegetationManager::defOfKind(r->kind);
    return def != nullptr ? def->tooltip : 0;
}

// Runs the description through four stages by elapsed time: a wait of 500 ms, the frame growing,
// the shade filling and the text typing out. The start time in the view drives it all, and setting
// that to 0 begins the sequence again.
void HoverBoxStep::descriptionStep() {
    const MouseInput& mouse = gMouseInput;
    const bool still = mouse.x == v_.tipMouseX && mouse.y == v_.tipMouseY;
    // The box stays half a second after the plant left the pick while the
    // mouse stands still; that time runs from the last frame the pick
    // itself found it, so a resting mouse does not keep it up for ever.
    const bool picked = v_.pickedVegetation != 0;
    if (!picked) {
        if (v_.tipStartTime != 0 && v_.tipObject != 0 && still) {
            if (now_ - v_.tipLastTime <= TIP_DELAY_MS) v_.pickedVegetation = v_.tipObject;
            else v_.tipStartTime = 0;
        } else {
            v_.tipObject = 0;
            v_.tipStartTime = 0;
        }
    }
    if (v_.pickedVegetation == 0) return;
    const int32_t n = tipTextOf(v_.pickedVegetation);
    // Things without a text are dropped from the pick as well, so nothing further is done about
    // them in this step.
    if (n == 0) {
        v_.tipObject = 0;
        v_.pickedVegetation = 0;
        return;
    }
    v_.tipObject = v_.pickedVegetation;
    if (picked) v_.tipLastTime = now_;
    v_.tipMouseX = mouse.x;
    v_.tipMouseY = mouse.y;
    // Set just when no reveal is running, so going straight from one plant to another keeps the
    // elapsed time and the wait is not served twice.
    if (v_.tipStartTime == 0) v_.tipStartTime = now_;
    if (now_ - v_.tipStartTime <= TIP_DELAY_MS) return;

    // Milliseconds since the wait ended; the frame and the shade advance one pixel for each.
    const int32_t a = static_cast<int32_t>(now_ - v_.tipStartTime - TIP_DELAY_MS);
    const char* title = text(TEXT_TIPS, n);
    const char* body = text(TEXT_TIPS, n + 1);
    FontRecord* titleFont = gTextDrawer.font(TIP_TITLE_FONT);
    FontRecord* bodyFont = gTextDrawer.font(BOX_FONT);
    // Both texts are measured before drawing, because their joint height decides the box's place
    // and the length of the frame and shade stages. Text n is the title and n + 1 the body.
    const int32_t hA = gTextDrawer.layoutWrappedText(titleFont, title, 0, 0, TIP_WIDTH, BOX_TEXT_COLOUR, 0, WRAP_HEIGHT);
    const int32_t hB = gTextDrawer.layoutWrappedText(bodyFont, body, 0, 0, TIP_WIDTH, BOX_TEXT_COLOUR, 0, WRAP_HEIGHT);
    const int32_t H = hA + hB;
    int32_t x = mouse.x + BOX_OFFSET;
    // The clamp works in display coordinates, so the screen origin is added afterwards. On a
    // display 1920 wide with the mouse at 1800, 1833 + 200 is too far and x becomes 1719.
    if (x + TIP_WIDTH >= gDisplay.modeWidth) x = gDisplay.modeWidth - 201;
    int32_t y = mouse.y + BOX_OFFSET;
    if (y + H >= gDisplay.modeHeight) y = gDisplay.modeHeight - H - 1;
    x += v_.screenOriginX;
    y += v_.screenOriginY;
    x_ = x;
    y_ = y;
    report(HoverBoxKind::Description, v_.tipObject, TIP_WIDTH, H);
    HoverBoxShown& shown = v_.shownBox;

    // With a text height of 60 the sides grow for 65 ms, the shade then fills for another 60, and
    // typing starts after that.
    if (a < H + 5) {
        // The frame grows down from its top edge.
        gDraw2D.drawLine(x - 5, y - 5, x + 205, y - 5, COLOUR_PANEL_BLUE);
        gDraw2D.drawLine(x - 5, y - 5, x - 5, y + a - 5, COLOUR_PANEL_BLUE);
        gDraw2D.drawLine(x + 205, y - 5, x + 205, y + a - 5, COLOUR_PANEL_BLUE);
        // Cleared in the frame stage so that the typing of this reveal is timed from its own shade
        // and not from an earlier one.
        v_.tipShadeDoneAt = 0;
        shown.tipPhase = TipPhase::Frame;
        return;
    }
    gDraw2D.drawRectOutline(x - 5, y - 5, x + 205, y + H, COLOUR_PANEL_BLUE);
    const int32_t u = a - 5 - H;
    int32_t s = u;
    if (u >= H) {
        s = H;
        // Frames do not fall on exact milliseconds, so the first moment with a full shade is kept
        // and the typing counts from there, beginning with no characters.
        if (v_.tipShadeDoneAt == 0) v_.tipShadeDoneAt = u;
    }
    gDraw2D.shadeBox(x - 4, y - 4, x + 204, y + s - 1, BOX_SHADE_LEVEL);
    if (s < H) {
        shown.tipPhase = TipPhase::Shade;
        return;
    }

    // The text types out into copies: the table's strings stay whole.
    const size_t k = static_cast<size_t>(std::max(0, (u - v_.tipShadeDoneAt) / TIP_MS_PER_CHARACTER));
    std::string shownTitle = title;
    std::string shownBody = body;
    // The body waits for the title: with a title of 10 characters and k at 25, the title stands
    // whole with 15 characters of the body; at 7 there are 7 of the title and no body.
    if (shownTitle.size() > k) {
        shownTitle.resize(k);
        shownBody.clear();
    } else if (shownBody.size() > k - shownTitle.size()) {
        shownBody.resize(k - shownTitle.size());
    }
    gTextDrawer.drawWrappedTextInFont(shownTitle.c_str(), x, y + 2, TIP_WIDTH, BOX_TEXT_COLOUR, TIP_TITLE_FONT, 0);
    gTextDrawer.drawWrappedTextInFont(shownBody.c_str(), x, y + hA + 2, TIP_WIDTH, BOX_TEXT_COLOUR, BOX_FONT, 0);
    shown.tipPhase = TipPhase::Type;
    // Stored after report, which would reset it; it counts the characters shown so far.
    shown.number = static_cast<int32_t>(shownTitle.size() + shownBody.size());
}

}  // namespace

// The step object lives for this one call, so nothing is carried to the next draw except through
// the view.
void MapView::drawHoverBoxes() { HoverBoxStep(*this).run(); }

// Full price until 400 ticks of age, then a straight fall to a quarter over 8400 ticks, and a
// quarter from there on; corridor pieces give nothing back. At price 1000 and age 4600, a is 4200
// and the share is 5250 of 8400, which pays 625.
int32_t MapView::structureRefund(int32_t type, int32_t price, int32_t age) {
    constexpr int32_t CORRIDOR_PIECE = 93;
    constexpr int32_t FULL_PRICE_AGE = 400;
    constexpr int32_t FALL_TICKS = 8400;
    if (type == CORRIDOR_PIECE) return 0;
    if (age < FULL_PRICE_AGE) return price;
    const int32_t a = age - FULL_PRICE_AGE;
    if (a >= FALL_TICKS) return price / 4;
    // The product is taken in 64 bits, since a high price times up to 8400 could overflow 32, and
    // the division comes last to keep the rounding small.
    return static_cast<int32_t>((static_cast<int64_t>(FALL_TICKS - 3 * a / 4) * price) / FALL_TICKS);
}
