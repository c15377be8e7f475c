#pragma once
// The nine video channels: the logo and front-end films, the characters'
// talking heads and the videos of scripted sequences. A channel is opened
// with a file, a position, an end mode and a draw pass; the screens call the
// update of their pass where the video belongs in their drawing, and the
// update steps the video in time and copies its frame into the display
// surface or the back buffer.
#include <cstdint>

#include "platform/video.h"

constexpr int32_t VIDEO_CHANNEL_COUNT = 9;
// A channel number of 1000 + n opens channel n with the whole file read first.
constexpr int32_t VIDEO_PRELOAD_CHANNEL = 1000;

// The two passes the frame loop runs; screens and sequences use their own.
constexpr int32_t VIDEO_PASS_OVER_EVERYTHING = 0;
constexpr int32_t VIDEO_PASS_UNDER_INTERFACE = 1;

// End modes: 0 closes at the last frame, negative holds it, positive loops.
constexpr int32_t VIDEO_END_CLOSE = 0;
constexpr int32_t VIDEO_END_HOLD = -1;
constexpr int32_t VIDEO_END_LOOP = 1;

// Where a frame waits before the keyed or blended copy puts it in place:
// in the display surface for videos drawn into the back buffer, and in the
// back buffer's corner for videos drawn into the display surface; neither
// part is shown while the other surface is in use.
constexpr int32_t VIDEO_STAGE_DISPLAY_X = 200;
constexpr int32_t VIDEO_STAGE_DISPLAY_Y = 100;

// A sound channel tied to a video is let go after this long.
constexpr uint32_t VIDEO_TIE_LIMIT_MS = 20000;

struct VideoChannel {
    int32_t target = 0;  // 0 the display surface, else the back buffer
    int32_t x = 0;
    int32_t y = 0;
    int32_t savedX = 0;
    int32_t savedY = 0;
    int32_t frameReady = 0;
    int32_t endMode = 0;
    int32_t alphaCopy = 0;
    int32_t loopsLeft = 0;  // loops still to play when looping; 0 endless
    int32_t pass = 0;
    int32_t finished = 0;  // reached the last frame in its latest pass
    int32_t tiedSoundChannel = 0;
    uint32_t tieTime = 0;
    int32_t blendLevel = 0;  // 0 keyed copy; 1-32 blended with what is below
    platform::Video video;
    int32_t soundStream = -1;  // the mixer's stream that plays the video's sound
};

class VideoPlayer {
public:
    VideoChannel channels[VIDEO_CHANNEL_COUNT];

    // Called by the sound system once its mixer runs: videos opened from
    // then on are heard.
    void attachSoundSystem();

    // Opens "binks\" + file. Channel 0-8, or 1000-1008 to preload; any
    // other number, a name that does not fit or a file that is not a video
    // leaves the channel closed and returns false.
    bool open(int32_t channel, const char* file, int32_t endMode, int32_t target, int32_t x, int32_t y,
              int32_t pass);
    bool openAlpha(int32_t channel, const char* file, int32_t endMode, int32_t target, int32_t x, int32_t y,
                   int32_t pass);
    // Opens the clip "people\<name>\<name>_<clip>.bik" of the character with
    // cast index 0-26; loopsLeft is kept.
    bool openCastClip(int32_t channel, int32_t castIndex, const char* clip, int32_t endMode, int32_t target,
                      int32_t x, int32_t y, int32_t pass);
    bool openCastClipAlpha(int32_t channel, int32_t castIndex, const char* clip, int32_t endMode, int32_t target,
                           int32_t x, int32_t y, int32_t pass);

    // Steps and draws the channels of one pass.
    void update(int32_t pass);
    void close(int32_t channel);
    void closeAll();
    void closeChannels0To4();
    void setChannelPosition(int32_t channel, int32_t x, int32_t y);
    void centreAtPosition(int32_t channel);
    int32_t videoHeight(int32_t channel) const;
    // Keeps an end-mode-0 video on its last frame while the sound channel plays.
    void tieSoundChannel(int32_t channel, int32_t soundChannel);
    void tickHook() {}

    bool isOpen(int32_t channel) const;
    bool isFinished(int32_t channel) const;
    // Pauses (1) or resumes (0) every open video, with its sound.
    void pauseAll(int32_t pause);

    void reset();

private:
    bool openPath(int32_t channel, const char* gamePath, const char* volumeName, uint32_t flags, int32_t endMode,
                  int32_t target, int32_t x, int32_t y, int32_t pass, bool clearLoops);
    void step(int32_t channel);
    void draw(VideoChannel& ch);
};

extern VideoPlayer gVideoPlayer;

// The channel an open operation means (0-8), or -1 for a number outside
// 0-8 and 1000-1008.
int32_t videoChannelIndex(int32_t channel);
