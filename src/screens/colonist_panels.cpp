/*
 * Shows the selected peep in a side panel, with pages for its training and relationships, and
 * carries out their buttons. Draws and handlers look the selection up afresh through
 * validSelectedPeep, and the draws of the panel and pages close their window when it is gone.
 * Controls under the pointer leave a caption number in gColonistPanelWords, which
 * drawColonistPanel turns into text and clears. Changes to a peep are not written here but issued
 * as chores, so that the machines of a multiplayer game apply them alike.
 */
#include "screens/colonist_panels.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "content/activity_marker_offsets.h"
#include "content/colonist_panel_frames.h"
#include "content/status_blink_levels.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "platform/clock.h"
#include "screens/menu_draw.h"
#include "screens/peep_setting.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/hover_caption.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

// Lives as long as one opened panel: closeSidePanel puts it back to its defaults, while the panel
// draw and its controls fill it in between.
ColonistPanelWords gColonistPanelWords;
// Names the structure the assignment dialog is about. It is read when button 98 is pressed, so it
// must be set before that dialog is used.
AssignmentDialogWords gAssignmentDialog;

namespace {

constexpr int32_t DIALOG_TRAINING_PAGE = 450;
constexpr int32_t DIALOG_PANEL = 451;
constexpr int32_t DIALOG_RELATIONSHIPS = 452;
constexpr int32_t TUTORIAL_PANEL_LOCK = 4;  // enable flag 5: the selected colonist's panel
constexpr uint32_t OP_JOB_STACK = 3;
constexpr uint32_t OP_CONVERSATION = 4;
constexpr uint32_t OP_END_CONVERSATION = 5;
constexpr uint32_t OP_LODGING = 6;
constexpr uint32_t ORDER_PENDING = 1;
constexpr uint32_t ORDER_GO_HOME = 35;
constexpr int32_t ACTIVITY_AWAY_A = 297;
constexpr int32_t ACTIVITY_AWAY_B = 299;
constexpr int32_t PORTRAIT_CHANNEL = 5;
constexpr int32_t SET_PANEL = 732;
constexpr int32_t SET_ROBOT_PANEL = 902;
constexpr int32_t SET_TRAINING_ICONS = 550;
constexpr int32_t SET_PORTRAITS = 751;
constexpr int32_t SET_RELATIONS_BACK = 346;
constexpr int32_t SET_RELATIONS_FRAME = 343;
constexpr int32_t SET_RELATIONS_HEADERS = 345;
constexpr int32_t SET_STATUS = 854;
constexpr int32_t MOOD_WARNING = 2500;
constexpr int32_t NEED_FULL = 10000;
constexpr int32_t STATUS_MOST = 400;
constexpr int32_t TRAININGS = 19;
constexpr int32_t TRAINING_LEVEL_MOST = 5;
constexpr int32_t PORTRAIT_SIZE = 60;
constexpr int32_t BAR_WIDTH = 55;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0;
constexpr int32_t SET_BUTTONS = 734;
constexpr int32_t SET_BUTTONS_HOVERED = 767;
constexpr int32_t FRAME_MS = 75;
constexpr int32_t SET_DOUBLE_WEIGHT = 742;
constexpr int32_t SET_MARKER = 900;
constexpr int32_t SET_MARKER_MASK = 901;
constexpr int32_t SET_FRAME_ICONS = 314;
constexpr int32_t IMAGE_STATUS_BLINK = 141;
constexpr int32_t SET_JOB_ICONS = 660;
constexpr int32_t SET_JOB_ICONS_REPEATED = 890;
constexpr int32_t SET_STACK_ICONS = 910;
constexpr int32_t SET_STACK_ICONS_EMPTY = 829;
constexpr int32_t NO_TRAINING_ICON = 23;
// The character template's double-weight flags of the seven need rows.
constexpr int32_t DOUBLE_WEIGHT_PARAMS[7] = {86, 80, 81, 82, 83, 84, 85};
constexpr int32_t ACTIVITY_RESTING_A = 180;
constexpr int32_t ACTIVITY_RESTING_B = 181;
constexpr int32_t JOB_NAMES = 244;
constexpr int32_t JOB_RESTING = 10;

bool tutorialAtOne() { return gGameMode.tutorialRunning == 1; }

// Whether the pointer is over the rectangle of a draw. In the game the
// panels are drawn into the back buffer, whose origin lies off the screen's;
// the pointer is in screen places.
bool pointerIn(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t ox = gGameMode.isInGame() ? gMapView.screenOriginX : 0;
    const int32_t oy = gGameMode.isInGame() ? gMapView.screenOriginY : 0;
    const int32_t px = gMouseInput.x + ox, py = gMouseInput.y + oy;
    // The right and bottom edges are outside, so areas that touch cannot both be hit by one
    // pointer position.
    return px >= x && px < x + w && py >= y && py < y + h;
}
// Applies in any running tutorial, not just tutorial 1, and a non-zero flag means locked.
bool panelLocked() { return gGameMode.tutorialRunning != 0 && gTutorialController.enableFlags[TUTORIAL_PANEL_LOCK] != 0; }

// Sends a peep to a structure. choreArgs is one shared buffer, so all six words are filled
// directly before issueChore; the serial goes along with the slot to tell this peep from a later
// one in the same slot.
void issueGoHome(const PeepRecord& p, int32_t structure) {
    uint32_t* args = gMultiplayerManager.choreArgs;
    args[0] = ORDER_PENDING;
    args[1] = ORDER_GO_HOME;
    args[2] = static_cast<uint32_t>(structure);
    args[3] = static_cast<uint32_t>(p.slot);
    args[4] = 0;
    args[5] = p.serial;
    gMultiplayerManager.issueChore(CHORE_ORDER_PEEP);
}

// Does nothing in tutorial 1, where the press is also left unconsumed.
void closeOnRightPress(DialogWindow& window) {
    if (gMouseInput.rightPressed == 0 || tutorialAtOne()) return;
    window.close();
    gMouseInput.consumeClicks();
}

// A closed panel forgets its portrait: the next panel opens its own.
void closeSidePanel() {
    gSideDialogWindow.close();
    gVideoPlayer.close(PORTRAIT_CHANNEL);
    // Clearing portraitOpen makes the next panel draw open a clip again, and clearing firstDrawn
    // restarts the button animations.
    gColonistPanelWords = ColonistPanelWords{};
}

// The relationships page's portraits this frame: peep slot and corner.
struct Portrait {
    int32_t peep;
    int32_t x;
    int32_t y;
    // Flips the sign of the score for the bar, makes it red, and picks the line spoken when the
    // portrait is clicked.
    bool enemy;
};

// Draws a portrait with its score bar and meeting number, then records it in shown so that the
// page can test clicks against exactly what was drawn. A slot without a peep is neither drawn nor
// recorded.
void drawPortrait(const PeepRecord& selected, const Portrait& p, std::array<Portrait, 2 * ROSTER_LIST_MOST + 1>& shown,
                  int32_t* count) {
    const PeepRecord* q = gPeepManager.peepInSlot(p.peep);
    if (q == nullptr) return;
    const bool hovered = pointerIn(p.x, p.y, PORTRAIT_SIZE, PORTRAIT_SIZE);
    // Each cast member has two images, plain and hovered: cast id 5 uses 9 and 10.
    drawSpriteEntry(SET_PORTRAITS, 2 * q->castId() - 1 + (hovered ? 1 : 0), p.x, p.y);
    const int32_t score = selected.getRelationshipScore(p.peep);
    // The score is scaled so that 100 fills the bar's 55 pixels and anything higher is cut off
    // there. A friend at 50 gets 27 pixels, an enemy at -40 gets 22, and a score of 0 gets no bar.
    const int32_t length = std::min(BAR_WIDTH, (p.enemy ? -score : score) * BAR_WIDTH / 100);
    if (length > 0)
        gDraw2D.fillRect(p.x, p.y + PORTRAIT_SIZE + 2, p.x + length, p.y + PORTRAIT_SIZE + 5,
                         p.enemy ? COLOUR_RED : COLOUR_GREEN);
    // meetFlags is indexed by the place in the roster, not by the peep slot; a negative place
    // means the peep is not in it.
    const int32_t roster = selected.rosterIndexOf(p.peep);
    if (roster >= 0 && selected.meetFlags[roster] != 0)
        gTextDrawer.drawNumber(selected.meetFlags[roster], p.x, p.y, 0, WHITE, 19, 0, 0);
    if (*count < static_cast<int32_t>(shown.size())) shown[static_cast<size_t>((*count)++)] = p;
}

std::array<LayoutControl, 7> gPanelControls;
std::array<LayoutControl, 2> gTrainingControls;
std::array<LayoutControl, 2> gRelationshipControls;
ScreenLayout gPanelLayout;
ScreenLayout gTrainingLayout;
ScreenLayout gRelationshipLayout;

// Makes a button that is hit by its sprite's pixels, so width and height stay 0. The item number
// shares a word with the hit test flag and must not reach into that bit.
LayoutControl spriteControl(int32_t id, int32_t x, int32_t y, int32_t item) {
    LayoutControl c = drawnControl(KIND_BUTTON, x, y, 0, 0, id, handleColonistPanelButton, drawColonistPanelControl);
    c.code = CODE_PIXEL_HIT_TEST | item;
    c.style = STYLE_SPRITE;
    return c;
}

}  // namespace

// Returns the selected peep, or null when nothing is selected, the peep is dead, or the slot has
// been taken over by another one, which the serial reveals. The pointer is meant for immediate
// use: ask again on each draw or click.
PeepRecord* validSelectedPeep() {
    const PeepManager& m = gPeepManager;
    if (m.selectedPeep == 0) return nullptr;
    PeepRecord* p = gPeepManager.peepInSlot(m.selectedPeep);
    if (p == nullptr || p->serial != m.selectedPeepSerial || p->dead != 0) return nullptr;
    return p;
}

// Sorts the local player's roster into partner, friends and enemies as seen by the selected peep.
// Without a player record the lists stay empty.
void buildRelationshipLists(const PeepRecord& selected, RelationshipLists* out) {
    *out = RelationshipLists{};
    const PlayerRecord* owner = gGameSession.player(gMultiplayerManager.localPlayer);
    if (owner == nullptr) return;
    if (selected.affectionCastId >= 0)
        out->partner = gPeepManager.findRosterPeepByCastId(gMultiplayerManager.localPlayer, selected.affectionCastId);
    for (int32_t j = 0; j < ROSTER_SLOTS; ++j) {
        const int32_t slot = owner->roster[j];
        const PeepRecord* q = gPeepManager.peepInSlot(slot);
        // The roster keeps a serial for each slot, and a mismatch means that the slot now holds
        // someone else. The selected peep itself is left out too.
        if (q == nullptr || q == &selected || q->serial != owner->rosterSerials[j] || q->dead != 0) continue;
        if (q->activity == ACTIVITY_AWAY_A || q->activity == ACTIVITY_AWAY_B) continue;
        // The partner has a place of its own on the page and must not show up again among the
        // friends.
        if (slot == out->partner) continue;
        const int32_t score = selected.getRelationshipScore(slot);
        // A score of 0 counts as a friend. A full list takes no more, and since sorting comes
        // later, the places go in roster order.
        if (score < 0 && out->enemyCount < ROSTER_LIST_MOST) out->enemies[out->enemyCount++] = slot;
        else if (score >= 0 && out->friendCount < ROSTER_LIST_MOST) out->friends[out->friendCount++] = slot;
    }
    // Strongest feelings come first: friends from the highest score down, enemies from the lowest
    // up. The stable sort keeps equal scores in roster order, so portraits do not swap places
    // between draws.
    auto score = [&](int32_t slot) { return selected.getRelationshipScore(slot); };
    std::stable_sort(out->friends, out->friends + out->friendCount, [&](int32_t a, int32_t b) { return score(a) > score(b); });
    std::stable_sort(out->enemies, out->enemies + out->enemyCount, [&](int32_t a, int32_t b) { return score(a) < score(b); });
}

// Rows 2-5 are shown reversed, so that 9000 of 10000 in row 3 becomes a bar of 1000. The result is
// at least 1, so an empty need still leaves a trace of a bar.
int32_t needBarValue(int32_t row, int32_t value) {
    const bool inverted = row >= 2 && row <= 5;
    return std::max(1, inverted ? NEED_FULL - value : value);
}

// Maps 0-400 onto images 24 down to 1, cutting off values outside. A value of 200 gives 24 - 11 =
// 13, as the division drops the half.
int32_t statusIconImage(int32_t value) { return 24 - std::clamp(value, 0, STATUS_MOST) * 23 / STATUS_MOST; }

// Five images per training, one a level: index 2 at level 3 is image 13. The clamp keeps an odd
// level from running into the neighbouring training's images.
int32_t trainingIconImage(int32_t index, int32_t level) {
    return std::clamp(level, 1, TRAINING_LEVEL_MOST) + TRAINING_LEVEL_MOST * index;
}

// Groups activities into the marker places 1-7; 0 means that the panel draws no marker. The result
// selects both the offset and, plus one, the image.
int32_t activityMarkerPosition(int32_t a) {
    switch (a) {
    case 60: case 61: case 62: case 70: case 71: case 80: case 81: case 82: case 130: case 131: case 140:
    case 141: case 145: case 146: case 147: case 155: case 156: case 157: case 160: case 161: case 162:
    case 165: case 166: case 170: case 171: case 230: case 231: case 232: case 245: case 246: case 250:
    case 251: case 255: case 256: case 260: case 261: case 265: case 266: case 267: case 360: case 361:
    case 365: case 366: case 370: case 371: case 375: case 376: case 380: case 381:
        return 2;
    case 75: case 76: case 77: case 78: return 4;
    case 90: case 91: return 5;
    case 190: case 191: case 345: return 7;
    case 320: case 321: return 6;
    case 325: case 326: return 1;
    case 10000: case 10001: case 10002: return 3;
    default: return 0;
    }
}

// A locked panel, a lost selection and the relationships button of a non-colonist all return
// before the click is consumed, leaving it to others. Several buttons also do nothing in tutorial
// 1, but those do use up the click.
void handleColonistPanelButton(int32_t id) {
    if (panelLocked()) return;
    PeepRecord* p = validSelectedPeep();
    if (p == nullptr) return;
    if (id == PANEL_RELATIONSHIPS && !p->isColonist()) return;
    gMouseInput.consumeClicks();
    switch (id) {
    case PANEL_TRAINING:
        if (!tutorialAtOne()) gMainDialogWindow.open(DIALOG_TRAINING_PAGE);
        break;
    case PANEL_RELATIONSHIPS:
        // The button works as a switch: pressed while the page is open, it closes it.
        if (gMainDialogWindow.shownId == DIALOG_RELATIONSHIPS) gMainDialogWindow.close();
        else gMainDialogWindow.open(DIALOG_RELATIONSHIPS);
        break;
    case PANEL_CENTRE_VIEW:
        if (!tutorialAtOne()) gMapView.centreOnTile(p->tileX, p->tileY);
        break;
    // Needs a second job on the stack; with that place empty there is nothing to swap in.
    case PANEL_JOB_STACK:
        // Both the swap and the new job happen in the chore's handler.
        if (!tutorialAtOne() && p->jobStack[1] != 0) issuePeepSetting(OP_JOB_STACK, *p, 0, 0);
        break;
    case PANEL_HELP:
        if (!tutorialAtOne()) gHelpViewer.openCentredPanel(gHelpViewer.registerHelpFile("clock.hlp"));
        break;
    case -1:
    case PANEL_CLOSE:
        // The main window goes as well, since it may hold a page about the same peep.
        gMainDialogWindow.close();
        closeSidePanel();
        break;
    default:
        break;
    }
}

// Picks a still image or the current frame of an animation, which moves on every 75 ms and
// repeats. After 300 ms the step is 4, so a cycle of three images shows its second.
int32_t colonistButtonImage(int32_t id, int32_t experience, bool inLove, uint32_t elapsedMs) {
    const int32_t step = static_cast<int32_t>(elapsedMs / FRAME_MS);
    auto frameOf = [step](int32_t cycle) {
        const ImageCycle c = colonistPanelCycle(cycle);
        // An empty cycle gives image 0 and avoids a division by zero.
        return c.length > 0 ? static_cast<int32_t>(c.images[step % c.length]) : 0;
    };
    switch (id) {
    case PANEL_TRAINING:
        // The cycles are named after the upper end of their range: experience 400-799 uses
        // CYCLE_TRAINING_800. Below 400 the button stands still.
        if (experience < 400) return 25;
        if (experience < 800) return frameOf(CYCLE_TRAINING_800);
        if (experience < 1200) return frameOf(CYCLE_TRAINING_1200);
        if (experience < 1600) return frameOf(CYCLE_TRAINING_1600);
        if (experience < 2000) return frameOf(CYCLE_TRAINING_2000);
        return frameOf(CYCLE_TRAINING_MOST);
    case PANEL_RELATIONSHIPS: return inLove ? frameOf(CYCLE_RELATIONSHIPS) : 55;
    // This button moves just when the other two are still, that is without love and with
    // experience below 400.
    case PANEL_CENTRE_VIEW: return !inLove && experience < 400 ? frameOf(CYCLE_CENTRE_VIEW) : 1;
    default: return 0;
    }
}

// Chooses the job's icon and, for a trained peep, a ring around it. The repeated set is used when
// the second job on the stack equals the current one. At level 0 the ring fields keep their
// defaults, and the panel skips the ring if ringSet is 0.
JobIcon currentJobIcon(const PeepRecord& p) {
    const int32_t job = p.getWorkCategory();
    JobIcon icon;
    icon.set = p.jobStack[1] != 0 && p.jobStack[1] == job ? SET_JOB_ICONS_REPEATED : SET_JOB_ICONS;
    icon.image = trainingIndexForWork(job);
    const int32_t code = trainingCodeForWork(job);
    // Code 0 means that the job has no training, which counts as level 0.
    const int32_t level = code != 0 ? std::clamp(p.getTrainingLevel(code), 0, TRAINING_LEVEL_MOST) : 0;
    if (level > 0) {
        // The rings of our own: one set a level (the fifth shares the
        // fourth's), drawn through the icon set's own masks.
        const bool repeated = icon.set == SET_JOB_ICONS_REPEATED;
        icon.ringSet = 348 + std::min(level, 4) - 1;
        icon.ringImage = 1;
        // Repeated icons have a mask set per level, 893-897, each with image 1. The others take
        // images 1-4 of set 661, and level 5 takes image 5 of set 802.
        icon.maskSet = repeated ? 892 + level : (level < 5 ? 661 : 802);
        icon.maskImage = repeated ? 1 : level;
    }
    return icon;
}

// Resting takes precedence over the job that the peep still has; with neither, a fixed text stands
// in for the job name.
std::string jobLineCaption(const PeepRecord& p) {
    std::string line = gTextDrawer.getString(49, 44);
    const int32_t job = p.getWorkCategory();
    if (p.activity == ACTIVITY_RESTING_A || p.activity == ACTIVITY_RESTING_B) line += gTextDrawer.getString(JOB_NAMES, JOB_RESTING);
    else if (job != 0) line += gTextDrawer.getString(JOB_NAMES, job);
    else line += gTextDrawer.getString(49, 45);
    return line;
}

// The second job has a different opening text depending on whether it equals the current one, the
// same test that picks the icon set in currentJobIcon.
std::string jobStackCaption(const PeepRecord& p) {
    if (p.jobStack[1] == 0) return gTextDrawer.getString(49, 45);
    std::string line = gTextDrawer.getString(49, p.jobStack[1] == p.getWorkCategory() ? 46 : 47);
    return line + gTextDrawer.getString(JOB_NAMES, p.jobStack[1]);
}

// Reports the hovered control through words.caption. The three round-trip buttons for training,
// relationships and centring go on to draw an animated sprite; the other controls return early
// because the panel draws what lies under them.
void drawColonistPanelControl(int32_t id) {
    ColonistPanelWords& words = gColonistPanelWords;
    const bool hovered = (gCurrentControl.state & 1) != 0;
    const PeepRecord* p = validSelectedPeep();
    switch (id) {
    case PANEL_TRAINING:
        if (hovered) words.caption = 10;
        break;
    case PANEL_RELATIONSHIPS:
        if (p == nullptr || !p->isColonist()) return;
        if (hovered) words.caption = 11;
        break;
    case PANEL_CENTRE_VIEW:
        if (hovered) words.caption = 12;
        break;
    case PANEL_CLOSE:
        if (hovered) words.caption = 9;
        return;
    case PANEL_JOB_STACK:
        if (hovered) {
            words.caption = 21;
            words.helpMarker = 2;
        }
        return;
    case PANEL_HELP:
        if (hovered) {
            words.caption = 15;
            words.helpMarker = 1;
        }
        return;
    default:
        return;
    }
    if (p == nullptr) return;
    // firstDrawn is 0 until the panel itself has been drawn, and the animations then stand at
    // their first frame.
    const uint32_t elapsed = words.firstDrawn != 0 ? platform::nowMs() - words.firstDrawn : 0;
    const int32_t image = colonistButtonImage(id, p->experience, p->affectionCastId > 0, elapsed);
    drawSpriteEntry(hovered ? SET_BUTTONS_HOVERED : SET_BUTTONS, image, gCurrentControl.x, gCurrentControl.y);
}

// Draws the whole panel for the selected peep: colonists get mood, seven needs and status icons,
// others a single bar of hit points. Captions are drawn last so that they lie over the rest.
void drawColonistPanel(int32_t x, int32_t y, int32_t, int32_t) {
    PeepRecord* p = validSelectedPeep();
    if (p == nullptr) {
        closeSidePanel();
        return;
    }
    ColonistPanelWords& words = gColonistPanelWords;
    // 0 means not drawn yet, so the lowest bit is set to keep a clock value of 0 from looking
    // unset.
    if (words.firstDrawn == 0) words.firstDrawn = platform::nowMs() | 1;
    const bool colonist = p->isColonist();
    if (colonist) drawSpriteEntry(SET_PANEL, 1, x - 5, y);
    else drawSpriteEntry(SET_ROBOT_PANEL, 1, x, y);
    // The clip is opened once per panel; later draws just move it along with the panel.
    if (words.portraitOpen == 0) {
        words.portraitOpen = 1;
        gVideoPlayer.openCastClip(PORTRAIT_CHANNEL, p->castId(), "fisheye_01", 1, 0, x + 19, y + 6, 0);
    } else {
        gVideoPlayer.setChannelPosition(PORTRAIT_CHANNEL, x + 19, y + 6);
    }
    const char* name = gPeepManager.getPeepName(p->slot);
    // The black text has to come first, as the white one in the other font is drawn over it at the
    // same place.
    gTextDrawer.drawString(name, x, y + 124, 186, BLACK, 7, 0, 0);
    gTextDrawer.drawString(name, x, y + 124, 186, WHITE, 12, 0, 0);
    drawSpriteTranslucentEntry(322, 1, x + 141, y + 35, 8);
    if (!colonist) {
        // Both values are raised to at least 1, so the bar has no zero maximum to scale by.
        gDraw2D.drawLevelBarBlueFrame(x + 35, y + 163, 128, 13, std::max(1, p->hitPoints), std::max(1, p->maxHitPoints));
    } else {
        gDraw2D.drawLevelBarBlueFrame(x + 35, y + 163, 128, 13, std::max(1, static_cast<int32_t>(p->shownNeeds[0])), NEED_FULL);
        if (p->shownNeeds[0] < MOOD_WARNING) drawSpriteEntry(SET_PANEL, 3, x + 8, y + 159);
        // shownNeeds[0] is the mood drawn above, so row n reads entry n + 1. The hover strips are
        // 22 high like the row spacing and start 3 pixels above the bars, so they meet without
        // gaps; the row number itself serves as the caption.
        for (int32_t row = 0; row < 7; ++row) {
            const int32_t ry = y + 194 + 22 * row;
            gDraw2D.drawLevelBarBlueFrame(x + 35, ry, 64, 10, needBarValue(row, p->shownNeeds[row + 1]), NEED_FULL);
            if (p->getTemplateParam(DOUBLE_WEIGHT_PARAMS[row]) != 0)
                drawSpriteEntry(SET_DOUBLE_WEIGHT, 4, x + 19, ry - 7);
            if (pointerIn(x, y + 191 + 22 * row, 105, 22)) words.caption = row;
        }
    }
    const int32_t marker = activityMarkerPosition(p->activity);
    if (marker != 0) {
        const PanelOffset at = activityMarkerOffset(marker);
        drawSpriteThroughMaskEntry(SET_MARKER, marker + 1, x + at.dx, y + at.dy, SET_MARKER_MASK, marker + 1, 0);
    }
    if (colonist) {
        // The blinking follows the game tick rather than the clock, and levels from
        // STATUS_BLINK_HIDDEN up skip the draw.
        const int32_t blink = statusBlinkLevel(static_cast<uint32_t>(gGameMode.gameTick));
        if (p->statusWords[0] != 0 && blink < STATUS_BLINK_HIDDEN)
            drawSpriteTranslucentEntry(SET_FRAME_ICONS, IMAGE_STATUS_BLINK, x + 4, y + 323, blink);
        if (p->statusWords[1] != 0) drawSpriteEntry(SET_STATUS, statusIconImage(p->statusWords[1]), x + 63, y + 240);
    }
    const JobIcon job = currentJobIcon(*p);
    drawSpriteEntry(job.set, job.image, x + 89, y + 167);
    if (job.ringSet != 0)
        drawSpriteThroughMaskEntry(job.ringSet, job.ringImage, x + 89, y + 167, job.maskSet, job.maskImage, 0);
    if (p->jobStack[1] != 0) drawSpriteEntry(SET_STACK_ICONS, trainingIndexForWork(p->jobStack[1]), x + 89, y + 223);
    else drawSpriteEntry(SET_STACK_ICONS_EMPTY, NO_TRAINING_ICON, x + 89, y + 223);
    if (pointerIn(x, y + 158, 180, 22))
        words.caption = colonist ? 8 : 6;
    // Returns at once, because closeSidePanel has just reset the caption words and the panel is
    // gone.
    if (gMouseInput.rightPressed != 0 && !tutorialAtOne()) {
        closeSidePanel();
        gMouseInput.consumeClicks();
        return;
    }
    // Captions 0-6 are string numbers of section 19, and 10-12 become strings 23-25 of section 49.
    // The job captions, 15 and 20-22, are put together from the peep's current state.
    if (words.caption >= 0) {
        if (words.caption <= 6) drawHoverCaptionString(19, words.caption);
        else if (words.caption == 8) drawHoverCaptionString(248, 64);
        else if (words.caption == 9) drawHoverCaptionString(49, 48);
        else if (words.caption >= 10 && words.caption <= 12) drawHoverCaptionString(49, words.caption + 13);
        else if (words.caption == 15) drawHoverCaption(jobLineCaption(*p).c_str());
        else if (words.caption >= 20 && words.caption <= 22) drawHoverCaption(jobStackCaption(*p).c_str());
        // Cleared after showing, so a caption lasts only while something under the pointer sets it
        // again.
        words.caption = -1;
    }
}

// Lists the trainings the peep has, with the name and level of the hovered one below the grid, or
// a general text if none is hovered.
void drawTrainingPage(int32_t x, int32_t y, int32_t w, int32_t h) {
    PeepRecord* p = validSelectedPeep();
    if (p == nullptr) {
        gMainDialogWindow.close();
        return;
    }
    drawMenuTitle(248, 43, x, y, w, h, 12);
    gTextDrawer.drawString(gPeepManager.getPeepName(p->slot), x, y + 32, w, WHITE, 17, 0, 0);
    int32_t hovered = -1;
    int32_t shown = 0;
    for (int32_t t = 0; t < TRAININGS; ++t) {
        const int32_t level = p->training[t];
        if (level <= 0) continue;
        // Untrained entries are skipped, so the cell follows the number shown so far and not the
        // training's index. The seventh icon goes to x + 103, y + 139.
        const int32_t cx = x + 20 + 83 * (shown % 5);
        const int32_t cy = y + 60 + 79 * (shown / 5);
        ++shown;
        const int32_t image = trainingIconImage(t, level);
        int32_t iw = 0;
        int32_t ih = 0;
        gGfxManager.spriteImageSize(SET_TRAINING_ICONS, image, &iw, &ih);
        // Icons differ in height and are lined up by their bottom edge: one 50 high starts 22
        // below the cell's top.
        drawSpriteEntry(SET_TRAINING_ICONS, image, cx, cy + 72 - ih);
        if (pointerIn(cx, cy, 72, 72)) hovered = t;
    }
    if (hovered < 0) {
        gTextDrawer.drawTableString(247, 31, x, y + 380, w, WHITE, 18, 0);
    } else {
        // Clamped as in trainingIconImage, so the text, strings 26-30, names the level that the
        // icon shows.
        const int32_t level = std::clamp(p->training[hovered], 1, TRAINING_LEVEL_MOST);
        gTextDrawer.drawTableString(242, hovered + 1, x + 100, y + 380, 0, WHITE, 18, 0);
        gTextDrawer.drawString(" ", 0, y + 380, 0, WHITE, 18, 1, 0);
        gTextDrawer.drawTableString(247, level + 25, 0, y + 380, 0, WHITE, 18, 1);
    }
    closeOnRightPress(gMainDialogWindow);
}

// The page has a single control, so the id does not matter.
void handleTrainingPage(int32_t) {
    gMouseInput.consumeClicks();
    gMainDialogWindow.close();
}

// The lists are rebuilt on each draw, so deaths and changed scores show at once. Clicks on
// portraits are handled here and not by layout controls, because their number and places vary.
void drawRelationshipsPage(int32_t x, int32_t y, int32_t, int32_t) {
    PeepRecord* p = validSelectedPeep();
    if (p == nullptr) {
        gMainDialogWindow.close();
        return;
    }
    RelationshipLists lists;
    buildRelationshipLists(*p, &lists);
    drawSpriteTranslucentEntry(SET_RELATIONS_BACK, 1, x, y, 8);
    drawSpriteEntry(SET_RELATIONS_FRAME, 1, x, y);
    gTextDrawer.drawTableString(248, 52, x, y + 10, 423, WHITE, 17, 0);
    // Holds both lists when full plus the partner.
    std::array<Portrait, 2 * ROSTER_LIST_MOST + 1> shown{};
    int32_t count = 0;
    if (lists.partner != 0) drawPortrait(*p, Portrait{lists.partner, x + 56, y + 42, false}, shown, &count);
    drawSpriteEntry(SET_RELATIONS_HEADERS, 2, x + 20, y + 130);
    gTextDrawer.drawTableString(248, 82, x + 20, y + 132, 0, WHITE, 18, 0);
    // Rows of five: friend 7 is at x + 152, y + 219.
    for (int32_t i = 0; i < lists.friendCount; ++i)
        drawPortrait(*p, Portrait{lists.friends[i], x + 20 + 66 * (i % 5), y + 152 + 67 * (i / 5), false}, shown, &count);
    drawSpriteEntry(SET_RELATIONS_HEADERS, 1, x + 20, y + 340);
    gTextDrawer.drawTableString(248, 83, x + 20, y + 342, 0, WHITE, 18, 0);
    for (int32_t i = 0; i < lists.enemyCount; ++i)
        drawPortrait(*p, Portrait{lists.enemies[i], x + 20 + 66 * (i % 5), y + 362 + 67 * (i / 5), true}, shown, &count);
    drawSpriteEntry(SET_RELATIONS_HEADERS, 3, x + 20, y + 520);

    if (gMouseInput.leftReleased != 0) {
        for (int32_t i = 0; i < count; ++i) {
            const Portrait& q = shown[static_cast<size_t>(i)];
            if (!pointerIn(q.x, q.y, PORTRAIT_SIZE, PORTRAIT_SIZE)) continue;
            // Looked up again for its serial, which the chore needs besides the slot.
            const PeepRecord* other = gPeepManager.peepInSlot(q.peep);
            if (other == nullptr) break;
            // The talk is the chore's; the line is said here at once.
            issuePeepSetting(OP_CONVERSATION, *p, static_cast<uint32_t>(q.peep), other->serial);
            gSpeechManager.sayPeepLine(p->slot, q.enemy ? LINE_TALK_TO_ENEMY : LINE_TALK_TO_FRIEND, p->tileX, p->tileY);
            gMainDialogWindow.close();
            gMouseInput.consumeClicks();
            return;
        }
    }
    closeOnRightPress(gMainDialogWindow);
}

void handleRelationshipsPage(int32_t id) {
    gMouseInput.consumeClicks();
    // Any click on the page's control is used up, but in tutorial 1 the page stays open.
    if (id == RELATIONSHIPS_CLOSE && !tutorialAtOne()) gMainDialogWindow.close();
}

// Button 23 leaves things as they are, 97 sends the peep back to the structure it already has, and
// 98 gives it the dialog's structure. All three close the dialog, even if the peep has meanwhile
// been lost.
void handleAssignmentDialogButton(int32_t id) {
    gMouseInput.consumeClicks();
    switch (id) {
    case 23:
        gMainDialogWindow.close();
        return;
    case 97: {
        PeepRecord* p = validSelectedPeep();
        // The peep's structure may have been destroyed, or its slot reused, since it was assigned;
        // then no order is sent.
        if (p != nullptr && gStructureManager.isLiveReference(p->assignedStructure, p->assignedStructureSerial)) {
            // Both chores run at the same tick, so no machine is left with
            // half of the change.
            issuePeepSetting(OP_END_CONVERSATION, *p, 0, 0);
            issueGoHome(*p, p->assignedStructure);
        }
        gMainDialogWindow.close();
        return;
    }
    case 98: {
        PeepRecord* p = validSelectedPeep();
        const AssignmentDialogWords& d = gAssignmentDialog;
        if (p != nullptr) {
            // The lodging is changed before the order to go there is issued, both naming the same
            // structure.
            issuePeepSetting(OP_LODGING, *p, static_cast<uint32_t>(d.structure), d.serial);
            issueGoHome(*p, d.structure);
        }
        gMainDialogWindow.close();
        return;
    }
    default:
        return;
    }
}

// Built on the first request and shared afterwards, like the two page layouts below. The control
// arrays are globals, so the pointers given to build stay valid.
ScreenLayout* colonistPanelLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        // The first three controls are hit by their sprites' pixels, the other three by plain
        // rectangles. The empty control at the end closes the list.
        gPanelControls = {spriteControl(PANEL_TRAINING, 123, 53, 17),
                          spriteControl(PANEL_RELATIONSHIPS, 120, 80, 18),
                          spriteControl(PANEL_CENTRE_VIEW, 120, 29, 31),
                          drawnControl(KIND_BUTTON, 118, 250, 45, 45, PANEL_JOB_STACK, handleColonistPanelButton,
                                       drawColonistPanelControl),
                          drawnControl(KIND_BUTTON, 88, 187, 60, 60, PANEL_HELP, handleColonistPanelButton,
                                       drawColonistPanelControl),
                          drawnControl(KIND_BUTTON, 150, 329, 23, 14, PANEL_CLOSE, handleColonistPanelButton,
                                       drawColonistPanelControl),
                          LayoutControl{}};
        gPanelLayout.build(gPanelControls.data());
    }
    return &gPanelLayout;
}

ScreenLayout* trainingPageLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        gTrainingControls = {drawnControl(KIND_BUTTON, 180, 415, 100, 28, TRAINING_PAGE_CLOSE, handleTrainingPage,
                                          drawWhiteMenuButton),
                             LayoutControl{}};
        gTrainingLayout.build(gTrainingControls.data());
    }
    return &gTrainingLayout;
}

ScreenLayout* relationshipsPageLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        gRelationshipControls = {drawnControl(KIND_BUTTON, 399, 527, 12, 12, RELATIONSHIPS_CLOSE,
                                              handleRelationshipsPage, nullptr),
                                 LayoutControl{}};
        gRelationshipLayout.build(gRelationshipControls.data());
    }
    return &gRelationshipLayout;
}
