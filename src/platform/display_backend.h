#pragma once
// What the display needs of the window system: one main window, windowed or
// full screen, the desktop's metrics, and a way to show the game's 16-bit
// primary image in the window. The surfaces themselves are plain memory
// owned by the display; the backend only shows what it is handed.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t PIXELS_555 = 0x555;
constexpr uint32_t PIXELS_565 = 0x565;
// Green masks of the two 16-bit formats, as a surface reports its layout.
constexpr uint32_t GREEN_MASK_555 = 0x03E0;
constexpr uint32_t GREEN_MASK_565 = 0x07E0;

struct DesktopInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    // True on palette desktops (8 bits or less), which report a colour count.
    bool reportsColourCount = false;
};

struct WindowPlacement {
    bool fullScreen = false;
    // Client area position on the desktop and its size (the mode size).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SurfaceInfo {
    // Green mask of the primary image's 16-bit layout.
    uint32_t greenMask = GREEN_MASK_565;
    // False when the driver cannot show colour (animated) cursors.
    bool colourCursors = true;
};

struct DisplayBackend {
    void* context = nullptr;
    // Creates the main window (not yet placed); false when it cannot be made.
    bool (*createWindow)(void* context, const char* title, int iconResource) = nullptr;
    void (*destroyWindow)(void* context) = nullptr;
    void (*desktop)(void* context, DesktopInfo* out) = nullptr;
    // What the system reports as the screen's size: the desktop, or the mode
    // while the window is full screen.
    void (*screenSize)(void* context, int* width, int* height) = nullptr;
    // Frame sizes added around a client area of the given size.
    void (*frameExtra)(void* context, int* width, int* height) = nullptr;
    void (*placeWindow)(void* context, const WindowPlacement& placement) = nullptr;
    // Sets up the window's image of width x height, windowed or full screen;
    // false when that mode cannot be had.
    bool (*setUpSurfaces)(void* context, int width, int height, bool fullScreen, SurfaceInfo* out) = nullptr;
    // Releases the image; with the renderer too when asked.
    void (*releaseSurfaces)(void* context, bool withRenderer) = nullptr;
    // True when the image can be shown again after the application lost it.
    bool (*restoreSurfaces)(void* context) = nullptr;
    // True while the main window is the one the user sees and works in.
    bool (*isForeground)(void* context) = nullptr;
    // Top left of the client area on the desktop (windowed).
    void (*clientOrigin)(void* context, int* x, int* y) = nullptr;
    // Shows the primary image, scaled to the window keeping its aspect ratio.
    // Only rows firstRow to firstRow + rowCount - 1 changed since the last
    // present (all of them after a set-up): the window's copy of the rest is
    // still right.
    void (*present)(void* context, const uint16_t* pixels, int width, int height, int pitchBytes,
                    uint32_t pixelFormat, int firstRow, int rowCount) = nullptr;
    // The screen's refresh rate in frames a second, 0 when it is not known
    // (may be nullptr: not known).
    int (*refreshRate)(void* context) = nullptr;
    // True when a present waits for the screen's vertical blank (may be
    // nullptr: it does not).
    bool (*presentWaitsForVsync)(void* context) = nullptr;
};

DisplayBackend sdlDisplayBackend();
// No window at all: everything succeeds and presents are dropped.
DisplayBackend nullDisplayBackend();

// Test double that records what the display asked of it.
class RecordingDisplayBackend {
public:
    DesktopInfo desktopInfo{1920, 1080, 32, false};
    uint32_t greenMask = GREEN_MASK_565;
    bool colourCursors = true;
    // Widths at which setUpSurfaces fails; every width with failAll.
    std::vector<int> failWidths;
    bool failAll = false;
    bool failCreateWindow = false;
    bool failRestore = false;
    bool foreground = true;
    int refreshRateHz = 0;
    bool vsync = false;
    int clientX = 0;
    int clientY = 0;
    int frameWidth = 8;
    int frameHeight = 30;

    bool windowExists = false;
    std::string title;
    int windowsCreated = 0;
    int windowsDestroyed = 0;
    int setUps = 0;          // successful ones
    int failedSetUps = 0;
    int releases = 0;
    int rendererReleases = 0;
    int restores = 0;
    int presents = 0;
    bool fullScreen = false;  // of the last successful set-up
    int width = 0;
    int height = 0;
    std::vector<WindowPlacement> placements;
    std::vector<int> setUpWidths;  // every attempt, in order
    // The window's image: width x height, rows packed, each present copying
    // in only the rows it says changed, as a window's texture takes them.
    std::vector<uint16_t> lastImage;
    int lastImageWidth = 0;
    int lastImageHeight = 0;
    uint32_t lastPixelFormat = 0;
    int lastFirstRow = 0;
    int lastRowCount = 0;
    // A set-up makes a new image whose pixels are unknown: a present after
    // it that leaves rows out shows them as this value.
    static constexpr uint16_t UNKNOWN_PIXEL = 0xA5A5;
    bool imageUnknown = true;

    uint16_t pixel(int x, int y) const {
        return lastImage[static_cast<size_t>(y) * static_cast<size_t>(lastImageWidth) + static_cast<size_t>(x)];
    }

    DisplayBackend backend();
};

}  // namespace platform
