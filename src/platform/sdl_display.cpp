// The display backend over SDL2: one window, a streaming texture in the
// game's 16-bit format, scaled to the window with its aspect ratio kept.
#include <SDL.h>

#include <cstdio>

#include "platform/display_backend.h"
#include "platform/sdl_session.h"

namespace platform {

namespace {

struct SdlDisplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint32_t textureFormat = 0;
};

SdlDisplay gSdl;

void destroyTexture() {
    if (gSdl.texture != nullptr) SDL_DestroyTexture(gSdl.texture);
    gSdl.texture = nullptr;
    gSdl.textureFormat = 0;
}

bool sdlOpen(void*, const char* title, int width, int height, bool fullScreen) {
    if (!startSdl()) return false;
    if (gSdl.window == nullptr) {
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
        if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        gSdl.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (gSdl.window == nullptr) {
            std::fprintf(stderr, "nembrel: cannot create the window: %s\n", SDL_GetError());
            return false;
        }
        gSdl.renderer = SDL_CreateRenderer(gSdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (gSdl.renderer == nullptr) gSdl.renderer = SDL_CreateRenderer(gSdl.window, -1, SDL_RENDERER_SOFTWARE);
        if (gSdl.renderer == nullptr) {
            std::fprintf(stderr, "nembrel: cannot create a renderer: %s\n", SDL_GetError());
            SDL_DestroyWindow(gSdl.window);
            gSdl.window = nullptr;
            return false;
        }
        SDL_StartTextInput();
    } else {
        SDL_SetWindowFullscreen(gSdl.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullScreen) SDL_SetWindowSize(gSdl.window, width, height);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(gSdl.renderer, width, height);
    if (gSdl.width != width || gSdl.height != height) destroyTexture();
    gSdl.width = width;
    gSdl.height = height;
    return true;
}

void sdlClose(void*) {
    destroyTexture();
    if (gSdl.renderer != nullptr) SDL_DestroyRenderer(gSdl.renderer);
    if (gSdl.window != nullptr) SDL_DestroyWindow(gSdl.window);
    gSdl = SdlDisplay{};
}

void sdlDesktop(void*, int* w, int* h, int* bits) {
    *w = 1920;
    *h = 1080;
    *bits = 32;
    if (!startSdl()) return;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *w = mode.w;
        *h = mode.h;
        *bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    }
}

uint32_t sdlFormat(void*) { return PIXELS_565; }

void sdlPresent(void*, const uint16_t* pixels, int width, int height, int pitchBytes, uint32_t pixelFormat) {
    if (gSdl.renderer == nullptr || pixels == nullptr) return;
    uint32_t wanted = pixelFormat == PIXELS_555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    if (gSdl.texture == nullptr || gSdl.textureFormat != wanted || width != gSdl.width || height != gSdl.height) {
        destroyTexture();
        gSdl.texture = SDL_CreateTexture(gSdl.renderer, wanted, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (gSdl.texture == nullptr) return;
        gSdl.textureFormat = wanted;
        gSdl.width = width;
        gSdl.height = height;
        SDL_RenderSetLogicalSize(gSdl.renderer, width, height);
    }
    SDL_UpdateTexture(gSdl.texture, nullptr, pixels, pitchBytes);
    SDL_SetRenderDrawColor(gSdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gSdl.renderer);
    SDL_RenderCopy(gSdl.renderer, gSdl.texture, nullptr, nullptr);
    SDL_RenderPresent(gSdl.renderer);
}

}  // namespace

DisplayBackend sdlDisplayBackend() {
    return DisplayBackend{nullptr, sdlOpen, sdlClose, sdlDesktop, sdlFormat, sdlPresent};
}

}  // namespace platform
