#include "session/session_save_blocks.h"

#include "app/save_block_list.h"
#include "session/game_session.h"
#include "session/mission_manager.h"

void addSessionSaveBlocks(SaveBlockList& list) {
    list.addValue(4019, gMissionManager.landscapeTheme, false);
    list.addValue(4029, gMissionManager.interfaceLock, false);
    list.addValue(SESSION_TAIL_BLOCK_ID, gGameSession.tail, false);
    // TODO: the player records 3041 and the cycle step 3043; the game and
    // network words 3069, 3070, 3072, 3075, 3079 and 3080; the mission
    // blocks 4000-4018, 4020-4026, 4028, 4030, 4031, 4034 and 4035.
}
