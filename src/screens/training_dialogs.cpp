/*
 * Draws the training list, course list, current course and lodging dialogs and the trade page, and
 * turns training and course choices into chores. The two lists share gTrainingList along with
 * their rows, scroll bar and buttons; code that must tell them apart asks which dialog the main
 * window shows. A row click stores the selection, and button 84 checks it against the colonist's
 * level, and for training also the places and credits, before issuing orders. The colonist is
 * looked up again by slot and serial at each use, so one that dies or is replaced closes the
 * dialog or disables its actions.
 */
#include "screens/training_dialogs.h"

#include <array>
#include <cstdio>

#include "app/input.h"
#include "audio/speech_manager.h"
#include "content/cast_names.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "screens/bridge_screen.h"
#include "screens/colonist_panels.h"
#include "screens/interface_clicks.h"
#include "screens/peep_setting.h"
#include "screens/menu_draw.h"
#include "screens/training_list.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t GREY = 0xA0A0A0;
constexpr uint32_t HOVERED = 0x6CE6B1;
// A colonist at this level can take no more of that training: its row is grey and the order is
// refused.
constexpr int32_t TOP_LEVEL = 5;
constexpr int32_t CATEGORY_TRAINING = 10;
constexpr int32_t CATEGORY_COURSE = 22;
constexpr uint32_t OP_CLEAR_COURSE = 10;
constexpr uint32_t OP_RESET_ORDERS = 11;
constexpr uint32_t OP_TRAINING_ORDER = 12;
constexpr uint32_t OP_BOOK_TRAINING_PLACE = 19;
constexpr int32_t FIRST_CODE = 138;
// Place of the first row inside the dialog. Row r starts at 74 + 24 * r, so row 3 is at 146.
constexpr int32_t ROW_X = 16;
constexpr int32_t ROW_Y = 74;
constexpr int32_t ROW_W = 408;
constexpr int32_t ROW_H = 24;

// The picked colonist while it keeps its serial and is not dying.
PeepRecord* pickedColonist() {
    PeepManager& m = gPeepManager;
    PeepRecord* p = m.peepInSlot(m.selectedPeep);
    // Slot 0 means nobody is selected. A different serial means the slot now belongs to another
    // colonist.
    if (m.selectedPeep == 0 || p == nullptr || p->serial != m.selectedPeepSerial || p->dying != 0 || p->dead != 0)
        return nullptr;
    return p;
}

int32_t shownDialog() { return gMainDialogWindow.shownId; }

bool inTrainingDialog() { return shownDialog() == DIALOG_TRAINING; }

// Returns 0 when nothing usable is selected. The row is checked against the array size as well as
// the count, so a count beyond the array cannot cause a read past codes.
int32_t selectedCode() {
    const TrainingList& t = gTrainingList;
    if (t.selectedRow < 0 || t.selectedRow >= t.count || t.selectedRow >= TRAINING_LIST_CODES) return 0;
    return t.codes[t.selectedRow];
}

// Fills the shared argument buffer and issues the chore straight away; all six values must be in
// place first. The slot travels with its serial, so the order names this colonist and not just a
// slot.
void issueOrder(int32_t category, const PeepRecord& p, int32_t structure, int32_t code) {
    uint32_t* args = gMultiplayerManager.choreArgs;
    args[0] = 0;
    args[1] = static_cast<uint32_t>(category);
    args[2] = static_cast<uint32_t>(structure);
    args[3] = static_cast<uint32_t>(p.slot);
    args[4] = static_cast<uint32_t>(code);
    args[5] = p.serial;
    gMultiplayerManager.issueChore(CHORE_ORDER_PEEP);
}

// Closes on a right press as well as on a lost colonist. Callers must return when it is true; when
// it is false, pickedColonist is known to be non-null.
bool closedWithoutColonist() {
    if (pickedColonist() != nullptr && gMouseInput.rightPressed == 0) return false;
    gMouseInput.consumeClicks();
    gMainDialogWindow.close();
    return true;
}

// Draws only what surrounds the rows; the rows themselves are controls drawn by drawTrainingRow.
// The training flag adds the line about places left, which courses do not have.
void drawListDialog(int32_t x, int32_t y, int32_t w, int32_t section, int32_t string, bool training) {
    if (closedWithoutColonist()) return;
    gDraw2D.drawPanelFrameDefault(11, x, y, w, gMainDialogWindow.shown.h);
    gTextDrawer.drawTableString(section, string, x, y + 15, w, WHITE, 15, 0);
    TrainingList& t = gTrainingList;
    if (training) {
        const int32_t left = gMissionManager.trainingPlacesLeft;
        if (left > 0) {
            gTextDrawer.drawNumber(left, x + 25, y + 428, 0, WHITE, 18, 0, 0);
            // One place left has its own string, 142; larger numbers use 141.
            gTextDrawer.drawTableString(248, left == 1 ? 142 : 141, x + 60, y + 428, 0, WHITE, 18, 0);
        } else {
            gTextDrawer.drawTableStringWrapped(248, 140, x + 25, y + 428, w - 50, WHITE, 18, 0);
            // Drops the selection while no place is left, so selectedCode returns 0 and the order
            // button turns grey.
            t.selectedRow = -1;
        }
    }
    // Cleared on each draw; drawTrainingRow sets it again if the pointer is on a row that can be
    // chosen.
    t.highlightedRow = -1;
    // The selection is passed relative to the top visible row: entry 7 with firstRow 5 is row 2. A
    // selected entry scrolled out of view gives a number outside the visible rows.
    gDraw2D.drawListFrame(x + ROW_X, y + 62, ROW_W, TRAINING_ROWS_VISIBLE, t.selectedRow - t.firstRow, -1);
}

LayoutControl button(int32_t id, int32_t x, int32_t y, int32_t w, ControlHandler handler, ControlDraw draw) {
    return drawnControl(KIND_BUTTON, x, y, w, 27, id, handler, draw);
}

// Two buttons, the scroll bar, two arrows and the end mark take six of the 20 places, which leaves
// room for at most 14 visible rows. Raising TRAINING_ROWS_VISIBLE past that needs larger arrays.
std::array<LayoutControl, 20> gTrainingControls;
std::array<LayoutControl, 20> gCourseControls;
std::array<LayoutControl, 3> gCurrentCourseControls;
std::array<LayoutControl, 4> gLodgingControls;
ScreenLayout gTrainingLayout;
ScreenLayout gCourseLayout;
ScreenLayout gCurrentCourseLayout;
ScreenLayout gLodgingLayout;

// Every operation reports the range. Operation 1 also reads the current top row, operation 7 wants
// the range alone, and the rest write the value back, held between 0 and the last top row.
void trainingScrollHandler(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    TrainingList& t = gTrainingList;
    *minValue = 0;
    *maxValue = lastTrainingListRow();
    if (op == 1 || op == 7) {
        if (op == 1) *value = t.firstRow;
        return;
    }
    t.firstRow = *value < 0 ? 0 : (*value > *maxValue ? *maxValue : *value);
}

// Builds the same controls for both lists; only the height of the buttons differs. The array must
// outlive the call, so it is passed in from file scope.
void buildListControls(std::array<LayoutControl, 20>& c, ScreenLayout& layout, int32_t buttonY) {
    int32_t n = 0;
    c[n++] = button(84, 326, buttonY, 112, handleTrainingButtons, drawTrainingButton);
    c[n++] = button(85, 24, buttonY, 112, handleTrainingButtons, drawTrainingButton);
    LayoutControl bar;
    bar.op = KIND_VERTICAL_SCROLL_BAR;
    // The bar fills the space between the arrows: it starts just below the upper one and ends at
    // 86 + 312 = 398, where the lower one begins.
    bar.x = 424;
    bar.y = 86;
    bar.w = 27;
    bar.h = 312;
    bar.valueHandler = trainingScrollHandler;
    bar.valueDraw = drawTrainingScrollBar;
    bar.code = 12;
    bar.style = STYLE_VALUE;
    c[n++] = bar;
    c[n++] = drawnControl(KIND_BUTTON, 424, 58, 27, 27, -1, scrollTrainingList, nullptr);
    c[n++] = drawnControl(KIND_BUTTON, 424, 398, 27, 27, -2, scrollTrainingList, nullptr);
    // A row's id is its place on the screen, not its entry in the list. The row functions add
    // firstRow, so the controls need no rebuilding when the list scrolls.
    for (int32_t r = 0; r < TRAINING_ROWS_VISIBLE; ++r)
        c[n++] = drawnControl(KIND_BUTTON, ROW_X, ROW_Y + ROW_H * r, ROW_W, ROW_H, r, selectTrainingRow, drawTrainingRow);
    // The empty control ends the list, since build gets no count.
    c[n] = LayoutControl{};
    layout.build(c.data());
}

}  // namespace

// The largest firstRow that still fills the view. With four entries more than fit it is 4; a list
// that fits gives 0, so it cannot scroll.
int32_t lastTrainingListRow() {
    const int32_t last = gTrainingList.count - TRAINING_ROWS_VISIBLE;
    return last < 0 ? 0 : last;
}

void drawTrainingDialog(int32_t x, int32_t y, int32_t w, int32_t) { drawListDialog(x, y, w, 247, 11, true); }

void drawCourseDialog(int32_t x, int32_t y, int32_t w, int32_t) { drawListDialog(x, y, w, 249, 50, false); }

void drawTrainingRow(int32_t row) {
    TrainingList& t = gTrainingList;
    const int32_t entry = t.firstRow + row;
    const PeepRecord* p = pickedColonist();
    // A list shorter than the view leaves its last rows blank.
    if (entry < 0 || entry >= t.count || entry >= TRAINING_LIST_CODES || p == nullptr) return;
    const int32_t code = t.codes[entry];
    const int32_t level = p->getTrainingLevel(code);
    const bool training = inTrainingDialog();
    const CurrentControl& c = gCurrentControl;
    uint32_t colour = WHITE;
    // Grey rows ignore the pointer and are not highlighted. They can still be selected, but
    // trainingOrderEnabled then refuses the order.
    if (level >= TOP_LEVEL || (training && gMissionManager.trainingPlacesLeft <= 0)) {
        colour = GREY;
    } else if ((c.state & 1) != 0) {
        colour = HOVERED;
        t.highlightedRow = entry;
    }
    // Training names start at string 1 for code 138, hence the offset of 137.
    gTextDrawer.drawTableString(242, code - 137, c.x + 20, c.y + 6, 0, colour, 18, 0);
    gTextDrawer.drawNumber(level, c.x + 200, c.y + 6, 0, colour, 18, 0, 0);
    if (!training) return;
    // In spite of the method's name, the number is a price: trainingOrderEnabled compares it with
    // the owner's credits. The returned end position puts the unit string right after the digits.
    const int32_t end = gTextDrawer.drawNumber(p->getTrainingTime(code), c.x + 250, c.y + 6, 0, colour, 18, 0, 0);
    gTextDrawer.drawTableString(248, 46, end, c.y + 6, 0, colour, 18, 0);
}

// Checks only that the entry exists. Whether it may be ordered is decided later, because places
// and credits can change after the click.
void selectTrainingRow(int32_t row) {
    TrainingList& t = gTrainingList;
    const int32_t entry = t.firstRow + row;
    if (entry < 0 || entry >= t.count) return;
    t.selectedRow = entry;
    gMouseInput.consumeClicks();
}

// Id -1 is the upper arrow and -2 the lower. The limits are applied after the step too, which
// brings firstRow back if the list has become shorter.
void scrollTrainingList(int32_t id) {
    TrainingList& t = gTrainingList;
    const int32_t last = lastTrainingListRow();
    if (id == -1 && t.firstRow > 0) --t.firstRow;
    if (id == -2 && t.firstRow < last) ++t.firstRow;
    if (t.firstRow > last) t.firstRow = last;
    if (t.firstRow < 0) t.firstRow = 0;
}

void drawTrainingScrollBar(int32_t, int32_t thumbOffset, int32_t, int32_t thumbLength, int32_t) {
    const CurrentControl& c = gCurrentControl;
    gDraw2D.fillRect(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, 0x2104);
    // Right and bottom edges are inclusive, hence the subtractions. The thumb keeps 2 pixels free
    // on each side: in a bar 27 wide it covers offsets 2 to 24.
    gDraw2D.fillRect(c.x + 2, c.y + thumbOffset, c.x + c.width - 3, c.y + thumbOffset + thumbLength - 1, 0x8410);
}

// The one test behind both the look of the order button and the order itself. A course needs a
// living colonist, a selection and a level below the top; training also needs a free place and
// enough credits, where a price equal to the credits is accepted.
bool trainingOrderEnabled(int32_t dialog) {
    const PeepRecord* p = pickedColonist();
    const int32_t code = selectedCode();
    if (p == nullptr || code == 0) return false;
    const bool training = dialog == DIALOG_TRAINING;
    if (training && gMissionManager.trainingPlacesLeft <= 0) return false;
    if (p->getTrainingLevel(code) >= TOP_LEVEL) return false;
    if (!training) return true;
    const PlayerRecord* owner = gGameSession.player(p->owner);
    return owner != nullptr && p->getTrainingTime(code) <= owner->credits;
}

void drawTrainingButton(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    // Only the order button can be grey; the close button works at any time. The id is also the
    // number of the caption string in section 248.
    const bool enabled = id != 84 || trainingOrderEnabled(shownDialog());
    gDraw2D.drawPanelFrameDefault(enabled && (c.state & 1) != 0 ? 2 : 1, c.x, c.y, c.width, c.height);
    gTextDrawer.drawTableString(248, id, c.x, c.y + 6, c.width, enabled ? WHITE : GREY, 19, 0);
}

// Button 85 closes and 84 orders. The order is checked again here because the state may have
// changed since the button was drawn.
void handleTrainingButtons(int32_t id) {
    gMouseInput.consumeClicks();
    if (id == 85) {
        gMainDialogWindow.close();
        return;
    }
    if (id != 84) return;
    const int32_t dialog = shownDialog();
    const bool training = dialog == DIALOG_TRAINING;
    PeepRecord* p = pickedColonist();
    const int32_t code = selectedCode();
    // Finds the case where money is the only obstacle, since trainingOrderEnabled gives no reason
    // for refusing. The player hears why, and the dialog stays open for another choice.
    if (training && p != nullptr && code != 0 && gMissionManager.trainingPlacesLeft > 0 &&
        p->getTrainingLevel(code) < TOP_LEVEL) {
        const PlayerRecord* owner = gGameSession.player(p->owner);
        if (owner == nullptr || p->getTrainingTime(code) > owner->credits) {
            gSpeechManager.queuePhrase(PHRASE_TOO_LITTLE_MONEY);
            return;
        }
    }
    // Passing this test also proves that the colonist is not null, which the calls below rely on.
    if (!trainingOrderEnabled(dialog)) return;
    const TrainingList& t = gTrainingList;
    // The reset goes out before the new order, so that it applies to earlier orders and not to
    // this one.
    issuePeepSetting(OP_RESET_ORDERS, *p);
    issueOrder(training ? CATEGORY_TRAINING : CATEGORY_COURSE, *p, t.structure, code);
    if (training) {
        // The place is booked and the order marked where the order runs, at
        // its tick on every machine, never at the click.
        issuePeepSetting(OP_TRAINING_ORDER, *p);
        issuePeepSetting(OP_BOOK_TRAINING_PLACE, *p);
    }
    gMainDialogWindow.close();
}

// Uses the colonist without a null test, which holds only because closedWithoutColonist has
// returned false just before.
void drawCurrentCourseDialog(int32_t x, int32_t y, int32_t w, int32_t) {
    if (closedWithoutColonist()) return;
    const PeepRecord* p = pickedColonist();
    gDraw2D.drawPanelFrameDefault(11, x, y, w, gMainDialogWindow.shown.h);
    gTextDrawer.drawTableString(249, 50, x, y + 15, w, WHITE, 15, 0);
    // Code 0 means no course is under way; the frame and title are then all that is drawn.
    if (p->trainingCode == 0) return;
    gTextDrawer.drawTableString(242, p->trainingCode - 137, x, y + 70, w, WHITE, 18, 0);
    gTextDrawer.drawTableString(248, 89, x, y + 100, w, WHITE, 18, 0);
    gTextDrawer.drawTableString(242, p->trainingCode - 137, x, y + 130, w, WHITE, 18, 0);
}

// The colonist may vanish between drawing and click, so a missing one just closes the dialog.
// Button 87 goes on with the present course, 88 gives it up for another.
void handleCurrentCourseButtons(int32_t id) {
    gMouseInput.consumeClicks();
    PeepRecord* p = pickedColonist();
    if (p == nullptr) {
        gMainDialogWindow.close();
        return;
    }
    if (id == 87) {
        // Sends the colonist back with its present course code. Unlike a new choice in
        // handleTrainingButtons, this issues no reset first.
        issueOrder(CATEGORY_COURSE, *p, gTrainingList.structure, p->trainingCode);
        gMainDialogWindow.close();
    } else if (id == 88) {
        gSpeechManager.queuePhrase(PHRASE_OTHER_COURSE);
        issuePeepSetting(OP_CLEAR_COURSE, *p);
        // Opens the course list in the same window instead of closing it, so the player can choose
        // at once.
        gMainDialogWindow.open(DIALOG_COURSES);
    }
}

// The id doubles as the caption's string number in section 248, so renumbering a button changes
// its text.
void drawCourseButton(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    gDraw2D.drawPanelFrameDefault((c.state & 1) != 0 ? 2 : 1, c.x, c.y, c.width, c.height);
    gTextDrawer.drawTableString(248, id, c.x, c.y + 6, c.width, WHITE, 19, 0);
}

// Shows who lives in the structure held in gAssignmentDialog. The structure is checked by serial
// and so is its resident; if either is gone, the lodging is shown as having no resident.
void drawLodgingDialog(int32_t x, int32_t y, int32_t w, int32_t) {
    if (closedWithoutColonist()) return;
    gDraw2D.drawPanelFrameDefault(11, x, y, w, gMainDialogWindow.shown.h);
    gTextDrawer.drawTableString(249, 42, x, y + 15, w, WHITE, 15, 0);
    const AssignmentDialogWords& d = gAssignmentDialog;
    const StructureRecord* s =
        gStructureManager.isLiveReference(d.structure, d.serial) ? gStructureManager.structureAt(d.structure) : nullptr;
    const PeepRecord* resident = s != nullptr ? gPeepManager.peepInSlot(s->unitIndex) : nullptr;
    // A non-null resident implies that s is non-null, so the order of the tests matters. Unit 0
    // means nobody, and a different serial means the slot has passed to someone else.
    if (resident != nullptr && s->unitIndex != 0 && resident->serial == s->unitSerial) {
        gTextDrawer.drawTableString(248, 96, x, y + 70, w, WHITE, 18, 0);
        const char* name = castName(resident->castId());
        gTextDrawer.drawString(name != nullptr ? name : "", x, y + 100, w, WHITE, 18, 0, 0);
    } else {
        gTextDrawer.drawTableString(248, 95, x, y + 85, w, WHITE, 18, 0);
    }
}

// Button 97 is left undrawn unless the colonist has an assigned structure that still exists; the
// other two are drawn in any case.
void drawLodgingButton(int32_t id) {
    if (id == 97) {
        const PeepRecord* p = pickedColonist();
        if (p == nullptr || p->assignedStructure == 0 ||
            gStructureManager.structureAt(p->assignedStructure) == nullptr)
            return;
    }
    drawCourseButton(id);
}

// The inner frame reaches from (198, 326) to the lower right corner of the page, so the page must
// be larger than that in both directions.
void drawTradePage(int32_t x, int32_t y, int32_t w, int32_t h) {
    gDraw2D.drawPanelFrameDefault(11, x, y, w, h);
    gDraw2D.drawPanelFrameDefault(11, x + 198, y + 326, w - 198, h - 326);
    gTextDrawer.drawTableString(248, 45, x, y + 15, w, WHITE, 15, 0);
    const TradeSelection& t = gBridgeScreen.trade;
    const int32_t player = gMultiplayerManager.localPlayer;
    const PlayerRecord* p = gGameSession.player(player);
    // A negative kind means no goods are selected; the frames and title are still drawn.
    if (t.kind < 0 || p == nullptr) return;
    gTextDrawer.drawTableString(246, t.kind, x + 198, y + 341, 0, WHITE, 18, 0);
    // Each kind has three sprites and the first is used: kind 5 gives sprite 13.
    drawSpriteEntry(872, 3 * t.kind - 2, x + 198, y + 361);
    const int32_t held = gStructureManager.countWarehouseStock(player, t.kind);
    int32_t k = -1;
    // The lookup returns a warehouse and writes the slot index to k. Starting k at -1 makes a
    // failed search count as 0 units. This is the amount in one slot, while held is the player's
    // stock of the kind.
    const StructureRecord* s = gStructureManager.structureAt(gStructureManager.findWarehouseSlotOfKind(player, t.kind, &k));
    const int32_t inSlot = s != nullptr && k >= 0 && k < WAREHOUSE_SLOTS ? s->slotCount[k] : 0;
    // The first 14 kinds use the player's own prices, read as signed 16-bit values; the others use
    // the fixed table. The 64-bit type keeps the products below from overflowing.
    const int64_t sell = t.kind < 14 ? static_cast<int16_t>(p->goodsPrices[t.kind].sell) : goodsKindRow(t.kind).sellPrice;
    const int64_t buy = t.kind < 14 ? static_cast<int16_t>(p->goodsPrices[t.kind].buy) : goodsKindRow(t.kind).buyPrice;
    char line[64];
    if (t.canSell != 0) {
        // Goods are sold by the slot: the line shows the total stock with the slot's amount in
        // brackets, and the sum is for that slot. At a price of 25 with 40 in the slot it reads
        // 1000.
        std::snprintf(line, sizeof line, "%d (%d)", held, inSlot);
        gTextDrawer.drawString(line, x + 390, y + 411, 80, WHITE, 19, 0, 0);
        std::snprintf(line, sizeof line, "%lld %s", static_cast<long long>(sell * inSlot), gTextDrawer.getString(248, 46));
        gTextDrawer.drawString(line, x + 390, y + 441, 80, WHITE, 19, 0, 0);
    }
    if (t.canBuy != 0) {
        // Goods are bought by the load, so the sum is for a full load: a price of 30 and 50 units
        // give 1500. Here the stock is the number in brackets.
        const int32_t load = goodsKindRow(t.kind).unitsPerLoad;
        std::snprintf(line, sizeof line, "%d (%d)", load, held);
        gTextDrawer.drawString(line, x + 550, y + 411, 80, WHITE, 19, 0, 0);
        std::snprintf(line, sizeof line, "%lld %s", static_cast<long long>(buy * load), gTextDrawer.getString(248, 46));
        gTextDrawer.drawString(line, x + 550, y + 441, 80, WHITE, 19, 0, 0);
    }
}

ScreenLayout* trainingDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        // The buttons sit 33 pixels lower than in the course dialog, which leaves room for the
        // text about places left at 428.
        buildListControls(gTrainingControls, gTrainingLayout, 481);
    }
    return &gTrainingLayout;
}

ScreenLayout* courseDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        buildListControls(gCourseControls, gCourseLayout, 448);
    }
    return &gCourseLayout;
}

// Ids 87 and 88 are both the cases of handleCurrentCourseButtons and the numbers of the captions.
ScreenLayout* currentCourseLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        gCurrentCourseControls = {button(87, 81, 170, 300, handleCurrentCourseButtons, drawCourseButton),
                                  button(88, 81, 210, 300, handleCurrentCourseButtons, drawCourseButton),
                                  LayoutControl{}};
        gCurrentCourseLayout.build(gCurrentCourseControls.data());
    }
    return &gCurrentCourseLayout;
}

// Drawing is done here, but clicks go to handleAssignmentDialogButton, so ids 97, 98 and 23 must
// suit that handler as well as the caption strings.
ScreenLayout* lodgingLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        gLodgingControls = {button(97, 81, 140, 300, handleAssignmentDialogButton, drawLodgingButton),
                            button(98, 81, 180, 300, handleAssignmentDialogButton, drawLodgingButton),
                            button(23, 81, 220, 300, handleAssignmentDialogButton, drawLodgingButton), LayoutControl{}};
        gLodgingLayout.build(gLodgingControls.data());
    }
    return &gLodgingLayout;
}
