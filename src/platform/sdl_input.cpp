// Cursor position, Shift state and mouse cursors over SDL2. SDL has no
// animated cursors: each image becomes a colour cursor and showing the
// cursor every frame picks the image of the current step.
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "platform/input_backend.h"
#include "platform/sdl_session.h"
#include "platform/sdl_window.h"

namespace platform {

namespace {

// steps index into images. A cursor without steps shows its first image; cycleMs is the summed
// duration of the steps kept.
struct SdlCursor {
    std::vector<SDL_Cursor*> images;
    std::vector<CursorAnimation::Step> steps;
    uint32_t cycleMs = 0;
};

// Entries are only appended, so a handle stays good once given out.
std::vector<SdlCursor> gCursors;  // handle h is gCursors[h - 1]
// The image last handed to SDL, kept so that sdlShow sets a cursor only when the image changes.
SDL_Cursor* gShownImage = nullptr;
bool gHidden = false;

// Gives desktop coordinates for a windowed game and image coordinates in full screen. If there is
// no image to map to, the desktop position stands.
void sdlPosition(void*, int* x, int* y) {
    *x = 0;
    *y = 0;
    if (!sdlStarted()) return;
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_Window* window = sdlMainWindow();
    if (window == nullptr || !sdlFullScreen()) {
        *x = gx;
        *y = gy;
        return;
    }
    // Full screen the game's screen is its image, scaled onto the desktop.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    if (!sdlWindowToImage(gx - wx, gy - wy, x, y)) {
        *x = gx;
        *y = gy;
    }
}

bool sdlShift(void*) { return sdlStarted() && (SDL_GetModState() & KMOD_SHIFT) != 0; }

SDL_SystemCursor sdlKind(SystemCursor kind) {
    switch (kind) {
    case SystemCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::Crosshair: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursor::No: return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::Arrow: break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// The handle is the count after the push: the first cursor gets 1, which leaves 0 free to mean
// none.
CursorHandle keep(SdlCursor&& cursor) {
    gCursors.push_back(std::move(cursor));
    return static_cast<CursorHandle>(gCursors.size());
}

CursorHandle sdlSystem(void*, SystemCursor kind) {
    if (!sdlStarted()) return 0;
    SDL_Cursor* made = SDL_CreateSystemCursor(sdlKind(kind));
    if (made == nullptr) return 0;
    SdlCursor cursor;
    cursor.images.push_back(made);
    return keep(std::move(cursor));
}

// All or nothing: the first image that fails ends the loop, the counts then differ, and the
// cursors made so far are freed.
CursorHandle sdlAnimated(void*, const CursorAnimation& animation) {
    if (!sdlStarted() || animation.images.empty()) return 0;
    SdlCursor cursor;
    for (const CursorImage& image : animation.images) {
        size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        // SDL reads width times height pixels through the bare pointer, so a 32 x 32 image must
        // bring exactly 1024 values.
        if (image.width <= 0 || image.height <= 0 || image.argb.size() != pixels) break;
        // SDL copies the pixels into its cursor, so the surface may point at ours.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(image.argb.data()), image.width, image.height, 32, image.width * 4,
            SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) break;
        SDL_Cursor* made = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
        SDL_FreeSurface(surface);
        if (made == nullptr) break;
        cursor.images.push_back(made);
    }
    if (cursor.images.size() != animation.images.size()) {
        for (SDL_Cursor* made : cursor.images) SDL_FreeCursor(made);
        return 0;
    }
    for (const CursorAnimation::Step& step : animation.steps) {
        // A step naming an image that does not exist is left out along with its time, which lets
        // imageAt index without a check.
        if (step.image < cursor.images.size()) {
            cursor.steps.push_back(step);
            cursor.cycleMs += step.durationMs;
        }
    }
    return keep(std::move(cursor));
}

// With steps of 100, 50 and 100 ms the cycle is 250: at 620 ms the remainder is 120, the first
// step takes 100 of it, and the 20 left fall in the second. Both makers of cursors store at least
// one image, so front() is valid.
SDL_Cursor* imageAt(const SdlCursor& cursor, uint32_t nowMs) {
    if (cursor.steps.empty() || cursor.cycleMs == 0) return cursor.images.front();
    uint32_t into = nowMs % cursor.cycleMs;
    for (const CursorAnimation::Step& step : cursor.steps) {
        if (into < step.durationMs) return cursor.images[step.image];
        into -= step.durationMs;
    }
    return cursor.images[cursor.steps.back().image];
}

void sdlShow(void*, CursorHandle handle, uint32_t nowMs) {
    if (!sdlStarted()) return;
    // Handle 0 or an unknown one hides the cursor. gHidden limits the SDL calls to real changes,
    // though this runs every frame.
    if (handle == 0 || handle > gCursors.size()) {
        if (!gHidden) SDL_ShowCursor(SDL_DISABLE);
        gHidden = true;
        return;
    }
    if (gHidden) SDL_ShowCursor(SDL_ENABLE);
    gHidden = false;
    SDL_Cursor* image = imageAt(gCursors[handle - 1], nowMs);
    if (image != gShownImage) {
        SDL_SetCursor(image);
        gShownImage = image;
    }
}

void sdlWarp(void*, int imageX, int imageY) {
    SDL_Window* window = sdlMainWindow();
    if (!sdlStarted() || window == nullptr) return;
    int wx = imageX, wy = imageY;
    // Without a renderer or an image size there is no mapping, and the pointer stays where it is.
    if (!sdlImageToWindow(imageX, imageY, &wx, &wy)) return;
    SDL_WarpMouseInWindow(window, wx, wy);
}

}  // namespace

InputBackend sdlInputBackend() {
    return InputBackend{nullptr, sdlPosition, sdlShift, sdlSystem, sdlAnimated, sdlShow, sdlWarp};
}

}  // namespace platform
