/*
 * Binds the table of sequence services to the game's global sound, video, picture, text and
 * drawing objects. The wrappers match the table's function pointers, ignore the context and pass
 * the call on; those that draw switch the object's target for the call and put it back afterwards.
 * The table in use is a single static that starts out as the game's own and that
 * installSequenceServices overwrites, so sequenceServices works before anything is installed.
 */
#include "ui/sequence_services.h"

#include "audio/sound_effect_manager.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"

namespace {

void playSound(void*, int32_t channel, const char* name, uint32_t flags) { gSoundSystem.play(channel, name, flags); }
void setPlayVolume(void*, int32_t channel, int32_t percent) { gSoundSystem.setPlayVolume(channel, percent); }
void stopSound(void*, int32_t channel) { gSoundSystem.stop(channel); }
bool isSoundPlaying(void*, int32_t channel) { return gSoundSystem.isPlaying(channel); }
void setMusicTrack(void*, int32_t track) { gSoundSystem.setMusicTrack(track); }
int32_t currentMusicTrack(void*) { return gSoundSystem.currentTrack; }
void fadeOutMusic(void*) { gSoundSystem.fadeOutMusic(); }
void chooseMusic(void*, int32_t track, int32_t percent) { gSoundSystem.chooseMusic(track, percent); }
int32_t volumeForFile(void*, const char* name) { return gSoundEffectManager.volumeForFile(name); }

bool openVideo(void*, int32_t channel, const char* name, int32_t endMode, int32_t x, int32_t y, int32_t pass) {
    return gVideoPlayer.open(channel, name, endMode, 0, x, y, pass);
}
void closeVideo(void*, int32_t channel) { gVideoPlayer.close(channel); }
bool isVideoOpen(void*, int32_t channel) { return gVideoPlayer.isOpen(channel); }
bool isVideoFinished(void*, int32_t channel) { return gVideoPlayer.isFinished(channel); }
void updateVideos(void*, int32_t pass) { gVideoPlayer.update(pass); }

// Only the count is reset, so picture numbers from earlier loads must not be used afterwards.
void emptyPicturePool(void*) { gGfxManager.pictureCount = 0; }
int32_t loadPicture(void*, const char* name) { return gGfxManager.loadPicture(name); }
int32_t pictureWidth(void*, int32_t picture) { return gGfxManager.pictureWidth(picture); }
int32_t pictureHeight(void*, int32_t picture) { return gGfxManager.pictureHeight(picture); }

void drawPicture(void*, int32_t picture, int32_t x, int32_t y, int32_t level, bool clipped) {
    // The target is shared with other users of the picture manager, so it is saved here and
    // restored after drawing.
    int32_t previous = gGfxManager.altTarget;
    gGfxManager.altTarget = TARGET_DISPLAY;
    // Level is tested first: level 12 takes the translucent path whether clipped is set or not,
    // and clipped matters only at level -1.
    if (level >= 0) gGfxManager.drawPictureTranslucentToAltTarget(picture, x, y, level);
    else if (clipped) gGfxManager.drawPicture(picture, x, y);
    else gGfxManager.drawPictureToAltTarget(picture, x, y);
    gGfxManager.altTarget = previous;
}

const char* textString(void*, int32_t section, int32_t n) { return gTextDrawer.getString(section, n); }

void drawString(void*, int32_t target, const char* text, int32_t x, int32_t y, int32_t align, uint32_t rgb,
                int32_t font, int32_t level) {
    int32_t previous = gTextDrawer.textTarget;
    // The value is passed on unchanged, so the SEQ_TARGET constants must agree with the text
    // drawer's own numbering.
    gTextDrawer.textTarget = target;
    gTextDrawer.drawString(text, x, y, align, rgb, font, 0, level);
    gTextDrawer.textTarget = previous;
}

int32_t drawWrappedText(void*, int32_t target, const char* text, int32_t x, int32_t y, int32_t width,
                        uint32_t rgb, int32_t font, int32_t level) {
    int32_t previous = gTextDrawer.textTarget;
    gTextDrawer.textTarget = target;
    gTextDrawer.drawWrappedTextInFont(text, x, y, width, rgb, font, level);
    gTextDrawer.textTarget = previous;
    // The height is left in the drawer by the call above, so it must be read before another
    // wrapped text is drawn.
    return gTextDrawer.wrapHeight;
}

void shadeBox(void*, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
    int32_t previous = gDraw2D.toBackBuffer;
    // Shading has to land on the display surface, whichever surface the drawer was set to.
    gDraw2D.toBackBuffer = 0;
    gDraw2D.shadeBox(x1, y1, x2, y2, level);
    gDraw2D.toBackBuffer = previous;
}

// A local static is built on first use, so it does not depend on the order in which globals are
// initialised. Returning a reference lets the install function assign to it.
SequenceServices& installed() {
    static SequenceServices services = gameSequenceServices();
    return services;
}

}  // namespace

SequenceServices gameSequenceServices() {
    // The context stays null because the wrappers ignore it. Each pointer has to be filled, since
    // the sequence player calls through the table without testing for null.
    SequenceServices services;
    services.playSound = playSound;
    services.setPlayVolume = setPlayVolume;
    services.stopSound = stopSound;
    services.isSoundPlaying = isSoundPlaying;
    services.setMusicTrack = setMusicTrack;
    services.currentMusicTrack = currentMusicTrack;
    services.fadeOutMusic = fadeOutMusic;
    services.chooseMusic = chooseMusic;
    services.volumeForFile = volumeForFile;
    services.openVideo = openVideo;
    services.closeVideo = closeVideo;
    services.isVideoOpen = isVideoOpen;
    services.isVideoFinished = isVideoFinished;
    services.updateVideos = updateVideos;
    services.emptyPicturePool = emptyPicturePool;
    services.loadPicture = loadPicture;
    services.pictureWidth = pictureWidth;
    services.pictureHeight = pictureHeight;
    services.drawPicture = drawPicture;
    services.textString = textString;
    services.drawString = drawString;
    services.drawWrappedText = drawWrappedText;
    services.shadeBox = shadeBox;
    return services;
}

// The table is copied, but its context pointer is not owned and must stay valid while installed.
// References obtained earlier from sequenceServices see the new functions, as the same object is
// overwritten.
void installSequenceServices(const SequenceServices& services) { installed() = services; }
const SequenceServices& sequenceServices() { return installed(); }
