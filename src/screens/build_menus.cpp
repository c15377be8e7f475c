/*
 * Lets the player pick something to build and turns the choice into a placing mode. openBuildMenu
 * filters a category list into gBuildMenu and opens the dialog size that fits; the entry controls
 * then look their row up there to draw themselves and to answer clicks. An entry either starts its
 * item's mode at once or opens an option dialog, whose selections wait in gOptionChoices until the
 * build button copies them to gInGameInterface. That copy has to come before the mode starts.
 * Hovering runs the other way: entry draws leave the hovered row in gBuildMenu, and drawBuildMenu
 * shows its details and clears it.
 */
#include "screens/build_menus.h"

#include <array>
#include <iterator>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/speech_manager.h"
#include "content/corridor_layouts.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "screens/build_menu_table.h"
#include "screens/in_game_interface.h"
#include "screens/in_game_screens.h"
#include "screens/menu_draw.h"
#include "session/mission_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"

BuildMenuState gBuildMenu;
// One instance serves all four option dialogs, because openOptionDialog resets it to the defaults
// each time one opens.
OptionDialogChoices gOptionChoices;

namespace {

constexpr int32_t TITLE_SECTION = 241;
constexpr int32_t NAME_SECTION = 249;
constexpr int32_t DESCRIPTION_SECTION = 230;
constexpr int32_t LABEL_SECTION = 248;
constexpr int32_t PRICE_LABEL = 1;
constexpr int32_t SET_BUILD_MENU = 606;
constexpr int32_t SET_BUILD_ICONS = 623;
// Indexed by a corridor piece's kind, 0-2; drawCorridorPieces rejects other kinds before it
// indexes.
constexpr int32_t SET_CORRIDOR_PIECES[3] = {756, 757, 758};
constexpr int32_t SET_OPTION_PICTURE = 904;
constexpr int32_t SET_PLANT_CHOICES = 604;
constexpr int32_t SET_STATUE_CHOICES = 862;
constexpr int32_t SET_ZOO_FRAME = 871;
constexpr int32_t SET_ZOO_PICTURES[4] = {527, 516, 517, 528};
constexpr int32_t MENU_BACKGROUND_LEVEL = 8;
constexpr int32_t TRANSLUCENT_SQUAD_ITEM = 24;
// The limit counts the local player's living troopers and applies to the three squad items 424-426
// together, not to each one.
constexpr int32_t SQUAD_MOST = 12;
constexpr int32_t ITEM_SQUAD_FIRST = 424;
constexpr int32_t ITEM_SQUAD_LAST = 426;
// Items 445 and 533 are handled before the structure definition check in onBuildMenuEntry, so they
// start their mode without one.
constexpr int32_t ITEM_UNGATED_A = 445;
constexpr int32_t ITEM_UNGATED_B = 533;
constexpr int32_t TITLE_FONT = 17;
constexpr int32_t NAME_FONT = 18;
constexpr int32_t DESCRIPTION_FONT = 19;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t NAME_COLOUR = 0x6CE6B1;
constexpr int32_t FRAME_TITLED = 11;
constexpr int32_t MENU_X = 70;

// 32-bit lists: title section and string, the types, -1.
constexpr int32_t LIST_1[] = {241, 1, 97, 123, 124, 125, 93, 98, 6, 5, 7, 4, 11, 40, 13, 126, 146, -1};
constexpr int32_t LIST_2[] = {241, 29, 52, 53, 59, 55, 148, 50, 51, 119, -1};
// This list holds fifteen types, exactly BUILD_MENU_ENTRIES. With all of them allowed, a sixteenth
// would be dropped by openBuildMenu.
constexpr int32_t LIST_3[] = {241, 36, 2, 118, 18, 104, 15, 16, 17, 27, 30, 33, 34, 26, 32, 31, 28, -1};
constexpr int32_t LIST_4[] = {241, 12, 44, 46, 47, 48, -1};
constexpr int32_t LIST_6[] = {241, 50, 83, 84, 81, 82, 76, 75, 77, 79, 116, 78, 86, 87, 120, 80, -1};
constexpr int32_t LIST_9[] = {241, 19, 60, 61, 63, 105, 145, 64, 65, 62, 66, 54, 147, 149, 151, -1};
constexpr int32_t LIST_10[] = {241, 64, 117, 67, 68, 69, 74, 72, 70, 73, 115, 150, -1};
constexpr int32_t LIST_12[] = {241, 117, 42, 43, 127, 128, 129, -1};

// Offsets from the dialog's top left corner: the close button's go into the layout, the two text
// heights are used by drawBuildMenu.
struct MenuGeometry {
    int32_t dialog;
    int32_t imageNumber;
    int32_t nameY;
    int32_t descriptionY;
    int32_t closeX;
    int32_t closeY;
};
// Ordered small, medium, large. menuLayout indexes this table by position while geometryOf
// searches it by dialog number, so the order has to match the layout functions at the end.
constexpr MenuGeometry MENU_GEOMETRY[3] = {
    {BUILD_MENU_SMALL, 1, 169, 199, 472, 216},
    {BUILD_MENU_MEDIUM, 2, 252, 283, 473, 299},
    {BUILD_MENU_LARGE, 3, 347, 376, 473, 392},
};

const MenuGeometry* geometryOf(int32_t dialog) {
    for (const MenuGeometry& g : MENU_GEOMETRY)
        if (g.dialog == dialog) return &g;
    return nullptr;
}

// Tests for exactly 1; a tutorial running with another non-zero value does not block anything
// here.
bool tutorialAtOne() { return gGameMode.tutorialRunning == 1; }

int32_t localSquadCount() {
    int32_t n = 0;
    for (uint32_t slot : gPeepManager.trooperList) {
        const PeepRecord* p = gPeepManager.peepInSlot(static_cast<int32_t>(slot));
        // Slot 0 marks an empty list entry, so whatever the lookup gave for it is ignored.
        if (slot != 0 && p != nullptr && p->dead == 0 && p->owner == gMultiplayerManager.localPlayer) ++n;
    }
    return n;
}

bool isSquadItem(int32_t key) { return key >= ITEM_SQUAD_FIRST && key <= ITEM_SQUAD_LAST; }

// Goes from a menu cell to its table row through gBuildMenu.rows. The layout has all fifteen cells
// even when the menu holds fewer, so null is the normal answer for an unused cell, and callers
// must test for it.
const BuildMenuRow* menuRow(int32_t index) {
    if (index < 0 || index >= gBuildMenu.count) return nullptr;
    const int32_t row = gBuildMenu.rows[index];
    // The upper bound also keeps out the table's end row at index 92.
    if (row < 0 || row >= BUILD_MENU_ROW_COUNT) return nullptr;
    return &BUILD_MENU_ROWS[row];
}

// Called from the dialogs' draws, so the right button is polled once per draw. The click is
// consumed after closing so that the same press is not acted on again; a press that is not allowed
// is left as it was.
void rightPressCloses(bool allowed) {
    if (gMouseInput.rightPressed == 0 || !allowed) return;
    gMainDialogWindow.close();
    gMouseInput.consumeClicks();
}

// Cycles v by step within first-last.
int32_t cycle(int32_t v, int32_t step, int32_t first, int32_t last) {
    v += step;
    // Passing an end jumps to the other end, which suits steps of one. In the range 2-7, 7 + 1
    // gives 2 and 2 - 1 gives 7.
    if (v > last) return first;
    if (v < first) return last;
    return v;
}

void openOptionDialog(int32_t dialog) {
    gOptionChoices = OptionDialogChoices{};
    if (dialog == BUILD_OPTIONS_CORRIDOR && tutorialAtOne()) {
        // In tutorial 1 the corridor dialog gets a place relative to the screen's centre: at 800
        // by 600 its corner is at 186, 46.
        gMainDialogWindow.openAtPosition(dialog, gDisplay.modeWidth / 2 - 214, gDisplay.modeHeight / 2 - 254);
        return;
    }
    gMainDialogWindow.open(dialog);
}

// Leaves the current mode first, so startCommandMode begins from none even if the same item was
// already being placed. Variant and style settings must be written to gInGameInterface before this
// call.
void startBuilding(int32_t mode) {
    gInGameInterface.commandMode = MODE_NONE;
    startCommandMode(mode);
    gMainDialogWindow.close();
}

// ---- Layouts ---------------------------------------------------------------------------

std::array<LayoutControl, BUILD_MENU_ENTRIES + 2> gMenuControls[3];
ScreenLayout gMenuLayouts[3];

// Builds the layout of size n on first request and returns the same one afterwards; n must be 0-2.
// Every size gets all fifteen entry controls, and those beyond the menu's count draw nothing and
// start nothing because menuRow gives null for them.
ScreenLayout* menuLayout(int32_t n) {
    static bool built[3] = {};
    if (!built[n]) {
        built[n] = true;
        auto& a = gMenuControls[n];
        for (int32_t i = 0; i < BUILD_MENU_ENTRIES; ++i) {
            // Five columns, 91 pixels apart both ways. Entry 7 is column 2 of row 1, so it sits at
            // 14 + 182 = 196, 60 + 91 = 151. The 98 by 96 buttons are larger than the spacing, so
            // neighbours overlap by a few pixels.
            a[static_cast<size_t>(i)] = drawnControl(KIND_BUTTON, 14 + 91 * (i % 5), 60 + 91 * (i / 5), 98, 96, i,
                                                     onBuildMenuEntry, drawBuildMenuEntry);
        }
        a[BUILD_MENU_ENTRIES] = drawnControl(KIND_BUTTON, MENU_GEOMETRY[n].closeX, MENU_GEOMETRY[n].closeY, 12, 12,
                                             BUILD_MENU_CLOSE, onBuildMenuEntry, nullptr);
        // build receives no length, so a default control has to end the list.
        a[BUILD_MENU_ENTRIES + 1] = LayoutControl{};
        gMenuLayouts[n].build(a.data());
    }
    return &gMenuLayouts[n];
}

// The option dialogs: close, previous, build, next along the bottom, the
// corridor's two style buttons above them, the variants' direct choices in
// three rows of five.
constexpr int32_t OPTION_W = 429;
// Fifteen buttons for sixteen variants: variant 15 has no button of its own and is reached with
// previous and next.
constexpr int32_t DIRECT_CHOICES = OPTION_DIRECT_LAST - OPTION_DIRECT_FIRST + 1;

// Appends the four buttons that the option dialogs share and advances *n, so the caller goes on
// filling the array behind them.
void addOptionButtons(LayoutControl* a, int32_t* n, int32_t height) {
    const int32_t y = height - 45;
    a[(*n)++] = drawnControl(KIND_BUTTON, 405, 12, 12, 12, OPTION_CLOSE, handleOptionDialogButton, nullptr);
    a[(*n)++] = drawnControl(KIND_BUTTON, 20, y, 60, 27, OPTION_PREVIOUS, handleOptionDialogButton,
                             drawOptionDialogButton);
    a[(*n)++] = drawnControl(KIND_BUTTON, (OPTION_W - 100) / 2, y, 100, 27, OPTION_BUILD, handleOptionDialogButton,
                             drawOptionDialogButton);
    a[(*n)++] = drawnControl(KIND_BUTTON, OPTION_W - 80, y, 60, 27, OPTION_NEXT, handleOptionDialogButton,
                             drawOptionDialogButton);
}

struct OptionLayout {
    // Room for the four shared buttons, the fifteen direct choices and the end control. Plants and
    // statues use all twenty places, so another button there needs a larger array.
    std::array<LayoutControl, 4 + DIRECT_CHOICES + 1> controls;
    ScreenLayout layout;
    bool built = false;
};
OptionLayout gOptionLayouts[4];

// The dialog number minus 430 is the index into gOptionLayouts, so the four dialog numbers must
// stay consecutive and no other number may be passed.
ScreenLayout* optionLayout(int32_t dialog) {
    OptionLayout& o = gOptionLayouts[dialog - BUILD_OPTIONS_CORRIDOR];
    if (!o.built) {
        o.built = true;
        LayoutControl* a = o.controls.data();
        int32_t n = 0;
        // The height sets where the bottom buttons go, 45 pixels above the edge: 347 for the two
        // dialogs with direct choices, 314 for the others.
        const int32_t height = dialog == BUILD_OPTIONS_PLANTS || dialog == BUILD_OPTIONS_STATUES ? 392 : 359;
        addOptionButtons(a, &n, height);
        if (dialog == BUILD_OPTIONS_CORRIDOR) {
            a[n++] = drawnControl(KIND_BUTTON, 20, height - 85, 100, 27, OPTION_STYLE_A, handleOptionDialogButton,
                                  drawOptionDialogButton);
            a[n++] = drawnControl(KIND_BUTTON, OPTION_W - 120, height - 85, 100, 27, OPTION_STYLE_B,
                                  handleOptionDialogButton, drawOptionDialogButton);
        } else if (dialog == BUILD_OPTIONS_PLANTS || dialog == BUILD_OPTIONS_STATUES) {
            for (int32_t k = 0; k < DIRECT_CHOICES; ++k) {
                // Squares of 68 with gaps of 4. The last one, k = 14, is at 37 + 288 = 325, 60 +
                // 144 = 204 and ends at 272, clear of the bottom buttons at 347.
                a[n++] = drawnControl(KIND_BUTTON, 37 + 72 * (k % 5), 60 + 72 * (k / 5), 68, 68,
                                      OPTION_DIRECT_FIRST + k, handleOptionDialogButton, drawOptionDialogButton);
            }
        }
        a[n] = LayoutControl{};
        o.layout.build(a);
    }
    return &o.layout;
}

void drawCorridorPieces(int32_t x, int32_t y) {
    const OptionDialogChoices& c = gOptionChoices;
    // A layout below the first falls back to the first, as in the build button's handler, so the
    // preview matches what gets placed.
    const CorridorPiece* pieces = corridorLayout(c.layout < CORRIDOR_LAYOUT_FIRST ? CORRIDOR_LAYOUT_FIRST : c.layout);
    if (pieces == nullptr) return;
    // A piece with image base 0 ends a layout that uses fewer than the maximum.
    for (int32_t i = 0; i < CORRIDOR_LAYOUT_PIECES && pieces[i].imageBase != 0; ++i) {
        const CorridorPiece& p = pieces[i];
        if (p.kind < 0 || p.kind > 2) continue;
        // Kind 0 has four images per base, one for each style B, and sixteen per style A. Base 3
        // with style A 2 and style B 1 gives 1 + 4 * (3 + 8) - 3 = 42. The other kinds change with
        // style B alone, images 1-4.
        const int32_t image = p.kind == 0 ? c.styleB + 4 * (p.imageBase + 4 * c.styleA) - 3 : c.styleB + 1;
        gGfxManager.drawSprite(SET_CORRIDOR_PIECES[p.kind], image, x + 140 + p.dx, y + p.dy);
    }
}

}  // namespace

const int32_t* buildCategoryList(int32_t id) {
    switch (id) {
    case 1: return LIST_1;
    case 2: return LIST_2;
    case 3: return LIST_3;
    case 4: return LIST_4;
    case 6: return LIST_6;
    case 9: return LIST_9;
    case 10: return LIST_10;
    case 12: return LIST_12;
    // Ids without a list, such as 5 or 7, give null, which openBuildMenu takes as a menu that is
    // not opened.
    default: return nullptr;
    }
}

// Keeps the list's order but closes the gaps: unknown and disallowed types are skipped, so the
// cells fill from 0 without holes and count is also the next free cell.
void openBuildMenu(const int32_t* list) {
    BuildMenuState& menu = gBuildMenu;
    menu = BuildMenuState{};
    // The fresh state has zeros here, and 0 is a valid table index, so unused cells need an
    // explicit -1.
    for (int32_t& r : menu.rows) r = -1;
    if (list == nullptr) return;
    menu.titleSection = list[0];
    menu.titleString = list[1];
    for (const int32_t* type = list + 2; *type != -1 && menu.count < BUILD_MENU_ENTRIES; ++type) {
        const BuildMenuRow* row = findBuildMenuRow(*type);
        if (row == nullptr) continue;
        // Special keys are negative and are no items themselves; key -200, for example, is checked
        // as item 392.
        if (gMissionManager.isStructureAllowed(availabilityItemOfKey(row->key)) == 0) continue;
        menu.rows[menu.count++] = static_cast<int32_t>(row - BUILD_MENU_ROWS);
    }
    // One row of five cells per size: 0-5 entries open the small menu, 6-10 the medium, 11-15 the
    // large. A menu with nothing allowed still opens, as an empty small one.
    const int32_t dialog = menu.count < 6 ? BUILD_MENU_SMALL : (menu.count < 11 ? BUILD_MENU_MEDIUM : BUILD_MENU_LARGE);
    const DialogDef* def = findDialogDef(dialog);
    if (def == nullptr) return;
    gMainDialogWindow.openAt(dialog, MENU_X, inGameLayoutOriginY(), def->w, def->h);
    menu.hoveredRow = -1;
}

// Draws the background, the title and, for the entry under the pointer, its name, price and
// description. Another dialog being shown ends it before anything is drawn or reset.
void drawBuildMenu(int32_t x, int32_t y, int32_t, int32_t) {
    BuildMenuState& menu = gBuildMenu;
    const MenuGeometry* g = geometryOf(gMainDialogWindow.shownId);
    if (g == nullptr) return;
    gGfxManager.drawSpriteTranslucent(SET_BUILD_MENU, g->imageNumber, x, y, MENU_BACKGROUND_LEVEL);
    gTextDrawer.drawTableString(menu.titleSection, menu.titleString, x, y + 9, 316, WHITE, TITLE_FONT, 0);
    if (menu.hoveredRow >= 0 && menu.hoveredRow < BUILD_MENU_ROW_COUNT) {
        const BuildMenuRow& row = BUILD_MENU_ROWS[menu.hoveredRow];
        gTextDrawer.drawTableString(NAME_SECTION, row.type, x + 20, y + g->nameY, 0, NAME_COLOUR, NAME_FONT, 0);
        const StructureTypeDef* def = structureTypeDef(row.type);
        if (def != nullptr) {
            const int32_t price = def->getCreditCost(gMultiplayerManager.localPlayer);
            // The price ends at x + 453 and the label ends where the price begins. With a price 40
            // wide and a label 30 wide, the label starts at x + 383.
            const int32_t priceX = x + 453 - gTextDrawer.measureNumber(price, NAME_FONT);
            gTextDrawer.drawTableString(LABEL_SECTION, PRICE_LABEL,
                                        priceX - gTextDrawer.measureTableString(LABEL_SECTION, PRICE_LABEL, NAME_FONT),
                                        y + g->nameY, 0, WHITE, NAME_FONT, 0);
            gTextDrawer.drawNumber(price, x + 453, y + g->nameY, -1, WHITE, NAME_FONT, 0, 0);
        }
        gTextDrawer.drawTableStringWrapped(DESCRIPTION_SECTION, row.type, x + 20, y + g->descriptionY, 422, WHITE,
                                           DESCRIPTION_FONT, 0);
    }
    // An entry draw has to set this again for the details to stay, so they vanish once the pointer
    // leaves.
    menu.hoveredRow = -1;
    rightPressCloses(!tutorialAtOne());
}

void drawBuildMenuEntry(int32_t index) {
    const BuildMenuRow* row = menuRow(index);
    if (row == nullptr) return;
    const CurrentControl& c = gCurrentControl;
    // Stores the table row, not the cell, and does so before the squad check, so a greyed squad
    // item still shows its details.
    if (c.state != 0) gBuildMenu.hoveredRow = gBuildMenu.rows[index];
    if (isSquadItem(row->key) && localSquadCount() >= SQUAD_MOST) {
        gGfxManager.drawSpriteTranslucent(SET_BUILD_ICONS, row->icon, c.x, c.y, TRANSLUCENT_SQUAD_ITEM);
        return;
    }
    gGfxManager.drawSprite(SET_BUILD_ICONS, row->icon + (c.state != 0 ? 1 : 0), c.x, c.y);
}

// Consumes the click before anything else, so it is used up even on an empty cell. The dialog keys
// must be sorted out ahead of the definition check, since they stand for dialogs and not for
// items.
void onBuildMenuEntry(int32_t index) {
    gMouseInput.consumeClicks();
    if (index == BUILD_MENU_CLOSE) {
        if (!tutorialAtOne()) gMainDialogWindow.close();
        return;
    }
    const BuildMenuRow* row = menuRow(index);
    if (row == nullptr) return;
    const int32_t key = row->key;
    switch (key) {
    case BUILD_KEY_DIALOG_431: openOptionDialog(BUILD_OPTIONS_PLANTS); return;
    case BUILD_KEY_DIALOG_430: openOptionDialog(BUILD_OPTIONS_CORRIDOR); return;
    case BUILD_KEY_DIALOG_432: openOptionDialog(BUILD_OPTIONS_ZOO); return;
    case BUILD_KEY_DIALOG_433: openOptionDialog(BUILD_OPTIONS_STATUES); return;
    case ITEM_UNGATED_A:
    case ITEM_UNGATED_B:
        gInGameInterface.commandMode = MODE_NONE;
        gInGameInterface.setCommandMode(key);
        gMainDialogWindow.close();
        return;
    default: break;
    }
    // The greyed entry still receives clicks, so the limit from its draw is tested again here.
    if (isSquadItem(key) && localSquadCount() >= SQUAD_MOST) return;
    // An item without a definition cannot be placed.
    if (structureDefForItemId(key) == nullptr) return;
    startCommandMode(key);
    gMainDialogWindow.close();
}

// ---- The option dialogs ------------------------------------------------------------------

void drawCorridorOptions(int32_t x, int32_t y, int32_t w, int32_t h) {
    drawMenuTitle(NAME_SECTION, 43, x, y, w, h, 12);
    drawCorridorPieces(x, y);
    rightPressCloses(!tutorialAtOne());
}

// Shared by plants and statues, told apart by the dialog being shown. The variants' pictures come
// from the direct choice buttons, not from here.
void drawVariantOptions(int32_t x, int32_t y, int32_t, int32_t) {
    const bool statues = gMainDialogWindow.shownId == BUILD_OPTIONS_STATUES;
    if (statues) {
        gGfxManager.drawSprite(SET_OPTION_PICTURE, 1, x, y);
        gTextDrawer.drawTableString(49, 51, x, y + 12, OPTION_W, WHITE, TITLE_FONT, 0);
    } else {
        gGfxManager.drawSpriteTranslucent(SET_OPTION_PICTURE, 1, x, y, MENU_BACKGROUND_LEVEL);
        gTextDrawer.drawTableString(TITLE_SECTION, 99, x, y + 12, OPTION_W, WHITE, TITLE_FONT, 0);
    }
    rightPressCloses(true);
}

void drawZooOptions(int32_t x, int32_t y, int32_t w, int32_t h) {
    drawMenuTitle(NAME_SECTION, 74, x, y, w, h, 12);
    gGfxManager.drawSprite(SET_ZOO_FRAME, 1, x + 175, y + 109);
    const int32_t v = gOptionChoices.variant;
    // The range check protects the four-entry picture table.
    if (v >= 0 && v < 4) gGfxManager.drawSprite(SET_ZOO_PICTURES[v], 1, x + 148, y + 72);
    rightPressCloses(true);
}

void drawOptionDialogButton(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    if (id >= OPTION_DIRECT_FIRST && id <= OPTION_DIRECT_LAST) {
        const int32_t set = gMainDialogWindow.shownId == BUILD_OPTIONS_STATUES ? SET_STATUE_CHOICES : SET_PLANT_CHOICES;
        // Two images per choice, plain and lit: id 1003 uses image 7, or 8 under the pointer.
        gGfxManager.drawSprite(set, 2 * (id - OPTION_DIRECT_FIRST) + 1 + (c.state != 0 ? 1 : 0), c.x, c.y);
        return;
    }
    if (id == OPTION_NEXT || id == OPTION_PREVIOUS) {
        // Bit 2 of the state wins over the rest: state 3 gives frame style 3, state 1 gives 2, and
        // 0 gives 1.
        int32_t style = (c.state & 2) != 0 ? 3 : (c.state != 0 ? 2 : 1);
        gDraw2D.drawPanelFrameDefault(style, c.x, c.y, c.width, c.height);
        gTextDrawer.drawString(id == OPTION_NEXT ? ">" : "<", c.x, c.y + 7, c.width, WHITE, NAME_FONT, 0, 0);
        return;
    }
    // The remaining ids double as string numbers in the label section, so changing their values
    // changes their text.
    drawMenuButtonLabel(LABEL_SECTION, id, MenuColours::White, false);
}

// The dialogs share button ids, so the meaning depends on the dialog being shown. Previous and
// next alter gOptionChoices and leave the dialog open; the build button commits the choices and
// closes it.
void handleOptionDialogButton(int32_t id) {
    gMouseInput.consumeClicks();
    const int32_t dialog = gMainDialogWindow.shownId;
    OptionDialogChoices& c = gOptionChoices;
    if (id == OPTION_CLOSE) {
        if (!(dialog == BUILD_OPTIONS_CORRIDOR && tutorialAtOne())) gMainDialogWindow.close();
        return;
    }
    const int32_t step = id == OPTION_NEXT ? 1 : (id == OPTION_PREVIOUS ? -1 : 0);
    switch (dialog) {
    case BUILD_OPTIONS_CORRIDOR:
        if (step != 0) c.layout = cycle(c.layout, step, CORRIDOR_LAYOUT_FIRST, CORRIDOR_LAYOUT_LAST);
        else if (id == OPTION_STYLE_A) c.styleA = cycle(c.styleA, 1, 0, 5);
        else if (id == OPTION_STYLE_B) c.styleB = cycle(c.styleB, 1, 0, 3);
        else if (id == OPTION_BUILD) {
            const int32_t layout = c.layout < CORRIDOR_LAYOUT_FIRST ? CORRIDOR_LAYOUT_FIRST : c.layout;
            gInGameInterface.placementStyleA = c.styleA;
            gInGameInterface.placementStyleB = c.styleB;
            // Layouts 2-7 become modes 527-532. A layout 8 would give 533, which is already the
            // key of an ordinary menu entry.
            startBuilding(MODE_CORRIDOR_LAYOUT_BASE + layout);
        }
        break;
    case BUILD_OPTIONS_PLANTS:
    case BUILD_OPTIONS_STATUES: {
        const int32_t item = dialog == BUILD_OPTIONS_PLANTS ? ITEM_PLANTS : ITEM_STATUES;
        if (step != 0) {
            c.variant = cycle(c.variant, step, 0, 15);
        } else if (id >= OPTION_DIRECT_FIRST && id <= OPTION_DIRECT_LAST) {
            // A direct choice selects and starts placing in one click, without the build button:
            // id 1004 starts variant 4.
            c.variant = id - OPTION_DIRECT_FIRST;
            gInGameInterface.wheelVariant = c.variant;
            startBuilding(item);
        } else if (id == OPTION_BUILD) {
            gInGameInterface.wheelVariant = c.variant;
            startBuilding(item);
        }
        break;
    }
    case BUILD_OPTIONS_ZOO:
        if (step != 0) {
            c.variant = cycle(c.variant, step, 0, 3);
        } else if (id == OPTION_BUILD) {
            gInGameInterface.wheelVariant = c.variant;
            startBuilding(ITEM_ZOO);
        }
        break;
    default:
        break;
    }
}

ScreenLayout* smallBuildMenuLayout() { return menuLayout(0); }
ScreenLayout* mediumBuildMenuLayout() { return menuLayout(1); }
ScreenLayout* largeBuildMenuLayout() { return menuLayout(2); }
ScreenLayout* corridorOptionsLayout() { return optionLayout(BUILD_OPTIONS_CORRIDOR); }
ScreenLayout* plantOptionsLayout() { return optionLayout(BUILD_OPTIONS_PLANTS); }
ScreenLayout* zooOptionsLayout() { return optionLayout(BUILD_OPTIONS_ZOO); }
ScreenLayout* statueOptionsLayout() { return optionLayout(BUILD_OPTIONS_STATUES); }

// Derives both rings from the current command mode, so it has to run again after the mode changes.
// The mode holds one value, so at most one ring kind is on, and the other's radius goes back to 0.
void updatePlacementRangeRings() {
    InGameInterface& ui = gInGameInterface;
    ui.oxygenRangesShown = ui.commandMode == ITEM_OXYGEN_PLANT ? 1 : 0;
    ui.oxygenRangeRadius = ui.oxygenRangesShown != 0 ? OXYGEN_RING_RADIUS : 0;
    ui.shieldRangesShown = ui.commandMode == ITEM_DEFENCE_SHIELD ? 1 : 0;
    ui.shieldRangeRadius = ui.shieldRangesShown != 0 ? SHIELD_RING_RADIUS : 0;
}
