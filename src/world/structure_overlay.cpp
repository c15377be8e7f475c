// The status icons the world draw shows over a structure's entrance: its
// build number in the editor, power and damage icons, notices and its hit
// points.
#include "app/game_mode.h"
#include "content/sprite_set_names.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_view.h"

namespace {

// The pulse of the status icons by the view's icon phase.
constexpr int32_t ICON_PHASE_TABLE[14] = {1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2};

constexpr int32_t STATE_EDITOR = 12;
constexpr int32_t STATE_PLAY = 16;
constexpr int32_t SUBSTATE_HIT_POINTS = 36;
constexpr int32_t TUTORIAL_SECOND_MODE = 2;
constexpr int32_t STATUS_ICON_SET = SET_STATUS_ICONS;
constexpr int32_t STATUS_ICON_MASK_SET = SET_STATUS_ICONS_MASK;
constexpr int32_t POWER_MASK_FRAME = 1;
constexpr int32_t DAMAGE_MASK_FRAME = 5;
// Added to a phase of 1-8, this picks images 9-16 for the damage icon; the power icon uses 1-8.
constexpr int32_t DAMAGE_ICON_STEP = 8;
constexpr int32_t TUTORIAL_MARKER_SET = SET_TUTORIAL_MARKERS;
constexpr int32_t TUTORIAL_SECTION = 229;
constexpr int32_t TUTORIAL_POWER_STRING = 71;
constexpr int32_t TUTORIAL_DAMAGE_STRING = 72;
constexpr int32_t NOTICE_SECTION = 49;
constexpr int32_t NOTICE_FIRST_STRING = 59;
constexpr int32_t HIT_POINT_SET = 304;
constexpr int32_t HIT_POINT_FIRST_IMAGE = 17;
constexpr int32_t CORRIDOR_TYPE = 93;
constexpr int32_t DAMAGED = 100;
constexpr uint32_t WHITE = 0xffffff;
constexpr uint32_t SHADOW = 0;
constexpr uint32_t BUILD_NUMBER_COLOUR = 0x73cbdf;
constexpr int32_t FONT = 18;

// How far the damaged-network icon sits below its usual place, by type.
int32_t damageIconDrop(int32_t type) {
    // Screen rows grow downwards, so a negative drop lifts the icon. A drop of 18 with an h of 40
    // puts it at y + 18 - 40 - 30, that is y - 52.
    switch (type) {
    case 42: case 59: return 36;
    case 51: return -36;
    case 52: return 18;
    case 62: return 65;
    case 64: return 30;
    case 126: case 146: return 13;
    case 127: return -25;
    case 145: return 17;
    default: return 0;
    }
}

void drawSprite(int32_t set, int32_t image, int32_t x, int32_t y) {
    WorldSpriteCall c;
    c.op = WorldSpriteOp::Plain;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    drawWorldSprite(c);
}

void drawStatusIcon(int32_t image, int32_t maskFrame, int32_t x, int32_t y) {
    // Both this and the tutorial hint raise the flag, because their images change with a counter
    // even when the structure does not.
    gMapView.clockedImagesDrawn = 1;
    WorldSpriteCall c;
    c.op = WorldSpriteOp::ThroughMask;
    c.set = STATUS_ICON_SET;
    c.image = image;
    c.x = x;
    c.y = y;
    c.maskSet = STATUS_ICON_MASK_SET;
    c.maskImage = maskFrame;
    drawWorldSprite(c);
}

void drawTutorialHint(int32_t string, int32_t x, int32_t y) {
    gMapView.clockedImagesDrawn = 1;
    drawSprite(TUTORIAL_MARKER_SET, gMapView.tenthCounter % 10 + 1, x - 30, y);
    gTextDrawer.drawTableStringShadowed(TUTORIAL_SECTION, string, x + 13, y, 0, WHITE, SHADOW, FONT, 0);
}


// Each icon has its own condition and height, so several can show at once. With a footprint of 5,
// h is 40: the power icon sits at y - 90, the damage icon at y - 70 before its drop and the notice
// at y - 99.
void drawOverlay(int32_t structure, int32_t x, int32_t y) {
    const MapView& view = gMapView;
    if (structure < 1 || structure >= STRUCTURE_SLOTS) return;
    const StructureRecord& s = gStructureManager.record(structure);
    const StructureTypeDef* def = structureTypeDef(s.kindCopy);
    if (def == nullptr) return;
    const int32_t h = def->footprint * 8;
    const bool local = s.owner == gMultiplayerManager.localPlayer;
    // The remainder keeps the index in the table for any count from 0 up: phase 23 reads entry 9,
    // which is 6. Images rise from 1 to 8 and fall back to 2 before the next round.
    const int32_t phase = ICON_PHASE_TABLE[view.iconPhase % 14];

    if (gGameMode.state == STATE_EDITOR && s.buildSequence != 0 && s.owner > 1)
        gTextDrawer.drawNumberShadowed(s.buildSequence, x, y - 40, 0, BUILD_NUMBER_COLOUR, SHADOW, FONT, 0, 0);
    if (local && def->powerUse != 0 && s.operating == 0) {
        drawStatusIcon(phase, POWER_MASK_FRAME, x + 14, y - h - 50);
        if (gGameMode.tutorialRunning == TUTORIAL_SECOND_MODE) drawTutorialHint(TUTORIAL_POWER_STRING, x, y - h - 178);
    }
    if (local && def->isInterior != 0 && s.damage >= DAMAGED) {
        drawStatusIcon(phase + DAMAGE_ICON_STEP, DAMAGE_MASK_FRAME, x + 14, y + damageIconDrop(s.kindCopy) - h - 30);
        if (gGameMode.tutorialRunning == TUTORIAL_SECOND_MODE) drawTutorialHint(TUTORIAL_DAMAGE_STRING, x, y - h - 158);
    }
    // Notices 1-3 read strings 59-61; other values show nothing.
    if (local && s.noticeIcon >= 1 && s.noticeIcon <= 3)
        gTextDrawer.drawTableStringShadowed(NOTICE_SECTION, NOTICE_FIRST_STRING + s.noticeIcon - 1, x + 16, y - h - 59,
                                            0, WHITE, SHADOW, FONT, 0);
    // Shown for structures of any owner, unlike the icons above that ask for the local player. The
    // tens of the percentage pick the image: 45 gives 4 + 17 = 21 and 100 gives 27.
    if (gGameMode.state == STATE_PLAY && gGameMode.subState == SUBSTATE_HIT_POINTS && s.kindCopy != CORRIDOR_TYPE &&
        s.maxHitPoints > 0)
        drawSprite(HIT_POINT_SET, s.hitPercent / 10 + HIT_POINT_FIRST_IMAGE, x, y - h - 30);
}

}  // namespace

// Text goes to the back buffer for this call and the earlier target is put back after it.
// drawOverlay has early returns, so the saving and restoring stay out here where they cannot be
// skipped.
void MapView::drawStructureOverlay(int32_t structure, int32_t x, int32_t y, int32_t) {
    const int32_t held = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_BACK_BUFFER;
    drawOverlay(structure, x, y);
    gTextDrawer.textTarget = held;
}
