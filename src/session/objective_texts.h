/*
 * Pairs numbered strings of the text table with their English wording as one compile-time array,
 * without drawing or looking anything up itself. Each row is keyed by section and string together,
 * because string numbers repeat between sections: 36 is "Hold out" in section 235 but "No
 * protoraptors are left" in section 233. The objective list fetches its words by the same numbers,
 * so a renumbered row has to be renumbered there too.
 */
#pragma once
// The words of the objective bar's tooltips and the objective list, by
// section and string of the text table; the data kit writes their English.
// The cast names of section 231 are the characters' own (castName).
#include <cstdint>

// One row of the table. The defaults leave a row with no text, so a reader of a default-made row
// has to allow for a null pointer.
struct ObjectiveText {
    int32_t section = 0;
    int32_t string = 0;
    const char* english = nullptr;
};

// No row below belongs to this section. The objective list reads it by cast number, counting from
// 1.
constexpr int32_t CAST_NAME_SECTION = 231;

// Some rows are fragments set behind numbers: for five colonists with a third value of 3 the list
// prints "5 x 2 level", and with a third value of 1 "5 x trained".
constexpr ObjectiveText OBJECTIVE_TEXTS[] = {
    // The bar's tooltips.
    {49, 13, "Point at an objective to see how far it has come"},
    {49, 14, "Time left"},
    {49, 15, "Hold out for"},
    {49, 16, "Objective"},
    {49, 17, "Clear away the litter"},
    {49, 18, "Clear away the weeds"},
    {49, 19, "Objective met"},
    {49, 20, "Objective no longer met"},
    {248, 56, "Day"},
    {248, 57, "Hour"},
    {248, 137, "hours"},
    {248, 138, "days"},
    // The list.
    {235, 36, "Hold out"},
    {235, 37, "Time left before the end"},
    {235, 83, "level"},
    {235, 87, "trained"},
    {235, 126, "Mission objectives"},
    // The condition titles, by condition type.
    {233, 1, "Always"},
    {233, 2, "Goods in store"},
    {233, 3, "Goods in store"},
    {233, 4, "Goods in store"},
    {233, 5, "Goods in store"},
    {233, 6, "A rival holds goods"},
    {233, 7, "A rival holds goods"},
    {233, 8, "A rival holds goods"},
    {233, 9, "A rival holds goods"},
    {233, 10, "The bridge is lost"},
    {233, 11, "No colonists are left"},
    {233, 12, "Earlier events"},
    {233, 13, "Structures working"},
    {233, 14, "Bring these characters together"},
    {233, 15, "Clear away the litter"},
    {233, 16, "Clear away the weeds"},
    {233, 17, "Find the beacon"},
    {233, 18, "Goods traded"},
    {233, 19, "Goods traded"},
    {233, 20, "Goods traded"},
    {233, 21, "Goods traded"},
    {233, 22, "Credits"},
    {233, 23, "Trained colonists"},
    {233, 24, "Colonists' mood"},
    {233, 25, "Damage suffered"},
    {233, 26, "Keep the stock below"},
    {233, 27, "Tourists"},
    {233, 28, "Colonists lost"},
    {233, 29, "Colonists at once"},
    {233, 30, "Settlement rating"},
    {233, 31, "A couple"},
    {233, 32, "Fill the transporter"},
    {233, 33, "No host is left"},
    {233, 34, "The neighbour's bridge is gone"},
    {233, 35, "The hive is destroyed"},
    {233, 36, "No protoraptors are left"},
    {233, 37, "No oroxen are left"},
    {233, 38, "Armed missile silos"},
    {233, 39, "The orox base is hit"},
    {233, 40, "Power in reserve"},
    {233, 41, "Hold out until the end"},
    {233, 42, "Crack the code console"},
    {233, 43, "The first colonist has gone"},
    {233, 44, "A colonist's task is done"},
};
