#pragma once
// The editors' map selection (dialog 150): its list handler.
#include <cstdint>

// The code -2000 asks the selection to go on after the question of the
// map list was answered Yes.
void editorMapListHandler(int32_t code);
