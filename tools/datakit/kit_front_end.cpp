// The front end's content of our own: its pictures, each with a flat
// landmark a window test can find, its short films, its sprite sets, the
// credits page and the English strings of its screens.
#include <algorithm>
#include <cmath>
#include <string>

#include "data_kit.h"
#include "kit_strings.h"
#include "gfx/sprite_set_file.h"
#include "kit_controls.h"
#include "kit_draw.h"
#include "support/help_file_writer.h"
#include "support/picture_writer.h"

namespace datakit {

namespace {

using support::Gm2Set;

struct FrontEndPicture {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t background;
    FrontEndLandmark landmark;
};

// Backgrounds are 800 x 600, the frame 1280 x 1024, the planets small.
const FrontEndPicture PICTURES[] = {
    {"esrb_rating.tgx", 400, 300, rgb555(2, 2, 8), {150, 100, 100, 100, rgb555(31, 31, 0)}},
    {"pegi_rating.tgx", 400, 300, rgb555(2, 8, 2), {150, 100, 100, 100, rgb555(0, 31, 31)}},
    {"quillon_logo.tgx", 400, 300, rgb555(0, 0, 0), {150, 100, 100, 100, rgb555(31, 16, 0)}},
    {"brackwell_logo.tgx", 400, 300, rgb555(0, 0, 0), {150, 100, 100, 100, rgb555(16, 0, 31)}},
    {"nembrel_logo.tgx", 400, 300, rgb555(0, 0, 0), {150, 100, 100, 100, rgb555(0, 31, 8)}},
    {"main_screen.tgx", 800, 600, rgb555(3, 8, 14), MAIN_SCREEN_LANDMARK},
    {"frame_1280.tgx", 1280, 1024, FRAME_COLOUR, {0, 0, 0, 0, FRAME_COLOUR}},
    {"group_shot.tgx", 400, 600, rgb555(10, 8, 6), {40, 40, 60, 60, rgb555(31, 20, 10)}},
    {"background_play.tgx", 800, 600, rgb555(2, 5, 12), PLAY_SCREEN_LANDMARK},
    {"starfield_screen_3.tgx", 800, 600, rgb555(1, 1, 4), CREW_SCREEN_LANDMARK},
    {"starfield_screen_4.tgx", 800, 600, rgb555(1, 1, 5), {740, 20, 40, 40, rgb555(31, 20, 20)}},
    {"background_editors.tgx", 800, 600, rgb555(6, 4, 2), {740, 20, 40, 40, rgb555(20, 20, 31)}},
    {"starfield_screen_5.tgx", 800, 600, rgb555(1, 2, 5), {740, 20, 40, 40, rgb555(20, 31, 20)}},
};

bool starAt(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
    h ^= h >> 15;
    return h % 700 == 0;
}

// A screen's landmark as a moon in its sky: flat in the landmark's
// colour over the middle the tests look at, darker towards its rim, with a
// few craters outside the flat middle.
void moon(Cells& c, const FrontEndLandmark& m) {
    const int32_t cx = m.x + m.w / 2, cy = m.y + m.h / 2;
    const int32_t flat = m.w * 29 / 50;  // just past the corners of the middle square the tests read
    const int32_t r = m.w * 3 / 4;
    const int32_t red = (m.colour >> 10) & 31, green = (m.colour >> 5) & 31, blue = m.colour & 31;
    auto darker = [&](int32_t by) {
        return static_cast<int32_t>(rgb555(std::max(red - by, 0), std::max(green - by, 0), std::max(blue - by, 0)));
    };
    c.disc(cx, cy, r, [&](int32_t dx, int32_t dy) {
        const int32_t d = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        return darker(d <= flat ? 0 : 1 + (d - flat) * 6 / std::max(r - flat, 1));
    });
    struct Crater {
        int32_t dx, dy, r;
    };
    for (const Crater& k : {Crater{-20, 14, 3}, Crater{16, -22, 2}, Crater{22, 12, 4}, Crater{-8, -25, 2}})
        c.disc(cx + k.dx, cy + k.dy, k.r, [&](int32_t, int32_t) { return darker(6); });
}

// The main screen's version text is drawn black in the smallest plain
// font from (74, 589), over the sky's bottom edge: a pale plate of its own
// keeps the letters readable, with no star or band showing among them (a
// star over the "e" read as an accent).
constexpr const char* MAIN_SCREEN_PICTURE = "main_screen.tgx";
constexpr int32_t VERSION_PLATE_X = 66, VERSION_PLATE_Y = 585, VERSION_PLATE_W = 84, VERSION_PLATE_H = 15;

void versionPlate(Cells& c) {
    c.rect(VERSION_PLATE_X, VERSION_PLATE_Y, VERSION_PLATE_W, VERSION_PLATE_H, rgb555(19, 21, 24));
}

std::vector<uint8_t> picture(const FrontEndPicture& p) {
    Cells c(p.width, p.height, p.background);
    // A few stars and a lit band, so that the screens are not flat; the
    // landmark goes on top and nothing else uses its colour.
    if (p.width >= 800 && p.background != FRAME_COLOUR) {
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (starAt(x, y)) c.set(x, y, rgb555(24, 24, 28));
        c.rect(0, p.height - 8, p.width, 2, rgb555(8, 16, 24));
    }
    if (std::string(p.name) == MAIN_SCREEN_PICTURE) versionPlate(c);
    const FrontEndLandmark& m = p.landmark;
    // The screens' landmarks are moons of their colours in the sky.
    if (p.width >= 800 && p.background != FRAME_COLOUR && m.w == 40 && m.h == 40) moon(c, m);
    else c.rect(m.x, m.y, m.w, m.h, m.colour);
    return support::writeTgx(p.width, p.height, c.v);
}

// A planet: a disc shaded from the upper left, its hue by its number.
std::vector<uint8_t> planetPicture(int32_t n) {
    constexpr int32_t SIZE = 72;
    Cells c(SIZE, SIZE, support::CELL_CLEAR);
    c.disc(SIZE / 2, SIZE / 2, SIZE / 2 - 2, [n](int32_t dx, int32_t dy) {
        const int32_t light = 28 - (dx + dy + 68) * 20 / 136;
        return rgb555(light * (n % 3 + 1) / 3, light * ((n + 1) % 3 + 1) / 3, light);
    });
    const FrontEndLandmark& m = PLANET_PICTURE_LANDMARK;
    c.rect(m.x, m.y, m.w, m.h, static_cast<uint16_t>(m.colour));
    return support::writeTgx(SIZE, SIZE, c.v);
}

Gm2Set colourSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    return set;
}

// Cast member k's portrait, then the same lit for the hover.
Gm2Set portraitSet() {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < 20; ++k) {
        for (int32_t lit = 0; lit < 2; ++lit) {
            Cells c(71, 68, rgb555(4 + 6 * lit, 6 + 6 * lit, 10 + 6 * lit));
            c.frame(0, 0, 71, 68, lit != 0 ? rgb555(31, 31, 20) : rgb555(12, 18, 24));
            // A head and shoulders, coloured by the member.
            c.disc(35, 26, 14, [k](int32_t, int32_t) { return rgb555(20 + k % 12, 16 + k % 8, 12); });
            c.rect(15, 44, 41, 22, rgb555(4 + k, 10, 24 - k));
            set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
        }
    }
    return set;
}

// A panel frame of one image.
Gm2Set panelSet(int32_t w, int32_t h) {
    Gm2Set set = colourSet();
    Cells c(w, h, rgb555(2, 6, 10));
    c.frame(0, 0, w, h, rgb555(10, 24, 28));
    set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    return set;
}

// The animated band: a light running along a strip over its 51 frames,
// and its masks (blue is the opacity).
constexpr int32_t BAND_IMAGES = 51;
Gm2Set bandSet(int32_t w, bool mask) {
    Gm2Set set = colourSet();
    for (int32_t k = 0; k < BAND_IMAGES; ++k) {
        Cells c(w, 12, mask ? rgb555(0, 0, 8) : rgb555(6, 14, 20));
        const int32_t at = k * (w - 16) / (BAND_IMAGES - 1);
        c.rect(at, 0, 16, 12, mask ? rgb555(0, 0, 31) : rgb555(28, 31, 31));
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

// The menus' frame: its top, middle and bottom rows of three 33-wide tiles
// each (the top 66 high, the middle 33, the bottom 29), dark inside with a
// lighter outer edge; the masks' blue is the opacity, full over the whole
// frame, so that nothing of the map shows through a menu.
Gm2Set dialogTileSet(bool mask) {
    Gm2Set set = colourSet();
    const int32_t heights[3] = {66, 33, 29};
    const int32_t edge = mask ? rgb555(0, 0, 31) : MENU_FRAME_EDGE_COLOUR;
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t h = heights[row];
        for (int32_t col = 0; col < 3; ++col) {
            Cells c(33, h, mask ? rgb555(0, 0, 31) : MENU_FRAME_FILL_COLOUR);
            if (row == 0) c.rect(0, 0, 33, 3, edge);
            if (row == 2) c.rect(0, h - 3, 33, 3, edge);
            if (col == 0) c.rect(0, 0, 3, h, edge);
            if (col == 2) c.rect(30, 0, 3, h, edge);
            set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
        }
    }
    return set;
}

// A dot with a tail pointing in each of the 16 directions, clockwise from up.
Gm2Set routeMarkerSet() {
    Gm2Set set = colourSet();
    static const int32_t DX[16] = {0, 2, 4, 5, 6, 5, 4, 2, 0, -2, -4, -5, -6, -5, -4, -2};
    static const int32_t DY[16] = {-6, -5, -4, -2, 0, 2, 4, 5, 6, 5, 4, 2, 0, -2, -4, -5};
    for (int32_t d = 0; d < 16; ++d) {
        Cells c(15, 15);
        c.disc(7, 7, 3, [](int32_t, int32_t) { return rgb555(28, 24, 8); });
        for (int32_t s = 1; s <= 4; ++s) c.set(7 + DX[d] * s / 4, 7 + DY[d] * s / 4, rgb555(31, 31, 16));
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

std::string frontEndHelpMarkup() {
    const std::string paragraph = "\r\n<newparagraph>\r\n";
    std::string text = "<body><centre><font 15>Nembrel<\\centre>" + paragraph;
    const char* const lines[] = {
        "A settlement on a far moon, built one dome at a time.",
        "Design and programming by the Nembrel team.",
        "Pictures, films and sounds in this kit are simple shapes made for testing.",
        "Thanks to everyone who played the early builds and told us what broke.",
        "No colonists were harmed in the making of this game.",
    };
    for (const char* line : lines) text += std::string("<centre><font 17>") + line + "<\\centre>" + paragraph;
    return text + "<\\body>";
}

}  // namespace

bool writeFrontEndSet(int32_t slot, support::Gm2Set* out) {
    switch (slot) {
    case 303: *out = dialogTileSet(false); return true;
    case 308: *out = dialogTileSet(true); return true;
    case 487: *out = panelTileSet(false); return true;
    case 488: *out = panelTileSet(true); return true;
    case 751: *out = portraitSet(); return true;
    case 838: *out = bandSet(260, false); return true;
    case 839: *out = bandSet(260, true); return true;
    case 840: *out = panelSet(240, 200); return true;
    case 869: *out = routeMarkerSet(); return true;
    case 873: *out = panelSet(340, 200); return true;
    case 874: *out = bandSet(320, false); return true;
    case 875: *out = bandSet(320, true); return true;
    default: return false;
    }
}

bool writeFrontEnd(const std::string& folder) {
    KitFolder kit(folder);
    for (const FrontEndPicture& p : PICTURES) kit.write(std::string("gfx\\") + p.name, picture(p));
    for (int32_t n = 1; n <= 20; ++n) kit.write("gfx\\planet_" + std::to_string(n) + ".tgx", planetPicture(n));

    const bool films = writeFrontEndFilms(kit);
    return kit.ok() && films;
}

std::vector<support::HelpPageSource> frontEndHelpPages() { return {{"credits.hlp", frontEndHelpMarkup()}}; }

void addFrontEndTexts(support::TextSections& sections) {
    // Button labels and titles.
    putKitString(sections, 235, 2, "Continue");
    putKitString(sections, 235, 93, "Small map (200)");
    putKitString(sections, 235, 94, "Medium map (300)");
    putKitString(sections, 235, 95, "Large map (400)");
    putKitString(sections, 235, 96, "Huge map (500)");
    putKitString(sections, 235, 97, "Choose the size of the new map");
    putKitString(sections, 235, 109, "Points left: ");
    putKitString(sections, 235, 119, "Name the new map");
    // The play screen's and the editor choice's hover titles, each with
    // its text after it, then the main screen's one-line hints.
    const char* const hints[] = {
        "",
        "The demo campaign",   "Start the campaign on the demo planet.",
        "Skirmish",            "Play against the computer on a map of your choice.",
        "Your own campaigns",  "Play a campaign made with the campaign editor.",
        "Network game",        "Play with others over the network.",
        "Load a game",         "Go on with a saved settlement.",
        "Map editor",          "Make a new map or change one.",
        "Campaign editor",     "Put missions together into a campaign.",
        "Leave the game",      "Play a campaign or learn the game",
        "Learn how to run a settlement", "Screen, sound and game settings",
        "Extras",              "Who made the game",
        "Nembrel",
    };
    for (size_t n = 1; n < sizeof hints / sizeof hints[0]; ++n) putKitString(sections, 194, n, hints[n]);
    putKitString(sections, 29, 0, "The demo campaign");
    putKitString(sections, 29, 2, "Settle the demo planet mission by mission. Each won mission opens the next.");
    putKitString(sections, 50, 1, "Demo planet");
    for (size_t n = 2; n <= 9; ++n) putKitString(sections, 50, n, ("Mission " + std::to_string(n - 1)).c_str());
    for (size_t n = 1; n <= 24; ++n) putKitString(sections, 227, n, ("Campaign mission " + std::to_string(n)).c_str());
}

}  // namespace datakit
