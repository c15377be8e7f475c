/*
 * Fills string slots in five text sections from fixed tables that pair a string id with its
 * English words. One function walks four tables, each tied to one section number, and adds a last
 * string directly. Every write goes through the if-unnamed helper, so these words are fallbacks
 * behind what the kit's other text functions put in the same sections. Call order therefore
 * matters: this has to run after the functions that name their strings outright.
 */
#include "kit_map_editor_text.h"

#include <string>
#include <utility>

#include "kit_strings.h"

namespace datakit {

namespace {

using Text = std::pair<int32_t, const char*>;

// The map editor's tool menu, its sub-menus and the editor's players.
const Text TOOL_TEXTS[] = {
    {0, "Tools"},            {1, "Brush size"},        {2, "Terrain"},          {3, "Vegetation"},
    {4, "Creatures"},        {5, "Items"},             {6, "Build"},            {7, "Delete"},
    {8, "Fog preview"},      {9, "Finish editing"},    {10, "Brush 1"},         {11, "Brush 2"},
    {12, "Brush 3"},         {13, "Brush 4"},          {14, "Brush 5"},         {15, "Brush 6"},
    {16, "Brush 7"},         {17, "Clear terrain"},    {18, "Clear blocking"},  {19, "Field A"},
    {20, "Field C"},         {21, "Field B"},          {22, "Pebbles"},         {23, "Stones"},
    {24, "Boulders"},        {25, "Gravel"},           {26, "Plain ground"},    {28, "Crystals"},
    {29, "Tall grass"},      {30, "Bush"},             {31, "Fern"},            {32, "Reed"},
    {33, "Sand crab"},       {34, "Moss"},             {36, "Seed pod"},        {37, "Spore ball"},
    {38, "Ore lump"},        {39, "Wreck part"},       {40, "Rock lizard"},     {41, "Structures"},
    {42, "Landing beacon"},  {43, "Wreck"},            {44, "Supply crate"},    {45, "Ruin"},
    {46, "Old mast"},        {47, "Ore heap"},         {48, "Player"},          {53, "Dune hopper"},
    {54, "Glass snail"},     {55, "Drift moth"},       {56, "Burrower"},        {57, "Stalker"},
    {58, "Lava beetle"},     {59, "Grazer"},           {60, "Cloud flier"},     {61, "Sky ray"},
    {62, "Hive"},            {63, "Thorn tree"},       {64, "Glow cap"},        {65, "Vine"},
    {67, "Tracks"},          {69, "Cracks"},           {70, "Marker beacon"},   {71, "Rubble"},
    {72, "Area marks"},      {73, "Clear marks"},      {74, "Mark 1"},          {75, "Mark 2"},
    {76, "Mark 3"},          {77, "Mark 4"},           {78, "Cactus"},          {79, "Blue palm"},
    {80, "Puffball"},        {81, "Needle grass"},     {82, "Sun flower"},      {84, "Rock rose"},
    {85, "Ice lily"},        {86, "Night crawler"},
};

// The build categories the editor offers.
const Text CATEGORY_TEXTS[] = {
    {1, "Housing"},      {12, "Power"},    {19, "Food"},     {29, "Production"}, {36, "Storage"},
    {50, "Leisure"},     {64, "Defence"},  {117, "Corridors"}, {118, "Special"},
};

// The map selection's and the campaign editor's buttons and words.
const Text FRONT_END_TEXTS[] = {
    {4, "Load"},           {5, "Save"},            {8, "New map"},          {14, "Delete"},
    {15, "Add"},           {22, "End"},            {39, "Close"},           {43, "end"},
    {44, "either"},        {45, "mission"},        {46, "Edit events"},     {51, "Mission"},
    {53, "Next in order"}, {57, "Close"},          {68, "Copy settings"},   {120, "Back"},
};

// Ids count within their section, so 22 is "Copy a mission" here and "End" in FRONT_END_TEXTS.
// Moving a row to another table also moves its string to another section.
const Text BUTTON_TEXTS[] = {
    {19, "Back"},     {20, "Add a map"}, {21, "Save campaign"}, {22, "Copy a mission"},
    {24, "Group 1"},  {25, "Group 2"},   {26, "Group 3"},       {27, "Group 4"},
};

}  // namespace

void addMapEditorTexts(support::TextSections& sections) {
    // The id comes from the row, not from its place in the table, so gaps such as 27 or 49 to 52
    // are harmless and rows may be reordered.
    for (const auto& [n, text] : TOOL_TEXTS) putKitStringIfUnnamed(sections, 240, n, text);
    for (const auto& [n, text] : CATEGORY_TEXTS) putKitStringIfUnnamed(sections, 241, n, text);
    // Section 235 is shared with the menu and mission texts. String 53 is in both this table
    // ("Next in order") and the mission texts ("Next"); if those were added first, "Next" stays.
    for (const auto& [n, text] : FRONT_END_TEXTS) putKitStringIfUnnamed(sections, 235, n, text);
    for (const auto& [n, text] : BUTTON_TEXTS) putKitStringIfUnnamed(sections, 239, n, text);
    // Section 248 gets just this one string, so it has no table.
    putKitStringIfUnnamed(sections, 248, 94, "Campaign editor");
}

}  // namespace datakit
