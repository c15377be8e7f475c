// The missions' blocks of the game-state block list, in the order saved
// games carry them: the live mission, the current mission's words and the
// campaign record (a map loads none of these: maps keep their events
// through the campaign records), then block 3211 of our own with the
// mission words no stored block places.
//
// Block 4027 is speech's. A load's mission blocks pass the load check
// before the game runs.
#include <cstring>

#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "platform/bytes.h"
#include "session/game_session.h"
#include "session/carry_over.h"
#include "session/mission_checks.h"
#include "session/mission_manager.h"
#include "session/session_save_blocks.h"

namespace {

// Block 3211's layout number and size; the words after the number are those
// of visitMissionWords, the rest of the block zeros.
constexpr uint32_t MISSION_WORDS_LAYOUT = 1;
constexpr uint32_t MISSION_WORDS_BLOCK_BYTES = 64;

uint8_t gMissionWordsImage[MISSION_WORDS_BLOCK_BYTES];

template <class Io>
void visitMissionWords(Io& io, uint32_t& layout) {
    MissionManager& m = gMissionManager;
    GameSession& s = gGameSession;
    io.u32(layout);
    io.u32(m.reserveSetting);
    io.u32(m.missionStarted);
    io.u32(m.powerBoost);
    // Once the plants' alarm, now the day hook's mode (block 4030).
    int16_t formerAlarm = 0;
    io.i16(formerAlarm);
    io.i32(m.trainingPlacesLeft);
    io.u16(m.firstMissionOneShot);
    io.u32(m.startPhrasePending);
    io.u32(s.breakdownHoldFlag);
    io.u32(s.lowStartFlag);
    io.u32(s.siliconNoticeFlag);
    io.i16(s.rodentDiseaseValue);
}

// What a new mission starts with, for a map or a file without the block.
void startValuesOfMissionWords() {
    MissionManager& m = gMissionManager;
    GameSession& s = gGameSession;
    m.reserveSetting = 0;
    m.missionStarted = 0;
    m.powerBoost = 0;
    m.trainingPlacesLeft = 0;
    m.firstMissionOneShot = 0;
    m.startPhrasePending = 0;
    s.breakdownHoldFlag = 0;
    s.lowStartFlag = 0;
    s.siliconNoticeFlag = 0;
    s.rodentDiseaseValue = 0;
}

}  // namespace

void loadMissionBlockImages() {
    // A file without the drops' block (a map) has none falling.
    readDropImage(dropImage());
    uint32_t layout = 0;
    WordsReader first{platform::ByteReader(gMissionWordsImage, sizeof gMissionWordsImage)};
    first.u32(layout);
    if (layout != MISSION_WORDS_LAYOUT || gSaveDataFile.loadedWasMap != 0) {
        startValuesOfMissionWords();
        return;
    }
    WordsReader all{platform::ByteReader(gMissionWordsImage, sizeof gMissionWordsImage)};
    visitMissionWords(all, layout);
}

namespace {

void checkLoadedMission() { checkLiveMission(); }

// A word block holding a value outside what the game ever stores refuses
// the file.
template <class T, int32_t Low, int32_t High>
bool wordWithin(const uint8_t* data, uint32_t size) {
    if (size != sizeof(T)) return false;
    platform::ByteReader r(data, size);
    int64_t v = 0;
    if constexpr (sizeof(T) == 2) v = static_cast<T>(r.u16());
    else v = static_cast<T>(r.u32());
    return r.ok() && v >= Low && v <= High;
}

// A bar image that indexes outside its slots or names states and events
// it cannot hold is cleared; the evaluator fills it again.
void checkLoadedBar() { gMissionManager.objectiveBar.checkLoaded(); }

void checkLoadedCarryOver() { checkCarryOver(gMissionManager.carryOver); }

// The count is kept as saved; the list it counts, which no block carries,
// is collected again from the loaded events.
void checkLoadedObjectives() {
    MissionManager& m = gMissionManager;
    const uint32_t kept = m.objectivesListed <= static_cast<uint32_t>(MISSION_EVENTS) ? m.objectivesListed : 0;
    m.collectObjectives();
    for (uint32_t n = m.objectivesListed; n < static_cast<uint32_t>(MISSION_EVENTS); ++n) m.objectiveEvents[n] = -1;
    m.objectivesListed = kept;
}

}  // namespace

void writeMissionBlockImages() {
    WordsWriter w;
    uint32_t layout = MISSION_WORDS_LAYOUT;
    visitMissionWords(w, layout);
    std::memset(gMissionWordsImage, 0, sizeof gMissionWordsImage);
    const std::vector<uint8_t>& bytes = w.out.buffer();
    std::memcpy(gMissionWordsImage, bytes.data(), bytes.size() < sizeof gMissionWordsImage ? bytes.size()
                                                                                               : sizeof gMissionWordsImage);
}

void clearMissionBlockImages() {
    std::memset(gMissionWordsImage, 0, sizeof gMissionWordsImage);
    std::memset(dropImage(), 0, DROP_IMAGE_BYTES);
}

void addMissionSaveBlocks(SaveBlockList& list) {
    MissionManager& m = gMissionManager;
    const SaveBlockFixup check = checkLoadedMission;
    list.add(4000, m.events, sizeof m.events, true, check);
    list.addValue(4001, m.eventCount, false, check);
    list.addValue(4002, m.missionFlags, false, check);
    list.addValue(4003, m.mapName, false, check);
    list.addValue(4004, m.availabilitySettings, false, check);
    list.addValue(4005, m.availabilityRowCount, false, check);
    list.addValue(4006, m.tradePairs, false, check);
    list.addValue(4007, m.timeLimitMode, false, check);
    list.addValue(4008, m.timeLimit.day, false, check);
    list.addValue(4009, m.timeLimit.hour, false, check);
    list.add(4010, dropImage(), DROP_IMAGE_BYTES, true);
    list.setBeforeSave(4010, [] { writeDropImage(dropImage()); });
    list.addValue(4011, m.dropsIdle, false);
    list.setCheck(4011, wordWithin<uint32_t, 0, 1>);
    list.addValue(4012, m.missionIndex, false, check);
    list.addValue(4015, m.editorFlag, false, check);
    list.addValue(4016, m.storyCampaignFlag, false, check);
    list.add(4013, &m.campaign, sizeof m.campaign, true, check);
    list.addValue(4014, m.campaignName, false, check);
    list.add(CARRY_OVER_BLOCK_ID, &m.carryOver, sizeof m.carryOver, true, checkLoadedCarryOver);
    list.addValue(4018, m.periodicGrant, false, check);
    list.addValue(4019, m.landscapeTheme, false, check);
    list.addValue(4020, m.planetWord, false, check);
    list.addValue(4021, m.crewChoice, false, check);
    list.addValue(4022, m.objectivesListed, false, checkLoadedObjectives);
    list.addValue(4023, m.winSatisfiedCount, false, check);
    list.addValue(4024, m.activityCounterStart, false, check);
    list.addValue(4025, m.fixedNeedsFlag, false, check);
    // The word's first two bytes, as the block has always carried it.
    list.add(4026, &m.briefingDisabled, 2, false, check);
    list.add(4028, &m.objectiveBar, sizeof m.objectiveBar, false, checkLoadedBar);
    list.addValue(4029, m.result, false, check);
    list.addValue(4030, m.dayHookMode, false);
    list.setCheck(4030, wordWithin<uint16_t, 0, 1>);
    list.addValue(4031, m.dayHookCountdown, false);
    list.setCheck(4031, wordWithin<uint16_t, 0, 1600>);
    list.addValue(4034, m.optionFlags, false, check);
    list.addValue(4035, m.difficulty, false);
    list.setCheck(4035, wordWithin<int32_t, 0, 1>);
    // Read back with the session's words, on every load: a file without
    // the block starts its words anew.
    list.add(MISSION_WORDS_BLOCK_ID, gMissionWordsImage, sizeof gMissionWordsImage, false, loadSessionBlockImages);
    list.setBeforeSave(MISSION_WORDS_BLOCK_ID, writeMissionBlockImages);
}
