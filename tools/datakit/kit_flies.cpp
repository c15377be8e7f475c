// The sprite sets of the fly types: one simple shape and colour per role
// (craft, aliens, shots, effects, markers), laid out as the fly animations
// read them: action by action, frame by frame, direction by direction.
#include <string>

#include "content/fly_animation_scripts.h"
#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::Gm2Set;

// Unit steps of the eight directions, clockwise from up.
constexpr int32_t DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A line of `length` cells from (x, y) toward direction d of eight.
void ray(Cells& c, int32_t x, int32_t y, int32_t d, int32_t length, int32_t colour) {
    for (int32_t step = 0; step < length; ++step) c.set(x + DX[d] * step, y + DY[d] * step, colour);
}

// A craft: a grey-blue hull with a yellow nose toward its direction.
Cells craftImage(int32_t d, int32_t frame, int32_t action) {
    Cells c(24, 24);
    c.disc(12, 12, 8, [&](int32_t dx, int32_t dy) { return rgb555(10 + action * 4, 14, 20 + (dx + dy) / 4); });
    c.frame(4, 4, 16, 16, rgb555(6, 6, 8));
    ray(c, 12, 12, d, 11, rgb555(31, 28, 4));
    c.set(12, 12, rgb555(31, 31, 31 - 8 * (frame % 2)));
    return c;
}

// An alien: a green body whose wings beat with the frame, its head toward
// its direction.
Cells alienImage(int32_t d, int32_t frame, int32_t action) {
    Cells c(24, 24);
    c.disc(12, 12, 6, [&](int32_t, int32_t) { return rgb555(6 + action * 6, 24, 8); });
    const int32_t wing = frame % 2 == 0 ? 10 : 7;
    ray(c, 12, 12, (d + 2) % 8, wing, rgb555(14, 31, 14));
    ray(c, 12, 12, (d + 6) % 8, wing, rgb555(14, 31, 14));
    c.disc(12 + DX[d] * 6, 12 + DY[d] * 6, 2, [](int32_t, int32_t) { return rgb555(31, 8, 8); });
    return c;
}

// A shot: a small red head with its tail behind it.
Cells shotImage(int32_t d, int32_t frame, int32_t action) {
    Cells c(16, 16);
    ray(c, 8, 8, (d + 4) % 8, 7, rgb555(24, 10 + 6 * action, 4));
    c.disc(8, 8, 2 + frame % 2, [](int32_t, int32_t) { return rgb555(31, 12, 6); });
    return c;
}

// An effect: an orange puff that grows over its frames and fades outward.
Cells effectImage(int32_t frame, int32_t frames, int32_t action) {
    Cells c(24, 24);
    const int32_t r = 2 + frame * 9 / (frames > 1 ? frames - 1 : 1);
    c.disc(12, 12, r, [&](int32_t dx, int32_t dy) {
        const int32_t fade = (dx * dx + dy * dy) * 16 / ((r + 1) * (r + 1));
        return rgb555(31 - fade / 2, 24 - fade - 4 * action, 6 + 4 * action);
    });
    return c;
}

// A marker: a white pole with a cyan flag that blinks with the frame; the
// frame's number shows as notches, so each of many pieces differs.
Cells markerImage(int32_t frame, int32_t action) {
    Cells c(16, 24);
    c.rect(7, 4, 2, 20, rgb555(28, 28, 28));
    c.rect(9, 4, 6, 5, frame % 2 == 0 ? rgb555(4 + 8 * action, 28, 31) : rgb555(2, 14, 16));
    for (int32_t n = 0; n < frame % 8; ++n) c.set(1 + n, 22 - frame / 8, rgb555(31, 31, 0));
    return c;
}

Gm2Set flySet(const FlySetLayout& l) {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t a = 0; a < l.actions; ++a) {
        for (int32_t f = 0; f < l.frames; ++f) {
            for (int32_t dir = 0; dir < l.directions; ++dir) {
                const int32_t d = dir * 8 / l.directions;
                Cells c(1, 1);
                switch (l.role) {
                case FLY_ROLE_CRAFT: c = craftImage(d, f, a); break;
                case FLY_ROLE_ALIEN: c = alienImage(d, f, a); break;
                case FLY_ROLE_SHOT: c = shotImage(d, f, a); break;
                case FLY_ROLE_EFFECT: c = effectImage(f, l.frames, a); break;
                default: c = markerImage(f, a); break;
                }
                set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
            }
        }
    }
    return set;
}

}  // namespace

void writeFlySets(KitFolder& kit) {
    for (int32_t k = 0; k < flySetLayoutCount(); ++k) {
        const FlySetLayout& l = flySetLayouts()[k];
        kit.write("gm\\" + std::string(l.name) + ".gm2", support::writeGm2(flySet(l)));
    }
}

}  // namespace datakit
