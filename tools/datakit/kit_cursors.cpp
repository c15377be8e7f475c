// The kit's mouse cursors: arrows and marks in 32 x 32 frames.
#include "data_kit.h"
#include "support/ani_writer.h"

namespace datakit {

namespace {

constexpr int32_t SIZE = 32;

// An arrow from the top-left corner, in a colour with a dark rim.
support::CursorFrameLayout arrow(uint32_t colour) {
    // Pixels start at 0 and only the triangle below is painted, so the rest of the frame stays
    // clear.
    support::CursorFrameLayout f;
    f.width = SIZE;
    f.height = SIZE;
    f.pixels.assign(SIZE * SIZE, 0);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x <= y * 2 / 3; ++x) {
            // Row y spans x = 0 to y * 2 / 3. Row 9 covers 0 to 6, with rim at 0 and 6 and colour
            // from 1 to 5; row 19 is dark throughout and closes the shape.
            const bool rim = x == 0 || x == y * 2 / 3 || y == 19;
            f.pixels[static_cast<size_t>(y * SIZE + x)] = rim ? 0xFF101010 : colour;
        }
    return f;
}

// An X of two diagonal strokes, with the hot spot at the frame's middle.
support::CursorFrameLayout cross(uint32_t colour) {
    support::CursorFrameLayout f;
    f.width = SIZE;
    f.height = SIZE;
    f.hotX = SIZE / 2;
    f.hotY = SIZE / 2;
    f.pixels.assign(SIZE * SIZE, 0);
    for (int32_t i = 6; i < 26; ++i)
        for (int32_t d = -1; d <= 1; ++d) {
            // With i from 6 to 25 and d from -1 to 1, both strokes keep to columns 5 to 26, so the
            // unchecked index never leaves its row.
            f.pixels[static_cast<size_t>(i * SIZE + i + d)] = colour;
            f.pixels[static_cast<size_t>(i * SIZE + (SIZE - 1 - i) + d)] = colour;
        }
    return f;
}

std::vector<uint8_t> cursor(std::vector<support::CursorFrameLayout> frames) {
    support::AniLayout ani;
    ani.frames = std::move(frames);
    ani.displayRate = 8;
    return support::writeAniFile(ani);
}

}  // namespace

void writeCursors(KitFolder& kit) {
    kit.write("sword.ani", cursor({arrow(0xFFF0F0F0)}));
    kit.write("delete.ani", cursor({cross(0xFFE02020)}));
    kit.write("sword_active.ani", cursor({arrow(0xFFF0D040), arrow(0xFFFFF0A0)}));
    kit.write("hand.ani", cursor({arrow(0xFF40D060)}));
    kit.write("sword_disabled.ani", cursor({arrow(0xFF808080)}));
}

}  // namespace datakit
