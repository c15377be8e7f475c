// The briefing's, the win and lose screens' and the advisor pop-ups' own
// pictures, clips and voices: plain shapes, short clips with an alpha band
// and steady tones, enough for every path the demo campaign reaches.
#include <string>

#include "audio/voice_lines.h"
#include "content/cast_names.h"
#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"
#include "support/picture_writer.h"
#include "support/sound_writers.h"
#include "support/video_writer.h"

namespace datakit {

namespace {

constexpr int32_t VOICE_RATE = 22050;
// The voice line a portrait's click plays.
constexpr int32_t CAST_INTRODUCTION_LINE = 137;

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

using support::Gm2Set;

Gm2Set colourSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    return set;
}

void add(Gm2Set& set, const Cells& c) { set.images.push_back(streamImage(KIND_COLOUR_STREAM, c)); }

// The objective bar's images stand where its icons answer the pointer:
// the 63 x 63 square at (77, 6) of the slot's place.
constexpr int32_t ICON_X = 77, ICON_Y = 6, ICON = 63;
constexpr int32_t ICON_CELLS_W = ICON_X + ICON, ICON_CELLS_H = ICON_Y + ICON;
// The bar's icons 1-37 (the credits' is 12).
constexpr int32_t KIT_ICONS = 37;

// The objective bar's round icons, numbered.
Gm2Set objectiveIconSet() {
    Gm2Set set = colourSet();
    for (int32_t n = 1; n <= KIT_ICONS; ++n) {
        Cells c(ICON_CELLS_W, ICON_CELLS_H);
        const int32_t colour = objectiveIconColour(n);
        c.disc(ICON_X + 31, ICON_Y + 31, 27, [colour](int32_t, int32_t) { return colour; });
        drawCaption(c, std::to_string(n).c_str(), ICON_X + 31, ICON_Y + 38, 1, false);
        add(set, c);
    }
    return set;
}

// The flash over an icon, or its mask (blue is the opacity).
Gm2Set flashSet(int32_t colour) {
    Gm2Set set = colourSet();
    Cells c(ICON_CELLS_W, ICON_CELLS_H);
    c.disc(ICON_X + 31, ICON_Y + 31, 30, [colour](int32_t, int32_t) { return colour; });
    add(set, c);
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

}  // namespace

int32_t objectiveIconColour(int32_t icon) { return rgb555(6 + icon % 5 * 3, 10 + icon % 7 * 2, 20 - icon % 4 * 3); }

bool writeMissionScreenSet(int32_t slot, Gm2Set* out) {
    switch (slot) {
    case 493: *out = tickBoxSet(); return true;
    case 847: *out = objectiveIconSet(); return true;
    case 849: *out = flashSet(rgb555(31, 31, 26)); return true;
    case 850: *out = flashSet(rgb555(0, 0, 31)); return true;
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
    // The clip and the line a portrait of the briefing's cast plays: each
    // character's own.
    for (int32_t cast = 1; cast < CAST_COUNT; ++cast) {
        clip.frames = 4 + cast % 3;
        const std::string who = castName(cast);
        kit.write("people\\" + who + "\\" + who + "_intro.bik", support::makeTestVideo(clip));
        kit.write("fx\\speech\\" + who + "\\" + who + "_" + voiceLine(CAST_INTRODUCTION_LINE)->name + ".wav",
                  steadyVoice(36 + cast));
    }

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
