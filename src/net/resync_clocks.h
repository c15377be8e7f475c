#pragma once
// The clocks the resynchronisation's last chore (CHORE_RESYNC_CLOCKS)
// carries from the host: the serial counters, the random table with both
// cursors, the ambient values, the decay cursor, the scheduler's step and
// the game tick. One table gives every field's source and place.
#include <cstddef>
#include <cstdint>

class MultiplayerManager;

struct ResyncClockField {
    const char* source;
    // The request word it travels in, or -1 for the chore's byte area.
    int32_t requestWord;
    int32_t byteAt;
    uint32_t (*read)();
    void (*write)(uint32_t);
};

const ResyncClockField* resyncClockFields(size_t* count);
// The request words and bytes of the chore from this machine's clocks.
void packResyncClocks(MultiplayerManager& m);
// This machine takes the clocks of the running chore.
void takeResyncClocks(const MultiplayerManager& m);
