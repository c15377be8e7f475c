// The mission editor's words: the event list and editor, the value
// dialogs, the table screens, the names of the condition and action types,
// the goods kinds, the skills, the drop table's rows and a few sample
// message texts.
#include <string>
#include <utility>
#include <vector>

#include "kit_editor_text.h"
#include "kit_strings.h"
#include "session/falling_drops.h"
#include "session/mission_records.h"

namespace datakit {

namespace {

// Each pair is a string number in section 235 and its text. The numbers are fixed places with gaps
// between them, so a new label needs its own number, not the next line. addFrontEndTexts fills 2,
// 93 to 97, 109 and 119 of the same section, so keep those out of this list.
const std::pair<int32_t, const char*> LABELS[] = {
    {0, "Mission events"},
    {6, "Done"},
    {7, "Raises flag"},
    {8, "New event"},
    {9, "Event"},
    {10, "Conditions"},
    {11, "Action"},
    {12, "Raise a flag"},
    {13, "Raise no flag"},
    {14, "Delete event"},
    {15, "OK"},
    {16, "Mission flags raised"},
    {17, "Remove"},
    {18, "Goods in store"},
    {19, "Goods a rival holds"},
    {26, "Credits given"},
    {27, "Structures allowed"},
    {28, "Goods trade"},
    {29, "Buy"},
    {30, "No buying"},
    {31, "Sell"},
    {32, "No selling"},
    {33, "Goods given"},
    {34, "Drops"},
    {35, "Marker number"},
    {48, "Credits carried over"},
    {49, "Goods carried over"},
    {50, "Goods carried over"},
    {52, "No limit"},
    {54, "Mission settings"},
    {58, "Cast"},
    {59, "Absent"},
    {60, "In the crew"},
    {61, "Joins later"},
    {62, "With a rival"},
    {63, "With rival two"},
    {64, "With rival three"},
    {65, "Visitor"},
    {66, "Grant"},
    {67, "Area to open"},
    {69, "First area"},
    {70, "Second area"},
    {71, "Third area"},
    {72, "Fourth area"},
    {73, "Repeats"},
    {74, "Every (days)"},
    {75, "None"},
    {76, "Some"},
    {77, "Many"},
    {78, "Few"},
    {79, "Several"},
    {80, "On"},
    {81, "Off"},
    {82, "Goods traded"},
    {83, "level"},
    {84, "Colonists"},
    {85, "Skill"},
    {86, "Mood (%)"},
    {87, "any level"},
    {89, "Yes"},
    {98, "Goods running low"},
    {101, "Later"},
    {102, "Landscape"},
    {103, "Rock"},
    {104, "Ice"},
    {105, "Desert"},
    {106, "Crew choice on"},
    {107, "Crew choice off"},
    {121, "Activity counter"},
    {122, "colonists trained in"},
    {123, "colonist trained in"},
    {124, "A few"},
    {125, "A swarm"},
};

// Indexed by condition type, so a name put in the middle shifts all the later ones to the wrong
// type. Entry 0 is a filler that the loop below skips. The array's size is fixed by
// CONDITION_TYPE_LAST: one name too many does not compile, but one too few compiles and leaves a
// null pointer at the end.
const char* const CONDITION_NAMES[CONDITION_TYPE_LAST + 1] = {
    "",
    "Always",
    "Goods in store",
    "Goods in store (2)",
    "Goods in store (3)",
    "Goods in store (4)",
    "Goods a rival holds",
    "Goods a rival holds (2)",
    "Goods a rival holds (3)",
    "Goods a rival holds (4)",
    "No bridge left",
    "No colonists left",
    "Mission flags",
    "Structures built",
    "Cast together",
    "Litter cleared",
    "Vegetation cleared",
    "Beacon found",
    "Goods traded",
    "Goods traded (2)",
    "Goods traded (3)",
    "Goods traded (4)",
    "Credits",
    "Trained colonists",
    "Crew mood",
    "Damage done",
    "Goods running low",
    "Tourists",
    "Colonist deaths",
    "Colonist counter",
    "Settlement rating",
    "Two of the cast",
    "Transporter full",
    "No host left",
    "Third player has no bridge",
    "No hive left",
    "No protoraptors left",
    "No oroxen left",
    "Silos armed",
    "Orox base hurt",
    "Power reserve",
    "Deadline",
    "Structure progress",
    "First of the cast gone",
    "Colonist word",
};

// Indexed by action type under the same rules as the condition names: entry 0 is skipped, the
// order is the meaning, and a missing name shows up only as a null at the end.
const char* const ACTION_NAMES[ACTION_TYPE_LAST + 1] = {
    "",
    "Nothing",
    "Mission won",
    "Mission lost",
    "Give credits",
    "Give goods",
    "Drops",
    "Trigger beacon",
    "Third player arrives",
    "Fourth player arrives",
    "Open an area",
    "Hydromorphus",
    "Lava beetles",
    "Creatures",
    "Prices",
    "Lupulus",
    "Message",
    "Rodent targets",
    "Meteors",
    "Late players",
    "Artefacts",
    "Hive",
    "Hand over",
    "Ignore clicks",
    "Back to the briefing",
    "Host to colonist",
    "Hosts to transporter",
    "Show the monolith",
    "Follow the hosts",
    "Player 0 attacks player 3",
    "Player 1 attacks player 3",
    "Option",
    "Spineweed",
    "Allow more structures",
    "Orox base flags",
    "Bed creatures",
    "Fixed needs",
    "Litter",
    "Condemn solar plants",
    "Charge for medicine",
    "Rodents",
    "Veronica",
    "Needs pass",
};

// The place in the list is the goods number, counted along the rows of seven: Crystals opens the
// second row and is 7. Entry 0 is a real word here and is written too. The size 35 is repeated in
// the loop that writes the names, so change both together.
const char* const GOODS_NAMES[35] = {
    "Nothing",     "Ore",          "Water",       "Food",         "Oxygen cells", "Fuel",        "Iridium",
    "Crystals",    "Metal",        "Plastics",    "Glass",        "Cement",       "Rubber",      "Fibre",
    "Chemicals",   "Seeds",        "Medicine",    "Spare parts",  "Textiles",     "Electronics", "Tools",
    "Furniture",   "Luxuries",     "Toys",        "Drinks",       "Books",        "Paint",       "Cables",
    "Pipes",       "Filters",      "Batteries",   "Lamps",        "Engines",      "Armour",      "Relics",
};

// Skill numbers start at 1, so Farming is 1 and Security, which opens the second row, is 7. The
// empty entry 0 only keeps the index equal to the number.
const char* const SKILL_NAMES[20] = {
    "",           "Farming",    "Engineering", "Medicine",     "Geology",   "Botany",   "Cooking",
    "Security",   "Piloting",   "Trading",     "Science",      "Mining",    "Building", "Hydroponics",
    "Robotics",   "Entertaining", "Teaching",  "Psychology",   "Chemistry", "Biology",
};

// The drop table's rows carry the section and string of their names: the
// unit names of their peep kinds (237) or fly types (236).
const char* const DROP_NAMES[DROP_ROWS] = {
    "Protoraptor", "Rodent",       "Wasp",         "Raider",            "Burnfly",   "Orox",
    "Acidwing",    "Sand crawler", "Hydromorphus", "Hydromorphus brood", "Gorilloid", "Marauder",
};

// The array takes its size from its entries and the loop reads that size, so a text added at the
// end gets the next number, 6, with no other change.
const char* const MESSAGE_TEXTS[] = {
    "",
    "Welcome to the colony. Keep the bridge running and the crew fed.",
    "A supply ship is on its way: clear the landing pad.",
    "Our scanners show creatures moving towards the base.",
    "Well done. The board is pleased with your progress.",
    "XXX",
};

}  // namespace

// Fills the editor's sections and also reads what others have put there. The building names in
// section 249, and any objective titles of their own in section 233, must be in place before the
// call: a building name added afterwards would not reach the availability table's section 241.
void addMissionEditorTexts(support::TextSections& sections) {
    constexpr int32_t LABEL_SECTION = 235;
    for (const auto& [n, text] : LABELS) putKitString(sections, LABEL_SECTION, n, text);
    // The condition titles are also what the objective list and the
    // objective bar show a player: where the objectives have words of their
    // own, the editor reads those.
    for (int32_t t = 1; t <= CONDITION_TYPE_LAST; ++t) putKitStringIfUnnamed(sections, 233, t, CONDITION_NAMES[t]);
    // Unlike the condition titles above, these are put without asking whether the string already
    // has words.
    for (int32_t t = 1; t <= ACTION_TYPE_LAST; ++t) putKitString(sections, 234, t, ACTION_NAMES[t]);
    for (int32_t k = 0; k < 35; ++k) putKitString(sections, 246, k, GOODS_NAMES[k]);
    for (int32_t k = 1; k < 20; ++k) putKitString(sections, 242, k, SKILL_NAMES[k]);
    // Row r of DROP_NAMES belongs to row r of DROP_TABLE, so the two must keep the same order. The
    // table's icon set and frame serve as section and string number, which is why no section is
    // written out here.
    for (int32_t r = 0; r < DROP_ROWS; ++r) putKitString(sections, DROP_TABLE[r].iconSet, DROP_TABLE[r].iconFrame, DROP_NAMES[r]);
    // Starts at 0, so the empty first text is put as well, unlike the empty first entries of the
    // type and skill names.
    for (size_t k = 0; k < std::size(MESSAGE_TEXTS); ++k) putKitString(sections, 228, static_cast<int32_t>(k), MESSAGE_TEXTS[k]);
    // Single strings that the editor needs from sections which are not filled as a whole here.
    putKitString(sections, 248, 57, "Hour");
    putKitString(sections, 49, 11, "Reserve A at start");
    putKitString(sections, 49, 12, "Reserve B at start");
    putKitString(sections, 49, 29, "Options");
    putKitString(sections, 240, 70, "Marker number");
    const char* const areas[] = {"First area", "Second area", "Third area", "Fourth area"};
    // Strings 74 to 77 of section 240, the same four words as labels 69 to 72 of section 235. A
    // change of wording has to be made in both places.
    for (int32_t k = 0; k < 4; ++k) putKitString(sections, 240, 74 + k, areas[k]);
    // The structure names of the availability table: the building names'
    // words where the kit has them.
    constexpr int32_t BUILDING_NAME_SECTION = 249;
    // The loop reads section 249 and writes section 241, so it never takes its own output for a
    // building name.
    const std::vector<std::string>& buildings = sections[BUILDING_NAME_SECTION];
    for (int32_t r = 0; r < AVAILABILITY_ROWS; ++r) {
        const int32_t type = AVAILABILITY_TABLE[r].structureType;
        // The type is checked against both ends of the list before it is used as an index, the
        // negative case first because the cast to size_t would turn it into a huge number. A type
        // outside the list gives an empty name.
        std::string name = type >= 0 && static_cast<size_t>(type) < buildings.size() ? buildings[static_cast<size_t>(type)] : "";
        // A type without a usable word still gets a readable name that tells it from other types:
        // type 40 with only 30 building names becomes "Structure type 40".
        if (name.empty() || isKitStandIn(name)) name = "Structure type " + std::to_string(type);
        // The string number is the structure type, not the row, so the table's rows can be
        // reordered without touching the names.
        putKitString(sections, 241, type, name);
    }
}

}  // namespace datakit
