// The sets the people's draw names by number: the bodies that carry a name
// label, and the icons over peeps (condition, injury, relationship, work
// and cast bubbles, the panel marker, the social icons), each with its
// mask where it is drawn through one. Simple shapes of our own.
#include <string>

#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::Gm2Set;

// A mask's opacity as its blue channel.
int32_t opacity(int32_t level) { return rgb555(0, 0, level < 0 ? 0 : level > 31 ? 31 : level); }

// A standing figure, its head and body tinted by the set, leaning with the
// image so that the frames differ; anchored at its feet.
Gm2Set bodySet(int32_t tint) {
    Gm2Set set = drawnSet(16, 24, 48, [&](int32_t k, Cells& c) {
        const int32_t lean = k % 4 - 2;
        c.rect(8 + lean / 2, 14, 8, 22, rgb555(6 + tint * 3, 12, 24 - tint * 2));
        c.rect(8, 36, 3, 12, rgb555(8, 8, 10));
        c.rect(13, 36, 3, 12, rgb555(8, 8, 10));
        c.disc(12 + lean, 8, 6, [](int32_t, int32_t) { return rgb555(28, 22, 16); });
    });
    set.originX = 12;
    set.originY = 46;
    return set;
}

// A round icon of a size; a mask of the same shape when `mask`.
Gm2Set iconSet(int32_t images, int32_t size, bool mask, int32_t hue) {
    return drawnSet(images, size, size, [&](int32_t k, Cells& c) {
        const int32_t r = size / 2 - 1;
        c.disc(size / 2, size / 2, r, [&](int32_t dx, int32_t dy) {
            if (mask) return opacity(31 - (dx * dx + dy * dy) * 8 / (r * r));
            return static_cast<int32_t>(rgb555(hue, 8 + (k * 5) % 24, 31 - (k * 3) % 24));
        });
        if (!mask) c.rect(size / 2 - 1, size / 4, 2, size / 2, rgb555(31, 31, 31));
    });
}

// A thought bubble: the big cloud, the small puffs under it.
Gm2Set bubbleSet(bool mask) {
    return drawnSet(4, 48, 48, [&](int32_t k, Cells& c) {
        const int32_t value = mask ? opacity(28) : static_cast<int32_t>(rgb555(28 - 4 * k, 28, 31));
        c.disc(24, 18, 16, [&](int32_t, int32_t) { return value; });
        c.disc(14, 38, 4, [&](int32_t, int32_t) { return value; });
        c.disc(9, 45, 2, [&](int32_t, int32_t) { return value; });
    });
}

// The injury: a red star that turns over its eight frames.
Gm2Set injurySet(bool mask) {
    return drawnSet(8, 20, 20, [&](int32_t k, Cells& c) {
        const int32_t value = mask ? opacity(31) : static_cast<int32_t>(rgb555(31, 4 + 3 * k, 4));
        for (int32_t step = -8; step <= 8; ++step) {
            c.set(10 + step, 10 + (step * (k % 4 - 2)) / 2, value);
            c.set(10 + (step * (2 - k % 4)) / 2, 10 + step, value);
        }
    });
}

// The panel marker: a ring that opens and closes over 37 frames.
Gm2Set markerSet(bool mask) {
    return drawnSet(37, 24, 16, [&](int32_t k, Cells& c) {
        const int32_t w = 8 + (k < 19 ? k : 36 - k) / 2;
        c.frame(12 - w / 2, 4, w, 8, mask ? opacity(31) : static_cast<int32_t>(rgb555(31, 31, 8)));
    });
}

Gm2Set peopleSet(int32_t set) {
    switch (set) {
    // 54 condition icons; the colonist panel's buttons read the same set's
    // frames up to 67.
    case SET_CONDITION_ICONS: return iconSet(67, 16, false, 28);
    case SET_SOCIAL_ICONS_OFF: return iconSet(10, 40, false, 10);
    case SET_SOCIAL_ICONS_MASK: return iconSet(10, 40, true, 0);
    case SET_SOCIAL_ICONS_HOVER: return iconSet(10, 40, false, 31);
    case SET_SOCIAL_ICONS_ON: return iconSet(10, 40, false, 20);
    case SET_INJURY_MASK: return injurySet(true);
    case SET_INJURY: return injurySet(false);
    case SET_RELATIONSHIP: return iconSet(5, 24, false, 31);
    case SET_RELATIONSHIP_MASK: return iconSet(5, 24, true, 0);
    case SET_WORK_ICONS: return iconSet(23, 20, false, 16);
    case SET_CAST_ICONS: return iconSet(76, 20, false, 24);
    case SET_BUBBLES: return bubbleSet(false);
    case SET_BUBBLES_MASK: return bubbleSet(true);
    case SET_PANEL_MARKER: return markerSet(false);
    case SET_PANEL_MARKER_MASK: return markerSet(true);
    default: break;
    }
    int32_t tint = 0;
    for (int32_t body : KIT_BODY_SETS) {
        if (body == set) return bodySet(tint);
        ++tint;
    }
    return Gm2Set{};
}

}  // namespace

void writePeopleSets(KitFolder& kit) {
    const char* const* names = spriteSetNames();
    for (int32_t set : KIT_BODY_SETS) kit.write("gm\\" + std::string(names[set]) + ".gm2", support::writeGm2(peopleSet(set)));
    const int32_t icons[] = {SET_CONDITION_ICONS, SET_SOCIAL_ICONS_OFF, SET_SOCIAL_ICONS_MASK, SET_SOCIAL_ICONS_HOVER,
                             SET_SOCIAL_ICONS_ON, SET_INJURY_MASK, SET_INJURY, SET_RELATIONSHIP, SET_RELATIONSHIP_MASK,
                             SET_WORK_ICONS, SET_CAST_ICONS, SET_BUBBLES, SET_BUBBLES_MASK, SET_PANEL_MARKER,
                             SET_PANEL_MARKER_MASK};
    for (int32_t set : icons) kit.write("gm\\" + std::string(names[set]) + ".gm2", support::writeGm2(peopleSet(set)));
}

}  // namespace datakit
