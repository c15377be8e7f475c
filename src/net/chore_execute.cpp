/*
 * Looks up a chore type's group in the chore table and hands the type to that group's step;
 * session and sync chores run as multiplayer manager methods, and reserved ones do nothing.
 */
#include "net/chore_execute.h"

#include "net/chore_table.h"
#include "net/multiplayer_manager.h"

void executeChore(int32_t choreType) {
    switch (choreRow(choreType).group) {
    case CHORE_GROUP_GAME:
        executeGameAction(choreType);
        break;
    case CHORE_GROUP_MAP_EDIT:
        executeMapEditing(choreType);
        break;
    case CHORE_GROUP_SAVING:
        executeSaving(choreType);
        break;
    case CHORE_GROUP_SESSION:
        gMultiplayerManager.executeSessionChore(choreType);
        break;
    case CHORE_GROUP_SYNC:
        gMultiplayerManager.executeSyncChore(choreType);
        break;
    case CHORE_GROUP_RESERVED:
        break;
    }
}
