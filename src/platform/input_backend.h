#pragma once
// What the input objects need of the window system besides the events: the
// cursor position on the screen, the Shift key's state, and mouse cursors
// (the system's own and animated ones built from decoded cursor images).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A cursor made by the backend; 0 is no cursor (showing it hides the pointer).
using CursorHandle = uint32_t;

enum class SystemCursor : uint8_t { Arrow, Wait, Crosshair, No, Hand };

// One cursor image: width x height pixels 0xAARRGGBB, rows top down.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> argb;
};

// An animated cursor: its images and the steps that show them in turn.
struct CursorAnimation {
    struct Step {
        uint32_t image = 0;
        uint32_t durationMs = 0;
    };
    std::vector<CursorImage> images;
    std::vector<Step> steps;
};

struct InputBackend {
    void* context = nullptr;
    // The cursor position in screen coordinates (full screen: pixels of the
    // game's image, kept on the image).
    void (*cursorPosition)(void* context, int* x, int* y) = nullptr;
    bool (*shiftHeld)(void* context) = nullptr;
    CursorHandle (*systemCursor)(void* context, SystemCursor kind) = nullptr;
    // 0 when the images cannot become a cursor.
    CursorHandle (*animatedCursor)(void* context, const CursorAnimation& animation) = nullptr;
    // Shows a cursor; called every frame, so animated cursors step by nowMs.
    void (*showCursor)(void* context, CursorHandle cursor, uint32_t nowMs) = nullptr;
    // Moves the pointer to a pixel of the game's image, as the player's hand
    // would: the window system then sends the motion. Null: it cannot move.
    void (*warpPointer)(void* context, int imageX, int imageY) = nullptr;
};

InputBackend sdlInputBackend();
// No pointer or keyboard: the cursor stays at (0, 0), cursors are numbered
// but never shown.
InputBackend nullInputBackend();

void installInputBackend(const InputBackend& backend);
const InputBackend& installedInputBackend();

void cursorScreenPosition(int* x, int* y);
bool shiftKeyHeld();
CursorHandle makeSystemCursor(SystemCursor kind);
CursorHandle makeAnimatedCursor(const CursorAnimation& animation);
void showCursor(CursorHandle cursor, uint32_t nowMs);
// Nothing on a backend that cannot move the pointer.
void warpPointer(int imageX, int imageY);

// Test double: a settable pointer and Shift key, and a record of cursors.
class RecordingInputBackend {
public:
    int cursorX = 0;
    int cursorY = 0;
    bool shift = false;
    bool refuseAnimated = false;

    struct Made {
        bool animated = false;
        SystemCursor kind = SystemCursor::Arrow;
        size_t images = 0;
        size_t steps = 0;
    };
    std::vector<Made> made;  // handle h is made[h - 1]
    CursorHandle shown = 0;
    int shows = 0;
    int warps = 0;  // a warp moves cursorX and cursorY

    InputBackend backend();
};

}  // namespace platform
