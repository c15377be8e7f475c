// The crew choice (state 119): before a mission with a crew budget the
// player buys cast members 1-20 with the mission's points; the team goes
// to the mission on the local player's crew list.
#include "app/game_mode.h"
#include "audio/video_player.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/front_end_screens.h"
#include "screens/front_end_tables.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"

CrewChoiceWords gCrewChoice;

namespace {

constexpr int32_t PORTRAITS = 751;
constexpr int32_t TOO_DEAR_LEVEL = 24;
constexpr int32_t BUY_FIRST = -1000;
constexpr int32_t GIVE_BACK_FIRST = -2000;
constexpr int32_t POINTS_STRING = 109;
constexpr int32_t CONTINUE = 2;

bool isPoolButton(int32_t id) { return id <= BUY_FIRST && id > BUY_FIRST - CREW_MEMBERS; }
bool isTeamButton(int32_t id) { return id <= GIVE_BACK_FIRST && id > GIVE_BACK_FIRST - CREW_MEMBERS; }

// The j-th chosen member in index order, or -1.
int32_t chosenMember(int32_t j) {
    if (j < 0) return -1;
    for (int32_t k = 0; k < CREW_MEMBERS; ++k) {
        if (gCrewChoice.chosen[k] != 0 && j-- == 0) return k;
    }
    return -1;
}

void startWithCrew() {
    int16_t crew[CREW_MEMBERS] = {};
    int32_t count = 0;
    for (int32_t k = 0; k < CREW_MEMBERS; ++k) {
        if (gCrewChoice.chosen[k] != 0) crew[count++] = static_cast<int16_t>(k + 1);
    }
    // The mission has started but not yet ticked: the crew is part of its
    // set-up, written directly like a load.
    gGameSession.setCrewList(gMultiplayerManager.localPlayer, crew, count);
    gVideoPlayer.closeChannels0To4();
    gGameMode.rememberedSubState14 = 14;
    gGameMode.requestState(14, 0);
    gVideoPlayer.close(5);
}

}  // namespace

void enterCrewChoice() {
    // A starfield with no frame: the display around it is filled instead.
    gGfxManager.pictureCount = 0;
    gFrontEnd.backgroundPicture = gGfxManager.loadPicture("starfield_screen_3.tgx");
    if (gFrontEnd.backgroundPicture < 0) reportMissingOnce("picture", "starfield_screen_3.tgx");
    gFrontEnd.frameKind = FRAME_NONE;
    gFrontEnd.framePicture = -1;
    gCrewChoice.reset();
    for (int32_t& available : gCrewChoice.available) available = 1;
    gCrewChoice.points = gMissionManager.crewChoice;
}

void redrawCrewChoice() {
    fillDisplayWithBackground();
    setWorkAreaOrigin();
}

void runCrewChoice() {
    fillDisplayWithBackground();
    drawCentredPicture(gFrontEnd.backgroundPicture);
}

void drawCrewPoints(int32_t) {
    int32_t previous = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    int32_t x = gLayoutManager.originX + 579;
    int32_t y = gLayoutManager.originY + 225;
    gTextDrawer.drawTableString(FRONT_END_LABELS, POINTS_STRING, x, y, 0, FRONT_END_WHITE, 18, 0);
    gTextDrawer.drawNumber(gCrewChoice.points, x, y, 0, FRONT_END_WHITE, 18, 1, 0);
    gTextDrawer.textTarget = previous;
}

void handleCrewChoiceButton(int32_t id) {
    CrewChoiceWords& c = gCrewChoice;
    if (id == CONTINUE) {
        startWithCrew();
        return;
    }
    if (isPoolButton(id)) {
        int32_t k = BUY_FIRST - id;
        if (c.available[k] == 0 || CREW_COSTS[k] > c.points) return;
        c.available[k] = 0;
        c.chosen[k] = 1;
        c.points -= CREW_COSTS[k];
        return;
    }
    if (isTeamButton(id)) {
        int32_t k = chosenMember(GIVE_BACK_FIRST - id);
        if (k < 0) return;
        c.chosen[k] = 0;
        c.available[k] = 1;
        c.points += CREW_COSTS[k];
    }
}

int32_t crewPortraitMember(int32_t id) {
    if (isPoolButton(id)) return BUY_FIRST - id;
    if (isTeamButton(id)) return chosenMember(GIVE_BACK_FIRST - id);
    return -1;
}

void drawCrewPortrait(int32_t id) {
    if (id == CONTINUE) {
        drawFrontEndTextButton(id);
        return;
    }
    int32_t k = crewPortraitMember(id);
    if (k < 0) return;
    bool pool = isPoolButton(id);
    int32_t previous = gGfxManager.target;
    gGfxManager.target = TARGET_DISPLAY;
    const int32_t x = gCurrentControl.x;
    const int32_t y = gCurrentControl.y;
    // A pool member that cannot be bought now shows through.
    if (pool && (gCrewChoice.available[k] == 0 || CREW_COSTS[k] > gCrewChoice.points)) {
        gGfxManager.drawSpriteTranslucent(PORTRAITS, 2 * k + 1, x, y, TOO_DEAR_LEVEL);
    } else {
        gGfxManager.drawSprite(PORTRAITS, (gCurrentControl.state & 1) != 0 ? 2 * k + 2 : 2 * k + 1, x, y);
    }
    gGfxManager.target = previous;
}
