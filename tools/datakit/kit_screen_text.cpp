#include "kit_screen_text.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "kit_strings.h"

namespace datakit {

namespace {

constexpr int32_t GOODS_SECTION = 246;
constexpr int32_t TRAINING_SECTION = 242;
constexpr int32_t CLOSING_SECTION = 29;

// The goods kinds 0-34, by the number the structures and missions use.
// Which structure makes which is in their own tables: food (3) from the
// nutrient extractor, silicon, iron, titanium and gas (4-7) from the
// extractors, mines and the gas rig, iridium (8) for the iridium plant,
// alien finds (9), electronics (19) from the fab.
constexpr const char* GOODS_NAMES[] = {
    "Nothing",      "Ice",          "Seeds",        "Food",         "Silicon",      "Iron",
    "Titanium",     "Gas",          "Iridium",      "Alien finds",  "Medicine",     "Cloth",
    "Furniture",    "Tools",        "Spare parts",  "Fertiliser",   "Plastics",     "Glass",
    "Steel",        "Electronics",  "Fuel cells",   "Chemicals",    "Rations",      "Drinks",
    "Luxuries",     "Souvenirs",    "Books",        "Toys",         "Machinery",    "Building kits",
    "Solar panels", "Batteries",    "Fibre optics", "Samples",      "Ore",
};
static_assert(std::size(GOODS_NAMES) == 35);

// The training courses, string (training code - 137); string 0 is the
// colonist with no training.
constexpr const char* TRAINING_NAMES[] = {
    "No training", "Mining",      "Farming",       "Medicine",   "Research",     "Security",
    "Gas drilling", "Hospitality", "Engineering",  "Electronics", "Piloting",    "Science",
    "Leisure",     "Trading",     "Construction",  "Defence",    "Counselling",  "Botany",
    "Robotics",    "Catering",    "Management",
};

// The closing sequence's text lines 0-44: the pages show lines 10-12 under
// the characters, 35-37 under the aliens and 38-40 under the robots and
// the building; the rest are its spare lines.
constexpr const char* CLOSING_LINES[] = {
    "Nembrel",
    "Thank you for playing",
    "A settlement on the edge of the known worlds",
    "Build the domes, the corridors and the power plants.",
    "Find work for every colonist and a bed for every night.",
    "Keep the air flowing and the food coming.",
    "Trade what you make for what you lack.",
    "Train your people and they will do more for you.",
    "Friends work well together; rivals do not.",
    "Meet the people of the settlement",
    "A colonist with a trade of her own",
    "The twins: two minds, one plan",
    "A colonist a long way from home",
    "Every colonist has a mood, a job and a home.",
    "Happy colonists work harder.",
    "Tourists pay well and complain loudly.",
    "Robots do the work nobody wants.",
    "Flyers carry goods from one structure to another.",
    "The planet is not empty.",
    "Some of what lives here is friendly.",
    "Some of it is not.",
    "Defend the settlement and it will grow.",
    "Win a planet and the next one waits.",
    "Each mission brings new structures.",
    "Each planet brings new dangers.",
    "Make maps of your own with the map editor.",
    "Write missions of your own with the mission editor.",
    "Put them together into a campaign.",
    "Play with a friend over the network.",
    "Save the game whenever you wish.",
    "Load it and play on.",
    "The tutorial shows the first steps.",
    "The advisors tell you what goes wrong.",
    "The bridge shows how the settlement is doing.",
    "Things that live on the planet",
    "The acidwing",
    "The orox",
    "The fribulan",
    "The quadbot",
    "The commando",
    "The counselling room",
    "There is much more to see.",
    "The whole game waits for you.",
    "Click to go on",
    "The end",
};
static_assert(std::size(CLOSING_LINES) == 45);

// The hover boxes of plants, minerals and ground items: a title at string
// n of the tips' section and its text at n + 1, by the kind's tip number.
struct Tip {
    int32_t n;
    const char* title;
    const char* body;
};
constexpr int32_t TIPS_SECTION = 232;
constexpr Tip TIPS[] = {
    {1, "Hydromorphus", "A tall water plant. It spreads its seeds far around it."},
    {3, "Silicon", "A deposit of silicon for the silicon extractor."},
    {5, "Stones", "Loose stones lying on the ground."},
    {7, "Metaflaxus", "A fast weed. Clear it before it covers the ground."},
    {9, "Protoraptor pod", "Something grows inside it. Better not wait to see what."},
    {11, "Spineweed", "A thorny weed that creeps out from where it grew."},
    {13, "Xeroxian inkjet", "It squirts its seeds a few tiles away."},
    {15, "Poisonous veronica", "A pretty flower that makes colonists ill."},
    {17, "Iridium crystals", "Iridium to fuel the iridium power plant."},
    {19, "Iron", "A deposit of iron ore for the iron mine."},
    {21, "Titanium", "A deposit of titanium ore for the titanium mine."},
    {23, "Bamboo", "Grows quickly into a thicket."},
    {25, "Stripper pod", "A weed whose pods strip the ground bare."},
    {27, "Lupulus", "A climbing weed that throws its seeds on the wind."},
    {29, "Debris", "Scraps left lying on the ground."},
    {31, "Boulder", "A great rock. Nothing can be built where it lies."},
    {35, "Moon grass", "Soft grass that grows in the low light."},
    {37, "Moon flowers", "Flowers that open at night."},
    {39, "Photocyn", "A plant that glows in the dark."},
    {41, "Pyrocyn", "A weed that burns whatever touches it."},
};

constexpr KitText SCREEN_TEXTS[] = {
    // The training page's close button, and any menu button of label 0.
    {74, 0, "Close"},
    // The help windows' close button.
    {75, 2, "Close"},
    // The editors' names of "no condition" and "no action".
    {233, 0, "No condition"},
    {234, 0, "No action"},
    // The mission settings' switch of the flag only the editor reads.
    {235, 55, "Editor flag"},
    // The lodging dialog's close button.
    {248, 23, "Close"},
    // The transporter's name.
    {249, 143, "Transporter"},
};

}  // namespace

void addScreenTexts(support::TextSections& sections) {
    putKitNames(sections, GOODS_SECTION, 0, GOODS_NAMES, KitPut::OnlyStandIns);
    putKitNames(sections, TRAINING_SECTION, 0, TRAINING_NAMES, KitPut::OnlyStandIns);
    putKitNames(sections, CLOSING_SECTION, 0, CLOSING_LINES, KitPut::OnlyStandIns);
    for (const Tip& t : TIPS) {
        putKitStringIfUnnamed(sections, TIPS_SECTION, t.n, t.title);
        putKitStringIfUnnamed(sections, TIPS_SECTION, t.n + 1, t.body);
    }
    putKitTexts(sections, SCREEN_TEXTS, KitPut::OnlyStandIns);
}

}  // namespace datakit
