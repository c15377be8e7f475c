/*
 * Builds two tables at compile time: the name of each sprite set and a shade flag for it. Every
 * start-up set first gets the placeholder name and flag 0; then the fly sets, the rows listed here
 * and the structure looks write their own entries over that. The two tables count differently:
 * names are indexed by the set number itself, flags by the number less one. Compile-time checks
 * keep the three sources from claiming each other's sets and keep names short enough for their
 * field, so a bad row stops the build instead of showing up in the game.
 */
#include "content/sprite_set_names.h"

#include <array>
#include <iterator>
#include <string_view>

#include "content/animation_scripts.h"
#include "content/control_sprite_items.h"
#include "content/fly_animation_scripts.h"
#include "content/structure_looks.h"
#include "content/veg_animations.h"

namespace {

// One row gives both entries of a set, so its name and its flag can't drift apart in the two
// tables.
struct NamedSet {
    // Counted from 1. Constants and plain numbers are mixed in the rows, so a clash between the
    // two is hard to see by eye; the checks below look for it.
    int32_t set;
    // The doubled backslash in the source is a single character, and it counts as one towards the
    // length limit.
    const char* name;
    // Copied as it is into the flag table. Sets without a row here keep 0 there, unless they
    // belong to a structure look, which gets 1.
    int16_t shadeFlag;
};

// The rows whose names the game's code relies on, then a sample of our own.
// Every other set is the placeholder.
constexpr NamedSet NAMED_SETS[] = {
    {SET_TILE_DATA, "landscape\\tile_data", 1},
    {SET_FLOATS, "interface\\floats", 0},
    {SET_DIALOG_BORDER, "interface\\dialog_border", 0},
    {SET_FONT_GLOW, "interface\\font_nembrel_aa_glow", 0},
    {SET_RESOURCE_PODS, "other\\resource_pods", 1},
    {SET_FONT_PLAIN, "interface\\font_nembrel_aa", 0},
    {SET_FONT_GRADIENT, "interface\\font_nembrel_aa_gradient_gm", 0},
    {SET_HELP_PANEL, "interface\\help_panel", 0},
    {SET_CLOSE_BOX, "interface\\close_box", 0},
    {SET_STATUS_ICONS, "interface\\status_icons", 0},
    {SET_STATUS_ICONS_MASK, "interface\\status_icons_alpha", 0},
    {SET_TIMED_ICONS, "interface\\timed_icons", 0},
    {SET_TIMED_ICONS_MASK, "interface\\timed_icons_alpha", 0},
    {SET_TUTORIAL_MARKERS, "interface\\tutorial_markers", 0},
    {SET_MAP_CURSOR_TOP, "interface\\map_cursor_top", 0},
    {SET_MAP_CURSOR_TOP_MASK, "interface\\map_cursor_top_alpha", 0},
    {SET_MAP_CURSOR_BASE, "interface\\map_cursor_base", 0},
    {SET_MAP_CURSOR_BASE_MASK, "interface\\map_cursor_base_alpha", 0},
    {SET_HOVER_WORK_ICONS, "interface\\hover_work_icons", 0},
    {SET_SOCIAL_BACKDROP, "interface\\social_backdrop", 0},
    {SET_PART_GLOW, "effects\\part_glow", 0},
    {SET_PART_GLOW_MASK, "effects\\part_glow_alpha", 0},
    {SET_BEAM_GLOW, "effects\\beam_glow", 0},
    {SET_BEAM_GLOW_MASK, "effects\\beam_glow_mask", 0},
    {SET_SAMPLE_COLOUR, "samples\\colour_stream", 0},
    {SET_SAMPLE_PALETTE, "samples\\palette_stream", 1},
    {SET_SAMPLE_PACKED, "samples\\packed_stream", 1},
    {SET_SAMPLE_PALETTE_IMAGES, "samples\\palette_images", 0},
    {SET_SAMPLE_PIXELS, "samples\\raw_pixels", 0},
    {SET_SAMPLE_KEYED_PIXELS, "samples\\keyed_pixels", 0},
    {SET_SAMPLE_PALETTE_DATA, "samples\\palette_data", 1},
    // The ground sets of the map's rebuild passes that are no landscape
    // theme's: the painted ground kinds, the surrounds (plain, damaged, of
    // a landing player, beside corridors), field A's inner ground, the
    // underlay and the joints of placement spots.
    {9, "landscape\\tile_ground_kinds", 1},
    {10, "landscape\\tile_surround", 1},
    {15, "landscape\\tile_field_inner", 1},
    {20, "landscape\\tile_underlay", 1},
    {58, "landscape\\tile_surround_damaged", 1},
    {102, "landscape\\tile_surround_landing", 1},
    {121, "landscape\\tile_surround_corridor", 1},
    {132, "landscape\\tile_joints", 1},
    // The sets of the animation scripts.
    {SET_EXPLOSION_01, "effects\\explosion_01", 0},
    {SET_EXPLOSION_01_ALPHA, "effects\\explosion_01_alpha", 0},
    {SET_ROBOT_LEGS_01, "machines\\robot_legs_01", 0},
    {SET_BED_ARMY, "furniture\\bed_army", 0},
    {SET_BEDS, "furniture\\beds", 0},
    {SET_SAMPLE_DOOR, "samples\\anim_door", 0},
    {SET_SAMPLE_LIGHTS, "samples\\anim_lights", 0},
    {SET_SAMPLE_MACHINE, "samples\\anim_machine", 0},
    {SET_SAMPLE_SUIT, "samples\\anim_suit", 0},
    {SET_SAMPLE_WALL_SIGN, "samples\\anim_wall_sign", 0},
    {SET_SAMPLE_BUTTON, "samples\\anim_button", 0},
    {SET_SAMPLE_CREATURE, "samples\\anim_creature", 0},
    {SET_SAMPLE_MISSILE, "samples\\anim_missile", 0},
    {SET_SAMPLE_PLANT, "samples\\anim_plant", 0},
    // The vegetation kinds' sets, and the ground items' sets that are no
    // landscape theme's.
    {VEG_SET_FIRST + 0, "plants\\hydromorphus", 0},
    {VEG_SET_FIRST + 1, "plants\\metaflaxus", 0},
    {VEG_SET_FIRST + 2, "plants\\protoraptor_pod", 0},
    {VEG_SET_FIRST + 3, "plants\\spineweed", 0},
    {VEG_SET_FIRST + 4, "plants\\xeroxian_inkjet", 0},
    {VEG_SET_FIRST + 5, "plants\\poisonous_veronica", 0},
    {VEG_SET_FIRST + 6, "plants\\iridium_crystals", 0},
    {VEG_SET_FIRST + 7, "plants\\iron", 0},
    {VEG_SET_FIRST + 8, "plants\\titanium", 0},
    {VEG_SET_FIRST + 9, "plants\\silicon", 0},
    {VEG_SET_FIRST + 10, "plants\\bamboo", 0},
    {VEG_SET_FIRST + 11, "plants\\stripper_pod", 0},
    {VEG_SET_FIRST + 12, "plants\\lupulus", 0},
    {VEG_SET_FIRST + 13, "plants\\moon_grass", 0},
    {VEG_SET_FIRST + 14, "plants\\moon_flowers", 0},
    {VEG_SET_FIRST + 15, "plants\\photocyn", 0},
    {VEG_SET_FIRST + 16, "plants\\pyrocyn", 0},
    {SET_GROUND_TURF, "other\\turf", 0},
    {SET_GROUND_WRECK_HULL, "other\\wreck_hull", 0},
    {SET_GROUND_FIELD_PLANTS, "other\\field_plants", 0},
    // The sets of the structures' parts.
    {SET_PART_LAMP, "buildings\\part_lamp", 0},
    {SET_PART_DOOR, "buildings\\part_door", 0},
    {SET_PART_SEAT, "buildings\\part_seat", 0},
    {SET_PART_GAUGE, "buildings\\part_gauge", 0},
    {SET_PART_DIGITS, "buildings\\part_digits", 0},
    {SET_PART_BEACON, "buildings\\part_beacon", 0},
    {SET_PART_MACHINE, "buildings\\part_machine", 0},
    {SET_PART_WALL, "buildings\\part_wall", 0},
    {SET_PART_GUN, "buildings\\part_gun", 1},
    {SET_PART_LANDING, "buildings\\part_landing", 0},
    // The sets the people's draw names by number. Of the labelled bodies,
    // 419, 420, 658 and 659 hold our own fly sets and structure looks.
    {195, "people\\labelled_body_a", 0},
    {196, "people\\labelled_body_b", 0},
    {197, "people\\labelled_body_c", 0},
    {402, "people\\labelled_body_d", 0},
    {SET_CONDITION_ICONS, "interface\\condition_icons", 0},
    {SET_SOCIAL_ICONS_OFF, "interface\\social_icons_off", 0},
    {SET_SOCIAL_ICONS_MASK, "interface\\social_icons_alpha", 0},
    {SET_SOCIAL_ICONS_HOVER, "interface\\social_icons_hover", 0},
    {SET_SOCIAL_ICONS_ON, "interface\\social_icons_on", 0},
    {SET_INJURY_MASK, "interface\\injury_alpha", 0},
    {SET_INJURY, "interface\\injury", 0},
    {SET_RELATIONSHIP, "interface\\relationship_icons", 0},
    {SET_RELATIONSHIP_MASK, "interface\\relationship_icons_alpha", 0},
    {SET_WORK_ICONS, "interface\\work_icons", 0},
    {SET_CAST_ICONS, "interface\\cast_icons", 0},
    {SET_GAME_CHROME, "interface\\game_chrome", 0},
    {SET_BUBBLES, "interface\\thought_bubbles", 0},
    {SET_BUBBLES_MASK, "interface\\thought_bubbles_alpha", 0},
    {SET_PANEL_MARKER, "interface\\panel_marker", 0},
    {SET_PANEL_MARKER_MASK, "interface\\panel_marker_alpha", 0},
    // The sets of the interface control sprite items.
    {SET_INTERFACE_BUTTONS, "interface\\interface_buttons1", 0},
    {SET_INTERFACE_BUTTONS_ALPHA, "interface\\interface_buttons1_alpha", 0},
    {SET_HELP_ICON, "interface\\help_icon", 0},
    {SET_HELP_ICON_ALPHA, "interface\\help_icon_alpha", 0},
    {SET_HINT_ICON, "interface\\hint_icon", 0},
    {SET_HINT_ICON_ALPHA, "interface\\hint_icon_alpha", 0},
    {SET_BUTTON_BRIDGE, "interface\\button_bridge", 0},
    {SET_BUTTON_ENGINEERING, "interface\\button_engineering", 0},
    {SET_BUTTON_HR, "interface\\button_HR", 0},
    {SET_BUTTON_INDUSTRY, "interface\\button_industry", 0},
    {SET_BUTTON_FOOD, "interface\\button_food", 0},
    {SET_BUTTON_MAP, "interface\\button_map", 0},
    {SET_BUTTON_MILITARY, "interface\\button_military", 0},
    {SET_BUTTON_OPTIONS, "interface\\button_options", 0},
    {SET_BUTTON_RADAR, "interface\\button_radar", 0},
    {SET_BUTTON_RECREATION, "interface\\button_recreation", 0},
    {SET_BUTTON_TOURISM, "interface\\button_tourism", 0},
    {SET_BUTTON_DELETE, "interface\\button_delete", 0},
    {SET_SIDE_BAR_BUTTONS, "interface\\side_bar_buttons", 0},
    {SET_BUTTON_FURNITURE, "interface\\button_furniture", 0},
    {SET_ARROW_BUTTONS, "interface\\arrow_buttons", 0},
    {SET_FRONT_END_BUTTONS, "interface\\front_end_buttons_demo", 0},
    {SET_SIDE_BAR_MILITARY_BUTTONS, "interface\\side_bar_military_buttons", 0},
    {SET_BUTTON_BRIEFING, "interface\\button_briefing", 0},
    {SET_HELP_MINI_ICON, "interface\\help_mini_icon", 0},
    // The objective bar's icons, its flash and mask, and the objective
    // list's tick boxes.
    {493, "interface\\tick_boxes", 0},
    {847, "interface\\objective_icons", 0},
    {849, "interface\\objective_flash", 0},
    {850, "interface\\objective_flash_alpha", 0},
    // The front end's: the crew portraits, the planet screens' band, its
    // mask and their panel, the route markers, the play screen's panel,
    // band and mask.
    {751, "interface\\crew_portraits", 0},
    {838, "interface\\planet_band", 0},
    {839, "interface\\planet_band_alpha", 0},
    {840, "interface\\planet_panel", 0},
    {869, "interface\\route_markers", 0},
    {873, "interface\\play_panel", 0},
    {874, "interface\\play_band", 0},
    {875, "interface\\play_band_alpha", 0},
    // The menus' frame and its mask.
    {303, "interface\\dialog_tiles", 0},
    {308, "interface\\dialog_tiles_alpha", 0},
    // The framed panels' and the lists' tiles and their mask.
    {487, "interface\\panel_tiles", 0},
    {488, "interface\\panel_tiles_alpha", 0},
    // The objective bar's progress rings and completion sparkle, the
    // briefing's panel, clock, tabs, portrait frame and difficulty button,
    // the drops' blip and the win screen's panel.
    {848, "interface\\objective_rings", 0},
    {860, "interface\\objective_sparkle", 0},
    {861, "interface\\objective_sparkle_alpha", 0},
    {380, "interface\\briefing_panel", 0},
    {846, "interface\\briefing_clock", 0},
    {867, "interface\\briefing_tabs", 0},
    {877, "interface\\briefing_tabs_alpha", 0},
    {878, "interface\\briefing_tabs_selected", 0},
    {879, "interface\\briefing_tabs_selected_alpha", 0},
    {881, "interface\\portrait_frame", 0},
    {882, "interface\\portrait_glow", 0},
    {883, "interface\\win_panel", 0},
    {921, "interface\\difficulty_button", 0},
    {738, "interface\\drop_blip", 0},
    // The bridge's pictures, survey, gauges, trend arrows and goods, and
    // the structure dialogs' backgrounds and hint marks.
    {313, "interface\\bridge_pictures", 0},
    {821, "interface\\survey_status", 0},
    {836, "interface\\survey_finds", 0},
    {837, "interface\\survey_finds_lit", 0},
    {845, "interface\\gauge_air", 0},
    {859, "interface\\gauge_power", 0},
    {855, "interface\\trend_fall_air", 0},
    {856, "interface\\trend_fall_power", 0},
    {857, "interface\\trend_rise_air", 0},
    {858, "interface\\trend_rise_power", 0},
    {872, "interface\\goods", 0},
    {887, "interface\\staff_background", 0},
    {905, "interface\\objectives_background", 0},
    {913, "interface\\hints_background", 0},
    {911, "interface\\hint_marks", 0},
    {912, "interface\\hint_marks_alpha", 0},
    // The colonist, robot and squad panels, their status and relation pictures,
    // and the build menus' option dialogs.
    {732, "interface\\colonist_panel", 0},
    {902, "interface\\robot_panel", 0},
    {458, "interface\\squad_panel", 0},
    {854, "interface\\status_faces", 0},
    {767, "interface\\colonist_buttons_hovered", 0},
    {742, "interface\\double_weight", 0},
    {660, "interface\\job_icons", 0},
    {890, "interface\\job_icons_repeated", 0},
    {910, "interface\\job_stack_icons", 0},
    {900, "interface\\activity_marker", 0},
    {901, "interface\\activity_marker_alpha", 0},
    {348, "interface\\level_ring_1", 0},
    {349, "interface\\level_ring_2", 0},
    {350, "interface\\level_ring_3", 0},
    {351, "interface\\level_ring_4", 0},
    {322, "interface\\panel_gauge", 0},
    {343, "interface\\relations_frame", 0},
    {345, "interface\\relations_headers", 0},
    {346, "interface\\relations_backdrop", 0},
    {606, "interface\\build_menu", 0},
    {623, "interface\\build_icons", 0},
    {904, "interface\\option_picture", 0},
    {871, "interface\\zoo_frame", 0},
    {516, "interface\\zoo_picture_2", 0},
    {517, "interface\\zoo_picture_3", 0},
    {756, "interface\\corridor_pieces", 0},
    {757, "interface\\corridor_pieces_b", 0},
    {758, "interface\\corridor_pieces_c", 0},
};

// Returns false at the first row or look that breaks a rule, without saying which one. To find the
// culprit after a failed build, look at the row or look added last.
constexpr bool namesFit() {
    for (const NamedSet& n : NAMED_SETS) {
        // Set 0 is refused because its flag would land at index -1. The upper end counts as valid,
        // since the flag of set STARTUP_SET_COUNT sits in the last slot, one lower.
        if (n.set < 1 || n.set > STARTUP_SET_COUNT) return false;
        // A name as long as the field is refused too, which leaves one byte for the closing zero.
        // "interface\briefing_tabs_selected_alpha" has 38 characters and so needs a field of at
        // least 39 bytes.
        if (std::string_view(n.name).size() >= SPRITE_SET_NAME_BYTES) return false;
    }
    // The looks bring their set numbers and names from their own table, so they are held to the
    // same limits as the rows above.
    for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k) {
        // Only the upper end is tested here. A set below 1 would make buildTables index the flags
        // before their start, which a constant expression can't do, so that stops the build as
        // well.
        if (lookSet(k) > STARTUP_SET_COUNT) return false;
        // Tests the name of every look k, although buildTables reads the name at setLookOf(k).
        // Since all of them are measured, the one it picks has been measured too.
        if (std::string_view(STRUCTURE_LOOKS[k].setName).size() >= SPRITE_SET_NAME_BYTES) return false;
        // A look may not share a set with a named row: buildTables writes the looks last, so the
        // look would replace the row's name and force its flag to 1.
        for (const NamedSet& n : NAMED_SETS)
            if (n.set == lookSet(k)) return false;
    }
    return true;
}
// Stands before the tables are built, so that a bad row is reported by this message. Adding a row
// with a number above STARTUP_SET_COUNT fails here.
static_assert(namesFit(), "every named set is a start-up set of its own with a name that fits its field");

// No set takes two rows.
constexpr bool namesDistinct() {
    // Compares each pair of rows once. The inner loop starts at i + 1, so a row is never compared
    // with itself, which would always look like a duplicate.
    for (size_t i = 0; i < std::size(NAMED_SETS); ++i)
        for (size_t j = i + 1; j < std::size(NAMED_SETS); ++j)
            if (NAMED_SETS[i].set == NAMED_SETS[j].set) return false;
    return true;
}
// Without this, a repeated set would compile and the later row would silently replace the name and
// flag of the earlier one.
static_assert(namesDistinct(), "every named set takes one row");

// Both arrays are filled in one pass and kept in one object, so that a single constant holds the
// whole result.
struct Tables {
    // Indexed by set number, with a slot 0 that belongs to no set and an end name in the last
    // slot.
    std::array<const char*, SPRITE_SET_NAME_COUNT> names{};
    // Indexed by set number less one, so there is no slot for set 0. Set 9, the ground kinds, has
    // its name at names[9] and its flag at flags[8].
    std::array<int16_t, STARTUP_SET_COUNT> flags{};
};

// Writes from the general to the particular: defaults first, then the sources that know a set's
// real name. The checks keep those sources apart from one another, so only the defaults have to
// come first.
constexpr Tables buildTables() {
    Tables t;
    // The loop below starts at 1, so this slot would otherwise stay a null pointer.
    t.names[0] = "";
    // Runs up to and including STARTUP_SET_COUNT because names are indexed from 1. A set that no
    // source claims keeps this name.
    for (int32_t s = 1; s <= STARTUP_SET_COUNT; ++s) t.names[static_cast<size_t>(s)] = PLACEHOLDER_SET_NAME;
    // Marks the end of the table in its last slot. It's written after the loop, so the placeholder
    // can't take its place.
    t.names[SPRITE_SET_NAME_COUNT - 1] = SET_TABLE_END_NAME;
    // Only the name is set, so a fly set keeps flag 0.
    for (const FlySetLayout& f : FLY_SET_LAYOUTS) t.names[static_cast<size_t>(f.set)] = f.name;
    for (const NamedSet& n : NAMED_SETS) {
        t.names[static_cast<size_t>(n.set)] = n.name;
        // The less one turns the set number into the flag's index. Dropping it would give each
        // flag to the next set.
        t.flags[static_cast<size_t>(n.set - 1)] = n.shadeFlag;
    }
    // A look's tiles are drawn through the tile cache, which reads the
    // set's shaded palettes.
    for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k) {
        // The set number comes from look k, but the name comes from the look that setLookOf(k)
        // returns. The two indexes aren't interchangeable, so keep both calls when changing this.
        t.names[static_cast<size_t>(lookSet(k))] = STRUCTURE_LOOKS[setLookOf(k)].setName;
        t.flags[static_cast<size_t>(lookSet(k) - 1)] = 1;
    }
    return t;
}

// Being constexpr, the tables are finished before the program runs: other start-up code can read
// them in any order, and an index outside either array is a build error.
constexpr Tables TABLES = buildTables();

// The fly sets take rows of their own.
constexpr bool flySetsFit() {
    // Does for the fly sets what namesFit does for the rows and looks, and also compares them with
    // both of those. Together the two checks cover each pairing of the three sources.
    for (const FlySetLayout& f : FLY_SET_LAYOUTS) {
        if (f.set < 1 || f.set > STARTUP_SET_COUNT) return false;
        if (std::string_view(f.name).size() >= SPRITE_SET_NAME_BYTES) return false;
        // On a shared set the named row would win, because it is written after the fly sets, and
        // the fly set's name would be lost.
        for (const NamedSet& n : NAMED_SETS)
            if (n.set == f.set) return false;
        // The looks are written last of all, so a shared set would lose the fly set's name and
        // also have its flag turned to 1.
        for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k)
            if (lookSet(k) == f.set) return false;
    }
    return true;
}
static_assert(flySetsFit(), "every fly set is a start-up set of its own with a name that fits its field");

}  // namespace

// Holds SPRITE_SET_NAME_COUNT pointers, to be indexed with the set number unchanged. The array and
// its texts last as long as the program, so the caller must not free them.
const char* const* spriteSetNames() { return TABLES.names.data(); }

// Holds STARTUP_SET_COUNT entries, one fewer at the front than the names: read the flag of set s
// at s - 1, and never ask for set 0.
const int16_t* spriteSetShadeFlags() { return TABLES.flags.data(); }
