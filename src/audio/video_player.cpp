/*
 * Plays videos on a fixed set of channels and copies their frames to the display surface or the
 * back buffer. Opening closes whatever the channel held, finds the file, sets its volume and lets
 * the mixer pull its sound; afterwards each update of the channel's pass advances a due frame and
 * redraws the current one. Closing releases the sound and the video but keeps the channel's other
 * settings, so a caller can still learn that a video finished after it closed itself. The sound
 * system's state decides both the volume at opening and how long a tied video waits on its last
 * frame.
 */
#include "audio/video_player.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_system.h"
#include "content/cast_names.h"
#include "gfx/gfx_manager.h"
#include "platform/audio_stream.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "screens/front_end_flags.h"

VideoPlayer gVideoPlayer;

namespace {

// Video volumes run to 32,768 for full level: a file's volume of 0-127 times 250.
constexpr int32_t VOLUME_PER_STEP = 250;

// Each missing video is reported once, not every time a screen asks for it.
void reportMissing(const char* gamePath) {
    static std::set<std::string> reported;
    if (reported.insert(gamePath).second) std::fprintf(stderr, "nembrel: cannot play the video %s\n", gamePath);
}

// The context is the address of the channel's own Video member, so that object must stay where it
// is for as long as the stream is open.
size_t pullChannelSound(void* context, int16_t* stereo, size_t frames) {
    return static_cast<platform::Video*>(context)->readSound(stereo, frames);
}

bool validChannel(int32_t channel) { return channel >= 0 && channel < VIDEO_CHANNEL_COUNT; }

// finished is left alone on purpose of its readers: step sets it just before closing, and
// isFinished must still see it.
void shut(VideoChannel& ch) {
    // The mixer lets go of the sound before the video goes.
    if (ch.soundStream >= 0) platform::closePullStream(ch.soundStream);
    ch.soundStream = -1;
    ch.video.close();
    ch.frameReady = 0;
}

void clearFields(VideoChannel& ch) {
    ch.target = ch.x = ch.y = ch.savedX = ch.savedY = 0;
    ch.frameReady = ch.endMode = ch.alphaCopy = ch.loopsLeft = ch.pass = ch.finished = 0;
    ch.tiedSoundChannel = 0;
    ch.tieTime = 0;
    ch.blendLevel = 0;
}

}  // namespace

// 3 and 1003 both give 3, while 9, 500 and 1009 give -1.
int32_t videoChannelIndex(int32_t channel) {
    if (channel >= VIDEO_PRELOAD_CHANNEL) channel -= VIDEO_PRELOAD_CHANNEL;
    return validChannel(channel) ? channel : -1;
}

void VideoPlayer::attachSoundSystem() {
    // The sound of a video goes to the mixer from the moment it is opened;
    // anything open before the hand-over is closed, as its handles were.
    closeAll();
}

bool VideoPlayer::open(int32_t channel, const char* file, int32_t endMode, int32_t target, int32_t x, int32_t y,
                       int32_t pass) {
    // The channel is checked first, so a bad number does not disturb the file service's current
    // path. The raw number is passed on, not the index, because openPath reads the preload request
    // from it.
    if (videoChannelIndex(channel) < 0 || gFileService.buildPath(FOLDER_BINKS, file) == 0) return false;
    return openPath(channel, gFileService.currentPath(), file, 0, endMode, target, x, y, pass, true);
}

// The alpha flag goes to the decoder and also makes draw copy the frame straight to its target,
// skipping transparent pixels, without staging it.
bool VideoPlayer::openAlpha(int32_t channel, const char* file, int32_t endMode, int32_t target, int32_t x, int32_t y,
                            int32_t pass) {
    if (videoChannelIndex(channel) < 0 || gFileService.buildPath(FOLDER_BINKS, file) == 0) return false;
    return openPath(channel, gFileService.currentPath(), file, platform::VIDEO_ALPHA, endMode, target, x, y, pass,
                    true);
}

bool VideoPlayer::openCastClip(int32_t channel, int32_t castIndex, const char* clip, int32_t endMode, int32_t target,
                               int32_t x, int32_t y, int32_t pass) {
    const char* name = castName(castIndex);
    if (videoChannelIndex(channel) < 0 || name == nullptr || gFileService.buildPeopleVideoPath(name, clip) == 0) {
        return false;
    }
    // The volume is looked up under the bare clip name, not the full path. The final false keeps
    // loopsLeft, so a loop count set before this call still holds.
    return openPath(channel, gFileService.currentPath(), clip, 0, endMode, target, x, y, pass, false);
}

bool VideoPlayer::openCastClipAlpha(int32_t channel, int32_t castIndex, const char* clip, int32_t endMode,
                                    int32_t target, int32_t x, int32_t y, int32_t pass) {
    const char* name = castName(castIndex);
    if (videoChannelIndex(channel) < 0 || name == nullptr || gFileService.buildPeopleVideoPath(name, clip) == 0) {
        return false;
    }
    return openPath(channel, gFileService.currentPath(), clip, platform::VIDEO_ALPHA, endMode, target, x, y, pass,
                    false);
}

bool VideoPlayer::openPath(int32_t channel, const char* gamePath, const char* volumeName, uint32_t flags,
                           int32_t endMode, int32_t target, int32_t x, int32_t y, int32_t pass, bool clearLoops) {
    int32_t index = videoChannelIndex(channel);
    if (index < 0) return false;
    if (channel >= VIDEO_PRELOAD_CHANNEL) flags |= platform::VIDEO_PRELOAD;
    // The old video goes before the new file is looked for, so a failed open leaves the channel
    // closed rather than still playing the old one.
    close(index);
    VideoChannel& ch = channels[index];
    ch.frameReady = 0;
    ch.finished = 0;
    // The path is copied: the file service's current path changes with the
    // next path anyone builds.
    std::string path = gamePath;
    std::string hostPath;
    if (!platform::findGameFile(path, &hostPath) || !ch.video.open(hostPath, flags)) {
        // The channel stays closed and draws nothing; the caller's own rule
        // for a missing video applies.
        reportMissing(path.c_str());
        return false;
    }
    // A video opened while sound is off stays silent, also when sound is
    // switched on later.
    if (gSoundSystem.soundOn == 0 || gSoundSystem.started == 0) {
        ch.video.setVolume(0);
    } else {
        // A file volume of 127 gives 127 * 250 = 31,750, just below full level.
        ch.video.setVolume(gSoundEffectManager.volumeForFile(volumeName) * VOLUME_PER_STEP);
    }
    if (ch.video.hasSound()) ch.soundStream = platform::openPullStream(pullChannelSound, &ch.video);
    ch.x = ch.savedX = x;
    ch.y = ch.savedY = y;
    // Opening drops any earlier tie, so tieSoundChannel has to be called after the open.
    ch.tiedSoundChannel = 0;
    ch.tieTime = 0;
    ch.alphaCopy = (flags & platform::VIDEO_ALPHA) != 0 ? 1 : 0;
    ch.target = target;
    ch.endMode = endMode;
    ch.pass = pass;
    // blendLevel is not set here: the level used for the channel's previous video carries over
    // until it is changed or the player is reset.
    if (clearLoops) ch.loopsLeft = 0;
    return true;
}

void VideoPlayer::update(int32_t pass) {
    for (int32_t c = 0; c < VIDEO_CHANNEL_COUNT; ++c) {
        VideoChannel& ch = channels[c];
        // Ties are checked for all channels in whichever pass runs, before the pass filter. A tie
        // made at 5,000 ms lapses by time once the clock passes 25,000, even if the sound still
        // plays.
        if (ch.tiedSoundChannel != 0 && (!gSoundSystem.isPlaying(ch.tiedSoundChannel) ||
                                         platform::nowMs() - ch.tieTime > VIDEO_TIE_LIMIT_MS)) {
            ch.tiedSoundChannel = 0;
            ch.tieTime = 0;
        }
        if (ch.pass != pass) continue;
        // The flag holds only until the channel's pass runs again, so callers should read it after
        // an update and before the next one of that pass.
        ch.finished = 0;
        if (!ch.video.isOpen()) continue;
        if (ch.video.frameDue()) step(c);
        // A held or waiting frame is drawn again in every pass.
        if (ch.frameReady != 0 && ch.video.isOpen()) draw(ch);
    }
}

// Decodes the current frame first and only then decides where to go, so the last frame is decoded
// before the end mode applies. With 30 frames, 1-29 simply move on and 30 takes the end branch.
void VideoPlayer::step(int32_t channel) {
    VideoChannel& ch = channels[channel];
    platform::Video& video = ch.video;
    video.decodeFrame();
    if (video.frameNumber() >= video.frameCount()) {
        if (ch.endMode > 0) {
            // loopsLeft counts playings: with 2, the first end lowers it to 1 and starts over, the
            // second reaches 0 and closes. At 0 the test fails before the decrement, so the loop
            // is endless.
            if (ch.loopsLeft > 0 && --ch.loopsLeft == 0) {
                ch.finished = 1;
                close(channel);
                return;
            }
            video.nextFrame();  // back to the first frame
        } else if (ch.endMode == 0 && ch.tiedSoundChannel == 0) {
            ch.finished = 1;
            close(channel);
            return;
        } else {
            // Reached by a negative end mode, or by end mode 0 while a sound channel is tied.
            // Going to the same frame again keeps the last picture up. Once update drops the tie,
            // the next due step takes the closing branch above.
            ch.finished = 1;
            video.gotoFrame(video.frameNumber());
        }
    } else {
        video.nextFrame();
    }
    ch.frameReady = 1;
}

void VideoPlayer::draw(VideoChannel& ch) {
    TargetSurface display = gGfxManager.displaySurface();
    TargetSurface back = gGfxManager.backBufferSurface();
    // Both surfaces are needed, since a frame without alpha is staged in one and shown in the
    // other.
    if (display.pixels == nullptr || back.pixels == nullptr) return;
    uint32_t format = gDisplay.pixelFormat == platform::PIXELS_555 ? platform::VIDEO_PIXELS_555
                                                                   : platform::VIDEO_PIXELS_565;
    if (ch.alphaCopy != 0) {
        const TargetSurface& s = ch.target != 0 ? back : display;
        ch.video.copyFrame(s.pixels, s.pitch, s.width, s.height, ch.x, ch.y,
                           format | platform::VIDEO_COPY_SKIP_TRANSPARENT);
        return;
    }
    // Staged in the other surface, cut to the room there, then put in place.
    const TargetSurface& stage = ch.target != 0 ? display : back;
    int32_t stageX = ch.target != 0 ? VIDEO_STAGE_DISPLAY_X : 0;
    int32_t stageY = ch.target != 0 ? VIDEO_STAGE_DISPLAY_Y : 0;
    // On a stage 800 wide with stageX 200 there is room for 600: a 320-wide video keeps its width,
    // a 640-wide one is cut to 600.
    int32_t w = std::min(ch.video.width(), stage.width - stageX);
    int32_t h = std::min(ch.video.height(), stage.height - stageY);
    if (w <= 0 || h <= 0) return;
    // Staged frames are in 1555 whatever the display's format; only the alpha copy above uses the
    // display's own.
    if (!ch.video.copyFrame(stage.pixels, stage.pitch, stage.width, stage.height, stageX, stageY,
                            platform::VIDEO_PIXELS_1555)) {
        return;
    }
    int32_t toBackBuffer = ch.target != 0 ? 1 : 0;
    if (ch.blendLevel == 0) {
        gGfxManager.copyVideoFrameKeyed(w, h, ch.x, ch.y, toBackBuffer);
    } else {
        gGfxManager.copyVideoFrameBlended(w, h, ch.x, ch.y, ch.blendLevel, toBackBuffer);
    }
}

void VideoPlayer::close(int32_t channel) {
    if (!validChannel(channel)) return;
    shut(channels[channel]);
    // Raised even when channel 1 held no video, and also by opening it, because openPath closes
    // the channel first.
    if (channel == 1) gGameMode.videoChannel1Closed = 1;
}

void VideoPlayer::closeAll() {
    for (int32_t c = 0; c < VIDEO_CHANNEL_COUNT; ++c) close(c);
}

void VideoPlayer::closeChannels0To4() {
    for (int32_t c = 0; c <= 4; ++c) close(c);
    gFrontEndVideoFlag = 0;
}

void VideoPlayer::setChannelPosition(int32_t channel, int32_t x, int32_t y) {
    if (!isOpen(channel)) return;
    channels[channel].x = x;
    channels[channel].y = y;
}

// Treats the current position as the centre: x 400 with a 320-wide video becomes 240. It works on
// the stored position, so a second call would shift the video again.
void VideoPlayer::centreAtPosition(int32_t channel) {
    if (!isOpen(channel)) return;
    VideoChannel& ch = channels[channel];
    ch.x -= ch.video.width() / 2;
    ch.y -= ch.video.height() / 2;
}

int32_t VideoPlayer::videoHeight(int32_t channel) const {
    return isOpen(channel) ? channels[channel].video.height() : 0;
}

void VideoPlayer::tieSoundChannel(int32_t channel, int32_t soundChannel) {
    // With sound off no tie is made, so an end-mode-0 video closes at its last frame as usual.
    if (!validChannel(channel) || gSoundSystem.soundOn == 0 || gSoundSystem.started == 0) return;
    channels[channel].tiedSoundChannel = soundChannel;
    channels[channel].tieTime = platform::nowMs();
}

bool VideoPlayer::isOpen(int32_t channel) const { return validChannel(channel) && channels[channel].video.isOpen(); }

bool VideoPlayer::isFinished(int32_t channel) const {
    return validChannel(channel) && channels[channel].finished != 0;
}

void VideoPlayer::pauseAll(int32_t pause) {
    for (VideoChannel& ch : channels) {
        if (ch.video.isOpen()) ch.video.pause(pause != 0);
    }
}

// Uses shut rather than close, so a reset does not raise videoChannel1Closed.
void VideoPlayer::reset() {
    for (VideoChannel& ch : channels) {
        shut(ch);
        clearFields(ch);
    }
}
