#include "app/game_state_blocks.h"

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
    list.addValue(3049, gGameMode.gameTick, false);
    list.addValue(3050, gGameMode.requestSerial, false);
    list.addValue(3066, gGameMode.gameKind, false);
    list.addValue(3115, gGameMode.storedFlagWords, false);
    list.addValue(RANDOM_TABLE_BLOCK_ID, gRandomTable, false, [] { gRandomTable.repairAfterLoad(); });
    // TODO: the game words 3065, 3067, 3068, 3077 and 3121 (4 bytes
    // each, unpacked) once their users name them.
}
