// How peeps and robots appear in the world view: the world draw registers
// them tile by tile and the draw list calls back to draw them. Drawing
// writes only the records' presentation words; nothing here draws from the
// simulation's random table or makes anything.
#include <algorithm>
#include <cstdlib>

#include "app/game_mode.h"
#include "content/sprite_set_names.h"
#include "gfx/anim_object_def.h"
#include "gfx/animation_def.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_splash.h"
#include "peeps/peep_training.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Fade and darkness run upward from 0, and at 32 or more the body is not drawn. drawBody tests
// both against it on its masked path, and the robot's draw tests the fade.
constexpr int32_t LEVEL_NOTHING = 32;
// Sets of the animation cache have no entry in the image table: their
// screen box is taken as 150 x 150.
constexpr int32_t FIRST_CACHED_SET = 1024;
constexpr uint16_t CACHED_SET_BOX = 150;
constexpr uint16_t VISIBLE_FRAMES = 2;
constexpr int32_t LIT_FOG_LIMIT = 128;
constexpr int32_t HEAD_HEIGHT_WORD = 118;
constexpr int32_t GOLF_MARKER_ANCHORED = 2;
constexpr int32_t GOLF_MARKER_NUDGED = 3;
constexpr int32_t GOLF_MARKER_NUDGED_X = 28;
constexpr int32_t ROBOT_SHADOW_IMAGE = 5;
constexpr int32_t LAYER_SHADOW = 0;
constexpr int32_t LAYER_UNIT = 1;

// The sets the peep draw names.
constexpr int32_t MASK_SET_16_A = 201;
// For these two sets drawBody folds the body's image number into 1-16, and no cargo is drawn over
// the body.
constexpr int32_t MASK_SET_16_B = 203;
constexpr int32_t LABEL_HIGHER_SET = 195;
constexpr int32_t CAST_NAME_SECTION = 231;
constexpr int32_t INJURY_SET = 811;
constexpr int32_t INJURY_MASK_SET = 810;
constexpr int32_t BUBBLE_SET = 885;
constexpr int32_t BUBBLE_MASK_SET = 886;
constexpr int32_t WORK_ICON_SET = 829;
constexpr int32_t CAST_ICON_SET = 841;
constexpr int32_t RELATIONSHIP_SET = 813;
constexpr int32_t RELATIONSHIP_MASK_SET = 814;
constexpr int32_t CONDITION_SET = 734;
constexpr int32_t PANEL_MARKER_SET = 1007;
constexpr int32_t PANEL_MARKER_MASK_SET = 1008;
constexpr int32_t PEEP_TEXT_SECTION = 49;
constexpr int32_t TAKEN_PLACE_STRING = 58;
constexpr int32_t DISLIKE_STRING = 30;
constexpr int32_t LIKE_STRING = 31;
// The thoughtBubble values: 0 is no bubble, -1 an order taken, 1-49 a kind of work, and 50 and up
// a colonist who has the place.
constexpr int32_t BUBBLE_ORDER_TAKEN = -1;
constexpr int32_t BUBBLE_LAST_WORK = 49;
constexpr int32_t BUBBLE_FIRST_CAST = 50;
constexpr int32_t BUBBLE_ENDS_AT_AGE = 80;
constexpr int32_t RELATIONSHIP_RAISE = 35;
constexpr int32_t ACTIVITY_MEETING_TALK = 10002;
constexpr int32_t ACTIVITY_SOCIAL_A = 10100;
constexpr int32_t ACTIVITY_SOCIAL_B = 10101;
constexpr uint32_t TEXT_COLOUR = 0xFFFFFF;
constexpr int32_t TEXT_FONT = 19;

// The injury overlay's offset by the facing in four quarters.
constexpr int32_t INJURY_OFFSETS[4][2] = {{-53, 18}, {-53, -28}, {52, -28}, {52, 18}};

// Cell 0 counts as no cell, so callers may pass it freely and get the answer for "nowhere". The
// test also keeps the map array reads below in range.
bool isCell(int32_t cell) { return cell > 0 && cell < MAP_TILE_COUNT; }

// For blended and mirrored sprites a is the fade and b the darkness; plain ones pass 0 for both.
// The mask fields keep the defaults of WorldSpriteCall.
void spriteCall(WorldSpriteOp op, int32_t set, int32_t image, int32_t x, int32_t y, int32_t a, int32_t b,
                int32_t paletteIndex = 0) {
    WorldSpriteCall c;
    c.op = op;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    c.a = a;
    c.b = b;
    c.paletteIndex = paletteIndex;
    drawWorldSprite(c);
}

// The mask level travels in paletteIndex, and b is left at its default, so darkness reaches a
// masked sprite only through maskLevel.
void maskedCall(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage, int32_t level,
                int32_t maskLevel = 0) {
    WorldSpriteCall c;
    c.op = WorldSpriteOp::ThroughMask;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    c.a = level;
    c.maskSet = maskSet;
    c.maskImage = maskImage;
    c.paletteIndex = maskLevel;
    drawWorldSprite(c);
}

// Texts over peeps go to the map's back buffer.
void mapText(const char* text, int32_t x, int32_t y) {
    TextDrawer& t = gTextDrawer;
    // The text drawer is shared, so its target is put back afterwards; otherwise later texts would
    // also land in the back buffer.
    const int32_t held = t.textTarget;
    t.textTarget = TARGET_BACK_BUFFER;
    t.drawStringShadowed(text, x, y, 1, TEXT_COLOUR, 0, TEXT_FONT, 0, 0);
    t.textTarget = held;
}

// Words 0 and 1 hold the screen box, word 2 the visible frames and word 3 the image's number in
// the whole image table. Robots are passed here too, as PeepRecords.
void fillDrawListWords(PeepRecord& r, bool cachedBox) {
    const int32_t set = r.sprite.spriteSet;
    const int32_t image = static_cast<int32_t>(r.sprite.image);
    int32_t w = 0;
    int32_t h = 0;
    if (cachedBox && set >= FIRST_CACHED_SET) {
        w = CACHED_SET_BOX;
        h = CACHED_SET_BOX;
    } else if (!gGfxManager.spriteImageSize(set, image, &w, &h)) {
        // When the size can't be had the box is made empty, whatever the failed call left in w and
        // h.
        w = 0;
        h = 0;
    }
    r.drawListWords[0] = static_cast<uint16_t>(w);
    r.drawListWords[1] = static_cast<uint16_t>(h);
    r.drawListWords[2] = VISIBLE_FRAMES;
    // Images count from 1 within a set, so a set whose first image is 500 gives 502 for image 3. A
    // set outside the table gives 0, which keeps the array read in range.
    const int32_t number = set > 0 && set < SET_SLOT_COUNT ? gImageTables.setFirstImage[set] + image - 1 : 0;
    r.drawListWords[3] = static_cast<uint16_t>(number);
}

// A kind that carries a light casts no shadow on ground the viewer's fog
// hides (the light shows there instead).
bool litOverFog(const PeepKindDef* def, int32_t cell) {
    // False for an unknown kind or no cell, which leaves the shadow allowed.
    if (def == nullptr || def->lit == 0 || !isCell(cell)) return false;
    return gMapGrid.viewedFog()[cell] > LIT_FOG_LIMIT;
}

// While its owner is on alert, a structure with an alarm shows its alarm
// animation and hides the peeps inside.
bool hiddenByAlarm(int32_t owner, int32_t cell) {
    if (!isCell(cell)) return false;
    // The alert is looked up for the owner passed in, which is the peep's. Without such a player,
    // or without a structure type on the cell, nothing is hidden.
    const PlayerRecord* player = gGameSession.player(owner);
    if (player == nullptr || player->alertMode == 0) return false;
    const StructureRecord* s = gStructureManager.structureAt(gMapGrid.structureIndex[cell]);
    const StructureTypeDef* def = s != nullptr ? s->def() : nullptr;
    return def != nullptr && def->alarmAction != 0;
}

bool onSplashGround(int32_t cell) { return isCell(cell) && (gMapGrid.tileFlags[cell] & TILE_SPLASH_GROUND) != 0; }

bool isLabelledSet(int32_t set) { return std::ranges::find(LABELLED_BODY_SETS, set) != std::end(LABELLED_BODY_SETS); }

}  // namespace

// ---- Registration ----------------------------------------------------------------

int32_t PeepRecord::addToDrawList(int32_t penX, int32_t penY, int32_t cellSlot, int32_t lift, int32_t darkness,
                                  int32_t forced) {
    // Read first and returned on every path, so that the caller can go on along the cell's chain
    // even when this peep is not registered.
    const int32_t next = nextInCell;
    if (gGameMode.peepDrawFlag == 0 || hidden != 0 || concealed != 0) return next;
    // A peep attached to a structure's moving part or serving as a golf marker is passed over in
    // the plain walk and registers only when the caller forces it.
    if (forced == 0 && (partObjectAttached != 0 || golfMarkerState != 0)) return next;

    // The current action's anchor offset; none without an action.
    const AnimationAction* action = sprite.currentAction();
    const int32_t ax = action != nullptr ? action->userBytesA[0] : 0;
    const int32_t ay = action != nullptr ? action->userBytesA[1] : 0;
    const int32_t headHeight = getTemplateParam(HEAD_HEIGHT_WORD);
    const MapView& view = gMapView;
    // Only a peep standing on its own, the last of the three cases below, may cast a shadow.
    bool shadowAllowed = false;
    if (partObjectAttached != 0) {
        const AnimObject* part = gStructureManager.animObject(partObject);
        const AnimObjectDef* partDef = part != nullptr ? part->objectDef() : nullptr;
        // Without a part to hang on there is no position to work out, so the peep is left out
        // before any of its words change.
        if (partObject == 0 || partDef == nullptr) return next;
        const int32_t px = partDef->drawOffsetX;
        const int32_t py = partDef->drawOffsetY;
        // The anchor is the offset negated, so that screen plus anchor gives back the pen point,
        // which isUnderScreenPoint takes as the foot. With a part offset of 10, an action offset
        // of 4, a pen at 300 and no nudge, anchorX is -14, screenX 314 and the foot 300.
        anchorX = static_cast<int16_t>(-(px + ax));
        anchorY = static_cast<int16_t>(-(py + ay));
        screenX = static_cast<int16_t>(px + ax + penX + view.nudgeX);
        screenY = static_cast<int16_t>(py + ay - lift + penY + view.nudgeY);
        labelAnchorX = static_cast<int16_t>(ax + penX);
        labelAnchorY = static_cast<int16_t>(ay - lift + penY - headHeight);
    } else if (golfMarkerState != 0) {
        // Lift and the offset within the tile play no part in placing a golf marker.
        int32_t x = ax + penX + view.nudgeX;
        int32_t y = ay + penY + view.nudgeY;
        if (golfMarkerState == GOLF_MARKER_ANCHORED) {
            anchorX = static_cast<int16_t>(gGfxManager.getSetOriginX(sprite.spriteSet));
            anchorY = static_cast<int16_t>(gGfxManager.getSetOriginY(sprite.spriteSet));
            x -= anchorX;
            y -= anchorY;
        } else if (golfMarkerState == GOLF_MARKER_NUDGED) {
            anchorX = static_cast<int16_t>(view.nudgeX);
            anchorY = static_cast<int16_t>(view.nudgeY);
            x += GOLF_MARKER_NUDGED_X;
        } else {
            anchorX = 0;
            anchorY = 0;
        }
        screenX = static_cast<int16_t>(x);
        screenY = static_cast<int16_t>(y);
        labelAnchorX = static_cast<int16_t>(penX);
        labelAnchorY = static_cast<int16_t>(penY - headHeight);
    } else {
        shadowAllowed = true;
        // The set's origin is taken off so that this point of the image lands on the peep's spot.
        // With a pen at 400, a tile offset of 6, no action offset and an origin of 20, screenX is
        // 386, and adding the anchor gives the foot at 406.
        anchorX = static_cast<int16_t>(gGfxManager.getSetOriginX(sprite.spriteSet));
        anchorY = static_cast<int16_t>(gGfxManager.getSetOriginY(sprite.spriteSet));
        screenX = static_cast<int16_t>(ax - anchorX + subTileOffsetX + penX);
        screenY = static_cast<int16_t>(ay - lift - anchorY + subTileOffsetY + penY);
        labelAnchorX = static_cast<int16_t>(ax + subTileOffsetX + penX);
        labelAnchorY = static_cast<int16_t>(ay - lift + subTileOffsetY + penY - headHeight);
    }
    fillDrawListWords(*this, true);
    // The queued call carries only the slot, so fade and darkness are kept in the record for
    // draw() to read later. Despite its name, drawFlags holds the darkness.
    drawFade = fadeLevel;
    drawFlags = static_cast<uint16_t>(darkness);

    const PeepKindDef* def = kindDef();
    if (litOverFog(def, cellSlot)) shadowAllowed = false;
    // Tested after the words are written: a peep hidden by the alarm has a fresh screen position,
    // but neither its shadow nor its body is queued.
    if (hiddenByAlarm(owner, cellSlot)) return next;
    const int32_t row = gDrawState.drawRow;
    // The size is passed on where the robot passes its shadow image, so it also picks the image; 0
    // means no shadow. A peep faded to 16 or more loses its shadow while its body still shows.
    const int32_t shadow = def != nullptr ? def->shadowSize : 0;
    // Splash ground takes no shadow; the splashes are the walking step's.
    if (shadowAllowed && drawFade < 16 && shadow > 0 && noShadow == 0 && !onSplashGround(cellSlot)) {
        // The shadow goes to the spot on the ground, without the action's offset or the set's
        // origin, so it stays put when an action shifts the body.
        gMapView.queueSprite(row, LAYER_SHADOW, DRAW_GLOW, shadow, 0, 1, static_cast<uint32_t>(cellSlot),
                             subTileOffsetX + penX, subTileOffsetY - lift + penY, 0, 0, 0);
    }
    // Same row as the shadow but a higher layer, to keep the body over it.
    gMapView.queueDrawCall(row, LAYER_UNIT, DRAW_PEEP, static_cast<uint32_t>(slot));
    return next;
}

// A robot goes through none of the peep's tests for hiding, parts, golf markers or alarms; only
// the mode's draw flag can keep it out.
int32_t RobotRecord::addToDrawList(int32_t penX, int32_t penY, int32_t cellSlot, int32_t lift, int32_t darkness) {
    const int32_t next = nextInCell;
    if (gGameMode.peepDrawFlag == 0) return next;
    anchorX = static_cast<int16_t>(gGfxManager.getSetOriginX(sprite.spriteSet));
    anchorY = static_cast<int16_t>(gGfxManager.getSetOriginY(sprite.spriteSet));
    screenX = static_cast<int16_t>(subTileOffsetX - anchorX + penX);
    // The body height lifts the body alone. The shadow below leaves it out and so stays on the
    // ground under a raised robot.
    screenY = static_cast<int16_t>(subTileOffsetY - bodyHeight - anchorY - lift + penY);
    fillDrawListWords(*this, false);
    drawFade = fadeLevel;
    drawFlags = static_cast<uint16_t>(darkness);
    const int32_t row = gDrawState.drawRow;
    // Fade, splash ground and noShadow are not looked at here, unlike for a peep.
    if (!litOverFog(kindDef(), cellSlot)) {
        gMapView.queueSprite(row, LAYER_SHADOW, DRAW_GLOW, ROBOT_SHADOW_IMAGE, 0, 1, static_cast<uint32_t>(cellSlot),
                             subTileOffsetX + penX, subTileOffsetY - lift + penY, 0, 0, 0);
    }
    gMapView.queueDrawCall(row, LAYER_UNIT, DRAW_ROBOT, static_cast<uint32_t>(slot));
    return next;
}

bool PeepRecord::isUnderScreenPoint(int32_t x, int32_t y) const {
    // A position of 0, 0 is taken as not yet placed on the screen.
    if (screenX == 0 && screenY == 0) return false;
    // Adding the anchor undoes the shift made at registration, so the box hangs on the foot and
    // not on the image's corner. The limits are inclusive: a foot at 300, 200 answers to x 265-335
    // and y 110-210.
    const int32_t footX = screenX + anchorX;
    const int32_t footY = screenY + anchorY;
    return y >= footY - 90 && y <= footY + 10 && x >= footX - 35 && x <= footX + 35;
}

// ---- The peep -----------------------------------------------------------------------

namespace {

// Without a mask set the body is drawn blended or mirrored, with fade and darkness passed as they
// are. With one it is drawn through the mask, where darkness becomes a mask level and the mirrored
// flag is not read.
void drawBody(PeepRecord& p) {
    if (p.drawFade >= LEVEL_NOTHING) return;
    const int32_t set = p.sprite.spriteSet;
    const int32_t image = static_cast<int32_t>(p.sprite.image);
    const bool mirrored = p.sprite.mirrored != 0;
    const int32_t mask = p.sprite.alphaSet;
    const int32_t fade = p.drawFade;
    const int32_t dark = p.drawFlags;
    if (mask == 0) {
        const WorldSpriteOp op = mirrored ? WorldSpriteOp::Mirrored : WorldSpriteOp::Blended;
        spriteCall(op, set, image, p.screenX, p.screenY, fade, dark);
        // The cargo uses the body's image number and position, so its set must match the body's
        // sets frame for frame.
        if (p.cargoSpriteSet != 0) spriteCall(op, p.cargoSpriteSet, image, p.screenX, p.screenY, fade, dark);
        return;
    }
    if (dark >= LEVEL_NOTHING) return;
    // Darkness 1-31 is spread over mask levels 10-23: 1 gives 10, 16 gives 208 / 31 = 6 and so 16,
    // and 31 gives 23. No darkness stays 0, apart from that range.
    const int32_t maskLevel = dark != 0 ? std::min(13, dark * 13 / 31) + 10 : 0;
    const bool sixteenMask = mask == MASK_SET_16_A || mask == MASK_SET_16_B;
    // The mask's 16 images repeat along the body's: image 16 uses mask 16, image 17 uses mask 1
    // again.
    const int32_t maskImage = sixteenMask ? (image - 1) % 16 + 1 : image;
    maskedCall(set, image, p.screenX, p.screenY, mask, maskImage, fade, maskLevel);
    if (!sixteenMask && p.cargoSpriteSet != 0)
        spriteCall(WorldSpriteOp::Blended, p.cargoSpriteSet, image, p.screenX, p.screenY, fade, dark);
}

void drawNameLabel(const PeepRecord& p) {
    // Both must hold: the peep is a named colonist and its present body set is one of those that
    // take a label.
    if (!p.isNamedColonist() || !isLabelledSet(p.sprite.spriteSet)) return;
    const int32_t raise = p.sprite.spriteSet == LABEL_HIGHER_SET ? 8 : 0;
    mapText(gTextDrawer.getString(CAST_NAME_SECTION, p.castId()), p.labelAnchorX, p.labelAnchorY + 2 - raise);
}

void drawInjury(PeepRecord& p) {
    // Eight images of 12 ticks each, starting again after 96: at tick 30 this is 30 / 12 = 2, so
    // image 3. The mask uses the same number and must stay in step.
    const int32_t image = static_cast<int32_t>(p.lifeTicks / 12 % 8) + 1;
    // Eight facings fold into four quarters, and the clamp keeps the table index in range. Facing
    // 5 gives quarter 2, so the overlay sits 52 to the right and, with the 20 added below, 8 up.
    const int32_t quarter = std::clamp(p.sprite.getProperty(PROP_FACING_8) / 2, 0, 3);
    maskedCall(INJURY_SET, image, p.screenX + INJURY_OFFSETS[quarter][0], p.screenY + INJURY_OFFSETS[quarter][1] + 20,
               INJURY_MASK_SET, image, 0);
}

void drawThoughtBubble(PeepRecord& p) {
    const int32_t bubble = p.thoughtBubble;
    const int32_t lx = p.labelAnchorX;
    const int32_t ly = p.labelAnchorY;
    if (bubble == BUBBLE_ORDER_TAKEN) {
        maskedCall(BUBBLE_SET, 1, lx - 22, ly - 43, BUBBLE_MASK_SET, 1, 0);
    } else if (bubble >= 1 && bubble <= BUBBLE_LAST_WORK) {
        // The icon goes first because the bubble is drawn over it.
        spriteCall(WorldSpriteOp::Plain, WORK_ICON_SET, trainingIndexForWork(bubble), lx - 48, ly - 70, 0, 0);
        maskedCall(BUBBLE_SET, 3, lx - 22, ly - 43, BUBBLE_MASK_SET, 1, 0);
        if (p.thoughtBubbleAge > 20) {
            // The level falls as the bubble ages, so image 4 comes in gradually over the bubble:
            // age 21 gives 30, nearly unseen, age 30 gives 12, and from age 36 it is solid.
            const int32_t level = std::max(0, (36 - p.thoughtBubbleAge) * 2);
            spriteCall(WorldSpriteOp::Blended, BUBBLE_SET, 4, lx - 22, ly - 43, level, 0);
        }
    } else if (bubble >= BUBBLE_FIRST_CAST) {
        mapText(gTextDrawer.getString(PEEP_TEXT_SECTION, TAKEN_PLACE_STRING), lx, ly - 47);
        // The icons lie three images apart: bubble 51 shows image 1, bubble 52 image 4.
        spriteCall(WorldSpriteOp::Plain, CAST_ICON_SET, 3 * bubble - 152, lx - 33, ly - 45, 0, 0);
    }
    // The bubble is ended here, after being shown this once more. Its age is only read, so
    // something else must advance it.
    if (p.thoughtBubbleAge >= BUBBLE_ENDS_AT_AGE) p.thoughtBubble = 0;
}

// The icon of how this colonist stands towards the selected one; true when
// one was drawn.
bool drawRelationshipIcon(PeepRecord& p) {
    if (p.relationshipIconTicks == 0 || !p.isNamedColonist()) return false;
    // Counted down once for each draw, not each simulation tick, and even when no colonist is
    // selected to compare with.
    --p.relationshipIconTicks;
    const PeepRecord* selected = gPeepManager.peepInSlot(gPeepManager.selectedPeep);
    if (selected == nullptr || !selected->isNamedColonist()) return false;
    // The score is this peep's towards the selected one, not the other way round. A score of
    // exactly 0 shows as liking.
    const bool dislikes = p.getRelationshipScore(gPeepManager.selectedPeep) < 0;
    if (dislikes) {
        maskedCall(RELATIONSHIP_SET, 1, p.screenX + 5, p.screenY - 62, RELATIONSHIP_MASK_SET, 1, 0);
    } else {
        maskedCall(RELATIONSHIP_SET, 5, p.screenX, p.screenY - 51, RELATIONSHIP_MASK_SET, 5, 0);
    }
    mapText(gTextDrawer.getString(PEEP_TEXT_SECTION, dislikes ? DISLIKE_STRING : LIKE_STRING), p.screenX + 75,
            p.screenY - 22);
    return true;
}

// A peep in a social choice marks itself for the icons when it is the one
// the selected colonist was sent to and the selection panel is open.
void markForSocialIcons(const PeepRecord& p) {
    const PeepManager& m = gPeepManager;
    const PeepRecord* sender = gPeepManager.peepInSlot(m.socialSenderPeep);
    if (sender == nullptr || m.socialSenderPeep != m.selectedPeep || m.socialTargetPeep != p.slot) return;
    // The slot may have passed to another peep since the order was given; the serial shows whether
    // it is still the same sender.
    if (sender->serial != m.socialSenderSerial || m.selectionPanelOpen == 0) return;
    gMapView.socialIconPeep = p.slot;
}

}  // namespace

// The overlays follow the body so that they lie over it. Of the social mark, the thought bubble
// and the relationship icon only the first that applies is handled, so the icon's ticks stand
// still while a bubble shows.
void PeepRecord::draw() {
    drawBody(*this);
    drawNameLabel(*this);
    // The pass clears the mark; the draw only shows it.
    if (injured != 0) drawInjury(*this);
    bool raised = false;
    if (activity == ACTIVITY_SOCIAL_A || activity == ACTIVITY_SOCIAL_B || pendingOrderStructure == ORDER_STRUCTURE_65) {
        markForSocialIcons(*this);
    } else if (thoughtBubble != 0) {
        drawThoughtBubble(*this);
    } else {
        raised = drawRelationshipIcon(*this);
    }
    if (conditionFlag != 0) {
        // Images 49-54, two ticks each. The icon moves up by 35 when the relationship icon was
        // drawn, so that the two don't overlap.
        const int32_t image = 49 + static_cast<int32_t>(lifeTicks / 2 % 6);
        spriteCall(WorldSpriteOp::Plain, CONDITION_SET, image, screenX + 27, screenY - 30 - (raised ? RELATIONSHIP_RAISE : 0),
                   0, 0);
    }
    if (selectedInPanel != 0) {
        // Images 1-37, four ticks each, so one round takes 148 ticks.
        const int32_t image = static_cast<int32_t>(lifeTicks / 4 % 37) + 1;
        int32_t dx = 0;
        int32_t dy = 0;
        // For these kinds the marker sits higher: with the common 20 it is 92 above screenY for
        // kinds 55 and 56, and 52 for kind 58.
        if (kind == 55 || kind == 56) {
            dx = -1;
            dy = -72;
        } else if (kind == 58) {
            dx = -1;
            dy = -32;
        }
        maskedCall(PANEL_MARKER_SET, image, screenX + dx, screenY - 20 + dy, PANEL_MARKER_MASK_SET, image, 0);
    }
}

// ---- The robot ------------------------------------------------------------------------

namespace {

constexpr int32_t LOWEST_LAYER = -10;
constexpr int32_t HIGHEST_LAYER = 9;
constexpr int32_t LAYERS = HIGHEST_LAYER - LOWEST_LAYER + 1;
// The body and every part fit in one layer.
constexpr int32_t LAYER_ENTRIES = ROBOT_PARTS + 1;
// Stands in a bucket's part list for the body itself, so it must not be a valid part index.
constexpr int32_t BODY = -1;
// A mount point gives these in place of a layer. Both lie outside -10 to 9, so they can't be
// mistaken for a real one.
constexpr int32_t LAYER_ABOVE_PARENT = 20;
constexpr int32_t LAYER_BELOW_PARENT = -20;

// Entries are drawn in the order they were added, so within one layer a later part covers an
// earlier one.
struct LayerBucket {
    int32_t count = 0;
    int32_t part[LAYER_ENTRIES] = {};
    int32_t image[LAYER_ENTRIES] = {};
};

// What the parts hang on: each part's facing, position, set and image.
struct PlacedPart {
    int32_t facing = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t set = 0;
    int32_t image = 0;
    int32_t layer = 0;
};

// The plain remainder of a negative number is negative in C++: -5 % 32 is -5, and this turns it
// into 27.
int32_t positiveRemainder(int32_t n, int32_t d) { return ((n % d) + d) % d; }

bool drawableImage(int32_t image) { return image > 0 && image < static_cast<int32_t>(EMPTY_FRAME_IMAGE); }

}  // namespace

// Works in two passes. The first places the parts, parents before children, and files each in the
// bucket of its layer; the second draws the buckets from the lowest layer to the highest.
void RobotRecord::draw() {
    LayerBucket buckets[LAYERS];
    auto append = [&](int32_t layer, int32_t part, int32_t image) {
        LayerBucket& b = buckets[std::clamp(layer, LOWEST_LAYER, HIGHEST_LAYER) - LOWEST_LAYER];
        if (b.count >= LAYER_ENTRIES) return;
        b.part[b.count] = part;
        b.image[b.count] = image;
        ++b.count;
    };

    PlacedPart body;
    body.facing = sprite.getProperty(PROP_FACING_32);
    body.x = screenX;
    body.y = screenY;
    body.set = sprite.spriteSet;
    body.image = static_cast<int32_t>(sprite.image);
    // Added before any part, so parts that share layer 0 are drawn over the body.
    append(0, BODY, body.image);

    const RobotKindDef* def = robotDef();
    // An unknown kind is drawn as a body alone, and the clamp keeps the part arrays in range.
    const int32_t partCount = def != nullptr ? std::clamp(def->partCount, 0, ROBOT_PARTS) : 0;
    PlacedPart placed[ROBOT_PARTS];
    for (int32_t k = 0; k < partCount; ++k) {
        const int32_t parentIndex = def->partParent[k];
        // A parent must come before its child; any other is taken as the body.
        const PlacedPart& parent = parentIndex >= 0 && parentIndex < k ? placed[parentIndex] : body;
        // The part's facing and image as the draw sees them, worked out on a
        // copy so that the part's own animation stays as the simulation left it.
        AnimatedSprite view = parts[k].sprite;
        // Brings the facing relative to the parent into 90-121: offset 60 on a parent facing 31
        // gives 33, wrapped to 1, so 91. It must be set before the image and facing are read from
        // the copy below.
        if (def->partFacingOffset[k] != PART_OWN_FACING)
            view.setProperty(PROP_FACING, positiveRemainder(def->partFacingOffset[k] + parent.facing - 58, 32) + 90);
        PlacedPart& p = placed[k];
        // An attach point holds a layer, an x and a y. It is looked up in the parent's current
        // image, so the part follows the parent's animation; the lookup counts images from 0,
        // hence the -1.
        const int16_t* mount = gGfxManager.getAttachPoint(parent.set, parent.image - 1, def->partMountPoint[k]);
        p.x = parent.x + mount[1];
        p.y = parent.y + mount[2];
        p.image = view.getProperty(PROP_FACE_NOW);
        p.set = view.spriteSet;
        p.facing = view.getProperty(PROP_FACING_32);
        int32_t layer = mount[0];
        // On a parent in layer 3 the part goes to layer 4 or 2. The body counts as layer 0.
        if (layer == LAYER_ABOVE_PARENT) layer = parent.layer + 1;
        else if (layer == LAYER_BELOW_PARENT) layer = parent.layer - 1;
        if (def->partAnchorPoint[k] == PART_ANCHOR_CENTRE) {
            p.x -= gGfxManager.getSetOriginX(p.set);
            p.y -= gGfxManager.getSetOriginY(p.set);
        } else {
            // The part's own anchor point is laid on the mount point, and its layer is added: a
            // mount just above a parent in layer 2 gives 3, and an anchor layer of -1 brings it
            // back to 2.
            const int16_t* anchor = gGfxManager.getAttachPoint(p.set, p.image - 1, def->partAnchorPoint[k]);
            p.x -= anchor[1];
            p.y -= anchor[2];
            layer += anchor[0];
        }
        // Clamped before it is kept, so that children reckon from the layer the part is really
        // drawn in.
        p.layer = std::clamp(layer, LOWEST_LAYER, HIGHEST_LAYER);
        partScreenX[k] = static_cast<int16_t>(p.x);
        partScreenY[k] = static_cast<int16_t>(p.y);
        partLayer[k] = static_cast<int16_t>(p.layer);
        append(p.layer, k, p.image);
    }

    // Tested only now, so that the parts' screen positions and layers are kept up to date even for
    // a robot faded out of sight.
    if (drawFade >= LEVEL_NOTHING) return;
    for (const LayerBucket& b : buckets) {
        for (int32_t i = 0; i < b.count; ++i) {
            const int32_t k = b.part[i];
            if (!drawableImage(b.image[i])) continue;
            if (k == BODY) {
                spriteCall(WorldSpriteOp::Blended, body.set, b.image[i], screenX, screenY, drawFade, drawFlags);
            } else if (partFlags[k] != 0) {
                spriteCall(WorldSpriteOp::Blended, placed[k].set, b.image[i], placed[k].x, placed[k].y, drawFade,
                           drawFlags);
            }
        }
    }
}
