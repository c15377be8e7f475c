/*
 * Fills the sections of a text table that the caller owns with fixed English strings, and supplies
 * the source of one help page. Constant tables hold the words, and a string's place is a section
 * number plus a number within that section. Some tables spell both numbers out, while the lists of
 * trainings and jobs take theirs from the position in the array. The texts are put by two separate
 * calls because the build menu titles share a section with names put from elsewhere, and the later
 * put has to be theirs. The help page needs neither call and touches no shared state.
 */
#include "kit_interface_text.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "kit_strings.h"

namespace datakit {

namespace {

// Names (249) and descriptions (230) of the build menus' types.
struct TypeText {
    // Serves as the string number in both sections, so a name and its description stay paired by
    // this one value.
    int32_t type;
    const char* name;
    const char* description;
};

// The rows follow no numeric order and need none, since each carries its own number; moving a row
// changes nothing. A type must not appear twice, as both rows would then claim the same two
// strings.
constexpr TypeText TYPES[] = {
    {97, "Light", "Lights the ground around it after dark."},
    {123, "Small bio dome", "A dome of air for a few structures."},
    {124, "Medium bio dome", "A larger dome of air."},
    {125, "Large bio dome", "The largest dome of air."},
    {93, "Corridor", "Joins two domes so that colonists can walk between them."},
    {98, "Airlock", "Lets colonists out of a dome and back in."},
    {6, "Solar power plant", "Power from the sun, only by day."},
    {5, "Lava power plant", "Power from a lava vent."},
    {7, "Iridium power plant", "Power from iridium ore."},
    {4, "Oxygen plant", "Makes the air the domes need."},
    {11, "Warehouse", "Stores goods."},
    {40, "Repair facility", "Sends craft to mend damaged structures."},
    {13, "Bike post", "Bikes that colonists ride across the ground."},
    {126, "Cleaning post", "Keeps the domes clean."},
    {146, "Maintenance post", "Keeps the machines in order."},
    {52, "Medical bay", "Heals sick and hurt colonists."},
    {53, "Counselling pod", "Calms stressed colonists."},
    {59, "Detention pod", "Holds colonists who break the rules."},
    {55, "Meditation area", "A quiet place to rest the mind."},
    {148, "Relaxation pod", "A place to unwind."},
    {50, "Library", "Colonists read and learn here."},
    {51, "Training pod", "Trains colonists in new skills."},
    {119, "Cryo unit", "Keeps colonists asleep until they are needed."},
    {2, "Nutrient extractor", "Draws food from the soil."},
    {118, "Weeder post", "Weeders clear the plants from an area."},
    {18, "Gas rig", "Extracts gas."},
    {104, "Chicken farm", "Raises chickens for the kitchens."},
    {15, "Silicon extractor", "Mines silicon."},
    {16, "Iron mining plant", "Mines iron."},
    {17, "Titanium mining plant", "Mines titanium."},
    {27, "Scavenger bunker", "Robots that bring in what they find."},
    {30, "Pharmaceutical extractor", "Makes medicines from plants."},
    {33, "Industrial robotics plant", "Builds working robots."},
    {34, "Military robotics plant", "Builds fighting robots."},
    {26, "Electronics fab", "Makes electronics from silicon."},
    {32, "Cybernetics factory", "Makes cybernetic parts."},
    {31, "Bio lab", "Studies and seeds alien plants."},
    {28, "Alien storage facility", "Stores alien goods."},
    {44, "Mess hall", "Colonists eat here."},
    {46, "Restaurant", "Better food at a price."},
    {47, "Pub", "Drinks and company."},
    {48, "Brasserie", "Fine food and drink."},
    {83, "Auto laser", "Shoots at enemies in range."},
    {84, "Hi-power laser", "A stronger laser."},
    {81, "Force field", "Blocks the way between two posts."},
    {82, "High-power force field", "A stronger force field."},
    {76, "Dog bot post", "Trains dog bots."},
    {75, "Soldier post", "Trains soldiers."},
    {77, "Commando bunker", "Trains commandos."},
    {79, "Sentinel nest", "Launches sentinels."},
    {116, "Sentinel patrol marker", "Where the sentinels patrol."},
    {78, "Hover mine attractor", "Draws the hover mines."},
    {86, "Cluster bomb", "Scatters bomblets over an area."},
    {87, "Missile silo", "Fires missiles at a distant target."},
    {120, "Radar", "Warns of what comes."},
    {80, "Defence shield", "Shields the structures around it."},
    {60, "Sauna", "Colonists relax in the heat."},
    {61, "Jacuzzi", "Bubbles and rest."},
    {63, "Gym stair climber", "Exercise."},
    {105, "Gym rower", "More exercise."},
    {145, "Gym running machine", "Running without going anywhere."},
    {64, "Zero-g playroom", "Fun without weight."},
    {65, "Virtuality chair", "Other worlds without leaving the dome."},
    {62, "Disco", "Music and dancing."},
    {66, "Casino", "Games of chance."},
    {54, "Observatory", "The stars up close."},
    {147, "Piano", "Music for everyone."},
    {149, "Combat trainer", "Practice fights."},
    {151, "Shop", "Colonists buy what they like."},
    {117, "Tourist port", "Where the tourists land."},
    {67, "Hotel", "Rooms for tourists."},
    {68, "Better hotel", "Better rooms for tourists."},
    {69, "Luxury hotel", "The best rooms for tourists."},
    {74, "Zoo", "Alien animals on show."},
    {72, "Gardens", "Plants to walk among."},
    {70, "Viewing deck", "A view of the moon."},
    {73, "Golf tee", "Where a round of golf starts."},
    {115, "Golf hole", "Where it ends."},
    {150, "Statue", "Something to look at."},
    {42, "Bed", "A colonist sleeps here."},
    {43, "Corridor kit", "Corridor pieces in layouts of your choice."},
    {127, "Cash machine", "Colonists draw their wages."},
    {128, "Shower block", "Colonists wash here."},
    {129, "Plants", "Plants for the domes."},
};

// Each row is a section, a string number in it and the text, so rows of different sections can
// stand together. The row for section 244, string 10 belongs to the range of the job names, and
// the loop over JOBS leaves that number free for it.
constexpr KitText TEXTS[] = {
    {49, 8, "Bridge report"},
    {49, 9, "Objectives"},
    {49, 10, "Mission briefing"},
    {49, 23, "Training"},
    {49, 24, "Relationships"},
    {49, 25, "Centre the view"},
    {49, 44, "Job: "},
    {49, 45, "None"},
    {49, 46, "Next job: "},
    {49, 47, "Previous job: "},
    {49, 48, "Close"},
    {49, 51, "Statues"},
    {248, 43, "Training"},
    {248, 52, "Relationships"},
    {248, 64, "Mood"},
    {248, 82, "Friends"},
    {248, 83, "Enemies"},
    {248, 85, "Close"},
    {248, 101, "Style"},
    {248, 102, "Colour"},
    {248, 103, "Build"},
    {19, 0, "Money"},
    {19, 1, "Energy"},
    {19, 2, "Hygiene"},
    {19, 3, "Fun"},
    {19, 4, "Calm"},
    {19, 5, "Health"},
    {19, 6, "Food"},
    {244, 10, "Resting"},
    {247, 26, "Novice"},
    {247, 27, "Trained"},
    {247, 28, "Skilled"},
    {247, 29, "Expert"},
    {247, 30, "Master"},
    {247, 31, "Point at a training to see its level"},
    {238, 9, "Dog bot"},
    {238, 10, "Soldier"},
    {238, 11, "Commando"},
    {239, 12, "Choose a target"},
    {239, 13, "Clear the target"},
    {239, 14, "Choose the weeding area"},
    {239, 15, "Choose the harvest area"},
};

// The build menus' titles (241). The mission editor's availability table
// names its rows by strings of the same section, some of them these.
constexpr KitText TITLES[] = {
    {241, 1, "Engineering"},
    {241, 12, "Food"},
    {241, 19, "Recreation"},
    {241, 29, "Human resources"},
    {241, 36, "Industry"},
    {241, 50, "Military"},
    {241, 64, "Tourism"},
    {241, 99, "Plants"},
    {241, 117, "Furniture"},
};

// Training names (242, 1-19) and job names (244, 1-25).
constexpr const char* TRAININGS[] = {"Engineering", "Mining",  "Farming",  "Medicine", "Cooking", "Science", "Combat",
                                     "Piloting",    "Robotics", "Botany",  "Chemistry", "Music",  "Sports",  "Hosting",
                                     "Security",    "Cleaning", "Repair",  "Trading",  "Leadership"};
// Position decides the number: the entry at index n is string n + 1, so "Engineer" is 1 and
// "Repairer", at index 24, is 25. Adding or removing an entry anywhere but at the end renumbers
// all that follow. "Botanist", at index 9, holds the place of string 10; without it "Chemist"
// would slip from 11 to 10.
constexpr const char* JOBS[] = {"Engineer", "Miner",     "Farmer",   "Doctor",  "Cook",      "Scientist", "Soldier",
                                "Pilot",    "Roboticist", "Botanist", "Chemist", "Resting",   "Musician",  "Trainer",
                                "Host",     "Guard",     "Cleaner",  "Mechanic", "Trader",   "Leader",    "Weeder",
                                "Barman",   "Waiter",    "Porter",   "Repairer"};

}  // namespace

// Adds to the sections it is given and writes nothing in section 241, which is left to
// addBuildMenuTitles.
void addInterfaceTexts(support::TextSections& sections) {
    for (const TypeText& t : TYPES) {
        // One row gives two strings under the same number: {97, "Light", ...} puts "Light" at 97
        // in section 249 and its sentence at 97 in section 230.
        putKitString(sections, 249, t.type, t.name);
        putKitString(sections, 230, t.type, t.description);
    }
    // The 1 is the number of the first name, so the 19 entries fill 1 to 19 and their order in the
    // array matters.
    putKitNames(sections, 242, 1, TRAININGS);
    for (int32_t n = 0; n < static_cast<int32_t>(std::size(JOBS)); ++n) {
        // String 10 comes from TEXTS as "Resting", so it is passed over here. The test is on the
        // string number, not the index: it skips n = 9, and n = 10 still puts "Chemist" at 11.
        if (n + 1 != 10) putKitString(sections, 244, n + 1, JOBS[n]);
    }
    putKitTexts(sections, TEXTS);
}

// Kept apart from addInterfaceTexts so that the caller can choose the moment: where both name the
// same string of section 241, the one put last stays.
void addBuildMenuTitles(support::TextSections& sections) {
    putKitTexts(sections, TITLES);
}

// Builds the page's markup piece by piece and returns it as a list of one page, named clock.hlp.
std::vector<support::HelpPageSource> interfaceHelpPages() {
    // Ends each block of text below, the last one included, so a new block should append it too.
    const std::string paragraph = "\r\n<newparagraph>\r\n";
    // Closing tags in this markup take a backslash, doubled here for C++: the page itself reads
    // <\centre>. The body tag opened here stays open until the return statement.
    std::string text = "<body><centre><font 15>The clock<\\centre>" + paragraph;
    text += "<font 17>The clock shows the day and the hour. Click it to see the mission's objectives." + paragraph;
    text += "<font 17>Pause, normal and fast at the top of the screen hold or hasten the game when you play alone." +
            paragraph;
    // The body is closed here, so further paragraphs have to be added to the text before this
    // line.
    return {{"clock.hlp", text + "<\\body>"}};
}

}  // namespace datakit
