#include <cstddef>
#include "platform/display_backend.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool nullOpen(void*, const char*, int, int, bool) { return true; }
void nullClose(void*) {}
void nullDesktop(void*, int* w, int* h, int* bits) {
    *w = 1920;
    *h = 1080;
    *bits = 32;
}
uint32_t nullFormat(void*) { return PIXELS_565; }
void nullPresent(void*, const uint16_t*, int, int, int, uint32_t) {}

bool recOpen(void* context, const char*, int width, int height, bool fullScreen) {
    auto* r = static_cast<RecordingDisplayBackend*>(context);
    if (r->failAll || std::find(r->failWidths.begin(), r->failWidths.end(), width) != r->failWidths.end()) {
        return false;
    }
    ++r->opens;
    r->lastWidth = width;
    r->lastHeight = height;
    r->lastFullScreen = fullScreen;
    return true;
}
void recClose(void* context) { ++static_cast<RecordingDisplayBackend*>(context)->closes; }
void recDesktop(void* context, int* w, int* h, int* bits) {
    auto* r = static_cast<RecordingDisplayBackend*>(context);
    *w = r->desktopWidth;
    *h = r->desktopHeight;
    *bits = r->desktopBits;
}
uint32_t recFormat(void* context) { return static_cast<RecordingDisplayBackend*>(context)->pixelFormat; }
void recPresent(void* context, const uint16_t* pixels, int width, int height, int pitchBytes, uint32_t) {
    auto* r = static_cast<RecordingDisplayBackend*>(context);
    ++r->presents;
    r->lastImage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(&r->lastImage[static_cast<size_t>(y) * static_cast<size_t>(width)],
                    reinterpret_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitchBytes,
                    static_cast<size_t>(width) * 2);
    }
}

}  // namespace

DisplayBackend nullDisplayBackend() {
    return DisplayBackend{nullptr, nullOpen, nullClose, nullDesktop, nullFormat, nullPresent};
}

DisplayBackend RecordingDisplayBackend::backend() {
    return DisplayBackend{this, recOpen, recClose, recDesktop, recFormat, recPresent};
}

}  // namespace platform
