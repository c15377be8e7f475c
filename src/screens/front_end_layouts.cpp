#include "screens/front_end_layouts.h"

#include <array>

#include "screens/front_end.h"
#include "screens/front_end_screens.h"

namespace {

// The close button every front-end screen has in its lower left corner.
constexpr int32_t BACK_X = 12;
constexpr int32_t BACK_Y = 526;
constexpr int32_t BACK_ITEM = 32;

LayoutControl spriteButton(int32_t id, int32_t x, int32_t y, int32_t item, ControlHandler handler, ControlDraw draw) {
    LayoutControl c = drawnControl(KIND_BUTTON, x, y, 0, 0, id, handler, draw);
    c.code = CODE_PIXEL_HIT_TEST | item;
    c.style = STYLE_SPRITE;
    return c;
}

std::array<LayoutControl, 7> gMainScreen;
std::array<LayoutControl, 8> gPlayScreenArray;
std::array<LayoutControl, 4> gEditorChoice;
std::array<LayoutControl, 5> gNewMapSize;
std::array<LayoutControl, 2> gNewMapName;
// The eight mission rows, the close button and the invisible button over
// the whole work area that picks a planet; the rows come first, so that a
// click on a row does not also pick.
std::array<LayoutControl, 11> gDemoPlanet;
std::array<LayoutControl, 11> gCampaignMap;
// Continue, the 20 members to buy, the 20 places of the team, the points
// line drawn last.
std::array<LayoutControl, 43> gCrewChoiceArray;

// Planet screens' rows: (125, 384 + 24k), 240 x 24.
void fillMissionRows(LayoutControl* rows, ControlHandler handler, ControlDraw draw) {
    for (int32_t k = 0; k < 8; ++k) rows[k] = drawnControl(KIND_BUTTON, 125, 384 + 24 * k, 240, 24, 1000 + k, handler, draw);
}

void fillPlanetScreen(std::array<LayoutControl, 11>& a, ControlHandler handler, ControlDraw rowDraw) {
    fillMissionRows(a.data(), handler, rowDraw);
    a[8] = spriteButton(6, BACK_X, BACK_Y, BACK_ITEM, handler, drawFrontEndSpriteButton);
    a[9] = drawnControl(KIND_BUTTON, 0, 0, 800, 600, -1, handler, nullptr);
    a[10] = LayoutControl{};
}

void fillCrewChoice() {
    LayoutControl* a = gCrewChoiceArray.data();
    int32_t n = 0;
    a[n++] = drawnControl(KIND_BUTTON, 640, 550, 140, 27, 2, handleCrewChoiceButton, drawCrewPortrait);
    for (int32_t k = 0; k < 20; ++k) {
        a[n++] = drawnControl(KIND_BUTTON, 40 + 80 * (k % 5), 20 + 80 * (k / 5), 71, 68, -1000 - k,
                              handleCrewChoiceButton, drawCrewPortrait);
    }
    // The team's places: six on the lowest row, then two rows of seven.
    for (int32_t j = 0; j < 20; ++j) {
        int32_t row = j < 6 ? 0 : (j < 13 ? 1 : 2);
        int32_t column = j < 6 ? j : (j < 13 ? j - 6 : j - 13);
        a[n++] = drawnControl(KIND_BUTTON, 40 + 80 * column, 515 - 80 * row, 71, 68, -2000 - j,
                              handleCrewChoiceButton, drawCrewPortrait);
    }
    a[n++] = drawnControl(KIND_PER_PASS | CONTROL_LATE, 0, 0, 0, 0, 0, nullptr, drawCrewPoints);
    a[n] = LayoutControl{};
}

}  // namespace

LayoutControl* mainScreenControls() { return gMainScreen.data(); }
LayoutControl* playScreenControls() { return gPlayScreenArray.data(); }
LayoutControl* editorChoiceControls() { return gEditorChoice.data(); }
LayoutControl* newMapSizeControls() { return gNewMapSize.data(); }
LayoutControl* newMapNameControls() { return gNewMapName.data(); }
LayoutControl* demoPlanetControls() { return gDemoPlanet.data(); }
LayoutControl* campaignMapControls() { return gCampaignMap.data(); }
LayoutControl* crewChoiceControls() { return gCrewChoiceArray.data(); }

void fillFrontEndControls() {
    // Button 0 comes last: its draw shows the hint the others set.
    auto main = [](int32_t id, int32_t x, int32_t y, int32_t item) {
        return spriteButton(id, x, y, item, handleMainScreenButton, drawMainScreenHint);
    };
    gMainScreen = {main(111, 155, 456, 33), main(90, 299, 483, 34), main(116, 420, 483, 35),
                   main(6, BACK_X, BACK_Y, BACK_ITEM), main(54, 536, 483, 36), main(0, 714, 552, 37),
                   LayoutControl{}};
    auto play = [](int32_t id, int32_t x, int32_t y, int32_t item) {
        return spriteButton(id, x, y, item, handlePlayScreenButton, drawFrontEndSpriteButton);
    };
    gPlayScreenArray = {play(99, 71, 18, 44),   play(100, 94, 156, 38), play(115, 94, 248, 39),
                        play(110, 94, 340, 40), play(25, 94, 432, 41),  play(6, BACK_X, BACK_Y, BACK_ITEM),
                        LayoutControl{},        LayoutControl{}};
    auto editors = [](int32_t id, int32_t x, int32_t y, int32_t item) {
        return spriteButton(id, x, y, item, handleEditorChoiceButton, drawFrontEndSpriteButton);
    };
    gEditorChoice = {editors(3, 180, 208, 42), editors(40, 180, 310, 43), editors(6, BACK_X, BACK_Y, BACK_ITEM),
                     LayoutControl{}};
    auto size = [](int32_t k) {
        return drawnControl(KIND_BUTTON, 302, 150 + 40 * k, 196, 27, 93 + k, handleNewMapSize, drawFrontEndTextButton);
    };
    gNewMapSize = {size(0), size(1), size(2), size(3), LayoutControl{}};
    gNewMapName = {spriteButton(111, 724, 550, 26, handleNewMapName, drawNewMapNameButton), LayoutControl{}};
    fillPlanetScreen(gDemoPlanet, handleDemoPlanetClick, drawDemoMissionRow);
    fillPlanetScreen(gCampaignMap, handleCampaignPlanetClick, drawPlanetMissionRow);
    fillCrewChoice();
}
