/*
 * Holds the constant tables behind the planet screens, crew choice and sprite button hints, the
 * planet screens' shared words, and the test for whether a campaign mission is open.
 */
#include "screens/front_end_tables.h"

#include "session/mission_manager.h"

const char* const CAMPAIGN_NAMES[CAMPAIGN_NAME_COUNT] = {"demo", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                                         "",     "", "", "", "", "", "", "", "", "", "", "", "", "", ""};

// One entry is written out; the language sets the other 29 to zero.
const DemoPlanet DEMO_PLANETS[DEMO_PLANET_COUNT] = {{494, 124, 4}};

const MapPoint PLANET_POSITIONS[CAMPAIGN_PLANET_COUNT] = {
    {450, 76}, {313, 149}, {589, 150}, {236, 266}, {676, 262}, {717, 386}, {584, 444},
};

// Mission ranges do not follow planet order: entry 2 holds missions 16 and 17, entry 3 holds 11 to
// 15. Together the seven ranges cover 0 to 23 without overlap.
const CampaignPlanet CAMPAIGN_PLANETS[CAMPAIGN_PLANET_COUNT] = {
    {0, 8, -1, "planet_1.bik", "planet_1.bik"},
    {8, 3, 8, "planet_2.bik", "planet_eclipse_1.bik"},
    {16, 2, 16, "planet_3.bik", "planet_eclipse_2.bik"},
    {11, 5, 11, "planet_4.bik", "planet_eclipse_3.bik"},
    {18, 1, 18, "planet_5.bik", "planet_eclipse_4.bik"},
    {19, 2, 19, "planet_6.bik", "planet_eclipse_1.bik"},
    {21, 3, 21, "planet_7.bik", "planet_eclipse_2.bik"},
};

const PlanetRoute PLANET_ROUTES[PLANET_ROUTE_COUNT] = {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {4, 5}, {5, 6}};

const int32_t CREW_COSTS[CREW_MEMBERS] = {5, 4, 1, 1, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 2, 4, 2, 3, 4, 3};

const FrontEndHint FRONT_END_SPRITE_HINTS[FRONT_END_SPRITE_HINT_COUNT] = {
    {3, 11}, {25, 9}, {40, 13}, {99, 1}, {100, 3}, {110, 7}, {115, 5},
};

PlanetScreenWords gPlanetScreens;

bool isCampaignMissionOpen(int32_t n) {
    const CampaignRecord& campaign = gMissionManager.campaign;
    // The negative test must precede the cast, which would turn -1 into a huge unsigned number.
    if (n < 0 || static_cast<uint32_t>(n) >= campaign.missionCount || n >= CAMPAIGN_MISSIONS) return false;
    return campaign.missions[n].open != 0;
}
