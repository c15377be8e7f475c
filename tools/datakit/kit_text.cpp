// The kit's text table and the caption of its loading picture.
#include <string>

#include "content/cast_names.h"
#include "content/glyph_map.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "kit_draw.h"
#include "kit_editor_text.h"
#include "kit_interface_text.h"
#include "kit_map_editor_text.h"
#include "kit_menu_text.h"
#include "kit_screen_text.h"
#include "kit_strings.h"
#include "net/session_texts.h"
#include "session/objective_texts.h"
#include "support/font_glyphs.h"
#include "support/text_table_writer.h"

namespace datakit {

namespace {

// Strings per section; the section of building names has one per
// structure type.
constexpr int32_t STRINGS_PER_SECTION = 40;
constexpr int32_t BUILDING_NAME_SECTION = 249;
constexpr int32_t BUILDING_NAMES = 160;
constexpr int32_t MONEY_SIGN_SECTION = 248;
// Sections read by number past 40: the hover boxes' and the game
// screen's words (248), tips (232), fly names (236), the map editor's
// words (240) and the bike (241).
constexpr int32_t LONG_SECTIONS[] = {232, 236, 240, 241, 248};
constexpr int32_t LONG_SECTION_STRINGS = 160;

int32_t stringsOf(int32_t section) {
    if (section == BUILDING_NAME_SECTION) return BUILDING_NAMES;
    for (int32_t s : LONG_SECTIONS)
        if (s == section) return LONG_SECTION_STRINGS;
    return STRINGS_PER_SECTION;
}

// Names of our own for the structures of the kit's sample base, which the
// build items' hover hints and the structure dialogs show.
struct BuildingName {
    int32_t type;
    const char* name;
};
constexpr BuildingName BUILDING_NAMES_OF_KIT[] = {
    {2, "Nutrient extractor"}, {4, "Oxygen plant"},   {5, "Lava power plant"}, {6, "Solar power plant"},
    {7, "Iridium power plant"}, {9, "Shuttle pad"},    {11, "Warehouse"},       {35, "Bridge"},
    {42, "Bed"},                {44, "Mess hall"},     {93, "Corridor"},        {108, "Bridge site"},
    {123, "Small bio dome"},
    // The rest the kit's maps and the tutorial place.
    {62, "Disco"}, {87, "Missile silo"}, {88, "Alien hive"}, {97, "Light"}, {124, "Bio dome"},
    {125, "Large bio dome"}, {143, "Transporter"}, {155, "Code console"},
};

}  // namespace

void writeTextTable(KitFolder& kit) {
    support::TextSections sections;
    for (int32_t s = 0; s < TEXT_SECTION_COUNT; ++s) {
        std::vector<std::string>& strings = sections[s];
        const int32_t count = stringsOf(s);
        // Each string names itself, so a screen shows where its texts come from.
        for (int32_t n = 0; n < count; ++n) strings.push_back("Text " + std::to_string(s) + "." + std::to_string(n));
    }
    sections[LANGUAGE_SECTION][0] = "english";
    // The network session's lines, and the name a player without one takes.
    for (const SessionText& t : SESSION_TEXTS) sections[t.section][static_cast<size_t>(t.string)] = t.english;
    // The objectives' words, and the characters' names they show.
    for (const ObjectiveText& t : OBJECTIVE_TEXTS) putKitString(sections, t.section, t.string, t.english);
    for (int32_t c = 0; c < CAST_COUNT; ++c) {
        std::string name = castName(c);
        if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
        putKitString(sections, CAST_NAME_SECTION, c, name);
    }
    constexpr int32_t MENU_SECTION = 74;
    constexpr int32_t DEFAULT_PLAYER_NAME = 48;
    putKitString(sections, MENU_SECTION, DEFAULT_PLAYER_NAME, "Player");
    addMenuTexts(sections);
    addTutorialTexts(sections);
    // The money sign after a floating number of credits.
    sections[MONEY_SIGN_SECTION][1] = "cr";
    // The game screen's day label and the hint a placement without the
    // credits for it shows.
    sections[MONEY_SIGN_SECTION][56] = "Day";
    sections[MONEY_SIGN_SECTION][104] = "Not enough credits to build that";
    for (const BuildingName& b : BUILDING_NAMES_OF_KIT) sections[BUILDING_NAME_SECTION][static_cast<size_t>(b.type)] = b.name;
    // The map editor's four players, named at the top of its screen.
    constexpr int32_t EDITOR_SECTION = 240;
    constexpr size_t FIRST_EDITOR_PLAYER = 49;
    for (size_t n = 0; n < 4; ++n)
        sections[EDITOR_SECTION][FIRST_EDITOR_PLAYER + n] = "Player " + std::to_string(n + 1);
    addFrontEndTexts(sections);
    addMissionScreenTexts(sections);
    addBridgeTexts(sections);
    addInterfaceTexts(sections);
    addMissionEditorTexts(sections);
    addBuildMenuTitles(sections);
    addMapEditorTexts(sections);
    addScreenTexts(sections);
    // In the game's own layout: the whole text area, NULs after the strings.
    kit.write("nb.tex", support::buildTextTable(sections, true));
}

void drawCaption(Cells& cells, const char* text, int32_t centreX, int32_t baselineY, int32_t size, bool glow) {
    const support::FontFace face = glow ? support::FontFace::Glow : support::FontFace::Plain;
    const int32_t spacing = glow ? -5 : 1;
    const int32_t blank = 6 + 2 * (4 - size);
    std::vector<support::GlyphCells> glyphs;
    int32_t width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const int32_t glyph = glyphForCharacter(0, static_cast<uint8_t>(*c));
        glyphs.push_back(glyph < 1 ? support::GlyphCells{} : support::fontGlyph(face, size, glyph));
        width += glyph < 1 ? blank : glyphs.back().width + spacing;
    }
    int32_t x = centreX - width / 2;
    for (const support::GlyphCells& g : glyphs) {
        if (g.cells.empty()) {
            x += blank;
            continue;
        }
        const int32_t top = baselineY - g.verticalOffset;
        for (int32_t gy = 0; gy < g.height; ++gy) {
            for (int32_t gx = 0; gx < g.width; ++gx) {
                const int32_t cell = g.cells[static_cast<size_t>(gy * g.width + gx)];
                // Coverage in green: the caption is pale gold over the picture.
                const int32_t k = cell == support::CELL_CLEAR ? 0 : (cell >> 5) & 31;
                if (k < 8) continue;
                cells.set(x + gx, top + gy, rgb555(31 * k / 31, 29 * k / 31, 18 * k / 31));
            }
        }
        x += g.width + spacing;
    }
}

}  // namespace datakit
