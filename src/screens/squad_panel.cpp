/*
 * Runs two side panels: one for the local player's squad, the other for a structure's target
 * orders. Both check on each draw that the selected unit or structure is still valid, and close
 * themselves when it is not. The squad slots are not stored: drawing and clicking each rebuild the
 * list of units and use the slot's position as its index. Changes to units and structures are
 * issued as settings or chores, while the selection, the portrait and the waiting flag are changed
 * directly.
 */
#include "screens/squad_panel.h"

#include <algorithm>
#include <array>

#include "app/input.h"
#include "audio/video_player.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "screens/colonist_panels.h"
#include "screens/in_game_interface.h"
#include "screens/menu_draw.h"
#include "screens/peep_setting.h"
#include "structures/structure_manager.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"

namespace {

constexpr int32_t SQUAD_MOST = 12;
constexpr uint32_t OP_SQUAD_STANCE = 13;
constexpr uint32_t OP_SQUAD_MEMBER = 17;
constexpr uint32_t SETTING_CLEAR_TARGET = 6;
constexpr int32_t SET_SQUAD_PANEL = 458;
constexpr int32_t FRAME_ORDER_PANEL = 16;
constexpr int32_t ORDER_CAPTIONS = 239;
constexpr uint32_t WHITE = 0xFFFFFF;

bool isSquadKind(int32_t kind) {
    return kind == PEEP_KIND_COMMANDO || kind == PEEP_KIND_SOLDIER || kind == PEEP_KIND_DOG_BOT;
}

// The unit whose portrait channel 5 shows (0 none).
int32_t gPortraitPeep = 0;

const char* portraitOf(int32_t kind) {
    switch (kind) {
    case PEEP_KIND_COMMANDO: return "commando_fisheye_01.bik";
    case PEEP_KIND_SOLDIER: return "soldier_fisheye_01.bik";
    case PEEP_KIND_DOG_BOT: return "dogbot_fisheye_01.bik";
    default: return nullptr;
    }
}

// The last case serves the dog bot and every other kind; slotItemOf works the same way.
int32_t labelOf(int32_t kind) {
    switch (kind) {
    case PEEP_KIND_COMMANDO: return 11;
    case PEEP_KIND_SOLDIER: return 10;
    default: return 9;
    }
}

int32_t slotItemOf(int32_t kind) {
    switch (kind) {
    case PEEP_KIND_COMMANDO: return 48;
    case PEEP_KIND_SOLDIER: return 49;
    default: return 50;
    }
}

// Forgetting the portrait's unit matters as much as closing the channel: otherwise reopening the
// panel for the same unit would only move a closed channel and start no clip.
void closeSquadPanel() {
    gSideDialogWindow.close();
    gVideoPlayer.close(SQUAD_PORTRAIT_CHANNEL);
    gPortraitPeep = 0;
}

// The slot number is checked together with its serial, so a structure that has since taken the
// same slot is not mistaken for the one the panel was opened for. Callers must handle null.
StructureRecord* panelStructure() {
    const InGameInterface& ui = gInGameInterface;
    if (!gStructureManager.isLiveReference(ui.orderPanelStructure, ui.orderPanelSerial)) return nullptr;
    return gStructureManager.structureAt(ui.orderPanelStructure);
}

std::array<LayoutControl, 4 + SQUAD_MOST + 1> gSquadControls;
std::array<LayoutControl, 3> gOrderControls;
ScreenLayout gSquadLayout;
ScreenLayout gOrderLayout;

}  // namespace

// Fills out with slot numbers in trooperList order and returns how many were written; out must
// have room for 12. Slot 0, dead units, other kinds and other players' units are passed over, as
// are units after the twelfth.
int32_t localSquadUnits(int32_t out[12]) {
    int32_t n = 0;
    for (uint32_t slot : gPeepManager.trooperList) {
        const PeepRecord* p = gPeepManager.peepInSlot(static_cast<int32_t>(slot));
        if (slot == 0 || p == nullptr || p->dead != 0 || !isSquadKind(p->kind)) continue;
        if (p->owner != gMultiplayerManager.localPlayer || n >= SQUAD_MOST) continue;
        out[n++] = static_cast<int32_t>(slot);
    }
    return n;
}

void drawSquadPanel(int32_t x, int32_t y, int32_t, int32_t) {
    gGfxManager.drawSprite(SET_SQUAD_PANEL, 1, x, y);
    const PeepRecord* p = validSelectedPeep();
    if (p == nullptr) {
        closeSquadPanel();
        return;
    }
    // A clip is opened only when the shown unit changes, as opening it on every draw would restart
    // it. For the same unit the channel just follows the panel's position.
    if (gPortraitPeep != p->slot) {
        gPortraitPeep = p->slot;
        const char* clip = portraitOf(p->kind);
        if (clip != nullptr) gVideoPlayer.open(SQUAD_PORTRAIT_CHANNEL, clip, 1, 0, x + 19, y + 6, 0);
    } else {
        gVideoPlayer.setChannelPosition(SQUAD_PORTRAIT_CHANNEL, x + 19, y + 6);
    }
    gTextDrawer.drawTableString(238, labelOf(p->kind), x + 93 - 80, y + 124, 160, WHITE, 17, 0);
    // Both values are raised to at least 1, so the bar never gets a zero maximum, and a unit with
    // 0 points still shows as 1.
    gDraw2D.drawLevelBarBlueFrame(x + 35, y + 163, 128, 13, std::max(1, p->hitPoints), std::max(1, p->maxHitPoints));
    if (gMouseInput.rightPressed != 0) {
        closeSquadPanel();
        gMouseInput.consumeClicks();
    }
}

void drawSquadControl(int32_t id) {
    const PeepRecord* p = validSelectedPeep();
    CurrentControl& c = gCurrentControl;
    if (id == SQUAD_STANCE_0 || id == SQUAD_STANCE_1) {
        // Bit 0 is set on the shared current control, so it must happen before the sprite is drawn
        // from it.
        if (id == SQUAD_STANCE_0 && p != nullptr && p->stance == 0) c.state |= 1;
        drawControlSpriteToScreen(id);
        return;
    }
    if (id < SQUAD_SLOT_FIRST || id > SQUAD_SLOT_LAST) return;
    int32_t units[SQUAD_MOST] = {};
    const int32_t count = localSquadUnits(units);
    const int32_t k = id - SQUAD_SLOT_FIRST;
    // With 5 units, slots 0 to 4 show a unit and slots 5 to 11 draw an empty frame.
    if (k >= count) {
        gDraw2D.drawPanelFrameDefault(1, c.x, c.y, c.width, c.height);
        return;
    }
    const PeepRecord* unit = gPeepManager.peepInSlot(units[k]);
    if (unit == nullptr) return;
    // The sprite call takes no arguments: the item and state must be in gCurrentControl first. A
    // state of 1 marks a squad member.
    c.item = slotItemOf(unit->kind);
    c.state = unit->squadMember != 0 ? 1 : 0;
    gControlGraphics.drawControlSprite();
}

// Stance buttons act on all listed members, a slot button on one unit, and any other id closes the
// panel. Without a valid selected unit the click is neither handled nor consumed.
void handleSquadPanelButton(int32_t id) {
    PeepRecord* selected = validSelectedPeep();
    if (selected == nullptr) return;
    gMouseInput.consumeClicks();
    int32_t units[SQUAD_MOST] = {};
    const int32_t count = localSquadUnits(units);
    if (id == SQUAD_STANCE_0 || id == SQUAD_STANCE_1) {
        const uint32_t stance = id == SQUAD_STANCE_0 ? 0 : 1;
        // One setting is issued per member; units in the list that are not members keep their
        // stance.
        for (int32_t i = 0; i < count; ++i) {
            const PeepRecord* m = gPeepManager.peepInSlot(units[i]);
            if (m != nullptr && m->squadMember != 0) issuePeepSetting(OP_SQUAD_STANCE, *m, stance);
        }
        return;
    }
    if (id >= SQUAD_SLOT_FIRST && id <= SQUAD_SLOT_LAST) {
        const int32_t k = id - SQUAD_SLOT_FIRST;
        if (k >= count) return;
        PeepRecord* unit = gPeepManager.peepInSlot(units[k]);
        if (unit == nullptr) return;
        // Clicking another unit toggles its membership and leaves the selection alone.
        if (unit != selected) {
            issuePeepSetting(OP_SQUAD_MEMBER, *unit, unit->squadMember != 0 ? 0 : 1);
            return;
        }
        // The first other member takes the selection; the selected unit
        // leaves the members. The only member stays one and the panel closes.
        const PeepRecord* next = nullptr;
        for (int32_t i = 0; i < count && next == nullptr; ++i) {
            const PeepRecord* m = gPeepManager.peepInSlot(units[i]);
            if (m != nullptr && m != selected && m->squadMember != 0) next = m;
        }
        if (next == nullptr) {
            closeSquadPanel();
            return;
        }
        issuePeepSetting(OP_SQUAD_MEMBER, *selected, 0);
        // Slot and serial change together, since the pair identifies the selected unit.
        gPeepManager.selectedPeep = next->slot;
        gPeepManager.selectedPeepSerial = next->serial;
        // The portrait is the unit's own: the next draw opens the new one.
        gVideoPlayer.close(SQUAD_PORTRAIT_CHANNEL);
        gPortraitPeep = 0;
        return;
    }
    closeSquadPanel();
}

// Types 2 and 30 give string 15, type 118 gives 14 and the rest 12. With no valid structure
// drawOrderControl passes 0 and so gets 12.
int32_t orderTargetCaption(int32_t type) {
    if (type == 2 || type == 30) return 15;
    if (type == 118) return 14;
    return 12;
}

void drawOrderPanel(int32_t x, int32_t y, int32_t w, int32_t) {
    gDraw2D.drawPanelFrameDefault(FRAME_ORDER_PANEL, x, y, w, 246);
    const StructureRecord* s = panelStructure();
    if (s == nullptr) {
        gSideDialogWindow.close();
        return;
    }
    gTextDrawer.drawTableString(249, s->type(), x, y + 8, w, WHITE, 17, 0);
    if (gMouseInput.rightPressed != 0) {
        gSideDialogWindow.close();
        gMouseInput.consumeClicks();
    }
}

void drawOrderControl(int32_t id) {
    const StructureRecord* s = panelStructure();
    const int32_t string = id == ORDER_CHOOSE_TARGET ? orderTargetCaption(s != nullptr ? s->type() : 0) : 13;
    drawMenuButtonLabel(ORDER_CAPTIONS, string, MenuColours::White, false);
}

void handleOrderPanelButton(int32_t id) {
    StructureRecord* s = panelStructure();
    if (s == nullptr) return;
    gMouseInput.consumeClicks();
    InGameInterface& ui = gInGameInterface;
    if (id == ORDER_CHOOSE_TARGET) {
        // Choosing a target issues nothing yet; it only marks the panel as waiting for one.
        ui.orderPanelWaiting = 1;
    } else if (id == ORDER_CLEAR_TARGET) {
        uint32_t* args = gMultiplayerManager.choreArgs;
        // The chore names the structure by slot and serial. The remaining arguments are zeroed
        // because the array is shared between chores and may hold older values. Clearing the
        // target also ends any waiting for a new one.
        args[0] = SETTING_CLEAR_TARGET;
        args[1] = static_cast<uint32_t>(ui.orderPanelStructure);
        args[2] = ui.orderPanelSerial;
        args[3] = 0;
        args[4] = 0;
        args[5] = 0;
        gMultiplayerManager.issueChore(CHORE_STRUCTURE_SETTING);
        ui.orderPanelWaiting = 0;
    }
}

ScreenLayout* squadPanelLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        int32_t n = 0;
        LayoutControl stance0 = drawnControl(KIND_BUTTON, 49, 182, 0, 0, SQUAD_STANCE_0, handleSquadPanelButton, drawSquadControl);
        // The code joins the pixel hit test flag with the sprite's item number. The second button
        // is a copy of the first, so only its position, id and item need setting.
        stance0.code = CODE_PIXEL_HIT_TEST | 45;
        stance0.style = STYLE_SPRITE;
        LayoutControl stance1 = stance0;
        stance1.x = 103;
        stance1.id = SQUAD_STANCE_1;
        stance1.code = CODE_PIXEL_HIT_TEST | 46;
        gSquadControls[n++] = stance0;
        gSquadControls[n++] = stance1;
        for (int32_t k = 0; k < SQUAD_MOST; ++k) {
            // Twelve slots in rows of three, 33 apart, each 30 wide and high. Slot 7 is in row 2,
            // column 1, so it lies at 75, 278.
            const int32_t r = k / 3;
            const int32_t col = k % 3;
            gSquadControls[n++] = drawnControl(KIND_BUTTON, 42 + 33 * col, 212 + 33 * r, 30, 30, SQUAD_SLOT_FIRST + k,
                                               handleSquadPanelButton, drawSquadControl);
        }
        gSquadControls[n++] = drawnControl(KIND_BUTTON, 150, 329, 23, 14, SQUAD_CLOSE, handleSquadPanelButton, nullptr);
        // The default control ends the list and must stay last, after the close button.
        gSquadControls[n] = LayoutControl{};
        gSquadLayout.build(gSquadControls.data());
    }
    return &gSquadLayout;
}

ScreenLayout* orderPanelLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        gOrderControls = {drawnControl(KIND_BUTTON, 16, 170, 208, 28, ORDER_CHOOSE_TARGET, handleOrderPanelButton,
                                       drawOrderControl),
                          drawnControl(KIND_BUTTON, 16, 200, 208, 28, ORDER_CLEAR_TARGET, handleOrderPanelButton,
                                       drawOrderControl),
                          LayoutControl{}};
        gOrderLayout.build(gOrderControls.data());
    }
    return &gOrderLayout;
}
