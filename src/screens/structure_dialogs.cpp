/*
 * Draws and runs the four dialogs: each has a layout built on first request, a draw function that
 * also reads the mouse, and a click handler. The staff and structure dialogs keep no record
 * pointer between calls; they look the structure up again from the words in gInterfaceClicks and
 * close when it is gone. Control draw functions leave a hover hint in gStructureDialogs, which the
 * dialog draw functions turn into a caption and clear. The objectives dialog leads to the hints
 * dialog, which opens in the popup window and counts its revealed hints in gRevealedHints.
 */
#include "screens/structure_dialogs.h"

#include <array>
#include <cstdio>

#include "app/input.h"
#include "gfx/control_graphics.h"
#include "gfx/gfx_manager.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "peeps/peep_training.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "screens/menu_draw.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_callbacks.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/hover_caption.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

StructureDialogState gStructureDialogs;
int32_t gRevealedHints[HINT_MISSIONS] = {};

namespace {

// Valid types are 0 to 156. The page table has this size, and the types in PATTERN_PAGES index it
// without a check, so a new row must stay below it.
constexpr int32_t TYPE_COUNT = 157;
constexpr int32_t HINT_SECTION = 51;
constexpr int32_t DIALOG_SECTION = 49;
constexpr uint32_t CAPTION_SWITCH_MS = 2500;
constexpr int32_t BACKGROUND_SET = 887;
constexpr int32_t OBJECTIVES_SET = 905;
constexpr int32_t HINTS_SET = 913;
constexpr int32_t HINT_MARK_SET = 911;
constexpr int32_t HINT_MASK_SET = 912;
constexpr int32_t TRAINING_ICON_SET = 829;
constexpr int32_t PORTRAIT_SET = 841;
constexpr int32_t BACKGROUND_LEVEL = 8;
constexpr int32_t PORTRAITS_PER_ROW = 10;
constexpr int32_t ACTIVITY_COLD_SLEEP = 297;
constexpr int32_t ACTIVITY_GONE = 299;
// Cast ids with a portrait. Each has three consecutive sprites, so id 1 starts at sprite 1 and id
// 20 at sprite 58.
constexpr int32_t CAST_ID_FIRST = 1;
constexpr int32_t CAST_ID_LAST = 20;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t GREY = 0x909090;
// Used both to draw a hint and to measure it; the two must agree, or the rows below a wrapped hint
// would shift.
constexpr int32_t HINT_TEXT_WIDTH = 360;
constexpr int32_t REVEAL_ROW_W = 385;
constexpr int32_t REVEAL_ROW_H = 24;

// Page names of the types whose page follows the "bld" pattern; the types
// left out have no page, or one of the names in namedPage below.
struct PatternPage {
    int16_t type;
    const char* name;
};
// One row per type: a second row for the same type would overwrite the first. The longest name
// built from these rows has 35 characters, which fits the 40 of PageName with its terminator.
constexpr PatternPage PATTERN_PAGES[] = {
    {2, "base_nutrient_extractor"}, {4, "oxygen_plant"}, {5, "powerplant_lava"}, {6, "powerplant_solar"},
    {7, "powerplant_iridium"}, {9, "shuttle_pad"}, {11, "warehouse"}, {13, "bike_post"},
    {15, "silicon_extractor"}, {16, "iron_mining_plant"}, {17, "titanium_mining_plant"}, {18, "gas_rig"},
    {26, "electronics_fab"}, {27, "scavenger_bunker"}, {28, "alien_storage_facility"},
    {30, "pharmaceutical_extractor"}, {31, "bio_lab"}, {32, "cybernetics_factory"},
    {33, "industrial_robotics_plant"}, {34, "military_robotics_plant"}, {35, "bridge"}, {40, "repair_facility"},
    {42, "bed"}, {44, "mess_hall"}, {46, "restaurant"}, {47, "pub"}, {48, "brasserie"}, {50, "library"},
    {51, "training_pod"}, {52, "medical_bay"}, {53, "counselling_pod"}, {54, "observatory"},
    {55, "meditation_area"}, {59, "detention_pod"}, {60, "sauna"}, {61, "jacuzzi"}, {62, "disco"},
    {63, "gym_stairclimber"}, {64, "zero_g_playroom"}, {65, "virtuality_chair"}, {66, "casino"},
    {67, "hotel_1"}, {68, "hotel_2"}, {69, "hotel_3"}, {70, "viewing_deck"}, {72, "gardens"}, {73, "golf_tee"},
    {74, "zoo"}, {75, "soldier_post"}, {76, "dog_bot_post"}, {77, "commando_bunker"},
    {78, "hover_mine_attractor"}, {79, "sentinel_nest"}, {80, "defence_shield"}, {81, "force_field"},
    {82, "high_power_force_field"}, {83, "auto_laser"}, {84, "hi_power_laser"}, {86, "cluster_bomb"},
    {87, "missilo_silo"}, {88, "mother"}, {89, "spitter"}, {90, "hatcher"}, {91, "breather"}, {92, "root"},
    {93, "corridor"}, {97, "light"}, {98, "airlock"}, {104, "chicken_farmer"}, {105, "gym_rower"}, {110, "eye"},
    {114, "monolith"}, {115, "golf_hole"}, {116, "sentinel_patrol_marker"}, {117, "tourist_port"},
    {118, "weeder_post"}, {119, "cryo_unit"}, {120, "radar"}, {123, "small_bio_dome"},
    {124, "medium_bio_dome"}, {125, "large_bio_dome"}, {126, "cleaning_post"}, {127, "cash_machine"},
    {128, "shower_block"}, {129, "plants"}, {130, "social_area"}, {142, "alien_ship"}, {143, "transporter"},
    {144, "orox_base"}, {145, "gym_running_machine"},
};

// Several types share a page: 108 uses the file of type 35, and 131 to 141 use that of type 130.
// The strings must match what the pattern builds for 35 and 130. Null means the type has no
// special name, not that it has no page.
const char* namedPage(int32_t type) {
    if (type == 108) return "bld35_bridge.hlp";
    if (type >= 131 && type <= 141) return "bld130_social_area.hlp";
    switch (type) {
    case 146: return "maintenance.hlp";
    case 147: return "piano.hlp";
    case 148: return "relaxation.hlp";
    case 149: return "combat.hlp";
    case 150: return "statue.hlp";
    case 151: return "shop.hlp";
    case 155: return "bomb.hlp";
    default: return nullptr;
    }
}

using PageName = std::array<char, 40>;

// The table starts zeroed, so a type that neither loop fills reads as an empty string. Named pages
// are written second and would replace a pattern page of the same type.
std::array<PageName, TYPE_COUNT> buildHelpPages() {
    std::array<PageName, TYPE_COUNT> pages{};
    // Types below 100 are padded to two digits: type 2 gives "bld02_base_nutrient_extractor.hlp",
    // type 104 gives "bld104_chicken_farmer.hlp".
    for (const PatternPage& p : PATTERN_PAGES)
        std::snprintf(pages[p.type].data(), pages[p.type].size(), p.type < 100 ? "bld%02d_%s.hlp" : "bld%03d_%s.hlp",
                      p.type, p.name);
    for (int32_t t = 0; t < TYPE_COUNT; ++t)
        if (const char* name = namedPage(t)) std::snprintf(pages[t].data(), pages[t].size(), "%s", name);
    return pages;
}

// Built on the first call and kept until the program ends, so the pointers structureHelpPage hands
// out stay valid.
const std::array<PageName, TYPE_COUNT>& helpPages() {
    static const std::array<PageName, TYPE_COUNT> pages = buildHelpPages();
    return pages;
}

constexpr const char* MISSION_PAGES[HINT_MISSIONS] = {"demo1.hlp", "demo2.hlp", "demo3.hlp"};
// Each row is the first string and the number of hints, in mission order: {7, 4} covers strings 7
// to 10, {12, 6} covers 12 to 17.
constexpr int32_t MISSION_HINTS[HINT_MISSIONS][2] = {{2, 4}, {7, 4}, {12, 6}};

// The serial guards against a slot that now holds another structure. Null means the dialog's
// structure is gone, so every caller tests the result before use.
const StructureRecord* dialogStructure() {
    const StructureDialogWords& words = gInterfaceClicks.structureDialog;
    if (!gStructureManager.isLiveReference(words.structure, words.structureSerial)) return nullptr;
    return gStructureManager.structureAt(words.structure);
}

// The definition attached to the record wins over the one looked up by type. The result can still
// be null, which isMovable takes as not movable.
const StructureTypeDef* definitionOf(const StructureRecord& s) {
    return s.def() != nullptr ? s.def() : structureTypeDef(s.type());
}

// Can read the first character without a null test because structureHelpPage returns "" even for
// types outside the table.
bool hasHelpPage(const StructureRecord& s) { return structureHelpPage(s.type())[0] != '\0'; }

bool isMovable(const StructureRecord& s) {
    const StructureTypeDef* d = definitionOf(s);
    return d != nullptr && d->isInterior != 0;
}

// Repeats the test made when drawing: the help button stays in the layout even when
// drawStructureControl leaves it blank, so a click can arrive for a structure without a page.
void openStructureHelp() {
    const StructureRecord* s = dialogStructure();
    if (s == nullptr || !hasHelpPage(*s)) return;
    gHelpViewer.openCentredPanel(gHelpViewer.registerHelpFile(structureHelpPage(s->type())));
}

// Checks again that the structure can move, for the same reason as openStructureHelp. The click is
// consumed before the grab begins, so it is not left for whatever reads the mouse next.
void startMove() {
    const StructureRecord* s = dialogStructure();
    if (s == nullptr || !isMovable(*s)) return;
    gMouseInput.consumeClicks();
    grabStructureForMove(s->slot);
    gMainDialogWindow.close();
}

// The hovered button's caption near the pointer, kept on the screen.
void drawHoverHint() {
    StructureDialogState& d = gStructureDialogs;
    int32_t string = 0;
    switch (d.hoverHint) {
    case DIALOG_HINT_CLOSE: string = 48; break;
    case DIALOG_HINT_HELP: string = 53; break;
    case DIALOG_HINT_MOVE: string = 54; break;
    case DIALOG_HINT_MISSION_HELP: string = 56; break;
    case DIALOG_HINT_HINTS: string = 57; break;
    default: break;
    }
    // Cleared on each call, so the caption lasts only while a control's draw function keeps
    // setting the hint.
    d.hoverHint = DIALOG_HINT_NONE;
    if (string != 0) drawHoverCaptionString(DIALOG_SECTION, string);
}

// A roster colonist of the local player who counts: carries its serial,
// lives, and is neither in cold sleep nor gone.
const PeepRecord* countedColonist(const PlayerRecord& p, int32_t i) {
    // Zero marks an empty roster place. Places may be empty in the middle, so the caller walks the
    // whole roster instead of stopping here.
    if (p.roster[i] == 0) return nullptr;
    const PeepRecord* peep = gPeepManager.peepInSlot(p.roster[i]);
    if (peep == nullptr || peep->serial != p.rosterSerials[i] || peep->dead != 0) return nullptr;
    if (peep->activity == ACTIVITY_COLD_SLEEP || peep->activity == ACTIVITY_GONE) return nullptr;
    return peep;
}

// Replays the structure click with this colonist selected. The selection, the panel flag and the
// pick must all be set before handleStructureClick runs; the flag is raised for that call alone,
// while the selection stays afterwards.
void pickColonist(const PeepRecord& peep, int32_t structure) {
    PeepManager& m = gPeepManager;
    m.selectedPeep = peep.slot;
    m.selectedPeepSerial = peep.serial;
    m.selectionPanelOpen = 1;
    // Puts back the pick stored with the dialog, so the replayed click does not use whatever the
    // map view holds now that the pointer is on a portrait.
    gMapView.pickedAnimObject = gInterfaceClicks.structureDialog.pendingPick;
    gInterfaceClicks.handleStructureClick(structure);
    m.selectionPanelOpen = 0;
    gMouseInput.consumeClicks();
    gMainDialogWindow.close();
}

// The portraits of the colonists trained in the structure's job; a left
// release on one sends it there. False when the dialog closed.
bool drawTrainedColonists(int32_t x, int32_t y, const StructureRecord& s) {
    const int32_t code = trainingCodeForWork(gInterfaceClicks.structureDialog.job);
    const PlayerRecord* p = gGameSession.player(gMultiplayerManager.localPlayer);
    // A job without a training code lists nobody, but the dialog stays open, hence true.
    if (p == nullptr || code == 0) return true;
    // Counts drawn portraits, not roster places, so skipped colonists leave no gaps in the grid.
    int32_t cell = 0;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* peep = countedColonist(*p, i);
        if (peep == nullptr || peep->getTrainingLevel(code) <= 0) continue;
        // A CastId past the portraits would pick another set's image.
        const int32_t cast = peep->castId();
        if (cast < CAST_ID_FIRST || cast > CAST_ID_LAST) continue;
        // Fills rows of ten from the left. Cell 12 is column 2 of row 1, which gives x + 110 and y
        // + 130.
        const int32_t cx = x + 30 + 40 * (cell % PORTRAITS_PER_ROW);
        const int32_t cy = y + 85 + 45 * (cell / PORTRAITS_PER_ROW);
        ++cell;
        // The hit area is as wide as the column step of 40, so neighbours in a row touch without
        // overlapping. It is 36 high against a row step of 45, which leaves 9 pixels between rows
        // that hit nothing.
        const bool hovered = gMouseInput.isInRect(cx - 5, cy - 3, 40, 36);
        // The second sprite of a cast member's three is the hovered one: cast id 4 uses sprite 10,
        // or 11 under the pointer.
        drawSpriteEntry(PORTRAIT_SET, 3 * (cast - 1) + (hovered ? 1 : 0) + 1, cx - 15, cy - 15);
        if (!hovered) continue;
        // Takes the pointer away from the map while it is on a portrait.
        gMapView.overMap = 0;
        if (gMouseInput.leftReleased != 0) {
            pickColonist(*peep, s.slot);
            // Leaves the loop at once: the dialog is closed, and the replayed click may have
            // changed the records being walked.
            return false;
        }
    }
    return true;
}

// True tells the caller to stop drawing, since the main dialog has just closed. The hints dialog
// lives in the popup window and therefore makes its own test.
bool closedByRightPress() {
    if (gMouseInput.rightPressed == 0) return false;
    gMouseInput.consumeClicks();
    gMainDialogWindow.close();
    return true;
}

// build receives a bare pointer without a count, so each array ends with an empty LayoutControl.
// The sizes include that end mark and must grow with any new control.
std::array<LayoutControl, 4> gStaffControls;
std::array<LayoutControl, 4> gStructureControls;
std::array<LayoutControl, 4> gObjectivesControls;
std::array<LayoutControl, 2> gHintsControls;
ScreenLayout gStaffLayout;
ScreenLayout gStructureLayout;
ScreenLayout gObjectivesLayout;
ScreenLayout gHintsLayout;

// Stores the sprite item in code and passes zero for width and height, unlike the close buttons,
// which give their size.
LayoutControl spriteButton(int32_t id, int32_t x, int32_t y, int32_t item, ControlHandler handler, ControlDraw draw) {
    LayoutControl c = drawnControl(KIND_BUTTON, x, y, 0, 0, id, handler, draw);
    c.code = item;
    c.style = STYLE_SPRITE;
    return c;
}

// Shared by the staff and structure dialogs, which differ only in the handler. Ids 0, 10 and 11
// are the values drawStructureControl and both handlers switch on, so they must change together.
void buildStructureControls(std::array<LayoutControl, 4>& controls, ScreenLayout& layout, ControlHandler handler) {
    controls = {drawnControl(KIND_BUTTON, 443, 206, 12, 12, 0, handler, drawStructureControl),
                spriteButton(10, 24, 219, 53, handler, drawStructureControl),
                spriteButton(11, 89, 219, 54, handler, drawStructureControl), LayoutControl{}};
    layout.build(controls.data());
}

}  // namespace

// Never returns null; an empty string means no page. missionHelpPage differs here and returns
// null.
const char* structureHelpPage(int32_t type) {
    if (type < 0 || type >= TYPE_COUNT) return "";
    return helpPages()[type].data();
}

// The null result also serves as the test for whether a mission has hints at all, so MISSION_PAGES
// and MISSION_HINTS must cover the same missions.
const char* missionHelpPage(int32_t missionIndex) {
    return missionIndex >= 0 && missionIndex < HINT_MISSIONS ? MISSION_PAGES[missionIndex] : nullptr;
}

// Leaves both outputs untouched when it returns false, so the caller must set its own fallback.
bool missionHints(int32_t missionIndex, int32_t* first, int32_t* count) {
    if (missionIndex < 0 || missionIndex >= HINT_MISSIONS) return false;
    *first = MISSION_HINTS[missionIndex][0];
    *count = MISSION_HINTS[missionIndex][1];
    return true;
}

// Also draws the close button of the objectives dialog. That is why id 0 is finished before the
// structure lookup: the objectives dialog has no structure, and the button would vanish.
void drawStructureControl(int32_t id) {
    StructureDialogState& d = gStructureDialogs;
    // Bit 0 of the control state means the pointer is on the control.
    const bool hovered = (gCurrentControl.state & 1) != 0;
    if (id == 0) {
        drawControlFrameSprite(id);
        if (hovered) d.hoverHint = DIALOG_HINT_CLOSE;
        return;
    }
    const StructureRecord* s = dialogStructure();
    if (s == nullptr) return;
    // A button that does not apply is neither drawn nor given a hint, so it shows no caption
    // either.
    if (id == 10 && hasHelpPage(*s)) {
        drawControlSpriteToBackBuffer(id);
        if (hovered) d.hoverHint = DIALOG_HINT_HELP;
    } else if (id == 11 && isMovable(*s)) {
        drawControlSpriteToBackBuffer(id);
        if (hovered) d.hoverHint = DIALOG_HINT_MOVE;
    }
}

void drawObjectivesControl(int32_t id) {
    // The mission help and the hints exist for the first three missions only.
    if (missionHelpPage(gMissionManager.missionIndex) == nullptr) return;
    drawControlSpriteToBackBuffer(id);
    if ((gCurrentControl.state & 1) == 0) return;
    gStructureDialogs.hoverHint = id == 1 ? DIALOG_HINT_MISSION_HELP : DIALOG_HINT_HINTS;
}

// Serves two layouts: the staff dialog sends 0, 10 and 11, the objectives dialog 0, 1 and 2.
void handleStructureDialogA(int32_t id) {
    switch (id) {
    case 0: gMainDialogWindow.close(); break;
    case 1: {
        const char* page = missionHelpPage(gMissionManager.missionIndex);
        if (page == nullptr) break;
        // The main dialog closes before the help panel opens. The page name is a string constant,
        // so closing cannot invalidate it.
        gMainDialogWindow.close();
        gHelpViewer.openCentredPanel(gHelpViewer.registerHelpFile(page));
        break;
    }
    case 2:
        if (missionHelpPage(gMissionManager.missionIndex) == nullptr) break;
        // Moves from the main window to the popup window, which is why the hints dialog closes
        // through gPopupDialogWindow.
        gMainDialogWindow.close();
        gPopupDialogWindow.open(DIALOG_HINTS);
        break;
    case 10: openStructureHelp(); break;
    case 11: startMove(); break;
    default: break;
    }
}

void handleStructureDialogB(int32_t id) {
    switch (id) {
    case 0: gMainDialogWindow.close(); break;
    case 10: openStructureHelp(); break;
    case 11: startMove(); break;
    default: break;
    }
}

void handleHintsDialog(int32_t id) {
    if (id == 0) gPopupDialogWindow.close();
}

// Must test the structure first, because the portrait list needs a live record. The hover caption
// comes last so that it lies over the portraits.
void drawStaffDialog(int32_t x, int32_t y, int32_t w, int32_t) {
    const StructureRecord* s = dialogStructure();
    if (s == nullptr) {
        gMainDialogWindow.close();
        return;
    }
    StructureDialogState& d = gStructureDialogs;
    gGfxManager.drawSpriteTranslucent(BACKGROUND_SET, 1, x, y, BACKGROUND_LEVEL);
    const uint32_t now = platform::nowMs();
    // Zero means not opened yet, so a clock reading of 0 is stored as 1.
    if (gDialogJustOpened != 0 || d.staffOpenedAt == 0) d.staffOpenedAt = now == 0 ? 1 : now;
    // The caption changes once, 2500 ms after opening: opened at 1000, it shows string 49 up to
    // 3499 and string 50 from 3500. The unsigned difference holds when the clock wraps.
    const int32_t caption = now - d.staffOpenedAt < CAPTION_SWITCH_MS ? 49 : 50;
    gTextDrawer.drawTableString(DIALOG_SECTION, caption, x + w - 30, y + 200, -1, WHITE, 19, 0);
    const StructureDialogWords& words = gInterfaceClicks.structureDialog;
    gTextDrawer.drawTableString(words.titleSection, words.titleString, x + 57, y + 38, 0, WHITE, 17, 0);
    drawSpriteEntry(TRAINING_ICON_SET, trainingIndexForWork(words.job), x - 17, y - 3);
    if (!drawTrainedColonists(x, y, *s)) return;
    if (closedByRightPress()) return;
    drawHoverHint();
}

// The same frame as the staff dialog without the portraits: a lost structure closes it before
// anything is drawn.
void drawStructureDialog(int32_t x, int32_t y, int32_t, int32_t) {
    if (dialogStructure() == nullptr) {
        gMainDialogWindow.close();
        return;
    }
    gGfxManager.drawSpriteTranslucent(BACKGROUND_SET, 1, x, y, BACKGROUND_LEVEL);
    const StructureDialogWords& words = gInterfaceClicks.structureDialog;
    gTextDrawer.drawTableString(words.titleSection, words.titleString, x + 15, y + 27, 0, WHITE, 17, 0);
    if (closedByRightPress()) return;
    drawHoverHint();
}

// Needs no structure. For a mission without help and hints only the close button appears, as
// drawObjectivesControl draws nothing.
void drawObjectivesDialog(int32_t x, int32_t y, int32_t, int32_t) {
    gGfxManager.drawSpriteTranslucent(OBJECTIVES_SET, 1, x, y, BACKGROUND_LEVEL);
    if (closedByRightPress()) return;
    drawHoverHint();
}

void drawHintsDialog(int32_t x, int32_t y, int32_t, int32_t) {
    StructureDialogState& d = gStructureDialogs;
    gGfxManager.drawSpriteTranslucent(HINTS_SET, 1, x, y, BACKGROUND_LEVEL);
    // The mission is fixed at opening, so a change of mission meanwhile does not swap the hints. A
    // mission without hints leaves -1, so the lookup is tried again at each draw.
    if (gDialogJustOpened != 0 || d.hintMission < 0) {
        d.hintMission = gMissionManager.missionIndex;
        if (!missionHints(d.hintMission, &d.firstHint, &d.hintCount)) {
            d.hintMission = -1;
            d.firstHint = 0;
            d.hintCount = 0;
        }
    }
    if (gMouseInput.rightPressed != 0) {
        gMouseInput.consumeClicks();
        gPopupDialogWindow.close();
        return;
    }
    if (d.hintMission < 0) return;
    // A reference into the global array, so the increment below outlives the dialog. It is valid
    // only after the negative mission has been turned away above.
    int32_t& revealed = gRevealedHints[d.hintMission];
    if (revealed > d.hintCount) revealed = d.hintCount;
    int32_t rowY = y + 30;
    for (int32_t k = 0; k < revealed; ++k) {
        drawSpriteThroughMaskEntry(HINT_MARK_SET, 3, x - 49, rowY - 98, HINT_MASK_SET, 3, 0);
        FontRecord* font = gTextDrawer.font(19);
        const char* text = gTextDrawer.getString(HINT_SECTION, d.firstHint + k);
        gTextDrawer.drawWrappedTextInFont(text, x + 45, rowY + 10, HINT_TEXT_WIDTH, WHITE, 19, 0);
        // Measures the text just drawn, with the same font, position and width, to find where the
        // next row starts. Without a font the height counts as 0.
        const int32_t height =
            font != nullptr ? gTextDrawer.layoutWrappedText(font, text, x + 45, rowY + 10, HINT_TEXT_WIDTH, WHITE, 0,
                                                            WRAP_HEIGHT)
                            : 0;
        // Low text gets a larger gap so that rows keep clear of their marks: a height of 20 moves
        // down 55, a height of 40 also 55.
        rowY += height + (height < 25 ? 35 : 15);
    }
    // With all hints shown there is nothing left to reveal, so the prompt row is left out.
    if (revealed >= d.hintCount) return;
    const bool hovered = gMouseInput.isInRect(x + 45, rowY + 10, REVEAL_ROW_W, REVEAL_ROW_H);
    drawSpriteThroughMaskEntry(HINT_MARK_SET, hovered ? 2 : 1, x - 49, rowY - 98, HINT_MASK_SET, 3, 0);
    gTextDrawer.drawTableString(DIALOG_SECTION, 55, x + 45, rowY + 10, 0, hovered ? WHITE : GREY, 19, 0);
    // The new hint appears at the next draw, since the loop above has already run. Consuming the
    // press makes one click reveal one hint.
    if (hovered && gMouseInput.leftPressed != 0) {
        ++revealed;
        gMouseInput.consumeClicks();
    }
}

// The controls are built on the first call alone; later calls return the same layout.
ScreenLayout* staffDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        buildStructureControls(gStaffControls, gStaffLayout, handleStructureDialogA);
    }
    return &gStaffLayout;
}

ScreenLayout* structureDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        buildStructureControls(gStructureControls, gStructureLayout, handleStructureDialogB);
    }
    return &gStructureLayout;
}

// Ids 1 and 2 match the cases in handleStructureDialogA. The close button borrows
// drawStructureControl for its hover hint.
ScreenLayout* objectivesDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        gObjectivesControls = {spriteButton(1, 78, 70, 51, handleStructureDialogA, drawObjectivesControl),
                               spriteButton(2, 228, 70, 52, handleStructureDialogA, drawObjectivesControl),
                               drawnControl(KIND_BUTTON, 413, 225, 12, 12, 0, handleStructureDialogA,
                                            drawStructureControl),
                               LayoutControl{}};
        gObjectivesLayout.build(gObjectivesControls.data());
    }
    return &gObjectivesLayout;
}

// The close button uses the plain frame drawing and sets no hover hint, as drawHintsDialog shows
// no caption.
ScreenLayout* hintsDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        gHintsControls = {drawnControl(KIND_BUTTON, 413, 473, 12, 12, 0, handleHintsDialog, drawControlFrameSprite),
                          LayoutControl{}};
        gHintsLayout.build(gHintsControls.data());
    }
    return &gHintsLayout;
}
