// The briefing's, the win and lose screens' and the advisor pop-ups' own
// pictures, clips and voices: plain shapes, short clips with an alpha band
// and steady tones, enough for every path the demo campaign reaches.
#include <string>

#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"
#include "support/picture_writer.h"
#include "support/sound_writers.h"
#include "support/video_writer.h"

namespace datakit {

namespace {

constexpr int32_t VOICE_RATE = 22050;

std::vector<uint8_t> steadyVoice(int32_t period) {
    std::vector<int16_t> samples(VOICE_RATE / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((static_cast<int32_t>(i) % period) < period / 2 ? 3000 : -3000);
    return support::wavPcm16(samples, 1, VOICE_RATE);
}

void writeScreenPicture(KitFolder& kit, const char* name, int32_t sky, int32_t ground, const char* caption) {
    constexpr int32_t W = 800, H = 600;
    Cells c(W, H, sky);
    c.rect(0, 420, W, H - 420, ground);
    drawCaption(c, caption, 400, 60, 0, true);
    kit.write(std::string("gfx\\") + name, support::writeTgx(W, H, c.v));
}

using support::CELL_CLEAR;
using support::Gm2Set;

Gm2Set colourSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    return set;
}

void add(Gm2Set& set, const Cells& c) { set.images.push_back(streamImage(KIND_COLOUR_STREAM, c)); }

// The objective bar's round icons, numbered 1-37.
Gm2Set objectiveIconSet() {
    Gm2Set set = colourSet();
    for (int32_t n = 1; n <= 37; ++n) {
        Cells c(63, 63);
        c.disc(31, 31, 27, [n](int32_t, int32_t) { return rgb555(6 + n % 5 * 3, 10 + n % 7 * 2, 20 - n % 4 * 3); });
        drawCaption(c, std::to_string(n).c_str(), 31, 38, 1, false);
        add(set, c);
    }
    return set;
}

// The progress ring around an icon: frame 1 + k shows k of 180 steps.
Gm2Set objectiveRingSet() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k <= 180; ++k) {
        Cells c(63, 63);
        for (int32_t y = 0; y < 63; ++y) {
            for (int32_t x = 0; x < 63; ++x) {
                const int32_t dx = x - 31, dy = y - 31, d2 = dx * dx + dy * dy;
                if (d2 < 27 * 27 || d2 > 31 * 31) continue;
                // Clockwise from the top, by quadrant and slope.
                const int32_t step = dx >= 0 ? (dy < 0 ? 45 * dx / (dx - dy) : 45 + 45 * dy / (dx + dy))
                                             : (dy >= 0 ? 90 + 45 * -dx / (dy - dx) : 135 + 45 * -dy / (-dx - dy));
                if (step * 2 < k) c.set(x, y, rgb555(28, 24, 6));
            }
        }
        add(set, c);
    }
    return set;
}

// A disc, or its mask (blue is the opacity).
Gm2Set discSet(int32_t size, int32_t colour) {
    Gm2Set set = colourSet();
    Cells c(size, size);
    c.disc(size / 2, size / 2, size / 2 - 1, [colour](int32_t, int32_t) { return colour; });
    add(set, c);
    return set;
}

// The completion sparkle: dots spreading out from the icon, 32 frames.
Gm2Set sparkleSet(bool mask) {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 32; ++k) {
        Cells c(300, 100, mask ? rgb555(0, 0, 0) : CELL_CLEAR);
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t x = 248 + (d - 4) * k * 3 / 2, y = 50 + ((d * 37) % 11 - 5) * k / 4;
            c.rect(x, y, 3, 3, mask ? rgb555(0, 0, 31 - k / 2) : rgb555(31, 31, 18));
        }
        add(set, c);
    }
    return set;
}

// The objective list's tick boxes: empty, unused, ticked.
Gm2Set tickBoxSet() {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k <= 3; ++k) {
        Cells c(16, 16, rgb555(3, 5, 8));
        c.frame(0, 0, 16, 16, rgb555(20, 24, 28));
        if (k == 3)
            for (int32_t i = 0; i < 8; ++i) c.rect(3 + i, 8 + (i < 3 ? i : 5 - i / 2), 2, 2, rgb555(8, 30, 8));
        add(set, c);
    }
    return set;
}

// A frame of a panel, clear inside so that what is drawn on it shows.
Gm2Set panelFrameSet(int32_t w, int32_t h, int32_t colour) {
    Gm2Set set = colourSet();
    Cells c(w, h);
    c.frame(0, 0, w, h, colour);
    c.frame(1, 1, w - 2, h - 2, colour);
    add(set, c);
    return set;
}

// The panel of the end screens, drawn translucent under the text.
Gm2Set endPanelSet() {
    Gm2Set set = colourSet();
    Cells c(502, 230, rgb555(2, 3, 6));
    c.frame(0, 0, 502, 230, rgb555(14, 20, 26));
    add(set, c);
    return set;
}

// The briefing clock's digits 0-9 as bars of their number.
Gm2Set digitSet() {
    Gm2Set set = colourSet();
    for (int32_t n = 0; n < 10; ++n) {
        Cells c(12, 16, rgb555(1, 2, 4));
        c.rect(1, 15 - n, 10, n + 1, rgb555(10, 28, 12));
        add(set, c);
    }
    return set;
}

// The hover glint over a portrait, 13 frames running along its top.
Gm2Set glintSet() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 13; ++k) {
        Cells c(84, 68);
        c.rect(k * 6, 0, 8, 3, rgb555(31, 31, 24));
        add(set, c);
    }
    return set;
}

// The difficulty's switch: normal and hard, plain (1, 3), offered (4, 6)
// and hovered (7, 9).
Gm2Set difficultySet() {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k <= 9; ++k) {
        const bool hard = (k - 1) % 3 == 2;
        Cells c(60, 60, hard ? rgb555(16, 4, 4) : rgb555(4, 12, 6));
        c.frame(0, 0, 60, 60, k >= 7 ? rgb555(31, 31, 20) : rgb555(12, 18, 24));
        add(set, c);
    }
    return set;
}

// The briefing's tabs and their masks (blue is the opacity): each page
// kind's tab starts a group of 35 frames at 1, 36, 71 ... 246; the kit
// draws the first frame of each group and leaves the others empty.
constexpr int32_t TAB_FRAMES = 252;
Gm2Set tabSet(bool selected, bool mask) {
    Gm2Set set = colourSet();
    for (int32_t k = 1; k <= TAB_FRAMES; ++k) {
        if ((k - 1) % 35 != 0) {
            add(set, Cells(1, 1));
            continue;
        }
        const int32_t kind = (k - 1) / 35;
        Cells c(60, 56, mask ? rgb555(0, 0, 31) : selected ? rgb555(24, 20, 8) : rgb555(6, 10 + kind, 16));
        if (!mask) c.frame(0, 0, 60, 56, rgb555(14, 22, 28));
        add(set, c);
    }
    return set;
}

}  // namespace

bool writeMissionScreenSet(int32_t slot, Gm2Set* out) {
    switch (slot) {
    case 380: *out = panelFrameSet(766, 480, rgb555(10, 18, 26)); return true;
    case 493: *out = tickBoxSet(); return true;
    case 738: *out = discSet(7, rgb555(8, 31, 8)); return true;
    case 846: *out = digitSet(); return true;
    case 847: *out = objectiveIconSet(); return true;
    case 848: *out = objectiveRingSet(); return true;
    case 849: *out = discSet(63, rgb555(31, 31, 26)); return true;
    case 850: *out = discSet(63, rgb555(0, 0, 31)); return true;
    case 860: *out = sparkleSet(false); return true;
    case 861: *out = sparkleSet(true); return true;
    case 867: *out = tabSet(false, false); return true;
    case 877: *out = tabSet(false, true); return true;
    case 878: *out = tabSet(true, false); return true;
    case 879: *out = tabSet(true, true); return true;
    case 881: *out = panelFrameSet(84, 68, rgb555(12, 18, 24)); return true;
    case 882: *out = glintSet(); return true;
    case 883: *out = endPanelSet(); return true;
    case 921: *out = difficultySet(); return true;
    default: return false;
    }
}

bool writeMissionScreens(const std::string& folder) {
    KitFolder kit(folder);
    writeScreenPicture(kit, "background_play.tgx", rgb555(2, 4, 9), rgb555(4, 6, 10), "BRIEFING");
    writeScreenPicture(kit, "win_screen_2.tgx", rgb555(4, 10, 18), rgb555(6, 16, 6), "MISSION WON");
    writeScreenPicture(kit, "lose_screen_1.tgx", rgb555(10, 3, 3), rgb555(6, 4, 2), "MISSION LOST");
    writeScreenPicture(kit, "lose_nuclear_bomb.tgx", rgb555(20, 10, 2), rgb555(8, 4, 1), "MISSION LOST");

    support::TestVideo clip;
    clip.width = 64;
    clip.height = 48;
    clip.frames = 5;
    clip.framesPerSecond = 10;
    clip.alpha = true;
    for (const char* name : {"briefing_screen_panel", "briefing_screen_logo", "computer", "ashcombe_sneer", "orla",
                             "brann", "bink_border", "ashcombe_popup_1", "ashcombe_popup_2", "ashcombe_popup_3",
                             "orla_popup_2", "orla_popup_3", "brann_popup_2", "brann_popup_3", "keld_popup_2",
                             "keld_popup_3"})
        kit.write(std::string("binks\\") + name + ".bik", support::makeTestVideo(clip));

    const std::string corporate = "fx\\speech\\corvane holdings\\";
    for (int32_t n = 1; n <= 5; ++n)
        kit.write(corporate + "cvh_motto0" + std::to_string(n) + ".wav", steadyVoice(30 + 4 * n));
    kit.write(corporate + "cvh_announce01.wav", steadyVoice(40));
    // The lines the demo campaign's three missions reach.
    for (int32_t n = 13; n <= 15; ++n)
        kit.write("fx\\speech\\ashcombe\\ashcombe_mb" + std::to_string(n) + ".wav", steadyVoice(50 + n));
    for (int32_t n = 27; n <= 29; ++n)
        kit.write("fx\\speech\\computer\\base_mb" + std::to_string(n) + ".wav", steadyVoice(30 + n));
    // The pop-ups' jingle of the presenting characters and the boss's
    // message of the plants' alarm.
    kit.write("fx\\speech\\computer\\popup_jingle.wav", steadyVoice(24));
    kit.write("fx\\speech\\director\\director_alarm01.wav", steadyVoice(70));
    return kit.ok();
}

}  // namespace datakit
