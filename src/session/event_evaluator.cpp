// The event evaluator: on the armed ticks of the world tick (four a game
// hour) it walks the live events in time order, tests the conditions of
// each due event that has not fired, fires those whose satisfied count
// equals their required count, performs their actions and raises their
// mission flags, and feeds the objective bar with the win event's progress.
//
// It runs inside the world tick on every machine from the records, the
// clock and the main random cursor only: every decision made "for the local
// player" is made for the mission player, and what an action shows or says
// stays on the machine that shows it. An action that a player's chore also
// makes runs through that chore's handler at once (runTickChore), never
// queued or sent. Once the result is set, the win or loss sequence is
// requested from the frame loop, which plays it while no tick runs.
#include <cstdio>
#include <cstring>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "search/path_finder.h"
#include "session/event_conditions.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

namespace {

constexpr int32_t MODE_TICK = 0;
constexpr int32_t MODE_START = 2;
constexpr int32_t STATE_MAP_EDITOR = 12;
constexpr int32_t STATE_GAME = 14;
constexpr int32_t STATE_GAME_OTHER = 16;
constexpr int32_t STATE_BRIEFING = 100;
constexpr int32_t PHRASE_AREA_OPENED = 350;
constexpr int32_t PHRASE_BED_CREATURES = 335;
constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;
constexpr int32_t MONEY_FLOW_MISSION = 4;
constexpr uint32_t GIFT_WITHOUT_PAYMENT = 3;
constexpr int32_t GIFT_LOAD = 10;
constexpr int32_t HOURS_PER_DAY = 24;
constexpr int32_t MESSAGE_VIDEO_CHANNEL = 2;
constexpr int32_t MESSAGE_VIDEO_X = 70;
constexpr int32_t TRADE_LIST_ENTRIES = 35;
// Action 14 prices the kinds the player record holds prices for.
constexpr int32_t PRICED_KINDS = 14;
// The missions of the story campaign whose briefing has a second page.
struct AlternativePage {
    int32_t missionIndex;
    uint32_t page;
};
constexpr AlternativePage ALTERNATIVE_PAGES[] = {{14, 1}, {15, 2}, {21, 3}};

MissionManager& missions() { return gMissionManager; }

void setOption(int32_t word, uint32_t value) {
    if (uint32_t* w = gGameSession.gameOption(word)) *w = value;
}

bool takesPart(int32_t player) {
    return player == FIRST_PLAYER || gGameSession.players[player].playerKind != PLAYER_KIND_PERSON;
}

void giftCredits(int32_t value) {
    for (int32_t p = FIRST_PLAYER; p <= LAST_PLAYER; ++p)
        if (takesPart(p)) gGameSession.addCredits(p, value, MONEY_FLOW_MISSION);
}

// Goods without payment, through the trade chore's own handler, in loads
// of at most ten.
void giftGoods(const MissionEvent& e) {
    MultiplayerManager& m = gMultiplayerManager;
    for (int32_t k = 0; k < TRADE_GOODS_COUNT; ++k) {
        const int32_t units = e.actionList[k];
        if (units <= 0) continue;
        for (int32_t p = FIRST_PLAYER; p <= LAST_PLAYER; ++p) {
            if (!takesPart(p)) continue;
            for (int32_t left = units; left > 0; left -= GIFT_LOAD) {
                m.choreArgs[0] = GIFT_WITHOUT_PAYMENT;
                m.choreArgs[1] = static_cast<uint32_t>(p);
                m.choreArgs[2] = static_cast<uint32_t>(TRADE_GOODS_KINDS[k]);
                m.choreArgs[3] = static_cast<uint32_t>(left < GIFT_LOAD ? left : GIFT_LOAD);
                m.runTickChore(CHORE_TRADE_GOODS, p);
            }
        }
    }
}

// The prices of a kind and whether the trade page offers it.
void setPricesAndTrade(const MissionEvent& e) {
    const int32_t kind = e.actionValue;
    if (kind >= 0 && kind < PRICED_KINDS) {
        GoodsPrice& price = gGameSession.players[MISSION_PLAYER].goodsPrices[kind];
        price.buy = static_cast<uint16_t>(e.actionList[0]);
        price.sell = static_cast<uint16_t>(e.actionList[1]);
    }
    // Kind 0 is the list's empty byte: it names no entry.
    if (kind < 1 || kind >= TRADE_PAIR_KINDS) return;
    SessionTail& tail = gGameSession.tail;
    int32_t count = tail.tradeListCount;
    if (count < 0 || count > TRADE_LIST_ENTRIES) count = tail.tradeListCount = 0;
    const bool buy = e.actionList[2] != 0;
    const bool sell = e.actionList[3] != 0;
    const auto k = static_cast<uint8_t>(kind);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t(&entry)[2] = tail.tradeList[i];
        if (entry[0] != k && entry[1] != k) continue;
        if (!buy && !sell) {
            for (int32_t n = i; n + 1 < count; ++n) std::memcpy(tail.tradeList[n], tail.tradeList[n + 1], 2);
            tail.tradeList[count - 1][0] = tail.tradeList[count - 1][1] = 0;
            tail.tradeListCount = static_cast<int16_t>(count - 1);
        } else {
            entry[0] = buy ? k : 0;
            entry[1] = sell ? k : 0;
        }
        return;
    }
    if ((!buy && !sell) || count >= TRADE_LIST_ENTRIES) return;
    tail.tradeList[count][0] = buy ? k : 0;
    tail.tradeList[count][1] = sell ? k : 0;
    tail.tradeListCount = static_cast<int16_t>(count + 1);
}

// This machine's film and voice of a message; nothing of them reaches a
// record.
void playMessage(const MissionEvent& e) {
    const MissionManager& m = missions();
    char file[PATH_BYTES];
    if (e.actionList[0] != 0) {
        const int32_t entry = m.findMissionVideo(e.actionList[0]);
        if (entry != 0 && platform::joinBounded(file, sizeof file, {m.missionVideos[entry - 1], ".bik"}))
            gVideoPlayer.open(MESSAGE_VIDEO_CHANNEL, file, VIDEO_END_CLOSE, 1, gMapView.viewX + MESSAGE_VIDEO_X,
                              gMapView.viewY, VIDEO_PASS_UNDER_INTERFACE);
    }
    if (e.actionList[1] != 0) {
        const int32_t entry = m.findMessageSpeech(e.actionList[1]);
        if (entry != 0 &&
            platform::joinBounded(file, sizeof file, {"fx\\speech\\message\\", m.messageSpeeches[entry - 1], ".wav"}))
            gSpeechManager.playOnFreeVoiceChannel(file);
    }
}

void openArea(const MissionEvent& e, int32_t mode) {
    const int64_t mark = static_cast<int64_t>(e.actionValue) + 1;
    if (mark >= INT32_MIN && mark <= INT32_MAX) gPathFinder.clearAreaMark(static_cast<int32_t>(mark));
    gPathFinder.placeAreaBorderPosts(MISSION_PLAYER);
    gPathFinder.buildBridgeDistanceMap();
    if (mode == MODE_TICK) gSpeechManager.queuePhraseWithArgs(PHRASE_AREA_OPENED, 0, 0);
    else missions().startPhrasePending = 1;
}

void backToBriefing() {
    MissionManager& m = missions();
    for (const AlternativePage& a : ALTERNATIVE_PAGES)
        if (m.missionIndex == a.missionIndex) m.briefingAlternativePage = a.page;
    gGameMode.requestState(STATE_BRIEFING, 0);
}

// Drops at the event's marker. True when the event repeats: it has raised
// its flag and the events are in time order again, so the walk looks at
// its index once more.
bool dropAtMarker(MissionEvent& e) {
    int32_t x = 0;
    int32_t y = 0;
    if (gFlyPool.getNthMarker68Position(&x, &y, e.markerNumber) != 0) {
        for (int32_t k = 0; k < DROP_ROWS; ++k) {
            const int32_t n = e.actionList[k];
            if (n <= 0) continue;
            const int32_t count = missions().difficulty == 0 ? (n + 1) / 2 : n;
            missions().launchDrop(x, y, DROP_KINDS[k].isPeep, DROP_KINDS[k].kind, count, k);
        }
    }
    // A file's interval of 0 or below repeats nothing: a negative one
    // would bring the event back to the same tick for ever.
    if (e.repeatInterval <= 0) return false;
    e.dueDay = static_cast<int16_t>(e.dueDay + e.repeatInterval);
    e.fired = 0;
    if (e.repeatCount != 0 && --e.repeatCount == 0) e.repeatInterval = 0;
    if (e.missionFlag >= 1 && e.missionFlag <= MISSION_FLAG_LAST) missions().missionFlags[e.missionFlag] = 1;
    missions().sortEventsByTime();
    return true;
}

// The action of a fired event; true when the walk must look at the same
// index again.
bool perform(MissionEvent& e, int32_t mode) {
    MissionManager& m = missions();
    const auto value = static_cast<uint32_t>(e.actionValue);
    switch (e.action) {
    case ACTION_WIN: m.result = RESULT_WON; break;
    case ACTION_LOSE: m.result = RESULT_LOST; break;
    case ACTION_CREDITS: giftCredits(e.actionValue); break;
    case ACTION_GIFT_GOODS: giftGoods(e); break;
    case ACTION_DROPS: return dropAtMarker(e);
    case ACTION_TRIGGER_BEACON:
        if (FlyRecord* beacon = gFlyPool.flyInSlot(gFlyPool.findMarker69ByNumber(e.actionValue)))
            beacon->trailCopyLevel = 1;
        break;
    case ACTION_ARRIVALS_3: m.setUpCharacterArrivals(3); break;
    case ACTION_ARRIVALS_4: m.setUpCharacterArrivals(4); break;
    case ACTION_OPEN_AREA: openArea(e, mode); break;
    case ACTION_HYDROMORPHUS: setOption(GAME_OPTION_HYDROMORPHUS_MODE, value); break;
    case ACTION_LAVA_BEETLES: setOption(GAME_OPTION_LAVA_BEETLE_RATE, value); break;
    case ACTION_CREATURES: setOption(GAME_OPTION_CREATURE_SPAWNING, value); break;
    case ACTION_PRICES: setPricesAndTrade(e); break;
    case ACTION_LUPULUS: setOption(GAME_OPTION_LUPULUS_MODE, value); break;
    case ACTION_MESSAGE: playMessage(e); break;
    case ACTION_RODENT_TARGETS: setOption(GAME_OPTION_RODENTS_TARGETABLE, value); break;
    case ACTION_METEORS:
        setOption(GAME_OPTION_METEOR_SHOWERS, value);
        // The next shower is counted from the new interval.
        gFlyPool.meteorShower.countdown = 0;
        break;
    case ACTION_LATE_PLAYERS:
        setOption(GAME_OPTION_LATE_PLAYERS, value);
        gSkirmishPlayers.buildAllFlaggedEntries(3);
        break;
    case ACTION_ARTEFACTS: setOption(GAME_OPTION_ARTEFACTS, value); break;
    case ACTION_HIVE:
        setOption(GAME_OPTION_HIVE_PLAYER, value);
        gSkirmishPlayers.buildAllFlaggedEntries(2);
        break;
    case ACTION_HAND_OVER: gSkirmishPlayers.handOverToPlayerOne(3); break;
    case ACTION_CLICKS_IGNORED: setOption(GAME_OPTION_CLICKS_IGNORED, value); break;
    case ACTION_BACK_TO_BRIEFING: backToBriefing(); break;
    case ACTION_HOST_TO_COLONIST: gFlyPool.sendHostToColonist(); break;
    case ACTION_HOSTS_TO_TRANSPORTER: gFlyPool.sendHostsToTransporter(e.actionValue); break;
    case ACTION_VIEW_MONOLITH: gStructureManager.centreOnRandomMonolith(); break;
    case ACTION_FOLLOW_HOSTS: setOption(GAME_OPTION_FOLLOW_HOSTS, 1); break;
    case ACTION_PLAYER0_ATTACKS_PLAYER3: setOption(GAME_OPTION_PLAYER0_ATTACKS_PLAYER3, value); break;
    case ACTION_PLAYER1_ATTACKS_PLAYER3: setOption(GAME_OPTION_PLAYER1_ATTACKS_PLAYER3, value); break;
    case ACTION_UNREAD_OPTION: setOption(GAME_OPTION_UNREAD, value); break;
    case ACTION_SPINEWEED: setOption(GAME_OPTION_SPINEWEED_PACE, value); break;
    case ACTION_AVAILABILITY:
        setOption(GAME_OPTION_AVAILABILITY, 1);
        m.applyAvailabilitySettings();
        break;
    case ACTION_OROX_BASE_FLAGS: gPeepManager.clearOroxBaseFlags(); break;
    case ACTION_BED_CREATURES:
        gSpeechManager.queuePhraseWithArgs(PHRASE_BED_CREATURES, 0, 0);
        gStructureManager.spawnCreaturesAtBeds(MISSION_PLAYER);
        break;
    case ACTION_FIXED_NEEDS:
        m.fixedNeedsFlag = 1;
        gPeepManager.resetColonistNeedsOf(MISSION_PLAYER);
        break;
    case ACTION_LITTER: gFlyPool.scatterLitterInBioDomes(e.actionValue); break;
    case ACTION_CONDEMN_SOLAR: gStructureManager.condemnSolarPlants(MISSION_PLAYER); break;
    case ACTION_CHARGE_MEDICAL: gStructureManager.chargeMedicalBays(MISSION_PLAYER); break;
    case ACTION_RODENTS: gStructureManager.spawnRodentsAtColonistBed(MISSION_PLAYER, e.actionValue); break;
    case ACTION_VERONICA: setOption(GAME_OPTION_VERONICA_PACE, value); break;
    case ACTION_NEEDS_PASS: setOption(GAME_OPTION_COLONIST_NEEDS, 1); break;
    default: break;  // 1 and the unknown types only raise the flag
    }
    return false;
}

// Step 2 of a won or lost mission; true when the walk is not to run.
bool settleResult(int32_t mode) {
    MissionManager& m = missions();
    switch (m.result) {
    case RESULT_WON:
        // A won survive-until mission's time-limit icon is done, so that
        // the bar can empty and the sequence start.
        if (m.timeLimitMode == TIME_LIMIT_SURVIVE) {
            const int32_t limit = m.timeLimit.day * HOURS_PER_DAY + m.timeLimit.hour;
            const int32_t now = gGameSession.tail.day * HOURS_PER_DAY + gGameSession.tail.hour;
            m.objectiveBar.setSlot(-1, OBJECTIVE_TIME_LIMIT_SLOT, 35, limit - now, limit, 1, 0, 0, 1000);
        }
        if (m.objectiveBar.busy() == 0) {
            m.recordMissionWon();
            m.result = RESULT_WIN_SHOWN;
            gMissionSequence.request(MISSION_SEQUENCE_WIN);
        }
        return true;
    case RESULT_LOST:
        m.result = RESULT_LOSS_SHOWN;
        gMissionSequence.request(MISSION_SEQUENCE_LOSS);
        return true;
    case RESULT_WIN_SHOWN:
    case RESULT_LOSS_SHOWN: return true;
    default: return mode == MODE_TICK && gGameSession.tail.missionArmed == 0;
    }
}

void feedTimeLimit() {
    MissionManager& m = missions();
    const int32_t limit = m.timeLimit.day * HOURS_PER_DAY + m.timeLimit.hour;
    const int32_t left = limit - (gGameSession.tail.day * HOURS_PER_DAY + gGameSession.tail.hour);
    switch (m.timeLimitMode) {
    case TIME_LIMIT_SURVIVE: m.objectiveBar.setSlot(-1, OBJECTIVE_TIME_LIMIT_SLOT, 35, left, limit, 0, 0, 0, 1000); break;
    case TIME_LIMIT_DEADLINE: m.objectiveBar.setSlot(-1, OBJECTIVE_DEADLINE_SLOT, 34, left, limit, 0, 0, 1, 2000); break;
    case TIME_LIMIT_SPECIAL: m.objectiveBar.setSlot(-2, OBJECTIVE_DEADLINE_SLOT, 28, left, limit, 0, 0, 1, 2000); break;
    default: break;
    }
}

bool isDue(const MissionEvent& e) {
    const int32_t day = gGameSession.tail.day;
    return e.dueDay < day || (e.dueDay == day && e.dueHour <= gGameSession.tail.hour);
}

}  // namespace

void MissionManager::evaluateEvents(int32_t mode) {
    const int32_t state = gGameMode.state;
    if (state == STATE_MAP_EDITOR) return;
    if (mode == MODE_TICK && state != STATE_GAME && state != STATE_GAME_OTHER) return;
    if (settleResult(mode)) return;
    // The mission acts as a player of its own through the chores'
    // handlers, at the mission's start as in a tick.
    const WorldTickScope simulation;

    if (startPhrasePending != 0) {
        startPhrasePending = 0;
        gSpeechManager.queuePhraseWithArgs(PHRASE_AREA_OPENED, 0, 0);
    }
    feedTimeLimit();
    lossReason = LOSS_OTHER;
    for (int32_t p = FIRST_PLAYER; p <= LAST_PLAYER; ++p) gGameSession.players[p].missionCharactersFlag = 0;

    rememberConditionCounts(true);
    for (int32_t i = 0; i < static_cast<int32_t>(eventCount) && i < MISSION_EVENTS; ++i) {
        MissionEvent& e = events[i];
        if (!isDue(e)) break;
        if (e.fired != 0 || (mode != MODE_TICK && e.action == ACTION_WIN)) continue;
        const bool win = e.action == ACTION_WIN;
        int32_t satisfied = 0;
        for (int32_t j = 0; j < EVENT_CONDITIONS; ++j) {
            if (!testEventCondition(i, j, win)) continue;
            ++satisfied;
            const int32_t reason = conditionLossReason(e.conditions[j].type);
            if (e.action == ACTION_LOSE && reason >= 0) lossReason = static_cast<uint32_t>(reason);
        }
        if (mode == MODE_START && (win || e.action == ACTION_LOSE)) continue;
        if (win) winSatisfiedCount = static_cast<uint16_t>(satisfied);
        if (satisfied != e.requiredCount) continue;
        e.fired = 1;
        const bool again = perform(e, mode);
        rememberConditionCounts(true);
        if (again) {
            --i;
            continue;
        }
        // A flag outside 1-30 names no flag word.
        if (e.missionFlag >= 1 && e.missionFlag <= MISSION_FLAG_LAST) missionFlags[e.missionFlag] = 1;
    }
    rememberConditionCounts(false);
}
