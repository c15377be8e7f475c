/*
 * Fills six words of the shared choreArgs and issues them as one chore; the sixth is zeroed so no
 * earlier value stays in it.
 */
#include "screens/peep_setting.h"

#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_record.h"

void issuePeepSetting(uint32_t operation, const PeepRecord& p, uint32_t a, uint32_t b) {
    uint32_t* args = gMultiplayerManager.choreArgs;
    args[0] = operation;
    args[1] = static_cast<uint32_t>(p.slot);
    args[2] = p.serial;
    args[3] = a;
    args[4] = b;
    args[5] = 0;
    gMultiplayerManager.issueChore(CHORE_PEEP_SETTING);
}
