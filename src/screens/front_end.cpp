/*
 * Shared loading, drawing and reporting steps for the front-end screens. loadScreenBackground
 * empties the picture list, loads the background and lets loadScreenFrame decide from its width
 * whether a frame picture goes with it. drawScreenBackground later draws from the picture numbers
 * kept in gFrontEnd, so loading has to come first. The button routines read gCurrentControl, which
 * must already describe the button being drawn. Where a routine redirects a global drawing target,
 * it saves the old value and puts it back, because other drawing shares that word.
 */
#include "screens/front_end.h"

#include <cstdio>
#include <set>
#include <string>

#include "app/call_trace.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/interface_colours.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "screens/front_end_colours.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"

FrontEndWords gFrontEnd;

namespace {

constexpr int32_t BUTTON_LABEL_FONT = 18;

}  // namespace

// The same picture can get a different answer on each display: one 1100 pixels wide needs no frame
// at 1024x768 but FRAME_WIDE at 1280x1024. Display sizes without a case never get a frame.
int32_t screenFrameKind(uint32_t displaySize, int32_t pictureWidth) {
    switch (displaySize) {
    case DISPLAY_1024X768: return pictureWidth < 1024 ? FRAME_NARROW : FRAME_NONE;
    case DISPLAY_1280X1024:
        if (pictureWidth < 1024) return FRAME_NARROW;
        return pictureWidth < 1280 ? FRAME_WIDE : FRAME_NONE;
    default: return FRAME_NONE;
    }
}

// framePicture is cleared first, so a frame number from the previous screen cannot survive. A
// negative picture skips the width lookup. If the frame file fails to load, frameKind stays set,
// which is why drawScreenFrame tests both words.
void loadScreenFrame(int32_t picture) {
    gFrontEnd.framePicture = -1;
    gFrontEnd.frameKind = picture < 0 ? FRAME_NONE : screenFrameKind(gDisplay.displaySize, gGfxManager.pictureWidth(picture));
    if (gFrontEnd.frameKind == FRAME_NONE) return;
    gFrontEnd.framePicture = gGfxManager.loadPicture("frame_1280.tgx");
    if (gFrontEnd.framePicture < 0) reportMissingOnce("picture", "frame_1280.tgx");
}

void drawScreenFrame() {
    if (gFrontEnd.frameKind == FRAME_NONE || gFrontEnd.framePicture < 0) return;
    drawCentredPicture(gFrontEnd.framePicture);
}

int32_t loadScreenBackground(const char* name) {
    // Picture numbers start again from 0 here, so numbers held from an earlier screen no longer
    // mean the same picture. The background loads before the frame to get number 0.
    gGfxManager.pictureCount = 0;
    int32_t picture = gGfxManager.loadPicture(name);
    if (picture < 0) reportMissingOnce("picture", name);
    gFrontEnd.backgroundPicture = picture;
    loadScreenFrame(picture);
    return picture;
}

void drawCentredPicture(int32_t picture) {
    if (picture < 0 || picture >= gGfxManager.pictureCount || gDisplay.started == 0) return;
    int32_t x = (gDisplay.modeWidth - gGfxManager.pictureWidth(picture)) / 2;
    int32_t y = (gDisplay.modeHeight - gGfxManager.pictureHeight(picture)) / 2;
    // An 800x600 picture on a 1024x768 display lands at (112, 84) and takes this path; a negative
    // coordinate goes to the clipping blit below.
    if (x >= 0 && y >= 0) {
        int32_t previous = gGfxManager.altTarget;
        gGfxManager.altTarget = TARGET_DISPLAY;
        gGfxManager.drawPictureToAltTarget(picture, x, y);
        gGfxManager.altTarget = previous;
        return;
    }
    // Larger than the display (the 1280-pixel frame on a 1024 x 768 one):
    // centred all the same, its edges cut off.
    int32_t previous = gGfxManager.target;
    gGfxManager.target = TARGET_DISPLAY;
    gGfxManager.blit16ClipX(x, y, gGfxManager.pictureWidth(picture), gGfxManager.pictureHeight(picture),
                            gGfxManager.pictureBytes(picture));
    gGfxManager.target = previous;
}

void drawScreenBackground() {
    drawScreenFrame();
    drawCentredPicture(gFrontEnd.backgroundPicture);
}

void setWorkAreaOrigin() { gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY); }

void fillDisplayWithBackground() {
    if (gDisplay.started == 0) return;
    int32_t previous = gDraw2D.toBackBuffer;
    gDraw2D.toBackBuffer = 0;
    // The last column and row are passed, not the size: 1023 and 767 in a 1024x768 mode.
    gDraw2D.fillRect(0, 0, gDisplay.modeWidth - 1, gDisplay.modeHeight - 1, COLOUR_BLACK);
    gDraw2D.toBackBuffer = previous;
}

bool frontEndSettled() { return gGameMode.requestedState == gGameMode.state; }

bool mainDialogEmpty() { return !gMainDialogWindow.isShowing(); }

void drawTextButton(int32_t section, int32_t labelOffsetY, bool inactive) {
    const CurrentControl& c = gCurrentControl;
    // Bit 2 of the state wins over the other bits, so state 3 gives style 3 and state 1 gives
    // style 2. An inactive button keeps style 1 whatever its state.
    int32_t style = 1;
    if (!inactive && (c.state & 2) != 0) style = 3;
    else if (!inactive && c.state != 0) style = 2;
    int32_t previous = gDraw2D.toBackBuffer;
    gDraw2D.toBackBuffer = 0;
    gDraw2D.drawPanelFrameDefault(style, c.x, c.y, c.width, c.height);
    gDraw2D.toBackBuffer = previous;
    int32_t previousTarget = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    gTextDrawer.drawTableString(section, gCurrentControl.item, c.x, c.y + labelOffsetY, c.width,
                                inactive ? FRONT_END_GREY : FRONT_END_WHITE, BUTTON_LABEL_FONT, 0);
    gTextDrawer.textTarget = previousTarget;
}

// The label's string is the button's id.
void drawFrontEndTextButton(int32_t id) {
    gCurrentControl.item = id;
    drawTextButton(FRONT_END_LABELS, 6, false);
}

void drawMenuTextButton(int32_t id) {
    gCurrentControl.item = id;
    drawTextButton(MENU_LABELS, 7, false);
}

void drawHintedSpriteButton(int32_t hint) {
    if (hint > 0 && (gCurrentControl.state & 1) != 0) gFrontEnd.hintIndex = hint;
    drawControlSpriteToScreen(0);
    // hintIndex is shared by the buttons, so one drawn after the hovered button can reach this
    // test too. Storing lastHint before playing keeps the effect from sounding again for the same
    // hint.
    if (gFrontEnd.hintIndex > 0 && gFrontEnd.hintIndex != gFrontEnd.lastHint) {
        gFrontEnd.lastHint = gFrontEnd.hintIndex;
        app::traceCall("SoundEffectManager::play", HOVER_EFFECT);
        gSoundEffectManager.play(HOVER_EFFECT);
    }
}

void sayFeatureAbsent() {
    app::traceCall("SpeechManager::sayNow", PHRASE_ABSENT_FEATURE);
    gSpeechManager.sayNow(PHRASE_ABSENT_FEATURE);
}

void closeVideoChannels0To6() {
    for (int32_t channel = 0; channel <= 6; ++channel) gVideoPlayer.close(channel);
}

void reportMissingOnce(const char* what, const char* name) {
    // The key joins kind and name, so a picture and a video of the same name are reported
    // separately.
    static std::set<std::string> reported;
    if (!reported.insert(std::string(what) + ":" + name).second) return;
    std::fprintf(stderr, "front end: %s \"%s\" is missing; the screen goes on without it\n", what, name);
}
