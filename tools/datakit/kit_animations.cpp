// The sprite sets the animation scripts name, and the clips of one sample
// character, drawn so that every frame and direction looks different.
#include <iterator>
#include <set>
#include <string>

#include "content/animation_scripts.h"
#include "content/cast_names.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::Gm2Set;

// A pointer turning with the direction over a disc shaded by the frame:
// image k of `directions` directions laid out as the set's layout says.
Gm2Set turningSet(int32_t images, int32_t size, int32_t directionOf(int32_t k), int32_t frameOf(int32_t k),
                  int32_t directions) {
    return drawnSet(images, size, size, [&](int32_t k, Cells& c) {
        const int32_t r = size / 2 - 1;
        const int32_t f = frameOf(k);
        c.disc(size / 2, size / 2, r, [&](int32_t, int32_t) { return rgb555(6 + 5 * (f % 5), 10, 24 - 3 * (f % 7)); });
        // Eight marks round the rim stand for the direction.
        const int32_t d = directionOf(k) * 8 / directions;
        static const int32_t DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        static const int32_t DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        for (int32_t step = 1; step < r; ++step) c.set(size / 2 + DX[d % 8] * step, size / 2 + DY[d % 8] * step, rgb555(31, 31, 31));
    });
}

Gm2Set explosionSet(bool alpha) {
    return drawnSet(72, 32, 32, [&](int32_t k, Cells& c) {
        const int32_t r = 2 + k * 13 / 71;
        c.disc(16, 16, r, [&](int32_t dx, int32_t dy) {
            if (alpha) return rgb555(0, 0, 31 - (dx * dx + dy * dy) * 31 / ((r + 1) * (r + 1)));
            return rgb555(31, 28 - k / 3, 8 - k / 9);
        });
    });
}

// 32 angles by 8 extensions: a leg whose foot moves out with the angle and
// in with the extension.
Gm2Set robotLegsSet() {
    return drawnSet(256, 12, 12, [](int32_t k, Cells& c) {
        const int32_t angle = k % 32;
        const int32_t extension = k / 32;
        c.rect(5, 5, 2, 2, rgb555(20, 20, 22));
        c.rect(angle * 11 / 31, 11 - extension, 1, 1, rgb555(31, 31, 0));
    });
}

Gm2Set bedsSet(int32_t images, int32_t hue) {
    return drawnSet(images, 48, 24, [&](int32_t k, Cells& c) {
        c.rect(2, 6, 44, 14, rgb555(hue, 8 + k, 31 - k));
        c.frame(2, 6, 44, 14, rgb555(4, 4, 4));
        c.rect(4, 8, 10, 6, rgb555(31, 31, 31));
    });
}

// Four directions of four frames, the door opening frame by frame.
Gm2Set doorSet() {
    return drawnSet(16, 32, 40, [](int32_t k, Cells& c) {
        const int32_t frame = k % 4;
        const int32_t side = k / 4;
        c.frame(0, 0, 32, 40, rgb555(10 + 5 * side, 12, 14));
        c.rect(2 + frame * 3, 2, 28 - frame * 6, 36, rgb555(18, 20, 24 - 3 * side));
    });
}

Gm2Set lightsSet() {
    return drawnSet(24, 16, 24, [](int32_t k, Cells& c) {
        const int32_t colour = k / 8;
        const int32_t level = 8 + 6 * (k % 8 % 4);
        c.rect(6, 10, 4, 14, rgb555(8, 8, 8));
        c.disc(8, 6, 5, [&](int32_t, int32_t) {
            return rgb555(colour == 0 ? level : 4, colour == 1 ? level : 4, colour == 2 ? level : 4);
        });
    });
}

// Frames, delay and directions in the file: four directions of eight
// images each, the first four for action 0, the next four for action 1.
Gm2Set machineSet() {
    Gm2Set set = turningSet(
        32, 24, [](int32_t k) { return k / 8; }, [](int32_t k) { return k % 8; }, 4);
    set.directions = 4;
    set.layoutFlag = 0;
    set.frameDelay = 3;
    set.frameList = {0, 1, 2, 3, 2, 1};
    return set;
}

// Laid out by frame: eight directions per frame, 48 images of which the
// second action starts at the 17th.
Gm2Set suitSet() {
    Gm2Set set = turningSet(
        48, 24, [](int32_t k) { return k % 8; }, [](int32_t k) { return k / 8; }, 8);
    set.directions = 8;
    set.layoutFlag = 1;
    set.frameDelay = 2;
    set.frameList = {0, 1, 2, 3};
    return set;
}

Gm2Set wallSignSet() {
    return drawnSet(2, 20, 12, [](int32_t k, Cells& c) {
        c.rect(0, 0, 20, 12, rgb555(4, 10 + 10 * k, 4));
        c.frame(0, 0, 20, 12, rgb555(31, 31, 31));
    });
}

Gm2Set buttonSet() {
    return drawnSet(4, 24, 24, [](int32_t k, Cells& c) {
        c.disc(12, 12, 9 + k / 2, [&](int32_t, int32_t) { return rgb555(8 + 6 * k, 8 + 6 * k, 31); });
    });
}

Gm2Set creatureSet() {
    // 16 directions 6 images apart; walking frames 0-5, attacking from 96.
    return turningSet(
        192, 16, [](int32_t k) { return k % 96 / 6; }, [](int32_t k) { return k % 6 + (k >= 96 ? 6 : 0); }, 16);
}

Gm2Set missileSet() {
    // Frame stride 64: directions 0-63 of frame 0, then of frame 1.
    return turningSet(
        128, 12, [](int32_t k) { return k % 64; }, [](int32_t k) { return k / 64; }, 64);
}

Gm2Set plantSet() {
    return drawnSet(4, 24, 32, [](int32_t k, Cells& c) {
        c.rect(11, 31 - 6 * (k + 1), 2, 6 * (k + 1), rgb555(6, 20, 6));
        c.disc(12, 31 - 6 * (k + 1), 2 + k, [](int32_t, int32_t) { return rgb555(10, 28, 8); });
    });
}

Gm2Set animationSet(int32_t set) {
    switch (set) {
    case SET_EXPLOSION_01: return explosionSet(false);
    case SET_EXPLOSION_01_ALPHA: return explosionSet(true);
    case SET_ROBOT_LEGS_01: return robotLegsSet();
    case SET_BED_ARMY: return bedsSet(1, 20);
    case SET_BEDS: return bedsSet(20, 8);
    case SET_SAMPLE_DOOR: return doorSet();
    case SET_SAMPLE_LIGHTS: return lightsSet();
    case SET_SAMPLE_MACHINE: return machineSet();
    case SET_SAMPLE_SUIT: return suitSet();
    case SET_SAMPLE_WALL_SIGN: return wallSignSet();
    case SET_SAMPLE_BUTTON: return buttonSet();
    case SET_SAMPLE_CREATURE: return creatureSet();
    case SET_SAMPLE_MISSILE: return missileSet();
    default: return plantSet();
    }
}

// A clip of a character: eight directions of four frames, laid out by
// direction; the death clip marks its third frame as the event frame.
Gm2Set clipSet(bool eventFrame) {
    Gm2Set set = turningSet(
        32, 24, [](int32_t k) { return k / 4; }, [](int32_t k) { return k % 4; }, 8);
    set.directions = 8;
    set.layoutFlag = 0;
    set.frameDelay = 2;
    set.frameList = {0, 1, static_cast<uint16_t>(eventFrame ? 0xFFFF - 2 : 2), 3};
    return set;
}

}  // namespace

void writeAnimationSets(KitFolder& kit) {
    const char* const* names = spriteSetNames();
    for (int32_t set = SET_EXPLOSION_01; set <= SET_SAMPLE_PLANT; ++set)
        kit.write("gm\\" + std::string(names[set]) + ".gm2", support::writeGm2(animationSet(set)));
}

namespace {

// The clips the sample character definitions play: walking, running,
// dying, idle, greeting and eating at the restaurant.
constexpr int32_t SAMPLE_CLIPS[] = {0, 1, 4, 10, 27, 51};

bool isSampleClip(int32_t clip) {
    for (int32_t c : SAMPLE_CLIPS)
        if (c == clip) return true;
    return false;
}

}  // namespace

std::vector<int32_t> characterClipsInUse() {
    // The sample clips whether or not the definitions are built yet.
    std::set<int32_t> clips(std::begin(SAMPLE_CLIPS), std::end(SAMPLE_CLIPS));
    for (int32_t id = 0; id < ANIMATION_COUNT; ++id) {
        const AnimationDef* d = animationDef(id);
        if (d == nullptr || !d->usesCharacterSets()) continue;
        for (int32_t n = 0; n < d->capacity; ++n) {
            const AnimationAction* a = d->action(n);
            if (a != nullptr && a->characterSetMode != CHARACTER_SET_NONE) clips.insert(a->characterClip);
        }
    }
    return {clips.begin(), clips.end()};
}

void writeCharacterClips(KitFolder& kit, const char* character) {
    const std::string prefix = std::string("people\\") + character + "\\gm\\" + character;
    for (int32_t clip : characterClipsInUse()) {
        const char* suffix = characterClipSuffix(clip);
        if (suffix == nullptr) continue;
        std::string name = prefix + suffix;
        // The one suffix without its "2" names the same ".gm2" file.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gm") == 0) name += "2";
        kit.write(name, support::writeGm2(characterClipSet(character, clip == 4, isSampleClip(clip) ? -1 : clip)));
    }
    // What the cache shows for a clip whose file is missing.
    kit.write("gm\\other\\spacesuit.gm2", support::writeGm2(clipSet(false)));
}

}  // namespace datakit
