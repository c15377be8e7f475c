#pragma once
// The execute steps of the chore types, by group, run once a chore's fields
// are unpacked into the request words and choreBytes. Each checks what it
// unpacked (player, slots and serials live, tiles on the map, kinds and
// indexes in range, names safe) the same way on every machine, and a chore
// that fails a check does nothing anywhere.
#include <cstdint>

void executeChore(int32_t choreType);

void executeGameAction(int32_t choreType);
void executeMapEditing(int32_t choreType);
void executeSaving(int32_t choreType);
