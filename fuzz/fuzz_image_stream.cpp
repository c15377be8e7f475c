// Image streams from files: whatever validates must draw with every blitter
// of its encoding, at any place, without touching memory outside the
// targets (the sanitizers watch the surfaces' edges).
//
// Input: byte 0 the encoding (mod 3), byte 1 the image width, byte 2 the
// height, bytes 3-4 x and y (signed), byte 5 the target and flags; the rest
// is the stream.
#include <cstring>
#include <vector>

#include "app/display.h"
#include "fuzz_target.h"
#include "gfx/control_graphics.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"

namespace {

struct Targets {
    support::TestSurface display{37, 23, 37, 0, 0};
    support::TestSurface back{61, 29, 61, 1, 1};
    uint16_t palette[256];
    Targets() {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        gControlGraphics.allocScratchImage();
        for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(i * 251);
    }
};

Targets& targets() {
    static Targets t;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    Targets& t = targets();
    const auto encoding = static_cast<StreamEncoding>(data[0] % 3);
    const int32_t w = data[1];
    const int32_t h = data[2] % 64;
    const int32_t x = static_cast<int8_t>(data[3]);
    const int32_t y = static_cast<int8_t>(data[4]);
    const uint8_t flags = data[5];
    // The stream in its own allocation, so reading past it is caught.
    std::vector<uint8_t> stream(data + 6, data + size);
    if (validateImageStream(encoding, stream.data(), stream.size(), w) != StreamCheck::Ok) return 0;

    GfxManager& g = gGfxManager;
    g.useSurfaces(t.display.view(), t.back.view());
    support::installPalette(t.palette);
    g.target = flags % 3;
    g.altTarget = (flags >> 2) & 1;
    g.halfScale = (flags >> 3) & 1;
    g.setBackBufferClipRows(-(flags >> 6), t.back.height + ((flags >> 4) & 3));
    g.setScreenClipRows(0, t.display.height + 1);
    g.setScreenClip(-3, -3, 70, 40);
    gControlGraphics.scratchPitch = w + ((flags >> 4) & 7);
    const uint8_t* s = stream.data();
    switch (encoding) {
    case StreamEncoding::Colour16:
        g.blit16(x, y, w, h, s);
        g.blit16Translucent(x, y, w, h, s, flags & 31, 7);
        g.blit16Darkened(x, y, w, h, s, flags & 31);
        g.blit16Modulated(x, y, w, h, s, flags & 15);
        g.blit16ModulatedLevel(x, y, w, h, s, flags & 7, 9);
        g.blit16Coverage(x, y, w, h, s, 0xFFFF, flags & 31);
        g.blit16ClipX(x, y, w, h, s);
        // A stream that validates converts to its end.
        if (!g.convertStreamTo565(stream.data(), stream.size())) __builtin_trap();
        break;
    case StreamEncoding::Palette8:
        g.blitPalette(x, y, w, h, s);
        g.blitPaletteTranslucent(x, y, w, h, s, flags & 31, 3);
        g.blitPaletteDarkened(x, y, w, h, s, flags & 31);
        g.blitPaletteTinted(x, y, w, h, s, flags & 15);
        g.blitPaletteTintedLevel(x, y, w, h, s, flags & 7, 11);
        g.blitPaletteClipX(x, y, w, h, s);
        g.blitPaletteMirrored(x, y, w, h, s);
        g.blitPaletteMirroredTranslucent(x, y, w, h, s, flags & 31, 5);
        g.blitPaletteMirroredDarkened(x, y, w, h, s, flags & 31);
        break;
    case StreamEncoding::Packed6:
        g.blitPacked6(x, y, w, h, s);
        g.blitPacked6Translucent(x, y, w, h, s, flags & 31, 1);
        g.blitPacked6Darkened(x, y, w, h, s, flags & 31);
        break;
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // Small images of each encoding with skips, literals and fills.
    for (int e = 0; e < 3; ++e) {
        const int32_t w = 20, h = 6;
        std::vector<int32_t> cells(static_cast<size_t>(w) * h, support::CELL_CLEAR);
        for (int32_t y = 1; y < h; ++y)
            for (int32_t x = y; x < w - y; ++x)
                cells[static_cast<size_t>(y) * w + x] = (x % 7 < 3) ? 9 : (e == 0 ? x * 977 : (x * 5) % 64);
        cells[3 * w + 10] = e == 0 ? 0 : support::CELL_ZERO_PIXEL;
        const std::vector<uint8_t> stream = support::encodeImageStream(static_cast<StreamEncoding>(e), cells, w, h);
        for (uint8_t flags : {0x00, 0x01, 0x02, 0x0D, 0x73}) {
            FuzzInput in = {static_cast<uint8_t>(e), static_cast<uint8_t>(w), static_cast<uint8_t>(h),
                            static_cast<uint8_t>(flags & 1 ? -3 : 5), static_cast<uint8_t>(flags & 2 ? -2 : 4),
                            flags};
            in.insert(in.end(), stream.begin(), stream.end());
            seeds.push_back(in);
        }
    }
}
