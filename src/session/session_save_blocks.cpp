#include "session/session_save_blocks.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "app/save_block_list.h"
#include "platform/bytes.h"
#include "session/game_session.h"
#include "session/mission_manager.h"

// The five records, the tail and the cycle step are saved as they lie in
// memory: they hold no pointer, and the static_asserts of game_session.h
// hold every field at its stored offset.
//
// Block 3210 (ours) carries the session's words outside that image that a
// later tick reads, field by field in the order of `visitSessionWords`. Its
// first word is the layout's number: a file without the block (or of
// another layout) leaves the words at a new game's values.
//
// Not in the list: the session's game and network words 3069, 3070, 3072,
// 3075, 3079 and 3080 of the game-state list. Nothing gives their contents
// or sizes; a file that carries them has them ignored.

namespace {

constexpr uint32_t SESSION_WORDS_LAYOUT = 1;

SessionWordsImage gSessionWordsImage;

template <class Io>
void visitSessionWords(Io& io, uint32_t& layout) {
    GameSession& s = gGameSession;
    io.u32(layout);
    io.i32(s.fogOfWar);
    io.i32(s.fribulansActive);
    io.i32(s.mealSetting);
    io.u32(s.fogChanged);
    io.i32(s.liveWaspCount);
    io.u32(s.bridgeWarningFlag);
    io.u16(s.litterWarningLevel);
    io.u32(s.fightFlag);
    io.u32(s.stockMark);
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        io.i16(s.colonistsToArrive[p]);
        io.i16(s.touristShipBusy[p]);
        io.i32(s.payLevel[p]);
        io.u32(s.cashSwitch[p]);
        io.i32(s.spendingLevel[p]);
        io.u32(s.spendingSwitch[p]);
        io.i16(s.bestGolfStrokes[p]);
        io.i32(s.lastHarvesterDeathX[p]);
        io.i32(s.lastHarvesterDeathY[p]);
        io.u32(s.attackOrder[p]);
        io.i32(s.unsuppliedDefenceTicks[p]);
        io.i32(s.hostileUnitsNearBase[p]);
        io.i16(s.colonistsAtBase[p]);
        io.u32(s.creaturesInBaseCount[p]);
        io.u32(s.creaturesInBaseCountPrevious[p]);
        for (uint32_t& units : s.shippedGoods[p]) io.u32(units);
    }
    TutorialController& t = gTutorialController;
    io.i32(t.step);
    io.i32(t.oxygenFlag);
    io.u32(t.forcedStation);
}

void writeSessionWordsImage() {
    WordsWriter w;
    w.out.buffer().reserve(SESSION_WORDS_BLOCK_BYTES);
    uint32_t layout = SESSION_WORDS_LAYOUT;
    visitSessionWords(w, layout);
    // The block's size is the fields' sum; a field added without it would
    // otherwise be cut off, or copy past the buffer.
    assert(w.out.buffer().size() == SESSION_WORDS_BLOCK_BYTES);
    std::memset(gSessionWordsImage.bytes, 0, SESSION_WORDS_BLOCK_BYTES);
    std::memcpy(gSessionWordsImage.bytes, w.out.buffer().data(),
                std::min<size_t>(w.out.buffer().size(), SESSION_WORDS_BLOCK_BYTES));
}

// The words a new game starts with, for a file that carries none.
void startValuesOfSessionWords() {
    GameSession& s = gGameSession;
    s.fogOfWar = 1;
    s.fribulansActive = 1;
    s.mealSetting = 1;
    s.fogChanged = 0;
    s.liveWaspCount = 0;
    s.bridgeWarningFlag = 0;
    s.litterWarningLevel = 0;
    s.fightFlag = 0;
    s.stockMark = 0;
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        s.colonistsToArrive[p] = 0;
        s.touristShipBusy[p] = 0;
        s.payLevel[p] = 0;
        s.cashSwitch[p] = 0;
        s.spendingLevel[p] = 0;
        s.spendingSwitch[p] = 0;
        s.bestGolfStrokes[p] = 0;
        s.lastHarvesterDeathX[p] = 0;
        s.lastHarvesterDeathY[p] = 0;
        s.attackOrder[p] = 0;
        s.unsuppliedDefenceTicks[p] = 0;
        s.hostileUnitsNearBase[p] = 0;
        s.colonistsAtBase[p] = 0;
        s.creaturesInBaseCount[p] = 0;
        s.creaturesInBaseCountPrevious[p] = 0;
        std::memset(s.shippedGoods[p], 0, sizeof s.shippedGoods[p]);
    }
    gTutorialController.step = 0;
    gTutorialController.oxygenFlag = 0;
    gTutorialController.forcedStation = 0;
}

}  // namespace

// Run once every block of a load is in place.
void loadSessionBlockImages() {
    WordsReader r{platform::ByteReader(gSessionWordsImage.bytes, SESSION_WORDS_BLOCK_BYTES)};
    uint32_t layout = 0;
    r.u32(layout);
    if (layout == SESSION_WORDS_LAYOUT) {
        WordsReader all{platform::ByteReader(gSessionWordsImage.bytes, SESSION_WORDS_BLOCK_BYTES)};
        visitSessionWords(all, layout);
    } else {
        startValuesOfSessionWords();
    }
    // Not saved: no request pass has run on the loaded records yet.
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        gGameSession.zeroPriorityCount[p] = 0;
        gGameSession.noRoomFlag[p] = 0;
    }
    gGameSession.checkAfterLoad();
    loadMissionBlockImages();
}

void clearSessionBlockImages() {
    std::memset(&gSessionWordsImage, 0, sizeof gSessionWordsImage);
    clearMissionBlockImages();
}

SessionWordsImage& sessionWordsImage() { return gSessionWordsImage; }

void writeSessionBlockImages() { writeSessionWordsImage(); }

void addSessionSaveBlocks(SaveBlockList& list) {
    GameSession& s = gGameSession;
    list.add(PLAYER_RECORDS_BLOCK_ID, s.players, sizeof s.players, true, loadSessionBlockImages);
    list.addValue(SESSION_TAIL_BLOCK_ID, s.tail, false, loadSessionBlockImages);
    list.addValue(CYCLE_STEP_BLOCK_ID, s.cycleStep, false, loadSessionBlockImages);
    list.add(SESSION_WORDS_BLOCK_ID, gSessionWordsImage.bytes, sizeof gSessionWordsImage.bytes, false,
             loadSessionBlockImages);
    list.setBeforeSave(SESSION_WORDS_BLOCK_ID, writeSessionWordsImage);
    addMissionSaveBlocks(list);
}
