// The characters' clips: one look per kind of peep, so that on the map a
// colonist, a tourist, the android and the fribulan tell apart at a glance,
// and each colonist character wears a shirt of its own. Eight directions of
// four frames, laid out by direction, as every clip of the game is.
#include <cstring>

#include "content/cast_names.h"
#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::Gm2Set;

constexpr int32_t SIZE = 24;
constexpr int32_t DIRECTIONS = 8;
constexpr int32_t FRAMES = 4;
constexpr int32_t FIRST_TOURIST_CAST = 21;
constexpr int32_t ANDROID_CAST = 25;
constexpr int32_t FRIBULAN_CAST = 26;

const int32_t DX[DIRECTIONS] = {0, 1, 1, 1, 0, -1, -1, -1};
const int32_t DY[DIRECTIONS] = {-1, -1, 0, 1, 1, 1, 0, -1};

int32_t castOf(const char* character) {
    for (int32_t cast = 1; cast < CAST_COUNT; ++cast)
        if (std::strcmp(castName(cast), character) == 0) return cast;
    return 0;
}

// A walker: legs that swing with the frame, a body in the shirt colour, a
// head that looks the way the figure goes.
void drawWalker(Cells& c, int32_t direction, int32_t frame, int32_t shirt, int32_t hat) {
    const int32_t swing = frame % 2 == 0 ? 1 : -1;
    c.rect(9 - swing, 16, 2, 7, rgb555(6, 6, 9));
    c.rect(13 + swing, 16, 2, 7, rgb555(6, 6, 9));
    c.rect(8, 8, 8, 9, shirt);
    c.disc(12, 5, 4, [](int32_t, int32_t) { return rgb555(28, 22, 16); });
    c.set(12 + DX[direction] * 2, 5 + DY[direction] * 2, rgb555(2, 2, 2));
    if (hat != 0) c.rect(8, 0, 9, 2, hat);
}

// The android: a square steel body with a lit eye strip and short legs.
void drawAndroid(Cells& c, int32_t direction, int32_t frame) {
    c.rect(6, 3, 12, 14, rgb555(18, 20, 22));
    c.frame(6, 3, 12, 14, rgb555(8, 9, 11));
    c.rect(8 + DX[direction] * 2, 6, 8, 2, rgb555(4, 30, 31));
    c.rect(8, 17, 3, 6 - frame % 2, rgb555(10, 10, 12));
    c.rect(13, 17, 3, 5 + frame % 2, rgb555(10, 10, 12));
}

// The fribulan: a low green blob with eyes on stalks that bob.
void drawFribulan(Cells& c, int32_t direction, int32_t frame) {
    c.disc(12, 16, 7, [](int32_t dx, int32_t) { return rgb555(8, 24 + dx / 3, 6); });
    const int32_t bob = frame % 2;
    for (int32_t side : {-1, 1}) {
        const int32_t x = 12 + side * 3 + DX[direction];
        c.rect(x, 6 + bob, 1, 4, rgb555(8, 20, 6));
        c.disc(x, 5 + bob, 1, [](int32_t, int32_t) { return rgb555(31, 31, 31); });
    }
}

// The shirt of colonist character `cast` (1-20): a hue round the wheel.
int32_t shirtOf(int32_t cast) {
    const int32_t step = (cast * 7) % 20;
    return rgb555(4 + (step * 27) / 19, 26 - (step * 22) / 19, 6 + ((step * 13) % 20));
}

}  // namespace

support::Gm2Set characterClipSet(const char* character, bool eventFrame) { return characterClipSet(character, eventFrame, -1); }

support::Gm2Set characterClipSet(const char* character, bool eventFrame, int32_t badge) {
    const int32_t cast = castOf(character);
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t k = 0; k < DIRECTIONS * FRAMES; ++k) {
        const int32_t direction = k / FRAMES;
        const int32_t frame = k % FRAMES;
        // A clip past the walking and dying ones holds the figure still in
        // each direction, with the clip's badge: its later frames repeat
        // the first, which costs no pixel data.
        if (badge >= 0 && frame != 0) {
            set.images.push_back(support::gm2RepeatImage(SIZE, SIZE));
            continue;
        }
        Cells c(SIZE, SIZE);
        if (cast == ANDROID_CAST) {
            drawAndroid(c, direction, frame);
        } else if (cast == FRIBULAN_CAST) {
            drawFribulan(c, direction, frame);
        } else if (cast >= FIRST_TOURIST_CAST) {
            // The family wear the same loud shirt under sun hats of their own.
            drawWalker(c, direction, frame, rgb555(31, 12, 20), rgb555(31, 28 - 4 * (cast - FIRST_TOURIST_CAST), 6));
        } else {
            drawWalker(c, direction, frame, shirtOf(cast), 0);
        }
        if (badge >= 0) {
            c.rect(18, 0, 6, 6, rgb555(4 + badge * 5 % 28, 31 - badge * 3 % 24, 8 + badge * 7 % 24));
            c.frame(18, 0, 6, 6, rgb555(31, 31, 31));
        }
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    set.directions = DIRECTIONS;
    set.layoutFlag = 0;
    set.frameDelay = 2;
    set.frameList = {0, 1, static_cast<uint16_t>(eventFrame ? 0xFFFF - 2 : 2), 3};
    return set;
}

}  // namespace datakit
