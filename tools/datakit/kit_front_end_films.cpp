// The front end's short films as small animated scenes of our own: the
// main screen's inserts (stars that twinkle, a radar's sweep, water, a
// dome with its lights, small creatures), the play and planet screens'
// opening panels and logo. Films the screens open with alpha are clear
// round their subject; the others are drawn on the main screen's sky, so
// that none shows as a square patch on its picture.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data_kit.h"
#include "screens/main_screen_schedule.h"
#include "support/video_writer.h"

namespace datakit {

namespace {

using support::TestVideo;

constexpr double PI = 3.14159265358979;
constexpr uint32_t CLEAR = 0x00000000;

// Channels in 8 bits, rounded down to multiples of 8 so that the 5-bit
// screen shows them as written.
uint32_t argb(int32_t r, int32_t g, int32_t b) {
    auto c = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255) & 0xF8); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// The main screen's sky, the colour of its picture behind the films.
uint32_t sky() { return argb(24, 64, 112); }

double phase(int32_t frame, const TestVideo& v) { return 2.0 * PI * (frame - 1) / std::max(v.frames, 1); }

// A star of four points that swells and fades over the film.
uint32_t star(int32_t frame, int32_t x, int32_t y, const TestVideo& v) {
    const int32_t dx = std::abs(2 * x + 1 - v.width), dy = std::abs(2 * y + 1 - v.height);
    const double size = 0.6 + 0.4 * std::sin(phase(frame, v));
    const double reach = size * v.width;
    const bool ray = (dx <= 1 && dy < reach) || (dy <= 1 && dx < reach);
    const bool core = dx * dx + dy * dy <= static_cast<int32_t>(16 * size * size);
    if (!ray && !core) return CLEAR;
    const int32_t light = core ? 255 : static_cast<int32_t>(255 - 160 * (dx + dy) / reach);
    return argb(light, light, 200 + light / 5);
}

// A radar screen: a green disc, its rings and a beam sweeping round.
uint32_t radar(int32_t frame, int32_t x, int32_t y, const TestVideo& v) {
    const double cx = v.width / 2.0, cy = v.height / 2.0, r = std::min(cx, cy) - 1;
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
    if (d > r) return CLEAR;
    if (d > r - 2) return argb(96, 160, 120);
    double behind = phase(frame, v) - std::atan2(dy, dx);
    behind = std::fmod(behind + 4 * PI, 2 * PI);
    const int32_t beam = behind < 1.2 ? static_cast<int32_t>(200 * (1.2 - behind) / 1.2) : 0;
    const bool ring = std::abs(d - r / 2) < 0.7 || std::abs(dx) < 0.5 || std::abs(dy) < 0.5;
    return argb(8, 40 + beam + (ring ? 48 : 0), 24 + beam / 3);
}

// Water: waves of light running across a pool under the sky.
uint32_t water(int32_t frame, int32_t x, int32_t y, const TestVideo& v) {
    const double ex = (x + 0.5 - v.width / 2.0) / (v.width / 2.0), ey = (y + 0.5 - v.height / 2.0) / (v.height / 2.0);
    if (ex * ex + ey * ey > 1.0) return sky();
    if (ex * ex + ey * ey > 0.8) return argb(64, 56, 48);
    const double wave = std::sin(x * 0.35 + y * 0.2 - phase(frame, v)) + std::sin(x * 0.13 - y * 0.4 + 2 * phase(frame, v));
    const int32_t light = static_cast<int32_t>(24 * wave);
    return argb(16 + light / 2, 72 + light, 128 + light);
}

// A dome on the ground under the sky, its windows lit in turn.
uint32_t dome(int32_t frame, int32_t x, int32_t y, const TestVideo& v) {
    const int32_t ground = v.height - 8;
    if (y >= ground) return argb(64, 48, 32);
    const double cx = v.width / 2.0, r = v.width * 0.4;
    const double dx = x + 0.5 - cx, dy = ground - (y + 0.5);
    if (dx * dx + dy * dy > r * r) return sky();
    const int32_t window = (x / 8 + y / 6) % 5;
    if (y % 6 == 3 && x % 8 == 4 && window == (frame - 1) % 5) return argb(248, 232, 120);
    return argb(96 + static_cast<int32_t>(dx), 144, 168);
}

// A small creature (alpha films) or a figure on the sky (the others):
// a body that bobs, two eyes that blink once in the film.
uint32_t creature(int32_t frame, int32_t x, int32_t y, const TestVideo& v, bool onSky, uint32_t body) {
    const int32_t bob = static_cast<int32_t>(std::lround(std::sin(phase(frame, v)) * v.height / 12.0));
    const double cx = v.width / 2.0, cy = v.height * 0.55 + bob;
    const double rx = v.width * 0.35, ry = v.height * 0.35;
    const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    if (dx * dx + dy * dy > 1.0) return onSky ? sky() : CLEAR;
    const bool blink = frame == v.frames / 2;
    const double ex = std::abs(dx) - 0.4, ey = dy + 0.3;
    if (!blink && ex * ex + ey * ey < 0.04) return argb(248, 248, 248);
    return body;
}

uint32_t alien(int32_t f, int32_t x, int32_t y, const TestVideo& v) { return creature(f, x, y, v, false, argb(96, 200, 72)); }
uint32_t gremlin(int32_t f, int32_t x, int32_t y, const TestVideo& v) { return creature(f, x, y, v, false, argb(200, 96, 64)); }
uint32_t cargo(int32_t f, int32_t x, int32_t y, const TestVideo& v) { return creature(f, x, y, v, false, argb(160, 160, 176)); }
uint32_t mother(int32_t f, int32_t x, int32_t y, const TestVideo& v) { return creature(f, x, y, v, true, argb(176, 176, 192)); }
uint32_t slug(int32_t f, int32_t x, int32_t y, const TestVideo& v) { return creature(f, x, y, v, true, argb(184, 152, 80)); }
uint32_t astronaut(int32_t f, int32_t x, int32_t y, const TestVideo& v) { return creature(f, x, y, v, true, argb(232, 232, 224)); }
uint32_t eye(int32_t f, int32_t x, int32_t y, const TestVideo& v) { return creature(f, x, y, v, true, argb(216, 96, 160)); }

// A light sweeping along a bar, the logo's glint.
uint32_t logo(int32_t frame, int32_t x, int32_t y, const TestVideo& v) {
    const int32_t at = (frame - 1) * (v.width + 16) / std::max(v.frames, 1) - 8;
    const int32_t glint = std::max(0, 48 - 6 * std::abs(x + y / 2 - at));
    if (y < v.height / 4 || y >= v.height * 3 / 4) return CLEAR;
    return argb(200 + glint, 160 + glint, 48 + glint);
}

// The main screen opens its logo without alpha: on its sky.
uint32_t logoOnSky(int32_t frame, int32_t x, int32_t y, const TestVideo& v) {
    const uint32_t c = logo(frame, x, y, v);
    return c == CLEAR ? sky() : c;
}

// An opening panel: a framed dark panel that unfolds from its middle.
uint32_t panel(int32_t frame, int32_t x, int32_t y, const TestVideo& v) {
    const int32_t open = v.width * frame / std::max(v.frames, 1) / 2;
    const int32_t dx = std::abs(2 * x + 1 - v.width) / 2;
    if (dx > open) return CLEAR;
    if (dx >= open - 1 || y < 2 || y >= v.height - 2) return argb(88, 160, 224);
    return argb(16, 40, 72);
}

// A planet turning: a shaded disc with bands that drift.
uint32_t planet(int32_t frame, int32_t x, int32_t y, const TestVideo& v) {
    const double cx = v.width / 2.0, cy = v.height / 2.0, r = std::min(cx, cy) - 1;
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    if (dx * dx + dy * dy > r * r) return CLEAR;
    const int32_t light = static_cast<int32_t>(200 - 80 * (dx + dy) / r);
    const int32_t band = static_cast<int32_t>(24 * std::sin(dy * 0.6 + dx * 0.1 + phase(frame, v)));
    return argb(light / 2 + band, light / 2, light);
}

using Scene = uint32_t (*)(int32_t, int32_t, int32_t, const TestVideo&);

struct Film {
    const char* name;
    Scene scene;
    int32_t width, height, frames;
};

// The main screen's clips placed at its corner stay small, so that its
// landmark stays in view.
const Film FILMS[] = {
    {"alien.bik", alien, 16, 12, 8},        {"mother.bik", mother, 16, 12, 10},
    {"radar.bik", radar, 48, 48, 16},       {"star_01.bik", star, 16, 16, 8},
    {"star_02.bik", star, 16, 16, 9},       {"star_03.bik", star, 16, 16, 10},
    {"star_04.bik", star, 16, 16, 6},       {"star_05.bik", star, 16, 16, 7},
    {"vorun_cargo.bik", cargo, 16, 12, 8},  {"biodome.bik", dome, 64, 48, 10},
    {"logo.bik", logoOnSky, 64, 16, 12},         {"slug.bik", slug, 24, 12, 8},
    {"astronaut.bik", astronaut, 16, 24, 8}, {"eye.bik", eye, 16, 16, 9},
    {"gremlin.bik", gremlin, 16, 12, 8},    {"water.bik", water, 64, 48, 10},
    {"play_screen_logo.bik", logo, 64, 48, 12}, {"planet_4.bik", planet, 64, 48, 10},
    // The opening panels play once, a little longer.
    {"play_screen_panel.bik", panel, 96, 48, 15}, {"starfield_panel.bik", panel, 96, 48, 15},
};

}  // namespace

bool writeFrontEndFilms(KitFolder& kit) {
    bool ok = true;
    for (const Film& f : FILMS) {
        TestVideo film;
        film.width = f.width;
        film.height = f.height;
        film.frames = f.frames;
        film.framesPerSecond = 10;
        film.alpha = true;
        film.picture = f.scene;
        const std::vector<uint8_t> bytes = support::makeTestVideo(film);
        ok = !bytes.empty() && ok;
        kit.write(std::string("binks\\") + f.name, bytes);
    }
    return ok;
}

}  // namespace datakit
