// A mission's start and the campaign's restart. The start is the front
// end's set-up of a one-player game before its first tick, as a load is:
// it reads the map or the settlement a won mission left, sets the world and
// the session anew and puts the mission's events and the carry-over in
// place. No tick runs in it, and nothing draws from the random table.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/call_trace.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "gfx/gfx_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "session/carry_over.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t FRONT_END_STATE = 106;
constexpr int32_t BRIEFING_STATE = 100;
constexpr int32_t GAME_STATE = 14;
constexpr int32_t FOG_WHOLE_MAP_UNSEEN = 343;
constexpr int32_t NO_EVENTS_BELOW = -10;
constexpr int32_t TUTORIAL_BUTTON_FLAGS = 13;

// Reads the settlement saved after mission mapIndex, keeping what belongs to
// the campaign being played rather than to that settlement: the current
// mission, the carry-over and the missions' won and open words.
bool readSavedSettlement(MissionManager& m, int32_t mapIndex) {
    char number[12];
    char file[PATH_BYTES];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(mapIndex));
    if (m.campaignName[0] == 0 || !platform::isSafeName(m.campaignName) ||
        !platform::joinBounded(file, sizeof file, {m.campaignName, "_map_", number, ".sav"}) ||
        gFileService.buildPath(FOLDER_USER_CAMPAIGNS, file) == 0)
        return false;
    const int32_t keptIndex = m.missionIndex;
    auto keptCarryOver = std::make_unique<CampaignCarryOver>(m.carryOver);
    char keptName[MISSION_NAME_BYTES];
    std::memcpy(keptName, m.campaignName, sizeof keptName);
    uint16_t keptPairs[CAMPAIGN_MISSIONS][2];
    for (int32_t k = 0; k < CAMPAIGN_MISSIONS; ++k) {
        keptPairs[k][0] = m.campaign.missions[k].won;
        keptPairs[k][1] = m.campaign.missions[k].open;
    }
    SaveBlockList list;
    buildGameStateBlockList(list);
    // A refused file has changed nothing, so there is nothing to put back.
    if (!gSaveDataFile.read(list.entries())) return false;
    m.missionIndex = keptIndex;
    m.carryOver = *keptCarryOver;
    std::memcpy(m.campaignName, keptName, sizeof keptName);
    for (int32_t k = 0; k < CAMPAIGN_MISSIONS; ++k) {
        m.campaign.missions[k].won = keptPairs[k][0];
        m.campaign.missions[k].open = keptPairs[k][1];
    }
    return true;
}

// The map file of the name; only a plain file name builds a path.
bool readMapFile(MissionManager& m, const char* name) {
    if (name == nullptr || name[0] == 0 || !platform::isSafeName(name)) return false;
    // Saved whole in the mission's block: the bytes after the name are zero,
    // never what the stack held before.
    char file[MISSION_NAME_BYTES] = {};
    if (!platform::joinBounded(file, sizeof file, {name, ".map"})) return false;
    if (!buildMapPath(name)) return false;
    SaveBlockList list;
    buildGameStateBlockList(list);
    if (!gSaveDataFile.read(list.entries())) return false;
    std::memcpy(m.mapName, file, sizeof m.mapName);
    startInGameMusicCycle();
    gPeepManager.setOroxBaseFlags();
    return true;
}

// Couples may go out together when the mission allows the places an outing
// needs: the four of them, a place to eat and a place to stay.
uint32_t outingsAllowed(const MissionManager& m) {
    auto allowed = [&m](int32_t item) { return m.buildAvailability[item] != 0; };
    return allowed(395) && allowed(409) && allowed(410) && allowed(411) && (allowed(396) || allowed(397)) &&
                   (allowed(412) || allowed(458) || allowed(547))
               ? 1
               : 0;
}

}  // namespace

void MissionManager::startMission(const char* name, int32_t mapIndex) {
    app::traceCall("MissionManager::startMission", mapIndex);
    const bool read = mapIndex >= 0 ? readSavedSettlement(*this, mapIndex) : readMapFile(*this, name);
    if (!read) {
        std::fprintf(stderr, "nembrel: the mission's %s \"%s\" could not be loaded: %s\n",
                     mapIndex >= 0 ? "settlement" : "map", mapIndex >= 0 ? campaignName : (name != nullptr ? name : ""),
                     gSaveDataFile.lastErrorText);
        gGameMode.requestState(FRONT_END_STATE, 0);
        return;
    }
    gGameMode.state = 0;
    gGameMode.requestedState = 0;
    gGameMode.requestDelay = -1;
    snapshotBeforeMission();
    clearDrops();
    gMultiplayerManager.localPlayer = MISSION_PLAYER;
    gMapGrid.startMapPlay();
    gMapView.forgetPicks();
    gGameSession.startNewGame(mapIndex < 0 ? 1 : 0);
    gMapGrid.setFogAround(0, MapView::firstXOfRow(0), 0, 0, FOG_WHOLE_MAP_UNSEEN);
    gStructureManager.requestSightReapplyAll();

    std::memset(eventWords, 0, sizeof eventWords);
    objectiveBar.clear();
    result = RESULT_RUNNING;
    dayHookMode = 0;

    if (mapIndex > NO_EVENTS_BELOW) {
        activateMission(missionIndex);
        applyCarriedGoods();
    } else {
        setDefaultEvents();
        eventCount = 0;
    }
    if (mapIndex >= 0) {
        applyMissionStartValues();
    } else {
        for (int32_t p = 1; p <= 4; ++p) {
            gGameSession.players[p].airReserve = static_cast<int32_t>(int64_t{reserveLevelA} * 360000 / 2000);
            gGameSession.players[p].powerReserve = static_cast<int32_t>(int64_t{reserveLevelB} * 200000 / 2000);
        }
    }
    gGfxManager.loadLandscapeTheme(landscapeTheme + 1);
    setUpCharacterArrivals(1);
    setUpCharacterArrivals(2);
    fixedNeedsFlag = 0;
    gGameSession.prepareMissionStart();

    briefingAlternativePage = 0;
    if (skipBriefing != 0) {
        gGameMode.rememberedSubState14 = SUBSTATE_HIDDEN;
        gGameMode.requestState(GAME_STATE, 0);
    } else {
        gGameMode.requestState(BRIEFING_STATE, 0);
    }
    briefingDisabled = 0;
    skipBriefing = 0;

    applyAvailabilitySettings();
    findTimedEnding();
    evaluateEvents(2);
    gVegetationManager.updatePlayerVegetationScore(MISSION_PLAYER, 0);
    gSpeechManager.loadVoiceIndex();
    gGameSession.outingsEnabled = outingsAllowed(*this);
    for (int32_t b = 0; b < TUTORIAL_BUTTON_FLAGS; ++b) gTutorialController.buttonFlags[b] = 1;
    gTutorialController.updateButtonFlags();
}

void MissionManager::restartMission() {
    if (campaign.missionCount == 0) {
        gGameMode.requestState(FRONT_END_STATE, 0);
        return;
    }
    gGameSession.clearAll();
    clearRelationshipPresets();
    missionIndex = 0;
    char name[MISSION_MAP_NAME_BYTES];
    std::memcpy(name, campaign.missions[0].mapName, sizeof name);
    name[sizeof name - 1] = 0;
    startMission(name, -2);
}

