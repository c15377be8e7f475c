#pragma once
// Test videos made with the same FFmpeg libraries the game plays them with:
// a few frames of a known pattern, optionally with a tone, in a container
// and codec FFmpeg writes (Matroska with FFV1 and PCM unless told otherwise).
#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct TestVideo {
    int32_t width = 32;
    int32_t height = 24;
    int32_t frames = 6;
    int32_t framesPerSecond = 10;
    // Frames carry an alpha plane (checkered, see testVideoColour).
    bool alpha = false;
    // Frames are coded as 4:2:0 YUV, as most video files are; their
    // colours then come back only approximately.
    bool yuv = false;
    std::string codec = "ffv1";
    std::string container = "matroska";
    // Sound: 0 for none, else the sample rate of a sine tone in 16-bit PCM.
    int32_t soundRate = 0;
    int32_t soundChannels = 1;
    int32_t toneHz = 1000;
    int32_t toneAmplitude = 8000;
    // Pixel (x, y) of frame n (from 1) as 0xAARRGGBB in place of the test
    // pattern, for films that show a scene; null for the pattern.
    uint32_t (*picture)(int32_t frame, int32_t x, int32_t y, const TestVideo& video) = nullptr;
};

// Colour of pixel (x, y) of frame n (from 1) as 0xAARRGGBB. Every colour
// channel is a multiple of 8, so the colour survives 5-5-5 and 5-6-5 exactly;
// with an alpha plane, 4 x 4 squares alternate opaque and transparent.
uint32_t testVideoColour(const TestVideo& video, int32_t frame, int32_t x, int32_t y);

// The colour as the game's 16-bit pixels.
uint16_t testVideoPixel555(const TestVideo& video, int32_t frame, int32_t x, int32_t y);
uint16_t testVideoPixel565(const TestVideo& video, int32_t frame, int32_t x, int32_t y);

// The file's bytes; empty when FFmpeg could not write it.
std::vector<uint8_t> makeTestVideo(const TestVideo& video);
bool writeTestVideo(const std::string& path, const TestVideo& video);

}  // namespace support
