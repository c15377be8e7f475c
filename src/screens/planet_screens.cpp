// The two planet screens between the play screen and a campaign mission:
// the demo planet screen (state 118) that lists the demo campaign's
// missions, and the campaign planet map (state 115) whose seven planets
// each hold a group of the campaign's missions.
#include <cstdio>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/input.h"
#include "audio/video_player.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/front_end_screens.h"
#include "screens/front_end_tables.h"
#include "session/mission_manager.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"

namespace {

constexpr int32_t PANEL_CHANNEL = 7;
constexpr int32_t PLANET_PASS = 5;
constexpr int32_t PANEL_PASS = 6;
constexpr int32_t PANEL_BLEND = 8;
constexpr int32_t FIRST_ROW_ID = 1000;
constexpr int32_t ROWS = 8;
constexpr int32_t DEMO_PLANET_PICTURES = 20;
// Half the side of the square around a planet that a click picks it in.
constexpr int32_t PLANET_REACH = 40;
constexpr int32_t ROUTE_MARKERS = 869;
constexpr int32_t MISSION_NAMES = 227;
constexpr int32_t DEMO_TEXTS = 50;
// The word a mission started from the campaign map leaves as the planet.
constexpr uint16_t PLANET_WORD_FROM_MAP = 0xFFFF;

int32_t ox() { return gLayoutManager.originX; }
int32_t oy() { return gLayoutManager.originY; }

bool mouseNear(int32_t x, int32_t y) {
    return gMouseInput.isInRect(ox() + x - PLANET_REACH, oy() + y - PLANET_REACH, 2 * PLANET_REACH, 2 * PLANET_REACH);
}

// The opening panel, on both planet screens; without its file the channel
// stays closed and the entering phase ends with the first frame.
void openStarfieldPanel() {
    if (gVideoPlayer.openAlpha(PANEL_CHANNEL, "starfield_panel.bik", VIDEO_END_CLOSE, 0, ox() + 120, oy() + 340,
                               PANEL_PASS)) {
        gVideoPlayer.channels[PANEL_CHANNEL].blendLevel = PANEL_BLEND;
    } else {
        reportMissingOnce("video", "starfield_panel.bik");
    }
}

// Once the panel has gone: the list's frame, the animated band and, the
// first time, the end of the entering phase (the caller's own step first).
// True while the panel still plays.
template <typename OnEntered>
bool drawPanelOnceClosed(OnEntered onEntered) {
    gVideoPlayer.update(PANEL_PASS);
    if (gPlanetScreens.clickCounter == 1) gVideoPlayer.close(PANEL_CHANNEL);
    if (gVideoPlayer.isOpen(PANEL_CHANNEL)) return true;
    if (gPlanetScreens.entering != 0) {
        onEntered();
        gPlanetScreens.entering = 0;
        gPlanetScreens.bandStart = platform::nowMs();
    }
    int32_t previous = gGfxManager.target;
    gGfxManager.target = TARGET_DISPLAY;
    gGfxManager.drawSpriteTranslucent(840, 1, ox() + 125, oy() + 345, 8);
    int32_t k = static_cast<int32_t>((platform::nowMs() - gPlanetScreens.bandStart) / BAND_FRAME_MS) % BAND_PERIOD;
    if (k < BAND_SHOWN) gGfxManager.drawSpriteThroughMask(838, k + 1, ox() + 113, oy() + 334, 839, k + 1, 0);
    gGfxManager.target = previous;
    return false;
}

void drawCentredLine(const char* text) {
    int32_t previous = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    gTextDrawer.drawString(text, ox() + 120, oy() + 350, 240, FRONT_END_WHITE, 16, 0, 0);
    gTextDrawer.textTarget = previous;
}

void drawRowText(int32_t section, int32_t string, uint32_t colour) {
    int32_t previous = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    gTextDrawer.drawTableString(section, string, gCurrentControl.x + 9, gCurrentControl.y + 6, 0, colour, 18, 0);
    gTextDrawer.textTarget = previous;
}

// A mission row of either screen: the controls below the rows are the front
// end's text buttons; a row shows only once the panel has opened on a
// planet, in the colour its screen gives it, as string firstString + row.
void drawMissionRow(int32_t id, bool (*rowColour)(int32_t, bool, uint32_t*), int32_t section, int32_t firstString) {
    if (id < FIRST_ROW_ID) {
        drawFrontEndTextButton(id);
        return;
    }
    PlanetScreenWords& w = gPlanetScreens;
    if (w.entering != 0 || w.selectedPlanet < 0) return;
    int32_t row = id - FIRST_ROW_ID;
    bool hovered = (gCurrentControl.state & 1) != 0;
    if (hovered) w.hoveredRow = row;
    uint32_t colour = 0;
    if (rowColour(row, hovered, &colour)) drawRowText(section, firstString + row, colour);
}

// The still pictures of the planets, by clip number (1-20; -1 missing).
int32_t gPlanetPictures[DEMO_PLANET_PICTURES + 1] = {};

// Each planet of the table as its still picture, centred on its point; its
// film, when it plays, runs over it.
void drawPlanetStills() {
    const int32_t previous = gGfxManager.altTarget;
    gGfxManager.altTarget = TARGET_DISPLAY;
    for (const DemoPlanet& entry : DEMO_PLANETS) {
        if (entry.x == 0 || entry.y == 0 || entry.clip < 1 || entry.clip > DEMO_PLANET_PICTURES) continue;
        const int32_t picture = gPlanetPictures[entry.clip];
        if (picture < 0) continue;
        const int32_t x = ox() + entry.x - static_cast<int32_t>(gGfxManager.pictureWidth(picture)) / 2;
        const int32_t y = oy() + entry.y - static_cast<int32_t>(gGfxManager.pictureHeight(picture)) / 2;
        if (x < 0 || y < 0) continue;
        gGfxManager.drawPictureToAltTarget(picture, x, y);
    }
    gGfxManager.altTarget = previous;
}

bool missionCompleted(int32_t n) { return gMissionManager.campaign.missions[n].won != 0; }

// The mission of campaign index n starts on its map. Choosing the mission
// and starting it is the set-up of a one-player game before its first
// tick, like a load.
void startCampaignMission(int32_t n) {
    MissionManager& m = gMissionManager;
    m.missionIndex = n;
    if (n == 0) {
        m.restartMission();
        return;
    }
    // The carry-over saved after the mission before it. (No word counts a
    // mission's start announcements, so none is silenced here.)
    m.loadMissionSavedMap(n);
    m.startMission(m.campaign.missions[n].mapName, m.campaign.missions[n].mapIndex);
}

bool campaignPlanetOpened(int32_t planet) {
    const CampaignPlanet& p = CAMPAIGN_PLANETS[planet];
    // A planet whose first mission lies past the loaded campaign holds
    // nothing that could start.
    if (static_cast<uint32_t>(p.firstMission) >= gMissionManager.campaign.missionCount) return false;
    return p.opensWith < 0 || isCampaignMissionOpen(p.opensWith);
}

void selectCampaignPlanet(int32_t planet) {
    gPlanetScreens.selectedPlanet = planet;
    gPlanetScreens.firstMission = CAMPAIGN_PLANETS[planet].firstMission;
    gPlanetScreens.missionCount = CAMPAIGN_PLANETS[planet].missionCount;
}

}  // namespace

int32_t planetOfProgress(int32_t progress) {
    if (progress < 8) return 0;
    if (progress < 11) return 1;
    if (progress < 16) return 3;
    if (progress < 18) return 2;
    if (progress < 19) return 4;
    if (progress < 21) return 5;
    return 6;
}

void redrawPlanetScreen() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

// ---- The demo planet screen.

void enterDemoPlanetScreen() {
    loadScreenBackground("background_play.tgx");
    for (int32_t n = 1; n <= DEMO_PLANET_PICTURES; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "planet_%d.tgx", static_cast<int>(n));
        gPlanetPictures[n] = gGfxManager.loadPicture(name);
        if (gPlanetPictures[n] < 0) reportMissingOnce("picture", name);
    }
    gVideoPlayer.closeAll();
    setWorkAreaOrigin();
    gPlanetScreens.reset();
    gPlanetScreens.entering = 1;
    openStarfieldPanel();
}

void runDemoPlanetScreen() {
    if (!frontEndSettled()) return;
    PlanetScreenWords& w = gPlanetScreens;
    drawScreenBackground();
    drawPlanetStills();
    gVideoPlayer.update(PLANET_PASS);
    // The hovered word is set to 0 here and nothing sets it again, so the
    // videos of planet 0's entries are the ones shown.
    if (w.hoveredPlanet != 0) {
        w.hoveredPlanet = 0;
        for (int32_t c = 0; c <= 6; ++c) gVideoPlayer.channels[c].endMode = VIDEO_END_CLOSE;
    }
    for (int32_t c = 0; c < DEMO_PLANET_CHANNELS; ++c) {
        if (w.shownClip[c] == w.hoveredPlanet || gVideoPlayer.isOpen(c)) continue;
        w.shownClip[c] = w.hoveredPlanet;
        if (w.hoveredPlanet < 0 || w.hoveredPlanet + c >= DEMO_PLANET_COUNT) continue;
        const DemoPlanet& entry = DEMO_PLANETS[w.hoveredPlanet + c];
        if (entry.clip <= 0) continue;
        char name[32];
        std::snprintf(name, sizeof name, "planet_%d.bik", static_cast<int>(entry.clip));
        if (!gVideoPlayer.openAlpha(c, name, VIDEO_END_LOOP, 0, ox() + entry.x, oy() + entry.y, PLANET_PASS)) {
            reportMissingOnce("video", name);
            continue;
        }
        gVideoPlayer.centreAtPosition(c);
        w.videoMarks[c] = 1;
    }
    for (int32_t& mark : w.videoMarks) mark = 0;
    drawPanelOnceClosed([] {
        gPlanetScreens.selectedPlanet = 0;
        loadFrontEndCampaign(0);
    });
    w.hoveredRow = -1;
    if (w.entering == 0) drawCentredLine(gTextDrawer.getString(DEMO_TEXTS, 1));
}

void handleDemoPlanetClick(int32_t id) {
    PlanetScreenWords& w = gPlanetScreens;
    ++w.clickCounter;
    if (!mainDialogEmpty()) return;
    if (id == 6) {
        gGameMode.requestState(121, 0);
        gVideoPlayer.closeAll();
        return;
    }
    if (id == -1) {
        for (int32_t n = 0; n < DEMO_PLANET_COUNT; ++n) {
            const DemoPlanet& entry = DEMO_PLANETS[n];
            if (entry.x == 0 || entry.y == 0 || !mouseNear(entry.x, entry.y)) continue;
            w.selectedPlanet = n;
            loadFrontEndCampaign(n);
        }
        return;
    }
    int32_t row = id - FIRST_ROW_ID;
    if (row < 0 || row >= ROWS || w.entering != 0 || w.selectedPlanet < 0) return;
    // The mission index changes only for a row that starts: a refused row
    // must not leave an index behind for a later restart.
    if (row != 0 && !isCampaignMissionOpen(row)) return;
    startCampaignMission(row);
}

bool demoMissionRowColour(int32_t row, bool hovered, uint32_t* colour) {
    if (row < 0 || static_cast<uint32_t>(row) >= gMissionManager.campaign.missionCount || row >= CAMPAIGN_MISSIONS)
        return false;
    if (!isCampaignMissionOpen(row)) *colour = FRONT_END_GREY;
    else if (hovered) *colour = FRONT_END_HOVERED;
    else if (missionCompleted(row)) *colour = FRONT_END_COMPLETED;
    else *colour = FRONT_END_WHITE;
    return true;
}

void drawDemoMissionRow(int32_t id) { drawMissionRow(id, demoMissionRowColour, DEMO_TEXTS, 2); }

// ---- The campaign planet map.

void enterCampaignPlanetMap() {
    loadScreenBackground("background_play.tgx");
    gVideoPlayer.closeAll();
    setWorkAreaOrigin();
    for (int32_t p = 0; p < CAMPAIGN_PLANET_COUNT; ++p) {
        const char* name = campaignPlanetOpened(p) ? CAMPAIGN_PLANETS[p].openVideo : CAMPAIGN_PLANETS[p].closedVideo;
        if (!gVideoPlayer.openAlpha(p, name, VIDEO_END_LOOP, 0, ox() + PLANET_POSITIONS[p].x,
                                    oy() + PLANET_POSITIONS[p].y, VIDEO_PASS_UNDER_INTERFACE)) {
            reportMissingOnce("video", name);
            continue;
        }
        gVideoPlayer.centreAtPosition(p);
    }
    gPlanetScreens.reset();
    gPlanetScreens.entering = 1;
    openStarfieldPanel();
}

int32_t routeMarkerImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    gGeometry.direction16WithRatio(x1, y1, x2, y2);
    int32_t d = gGeometry.directionCode - DIRECTION16_FIRST;
    return d >= 0 && d < 16 ? d + 1 : 0;
}

void drawRouteMarker(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t image = routeMarkerImage(x1, y1, x2, y2);
    if (image == 0) return;
    int32_t width = 0;
    int32_t height = 0;
    if (!gGfxManager.spriteImageSize(ROUTE_MARKERS, image, &width, &height)) return;
    int32_t previous = gGfxManager.target;
    gGfxManager.target = TARGET_DISPLAY;
    gGfxManager.drawSprite(ROUTE_MARKERS, image, (x1 + x2) / 2 - width / 2, (y1 + y2) / 2 - height / 2);
    gGfxManager.target = previous;
}

void runCampaignPlanetMap() {
    if (!frontEndSettled()) return;
    PlanetScreenWords& w = gPlanetScreens;
    drawScreenBackground();
    for (const PlanetRoute& r : PLANET_ROUTES) {
        drawRouteMarker(ox() + PLANET_POSITIONS[r.from].x, oy() + PLANET_POSITIONS[r.from].y,
                        ox() + PLANET_POSITIONS[r.to].x, oy() + PLANET_POSITIONS[r.to].y);
    }
    if (w.entering != 0 && w.selectedPlanet < 0) selectCampaignPlanet(planetOfProgress(gMissionManager.progressValue));
    drawPanelOnceClosed([] {});
    w.hoveredRow = -1;
    if (w.entering != 0 || w.selectedPlanet < 0) return;
    // The planet's name is its first mission's map name; a planet past the
    // loaded campaign has none.
    if (static_cast<uint32_t>(w.firstMission) < gMissionManager.campaign.missionCount)
        drawCentredLine(gMissionManager.campaign.missions[w.firstMission].mapName);
}

void handleCampaignPlanetClick(int32_t id) {
    PlanetScreenWords& w = gPlanetScreens;
    ++w.clickCounter;
    if (!mainDialogEmpty()) return;
    if (id == 6) {
        gGameMode.requestState(121, 0);
        gVideoPlayer.closeAll();
        return;
    }
    if (id == -1) {
        for (int32_t p = 0; p < CAMPAIGN_PLANET_COUNT; ++p) {
            if (mouseNear(PLANET_POSITIONS[p].x, PLANET_POSITIONS[p].y) && campaignPlanetOpened(p)) {
                selectCampaignPlanet(p);
            }
        }
        return;
    }
    int32_t k = id - FIRST_ROW_ID;
    if (k < 0 || k >= ROWS || w.entering != 0 || w.selectedPlanet < 0) return;
    if (k >= w.missionCount || !isCampaignMissionOpen(w.firstMission + k)) return;
    gVideoPlayer.closeAll();
    gMissionManager.planetWord = PLANET_WORD_FROM_MAP;
    startCampaignMission(w.firstMission + k);
}

bool planetMissionRowColour(int32_t row, bool hovered, uint32_t* colour) {
    const PlanetScreenWords& w = gPlanetScreens;
    if (row < 0 || row >= w.missionCount || !isCampaignMissionOpen(w.firstMission + row)) return false;
    if (hovered) *colour = FRONT_END_HOVERED;
    else if (missionCompleted(w.firstMission + row)) *colour = FRONT_END_COMPLETED;
    else *colour = FRONT_END_WHITE;
    return true;
}

void drawPlanetMissionRow(int32_t id) {
    drawMissionRow(id, planetMissionRowColour, MISSION_NAMES, gPlanetScreens.firstMission + 1);
}
