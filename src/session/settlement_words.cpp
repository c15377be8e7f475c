/*
 * Keeps the shared settlement words and writes a payday's wages, narrowed to 16 bits, into the
 * paying player's live bridges.
 */
#include "session/settlement_words.h"

#include "structures/structure_manager.h"

SettlementWords gSettlementWords;

void notePaydayOnBridges(int32_t player, int32_t wages) {
    for (int32_t s = 1; s < gStructureManager.slotBound; ++s) {
        StructureRecord& r = gStructureManager.records[s];
        if (isLiveState(r.state) && r.owner == player && r.type() == 35) r.floatValue = static_cast<int16_t>(wages);
    }
}
