#pragma once
// What speech asks of the people, the buildings and the flies: who a peep
// is, where it was drawn, who can present a hint, what the settlement has.
// The game's answers come from those managers; tests install their own.
#include <cstdint>

struct SpeechWorld {
    void* context = nullptr;
    // The peep's owner; -1 when the slot holds no peep.
    int32_t (*peepOwner)(void* context, int32_t peep) = nullptr;
    // The peep's cast index (its character template's word 10).
    int32_t (*peepCastIndex)(void* context, int32_t peep) = nullptr;
    // Whether the last world draw put the peep on the screen.
    bool (*peepOnScreen)(void* context, int32_t peep) = nullptr;
    // Stores the channel of the peep's voice line in its record.
    void (*notePeepVoiceChannel)(void* context, int32_t peep, int32_t channel) = nullptr;
    int32_t (*peepKind)(void* context, int32_t peep) = nullptr;
    int32_t (*robotKind)(void* context, int32_t robot) = nullptr;
    int32_t (*flyType)(void* context, int32_t fly) = nullptr;
    // The player's roster member with the cast index, 0 when none.
    int32_t (*findRosterPeepByCastId)(void* context, int32_t player, int32_t castId) = nullptr;
    // Neither engaged elsewhere nor unavailable: free to present a hint.
    bool (*canPresent)(void* context, int32_t peep) = nullptr;
    // Whether the peep's lodging reference names a structure still there.
    bool (*hasValidLodging)(void* context, int32_t peep) = nullptr;
    int32_t (*countColonistsWithCondition)(void* context, int32_t player) = nullptr;
    int32_t (*countUnhealthyColonists)(void* context, int32_t player) = nullptr;
    int32_t (*countColonistsWithTraining)(void* context, int32_t player, int32_t trainingCode) = nullptr;
    // The slot of the owner's first live structure of the type, 0 when none.
    int32_t (*findFirstOfType)(void* context, int32_t owner, int32_t type) = nullptr;
    int32_t (*countWarehouseStock)(void* context, int32_t owner, int32_t goodsKind) = nullptr;
};

// Answers from the game's own managers.
SpeechWorld gameSpeechWorld();
