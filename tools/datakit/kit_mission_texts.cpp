// The words of our own the briefing, the win and lose screens and the
// sample campaign's pages show.
#include <string>

#include "data_kit.h"
#include "kit_strings.h"

namespace datakit {

namespace {

struct MissionText {
    int32_t section;
    int32_t string;
    const char* english;
};

constexpr MissionText MISSION_TEXTS[] = {
    // The end screens' titles and the reasons a mission is lost (4 + reason).
    {28, 1, "Mission accomplished"},
    {28, 2, "Mission failed"},
    {28, 3, "The mission is over"},
    {28, 4, "The bridge was lost, and with it the settlement."},
    {28, 5, "No colonist is left to run the settlement."},
    {28, 6, "A colonist the mission could not do without was lost."},
    {28, 7, "The time allowed for the mission ran out."},
    {28, 8, "The mission's conditions can no longer be met."},
    // The win screen's count-up, the opening line, the difficulty.
    {49, 33, "Counting the settlement's worth"},
    {49, 34, "Credits and a quarter of the structures"},
    {49, 35, "Carried on to the next mission"},
    {49, 36, "The settlement is worth"},
    {49, 52, "Incoming orders from the holding company"},
    {49, 76, "Normal"},
    {49, 77, "Hard"},
    // The briefing's and the end screens' buttons.
    {235, 2, "Start"},
    {235, 6, "Leave"},
    {235, 24, "Replay"},
    {235, 53, "Next"},
    {235, 108, "Crew"},
    // The sample campaign's pages: mission 1 (section 133) shows string 7 on
    // every page and the boss's 8; missions 2 and 3 the boss's 1 and 2-5.
    {133, 7, "Base computer: The landing went well. Bring food into the warehouse and keep the credits coming."},
    {133, 8, "Holding company: We expect a profit before the first day is out. Do not disappoint us."},
    {134, 1, "Holding company: Your settlement is still here. So are our expectations."},
    {134, 2, "Mission two: the settlement grows."},
    {134, 3, "Base computer: Supplies will fall from orbit near the marker. Watch the radar."},
    {134, 4, "Objectives: meet every condition listed to finish the mission."},
    {134, 5, "Help: the help page tells what each structure does."},
    {135, 1, "Holding company: This is the last of the demonstration. Make it count."},
    {135, 2, "Mission three: the last test."},
    {135, 3, "Base computer: Expect visitors. Not all of them friendly."},
    {135, 4, "Objectives: meet every condition listed to finish the mission."},
    {135, 5, "Help: the help page tells what each structure does."},
};

// Biographies of the cast members the sample campaign's briefings show
// (section 158 + character; lines 2 and 3 are skipped, "X" ends them).
struct Biography {
    int32_t character;
    const char* first;
    const char* second;
    const char* third;
};
constexpr Biography BIOGRAPHIES[] = {
    {1, "Born on the transport, never seen a sky.", "Runs the bridge's systems by ear.", "Keeps a plant alive against the odds."},
    {2, "A miner's child from the inner belt.", "Trusts machines more than people.", "Fixes what others throw away."},
    {3, "Trained as a doctor, came for the quiet.", "Finds the quiet overrated.", "Counts every oxygen canister twice."},
    {4, "Former cargo pilot with a long memory.", "Knows every trade route by heart.", "Laughs loudest at the worst jokes."},
    {6, "Signed up for the adventure.", "Found the paperwork instead.", "Still hopes for the adventure."},
    {17, "Grew up in the domes of an older colony.", "Builds faster than anyone.", "Sleeps less than anyone."},
};

}  // namespace

void addMissionScreenTexts(support::TextSections& sections) {
    for (const MissionText& t : MISSION_TEXTS) putKitString(sections, t.section, t.string, t.english);
    constexpr int32_t BIOGRAPHY_SECTION = 158;
    for (const Biography& b : BIOGRAPHIES) {
        const int32_t section = BIOGRAPHY_SECTION + b.character;
        putKitString(sections, section, 0, b.first);
        putKitString(sections, section, 1, b.second);
        putKitString(sections, section, 4, b.third);
        putKitString(sections, section, 5, "X");
    }
}

}  // namespace datakit
