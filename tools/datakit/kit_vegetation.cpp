// The vegetation's sets: one per kind, every image the kind's actions can
// show (plants, pods and deposits of a shape and colour of their own, the
// image number drawn small in them), and the sets of the ground items that
// are no landscape theme's: turf by level, the wreck's hull and the flat
// plants of field A.
#include <string>

#include "content/sprite_set_names.h"
#include "content/veg_animations.h"
#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::Gm2Set;

constexpr int32_t PLANT_W = 24;
constexpr int32_t PLANT_H = 28;
// Hulls big enough to cover the wreck's square; the two looks the draw asks
// for (frame + 1 of both parameters) are drawn, the rest kept tiny.
constexpr int32_t HULL_W = 150;
constexpr int32_t HULL_H = 400;
constexpr int32_t HULL_IMAGES = 240;

// A plant of kind n, look k: a stem and a crown whose size and colour follow
// the look, so that every frame of an action differs.
Gm2Set plantSet(int32_t n) {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    set.originX = PLANT_W / 2;
    set.originY = PLANT_H;
    for (int32_t k = 0; k < VEG_SET_IMAGES; ++k) {
        Cells c(PLANT_W, PLANT_H);
        const int32_t r = 4 + k % 8;
        c.rect(PLANT_W / 2 - 1, PLANT_H - 12, 2, 12, rgb555(8, 14, 4));
        c.disc(PLANT_W / 2, PLANT_H - 12 - r / 2, r, [&](int32_t dx, int32_t) {
            return rgb555((n * 5 + k) % 32, 12 + (n * 7) % 20, (dx + 16 + k) % 32);
        });
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

// A flat item lying on its tile: an ellipse whose tone follows the image.
Gm2Set flatSet(int32_t images, int32_t r0, int32_t g0, int32_t b0) {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    set.originX = 16;
    set.originY = 8;
    for (int32_t k = 0; k < images; ++k) {
        Cells c(32, 16);
        for (int32_t y = 0; y < 16; ++y) {
            const int32_t half = y < 8 ? 2 * y + 2 : 2 * (15 - y) + 2;
            c.rect(16 - half, y, 2 * half, 1, rgb555((r0 + k) % 32, (g0 + 2 * k) % 32, (b0 + k / 2) % 32));
        }
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

Gm2Set hullSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t k = 1; k <= HULL_IMAGES; ++k) {
        const bool drawn = k == 34 || k == 134;
        Cells c(drawn ? HULL_W : 2, drawn ? HULL_H : 2);
        if (drawn) {
            c.rect(20, 40, HULL_W - 40, HULL_H - 60, rgb555(14, 14, 16 + k % 8));
            c.frame(20, 40, HULL_W - 40, HULL_H - 60, rgb555(4, 4, 4));
        } else {
            c.rect(0, 0, 2, 2, rgb555(14, 14, 16));
        }
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

}  // namespace

void writeVegetationSets(KitFolder& kit) {
    const char* const* names = spriteSetNames();
    auto path = [&](int32_t set) { return "gm\\" + std::string(names[set]) + ".gm2"; };
    for (int32_t n = 0; n < VEG_ANIMATION_DEFINITIONS; ++n)
        kit.write(path(VEG_SET_FIRST + n), support::writeGm2(plantSet(n)));
    // Turf: one image per parameter 0-63, greener as the level rises.
    kit.write(path(SET_GROUND_TURF), support::writeGm2(flatSet(64, 2, 20, 2)));
    kit.write(path(SET_GROUND_WRECK_HULL), support::writeGm2(hullSet()));
    kit.write(path(SET_GROUND_FIELD_PLANTS), support::writeGm2(flatSet(24, 20, 4, 22)));
}

}  // namespace datakit
