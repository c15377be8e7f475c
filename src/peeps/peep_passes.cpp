// The peep pass and the robot pass: once a tick every record is recounted,
// moved through its state, run through its kind's behaviour and stepped
// along its path, and the per-cell and per-player tallies are rebuilt.
#include <algorithm>
#include <cstring>

#include "audio/sound_effect_manager.h"
#include "gfx/gfx_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

int32_t gPeepPassCursor = 0;
int32_t gRobotPassCursor = 0;

namespace {

constexpr int32_t TRAIL_OF_A_PEEP = 6;
constexpr int32_t BRIDGE_TYPE = 35;
constexpr int32_t BASE_TYPE_108 = 108;
constexpr int32_t AT_BASE_DISTANCE = 5;
constexpr int32_t ROBOT_TURNING_SOUND = 17;
constexpr int32_t COMMAND_IN_GAIT = 101;
constexpr int32_t VISIBILITY_COUNTDOWN_WORD = 2;
constexpr uint16_t ACTIVITY_MEETING_TALK = 10002;

// A record parked off the map (a body in cold storage at tile (0, 0)) has
// no cell the per-cell maps may be indexed with.
bool standsOnMap(const PeepRecord& r) { return MapView::isOnMap(r.tileX, r.tileY) != 0 && isMapCell(r.cell); }

bool isPlayer(int32_t p) { return p >= 0 && p < PLAYER_RECORDS; }

// The actions in which a peep does not breathe the base's air.
bool breathesInAction(int32_t action) {
    switch (action) {
    case 20:
    case 21:
    case 23:
    case 53:
    case 54:
    case 55:
    case 60:
    case 61:
    case 65:
    case 66: return false;
    default: return true;
    }
}

bool isTurning(const AnimatedSprite& s) { return s.facing != s.targetFacing; }

// A named colonist counts for the owner of the structure it stands in when
// that structure raises the alarm or is the bridge (or type 108), else for
// its own owner near player 1's base. A cell with only a floor structure
// counts for nobody.
void countColonistAtBase(const PeepRecord& p) {
    GameSession& session = gGameSession;
    const int32_t structure = gMapGrid.structureIndex[p.cell];
    if (structure != 0) {
        const StructureRecord* s = gStructureManager.structureAt(structure);
        const StructureTypeDef* def = s != nullptr ? s->def() : nullptr;
        if (def != nullptr &&
            (def->alarmAction != 0 || s->typeCopy() == BRIDGE_TYPE || s->typeCopy() == BASE_TYPE_108)) {
            if (isPlayer(s->owner)) ++session.colonistsAtBase[s->owner];
            return;
        }
    }
    if (gMapGrid.networkStructureIndex[p.cell] != 0) return;
    const int32_t distance = gMapGrid.baseDistance[1][p.cell];
    if (distance >= 1 && distance <= AT_BASE_DISTANCE && isPlayer(p.owner)) ++session.colonistsAtBase[p.owner];
}

void raiseFloorAccumulators(const PeepRecord& p) {
    const int32_t floor = gMapGrid.networkStructureIndex[p.cell];
    if (StructureRecord* s = gStructureManager.structureAt(floor)) ++s->tickAccumulator;
    if (!isMapCell(p.stepCell)) return;
    const int32_t next = gMapGrid.networkStructureIndex[p.stepCell];
    if (next == floor) return;
    if (StructureRecord* s = gStructureManager.structureAt(next)) ++s->tickAccumulator;
}

void updateOnePeep(int32_t slot, PeepRecord& p) {
    // The injury mark lasts from the tick that set it to the peep's next
    // update, so every machine shows it for the same ticks; a meeting's
    // talk keeps it.
    if (p.injured != 0 && p.activity != ACTIVITY_MEETING_TALK) p.injured = 0;
    if (p.hitEffectCountdown > 0) --p.hitEffectCountdown;
    if (p.bubbleCount != 0) --p.bubbleCount;
    if (p.kind < 39 && isPlayer(p.owner) && breathesInAction(p.sprite.action)) ++gGameSession.players[p.owner].airConsumers;

    p.updatesThisTick = 0;
    p.speedAccumulator = static_cast<int16_t>(p.speedAccumulator + p.speedPercent);
    while (p.speedAccumulator >= 100) {
        p.speedAccumulator = static_cast<int16_t>(p.speedAccumulator - 100);
        ++p.updatesThisTick;
        p.sprite.tick();
        if (p.fadeStep != 0) {
            p.stepFade();
        } else {
            p.updateByKind(slot);
        }
        if (isTurning(p.sprite)) continue;
        ++p.moveCounter;
        const int64_t since = static_cast<int64_t>(p.moveCounter) - static_cast<int64_t>(p.lastMoveCounter);
        if (since > static_cast<int64_t>(p.moveDelay) + p.stepPixels + p.stepDelayExtra) {
            p.lastMoveCounter = p.moveCounter;
            p.settleStandingHeight();
            p.walking = static_cast<uint16_t>(p.stepAlongPath(p.stepPixels));
            if (p.walking != 0) p.runSplashCountdown();
        }
    }

    if (!standsOnMap(p)) return;
    const PeepKindDef* def = p.kindDef();
    if (def != nullptr && def->lit != 0) gMapGrid.stampLight(p.cell);
    if (p.isNamedColonist()) countColonistAtBase(p);
    if (p.isColonist()) raiseFloorAccumulators(p);
}

void updateOneRobot(RobotRecord& r) {
    if (r.hitEffectCountdown > 0) --r.hitEffectCountdown;
    r.updatesThisTick = 0;
    // The robot keeps its own pace only while it walks out to collect.
    const int32_t pace = r.collectRequest != 0 && r.walking != 0 ? r.speedPercent : 100;
    int32_t accumulator = r.speedAccumulator + pace;
    while (accumulator >= 100) {
        accumulator -= 100;
        ++r.updatesThisTick;
        r.sprite.tick();
        const RobotKindDef* def = r.robotDef();
        const int32_t partCount = def != nullptr ? std::clamp(def->partCount, 0, ROBOT_PARTS) : 0;
        for (int32_t k = 0; k < partCount; ++k) r.parts[k].sprite.tick();
        r.updateByKind();
        if (isTurning(r.sprite)) {
            gSoundEffectManager.playAt(r.tileX, r.tileY, ROBOT_TURNING_SOUND);
            r.walking = 2;
            continue;
        }
        if (r.isAtDestination()) r.walking = 0;
        if (r.runCommand(COMMAND_IN_GAIT) != 0 && r.parts[0].handleEvent(0, PART_EVENT_CYCLE_BEAT, 0) != 0) {
            r.lastMoveCounter = r.moveCounter;
            r.walking = static_cast<uint16_t>(r.stepAlongPath(r.stepPixels));
        }
    }
    r.speedAccumulator = static_cast<uint16_t>(accumulator);

    uint16_t& visible = r.drawListWords[VISIBILITY_COUNTDOWN_WORD];
    if (visible > 0) --visible;
    if (visible == 0) {
        r.screenX = 0;
        r.screenY = 0;
    }
    const RobotKindDef* def = r.robotDef();
    if (def != nullptr && def->lit != 0 && standsOnMap(r)) gMapGrid.stampLight(r.cell);
}

}  // namespace

void PeepManager::updatePeeps() {
    gGfxManager.clearSetUsedMarks();
    std::memset(gMapGrid.presenceBits, 0, sizeof(gMapGrid.presenceBits));
    livePeepCount = 0;
    peepSlotBound = 0;
    selectedTrooperCount = 0;
    GameSession& session = gGameSession;
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        session.players[p].airConsumers = 0;
        session.colonistsAtBase[p] = 0;
        session.creaturesInBaseCountPrevious[p] = session.creaturesInBaseCount[p];
        session.creaturesInBaseCount[p] = 0;
        session.androidCount[p] = 0;
        session.touristCount[p] = 0;
        session.fribulanCount[p] = 0;
        session.harvesterCount[p] = 0;
        session.orgeCount[p] = 0;
    }

    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& r = peeps[s];
        if (r.state == PEEP_FREE) continue;
        peepSlotBound = static_cast<uint32_t>(s) + 1;
        ++livePeepCount;
        if (standsOnMap(r)) {
            gMapGrid.presenceBits[r.cell] |= r.playerBit;
            if (isMapCell(r.stepCell)) gMapGrid.presenceBits[r.stepCell] |= r.playerBit;
            gMapGrid.trailMap[r.cell] = TRAIL_OF_A_PEEP;
        }
        r.sprite.markSetUsed();
        r.hasCompanion = 0;
    }

    // Peeps made during the pass above this bound wait for the next pass.
    const int32_t bound = static_cast<int32_t>(peepSlotBound);
    for (int32_t s = 1; s < bound; ++s) {
        gPeepPassCursor = s;
        PeepRecord& r = peeps[s];
        switch (r.state) {
        case PEEP_FREE: continue;
        case PEEP_NEW: r.state = PEEP_LIVE; break;
        case PEEP_TO_DELETE: deletePeep(s); continue;
        case PEEP_FADING_OUT: fadeOutStep(s); continue;
        default: break;
        }
        updateOnePeep(s, r);
    }
    gPeepPassCursor = 0;
}

void PeepManager::updateRobots() {
    liveRobotCount = 0;
    robotSlotBound = 0;
    for (int32_t s = 1; s < ROBOT_SLOTS; ++s) {
        RobotRecord& r = robots[s];
        if (r.state == PEEP_FREE) continue;
        robotSlotBound = static_cast<uint32_t>(s) + 1;
        ++liveRobotCount;
        if (standsOnMap(r)) gMapGrid.presenceBits[r.cell] |= r.playerBit;
    }
    const int32_t bound = static_cast<int32_t>(robotSlotBound);
    for (int32_t s = 1; s < bound; ++s) {
        gRobotPassCursor = s;
        RobotRecord& r = robots[s];
        switch (r.state) {
        case PEEP_FREE: continue;
        case PEEP_NEW: r.state = PEEP_LIVE; break;
        case PEEP_TO_DELETE: deleteRobot(s); continue;
        default: break;
        }
        updateOneRobot(r);
    }
    gRobotPassCursor = 0;
}
