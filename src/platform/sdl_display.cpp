// The display backend over SDL2: one window, a streaming texture in the
// game's 16-bit format, scaled to the window with its aspect ratio kept.
// Full screen is the desktop's own mode with that scaling: few displays
// still offer 640 x 480 or 800 x 600 modes.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/sdl_session.h"
#include "platform/sdl_window.h"

namespace platform {

namespace {

struct SdlDisplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t textureFormat = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    // On SDL's dummy video driver (headless) no one sees the window: its
    // presents are not rendered, which would cost a core's worth of
    // software scaling for nothing.
    bool headless = false;
    // The screen size last announced with a display-change event.
    int announcedWidth = 0;
    int announcedHeight = 0;
};

SdlDisplay gSdl;

int displayIndex() {
    int index = gSdl.window != nullptr ? SDL_GetWindowDisplayIndex(gSdl.window) : 0;
    return index < 0 ? 0 : index;
}

// The format of the game's image: 5-6-5 unless NEMBREL_PIXEL_FORMAT asks
// for 555 (to try the other format on a real window).
uint32_t chosenTextureFormat() {
    const char* asked = std::getenv("NEMBREL_PIXEL_FORMAT");
    if (asked != nullptr && std::strcmp(asked, "555") == 0) return SDL_PIXELFORMAT_RGB555;
    return SDL_PIXELFORMAT_RGB565;
}

void destroyTexture() {
    if (gSdl.texture != nullptr) SDL_DestroyTexture(gSdl.texture);
    gSdl.texture = nullptr;
    gSdl.textureFormat = 0;
}

void destroyRenderer() {
    destroyTexture();
    if (gSdl.renderer != nullptr) SDL_DestroyRenderer(gSdl.renderer);
    gSdl.renderer = nullptr;
}

bool makeRenderer() {
    if (gSdl.renderer != nullptr) return true;
    gSdl.renderer = SDL_CreateRenderer(gSdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (gSdl.renderer == nullptr) gSdl.renderer = SDL_CreateRenderer(gSdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (gSdl.renderer == nullptr) {
        std::fprintf(stderr, "nembrel: cannot create a renderer: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool makeTexture() {
    destroyTexture();
    uint32_t format = chosenTextureFormat();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    gSdl.texture = SDL_CreateTexture(gSdl.renderer, format, SDL_TEXTUREACCESS_STREAMING, gSdl.width, gSdl.height);
    if (gSdl.texture == nullptr) {
        std::fprintf(stderr, "nembrel: cannot create a %d x %d image: %s\n", gSdl.width, gSdl.height, SDL_GetError());
        return false;
    }
    gSdl.textureFormat = format;
    return true;
}

void currentScreenSize(int* w, int* h) {
    if (gSdl.fullScreen && gSdl.texture != nullptr) {
        *w = gSdl.width;
        *h = gSdl.height;
        return;
    }
    *w = 1920;
    *h = 1080;
    SDL_DisplayMode mode;
    if (sdlStarted() && SDL_GetDesktopDisplayMode(displayIndex(), &mode) == 0) {
        *w = mode.w;
        *h = mode.h;
    }
}

// Windows tells its windows when the screen size changes (a full-screen
// mode set or left); the game keeps its idea of the desktop from that.
void announceScreenSize() {
    int w = 0, h = 0;
    currentScreenSize(&w, &h);
    if (w == gSdl.announcedWidth && h == gSdl.announcedHeight) return;
    gSdl.announcedWidth = w;
    gSdl.announcedHeight = h;
    Event change;
    change.kind = EventKind::DisplayChange;
    change.width = w;
    change.height = h;
    postEvent(change);
}

bool sdlCreate(void*, const char* title, int) {
    if (!startSdl()) return false;
    if (gSdl.window != nullptr) return true;
    gSdl.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (gSdl.window == nullptr) {
        std::fprintf(stderr, "nembrel: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    gSdl.headless = driver != nullptr && std::strcmp(driver, "dummy") == 0;
    // Made here, before the window is placed: a renderer of another kind
    // than the window was made for makes SDL build the window anew, at
    // its first place.
    makeRenderer();
    SDL_StartTextInput();
    return true;
}

void sdlDestroy(void*) {
    destroyRenderer();
    if (gSdl.window != nullptr) {
        SDL_StopTextInput();
        SDL_DestroyWindow(gSdl.window);
    }
    gSdl = SdlDisplay{};
}

void sdlDesktop(void*, DesktopInfo* out) {
    *out = DesktopInfo{1920, 1080, 32, false};
    if (!startSdl()) return;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(displayIndex(), &mode) == 0) {
        out->width = mode.w;
        out->height = mode.h;
        out->bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        out->reportsColourCount = SDL_ISPIXELFORMAT_INDEXED(mode.format);
    }
}

void sdlScreen(void*, int* w, int* h) { currentScreenSize(w, h); }

void sdlFrame(void*, int* w, int* h) {
    *w = 0;
    *h = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (gSdl.window != nullptr && SDL_GetWindowBordersSize(gSdl.window, &top, &left, &bottom, &right) == 0) {
        *w = left + right;
        *h = top + bottom;
    }
}

void sdlPlace(void*, const WindowPlacement& placement) {
    if (gSdl.window == nullptr) return;
    if (placement.fullScreen) {
        // Full screen is a request to the window manager, and without one
        // (a bare X server) nobody answers it: a window not shown yet is
        // first given the whole display, so that it covers the screen
        // either way once it is shown.
        SDL_Rect bounds;
        if ((SDL_GetWindowFlags(gSdl.window) & SDL_WINDOW_HIDDEN) != 0 &&
            SDL_GetDisplayBounds(displayIndex(), &bounds) == 0) {
            SDL_SetWindowSize(gSdl.window, bounds.w, bounds.h);
            SDL_SetWindowPosition(gSdl.window, bounds.x, bounds.y);
        }
        SDL_SetWindowFullscreen(gSdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowWindow(gSdl.window);
        return;
    }
    SDL_SetWindowFullscreen(gSdl.window, 0);
    SDL_SetWindowSize(gSdl.window, placement.width, placement.height);
    // Placed once shown: a window system may place a window as it maps it.
    SDL_ShowWindow(gSdl.window);
    SDL_SetWindowPosition(gSdl.window, placement.x, placement.y);
}

bool sdlSetUp(void*, int width, int height, bool fullScreen, SurfaceInfo* out) {
    if (gSdl.window == nullptr || width <= 0 || height <= 0) return false;
    if (!makeRenderer()) return false;
    gSdl.width = width;
    gSdl.height = height;
    gSdl.fullScreen = fullScreen;
    if (SDL_RenderSetLogicalSize(gSdl.renderer, width, height) != 0 || !makeTexture()) {
        destroyTexture();
        return false;
    }
    SDL_SetRenderDrawColor(gSdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gSdl.renderer);
    SDL_RenderPresent(gSdl.renderer);
    out->greenMask = gSdl.textureFormat == SDL_PIXELFORMAT_RGB555 ? GREEN_MASK_555 : GREEN_MASK_565;
    out->colourCursors = true;
    announceScreenSize();
    return true;
}

void sdlRelease(void*, bool withRenderer) {
    if (withRenderer) destroyRenderer();
    else destroyTexture();
}

bool sdlRestore(void*) {
    if (gSdl.window == nullptr || gSdl.renderer == nullptr) return false;
    return gSdl.texture != nullptr || makeTexture();
}

bool sdlForeground(void*) {
    if (gSdl.window == nullptr) return false;
    Uint32 flags = SDL_GetWindowFlags(gSdl.window);
    return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void sdlOrigin(void*, int* x, int* y) {
    *x = 0;
    *y = 0;
    if (gSdl.window != nullptr) SDL_GetWindowPosition(gSdl.window, x, y);
}

void sdlPresent(void*, const uint16_t* pixels, int width, int height, int pitchBytes, uint32_t pixelFormat,
                int firstRow, int rowCount) {
    if (gSdl.renderer == nullptr || gSdl.texture == nullptr || pixels == nullptr) return;
    // The display decides the format from what set-up reported; a mismatch
    // means a stale image and is dropped rather than shown in wrong colours.
    uint32_t wanted = pixelFormat == PIXELS_555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    if (wanted != gSdl.textureFormat || width != gSdl.width || height != gSdl.height) return;
    if (gSdl.headless) return;
    if (firstRow < 0) {
        rowCount += firstRow;
        firstRow = 0;
    }
    if (rowCount > height - firstRow) rowCount = height - firstRow;
    // The texture keeps the rows that did not change: only the others go up.
    if (rowCount > 0) {
        const SDL_Rect rows{0, firstRow, width, rowCount};
        SDL_UpdateTexture(gSdl.texture, &rows, reinterpret_cast<const uint8_t*>(pixels) + firstRow * pitchBytes,
                          pitchBytes);
    }
    // The bars beside a scaled image need clearing; an image as large as
    // the window covers it, and is copied without scaling.
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(gSdl.renderer, &outputWidth, &outputHeight) != 0 || outputWidth != width ||
        outputHeight != height) {
        SDL_SetRenderDrawColor(gSdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(gSdl.renderer);
    }
    SDL_RenderCopy(gSdl.renderer, gSdl.texture, nullptr, nullptr);
    SDL_RenderPresent(gSdl.renderer);
}

int sdlRefreshRate(void*) {
    SDL_DisplayMode mode;
    if (!sdlStarted() || SDL_GetCurrentDisplayMode(displayIndex(), &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool sdlPresentWaitsForVsync(void*) {
    SDL_RendererInfo info;
    if (gSdl.renderer == nullptr || SDL_GetRendererInfo(gSdl.renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

}  // namespace

SDL_Window* sdlMainWindow() { return gSdl.window; }

bool sdlFullScreen() { return gSdl.fullScreen; }

void sdlClampToImage(int* x, int* y) {
    if (gSdl.width <= 0 || gSdl.height <= 0) return;
    if (*x < 0) *x = 0;
    if (*x >= gSdl.width) *x = gSdl.width - 1;
    if (*y < 0) *y = 0;
    if (*y >= gSdl.height) *y = gSdl.height - 1;
}

void sdlResizeWindow(int width, int height) {
    if (gSdl.window != nullptr && !gSdl.fullScreen) SDL_SetWindowSize(gSdl.window, width, height);
}

bool sdlWindowToImage(int windowX, int windowY, int* imageX, int* imageY) {
    if (gSdl.renderer == nullptr || gSdl.width <= 0 || gSdl.height <= 0) return false;
    float lx = 0.0f, ly = 0.0f;
    SDL_RenderWindowToLogical(gSdl.renderer, windowX, windowY, &lx, &ly);
    *imageX = static_cast<int>(lx);
    *imageY = static_cast<int>(ly);
    sdlClampToImage(imageX, imageY);
    return true;
}

bool sdlImageToWindow(int imageX, int imageY, int* windowX, int* windowY) {
    if (gSdl.renderer == nullptr || gSdl.width <= 0 || gSdl.height <= 0) return false;
    // The middle of the image pixel, so that the way back lands on it.
    SDL_RenderLogicalToWindow(gSdl.renderer, static_cast<float>(imageX) + 0.5f, static_cast<float>(imageY) + 0.5f,
                              windowX, windowY);
    return true;
}

DisplayBackend sdlDisplayBackend() {
    return DisplayBackend{nullptr,  sdlCreate,  sdlDestroy, sdlDesktop,    sdlScreen, sdlFrame,       sdlPlace,
                          sdlSetUp, sdlRelease, sdlRestore, sdlForeground, sdlOrigin, sdlPresent, sdlRefreshRate,
                          sdlPresentWaitsForVsync};
}

}  // namespace platform
