// The kit's words of the bridge, the structure and objectives dialogs and
// the training dialogs, and the help pages of the sample base's structures
// and of the three missions.
#include <string>

#include "data_kit.h"
#include "kit_strings.h"

namespace datakit {

namespace {

// One row of the fixed text table: a text and the two numbers that place it. The rows are plain
// constants, so a new text needs only a new row, and addBridgeTexts passes the three fields on in
// this order.
struct KitString {
    // Half of the key: a string number means nothing without its section. Number 2, for example,
    // is "Grant" in section 49 but "Start survey" in section 239.
    int32_t section;
    // Numbers need not run on without gaps: section 51 goes from 5 to 7 and from 10 to 12.
    int32_t string;
    // Points at a string literal, which lives as long as the program, so nothing has to free it.
    const char* text;
};

// Each pair of section and string occurs once here, and section 246 is absent because the goods
// names fill it. Rows are found by their numbers, not their place, so their order is free. Equal
// words may stand under two keys, as "Trade" does at 248/45 and 248/70; both rows are needed. Some
// texts are only parts of a sentence, such as "This is the home of", and carry no space at either
// end.
constexpr KitString BRIDGE_STRINGS[] = {
    {49, 2, "Grant"}, {49, 3, "Wages"}, {49, 4, "Other"}, {49, 5, "Income"}, {49, 6, "Expense"},
    {49, 7, "Building"}, {49, 28, "Nothing to sell"}, {49, 48, "Close"},
    {49, 49, "Pick a colonist to work here"}, {49, 50, "Click a face to send that colonist"},
    {49, 53, "Help on this structure"}, {49, 54, "Move this structure"}, {49, 55, "Show the next hint"},
    {49, 56, "Help on this mission"}, {49, 57, "Hints for this mission"},
    {51, 2, "Build a nutrient extractor first: colonists need food."},
    {51, 3, "Oxygen plants keep the domes breathable."},
    {51, 4, "Put beds under a dome so colonists can rest."},
    {51, 5, "Sell surplus goods on the bridge's trade page."},
    {51, 7, "Power plants fill the power reserve."},
    {51, 8, "Train colonists to make them work faster."},
    {51, 9, "Keep the wage high enough to keep spirits up."},
    {51, 10, "A warehouse stores what the import bay brings."},
    {51, 12, "Watch both reserves on the bridge."},
    {51, 13, "Repair damaged structures before they fail."},
    {51, 14, "Tourists pay well for a rated settlement."},
    {51, 15, "Run a survey to learn what the ground holds."},
    {51, 16, "Guards keep creatures away from the domes."},
    {51, 17, "Finish every objective to win the mission."},
    {239, 1, "OK"}, {239, 2, "Start survey"}, {239, 4, "Buy"}, {239, 5, "Sell"}, {239, 28, "Graphs"},
    {239, 29, "Courses"},
    {242, 1, "Mining"}, {242, 2, "Farming"}, {242, 3, "Engineering"}, {242, 4, "Electronics"},
    {242, 5, "Medicine"}, {242, 6, "Chemistry"}, {242, 7, "Robotics"}, {242, 8, "Cooking"},
    {242, 9, "Hospitality"}, {242, 10, "Security"}, {242, 11, "Science"}, {242, 12, "Counselling"},
    {242, 13, "Fitness"}, {242, 14, "Leisure"}, {242, 15, "Maintenance"}, {242, 16, "Piloting"},
    {242, 17, "Power"}, {242, 18, "Air"}, {242, 19, "Command"},
    {247, 11, "Training"}, {247, 17, "Wage"},
    {248, 45, "Trade"}, {248, 46, "cr"}, {248, 47, "Finances"}, {248, 48, "Colonists"}, {248, 49, "Base condition"},
    {248, 50, "Production"}, {248, 51, "Objectives"}, {248, 69, "Tourism rating"},
    {248, 70, "Trade"}, {248, 72, "Overall"}, {248, 73, "Comfort"}, {248, 74, "Service"}, {248, 75, "Safety"},
    {248, 76, "Attractions"}, {248, 77, "Tourists"}, {248, 78, "Hotel beds"}, {248, 79, "Rating"},
    {248, 80, "Standing"}, {248, 84, "Train"}, {248, 85, "Cancel"}, {248, 87, "Continue course"},
    {248, 88, "Choose another course"}, {248, 89, "is taking the course in"}, {248, 95, "Nobody lives here"},
    {248, 96, "This is the home of"}, {248, 97, "Go home"}, {248, 98, "Live here"}, {248, 112, "Reports"},
    {248, 113, "Archive"}, {248, 120, "Nothing produced yet"}, {248, 123, "units"}, {248, 124, "unit"},
    {248, 125, "The warehouse slot is empty"}, {248, 127, "Cleanliness"}, {248, 128, "Overgrowth"},
    {248, 129, "Damage"}, {248, 130, "Upkeep"}, {248, 131, "Training"}, {248, 132, "Average mood"},
    {248, 133, "Survey running"}, {248, 134, "Survey finished"}, {248, 135, "The surveyors are at work"},
    {248, 136, "Finished"}, {248, 139, "Nothing found"},
    {248, 140, "No training places are left in this mission"}, {248, 141, "places left"},
    {248, 142, "place left"},
    {29, 1, "Nothing to show here yet"}, {235, 113, "Tourism"},
};

// The position is the string number: "Nothing" is 0, "Ore" 1 and "Relics" 34. Inserting or sorting
// names would therefore rename the goods after that point. With fewer than 35 names the rest would
// be null pointers.
constexpr const char* GOODS_NAMES[35] = {
    "Nothing",   "Ore",        "Rock",       "Food",        "Metal",     "Silicon",  "Electronics",
    "Medicine",  "Robot kit",  "Droid kit",  "Crystal",    "Titanium",  "Iron",     "Gas",
    "Bio matter", "Spice",     "Scrap",      "Chemicals",  "Cloth",     "Luxuries", "Water",
    "Ice",       "Artefact",   "Seeds",      "Fuel",       "Parts",     "Tools",    "Glass",
    "Plastic",   "Paper",      "Wine",       "Spares",     "Samples",   "Fossils",  "Relics",
};

// Builds a whole help page from a heading and one paragraph of text. Both go in unescaped, so an
// angle bracket in them would mix with the page's markup, and neither may be null.
std::string page(const char* title, const char* body) {
    const std::string paragraph = "\r\n<newparagraph>\r\n";
    // The closing marks use a backslash, which has to be doubled in the source: a single one
    // before "body" would become a backspace character. Starting from a std::string makes each
    // plus join text, since two bare literals cannot be added.
    return std::string("<body><centre><font 15>") + title + "<\\centre>" + paragraph + "<font 17>" + body +
           paragraph + "<\\body>";
}

}  // namespace

// Adds to the caller's sections in two passes, first the table with its explicit keys, then the
// goods names keyed by position.
void addBridgeTexts(support::TextSections& sections) {
    for (const KitString& s : BRIDGE_STRINGS) putKitString(sections, s.section, s.string, s.text);
    // The bound repeats the size of GOODS_NAMES, so both must change together: a larger bound
    // would read past the array, a smaller one would drop the last names.
    for (int32_t k = 0; k < 35; ++k) putKitString(sections, 246, k, GOODS_NAMES[k]);
}

// Builds a fresh list on each call and shares nothing with addBridgeTexts, so the two can be
// called in either order.
std::vector<support::HelpPageSource> bridgeHelpPages() {
    // Each entry pairs a file name with its finished page. The names are written out in full
    // because their numbers vary in width, as in bld02 and bld123, and the mission pages carry
    // none of the bld prefix.
    return {
        {"bld02_base_nutrient_extractor.hlp", page("Nutrient extractor", "Grows the food the colonists eat.")},
        {"bld04_oxygen_plant.hlp", page("Oxygen plant", "Fills the air reserve that the domes breathe.")},
        {"bld05_powerplant_lava.hlp", page("Lava power plant", "Turns the heat of a lava vent into power.")},
        {"bld06_powerplant_solar.hlp", page("Solar power plant", "Power from the sun, by day only.")},
        {"bld07_powerplant_iridium.hlp", page("Iridium power plant", "Steady power from iridium.")},
        {"bld09_shuttle_pad.hlp", page("Shuttle pad", "Where new colonists and tourists land.")},
        {"bld11_warehouse.hlp", page("Warehouse", "Four slots of goods, ten units each.")},
        {"bld35_bridge.hlp", page("Bridge", "The settlement's management screen and its stations.")},
        {"bld42_bed.hlp", page("Bed", "A colonist sleeps and rests here.")},
        {"bld44_mess_hall.hlp", page("Mess hall", "Colonists eat here when they are hungry.")},
        {"bld93_corridor.hlp", page("Corridor", "Joins the domes so colonists can walk between them.")},
        {"bld123_small_bio_dome.hlp", page("Small bio dome", "Holds the air for the structures inside.")},
        {"demo1.hlp", page("Mission one", "Build up a small settlement and keep it fed.")},
        {"demo2.hlp", page("Mission two", "Grow the settlement and train its colonists.")},
        {"demo3.hlp", page("Mission three", "Open the settlement to tourists and defend it.")},
    };
}

}  // namespace datakit
