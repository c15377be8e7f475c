#pragma once
// 16-bit copies of palette images, for the plain draws the world view makes
// by the thousand of a few images through a few palettes (the tall tops of
// the terrain): a copy, converted through its palette once, draws with the
// 16-bit blit and its blit form, a masked move a span instead of a look-up
// a pixel. A copy is used only while its image's bytes and its palette are
// what they were when it was made, which each draw compares, so a copy can
// never show what the palette blit would not; anything else (a stream the
// conversion cannot copy, a full table) leaves the draw to the caller.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ColourCopies {
public:
    ColourCopies();
    ~ColourCopies();
    ColourCopies(const ColourCopies&) = delete;
    ColourCopies& operator=(const ColourCopies&) = delete;

    // Draws the validated palette stream at `stream` (ending at or before
    // `end`), w x h, through the 256 colours of `palette` at (x, y), as
    // GfxManager::blitPalette would at full scale on the current target.
    // False when it drew nothing and the caller must blit the stream.
    bool drawPlain(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* stream, const uint8_t* end,
                   const uint16_t* palette);

    // Copies made so far (a statistic).
    int64_t conversions = 0;

    void reset();

private:
    struct Copy;
    Copy* find(const uint8_t* stream, const uint8_t* end, int32_t w, const uint16_t* palette);
    std::vector<std::unique_ptr<Copy>> copies_;
};

extern ColourCopies gColourCopies;
