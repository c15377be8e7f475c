#pragma once
// The sprite-set name table: entry s names the file of set s below "gm\",
// without extension. Entry 0 is no set, entries 1-1020 are the start-up
// sets and entry 1021 is "null", the end of the table. Beside it, one shade
// flag per set 1-1020: non-zero when shade palettes are made for the set at
// load.
#include <cstddef>
#include <cstdint>

constexpr int32_t SPRITE_SET_NAME_COUNT = 1022;
constexpr int32_t STARTUP_SET_COUNT = 1020;
// Names are stored in 80-byte fields, their end byte included.
constexpr size_t SPRITE_SET_NAME_BYTES = 80;
// The file of a set whose real name is not in the table: a set of no images.
constexpr const char* PLACEHOLDER_SET_NAME = "tile_null";
constexpr const char* SET_TABLE_END_NAME = "null";

// Sets the game's code draws by number.
constexpr int32_t SET_TILE_DATA = 21;
constexpr int32_t SET_FLOATS = 304;
constexpr int32_t SET_DIALOG_BORDER = 314;
constexpr int32_t SET_FONT_GLOW = 315;
constexpr int32_t SET_RESOURCE_PODS = 403;
constexpr int32_t SET_FONT_PLAIN = 870;
constexpr int32_t SET_FONT_GRADIENT = 884;
constexpr int32_t SET_HELP_PANEL = 888;
constexpr int32_t SET_CLOSE_BOX = 903;
// The world view's status icons over structures and their masks, the timed
// icons and their masks, and the tutorial's markers.
constexpr int32_t SET_STATUS_ICONS = 333;
constexpr int32_t SET_STATUS_ICONS_MASK = 819;
constexpr int32_t SET_TIMED_ICONS = 863;
constexpr int32_t SET_TIMED_ICONS_MASK = 864;
constexpr int32_t SET_TUTORIAL_MARKERS = 865;
// The glow under an animated part and its mask.
constexpr int32_t SET_PART_GLOW = 262;
constexpr int32_t SET_PART_GLOW_MASK = 263;
// The glow at a beam's end and its mask.
constexpr int32_t SET_BEAM_GLOW = 722;
constexpr int32_t SET_BEAM_GLOW_MASK = 723;
// Our own sample sets, one per kind of encoding the start-up load handles.
// The ground items' sets that are no landscape theme's (the rocks, wrecks
// and stones are the theme's 7, 105 and 275).
constexpr int32_t SET_GROUND_TURF = 536;
constexpr int32_t SET_GROUND_WRECK_HULL = 680;
constexpr int32_t SET_GROUND_FIELD_PLANTS = 714;

constexpr int32_t SET_SAMPLE_COLOUR = 1014;
constexpr int32_t SET_SAMPLE_PALETTE = 1015;
constexpr int32_t SET_SAMPLE_PACKED = 1016;
constexpr int32_t SET_SAMPLE_PALETTE_IMAGES = 1017;
constexpr int32_t SET_SAMPLE_PIXELS = 1018;
constexpr int32_t SET_SAMPLE_KEYED_PIXELS = 1019;
constexpr int32_t SET_SAMPLE_PALETTE_DATA = 1020;

// The sets the people's draw names: the bodies that carry a name label,
// the condition, injury, relationship, thought-bubble and panel-marker
// icons and the social icons with their mask.
constexpr int32_t LABELLED_BODY_SETS[] = {195, 196, 197, 402, 419, 420, 658, 659};
// Those the kit draws as bodies; the others hold our own fly and look sets.
constexpr int32_t KIT_BODY_SETS[] = {195, 196, 197, 402};
constexpr int32_t SET_CONDITION_ICONS = 734;
// The hover boxes' work icons (by trainingIndexForWork) and the social
// icons' backdrop.
constexpr int32_t SET_HOVER_WORK_ICONS = 803;
constexpr int32_t SET_SOCIAL_BACKDROP = 459;
constexpr int32_t SET_SOCIAL_ICONS_OFF = 804;
constexpr int32_t SET_SOCIAL_ICONS_MASK = 805;
constexpr int32_t SET_SOCIAL_ICONS_HOVER = 806;
constexpr int32_t SET_SOCIAL_ICONS_ON = 807;
constexpr int32_t SET_INJURY_MASK = 810;
constexpr int32_t SET_INJURY = 811;
constexpr int32_t SET_RELATIONSHIP = 813;
constexpr int32_t SET_RELATIONSHIP_MASK = 814;
constexpr int32_t SET_WORK_ICONS = 829;
constexpr int32_t SET_CAST_ICONS = 841;
// The game screen's chrome, images 1-5. A set number of our own: the chrome's
// customary number 453 is the golf fly's set, and one number holds one file.
constexpr int32_t SET_GAME_CHROME = 862;
constexpr int32_t SET_BUBBLES = 885;
constexpr int32_t SET_BUBBLES_MASK = 886;
constexpr int32_t SET_PANEL_MARKER = 1007;
constexpr int32_t SET_PANEL_MARKER_MASK = 1008;

// All 1022 entries.
const char* const* spriteSetNames();
// The flags of sets 1-1020: flag of set s at index s - 1.
const int16_t* spriteSetShadeFlags();
