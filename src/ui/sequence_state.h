#pragma once
// Game state 26: the scripted sequence pages.
#include <cstdint>

constexpr int32_t SEQUENCE_STATE = 26;

// Enter, redraw and per-frame callbacks of the sequence state.
void enterSequenceState();
void redrawSequenceState();
void updateSequenceState();

// The address a last-page button opens (WebPage of ui/sequence.h): the
// player's setting when it holds a web address, else the built-in one.
const char* sequenceWebAddress(int32_t page);
