#pragma once
// The main window and the 16-bit display: the primary image (what the
// window shows), the display surface (the screen-sized interface frame) and
// the 1656 x 1078 back buffer (the world canvas), the interface colours of
// the detected pixel format, whole and partial presents, recovery after a
// focus loss and the screen capture.
#include <cstdint>
#include <vector>

#include "app/surface_blit.h"
#include "platform/display_backend.h"

constexpr int32_t BACK_BUFFER_WIDTH = 1656;
constexpr int32_t BACK_BUFFER_HEIGHT = 1078;
constexpr int32_t BACK_BUFFER_PITCH = BACK_BUFFER_WIDTH * 2;

// DisplaySize values.
enum : uint32_t {
    DISPLAY_800X600 = 1,
    DISPLAY_1024X768 = 2,
    DISPLAY_1280X1024 = 3,
    DISPLAY_640X480 = 4,
};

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
    uint32_t displaySize = DISPLAY_800X600;
    int32_t presentSkipCount = 0;
    // 0 none, 1 quit asked for (the frame loop posts the close), 3 closing.
    uint32_t quitRequest = 0;
    uint32_t window = 0;  // 1 while the main window exists
    DisplayRect clientRect;
    // 1: the next present is a full one at once; 2: present the interface
    // panel with the next partial present.
    uint32_t presentRequest = 1;
    uint32_t restorePending = 0;
    uint32_t active = 1;
    uint32_t panelPresentCount = 0;
    // 0 full present; 1 the state-12 view beside its panel; 2 the view only.
    uint32_t partialPresentMode = 0;
    uint16_t* displayPixels = nullptr;
    // Row 1 of the back buffer's surface: positions in the back buffer count
    // from here, so row -1 (the surface's first) takes the left spill.
    uint16_t* backBufferPixels = nullptr;
    uint32_t displayRestarted = 0;
    // Set by the in-game enter callbacks: the next redraw puts the edge
    // pictures beside the interface on the larger display sizes.
    uint32_t edgePicturesPending = 0;
    uint32_t lacksCursorCapability = 0;
    uint32_t lastPresentTime = 0;
    // Successful set-ups in this process (statistics).
    uint32_t setUpCount = 0;
    // Images handed to the window so far.
    uint32_t imagesShown = 0;

    void installBackend(const platform::DisplayBackend& backend) { backend_ = backend; }

    // Creates the window and sets the display up with the current fullScreen
    // and displaySize; false when the window cannot be made.
    bool create(const char* title, int32_t iconResource);
    // (Re)starts the display in a size, windowed or full screen; false when
    // even size 1 could not be set up (quitRequest is then 1).
    bool start(uint32_t fullScreenOn, uint32_t size);
    // Starts again with the current settings (focus back in full screen).
    bool restart();
    void restoreAfterFocus();
    bool restoreSurfaces();
    // The window lost what it showed (uncovered, resized, back from another
    // program): the next present hands it the whole image, changed or not.
    void reshowWholeImage() { wholeImageDue_ = true; }
    // Copies what the present mode shows into the primary image and hands
    // the window the rows that changed; an unchanged image is not handed
    // over at all.
    void present(int32_t mode);
    // A rectangle of the display surface (grown by 32 pixels left and
    // right and 8 up and down), at once, at the same place on the screen.
    void presentRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A rectangle of the back buffer in back-buffer positions, grown alike,
    // at its place on the screen (less the view origin).
    void presentBackBufferRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Copies a rectangle of the back buffer's surface (surface positions)
    // into the display surface, scaling when the sizes differ.
    void blitBackBufferToDisplay(int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t dx1, int32_t dy1,
                                 int32_t dx2, int32_t dy2);
    // The screen-sized window of the back buffer at the view's screen origin
    // into the display surface at (0, 0).
    void copyViewToDisplaySurface();
    // Writes "screen_capture.bmp" into the user folder; false when it could
    // not be written (an older capture then stays as it was).
    bool captureScreen();
    // Destroys the window (the close of the window procedure's default
    // handling); the window procedure then hears of its destruction.
    void destroyWindow();
    void shutdown();

    // The pixel of an RGB colour (0-255 each) in the active format.
    uint16_t packRgb(uint32_t r, uint32_t g, uint32_t b) const;

    // Re-reads the client rectangle (after a move or resize of the window).
    void refreshClientRect();

    // The screen's refresh rate (0 when the window system does not say) and
    // whether a present waits for its vertical blank.
    int32_t refreshRate() const;
    bool presentWaitsForVsync() const;

    // Views of the surfaces for drawing and copying; empty while released.
    Surface16 displaySurface() const;
    Surface16 backBufferSurface() const;
    Surface16 primarySurface() const;

    void reset();

private:
    bool createWindow(const char* title, int32_t icon);
    bool runSetUpSequence();
    void detectDesktop();
    void applyDisplaySize();
    void placeWindow();
    bool setUpDirectDraw();
    void releaseSurfaces(bool withRenderer);
    void buildInterfaceColours();
    void screenMetrics(int32_t* width, int32_t* height) const;
    void clearDisplaySurface();
    bool foreground() const;
    // Copies into the primary image, noting the rows that changed; the
    // destination is in screen positions.
    void presentToPrimary(const Surface16& from, DisplayRect source, DisplayRect destination, bool cutToScreen);
    // Hands the window the primary image's changed rows, if any.
    void showPrimary();

    platform::DisplayBackend backend_ = platform::nullDisplayBackend();
    std::vector<uint16_t> primaryMemory_;
    std::vector<uint16_t> displayMemory_;
    std::vector<uint16_t> backBufferMemory_;
    // The format the colour and blend tables were last built for (0: never).
    uint32_t tablesBuiltFor_ = 0;
    // Rows of the primary image the window has not been shown yet.
    RowSpan unshownRows_;
    // The window's image is unknown (a new one, or lost): show it whole.
    bool wholeImageDue_ = true;
};

extern Display gDisplay;

// Screen size of a DisplaySize value; any other value gives 800 x 600.
void displaySizeDimensions(uint32_t size, int32_t* width, int32_t* height);
