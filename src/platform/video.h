#pragma once
// One video file being played: open, size and frame count, frame pacing,
// decoding frame by frame, going to a frame, copying the frame into a
// 16-bit surface, and the file's sound handed to the mixer.
//
// Frames are numbered from 1 to frameCount(). After a successful open the
// current frame is 1 and already decoded. The player's loop is
//     if (frameDue()) { decodeFrame(); ...; nextFrame() or gotoFrame(n); }
// and copyFrame() may be called any number of times in between.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Open flags.
constexpr uint32_t VIDEO_PRELOAD = 1u << 0;   // read the whole file into memory first
constexpr uint32_t VIDEO_ALPHA = 1u << 1;     // keep the file's alpha plane, if it has one
constexpr uint32_t VIDEO_NO_SOUND = 1u << 2;  // never decode the file's sound

// Pixel layouts of copyFrame.
constexpr uint32_t VIDEO_PIXELS_555 = 0x555;    // 5-5-5, bit 15 clear
constexpr uint32_t VIDEO_PIXELS_565 = 0x565;    // 5-6-5
constexpr uint32_t VIDEO_PIXELS_1555 = 0x1555;  // 5-5-5 with bit 15 set on every opaque pixel

// Copy flag: transparent pixels (alpha plane below half) leave the
// destination as it was.
constexpr uint32_t VIDEO_COPY_SKIP_TRANSPARENT = 1u << 16;

// Largest frame we accept; anything bigger is refused at open.
constexpr int32_t VIDEO_MAX_SIDE = 4096;

// Volume of the video's sound: 32768 plays it as recorded, 0 is silent.
constexpr int32_t VIDEO_FULL_VOLUME = 32768;

class Video {
public:
    Video();
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // Opens a file of any container and codec FFmpeg reads. False (and
    // closed) when the file is missing, is not a video, or not even its
    // first frame can be decoded.
    bool open(const std::string& path, uint32_t flags);
    // The same over bytes in memory (the video keeps its own copy).
    bool openMemory(const uint8_t* data, size_t size, uint32_t flags);
    void close();
    bool isOpen() const;

    int32_t width() const;
    int32_t height() const;
    int32_t frameCount() const;
    // The current frame, 1 .. frameCount(); 0 when closed.
    int32_t frameNumber() const;
    // Frames per second as a fraction; 0/1 when closed.
    int32_t frameRateNumerator() const;
    int32_t frameRateDenominator() const;
    bool hasSound() const;
    bool hasAlpha() const;

    // True when the current frame's time to be shown has come (never while
    // paused). The first frame is due at once after the open.
    bool frameDue() const;
    // Decodes the current frame (nothing to do when it already is) and
    // schedules the next one a frame's time later. False when no frame
    // could be decoded; a file that ends early then has its frame count cut
    // to the frames that decoded, and the last of them stays current.
    bool decodeFrame();
    // Moves on to the next frame; after the last one back to frame 1 (the
    // sound starts again with it).
    void nextFrame();
    // Makes a frame current (clamped to 1 .. frameCount()) and decodes it.
    bool gotoFrame(int32_t frame);

    // Copies the decoded frame to (x, y) of a w x h surface of 16-bit
    // pixels, cut to the surface. Returns false when nothing was copied.
    bool copyFrame(uint16_t* pixels, int32_t pitchBytes, int32_t surfaceWidth, int32_t surfaceHeight,
                   int32_t x, int32_t y, uint32_t layout) const;

    void setVolume(int32_t volume);
    int32_t volume() const;
    void pause(bool paused);
    bool paused() const;

    // Sound as 16-bit interleaved stereo at the mixer's rate (soundRate()):
    // fills up to `frames` stereo frames and returns how many it filled.
    // Safe to call from the mixer's thread while the video plays; the video
    // must not be closed until the mixer has stopped calling.
    size_t readSound(int16_t* stereo, size_t frames);
    int32_t soundRate() const;
    // Stereo frames decoded and not yet read.
    size_t soundQueued() const;

    struct State;

private:
    bool openWith(std::unique_ptr<State> state, uint32_t flags);
    std::unique_ptr<State> state_;
};

// Whether this build of FFmpeg can read the Bink container with its video
// and sound codecs.
bool videoDecodersForBinkAvailable();

}  // namespace platform
