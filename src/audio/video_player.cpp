#include "audio/video_player.h"

VideoPlayer gVideoPlayer;

void VideoPlayer::update(int32_t) {
    // TODO: step and draw the open channels.
}

bool VideoPlayer::open(int32_t, const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: open the video file on the channel.
    return false;
}

void VideoPlayer::close(int32_t) {
    // TODO: close a channel.
}

void VideoPlayer::closeAll() {
    // TODO: close every channel.
}

bool VideoPlayer::isFinished(int32_t) const {
    // TODO: channel end state; a closed channel has not finished.
    return false;
}

bool VideoPlayer::isOpen(int32_t) const {
    // TODO: the channels' video handles.
    return false;
}

void VideoPlayer::pauseAll(int32_t) {
    // TODO: pause and resume the open videos.
}

void VideoPlayer::attachSoundSystem() {
    // TODO: the videos' sound goes to the mixer through its pull streams.
}
