#include "app/game_state_blocks.h"

#include <cstdio>
#include <cstring>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "audio/audio_save_blocks.h"
#include "flies/flies_save_blocks.h"
#include "peeps/peeps_save_blocks.h"
#include "search/search_save_blocks.h"
#include "session/session_save_blocks.h"
#include "structures/structures_save_blocks.h"
#include "world/world_save_blocks.h"

namespace {

constexpr int16_t GAME_TICK_BLOCK = 3049;

// Every tick counter of the game runs from the game tick on: a tick outside
// 0 .. MOST_SAVED_TICKS is not one a game reached, and the file is refused.
bool checkGameTick(const uint8_t* data, uint32_t size) {
    // The word as the load will leave it: a shorter block fills its start.
    int32_t tick = gGameMode.gameTick;
    std::memcpy(&tick, data, size < sizeof tick ? size : sizeof tick);
    if (tick >= 0 && tick <= MOST_SAVED_TICKS) return true;
    std::fprintf(stderr, "nembrel: saved game tick %d out of range 0-%d: not loaded\n", static_cast<int>(tick),
                 static_cast<int>(MOST_SAVED_TICKS));
    return false;
}

const SaveBlockOwner OWNERS[] = {
    addWorldSaveBlocks,      addSearchSaveBlocks, addGameModeSaveBlocks, addAudioSaveBlocks,
    addStructuresSaveBlocks, addPeepsSaveBlocks,  addFliesSaveBlocks,    addSessionSaveBlocks,
};

}  // namespace

const SaveBlockOwner* gameStateBlockOwners(int* count) {
    *count = static_cast<int>(sizeof OWNERS / sizeof OWNERS[0]);
    return OWNERS;
}

void buildGameStateBlockList(SaveBlockList& list) {
    list.clear();
    for (SaveBlockOwner owner : OWNERS) owner(list);
}

void addGameModeSaveBlocks(SaveBlockList& list) {
    list.addValue(3048, gGameMode.nextSerial, false);
    list.addValue(GAME_TICK_BLOCK, gGameMode.gameTick, false);
    list.setCheck(GAME_TICK_BLOCK, checkGameTick);
    list.addValue(3050, gGameMode.requestSerial, false);
    list.addValue(3066, gGameMode.gameKind, false);
    list.addValue(3115, gGameMode.storedFlagWords, false);
    list.addValue(RANDOM_TABLE_BLOCK_ID, gRandomTable, false, [] { gRandomTable.repairAfterLoad(); });
    // The game words 3065, 3067, 3068, 3077 and 3121 are not written:
    // nothing in the game reads them, and a file that carries them has them
    // ignored.
}
