// The network steps the world tick and its scheduler call, and what the
// developer runner's chore script needs to know of the chore types.
#include <cstring>

#include "net/multiplayer_manager.h"
#include "net/world_tick_chores.h"

void MultiplayerManager::waitForPlayersLoaded() {
    // TODO: the host's wait for every player's loaded chore and the loading
    // flag cleared with CHORE_ALL_PLAYERS_LOADED (the network session issue).
}

void MultiplayerManager::compareCategoryChecksums() {
    // TODO: the host compares the players' category sums and splits the
    // categories that differ (the desynchronisation issue).
}

void MultiplayerManager::measureResyncData() {
    // TODO: the host measures what the resynchronisation sends (the
    // desynchronisation issue).
}

void MultiplayerManager::sendResyncData() {
    // TODO: the host sends the differing items (the desynchronisation issue).
}

void MultiplayerManager::waitForResyncDone() {
    // TODO: the host waits for every client's received chore (the
    // desynchronisation issue).
}

void MultiplayerManager::detectSplinter() {
    // TODO: the host compares the players' state checksums of one tick (the
    // desynchronisation issue).
}

void MultiplayerManager::computeStateChecksums(int32_t) {
    // TODO: the category sums and their report to the peer (the
    // desynchronisation issue).
}

void MultiplayerManager::queueScriptedChore(int32_t, int32_t, int32_t) {
    // TODO: the chore in the ring for the player at its due tick, run by
    // runDueChores (the chore queue issue); until then a script's chores
    // have no effect.
}

namespace {

struct ChoreTypeRow {
    const char* name;
    int32_t type;
    int8_t bits[CHORE_REQUEST_WORDS];
};

// TODO: every chore type's row comes with the chore table (the chore queue
// issue); these are the types the world tick and the runner's tests name.
constexpr ChoreTypeRow CHORE_ROWS[] = {
    {"CHORE_BUILD_STRUCTURE", CHORE_BUILD_STRUCTURE, {16, 16, 16, 8, 8, 16}},
    {"CHORE_DEMOLISH_STRUCTURE", CHORE_DEMOLISH_STRUCTURE, {16, 8, 32, 0, 0, 0}},
    {"CHORE_SWITCH_STRUCTURE", CHORE_SWITCH_STRUCTURE, {16, 16, 0, 0, 0, 0}},
    {"CHORE_ITEM_CHECKSUMS", CHORE_ITEM_CHECKSUMS, {0, 0, 0, 0, 0, 0}},
    {"CHORE_RESYNC_RECEIVED", CHORE_RESYNC_RECEIVED, {0, 0, 0, 0, 0, 0}},
    {"CHORE_WAIT_ANSWER", CHORE_WAIT_ANSWER, {32, 0, 0, 0, 0, 0}},
    {"CHORE_CATEGORY_SUMS", CHORE_CATEGORY_SUMS, {0, 0, 0, 0, 0, 0}},
    {"CHORE_SET_PLAYER_VALUE", CHORE_SET_PLAYER_VALUE, {16, 16, 0, 0, 0, 0}},
};

const ChoreTypeRow* rowOf(int32_t type) {
    for (const ChoreTypeRow& row : CHORE_ROWS)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace

int32_t choreTypeFromName(const char* name) {
    if (name == nullptr) return -1;
    for (const ChoreTypeRow& row : CHORE_ROWS)
        if (std::strcmp(row.name, name) == 0) return row.type;
    return -1;
}

int32_t choreWordBits(int32_t type, int32_t word) {
    if (type < 0 || type >= CHORE_TYPE_COUNT || word < 0 || word >= CHORE_REQUEST_WORDS) return 0;
    // A type without its row yet takes any 32-bit word.
    const ChoreTypeRow* row = rowOf(type);
    return row != nullptr ? row->bits[word] : 32;
}
