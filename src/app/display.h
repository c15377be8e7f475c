#pragma once
// The main window and the 16-bit display: the display surface (the
// screen-sized interface frame), the 1656 x 1078 back buffer (the world
// canvas) and presenting them through the platform's display backend.
#include <cstdint>
#include <vector>

#include "platform/display_backend.h"

struct DisplayRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

constexpr int32_t BACK_BUFFER_WIDTH = 1656;
constexpr int32_t BACK_BUFFER_HEIGHT = 1078;
constexpr int32_t BACK_BUFFER_PITCH = BACK_BUFFER_WIDTH * 2;

class Display {
public:
    uint32_t started = 0;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    int32_t modeWidth = 800;
    int32_t modeHeight = 600;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t windowX = 0;
    int32_t windowY = 0;
    int32_t frameExtraWidth = 0;
    int32_t frameExtraHeight = 0;
    int32_t pitch = 1600;
    int32_t displayBytes = 800 * 2 * 600;
    int32_t captureBytes = 800 * 600 * 3;
    int32_t desktopBitsPerPixel = 16;
    uint32_t pixelFormat = platform::PIXELS_565;
    uint32_t fullScreen = 0;
    uint32_t displaySize = 1;
    int32_t presentSkipCount = 0;
    uint32_t quitRequest = 0;
    uint32_t window = 0;  // 1 while the main window exists
    DisplayRect clientRect;
    uint32_t presentRequest = 0;
    uint32_t restorePending = 0;
    uint32_t active = 1;
    uint32_t panelPresentCount = 0;
    uint32_t partialPresentMode = 0;
    uint16_t* displayPixels = nullptr;
    uint16_t* backBufferPixels = nullptr;
    uint32_t displayRestarted = 0;
    uint32_t lacksCursorCapability = 0;
    uint32_t lastPresentTime = 0;

    void installBackend(const platform::DisplayBackend& backend) { backend_ = backend; }

    // Creates the window and sets the display up in the configured size.
    bool create(const char* title, int32_t iconResource);
    // (Re)starts the display in a size, windowed or full screen.
    bool start(uint32_t fullScreenOn, uint32_t size);
    void present(int32_t mode);
    // Presents a rectangle of the display surface, or of the back buffer in
    // back-buffer coordinates, at once.
    void presentRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void presentBackBufferRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool restoreSurfaces();
    void restoreAfterFocus();
    void captureScreen();
    void shutdown();

    void reset();

private:
    bool setUp();
    void releaseSurfaces();

    platform::DisplayBackend backend_ = platform::nullDisplayBackend();
    std::vector<uint16_t> displayMemory_;
    std::vector<uint16_t> backBufferMemory_;
};

extern Display gDisplay;

// Screen size of a DisplaySize value; any other value gives 800 x 600.
void displaySizeDimensions(uint32_t size, int32_t* width, int32_t* height);
