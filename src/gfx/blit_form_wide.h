#pragma once
// The plain blit of a blit form's lines with the masked moves of
// processors that have them (AVX-512 BW and VL): a span of either kind is
// one masked load and store per 16 pixels whatever its length, so the walk
// guesses nothing about a span's size below 17 pixels. Elsewhere the
// blitters draw the form with their run writers. Only the blitters and
// their tests use this.
#include <cstddef>
#include <cstdint>

namespace blit {

// Placed lines of a form: the first drawn row, the records left (from the
// first drawn line's), where their pixels lie, and the lines to draw.
struct FormLines {
    uint16_t* row;
    ptrdiff_t pitch;
    const uint8_t* records;     // the first drawn line's first record word
    const uint8_t* recordsEnd;
    const uint8_t* offsets;     // its source offset
    const uint8_t* pixels;      // the form's own pixels
    const uint8_t* stream;
    int64_t lines;
};

// True when the processor has the moves and they are not turned off.
bool wideFormDrawing();
// Tests turn the wide moves off to hold the run writers' form walk to the
// stream's, and back on; on returns false where the processor lacks them.
bool allowWideFormDrawing(bool on);

void drawFormPlainWide(const FormLines& at);
// The translucent blit, d' = T[under][d] + T[over][p], with the blend
// table's lane arithmetic of a 5-6-5 or 5-5-5 format; false (nothing drawn)
// for another format.
bool drawFormTranslucentWide(const FormLines& at, int32_t underLevel, int32_t overLevel, uint32_t format);

}  // namespace blit
