#pragma once
// The hover hint: one line of text about the thing under the mouse, shown by
// any part of the program with a priority and a lifetime, drawn at the
// anchor of overlay 101. Also the hint table that controls' hint numbers name.
#include <cstdint>

// A row of the hint table: a table kind (3 building rows), the text, and a
// key (a building row's BuildItemId).
struct HintRow {
    int32_t kind = 0;
    int32_t section = 0;
    int32_t string = 0;
    int32_t key = 0;
};

// Number of rows of the hint table (row 0 is empty).
constexpr int32_t HINT_TABLE_ROWS = 148;
constexpr int32_t HINT_ROW_BUILDING = 3;

// Copies row n of the hint table; false for a number outside the table.
bool findHintRow(int32_t number, HintRow* out);

// Hint kinds that draw something; other non-zero kinds are shown but draw nothing.
enum HoverHintKind : int32_t {
    HINT_NONE = 0,
    HINT_TEXT = 1,
    HINT_BUILDING = 2,
    HINT_WRAPPED_TEXT = 7,
};

class HoverHint {
public:
    int32_t kind = HINT_NONE;
    int32_t textSection = 0;
    int32_t textString = 0;
    int32_t key = 0;
    int32_t priority = 0;
    // 0 until the first tick after a show without time-out, then -1.
    int32_t timeout = 0;
    uint32_t startTime = 0;
    int32_t justEnded = 0;
    // Minus the milliseconds since the hint's content last changed.
    int32_t age = 0;
    uint32_t lastTickTime = 0;
    int32_t ticked = 0;

    // kind 0 hides the hint. With a = -1 the text is the hint table's row
    // for the key; otherwise (a, b) is its section and string. A timeout of
    // -1 keeps it until the tick after the next one unless shown again.
    void show(int32_t hintKind, int32_t a, int32_t b, int32_t hintKey, int32_t hintPriority, int32_t timeoutMs);
    void tick();
    void draw();

    void reset() { *this = HoverHint{}; }
};

extern HoverHint gHoverHint;

// The per-pass control handler by which the game screen's layout ticks the hint.
void tickHoverHintControl(int32_t id);
