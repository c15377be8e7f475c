/*
 * Routes cursor and Shift-key calls through one process-wide table of functions, which is the null
 * backend until installInputBackend replaces it. The free functions pass the table's context along
 * with each call, and that is how the recording functions find their RecordingInputBackend. Except
 * for warpPointer, entries are called without a null test, so an installed table must fill them.
 */
#include "platform/input_backend.h"

namespace platform {

namespace {

// Both kinds of null cursor draw on this count; it is raised before use because handle 0 means no
// cursor.
uint32_t gNullCursors = 0;

void nullPosition(void*, int* x, int* y) {
    *x = 0;
    *y = 0;
}
bool nullShift(void*) { return false; }
CursorHandle nullSystem(void*, SystemCursor) { return ++gNullCursors; }
CursorHandle nullAnimated(void*, const CursorAnimation&) { return ++gNullCursors; }
void nullShow(void*, CursorHandle, uint32_t) {}

InputBackend& current() {
    // Built on first use, so even an early caller finds a working table.
    static InputBackend backend = nullInputBackend();
    return backend;
}

RecordingInputBackend* rec(void* context) { return static_cast<RecordingInputBackend*>(context); }

void recPosition(void* context, int* x, int* y) {
    *x = rec(context)->cursorX;
    *y = rec(context)->cursorY;
}
bool recShift(void* context) { return rec(context)->shift; }
CursorHandle recSystem(void* context, SystemCursor kind) {
    auto* r = rec(context);
    r->made.push_back(RecordingInputBackend::Made{false, kind, 0, 0});
    return static_cast<CursorHandle>(r->made.size());
}
CursorHandle recAnimated(void* context, const CursorAnimation& animation) {
    auto* r = rec(context);
    // A refusal leaves no record, so the next cursor made still gets the next handle in line.
    if (r->refuseAnimated) return 0;
    r->made.push_back(RecordingInputBackend::Made{true, SystemCursor::Arrow, animation.images.size(),
                                                  animation.steps.size()});
    return static_cast<CursorHandle>(r->made.size());
}
void recShow(void* context, CursorHandle cursor, uint32_t) {
    auto* r = rec(context);
    r->shown = cursor;
    ++r->shows;
}
void recWarp(void* context, int x, int y) {
    auto* r = rec(context);
    r->cursorX = x;
    r->cursorY = y;
    ++r->warps;
}

}  // namespace

InputBackend nullInputBackend() {
    // The last entry, warpPointer, is left out and stays null, which turns warps into nothing.
    return InputBackend{nullptr, nullPosition, nullShift, nullSystem, nullAnimated, nullShow};
}

// The table keeps a pointer to this object, which must outlive its use as the installed backend.
InputBackend RecordingInputBackend::backend() {
    return InputBackend{this, recPosition, recShift, recSystem, recAnimated, recShow, recWarp};
}

void installInputBackend(const InputBackend& backend) { current() = backend; }
const InputBackend& installedInputBackend() { return current(); }

void cursorScreenPosition(int* x, int* y) { current().cursorPosition(current().context, x, y); }
bool shiftKeyHeld() { return current().shiftHeld(current().context); }
CursorHandle makeSystemCursor(SystemCursor kind) { return current().systemCursor(current().context, kind); }
CursorHandle makeAnimatedCursor(const CursorAnimation& animation) {
    return current().animatedCursor(current().context, animation);
}
void showCursor(CursorHandle cursor, uint32_t nowMs) { current().showCursor(current().context, cursor, nowMs); }
void warpPointer(int imageX, int imageY) {
    if (current().warpPointer != nullptr) current().warpPointer(current().context, imageX, imageY);
}

}  // namespace platform
