#include <cstddef>
#include "app/display.h"

#include "platform/clock.h"

Display gDisplay;

namespace {
const char* gWindowTitle = "Nembrel Demo";
}

void displaySizeDimensions(uint32_t size, int32_t* width, int32_t* height) {
    switch (size) {
    case 2: *width = 1024; *height = 768; break;
    case 3: *width = 1280; *height = 1024; break;
    case 4: *width = 640; *height = 480; break;
    default: *width = 800; *height = 600; break;
    }
}

bool Display::create(const char* title, int32_t) {
    gWindowTitle = title;
    window = 1;
    if (!setUp()) {
        displaySize = 1;
        if (!setUp()) {
            quitRequest = 1;
            return false;
        }
    }
    return true;
}

bool Display::start(uint32_t fullScreenOn, uint32_t size) {
    fullScreen = fullScreenOn;
    displaySize = size;
    if (!setUp()) {
        displaySize = 1;
        if (!setUp()) {
            quitRequest = 1;
            return false;
        }
    }
    displayRestarted = 1;
    return true;
}

bool Display::setUp() {
    // TODO: the full set-up (window placement, desktop depth rules, the
    // interface colour table and blend table, partial presents).
    releaseSurfaces();
    int32_t w = 0, h = 0;
    displaySizeDimensions(displaySize, &w, &h);
    int bits = 32;
    backend_.desktopSize(backend_.context, &desktopWidth, &desktopHeight, &bits);
    desktopBitsPerPixel = bits;
    if (!backend_.openWindow(backend_.context, gWindowTitle, w, h, fullScreen != 0)) return false;
    modeWidth = w;
    modeHeight = h;
    originX = (w - 800) / 2;
    originY = (h - 600) / 2;
    pitch = w * 2;
    displayBytes = w * 2 * h;
    captureBytes = w * h * 3;
    pixelFormat = backend_.preferredPixelFormat(backend_.context);
    displayMemory_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    backBufferMemory_.assign(static_cast<size_t>(BACK_BUFFER_WIDTH) * BACK_BUFFER_HEIGHT, 0);
    displayPixels = displayMemory_.data();
    backBufferPixels = backBufferMemory_.data() + BACK_BUFFER_WIDTH;
    clientRect = DisplayRect{0, 0, w, h};
    started = 1;
    return true;
}

void Display::releaseSurfaces() {
    started = 0;
    displayPixels = nullptr;
    backBufferPixels = nullptr;
}

void Display::present(int32_t) {
    // TODO: the present rules (skip count, the 5 ms rule, partial presents).
    if (started == 0 || displayPixels == nullptr) return;
    backend_.present(backend_.context, displayPixels, modeWidth, modeHeight, pitch, pixelFormat);
    lastPresentTime = platform::nowMs();
    partialPresentMode = 0;
    presentRequest = 0;
}

void Display::presentRect(int32_t, int32_t, int32_t, int32_t) {
    // TODO: present only the grown rectangle; the whole display surface for now.
    if (started == 0 || displayPixels == nullptr) return;
    backend_.present(backend_.context, displayPixels, modeWidth, modeHeight, pitch, pixelFormat);
}

void Display::presentBackBufferRect(int32_t, int32_t, int32_t, int32_t) {
    // TODO: present a rectangle of the back buffer at its screen place.
}

bool Display::restoreSurfaces() {
    // TODO: restore after focus loss.
    return started != 0;
}

void Display::restoreAfterFocus() {
    // TODO: re-place the window after focus returns.
}

void Display::captureScreen() {
    // TODO: write "screen_capture.bmp".
}

void Display::shutdown() {
    releaseSurfaces();
    displayMemory_.clear();
    backBufferMemory_.clear();
    if (window != 0) backend_.closeWindow(backend_.context);
    window = 0;
}

void Display::reset() {
    platform::DisplayBackend backend = backend_;
    *this = Display{};
    backend_ = backend;
}
