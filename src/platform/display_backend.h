#pragma once
// What the display needs of the window system: a window of a given image
// size, windowed or full screen, and a way to show a 16-bit image in it.
#include <cstdint>
#include <vector>

namespace platform {

constexpr uint32_t PIXELS_555 = 0x555;
constexpr uint32_t PIXELS_565 = 0x565;

struct DisplayBackend {
    void* context = nullptr;
    // Opens (or re-opens at a new size) the window showing an image of
    // width x height; false when that mode cannot be set up.
    bool (*openWindow)(void* context, const char* title, int width, int height, bool fullScreen) = nullptr;
    void (*closeWindow)(void* context) = nullptr;
    // The desktop's size and depth.
    void (*desktopSize)(void* context, int* width, int* height, int* bitsPerPixel) = nullptr;
    // The 16-bit pixel format the backend prefers (PIXELS_555 or PIXELS_565).
    uint32_t (*preferredPixelFormat)(void* context) = nullptr;
    // Shows the image, scaled to the window keeping its aspect ratio.
    void (*present)(void* context, const uint16_t* pixels, int width, int height, int pitchBytes,
                    uint32_t pixelFormat) = nullptr;
};

DisplayBackend sdlDisplayBackend();
// No window at all: every mode opens, presents are dropped.
DisplayBackend nullDisplayBackend();

// Test double that records what the display asked of it.
class RecordingDisplayBackend {
public:
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    int desktopBits = 32;
    uint32_t pixelFormat = PIXELS_565;
    // Sizes (width) at which openWindow fails; any with failAll.
    std::vector<int> failWidths;
    bool failAll = false;

    int opens = 0;
    int closes = 0;
    int presents = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    bool lastFullScreen = false;
    std::vector<uint16_t> lastImage;  // width x height, rows packed

    DisplayBackend backend();
};

}  // namespace platform
