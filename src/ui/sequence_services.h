#pragma once
// What scripted sequences need of the sound system, the video player, the
// picture pool, the text drawer and the 2-D drawer, as one table of
// functions. The game installs the real services; tests install recording
// fakes, so that the interpreter runs without sound, video or drawing.
#include <cstdint>

// Text drawing targets.
enum : int32_t { SEQ_TARGET_DISPLAY = 0, SEQ_TARGET_BACK_BUFFER = 1 };

struct SequenceServices {
    void* context = nullptr;

    // Sound channels and music.
    void (*playSound)(void* context, int32_t channel, const char* name, uint32_t flags) = nullptr;
    void (*setPlayVolume)(void* context, int32_t channel, int32_t percent) = nullptr;
    void (*stopSound)(void* context, int32_t channel) = nullptr;
    bool (*isSoundPlaying)(void* context, int32_t channel) = nullptr;
    void (*setMusicTrack)(void* context, int32_t track) = nullptr;
    int32_t (*currentMusicTrack)(void* context) = nullptr;
    void (*fadeOutMusic)(void* context) = nullptr;
    void (*chooseMusic)(void* context, int32_t track, int32_t percent) = nullptr;
    int32_t (*volumeForFile)(void* context, const char* name) = nullptr;

    // Video channels; positions are on the screen.
    bool (*openVideo)(void* context, int32_t channel, const char* name, int32_t endMode, int32_t x, int32_t y,
                      int32_t pass) = nullptr;
    void (*closeVideo)(void* context, int32_t channel) = nullptr;
    bool (*isVideoOpen)(void* context, int32_t channel) = nullptr;
    bool (*isVideoFinished)(void* context, int32_t channel) = nullptr;
    void (*updateVideos)(void* context, int32_t pass) = nullptr;

    // The picture pool, from its bottom.
    void (*emptyPicturePool)(void* context) = nullptr;
    int32_t (*loadPicture)(void* context, const char* name) = nullptr;  // its number, or -1
    int32_t (*pictureWidth)(void* context, int32_t picture) = nullptr;
    int32_t (*pictureHeight)(void* context, int32_t picture) = nullptr;
    // Into the display surface at screen position (x, y): level -1 opaque,
    // 0-31 translucent; clipped when the picture does not lie wholly on the
    // screen.
    void (*drawPicture)(void* context, int32_t picture, int32_t x, int32_t y, int32_t level, bool clipped) = nullptr;

    // Text: string n of a section of the text table, never null.
    const char* (*textString)(void* context, int32_t section, int32_t n) = nullptr;
    // One line centred on x (align 1) or starting at x (align 0).
    void (*drawString)(void* context, int32_t target, const char* text, int32_t x, int32_t y, int32_t align,
                       uint32_t rgb, int32_t font, int32_t level) = nullptr;
    // Word-wrapped into a box of the width; returns the height it took.
    int32_t (*drawWrappedText)(void* context, int32_t target, const char* text, int32_t x, int32_t y,
                               int32_t width, uint32_t rgb, int32_t font, int32_t level) = nullptr;

    // Darkens the display surface's rectangle (x1, y1)-(x2, y2) to level/32
    // brightness.
    void (*shadeBox)(void* context, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) = nullptr;
};

// The services of the running game.
SequenceServices gameSequenceServices();
void installSequenceServices(const SequenceServices& services);
const SequenceServices& sequenceServices();
