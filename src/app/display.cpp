/*
 * Sets up the window and its 16-bit surfaces, and moves finished frames from memory to the screen.
 * Drawing goes into the display surface or the back buffer; a present copies from one or both into
 * the primary image, noting changed rows, and showPrimary hands those rows to the backend. Set-up
 * runs in a fixed order of desktop, size, window and surfaces, and a restart releases the surfaces
 * and runs it again. The started flag and the two pixel pointers tell whether the surfaces exist,
 * and clientRect links screen positions to primary image positions.
 */
#include "app/display.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/call_trace.h"
#include "app/interface_colours.h"
#include "app/screen_capture.h"
#include "app/window_proc.h"
#include "audio/video_player.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "ui/game_states.h"
#include "world/map_view.h"

Display gDisplay;

namespace {

// Presents closer together than this are dropped.
constexpr uint32_t MIN_PRESENT_GAP_MS = 5;
// The interface panel on the left of state 12's screen.
constexpr int32_t PANEL_WIDTH = 200;
// Rectangle presents are grown so that outlines and shadows go with them.
constexpr int32_t GROW_X = 32;
constexpr int32_t GROW_Y = 8;

// The result may reach outside the surface: x from 10 to 100 becomes -22 to 132.
DisplayRect grown(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return DisplayRect{x1 - GROW_X, y1 - GROW_Y, x2 + GROW_X, y2 + GROW_Y};
}

// Back-buffer positions count from row 1 of its surface.
DisplayRect backBufferToSurface(DisplayRect r) {
    // Only the rows move: back-buffer rows 0 to 600 become surface rows 1 to 601, and row -1
    // becomes surface row 0.
    return DisplayRect{r.left, r.top + 1, r.right, r.bottom + 1};
}

// Swapping with an empty temporary gives the storage back; clear() alone would keep the capacity
// allocated.
void freeMemory(std::vector<uint16_t>* memory) { std::vector<uint16_t>().swap(*memory); }

}  // namespace

void displaySizeDimensions(uint32_t size, int32_t* width, int32_t* height) {
    switch (size) {
    case DISPLAY_1024X768: *width = 1024; *height = 768; break;
    case DISPLAY_1280X1024: *width = 1280; *height = 1024; break;
    case DISPLAY_640X480: *width = 640; *height = 480; break;
    default: *width = 800; *height = 600; break;
    }
}

bool Display::createWindow(const char* title, int32_t icon) {
    if (!backend_.createWindow(backend_.context, title, icon)) return false;
    // Set before the Create event is delivered, so the window procedure already finds the window
    // marked as existing.
    window = 1;
    // The window hears of its creation before anything else, as on Windows.
    platform::Event created;
    created.kind = platform::EventKind::Create;
    windowProcedure(created);
    return true;
}

bool Display::create(const char* title, int32_t iconResource) {
    if (!createWindow(title, iconResource)) return false;
    // The result is not passed on: create returns true once the window exists, even if no size
    // could be set up. Callers learn of that from started being 0 and quitRequest being 1.
    runSetUpSequence();
    if (started != 0) {
        clearDisplaySurface();
        present(1);
    }
    lastPresentTime = platform::nowMs();
    return true;
}

// Makes two passes at most. If the chosen size fails, displaySize itself is changed to 800 x 600
// and every step is repeated, as the window and the surfaces depend on the size. If 800 x 600
// fails too, a quit is requested.
bool Display::runSetUpSequence() {
    for (;;) {
        // The order matters: detectDesktop may force fullScreen on and reads the desktop size,
        // applyDisplaySize sets the mode size, and placeWindow and setUpDirectDraw use all of
        // these.
        detectDesktop();
        applyDisplaySize();
        placeWindow();
        if (setUpDirectDraw()) return true;
        if (displaySize != DISPLAY_800X600) {
            displaySize = DISPLAY_800X600;
            continue;
        }
        quitRequest = 1;
        return false;
    }
}

void Display::detectDesktop() {
    platform::DesktopInfo desktop;
    backend_.desktop(backend_.context, &desktop);
    // Desktops deeper than 8 bits report no colour count and count as 16.
    desktopBitsPerPixel = desktop.reportsColourCount ? desktop.bitsPerPixel : 16;
    screenMetrics(&desktopWidth, &desktopHeight);
    // Full screen is only switched on here, never off, so a fall back to 800 x 600 after a wider
    // size keeps it on.
    if (desktopBitsPerPixel != 16) fullScreen = 1;
    int32_t w = 0, h = 0;
    displaySizeDimensions(displaySize, &w, &h);
    // Only the width decides: 1280 x 1024 on a 1024-wide desktop goes full screen, while a mode
    // that is merely too tall stays windowed.
    if (w > desktopWidth) fullScreen = 1;
}

void Display::applyDisplaySize() {
    displaySizeDimensions(displaySize, &modeWidth, &modeHeight);
    // Centres an 800 x 600 layout in the mode. 1280 x 1024 gives an origin of (240, 212), and 640
    // x 480 gives a negative one, (-80, -60).
    originX = (modeWidth - 800) / 2;
    originY = (modeHeight - 600) / 2;
    pitch = modeWidth * 2;
    displayBytes = modeWidth * 2 * modeHeight;
    captureBytes = modeWidth * modeHeight * 3;
    gGfxManager.resetScreenClip();
    gGfxManager.resetScreenClipRows();
    gGfxManager.resetBackBufferClipRows();
    gTextDrawer.resetClipColumns();
}

void Display::placeWindow() {
    platform::WindowPlacement placement;
    placement.fullScreen = fullScreen != 0;
    placement.width = modeWidth;
    placement.height = modeHeight;
    frameExtraWidth = 0;
    frameExtraHeight = 0;
    if (fullScreen == 0) backend_.frameExtra(backend_.context, &frameExtraWidth, &frameExtraHeight);
    if (fullScreen != 0) {
        int32_t sw = 0, sh = 0;
        screenMetrics(&sw, &sh);
        clientRect = DisplayRect{0, 0, sw, sh};
    } else {
        // Provisional: the position is not known until the window is placed, and refreshClientRect
        // reads the real origin at the end of the set-up.
        clientRect = DisplayRect{0, 0, modeWidth, modeHeight};
    }
    windowX = (desktopWidth - modeWidth) / 2;
    // An 800 x 600 mode on a 1920 x 1080 desktop gives (560, 220). When the mode is as high as the
    // desktop the result is -20.
    windowY = (desktopHeight - modeHeight) / 2 - 20;
    placement.x = windowX;
    placement.y = windowY;
    backend_.placeWindow(backend_.context, placement);
}

bool Display::setUpDirectDraw() {
    platform::SurfaceInfo info;
    if (!backend_.setUpSurfaces(backend_.context, modeWidth, modeHeight, fullScreen != 0, &info)) {
        // Brings a failed set-up to the same state as a release, with started at 0 and both
        // pointers null, before the next size is tried.
        releaseSurfaces(true);
        return false;
    }
    lacksCursorCapability = info.colourCursors ? 0 : 1;
    size_t screenPixels = static_cast<size_t>(modeWidth) * static_cast<size_t>(modeHeight);
    primaryMemory_.assign(screenPixels, 0);
    displayMemory_.assign(screenPixels, 0);
    backBufferMemory_.assign(static_cast<size_t>(BACK_BUFFER_WIDTH) * BACK_BUFFER_HEIGHT, 0);
    displayPixels = displayMemory_.data();
    // Starts one row into the memory, so that row -1 can be addressed. Valid rows counted from
    // this pointer therefore run from -1 to BACK_BUFFER_HEIGHT - 2.
    backBufferPixels = backBufferMemory_.data() + BACK_BUFFER_WIDTH;
    unshownRows_ = RowSpan{};
    // The new primary image is all zero and has no changed rows noted, so row tracking alone could
    // leave the window showing its old content.
    wholeImageDue_ = true;
    pixelFormat = info.greenMask == platform::GREEN_MASK_565 ? platform::PIXELS_565 : platform::PIXELS_555;
    ++setUpCount;
    // The colours and the blend table follow the pixel format: built on the
    // first set-up and again whenever a restart brings another format.
    if (tablesBuiltFor_ != pixelFormat) {
        buildInterfaceColours();
        app::traceCall("GfxManager::buildBlendTable", static_cast<int32_t>(pixelFormat));
        gGfxManager.buildBlendTable(pixelFormat);
        tablesBuiltFor_ = pixelFormat;
    }
    started = 1;
    refreshClientRect();
    return true;
}

void Display::releaseSurfaces(bool withRenderer) {
    started = 0;
    backend_.releaseSurfaces(backend_.context, withRenderer);
    freeMemory(&primaryMemory_);
    freeMemory(&displayMemory_);
    freeMemory(&backBufferMemory_);
    // Both pointers go: drawers test them before they touch the surfaces.
    displayPixels = nullptr;
    backBufferPixels = nullptr;
}

bool Display::start(uint32_t fullScreenOn, uint32_t size) {
    if (started != 0) {
        clearDisplaySurface();
        // Blanks the old screen before the surfaces go. The partial mode must be 0 for the cleared
        // display surface to be what is shown, and present may reset the mode itself, so the
        // caller's value is held and put back.
        uint32_t held = partialPresentMode;
        partialPresentMode = 0;
        present(1);
        partialPresentMode = held;
    }
    releaseSurfaces(true);
    fullScreen = fullScreenOn;
    displaySize = size;
    bool ok = runSetUpSequence();
    // Set whether or not the set-up worked. The value 2 makes the next state-12 partial present
    // copy the panel too, as the new primary image does not hold it yet.
    presentRequest = 2;
    displayRestarted = 1;
    gVideoPlayer.close(0);
    gVideoPlayer.close(1);
    return ok;
}

bool Display::restart() {
    releaseSurfaces(true);
    bool ok = runSetUpSequence();
    presentRequest = 2;
    displayRestarted = 1;
    gVideoPlayer.close(0);
    gVideoPlayer.close(1);
    return ok;
}

bool Display::restoreSurfaces() {
    if (started == 0 || displayPixels == nullptr || backBufferPixels == nullptr || primaryMemory_.empty()) return false;
    if (!backend_.restoreSurfaces(backend_.context)) return false;
    // A restored image may be a new one.
    wholeImageDue_ = true;
    return true;
}

void Display::restoreAfterFocus() {
    // Leaves restorePending set while another window is in front, so the restore is still due at a
    // later call.
    if (!foreground()) return;
    restorePending = 0;
    // Only full screen rebuilds the surfaces; a windowed display keeps its memory and just reads
    // its client position again.
    if (fullScreen != 0) restart();
    refreshClientRect();
}

void Display::refreshClientRect() {
    if (fullScreen != 0) {
        int32_t sw = 0, sh = 0;
        screenMetrics(&sw, &sh);
        // Full screen takes the size of the screen, which can differ from modeWidth x modeHeight;
        // the windowed case below always spans the mode size.
        clientRect = DisplayRect{0, 0, sw, sh};
        return;
    }
    int x = 0, y = 0;
    backend_.clientOrigin(backend_.context, &x, &y);
    clientRect = DisplayRect{x, y, x + modeWidth, y + modeHeight};
}

void Display::screenMetrics(int32_t* width, int32_t* height) const {
    int w = 0, h = 0;
    backend_.screenSize(backend_.context, &w, &h);
    *width = w;
    *height = h;
}

// The backend knows whether its window is the one in front (none is, before
// the window is made).
bool Display::foreground() const { return backend_.isForeground(backend_.context); }

void Display::clearDisplaySurface() {
    if (displayPixels == nullptr) return;
    std::fill(displayMemory_.begin(), displayMemory_.end(), 0);
}

Surface16 Display::displaySurface() const {
    if (displayPixels == nullptr) return Surface16{};
    return Surface16{displayPixels, modeWidth, modeHeight, modeWidth};
}

Surface16 Display::backBufferSurface() const {
    if (backBufferPixels == nullptr) return Surface16{};
    // Starts at the first row of the memory, one row above backBufferPixels, so callers with
    // back-buffer positions must pass them through backBufferToSurface. The cast is needed because
    // the method is const while the surface view is writable.
    return Surface16{const_cast<uint16_t*>(backBufferMemory_.data()), BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT,
                     BACK_BUFFER_WIDTH};
}

Surface16 Display::primarySurface() const {
    if (primaryMemory_.empty()) return Surface16{};
    return Surface16{const_cast<uint16_t*>(primaryMemory_.data()), modeWidth, modeHeight, modeWidth};
}

void Display::presentToPrimary(const Surface16& from, DisplayRect source, DisplayRect destination, bool cutToScreen) {
    // Cutting must come before the client origin is subtracted, because the screen bounds apply to
    // screen positions. With the client area at x = 100, a destination column of 300 then becomes
    // column 200 of the primary image.
    if (cutToScreen && fullScreen == 0) {
        int32_t sw = 0, sh = 0;
        screenMetrics(&sw, &sh);
        clipToScreen(&destination, &source, sw, sh);
    }
    // The primary image is the client area: screen positions less its origin.
    destination.left -= clientRect.left;
    destination.right -= clientRect.left;
    destination.top -= clientRect.top;
    destination.bottom -= clientRect.top;
    blitRect(primarySurface(), destination, from, source, &unshownRows_);
}

void Display::showPrimary() {
    if (primaryMemory_.empty()) return;
    // Replaces whatever rows were noted, so the whole image goes out even when no pixel changed.
    if (wholeImageDue_) unshownRows_ = RowSpan{0, modeHeight};
    // An idle screen composes the same image frame after frame: the window
    // already shows it, and handing it over again would cost a texture
    // upload and a render of the whole window for nothing.
    if (unshownRows_.empty()) return;
    backend_.present(backend_.context, primaryMemory_.data(), modeWidth, modeHeight, modeWidth * 2, pixelFormat,
                     unshownRows_.top, unshownRows_.bottom - unshownRows_.top);
    // Cleared only after the hand-over; until then, rows from several copies gather in the span.
    unshownRows_ = RowSpan{};
    wholeImageDue_ = false;
    ++imagesShown;
}

int32_t Display::refreshRate() const {
    // The backend may leave this callback null, and that reads as an unknown rate.
    return backend_.refreshRate != nullptr ? backend_.refreshRate(backend_.context) : 0;
}

bool Display::presentWaitsForVsync() const {
    return backend_.presentWaitsForVsync != nullptr && backend_.presentWaitsForVsync(backend_.context);
}

void Display::present(int32_t mode) {
    // Modes 100 and up act as the mode 100 lower, so 100 counts as 0 and 101 as 1. A non-zero mode
    // only cancels pending skips; what gets copied depends on partialPresentMode.
    if (mode >= 100) mode -= 100;
    if (mode != 0) presentSkipCount = 0;
    // A present dropped here or by the skip count asks for a full redraw, and leaves
    // presentRequest and partialPresentMode as they were.
    if (started == 0 || !foreground()) {
        gFullRedrawRequested = 1;
        return;
    }
    if (presentSkipCount != 0) {
        gFullRedrawRequested = 1;
        --presentSkipCount;
        return;
    }
    uint32_t now = platform::nowMs();
    // A request of 1 passes the minimum gap and forces a full present. Otherwise the unsigned
    // subtraction stays right when the clock wraps: a last time of 0xFFFFFFFE and a present time
    // of 1 give 3 ms, which is dropped.
    if (presentRequest == 1) {
        partialPresentMode = 0;
    } else if (now - lastPresentTime < MIN_PRESENT_GAP_MS) {
        return;
    }
    lastPresentTime = now;

    int32_t cx = clientRect.left;
    int32_t cy = clientRect.top;
    if (partialPresentMode == 1 || partialPresentMode == 2) {
        int32_t vx = gMapView.screenOriginX;
        int32_t vy = gMapView.screenOriginY;
        if (partialPresentMode == 1) {
            presentToPrimary(backBufferSurface(),
                             backBufferToSurface(DisplayRect{vx + PANEL_WIDTH, vy, vx + modeWidth, vy + modeHeight}),
                             DisplayRect{cx + PANEL_WIDTH, cy, cx + modeWidth, cy + modeHeight}, true);
            // Without this request the panel's columns are not written, and the primary image
            // keeps the panel from an earlier present.
            if (presentRequest == 2) {
                ++panelPresentCount;
                presentToPrimary(displaySurface(), DisplayRect{0, 0, PANEL_WIDTH, modeHeight},
                                 DisplayRect{cx, cy, cx + PANEL_WIDTH, cy + modeHeight}, true);
            }
        } else {
            presentToPrimary(backBufferSurface(),
                             backBufferToSurface(DisplayRect{vx, vy, vx + modeWidth, vy + modeHeight}), clientRect,
                             true);
        }
    } else if (fullScreen != 0) {
        presentToPrimary(displaySurface(), clientRect, DisplayRect{0, 0, clientRect.width(), clientRect.height()},
                         false);
    } else {
        presentToPrimary(displaySurface(), DisplayRect{0, 0, modeWidth, modeHeight}, clientRect, true);
    }
    showPrimary();
    // Both requests last for one completed present, so a caller that wants a partial one must set
    // the mode again each frame.
    partialPresentMode = 0;
    presentRequest = 0;
}

void Display::presentRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Unlike present, this ignores the minimum gap and the skip count, and leaves lastPresentTime
    // and the pending requests alone, so it neither delays nor replaces the next frame.
    if (started == 0 || !foreground()) return;
    DisplayRect area = grown(x1, y1, x2, y2);
    DisplayRect onScreen{area.left + clientRect.left, area.top + clientRect.top, area.right + clientRect.left,
                         area.bottom + clientRect.top};
    presentToPrimary(displaySurface(), area, onScreen, false);
    showPrimary();
}

void Display::presentBackBufferRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (started == 0 || !foreground()) return;
    DisplayRect area = grown(x1, y1, x2, y2);
    // Turns back-buffer positions into screen positions: with a view origin of 400 and a client
    // left of 50, column 500 lands at screen column 150.
    int32_t dx = clientRect.left - gMapView.screenOriginX;
    int32_t dy = clientRect.top - gMapView.screenOriginY;
    DisplayRect onScreen{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
    presentToPrimary(backBufferSurface(), backBufferToSurface(area), onScreen, false);
    showPrimary();
}

void Display::blitBackBufferToDisplay(int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t dx1, int32_t dy1,
                                      int32_t dx2, int32_t dy2) {
    if (displayPixels == nullptr || backBufferPixels == nullptr) return;
    DisplayRect source{sx1, sy1, sx2, sy2};
    DisplayRect destination{dx1, dy1, dx2, dy2};
    if (fullScreen == 0) {
        int32_t sw = 0, sh = 0;
        screenMetrics(&sw, &sh);
        clipToScreen(&destination, &source, sw, sh);
    }
    blitRect(displaySurface(), destination, backBufferSurface(), source);
}

void Display::copyViewToDisplaySurface() {
    if (displayPixels == nullptr || backBufferPixels == nullptr) return;
    int32_t vx = gMapView.screenOriginX;
    int32_t vy = gMapView.screenOriginY;
    blitRect(displaySurface(), DisplayRect{0, 0, modeWidth, modeHeight}, backBufferSurface(),
             backBufferToSurface(DisplayRect{vx, vy, vx + modeWidth, vy + modeHeight}));
}

bool Display::captureScreen() {
    if (started == 0 || displayPixels == nullptr) return false;
    std::string path;
    if (!platform::writablePath("screen_capture.bmp", true, &path)) return false;
    ReplacingFile file;
    if (!file.open(path)) return false;
    // Done only once the file is open, as it overwrites the interface frame in the display surface
    // with the world view. The capture therefore holds the view without what was drawn only on the
    // display surface.
    copyViewToDisplaySurface();
    std::vector<uint8_t> bytes = buildScreenCapture(displayPixels, modeWidth, modeHeight, modeWidth, pixelFormat);
    // The commit runs only after a complete write, so a failed write does not replace the earlier
    // capture.
    return file.write(bytes) && file.commit();
}

void Display::destroyWindow() {
    if (window != 0) backend_.destroyWindow(backend_.context);
    platform::Event destroyed;
    destroyed.kind = platform::EventKind::Destroy;
    // The event is sent even when no window existed, and window is cleared only afterwards, so the
    // procedure still sees its old value.
    windowProcedure(destroyed);
    window = 0;
}

// Releases the surfaces while their window still exists. No Destroy event is sent from here,
// unlike in destroyWindow.
void Display::shutdown() {
    releaseSurfaces(true);
    if (window != 0) backend_.destroyWindow(backend_.context);
    window = 0;
}

uint16_t Display::packRgb(uint32_t r, uint32_t g, uint32_t b) const { return packRgbInFormat(pixelFormat, r, g, b); }

void Display::buildInterfaceColours() { buildInterfaceColoursFor(pixelFormat); }

// Returns every field to its default but keeps the installed backend. This also zeroes
// tablesBuiltFor_, so the next set-up rebuilds the interface colours cleared here.
void Display::reset() {
    platform::DisplayBackend backend = backend_;
    *this = Display{};
    backend_ = backend;
    clearInterfaceColours();
}
