// The kit's pictures.
#include "data_kit.h"
#include "kit_draw.h"
#include "support/picture_writer.h"

namespace datakit {

namespace {

// About one cell in 600 holds a star, scattered by a fixed hash.
bool starAt(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h % 600 == 0;
}

}  // namespace

void writeLoadingScreen(KitFolder& kit) {
    constexpr int32_t W = 800, H = 600;
    Cells c(W, H);
    for (int32_t y = 0; y < H; ++y) {
        const int32_t sky = rgb555(0, y * 5 / H, 3 + y * 8 / H);
        for (int32_t x = 0; x < W; ++x) c.set(x, y, starAt(x, y) ? rgb555(28, 28, 31) : sky);
    }
    // A planet lit from the upper left, and its ring.
    c.disc(400, 250, 170, [](int32_t dx, int32_t dy) {
        const int32_t light = 31 - (dx + dy + 240) * 24 / 480;
        return rgb555(light, light * 5 / 8, light / 3);
    });
    for (int32_t x = 160; x < 640; ++x) {
        const int32_t y = 250 + (x - 400) / 6;
        c.rect(x, y, 1, 3, rgb555(22, 20, 14));
    }
    // The title over the planet and the band behind the loading bar.
    drawCaption(c, "NEMBREL", 400, 60, 0, true);
    drawCaption(c, "Loading the settlement", 400, 518, 2, false);
    c.rect(80, 530, 640, 40, rgb555(2, 3, 6));
    kit.write("gfx\\nb_loading_screen.tgx", support::writeTgx(W, H, c.v));
}

// The pictures beside the 800 x 600 interface on the larger displays, at
// the screen's lower corners: a dark hull panel with a lit edge.
void writeEdgePictures(KitFolder& kit) {
    struct Edge {
        const char* name;
        int32_t w;
        int32_t h;
    };
    const Edge edges[] = {{"gfx\\edge1024l.tgx", 112, 168}, {"gfx\\edge1280l.tgx", 240, 424}};
    for (const Edge& e : edges) {
        Cells c(e.w, e.h, rgb555(3, 6, 9));
        c.rect(0, 0, e.w, 3, rgb555(12, 22, 28));
        for (int32_t y = 12; y < e.h; y += 24) c.rect(8, y, e.w - 16, 1, rgb555(6, 10, 14));
        kit.write(e.name, support::writeTgx(e.w, e.h, c.v));
    }
}

}  // namespace datakit
