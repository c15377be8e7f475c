/*
 * Fills in the DisplayBackend function table twice: once with functions that succeed and show
 * nothing, once with functions that log requests in a RecordingDisplayBackend. The first set
 * ignores its context and keeps the last set-up in one file-wide object, from which the reported
 * screen size follows. The second set recovers its object from the context pointer, takes the
 * answers to give from it and writes counters, arguments and a copy of the image into it. A set-up
 * marks that image as unknown, and the next present fills it before copying rows.
 */
#include "platform/display_backend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

struct NullDisplay {
    bool fullScreen = false;
    int width = 0;
    int height = 0;
};

NullDisplay gNull;

bool nullCreate(void*, const char*, int) { return true; }
void nullDestroy(void*) {}
void nullDesktop(void*, DesktopInfo* out) { *out = DesktopInfo{1920, 1080, 32, false}; }
// Agrees with nullDesktop until a full-screen set-up: 800 x 600 full screen is reported as such,
// while 800 x 600 in a window still gives 1920 x 1080.
void nullScreen(void*, int* w, int* h) {
    *w = gNull.fullScreen ? gNull.width : 1920;
    *h = gNull.fullScreen ? gNull.height : 1080;
}
void nullFrame(void*, int* w, int* h) {
    *w = 0;
    *h = 0;
}
void nullPlace(void*, const WindowPlacement&) {}
bool nullSetUp(void*, int width, int height, bool fullScreen, SurfaceInfo* out) {
    gNull = NullDisplay{fullScreen, width, height};
    *out = SurfaceInfo{};
    return true;
}
void nullRelease(void*, bool) {}
bool nullRestore(void*) { return true; }
bool nullForeground(void*) { return true; }
void nullOrigin(void*, int* x, int* y) {
    *x = 0;
    *y = 0;
}
void nullPresent(void*, const uint16_t*, int, int, int, uint32_t, int, int) {}

RecordingDisplayBackend* rec(void* context) { return static_cast<RecordingDisplayBackend*>(context); }

bool recCreate(void* context, const char* title, int) {
    auto* r = rec(context);
    if (r->failCreateWindow) return false;
    r->windowExists = true;
    r->title = title != nullptr ? title : "";
    ++r->windowsCreated;
    return true;
}
void recDestroy(void* context) {
    auto* r = rec(context);
    r->windowExists = false;
    ++r->windowsDestroyed;
}
void recDesktop(void* context, DesktopInfo* out) { *out = rec(context)->desktopInfo; }
void recScreen(void* context, int* w, int* h) {
    auto* r = rec(context);
    // recRelease zeroes the width but leaves fullScreen as it was, so the width test is what
    // brings the desktop's size back after a release.
    bool modeSet = r->fullScreen && r->width > 0;
    *w = modeSet ? r->width : r->desktopInfo.width;
    *h = modeSet ? r->height : r->desktopInfo.height;
}
void recFrame(void* context, int* w, int* h) {
    *w = rec(context)->frameWidth;
    *h = rec(context)->frameHeight;
}
void recPlace(void* context, const WindowPlacement& placement) { rec(context)->placements.push_back(placement); }
bool recSetUp(void* context, int width, int height, bool fullScreen, SurfaceInfo* out) {
    auto* r = rec(context);
    // Logged before the failure test, so that refused widths show up too. A failure leaves the
    // current mode, the image and out untouched.
    r->setUpWidths.push_back(width);
    if (r->failAll || std::find(r->failWidths.begin(), r->failWidths.end(), width) != r->failWidths.end()) {
        ++r->failedSetUps;
        return false;
    }
    ++r->setUps;
    r->imageUnknown = true;
    r->fullScreen = fullScreen;
    r->width = width;
    r->height = height;
    out->greenMask = r->greenMask;
    out->colourCursors = r->colourCursors;
    return true;
}
void recRelease(void* context, bool withRenderer) {
    auto* r = rec(context);
    ++r->releases;
    if (withRenderer) ++r->rendererReleases;
    r->width = 0;
    r->height = 0;
}
bool recRestore(void* context) {
    auto* r = rec(context);
    ++r->restores;
    return !r->failRestore;
}
bool recForeground(void* context) { return rec(context)->foreground; }
void recOrigin(void* context, int* x, int* y) {
    *x = rec(context)->clientX;
    *y = rec(context)->clientY;
}
void recPresent(void* context, const uint16_t* pixels, int width, int height, int pitchBytes, uint32_t format,
                int firstRow, int rowCount) {
    auto* r = rec(context);
    ++r->presents;
    r->lastImageWidth = width;
    r->lastImageHeight = height;
    r->lastPixelFormat = format;
    r->lastFirstRow = firstRow;
    r->lastRowCount = rowCount;
    // After a set-up the whole image starts as UNKNOWN_PIXEL, so that rows this present leaves out
    // can be told from copied ones.
    if (r->imageUnknown) r->lastImage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), r->UNKNOWN_PIXEL);
    r->imageUnknown = false;
    r->lastImage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The rows are clamped to the image: firstRow -2 with 5 rows copies rows 0 to 2. The arguments
    // recorded above keep the values as passed.
    const int end = std::min(height, firstRow + rowCount);
    for (int y = std::max(0, firstRow); y < end; ++y) {
        // Source rows lie pitchBytes apart and may carry padding, hence the byte arithmetic; the
        // copy packs them width pixels apart.
        std::memcpy(&r->lastImage[static_cast<size_t>(y) * static_cast<size_t>(width)],
                    reinterpret_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitchBytes,
                    static_cast<size_t>(width) * 2);
    }
}

int recRefreshRate(void* context) { return rec(context)->refreshRateHz; }
bool recVsync(void* context) { return rec(context)->vsync; }

}  // namespace

DisplayBackend nullDisplayBackend() {
    // The last two members, refreshRate and presentWaitsForVsync, are left at their nullptr
    // defaults.
    return DisplayBackend{nullptr,   nullCreate,  nullDestroy, nullDesktop,    nullScreen, nullFrame, nullPlace,
                          nullSetUp, nullRelease, nullRestore, nullForeground, nullOrigin, nullPresent};
}

DisplayBackend RecordingDisplayBackend::backend() {
    // The table points at this object, which must outlive it and stay at the same address.
    return DisplayBackend{this,     recCreate,  recDestroy, recDesktop,    recScreen, recFrame,       recPlace,
                          recSetUp, recRelease, recRestore, recForeground, recOrigin, recPresent, recRefreshRate,
                          recVsync};
}

}  // namespace platform
