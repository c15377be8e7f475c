#pragma once
// The nine video channels.
#include <cstdint>

class VideoPlayer {
public:
    void attachSoundSystem();
    // Opens "binks\" + file on a channel (0-8) at (x, y) of the target (0
    // the display surface), drawn in the given pass; false when it could
    // not be opened.
    bool open(int32_t channel, const char* file, int32_t endMode, int32_t target, int32_t x, int32_t y,
              int32_t pass);
    void tickHook() {}
    // Draws the videos under the interface (1) or over everything (0).
    void update(int32_t underInterface);
    void close(int32_t channel);
    void closeAll();
    bool isFinished(int32_t channel) const;
    // True while a video is open on the channel.
    bool isOpen(int32_t channel) const;
    // Pauses (1) or resumes (0) every open video.
    void pauseAll(int32_t pause);
};

extern VideoPlayer gVideoPlayer;
