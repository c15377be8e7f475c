/*
 * Writes the menu words into two text sections, one table for each, pairing a string id with its
 * English text. Unlike the map editor's texts, these go through the plain put helper, so they do
 * not depend on a string being still unnamed.
 */
#include "kit_menu_text.h"

#include <string>
#include <utility>

#include "kit_strings.h"

namespace datakit {

namespace {

constexpr int32_t MENU_SECTION = 74;
// The mission and map editor texts write to this section too, so a new id here must be checked
// against theirs.
constexpr int32_t FRONT_END_SECTION = 235;

// A button's label and a question's text share the string of their id.
const std::pair<int32_t, const char*> MENU_TEXTS[] = {
    {1, "Menu"},
    {2, "Load game"},
    {3, "Save game"},
    {4, "Display"},
    {5, "Sound"},
    {7, "Leave the game"},
    {9, "Quit the game"},
    {10, "Resume"},
    {11, "Screen size"},
    {13, "On"},
    {14, "Off"},
    {16, "Scroll speed"},
    {17, "Back"},
    {18, "Accept"},
    {19, "Fast"},
    {20, "Slow"},
    {21, "Medium"},
    {22, "Yes"},
    {23, "No"},
    {24, "Options"},
    {26, "Help"},
    {30, "Save over the game of that name?"},
    {31, "Loading the game"},
    {32, "Saving the game"},
    {34, "Sound on or off"},
    {35, "Music"},
    {36, "Effects"},
    {37, "Speech"},
    {38, "Load network game"},
    {44, "Restart the mission"},
    {45, "Controls"},
    {46, "Saving the network game"},
    {50, "Add to campaign"},
    {51, "Save campaign"},
    {52, "Leave the tutorial?"},
    {53, "Leave the map without saving?"},
    {54, "Copy the previous mission's settings?"},
    {55, "The game could not be loaded"},
    {56, "The game could not be saved"},
    {57, "That name cannot be used for a saved game"},
};

// These three ids are used by neither of the other tables that fill section 235.
const std::pair<int32_t, const char*> FRONT_END_TEXTS[] = {
    {47, "Load map"},
    {117, "Name"},
    {118, "Date"},
};

}  // namespace

void addMenuTexts(support::TextSections& sections) {
    // Row {30, ...} becomes string 30 of section 74, whatever its position in the table.
    for (const auto& [n, text] : MENU_TEXTS) putKitString(sections, MENU_SECTION, n, text);
    for (const auto& [n, text] : FRONT_END_TEXTS) putKitString(sections, FRONT_END_SECTION, n, text);
}

}  // namespace datakit
