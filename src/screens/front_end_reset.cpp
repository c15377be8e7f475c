/*
 * Returns the front-end screens' shared words to their start values, through each structure's own
 * reset and one direct assignment.
 */
#include "screens/front_end.h"
#include "screens/front_end_flags.h"
#include "screens/front_end_screens.h"
#include "screens/front_end_tables.h"

void resetFrontEndScreens() {
    gFrontEnd.reset();
    gLogoSequence.reset();
    gMainScreenSchedule.reset();
    gCredits.reset();
    gPlayScreen.reset();
    gPlanetScreens.reset();
    gCrewChoice.reset();
    gFrontEndVideoFlag = 0;
}
